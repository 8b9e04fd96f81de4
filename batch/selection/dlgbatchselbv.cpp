/*
 * Fills the batch grid with one regulating valve per row and turns the chosen valves into project
 * records. OnNewDocument loads the stored choices into the criteria and combos, SuggestAllRows
 * searches a valve for a row from its flow, its Dp and those criteria, and the cell writers show
 * the chosen valve, coloured where it leaves the technical parameters. CreateSSelBv then builds
 * the record from the same row. The methods share m_pBatchSelData, whose m_bDpColumn decides which
 * Dp columns have a meaning, so that data has to exist before criteria, columns or rows are
 * touched.
 */
#include "batch/selection/dlgbatchselbv.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "core/appservices.h"
#include "indsel/views/rviewsselbv.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/waterchar.h"
#include "catalogue/thing.h"
#include "core/table.h"
#include "selection/batchselectbv.h"
#include "catalogue/product.h"
#include "catalogue/characteristic.h"
#include "catalogue/pipe.h"
#include "catalogue/valves.h"
#include "project/selectpipe.h"
#include "project/techparam.h"
#include "ui/extcombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIdsBvCaption = 23997;
constexpr int kIdsCheckDp = 23919;
constexpr int kIdsBvColumnName = 22783;
constexpr qint32 kBvColumnName = CDlgBatchSelBv::ColName;

// The stored criteria of the kind, small range then large range, type to PN.
using BvIDField = QString BatchSelectionParameters::*;
// Saving and loading index this one table by [range][level], so a combo is read back from the
// field it was written to. The order within a row must stay that of the levels: [1][2], for
// example, is the material of the large range. Swapping two entries would make old records load
// into the wrong combos.
constexpr BvIDField kBvStoredIDs[2][CDlgBatchSelBase::kLevels] = {
    {&BatchSelectionParameters::m_BvTypeBelow65ID, &BatchSelectionParameters::m_BvFamilyBelow65ID,
     &BatchSelectionParameters::m_BvMaterialBelow65ID, &BatchSelectionParameters::m_BvConnectBelow65ID,
     &BatchSelectionParameters::m_BvVersionBelow65ID, &BatchSelectionParameters::m_BvPNBelow65ID},
    {&BatchSelectionParameters::m_BvTypeAbove50ID, &BatchSelectionParameters::m_BvFamilyAbove50ID,
     &BatchSelectionParameters::m_BvMaterialAbove50ID, &BatchSelectionParameters::m_BvConnectAbove50ID,
     &BatchSelectionParameters::m_BvVersionAbove50ID, &BatchSelectionParameters::m_BvPNAbove50ID},
};

} // namespace

CDlgBatchSelBv::CDlgBatchSelBv(QWidget* parent) : CDlgBatchSelBase(kKind, IDD, parent)
{
    SetUpKind(kLayoutWindow, kLayoutSheet, QStringLiteral("REGVALV_TAB"));
}

CDlgBatchSelBv::~CDlgBatchSelBv() = default;

// Builds the window from top to bottom: the flow and button block, then one group box per size
// range with a label and a combo for each level. The controls get their numeric ids here because
// later code finds them by id and not by a pointer. The widgets belong to their Qt parents, so
// nothing is deleted by hand.
void CDlgBatchSelBv::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_pCheckDp = BuildFlowPowerAndButtons(layout, IDC_CHECKDP);

    for (int range = 0; range < 2; ++range) {
        auto* box = new CXGroupBox(this, range == 0 ? IDC_GROUPBELOW65 : IDC_GROUPABOVE50);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 20, 8, 8);
        for (int level = 0; level < kLevels; ++level) {
            auto* label = new QLabel(box);
            SetDlgCtrlID(label, kComboIds[range][level].label);
            auto* combo = new CExtComboBox(box);
            SetDlgCtrlID(combo, kComboIds[range][level].combo);
            grid->addWidget(label, level, 0);
            grid->addWidget(combo, level, 1);
        }
        layout->addWidget(box);
    }
    // The stretch takes up spare height, so the groups keep to the top when the window grows.
    layout->addStretch(1);
    // The signal is clicked and not toggled: Qt raises clicked for the user's action but not for
    // setChecked. Restoring the box in OnInitDialog or OnNewDocument therefore does not run the
    // column switch.
    connect(m_pCheckDp, &QCheckBox::clicked, this, [this] { OnBnClickedCheckDp(); });
}

