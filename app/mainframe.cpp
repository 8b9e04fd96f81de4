#include "app/mainframe.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/toolsdockablepane.h"
#include "app/quorradoc.h"
#include "app/quorraview.h"
#include "app/rviewinfo.h"
#include "app/rviewstartpage.h"
#include "core/appservices.h"
#include "platform/settings.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/winmessage.h"
#include "ui/formviewex.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QSessionManager>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

#include <array>
#include <utility>

namespace {

// A menu's prompt in the status bar goes with the menu: cleared when the menu closes.
void ClearPromptWhenMenuCloses(QMenu* menu, QStatusBar* bar)
{
    static const char* const kConnected = "clearsPromptOnClose";
    if (menu->property(kConnected).toBool())
        return;
    menu->setProperty(kConnected, true);
    QObject::connect(menu, &QMenu::aboutToHide, bar, &QStatusBar::clearMessage);
}

constexpr int kIdsCapsLock = 23272;   // "CAP"
constexpr int kIdsNumLock = 23271;    // "NUM"
constexpr int kIdsScrollLock = 23273; // "SCRL"
constexpr int kIdsControlPanel = 23118;
constexpr int kIdsToolsPane = 23509; // "Hydronic calculation output"
constexpr int kKeyPaneWidth = 30;
constexpr int kLeftPaneControlId = 1000;
// The first pane id: the shown right view carries it, the others their own.
constexpr int kFirstPaneId = 0xE900;
// The views that show the results of the selection dialogs.
constexpr int kSelectionResultViews[] = {10, 11, 12, 13, 14, 15, 16, 18, 19, 21, 22};

CMainFrame* g_pMainFrame = nullptr;

// A command's action that tells when handlers come and go, so that the ribbon shows a command
// without handler disabled.
class CCommandAction : public QAction {
public:
    CCommandAction(const QString& text, QObject* parent, std::function<void()> onHandlersChanged)
        : QAction(text, parent), m_OnHandlersChanged(std::move(onHandlersChanged))
    {
    }
    bool HasHandler() const { return isSignalConnected(TriggeredSignal()); }

protected:
    // A command run by its shortcut saves its profile values once too, as RunCommand does.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return QAction::event(e);
        settings::CSaveBatch batch;
        return QAction::event(e);
    }
    void connectNotify(const QMetaMethod& signal) override { Changed(signal); }
    void disconnectNotify(const QMetaMethod& signal) override { Changed(signal); }

private:
    // Looked up once: every idle pass asks it of every command.
    static const QMetaMethod& TriggeredSignal()
    {
        static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
        return triggered;
    }
    // Told while the connection lists are locked: the state is read once the loop runs.
    void Changed(const QMetaMethod& signal)
    {
        if (m_OnHandlersChanged && signal == TriggeredSignal())
            QTimer::singleShot(0, this, [this] { m_OnHandlersChanged(); });
    }
    std::function<void()> m_OnHandlersChanged;
};

std::array<RightViewFactory, CMainFrame::kRightViewCount>& RightViewFactories()
{
    static std::array<RightViewFactory, CMainFrame::kRightViewCount> factories;
    return factories;
}

// What each right-hand view shows, for the placeholder of a view not there yet.
QString RightViewName(int index)
{
    static const char* const names[CMainFrame::kRightViewCount] = {
        "Project",
        "Documentation",
        "General project information",
        "Network summary",
        "Project overview",
        "Hydronic network",
        "Logged-data summary",
        "Logged data",
        "Logged-data chart",
        "Selected products",
        "Balancing-valve selection",
        "Dp-controller selection",
        "Thermostatic radiator valve selection",
        "Control-valve selection",
        "Pressure-independent control valve selection",
        "Balancing-and-control valve selection",
        "Hub selection",
        "Quick measurements",
        "Separator and air-vent selection",
        "Pressure-maintenance selection",
        "Start page",
        "Dp-controller and balancing-and-control valve selection",
        "Shut-off valve selection",
    };
    return index >= 0 && index < CMainFrame::kRightViewCount ? QString::fromLatin1(names[index]) : QString();
}

