/*
 * Fills two check trees with what the instrument holds and copies the ticked entries into the open
 * project. OnActivated empties the panel and starts a timer; OnTimer runs the two Fill methods
 * once a version text has arrived, or fills the measurements alone when offline. The tree items
 * carry raw pointers into m_DataFile and m_MetaData, so a tree has to be emptied before its
 * database is reset. OnNext imports the plant first and the measurements second, then Conclude
 * reports the result. m_bBusy spans these transfers and turns away timer ticks, clicks, keys and
 * buttons that arrive while they run.
 */
#include "instruments/vantrix/dlgpanelvantrixdownload.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/extedit.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/networkexchange.h"
#include "instruments/exchange/plantx.h"
#include "wizards/frame/wizardmanager.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentfolders.h"
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/vantrixmessages.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
constexpr int kIdsImpossibleFluid = 26760;
constexpr int kIdsLoggingRefused = 26761;
// Listing, info text and import pass this same value to FindQuickMeasByID. If one of them
// differed, the list could show a pair as one entry while the import copied just half of it.
constexpr int kQuickMeasPartnerWindow = 1000;

// Gives null for a null item and for items without an object, such as the group headings and
// placeholders, so callers can pass currentItem() unchecked. The cast must go back to CData*, the
// type AddItem stored; casting the void* straight to a derived class would skip any pointer
// adjustment.
CData* ItemObject(const QTreeWidgetItem* item)
{
    return item ? static_cast<CData*>(item->data(0, CDlgPanelVantrixDownload::kObjectRole).value<void*>()) : nullptr;
}

bool IsTicked(const QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }
void Tick(QTreeWidgetItem* item, bool on) { item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

// A null parent makes a root of the tree. The object is not owned by the item: it belongs to one
// of the panel's databases and must outlive the item. Headings pass null, which later tells them
// from entries that can be imported.
QTreeWidgetItem* AddItem(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, CData* object)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setData(0, CDlgPanelVantrixDownload::kObjectRole, QVariant::fromValue<void*>(object));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Also makes the box appear: Qt draws a check box only once the item has check state data,
    // whatever its flags say.
    Tick(item, false);
    return item;
}

// A root that says there is nothing to download: no check box, nothing to tick.
void AddPlaceholder(QTreeWidget* tree, const QString& text)
{
    auto* item = new QTreeWidgetItem(tree);
    item->setText(0, text);
    // Replaces the default flags, so the item is neither selectable nor checkable. The event
    // filter tests the checkable flag and therefore ignores clicks here.
    item->setFlags(Qt::ItemIsEnabled);
}

// An instrument time stamp (calendar fields taken as UTC) with 22120 and 22121.
QString FormatStamp(qint64 seconds)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const auto strf = [&](int id) {
        QString f = VantrixText(id);
        f.replace(QLatin1String("%d"), t.toString(QStringLiteral("dd")))
            .replace(QLatin1String("%m"), t.toString(QStringLiteral("MM")))
            .replace(QLatin1String("%y"), t.toString(QStringLiteral("yy")))
            .replace(QLatin1String("%H"), t.toString(QStringLiteral("HH")))
            .replace(QLatin1String("%M"), t.toString(QStringLiteral("mm")))
            .replace(QLatin1String("%S"), t.toString(QStringLiteral("ss")));
        return f;
    };
    return strf(22120) + QLatin1Char(' ') + strf(22121);
}

QString FlowText(double q)
{
    QString text = FormatDouble(ConvertSIToUser(PHYS_FLOW, q), 3, 0, true);
    if (const CUnitDatabase* units = GetUnitDB())
        text += QLatin1Char(' ') + units->GetDefaultUnitName(PHYS_FLOW);
    return text;
}

// Collects the table's children that are of type T, in index order, and silently passes over
// others. A null table gives an empty list, so the result of TableOf can go in directly. The
// pointers stay the database's.
template <typename T>
std::vector<T*> Children(const CTable* table)
{
    std::vector<T*> out;
    if (!table)
        return out;
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        if (auto* c = dynamic_cast<T*>(index.At(i)))
            out.push_back(c);
    }
    return out;
}

// Null when the id is not in the database or names an object that is not a CTable; callers have to
// allow for both.
CTable* TableOf(CDataBase& db, const char* id) { return dynamic_cast<CTable*>(db.Get(QLatin1String(id)).MP); }

// Takes the loggings the read refused out of db, telling the user of each by its name.
void RemoveRefusedLoggings(CDataBase& db, const CRefusedLoggings& refused)
{
    for (const CRefusedLoggings::Entry& e : refused.Entries()) {
        // The id may no longer lead to an object. Then there is nothing to delete, but the user is
        // still told.
        IDPTR ref = db.Get(e.id);
        if (ref.MP)
            db.DeleteObject(ref, true);
        VantrixMessage(kIdsLoggingRefused, MB_OK | MB_ICONWARNING, e.name);
    }
}