bool CDlgBatchSelBv::OnInitDialog()
{
    if (!CDlgBatchSelBase::OnInitDialog())
        return false;
    SetWndTextById(m_pCheckDp, kIdsCheckDp);
    // The box starts clear; the remembered state arrives later with OnNewDocument.
    m_pCheckDp->setChecked(false);
    InitButtonStates();
    return true;
}

QString CDlgBatchSelBv::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsBvCaption); }

bool CDlgBatchSelBv::CreateBatchSelData()
{
    // Assigning the new object destroys any earlier one together with its rows and columns, so no
    // pointer into the old data may be kept across this call.
    m_pBatchSelData = std::make_unique<BatchSelData>();
    return m_pBatchSelData != nullptr;
}

QAbstractButton* CDlgBatchSelBv::GetDpCheckBox() const { return m_pCheckDp; }

CRViewSSelSS* CDlgBatchSelBv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    // Null without a main frame, and also when the view at that index is of another class, because
    // qobject_cast then yields null. Callers have to test the result.
    return frame ? qobject_cast<CRViewSSelBv*>(frame->GetExistingRightView(CRViewSSelBv::kRightViewIndex)) : nullptr;
}

void CDlgBatchSelBv::ActivateResultView()
{
    // Outside edit mode Validate goes off before the base brings up the view. In edit mode the
    // button keeps its state.
    if (!m_bEditMode && m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    CDlgBatchSelBase::ActivateResultView();
}

// Writes the dialog's choices into the parameter record after the base has saved its own part: the
// flow radio, the Dp box, the IDs of both ranges and last the column layout. Without a record just
// the base's part happens. OnNewDocument is the counterpart, so a field added here needs a
// matching line there.
void CDlgBatchSelBv::SaveSelectionParameters()
{
    CDlgBatchSelBase::SaveSelectionParameters();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    StoreFlowRadio(parameters->m_iBvRadioFlow);
    const int dp = m_pCheckDp->isChecked() ? 1 : 0;
    // Assigned on a difference alone, so an unchanged box leaves the field untouched.
    if (parameters->m_iBvCheckDp != dp)
        parameters->m_iBvCheckDp = dp;
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level) {
            CExtComboBox* combo = GetCombo(range == 1, level);
            // A missing combo, or one with no current entry (index -1), yields an empty ID, which
            // goes to StoreID like any other.
            const QString ID = combo && combo->currentIndex() >= 0 ? combo->GetCBCurSelIDPtr().ID : QString();
            StoreID(parameters->*kBvStoredIDs[range][level], ID);
        }
    SaveColumnLayout(parameters);
}

// Loads the stored choices for a new document. It returns -1 when the parameter record or the
// batch data is missing, before any criterion is read, and 0 once the inputs are set up.
qint64 CDlgBatchSelBv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnNewDocument(wParam, lParam);
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    // The IDs of both ranges are copied in a pass of their own, so that a combo filled below
    // already finds the levels above it in the criteria. CriteriaID gives a reference, which is
    // why it can stand on the left of the assignment.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            CriteriaID(criteria, range == 1, level) = parameters->*kBvStoredIDs[range][level];
    // Each level is filled for the IDs above it, so the small range first, type to PN.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            FillCombo(range == 1, level, CriteriaID(criteria, range == 1, level));
    EnableCriteria(true);
    // Any value but 0 means flow. Both radios are set explicitly, so a stored 1 checks Flow and
    // clears Power/DT, and a stored 0 does the reverse.
    const bool flow = parameters->m_iBvRadioFlow != 0;
    m_pRadioFlow->setChecked(flow);
    m_pRadioPowerDT->setChecked(!flow);
    m_pCheckDp->setChecked(parameters->m_iBvCheckDp != 0);
    ResetOutput();
    // Set last, when criteria, combos, radios and grid have been brought up to date. The early
    // return above leaves the flag as it was.
    m_bInputsReady = true;
    return 0;
}

