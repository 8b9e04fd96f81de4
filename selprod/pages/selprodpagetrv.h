#pragma once
// Page 7 of the selected products, the radiator sets: the stored radiator-set selections of
// "RADSET_TAB" (those of the individual selection, then those of the direct selection, each under
// its title), the numbered remarks, then the network's thermostatic valves with their electric
// actuators. A stored set is one row block: the supply valve (or an insert known only by its Kv)
// with its technical and radiator columns, its accessories, the thermostatic head or actuator
// card with its accessories, the return valve with its accessories, separated by thin borders.
// Everything listed feeds the order list, except an insert.
//
// Stored sets that belong to a network module (project link set), and those whose supply valve
// does not resolve and that are no insert, are not listed. Values SI. GUI thread only.

#include "selprod/pages/selprodpagebase.h"
#include "network/module/hydromod.h"

class CAccessoryList;
class CDB_Actuator;
class CDB_KelProduct;
class CDS_SSelRadSet;

class CSelProdPageTrv : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageTrv(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without "RADSET_TAB", or without a child in it and without network items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    // False when nothing at all was written.
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22721; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // Each answers the grid's last row (the start row when it writes nothing).
    int WriteSSelSupplyValve(CSheetDescription* sheet, int row, CDS_SSelRadSet* set);
    int WriteSSelOtherInsert(CSheetDescription* sheet, int row, CDS_SSelRadSet* set);
    int WriteSSelReturnValve(CSheetDescription* sheet, int row, CDS_SSelRadSet* set);
    int WriteNetworkTrv(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv);
    int WriteSSelActuator(CSheetDescription* sheet, int row, CDS_SSelRadSet* set);
    int WriteNetworkActuator(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv);
    // The head or actuator card: article, quantity and prices, name, description, data lines.
    int WriteActuatorRows(CSheetDescription* sheet, int row, CDB_Actuator* actuator, int quantity,
                          CAccessoryList* accessories, bool package);
    // Product lines in column 5, quantity and prices, article number in column 8.
    void WriteValveProduct(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity);

    void AddValveArticles(CDB_KelProduct* product, int quantity, CAccessoryList& accessories, bool inSet);
    void AddNetworkTrvArticles(CDB_KelProduct* product, int quantity);
    void AddActuatorArticle(CDB_Actuator* actuator, int quantity, CAccessoryList* accessories, bool package);

private:
    // The listed sets with their row and remark numbers; false when the table holds no set.
    bool CollectSets(bool renumber, std::vector<CDS_SSelRadSet*>& sets);
    // The group from the row (its title on it); the last row written, row - 1 when empty.
    int WriteGroup(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSel*>& sets);
    int WriteSetBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_SSelRadSet* set);
    int WriteNetworkSection(CSheetDescription* sheet, int row);
    // Flow, Dp and available Dp lines shared by the valve and the insert; the next row.
    int WriteFlowLine(CSheetDescription* sheet, int row, double flow);
    int WriteDpLine(CSheetDescription* sheet, int row, int labelId, double dp, bool notGiven);
    int WriteRadiatorColumn(CSheetDescription* sheet, int row, const CDS_SSelRadSet* set);
    // Thin border under the row, then the part's rows from the next one; the new last row.
    int AppendPart(CSheetDescription* sheet, int last, const std::function<int(int)>& write);

    CSheetDescription* m_pSheet = nullptr;
    // The block being written: the card and accessory writers enter their rows in it.
    CRowBlock* m_pBlock = nullptr;
};
