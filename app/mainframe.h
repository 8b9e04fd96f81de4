#pragma once
// The single top-level window of Tarvello: the ribbon on top, the status bar with the prompt pane
// and the three key panes, the left pane "Control panel" with the left tabs, and the right-hand
// area that shows one of 23 views at a time. It owns the ten-minute autosave timer, the list of
// commands that context menus show disabled, and the command registry: one QAction per command
// id, shared by the ribbon, the menus and the keyboard shortcuts.
//
// Invariant: once CreateRightViews has run there are exactly kRightViewCount view slots; a view is
// made once, the first time it is asked for (the start page with the slots), and stays until the
// frame goes; exactly one is shown. The frame decides whether the
// program may close: only Cancel in the document's save question keeps it open. GUI thread only.

#include "app/lefttabctrl.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "selection/indselpipes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>

class CDB_Pipe;
class CToolsDockablePane;
class CDS_WaterCharacteristic;
class CMFCRibbonBarEx;
class CMainFrame;
class CUnitDatabase;
class CMFCRibbonComboBoxEx;
class CMFCRibbonEditEx;
class CMFCRibbonGalleryEx;
class CQuorraDoc;
class CQuorraView;
class CRibbonBaseElement;
class CRibbonCategory;
class CRibbonCheckBox;
class CRibbonComboBox;
class CRibbonEdit;
class CRibbonLabel;
class CRibbonPanel;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSessionManager;
class QStackedWidget;
class QTabWidget;
class CTable;

// WM_COMMAND (platform/ui/winmessage.h): posted or sent to the frame, it triggers that command.
// WM_USER + 1802: accepted by the document with result 0, no effect.
constexpr quint32 WM_USER_DOC_RESERVED = 2826;
// WM_USER + 1843: batch mode changed; wParam 1 on, 0 off.
constexpr quint32 WM_USER_BATCHMODECHANGE = 2867;
// WM_USER + 1848: the frame was resized; both parameters 0.
constexpr quint32 WM_USER_FRAMESIZED = 2872;
// WM_USER + 1853: open a project file; wParam 0 clears the project's modified flag first; the
// payload is the path (a QString).
constexpr quint32 WM_USER_OPENPROJECTPATH = 2877;

// WM_USER + 1792 ... 1854: the application-wide notifications (what each carries is told where
// the frame handles it, in mainframe_notify.cpp); 2816, 2817 and 2818 are in ui/ctrlmessages.h.
constexpr quint32 WM_USER_TECHPARCHANGE = 2819;
constexpr quint32 WM_USER_PIPECHANGE = 2820;
constexpr quint32 WM_USER_DISPLAYDOCUMENTATION = 2828;
constexpr quint32 WM_USER_STARTUPDATER = 2829;
constexpr quint32 WM_USER_PROJECTREFCHANGE = 2836;
constexpr quint32 WM_USER_HIDDENPRODUCTSCHANGE = 2842;
constexpr quint32 WM_USER_DIVERSITYFACTORCLOSED = 2864;
constexpr quint32 WM_USER_PRINTDIALOGCLOSED = 2865;
constexpr quint32 WM_USER_PMPREFCHANGE = 2873;
constexpr quint32 WM_USER_SHOWTEXTMESSAGE = 2874;
// Payload: the workbook's path (a QString).
constexpr quint32 WM_USER_EXPORTSELPRODTO = 2878;
// The standard print command and the print preview's close command.
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_PREVIEW_CLOSE = 0xE300;

