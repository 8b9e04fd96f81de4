/*
 * Finds pipes of a chosen series and size in the module tree and gives them another series or size
 * through a replace popup. One tree walk, WalkPipes, fills both find lists and collects the
 * matches, while the replace lists come from the catalogue. Apply fixes the matches in m_Matches
 * before the popup runs; m_iNext is the next one to show and m_pCurPipe the one on display.
 * ReplaceOne takes each treated pipe out of that list, and closing the popup recomputes the
 * installation.
 */
#include "searchreplace/dlgsrpagepipes.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/hmtreelistctrl.h"
#include "ui/listfill.h"
#include "ui/xgroupbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The pipes offered as replacement sizes: the selectable ones of the network.
constexpr int kPipeContext = 3;


// Puts an entry for "all" on top and selects it. Its data is null, which the rest of the page
// reads as no restriction, or as no particular size on the replace side.
void InsertAllEntry(CExtComboBox* combo, int textId)
{
    combo->insertItem(0, SRText(textId), QVariant::fromValue(static_cast<void*>(nullptr)));
    combo->setCurrentIndex(0);
}

// Null means either an empty list or the "all" entry. Code that must tell them apart has to look
// at the list's count, as UpdateStart does.
void* Selected(const CExtComboBox* combo)
{
    return combo->currentIndex() < 0 ? nullptr : GetItemData(combo, combo->currentIndex());
}

} // namespace

CDlgSRPagePipes::CDlgSRPagePipes(QWidget* parent)
    : CDlgSRPopupPage(kTemplate, parent), m_pComboFindSeries(new CExtComboBox(this)),
      m_pComboFindSize(new CExtComboBox(this)), m_pComboReplSeries(new CExtComboBox(this)),
      m_pComboReplSize(new CExtComboBox(this)), m_pChkDistribution(new QCheckBox(this)),
      m_pChkCircuit(new QCheckBox(this)), m_pChkLocked(new QCheckBox(this))
{
    SetTitle(SRText(23340));
    SetHeading(SRText(23341));
    BuildControls();
}

CDlgSRPagePipes::~CDlgSRPagePipes() = default;

// Lays out the page, using the labels and the log created by the base page, and connects the
// controls. A series choice refills the sizes below it; a size choice affects only Start.
void CDlgSRPagePipes::BuildControls()
{
    SetDlgCtrlID(m_pComboFindSeries, IDC_FIND_SERIES);
    SetDlgCtrlID(m_pComboFindSize, IDC_FIND_SIZE);
    SetDlgCtrlID(m_pComboReplSeries, IDC_REPL_SERIES);
    SetDlgCtrlID(m_pComboReplSize, IDC_REPL_SIZE);
    SetDlgCtrlID(m_pChkDistribution, IDC_CHK_DISTRIBUTION);
    SetDlgCtrlID(m_pChkCircuit, IDC_CHK_CIRCUIT);
    SetDlgCtrlID(m_pChkLocked, IDC_CHK_LOCKED);
    auto* where = new CXGroupBox(this, IDC_GROUP_WHERE);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pFindLabel, 0, 0, 1, 2);
    layout->addWidget(m_pComboFindSeries, 1, 0);
    layout->addWidget(m_pComboFindSize, 1, 1);
    layout->addWidget(m_pReplaceLabel, 2, 0, 1, 2);
    layout->addWidget(m_pComboReplSeries, 3, 0);
    layout->addWidget(m_pComboReplSize, 3, 1);
    auto* inner = new QVBoxLayout(where);
    inner->setContentsMargins(10, 20, 10, 6);
    // The boxes were created as children of the page; adding them to this layout makes them
    // children of the group box.
    for (QCheckBox* c : {m_pChkDistribution, m_pChkCircuit, m_pChkLocked})
        inner->addWidget(c);
    layout->addWidget(where, 4, 0, 1, 2);
    layout->addWidget(m_pLogLabel, 5, 0, 1, 2);
    layout->addWidget(m_pEditLog, 6, 0, 1, 2);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    connect(m_pComboFindSeries, qOverload<int>(&QComboBox::activated), this, [this] { RefillFindSizes(); });
    connect(m_pComboReplSeries, qOverload<int>(&QComboBox::activated), this, [this] { RefillReplSizes(); });
    connect(m_pComboFindSize, qOverload<int>(&QComboBox::activated), this, [this] { UpdateStart(); });
    connect(m_pComboReplSize, qOverload<int>(&QComboBox::activated), this, [this] { UpdateStart(); });
    // As one box is unticked the other is disabled while still ticked, so the search covers at
    // least one kind of pipe.
    connect(m_pChkDistribution, &QCheckBox::clicked, this, [this] {
        m_pChkCircuit->setEnabled(m_pChkDistribution->isChecked());
        RefillFindSeries();
    });
    connect(m_pChkCircuit, &QCheckBox::clicked, this, [this] {
        m_pChkDistribution->setEnabled(m_pChkCircuit->isChecked());
        RefillFindSeries();
    });
    connect(m_pChkLocked, &QCheckBox::clicked, this, [this] { RefillFindSeries(); });
}

