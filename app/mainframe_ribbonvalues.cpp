// The ribbon's values of the open project: the pipe-series and pipe-size combos over the user
// pipe database, the technical-parameter and fluid edits, the application type with its fluid
// temperature, the fluid temperature check, the freeze check box, the product category and the
// measurement period.

#include "app/mainframe.h"

#include "app/selectiontab.h"
#include "catalogue/controlprops.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/ribbonex.h"

#include <QLineEdit>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kIdsAllSizes = 21462;        // "** All Sizes **"
constexpr int kIdsAboveTable = 21470;      // "The temperature you typed is above the maximum tabulated value..."
constexpr int kIdsBelowFreezing = 21472;   // "The temperature value you typed is below the freezing..."
constexpr double kAbsoluteZero = -273.15;  // degC
// The additive's table reports a temperature above its top with this status.
constexpr int kStatusAboveTable = 4;
// The gallery items among which a product category is looked for.
constexpr int kCategoryItems = 12;
constexpr int kApplicationCooling = 2;

MeasurementDateRangeFn& NetworkDateRange()
{
    static MeasurementDateRangeFn fn;
    return fn;
}
MeasurementDateRangeFn& QuickMeasDateRange()
{
    static MeasurementDateRangeFn fn;
    return fn;
}

CDS_TechnicalParameter* ProjectTechParams() { return CKelDatastruct::GetpTechParams(GetProjectDatabase()); }

CDS_WaterCharacteristic* ProjectFluid(const char* ID)
{
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QLatin1String(ID)).MP) : nullptr;
}

// A stored object of the user pipe database by ID; null for an empty ID or another class.
template <class T> T* UserPipeObject(const QString& ID)
{
    CDataBase* pipes = GetUserPipeDatabase();
    return pipes && !ID.isEmpty() ? dynamic_cast<T*>(pipes->Get(ID).MP) : nullptr;
}

// One value edit of a quantity: its unit shown or not, no negatives, and the value.
void SetPositiveEdit(CMFCRibbonEditEx* edit, int quantity, bool showUnit, double value)
{
    if (!edit)
        return;
    edit->SetQuantity(quantity);
    edit->SetShowUnit(showUnit);
    edit->SetSignRule(CNumString::SIGN_POSITIVE);
    edit->SetValue(value);
}

// A fluid temperature edit: any sign down to absolute zero, the temperature check on; the text
// of the fluid's description first, then the fluid's own temperature as value.
void SetFluidTemperatureEdit(CMFCRibbonEditEx* edit, const CDS_WaterCharacteristic* wc)
{
    if (!edit || !wc)
        return;
    edit->SetQuantity(PHYS_TEMP);
    edit->EnableTemperatureCheck();
    edit->SetShowUnit(true);
    edit->SetSignRule(CNumString::SIGN_ANY);
    edit->SetMinimum(kAbsoluteZero);
    QString name, detail, temperature;
    wc->GetpWC()->BuildShortDescription(name, detail, temperature);
    edit->SetTextValue(temperature, false);
    edit->SetValue(wc->GetpWC()->GetTemp());
}

// A temperature difference edit: unit shown, no negatives, minimum 0.
void SetDifferenceEdit(CMFCRibbonEditEx* edit, double value)
{
    if (!edit)
        return;
    edit->SetMinimum(0);
    SetPositiveEdit(edit, PHYS_DIFFTEMP, true, value);
}

} // namespace

void RegisterMeasurementDateRanges(MeasurementDateRangeFn network, MeasurementDateRangeFn quick)
{
    NetworkDateRange() = std::move(network);
    QuickMeasDateRange() = std::move(quick);
}

// ---- Pipe series and sizes -----------------------------------------------------------------

