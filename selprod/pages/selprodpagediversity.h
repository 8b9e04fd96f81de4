#pragma once
// Page 11 of the selected products: what the diversity factors of the network changed. It names
// the modules that carry a factor, compares size by size the valves and the distribution pipes
// chosen without and with the factor in two horizontal bar charts, and lists each size change
// (size without -> size with the factor) in two tables, shaded where the size changed. A link
// on the page opens the diversity-factor window again. It feeds no article.
//
// A size key is the leading number of the size entry's ID; -1 (no size) is never counted. The
// product "before" is the one the network computation kept as the product without diversity;
// "now" is the current one. Lengths in metres. The page is filled once per pane refresh and
// its maps start empty each time. The charts are drawn off-screen into pictures the page owns
// (registered with the grid, unregistered when it goes). GUI thread only.

#include "selprod/pages/selprodpagebase.h"

#include <QImage>

#include <map>

class CDB_KelProduct;
class CDS_HydroMod;
class CTableHM;

class CSelProdPageDiversityFactor : public CSelProdPageBase {
    Q_OBJECT
public:
    static constexpr int kPageNumber = 11;
    // Without (false) and with (true) the factor.
    using CountsBySize = std::map<int, std::map<bool, int>>;
    using LengthsBySize = std::map<int, std::map<bool, double>>;
    using CountChanges = std::map<int, std::map<int, int>>;
    using LengthChanges = std::map<int, std::map<int, double>>;

    explicit CSelProdPageDiversityFactor(CArticleGroupList* articles, QWidget* parent = nullptr);
    ~CSelProdPageDiversityFactor() override;

    // Keeps "PIPING_TAB" when it has a child; the items are not used. Answers HasContent.
    bool PrepareList(const ItemList& items) override;
    // A network whose module holding child circuits carries a factor below 1 (not -1).
    bool HasContent() const override;
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 23584; }

    const CountsBySize& GetValveCounts() const { return m_ValveCounts; }
    const LengthsBySize& GetPipeLengths() const { return m_PipeLengths; }
    const CountChanges& GetValveChanges() const { return m_ValveChanges; }
    const LengthChanges& GetPipeChanges() const { return m_PipeChanges; }
    // The two charts as drawn by the last fill (0 valves, 1 pipes); null before.
    const QImage& GetChartImage(int which) const { return m_ChartImages[which == 0 ? 0 : 1]; }
    CSheetDescription* GetSheet() const { return m_pSheet; }
    bool IsHandShown() const { return m_bHandShown; }

    // The text of row 4: "<23601> a; b; c." (at most three names, ascending, each once;
    // ";..." ends it when more modules carry a factor than names are shown), 23602 for none.
    static QString AppliedOnText(const std::vector<CDS_HydroMod*>& modules);
    // Pixels: 350 for up to 7 sizes, else 50 per size.
    static int ChartHeight(int sizes);

protected:
    void OnCellClicked(CSheetDescription* sheet, int col, int row) override;
    void OnMouseMove(CSheetDescription* sheet, int col, int row) override;

private:
    bool WriteIntroduction();
    void SetFillerWidth();
    void GatherValves();
    void GatherPipes();
    // The current and the before product of one component, counted under their size keys.
    void CountValve(CDB_KelProduct* before, CDB_KelProduct* now);
    void CountPipe(const IDPTR& before, const IDPTR& now, double length);
    // Valves and pipes share the texts: the first non-empty one met for a key holds.
    void RememberSize(int key, const QString& text);
    void RenderCharts();
    void PlaceChartPictures();
    void WriteTableHeaders();
    void WriteValveTable();
    void WritePipeTable();
    // Columns first..first+4 of the row: count or length, size b, arrow, the same, size a.
    void WriteChangeRow(int first, int row, const QString& amount, int before, int after);
    static bool IsInLink(int col, int row);

    CTableHM* m_pNetwork = nullptr;
    CSheetDescription* m_pSheet = nullptr;
    CountsBySize m_ValveCounts;
    LengthsBySize m_PipeLengths;
    CountChanges m_ValveChanges;
    LengthChanges m_PipeChanges;
    std::map<int, QString> m_SizeTexts;
    QImage m_ChartImages[2];
    qintptr m_ChartPictures[2] = {-1, -1};
    bool m_bHandShown = false;
};
