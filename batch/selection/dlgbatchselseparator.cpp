/*
 * Drives the batch choice of separators and air vents from four dependent combos down to the
 * records made of the chosen products. The four criteria IDs in the Below65 record are the shared
 * state: OnNewDocument loads them from the stored parameters, a pick rewrites them level by level,
 * and SuggestAllRows passes them with each row's flow to the selection list. The product chosen
 * for a row then feeds both the result cells and the record built by CreateSSelAirVentSeparator.
 * Levels have to be filled from type downwards, because each catalogue query takes the IDs of the
 * levels above it.
 */
#include "batch/selection/dlgbatchselseparator.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "catalogue/product.h"
#include "catalogue/separator.h"
#include "catalogue/thing.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "indsel/dialogs/dlgindselseparator.h"
#include "indsel/views/rviewsselseparator.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"
#include "project/ssel.h"
#include "project/waterchar.h"
#include "selection/batchselectsep.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int kIdsSepCaption = 24003;
// The catalogue lists of the batch dialogs: mode 3, every size.
constexpr int kSepBatchContext = 3;

// One cascade level: its two control IDs, its label's string ID and the parameter field that keeps
// its choice. The member pointer lets loading and saving run as one loop over the levels instead
// of four separate assignments.
struct SSepLevel {
    int combo;
    int label;
    int labelText;
    QString BatchSelectionParameters::*stored;
};
// Indexed by the level itself, so the rows must stay in the order SepType, SepFamily, SepConnect,
// SepVersion. A swapped row would give a combo another level's label and stored ID.
const SSepLevel kSepLevelsOf[CDlgBatchSelSeparator::kSepLevels] = {
    {CDlgBatchSelSeparator::IDC_COMBOTYPE, CDlgBatchSelSeparator::IDC_LABELTYPE, 24006,
     &BatchSelectionParameters::m_SepTypeID},
    {CDlgBatchSelSeparator::IDC_COMBOFAMILY, CDlgBatchSelSeparator::IDC_LABELFAMILY, 24007,
     &BatchSelectionParameters::m_SepFamilyID},
    {CDlgBatchSelSeparator::IDC_COMBOCONNECT, CDlgBatchSelSeparator::IDC_LABELCONNECT, 24008,
     &BatchSelectionParameters::m_SepConnectID},
    {CDlgBatchSelSeparator::IDC_COMBOVERSION, CDlgBatchSelSeparator::IDC_LABELVERSION, 24009,
     &BatchSelectionParameters::m_SepVersionID},
};

} // namespace

CDlgBatchSelSeparator::CDlgBatchSelSeparator(QWidget* parent) : CDlgBatchSelBase(kKind, IDD, parent)
{
    SetUpKind(kLayoutWindow, kLayoutSheet, QStringLiteral("AIRVENTSEP_TAB"));
}

CDlgBatchSelSeparator::~CDlgBatchSelSeparator() = default;

// Creates label and combo of each level with this dialog as parent, so Qt deletes them and the two
// member arrays are plain, non-owning pointers.
void CDlgBatchSelSeparator::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    BuildFlowPowerAndButtons(layout, 0);

    for (int level = 0; level < kSepLevels; ++level) {
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, kSepLevelsOf[level].label);
        auto* combo = new CExtComboBox(this);
        SetDlgCtrlID(combo, kSepLevelsOf[level].combo);
        layout->addWidget(label);
        layout->addWidget(combo);
        m_pSepLabels[level] = label;
        m_pSepCombos[level] = combo;
    }
    layout->addStretch(1);
    // The signal activated is sent for a user's pick, not when code changes the index. Refilling a
    // combo or putting a refused pick back therefore does not start the cascade a second time;
    // OnSepSelChange walks to the lower levels by itself.
    connect(m_pSepCombos[SepType], &QComboBox::activated, this, [this] { OnCbnSelChangeSepType(); });
    connect(m_pSepCombos[SepFamily], &QComboBox::activated, this, [this] { OnCbnSelChangeSepFamily(); });
    connect(m_pSepCombos[SepConnect], &QComboBox::activated, this, [this] { OnCbnSelChangeSepConnect(); });
    connect(m_pSepCombos[SepVersion], &QComboBox::activated, this, [this] { OnCbnSelChangeSepVersion(); });
}

