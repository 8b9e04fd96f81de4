#pragma once
// "Additional piping": the caller's pipe list edited in place in a list grid (pipe series, size,
// length per row; header rows 1 and 2, the new row with the plus, a waste bin per data row), the
// total water volume below it. Cancel after a change asks and puts back the list as it was when
// the dialog was built.
//
// Invariant: the grid has count + 3 rows and data row r shows pipe r - 3 of the list; OK is
// enabled exactly while every length reads as a number above 0 and closes the dialog only when
// it has the focus. Lengths in the grid are in the user's length unit, the list holds SI.
// GUI thread only.

#include "pressure/model/pipelist.h"
#include "ui/dialogext.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QString>

#include <map>

class CTable;
class QLabel;
class QPushButton;
struct CGridCellNotify;
struct CGridListClosedNotify;

class CDlgIndSelAdditionalPiping : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2103;
    enum : int {
        IDC_GRID = 402,
        IDC_BUTTONRESET = 1392,
        IDC_STATICTOTAL = 1409,
        IDC_STATICTOTALVALUE = 1410,
    };
    // Columns: icon, series, size, length, filler.
    enum : int { kColIcon = 1, kColSeries = 2, kColSize = 3, kColLength = 4, kColFiller = 5 };
    // The new row's background while a length is wrong, and else (COLORREF).
    static constexpr quint32 kInvalidNewRow = 0xDCDCDC;
    static constexpr quint32 kValidNewRow = 0xFFFFFF;

    CDlgIndSelAdditionalPiping(CPipeList* pipes, QWidget* parent = nullptr);
    ~CDlgIndSelAdditionalPiping() override;

    // Texts, the grid with one row per pipe, the total; once.
    bool OnInitDialog() override;
    // Ends with IDOK only when OK is enabled and has the focus.
    void accept() override;
    // After a change asks 24289; Yes puts the list back, No keeps the dialog open.
    void reject() override;
    // Asks 24288; on Yes the list and the rows are emptied.
    void OnReset();

    CSSheet* GetSheet() const { return m_pSheet; }
    int GetRowCount() const { return m_iRows; }
    int GetNewRow() const { return m_iRows + 3; }
    bool IsModified() const { return m_bModified; }
    bool IsValid() const { return m_bValid; }
    QPushButton* GetButtonOK() const { return m_pButtonOK; }
    QPushButton* GetButtonCancel() const { return m_pButtonCancel; }
    QPushButton* GetButtonReset() const { return m_pButtonReset; }
    QLabel* GetTotalLabel() const { return m_pTotal; }
    // The series and pipe chosen in a data row; empty when none matches.
    QString GetRowSeriesID(int row);
    QString GetRowPipeID(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void InitSheet();
    void LoadRows();
    // Length in the user's unit. Stored: the pipe appended to the list.
    void AddPipeRow(const QString& seriesID, const QString& pipeID, double length, bool store);
    void DeletePipeRow(int row);
    QString FillSeriesCombo(int row, const QString& seriesID);
    QString FillSizeCombo(int row, const QString& seriesID, const QString& pipeID);
    // Every data row read into the list, then the total.
    void RecomputeRows();
    bool ValidateRows();
    void ShowTotal();
    CTable* FindSeries(const QString& seriesID) const;
    void OnGridClick(CGridCellNotify& n);
    void OnGridEditChange(CGridCellNotify& n);
    void OnGridCloseUp(CGridListClosedNotify& n);

    CPipeList* m_pPipes;
    CPipeList m_Copy;
    bool m_bModified = false;
    bool m_bValid = true;
    int m_iRows = 0;
    // Display text to series table, filled on first use.
    std::map<QString, CTable*> m_Series;
    CViewDescription m_ViewDescription;
    CSSheet* m_pSheet;
    QLabel* m_pTotalLabel;
    QLabel* m_pTotal;
    QPushButton* m_pButtonReset;
    QPushButton* m_pButtonCancel;
    QPushButton* m_pButtonOK;
};