// The stack of the right-hand views. It hears a new project before the views in it do (a
// notification goes to a window, then to its children), so a view made after that was not there
// to hear it and is told when it is made; one made before is among the children told.
class CRightViewStack : public QStackedWidget {
public:
    explicit CRightViewStack(QWidget* parent) : QStackedWidget(parent) {}
    bool HasHeardNewDocument() const { return m_bHeardNewDocument; }

protected:
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_NEWDOCUMENT)
            m_bHeardNewDocument = true;
        return QStackedWidget::event(e);
    }

private:
    bool m_bHeardNewDocument = false;
};

} // namespace

void RegisterRightView(int index, RightViewFactory factory)
{
    if (index >= 1 && index < CMainFrame::kRightViewCount)
        RightViewFactories()[size_t(index)] = std::move(factory);
}

QString LoadCommandStringPart(int stringId, bool first)
{
    if (stringId == 0)
        return QString();
    const QString text = AppServices().LoadLocalizedString(stringId);
    const qsizetype at = text.lastIndexOf(u'\n');
    if (at < 0)
        return text;
    // A CR LF break is one line break.
    return first ? text.left(at > 0 && text[at - 1] == u'\r' ? at - 1 : at) : text.mid(at + 1);
}

bool HasCommandHandler(const QAction* action)
{
    const auto* command = dynamic_cast<const CCommandAction*>(action);
    return command && command->HasHandler();
}

bool IsMenuButtonCommand(int id) { return id == 9108 || id == 9114; }

CMainFrame* GetMainFrame() { return g_pMainFrame; }

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    g_pMainFrame = this;
    // The individual selection's pipe choice is the ribbon's.
    SetIndSelPipes(this);
    m_nApplicationLook = settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), kDefaultApplicationLook);
    m_AutoSaveTimer.setSingleShot(true);
    connect(&m_AutoSaveTimer, &QTimer::timeout, this, [this] { OnTimer(kAutoSaveTimerId); });
    ConnectFrameCommands();
    // The tools pane's records exist before its window.
    m_pToolsPane = new CToolsDockablePane(this);
    // The idle pass: the rules read the project and the frame anew each time.
    m_IdleTimer.setInterval(250);
    connect(&m_IdleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    m_IdleTimer.start();
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { OnQueryEndSession(); });
        connect(gui, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_bSessionEnding)
                OnEndSession(true);
        });
    }
}

CMainFrame::~CMainFrame()
{
    m_AutoSaveTimer.stop();
    m_IdleTimer.stop();
    if (m_pPrintWindow)
        delete m_pPrintWindow.data();
    if (m_pDiversityWindow)
        delete m_pDiversityWindow.data();
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
    if (GetIndSelPipes() == this)
        SetIndSelPipes(nullptr);
}

bool CMainFrame::OnCreate()
{
    // The visual style read at construction, through its command.
    RunCommand(m_nApplicationLook);
    m_pRibbon = new CMFCRibbonBarEx(this);
    setMenuWidget(m_pRibbon);
    connect(m_pRibbon, &CRibbonBar::Command, this, [this](int id) { RunCommand(id); });
    BuildRibbon();
    ConnectRibbonListCommands();
    // Home, made with the ribbon, shows the project's values already; a category made later
    // takes them when it is, the default fluid's name from here. Each category is laid out when
    // it is first shown.
    UpdateRibbonTechParams();
    m_pRibbon->SetActiveCategory(GetRibbonCategory(CategoryHome));

    CreateStatusBar();
    if (!CreateLeftPane())
        return false;

    m_pViews = new CRightViewStack(this);
    setCentralWidget(m_pViews);
    m_pQuorraView = new CQuorraView(m_pViews);
    SetDlgCtrlID(m_pQuorraView, kFirstPaneId);
    m_pViews->addWidget(m_pQuorraView);

    ArmAutoSaveTimer();
    // A menu of the ribbon asks the command states before it shows, the application menu too.
    connect(m_pRibbon, &CRibbonBar::ApplicationMenuAboutToShow, this, &CMainFrame::UpdateCommandStates);
    for (QMenu* menu : m_pRibbon->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        ClearPromptWhenMenuCloses(menu, statusBar());
    }
    UpdateCommandStates();
    RecalcRibbonLayout();
    CreatePaneKeys();
    return true;
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    // Pane 0 is the bar's message area (the prompt pane); then the three key panes.
    for (int id : {kIdsCapsLock, kIdsNumLock, kIdsScrollLock}) {
        auto* pane = new QLabel(AppServices().LoadLocalizedString(id), bar);
        pane->setMinimumWidth(kKeyPaneWidth);
        pane->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(pane);
        m_StatusPanes.append(pane);
    }
}