// What a command launcher gets: the command, the frame, and for the default-units command the
// copy of the unit table the dialog edits (null for every other command).
struct SCommandCall {
    int id = 0;
    CMainFrame* frame = nullptr;
    CUnitDatabase* units = nullptr;
};
// Runs the dialog or operation of a library above the shell for a command; returns the dialog's
// answer (IDOK when it was accepted).
using CommandLauncher = std::function<int(const SCommandCall& call)>;
// The libraries register the launchers of their commands at start-up; a later registration
// replaces an earlier one. Only ids of the launcher table count (others are ignored). A command
// whose launcher is not registered is disabled where its state rule allows; run anyway, it says
// that the function is not available in this version and answers IDCANCEL.
void RegisterCommandLauncher(int id, CommandLauncher launcher);
// True when the id is in the launcher table; true when its launcher is registered.
bool IsLauncherCommand(int id);
bool IsLauncherRegistered(int id);
// The name the user knows the command by (its ribbon text); empty when it has none.
QString LauncherCommandName(int id);
// The name the user knows a command by, from the text of its button or ribbon entry: without
// accelerator marks, shortcut, and a trailing colon or ellipsis.
QString CommandName(const QString& text);
// Tells the user that a function whose window this version lacks is not available: the
// function's visible name (a command's text) in text 23865, or text 23866 when it has none.
// Never a name of the code. Answers the box's button (IDOK).
int ShowNotInThisVersion(const QString& name);
// The frame's modeless windows: the print window (template 391) and the diversity-factor window
// (template 2049). The factory makes the window with the frame as parent; null means it could
// not be created. Without a factory the command says it is not available in this version.
using ModelessWindowFactory = std::function<QWidget*(QWidget* parent)>;
void RegisterModelessWindow(int templateId, ModelessWindowFactory factory);

// What the frame asks of the windows of the libraries above it.
class CSelProdExporter {
public:
    virtual ~CSelProdExporter() = default;
    // Exports the selected products as a workbook; an empty path asks for the file.
    virtual void ExportXlsx(const QString& path) = 0;
};
class CPrintSelector {
public:
    virtual ~CPrintSelector() = default;
    // Prints what the print window has chosen (what 0).
    virtual void PrintSelection(int what) = 0;
};

// A command's state as the rules give it: enabled, and a check or radio mark when it has one.
struct SCommandState {
    bool enabled = false;
    // -1 no mark, else 0 or 1.
    int checked = -1;
    // True when the rule leaves the state as it is.
    bool unchanged = false;
};
// A date of the measurement period as the project's measurements carry it: days since
// 30 December 1899 (the fraction is the time of day) and whether the date is valid.
struct SMeasurementDate {
    double dDays = 0;
    bool bValid = true;
};
// The earliest and latest measurement date found in a project table (the network PIPING_TAB or
// the quick measurements QUICKMEAS_TAB); false, dates untouched, when it holds none.
using MeasurementDateRangeFn = std::function<bool(CTable* pTable, SMeasurementDate& earliest, SMeasurementDate& latest)>;
// The instrument exchange registers its two range finders at start-up; until then no project
// has measurement dates. An empty function removes one.
void RegisterMeasurementDateRanges(MeasurementDateRangeFn network, MeasurementDateRangeFn quick);

// The user guide "<documents>/Tarvello/Help/<language in use>/Tarvello User Guide.pdf", else the
// same in "en"; empty when neither is a readable file.
QString GetUserGuidePath();

// Makes the widget of a right-hand view, a child of the given parent.
using RightViewFactory = std::function<QWidget*(QWidget* parent)>;
// The higher libraries register the view of a right-hand index (1 to 22) before the frame
// creates its views; a later registration replaces an earlier one. Other indices are ignored.
void RegisterRightView(int index, RightViewFactory factory);

// Text of the form description, line break, tooltip: with first true the part before the last
// line break, else the part after it (a CR LF break counts as one); the whole text without line
// break; empty for id 0.
QString LoadCommandStringPart(int stringId, bool first);
// True when something is connected to the command action's trigger.
bool HasCommandHandler(const QAction* action);
// True for a button that only opens its sub-items ("Export data", "Import data"): it has no
// handler and is enabled all the same.
bool IsMenuButtonCommand(int id);