void CDlgBatchSelBv::OnBnClickedCheckDp()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    // The flag must be stored before SwitchInputColumns runs, since that method reads it to decide
    // about the half-opening column.
    data.m_bDpColumn = m_pCheckDp->isChecked();
    // The columns are switched at once with an empty grid or with input state 0 or 3. In the other
    // states the click changes the flag and leaves the columns alone.
    if (data.m_mapRows.empty() || data.m_iInputState == 0 || data.m_iInputState == 3)
        SwitchInputColumns(1);
}

// ---- Columns --------------------------------------------------------------------------------

void CDlgBatchSelBv::InitColumns()
{
    // The base's columns come first; the result columns of this kind are added behind them.
    CDlgBatchSelBase::InitColumns();
    if (!m_pBatchSelData)
        return;
    using namespace DlgOutputHelper;
    // One entry per result column, in the order of the enum in the header. The PHYS_ value ties a
    // number to its physical quantity, and WriteValveCell formats the cell by the column
    // definition, so a new column needs an enum value, an entry here and a case there.
    static constexpr SResultColumn kResults[] = {
        {kBvColumnName, kIdsBvColumnName, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColBodyMaterial, 22784, CK_TEXT, -1, 0, {0, -1, -1}, 12},
        {ColConnection, 22785, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColVersion, 22786, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColPN, 22788, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColSize, 23973, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColSetting, 22998, CK_NUMBER, -1, 23022, {0, 2, 2}, 10},
        {ColDpSignal, 21632, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColDpValve, 22790, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColDpFullOpen, 10131, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColDpHalfOpen, 10143, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColTempRange, 23397, CK_TEXT, PHYS_TEMP, 0, {0, -1, -1}, 10},
        {ColPipeName, 23974, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColPipeLinDp, 23975, CK_NUMBER, PHYS_LINDP, 0, {PHYS_LINDP, -1, -1}, 10},
        {ColPipeV, 23976, CK_NUMBER, PHYS_VELOCITY, 0, {PHYS_VELOCITY, -1, -1}, 10},
    };
    AddResultColumns(kResults, kBvColumnName);
}

bool CDlgBatchSelBv::InitDefaultColumns()
{
    return InitDefaultColumnsShowing({kBvColumnName}, true);
}

// ---- Suggest --------------------------------------------------------------------------------


bool CDlgBatchSelBv::SuggestAllRows()
{
    const CWaterChar* fluid = GetProjectFluid();
    return SuggestRows(
        [&](BatchSelRow& row, std::shared_ptr<CBatchSelectBaseList>& list, CBatchCandidateCache& cache) {
            auto bvList = std::make_shared<CBatchSelectBvList>(fluid, 1, &cache);
            // The list is handed to the caller before the search runs, so it is available whatever
            // SelectBv returns, also when no valve or several are found.
            list = bvList;
            return bvList->SelectBv(row.m_dFlow, row.m_dDp, &m_pBatchSelData->m_Criteria);
        },
        false);
}


