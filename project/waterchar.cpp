/*
 * Keeps the physical properties of a circulating fluid in step with the catalogue's additive
 * table, tests temperatures against that table, and turns the fluid into display texts and binary
 * records. The path to the table runs from the additive ID through GetAdditChar to PropsAt, whose
 * status tells the caller whether the numbers may be used. ComputeFromAdditChar is where table
 * values enter the record; UpdateFluidProps leads to it, and Read uses that same route to refresh
 * a stored fluid. CDS_WaterCharacteristic wraps one such record and adds change detection, so that
 * the database is marked modified when a value really changed. The catalogue must be available
 * before fluids are read, because without it Read turns them into user-defined ones.
 */
#include "project/waterchar.h"

#include "catalogue/controlprops.h"
#include "catalogue/thing.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"

#include <cmath>

TV_IMPLEMENT_CLASS(CDS_WaterCharacteristic)

namespace {
constexpr int kIdsFluid = 21475;
constexpr int kIdsWater = 21476;
constexpr int kIdsPercentByWeight = 21477;
constexpr int kIdsTemperature = 21631;

const QString kWaterFamily = QStringLiteral("WATER_ADDIT");
const QString kOtherFamily = QStringLiteral("OTHER_ADDIT");
const QString kOtherFluid = QStringLiteral("OTHER_FLUID");

// Every formatter returns one shared string: each result is copied before the next call.
QString Phys(int quantity, double value) { return FormatPhysValue(quantity, value, true); }
QString Concentration(double pcWeight) { return FormatDouble(pcWeight, 2, 0, true); }

// The four outputs of the characteristic at a point: the table's answer and its status.
struct SProps {
    double density = 0, kinVisc = 0, specifHeat = 0, vapourPressure = 0;
    int status = 0;
};
// The outputs start at zero, so a caller must look at the status before using a number: a zero
// density may just mean that nothing was filled in.
SProps PropsAt(CDB_AdditCharacteristic& ch, double concentration, double temperature)
{
    SProps p;
    p.status = ch.GetAdditProp(concentration, temperature, p.density, p.kinVisc, p.specifHeat, p.vapourPressure);
    return p;
}

// The setters of the stored fluid: true when the value differed and was stored.
template <typename T, typename Get, typename Set>
bool StoreIfDifferent(CWaterChar& wc, const T& value, Get get, Set set)
{
    // The comparison is exact, without tolerance. A NaN equals nothing, not even itself, so
    // storing one counts as a change every time.
    if ((wc.*get)() == value)
        return false;
    (wc.*set)(value);
    return true;
}
} // namespace

CWaterChar& CWaterChar::SetDefault()
{
    // The values are constants rather than a table lookup, so a default fluid can be constructed
    // before any catalogue is open.
    m_AdditFamID = kWaterFamily;
    m_AdditID = QStringLiteral("WATER");
    m_dTemp = 20.0;
    m_dPcWeight = 0.0;
    m_dDens = 998.2;
    m_dKinVisc = 1.004e-6;
    m_dSpecifHeat = 4182.0;
    m_dTfreez = 0.0;
    m_bSpecifHeatKnown = false;
    return *this;
}

bool CWaterChar::IsOtherFluid() const { return m_AdditFamID == kOtherFamily; }

bool CWaterChar::SetTemp(double t)
{
    if (t == m_dTemp)
        return false;
    m_dTemp = t;
    return true;
}

CDB_AdditCharacteristic* CWaterChar::GetAdditChar() const
{
    CDataBase* catalogue = GetCatalogueDatabase();
    if (IsOtherFluid() || !catalogue || m_AdditID.isEmpty())
        return nullptr;
    // Two lookups are needed: the additive's ID gives a CDB_StringID entry, and that entry's first
    // ID text gives the characteristic. The dynamic casts turn an entry of another class into
    // null, which callers treat like a missing one.
    const auto* additive = dynamic_cast<const CDB_StringID*>(catalogue->Get(m_AdditID).MP);
    if (!additive || additive->GetID1().isEmpty())
        return nullptr;
    return dynamic_cast<CDB_AdditCharacteristic*>(catalogue->Get(additive->GetID1()).MP);
}

