#pragma once
// The base of every page of the selected-products pane: one page per product family, a dialog
// (template 2094) holding the page's grid(s), one row block per listed object. The base keeps
// the network items handed to the page, the grids' column bookkeeping (CSheetInfo), the row
// blocks that tie grid rows to objects, the block selection by mouse and keys, the order of the
// network items, the column fitting, the saved selection across a refresh and the row writers
// every page fills its grids with (selprodpagebase_writers.cpp).
//
// Invariants: a block is filed under its first row in the sheet info of its grid; the selection
// holds copies of filed blocks, each highlighted exactly once; focus is -1 or an index of the
// selection. A saved selection names its object by ID and database, never by address: the
// refresh that carries it deletes and recreates objects. Clicks, double clicks and keys do
// nothing until a grid has been prepared. GUI thread only.

#include "ui/multispreadbase.h"

#include "core/data.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include <map>
#include <utility>
#include <vector>

class CAccessoryList;
class CArticleContainer;
class CArticleGroup;
class CArticleGroupList;
class CData;
class CDS_SSel;
class CDataBase;
class CDB_PageSetup;
class CDB_Actuator;
class CDB_ThermostaticActuator;
class CSelectedInfos;
class CDB_Product;
class CDS_HydroMod;
class CDS_SelProd;
class CDS_TechnicalParameter;
class CHMComponent;
class CKelDatabase;
class CKelDatastruct;
class CSelectedInfos;
class CTable;

// WM_USER + 1847: a page asks for the edit command of an object; the payload is its ID.
constexpr quint32 WM_USER_SELPRODEDIT = 2871;
// The selected row blocks' colours: background RGB(249, 203, 153), the grid's default text.
constexpr quint32 SELPROD_SELECTED_BACK = 0x99CBF9;
constexpr quint32 SELPROD_SELECTED_FORE = 0x8000FFFF;

// The product database options the writers follow (the application's switches).
struct SSelProdOptions {
    bool bPriceUsed = false;
    bool bLANUsed = false;
    bool bHideKelArt = false;
    QString LocPrefix;
};

class CSelProdPageBase : public CMultiSpreadInDialog {
    Q_OBJECT
public:
    // The kind of a network item: the module itself (its instrument valve), one of its
    // balancing valves, its Dp controller, its control valve, one of its shut-off valves.
    enum ePointerType : int { epHydroMod = 0, epBv = 1, epDpC = 3, epCv = 4, epSv = 5 };
    using Item = std::pair<ePointerType, void*>;
    using ItemList = std::vector<Item>;

    // One object shown on consecutive rows of one grid.
    class CRowBlock {
    public:
        void Clear() { *this = CRowBlock(); }
        // Maps the range to data (an equal range's data replaced) and widens the block.
        void AddRowRange(int first, int last, void* data);
        void MoveRowRange(int oldFirst, int oldLast, int newFirst, int newLast);
        // The data of the first range holding the row; null when none.
        void* GetDataAtRow(int row) const;

        CSheetDescription* m_pSheet = nullptr;
        int m_iFirstRow = -1;
        int m_iLastRow = -1;
        CData* m_pObject = nullptr;
        std::map<std::pair<int, int>, void*> m_Ranges;
        std::vector<CRowBlock> m_Children;
        int m_iDisplayFirstRow = -1;
        int m_iDisplayLastRow = -1;
    };

    struct CSheetInfo {
        int iColumns = 0;
        double dNaturalWidth = 0;              // pixels, recorded after the widths were set
        std::map<int, int> ColumnWidths;       // column -> pixels, from SetColumnWidth
        std::map<int, CRowBlock> Blocks;       // first row -> block
        bool bNaturalFitted = false;           // ColumnWidths widened to the texts
    };

    // What SaveSelection hands the pane; valid only with the marker.
    struct SSavedSelection {
        quint32 uMarker = kSavedSelectionMarker;
        quint32 uSheetId = 0;
        QString ObjectID;
        CDataBase* pObjectDB = nullptr;
    };
    static constexpr quint32 kSavedSelectionMarker = 0x12435687;