void CMainFrame::FillDefaultPipeSeriesCombo()
{
    CMFCRibbonComboBoxEx* combo = m_KeyedCombos.value(9061);
    if (!combo)
        return;
    const CDS_TechnicalParameter* tech = ProjectTechParams();
    const QString defaultID = tech ? tech->GetDefaultPipeSerieID() : QString();
    CTable* pipeTable = GetPipeTable(GetUserPipeDatabase(), true);
    combo->RemoveAllKeyedItems();
    if (!pipeTable)
        return;
    // By display name, compared code unit by code unit.
    CRankList byName;
    for (const IDPTR* p = &pipeTable->GetFirst(); p->MP; p = &pipeTable->GetNext()) {
        auto* series = dynamic_cast<CTable*>(p->MP);
        if (series && series->IsAvailable(0) && !series->IsDeleted())
            byName.AddSortedByText(series->GetName(), 0, series);
    }
    int selected = 0;
    QString name;
    void* data = nullptr;
    for (int more = byName.GetFirst(name, data); more; more = byName.GetNext(name, data)) {
        auto* series = static_cast<CTable*>(data);
        if (series->IsHidden() || !series->HasChildOfClass(CDB_Pipe::StaticClassName()))
            continue;
        if (!defaultID.isEmpty() && CompareID(series->GetID(), defaultID) == 0)
            selected = combo->GetCount();
        combo->AddKeyedItem(name, series->GetID());
    }
    combo->SelectItem(selected);
}

void CMainFrame::CopyPipeSeriesToIndSel()
{
    // Combos not made yet take the series when they are.
    CMFCRibbonComboBoxEx* target = m_KeyedCombos.value(9032);
    const CMFCRibbonComboBoxEx* source = m_KeyedCombos.value(9061);
    if (!target || !source || source->GetCount() == 0)
        return;
    target->CopyKeyedItemsFrom(*source);
    target->SelectItem(source->GetCurSel());
}

void CMainFrame::FillIndSelPipeSizes()
{
    const CMFCRibbonComboBoxEx* seriesCombo = m_KeyedCombos.value(9032);
    CMFCRibbonComboBoxEx* sizes = m_KeyedCombos.value(9033);
    if (!seriesCombo || !sizes)
        return;
    sizes->RemoveAllKeyedItems();
    if (seriesCombo->GetCount() == 0 || seriesCombo->GetCurSel() < 0)
        return;
    auto* series = UserPipeObject<CTable>(seriesCombo->GetKey(seriesCombo->GetCurSel()));
    if (!series)
        return;
    // By inner diameter; a new entry goes before its equals, so of equal diameters the pipe met
    // later comes first.
    CRankList byDiameter;
    for (const IDPTR* p = &series->GetFirst(); p->MP; p = &series->GetNext()) {
        auto* pipe = dynamic_cast<CDB_Pipe*>(p->MP);
        if (pipe && pipe->IsSelectable(0))
            byDiameter.Add(pipe->GetName(), pipe->GetDi(), pipe);
    }
    sizes->AddKeyedItem(AppServices().LoadLocalizedString(kIdsAllSizes), QString());
    QString name;
    void* data = nullptr;
    for (int more = byDiameter.GetFirst(name, data); more; more = byDiameter.GetNext(name, data))
        sizes->AddKeyedItem(name, static_cast<CDB_Pipe*>(data)->GetID());
    sizes->SelectItem(0);
}

void CMainFrame::SelectIndSelPipeSeries(CTable* pSeries)
{
    CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9032);
    if (!combo)
        return;
    const int index = pSeries ? combo->FindKey(pSeries->GetID()) : -1;
    combo->SelectItem(std::max(index, 0));
    FillIndSelPipeSizes();
}

int CMainFrame::SelectIndSelPipeSize(CDB_Pipe* pPipe)
{
    CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9033);
    if (!combo)
        return -1;
    const int index = pPipe ? combo->FindKey(pPipe->GetID()) : 0;
    if (index < 0 || index >= combo->GetCount())
        return -1;
    combo->SelectItem(index);
    return index;
}

CTable* CMainFrame::GetIndSelPipeSeries() const
{
    const CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9032);
    return combo && combo->GetCurSel() >= 0 ? UserPipeObject<CTable>(combo->GetKey(combo->GetCurSel())) : nullptr;
}

CDB_Pipe* CMainFrame::GetIndSelPipeSize() const
{
    const CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9033);
    return combo && combo->GetCurSel() >= 0 ? UserPipeObject<CDB_Pipe>(combo->GetKey(combo->GetCurSel())) : nullptr;
}