bool CWaterChar::UpdateFluidProps(double temperature, double concentration)
{
    if (IsOtherFluid())
        return false;
    CDB_AdditCharacteristic* ch = GetAdditChar();
    return ch && ComputeFromAdditChar(ch, temperature, concentration);
}

bool CWaterChar::ComputeFromAdditChar(CDB_AdditCharacteristic* pChar, double temperature, double concentration)
{
    // The characteristic interpolates its table (spline in temperature, linear between
    // concentrations) and answers the values at the nearest tabulated temperature outside its
    // range. Where it has no values at all a zero density would make every pressure drop 0, so
    // the record keeps what it had.
    if (!pChar || pChar->GetID() == kOtherFamily)
        return false;
    // The sentinel is matched exactly. With 30 % stored, a call with -1.0 asks the table at 30 %,
    // while any other value, 0 included, replaces the stored concentration on success.
    if (concentration == -1.0)
        concentration = m_dPcWeight;
    const SProps p = PropsAt(*pChar, concentration, temperature);
    // The test comes before the first assignment, so a refusal leaves the record whole. A
    // temperature outside the table's range is not refused: with a table ending at 100 degC and a
    // request for 120, the record stores 120 together with the properties at 100.
    if (p.status == ADDIT_OUTSIDE || p.status == ADDIT_NODATA)
        return false;
    m_dTemp = temperature;
    m_dPcWeight = concentration;
    m_dDens = p.density;
    m_dKinVisc = p.kinVisc;
    m_dSpecifHeat = p.specifHeat;
    // The freezing point depends on the concentration alone, so it has to be renewed here along
    // with the values that also depend on temperature.
    m_dTfreez = pChar->GetFreezingPoint(concentration);
    return true;
}

// Changes only the caller's variables, not the record. The order of the tests decides the code
// returned: a temperature below the stored freezing point gives 2 even when the concentration lies
// outside the table.
int CWaterChar::CheckTemperature(double& temperature, double* pConcentration) const
{
    if (IsOtherFluid())
        return 0;
    const double concentration = pConcentration ? *pConcentration : m_dPcWeight;
    // The stored freezing point decides first, without asking the table.
    if (m_dTfreez > temperature) {
        // With a stored freezing point of -15, a temperature of -20 comes back as -15 with code 2;
        // exactly -15 passes on to the table.
        temperature = m_dTfreez;
        return 2;
    }
    CDB_AdditCharacteristic* ch = GetAdditChar();
    if (!ch)
        return 0;
    switch (PropsAt(*ch, concentration, temperature).status) {
    case ADDIT_OUTSIDE:
        // A caller that passes no concentration gets the code 4 alone, with nothing corrected.
        if (pConcentration)
            *pConcentration = ch->GetMaxConcentration();
        return 4;
    case ADDIT_ABOVE:
        // The table's top is asked for at the concentration under test, since it may differ from
        // one concentration to another.
        temperature = ch->GetMaxTemp(concentration);
        return 3;
    case ADDIT_INTERPOLATED:
        return 1;
    default:
        return 0;
    }
}

bool CWaterChar::IsWithinPhysicalRanges() const
{
    // Finiteness is tested first because a NaN makes every ordered comparison false and would slip
    // through tests such as m_dTemp > 1000.
    for (double v : {m_dTemp, m_dPcWeight, m_dDens, m_dKinVisc, m_dSpecifHeat, m_dTfreez}) {
        if (!std::isfinite(v))
            return false;
    }
    if (m_dTemp < CDB_HydroThing::kAbsoluteZero || !(m_dDens > 0) || !(m_dKinVisc > 0) || !(m_dSpecifHeat > 0) ||
        m_dPcWeight < 0 || m_dPcWeight > 100)
        return false;
    // These wide limits apply to catalogue fluids as well, before their table is consulted.
    if (m_dTemp > 1000 || m_dDens < 1 || m_dDens > 25000 || m_dKinVisc < 1e-9 || m_dKinVisc > 1 || m_dSpecifHeat < 10 ||
        m_dSpecifHeat > 100000)
        return false;
    if (IsOtherFluid())
        return true;
    // CheckTemperature may alter its argument, so it gets a copy and only its verdict counts. A
    // verdict of 0 is accepted: a fluid without a characteristic has no table to violate.
    double t = m_dTemp;
    const int check = CheckTemperature(t);
    return check == 0 || check == 1;
}