bool CMainFrame::CreateLeftPane()
{
    m_pLeftPane = new QDockWidget(AppServices().LoadLocalizedString(kIdsControlPanel), this);
    m_pLeftPane->setObjectName(QStringLiteral("ControlPanel"));
    SetDlgCtrlID(m_pLeftPane, kLeftPaneControlId);
    // It can neither float nor be closed; it is only resized.
    m_pLeftPane->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_pLeftPane->setAllowedAreas(Qt::LeftDockWidgetArea);
    m_pLeftTabs = new CDlgLTtabctrl(m_pLeftPane);
    m_pLeftPane->setWidget(m_pLeftTabs);
    m_pLeftTabs->OnCreate();
    m_pLeftTabs->ActivateTab(0);
    addDockWidget(Qt::LeftDockWidgetArea, m_pLeftPane);
    connect(m_pLeftTabs, &QTabWidget::currentChanged, this, &CMainFrame::GiveBackLeftPaneWidening);
    m_bLeftPaneWidthChosen =
        settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidthChosen"), 0) == 1;
    resizeDocks({m_pLeftPane}, {LeftPaneStartWidth(false)}, Qt::Horizontal);
    // Measuring a dialog means making it: the first window does not wait for that.
    m_bLeftPaneFitPending = StoredLeftPaneWidth() <= 0 || !IsStoredLeftPaneWidthMeasured();
    if (m_bLeftPaneFitPending) {
        // A timer, not a posted call: it waits for the next turn, after the input of this one.
        m_SelectionMeasureTimer.setSingleShot(true);
        m_SelectionMeasureTimer.setInterval(0);
        connect(&m_SelectionMeasureTimer, &QTimer::timeout, this, &CMainFrame::MeasureSelectionDialogsOneATurn);
        RunAfterFirstPaint(this, [this] { MeasureSelectionDialogsOneATurn(); });
    }
    return true;
}

void CMainFrame::MeasureSelectionDialogsOneATurn()
{
    if (!m_bLeftPaneFitPending || !m_pLeftTabs)
        return;
    // A selection dialog asks for its result view when it is made: the views come first, each in
    // a turn of its own, so that no turn makes a view and a dialog together.
    for (int index : kSelectionResultViews)
        if (!FindMadeRightView(index) && GetRightView(index)) {
            m_SelectionMeasureTimer.start();
            return;
        }
    auto* selection = dynamic_cast<CDlgLeftTabSelManager*>(m_pLeftTabs->GetTabDialog(CDlgLeftTabSelManager::kTabIndex));
    if (selection && selection->MeasureNextUnmadeDialog()) {
        m_SelectionMeasureTimer.start();
        return;
    }
    FitLeftPaneToSelectionDialogs();
}

void CMainFrame::FitLeftPaneToSelectionDialogs()
{
    if (!m_bLeftPaneFitPending || !m_pLeftPane)
        return;
    m_bLeftPaneFitPending = false;
    WidenLeftPane(WidestSelectionWidth(true) - m_pLeftPane->width());
    // The width every single selection needs is the pane's own, not a widening to give back.
    m_iLeftPaneWidthBeforeWidening = -1;
}