void CMainFrame::UpdateRibbonPipeSeries()
{
    FillDefaultPipeSeriesCombo();
    CopyPipeSeriesToIndSel();
    FillIndSelPipeSizes();
}

// ---- Technical parameters and fluids -------------------------------------------------------

namespace {

// The six edits of one technical-parameter group, in the order size above, size below, target
// and maximum linear pressure drop, target and maximum velocity.
void SetTechParamEdits(const CMainFrame& frame, const int (&ids)[6], const CDS_TechnicalParameter& tech)
{
    // Edits not made yet take the values when they are.
    using T = CDS_TechnicalParameter;
    const double maxShift = tech.GetValue(T::eMaxSizeShift);
    const struct {
        int quantity;
        bool showUnit;
        bool sizeShift;
        double value;
    } rows[6] = {
        {PHYS_NODIM, false, true, tech.GetValue(T::eSizeShiftAbove)},
        // Stored as a negative number of sizes.
        {PHYS_NODIM, false, true, std::fabs(tech.GetValue(T::eSizeShift))},
        {PHYS_LINDP, true, false, tech.GetValue(T::ePipeTargDp)},
        {PHYS_LINDP, true, false, tech.GetValue(T::ePipeMaxDp)},
        {PHYS_VELOCITY, true, false, tech.GetValue(T::ePipeTargVel)},
        {PHYS_VELOCITY, true, false, tech.GetValue(T::ePipeMaxVel)},
    };
    for (int i = 0; i < 6; ++i) {
        CMFCRibbonEditEx* edit = frame.GetMadeRibbonValueEdit(ids[i]);
        if (edit && rows[i].sizeShift)
            edit->SetMaximum(maxShift);
        SetPositiveEdit(edit, rows[i].quantity, rows[i].showUnit, rows[i].value);
    }
}

} // namespace

void CMainFrame::UpdateRibbonHomeTechParams()
{
    if (const CDS_TechnicalParameter* tech = ProjectTechParams())
        SetTechParamEdits(*this, {9005, 9006, 9007, 9008, 9009, 9010}, *tech);
}

void CMainFrame::UpdateRibbonProjectFluid()
{
    const CDS_WaterCharacteristic* wc = ProjectFluid("PROJ_WC");
    if (!wc)
        return;
    SetFluidTemperatureEdit(GetMadeRibbonValueEdit(9019), wc);
    if (const CDS_TechnicalParameter* tech = ProjectTechParams()) {
        using T = CDS_TechnicalParameter;
        const bool cooling = tech->GetInt(T::eProjectType) == kApplicationCooling;
        SetDifferenceEdit(GetMadeRibbonValueEdit(9069), tech->GetValue(cooling ? T::eDefaultPrjCoolingDT : T::eDefaultPrjHeatingDT));
    }
}

void CMainFrame::UpdateRibbonTechParams()
{
    const CDS_WaterCharacteristic* wc = ProjectFluid("PARAM_WC");
    if (!wc)
        return;
    SetDefaultFluidLabelText(FluidLabelText(wc, false));
    UpdateRibbonTechParamEdits();
}

void CMainFrame::SetDefaultFluidLabelText(const QString& text)
{
    m_strDefaultFluidText = text;
    if (m_pDefaultFluidLabel)
        m_pDefaultFluidLabel->SetText(text);
}

void CMainFrame::UpdateRibbonTechParamEdits()
{
    const CDS_WaterCharacteristic* wc = ProjectFluid("PARAM_WC");
    if (!wc)
        return;
    SetFluidTemperatureEdit(GetMadeRibbonValueEdit(9035), wc);
    const CDS_TechnicalParameter* tech = ProjectTechParams();
    if (!tech)
        return;
    SetTechParamEdits(*this, {9919, 9920, 9921, 9922, 9923, 9924}, *tech);
    SetDifferenceEdit(GetMadeRibbonValueEdit(9070), tech->GetDefaultISDT());
    using T = CDS_TechnicalParameter;
    for (const auto& [id, field] : {std::pair{9926, T::eMaxNumberOfVesselsInParallel}, std::pair{9927, T::eMaxNumberOfSkeloInParallel}}) {
        CMFCRibbonEditEx* edit = GetMadeRibbonValueEdit(id);
        if (!edit)
            continue;
        edit->SetMinimum(0);
        edit->SetMaximum(10);
        SetPositiveEdit(edit, PHYS_NODIM, false, tech->GetValue(field));
    }
}