double CWaterChar::GetExpansionCoeff(double t1, double t2) const
{
    // (rho(lower t) - rho(higher t)) / rho(higher t): the volume gained per volume at the higher
    // temperature; only from values the table really holds.
    CDB_AdditCharacteristic* ch = GetAdditChar();
    if (!ch)
        return 0.0;
    const SProps p1 = PropsAt(*ch, m_dPcWeight, t1);
    const SProps p2 = PropsAt(*ch, m_dPcWeight, t2);
    // Values held at the edge of the table are refused, because two temperatures beyond the same
    // end would give equal densities and a false expansion of 0. The zero tests also protect the
    // divisions below.
    if (p1.status != ADDIT_INTERPOLATED || p2.status != ADDIT_INTERPOLATED || p1.density == 0.0 || p2.density == 0.0)
        return 0.0;
    // The order of the arguments does not matter. With 998.2 kg/m3 at 20 degC and 971.8 at 80
    // degC, both orders give 26.4 / 971.8, about 0.027. Equal temperatures give 0.
    if (t1 < t2)
        return (p1.density - p2.density) / p2.density;
    return (p2.density - p1.density) / p1.density;
}

double CWaterChar::GetVapourPressure(double t) const
{
    // The table's vapour pressure at t less that at 100 degC: the pressure above atmospheric a
    // system needs to keep the fluid liquid.
    CDB_AdditCharacteristic* ch = GetAdditChar();
    // At exactly 100 degC the difference below is 0 too, so the result has no jump at this limit.
    if (t < 100.0 || !ch)
        return 0.0;
    // For table values of 198500 Pa at 120 degC and 101300 Pa at 100 degC the result is 97200 Pa.
    return PropsAt(*ch, m_dPcWeight, t).vapourPressure - PropsAt(*ch, m_dPcWeight, 100.0).vapourPressure;
}

CWaterChar& CWaterChar::Copy(const CWaterChar& other)
{
    // The stored numbers are taken over as they are, without asking the catalogue, so a copy
    // matches its source even if the table has changed since.
    SetAdditFamID(other.m_AdditFamID);
    SetAdditID(other.m_AdditID);
    m_dTemp = other.m_dTemp;
    m_dPcWeight = other.m_dPcWeight;
    m_dDens = other.m_dDens;
    m_dKinVisc = other.m_dKinVisc;
    m_dSpecifHeat = other.m_dSpecifHeat;
    m_dTfreez = other.m_dTfreez;
    m_bSpecifHeatKnown = other.m_bSpecifHeatKnown;
    return *this;
}

bool CWaterChar::IsEqual(const CWaterChar& other, bool withTemperature) const
{
    // Leaving out the temperature does not leave out its effects: the same additive computed at 20
    // and at 60 degC still differs here through density and viscosity.
    return m_AdditFamID == other.m_AdditFamID && m_AdditID == other.m_AdditID &&
           (!withTemperature || m_dTemp == other.m_dTemp) && m_dPcWeight == other.m_dPcWeight &&
           m_dDens == other.m_dDens && m_dKinVisc == other.m_dKinVisc && m_dSpecifHeat == other.m_dSpecifHeat &&
           m_dTfreez == other.m_dTfreez && m_bSpecifHeatKnown == other.m_bSpecifHeatKnown;
}

QString CWaterChar::GetAdditText() const
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* additive = catalogue ? dynamic_cast<const CDB_String*>(catalogue->Get(m_AdditID).MP) : nullptr;
    return additive ? additive->GetString() : QString();
}

QString CWaterChar::FormatUserValues() const
{
    const QString density = Phys(PHYS_DENSITY, m_dDens);
    return density + QStringLiteral(", ") + Phys(PHYS_KINVISC, m_dKinVisc);
}

