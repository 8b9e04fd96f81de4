#pragma once
// The base of the tools pane's output windows: a bar of buttons above one of several outputs.
// An output is named by an index its owner chooses; each has its own grid container (none in a
// window made without grids), its handlers of the events 1 click, 2 double click and 4 edit
// mode, and the enabled state it remembers for every bar button. Grid operations take the
// output index last (-1 = the current output) and forward to that output's container.
//
// The bar holds a left row (left to right from x 4) and a right row (right to left from the
// bar's right edge), 7 px apart, with separator lines between neighbours. Normal buttons report
// state 1 on every press; special buttons are toggles (0 at first when made so, then 1 released
// <-> 2 pressed) and report their new state.
//
// Invariant: the containers fill the window below the bar (kGridTop px down); the bar spans
// the window's width. Refusals (unknown index, no container, a button that does not fit) answer
// false and change nothing. Lengths are pixels. GUI thread only.

#include "batch/output/dlgoutputspreadcontainer.h"

#include <QAbstractButton>
#include <QLine>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CDlgOutput : public QWidget, public CDlgOutputSpreadContainer::INotificationHandler {
    Q_OBJECT
public:
    // The grid area starts 22 dialog units down (13-px base height: 22 * 13 / 8, truncated).
    static constexpr int kGridTop = 35;
    // The window's first size: 323 x 206 dialog units at base units 6 x 13.
    static constexpr int kInitialWidth = 484;
    static constexpr int kInitialHeight = 334;
    // Event keys of the owners' handlers.
    enum : int { EK_CLICK = 1, EK_DBLCLICK = 2, EK_EDITMODE = 4 };
    // Image kinds: a 16 x 16 icon, a bitmap at its own size.
    enum : int { IK_ICON = 64, IK_BITMAP = 128 };

    class CBaseInterface;

    // What an output's owner hears; rows are data rows.
    class IBaseNotificationHandler {
    public:
        virtual ~IBaseNotificationHandler() = default;
        virtual void OnCellClicked(int outputIndex, int columnId, int dataRow) = 0;
        virtual void OnCellDblClicked(int outputIndex, int columnId, int dataRow) = 0;
        virtual void OnEditModeChanged(int outputIndex, int columnId, int dataRow, qint32 flag) = 0;
    };

    // A bar button as the window sees it.
    class CVButton {
    public:
        explicit CVButton(CDlgOutput* owner) : m_pOwner(owner) {}
        virtual ~CVButton() = default;
        virtual QWidget* GetWnd() = 0;
        int GetCtrlId();
        virtual int GetState() const = 0;
        virtual void SetText(const QString& text) = 0;
        void Enable(bool enable) { GetWnd()->setEnabled(enable); }
        bool IsEnabled() { return GetWnd()->isEnabled(); }

    protected:
        CDlgOutput* m_pOwner;
    };

    // A push button that reports state 1 on mouse-down, before the release, and does nothing else.
    class CButtonNormal : public QAbstractButton, public CVButton {
    public:
        CButtonNormal(CDlgOutput* owner, QWidget* parent);
        QWidget* GetWnd() override { return this; }
        int GetState() const override { return 1; }
        void SetText(const QString& text) override { setText(text); }

    protected:
        void paintEvent(QPaintEvent* event) override;
        void mousePressEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;
    };

    // A painted toggle: framed and filled while pressed or hovered, image at x 3, elided text.
    class CButtonSpecial : public QWidget, public CVButton {
    public:
        CButtonSpecial(int initialState, CDlgOutput* owner, QWidget* parent);
        QWidget* GetWnd() override { return this; }
        int GetState() const override { return m_iState; }
        void SetText(const QString& text) override { m_strText = text; }
        QString Text() const { return m_strText; }
        bool IsHover() const { return m_bHover; }

        QPixmap m_Bitmap;
        QPixmap m_Icon;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void mousePressEvent(QMouseEvent* event) override;
        void enterEvent(QEnterEvent* event) override;
        void leaveEvent(QEvent* event) override;

    private:
        QString m_strText;
        bool m_bHover = false;
        int m_iState;
    };

    struct sOutput {
        std::unique_ptr<CDlgOutputSpreadContainer> m_pContainer;
        std::map<int, IBaseNotificationHandler*> m_mapHandlers;
        std::map<CVButton*, bool> m_mapButtonStates;
    };

    CDlgOutput(bool createDefaultOutput, int defaultOutput, bool withGrid, QWidget* parent = nullptr);
    ~CDlgOutput() override;

    // Sets the window up (the creator calls it once, after construction): id and title, and the
    // default output when asked; false when that output cannot be made (the derived set-up is
    // then skipped).
    virtual bool OnInitDialog();

    // ---- Outputs ------------------------------------------------------------------------------
    // Makes the index's output when missing, makes it current and re-applies its button states;
    // with show its container is shown and the previous one hidden, else visibility is the
    // caller's. False when a missing output cannot be made.
    bool ShowOutput(int index, bool show);
    bool HasOutput(int index) const { return m_mapOutputs.count(index) != 0; }
    // False when the index exists. The container (with grids) fills the grid area.
    bool CreateOutput(int index);
    virtual void SetCurrentOutput(int index) { m_iCurrentOutput = index; }
    int GetCurrentOutput() const { return m_iCurrentOutput; }
    // The index's container (-1 = current); null when none.
    CDlgOutputSpreadContainer* GetContainer(int index) const;
    CDlgOutputSpreadContainer* GetCurrentContainer() const { return m_pCurrentContainer; }
    // For each of the keys 1, 2, 4 in the mask the handler replaces the earlier one (not owned).
    void RegisterNotificationHandler(IBaseNotificationHandler* handler, qint32 mask, int index);
    void UnregisterNotificationHandler(IBaseNotificationHandler* handler, int index);

    // ---- Bar ----------------------------------------------------------------------------------
    // A string id (text empty) gives the localised text. Width and height 0: measured. False when
    // the text is empty and the image is -1, or the button does not fit.
    bool AddNormalButton(int ctrlId, const QString& text, int imageId, int imageKind, bool left, int width,
                         int height);
    bool AddNormalButton(int ctrlId, int textId, int imageId, int imageKind, bool left, int width, int height);
    bool AddSpecialButton(int ctrlId, int state, const QString& text, int imageId, int imageKind, bool left,
                          int width, int height);
    bool AddSpecialButton(int ctrlId, int state, int textId, int imageId, int imageKind, bool left, int width,
                          int height);
    void SetButtonText(int ctrlId, const QString& text);
    int GetButtonState(int ctrlId);
    CVButton* FindButton(int ctrlId);
    QRect ButtonBar() const { return m_rcButtonBar; }
    // The separator lines between neighbouring buttons of each row (what the bar paints).
    std::vector<QLine> SeparatorLines();
    // Told of every click with the new state (normal buttons 1; toggles 1 released, 2 pressed).
    virtual void OnButtonClicked(int ctrlId, int state);

    // ---- Grid operations (output index last, -1 = current) -------------------------------------
    virtual bool Reset(int index);
    virtual bool ClearData(bool all, int index);
    virtual bool BlockOutput(int index);
    virtual bool ReleaseOutput(int index);
    virtual bool DisableRedraw(int index);
    virtual bool EnableRedraw(int index);
    virtual bool IsRedrawDisabled(int index);
    virtual bool EnableCellEdit(bool allow, int index);
    virtual bool IsCellEditEnabled(int index);
    virtual bool IsCellEditable(qint32 columnId, int dataRow, bool* editable, int index);
    virtual bool StartCellEdit(int index);
    virtual bool ScrollToTop(int index);
    virtual bool SetStretchColumns(bool stretch, int index);
    virtual bool SetEmptyRowAtEnd(bool keep, int index);
    virtual bool SetSelectionColor(quint32 colour, int index);
    virtual bool EnableBlockSelection(bool on, qint16 outlineStyle, quint32 outlineColour, int index);
    virtual bool HasSelection(int index);
    virtual bool GetSelection(qint32* columnId1, int* dataRow1, qint32* columnId2, int* dataRow2, int index);
    virtual bool SetSelection(qint32 columnId1, int dataRow1, qint32 columnId2, int dataRow2, int index);
    virtual bool CollapseSelectionToAnchor(int index);
    virtual bool ClearSelection(int index);
    virtual bool EnableRowSelection(bool on, qint32 columnId, quint32 colour, int index);
    virtual bool SetColumnWidth(qint32 columnId, double width, int index);
    virtual bool SetColumnWidthInPixels(qint32 columnId, int pixels, int index);
    virtual bool GetColumnWidth(qint32 columnId, double* width, int index);
    virtual bool GetColumnWidthInPixels(qint32 columnId, int* pixels, int index);
    virtual bool SetDataRowHeight(double height, int index);
    virtual bool GetHeaderRowRange(int* first, int* last, int index);
    // Acts on the bar: the window at once and the state remembered for the index.
    virtual bool EnableButton(int ctrlId, bool enable, int index);
    virtual bool EnableTextTips(bool on, int index);
    virtual bool AddCellTextTip(DlgOutputHelper::CCellBase* cell, int dataRow, const QString& tip, int index);
    virtual bool ClearTextTips(int index);
    virtual bool AddTopMarginRow(double height, int index);
    virtual bool AddGroupTitle(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CColumnDef& def,
                               const QString& text, int index);
    virtual bool SetGroupTitleFont(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CFontDef& font,
                                   int index);
    virtual bool SetTitleRowHeight(qint32 titleRowId, double height, int index);
    virtual bool SetHeaderRowCount(int count, int index);
    virtual bool FreezeHeaderRows(bool freeze, int index);
    virtual bool AddHeaderColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index);
    virtual bool SetHeaderFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index);
    virtual bool SetHeaderText(qint32 columnId, int headerRow, const QString& text, double height, bool underline,
                               int index);
    virtual bool AddDataColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index);
    virtual bool RemoveColumn(qint32 columnId, int index);
    virtual bool SetColumnFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index);
    virtual bool GetRowCount(int* count, int index);
    virtual bool GetTotalRows(int* count, int index);
    virtual bool GetFirstRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index,
                             qint32 lastColumnId = CDlgOutputSpreadContainer::kAllColumns);
    virtual bool GetNextRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index,
                            qint32 lastColumnId = CDlgOutputSpreadContainer::kAllColumns);
    virtual bool GetRow(CDlgOutputSpreadContainer::RowCells* cells, int dataRow, int index);
    virtual bool IsDataRow(int dataRow, int index);
    virtual bool SelectDataRow(int dataRow, bool scroll, int index);
    virtual bool GetSelectedDataRow(int* dataRow, int index);
    virtual bool SaveSelections(qint32 flags, int index);
    virtual bool ClearSelections(qint32 flags, int index);
    virtual bool RestoreSelections(int index);
    virtual bool GetColumnIndex(qint32 columnId, int* gridColumn, int index);
    virtual bool ClearColumnCells(qint32 columnId, int firstDataRow, int lastDataRow, int index);
    virtual bool SetRangeBackColor(qint32 columnId1, qint32 columnId2, int firstDataRow, int lastDataRow,
                                   quint32 colour, bool fixed, int index);
    virtual bool EnableColumnResizing(bool on, int index);
    virtual bool AddResizableColumns(int gridColumn1, int gridColumn2, int row1, int row2, int index);
    virtual bool ResetColumnResizing(int index);

    // ---- Container notifications --------------------------------------------------------------
    void OnCellDoubleClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) override;
    void OnCellClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) override;
    void OnCellRightClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) override;
    void OnEditModeChange(int outputId, int columnId, int row, bool starts) override;
    void OnClipboardKey(int outputId, int shortcut) override;
    void OnGridKeyDown(int outputId, int virtualKey) override;

protected:
    // Called at the end of CreateOutput with the new output's container (null without grids).
    virtual void OnOutputCreated(int index, CDlgOutputSpreadContainer* container);
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    sOutput* OutputOf(int index);
    IBaseNotificationHandler* HandlerOf(int outputId, int key);

    std::map<int, sOutput> m_mapOutputs;
    CDlgOutputSpreadContainer* m_pCurrentContainer = nullptr;
    int m_iCurrentOutput;
    bool m_bCreateDefaultOutput;
    bool m_bWithGrid;
    std::vector<std::unique_ptr<CVButton>> m_arLeftButtons;
    std::vector<std::unique_ptr<CVButton>> m_arRightButtons;
    QRect m_rcButtonBar;

private:
    bool AddButton(bool special, int ctrlId, int state, const QString& text, int imageId, int imageKind, bool left,
                   int width, int height);
    // Text and image size plus the margins; false when the text does not fit the free space.
    bool MeasureButton(bool special, const QString& text, int imageId, int imageKind, int freeWidth, int freeHeight,
                       int* width, int* height, QPixmap* image);
    void LayoutRightRow();
    void RemoveAllButtons();
};
