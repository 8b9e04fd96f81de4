/*
 * Runs the left pane's page for the list of selected products: named page setups, three sort
 * lists, the displayed-fields button, and the GAEB and hub exports. The project's own page setup
 * is the working copy. Picking a stored setup copies it there through LoadFromPageSetup,
 * StoreToPageSetup writes the title and sort keys back, and RefreshSelProdView then has the
 * visible product pages rebuilt. A new document refills the controls before the view is refreshed.
 * The second half sorts and numbers selections for those lists; GetDpCGroupKey answers from the
 * groups that the latest NumberDpCGroups call left behind.
 */
#include "app/lefttabselp.h"

#include "app/calccmds.h"
#include "app/dlgexportconfigfile.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/quorraview.h"
#include "app/toolsdockablepane.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/hub/hmhub.h"
#include "platform/ui/winmessage.h"
#include "project/legacysel.h"
#include "project/selectedinfos.h"
#include "project/sseldpc.h"
#include "ui/ctrlmessages.h"
#include "ui/dialogext.h"
#include "ui/imagelist.h"

#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// The page that was constructed last and still lives. The constructor remembers the page it
// replaces, so that the destructor can restore it.
CDlgLeftTabSelP* pDlgLeftTabSelP = nullptr;

namespace {
// Holds the runner in a function-local static, built on first use, so
// RegisterDisplayedFieldsDialog may be called during static initialisation whatever the order of
// the source files. An empty runner means that no dialog was registered.
DisplayedFieldsDialogRunner& DisplayedFieldsDialog()
{
    static DisplayedFieldsDialogRunner runner;
    return runner;
}

enum : int {
    kSelPGeneralSetup = 21879, kSelPSaveSetupTip = 21675, kSelPDeleteSetupTip = 21673, kSelPDisplayedInfo = 21880,
    kSelPFormatColumns = 21885, kSelPSorting = 21888, kSelPApplySortTip = 21676, kSelPSorvane = 22583,
    kSelPExportConfig = 22584, kSelPOverwrite = 21587, kSelPDelete = 21588, kSelPCaption = 23995,
};
constexpr quint32 kSelPTechParChange = 2819;
constexpr quint32 kSelPPipeChange = 2820;
constexpr int kSelPDpCGroupField = 60;

// The entries of a sort list: text id (0 empty) and CData::Compare key; unit price only in
// lists 1 and 2 and with prices.
struct SSelPSortEntry {
    int textId;
    int key;
    bool priceOnly;
};
// The key, not the position, identifies an entry. With prices in use, key 124 stands at index 6 in
// the first two lists but at index 5 in the third, which leaves out key 126. This is why lookups
// go through the item data.
constexpr SSelPSortEntry kSelPSortEntries[] = {
    {0, 0, false}, {21562, 1, false}, {21563, 2, false}, {21570, 39, false}, {21573, 40, false},
    {21580, 126, true}, {21579, 124, false}, {21602, 118, false},
};

QString SelPText(int id)
{
    return AppServices().LoadLocalizedString(id);
}

// Without the shared image list the button still works, with its tooltip but no icon.
QPushButton* SelPIconButton(QWidget* parent, int icon, int tip)
{
    auto* button = new QPushButton(parent);
    if (const CImageList* list = SharedImageList(0))
        button->setIcon(QIcon(list->GetIcon(icon)));
    button->setToolTip(SelPText(tip));
    return button;
}

QGroupBox* SelPGroup(QWidget* parent, int textId, const QString& text = QString())
{
    return new QGroupBox(textId ? SelPText(textId) : text, parent);
}

// The item's remark and the field its number goes to; false for an item of another kind.
bool SelPRemarkOf(CData* item, bool direct, QString* remark, std::function<void(int)>* setNumber)
{
    // For direct selections the item itself carries remark and number; otherwise its selected
    // infos do. A null item or one of the wrong type returns false and leaves both outputs
    // untouched, so the caller's setter stays empty. The setter keeps a bare pointer and must not
    // outlive the item.
    if (direct) {
        auto* sel = dynamic_cast<CDS_DirectSel*>(item);
        if (!sel)
            return false;
        *remark = sel->GetRemark();
        *setNumber = [sel](int n) { sel->SetTmpIndex(n); };
        return true;
    }
    auto* infos = item ? dynamic_cast<CSelectedInfos*>(item->GetpSelectedInfos()) : nullptr;
    if (!infos)
        return false;
    *remark = infos->GetRemark();
    *setNumber = [infos](int n) { infos->SetTempIndex(n); };
    return true;
}
} // namespace