// Sets texts and ticks only. setChecked emits no clicked, so the tree is not walked here; the
// lists are filled when SetTree is called.
bool CDlgSRPagePipes::OnInitDialog()
{
    CDlgSRPopupPage::OnInitDialog();
    if (auto* where = findChild<CXGroupBox*>())
        where->SetText(23345);
    m_pChkDistribution->setText(SRText(23346));
    m_pChkCircuit->setText(SRText(23347));
    m_pChkLocked->setText(SRText(23348));
    for (QCheckBox* c : {m_pChkDistribution, m_pChkCircuit, m_pChkLocked})
        c->setChecked(true);
    return true;
}

// Fills the replace side from the catalogue and then the find side from the tree. Start is
// evaluated along the way and finally once more at the end of RefillFindSeries, when all four
// lists are ready.
void CDlgSRPagePipes::SetTree(CHMTreeListCtrl* tree)
{
    m_pTree = tree;
    CRankList series;
    if (CKelDatabase* db = GetpKELDB())
        db->GetPipeSerieList(&series, kPipeContext);
    FillCombo(series, m_pComboReplSeries);
    RefillReplSizes();
    RefillFindSeries();
}

// These casts hold only while the lists are filled with matching objects: CTable for a series,
// CDB_Pipe for a size. Both sides must use the same catalogue objects, because they are compared
// by address.
CTable* CDlgSRPagePipes::FindSeries() const { return static_cast<CTable*>(Selected(m_pComboFindSeries)); }
CDB_Pipe* CDlgSRPagePipes::FindSize() const { return static_cast<CDB_Pipe*>(Selected(m_pComboFindSize)); }
CTable* CDlgSRPagePipes::ReplSeries() const { return static_cast<CTable*>(Selected(m_pComboReplSeries)); }
CDB_Pipe* CDlgSRPagePipes::ReplSize() const { return static_cast<CDB_Pipe*>(Selected(m_pComboReplSize)); }

// Visits the counting modules and adds to the list what kind asks for: the series in use, the
// sizes of the chosen series, or the matching pipes. The scope boxes are read on each walk, so a
// list is only as current as its last refill.
void CDlgSRPagePipes::WalkPipes(CRankList& list, int kind, QTreeWidgetItem* start) const
{
    CTable* wantedSeries = FindSeries();
    CDB_Pipe* wantedSize = FindSize();
    ForEachCountingModule(m_pTree, start, [&](CDS_HydroMod* hm) {
        // Only the pipes the sheets show: a module's own circuit pipe and the root's distribution
        // pipe are the program's to size, and it puts them back whatever was chosen.
        const bool ownCircuit = hm->IsaModule() && !hm->IsInjectionCircuit();
        const bool root = hm->GetLevel() == 0;
        // Each module gives up to two pipes. A null entry stands for one that is absent or outside
        // the scope, e.g. the distribution pipe of the level 0 module.
        const CPipes* segments[2] = {m_pChkDistribution->isChecked() && !root ? hm->GetpDistrSupplyPipe() : nullptr,
                                     m_pChkCircuit->isChecked() && !ownCircuit ? hm->GetpCircuitPipe() : nullptr};
        for (const CPipes* pipe : segments) {
            if (!pipe || (!m_pChkLocked->isChecked() && pipe->IsLocked()))
                continue;
            CTable* series = pipe->GetPipeSerie();
            CDB_Pipe* size = pipe->GetpPipe();
            // A pipe without a series has nothing to be found by, so it is neither listed nor
            // matched.
            if (!series)
                continue;
            switch (kind) {
            case kWalkSeries:
                list.AddSortedByText(series->GetName(), 0, series, false, false);
                break;
            case kWalkSizes:
                // With "all" series chosen wantedSeries is null and no pipe passes this test;
                // sizes are listed for one definite series.
                if (series == wantedSeries && size)
                    // The size objects are the catalogue's, not the pipe database's.
                    list.Add(size->GetName(), size->GetSizeKey(GetCatalogueDatabase()), size, true, false);
                break;
            default:
                // Null on either side lets any value pass. The number is built from level and
                // position, e.g. level 2, position 5 gives 2005, so levels do not overlap while
                // positions stay below 1000. The const_cast is needed because ReplaceOne later
                // changes these pipes.
                if ((!wantedSeries || series == wantedSeries) && (!wantedSize || size == wantedSize))
                    list.Add(series->GetName(), hm->GetLevel() * 1000 + hm->GetPos(), const_cast<CPipes*>(pipe));
                break;
            }
        }
    });
}

