// CKelDatastruct::SetTechParamDefaults: what a new project starts from.

#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/pipetable.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include "core/numformat.h"
#include "core/table.h"
#include "platform/settings.h"

#include <cmath>

namespace {
using TP = CDS_TechnicalParameter;

const QString kPipeSeriesSection = QStringLiteral("Pipe Series");
const QString kDefaultPipeSeriesKey = QStringLiteral("Default Pipe Series");
// The series every project can fall back on.
const QString kNeverHidden = QStringLiteral("STEEL_GEN");

// The integer keys and the defaults they are read with; each is stored whatever it reads.
struct SIntKey {
    TP::Field field;
    int defaultValue;
};
const SIntKey kIntKeys[] = {
    {TP::eSizeShiftAbove, 0},  {TP::eSizeShift, -2},        {TP::ePipeVtargUsed, 0},
    {TP::eCVDefKvReynard, 1},  {TP::eCvUseDpCPBand, 0},     {TP::ePICvHide, 0},
    {TP::eDpCHide, 0},         {TP::eMvWithSameSize, 0},    {TP::eMaxNumberOfVesselsInParallel, 4},
    {TP::eMaxNumberOfSkeloInParallel, 2}, {TP::eUseVesselPressureVolumeLimit, 0},
};

QString KeyOf(TP::Field f) { return QString::fromLatin1(TP::Describe(f).registryKey); }

// A double of the profile: a valid number within 1e-100..1e100 in magnitude (0 only where
// allowed, never negative there) replaces the value.
void ReadDouble(const settings::CProfileSnapshot& profile, TP& tech, TP::Field f)
{
    double v = 0;
    if (ReadDoubleText(profile.GetString(KeyOf(f)), v) != PARSE_VALID)
        return;
    if (f == TP::eVesselSelectionRangePercentage) {
        if (v >= 0 && (v == 0 || (v >= 1e-100 && v <= 1e100)))
            tech.SetValue(f, v);
        return;
    }
    const double a = std::fabs(v);
    if (a >= 1e-100 && a <= 1e100)
        tech.SetValue(f, v);
}

void SetSeriesHidden(CTable& series, bool hidden)
{
    series.SetHidden(hidden);
    for (const IDPTR* p = &series.GetFirst(); p->MP; p = &series.GetNext())
        p->MP->SetHidden(hidden);
}
} // namespace

void CKelDatastruct::SetTechParamDefaults()
{
    TP* tech = GetpTechParams(this);
    // Each section read once: what this writes (stale series names) is read no more.
    const settings::CProfileSnapshot series(kPipeSeriesSection);
    if (tech) {
        const settings::CProfileSnapshot profile(CPrjParams::ProfileSection());
        // 1-3: the catalogue's rules with the user's overrides.
        if (const TP* catalogue = GetpTechParams(GetCatalogueDatabase()))
            catalogue->Copy(tech);
        for (int i = 1; i <= TP::kFieldCount; ++i) {
            const auto f = TP::Field(i);
            if (TP::Describe(f).type == TP::Type::F64 && TP::Describe(f).registryKey)
                ReadDouble(profile, *tech, f);
        }
        for (const SIntKey& k : kIntKeys) {
            const int v = profile.GetInt(KeyOf(k.field), k.defaultValue);
            tech->SetValue(k.field, k.field == TP::eUseVesselPressureVolumeLimit ? (v != 0 ? 1 : 0) : v);
        }
        const int projectType = profile.GetInt(KeyOf(TP::eProjectType), -1);
        if (projectType == 1 || projectType == 2)
            tech->SetValue(TP::eProjectType, projectType);
        const int appType = profile.GetInt(KeyOf(TP::eApplicationType), -1);
        if (appType == 1 || appType == 2 || appType == 4)
            tech->SetValue(TP::eApplicationType, appType);

        // 4: the network fluid at the project's default supply temperature.
        if (auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(Get(QStringLiteral("PROJ_WC")).MP)) {
            const double t = tech->GetInt(TP::eProjectType) == 2 ? tech->GetValue(TP::eDefaultPrjCoolingTps)
                                                                 : tech->GetValue(TP::eDefaultPrjHeatingTps);
            wc->SetTemp(t);
            wc->UpdateFluidProps(t, -1);
        }

        // 5: the user's default pipe series.
        tech->SetText(TP::eDefaultPipeSerieID,
                      series.GetString(kDefaultPipeSeriesKey, tech->GetDefaultPipeSerieID()));
    }

    // 6: the visibility of every series; names of series that vanished are removed.
    QStringList stale = series.Names();
    stale.removeIf([](const QString& n) { return n.compare(kDefaultPipeSeriesKey, Qt::CaseInsensitive) == 0; });
    if (CTable* pipes = GetPipeTable(GetUserPipeDatabase(), false)) {
        bool changed = false;
        for (int i = 0; i < pipes->GetChildren().GetCount(); ++i) {
            auto* table = dynamic_cast<CTable*>(pipes->GetChildren().At(i));
            if (!table || table->IsDeleted() || !table->IsAvailable())
                continue;
            const QString& ID = table->GetID();
            const int shown = series.GetInt(ID, table->IsHidden() ? 0 : 1);
            const bool hide = shown == 0 && ID != kNeverHidden;
            if (table->IsHidden() != hide)
                changed = true;
            SetSeriesHidden(*table, hide);
            stale.removeIf([&](const QString& n) { return n.compare(ID, Qt::CaseInsensitive) == 0; });
        }
        if (changed)
            GetUserPipeDatabase()->Modified();
    }
    for (const QString& name : stale)
        settings::RemoveProfileValue(kPipeSeriesSection, name);

    // 7: the remembered selection choices.
    if (auto* ind = dynamic_cast<CDS_IndSelParameter*>(Get(QStringLiteral("PARAM_INDSEL")).MP))
        ind->ReadFromRegistry();
    if (auto* batch = dynamic_cast<CDS_BatchSelParameter*>(Get(QStringLiteral("PARAM_BATCHSEL")).MP))
        batch->ReadFromRegistry();

    // 8: the default products.
    if (CDS_ProjectParams* params = GetpPrjParams())
        params->GetpPrjParams()->SetDefaults(false);
}