CDlgLeftTabSelP::CDlgLeftTabSelP(QWidget* parent) : CDlgLeftTabBase(2, 320, parent)
{
    // The layout has to come first: it creates the sort lists that FillSortLists fills and the
    // GAEB group that is hidden below.
    BuildLayout();
    FillSortLists();
    m_pPreviousPage = pDlgLeftTabSelP;
    pDlgLeftTabSelP = this;
    if (!QORApp || !QORApp->IsGAEBExportUsed())
        m_pGaebGroup->hide();
}

CDlgLeftTabSelP::~CDlgLeftTabSelP()
{
    // A second page (a test's) hands the pointer back to the one before it.
    if (pDlgLeftTabSelP == this)
        pDlgLeftTabSelP = m_pPreviousPage;
}

void CDlgLeftTabSelP::BuildLayout()
{
    auto* outer = new QVBoxLayout(this);
    // The logo stands in the strip below the controls, never over them.
    QMargins margins = outer->contentsMargins();
    margins.setBottom(margins.bottom() + GetLogoRect().height() + 2 * kLogoMargin);
    outer->setContentsMargins(margins);
    // The controls scroll where the pane is short (a low screen, the ribbon with a context
    // category) rather than making the main window taller than the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(SelPText(kSelPGeneralSetup), body));
    auto* setupRow = new QHBoxLayout;
    m_pPageSetups = new QComboBox(body);
    m_pPageSetups->setEditable(true);
    // The field is editable so that a new title can be typed for saving. NoInsert keeps Enter from
    // adding that text as an entry with no setup behind it; DeletePageSetup relies on the entry it
    // finds carrying a setup pointer.
    m_pPageSetups->setInsertPolicy(QComboBox::NoInsert);
    m_pPageSetups->lineEdit()->setMaxLength(PageSetup_struct::kMaxTitle);
    m_pSave = SelPIconButton(body, 6, kSelPSaveSetupTip);
    m_pDelete = SelPIconButton(body, 28, kSelPDeleteSetupTip);
    setupRow->addWidget(m_pPageSetups, 1);
    setupRow->addWidget(m_pSave);
    setupRow->addWidget(m_pDelete);
    layout->addLayout(setupRow);

    QGroupBox* shown = SelPGroup(body, kSelPDisplayedInfo);
    m_pFormatColumns = new QPushButton(SelPText(kSelPFormatColumns), shown);
    (new QVBoxLayout(shown))->addWidget(m_pFormatColumns);
    layout->addWidget(shown);

    QGroupBox* sorting = SelPGroup(body, kSelPSorting);
    auto* sortGrid = new QGridLayout(sorting);
    for (int i = 0; i < kSortListCount; ++i) {
        m_arSortLists[i] = new QComboBox(sorting);
        // The ampersand makes the digit a keyboard shortcut, and the buddy receives the focus:
        // Alt+1 goes to the first sort list.
        auto* label = new QLabel(QStringLiteral("&%1").arg(i + 1), sorting);
        label->setBuddy(m_arSortLists[i]);
        sortGrid->addWidget(label, i, 0);
        sortGrid->addWidget(m_arSortLists[i], i, 1);
        // A changed sort key goes into the project's setup at once, but the pages are not sorted
        // anew until the apply button is clicked. The activated signal comes from the user's
        // choice only, so setting a list from code does not store anything.
        connect(m_arSortLists[i], &QComboBox::activated, this, [this] { StoreToPageSetup(ProjectPageSetup()); });
    }
    m_pApplySort = SelPIconButton(sorting, 10, kSelPApplySortTip);
    sortGrid->addWidget(m_pApplySort, kSortListCount, 1, Qt::AlignRight);
    layout->addWidget(sorting);

    m_pGaebGroup = SelPGroup(body, 0, QStringLiteral("GAEB Export"));
    m_pD81 = new QPushButton(QStringLiteral("D81"), m_pGaebGroup);
    m_pD82 = new QPushButton(QStringLiteral("D82"), m_pGaebGroup);
    auto* gaeb = new QHBoxLayout(m_pGaebGroup);
    gaeb->addWidget(m_pD81);
    gaeb->addWidget(m_pD82);
    layout->addWidget(m_pGaebGroup);

    m_pHubGroup = SelPGroup(body, kSelPSorvane);
    m_pHubExport = new QPushButton(SelPText(kSelPExportConfig), m_pHubGroup);
    (new QVBoxLayout(m_pHubGroup))->addWidget(m_pHubExport);
    layout->addWidget(m_pHubGroup);
    layout->addStretch(1);
    scroll->setWidget(body);
    // As wide as the controls, so that the pane shows them whole beside a vertical bar.
    scroll->setMinimumWidth(body->minimumSizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    outer->addWidget(scroll);

    // Loading comes first: it copies the chosen setup into the project's and sets the sort lists.
    // Storing then writes the combo's title and the lists' keys to the project's setup. In the
    // other order the old sort keys would be written first and the project would keep its former
    // title.
    connect(m_pPageSetups, &QComboBox::activated, this, [this](int index) {
        LoadFromPageSetup(static_cast<CDB_PageSetup*>(m_pPageSetups->itemData(index).value<void*>()));
        StoreToPageSetup(ProjectPageSetup());
        RefreshSelProdView();
    });
    connect(m_pSave, &QPushButton::clicked, this, &CDlgLeftTabSelP::SavePageSetup);
    connect(m_pDelete, &QPushButton::clicked, this, &CDlgLeftTabSelP::DeletePageSetup);
    connect(m_pApplySort, &QPushButton::clicked, this, [this] {
        const std::vector<int> keys = GetSortKeys();
        // No key at all: the pages go back to the order the selections were stored in.
        RefreshSelProdView(std::all_of(keys.begin(), keys.end(), [](int key) { return key == 0; }));
    });
    connect(m_pFormatColumns, &QPushButton::clicked, this, [this] {
        // The displayed-fields dialog comes with the selected-products library; without it the
        // user is told so, by the name the button gives the command.
        if (const DisplayedFieldsDialogRunner& run = DisplayedFieldsDialog())
            run(this);
        else
            ShowNotInThisVersion(CommandName(m_pFormatColumns->text()));
        // Runs after either branch, so the pages are also refreshed when the dialog was cancelled
        // or the notice was shown.
        RefreshSelProdView();
    });
    connect(m_pHubExport, &QPushButton::clicked, this, [this] {
        DlgExportConfigFile dialog(this);
        dialog.exec();
    });
    // Shared by both buttons: false exports D81, true D82. Nothing happens without a main frame,
    // or when the existing right view does not implement CSelProdGaebExport.
    const auto gaebExport = [](bool d82) {
        CMainFrame* frame = GetMainFrame();
        if (auto* view = frame ? dynamic_cast<CSelProdGaebExport*>(frame->GetExistingRightView(CMainFrame::kViewSelectedProducts)) : nullptr)
            view->ExportGaeb(d82);
    };
    connect(m_pD81, &QPushButton::clicked, this, [gaebExport] { gaebExport(false); });
    connect(m_pD82, &QPushButton::clicked, this, [gaebExport] { gaebExport(true); });
}

void CDlgLeftTabSelP::FillSortLists()
{
    // The price entry goes into the first two lists only, and only when prices are used: they then
    // hold eight entries and the third seven. Otherwise each has seven. Refilling resets each list
    // to its empty entry, key 0.
    const bool prices = QORApp && QORApp->IsPriceUsed();
    for (int i = 0; i < kSortListCount; ++i) {
        QComboBox* list = m_arSortLists[i];
        list->clear();
        for (const SSelPSortEntry& e : kSelPSortEntries)
            if (!e.priceOnly || (prices && i < 2))
                list->addItem(e.textId ? SelPText(e.textId) : QString(), e.key);
        list->setCurrentIndex(0);
    }
}

CDB_PageSetup* CDlgLeftTabSelP::ProjectPageSetup() const
{
    // Null without a project, or when the project holds no page setup under this name; callers
    // have to check. The table of stored setups below comes from the user database instead, so
    // stored setups are shared between projects.
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CDB_PageSetup*>(project->Get(QStringLiteral("PARAM_PAGESETUP")).MP) : nullptr;
}

CTable* CDlgLeftTabSelP::PageSetupTable() const
{
    CDataBase* user = GetUserDatabase();
    return user ? dynamic_cast<CTable*>(user->Get(QStringLiteral("PAGE_SETUP_TAB")).MP) : nullptr;
}

// Rebuilds the entries from the user's table and selects the given title. An empty or unknown
// title leaves nothing selected and the text field blank.
void CDlgLeftTabSelP::FillPageSetupCombo(const QString& title)
{
    m_pPageSetups->clear();
    m_pPageSetups->lineEdit()->setMaxLength(PageSetup_struct::kMaxTitle);
    std::vector<CDB_PageSetup*> setups;
    if (CTable* table = PageSetupTable())
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
            if (auto* setup = dynamic_cast<CDB_PageSetup*>(p.MP))
                setups.push_back(setup);
    // The combo keeps its entries sorted.
    std::stable_sort(setups.begin(), setups.end(),
                     [](const CDB_PageSetup* a, const CDB_PageSetup* b) { return a->GetTitle().localeAwareCompare(b->GetTitle()) < 0; });
    // Each entry carries a bare pointer to its setup, valid only while the object stays in the
    // user database. The combo must therefore be refilled after a setup is deleted.
    for (CDB_PageSetup* setup : setups)
        m_pPageSetups->addItem(setup->GetTitle(), QVariant::fromValue(static_cast<void*>(setup)));
    // MatchFixedString compares whole titles without regard to case, so "Offer" also finds
    // "OFFER".
    const int found = title.isEmpty() ? -1 : m_pPageSetups->findText(title, Qt::MatchFixedString);
    m_pPageSetups->setCurrentIndex(found);
    if (found < 0)
        m_pPageSetups->setEditText(QString());
}

// Takes a setup over into the project's and shows its sort keys in the lists. Given the project's
// own setup, as OnNewDocument does, it skips the copying and only updates the lists. A null source
// changes nothing.
void CDlgLeftTabSelP::LoadFromPageSetup(const CDB_PageSetup* source)
{
    CDB_PageSetup* project = ProjectPageSetup();
    if (!source)
        return;
    if (project && project != source) {
        // The comparison has to precede the copy: afterwards the fields would be equal and the
        // database would not be marked as modified.
        if (!project->IsSame(source)) {
            std::copy(std::begin(source->m_arFields), std::end(source->m_arFields), std::begin(project->m_arFields));
            if (project->GetDB())
                project->GetDB()->Modified();
        }
        project->SetString(source->GetString());
        source->CopyTo(project);
    }
    for (int i = 0; i < kSortListCount; ++i) {
        // A key the list does not offer, such as the price key 126 while prices are not in use,
        // leaves that list at its present choice.
        const int index = m_arSortLists[i]->findData(source->GetOption(i));
        if (index >= 0)
            m_arSortLists[i]->setCurrentIndex(index);
    }
}

// Writes the page's state to the target. A stored setup first receives the contents of the
// project's setup; when the target is the project's setup itself, only title and sort keys are
// written. A null target changes nothing.
void CDlgLeftTabSelP::StoreToPageSetup(CDB_PageSetup* target)
{
    CDB_PageSetup* project = ProjectPageSetup();
    if (!target)
        return;
    if (project && target != project) {
        project->CopyTo(target);
        if (!target->IsSame(project)) {
            std::copy(std::begin(project->m_arFields), std::end(project->m_arFields), std::begin(target->m_arFields));
            if (target->GetDB())
                target->GetDB()->Modified();
        }
        target->SetString(project->GetString());
    }
    // The title is whatever the combo's text field shows now, typed or picked, so callers must not
    // clear or refill the combo before this call.
    target->SetTitle(m_pPageSetups->currentText());
    const std::vector<int> keys = GetSortKeys();
    for (int i = 0; i < kSortListCount; ++i)
        target->SetOption(i, keys[size_t(i)]);
    // The project is marked as modified whichever setup was the target, even one in the user
    // database.
    if (CDataBase* db = GetProjectDatabase())
        db->Modified();
}

// Saves under the title in the combo, overwriting a setup of exactly that title after a question,
// else adding a new one. An empty title or a missing table does nothing.
void CDlgLeftTabSelP::SavePageSetup()
{
    const QString title = m_pPageSetups->currentText();
    CTable* table = PageSetupTable();
    if (title.isEmpty() || !table)
        return;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        auto* setup = dynamic_cast<CDB_PageSetup*>(p.MP);
        if (!setup || setup->GetTitle() != title)
            continue;
        // Anything but Yes counts as a refusal, as does a missing application object. The title is
        // then cleared and the focus returned, ready for another name.
        if (!QORApp || QORApp->MessageBoxById(kSelPOverwrite, title, MB_YESNO | MB_ICONWARNING) != IDYES) {
            m_pPageSetups->setEditText(QString());
            m_pPageSetups->setFocus();
            return;
        }
        // The combo already lists this title, so it needs no refill here.
        StoreToPageSetup(setup);
        return;
    }
    CDataBase* user = table->GetDB();
    // The new setup is made in the database that owns the table, so that the table can refer to it
    // by its ID pointer.
    auto* setup = user ? dynamic_cast<CDB_PageSetup*>(user->MakeObject(QStringLiteral("CDB_PageSetup"))) : nullptr;
    if (!setup)
        return;
    table->Insert(setup->GetIDPtr());
    setup->SetTitle(title);
    StoreToPageSetup(setup);
    // The refill comes last because it clears the combo's text, which StoreToPageSetup reads. It
    // also selects the new entry.
    FillPageSetupCombo(title);
}

