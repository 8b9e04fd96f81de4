// The default products of one kind per size range: six cascading criteria, the construction and
// size notes.

#include "dialogs/techparam/tppagehc.h"
#include "dialogs/techparam/tppagehcshared.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/textdb.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"
#include "ui/xgroupbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTextEdit>

#include <climits>
#include <utility>

namespace {
using HCP = CPrjParams;

// The Dp controllers' version above DN 50 has a slot without a profile key of its own.
constexpr int kDpCAbv50VersionSlot = 33;

// One row for each kind of default product, holding what differs between the kinds: texts, valve
// codes and project slots. The page code stays common to all six and reads its row through
// m_iKind.
struct SKindRow {
    // First part of the profile key and of the name used when a replaced default is logged. Save
    // joins prefix, range key, criterion key and "ID", so "Bv", "Blw65" and "Type" give
    // "BvBlw65TypeID".
    const char* prefix;
    int titleId;
    int headingId;
    int prioritiesId;
    int cvCode;    // control-valve kind code of the criteria lists; 0: not a control-valve kind
    // Kept apart from cvCode because the two can differ: the BCv row asks for its lists with 6 but
    // for its size check with 3.
    int checkCode; // control-valve kind code of the size check
    // CPrjParams slots indexed by range, then by criterion in the order of the Criterion enum.
    // Init reads and Save writes through the same table, so a swapped entry would load and store
    // the wrong slot.
    int entries[CDlgTPPageHC::kRangeCount][CDlgTPPageHC::kCriterionCount];
};

// The rows must stand in the order of the Kind enum, since m_iKind indexes this table directly.
const SKindRow kKinds[CDlgTPPageHC::kKindCount] = {
    {"Bv", 23702, 22946, 22967, 0, 0,
     {{HCP::BvBlw65TypeID, HCP::BvBlw65FamilyID, HCP::BvBlw65BdyMatID, HCP::BvBlw65ConnectID, HCP::BvBlw65VersionID, HCP::BvBlw65PNID},
      {HCP::BvAbv50TypeID, HCP::BvAbv50FamilyID, HCP::BvAbv50BdyMatID, HCP::BvAbv50ConnectID, HCP::BvAbv50VersionID, HCP::BvAbv50PNID}}},
    {"Cv", 23703, 22948, 22969, 5, 5,
     {{HCP::CvBlw65TypeID, HCP::CvBlw65FamilyID, HCP::CvBlw65BdyMatID, HCP::CvBlw65ConnectID, HCP::CvBlw65VersionID, HCP::CvBlw65PNID},
      {HCP::CvAbv50TypeID, HCP::CvAbv50FamilyID, HCP::CvAbv50BdyMatID, HCP::CvAbv50ConnectID, HCP::CvAbv50VersionID, HCP::CvAbv50PNID}}},
    {"BCv", 23704, 23692, 23691, 6, 3,
     {{HCP::BCvBlw65TypeID, HCP::BCvBlw65FamilyID, HCP::BCvBlw65BdyMatID, HCP::BCvBlw65ConnectID, HCP::BCvBlw65VersionID, HCP::BCvBlw65PNID},
      {HCP::BCvAbv50TypeID, HCP::BCvAbv50FamilyID, HCP::BCvAbv50BdyMatID, HCP::BCvAbv50ConnectID, HCP::BCvAbv50VersionID, HCP::BCvAbv50PNID}}},
    {"PICv", 23705, 23026, 22969, 2, 2,
     {{HCP::PICvBlw65TypeID, HCP::PICvBlw65FamilyID, HCP::PICvBlw65BdyMatID, HCP::PICvBlw65ConnectID, HCP::PICvBlw65VersionID, HCP::PICvBlw65PNID},
      {HCP::PICvAbv50TypeID, HCP::PICvAbv50FamilyID, HCP::PICvAbv50BdyMatID, HCP::PICvAbv50ConnectID, HCP::PICvAbv50VersionID, HCP::PICvAbv50PNID}}},
    {"DpC", 23706, 22947, 22968, 0, 0,
     {{HCP::DpCBlw65TypeID, HCP::DpCBlw65FamilyID, HCP::DpCBlw65BdyMatID, HCP::DpCBlw65ConnectID, HCP::DpCBlw65VersionID, HCP::DpCBlw65PNID},
      {HCP::DpCAbv50TypeID, HCP::DpCAbv50FamilyID, HCP::DpCAbv50BdyMatID, HCP::DpCAbv50ConnectID, kDpCAbv50VersionSlot, HCP::DpCAbv50PNID}}},
    {"DpCBCValve", 24692, 24691, 24693, 7, 7,
     {{HCP::DpCBCValveBlw65TypeID, HCP::DpCBCValveBlw65FamilyID, HCP::DpCBCValveBlw65BdyMatID, HCP::DpCBCValveBlw65ConnectID, HCP::DpCBCValveBlw65VersionID, HCP::DpCBCValveBlw65PNID},
      {HCP::DpCBCValveAbv50TypeID, HCP::DpCBCValveAbv50FamilyID, HCP::DpCBCValveAbv50BdyMatID, HCP::DpCBCValveAbv50ConnectID, HCP::DpCBCValveAbv50VersionID, HCP::DpCBCValveAbv50PNID}}},
};

// Control ids by range and criterion: combos, then their labels, then the label texts.
constexpr int kComboIds[2][6] = {{1653, 1819, 1655, 1656, 1658, 1659}, {1813, 1817, 1644, 1647, 1649, 1651}};
constexpr int kLabelIds[2][6] = {{1458, 1816, 1814, 1815, 1314, 1402}, {1822, 1818, 1809, 1810, 1821, 1820}};
constexpr int kLabelTexts[6] = {22919, 22920, 22921, 22922, 22923, 22924};
// Both key tables are indexed by position, this one in Criterion order. The strings become part of
// the profile keys, so changing one makes Save write under a different key.
constexpr const char* kCriterionKeys[6] = {"Type", "Family", "BdyMat", "Connect", "Version", "PN"};
constexpr const char* kRangeKeys[2] = {"Blw65", "Abv50"};

constexpr int kHCAnyLocation = 2;
constexpr int kHCAnyValveFunction = 3;
constexpr int kHCAnyCtrlPropType = 4;
constexpr int kHCAnyCtrlType = -1;
// The size check asks whether the choice covers these sizes of the range.
constexpr const char* kCheckBounds[2][2] = {{"DN_15", "DN_50"}, {"DN_65", "DN_400"}};

// The size key of a "DN_TAB" entry of the catalogue; fallback when it is missing.
int HCSizeKey(const char* id, int fallback)
{
    // A missing catalogue, a missing entry and an entry of another type all give the fallback.
    // Callers pass 0 for a lower bound and INT_MAX for an upper one, so a size that can't be found
    // leaves that side open.
    const CDataBase* cat = GetCatalogueDatabase();
    const auto* e = cat ? dynamic_cast<const CDB_StringID*>(cat->Get(QString::fromLatin1(id)).MP) : nullptr;
    return e ? LeadingInt(e->GetID1()) : fallback;
}

// Takes the number from the same field as HCSizeKey, which is what makes the two comparable in
// UpdateSizeNote. A null entry gives -1, below the lowest fallback bound of 0.
int HCDNKey(const CDB_StringID* e) { return e ? LeadingInt(e->GetID1()) : -1; }

// A size's display text for the size note: the catalogue's texts carry the "DN" the sentence
// already says.
QString HCSizeText(const CDB_StringID* e)
{
    // The entry must not be null; UpdateSizeNote checks both ends before it calls this. The prefix
    // is cut from a local string, so "DN 65" becomes "65", while a text without the prefix is
    // returned as it is.
    QString text = e->GetString();
    if (text.startsWith(QStringLiteral("DN ")))
        text.remove(0, 3);
    return text;
}

QPixmap HCMarkerIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16);
}
} // namespace