    CSelProdPageBase(int pageNumber, CArticleGroupList* articles, bool singleGrid, QWidget* parent = nullptr);
    ~CSelProdPageBase() override;

    // The eleven slots of a page.
    // Keeps the page table (when it has children) and the items, sorted; false with neither.
    virtual bool PrepareList(const ItemList& items);
    virtual bool FillPage(bool renumber, bool printMode);
    virtual bool HasContent() const { return false; }
    virtual bool IsVisiblePage() const { return false; }
    virtual int GetTitleId() const { return -1; }
    // Fits every grid to the page's client size in pixels, its columns first widened to their
    // texts; on screen the widest narrowed (NarrowToWidth) when they are wider than the page.
    virtual void ResizeColumns(int width, int height);
    // Whether the page is shown on screen (true, the default) or feeds a print or a workbook,
    // which lay the columns out on their own pages and keep the texts' natural widths.
    void SetOnScreen(bool onScreen) { m_bOnScreen = onScreen; }
    virtual bool OnCellNotify() { return false; }
    virtual void SortItems();
    // Writes one catalogue product row (accessory, actuator, adapter); the grid's row count.
    virtual int WriteProductRow(CSheetDescription* sheet, int row, CData* product, bool priced, int quantity,
                                CRowBlock* block);
    virtual void OnPageHook1() {}
    virtual void OnPageHook2() {}

    void Reset() override;
    int GetPageNumber() const { return m_iPageNumber; }
    CTable* GetPageTable() const { return m_pPageTable; }
    const ItemList& GetItems() const { return m_Items; }
    bool IsPrepared() const { return m_bPrepared; }
    double GetRowHeight() const { return m_dRowHeight; }
    CSheetInfo* GetSheetInfo(CSheetDescription* sheet);

    // Blocks.
    void AddRowBlock(const CRowBlock& block);
    bool FindBlockAtRow(CSheetDescription* sheet, int row, CRowBlock& out);
    bool FindBlockOfObjectInSheet(CSheetDescription* sheet, const CData* object, CRowBlock& out);
    bool FindBlockOfObject(const CData* object, CRowBlock& out);
    bool GetFirstBlock(CRowBlock& out, CSheetDescription* sheet = nullptr);
    bool GetLastBlock(CRowBlock& out, CSheetDescription* sheet = nullptr);
    bool GetNextBlock(const CRowBlock& current, CRowBlock& out);
    bool GetPrevBlock(const CRowBlock& current, CRowBlock& out);
    // -1 when either has no object; 0 when a comes first, 1 when b does, 2 for the same row.
    int CompareBlocks(const CRowBlock& a, const CRowBlock& b);

    // Selection: mode 0 toggle (Ctrl), 1 this block only, 2 range (Shift).
    void SelectBlock(const CRowBlock& block, int mode);
    void HighlightBlock(const CRowBlock& block);
    void UnhighlightBlock(const CRowBlock& block);
    void SelectObject(const CData* object);
    void ClearSelection();
    void SelectFirstBlock(CSheetDescription* sheet = nullptr);
    // In page client coordinates; empty when nothing is selected.
    QRect GetSelectionRect(const CRowBlock& block);
    int GetSelectedCount() const { return int(m_Selection.size()); }
    const std::vector<CRowBlock>& GetSelection() const { return m_Selection; }
    int GetFocusIndex() const { return m_iFocus; }
    bool GetFirstSelected(QString& className, CData*& object) const;
    int GetSelectedObjects(QString& className, std::vector<CData*>& objects) const;
    // The object of the block under the screen point and the data of its range at that row (a
    // catalogue object or null); false, both null, when no block with an object is there.
    bool GetObjectAtPoint(int screenX, int screenY, CData*& object, CData*& data);
    // The product kind of a stored selection is offered by the product database.
    virtual bool IsKindInUse(const CData* object) const;