class CMainFrame : public QMainWindow, public IIndSelPipes {
    Q_OBJECT
public:
    static constexpr int kRightViewCount = 23;
    static constexpr int kAutoSaveTimerId = 4096;
    static constexpr int kAutoSavePeriodMs = 600000;
    // The left pane's narrowest start width; the widest selection dialog may ask for more, and
    // the width the pane was left at is kept in the profile ("Workspace", "LeftPaneWidth"), with
    // "LeftPaneWidthChosen" 1 once the user dragged it.
    static constexpr int kLeftPaneWidth = 275;
    // Ribbon contexts and the data of the technical-parameter categories.
    static constexpr int kContextIndSelTools = 9915;
    static constexpr int kDataTechParamGeneral = 9916;
    static constexpr int kDataTechParamPM = 9917;
    static constexpr int kContextLoggedDataTools = 9918;
    // Right views by index (the start page and the chart among them).
    static constexpr int kViewInfo = 1;
    static constexpr int kViewLoggedDataChart = 8;
    static constexpr int kViewSelectedProducts = 9;
    static constexpr int kViewStartPage = 20;
    // The ribbon's categories in the order they are built.
    enum ERibbonCategory : int {
        CategoryHome, CategoryProject, CategoryTools, CategoryCommunication, CategoryProduct,
        CategoryTechParamPM, CategoryTechParamGeneral, CategoryLoggedData, CategoryCount
    };
    // Where the quick-access commands are kept: a 16-bit count, then each command id as 32 bits,
    // little-endian (so bytes 2 and 3 hold the low half of the first command).
    static constexpr const char* kRibbonWorkspaceSection = "Workspace\\MFCRibbonBar-59398";
    static constexpr const char* kQuickAccessValue = "QuickAccessToolbarCommands";
    static constexpr int kDefaultApplicationLook = 215;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the frame's contents (ribbon, status bar, left pane, views area, autosave timer).
    // False when a part could not be made; the frame is then not to be shown.
    bool OnCreate();
    // The document the frame closes with and saves through; not owned.
    void SetDocument(CQuorraDoc* pDoc) { m_pDoc = pDoc; }
    CQuorraDoc* GetDocument() const { return m_pDoc; }

    // ---- Commands -----------------------------------------------------------------------
    // The action of a command id, made on first asking (text from the id's string, up to a tab);
    // every action is added to the frame so that its shortcut works anywhere in the window.
    QAction* GetCommand(int id);
    // Null for an id never asked for.
    QAction* FindCommand(int id) const;
    // Triggers the command's action when it exists and is enabled; false otherwise.
    bool RunCommand(int id);
    // Appends the id unless listed; EnableCommand(0) empties the list, another id removes its
    // first occurrence.
    void DisableCommand(unsigned id);
    void EnableCommand(unsigned id);
    bool IsCommandDisabled(unsigned id) const { return m_DisabledCommands.contains(id); }
    // What a context menu calls for each of its commands (the action's data is its command id):
    // enabled exactly when not in the disabled list; the item under the cursor (the menu's active
    // action) puts the prompt, or the first part of the command's string, into status pane 0.
    // Nothing without menu or action.
    void UpdatePopupMenuItem(QMenu* menu, QAction* action, const QString& prompt);
    // Posts the message to every child widget in z-order (bottom first); deep descends into a
    // child's children right after posting to it.
    void PostMessageToDescendants(quint32 message, quintptr wParam, qintptr lParam, bool deep);
    // Stores the flag and sends 2867 to the main window and all its descendants.
    void SetBatchMode(bool flag);
    bool IsBatchMode() const { return m_bBatchMode; }
    void SetSelectionFlags(bool batchAvailable, bool batchMode);
    bool IsBatchSelectionAvailable() const { return m_bBatchAvailable; }
    void EnablePipeSeriesCombo(bool flag) { m_bPipeSeriesComboEnabled = flag; }
    void EnablePipeSizeCombo(bool flag) { m_bPipeSizeComboEnabled = flag; }
    bool IsPipeSeriesComboEnabled() const { return m_bPipeSeriesComboEnabled; }
    bool IsPipeSizeComboEnabled() const { return m_bPipeSizeComboEnabled; }
    // Has the ribbon recompute its layout and the frame redraw.
    void RecalcRibbonLayout();
    // The style command read at construction (profile "Workspace", "ApplicationLook", 215).
    int GetApplicationLook() const { return m_nApplicationLook; }