// Moves a filled list into a combo, selects the first entry and empties the list. One entry or
// none leaves the combo disabled. Any "all" entry is added afterwards by the caller, so it does
// not count here.
void CDlgSRPagePipes::FillCombo(CRankList& list, CExtComboBox* combo)
{
    FillComboBox(list, combo);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->setEnabled(combo->count() > 1);
    list.PurgeAll();
}

void CDlgSRPagePipes::RefillFindSeries()
{
    CRankList list;
    WalkPipes(list, kWalkSeries);
    FillCombo(list, m_pComboFindSeries);
    // With a single series "all" would mean the same thing, so the entry is added only from two
    // on.
    if (m_pComboFindSeries->count() > 1)
        InsertAllEntry(m_pComboFindSeries, 23357);
    RefillFindSizes();
}

void CDlgSRPagePipes::RefillFindSizes()
{
    CRankList list;
    if (FindSeries())
        WalkPipes(list, kWalkSizes);
    FillCombo(list, m_pComboFindSize);
    // When no series is singled out, the list was left empty and disabled above, and "all" becomes
    // its only entry. The size then restricts nothing, and the list still counts as filled for
    // UpdateStart.
    if (m_pComboFindSize->count() > 1 || !FindSeries())
        InsertAllEntry(m_pComboFindSize, 21462);
    UpdateStart();
}

void CDlgSRPagePipes::RefillReplSizes()
{
    CRankList list;
    // Without a database or a chosen series the list stays empty, which keeps Start disabled.
    if (CKelDatabase* db = GetpKELDB(); db && ReplSeries())
        db->GetPipeList(&list, ReplSeries(), kPipeContext);
    FillCombo(list, m_pComboReplSize);
    // Leaving "all" selected makes ReplSize null: ReplaceOne then changes the series and picks no
    // size itself.
    if (m_pComboReplSize->count() > 1)
        InsertAllEntry(m_pComboReplSize, 21462);
    UpdateStart();
}

void CDlgSRPagePipes::UpdateStart()
{
    if (!g_pDlgSearchReplace)
        return;
    // Tested by count, since a null selection may also be the "all" entry.
    const bool filled = m_pComboFindSeries->count() > 0 && m_pComboFindSize->count() > 0 &&
                        m_pComboReplSeries->count() > 0 && m_pComboReplSize->count() > 0;
    // The same series with "all" sizes on both sides is no change. "All" series against a definite
    // one is, because null differs from its address.
    const bool differs = FindSeries() != ReplSeries() || FindSize() != ReplSize();
    g_pDlgSearchReplace->EnableStart(filled && differs);
}

bool CDlgSRPagePipes::Apply(const std::vector<quintptr>&)
{
    m_Matches.clear();
    m_pCurPipe = nullptr;
    CRankList list;
    // The matches are collected once, before anything changes. A replaced pipe may no longer fit
    // the criteria, or may fit them anew, and a walk during the run would shift under the user.
    WalkPipes(list, kWalkMatches);
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        m_Matches.push_back(static_cast<CPipes*>(data));
    m_iNext = 0;
    ClearLog();
    RunReplacePopup(23350, 23351);
    return true;
}

// Shows the next match, if there is one, and disables the button as soon as the last one is on
// display. OnReplace uses that button state to tell whether to go on or close.
void CDlgSRPagePipes::OnFindNext()
{
    CDlgReplacePopup* popup = GetReplacePopup();
    if (!popup)
        return;
    if (m_iNext < m_Matches.size()) {
        m_pCurPipe = m_Matches[m_iNext++];
        ShowPipe(m_pCurPipe);
    }
    if (m_iNext >= m_Matches.size())
        popup->DisableFindNext();
}