bool CDlgBatchSelSeparator::OnInitDialog()
{
    if (!CDlgBatchSelBase::OnInitDialog())
        return false;
    for (int level = 0; level < kSepLevels; ++level)
        if (m_pSepLabels[level])
            SetWndTextById(m_pSepLabels[level], kSepLevelsOf[level].labelText);
    InitButtonStates();
    return true;
}

QString CDlgBatchSelSeparator::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsSepCaption); }

bool CDlgBatchSelSeparator::CreateBatchSelData()
{
    m_pBatchSelData = std::make_unique<BatchSelData>();
    return m_pBatchSelData != nullptr;
}

CExtComboBox* CDlgBatchSelSeparator::GetCombo(bool, int) const { return nullptr; }

CExtComboBox* CDlgBatchSelSeparator::GetSepCombo(int level) const
{
    return level >= 0 && level < kSepLevels ? m_pSepCombos[level] : nullptr;
}

QLabel* CDlgBatchSelSeparator::GetSepLabel(int level) const
{
    return level >= 0 && level < kSepLevels ? m_pSepLabels[level] : nullptr;
}

// Null without a main frame, and also when the view found at that index is of another class, since
// qobject_cast then yields null. Callers have to test the result.
CRViewSSelSS* CDlgBatchSelSeparator::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelSeparator*>(frame->GetExistingRightView(CRViewSSelSeparator::kRightViewIndex))
                 : nullptr;
}

void CDlgBatchSelSeparator::ActivateResultView()
{
    // Without the separator view nothing is changed, so the Validate button keeps its state as
    // well.
    if (!GetLinkedRView())
        return;
    if (!m_bEditMode && m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    CDlgBatchSelBase::ActivateResultView();
}

// The IDs are taken from the combos' current items, not from m_Criteria. The base has already
// saved its own part when the parameter record turns out to be missing.
void CDlgBatchSelSeparator::SaveSelectionParameters()
{
    CDlgBatchSelBase::SaveSelectionParameters();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    StoreFlowRadio(parameters->m_iSepRadioFlow);
    for (int level = 0; level < kSepLevels; ++level)
        StoreID(parameters->*kSepLevelsOf[level].stored, SelectedComboID(m_pSepCombos[level]));
    SaveColumnLayout(parameters);
}

// Loads a document's choices into the criteria, then the combos, then the radios. The -1 return
// leaves before m_bInputsReady is set here; on the normal path that flag comes last, after the
// combos, mode and output have been brought in line with the document.
qint64 CDlgBatchSelSeparator::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnNewDocument(wParam, lParam);
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    // All four IDs are copied before the first fill, because FillSepCombo both preselects by its
    // level's ID and may replace it. If the stored type is gone, for example, the type combo's
    // selected item overwrites SepID(0), and the family list is then queried with that new type.
    for (int level = 0; level < kSepLevels; ++level)
        SepID(level) = parameters->*kSepLevelsOf[level].stored;
    // Each level is filled for the IDs above it, so type first.
    for (int level = 0; level < kSepLevels; ++level)
        FillSepCombo(level);
    // Has to follow the fills, since the enabled state depends on the number of items in each
    // combo.
    EnableCriteria(true);
    // Any value other than 0 means flow mode; 0 means power and temperature difference.
    const bool flow = parameters->m_iSepRadioFlow != 0;
    m_pRadioFlow->setChecked(flow);
    m_pRadioPowerDT->setChecked(!flow);
    m_pBatchSelData->m_bFlowMode = flow;
    ResetOutput();
    m_bInputsReady = true;
    return 0;
}