    // ---- Ribbon ---------------------------------------------------------------------------
    // Builds the ribbon's application button and menu, categories, style menu and quick-access
    // toolbar once; "Pressure maintenance" only with shared image list 15, the "Tests" panel
    // only with the command-line switch "test". A category's panels and elements are made when
    // first needed (Home at once): its command ids are tracked from the start, and making it
    // writes the project's values into its elements.
    void BuildRibbon();
    // The tips text of the id: after its last line break the tooltip, before it the
    // description; without line break the tooltip alone and no description.
    static void SetElementTips(CRibbonBaseElement* element, int textId);
    static void SetPanelTips(CRibbonPanel* panel, int textId);
    CRibbonCategory* GetRibbonCategory(int which) const;
    // Every command id the ribbon sends (elements, sub-items, launch buttons), in table order.
    QList<int> GetRibbonCommandIds() const { return m_RibbonCommands; }
    // Every panel in table order (every category made first).
    QList<CRibbonPanel*> GetRibbonPanels() const;
    // The elements the frame reads and fills later, by command id, their category made first;
    // null for another id.
    CMFCRibbonEditEx* GetRibbonValueEdit(int id) const;
    CMFCRibbonComboBoxEx* GetRibbonKeyedCombo(int id) const;
    CRibbonCheckBox* GetRibbonCheckBox(int id) const;
    CRibbonEdit* GetRibbonPeriodEdit(int id) const;
    CRibbonComboBox* GetRibbonRedundancyCombo() const;
    CMFCRibbonGalleryEx* GetRibbonProductGallery() const;
    CRibbonLabel* GetRibbonProjectFluidLabel() const;
    CRibbonLabel* GetRibbonDefaultFluidLabel() const;
    // The value edit while its category is made; null before, and nothing is made.
    CMFCRibbonEditEx* GetMadeRibbonValueEdit(int id) const { return m_ValueEdits.value(id); }
    // The application types the ribbon offers, in its order.
    static constexpr int kApplicationTypes[] = {1, 2, 4};
    // Gives every ribbon element of the command its action's state: disabled while the command
    // has no action, no handler or a disabled action; checked as the action is.
    void UpdateRibbonCommandState(int id);

    // ---- Ribbon values: what the project, the catalogue and the user pipes hold ------------
    // Home combo 9061: the available, not deleted, not hidden series of the user pipe database
    // that hold a pipe, by display name (case counts); the project's default selected, else 0.
    void FillDefaultPipeSeriesCombo();
    // 9032 takes the items, keys and selected index of 9061 (nothing while 9061 is empty).
    void CopyPipeSeriesToIndSel();
    // 9033: "** All Sizes **" (empty key) first, then the selectable pipes of the series chosen
    // in 9032 by inner diameter (of equal ones the later in the series first); item 0 selected.
    void FillIndSelPipeSizes();
    // Selects the series in 9032 (the first item when null or not listed), then the sizes.
    void SelectIndSelPipeSeries(CTable* pSeries);
    // Selects the pipe in 9033 (null: "** All Sizes **"); the index selected, -1 with the
    // selection unchanged when the pipe is not listed (or without combo).
    int SelectIndSelPipeSize(CDB_Pipe* pPipe);
    // The series and the pipe chosen in 9032 and 9033, from the user pipe database; null when
    // nothing (or "** All Sizes **") is chosen.
    CTable* GetIndSelPipeSeries() const override;
    CDB_Pipe* GetIndSelPipeSize() const override;
    // 9061, 9032 and 9033 from the project's default series, as after a new or opened project.
    void UpdateRibbonPipeSeries();
    // The six Home edits 9005-9010 from the project's technical parameters.
    void UpdateRibbonHomeTechParams();
    // The project edits 9019 (fluid temperature) and 9069 (default DT) from PROJ_WC.
    void UpdateRibbonProjectFluid();
    // The product context's fluid label, 9035, 9919-9924, 9070, 9926 and 9927 from PARAM_WC and
    // the technical parameters.
    void UpdateRibbonTechParams();
    // The fluid's name, with its detail after "; " when asked and not empty.
    static QString FluidLabelText(const CDS_WaterCharacteristic* pWC, bool withDetail);
    // True when the temperature (degC) suits the fluid: refused below -273.15 silently, at or
    // below the freezing point (21472) and above the additive's table (21470); the messages
    // only when asked, the focus then back in the edit. The fluid is not changed.
    bool CheckFluidTemperature(CDS_WaterCharacteristic* pWC, CMFCRibbonEditEx* pEdit, double temperature, bool showMessages);
    // Application type 1 heating, 2 cooling, 4 solar: selected in 9120 and stored, PARAM_WC at
    // the type's default supply temperature kept within the fluid's limits, 9035 refreshed.
    void SetApplicationType(int type);
    bool IsFreezeCalculationChecked() const;
    // Selects the category (among the first twelve gallery items) and shows its result view;
    // nothing for a category the gallery does not offer.
    void SelectProductCategory(int category);
    // The project's measurement dates as the chosen period (edits 9056 and 9057 emptied); true
    // when it holds any.
    bool InitMeasurementDateRange();
    bool IsMeasurementDatesAvailable() const { return m_bMeasurementDates; }
    SMeasurementDate GetMeasurementEarliest() const { return m_MeasEarliest; }
    SMeasurementDate GetMeasurementLatest() const { return m_MeasLatest; }
    SMeasurementDate GetMeasurementPeriodStart() const { return m_MeasPeriodStart; }
    SMeasurementDate GetMeasurementPeriodEnd() const { return m_MeasPeriodEnd; }
    void SetMeasurementPeriod(const SMeasurementDate& start, const SMeasurementDate& end)
    {
        m_MeasPeriodStart = start;
        m_MeasPeriodEnd = end;
    }