// A kind outside the enum falls back to kBv, so every later index into kKinds is valid. Only the
// widgets, the title and the heading are set up here; label texts, IDs and lists follow in
// OnInitDialog.
CDlgTPPageHC::CDlgTPPageHC(int kind) : CDlgCtrlPropPage(399), m_iKind(kind >= 0 && kind < kKindCount ? kind : kBv)
{
    const SKindRow& row = kKinds[m_iKind];
    const CAppServices& app = AppServices();
    SetTitle(app.LoadLocalizedString(row.titleId));
    SetHeading(app.LoadLocalizedString(row.headingId));

    auto* page = new QGridLayout(this);
    // The groups are created in BuildRange, so this loop has to run before they are added to the
    // layout.
    for (int r = 0; r < kRangeCount; ++r)
        BuildRange(r);
    // The page grid has six columns. Each group spans three of them, a note row uses one for the
    // icon, one for the number and four for the text, and the priorities text spans all six.
    page->addWidget(m_pGroups[0], 0, 0, 1, 3);
    page->addWidget(m_pGroups[1], 0, 3, 1, 3);
    for (int r = 0; r < kRangeCount; ++r) {
        m_pNoteIcons[size_t(r)] = new QLabel(this);
        m_pNoteIcons[size_t(r)]->setPixmap(HCMarkerIcon());
        SetDlgCtrlID(m_pNoteIcons[size_t(r)], r == 0 ? 1276 : 1279);
        m_pNoteNumbers[size_t(r)] = new QLabel(r == 0 ? QStringLiteral("1") : QStringLiteral("2"), this);
        SetDlgCtrlID(m_pNoteNumbers[size_t(r)], r == 0 ? 1843 : 1844);
        m_pNoteEdits[size_t(r)] = new QTextEdit(this);
        SetDlgCtrlID(m_pNoteEdits[size_t(r)], r == 0 ? IDC_EDIT_NOTE0 : IDC_EDIT_NOTE1);
        page->addWidget(m_pNoteIcons[size_t(r)], 1 + r, 0);
        page->addWidget(m_pNoteNumbers[size_t(r)], 1 + r, 1);
        page->addWidget(m_pNoteEdits[size_t(r)], 1 + r, 2, 1, 4);
    }
    m_pPriorities = new QTextEdit(this);
    SetDlgCtrlID(m_pPriorities, IDC_EDIT_PRIORITIES);
    page->addWidget(m_pPriorities, 3, 0, 1, 6);
    // The empty row 4 takes the spare height, which keeps the groups and notes together at the
    // top.
    page->setRowStretch(4, 1);
    page->setColumnStretch(2, 1);
    page->setColumnStretch(5, 1);
    // The notes read like labels on the page's colour.
    for (QTextEdit* e : {m_pNoteEdits[0], m_pNoteEdits[1], m_pPriorities}) {
        e->setReadOnly(true);
        e->setFrameShape(QFrame::NoFrame);
        // Room for three lines: the notes never scroll.
        e->setFixedHeight(3 * e->fontMetrics().lineSpacing() + 8);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both the viewport's own fill and the palette's base colour must be switched off for the
        // page's colour to show through.
        e->viewport()->setAutoFillBackground(false);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        e->setPalette(pal);
        // Notes and markers start hidden; from here on SetNote alone decides whether they are
        // visible.
        e->hide();
    }
    for (int r = 0; r < kRangeCount; ++r) {
        m_pNoteIcons[size_t(r)]->hide();
        m_pNoteNumbers[size_t(r)]->hide();
    }
}