void CDlgLeftTabSelP::DeletePageSetup()
{
    const QString title = m_pPageSetups->currentText();
    CTable* table = PageSetupTable();
    if (title.isEmpty() || !table)
        return;
    const int found = m_pPageSetups->findText(title, Qt::MatchFixedString);
    // A typed title that matches no entry is just cleared, without a question.
    if (found < 0) {
        m_pPageSetups->setEditText(QString());
        return;
    }
    if (!QORApp || QORApp->MessageBoxById(kSelPDelete, title, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto* setup = static_cast<CDB_PageSetup*>(m_pPageSetups->itemData(found).value<void*>());
    // The reference is taken and removed from the table before the object is deleted, so the table
    // never refers to a deleted setup. The refill then drops the combo's pointer to it.
    IDPTR ref = setup->GetIDPtr();
    table->Remove(ref);
    if (CDataBase* user = table->GetDB())
        user->DeleteObject(ref, true);
    FillPageSetupCombo(QString());
    // The project's own setup loses only its title; its fields and sort keys stay as they are.
    if (CDB_PageSetup* project = ProjectPageSetup())
        project->SetTitle(QString());
}

// One key per sort list, in the order of the lists. The first is the main criterion in
// SortSelections, and 0 stands for no sorting, also when a list has nothing selected.
std::vector<int> CDlgLeftTabSelP::GetSortKeys() const
{
    std::vector<int> keys;
    for (QComboBox* list : m_arSortLists)
        keys.push_back(list->currentIndex() >= 0 ? list->currentData().toInt() : 0);
    return keys;
}

void CDlgLeftTabSelP::UpdateHubExportButton()
{
    // The whole group disappears when hubs are not in use. Otherwise it shows, and its button is
    // enabled only if the project's hub table holds at least one CDS_HmHub.
    if (!QORApp || !QORApp->IsHubUsed()) {
        m_pHubGroup->hide();
        return;
    }
    m_pHubGroup->show();
    bool any = false;
    if (CDataBase* project = GetProjectDatabase())
        if (auto* table = dynamic_cast<CTable*>(project->Get(QStringLiteral("SELHUB_TAB")).MP))
            any = table->GetItemCount(CDS_HmHub::StaticClassName()) > 0;
    m_pHubExport->setEnabled(any);
}

void RegisterDisplayedFieldsDialog(DisplayedFieldsDialogRunner runner) { DisplayedFieldsDialog() = std::move(runner); }

// Has the selected-products pages rebuilt, in the order the selections were stored in when
// renumber is true. A view that was never made, or is only a placeholder, is left alone.
void CDlgLeftTabSelP::RefreshSelProdView(bool renumber)
{
    CMainFrame* frame = GetMainFrame();
    // A view not made yet builds its pages from the project when it is.
    QWidget* view = frame ? frame->FindMadeRightView(CMainFrame::kViewSelectedProducts) : nullptr;
    if (!view || qobject_cast<CRightViewPlaceholder*>(view))
        return;
    // The pages are built anew from the project ("changed"); the project itself has nothing
    // new to save.
    if (CDataBase* project = GetProjectDatabase()) {
        // The unsaved state is read before Modified, so that it is cleared again only if the
        // project had nothing to save before; real unsaved changes keep their mark.
        const bool unsaved = project->IsUnsaved();
        project->Modified();
        if (!unsaved)
            project->ClearUnsaved();
    }
    if (auto* pages = dynamic_cast<CSelProdPages*>(view); pages && view->isVisible())
        renumber ? pages->RefreshPagesInStoredOrder() : pages->RefreshPages();
}

void CDlgLeftTabSelP::OnNewDocument()
{
    // The user's setups are listed first, so that the title of the project's setup can be looked
    // up among them. The sort lists are then set from the project before the pages are refreshed.
    FillPageSetupCombo(QString());
    CDB_PageSetup* project = ProjectPageSetup();
    if (project && m_pPageSetups->count() > 0) {
        const int found = m_pPageSetups->findText(project->GetTitle(), Qt::MatchFixedString);
        m_pPageSetups->setCurrentIndex(found);
        if (found < 0)
            m_pPageSetups->setEditText(QString());
    }
    LoadFromPageSetup(project);
    RefreshSelProdView();
    UpdateHubExportButton();
}

bool CDlgLeftTabSelP::event(QEvent* e)
{
    // A new document refills the whole page; changes of unit, water and the two local messages
    // only refresh the pages. Every event still goes on to the base class, handled or not.
    if (CWindowMessage* message = AsWindowMessage(e)) {
        switch (message->Message()) {
        case WM_USER_NEWDOCUMENT:
            OnNewDocument();
            break;
        case WM_USER_UNITCHANGE:
        case WM_USER_WATERCHANGE:
        case kSelPTechParChange:
        case kSelPPipeChange:
            RefreshSelProdView();
            break;
        default:
            break;
        }
    }
    return CDlgLeftTabBase::event(e);
}

void CDlgLeftTabSelP::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape close nothing: the tab is a page, not a dialog.
    if (IsDialogClosingKey(e))
        e->accept();
    else
        CDlgLeftTabBase::keyPressEvent(e);
}

void CDlgLeftTabSelP::InitToolsPaneSettings()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->GetToolsPane())
        return;
    // The tools pane stays hidden while the selected products are shown.
    CToolsDockablePane::STabSettings* record = frame->GetToolsPane()->GetTabSettings(kToolsPaneKey);
    *record = CToolsDockablePane::STabSettings();
    record->bContextMenu = true;
    SetToolsPaneInitialized(true);
}