void CMainFrame::SelectRibbonProjectType()
{
    CMFCRibbonComboBoxEx* type = m_KeyedCombos.value(9065);
    const CDS_TechnicalParameter* tech = ProjectTechParams();
    if (!type || !tech)
        return;
    const int index = type->FindItemByData(tech->GetInt(CDS_TechnicalParameter::eProjectType));
    if (index >= 0)
        type->SelectItem(index);
}

void CMainFrame::SelectRibbonApplicationType()
{
    CMFCRibbonComboBoxEx* combo = m_KeyedCombos.value(9120);
    const CDS_TechnicalParameter* tech = ProjectTechParams();
    if (!combo || !tech)
        return;
    // SetApplicationType keeps the stored type one the combo offers.
    combo->SelectItem(std::max(0, combo->FindItemByData(tech->GetInt(CDS_TechnicalParameter::eApplicationType))));
}

void CMainFrame::RefreshRibbonCategoryValues(int which)
{
    switch (which) {
    case CategoryHome:
        UpdateRibbonHomeTechParams();
        FillDefaultPipeSeriesCombo();
        break;
    case CategoryProject:
        OnProjectRefChange();
        SelectRibbonProjectType();
        UpdateRibbonProjectFluid();
        break;
    case CategoryProduct:
        SelectRibbonApplicationType();
        UpdateRibbonTechParamEdits();
        break;
    case CategoryTechParamPM:
        UpdateRibbonTechParamEdits();
        break;
    case CategoryTechParamGeneral:
        UpdateRibbonTechParamEdits();
        CopyPipeSeriesToIndSel();
        FillIndSelPipeSizes();
        break;
    default:
        break;
    }
}

QString CMainFrame::FluidLabelText(const CDS_WaterCharacteristic* pWC, bool withDetail)
{
    if (!pWC)
        return QString();
    QString name, detail, temperature;
    pWC->GetpWC()->BuildShortDescription(name, detail, temperature);
    return withDetail && !detail.isEmpty() ? name + QStringLiteral("; ") + detail : name;
}

bool CMainFrame::CheckFluidTemperature(CDS_WaterCharacteristic* pWC, CMFCRibbonEditEx* pEdit, double temperature,
                                       bool showMessages)
{
    std::lock_guard<std::recursive_mutex> lock(m_FluidCheckLock);
    if (!pWC || temperature < kAbsoluteZero)
        return false;
    const auto refuse = [&](int textId) {
        if (!showMessages)
            return false;
        AppServices().MessageBoxById(textId);
        if (QLineEdit* edit = pEdit ? pEdit->GetEditCtrl() : nullptr)
            edit->setFocus();
        return false;
    };
    const CWaterChar& wc = *pWC->GetpWC();
    if (temperature <= wc.GetTfreez())
        return refuse(kIdsBelowFreezing);
    if (CDB_AdditCharacteristic* additive = pWC->GetAdditChar()) {
        double density = 0, kinVisc = 0, specifHeat = 0, fourth = 0;
        if (additive->GetAdditProp(wc.GetPcWeight(), temperature, density, kinVisc, specifHeat, fourth) == kStatusAboveTable)
            return refuse(kIdsAboveTable);
    }
    return true;
}