void CWaterChar::BuildFluidTexts(QString& line1, QString& line2, const QString& waterCaption,
                                 const QString& fluidCaption, const QString& percentCaption,
                                 const QString& temperatureCaption, bool withWaterPrefix) const
{
    // The pointer is null for the user's own fluid as well as for an unknown additive, so the
    // families are tested first and an additive without characteristic falls through to its bare
    // name. With the captions "Water" and " %", an additive text "Glycol" and a concentration
    // formatted as "30", the prefixed line reads "Water/Glycol - 30 %"; the percent caption must
    // bring its own space.
    const CDB_AdditCharacteristic* ch = GetAdditChar();
    if (m_AdditFamID == kWaterFamily)
        line1 = waterCaption;
    else if (IsOtherFluid())
        line1 = fluidCaption + QStringLiteral(": ") + FormatUserValues();
    else if (ch && ch->IsConcentrationDependent())
        line1 = (withWaterPrefix ? waterCaption + u'/' : QString()) + GetAdditText() + QStringLiteral(" - ") +
                Concentration(m_dPcWeight) + percentCaption;
    else
        line1 = GetAdditText();
    line2 = temperatureCaption + QStringLiteral(": ") + Phys(PHYS_TEMP, m_dTemp);
}

void CWaterChar::BuildWaterStrings(QString& line1, QString& line2) const
{
    const CAppServices& app = AppServices();
    BuildFluidTexts(line1, line2, app.LoadLocalizedString(kIdsWater), app.LoadLocalizedString(kIdsFluid),
                    app.LoadLocalizedString(kIdsPercentByWeight), app.LoadLocalizedString(kIdsTemperature), true);
}

void CWaterChar::BuildShortDescription(QString& name, QString& detail, QString& temperature) const
{
    // Two of the four cases below set no detail, so a text left from an earlier call has to be
    // cleared. The cases follow the same order as in BuildFluidTexts and should stay in step with
    // it.
    name.clear();
    detail.clear();
    const CAppServices& app = AppServices();
    const CDB_AdditCharacteristic* ch = GetAdditChar();
    if (m_AdditFamID == kWaterFamily) {
        name = app.LoadLocalizedString(kIdsWater);
    } else if (IsOtherFluid()) {
        name = app.LoadLocalizedString(kIdsFluid);
        detail = FormatUserValues();
    } else if (ch && ch->IsConcentrationDependent()) {
        name = app.LoadLocalizedString(kIdsWater) + u'/' + GetAdditText();
        detail = Concentration(m_dPcWeight) + app.LoadLocalizedString(kIdsPercentByWeight);
    } else {
        name = GetAdditText();
    }
    temperature = Phys(PHYS_TEMP, m_dTemp);
}

void CWaterChar::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, m_AdditFamID);
    WriteBinString(out, m_AdditID);
    // The order of these six values is the record format; Read must take them in the same order,
    // and a change to either needs a new version.
    for (double v : {m_dTemp, m_dPcWeight, m_dDens, m_dKinVisc, m_dSpecifHeat, m_dTfreez})
        WriteBinDouble(out, v);
    out.WriteU8(m_bSpecifHeatKnown ? 1 : 0);
}

bool CWaterChar::Read(CBinIStream& in, bool versionKnown)
{
    // When the version is known, no byte is consumed here; taking one would shift every field
    // after it.
    if (!versionKnown) {
        quint8 version = 0;
        if (!in.ReadU8(version) || version < 1 || version > kVersion)
            return false;
    }
    // Reading goes into a temporary that replaces this record only at the end, so a stream that
    // breaks off midway leaves the fluid unchanged, though the stream has moved on.
    CWaterChar r;
    quint8 known = 0;
    if (!ReadBinString(in, r.m_AdditFamID, kBinIDCapacity) || !ReadBinString(in, r.m_AdditID, kBinIDCapacity))
        return false;
    for (double* v : {&r.m_dTemp, &r.m_dPcWeight, &r.m_dDens, &r.m_dKinVisc, &r.m_dSpecifHeat, &r.m_dTfreez})
        if (!ReadBinDouble(in, *v))
            return false;
    if (!in.ReadU8(known))
        return false;
    r.m_bSpecifHeatKnown = known != 0;
    // A changed additive table takes effect on opening; a fluid the catalogue no longer has
    // stays as the user's own with its stored values.
    const CDataBase* catalogue = GetCatalogueDatabase();
    if (catalogue && catalogue->Get(r.m_AdditID).MP && catalogue->Get(r.m_AdditFamID).MP) {
        // The result is ignored on purpose: when the table gives no values, or the fluid is the
        // user's own, the values just read remain. The -1.0 stands for the concentration read into
        // r.
        r.UpdateFluidProps(r.m_dTemp, -1.0);
    } else {
        // Both IDs are replaced together, so later calls treat the fluid as user-defined and leave
        // its numbers alone. This branch also takes every fluid, plain water included, when no
        // catalogue is open.
        r.m_AdditFamID = kOtherFamily;
        r.m_AdditID = kOtherFluid;
    }
    *this = r;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDS_WaterCharacteristic

CDS_WaterCharacteristic::CDS_WaterCharacteristic(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

void CDS_WaterCharacteristic::MarkModified()
{
    // An object without a database still takes new values; there is just nothing to mark.
    if (GetDB())
        GetDB()->Modified();
}

void CDS_WaterCharacteristic::Write(CBinOStream& out) const
{
    // The record carries two version bytes: this one for the wrapper and, after the CData part,
    // the one CWaterChar::Write puts first.
    out.WriteU8(kVersion);
    CData::Write(out);
    m_WC.Write(out);
}

bool CDS_WaterCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    // The tests run left to right, so the CData part is read only after the version has been
    // accepted. Values recomputed while reading do not mark the database modified.
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CData::Read(in))
        return false;
    // A fluid that does not read leaves the stream out of step: the record fails with it.
    return m_WC.Read(in, version == 1);
}

