#pragma once
// Page 1 of the selected products, pressure maintenance: the stored selections of
// "PRESSMAINT_TAB" as a stack of grids. A title grid; for every selection that sizes a vessel
// or a unit a data grid (its input and the values computed from it), a product grid (unit,
// buffer vessel, primary and secondary vessels with their shared accessories, intermediate
// vessel, degasser, make-up, refill, each with accessories, quantities and prices) and a graph
// grid (the vessel's pressure chart or the unit's working range beside the pressure gauge); one
// grid of the water-quality-only selections, one of the direct selections, and the remarks.
//
// Invariants: a selection's data block and product block each carry the other as child, so a
// click in either grid selects both; the title, graph and remarks grids carry no block. Charts
// are drawn off-screen into pictures the page owns until the next fill; the clipboard is never
// used. Every pressure-maintenance record has its article group, never merged with another's.
// Values SI. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

#include <vector>

class CAccessoryList;
class CDB_Dromel;
class CDB_Vessel;
class CDS_SSelPMaint;
class CPMInputUser;
class QImage;

class CSelProdPagePressMaint : public CSelProdPageBase {
    Q_OBJECT
public:
    // Grid ids: one title grid, then per selection n (from 0 in every fill) its three grids,
    // the two shared grids and the remarks.
    static constexpr int kTitleSheetId = 0x1000000;
    static constexpr int kDataSheetId = 0x2000000;
    static constexpr int kProductSheetId = 0x4000000;
    static constexpr int kDirectSheetId = 0x8000000;
    static constexpr int kWaterQualitySheetId = 0x10000000;
    static constexpr int kGraphSheetId = 0x20000000;
    static constexpr int kRemarkSheetId = 1;

    explicit CSelProdPagePressMaint(CArticleGroupList* articles, QWidget* parent = nullptr);
    ~CSelProdPagePressMaint() override;

    // False without "PRESSMAINT_TAB", or without a record in it and without network items.
    bool PrepareList(const ItemList& items) override;
    // False without table and items; else the grids as above (the title only without table).
    // Renumber rewrites the records' row numbers; without it only 0 gets the next free one.
    bool FillPage(bool renumber, bool printMode) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    int GetTitleId() const override { return 24098; }
    // One accessory row of a product grid: name over columns 2-3, description in 4, article
    // lines in 5, quantity and prices; the grid's row count.
    int WriteProductRow(CSheetDescription* sheet, int row, CData* product, bool priced, int quantity,
                        CRowBlock* block) override;
    void Reset() override;

    // ---- Grids (each does nothing when its grid cannot be made) -----------------------------
    void WriteTitleSheet();
    // Removed again when no remark was written.
    void WriteRemarkSheet();
    // Nothing for kind 3 or without input; fills the data block.
    void WriteDataSheet(CDS_SSelPMaint* sel);
    // Both from row 3; the last row written.
    int WriteInputData(CSheetDescription* sheet, CDS_SSelPMaint* sel);
    int WriteCalculatedData(CSheetDescription* sheet, CDS_SSelPMaint* sel);
    // Nothing without input; a chart or gauge that cannot be drawn leaves its cell empty.
    void WriteGraphSheet(CDS_SSelPMaint* sel);
    // Fills the product block.
    void WriteProductSheet(CDS_SSelPMaint* sel);
    void WriteWaterQualityHeader();
    void WriteWaterQualityRows(CDS_SSelPMaint* sel, bool first);
    void WriteDirectSelHeader();
    void WriteDirectSelRows(CDS_SSelPMaint* sel, bool first);

    // ---- Product rows: the last row written; the row itself when the product is missing -----
    // A null block means the product block. First: the product opens its grid (its range then
    // starts at the header row 2 when it starts at row 3).
    int WriteVesselRows(CSheetDescription* sheet, int row, CDB_Vessel* vessel, CDS_SSelPMaint* sel, int quantity,
                        bool first, bool buffer, CRowBlock* block = nullptr);
    int WriteUnitRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first, CRowBlock* block = nullptr);
    int WriteMakeUpRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first, CRowBlock* block = nullptr);
    int WriteRefillRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first, bool withReferences,
                        CRowBlock* block = nullptr);
    int WriteDegasserRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first, CRowBlock* block = nullptr);
    // The references joined over the rows, the remark number on the first.
    void WriteReferences(CSheetDescription* sheet, CDS_SSelPMaint* sel, int firstRow, int lastRow);
    // Quantity, unit and total price (two decimals) on the row, as the page setup asks.
    void WriteLineQuantityAndPrice(CSheetDescription* sheet, int row, CData* product, int quantity);
    // One unmergeable article group with every product of the selection and its accessories.
    void AddPressMaintArticles(CDS_SSelPMaint* sel);

    const CRowBlock& GetDataBlock() const { return m_DataBlock; }
    const CRowBlock& GetProductBlock() const { return m_ProductBlock; }
    int GetDataSheetCount() const { return m_iDataSheets; }
    int GetProductSheetCount() const { return m_iProductSheets; }
    int GetGraphSheetCount() const { return m_iGraphSheets; }

