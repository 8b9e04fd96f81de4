#pragma once
// The pressure-maintenance result view (right view 19): every solution the selection found, one
// below the other (sheet 3 expansion vessels, 5 vessels with membrane, 7 compressor units, 11 pump
// units), and, under a chosen product, the sheets that depend on it: 9 / 13 the vessels of the
// chosen unit, 15 intermediate vessels, 17 vacuum degassers, 19 water make-up devices and
// combinations, 21 refill cartridges, each chosen product with its accessory sheet (id + 1).
// Sheet 1 (the input's calculated data) and sheet 2 (the price index) head them. Choosing in
// one solution withdraws the others and folds them; clicking the chosen row again withdraws it
// with every sheet that depends on it. Select writes the choice into the stored record.
//
// Sheet ids: a sheet's base id is its id with bits 0xF000 cleared; the degasser and make-up
// sheets (17-20) carry their solution in those bits (GetSheetId). Owner value 0 of a sheet is its
// main sheet (3, 5, 7, 11; -1 without pressure-maintenance type), owner value 1 its trigger: the
// id whose withdrawal removes it (-1 for the main sheets).
//
// Invariant: m_Chosen[base] is the proposal of the row held in sheet variable 7 of that sheet,
// or null; buttons and accessory boxes are forgotten with their sheets. The merged rule table of
// a water-treatment combination is the view's own, never an object of the product database; it
// lives while the boxes made from it do. The source outlives the rows. GUI thread only.

#include "indsel/views/rviewssel.h"

#include <array>
#include <memory>
#include <vector>

class CAccessoryList;
class CDB_Dromel;
class CDB_Product;
class CDB_RuledTable;
class CDB_RuledTableBase;
class CDB_Set;
class CDS_SSelPMaint;
class CPMInputUser;
class CSelectedPMBase;
class IPMGraphsOutput;
class IPMResultSource;
class QImage;
class QWidget;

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
    // Select: the chosen products, their quantities (doubled with the whole unit's redundancy)
    // and ticked accessories into the record, whose product part is reset first. Nothing
    // without the record's input; with a type and no chosen vessel the record stays reset.
    void FillInSelected(CDS_SSelPMaint* record);
    // Row 5 of the price-index sheet: "-" in columns 3 to 6, then the chosen solution's total
    // price as a percentage of the best ranking value. Nothing without sheet 2 or input; the
    // row stays "-" without a priced choice or without a best value above 0.
    void UpdatePriceIndex();
    void ClearPriceIndex();
    // Sheet 1, the input's design values per solution (starts collapsed), and sheet 2, the best
    // price index of each solution; nothing without input.
    void FillCalculatedDataSheet();
    void FillPriceIndexSheet();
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

    // The chosen row of a sheet: its catalogue product (null when the row holds none), row and
    // proposal; true with a product or, without one, a proposal. False without the sheet.
    bool GetSelectedProduct(int id, int parentId, CDB_Product** product, long* row = nullptr,
                            CSelectedPMBase** selected = nullptr);
    // The first of the sheets 3, 5, 9, 13 with a chosen row; *id that sheet (-1 when none).
    bool GetSelectedVessel(CDB_Product** product, int* id, long* row = nullptr, CSelectedPMBase** selected = nullptr);

    // Follow-ups of a choice. The accessory sheet of the product (its group's or the given
    // rules' selectable accessories, or the given list) after its product sheet; nothing for an
    // empty list.
    void FillAccessorySheet(int accessoryId, int mainId, int parentId, int titleId, CDB_Product* product,
                            CRankList* list, CDB_RuledTableBase* rules);
    // The accessories both members of the combination's set offer, from the view's merged rule
    // table, which replaces the previous one (*rules; null without set or list).
    void BuildBrumoSetAccessoryList(CDB_Set* set, CRankList* list, CDB_RuledTableBase** rules);
    // A degasser chosen (null: released) in a solution: the make-up sheet rebuilt, or left out
    // for a degasser that makes up water itself.
    void OnSkeloChanged(CSelectedPMBase* degasser, int mainId);
    // The chart and the gauge replace the graphs page's content when both could be drawn
    // (true); otherwise the page stays as it was (false).
    bool ShowVesselGraphs(CSelectedPMBase* vessel);
    bool ShowDravanoGraphs(CDB_Dromel* unit);
    bool ShowMeltiroGraphs(CDB_Dromel* unit);
    // The accessory boxes of a product sheet's accessory sheet (empty without one).
    const std::vector<CCDBCheckboxAccessory*>& GetAccessoryBoxes(int baseId) const;
    // The merged rule table of the chosen combination; null when none.
    CDB_RuledTableBase* GetMergedRuleTable() const;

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
    // Chooses the product's row again, then ticks the stored accessories in the boxes of the
    // product sheet boxesId.
    bool ChooseProduct(int id, CData* product, int row, CAccessoryList* accessories = nullptr, int boxesId = -1);
    void TickStored(CAccessoryList* accessories, int boxesId);
    // The accessory sheet made for the product of the base sheet, null when none.
    CSheetDescription* FollowAccessories(int base, int parent, CDB_Product* product);
    // A make-up device's (or combination's) accessories and refills.
    void FollowBrumoChoice(int parent, CSelectedPMBase* chosen, CDB_Product* product);
    void WriteConnectionSizes(int col, CDB_Dromel* unit); // null: the column emptied
    // Chart and gauge into the graphs page, both or neither; the chart is deleted when refused.
    bool ShowGraphs(QWidget* chart, const QImage& gauge);
    bool ShowUnitGraphs(CDB_Dromel* unit, int function);
    // FillInSelected's steps.
    void StoreSolution(CDS_SSelPMaint* record, int m);
    void StoreUnitVessel(CDS_SSelPMaint* record, CDB_Product* vessel, int kind);
    void StoreFollowUps(CDS_SSelPMaint* record, int solution, int m);
    void StoreTicked(int baseId, CAccessoryList& list);
    // The total price of the chosen solution and its column of sheet 2; 0 when none.
    double ChosenSolutionPrice(int* col);
    // Sheets 1 and 2: the frame both share, then the rows of each.
    CSheetDescription* CreateSummarySheet(int id, int rows, int titleId);
    void FinishSummarySheet(CSheetDescription* sheet, int lastRow);
    void WriteCalculatedRows(CSSheet* grid, CPMInputUser* input);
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
    std::array<std::vector<CCDBCheckboxAccessory*>, kSheetCount> m_AccessoryBoxes;
    std::unique_ptr<CDB_RuledTable> m_pMergedRules;
    // The member's own table the merged one was copied from: what a stored accessory names.
    CDB_RuledTableBase* m_pMergedOwnRules = nullptr;
    // The counters of the fill under way.
    int m_iRows = 0;
    int m_iLowerRows = 0;
    bool m_bSeparatorMade = false;
    int m_iSeparatorRow = 0;
    // While Suggest chooses a stored selection's products again.
    bool m_bChoosingEdited = false;
};