// Reads the database from the file; false, the database as it was, when it does not read. A
// logging that a saved project could not read again is left out, the user told, and the rest of
// the file kept.
bool ReadFile(CDataBase& db, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CBinIStream in(file.readAll());
    // Has to exist before Read starts: it is not passed to the read, yet its entries are what
    // RemoveRefusedLoggings goes through afterwards.
    const CRefusedLoggings refused;
    if (!db.Read(in))
        return false;
    RemoveRefusedLoggings(db, refused);
    return true;
}
} // namespace

CDlgPanelVantrixDownload::CDlgPanelVantrixDownload(CDlgWizVantrix* wizard)
    : CDlgWizard(IDD)
    , m_pWizard(wizard)
{
    // ImportPlantFile gives its temporary plant database this same version; the metadata database
    // has a different one.
    m_DataFile.SetVersion(QStringLiteral("4030"));
    m_MetaData.SetVersion(QStringLiteral("4002"));
}

CDlgPanelVantrixDownload::~CDlgPanelVantrixDownload() = default;

void CDlgPanelVantrixDownload::BuildControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(7, 0, 7, 7);
    auto* band = MakeVantrixTitleBand(this, IDC_TITLEBAND);
    grid->addWidget(band, 0, 0, 1, 2);

    // The two version labels share one row and stay on one line; the other labels may wrap within
    // their column.
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        l->setProperty("controlId", id);
        l->setWordWrap(id != IDC_VERSIONLABEL && id != IDC_VERSION);
        return l;
    };
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(label(IDC_VERSIONLABEL));
    m_pVersion = label(IDC_VERSION);
    versionRow->addWidget(m_pVersion, 1);
    grid->addLayout(versionRow, 1, 0, 1, 2);

    const auto tree = [this](int id) {
        auto* t = new QTreeWidget(this);
        t->setProperty("controlId", id);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->installEventFilter(this); // its keys
        t->viewport()->installEventFilter(this); // its clicks
        return t;
    };
    // Read-only box limited to about five text lines: with a line spacing of 16 pixels the limit
    // is 16 * 5 + 12 = 92. The spare height goes to the trees through the stretch on row 3.
    const auto info = [this](int id) {
        auto* e = new QPlainTextEdit(this);
        e->setProperty("controlId", id);
        e->setReadOnly(true);
        e->setMaximumHeight(fontMetrics().lineSpacing() * 5 + 12);
        return e;
    };
    grid->addWidget(label(IDC_MEASLABEL), 2, 0);
    grid->addWidget(label(IDC_PLANTLABEL), 2, 1);
    m_pMeasTree = tree(IDC_MEASTREE);
    m_pPlantTree = tree(IDC_PLANTTREE);
    grid->addWidget(m_pMeasTree, 3, 0);
    grid->addWidget(m_pPlantTree, 3, 1);
    m_pMeasInfo = info(IDC_MEASINFO);
    m_pPlantInfo = info(IDC_PLANTINFO);
    grid->addWidget(m_pMeasInfo, 4, 0);
    grid->addWidget(m_pPlantInfo, 4, 1);
    grid->setRowStretch(3, 1);

    // Also fires when a tree is cleared and no item is current. The handlers cope, since
    // ItemObject turns the null item into a null object and the info box just ends up empty.
    connect(m_pMeasTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedMeasurements(); });
    connect(m_pPlantTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedPlants(); });
    // Only set up here. OnActivated starts it, and OnTimer does nothing while it is stopped.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTimerMs);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgPanelVantrixDownload::OnTimer);
}

bool CDlgPanelVantrixDownload::OnInitDialog()
{
    // Comes first because the texts set below are addressed to controls that do not exist until
    // this has run.
    BuildControls();
    CDlgWizard::OnInitDialog();
    SetDlgItemTextById(IDC_INFO, 23187);
    SetDlgItemTextById(IDC_VERSIONLABEL, 23215);
    SetDlgItemTextById(IDC_MEASLABEL, 23232);
    SetDlgItemTextById(IDC_PLANTLABEL, 23233);
    return true;
}

void CDlgPanelVantrixDownload::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(0, 0);
    maximum = QSize();
}

