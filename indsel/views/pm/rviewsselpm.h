#pragma once
// The pressure-maintenance result view (right view 19): every solution the selection found, one
// below the other (sheet 3 expansion vessels, 5 vessels with membrane, 7 compressor units, 11 pump
// units), and, under a chosen product, the sheets that depend on it: 9 / 13 the vessels of the
// chosen unit, 15 intermediate vessels, 17 vacuum degassers, 19 water make-up devices and
// combinations, 21 refill cartridges. Choosing in one solution withdraws the others and folds
// them; clicking the chosen row again withdraws it with every sheet that depends on it.
//
// Sheet ids: a sheet's base id is its id with bits 0xF000 cleared; the degasser and make-up
// sheets (17-20) carry their solution in those bits (GetSheetId). Owner value 0 of a sheet is its
// main sheet (3, 5, 7, 11; -1 without pressure-maintenance type), owner value 1 its trigger: the
// id whose withdrawal removes it (-1 for the main sheets).
//
// Invariant: m_Chosen[base] is the proposal of the row held in sheet variable 7 of that sheet,
// or null; buttons are forgotten with their sheets. The source outlives the rows. GUI thread only.

#include "indsel/views/rviewssel.h"

#include <array>

class CDB_Dromel;
class CDB_Product;
class CDS_SSelPMaint;
class CPMInputUser;
class CSelectedPMBase;
class IPMGraphsOutput;
class IPMResultSource;

class CRViewSSelPM : public CRViewSSelSS {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 19;
    // Column-width window of the selection parameters.
    enum : int { kWidthWindow = 7 };
    enum : int {
        kCalculatedSheet = 1, kPriceIndexSheet = 2, kVesselSheet = 3, kMembraneSheet = 5, kDravanoSheet = 7,
        kDravanoVesselSheet = 9, kMeltiroSheet = 11, kMeltiroVesselSheet = 13, kIntermediateSheet = 15,
        kSkeloSheet = 17, kBrumoSheet = 19, kRefillSheet = 21, kSheetCount = 23
    };
    static constexpr int kFirstRow = 5;

    explicit CRViewSSelPM(QWidget* parent = nullptr);
    ~CRViewSSelPM() override;

    // Where the proposals come from (not owned; null: every operation does nothing).
    void SetSource(IPMResultSource* source) { m_pSource = source; }
    IPMResultSource* GetSource() const { return m_pSource; }
    // The tools pane's graphs page (not owned; null: no graphs to clear or fit).
    void SetGraphsOutput(IPMGraphsOutput* graphs) { m_pGraphs = graphs; }
    // The tools pane takes the graphs' height when it has its graphs page.
    void FitGraphsPane();

    // The kind's own entry points; the base's virtual ones do nothing here.
    void Suggest(CDS_SSelPMaint* edited, bool editMode);
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override
    {
        (void)list, (void)edited, (void)editMode, (void)kindOption;
    }
    void FillInSelected(CDS_SSel* record) override { (void)record; }
    void Reset() override;
    bool IsProductSelected() override;
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;
    CCellDescriptionProduct* FindProductRow(int row, quintptr userParam, CSheetDescription* sheet) override;

    // Sheet ids. The composed id of 17-20 under solution 3, 5, 7, 11 (bits 0x1000 ... 0x8000);
    // any other id or parent leaves the id.
    static int GetSheetId(int id, int parentId);
    static int BaseId(int id) { return id & ~0xF000; }
    // id + 1 for the odd ids 3..21, else -1.
    static int GetAccessorySheetId(int id);
    // The base id a new accessory (even), intermediate (15) or degasser (17) sheet follows, the
    // first existing candidate; -1: appended.
    int GetPreviousSheetId(int id, int parentId);

    // Withdraws the choice of the sheet and removes the sheets that depend on it.
    void UnselectProduct(int id, int parentId);
    // After a choice in a main sheet: the other solutions withdrawn and folded.
    void CloseOtherSolutions(int mainId);
    // The link to the rejected products of the kind in row (one row added); the next free row.
    long AddExcludedProductsLink(CSheetDescription* sheet, long row, int kind);
    // The proposal chosen in the base sheet, null when none.
    CSelectedPMBase* GetChosen(int baseId) const;
    CSheetDescription* GetSheet(int id, int parentId = -1);
    CCDButtonExpandCollapseGroup* GetGroupButton(int baseId) const;
    CCDButtonExpandCollapseRows* GetRowsButton(int baseId) const;

    // The "Rejected products" dialog draws its rows with these: the kind's header into a sheet,
    // and one proposal at a row (no stored selection, no best product); -1 when nothing written.
    void InitProductSheet(int kind, CSheetDescription* sheet);
    long FillProductRow(int kind, CSheetDescription* sheet, long row, CSelectedPMBase* proposal);
    // The catalogue product of a proposal (a combination: its first member with a product).
    CDB_Product* GetProductOf(CSelectedPMBase* proposal) const;