void CMainFrame::SetApplicationType(int type)
{
    // The combo offers the types in kApplicationTypes' order; a type it lacks is the first.
    // One not made yet shows the type when it is.
    const auto offered = std::find(std::begin(kApplicationTypes), std::end(kApplicationTypes), type);
    int newType = offered != std::end(kApplicationTypes) ? type : kApplicationTypes[0];
    if (CMFCRibbonComboBoxEx* combo = m_KeyedCombos.value(9120)) {
        combo->SelectItem(std::max(0, combo->FindItemByData(type)));
        if (combo->GetCurSel() < 0)
            return;
        newType = int(combo->GetItemData(combo->GetCurSel()));
    }
    CDS_TechnicalParameter* tech = ProjectTechParams();
    if (!tech)
        return;
    using T = CDS_TechnicalParameter;
    const bool typeChanged = newType != tech->GetInt(T::eApplicationType);
    if (typeChanged)
        tech->SetValue(T::eApplicationType, newType);

    CDS_WaterCharacteristic* wc = ProjectFluid("PARAM_WC");
    if (!wc)
        return;
    // The type's default supply temperature, kept where the fluid stays liquid over the
    // temperature difference: cooling returns above the supply, heating and solar below it.
    const CWaterChar& fluid = *wc->GetpWC();
    const CDB_AdditCharacteristic* additive = wc->GetAdditChar();
    const double maxTemp = additive ? additive->GetMaxTemp(fluid.GetPcWeight()) : DBL_MAX;
    const double freeze = fluid.GetTfreez();
    const double dt = tech->GetDefaultISDT();
    double t = tech->GetValue(newType == kApplicationCooling ? T::eDefaultISCoolingTps : T::eDefaultISHeatingTps);
    if (newType == kApplicationCooling)
        t = std::max(std::min(t, maxTemp - dt), freeze);
    else
        t = std::max(std::min(t, maxTemp), freeze + dt);
    wc->SetTemp(t);
    wc->UpdateFluidProps(t);

    if (CMFCRibbonEditEx* edit = GetMadeRibbonValueEdit(9035))
        edit->SetValue(t);
    // The frame's own water-change handling for the individual selection's fluid.
    SendWindowMessage(this, WM_USER_WATERCHANGE, 2, 0);
    if (typeChanged)
        if (ISelectionTab* tab = GetSelectionTab())
            tab->SetApplicationType(newType);
}

bool CMainFrame::IsFreezeCalculationChecked() const
{
    const CRibbonCheckBox* check = GetRibbonCheckBox(9020);
    return check && check->IsChecked();
}

// ---- Product category ----------------------------------------------------------------------

void CMainFrame::SelectProductCategory(int category)
{
    CMFCRibbonGalleryEx* gallery = GetRibbonProductGallery();
    if (!gallery)
        return;
    const int items = std::min(kCategoryItems, gallery->GetCount());
    int item = -1;
    for (int i = 0; i < items && item < 0; ++i)
        if (gallery->GetItemCategory(i) == category)
            item = i;
    if (item < 0)
        return;
    gallery->SelectItem(item);
    const int chosen = int(gallery->GetItemCategory(gallery->GetSelectedItem()));
    ISelectionTab* tab = GetSelectionTab();
    ActivateRightView(tab ? tab->ShowProductCategory(chosen) : ResultViewOfProductCategory(chosen));
}

// ---- Measurement period --------------------------------------------------------------------

bool CMainFrame::InitMeasurementDateRange()
{
    // A date in the year 9999 (days from 1899-12-30 to 9999-01-01) and the zero date.
    SMeasurementDate earliest{2958101.0, true};
    SMeasurementDate latest{0.0, true};
    const auto widen = [&](const MeasurementDateRangeFn& find, const char* tableID) {
        CDataBase* project = GetProjectDatabase();
        auto* table = project ? dynamic_cast<CTable*>(project->Get(QLatin1String(tableID)).MP) : nullptr;
        SMeasurementDate first, last;
        if (!find || !table || table->GetItemCount() == 0 || !find(table, first, last))
            return;
        if (first.bValid && first.dDays < earliest.dDays)
            earliest = first;
        if (last.bValid && last.dDays > latest.dDays)
            latest = last;
    };
    widen(NetworkDateRange(), "PIPING_TAB");
    widen(QuickMeasDateRange(), "QUICKMEAS_TAB");
    // Period edits made later start empty.
    for (int id : {9056, 9057})
        if (CRibbonEdit* edit = m_PeriodEdits.value(id))
            edit->SetEditText(QString());
    m_MeasLatest = latest;
    m_MeasEarliest = earliest;
    m_MeasPeriodEnd = latest;
    m_MeasPeriodStart = earliest;
    // Dates compare equal within half a second.
    constexpr double kHalfSecond = 0.5 / 86400.0;
    m_bMeasurementDates = !(latest.bValid && std::fabs(latest.dDays) < kHalfSecond);
    return m_bMeasurementDates;
}