void CDlgBatchSelSeparator::EnableCriteria(bool enable)
{
    for (int level = 0; level < kSepLevels; ++level) {
        // A combo with one item or none offers no choice.
        if (CExtComboBox* combo = m_pSepCombos[level])
            combo->setEnabled(enable && combo->count() > 1);
        if (QLabel* label = m_pSepLabels[level])
            label->setEnabled(enable);
    }
}

// ---- Criteria cascade ------------------------------------------------------------------------

QString& CDlgBatchSelSeparator::SepID(int level)
{
    BatchSelCriteria::SizeCriteria& c = m_pBatchSelData->m_Criteria.Below65;
    switch (level) {
    case SepType: return c.TypeID;
    case SepFamily: return c.FamilyID;
    case SepConnect: return c.ConnectID;
    default: return c.VersionID;
    }
}

void CDlgBatchSelSeparator::FillSepTypeCombo() { FillSepCombo(SepType); }
void CDlgBatchSelSeparator::FillSepFamilyCombo() { FillSepCombo(SepFamily); }
void CDlgBatchSelSeparator::FillSepConnectCombo() { FillSepCombo(SepConnect); }
void CDlgBatchSelSeparator::FillSepVersionCombo() { FillSepCombo(SepVersion); }

// Queries the catalogue for one level under the IDs above it, fills the combo and writes the
// selected item's ID back. That write-back keeps criteria and combo in step when the wanted ID is
// not in the list. Without a product database the list stays empty and the combo is filled from
// nothing.
void CDlgBatchSelSeparator::FillSepCombo(int level)
{
    CExtComboBox* combo = GetSepCombo(level);
    if (!combo || !m_pBatchSelData)
        return;
    CSortedList list;
    if (m_pProductDB) {
        const BatchSelCriteria::SizeCriteria& c = m_pBatchSelData->m_Criteria.Below65;
        // The separators have no body material: their third level is the connection.
        const CKelDatabase& db = *m_pProductDB;
        switch (level) {
        case SepType: db.GetSepTypeList(&list, kSepBatchContext); break;
        case SepFamily: db.GetSepFamilyList(&list, c.TypeID, kSepBatchContext, 0, INT_MAX); break;
        case SepConnect: db.GetSepConnList(&list, c.TypeID, c.FamilyID, kSepBatchContext, 0, INT_MAX); break;
        default: db.GetSepVersList(&list, c.TypeID, c.FamilyID, c.ConnectID, kSepBatchContext, 0, INT_MAX); break;
        }
    }
    QString& ID = SepID(level);
    combo->clear();
    combo->FillInCombo(list, ID);
    const QString selected = SelectedComboID(combo);
    // An empty selection leaves the stored ID as it was, so a level without a selected item does
    // not wipe the document's choice.
    if (!selected.isEmpty())
        ID = selected;
}

// Handles a pick and calls itself for each level below. A pick of family (level 1) stores IDs 0
// and 1, clears and refills level 2, then runs as level 2, which stores 0 to 2 and refills level
// 3; the run as level 3 stores all four and ends the cascade. Results are therefore handled once,
// after the last level, and not for half-updated criteria.
void CDlgBatchSelSeparator::OnSepSelChange(int level)
{
    if (!m_pBatchSelData || level < 0 || level >= kSepLevels)
        return;
    const bool last = level == SepVersion;
    // The confirmation of this cascade stays until its end.
    if (!ConfirmDeleteResults(false)) {
        CExtComboBox* combo = m_pSepCombos[level];
        if (combo && combo->count() > 0) {
            // SepID(level) still holds the former choice here, because the new one is stored only
            // after the confirmation. If that ID is no longer in the combo, the first item is
            // selected instead.
            const int found = combo->FindItemByID(SepID(level));
            combo->setCurrentIndex(found < 0 ? 0 : found);
        }
        return;
    }
    for (int above = 0; above <= level; ++above)
        SepID(above) = SelectedComboID(m_pSepCombos[above]);
    if (!last) {
        // Cleared before the refill so that the choice made under the former parent is not
        // preselected again, even where the new list also contains it.
        SepID(level + 1).clear();
        FillSepCombo(level + 1);
        OnSepSelChange(level + 1);
        return;
    }
    // Withdraws the confirmation now that the cascade is complete, so the next pick has to obtain
    // its own.
    m_pBatchSelData->m_bDeleteConfirmed = false;
    SuggestAgainOrShowResults();
}

