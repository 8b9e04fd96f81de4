#pragma once
// The base of every individual-selection result view: a form view (template 901) stacking the
// sheets of one product kind, the main sheet of suggestions and the sheets that depend on the
// chosen product. It keeps the contract with the dialog of its kind (Suggest, FillInSelected,
// the four notifications), the focus cell with its highlight and dotted frame, the keyboard walk
// within and across sheets, the dispatch of clicks to the cells' descriptions, the product's
// context menu (menu 153), the button tips, the alternating title colours and the column widths
// exchanged with the selection parameters.
//
// Invariant: a handler is listed at most once per event bit and is not owned (dialogs unregister
// before they go); the focus rectangle is all 0 exactly when there is no focus sheet; sheet
// variable 7 of a sheet holds the product cell of its chosen row, or 0. GUI thread only.

#include "indsel/views/rviewsselcells.h"
#include "ui/multispreadbase.h"

#include <span>
#include <functional>
#include <map>
#include <vector>

class CDB_Product;
class CDS_SelParameterBase;
class CDS_SSel;
class CRankList;
class CTable;
class CSelectedBase;
class CSSheet;
class CDB_KelProduct;
class CSelectedProductList;
class CTender;
class QMenu;

// Sheet variables of the result sheets.
enum : int {
    SV_ROW_COUNT = 1,
    SV_LOWER_PRIORITY_COUNT = 2,
    SV_SELECTED_PRODUCT = 7,
    SV_TITLE_TEXT_COLOR = 9,
    SV_TITLE_BACK_COLOR = 10,
};

// Colours of the result sheets (COLORREF, red in the low byte).
constexpr quint32 RV_COLOR_BEST = 0x008000;         // RGB(0, 128, 0)
constexpr quint32 RV_COLOR_WARNING = 0x0066FF;      // RGB(255, 102, 0)
constexpr quint32 RV_COLOR_ERROR = 0x0000FF;        // RGB(255, 0, 0)
constexpr quint32 RV_COLOR_SELECTED = 0x99CBF9;     // RGB(249, 203, 153)
constexpr quint32 RV_COLOR_FOCUS = 0xE0E4E8;        // RGB(232, 228, 224)
constexpr quint32 RV_COLOR_ROW_BORDER = 0xC0C0C0;   // RGB(192, 192, 192)
constexpr quint32 RV_COLOR_TIP_BACK = 0xC4FFFF;     // RGB(255, 255, 196)
constexpr quint32 RV_COLOR_BLACK = 0x000000;

// Commands of menu 153 and the message that opens a product's documents.
enum : int {
    ID_SSEL_SELECT = 9782,
    ID_SSEL_QUICKREF = 9783,
    ID_SSEL_FULLCAT = 9784,
    ID_SSEL_TENDERTEXT = 24500,
};

// Virtual keys the view handles.
enum : int {
    RV_VK_TAB = 0x09,
    RV_VK_SPACE = 0x20,
    RV_VK_LEFT = 0x25,
    RV_VK_UP = 0x26,
    RV_VK_RIGHT = 0x27,
    RV_VK_DOWN = 0x28,
};

class CRViewSSelSS : public CMultiSpreadInView {
    Q_OBJECT
public:
    // The only event bit in use.
    enum : int { EventSelection = 1 };
    // Results of TabToNextSheet.
    enum : int { TabNoSheet = 0, TabNone = 1, TabLeft = 2, TabPrevious = 5, TabNext = 6 };

    // What the view tells the dialogs that registered with it, in this order.
    class INotificationHandler {
    public:
        virtual ~INotificationHandler() = default;
        // The view's own Select command.
        virtual void OnRViewSSelSelectProduct() = 0;
        // After every change of the chosen product row: whether a product is chosen now.
        virtual void OnRViewSSelSelectionChanged(bool selected) = 0;
        // The focus leaves the view by TAB towards the dialog (backward with SHIFT).
        virtual void OnRViewSSelLostFocusWithTabKey(bool backward) = 0;
        // Every key that reached the view's grids, after the view handled it.
        virtual void OnRViewSSelKeyboardEvent(int key) = 0;
    };