    // ---- Ribbon lists, language and user guide --------------------------------------------
    // Gallery 9030: the product categories the regional switches offer, in three captioned
    // groups, icons from shared image list 13; nothing without it.
    void FillProductGallery();
    // The units of the quantity in table order (item data the quantity), the user's selected.
    void FillUnitCombo(CRibbonComboBox* pCombo, int quantity);
    // LANG_TAB by the number of the first ID (item data the entry); the language in use
    // selected (case ignored, the last match), else item 0.
    void FillLanguageCombo(CRibbonComboBox* pCombo);
    // PMREDUNDANCY_TAB's entries (item data the entry), item 0 selected.
    void FillRedundancyCombo(CRibbonComboBox* pCombo);
    // Command 9011: another language becomes the chosen one; after Yes to 23119 the program
    // restarts and this window closes.
    void OnLanguageChange();
    // Command 9054: opens the user guide (22216 when it has gone, 22215 when it cannot open).
    void OnUserManual();
    // How the program starts its new copy (tests install their own; empty: RestartApplication).
    void SetRestartFunction(std::function<bool()> restart) { m_Restart = std::move(restart); }

    // ---- Right-hand views ---------------------------------------------------------------
    // Index 0 becomes the template's view, indices 1 to 22 get the registered views (where none
    // is registered, the shell's own information view and start page, else a placeholder naming
    // the view); all hidden. Runs once. The start page is made here; every other view when it is
    // first asked for (GetRightView, ActivateRightView, GetExistingRightView), and a view made
    // after a project was announced is told of it then, as the others were.
    void CreateRightViews();
    // The view of the index, shown; null for an index outside 0..22 or not yet created (nothing
    // changes then). The shown view: returned, nothing else happens. Otherwise the views switch
    // and the ribbon's context categories follow the index (unless changeContexts is false).
    QWidget* ActivateRightView(int index, bool changeContexts = true);
    // The index of the last activation, -1 before the first.
    int GetActiveRightViewIndex() const { return m_iActiveRightView; }
    int GetRightViewCount() const { return int(m_RightViews.size()); }
    // The view of the index, made when it is not yet; null outside 0..22 or before
    // CreateRightViews.
    QWidget* GetRightView(int index) const;
    // The view of the index when it has been made already; null otherwise (nothing is made).
    QWidget* FindMadeRightView(int index) const;
    // The shown view (the template's view before the first activation).
    QWidget* GetActiveView() const;
    CQuorraView* GetQuorraView() const { return m_pQuorraView; }

    // ---- Frame commands (mainframe_commands.cpp) ------------------------------------------
    // Connects every frame command of the command table to its handler; runs once, at
    // construction.
    void ConnectFrameCommands();
    // The circuit-calculation mode flag (set from the project on each new or opened project).
    bool IsHMCalcMode() const { return m_bHMCalcMode; }
    // The frame's circuit-calculation mode, told to the application services too (a module
    // paste reads it there).
    void SetHMCalcModeFlag(bool mode);
    // The modeless print and diversity-factor windows; null while closed.
    QWidget* GetPrintWindow() const { return m_pPrintWindow; }
    QWidget* GetDiversityFactorWindow() const { return m_pDiversityWindow; }
    // Command 320: the diversity-factor window made when missing, shown and focused.
    void OpenDiversityFactorDialog();
    // The right view of the index when it is a real view (not the placeholder of a view not
    // there yet); else null.
    QWidget* GetExistingRightView(int index) const;