void CMainFrame::WidenLeftPane(int more)
{
    // While a button is held on the frame the user may be dragging the pane's edge. A press a
    // child left to the frame whose release the child took (a start page entry) holds nothing.
    if (m_iLeftPaneWidthAtPress >= 0 && QGuiApplication::mouseButtons() == Qt::NoButton)
        m_iLeftPaneWidthAtPress = -1;
    if (!m_pLeftPane || more <= 0 || m_bLeftPaneWidthChosen || m_iLeftPaneWidthAtPress >= 0)
        return;
    if (m_iLeftPaneWidthBeforeWidening < 0)
        m_iLeftPaneWidthBeforeWidening = m_pLeftPane->width();
    resizeDocks({m_pLeftPane}, {m_pLeftPane->width() + more}, Qt::Horizontal);
}

void CMainFrame::GiveBackLeftPaneWidening(int tab)
{
    // Only the selection tab's dialogs widen the pane; the other tabs fit the width before that,
    // and the selection tab widens it again when it shows.
    if (!m_pLeftPane || tab == CDlgLeftTabSelManager::kTabIndex || m_iLeftPaneWidthBeforeWidening < 0)
        return;
    const int before = std::exchange(m_iLeftPaneWidthBeforeWidening, -1);
    if (!m_bLeftPaneWidthChosen && m_pLeftPane->width() > before)
        resizeDocks({m_pLeftPane}, {before}, Qt::Horizontal);
}

int CMainFrame::StoredLeftPaneWidth()
{
    return settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidth"), 0);
}

bool CMainFrame::IsStoredLeftPaneWidthMeasured()
{
    return settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidthMeasured"), 1) != 0;
}

int CMainFrame::LeftPaneStartWidth(bool measureUnmade) const
{
    const int stored = StoredLeftPaneWidth();
    return stored > 0 ? stored : WidestSelectionWidth(measureUnmade);
}

int CMainFrame::WidestSelectionWidth(bool measureUnmade) const
{
    const auto* selection = dynamic_cast<const CDlgLeftTabSelManager*>(m_pLeftTabs->GetTabDialog(CDlgLeftTabSelManager::kTabIndex));
    const int page = selection ? selection->GetWidestDialogWidth(measureUnmade) : 0;
    // The tab control's frame on both sides and the dock's own margin around it.
    const int frame = 2 * (m_pLeftTabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_pLeftTabs) + 2);
    return std::max(int(kLeftPaneWidth), page + frame);
}

bool CMainFrame::CreateToolsPane()
{
    return m_pToolsPane && m_pToolsPane->Create(AppServices().LoadLocalizedString(kIdsToolsPane));
}

// ---- Commands ------------------------------------------------------------------------------

QAction* CMainFrame::GetCommand(int id)
{
    if (QAction* existing = m_Commands.value(id))
        return existing;
    // "New\tCtrl+N": the menu text, then the shortcut.
    const QString text = AppServices().LoadLocalizedString(id);
    const qsizetype tab = text.indexOf(u'\t');
    auto* action = new CCommandAction(tab < 0 ? text : text.left(tab), this, [this, id] { UpdateRibbonCommandState(id); });
    connect(action, &QAction::changed, this, [this, id] { UpdateRibbonCommandState(id); });
    action->setData(id);
    if (tab >= 0)
        action->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    m_Commands.insert(id, action);
    return action;
}

QAction* CMainFrame::FindCommand(int id) const { return m_Commands.value(id); }

bool CMainFrame::RunCommand(int id)
{
    QAction* action = FindCommand(id);
    if (!action)
        return false;
    // A command that has become disabled since it was shown does not run.
    UpdateCommandState(id);
    if (!action->isEnabled() || !HasCommandHandler(action))
        return false;
    QPointer<QAction> guard(action);
    {
        // What the command writes to the profile is saved once, when it has run.
        settings::CSaveBatch batch;
        action->trigger();
    }
    // The check marks show what the command changed at once.
    if (guard)
        UpdateCommandState(id);
    return true;
}

void CMainFrame::DisableCommand(unsigned id)
{
    if (!m_DisabledCommands.contains(id))
        m_DisabledCommands.append(id);
}