bool CDlgPanelVantrixDownload::OnActivated()
{
    CDlgWizard::OnActivated();
    {
        CWaitCursor wait;
        if (CWizardManager* frame = GetWizardManager())
            frame->ShowButtons(WIZ_NEXT | WIZ_BACK, false);
        // The trees go before the databases are reset further down, because their items point at
        // objects in those databases.
        m_pMeasTree->clear();
        m_pPlantTree->clear();
        m_pMeasInfo->clear();
        m_pPlantInfo->clear();
        // An empty version text is what makes OnTimer read the lists again: it compares this label
        // with the wizard's version and reads only when they differ.
        m_pVersion->clear();
        m_strPlantName.clear();
        m_nQuickMeas = m_nLoggings = 0;
        m_pWizard->GetStartPanel()->ShowDlgItemText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS, QString());
        m_pWizard->m_bAutoCheck = false;
        m_pWizard->Wait(200);
        // Must be running before the direct OnTimer call below, which returns at once when the
        // timer is not active.
        m_pTimer->start();
        m_MetaData.Init();
        m_DataFile.InitDatabase();
        m_DataFile.CreateTables();
        // Offline, Next is offered without a tick, since ImportPlant then asks for a file on disk.
        // It has to be shown here because the offline path of OnTimer ends before
        // UpdateNextButton.
        if (m_pWizard->m_bOffline && GetWizardManager())
            GetWizardManager()->ShowButtons(WIZ_NEXT, true);
    }
    // Called directly so that the lists need not wait for the first interval of 1000 ms.
    OnTimer();
    m_pMeasTree->setFocus(); // not the title, which would show its text selected
    return true;
}

void CDlgPanelVantrixDownload::StopTimer()
{
    if (m_pTimer)
        m_pTimer->stop();
}

int CDlgPanelVantrixDownload::OnCancelPanel()
{
    // While a transfer is on the call stack it still uses the trees and databases, so closing has
    // to wait. The wizard can hold the end back for its own reasons through DeferEndWhileBusy.
    if (m_bBusy || m_pWizard->DeferEndWhileBusy())
        return 0;
    StopTimer();
    return CDlgWizard::OnCancelPanel();
}

// The button labelled "Cancel": goes back to the start panel without importing and without closing
// the wizard. The automatic check, switched off on activation, is switched on again for that
// panel.
int CDlgPanelVantrixDownload::OnFinish()
{
    if (m_bBusy)
        return 0;
    StopTimer();
    m_pWizard->m_bAutoCheck = true;
    m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel);
    return 0;
}

// Reads the lists once for each change of the version text. While the wizard has no version, both
// texts are empty and the tick ends early; when one arrives they differ and the read starts; on
// later ticks they are equal again. A different version arriving afterwards starts a new read.
void CDlgPanelVantrixDownload::OnTimer()
{
    if (!m_pTimer->isActive() || m_bBusy)
        return;
    if (m_pWizard->m_bOffline) {
        // One pass is enough offline, because the measurements come from the local folder and no
        // version is awaited. The plant tree stays empty.
        StopTimer();
        FillMeasurementsTree();
        return;
    }
    const QString version = m_pWizard->m_arVersions[CDlgWizVantrix::kHandheld];
    if (m_pVersion->text() == version)
        return;
    m_pVersion->setText(version);
    // Set before the wait and the transfers, since messages are handled meanwhile and a further
    // tick could otherwise start a second read inside this one.
    m_bBusy = true;
    m_pWizard->m_bAutoCheck = false;
    m_pWizard->Wait(200);
    bool read = false;
    {
        CWaitCursor wait;
        // The plant list is not requested when the measurements got no answer. Either failure
        // leads to GiveUpUnread, so a half-filled panel is not left standing.
        read = FillMeasurementsTree() && FillPlantsTree();
    }
    m_pWizard->m_bAutoCheck = true;
    m_bBusy = false;
    if (!read) {
        GiveUpUnread();
        return;
    }
    UpdateNextButton();
}

void CDlgPanelVantrixDownload::GiveUpUnread()
{
    // Stopped before the message box: its message loop would otherwise let ticks through, and
    // m_bBusy is already false here.
    StopTimer();
    m_pMeasTree->clear();
    m_pPlantTree->clear();
    // Empty lists would read as an instrument that holds nothing.
    VantrixMessage(26762, MB_OK | MB_ICONWARNING);
    // After the activation that may have run this read has ended.
    QMetaObject::invokeMethod(this, [this] { m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel); }, Qt::QueuedConnection);
}