void CDlgLeftTabSelP::OnTabActivated(int newIndex, int previousIndex)
{
    CDlgLeftTabBase::OnTabActivated(newIndex, previousIndex);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->ActivateRightView(CMainFrame::kViewSelectedProducts);
        if (frame->GetLeftPane())
            frame->GetLeftPane()->setWindowTitle(SelPText(kSelPCaption));
    }
    // Hub selections may have been added or removed while another tab was shown, so the button is
    // brought up to date on each activation.
    UpdateHubExportButton();
}

bool CDlgLeftTabSelP::GetTabIndex(int& key)
{
    if (!CDlgLeftTabBase::GetTabIndex(key))
        return false;
    // The key of the record that InitToolsPaneSettings fills. When the base class declines, its
    // answer is passed on and this key is not set.
    key = kToolsPaneKey;
    return true;
}

// ---- Sorting and numbering for the lists of selected products ------------------------------

void CDlgLeftTabSelP::SortSelections(std::vector<CData*>& items, int last) const
{
    SortSelections(items, last, GetSortKeys());
}

// Sorts items 0 to last, inclusive, by three keys in order of rank. The whole range is sorted by
// the first key, each run of equals by the second, and each run equal in both by the third. Items
// beyond last stay in place. Fewer than two items or three keys change nothing.
void CDlgLeftTabSelP::SortSelections(std::vector<CData*>& items, int last, const std::vector<int>& keys)
{
    last = std::min(last, int(items.size()) - 1);
    if (last < 1 || keys.size() < 3)
        return;
    // Key 0 makes all items equal. With keys 0, 2, 39 the first pass changes nothing and the whole
    // range forms one run, so key 2 becomes the main criterion.
    const auto equal = [&items](int a, int b, int key) { return key == 0 || items[size_t(a)]->Compare(items[size_t(b)], key) == 0; };
    QuickSortSelections(items, 0, last, keys[0]);
    for (int start = 0; start <= last;) {
        int end = start;
        while (end < last && equal(start, end + 1, keys[0]))
            ++end;
        if (end > start) {
            QuickSortSelections(items, start, end, keys[1]);
            for (int sub = start; sub <= end;) {
                int subEnd = sub;
                while (subEnd < end && equal(sub, subEnd + 1, keys[1]))
                    ++subEnd;
                if (subEnd > sub)
                    QuickSortSelections(items, sub, subEnd, keys[2]);
                sub = subEnd + 1;
            }
        }
        start = end + 1;
    }
}