namespace {

// Whether the valve's own Dp (column 19) leaves the limits. Only a regulating valve with a
// highest setting is judged, by its Dp at a quarter of that setting for the row's flow: with
// the row's Dp given, a row Dp below the Dp at full opening is a warning; without it, a valve
// whose quarter-opening Dp stays below the minimum, or whose full opening already reaches it,
// is one. Otherwise the Dp itself must lie within [ValvMinDp, the product's maximum].
bool BvDpOutOfLimits(const CDB_KelProduct& product, const CSelectedValve& valve, const BatchSelRow& row,
                     bool dpGiven, const CWaterChar& fluid, const CDS_TechnicalParameter& tech)
{
    // A product that is no regulating valve gets a null characteristic here and is not judged at
    // all.
    const CDB_ValveCharacteristic* characteristic =
        dynamic_cast<const CDB_RegulatingValve*>(&product) ? product.GetValveCharacteristic() : nullptr;
    // The value -1.0 stands for no highest setting. It has to be caught before the division below,
    // which would otherwise ask for the Dp at a setting of -0.25.
    if (!characteristic || characteristic->GetMaxSetting() == -1.0)
        return false;
    double dpQuarter = 0.0;
    // When no Dp can be computed for the quarter setting the valve is not judged, even with the
    // row's Dp given, where dpQuarter itself is not used afterwards.
    if (!characteristic->GetDp(row.m_dFlow, &dpQuarter, characteristic->GetMaxSetting() / 4.0, fluid.GetDens(),
                               fluid.GetKinVisc(), 0))
        return false;
    const double dpMin = tech.GetValue(CDS_TechnicalParameter::eValvMinDp);
    const double dpFull = valve.GetDpFullOpen();
    // Example without a row Dp and with dpMin 3: dpQuarter 5 and dpFull 2 pass, since 5 >= 3 and 3
    // > 2. A dpFull of 4 fails the second part and a dpQuarter of 2 the first, and both give a
    // warning. With a row Dp of 6 and dpFull 6 the test passes, because equality is allowed.
    const bool rangeTest = dpGiven ? row.m_dDp >= dpFull : dpQuarter >= dpMin && dpMin > dpFull;
    if (!rangeTest)
        return true;
    // Both limits belong to the permitted range: with limits 3 and 40, a Dp of exactly 3 or 40 is
    // no warning, while 2.9 and 40.1 are.
    return valve.GetDp() < dpMin || valve.GetDp() > tech.GetValveMaxDp(&product);
}

} // namespace

// Collects what the cell cases need from a row. A row without a selection, or with one that is no
// CSelectedValve, gives a null valve and product, because dynamic_cast passes null through. The
// pointers are borrowed from the row and the project, so the result is meant for immediate use and
// not for keeping.
CDlgBatchSelBv::SRowValve CDlgBatchSelBv::RowValve(const BatchSelRow& row) const
{
    SRowValve chosen;
    chosen.valve = dynamic_cast<CSelectedValve*>(row.m_pSelected);
    chosen.product = chosen.valve ? dynamic_cast<CDB_KelProduct*>(chosen.valve->GetIDPtr().MP) : nullptr;
    // Without the technical parameters the values are written uncoloured.
    chosen.tech = CKelDatastruct::GetpTechParams(m_pProjectDB);
    // Without technical parameters dpMax stays 0.0. It is not mistaken for a limit, because warnIf
    // tests the parameters before it colours a cell.
    if (chosen.tech && chosen.product)
        chosen.dpMax = chosen.tech->GetValveMaxDp(chosen.product);
    return chosen;
}

void CDlgBatchSelBv::FillResultCells(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row)
{
    if (!message || !row.m_pSelectList || !m_pBatchSelData)
        return;
    // Looked up once ahead of the loop, as the valve and its limits are the same for all cells of
    // the row.
    const SRowValve chosen = RowValve(row);
    // Columns before ColFirstResult hold the base's data and are skipped, as are hidden ones.
    // ShowColumn fills a column when it appears later.
    for (const auto& [id, column] : m_pBatchSelData->m_mapColumns)
        if (id >= ColFirstResult && column.m_bShown)
            WriteValveCell(message, row, chosen, id);
}

void CDlgBatchSelBv::WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId)
{
    WriteValveCell(message, row, RowValve(row), columnId);
}