CDlgTPPageHC::~CDlgTPPageHC() = default;

void CDlgTPPageHC::BuildRange(int r)
{
    // Builds one range's group: label, marker icon, marker number and combo in columns 0 to 3, one
    // row per criterion. The icon and number exist only in the type row.
    auto* group = new CXGroupBox(this, r == 0 ? IDC_GROUP_BLW65 : IDC_GROUP_ABV50);
    m_pGroups[size_t(r)] = group;
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 22, 8, 8);
    grid->setVerticalSpacing(6);
    for (int c = 0; c < kCriterionCount; ++c) {
        auto* label = new QLabel(group);
        SetDlgCtrlID(label, kLabelIds[r][c]);
        auto* combo = new CExtComboBox(group);
        SetDlgCtrlID(combo, kComboIds[r][c]);
        combo->setMinimumWidth(140);
        label->setBuddy(combo);
        grid->addWidget(label, c, 0);
        grid->addWidget(combo, c, 3);
        m_pCombos[size_t(r)][size_t(c)] = combo;
        // The lambda keeps the range and criterion, so one handler serves all twelve combos.
        // Filling a combo emits this signal too; OnSelChange ignores it while m_bFilling is set.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, r, c] { OnSelChange(r, c); });
    }
    // The marker next to the type label points at the range's note.
    m_pTypeIcons[size_t(r)] = new QLabel(group);
    m_pTypeIcons[size_t(r)]->setPixmap(HCMarkerIcon());
    SetDlgCtrlID(m_pTypeIcons[size_t(r)], r == 0 ? 1839 : 1840);
    m_pTypeNumbers[size_t(r)] = new QLabel(r == 0 ? QStringLiteral("1") : QStringLiteral("2"), group);
    SetDlgCtrlID(m_pTypeNumbers[size_t(r)], r == 0 ? 1841 : 1842);
    grid->addWidget(m_pTypeIcons[size_t(r)], 0, 1);
    grid->addWidget(m_pTypeNumbers[size_t(r)], 0, 2);
    m_pTypeIcons[size_t(r)]->hide();
    m_pTypeNumbers[size_t(r)]->hide();
    grid->setColumnStretch(3, 1);
}