// Rebuilds the tree in a fixed order: empty the tree, fetch the file unless offline, reset
// m_DataFile, read, add the items. Resetting the database while old items were still shown would
// leave them pointing at deleted objects.
bool CDlgPanelVantrixDownload::FillMeasurementsTree()
{
    CWaitCursor wait;
    m_pMeasTree->clear();
    m_pMeasInfo->clear();
    QTreeWidgetItem* quick = AddItem(m_pMeasTree, nullptr, VantrixText(23212), nullptr);
    QTreeWidgetItem* logs = AddItem(m_pMeasTree, nullptr, VantrixText(23213), nullptr);
    // An instrument that answers it has no such file holds nothing; one that does not answer
    // at all has not said what it holds.
    if (!m_pWizard->m_bOffline && !m_pWizard->ReadDataFile() && g_iInstrumentError == 0)
        return false;
    m_DataFile.InitDatabase();
    const QString folder = GetInstrumentDataFolder();
    const bool read = !folder.isEmpty() && ReadFile(m_DataFile, QDir(folder).filePath(QStringLiteral("keldsx.vtr")));
    if (!read) {
        // A file that did not read may have left half a database: start again from nothing.
        m_DataFile.InitDatabase();
        m_DataFile.CreateTables();
    } else {
        for (CDS_LogDataX* log : Children<CDS_LogDataX>(TableOf(m_DataFile, "LOGGEDDATA_TAB")))
            AddItem(m_pMeasTree, logs, log->GetName(), log);
        const CTable* qmTable = TableOf(m_DataFile, "QUICKMEAS_TAB");
        std::vector<const CDS_HydroModX*> listed;
        for (CDS_HydroModX* qm : Children<CDS_HydroModX>(qmTable)) {
            // Take a pair A and B. At A the partner B is not listed yet, so A is added; at B the
            // partner A is already listed, so B is skipped. A measurement without a partner is
            // added as it is.
            const CDS_HydroModX* partner = FindQuickMeasByID(*qmTable, *qm, kQuickMeasPartnerWindow);
            if (partner && std::find(listed.begin(), listed.end(), partner) != listed.end())
                continue; // a pair is listed once, by its first member
            listed.push_back(qm);
            AddItem(m_pMeasTree, quick, qm->GetHMName(), qm);
        }
    }
    // The "nothing there" texts appear only after a successful read. After a failed one the empty
    // headings stay, so the panel does not claim that the instrument holds nothing.
    if (read && logs->childCount() == 0) {
        // Deleting the item also takes it out of the tree. The placeholder is appended at the end,
        // so with loggings but no quick measurements it stands below the loggings.
        delete logs;
        AddPlaceholder(m_pMeasTree, VantrixText(23217));
    }
    if (read && quick->childCount() == 0) {
        delete quick;
        AddPlaceholder(m_pMeasTree, VantrixText(23218));
    }
    m_pMeasTree->expandAll();
    return true;
}

// A name as long as kHeaderSize is already refused. "plant 1.vtr" passes, for the space is the
// lowest character allowed; "a..b" fails because two dots are refused anywhere, and an umlaut
// fails because it lies above 0x7E.
bool CDlgPanelVantrixDownload::IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() >= CDS_PlantX::kHeaderSize || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
}

// Empties the tree before m_MetaData is reset, as its items point into it. When the request fails,
// a non-zero g_iInstrumentError still counts as an answer and gives true with an empty list; zero
// means no answer and gives false. A file that is missing or does not read also gives an empty
// list and true.
bool CDlgPanelVantrixDownload::FillPlantsTree()
{
    CWaitCursor wait;
    m_pPlantTree->clear();
    m_pPlantInfo->clear();
    if (!m_pWizard->ReadMetaFile())
        return g_iInstrumentError != 0; // answered: no list, no plant
    m_MetaData.Init();
    const QString folder = GetInstrumentMaintenanceFolder();
    const QString path = QDir(folder).filePath(QStringLiteral("MetaFile.kmd"));
    if (folder.isEmpty() || !QFile::exists(path) || !ReadFile(m_MetaData, path)) {
        m_MetaData.Init();
        return true;
    }
    for (CDS_PlantX* plant : Children<CDS_PlantX>(m_MetaData.GetpRootTable())) {
        const QString file = plant->GetFileName();
        // The name becomes a file name here and on the instrument: only a plain one is used.
        if (file.contains(QLatin1String("keldsx.vtr")) || !IsPlainFileName(file))
            continue;
        AddItem(m_pPlantTree, nullptr, plant->GetString(0), plant);
    }
    return true;
}