    // The view's index among the right-hand views (10 balancing valves ...).
    explicit CRViewSSelSS(int viewIndex, QWidget* parent = nullptr);
    ~CRViewSSelSS() override;

    // The kind's contract with its dialog. The dialog hands the list it selected with (kept alive
    // until its next selection), the stored record it edits or null, its editing flag (kept only
    // with a record) and its kind option.
    virtual void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) = 0;
    // True while the view shows (and reads) the list; Reset lets go of it.
    virtual bool HoldsList(const CSelectedProductList* list) const { (void)list; return false; }
    // The chosen rows into a record of the kind's class; other records are left alone.
    virtual void FillInSelected(CDS_SSel* record) = 0;
    // Widths from (to) the parameters' column-width container; nothing without parameters.
    virtual void LoadColumnWidths(CDS_SelParameterBase* parameters) { (void)parameters; }
    virtual void SaveColumnWidths(CDS_SelParameterBase* parameters) { (void)parameters; }
    virtual bool IsProductSelected() = 0;
    // The first focusable row of the first sheet (forward) or of the last one gets the focus.
    virtual void SetFocusFromDialog(bool forward);

    // Adds the handler to the list of each event bit of the mask, once.
    void RegisterNotificationHandler(INotificationHandler* handler, int mask);
    void UnregisterNotificationHandler(INotificationHandler* handler);
    // The handlers of an event bit, in registration order.
    std::vector<INotificationHandler*> GetNotificationHandlers(int event) const;

    // Forgets the focus, the remembered item and the document product without repainting, then
    // removes every sheet. Handlers stay registered.
    void Reset() override;

    // The grid events.
    void OnCellClicked(CSheetDescription* sheet, int col, int row) override;
    void OnCellDblClicked(CSheetDescription* sheet, int col, int row) override;
    void OnRightClick(CSheetDescription* sheet, int col, int row, int x, int y) override;
    void OnKeyDown(CSheetDescription* sheet, int key) override;
    int OnKeyUp(CSheetDescription* sheet, int key) override;
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;
    bool GetFocusCell(CSheetDescription** sheet, CSheetRect* rect) override;

    // Keyboard handling; true while a focus sheet with a grid exists.
    bool HandleKey(CSheetDescription* sheet, int key);
    // The menu of the last right click (null before the first); its actions carry their ids.
    QMenu* GetContextMenu() const { return m_pMenu; }
    // The menu is shown at the click (off in the tests, which read it afterwards).
    void SetShowContextMenu(bool show) { m_bShowMenu = show; }
    // The commands of the menu.
    void OnSelect();
    void OnGetQuickRefSheet() { SendDocumentMessage(0); }
    void OnGetFullCatSheet() { SendDocumentMessage(1); }
    // The tender-text window of the product of the last right click: its reference, name and text.
    void OnShowTenderText();
    // Whether that product's reference has a text in the tender archive.
    bool OnUpdateShowTenderText() const;

    CSheetDescription* GetFocusSheet() const { return m_pFocusSheet; }
    const CSheetRect& GetFocusRect() const { return m_FocusRect; }
    int GetFocusRow() const { return m_FocusRect.top; }
    CData* GetRememberedItem() const { return m_pRememberedItem; }
    bool IsEditMode() const { return m_bEditMode; }
    // The sheet's title background: the family's first colour, or its second one when the sheet
    // before has the first; 0 for no sheet or grid.
    quint32 GetTitleBackgroundColor(CSheetDescription* sheet);
    // The ShowAllPriorities flag of PARAM_INDSEL; false without the record.
    bool IsShowAllPriorities() const;
    // The view's width table.
    const QMap<quint16, QMap<quint16, int>>& GetColumnWidthTable() const { return m_RememberedWidths; }

    // Cell-description factories: null (nothing made) without sheet or grid; the sheet owns what
    // they make. They draw nothing.
    CCellDescriptionProduct* CreateCellDescriptionProduct(int col, int row, CData* product, quintptr userParam,
                                                          CSheetDescription* sheet);
    CCellDescriptionLink* CreateCellDescriptionLink(int col, int row, CSheetDescription* sheet, quintptr userParam);
    CCDButtonBox* CreateButtonBox(int col, int row, int state, CSheetDescription* sheet);
    CCDButtonShowAllPriorities* CreateShowAllPrioritiesButton(int col, int row, int state, bool linked, int firstRow,
                                                              int lastRow, CSheetDescription* sheet);
    CCDButtonExpandCollapseRows* CreateExpandCollapseRowsButton(int col, int row, int state, int firstRow,
                                                                int lastRow, CSheetDescription* sheet);
    CCDButtonExpandCollapseGroup* CreateExpandCollapseGroupButton(int col, int row, int state, int firstRow,
                                                                  int lastRow, CSheetDescription* sheet);
    CCDBCheckboxAccessory* CreateCheckboxAccessory(int col, int row, bool checked, bool enabled, const QString& text,
                                                   CDB_Accessory* accessory, CDB_RuledTableBase* rules,
                                                   std::vector<CCDBCheckboxAccessory*>* boxes,
                                                   CSheetDescription* sheet);
    // One per column of the range; the last made (null for an empty range).
    CCDButtonTitleGroup* CreateTitleGroupButtons(int firstCol, int lastCol, int row, CSheetDescription* sheet);
    // Its rows back, removed from the sheet, the pointer null.
    void DeleteExpandCollapseRowsButton(CCDButtonExpandCollapseRows*& button, CSheetDescription* sheet);
    CCDButtonBox* GetButtonBox(int col, int row, CSheetDescription* sheet);

    // Product cells: see the .cpp.
    virtual CCellDescriptionProduct* FindProductRow(int row, quintptr userParam, CSheetDescription* sheet);
    CCellDescriptionProduct* FindCellDescriptionProduct(int row, CData* product, CSheetDescription* sheet);
    // The names of the sheet's products in row order (empty without sheet or grid), and the row
    // of the product at the index (-1 when there is none).
    static QStringList ProductNamesOf(CSheetDescription* sheet);
    // The product of the sheet's chosen cell (its selected-product variable); null without sheet
    // or choice.
    static CData* ChosenProductOf(CSheetDescription* sheet);
    static int ProductRowOf(CSheetDescription* sheet, int index);
    // The row of the sheet's first product cell holding the product; -1 when none.
    static int ProductRowOf(CSheetDescription* sheet, const CData* product);
    CData* GetCellDescriptionProduct(int col, int row, CSheetDescription* sheet,
                                     CCellDescriptionProduct** cell = nullptr);

    // The accessory rules over the boxes of a sheet: the changed accessory (null: none) takes the
    // checked state unless its box is disabled and not forced, with what it and its series
    // exclude (unticked) and imply (ticked), both enabled only when it is unticked; built-in
    // accessories ticked and disabled; then what each ticked box excludes and implies is fixed.
    // Boxes whose states changed are redrawn. Rules of the series table "ACCSERIESRULES" act on
    // the accessories' series, the boxes' own tables on the accessories.
    void VerifyCheckboxAccessories(CDB_Accessory* accessory, bool checked, std::vector<CCDBCheckboxAccessory*>* boxes,
                                   bool force);
    // Disables (and redraws) every box with a rule table, but those whose table's first owner
    // has the ID when one is given.
    void DisableCheckboxAccessories(const QString& tableID, std::vector<CCDBCheckboxAccessory*>* boxes);

    // ---- Result sheets shared by the kinds ------------------------------------------------------
    // A new result grid as every sheet of a view starts: drawing off, no edit options, tips after
    // 250 ms.
    static void InitResultGrid(CSSheet* grid);
    // The sheet's title in row 2 over the columns, on its title background (recorded in the
    // sheet's variables); the grid is left on text pattern 3, not bold.
    void WriteSheetTitle(CSheetDescription* sheet, int firstCol, int lastCol, int titleId);
    // The same with the pipe series' name (empty without series) over the pipe columns (none
    // for pipeFirst 0).
    void WriteSheetTitle(CSheetDescription* sheet, int firstCol, int lastCol, int titleId, int pipeFirst, int pipeLast,
                         const CTable* pipeSeries);
    // How an accessory sheet is made: its ID and the sheet it follows (-1: after the last), its
    // title, the widths (pixels) of its first column and of its two columns of boxes together,
    // and which accessories are shown disabled, with the tip they then carry (empty: none).
    struct SAccessorySheet {
        int sheetId = 0;
        int after = -1;
        int titleId = 0;
        int margin = 0;
        int width = 0;
        std::function<bool(const CDB_Accessory*)> frozen;
        QString frozenTip;
    };
    // The accessory sheet of the list: the title over columns 2 and 3, then two accessories a
    // pair of rows (a box with the name above its description), the rules verified once, the
    // group button made. The sheet; null and nothing made for an empty list or without grid.
    CSheetDescription* FillAccessoryItemSheet(const SAccessorySheet& sheetLayout, CRankList& list,
                                              CDB_RuledTableBase* rules,
                                              std::vector<CCDBCheckboxAccessory*>& boxes,
                                              CCDButtonExpandCollapseGroup*& button);

    // The views of one product sheet whose suggested rows the user chooses one of (the
    // balancing valves, the products chosen by flow alone) share these mechanics. The columns
    // they use, and what they keep of the choice:
    struct SProductColumns {
        int sheetId, accessorySheetId, accessoryTitleId;
        int button, check, name, temp, gap, pipeName, pipeLinDp, pipeV, pointer;
        int firstRow;
    };
    struct SProductChoice {
        CCDButtonExpandCollapseRows* rowsButton = nullptr;
        CCDButtonExpandCollapseGroup* groupButton = nullptr;
        std::vector<CCDBCheckboxAccessory*> checkboxes;
        int selectedRow = -1;
    };
    // The row's two data bands (check to temperature, the pipe columns) bordered.
    static void BorderProductRow(CSSheet* grid, const SProductColumns& c, int row, int sides, quint32 colour);