void CMainFrame::EnableCommand(unsigned id)
{
    if (id == 0) {
        m_DisabledCommands.clear();
        m_DisabledCommands.squeeze();
        return;
    }
    m_DisabledCommands.removeOne(id);
}

void CMainFrame::UpdatePopupMenuItem(QMenu* menu, QAction* action, const QString& prompt)
{
    if (!menu || !action)
        return;
    const unsigned id = action->data().toUInt();
    if (menu->activeAction() == action)
        SetPromptText(prompt.isEmpty() ? LoadCommandStringPart(int(id), true) : prompt);
    ClearPromptWhenMenuCloses(menu, statusBar());
    action->setEnabled(!IsCommandDisabled(id));
}

void CMainFrame::PostToChildren(QWidget* parent, quint32 message, quintptr wParam, qintptr lParam, bool deep)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        PostWindowMessage(widget, message, wParam, lParam);
        if (deep)
            PostToChildren(widget, message, wParam, lParam, deep);
    }
}

void CMainFrame::PostMessageToDescendants(quint32 message, quintptr wParam, qintptr lParam, bool deep)
{
    PostToChildren(this, message, wParam, lParam, deep);
}

void CMainFrame::SetBatchMode(bool flag)
{
    m_bBatchMode = flag;
    SendMessageToDescendants(this, WM_USER_BATCHMODECHANGE, flag ? 1 : 0, 0);
}

void CMainFrame::SetSelectionFlags(bool batchAvailable, bool batchMode)
{
    m_bBatchAvailable = batchAvailable;
    m_bBatchMode = batchMode;
}

void CMainFrame::RecalcRibbonLayout()
{
    if (m_pRibbon) {
        m_pRibbon->updateGeometry();
        m_pRibbon->update();
    }
    update();
}

// ---- Right-hand views ----------------------------------------------------------------------

void CMainFrame::CreateRightViews()
{
    if (!m_pViews || !m_RightViews.isEmpty())
        return;
    m_RightViews.append(m_pQuorraView);
    m_RightViewMade.append(true);
    for (int index = 1; index < kRightViewCount; ++index) {
        m_RightViews.append(nullptr);
        m_RightViewMade.append(false);
    }
    // The first window shows the start page; the other views wait until they are asked for.
    MakeRightView(kViewStartPage);
}

void CMainFrame::MakeRightView(int index) const
{
    m_RightViewMade[index] = true;
    const RightViewFactory& factory = RightViewFactories()[size_t(index)];
    QWidget* view = factory ? factory(m_pViews) : nullptr;
    // The shell's own views, unless a library brings its own.
    if (!view && index == kViewInfo)
        view = new CRViewInfo(m_pViews);
    if (!view && index == kViewStartPage)
        view = new CRViewStartPage(m_pViews);
    if (!view)
        view = new CRightViewPlaceholder(index, RightViewName(index), m_pViews);
    SetDlgCtrlID(view, kFirstPaneId + index);
    // Left enabled: the stack does not show it, and a new document enables every hidden view
    // anyway.
    m_pViews->addWidget(view);
    m_RightViews[index] = view;
    // What the views made earlier were told since: the style chosen, the project announced.
    if (auto* form = qobject_cast<CFormViewEx*>(view); form && m_iViewsLook >= 0)
        form->SetBackColor(m_iViewsLook);
    if (static_cast<const CRightViewStack*>(m_pViews)->HasHeardNewDocument())
        SendMessageToDescendants(view, WM_USER_NEWDOCUMENT, 0, 0);
}

QWidget* CMainFrame::GetRightView(int index) const
{
    if (index < 0 || index >= m_RightViews.size())
        return nullptr;
    if (!m_RightViewMade[index])
        MakeRightView(index);
    return m_RightViews[index].data();
}

QWidget* CMainFrame::FindMadeRightView(int index) const
{
    return index >= 0 && index < m_RightViews.size() ? m_RightViews[index].data() : nullptr;
}

QWidget* CMainFrame::GetActiveView() const { return m_pViews ? m_pViews->currentWidget() : nullptr; }