// Notes item and check state at the press and acts at the release, when both fall on the same item
// with the left button. Keys arrive at the tree itself and mouse events at its viewport, which is
// why both are watched. Outside a transfer the events are passed on, so Qt's own handling of the
// check box still takes place.
bool CDlgPanelVantrixDownload::eventFilter(QObject* watched, QEvent* e)
{
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    if (key && m_bBusy && (watched == m_pMeasTree || watched == m_pPlantTree))
        return true; // a transfer is running: no tick by the keyboard either
    QTreeWidget* tree = watched == m_pMeasTree->viewport() ? m_pMeasTree : watched == m_pPlantTree->viewport() ? m_pPlantTree : nullptr;
    if (!tree)
        return CDlgWizard::eventFilter(watched, e);
    const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
        || e->type() == QEvent::MouseButtonDblClick;
    if (mouse && m_bBusy)
        return true; // a transfer is running: the trees do nothing
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        m_pPressedItem = tree->itemAt(me->position().toPoint());
        // Taken at the press because Qt may flip the box on release, if the click hit the box and
        // not the text. With the earlier state known, OnItemClicked reaches the same result either
        // way.
        m_bPressedTicked = m_pPressedItem && IsTicked(m_pPressedItem);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        QTreeWidgetItem* item = tree->itemAt(me->position().toPoint());
        if (item && item == m_pPressedItem && me->button() == Qt::LeftButton && (item->flags() & Qt::ItemIsUserCheckable)) {
            tree->setCurrentItem(item);
            m_pClickedTree = tree;
            const bool before = m_bPressedTicked;
            // As the click's message: handled after the tree has changed its check box.
            QMetaObject::invokeMethod(this, [this, tree, item, before] { OnItemClicked(tree, item, before); }, Qt::QueuedConnection);
        }
        m_pPressedItem = nullptr;
    }
    return CDlgWizard::eventFilter(watched, e);
}

void CDlgPanelVantrixDownload::OnItemClicked(QTreeWidget* tree, QTreeWidgetItem* item, bool wasTicked)
{
    // The item may have gone with a refill meanwhile.
    bool alive = false;
    // Compares addresses only; the item must not be dereferenced until it has been found in the
    // tree, since it may be deleted.
    for (QTreeWidgetItemIterator it(tree); *it && !alive; ++it)
        alive = *it == item;
    if (!alive || m_bBusy)
        return;
    // Plants behave like radio buttons that can also be switched off. With A ticked, a click on B
    // leaves only B ticked; a second click on B leaves none.
    if (tree == m_pPlantTree) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            Tick(tree->topLevelItem(i), false);
        Tick(item, !wasTicked);
    } else if (!ItemObject(item) && item->parent() == nullptr) {
        const bool on = !wasTicked && item->childCount() > 0;
        Tick(item, on);
        for (int i = 0; i < item->childCount(); ++i)
            Tick(item->child(i), on);
    }
    UpdateNextButton();
}

// Counts only ticked items that carry an object. Plants are roots without children and count
// themselves; in a group the children count, so a ticked heading alone does not enable Next.
void CDlgPanelVantrixDownload::UpdateNextButton()
{
    bool any = false;
    for (QTreeWidget* tree : {m_pMeasTree, m_pPlantTree}) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = tree->topLevelItem(i);
            if (root->childCount() == 0) {
                any = any || (ItemObject(root) && IsTicked(root));
                continue;
            }
            for (int c = 0; c < root->childCount(); ++c)
                any = any || (ItemObject(root->child(c)) && IsTicked(root->child(c)));
        }
    }
    if (CWizardManager* frame = GetWizardManager())
        frame->ShowButtons(WIZ_NEXT, any || m_pWizard->m_bOffline);
}

// Builds the info text for a logging or a quick measurement. Another object, or null as for a
// heading, gives an empty text, which clears the box.
QString CDlgPanelVantrixDownload::MeasurementText(const CData* object) const
{
    QString text;
    if (const auto* log = dynamic_cast<const CDS_LogDataX*>(object)) {
        qint32 start = 0;
        log->GetTimeBase(&start);
        text = FormatStamp(start) + QLatin1Char('\n');
        // Indexed by the logging's mode, and not in rising order: mode 3 takes 23226 and mode 5
        // takes 23225. The range test below must match the seven entries; a mode outside 0 to 6
        // gets no line.
        static const int kModeLines[] = {23221, 23222, 23223, 23226, 23227, 23225, 23224};
        if (log->GetMode() >= 0 && log->GetMode() <= 6)
            text += VantrixText(kModeLines[log->GetMode()]) + QLatin1Char('\n');
        text += log->GetDescription();
        return text;
    }
    const auto* qm = dynamic_cast<const CDS_HydroModX*>(object);
    if (!qm)
        return text;
    text = FormatStamp(qm->GetMeasDate(1)) + QLatin1Char('\n');
    const CTable* qmTable = TableOf(const_cast<CKelDataStructX&>(m_DataFile), "QUICKMEAS_TAB");
    const CDS_HydroModX* partner = qmTable ? FindQuickMeasByID(*qmTable, *qm, kQuickMeasPartnerWindow) : nullptr;
    // Each member of a pair adds its own line: flags 1 and 2 give 23221 followed by 23222. The
    // flags are compared as whole values, so a combination such as 3 adds no line. The stamp comes
    // from the selected member, the description from the partner if there is one.
    for (const CDS_HydroModX* m : {qm, partner}) {
        if (!m)
            continue;
        const int flags = m->GetQMFlags(1);
        const int id = flags == 1 ? 23221 : flags == 2 ? 23222 : flags == 4 ? 23223 : flags == 8 ? 23224 : 0;
        if (id)
            text += VantrixText(id) + QLatin1Char('\n');
    }
    text += (partner ? partner : qm)->GetDescription();
    return text;
}