// Sorts first to last, inclusive, in place. Equal items may change places, so a later key cannot
// be sorted first and then relied on to keep its order; SortSelections refines runs of equals
// instead.
void CDlgLeftTabSelP::QuickSortSelections(std::vector<CData*>& items, int first, int last, int key)
{
    if (key == 0)
        return;
    const auto below = [&items, key](int a, int b) { return items[size_t(a)]->Compare(items[size_t(b)], key) < 0; };
    while (first < last) {
        int p = (first + last) / 2;
        int i = first;
        int j = last;
        do {
            // The pivot is compared by position, not by a copy, so both scans stop at it and p
            // must follow each swap. With values 3, 1, 2 the pivot is the 1 at index 1: i stays at
            // 0, j moves down to 1, the swap gives 1, 3, 2 and p becomes 0.
            while (i != p && i < last && below(i, p))
                ++i;
            while (j != p && j > first && below(p, j))
                --j;
            if (j < i)
                break;
            std::swap(items[size_t(i)], items[size_t(j)]);
            // The pivot is followed to where it went.
            if (p == i)
                p = j;
            else if (p == j)
                p = i;
            ++i;
            --j;
        } while (j >= i);
        // The left part is sorted by recursion, the right part by the next turn of the loop.
        if (first < j)
            QuickSortSelections(items, first, j, key);
        first = i;
    }
}

