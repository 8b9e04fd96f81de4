#pragma once
// The tools pane's "Batch selection": one grid per batch kind (the output index is the kind, 11,
// 12, 14, 16 or 18), made when the kind first shows it. The user pastes design points, selects
// blocks or rows, edits, deletes and copies, and opens the context menu whose items follow the
// state of the batch; everything that concerns the batch data goes to the handler the batch
// dialog registered for the index (IBSNotificationHandler, one event bit per notification).
//
// Invariant: an index has a state exactly when it has a grid; the current index is -1 while
// the shown index has none. Commands on the current index do nothing without grid or state;
// commands that change the grid switch its redraw off and refresh once at the end (a command
// that finds redraw off leaves it off). Clipboard text is outside input: at most kMaxPasteRows
// rows of kMaxPasteFields fields are pasted. GUI thread only.

#include "batch/output/dlgoutputinterface.h"

#include <QPoint>

#include <map>
#include <memory>

class CData;
class QMenu;

class CDlgBatchSelectionOutput : public CDlgOutput {
    Q_OBJECT
public:
    // Bar buttons.
    enum : int { BN_CLEARALL = 1, BN_CLEARRESULTS = 2 };
    // Batch event bits, after the base's 0x1, 0x2 and 0x4.
    enum : qint32 {
        BE_CLEARALL = 0x8,
        BE_CLEARRESULTS = 0x10,
        BE_PASTEDONE = 0x20,
        BE_ROWSDELETED = 0x40,
        BE_OPTIONALCOLUMNS = 0x80,
        BE_ADDCOLUMN = 0x100,
        BE_REMOVECOLUMN = 0x200,
        BE_KEYDOWN = 0x400,
        BE_INPUTSTATE = 0x800,
        BE_RESULTSTATE = 0x1000,
        BE_SHEETINFO = 0x2000,
        BE_SELECTIONCLEARED = 0x4000,
        BE_EDITRESULT = 0x8000,
        BE_SUGGEST = 0x10000,
        BE_VALIDATE = 0x20000,
        BE_ALL = 0x3FFFF,
    };
    // Context-menu commands.
    enum : int {
        ID_COPY = 9882,
        ID_PASTE = 9883,
        ID_DELETE = 9884,
        ID_EDIT = 9885,
        ID_DELETEROWS = 9886,
        ID_INSERTROWS = 9887,
        ID_SELECTALL = 9888,
        ID_CLEARALL = 9889,
        ID_SUGGEST = 9890,
        ID_VALIDATE = 9891,
        ID_EDITRESULT = 9892,
        ID_CLEARRESULTS = 9893,
        ID_QUICKREFSHEET = 9894,
        ID_FULLCATSHEET = 9895,
        ID_ADDALLCOLUMNS = 8901,    // then the entries from 8902
        ID_REMOVEALLCOLUMNS = 8951, // then the entries from 8952
    };
    // The documentation kind that means none.
    static constexpr int kNoSheet = 2;
    // The clipboard format of the spreadsheet document.
    static constexpr const char* kXmlSpreadsheetMime = "XML Spreadsheet";

    // One entry of a column submenu: a column (id 0 or more) or a caption or separator (-1).
    struct _sColumnMenuEntry {
        qint32 iColumnId = -1;
        QString strText;
        bool bShown = false;
        bool bEnabled = false;
        bool bSeparator = false;
    };
    using ColumnMenuList = std::map<qint32, _sColumnMenuEntry>;