protected:
    // The view shown in the frame's views area counts as activated: every handler is told that
    // the focus went back (forward), so that the dialog's first edit takes it.
    void showEvent(QShowEvent* event) override;
    // Result sheets fit their columns to their texts, the rows above the first product row being
    // headings (a sheet without products: all its rows are values).
    int FirstValueRowToFit(CSheetDescription* sheet) override;
    // What a product click does; true when the view changed.
    virtual bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) = 0;
    // The default widths of a sheet id into the width table; false for a sheet the kind does
    // not know.
    virtual bool InitColumnWidths(int sheetId) = 0;
    virtual void OnExpandCollapseGroup(CCDButtonExpandCollapseGroup* button, CSheetDescription* sheet)
    {
        (void)button, (void)sheet;
    }
    virtual void OnAccessoryChecked(CDB_Accessory* accessory, bool checked) { (void)accessory, (void)checked; }
    virtual void OnLinkClicked(CSheetDescription* sheet, int col, int row, quintptr userParam)
    {
        (void)sheet, (void)col, (void)row, (void)userParam;
    }
    virtual CData* GetProductFromUserParam(quintptr userParam) { (void)userParam; return nullptr; }

    // Focus.
    void SelectCell(CSheetDescription* sheet, int col, int row, bool keepRemembered);
    void SetFocusCell(CSheetDescription* sheet, int col, int row, bool keepRemembered);
    void ClearFocus();
    void HighlightFocus();
    // Result TabNext / TabPrevious with the sheet and its first visible selectable row, else
    // TabNone (from the program) or TabLeft (from a key: the focus left the view).
    int TabToNextSheet(CSheetDescription* sheet, int col, int row, bool fromKey, int* outRow,
                       CSheetDescription** outSheet, bool* shift);
    void MoveFocus(CSheetDescription* sheet, int key);
    // After a choice on the row: onto the first row of the next sheet with rows to choose (tabbed
    // from the name column nameCol), else back onto the row's click column.
    void FocusAfterChoice(CSheetDescription* sheet, int nameCol, int row);
    // Whether SHIFT is down for a TAB: the application's keyboard state.
    virtual bool IsShiftDown() const;
    void NotifySelectionChanged(bool selected);
    // The sheets after the id go; a focus among them is forgotten first.
    void RemoveSheetsAfter(int sheetId);
    void ShowAllPrioritiesIfHidden(CSheetDescription* sheet, int row);
    // The full text of a cut ellipsis cell; empty otherwise.
    QString GetTextTipForTruncatedCell(int col, int row, CSheetDescription* sheet);
    // Sets the tip's outputs for a non-empty text; false for an empty one.
    bool ShowTip(CSheetDescription* sheet, const QString& tip, qint16* width, QString* text);
    // The width table of a sheet id from and into the parameters' window record.
    void LoadSheetWidths(CDS_SelParameterBase* parameters, int windowId, int sheetId, int version);
    void SaveSheetWidths(CDS_SelParameterBase* parameters, int windowId, int sheetId, int version);
    // Pixels of character-width units, measured on a hidden grid and at least as many average
    // characters of the values' font; -1 when no grid can be made.
    static int CharWidthsToPixels(double width);
    // The default widths (character units) of columns 1, 2, ... in pixels, remembered for the
    // sheet id; false, nothing remembered, when they cannot be measured.
    bool RememberDefaultWidths(int sheetId, std::span<const double> widths);

    // The mechanics of those views, on the columns given:
    // After the sheet is filled (`fill` gives the edited product's row, -1 none): the edited
    // product's row chosen again with its stored accessories ticked, else the first row's name
    // cell focused; the sheets shown.
    void ShowProductSheet(const SProductColumns& c, SProductChoice& choice, CDS_SSel* edited,
                          const std::function<int(CDB_KelProduct* edited)>& fill);
    // One row a suggestion of the list in its order, the lower-priority ones behind a separator
    // row (counted among the rows); `product` gives a suggestion's product (null: no row),
    // `fillRow` writes a row and says whether it is the edited product's. The edited row (-1
    // none); the separator row out (0 none).
    int FillSuggestedRows(CSheetDescription* sheet, const SProductColumns& c, const CSelectedProductList& list,
                          const std::function<CDB_KelProduct*(CSelectedBase*)>& product,
                          const std::function<bool(CSelectedBase*, CDB_KelProduct*)>& fillRow, int& separator);
    // The sheet closed: the show-all-priorities button (or the separator hidden), the pipes
    // merged, the bottom border, the remarks, the title over the pipe series, the resizing.
    void FinishProductSheetRows(CSheetDescription* sheet, const SProductColumns& c, int separatorRow, int titleId,
                                const CTable* series);
    // A click on a product row: the chosen row toggled (hasChosen: a row is chosen now), the
    // rows button and the accessory sheet following, the focus moved on. True when handled.
    bool ClickProductRow(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, const SProductColumns& c,
                         SProductChoice& choice, bool hasChosen);
    // The accessory sheet of the chosen product, when its group lists any.
    void FillProductAccessories(CDB_KelProduct* product, const SProductColumns& c, SProductChoice& choice);

    bool m_bEditMode = false;
    bool m_bKindOption = false;