// Gives equal remarks the same number, in order of first appearance, and returns the next free
// number. Remarks "x", "", "y", "x" with firstNumber 0 get 1, 0, 2, 1 and the result is 3; with
// firstNumber 5 they get 5, 0, 6, 5 and it is 7. A class name not listed returns -1 and touches no
// item.
int CDlgLeftTabSelP::NumberRemarks(const QString& className, const std::vector<CData*>& items, int count, int firstNumber)
{
    static const QStringList kInfoClasses = {
        QStringLiteral("CData"), QStringLiteral("CDS_HmHub"), QStringLiteral("CDS_Accessory"), QStringLiteral("CDS_Actuator"),
        QStringLiteral("CDS_SSelCtrl"), QStringLiteral("CDS_SSelDpC"), QStringLiteral("CDS_SSelDpCBCV"), QStringLiteral("CDS_SSelSv"),
        QStringLiteral("CDS_SSelBv"), QStringLiteral("CDS_SSelRadSet"), QStringLiteral("CDS_SSelAirVentSeparator"),
        QStringLiteral("CDS_SSelPMaint")};
    const bool direct = className == QLatin1String("CDS_DirectSel");
    if (!direct && !kInfoClasses.contains(className))
        return -1;
    count = std::min(count, int(items.size()));
    std::vector<QString> remarks(size_t(std::max(count, 0)));
    std::vector<std::function<void(int)>> setters(remarks.size());
    std::vector<int> numbers(remarks.size(), 0);
    for (int i = 0; i < count; ++i) {
        if (!SelPRemarkOf(items[size_t(i)], direct, &remarks[size_t(i)], &setters[size_t(i)]))
            remarks[size_t(i)].clear();
        // Old numbers are reset first, so an item without remark ends with 0 rather than a number
        // from an earlier run.
        if (setters[size_t(i)])
            setters[size_t(i)](0);
    }
    int next = firstNumber == 0 ? 1 : firstNumber;
    for (int i = 0; i < count; ++i) {
        if (numbers[size_t(i)] != 0 || remarks[size_t(i)].isEmpty())
            continue;
        for (int j = i; j < count; ++j)
            if (numbers[size_t(j)] == 0 && remarks[size_t(j)] == remarks[size_t(i)]) {
                numbers[size_t(j)] = next;
                // The setter exists here: an item without one had its remark cleared above, and
                // empty remarks are skipped.
                setters[size_t(j)](next);
            }
        ++next;
    }
    return next;
}