CExtComboBox* CDlgTPPageHC::GetCombo(int range, int criterion) const
{
    // Indexes outside the tables give null here, whereas GetIDString and SlotOf don't check
    // theirs.
    if (range < 0 || range >= kRangeCount || criterion < 0 || criterion >= kCriterionCount)
        return nullptr;
    return m_pCombos[size_t(range)][size_t(criterion)];
}

const QString& CDlgTPPageHC::GetIDString(int range, int criterion) const
{
    // Returns a reference into the working copy, so its value changes with the user's choices and
    // with refills. Both indexes must be in range.
    return m_IDs[size_t(range)][size_t(criterion)];
}

int CDlgTPPageHC::SlotOf(int range, int criterion) const { return kKinds[m_iKind].entries[range][criterion]; }

// Until OnInitDialog has set m_pTADB, the current project database is used. Callers test the
// result for null.
CDS_ProjectParams* CDlgTPPageHC::Params() const { return HCGeneralParams(m_pTADB ? m_pTADB : GetProjectDatabase()); }

bool CDlgTPPageHC::OnInitDialog()
{
    // The order matters at the end: the notes are cleared first, then the database is set, then
    // Init fills the lists and works out the notes. Clearing after Init would wipe the notes it
    // had just set.
    const CAppServices& app = AppServices();
    for (int r = 0; r < kRangeCount; ++r)
        for (int c = 0; c < kCriterionCount; ++c)
            for (QLabel* label : m_pGroups[size_t(r)]->findChildren<QLabel*>())
                if (GetDlgCtrlID(label) == kLabelIds[r][c])
                    label->setText(app.LoadLocalizedString(kLabelTexts[c]));
    m_pGroups[0]->SetText(22925);
    m_pGroups[1]->SetText(22926);
    for (CXGroupBox* g : m_pGroups)
        g->SetBackgroundColor(PageColor());
    m_pPriorities->setPlainText(app.LoadLocalizedString(kKinds[m_iKind].prioritiesId));
    CDlgCtrlPropPage::OnInitDialog();
    for (int r = 0; r < kRangeCount; ++r)
        for (int slot : {kSizeNote, kConstructionNote})
            SetNote(r, slot, false, QString());
    m_pTADB = GetProjectDatabase();
    Init(false);
    return true;
}

void CDlgTPPageHC::Init(bool reset)
{
    // The reset has to come before the slots are read below, so that the page picks up the
    // refilled defaults.
    if (reset)
        HCResetDefaultProducts(m_pTADB);
    // Loads the working copy. Without project parameters the strings keep what they held.
    if (const CDS_ProjectParams* params = Params())
        for (int r = 0; r < kRangeCount; ++r)
            for (int c = 0; c < kCriterionCount; ++c)
                m_IDs[size_t(r)][size_t(c)] = params->GetpPrjParams()->GetIDStr(SlotOf(r, c));
    // Clearing comes before the fill, so for this range no stored ID is searched for and no
    // replacement is logged.
    if (m_iKind == kDpCBCValve) {
        // The combined valves have no default above DN 50 of their own yet.
        for (QString& id : m_IDs[1])
            id.clear();
        m_pGroups[1]->setEnabled(false);
    }
    // Set only around these two fills, so that FillCombo can tell a stored default that is gone
    // from an ID displaced by the user's own cascade.
    m_bInitFill = true;
    FillFrom(0, kType);
    FillFrom(1, kType);
    m_bInitFill = false;
}