void CDlgPanelVantrixDownload::OnSelChangedMeasurements()
{
    m_pMeasInfo->clear();
    m_pMeasInfo->setPlainText(MeasurementText(ItemObject(m_pMeasTree->currentItem())));
}

void CDlgPanelVantrixDownload::OnSelChangedPlants()
{
    m_pPlantInfo->clear();
    const auto* plant = dynamic_cast<const CDS_PlantX*>(ItemObject(m_pPlantTree->currentItem()));
    if (!plant)
        return;
    const PlantStats& s = plant->m_PlantStats;
    m_pPlantInfo->setPlainText(VantrixText(23228).arg(FlowText(s.dTotalFlow)) + QLatin1Char('\n')
                               + VantrixText(23229).arg(s.usBalancedModules).arg(s.usModules) + QLatin1Char('\n')
                               + VantrixText(23230).arg(s.usMeasuredWithState).arg(s.usMeasuredCircuits));
}

int CDlgPanelVantrixDownload::OnNext()
{
    if (m_bBusy)
        return 0; // a second Download while the first runs
    m_bBusy = true;
    StopTimer();
    m_pWizard->m_bAutoCheck = false; // the poll keeps away from the questions too
    // The plant has to come first: importing one that belongs to another project replaces the open
    // project, and measurements imported earlier would go with it. The measurements are imported
    // even when no plant was.
    const bool plant = ImportPlant();
    ImportMeasurements();
    m_bBusy = false;
    Conclude(plant);
    m_pWizard->m_bAutoCheck = true;
    m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel);
    return 0;
}

void CDlgPanelVantrixDownload::Conclude(bool plantImported)
{
    if (m_nQuickMeas || m_nLoggings || plantImported) {
        QString summary = VantrixText(23261);
        if (m_nQuickMeas)
            summary += QLatin1Char('\n') + VantrixText(23262).arg(m_nQuickMeas);
        if (m_nLoggings)
            summary += QLatin1Char('\n') + VantrixText(23263).arg(m_nLoggings);
        if (plantImported)
            summary += QLatin1Char('\n') + VantrixText(23264).arg(m_strPlantName);
        m_pWizard->GetStartPanel()->ShowDlgItemText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS, summary);
    }
    if (CMainFrame* frame = GetMainFrame()) {
        frame->InitMeasurementDateRange();
        frame->SetHMCalcModeFlag(false);
    }
    CKelDatastruct* project = VantrixProject();
    auto* params = project ? dynamic_cast<CDS_ProjectParams*>(project->Get(QStringLiteral("GENERAL_PARAMS")).MP) : nullptr;
    if (params) {
        // The freeze switch is cleared without the project counting as changed.
        const bool changed = project->IsChanged();
        const bool unsaved = project->IsUnsaved();
        params->SetFreezeHMCalc(false);
        if (!changed)
            project->ResetChanged();
        if (!unsaved)
            project->ClearUnsaved();
    }
}

// Finds the plant's file and hands it to ImportPlantFile. Online it is the first ticked plant,
// fetched into the data folder; offline the user picks a file, and an empty path ends the import
// without a message.
bool CDlgPanelVantrixDownload::ImportPlant()
{
    QString path;
    const bool offline = m_pWizard->m_bOffline;
    if (!offline) {
        QTreeWidgetItem* ticked = nullptr;
        for (int i = 0; i < m_pPlantTree->topLevelItemCount() && !ticked; ++i)
            ticked = IsTicked(m_pPlantTree->topLevelItem(i)) ? m_pPlantTree->topLevelItem(i) : nullptr;
        const auto* plant = dynamic_cast<const CDS_PlantX*>(ItemObject(ticked));
        if (!plant)
            return false;
        m_strPlantName = plant->GetString(0);
        const QString name = plant->GetFileName();
        const QString folder = GetInstrumentDataFolder();
        if (folder.isEmpty() || !IsPlainFileName(name))
            return false;
        path = QDir(folder).filePath(name);
        // An earlier copy under this name goes first, so that what is read afterwards comes from
        // this transfer.
        ForceDeleteFile(path);
        if (!m_pWizard->GetFile(name, path, true)) {
            VantrixMessage(26750, MB_OK | MB_ICONWARNING, m_strPlantName);
            return false;
        }
    } else {
        if (!QORApp)
            return false;
        path = QORApp->ChooseFile(false, QStringLiteral("Vantrix files (*.vtr)|*.vtr|All files (*.*)|*.*||"), QStringLiteral("vtr"), QString());
        if (path.isEmpty())
            return false;
    }
    return ImportPlantFile(path, offline);
}