private:
    int OnShowAllPrioritiesClicked(CCDButtonShowAllPriorities* button, CSheetDescription* sheet);
    int OnExpandCollapseRowsClicked(CCDButtonExpandCollapseRows* button, CSheetDescription* sheet);
    int OnExpandCollapseGroupClicked(CCDButtonExpandCollapseGroup* button, CSheetDescription* sheet);
    int OnCheckboxAccessoryClicked(CCDBCheckboxAccessory* box, CSheetDescription* sheet);
    int OnTitleGroupDblClicked(CSheetDescription* sheet);
    void SaveFocusBorders();
    void RestoreFocusBorders();
    void BuildContextMenu(CSheetDescription* sheet, CCellDescription* cell, int row);
    // The program's tender archive; null without the application.
    CTender* Tender() const;
    // The catalogue product of the last right click; null when none is kept.
    CDB_Product* GetDocumentProduct() const;
    // Message 2828 with the stored product's ID as its payload; then the document is forgotten.
    void SendDocumentMessage(int sheetKind);
    void ScrollFocusIntoView();

    CSheetDescription* m_pFocusSheet = nullptr;
    CSheetRect m_FocusRect;
    CData* m_pRememberedItem = nullptr;
    int m_SavedBorderStyles[4] = {0, 0, 0, 0};
    quint32 m_SavedBorderColors[4] = {0, 0, 0, 0};
    QString m_strDocumentProduct;
    int m_iDocumentKind = 2;
    std::map<int, std::vector<INotificationHandler*>> m_Handlers;
    QMenu* m_pMenu = nullptr;
    bool m_bShowMenu = true;
};