    // Across a refresh; the caller owns the record (FreeSelection).
    SSavedSelection* SaveSelection() const;
    // Whether every selected block shows one of the living objects (or none); a block whose
    // object has gone must not be read.
    bool SelectsOnly(const QSet<const CData*>& living) const;
    bool RestoreSelection(const SSavedSelection* record);
    static void FreeSelection(SSavedSelection* record);

    // The grid host's events.
    void OnCellClicked(CSheetDescription* sheet, int col, int row) override;
    void OnCellDblClicked(CSheetDescription* sheet, int col, int row) override;
    void OnRightClick(CSheetDescription*, int, int, int, int) override {}
    void OnKeyDown(CSheetDescription* sheet, int key) override { HandleKeyDown(sheet, key); }
    int OnKeyUp(CSheetDescription*, int) override { return 0; }
    bool OnTextTipFetch(CSheetDescription*, int, int, qint16*, qint16*, QString*, CGridTextTipNotify&) override
    {
        return false;
    }
    bool GetFocusCell(CSheetDescription**, CSheetRect*) override { return false; }
    // True when the key was one of End, Home, Up, Down (without Ctrl).
    bool HandleKeyDown(CSheetDescription* sheet, int key);

    // True when a sorts before b under the page setup's sort keys (see the .cpp).
    bool CompareItems(const Item& a, const Item& b);
    // The module and the product of a network item; null when it has none.
    static CDS_HydroMod* ItemModule(const Item& item);
    static CData* ItemProduct(const Item& item);

    // ---- Row writers -----------------------------------------------------------------------
    // False without grid; otherwise the grid reset and sized (15.203's layout) and marked.
    bool PrepareSheet(CSheetDescription* sheet, int columns, bool printMode, bool withTitle);
    void SetColumnWidth(CSheetDescription* sheet, int col, double width);
    void EnsureRowCount(CSheetDescription* sheet, int rows);
    int WriteCellText(CSheetDescription* sheet, int col, int row, const QString& text, bool fitColumn);
    void SpanCells(CSheetDescription* sheet, int col, int row, int cols, int rows);
    // A physical value in the user's unit, as a copy (the formatter answers one reused string).
    static QString PhysText(int quantity, double value, bool withUnit);
    // Row below 1 means 2; height 0 keeps the row's height.
    void WriteTitleRow(CSheetDescription* sheet, int textId, bool pageTitle, int row = 2, double height = 0);
    // Row 4 of the standard product columns; without the radiator column every header wraps
    // and column 7 stays empty.
    void WriteProductPageHeaders(CSheetDescription* sheet, bool radiatorColumn = true);
    int WriteSelectionInfo(CSheetDescription* sheet, int row, CDS_SelProd* selection);
    int WriteModuleInfo(CSheetDescription* sheet, int row, CDS_HydroMod* module, const void* component);
    void WriteArticleNumber(CSheetDescription* sheet, int col, int row, CData* product, const QString& articleText);
    void WriteSetArticleNumber(CSheetDescription* sheet, int col, int row, CData* set, const QString& articleText);
    void WriteQuantityAndPrice(CSheetDescription* sheet, int row, CData* product, int quantity, bool priced);
    // The accessories by name, one product row each; quantity × 2 by pair, × factor when
    // distributed (factor 2 and more). The row unchanged when there is none.
    int WriteAccessories(CSheetDescription* sheet, int row, CAccessoryList& list, int quantity, int factor,
                         CRowBlock* block = nullptr);
    int WriteSSelAccessories(CSheetDescription* sheet, int row, CDS_SSel* selection, int quantity, int factor,
                             CRowBlock* block = nullptr);
    int WriteRemarks(CSheetDescription* sheet, int row, bool& written);
    // Remark numbers into the informations' temporary index: equal non-empty texts share one,
    // a text already in the list keeps its place; number = place + 1, 0 without remark.
    static void NumberRemarks(const std::vector<CSelectedInfos*>& infos, QStringList& texts);
    // The value texts of a thermostatic head: " : " and the value, or " : - " when not given.
    struct SHeadTexts {
        QString range, capillary, hysteresis, frost;
    };
    static SHeadTexts HeadTexts(const CDB_ThermostaticActuator* head);

