#pragma once
// The machinery the heating and cooling system-volume dialogs share: a generator grid (sheet 1,
// control 1412) and a consumer grid (sheet 2, control 1413) in the list-grid look (two header
// rows on orange, data rows, a new row with a plus picture, a waste bin per data row), the
// other-volume edit, the additional-piping button, the totals, and the Reset, Cancel and OK rules.
// A derived dialog gives the columns, the rows and their lists through the hooks; the base keeps
// the pipe list and its private copy.
//
// Invariant: each grid has count + 3 rows (header rows 1 and 2, data row r showing list item
// r - 3, the new row last); OK is enabled exactly while every validity flag holds and closes
// the dialog only when it has the focus. The modified flag is never cleared: it makes Cancel ask
// and restore the private copies. Numbers in cells are in the user's units, the lists hold SI.
// GUI thread only; the caller owns the lists and waits in the modal loop.

#include "pressure/model/pipelist.h"
#include "ui/dialogext.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

class CDB_StringID;
class CExtEdit;
class QLabel;
class QPushButton;
struct CGridCellNotify;
struct CGridLeaveCellNotify;
struct CGridListClosedNotify;

class CDlgIndSelPMSysVolBase : public CDialogExt {
    Q_OBJECT
public:
    enum : int {
        IDC_BUTTONRESET = 1392,
        IDC_BUTTONPIPES = 1393,
        IDC_STATICGENERATORS = 1394,
        IDC_STATICGENPOWER = 1395,
        IDC_STATICGENCONTENT = 1396,
        IDC_EDITOTHER = 1397,
        IDC_EDITPIPES = 1398,
        IDC_STATICPIPES = 1399,
        IDC_STATICOTHER = 1400,
        IDC_STATICCONSUMERS = 1401,
        IDC_STATICCONSCONTENT = 1402,
        IDC_STATICCONSPOWER = 1403,
        IDC_STATICTOTALVOLUME = 1404,
        IDC_STATICTOTAL = 1406,
        IDC_UNITOTHER = 1407,
        IDC_UNITPIPES = 1408,
        IDC_GRIDGENERATORS = 1412,
        IDC_GRIDCONSUMERS = 1413,
    };
    // The two grids; the sheet id is the grid plus one.
    enum EGrid : int { eGenerators = 0, eConsumers = 1 };
    static constexpr int kHeaderRows = 2;
    static constexpr int kFirstDataRow = 3;
    // Pictures: waste bin, plus, pencil over a check-box column, yellow pipe.
    static constexpr int kPictureBin = 2105;
    static constexpr int kPicturePlus = 2110;
    static constexpr int kPicturePencil = 762;
    static constexpr int kPicturePipe = 2112;
    // COLORREF (0x00BBGGRR): header orange, computed grey, typed white, invalid frame, new row
    // while a row is invalid.
    static constexpr quint32 kHeaderBack = 0x0073DC;
    static constexpr quint32 kComputedBack = 0xDCDCDC;
    static constexpr quint32 kTypedBack = 0xFFFFFF;
    static constexpr quint32 kInvalidFrame = 0x8889D5;
    static constexpr quint32 kInvalidNewRow = 0xE0E4E8;
    // The longest text of a numeric edit cell.
    static constexpr int kNumberLength = 15;

    // A check-box column: while checked the target columns first..last are typed (white edits),
    // else computed (grey statics); checking makes activeCol the active cell.
    struct SCheckColumn {
        int checkCol;
        int firstCol;
        int lastCol;
        int activeCol;
    };

    // The pipe list is the caller's (edited in place, copied for Cancel); temperatures SI.
    CDlgIndSelPMSysVolBase(int dialogId, CPipeList* pipes, double supplyTemp, double returnTemp,
                           QWidget* parent = nullptr);
    ~CDlgIndSelPMSysVolBase() override;

    // Texts, both grids built, loaded and validated, totals; once.
    bool OnInitDialog() override;
    // Ends with IDOK only when the OK button has the focus (Enter in a grid or edit closes nothing).
    void accept() override;
    // Cancel, Esc and the close box: after a change asks 24274 (the private copies back on Yes).
    void reject() override;
    // Reset: nothing when every list is empty; else asks 24273 and on Yes empties all lists.
    void OnReset();
    // The additional piping dialog on the pipe list; a changed list marks the dialog modified.
    void OnPipingButton();