// ---- Columns --------------------------------------------------------------------------------

void CDlgBatchSelSeparator::InitColumns()
{
    CDlgBatchSelBase::InitColumns();
    using namespace DlgOutputHelper;
    // The IDs run from ColName to ColPipeV without a gap, and other methods test ranges of them,
    // so a new column needs its place in the enum considered too. The temperature range is a text
    // column although it carries a physical type, as its cell is written by WriteTempRangeCell and
    // not as a single number.
    static constexpr SResultColumn kResults[] = {
        {ColName, 22783, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {ColType, 23962, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColBodyMaterial, 22784, CK_TEXT, -1, 0, {0, -1, -1}, 12},
        {ColConnection, 22785, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColVersion, 22786, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColPN, 22788, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColSize, 23973, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDp, 22790, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColTempRange, 23397, CK_TEXT, PHYS_TEMP, 0, {0, -1, -1}, 10},
        {ColPipeName, 23974, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColPipeLinDp, 23975, CK_NUMBER, PHYS_LINDP, 0, {PHYS_LINDP, -1, -1}, 10},
        {ColPipeV, 23976, CK_NUMBER, PHYS_VELOCITY, 0, {PHYS_VELOCITY, -1, -1}, 10},
    };
    AddResultColumns(kResults, ColName);
}

bool CDlgBatchSelSeparator::InitDefaultColumns()
{
    return InitDefaultColumnsShowing({ColName}, true);
}

bool CDlgBatchSelSeparator::ShowColumn(qint32 columnId)
{
    return ShowColumnFilled(columnId);
}

void CDlgBatchSelSeparator::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                                CData** product, qint32* kind)
{
    CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    // Relies on the enum order: the columns from name to temperature range describe the product,
    // while the pipe columns behind them keep the base's answer.
    if (columnId >= ColName && columnId <= ColTempRange)
        ChosenProductSheetInfo(dataRow, quickRef, fullCat, product, kind);
}

// ---- Suggest --------------------------------------------------------------------------------


bool CDlgBatchSelSeparator::SuggestAllRows()
{
    const CWaterChar* fluid = GetProjectFluid();
    // The lambda is the part of the suggestion special to separators: it builds the list for one
    // row, hands it out through the list parameter and returns the result of SelectSeparator. The
    // separate sepList pointer is needed because SelectSeparator is called on the derived type.
    // Flow is the one value read from the row; the criteria are the same for every row.
    return SuggestRows(
        [&](BatchSelRow& row, std::shared_ptr<CBatchSelectBaseList>& list, CBatchCandidateCache& cache) {
            auto sepList = std::make_shared<CBatchSelectSeparatorList>(fluid, 1, &cache);
            list = sepList;
            return sepList->SelectSeparator(row.m_dFlow, &m_pBatchSelData->m_Criteria);
        },
        true);
}


