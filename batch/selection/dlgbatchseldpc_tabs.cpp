/*
 * Runs the criteria combos of two dialog pages that differ only in the lists they build and the
 * stored fields they use. LoadCriteria copies the stored IDs into m_Criteria and fills the combos
 * from type down to PN, since a level's list is filtered by the IDs above it. A user's choice
 * enters at OnCbnSelChange, which asks the owner first, records the IDs, refills the next level
 * and calls itself until PN is reached; then the owner is told. SaveCriteria takes the IDs from
 * the combos and writes them back to the project. The derived pages plug in through BuildList and
 * StoredField.
 */
#include "batch/selection/dlgbatchseldpc_tabs.h"

#include "batch/selection/dlgbatchseldpc.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <climits>

namespace {

using TabBase = CDlgBatchSelBase;
constexpr int kIdsTabGroupBelow65 = 23917;
constexpr int kIdsTabGroupAbove50 = 23918;
// Indexed by criteria level, type to PN; both size ranges use the same six captions.
constexpr int kIdsTabLabels[TabBase::kLevels] = {23907, 23908, 23909, 23910, 23911, 23912};
constexpr int kTabImageListNormal = 3;
constexpr int kTabImageListChecked = 4;
// The pages list the controllers of location 0, as the catalogue builders define it.
constexpr int kTabDpCLocation = 0;

// A null combo or one without a current item gives an empty ID, so callers can pass the result of
// GetCombo unchecked. The index is tested first because at -1 there is no item to take an ID from.
QString TabComboCurrentID(const CExtComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->GetCBCurSelIDPtr().ID : QString();
}

using TabStoredField = QString BatchSelectionParameters::*;
// Members of the parameter record by range (0 small, 1 large) and level. The order within a row
// must follow the level numbers, because load and save both index it: [1][3] is
// m_DpCConnectAbove50ID. A swapped pair would load one criterion's ID into another's combo.
constexpr TabStoredField kDpCStored[2][TabBase::kLevels] = {
    {&BatchSelectionParameters::m_DpCTypeBelow65ID, &BatchSelectionParameters::m_DpCFamilyBelow65ID,
     &BatchSelectionParameters::m_DpCMaterialBelow65ID, &BatchSelectionParameters::m_DpCConnectBelow65ID,
     &BatchSelectionParameters::m_DpCVersionBelow65ID, &BatchSelectionParameters::m_DpCPNBelow65ID},
    {&BatchSelectionParameters::m_DpCTypeAbove50ID, &BatchSelectionParameters::m_DpCFamilyAbove50ID,
     &BatchSelectionParameters::m_DpCMaterialAbove50ID, &BatchSelectionParameters::m_DpCConnectAbove50ID,
     &BatchSelectionParameters::m_DpCVersionAbove50ID, &BatchSelectionParameters::m_DpCPNAbove50ID},
};
// Laid out like kDpCStored, but naming the DpCBv members, so the two pages keep separate choices
// in the same parameter record.
constexpr TabStoredField kDpCBvStored[2][TabBase::kLevels] = {
    {&BatchSelectionParameters::m_DpCBvTypeBelow65ID, &BatchSelectionParameters::m_DpCBvFamilyBelow65ID,
     &BatchSelectionParameters::m_DpCBvMaterialBelow65ID, &BatchSelectionParameters::m_DpCBvConnectBelow65ID,
     &BatchSelectionParameters::m_DpCBvVersionBelow65ID, &BatchSelectionParameters::m_DpCBvPNBelow65ID},
    {&BatchSelectionParameters::m_DpCBvTypeAbove50ID, &BatchSelectionParameters::m_DpCBvFamilyAbove50ID,
     &BatchSelectionParameters::m_DpCBvMaterialAbove50ID, &BatchSelectionParameters::m_DpCBvConnectAbove50ID,
     &BatchSelectionParameters::m_DpCBvVersionAbove50ID, &BatchSelectionParameters::m_DpCBvPNAbove50ID},
};

} // namespace