    CSSheet* GetSheet(int grid) const { return m_Grid[size_t(grid)].sheet; }
    int GetRowCount(int grid) const { return m_Grid[size_t(grid)].rows; }
    // The grid row of the new row (the plus picture).
    int GetNewRow(int grid) const { return GetRowCount(grid) + kFirstDataRow; }
    bool IsModified() const { return m_bModified; }
    bool IsGridValid(int grid) const { return m_Grid[size_t(grid)].valid; }
    bool IsOtherVolumeValid() const { return m_bOtherVolumeValid; }
    CExtEdit* GetEditOtherVolume() const { return m_pEditOther; }
    CExtEdit* GetEditPipes() const { return m_pEditPipes; }
    QPushButton* GetButtonPipes() const { return m_pButtonPipes; }
    QPushButton* GetButtonReset() const { return m_pButtonReset; }
    QPushButton* GetButtonOK() const { return m_pButtonOK; }
    QPushButton* GetButtonCancel() const { return m_pButtonCancel; }
    QLabel* GetLabel(int id) const;
    double GetSupplyTemp() const { return m_dSupplyTemp; }
    double GetReturnTemp() const { return m_dReturnTemp; }
    CPipeList* GetPipeList() const { return m_pPipes; }
    // True when the cell's text does not begin with '0'.
    bool IsCellChecked(int grid, int col, int row) const;

    // The typed-text clean-up of a cell text that does not read as a number: the first 'e'/'E'
    // taken out (it must not have been the first character when leadingE is false), else the first
    // other Latin letter, else the first sign; true (the text kept as typed) when a removal made
    // the rest read, else false with every removal made into cleaned.
    static bool CleanTypedNumber(const QString& text, bool leadingE, QString* cleaned);
    // "%g" of printf.
    static QString FormatG(double value);
    // The list-grid settings, every cell an empty static, the widths, the header look current
    // (font 8, white on orange) for the caller's header cells; the plus picture into row 3.
    static void PrepareListGrid(CSheetDescription* sheet, CSSheet* grid, const std::vector<double>& widths);
    // The number the cell text reads as (ParseDouble): the status, the value into value.
    static int ParseCell(CSSheet* grid, int col, int row, double* value);

signals:
    // The modal piping dialog is about to run, on the pipe list (tests answer it).
    void PipingDialogOpening();

protected:
    void showEvent(QShowEvent* e) override;

    // ---- Hooks of the derived dialog
    virtual int GetTitleId() const = 0;
    // Widths of the columns of the grid, filler last (they set the column count).
    virtual std::vector<double> ColumnWidths(int grid) const = 0;
    // Row 1 and 2 texts (the header look is current; the pencils are the base's).
    virtual void WriteHeaderCells(int grid) = 0;
    virtual std::vector<SCheckColumn> CheckColumns(int grid) const = 0;
    // Columns whose typed text is cleaned up and read.
    virtual bool IsNumberColumn(int grid, int col) const = 0;
    // One row per list item (not stored again), then recomputed.
    virtual void LoadRows(int grid) = 0;
    // The plus on a valid grid: a default row appended and stored in the list.
    virtual void AddDefaultRow(int grid) = 0;
    virtual void RemoveListItem(int grid, int index) = 0;
    // Every data row read into its list item, computed cells refreshed, then UpdateTotals.
    virtual void RecomputeRows(int grid) = 0;
    // Every data row checked and framed; the result goes through FinishValidation.
    virtual bool ValidateRows(int grid) = 0;
    // After the clean-up of an edited cell (the cooling quantities round here).
    virtual void OnNumberEdited(int grid, int col, int row) { (void)grid, (void)col, (void)row; }
    // Generator and consumer lists (the pipes are the base's).
    virtual bool AreListsEmpty() const = 0;
    virtual void ClearLists() = 0;
    virtual void RestoreLists() = 0;
    virtual double GetOtherVolume() const = 0;
    virtual void SetOtherVolume(double volume) = 0;
    // Generator power and content, consumer power and content (other volume excluded), SI.
    struct STotals {
        double generatorPower = 0;
        double generatorContent = 0;
        double consumerPower = 0;
        double consumerContent = 0;
    };
    virtual STotals ComputeTotals() = 0;
    // The flags beyond the three of the base (the cooling outdoor temperature).
    virtual bool AreOwnFlagsValid() const { return true; }
    // Texts and controls of the derived dialog, run before the grids are built.
    virtual void InitOwnControls() {}
    // After a confirmed Reset emptied the lists, before the grids are validated.
    virtual void OnResetDone() {}