void CDlgSRPagePipes::ShowPipe(CPipes* pipe)
{
    CDlgReplacePopup* popup = GetReplacePopup();
    if (!pipe || !popup)
        return;
    CDS_HydroMod* hm = pipe->GetpParent();
    // A pipe does not say which kind it is; comparing its address with its parent's distribution
    // pipe tells the two apart.
    const bool distribution = hm && pipe == hm->GetpDistrSupplyPipe();
    popup->m_strItem = (hm ? hm->GetHMName() : QString()) + QStringLiteral(" - ") + SRText(distribution ? 23355 : 23356);
    CTable* series = pipe->GetPipeSerie();
    CDB_Pipe* size = pipe->GetpPipe();
    popup->m_strItemDetail = (series ? series->GetName() : QString()) + QStringLiteral(", ") +
                             (size ? size->GetName() : QString());
    QString replacement = m_pComboReplSeries->currentText();
    // With "all" sizes the text names the series alone, since no size has been chosen.
    if (ReplSize())
        replacement += QStringLiteral(", ") + m_pComboReplSize->currentText();
    popup->m_strReplacement = replacement;
    popup->SetTexts();
}

void CDlgSRPagePipes::ReplaceOne(CPipes* pipe)
{
    // Kept for comparison after the change, because the module may react to it and restore the old
    // pipe.
    const CTable* seriesBefore = pipe->GetPipeSerie();
    const CDB_Pipe* pipeBefore = pipe->GetpPipe();
    if (CDB_Pipe* size = ReplSize()) {
        // Locked first: the module re-sizes an unlocked circuit pipe as soon as its pipe changes,
        // which would put the best pipe in place of the chosen one.
        pipe->SetLock(true, false);
        pipe->SetIDPtr(size->GetIDPtr(), true);
    } else
        pipe->SetPipeSerie(ReplSeries(), true);
    // The log says what changed: a segment the module put back as it was is no replacement.
    if (pipe->GetPipeSerie() != seriesBefore || pipe->GetpPipe() != pipeBefore)
        AppendLog(pipe);
    // A chosen size stays locked. When only the series was replaced the pipe is left unlocked,
    // even if it was locked before.
    pipe->SetLock(ReplSize() != nullptr, true);
    const auto at = std::find(m_Matches.begin(), m_Matches.end(), pipe);
    if (at != m_Matches.end()) {
        // Keeps m_iNext on the same pipe after the erase. With A, B, C and B on display, m_iNext
        // is 2; removing B at index 1 makes it 1, which is where C now stands.
        if (size_t(at - m_Matches.begin()) < m_iNext)
            --m_iNext;
        m_Matches.erase(at);
    }
    // Prevents a second replace request from treating the same pipe again before another one is
    // shown.
    if (m_pCurPipe == pipe)
        m_pCurPipe = nullptr;
}

void CDlgSRPagePipes::OnReplace()
{
    CDlgReplacePopup* popup = GetReplacePopup();
    if (!popup)
        return;
    if (m_pCurPipe)
        ReplaceOne(m_pCurPipe);
    // Matches the user skipped stay in the list, but once the end is reached the popup closes
    // without returning to them.
    if (!m_Matches.empty() && popup->IsFindNextEnabled())
        OnFindNext();
    else
        popup->OnClose();
}

void CDlgSRPagePipes::OnReplaceAll()
{
    CDlgReplacePopup* popup = GetReplacePopup();
    if (!popup)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Skipped matches too, from the first one.
    while (!m_Matches.empty()) {
        // Starting from 0 each time makes OnFindNext show the first remaining match and set
        // m_pCurPipe to it. ReplaceOne erases that match, so the list shrinks by one per round and
        // the loop ends.
        m_iNext = 0;
        OnFindNext();
        ReplaceOne(m_pCurPipe);
    }
    QApplication::restoreOverrideCursor();
    popup->OnClose();
}

// Reads series and size after the change, so the line names the new pipe. A pipe without a parent
// module gets no line, as there would be no circuit to name.
void CDlgSRPagePipes::AppendLog(CPipes* pipe)
{
    CDS_HydroMod* hm = pipe->GetpParent();
    if (!hm)
        return;
    const bool distribution = pipe == hm->GetpDistrSupplyPipe();
    CTable* series = pipe->GetPipeSerie();
    CDB_Pipe* size = pipe->GetpPipe();
    QString line;
    FormatString3(line, SRText(distribution ? 23360 : 23361), hm->GetHMName(), series ? series->GetName() : QString(),
                  size ? size->GetName() : QString());
    AppendLogLine(line);
}

// Drops the pipe pointers of the run, then recomputes once for all replacements together. This
// also happens when nothing was replaced; it is skipped if the project database is of another type
// or absent.
void CDlgSRPagePipes::OnReplaceClosed()
{
    SetReplacePopup(nullptr);
    m_pCurPipe = nullptr;
    m_Matches.clear();
    if (auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase()))
        project->ComputeAllInstallation();
}