// Creates the widgets but fills no list: BuildList and StoredField are pure virtual here and
// cannot reach the derived page while this base is being constructed. The combos stay empty until
// LoadCriteria.
CDlgBatchSelDpC_CriteriaTab::CDlgBatchSelDpC_CriteriaTab(int dialogId, CDlgBatchSelDpC* owner)
    : CDialogExt(dialogId, owner, true), m_pOwner(owner)
{
    // A QDialog is a top-level window by default; the plain widget flag lets the page sit inside
    // its owner.
    setWindowFlags(Qt::Widget);
    BuildControls();
}

CDlgBatchSelDpC_CriteriaTab::~CDlgBatchSelDpC_CriteriaTab() = default;

void CDlgBatchSelDpC_CriteriaTab::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int range = 0; range < 2; ++range) {
        auto* box = new CXGroupBox(this, range == 0 ? IDC_GROUPBELOW65 : IDC_GROUPABOVE50);
        (range == 0 ? m_pGroupBelow65 : m_pGroupAbove50) = box;
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 20, 8, 8);
        // Type and family over the whole width; the others two by two.
        for (int level = 0; level < TabBase::kLevels; ++level) {
            auto* label = new QLabel(box);
            SetDlgCtrlID(label, TabBase::kComboIds[range][level].label);
            auto* combo = new CExtComboBox(box);
            SetDlgCtrlID(combo, TabBase::kComboIds[range][level].combo);
            // A label takes one row and its combo the next, so rows advance in twos. Levels 0 and
            // 1 start at rows 0 and 2 across both columns; levels 2 and 3 share row 4, levels 4
            // and 5 row 6. For level 5: 4 + (3 / 2) * 2 = 6, column 3 % 2 = 1.
            const int row = level < 2 ? level * 2 : 4 + ((level - 2) / 2) * 2;
            const int col = level < 2 ? 0 : (level - 2) % 2;
            grid->addWidget(label, row, col, 1, level < 2 ? 2 : 1);
            grid->addWidget(combo, row + 1, col, 1, level < 2 ? 2 : 1);
            m_pLabels[range][level] = label;
            m_pCombos[range][level] = combo;
            // QComboBox emits activated for a user's choice but not for setCurrentIndex, so
            // selecting an item from code starts no cascade. Range and level are captured by value
            // because the loop variables are gone when the signal comes.
            connect(combo, &QComboBox::activated, this, [this, range, level] { OnCbnSelChange(range == 1, level); });
        }
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

bool CDlgBatchSelDpC_CriteriaTab::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    // Applies pending layout changes now, so the labels and combos have their places before the
    // frames are set up below.
    if (layout())
        layout()->activate();
    const CImageList* normal = SharedImageList(kTabImageListNormal);
    const CImageList* checked = SharedImageList(kTabImageListChecked);
    const std::pair<CXGroupBox*, int> frames[] = {{m_pGroupBelow65, kIdsTabGroupBelow65},
                                                  {m_pGroupAbove50, kIdsTabGroupAbove50}};
    for (auto [box, text] : frames) {
        if (normal)
            box->SetImageListIcon(normal, 0, 0);
        if (checked)
            box->SetImageListIcon(checked, 0, 1);
        box->m_bClassicFrameBeforeVista = true;
        box->m_bUseDialogBackground = true;
        box->CollectChildWindows();
        box->SetText(text);
    }
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < TabBase::kLevels; ++level)
            if (QLabel* label = m_pLabels[range][level])
                SetWndTextById(label, kIdsTabLabels[level]);
    return true;
}

// A level outside 0 to 5 gives null rather than reading past the array; FillCombo and
// RestoreStoredItem rely on this and return on null.
CExtComboBox* CDlgBatchSelDpC_CriteriaTab::GetCombo(bool above50, int level) const
{
    return level >= 0 && level < TabBase::kLevels ? m_pCombos[above50 ? 1 : 0][level] : nullptr;
}

QLabel* CDlgBatchSelDpC_CriteriaTab::GetLabel(bool above50, int level) const
{
    return level >= 0 && level < TabBase::kLevels ? m_pLabels[above50 ? 1 : 0][level] : nullptr;
}