// Numbers the distinct keys from 1 in alphabetical order, ignoring case; empty keys keep 0. Keys
// "b", "A", "", "a" give 2, 1, 0, 1. It ends when no unnumbered key is left.
std::vector<int> CDlgLeftTabSelP::NumberGroupsByKey(const std::vector<QString>& keys)
{
    const int count = int(keys.size());
    std::vector<int> groups(keys.size(), 0);
    // Repeated selection of the smallest key not yet numbered.
    for (int number = 1;; ++number) {
        int smallest = -1;
        for (int i = 0; i < count; ++i)
            if (groups[size_t(i)] == 0 && !keys[size_t(i)].isEmpty()
                && (smallest < 0 || keys[size_t(i)].compare(keys[size_t(smallest)], Qt::CaseInsensitive) < 0))
                smallest = i;
        if (smallest < 0)
            return groups;
        // Starting at smallest misses nothing: the strict comparison above picks the first of
        // equal keys.
        for (int i = smallest; i < count; ++i)
            if (groups[size_t(i)] == 0 && keys[size_t(i)].compare(keys[size_t(smallest)], Qt::CaseInsensitive) == 0)
                groups[size_t(i)] = number;
    }
}

std::vector<int> CDlgLeftTabSelP::NumberDpCGroups(const std::vector<CDS_SSelDpC*>& items, int count)
{
    count = std::min(count, int(items.size()));
    std::vector<QString> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(items[size_t(i)] ? items[size_t(i)]->GetCompareKey() : QString());
    const std::vector<int> groups = NumberGroupsByKey(keys);
    // Replaces the groups of the previous call. The pairs keep the order of the items, and a null
    // item is entered with group 0, since its key is empty.
    m_DpCGroups.clear();
    for (int i = 0; i < count; ++i)
        m_DpCGroups.emplace_back(items[size_t(i)], groups[size_t(i)]);
    return groups;
}