    // ---- Layout and numbering shared by the product pages -----------------------------------
    // A column of a product page: its page-setup field, or a margin (shown with its width but in
    // print) or a column never shown; the width when shown.
    static constexpr int kMarginColumn = -1;
    static constexpr int kHiddenColumn = -2;
    struct SColumnSpec {
        int field;
        double width;
    };
    // Columns 1.. in order: a field's column shows when its flag is set (11 and 12 only with
    // "Price Used"); margins, never-shown columns and hidden price columns are recorded hidden;
    // the grid's natural width is noted.
    void SetPageColumns(CSheetDescription* sheet, bool printMode, const std::vector<SColumnSpec>& columns);
    // The fifteen columns of a product page: margin, the two references, the fluid, the family's
    // product and technical columns, column 7 (never shown unless given), article, pipe,
    // quantity, the two prices, remark, margin and one never shown.
    static std::vector<SColumnSpec> ProductColumns(int productField, int techField,
                                                   SColumnSpec column7 = {kHiddenColumn, 0});
    // The page table of the name kept when it has records, the items kept sorted; false without
    // the table, or with neither records nor items (the page then keeps what it had).
    bool PrepareTableList(const QString& tableName, const ItemList& items);
    // Sheet 1 made and prepared (title row included) for that many columns; null, no sheet
    // left, when either fails.
    CSheetDescription* OpenSheet(int columns, bool printMode);
    // Sheet 1 made and prepared, its columns set and the page title in row 2 (the page writes its
    // headers); null, and no sheet left, when the grid cannot be prepared.
    CSheetDescription* OpenProductSheet(int columns, bool printMode, const std::vector<SColumnSpec>& specs, int titleId);
    // A titled section of stored selections from the title row, their blocks in row-number order:
    // writeBlock(start, first, selection) writes one from its start row and answers its last.
    // The last row written; titleRow - 1 when there is no selection (nothing written).
    using SelectionBlockWriter = std::function<int(int start, bool first, CDS_SSel* selection)>;
    int WriteSelectionSection(CSheetDescription* sheet, int titleRow, int titleId, const std::vector<CDS_SSel*>& selections,
                              const SelectionBlockWriter& writeBlock);
    // The stored selections of the class (numbered) in two titled sections, the individual ones
    // and then the direct ones (titleIds in that order), one empty row between two written
    // sections, then the numbered remarks; listed(selection) says whether one is shown. Nothing
    // without page table.
    void WriteStoredSections(CSheetDescription* sheet, const QString& className, bool renumber, const int (&titleIds)[2],
                             const std::function<bool(CDS_SSel*)>& listed, const SelectionBlockWriter& writeBlock);
    // The network items under the title row, one block a module: writeRows(start, module,
    // component) writes the product's rows and answers the last, the module's information
    // beside them; the block's data is the item's product, or none without withProduct. The
    // last row written.
    using NetworkRowsWriter = std::function<int(int start, CDS_HydroMod* module, void* component)>;
    int WriteNetworkItems(CSheetDescription* sheet, int titleRow, int titleId, const NetworkRowsWriter& writeRows,
                          bool withProduct = true);
    // A product line of a page-setup field; a field below 0 is never written.
    using FieldLine = std::pair<int, QString>;
    // Column 5 from the row: "-", then each line whose field is set; the quantity and prices;
    // column 8: "-", then the article number. The row after the last line (the row itself when
    // none was written).
    int WriteProductLines(CSheetDescription* sheet, int row, CDB_Product* product, const std::vector<FieldLine>& lines,
                          int quantity, bool priced);
    // Column 6 from the row: "-", then the flow (m3/s) when its field is set and it is above 0.
    // The row after the flow line (the row itself without).
    int WriteFlowLine(CSheetDescription* sheet, int row, int flowField, double flow);
    // The text pattern of data rows: pattern 3, not bold.
    static void StartDataRows(CSSheet* grid);
    // Files the block with its display rows, a solid border under its last row over columns 2
    // to 13, its rows grouped.
    void CloseRowBlock(CSheetDescription* sheet, CRowBlock& block, int displayFirst, int last);
    // The block of a stored selection whose product rows were written from start to productLast:
    // the selection's information beside them, columns 2 to 4 joined over both, its accessories
    // below a thin border, the block closed (from the title row above for the group's first).
    // The last row written.
    int CloseSelectionBlock(CSheetDescription* sheet, CDS_SSel* selection, CData* product, int start, int productLast,
                            bool first);
    // The thin border between the parts of a block, under the row over columns 2 to 13.
    void DrawPartBorder(CSheetDescription* sheet, int row);
    // Row numbers: with renumber 1..n in the given order; without, each 0 becomes the next after
    // the largest present and the others stay.
    static void NumberRows(std::vector<int>& rows, bool renumber);
    // Remark numbers: equal non-empty remarks share one, 1, 2, ... in the given order; 0 for
    // an empty remark.
    static std::vector<int> RemarkNumbers(const QStringList& remarks);
    // The same on selection information: row indices, remark numbers into the temporary index
    // (NumberRemarks from an empty list).
    static void NumberSelectionRows(const std::vector<CSelectedInfos*>& infos, bool renumber);
    static void NumberSelectionRemarks(const std::vector<CSelectedInfos*>& infos);
    // The page's records of the class in table order, numbered: with renumber 1..n in table
    // order; else, when the page setup has a sort key, sorted by its three keys (the Results
    // tab's sort) and then 1..n; remark numbers from 1, one per distinct text. Records of
    // another class are left out; empty without table.
    std::vector<CDS_SSel*> CollectNumberedSelections(const QString& className, bool renumber);
    // The positions of the row numbers in ascending order, equal numbers later position first
    // (the order of the pages' rank lists).
    static std::vector<size_t> RowOrder(const std::vector<int>& rowNumbers);