bool CDS_WaterCharacteristic::UpdateFluidProps(double temperature, double concentration)
{
    // The earlier state is kept because success means that the table answered, not that anything
    // changed. A second call with the same arguments returns true again but marks nothing.
    const CWaterChar before = m_WC;
    if (!m_WC.UpdateFluidProps(temperature, concentration))
        return false;
    if (m_WC.IsDifferent(before))
        MarkModified();
    return true;
}

void CDS_WaterCharacteristic::SetAdditFamID(const QString& ID)
{
    // The ID is cut before the comparison; otherwise an overlong ID would differ from its own
    // stored, shortened form and mark the database on every call.
    if (StoreIfDifferent(m_WC, CutID(ID), &CWaterChar::GetAdditFamID, &CWaterChar::SetAdditFamID))
        MarkModified();
}

void CDS_WaterCharacteristic::SetAdditID(const QString& ID)
{
    if (StoreIfDifferent(m_WC, CutID(ID), &CWaterChar::GetAdditID, &CWaterChar::SetAdditID))
        MarkModified();
}

void CDS_WaterCharacteristic::SetWC(const CWaterChar& wc)
{
    if (m_WC.IsEqual(wc))
        return;
    // Copying the whole fluid at once keeps IDs, temperature and properties consistent, which a
    // series of single setters would achieve only after its last call.
    m_WC.Copy(wc);
    MarkModified();
}

void CDS_WaterCharacteristic::SetTemp(double t)
{
    if (m_WC.SetTemp(t))
        MarkModified();
}

void CDS_WaterCharacteristic::SetPcWeight(double v)
{
    if (StoreIfDifferent(m_WC, v, &CWaterChar::GetPcWeight, &CWaterChar::SetPcWeight))
        MarkModified();
}

void CDS_WaterCharacteristic::SetDens(double v)
{
    if (StoreIfDifferent(m_WC, v, &CWaterChar::GetDens, &CWaterChar::SetDens))
        MarkModified();
}

void CDS_WaterCharacteristic::SetKinVisc(double v)
{
    if (StoreIfDifferent(m_WC, v, &CWaterChar::GetKinVisc, &CWaterChar::SetKinVisc))
        MarkModified();
}

void CDS_WaterCharacteristic::SetSpecifHeat(double v)
{
    // The flag for a known specific heat is separate and stays as it was; a caller that means to
    // change both must also call SetSpecifHeatKnown.
    if (StoreIfDifferent(m_WC, v, &CWaterChar::GetSpecifHeat, &CWaterChar::SetSpecifHeat))
        MarkModified();
}

void CDS_WaterCharacteristic::SetTfreez(double v)
{
    if (StoreIfDifferent(m_WC, v, &CWaterChar::GetTfreez, &CWaterChar::SetTfreez))
        MarkModified();
}

void CDS_WaterCharacteristic::SetSpecifHeatKnown(bool b)
{
    if (StoreIfDifferent(m_WC, b, &CWaterChar::IsSpecifHeatKnown, &CWaterChar::SetSpecifHeatKnown))
        MarkModified();
}