    // The temperature criterion's text: one line per reason, " - " prefixed when both.
    QString GetTemperatureRejectText(CSelectedPMBase* proposal, CDB_Product* product, CPMInputUser* input);

    // Clicks the product row of the index (0 the first) of a sheet as the user would.
    void ClickRow(int id, int index);

signals:
    // A rejected-products link was clicked: the dialog opens its list for the kind.
    void ExcludedProductsRequested(int kind);

protected:
    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    bool InitColumnWidths(int sheetId) override;
    void OnExpandCollapseGroup(CCDButtonExpandCollapseGroup* button, CSheetDescription* sheet) override;
    void OnLinkClicked(CSheetDescription* sheet, int col, int row, quintptr userParam) override;
    CData* GetProductFromUserParam(quintptr userParam) override;

private:
    // What one fill makes: the kind, its composed sheet id, main sheet, trigger, the sheet it
    // follows (-1 appended), its passes, whether the show-all-priorities button may be made, and
    // the chosen product it depends on.
    struct SFill {
        int kind = 0;
        int sheetId = 0;
        int mainId = -1;
        int trigger = -1;
        int after = -1;
        bool twoPasses = true;
        bool showAllButton = true;
        CSelectedPMBase* parent = nullptr;
    };
    // Sheet fills: the row of the stored product, -1 when none or nothing made.
    int FillProductSheet(const SFill& fill, CDS_SSelPMaint* edited);
    int FillMainSheet(int kind, CDS_SSelPMaint* edited);
    void FillDependentSheet(int kind, int mainId, int trigger, int after);
    int FillSkeloOrBrumo(int kind, int mainId, CSelectedPMBase* parent, CDS_SSelPMaint* edited, bool editMode);
    void FillRefillSheet(int mainId);
    int BrumoPlacement(int mainId);
    void InitHeader(int kind, CSheetDescription* sheet);
    void InitHeaderTexts(int kind, CSheetDescription* sheet, bool priceIndex);
    long FillRow(int kind, CSheetDescription* sheet, long row, CSelectedPMBase* proposal, CSelectedPMBase* best);
    void FillKindColumns(int kind, CSSheet* grid, int row, CSelectedPMBase* proposal);
    void FillVesselColumns(CSSheet* grid, int row, CSelectedPMBase* proposal, bool intermediate);
    void FillUnitColumns(int kind, CSSheet* grid, int row, CSelectedPMBase* proposal);
    void FillUnitVesselColumns(CSSheet* grid, int row, CSelectedPMBase* proposal);
    void FillSkeloColumns(CSSheet* grid, int row, CSelectedPMBase* proposal);
    bool FillBrumoColumns(CSSheet* grid, int row, CSelectedPMBase* proposal);
    void FillRefillColumns(CSSheet* grid, int row, CSelectedPMBase* proposal);
    void FinishSheet(int kind, CSheetDescription* sheet, int separatorRow);
    bool IsPriceIndexShown(int kind);
    bool HasPMType();
    CPMInputUser* Input();
    // The follow-ups of a choice by base sheet; the sheet that gets the focus (null: the clicked one).
    CSheetDescription* FollowChoice(int base, int parent, CSelectedPMBase* chosen);
    void Withdraw(CSheetDescription* sheet, int base, int row);
    void ChooseEditedAgain(CDS_SSelPMaint* edited, int solution, int row);
    bool ChooseProduct(int id, CData* product, int row);
    bool SheetBelongs(CSheetDescription* start, CSheetDescription* sheet, QList<int>& chain);
    void ForgetSheet(CSheetDescription* sheet, bool isStart);
    QString TipOf(CSheetDescription* sheet, int col, int row);
    QString SkeloTip(int col, CSelectedPMBase* proposal, CDB_Dromel* device);
    QString BrumoTip(int col, CSelectedPMBase* proposal);
    QString CountTip(int textId, int count, int max);
    QString TempTip(int textId, double a, double b, bool above);

    IPMResultSource* m_pSource = nullptr;
    IPMGraphsOutput* m_pGraphs = nullptr;
    std::array<CSelectedPMBase*, kSheetCount> m_Chosen{};
    std::array<CCDButtonExpandCollapseRows*, kSheetCount> m_RowsButtons{};
    std::array<CCDButtonExpandCollapseGroup*, kSheetCount> m_GroupButtons{};
    // The counters of the fill under way.
    int m_iRows = 0;
    int m_iLowerRows = 0;
    bool m_bSeparatorMade = false;
    int m_iSeparatorRow = 0;
};
