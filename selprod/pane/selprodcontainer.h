#pragma once
// The hidden containers that printing and the workbook export of the selected products fill
// instead of the pane on screen: a pane of the same kind, never shown, that builds the fourteen
// pages for print or export and offers each shown page as one grid sheet (its own grid for a
// single-grid page, an export sheet merged from its stacked grids otherwise), places the row
// page breaks of that sheet between row blocks and hands the sheets to the workbook writer.
//
// Invariants: the export sheets exist from PrepareExportSheets to the next one, FreeExportSheets
// or the destruction, one per page number, owned here; nothing happens before Build. A refresh
// for print or export neither restores selections nor clears the project's refresh flag, and
// never touches the pane on screen. GUI thread only.

#include "reports/print/printsources.h"
#include "selprod/pane/selproddockpane.h"
#include "ui/ssheet.h"

#include <map>

class QPainter;

class CContainerBase : public CSelProdDockPane {
    Q_OBJECT
public:
    // A hidden 400 × 400 child of the owner, the window it lives in (the selected-products view),
    // which deletes it at the latest with itself.
    explicit CContainerBase(QWidget* owner);
    ~CContainerBase() override;

    // False without owner; otherwise the pages made anew with their item lists prepared (page 12
    // too).
    bool Build();
    bool IsBuilt() const { return m_bBuilt; }
    // False before Build. Refills every page (printMode, forExport), then one export sheet per
    // shown page that stacks several grids (page 13 only with tender texts), named by its title.
    bool PrepareExportSheets(bool printMode, bool forExport);
    bool PrepareSheetsForPrint() { return PrepareExportSheets(true, false); }
    // One worksheet per shown page into a workbook at path; the writer's answer (false with no
    // sheet at all, or when the file could not be written: an earlier file there stays).
    bool ExportToWorkbook(const QString& path);
    // The sheets the last ExportToWorkbook handed to the writer.
    int GetExportedSheetCount() const { return m_iExportedSheets; }

    // Pages 12 and 13 are not empty as soon as any of pages 0-10 and 13 is visible; the others
    // when they are visible themselves. False before Build or for a page that is absent.
    bool IsPageNotEmpty(int pageNumber) const;
    // The page's first grid (single grid) or its export sheet; null when either is absent.
    CSSheet* GetPageSheet(int pageNumber) const;
    // The whole sheet in pixels, scroll bars left out; empty without sheet.
    CSheetRect GetPageSheetRect(int pageNumber) const;
    // Columns 2 to n − 2 widened by scale (an export sheet's to column 1's width × scale; each
    // call widens again, so once per fill), then the row page breaks of the sheet for pages as
    // high as the print area (screen pixels).
    void PaginatePageSheet(int pageNumber, QPainter* dc, const CSheetRect& printArea, double scale);
    // The printed pages of the page's sheet in the area (0 without sheet) into pageCount.
    void PrintPageSheet(int pageNumber, QPainter* dc, const CSheetRect& printArea, int* pageCount);
    void FreeExportSheets();

    // The row page breaks of the addressed sheet for pages of height pixels, the rows from first
    // on, header pixels kept free above them on every page. A page ends before the block that
    // does not fit on it (blocks are the rows from one without the continuation mark up to the
    // next such row); a block longer than a page is split before the row that overflows. Every
    // break lies below the previous one; earlier breaks are cleared first.
    static void PlaceRowPageBreaks(CSSheet* sheet, int first, int header, int height);
    // A page title as a worksheet name: its first "&&" as one "&".
    static QString WorksheetName(const QString& title);

private:
    // A page the last refresh filled and showed as a tab; its tab title (empty for another).
    bool IsShownPage(int pageNumber) const;
    QString ShownPageTitle(int pageNumber) const;

    QWidget* m_pOwner;
    std::map<int, CSSheet*> m_ExportSheets;
    bool m_bBuilt = false;
    int m_iExportedSheets = 0;
};

// The container the project print job reads (its sheets are the pages' single grids of one sheet,
// so the job's choice of sheet page + 1 leaves them on it), and the one the workbook export
// writes from.
class CContainerForPrint : public CContainerBase, public ISelProdPrintContainer {
    Q_OBJECT
public:
    using CContainerBase::CContainerBase;
    bool FillForPrint() override { return Build() && PrepareSheetsForPrint(); }
    bool IsPageNotEmpty(int page) const override { return CContainerBase::IsPageNotEmpty(page); }
    CSheetRect GetPageRect(int page) const override { return GetPageSheetRect(page); }
    void LayoutPageForPrint(int page, QPainter* dc, const CSheetRect& rect, double scale) override
    {
        PaginatePageSheet(page, dc, rect, scale);
    }
    int GetPrintPageCount(int page, QPainter* dc, const CSheetRect& rect) override
    {
        int count = 0;
        PrintPageSheet(page, dc, rect, &count);
        return count;
    }
    CSSheet* GetPageSheet(int page) override { return CContainerBase::GetPageSheet(page); }
};

class CContainerForExcelExport : public CContainerBase {
    Q_OBJECT
public:
    using CContainerBase::CContainerBase;
};

// The workbook export as the selected-products view runs it (selprodcontainer_export.cpp): the
// container built, the file asked for when the path is empty (filter 24416, the project's
// reference proposed), written under the wait cursor. Cancel does nothing; no shown page (31600)
// and a failed write naming the file (23845, the earlier file kept) are said; a written one is
// named in the frame's status bar (31601). True exactly when the workbook was written. Needs the
// application object.
bool ExportSelProdWorkbook(CContainerBase& container, const QString& path);