// Checks the plant against the project and the pipe database, adapts the file's own tables, then
// copies the modules over. The questions and the pipe replacement come before
// ImportModulesFromHMX, because that call takes the modules from the table as it stands then.
bool CDlgPanelVantrixDownload::ImportPlantFile(const QString& path, bool offline)
{
    CKelDatastruct* project = VantrixProject();
    // Owns everything read from the plant file. The info, source and fluid pointers below lead
    // into it, so they stay usable to the end of the method even when the project is replaced.
    CKelDataStructX file;
    file.SetVersion(QStringLiteral("4030"));
    if (!project || !ReadFile(file, path)) {
        VantrixMessage(26750, MB_OK | MB_ICONWARNING, offline ? QFileInfo(path).fileName() : m_strPlantName);
        return false;
    }
    const auto* info = dynamic_cast<const CDS_PlantX*>(file.Get(QStringLiteral("PLANT_INFO")).MP);
    // Online the name was taken from the list; offline it is known only now. That is why the
    // message above shows the file name instead.
    if (offline)
        m_strPlantName = info ? info->GetString(0) : QString();
    int mode = 0;
    const QString fileProject = info ? info->GetString(2) : QString();
    // An equal ID keeps the open project and mode 0. Otherwise the user is asked, a new project is
    // started and mode becomes 1. A file without PLANT_INFO is compared with an empty ID.
    if (fileProject != project->GetUniqueID()) {
        const auto* ref = dynamic_cast<const CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP);
        if (VantrixMessage(23242, MB_OKCANCEL | MB_ICONWARNING, ref ? ref->GetString(0) : QString(), m_strPlantName) != IDOK)
            return false;
        CWaitCursor wait;
        if (CQuorraDoc* doc = GetQuorraDoc()) {
            // A project that is still modified afterwards was kept: the save question was
            // cancelled, and the plant is not imported.
            doc->OnFileNew();
            if (doc->IsModified())
                return false;
        } else {
            project->Init();
        }
        mode = 1;
        // The previous project's calculation lines do not belong to the new one.
        CHMInterface().ClearData();
        // Fetched again because starting a new project may have exchanged the object behind the
        // old pointer.
        project = VantrixProject();
        if (!project)
            return false;
    }
    auto* source = dynamic_cast<CDS_HMXTable*>(file.Get(QStringLiteral("PIPING_TAB")).MP);
    if (!source || source->GetChildren().GetCount() == 0)
        return false;
    if (CDataBase* pipes = GetUserPipeDatabase(); pipes && !CheckPipes(*source, *pipes)) {
        if (VantrixMessage(23366, MB_OKCANCEL | MB_ICONWARNING, m_strPlantName) != IDOK)
            return false;
        CWaitCursor wait;
        const auto* params = dynamic_cast<const CDS_ProjectParams*>(project->Get(QStringLiteral("GENERAL_PARAMS")).MP);
        // The replacement changes the table read from the file, not the project, so it has to be
        // done before the modules are copied. If the user declines, the import ends here.
        if (params && params->GetpPrjParams())
            ReplaceMissingPipes(*source, *pipes, *params->GetpPrjParams());
    }
    auto* projectFluid = dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PROJ_WC")).MP);
    const auto* fileFluid = dynamic_cast<const CDS_WaterCharacteristic*>(file.Get(QStringLiteral("PARAM_HMXWC")).MP);
    // A fluid that cannot exist is reported and the project keeps its own.
    if (projectFluid && fileFluid && !fileFluid->GetpWC()->IsWithinPhysicalRanges())
        VantrixMessage(kIdsImpossibleFluid, MB_OK | MB_ICONWARNING, m_strPlantName);
    else if (projectFluid && fileFluid)
        projectFluid->SetWC(*fileFluid->GetpWC());
    NumberHMXMeasDates(*source, *source);
    if (!ImportModulesFromHMX(*project, mode, *source, nullptr, 0))
        return false;
    // The positions and the flow sums are brought up to date after the import, when the new
    // modules are in the project.
    project->RenumberHMPos();
    if (CTable* piping = project->GetPipingTable())
        project->SumChildFlows(piping, false);
    if (auto* ref = dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP); ref && info) {
        ref->ReplaceString(0, info->GetString(0));
        ref->ReplaceString(1, info->GetString(1));
    }
    if (CMainFrame* frame = GetMainFrame()) {
        SendMessageToDescendants(frame, WM_USER_WATERCHANGE, 1);
        frame->InitMeasurementDateRange();
        SendMessageToDescendants(frame, WM_USER_PROJECTREFCHANGE);
    }
    return true;
}