// Both results are zeroed first, so an early return leaves defined values. DN_TAB is only tested
// for presence; the two entries are looked up in the database itself.
void CDlgBatchSelDpC_CriteriaTab::ReadSizeKeys(int& dn50, int& dn65) const
{
    dn50 = dn65 = 0;
    const CKelDatabase* db = GetpKELDB();
    auto* table = db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("DN_TAB")).MP) : nullptr;
    if (!table)
        return;
    auto key = [db](const char* ID) {
        // An entry that is missing, of another class or not convertible to a number gives 0.
        auto* entry = dynamic_cast<CDB_StringID*>(db->Get(QLatin1String(ID)).MP);
        int value = 0;
        return entry && entry->GetIDAsInt(0, value) ? value : 0;
    };
    dn50 = key("DN_50");
    dn65 = key("DN_65");
}

void CDlgBatchSelDpC_CriteriaTab::FillCombo(bool above50, int level, QString& ID)
{
    CExtComboBox* combo = GetCombo(above50, level);
    if (!combo)
        return;
    CSortedList list;
    // Read at every fill: the catalogue may have been replaced. Without "DN_50" or "DN_65" the
    // small range lists nothing and the large one everything.
    int dn50 = 0, dn65 = 0;
    ReadSizeKeys(dn50, dn65);
    // The small range asks for sizes 0 to the DN_50 key, the large one for the DN_65 key up to
    // INT_MAX. Without a database the list stays empty and so clears the combo.
    if (const CKelDatabase* db = GetpKELDB())
        BuildList(*db, &list, above50, level, above50 ? dn65 : 0, above50 ? INT_MAX : dn50);
    combo->clear();
    combo->FillInCombo(list, ID);
    const QString selected = TabComboCurrentID(combo);
    if (!selected.isEmpty())
        ID = selected;
}

int CDlgBatchSelDpC_CriteriaTab::LoadCriteria()
{
    CDataBase* project = GetProjectDatabase();
    auto* parameters =
        project ? dynamic_cast<CDS_BatchSelParameter*>(project->Get(QStringLiteral("PARAM_BATCHSEL")).MP) : nullptr;
    if (!parameters)
        return -1;
    // All twelve IDs are copied before the first fill, because BuildList reads its filter from
    // m_Criteria. FillCombo may then replace an ID by that of the item really selected, and the
    // next level is filtered by the replacement.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < TabBase::kLevels; ++level)
            TabBase::CriteriaID(m_Criteria, range == 1, level) = parameters->*StoredField(range == 1, level);
    // Each level is filled for the IDs above it, so the small range first, type to PN.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < TabBase::kLevels; ++level)
            FillCombo(range == 1, level, TabBase::CriteriaID(m_Criteria, range == 1, level));
    return 0;
}

// The frame is switched first and the combos after it, so the rule on the number of items has the
// last word whatever EnableBox does to the frame's contents.
void CDlgBatchSelDpC_CriteriaTab::EnableCriteria(bool enable)
{
    for (int range = 0; range < 2; ++range) {
        if (CXGroupBox* box = range == 0 ? m_pGroupBelow65 : m_pGroupAbove50)
            box->EnableBox(enable, false);
        for (int level = 0; level < TabBase::kLevels; ++level) {
            // A combo with one item or none offers no choice.
            if (CExtComboBox* combo = m_pCombos[range][level])
                combo->setEnabled(enable && combo->count() > 1);
            if (QLabel* label = m_pLabels[range][level])
                label->setEnabled(enable);
        }
    }
}

void CDlgBatchSelDpC_CriteriaTab::SaveCriteria()
{
    CDataBase* project = GetProjectDatabase();
    auto* parameters =
        project ? dynamic_cast<CDS_BatchSelParameter*>(project->Get(QStringLiteral("PARAM_BATCHSEL")).MP) : nullptr;
    if (!parameters)
        return;
    // The stored fields hold 23 characters (24 with the terminating zero of the file).
    constexpr int kStoredLength = 23;
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < TabBase::kLevels; ++level) {
            // The ID is cut before it is compared. A 30-character ID would otherwise differ from
            // its 23-character stored form at each save and be written again. A combo without a
            // selection stores an empty ID.
            const QString ID = TabComboCurrentID(m_pCombos[range][level]).left(kStoredLength);
            QString& stored = parameters->*StoredField(range == 1, level);
            if (stored != ID)
                stored = ID;
        }
}