    class IBSNotificationHandler : public CDlgOutput::IBaseNotificationHandler {
    public:
        virtual void OnClearAll() = 0;
        virtual void OnClearResults() = 0;
        virtual void OnPasteDone() = 0;
        virtual void OnRowsDeleted(qint32 firstDataRow, qint32 lastDataRow) = 0;
        virtual void GetOptionalColumns(ColumnMenuList* list) = 0;
        virtual void OnAddColumn(qint32 columnId) = 0;
        virtual void OnRemoveColumn(qint32 columnId) = 0;
        // True lets the output act on the key.
        virtual bool OnKeyDown(qint32 virtualKey) = 0;
        virtual void GetInputState(bool* inputRows, bool* allValid) = 0;
        virtual void GetResultState(bool* results, bool* validated) = 0;
        virtual void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                         CData** product, qint32* kind) = 0;
        virtual void OnSelectionCleared(qint32 columnId1, qint32 columnId2, qint32 dataRow1, qint32 dataRow2) = 0;
        virtual void OnEditResult(qint32 dataRow) = 0;
        virtual bool OnSuggest() = 0;
        virtual bool OnValidate() = 0;
        // The user typed into an input cell of the locked grid; true when it is editable now.
        virtual bool OnTypingIntoResults() { return false; }
    };

    struct _sOutputState {
        bool bEditable = true;
        bool bColumnMenus = true;
        DlgOutputHelper::CFilterList FilterList;
        qint32 iClickedColumn = -1;
        qint32 iClickedRow = -1;
        QPoint ptClicked{-1, -1};
        CData* pSheetProduct = nullptr;
        qint32 iSheetKind = kNoSheet;
        std::map<qint32, _sColumnMenuEntry> mapMenuColumns;
        std::map<qint32, IBSNotificationHandler*> mapHandlers;
    };

    // The cells of one result row.
    class CBSMessage : public DlgOutputHelper::CMessageBase {
    public:
        explicit CBSMessage(CDlgBatchSelectionOutput* output) : m_pOutput(output) {}
        void Copy(const DlgOutputHelper::CMessageBase* other) override;
        // Writes the cells into the data row (-1 appends); false only without output.
        bool SendToRow(int dataRow, bool refresh, int index = -1);

        CDlgBatchSelectionOutput* m_pOutput;
    };

    // The batch dialogs' facade; binds to the main frame's batch output.
    class CBSInterface : public CDlgOutput::CBaseInterface {
    public:
        CBSInterface() { Init(); }
        bool Init() override;
        bool EnableEditing(bool on, int index = -1);
        bool EnableColumnMenus(bool on, int index = -1);
        CBSMessage* GetMessage();
        // Bits 0x1..0x4 go to the window's base, 0x4..0x20000 to the batch handlers; false when
        // the index has no state.
        bool RegisterNotificationHandler(IBSNotificationHandler* handler, qint32 mask, int index = -1);
        bool UnregisterNotificationHandler(IBSNotificationHandler* handler, int index = -1);

    private:
        CDlgBatchSelectionOutput* m_pBSOutput = nullptr;
        std::unique_ptr<CBSMessage> m_pMessage;
    };

    explicit CDlgBatchSelectionOutput(QWidget* parent = nullptr);
    ~CDlgBatchSelectionOutput() override;

    bool OnInitDialog() override;
    // The base's; then the index's (for -1 every index's) menu flags and clicked cell start anew.
    bool Reset(int index) override;
    void OnButtonClicked(int ctrlId, int state) override;
    // The index when it has a state, else -1.
    void SetCurrentOutput(int index) override;
    void OnCellRightClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) override;
    void OnClipboardKey(int outputId, int shortcut) override;
    void OnGridKeyDown(int outputId, int virtualKey) override;
    bool OnTypingRefused(int outputId) override;

    // The state of an index (-1 = current); null when none.
    _sOutputState* GetOutputState(int index);
    // Bits 0x1..0x4 of the mask go to the base, 0x4..0x20000 to the batch notifications (a later
    // handler replaces an earlier one per bit); false when the index has no state.
    bool RegisterBatchHandler(IBSNotificationHandler* handler, qint32 mask, int index);
    bool UnregisterBatchHandler(IBSNotificationHandler* handler, int index);
    // The context menu of the current index prepared for its state; null without grid or state.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Runs a command of the context menu on the current index.
    void OnCommand(int id);

protected:
    void OnOutputCreated(int index, CDlgOutputSpreadContainer* container) override;

private:
    struct sMenuFacts;

    template <class F> void Notify(qint32 bit, F&& call);
    IBSNotificationHandler* BatchHandler(qint32 bit);
    bool ResolveCurrent(CDlgOutputSpreadContainer** container, _sOutputState** state);
    void PrepareColumnMenu(QMenu* menu, bool add, const ColumnMenuList& list, _sOutputState& state);
    void PrepareMainMenu(QMenu* menu, CDlgOutputSpreadContainer* container, _sOutputState& state,
                         bool columnMenus, const ColumnMenuList& list);
    sMenuFacts ReadMenuFacts(CDlgOutputSpreadContainer* container, _sOutputState& state);
    void SetCommandEnabled(QAction* action, bool enabled);
    void OnCmdCopy(CDlgOutputSpreadContainer* container);
    void PasteFromClipboard(bool keyboard);
    void OnCmdDelete(CDlgOutputSpreadContainer* container);
    void OnCmdDeleteRows(CDlgOutputSpreadContainer* container);
    void OnCmdClearAll(CDlgOutputSpreadContainer* container);
    void OnCmdEditResult(CDlgOutputSpreadContainer* container);
    void OnCmdSheet(_sOutputState& state, bool fullCatalogue);
    void OnCmdColumn(_sOutputState& state, int id);

    std::map<int, std::unique_ptr<_sOutputState>> m_mapStates;
};