QWidget* CMainFrame::ActivateRightView(int index, bool changeContexts)
{
    QWidget* view = index < kRightViewCount ? GetRightView(index) : nullptr;
    if (!view)
        return nullptr;
    m_iActiveRightView = index;
    QWidget* old = GetActiveView();
    if (view == old)
        return view;
    // The shown view carries the first pane id.
    if (old) {
        const int oldId = GetDlgCtrlID(old);
        SetDlgCtrlID(old, GetDlgCtrlID(view));
        SetDlgCtrlID(view, oldId);
        old->setEnabled(false);
    }
    view->setEnabled(true);
    m_pViews->setCurrentWidget(view);
    view->update();
    if (changeContexts)
        SetRightViewContexts(index);
    RecalcRibbonLayout();
    emit RightViewActivated(index);
    return view;
}

CRibbonCategory* CMainFrame::FindContextCategory(int contextId, quintptr data, bool dataMatches) const
{
    if (!m_pRibbon)
        return nullptr;
    for (CRibbonCategory* category : m_pRibbon->GetCategories()) {
        if (category->GetContextID() != contextId)
            continue;
        const bool technical = category->GetData() == kDataTechParamGeneral || category->GetData() == kDataTechParamPM;
        if (dataMatches ? category->GetData() == data : !technical)
            return category;
    }
    return nullptr;
}

void CMainFrame::SetRightViewContexts(int index)
{
    if (!m_pRibbon)
        return;
    switch (index) {
    case 0:
    case kViewStartPage:
        return; // the categories stay as they are
    case kViewLoggedDataChart:
        m_pRibbon->ShowContextCategories(kContextIndSelTools, false);
        m_pRibbon->ShowContextCategories(kContextLoggedDataTools, true);
        if (CRibbonCategory* logged = FindContextCategory(kContextLoggedDataTools, 0, false))
            m_pRibbon->SetActiveCategory(logged);
        return;
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 18: case 19: case 21: case 22: {
        const bool pm = index == 19;
        m_pRibbon->ShowContextCategories(kContextIndSelTools, true);
        if (CRibbonCategory* general = FindContextCategory(kContextIndSelTools, kDataTechParamGeneral, true))
            m_pRibbon->ShowCategory(general, !pm);
        if (CRibbonCategory* pressure = FindContextCategory(kContextIndSelTools, kDataTechParamPM, true))
            m_pRibbon->ShowCategory(pressure, pm);
        if (CRibbonCategory* product = FindContextCategory(kContextIndSelTools, 0, false))
            m_pRibbon->SetActiveCategory(product);
        m_pRibbon->ShowContextCategories(kContextLoggedDataTools, false);
        return;
    }
    default: // 1 to 7, 9, 17
        m_pRibbon->ShowContextCategories(kContextIndSelTools, false);
        m_pRibbon->ShowContextCategories(kContextLoggedDataTools, false);
        return;
    }
}

// ---- Parts ---------------------------------------------------------------------------------

QLabel* CMainFrame::GetStatusPane(int index) const
{
    return index >= 1 && index <= m_StatusPanes.size() ? m_StatusPanes[index - 1] : nullptr;
}

QString CMainFrame::GetPromptText() const { return statusBar()->currentMessage(); }

void CMainFrame::SetPromptText(const QString& text) { statusBar()->showMessage(text); }

// ---- Window messages -----------------------------------------------------------------------

void CMainFrame::ArmAutoSaveTimer()
{
    m_AutoSaveTimer.start(kAutoSavePeriodMs);
    m_nAutoSaveTimer = kAutoSaveTimerId;
}

bool CMainFrame::IsAutoSaveTimerActive() const { return m_AutoSaveTimer.isActive(); }

void CMainFrame::OnTimer(int id)
{
    if (m_nAutoSaveTimer == 0 || id != m_nAutoSaveTimer)
        return;
    ArmAutoSaveTimer();
    if (m_pDoc)
        m_pDoc->AutoSave();
}