// Walks the children of the group roots; placeholders have none and drop out by themselves. The
// project is fetched here and not handed over, since the plant import may just have replaced it. A
// heading's own tick is not looked at.
void CDlgPanelVantrixDownload::ImportMeasurements()
{
    m_nQuickMeas = m_nLoggings = 0;
    m_Written.clear();
    CKelDatastruct* project = VantrixProject();
    if (!project)
        return;
    // Shared by the whole download, so undated measurements get different numbers: two undated
    // pairs receive 1, 2, 3 and 4.
    int n = 1;
    for (int r = 0; r < m_pMeasTree->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = m_pMeasTree->topLevelItem(r);
        for (int c = 0; c < root->childCount(); ++c) {
            QTreeWidgetItem* item = root->child(c);
            if (!IsTicked(item))
                continue;
            CData* object = ItemObject(item);
            if (auto* log = dynamic_cast<CDS_LogDataX*>(object))
                ImportLogging(*project, *log);
            else if (auto* qm = dynamic_cast<CDS_HydroModX*>(object))
                ImportQuickMeas(*project, *qm, n);
        }
    }
}

void CDlgPanelVantrixDownload::ImportLogging(CKelDatastruct& project, const CDS_LogDataX& log)
{
    auto* table = dynamic_cast<CDS_LogTable*>(project.Get(QStringLiteral("LOGDATA_TAB")).MP);
    if (!table)
        return;
    // A logging downloaded before replaces its earlier copy; one this download wrote already is
    // another logging of the same name and start, which is kept beside it.
    IDPTR found;
    if (table->FindLogData(log, found, m_Written) && found.MP) {
        // Copy writes into its argument. The project's object stays in place and takes the new
        // content, and m_nLoggings does not rise.
        log.Copy(found.MP);
        m_Written.insert(found.MP);
        return;
    }
    IDPTR ref;
    if (!project.CreateObject(ref, CDS_LogDataX::StaticClassName()))
        return;
    log.Copy(ref.MP);
    table->Insert(ref, true);
    m_Written.insert(ref.MP);
    ++m_nLoggings;
}

void CDlgPanelVantrixDownload::ImportQuickMeas(CKelDatastruct& project, CDS_HydroModX& qm, int& n)
{
    auto* table = dynamic_cast<CTable*>(project.Get(QStringLiteral("QUICKMEAS_TAB")).MP);
    const CTable* fileTable = TableOf(m_DataFile, "QUICKMEAS_TAB");
    if (!table || !fileTable)
        return;
    // The tree shows a pair as one entry, so the second member is looked up here and imported
    // along with it. A pair adds 2 to m_nQuickMeas when both are copied.
    CDS_HydroModX* partner = FindQuickMeasByID(*fileTable, qm, kQuickMeasPartnerWindow);
    for (CDS_HydroModX* m : {&qm, partner}) {
        if (!m)
            continue;
        // A negative date together with set flags is replaced by the next running number. This is
        // done on the panel's own object before the search, so FindQuickMeas and Copy both work
        // with the new number.
        if (m->GetMeasDate(1) < 0 && m->GetQMFlags(1) != 0) {
            m->SetMeasDate(1, n++);
            m->SetBalDate(1, 0);
        }
        CDS_HydroModX* copy = FindQuickMeas(*table, *m);
        if (!copy) {
            IDPTR ref;
            // If no object can be created, this member is skipped and not counted, while the other
            // one still gets its turn.
            if (!project.CreateObject(ref, CDS_HydroModX::StaticClassName()))
                continue;
            table->Insert(ref, true);
            copy = static_cast<CDS_HydroModX*>(ref.MP);
        }
        m->Copy(copy);
        ++m_nQuickMeas;
        // The measurement's fluid joins the project when the project lacks it.
        const auto* fluid = dynamic_cast<const CDS_WaterCharacteristic*>(m->GetWaterCharIDPtr().MP);
        auto* wcTable = dynamic_cast<CTable*>(project.Get(QStringLiteral("WC_TAB")).MP);
        // Tested after the copy: a fluid is added only if the copied reference leads to no object
        // and the project has none under that ID. It is created under the ID it has in the file,
        // the one the measurement refers to.
        if (!copy->GetWaterCharIDPtr().MP && fluid && wcTable && !project.Get(fluid->GetIDPtr().ID).MP) {
            IDPTR ref;
            if (project.CreateObject(ref, CDS_WaterCharacteristic::StaticClassName(), fluid->GetIDPtr().ID)) {
                static_cast<CDS_WaterCharacteristic*>(ref.MP)->SetWC(*fluid->GetpWC());
                wcTable->Insert(ref, true);
            }
        }
    }
}