    // ---- Articles of the order list (nothing without a list) --------------------------------
    // One accessory as fed: its reference, category (2: under the product), by pair, and
    // counted per distributed place.
    struct SAccessoryEntry {
        IDPTR Accessory;
        int iCategory = 0;
        bool bByPair = false;
        bool bDistributed = false;
    };
    // A network product: its group, then its connection pieces.
    void AddProductArticles(CData* product, int quantity);
    // A stored selection's product with its accessories, then its connection pieces; nothing
    // when its product is no catalogue product with hydronic data.
    void AddSelectionArticles(CDS_SSel* selection);
    // The first or second connection piece of the product as a group of its own.
    void AddConnectionPieceArticle(CData* product, int quantity, bool first);
    void AddAccessoryArticle(CData* accessory, CArticleContainer* container, int quantity, bool inSet);
    void AddAccessoryListArticles(CAccessoryList& list, CArticleContainer* container, int quantity, bool inSet,
                                  int distributedCount);
    // Accessory references of a network component with their by-pair flags (category 0).
    void AddAccessoryVectorArticles(const std::vector<std::pair<IDPTR, bool>>& accessories,
                                    CArticleContainer* container, int quantity, bool inSet, int distributedCount);
    void AddAccessoryEntries(const std::vector<SAccessoryEntry>& entries, CArticleContainer* container, int quantity,
                             bool inSet, int distributedCount);
    void AddArticleGroup(const CArticleGroup* group);
    // The order-list description of an actuator (force or torque and power supplies, or the
    // head's values); empty for one neither electric nor thermostatic.
    static QString ActuatorArticleDescription(const CDB_Actuator* actuator);
    bool FindOrMergeArticleGroup(const CArticleGroup* group, bool merge);
    CArticleGroupList* GetArticleGroupList() const { return m_pArticles; }

protected:
    // The pane shows the context menu of its pages: the event goes on to it (a dialog would keep it).
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The database switches; tests give their own.
    virtual SSelProdOptions Options() const;
    // The keyboard modifiers of the click being handled.
    virtual Qt::KeyboardModifiers CurrentModifiers() const;
    // The price of an article number in the product database; 0 when unknown.
    virtual double ArticlePrice(const QString& artNum) const;
    bool IsField(int field) const;
    QString LocalArticleNumber(const QString& artNum) const;
    // The price and total columns of the order lists: "Price" / "Total" over the project's
    // currency ("Price\r\n[EUR]"), and an amount to the cent ("147.50"), "-" for an article
    // without price (price not above 0).
    QString PriceHeader(bool total) const;
    static QString PriceText(double price, double amount);
    // The main window (the receiver of 2871 and its descendants); the page's top window when none.
    QWidget* MessageTarget();

