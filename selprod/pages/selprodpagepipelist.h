#pragma once
// Page 10 of the selected products, the bill of pipes of the network: one row per pipe series
// and size met in "PIPING_TAB" (series, size, summed length, water volume), a separator row at
// each change of series and the total volume under the list. It feeds no article.
//
// The sizes are keyed by "series inner-diameter" as the user reads them (the diameter in the
// user's length unit), so two sizes that print alike share a row. Lengths in metres, volumes in
// cubic metres. A pipe without owner table has an empty series name. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

#include <QMap>

class CDB_Pipe;

class CSelProdPagePipeList : public CSelProdPageBase {
    Q_OBJECT
public:
    struct SPipeEntry {
        CDB_Pipe* pPipe = nullptr;
        double dLength = 0; // m
    };

    explicit CSelProdPagePipeList(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without network or without children; the network's items are not used.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable && !m_Pipes.isEmpty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22739; }

    const QMap<QString, SPipeEntry>& GetPipes() const { return m_Pipes; }
    // The volume of the last fill (m3).
    double GetTotalVolume() const { return m_dTotalVolume; }
    // The sheet of the list; null before a fill.
    CSheetDescription* GetSheet() const { return m_pSheet; }

private:
    // Supply, primary, secondary and return of every module, depth first.
    void CollectPipes(CTable* table);
    void WriteColumnHeaders(CSheetDescription* sheet);
    // The grid's last row.
    int WritePipeRow(CSheetDescription* sheet, int row, CTable* series, CDB_Pipe* pipe, double length);

    QMap<QString, SPipeEntry> m_Pipes;
    double m_dTotalVolume = 0;
    CSheetDescription* m_pSheet = nullptr;
};