void CDlgTPPageHC::Save(const QString& section)
{
    // Without a window the strings may never have been loaded, and saving them would overwrite the
    // stored defaults with empty IDs.
    if (!IsWindowCreated())
        return;
    CDS_ProjectParams* params = Params();
    // Missing project parameters skip only this part; the profile keys below are still written.
    if (params)
        for (int r = 0; r < kRangeCount; ++r)
            for (int c = 0; c < kCriterionCount; ++c)
                params->GetpPrjParams()->SetID(SlotOf(r, c), m_IDs[size_t(r)][size_t(c)]);
    const QString prefix = QString::fromLatin1(kKinds[m_iKind].prefix);
    for (int r = 0; r < kRangeCount; ++r)
        for (int c = 0; c < kCriterionCount; ++c)
            settings::WriteProfileString(section,
                                         prefix + QString::fromLatin1(kRangeKeys[r]) +
                                             QString::fromLatin1(kCriterionKeys[c]) + QStringLiteral("ID"),
                                         m_IDs[size_t(r)][size_t(c)]);
}

void CDlgTPPageHC::RangeBounds(int range, int& lo, int& hi) const
{
    // Range 0 runs from 0 to the key of DN 50 and range 1 from the key of DN 65 to INT_MAX. The
    // bounds are catalogue size keys, not DN numbers typed in here.
    lo = 0;
    hi = INT_MAX;
    if (range == 0)
        hi = HCSizeKey("DN_50", INT_MAX);
    else
        lo = HCSizeKey("DN_65", 0);
}

void CDlgTPPageHC::FillFrom(int range, int criterion)
{
    // Runs from the top down because each list is built from the IDs chosen above it, and
    // FillCombo may replace an ID on the way. Starting at kBdyMat, for example, refills body
    // material, connection, version and PN and leaves type and family alone.
    for (int c = criterion; c < kCriterionCount; ++c) {
        CSortedList list;
        const int count = BuildList(range, c, list);
        FillCombo(list, m_pCombos[size_t(range)][size_t(c)], count, range, c);
        // This note depends on the type but on none of the lower criteria, so it can be updated as
        // soon as the type is settled.
        if (c == kType)
            UpdateConstructionNote(range);
    }
    // Comes last because the size check uses the IDs of the lower criteria as well, which are
    // final only after the loop.
    UpdateSizeNote(range);
}

int CDlgTPPageHC::BuildList(int range, int criterion, CSortedList& l) const
{
    // Without a product database the count is 0. FillCombo then disables the combo but leaves the
    // ID untouched, so the stored default survives a later Save.
    const CKelDatabase* db = GetpKELDB();
    if (!db)
        return 0;
    int lo = 0;
    int hi = 0;
    RangeBounds(range, lo, hi);
    const auto& f = m_IDs[size_t(range)];
    // Four of the six kinds share the control-valve product kind; cvKind in the request tells them
    // apart.
    const EProductKind kind = m_iKind == kBv    ? EProductKind::BalancingValve
                              : m_iKind == kDpC ? EProductKind::DpController
                                                : EProductKind::ControlValve;
    // The same request is built for every criterion and carries all five IDs above PN. The
    // criterion's number is cast to EChoiceLevel to select the list, so the two enums must keep
    // the same order.
    SChoiceRequest r{.kind = kind,
                     .type = f[kType],
                     .family = f[kFamily],
                     .bodyMaterial = f[kBdyMat],
                     .connect = f[kConnect],
                     .version = f[kVersion],
                     .context = kHCNetworkContext,
                     .minSize = lo,
                     .maxSize = hi,
                     .excludeFixedOrifice = true,
                     .excludeMeasuringValve = true,
                     .dpcLocation = kHCAnyLocation,
                     .cvKind = kKinds[m_iKind].cvCode};
    if (kind != EProductKind::ControlValve || criterion != kType)
        return db->GetChoiceList(&l, EChoiceLevel(criterion), r);
    // The plain control valves' types are those of control-property type 1.
    const auto types = [&](CSortedList* list, int ctrlPropType) {
        // Type, family and the other IDs play no part here, since the type is the top of the
        // cascade. The remaining filters come from the request, including the defaults it was not
        // given explicitly.
        return db->GetCvTypeList(list, r.cvKind, r.ctrlTypeFlag, r.valveFunction, ctrlPropType, r.ctrlType, r.context,
                                 r.minSize, r.maxSize);
    };
    if (m_iKind == kCv)
        return types(&l, 1);
    // Both control-property requests into one list; a type both offer is listed once.
    types(&l, 2);
    // The second request gets a list of its own so that its entries can be compared with the first
    // before they are added. If the first offers A and B and the second B and C, the result is A,
    // B, C with a count of 3.
    CSortedList more;
    types(&more, 3);
    more.ForEach([&l](const QString& text, double key, void* data) {
        bool listed = false;
        // Entries count as the same when their data pointers are equal, not their texts. The
        // search ends before Add is called, so the list is not changed while it is being walked.
        l.ForEach([&](const QString&, double, void* d) { listed = listed || d == data; });
        if (!listed)
            l.Add(text, key, data);
    });
    // The merged count, not the sum of both requests: FillCombo enables the combo by it, and a
    // type offered twice is still no choice.
    return l.GetCount();
}