void CMainFrame::OnQueryEndSession()
{
    m_bSessionEnding = true;
    if (m_pDoc)
        m_pDoc->QuerySaveModified();
}

void CMainFrame::OnEndSession(bool ending)
{
    (void)ending;
    if (m_pDoc)
        m_pDoc->QuerySaveModified();
}

bool CMainFrame::event(QEvent* e)
{
    if (CWindowMessage* message = AsWindowMessage(e)) {
        if (OnFrameMessage(message))
            return true;
        switch (message->Message()) {
        case WM_COMMAND:
            RunCommand(int(message->WParam()));
            return true;
        case WM_USER_DOC_RESERVED:
            message->Result = 0;
            return true;
        case WM_USER_OPENPROJECTPATH:
            if (m_pDoc) {
                const auto path = std::static_pointer_cast<QString>(message->Payload());
                m_pDoc->OpenProjectPath(path ? *path : QString(), message->WParam() == 0);
            }
            return true;
        default:
            break;
        }
    }
    // Activation gives the focus back only after the event: then it is known whether any was.
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { FocusActiveViewIfNone(); });
    // The window's own record of its focus: Qt forgets it when that control was hidden meanwhile.
    if (e->type() == QEvent::WindowDeactivate) {
        m_pFocusWhenLeft = focusWidget();
        m_bFocusClickedSinceLeft = false;
    }
    // The pane's separator belongs to the frame: a press and release on it that changed the
    // pane's width was the user's drag.
    if (m_pLeftPane && e->type() == QEvent::MouseButtonPress)
        m_iLeftPaneWidthAtPress = m_pLeftPane->width();
    if (m_pLeftPane && e->type() == QEvent::MouseButtonRelease) {
        if (m_iLeftPaneWidthAtPress >= 0 && m_pLeftPane->width() != m_iLeftPaneWidthAtPress)
            m_bLeftPaneWidthChosen = true;
        m_iLeftPaneWidthAtPress = -1;
    }
    return QMainWindow::event(e);
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    // Only Cancel in the save question keeps the program running.
    if (m_pDoc && !m_pDoc->QuerySaveModified()) {
        e->ignore();
        return;
    }
    // What closing writes is saved together.
    settings::CSaveBatch batch;
    if (m_pDoc)
        m_pDoc->OnCloseDocument();
    int width = m_pLeftPane ? m_pLeftPane->width() : 0;
    // A widening for the shown selection is not the pane's width for the next start.
    if (m_iLeftPaneWidthBeforeWidening >= 0 && !m_bLeftPaneWidthChosen)
        width = m_iLeftPaneWidthBeforeWidening;
    // Closed before the dialogs were measured: the widths known without making a dialog are
    // kept, and the next start measures the rest once its window is painted.
    const bool unmeasured = m_bLeftPaneFitPending && !m_bLeftPaneWidthChosen;
    if (unmeasured)
        width = std::max(width, WidestSelectionWidth(false));
    m_bLeftPaneFitPending = false;
    if (m_pLeftPane && width != StoredLeftPaneWidth())
        settings::WriteProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidth"), width);
    if (m_pLeftPane && unmeasured != !IsStoredLeftPaneWidthMeasured())
        settings::WriteProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidthMeasured"), unmeasured ? 0 : 1);
    if (m_bLeftPaneWidthChosen)
        settings::WriteProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidthChosen"), 1);
    m_AutoSaveTimer.stop();
    m_nAutoSaveTimer = 0;
    QMainWindow::closeEvent(e);
}

void CMainFrame::resizeEvent(QResizeEvent* e)
{
    // The tools pane keeps its height while the frame is sized, within the new frame.
    if (m_pToolsPane)
        m_pToolsPane->SetFrameSizing(true);
    QMainWindow::resizeEvent(e);
    if (m_pToolsPane) {
        m_pToolsPane->SetFrameSizing(false);
        m_pToolsPane->OnFrameSizing(0, geometry());
    }
    SendMessageToDescendants(this, WM_USER_FRAMESIZED, 0, 0);
}