void CDlgBatchSelSeparator::WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                                            qint32 columnId)
{
    // The product is null when nothing is chosen or the choice is of another type. The switch
    // below uses product, fluid and m_pSelected unchecked, so a null answer from
    // WantedResultColumn must end the method first.
    auto* product = row.m_pSelected ? dynamic_cast<CDB_Separator*>(row.m_pSelected->GetIDPtr().MP) : nullptr;
    const DlgOutputHelper::CColumnDef* wanted = WantedResultColumn(message, product, columnId, ColName, ColPipeV);
    if (!wanted)
        return;
    const DlgOutputHelper::CColumnDef& def = *wanted;
    const CWaterChar* fluid = GetProjectFluid();
    auto text = [&](const QString& t) { message->SetText(columnId, t, true); };
    switch (columnId) {
    case ColName: text(product->GetName()); break;
    case ColType: text(product->GetType()); break;
    case ColBodyMaterial: text(product->GetBodyMaterial()); break;
    case ColConnection: text(product->GetConnect()); break;
    case ColVersion: text(product->GetVersion()); break;
    case ColPN: text(PassProductText(*product, columnId, [&] { return product->GetPN(); })); break;
    case ColSize: text(product->GetSize()); break;
    case ColDp:
        message->SetNumber(columnId, row.m_pSelected->GetDp(), def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
        break;
    case ColTempRange: WriteTempRangeCell(message, columnId, *product, *fluid); break;
    // Takes the three pipe columns, the rest of the range ColName to ColPipeV that was passed to
    // WantedResultColumn. A column added inside that range without its own case would land here.
    default: WritePipeCell(message, row, *product, columnId, {ColPipeName, ColPipeLinDp, ColPipeV}); break;
    }
}

// ---- Validate -------------------------------------------------------------------------------

CDS_SSelAirVentSeparator* CDlgBatchSelSeparator::CreateSSelAirVentSeparator(const BatchSelRow& row)
{
    const IDPTR chosen = row.m_pSelected ? row.m_pSelected->GetIDPtr() : IDPTR();
    auto* product = dynamic_cast<CDB_KelProduct*>(chosen.MP);
    IDPTR created;
    // CreateObject stands last in the condition, so short-circuit evaluation creates no record
    // when the ID, the product or the project database is missing. The return also covers a row
    // without a selection, whose m_pSelected is read again further down.
    if (chosen.ID.isEmpty() || !product || !m_pProjectDB
        || !m_pProjectDB->CreateObject(created, QStringLiteral("CDS_SSelAirVentSeparator")))
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelAirVentSeparator*>(created.MP);
    if (!record)
        return nullptr;
    record->SetProductIDPtr(chosen);
    WriteRowFlow(record, row);
    record->SetDp(row.m_pSelected->GetDp());
    WriteRowProductCriteria(record, product, false);
    WriteRowPipeAndInfos(record, row, product->GetSizeKey());
    return record;
}

// ---- Edit path ------------------------------------------------------------------------------

CDS_SSel* CDlgBatchSelSeparator::CreateRowSelection(BatchSelRow& row) { return CreateSSelAirVentSeparator(row); }

bool CDlgBatchSelSeparator::ApplyResultViewSelection()
{
    auto* view = qobject_cast<CRViewSSelSeparator*>(GetLinkedRView());
    // Without a separator view a null product is passed on, and ApplyChosenProduct settles the
    // outcome. The lambda makes the row's new record by the same method as CreateRowSelection.
    return ApplyChosenProduct(view, view ? view->GetSelectedSeparator() : nullptr,
                              [this](BatchSelRow& row) { return CreateSSelAirVentSeparator(row); });
}

// Leaves the inputs untouched when no row is being edited or when they are not of the separator
// type. It passes combo positions, not IDs; Qt gives -1 for a combo without a current item.
void CDlgBatchSelSeparator::GetInputs(SSelectionInputs* inputs)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    auto* sep = dynamic_cast<SSeparatorInputs*>(inputs);
    if (!row || !sep)
        return;
    sep->iTypeIndex = m_pSepCombos[SepType]->currentIndex();
    sep->iConnectIndex = m_pSepCombos[SepConnect]->currentIndex();
    sep->iVersionIndex = m_pSepCombos[SepVersion]->currentIndex();
    sep->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}