// Returns the compare key of the first selection in the project's table that belongs to the group.
// The result is empty when the project's setup has the group field switched off, or when no
// selection matches. NumberDpCGroups must have run before, as groups are looked up in its result.
QString CDlgLeftTabSelP::GetDpCGroupKey(int group, CDS_SSelDpC** selection) const
{
    if (selection)
        *selection = nullptr;
    const CDB_PageSetup* setup = ProjectPageSetup();
    CDataBase* project = GetProjectDatabase();
    auto* table = project ? dynamic_cast<CTable*>(project->Get(QStringLiteral("DPCONTR_TAB")).MP) : nullptr;
    if (!setup || !table || !setup->GetField(PageField_enum(kSelPDpCGroupField)))
        return QString();
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        auto* dpc = dynamic_cast<CDS_SSelDpC*>(p.MP);
        if (!dpc || !dpc->GetDpC())
            continue;
        // Items are matched by address only, so a selection that was not among the numbered items
        // is passed over.
        const auto it = std::find_if(m_DpCGroups.begin(), m_DpCGroups.end(), [dpc](const auto& e) { return e.first == dpc; });
        if (it == m_DpCGroups.end() || it->second != group)
            continue;
        // A direct selection ends the search with an empty key, and selection stays null, even if
        // later members of the group are not direct.
        if (dpc->IsDirectSelection())
            return QString();
        if (selection)
            *selection = dpc;
        return dpc->GetCompareKey();
    }
    return QString();
}