    // ---- Helpers
    // Appends a data row: count + 1, grid rows count + 3, the plus moved down, the bin into the
    // new data row; its row.
    int AppendGridRow(int grid);
    void DeleteGridRow(int grid, int row);
    // A drop-down list cell (list style) filled from the catalogue table sorted by the integer of
    // each entry's first ID (a later equal key replaces the earlier), the entry of the type ID
    // selected, else the first; an empty list without table or entries.
    void FillTypeCombo(int grid, int col, int row, const QString& tableID, const QString& typeID);
    // The ID of the entry whose text is the cell's selected text; empty when none.
    QString GetRowTypeID(int grid, int col, int row) const;
    void SetNumberEditCell(int grid, int col, int row, const QString& text);
    // A static cell on grey (computed) or white.
    void SetStaticCell(int grid, int col, int row, const QString& text, bool grey = true);
    void SetCheckCell(int grid, int col, int row, bool checked);
    // Reads the cell as a value of the quantity (ReadPhysValue; the number whatever the status).
    double ReadCellSI(int grid, int col, int row, int quantity) const;
    // The cell's text; the open editor's while it edits the cell.
    QString CellText(int grid, int col, int row) const;
    // The text into the cell and into its open editor.
    void WriteCellText(int grid, int col, int row, const QString& text);
    // Frames the cell on all four sides in kInvalidFrame, or takes the frame away.
    void FrameCell(int grid, int col, int row, bool framed);
    // Cell invalid when it does not read as a number (empty included) or as one not above
    // (strict) the limit; framed when frame is true and it is invalid.
    bool CheckNumberCell(int grid, int col, int row, bool frame, double above = 0.0);
    // The new row coloured, the flag stored; the result.
    bool FinishValidation(int grid, bool valid);
    void RecomputeAndValidate(int grid);
    void UpdateTotals();
    void UpdateOkButton();
    void SetModified() { m_bModified = true; }
    void SetUnitLabel(QLabel* label, int quantity);

    // Controls placed by the base; the derived dialog adds its own (1146, the cooling row).
    QLabel* AddLabel(int id, const QRect& rect, bool bold = false);

    double m_dSupplyTemp;
    double m_dReturnTemp;

private:
    struct SGrid {
        CSSheet* sheet = nullptr;
        int rows = 0;
        bool valid = true;
        std::map<int, CDB_StringID*> types;
    };

    void CreateControls();
    void CreateButtons(int top);
    void CreateGrids(int genTop, int consTop);
    void InitSheet(int grid);
    void OnGridClick(int grid, CGridCellNotify& n);
    void OnGridDblClick(int grid, CGridCellNotify& n);
    void OnGridLeaveCell(int grid, CGridLeaveCellNotify& n);
    void OnGridEditChange(int grid, CGridCellNotify& n);
    void OnGridCloseUp(CGridListClosedNotify& n);
    void OnCheckBoxClick(int grid, const SCheckColumn& check, int row);
    void OnOtherVolumeChange();
    QString FormatVolume(double si, bool withUnit) const;

    CPipeList* m_pPipes;
    CPipeList m_PipesCopy;
    bool m_bModified = false;
    bool m_bOtherVolumeValid = true;
    bool m_bShowingOther = false; // the list's own value is being written into the edit
    std::array<SGrid, 2> m_Grid;
    CViewDescription m_ViewDescription;
    CExtEdit* m_pEditOther = nullptr;
    CExtEdit* m_pEditPipes = nullptr;
    QPushButton* m_pButtonPipes = nullptr;
    QPushButton* m_pButtonReset = nullptr;
    QPushButton* m_pButtonOK = nullptr;
    QPushButton* m_pButtonCancel = nullptr;
};