void CDlgTPPageHC::FillCombo(CSortedList& list, CExtComboBox* combo, int count, int range, int criterion)
{
    // A reference into the working copy: assigning to it below also changes what BuildList asks
    // for at the next criterion.
    QString& id = m_IDs[size_t(range)][size_t(criterion)];
    // The previous value is kept and put back at the end, so a fill inside another fill does not
    // clear the flag too early.
    const bool filling = std::exchange(m_bFilling, true);
    // An empty list leaves both the combo's items and the stored ID as they were.
    if (count > 0 && list.GetCount() > 0) {
        FillComboBox(list, combo);
        int found = -1;
        // An empty ID matches nothing, so a criterion without a stored default takes the first
        // entry.
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (!id.isEmpty() && HCEntryID(GetItemData(combo, i)) == id)
                found = i;
        combo->setCurrentIndex(found >= 0 ? found : 0);
        if (found < 0) {
            const QString first = HCEntryID(GetItemData(combo, 0));
            // A stored default the catalogue dropped is worth a trace; the user's own cascade is not.
            if (m_bInitFill && !id.isEmpty() && id != first)
                HCLogReplacedDefault(QString::fromLatin1(kKinds[m_iKind].prefix) + QString::fromLatin1(kRangeKeys[range]) +
                                         QString::fromLatin1(kCriterionKeys[criterion]),
                                     id, first);
            id = first;
        }
    }
    // A single entry is selected but greyed out, as there is nothing to choose; two or more enable
    // the combo.
    combo->setEnabled(count > 1);
    list.PurgeAll();
    m_bFilling = filling;
}

void CDlgTPPageHC::OnSelChange(int range, int criterion)
{
    CExtComboBox* combo = m_pCombos[size_t(range)][size_t(criterion)];
    // Filling changes the index as well, and reacting to that would restart the cascade from
    // within itself. A negative index means that nothing is selected.
    if (m_bFilling || combo->currentIndex() < 0)
        return;
    const void* data = GetItemData(combo, combo->currentIndex());
    if (!data)
        return;
    // Only the working copy changes here; the project's slot is written in Save.
    m_IDs[size_t(range)][size_t(criterion)] = HCEntryID(data);
    // FillFrom starts below the type in this case and so would not reach its own call for this
    // note.
    if (criterion == kType)
        UpdateConstructionNote(range);
    if (criterion < kPN)
        FillFrom(range, criterion + 1);
}

void CDlgTPPageHC::UpdateConstructionNote(int range)
{
    const CKelDatabase* db = GetpKELDB();
    // The other kinds never show this note. Clearing the slot, rather than just returning, also
    // removes a text set earlier.
    if (m_iKind != kCv || !db) {
        SetNote(range, kConstructionNote, false, QString());
        return;
    }
    int lo = 0;
    int hi = 0;
    RangeBounds(range, lo, hi);
    // Families of the type per valve function: 0 two-way, 1 three-way, 2 four-way; code 1 is
    // every control-valve table.
    int counts[3] = {0, 0, 0};
    for (int vf = 0; vf < 3; ++vf) {
        CSortedList l;
        // Only the number of families matters; the list is dropped after each pass.
        counts[vf] = db->GetCvFamilyList(&l, 1, false, vf, m_IDs[size_t(range)][kType], 4, -1, kHCNetworkContext, lo, hi);
    }
    const bool two = counts[0] > 0, three = counts[1] > 0, four = counts[2] > 0;
    // A text is chosen only for two-way alone, three-way alone, or three-way with four-way. Counts
    // of 0, 3 and 1 give 22972, while 2, 1 and 0 match no case, so textId stays 0 and the note is
    // hidden.
    int textId = 0;
    if (two && !three && !four)
        textId = 22970;
    else if (three && !two && !four)
        textId = 22971;
    else if (!two && three && four)
        textId = 22972;
    SetNote(range, kConstructionNote, textId != 0, textId ? AppServices().LoadLocalizedString(textId) : QString());
}