private:
    // The records of the table, numbered (rows and remarks).
    std::vector<CDS_SSelPMaint*> NumberSelections(bool renumber);
    void WritePressureMaintenancePass(const std::vector<CDS_SSelPMaint*>& records);
    void WriteWaterQualityPass(const std::vector<CDS_SSelPMaint*>& records);
    void WriteDirectSelPass(const std::vector<CDS_SSelPMaint*>& records);
    // A new grid appended below the others and prepared; null (and removed) when it cannot be.
    CSheetDescription* NewSheet(int id, int columns);
    // The margins (hidden in print mode) and the hidden last column; W in column units, the
    // 900 pixels less the margins shown.
    double SetMargins(CSheetDescription* sheet, int leftMargin, int rightMargin, int hiddenCol);
    void RecordWidth(CSheetDescription* sheet);
    void SetBlockHeaderStyle(CSheetDescription* sheet);
    void SetColumnHeaderStyle(CSheetDescription* sheet);
    // The product columns 2-9 (D the divisor, product column 34 or 12 parts).
    void SetProductColumns(CSheetDescription* sheet, bool direct);
    void WriteProductColumnHeaders(CSheetDescription* sheet, int row);
    // The parts of a selection's product grid, each after the last row L written: the unit with
    // its buffer, primary and secondary vessels; the expansion vessels; then the intermediate
    // vessel, degasser, make-up and refill. Each answers the last row written.
    int WriteUnitProducts(CSheetDescription* sheet, CDS_SSelPMaint* sel);
    int WriteExpansionVesselProducts(CSheetDescription* sheet, CDS_SSelPMaint* sel);
    int WriteFurtherProducts(CSheetDescription* sheet, CDS_SSelPMaint* sel, int L, bool first);
    // The header of a shared grid: title row 2, column headers row 3.
    void WriteSharedHeader(int id, int titleId, bool direct);
    // Border under the row over columns 2-9.
    void UnderlineRow(CSheetDescription* sheet, int row, int style);
    void MarkRows(CSheetDescription* sheet, int first, int last);
    // The input label rows of the data grid; the last row written.
    int WriteLabelRow(CSheetDescription* sheet, int row, int labelCol, int valueCol, const QString& label,
                      const QString& value, bool joinLabel);
    // Steps common to every product: kind label, data lines, quantity and price, article
    // number; the last data row.
    int WriteProductLines(CSheetDescription* sheet, int row, CData* product, const QString& label,
                          const QStringList& lines, bool dashBelow, int quantity);
    QStringList VesselLines(const CDB_Vessel* vessel, CDS_SSelPMaint* sel) const;
    QStringList DromelLines(const CDB_Dromel* unit, bool dashForNoPower) const;
    // The accessory list below a product written up to last: border, rows, border; last row.
    int WriteProductAccessories(CSheetDescription* sheet, int last, CAccessoryList& list, int quantity, int factor,
                                CRowBlock* block);
    // The chart and gauge pictures of one selection into the grid's row 2.
    void PlaceGraphPictures(CSheetDescription* sheet, const QImage& chart, const QImage& gauge);
    int Quantity(const CDS_SSelPMaint* sel) const;
    CPMInputUser* Input(const CDS_SSelPMaint* sel) const;
    CRowBlock& Block(CRowBlock* block) { return block ? *block : m_ProductBlock; }
    void ReleasePictures();

    CRowBlock m_DataBlock;
    CRowBlock m_ProductBlock;
    CRowBlock m_DirectBlock;
    CRowBlock m_WaterQualityBlock;
    int m_iDataSheets = 0;
    int m_iProductSheets = 0;
    int m_iGraphSheets = 0;
    // The picture handles registered for the graph grids of the current fill.
    std::vector<qintptr> m_Pictures;
};