void CDlgBatchSelBv::WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                                    const SRowValve& chosen, qint32 columnId)
{
    CSelectedValve* valve = chosen.valve;
    CDB_KelProduct* product = chosen.product;
    // The cases below use the valve, the product and the fluid without testing them, so this check
    // has to stay ahead of them. A column outside ColName to ColPipeV gives no definition either,
    // and the cell is left as it is.
    const DlgOutputHelper::CColumnDef* wanted = WantedResultColumn(message, product, columnId, ColName, ColPipeV);
    if (!wanted)
        return;
    const DlgOutputHelper::CColumnDef& def = *wanted;
    const CWaterChar* fluid = GetProjectFluid();
    auto number = [&](double si) {
        return message->SetNumber(columnId, si, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    // The dash goes through the number path with the column's own format, so a cell without a
    // value still counts as part of a numeric column.
    auto dash = [&] {
        message->SetNumberText(columnId, QStringLiteral("-"), def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    auto text = [&](const QString& t) { return message->SetText(columnId, t, true); };
    const CDS_TechnicalParameter* tech = chosen.tech;
    // The outside argument is computed before tech is tested inside. Callers therefore need limits
    // that exist without parameters, such as the 0.0 fallbacks, or must test tech themselves
    // before they dereference it.
    auto warnIf = [&](DlgOutputHelper::CCellBase* cell, bool outside) {
        if (tech && outside)
            MarkResultCell(cell, kResultWarningColour);
    };
    const bool dpGiven = m_pBatchSelData->m_bDpColumn;
    const double dpMin = tech ? tech->GetValue(CDS_TechnicalParameter::eValvMinDp) : 0.0;
    const double dpMax = chosen.dpMax;
    switch (columnId) {
    case ColName: text(product->GetName()); break;
    case ColBodyMaterial: text(product->GetBodyMaterial()); break;
    case ColConnection: text(product->GetConnect()); break;
    case ColVersion: text(product->GetVersion()); break;
    case ColPN: text(PassProductText(*product, columnId, [&] { return product->GetPN(); })); break;
    case ColSize: text(product->GetSize()); break;
    case ColSetting: {
        const CDB_ValveCharacteristic* characteristic = product->GetValveCharacteristic();
        const double setting = valve->GetSetting();
        // A setting of -1.0 is shown but not judged. With a lowest recommended setting of 0.5, a
        // setting of 0.3 is marked and 0.5 is not.
        warnIf(number(setting), characteristic && setting != -1.0 && characteristic->GetMinRecSetting() > setting);
        break;
    }
    case ColDpSignal:
        // Only products with a Kv signal have this value; others show a dash. The lower limit
        // comes from the product's type and the upper one from the product, and a signal equal to
        // either is still accepted.
        if (product->IsKvSignal()) {
            const double signal = valve->GetDpSignal();
            const double typeMin = tech ? tech->GetValveMinDp(product->GetTypeIDPtr().ID) : 0.0;
            warnIf(number(signal), typeMin > signal || signal > dpMax);
        } else {
            dash();
        }
        break;
    case ColDpValve:
        // A venturi valve has its Dp shown only when the row's Dp is given. Other products go
        // through the full limit test above.
        if (dynamic_cast<CDB_VenturiValve*>(product) && !dpGiven)
            dash();
        else
            warnIf(number(valve->GetDp()), tech && BvDpOutOfLimits(*product, *valve, row, dpGiven, *fluid, *tech));
        break;
    case ColDpFullOpen:
        if (dynamic_cast<CDB_FixedOrifice*>(product))
            dash();
        else
            warnIf(number(valve->GetDpFullOpen()), !dpGiven && dpMin > valve->GetDpFullOpen());
        break;
    case ColDpHalfOpen:
        // The same rule on m_bDpColumn is kept in SwitchInputColumns, which hides the column, and
        // in GetOptionalColumns, which greys its entry. The three have to change together.
        if (product->IsKvSignal() || dpGiven)
            dash();
        else
            warnIf(number(valve->GetDpHalfOpen()), valve->GetDpHalfOpen() > dpMax || valve->GetDpHalfOpen() < dpMin);
        break;
    case ColTempRange: WriteTempRangeCell(message, columnId, *product, *fluid); break;
    default: WritePipeCell(message, row, *product, columnId, {ColPipeName, ColPipeLinDp, ColPipeV}); break;
    }
}

bool CDlgBatchSelBv::ShowColumn(qint32 columnId)
{
    return ShowColumnFilled(columnId);
}

void CDlgBatchSelBv::SwitchInputColumns(int which)
{
    // The redraw is held while several columns come and go. The returned state must reach
    // ResumeRedraw, so no return may be added in between.
    const bool paused = PauseRedraw();
    if (which == 1 && m_pBatchSelData) {
        auto& columns = m_pBatchSelData->m_mapColumns;
        const bool dpGiven = m_pBatchSelData->m_bDpColumn;
        // With the row's Dp given the half-opening Dp means nothing.
        if (auto half = columns.find(ColDpHalfOpen); half != columns.end()) {
            // Ticking the box takes the column out of "Add all" and hides it. When the box is
            // cleared, the loop below shows it again if m_iUserChoice is still 1.
            half->second.m_bInAll = !dpGiven;
            if (dpGiven && half->second.m_bShown)
                HideColumn(ColDpHalfOpen);
        }
        for (qint32 id : {ColDpValve, ColDpFullOpen, ColDpHalfOpen}) {
            auto it = columns.find(id);
            if (it == columns.end() || (dpGiven && id == ColDpHalfOpen))
                continue;
            it->second.m_bInAll = true;
            if (it->second.m_iUserChoice == 1 && !it->second.m_bShown)
                ShowColumn(id);
        }
    }
    // The base's input columns follow for whatever value of which is passed; the part above
    // applies to 1 alone.
    CDlgBatchSelBase::SwitchInputColumns(which);
    ResumeRedraw(paused);
}

void CDlgBatchSelBv::GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list)
{
    CDlgBatchSelBase::GetOptionalColumns(list);
    if (!list || !m_pBatchSelData)
        return;
    if (auto half = list->find(ColDpHalfOpen); half != list->end())
        half->second.bEnabled = !m_pBatchSelData->m_bDpColumn;
}

void CDlgBatchSelBv::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                         CData** product, qint32* kind)
{
    CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    // Relies on the enum order: the pipe columns stand behind ColTempRange and so keep the base's
    // answer. A product column added after it would need this bound moved.
    if (columnId >= ColName && columnId <= ColTempRange)
        ChosenProductSheetInfo(dataRow, quickRef, fullCat, product, kind);
}

// ---- Validate -------------------------------------------------------------------------------

CDS_SSelBv* CDlgBatchSelBv::CreateSSelBv(const BatchSelRow& row)
{
    auto* valve = dynamic_cast<CSelectedValve*>(row.m_pSelected);
    auto* product = valve ? dynamic_cast<CDB_KelProduct*>(valve->GetIDPtr().MP) : nullptr;
    IDPTR created;
    // The product is tested before CreateObject, so a row without a chosen valve creates nothing
    // in the project.
    if (!product || !m_pProjectDB || !m_pProjectDB->CreateObject(created, QStringLiteral("CDS_SSelBv")))
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelBv*>(created.MP);
    if (!record)
        return nullptr;
    record->SetProductIDPtr(valve->GetIDPtr());
    record->SetSetting(valve->GetSetting());
    WriteRowFlow(record, row);
    // A Dp that is zero or negative is recorded as 0.0, so -1.0 in the row becomes 0.0 and 12.5
    // stays 12.5.
    record->SetDp(row.m_dDp > 0.0 ? row.m_dDp : 0.0);
    WriteRowProductCriteria(record, product, true);
    WriteRowPipeAndInfos(record, row, product->GetSizeKey());
    return record;
}

// ---- Edit path ------------------------------------------------------------------------------

CDS_SSel* CDlgBatchSelBv::CreateRowSelection(BatchSelRow& row) { return CreateSSelBv(row); }

bool CDlgBatchSelBv::ApplyResultViewSelection()
{
    auto* view = qobject_cast<CRViewSSelBv*>(GetLinkedRView());
    // A missing view passes null for both view and valve. The last function lets through just
    // suggestions that are CSelectedValve, the class CreateSSelBv needs.
    return ApplyChosenProduct(
        view, view ? view->GetSelectedBv() : nullptr, [this](BatchSelRow& row) { return CreateSSelBv(row); },
        [](const CSelectedBase* s) { return dynamic_cast<const CSelectedValve*>(s) != nullptr; });
}

void CDlgBatchSelBv::GetInputs(SSelectionInputs* inputs)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    auto* bv = dynamic_cast<SBvInputs*>(inputs);
    // Without a current row, or with inputs of another kind, the caller's structure stays
    // untouched.
    if (!row || !bv)
        return;
    bv->iDpCheck = m_pCheckDp->isChecked() ? 1 : 0;
    bv->dDp = row->m_dDp;
    bv->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}