    // ---- Calculation, fluid, technical-parameter and pressure-maintenance commands
    // (mainframe_calccmds.cpp; what they send is told in app/calccmds.h) ---------------------
    // 9064: off clears the frame's flag only; on asks, converts and computes as the project
    // needs, then sets the flag and the project's stored mode. The tree follows a switch.
    void OnToggleCircuitCalculationMode();
    // 9020: unfreezing recomputes in the mode and refreshes the selected-products pages.
    void OnToggleFreezeCalculation();
    // The six technical-parameter edits; which 0 the Home edit changed, 1 the context edit.
    // Both edits, the project's value and the profile ("DialogTechParam") follow; then 2819.
    void OnSizeAboveChanged(int which);
    void OnSizeBelowChanged(int which);
    void OnPipeTargetDpChanged(int which);
    void OnPipeMaxDpChanged(int which);
    void OnPipeTargetVelocityChanged(int which);
    void OnPipeMaxVelocityChanged(int which);

    // ---- Command states (mainframe_cmdstates.cpp) ----------------------------------------
    // The rule of the command, evaluated now: enabled without rule when the command has a
    // handler, disabled without handler.
    SCommandState GetCommandState(int id) const;
    // Applies the rule's state to the command's action (and so to the ribbon and menus).
    void UpdateCommandState(int id);
    // Every command the frame knows, as the idle pass does.
    void UpdateCommandStates();

    // ---- Notifications (mainframe_notify.cpp) --------------------------------------------
    // The frame's handling of an application-wide notification; false for another message.
    bool OnFrameMessage(CWindowMessage* message);
    // 2817: bit 1 the project fluid, bit 2 the individual-selection fluid; always a relayout.
    void OnFluidChange(int mask);
    // 2818: the ribbon, the mode and freeze flags and the views follow the new project.
    void OnNewDocument();
    // 2819, 2820, 2836: see mainframe_notify.cpp.
    void OnTechParamChange();
    void OnPipeChange(quintptr wParam);
    void OnProjectRefChange();
    // 2864, 2865: the window is destroyed and forgotten; nothing when it does not exist.
    void OnDiversityFactorClosed();
    void OnPrintDialogClosed();
    // 2874: the text of the id in a box of the style; the button pressed.
    int OnShowTextMessage(int textId, int style);
    // 2878: the selected-products view exports to the path.
    void OnExportSelectedProductsTo(const QString& path);
    // The same as the updater command: "*Auto" once when an automatic update is pending, else
    // the plain start; nothing without updater folder outside portable mode (false then). An
    // updater that is not installed is said so (23844).
    bool OnStartUpdater();

    // ---- Parts ----------------------------------------------------------------------------
    CMFCRibbonBarEx* GetRibbonBar() const { return m_pRibbon; }
    QDockWidget* GetLeftPane() const { return m_pLeftPane; }
    // Widens the left pane by more pixels (as far as the window allows), so that a selection
    // dialog is shown whole; nothing once the user has dragged the pane to a width of their own.
    void WidenLeftPane(int more);
    // Another tab than the selection shown: the pane goes back to its width before the shown
    // selection widened it (none when the user chose a width).
    void GiveBackLeftPaneWidening(int tab);
    bool IsLeftPaneWidthChosen() const { return m_bLeftPaneWidthChosen; }
    // The first start's pane is yet to be widened to the widest selection dialog.
    bool IsLeftPaneFitPending() const { return m_bLeftPaneFitPending; }
    // The left tabs' control inside the left pane.
    CDlgLTtabctrl* GetLeftTabCtrl() const { return m_pLeftTabs; }
    // The bottom tools pane; it exists with the frame, its window once CreateToolsPane ran.
    CToolsDockablePane* GetToolsPane() const { return m_pToolsPane; }
    // Makes the tools pane's window "Hydronic calculation output" (id 318, 600 x 200, docked at
    // the bottom, dockable at the top or bottom only); false when it could not be made (or was
    // made already).
    bool CreateToolsPane();
    QLabel* GetStatusPane(int index) const;
    // The keyboard focus to the next part of the window (ribbon, left pane, shown view, round),
    // as F6 and Ctrl+Tab move it; back with forward false. A part not shown is passed over.
    void FocusNextPane(bool forward);
    // The text of status pane 0 (the prompt pane).
    QString GetPromptText() const;
    void SetPromptText(const QString& text);