void CDlgTPPageHC::UpdateSizeNote(int range)
{
    const CKelDatabase* db = GetpKELDB();
    if (!db) {
        SetNote(range, kSizeNote, false, QString());
        return;
    }
    // These bounds are closed at both ends, DN 15 to DN 50 or DN 65 to DN 400, unlike the
    // open-ended ones of RangeBounds: coverage can be judged only against a definite first and
    // last size.
    const int lo = HCSizeKey(kCheckBounds[range][0], 0);
    const int hi = HCSizeKey(kCheckBounds[range][1], INT_MAX);
    const auto& f = m_IDs[size_t(range)];
    CSortedList l;
    if (m_iKind == kBv)
        db->GetBvList(&l, f[kType], f[kFamily], f[kBdyMat], f[kConnect], f[kVersion], kHCNetworkContext, lo, hi, 0, false);
    else if (m_iKind == kDpC)
        db->GetDpCList(&l, kHCAnyLocation, f[kType], f[kFamily], f[kBdyMat], f[kConnect], f[kVersion], f[kPN],
                       kHCNetworkContext, lo, hi, 0);
    else
        db->GetCvList(&l, kKinds[m_iKind].checkCode, false, false, kHCAnyValveFunction, f[kType], f[kFamily], f[kBdyMat],
                      f[kConnect], f[kVersion], f[kPN], kHCAnyCtrlPropType, kHCAnyCtrlType, kHCNetworkContext, lo, hi, 0, 0,
                      false);
    CDB_StringID* smallest = nullptr;
    CDB_StringID* largest = nullptr;
    // The comma expression fetches the size range only for a list with entries, and the null tests
    // run before the keys are compared. The note is hidden when nothing matches or when the
    // products reach both bounds. If the bounds' keys were 3 and 8, products from 3 to 8 would
    // hide it and products from 3 to 6 would show it. Only the two ends are compared, not the
    // sizes between them.
    if (l.GetCount() == 0 || (db->GetDNRangeOfList(&l, smallest, largest), !smallest || !largest) ||
        (HCDNKey(smallest) <= lo && HCDNKey(largest) >= hi)) {
        SetNote(range, kSizeNote, false, QString());
        return;
    }
    // Both texts go into one arg call, which fills the two places in a single pass.
    const QString text =
        AppServices().LoadLocalizedString(22973).arg(HCSizeText(smallest), HCSizeText(largest));
    SetNote(range, kSizeNote, true, text);
}

void CDlgTPPageHC::SetNote(int range, int slot, bool shown, const QString& text)
{
    // Each slot keeps its own state, so setting one note leaves the range's other note in place.
    // The shared text box is rebuilt from both, with the size note first because its slot is 0.
    auto& notes = m_Notes[size_t(range)];
    notes[size_t(slot)] = {shown, text};
    QStringList lines;
    for (const SNote& n : notes)
        if (n.shown)
            lines << n.text;
    // Depends on the shown flags, not on the texts: a shown note with an empty text still adds a
    // line and keeps the box visible.
    const bool any = !lines.isEmpty();
    QTextEdit* edit = m_pNoteEdits[size_t(range)];
    edit->setPlainText(lines.join(u'\n'));
    for (QWidget* w : std::initializer_list<QWidget*>{edit, m_pNoteIcons[size_t(range)], m_pNoteNumbers[size_t(range)],
                                                      m_pTypeIcons[size_t(range)], m_pTypeNumbers[size_t(range)]})
        w->setVisible(any);
    // The priorities text belongs to both ranges, so both are searched. Hiding the last note of
    // one range must not hide it while the other range still shows one.
    bool anyNote = false;
    for (const auto& r : m_Notes)
        for (const SNote& n : r)
            anyNote = anyNote || n.shown;
    m_pPriorities->setVisible(anyNote);
}