    bool m_bPrepared = false;
    std::vector<CRowBlock> m_Selection;
    int m_iFocus = -1;
    std::map<CSheetDescription*, CSheetInfo> m_SheetInfos;
    bool m_bPrintMode = false;
    bool m_bOnScreen = true;
    int m_iPageNumber;
    double m_dRowHeight = 12.75;
    ItemList m_Items;
    CTable* m_pPageTable = nullptr;
    CKelDatabase* m_pKelDB = nullptr;
    CKelDatastruct* m_pProject = nullptr;
    CDB_PageSetup* m_pPageSetup = nullptr;
    CDS_TechnicalParameter* m_pTechParams = nullptr;
    CArticleGroupList* m_pArticles;
    CRowBlock m_CurrentBlock;

private:
    // The article lines of a product or set: its article text and, where the options ask, the
    // local number of localKey (after its prefix), "Set" for a set, then "Deleted" or "Not
    // available", red for such an item.
    void WriteArticleLines(CSheetDescription* sheet, int col, int row, CData* item, const QString& localKey,
                           const QString& articleText, bool isSet);
    // The recorded widths of the grid's columns, widened to their texts.
    static void FitNaturalWidths(CSSheet* grid, CSheetInfo& info);
    // The visible columns widened by the ratio to fill the width to the pixel.
    static void StretchToWidth(CSSheet* grid, const CSheetInfo& info, const std::vector<int>& visible, int available,
                               double ratio);
    // The page's sheets' heights together, in pixels.
    int SheetsHeight() const;
    // selprodpagebase_fit.cpp. The widest of the visible columns narrowed, each at most to its
    // widest word, until they fit the width, their value texts then wrapping over more lines
    // and the rows grown to them; false, nothing changed, when they fit as they are.
    static bool NarrowToWidth(CSSheet* grid, CSheetInfo& info, const std::vector<int>& visible, int available);
    // The width the column's value texts from the row on need at the least: their widest word.
    static int WidestWord(CSSheet* grid, int col, int firstRow);
    // The column's value texts from the row on wrap at their blanks instead of being cut.
    static void WrapColumn(CSSheet* grid, int col, int firstRow);
    // A text joined over several columns that no longer fits them wraps, its row grown to it.
    static void WrapWideSpans(CSSheet* grid, int firstRow);
    // The sheets in display order.
    std::vector<CSheetDescription*> SheetsInOrder();
    int SheetOrder(CSheetDescription* sheet);
    bool SameOwnerTable(const CRowBlock& block) const;
    void ClickRow(CSheetDescription* sheet, int col, int row);
    void ScrollToBlock(const CRowBlock& block, bool alignTop);
    void SelectRange(const CRowBlock& block);
    void WriteLines(CSheetDescription* sheet, int col, int& row, const QString& text);
    void WritePipeLines(CSheetDescription* sheet, int row, CData* pipe, double velocity, double linDp);
};

// The project's table of the name; null without project or table.
CTable* FindProjectTable(CKelDatastruct* project, const QString& name);