    // ---- Window messages ----------------------------------------------------------------
    // A tick of timer id: re-arms the autosave timer and writes the document's autosave copy
    // when the id is the stored autosave timer id; any other id does nothing.
    void OnTimer(int id);
    // The id the autosave timer was set with; 0 when none.
    int GetAutoSaveTimerId() const { return m_nAutoSaveTimer; }
    bool IsAutoSaveTimerActive() const;
    // Logout and shutdown: the save question, agreeing to end the session whatever the answer;
    // when the session ends, the question once more (it asks only while changes are unsaved).
    void OnQueryEndSession();
    void OnEndSession(bool ending);

signals:
    // Emitted after a view switch with the new index.
    void RightViewActivated(int index);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The keys of FocusNextPane, bound once.
    void CreatePaneKeys();
    // What a part takes the focus on: 0 the ribbon's tabs, 1 the left pane's tabs, 2 the shown
    // view's control that had the focus last (else its first control, else the view); null when
    // the part is not shown.
    QWidget* PaneFocusTarget(int pane) const;
    // The window, become active for the first time or with no focus of its own, gives it to the
    // shown view; become active again, it gives the focus back to the control that had it when
    // the window was left, where Qt gave it to another.
    void FocusActiveViewIfNone();
    // Builds the ribbon's tables of rows into the frame.
    struct SRibbonBuilder;
    // Makes the panels and elements of category which from its rows [first, last).
    void MakeRibbonCategory(int which, int first, int last, int maxSizeShift);
    // Writes what the project holds into the elements of a category just made.
    void RefreshRibbonCategoryValues(int which);
    // The edits of the technical parameters of the selection contexts (not the fluid label).
    void UpdateRibbonTechParamEdits();
    // Selects the project type and the application type the technical parameters hold.
    void SelectRibbonProjectType();
    void SelectRibbonApplicationType();
    void SetDefaultFluidLabelText(const QString& text);
    // Makes the category the kept element without id lives in.
    void MakeRibbonCategoryAt(int which) const;
    // Makes the category holding the element with the id, when it waits.
    void MakeRibbonCategoryOf(int id) const;
    void UpdateRibbonCommandStates();
    void ConnectRibbonListCommands();
    void StoreQuickAccessCommands() const;
    void CreateStatusBar();
    bool CreateLeftPane();
    // Makes the right view of the index in its slot, hidden, as CreateRightViews made them all.
    void MakeRightView(int index) const;
    // The width the left pane starts with: the one stored, else one that shows every control of
    // the widest selection dialog (at least kLeftPaneWidth); with measureUnmade false only the
    // dialogs that tell their width without being made count.
    int LeftPaneStartWidth(bool measureUnmade) const;
    // The width that shows every control of the widest selection dialog (at least
    // kLeftPaneWidth), whatever the profile remembers; measureUnmade as above.
    int WidestSelectionWidth(bool measureUnmade) const;
    // The pane width (pixels) the profile remembers; 0 when none.
    static int StoredLeftPaneWidth();
    // False when the remembered width was stored before every selection dialog was measured
    // ("Workspace", "LeftPaneWidthMeasured" 0): the start measures them again.
    static bool IsStoredLeftPaneWidthMeasured();
    // Once the first window is on the screen: the pane widens to the widest selection dialog,
    // measured then (the first start only; later ones remember the width).
    void FitLeftPaneToSelectionDialogs();
    // Measures the next unmeasured selection dialog, one a turn of the event loop so that the
    // window answers the user meanwhile; the result views those dialogs ask for are made first,
    // one a turn too. The pane is fitted when none is left.
    void MeasureSelectionDialogsOneATurn();
    void SetRightViewContexts(int index);
    CRibbonCategory* FindContextCategory(int contextId, quintptr data, bool dataMatches) const;
    void ArmAutoSaveTimer();
    void PostToChildren(QWidget* parent, quint32 message, quintptr wParam, qintptr lParam, bool deep);
    // Command handlers (mainframe_commands.cpp).
    void OnApplicationLook(int id);
    void ShowModelessWindow(int templateId, QPointer<QWidget>& window);
    int RunLauncher(int id, CUnitDatabase* units = nullptr);
    void OnExit();
    void OnStartPage();
    void OnDefaultUnits();
    void OnUnitCombo(int id);
    void OnExportUserPipes();
    void OnImportUserPipes();
    void OnDefaultPipeSeries();
    void OnToggleAutoSave();
    void OnToggleMaintainFiles();
    void OnProjectName();
    void OnChoosePeriod();
    void OnInstrumentWizard(int id);
    void OnIndSelPipeCombo(int id);
    void OnBatch();
    void OnViewCommand(int viewIndex, int viewCommand);
    // Calculation and fluid commands (mainframe_calccmds.cpp).
    void ConnectCalcCommands();
    void OnCheckCircuits();
    void OnProjectType();
    void OnFluidDialog(bool selection);
    void OnFluidTemperature(bool selection);
    void OnDefaultDT(bool selection);
    void OnToggleKordelCompatibility();
    void OnPMPreference(int pref);
    void OnRedundancy();
    void OnPMPrefsDialog();
    void OnMaxInParallel(int id);
    void RefreshProjectTree();
    void UpdateDiversityFactorState();
    SCommandState GetPMCommandState(int pref) const;