// Works because the cascade writes m_Criteria only after the owner agreed: on a refusal the record
// still holds the earlier ID. An ID that is not found falls back to item 0.
void CDlgBatchSelDpC_CriteriaTab::RestoreStoredItem(bool above50, int level)
{
    CExtComboBox* combo = GetCombo(above50, level);
    if (!combo || combo->count() == 0)
        return;
    const int found = combo->FindItemByID(TabBase::CriteriaID(m_Criteria, above50, level));
    const int at = found >= 1 ? found : 0;
    if (combo->currentIndex() != at)
        combo->setCurrentIndex(at);
}

// Changing the connection (level 3) records levels 0 to 3, empties and refills level 4, then calls
// itself for 4 and 5. The owner is asked at each level, with last true only at PN, and is told of
// the change once, at the end. The other size range is left alone.
void CDlgBatchSelDpC_CriteriaTab::OnCbnSelChange(bool above50, int level)
{
    if (!m_pOwner || level < 0 || level >= TabBase::kLevels)
        return;
    const bool last = level == TabBase::LevelPN;
    if (!m_pOwner->ConfirmDeleteResults(last)) {
        RestoreStoredItem(above50, level);
        return;
    }
    for (int above = 0; above <= level; ++above)
        TabBase::CriteriaID(m_Criteria, above50, above) = TabComboCurrentID(GetCombo(above50, above));
    if (!last) {
        // A reference into m_Criteria, so FillCombo puts the new selection straight into the
        // record. It is cleared first so that the ID chosen under the old criteria is not asked
        // for again.
        QString& next = TabBase::CriteriaID(m_Criteria, above50, level + 1);
        next.clear();
        FillCombo(above50, level + 1, next);
        OnCbnSelChange(above50, level + 1);
        return;
    }
    m_pOwner->OnTabCriteriaChanged();
}

// ---- The two pages ---------------------------------------------------------------------------

CDlgBatchSelDpC_DpCTab::CDlgBatchSelDpC_DpCTab(CDlgBatchSelDpC* owner) : CDlgBatchSelDpC_CriteriaTab(IDD, owner) {}

// Filters by this page's own m_Criteria, so choices on one page do not narrow the lists of the
// other.
void CDlgBatchSelDpC_DpCTab::BuildList(const CKelDatabase& db, CSortedList* list, bool above50, int level,
                                       int minSize, int maxSize) const
{
    CDlgBatchSelBase::BuildValveCriteriaList(db, list, CDlgBatchSelDpC::kKind, m_Criteria, above50, level, minSize,
                                             maxSize, kTabDpCLocation);
}

// The level is not checked; LoadCriteria and SaveCriteria stay within 0 to kLevels - 1.
CDlgBatchSelDpC_CriteriaTab::StoredID CDlgBatchSelDpC_DpCTab::StoredField(bool above50, int level) const
{
    return kDpCStored[above50 ? 1 : 0][level];
}

CDlgBatchSelDpC_BvTab::CDlgBatchSelDpC_BvTab(CDlgBatchSelDpC* owner) : CDlgBatchSelDpC_CriteriaTab(IDD, owner) {}

void CDlgBatchSelDpC_BvTab::BuildList(const CKelDatabase& db, CSortedList* list, bool above50, int level, int minSize,
                                      int maxSize) const
{
    // The balancing-valve lists of the batch dialogs leave fixed orifices and measuring-only
    // valves out of the types.
    constexpr int kBalancingValveKind = 11;
    // Same builder and location as the controller page; the valve kind is what makes the list
    // differ.
    CDlgBatchSelBase::BuildValveCriteriaList(db, list, kBalancingValveKind, m_Criteria, above50, level, minSize,
                                             maxSize, kTabDpCLocation);
}

CDlgBatchSelDpC_CriteriaTab::StoredID CDlgBatchSelDpC_BvTab::StoredField(bool above50, int level) const
{
    return kDpCBvStored[above50 ? 1 : 0][level];
}