    CQuorraDoc* m_pDoc = nullptr;
    CMFCRibbonBarEx* m_pRibbon = nullptr;
    QList<CRibbonCategory*> m_RibbonCategories;
    QHash<int, CMFCRibbonEditEx*> m_ValueEdits;
    QHash<int, CMFCRibbonComboBoxEx*> m_KeyedCombos;
    QHash<int, CRibbonCheckBox*> m_CheckBoxes;
    QHash<int, CRibbonEdit*> m_PeriodEdits;
    CRibbonComboBox* m_pRedundancyCombo = nullptr;
    CMFCRibbonGalleryEx* m_pProductGallery = nullptr;
    CRibbonLabel* m_pProjectFluidLabel = nullptr;
    CRibbonLabel* m_pDefaultFluidLabel = nullptr;
    // What the default fluid label shows, kept while the label is not made.
    QString m_strDefaultFluidText;
    // Every command id the ribbon sends, for the state updates.
    QList<int> m_RibbonCommands;
    int m_nApplicationLook = kDefaultApplicationLook;
    QDockWidget* m_pLeftPane = nullptr;
    // The user dragged the left pane (now or at an earlier start): its width is theirs.
    bool m_bLeftPaneWidthChosen = false;
    // The shown view was given the focus at the window's first activation.
    bool m_bStartFocusGiven = false;
    // The window's control with the focus when another window (a dialog) became active.
    QPointer<QWidget> m_pFocusWhenLeft;
    // A click gave a control of the window the focus since then: the user chose it.
    bool m_bFocusClickedSinceLeft = false;
    int m_iLeftPaneWidthAtPress = -1;
    // The pane's width before WidenLeftPane widened it for the shown selection; -1 when it did not.
    int m_iLeftPaneWidthBeforeWidening = -1;
    // No width was stored: the selection dialogs are yet to be measured (after the first paint).
    bool m_bLeftPaneFitPending = false;
    CDlgLTtabctrl* m_pLeftTabs = nullptr;
    CToolsDockablePane* m_pToolsPane = nullptr;
    QStackedWidget* m_pViews = nullptr;
    CQuorraView* m_pQuorraView = nullptr;
    // Made on first use: a const lookup may make the view it is asked for.
    mutable QList<QPointer<QWidget>> m_RightViews;
    mutable QList<bool> m_RightViewMade;
    // The visual style last given to the made form views; -1 while none was.
    int m_iViewsLook = -1;
    QList<QLabel*> m_StatusPanes;
    QHash<int, QAction*> m_Commands;
    QList<unsigned> m_DisabledCommands;
    QTimer m_AutoSaveTimer;
    int m_nAutoSaveTimer = 0;
    int m_iActiveRightView = -1;
    bool m_bPipeSeriesComboEnabled = true;
    bool m_bPipeSizeComboEnabled = true;
    bool m_bBatchAvailable = true;
    bool m_bBatchMode = false;
    bool m_bSessionEnding = false;
    bool m_bHMCalcMode = false;
    QPointer<QWidget> m_pPrintWindow;
    QPointer<QWidget> m_pDiversityWindow;
    // The idle pass of the command states.
    QTimer m_IdleTimer;
    QTimer m_SelectionMeasureTimer;
    // Re-entrant: a message box of the check pumps messages that may check again.
    std::recursive_mutex m_FluidCheckLock;
    bool m_bMeasurementDates = false;
    SMeasurementDate m_MeasPeriodEnd;
    SMeasurementDate m_MeasPeriodStart;
    SMeasurementDate m_MeasLatest;
    SMeasurementDate m_MeasEarliest;
    std::function<bool()> m_Restart;
};

// The frame while it exists, else null.
CMainFrame* GetMainFrame();
