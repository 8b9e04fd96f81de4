#pragma once
// Page 5 of the selected products, the control products: the stored control-valve selections of
// "CTRLVALVE_TAB" in six groups (balancing-and-control, control and pressure-independent valves,
// each from the individual and from the direct selection), the directly selected actuators and
// accessories of the same table, the numbered remarks, then the network's control valves (plain,
// then pressure-independent). A block is the valve with its accessories, its actuator and the
// actuator's accessories, separated by dashed lines; a valve and actuator bought as a control set
// show the set's article and price once. Everything listed feeds the order list. The combined-valve
// page shares the actuator rows and the articles under its own page number.
//
// Invariants: a stored selection whose valve no longer resolves is turned into a directly
// selected actuator (with its accessories) and a directly selected adapter after the table walk,
// and those records are listed in the same fill; a selection that resolves to neither stays and
// is not listed. Selections with a project link that resolves belong to the network and are not
// listed. Values SI. GUI thread only.

#include "selprod/pages/selprodpagebase.h"
#include "network/module/hydromod.h"

#include <functional>
#include <set>
#include <vector>

class CArticleInfo;
class CDB_Accessory;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_ElectroActuator;
class CDB_RuledTableBase;
class CDB_Set;
class CDS_Accessory;
class CDS_Actuator;
class CDS_SSelCtrl;

class CSelProdPageCtrl : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageCtrl(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without "CTRLVALVE_TAB", or without a child in it and without network items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    // False without content or when the grid cannot be made; renumber sorts and renumbers.
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22812; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // ---- Valve rows: each answers the grid's last row (the first row when nothing is written).
    int WriteSSelValveRows(CSheetDescription* sheet, int row, CDS_SSelCtrl* selection);
    int WriteNetworkValveRows(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv);
    // Column 5 from the row down: "-", then the lines the page fields ask for.
    void WriteValveDescription(CSheetDescription* sheet, int row, CDB_ControlValve* valve);

    // ---- Actuator rows (electric for stored and network valves, any actuator when direct).
    int WriteSSelActuatorRows(CSheetDescription* sheet, int row, CDS_SSelCtrl* selection);
    int WriteNetworkActuatorRows(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv);
    int WriteDirectActuatorRows(CSheetDescription* sheet, int row, CDS_Actuator* record);

    // ---- Accessory rows: the valve's list (true) or the actuator's; by name, priced unless the
    // control set includes the accessory; quantity × 2 by pair.
    int WriteSSelAccessoryRows(CSheetDescription* sheet, int row, CDS_SSelCtrl* selection, bool valveList);
    int WriteNetworkSetAccessoryRows(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv);
    // Adds every accessory a selectable control set of the valve includes; the set's size.
    static int CollectSetAccessories(CDB_ControlValve* valve, std::set<CDB_Accessory*>& included);
    int WriteDirectAccessoryRow(CSheetDescription* sheet, int row, CDS_Accessory* record, bool showArticle);

    // ---- Articles of the order list.
    void AddSSelArticles(CDS_SSelCtrl* selection);
    void AddNetworkValveArticles(CDS_HydroMod::CCv* cv);
    // A network valve's accessories of one category and its adapter as rows under its article;
    // inSet when they come with the valve's set.
    void AddNetworkAccessoryArticles(CArticleContainer* container, const std::vector<IDPTR>& accessories, int category,
                                     const CDB_RuledTableBase* rules, const IDPTR& adapter, bool inSet);
    void AddSSelActuatorArticles(CDB_Actuator* actuator, CAccessoryList& list, int quantity, bool inSet);
    void AddActuatorArticles(CDB_Actuator* actuator, const std::vector<std::pair<IDPTR, bool>>& accessories,
                             int quantity, bool inSet);
    // Name; Fc or Kvs; version; connection after its first "/".
    static QString ValveArticleDescription(const CDB_ControlValve* valve);
    // The main article of a group: the reference as article number and the local number ("-"
    // when none), both marked by the product's states.
    static CArticleInfo MainArticle(CData* product, const QString& reference, const QString& local,
                                    const QString& description, double price, int quantity);

protected:
    // A page of the same rows under another number (the combined-valve page).
    CSelProdPageCtrl(int pageNumber, CArticleGroupList* articles, QWidget* parent);
    // The network valve's control set when it is bought as one; null otherwise.
    static CDB_Set* NetworkSet(CDS_HydroMod::CCv* cv);
    static bool NetworkInSet(CDS_HydroMod::CCv* cv);
    // The order-list descriptions of a stored and of a network valve (ValveArticleDescription).
    virtual QString StoredValveDescription(const CDB_ControlValve* valve, const CDS_SSelCtrl* selection) const;
    virtual QString NetworkValveDescription(const CDB_ControlValve* valve) const;

private:
    struct SStored {
        std::vector<CDS_SSelCtrl*> selections;
        std::vector<CDS_Actuator*> actuators;
        std::vector<CDS_Accessory*> accessories;
        int largestSelection = 0, largestActuator = 0, largestAccessory = 0;
    };
    void WriteColumnHeaders(CSheetDescription* sheet);
    // Walks the table, converting the orphans after the walk and collecting the records made.
    void CollectStored(SStored& stored);
    void CollectRecord(CData* object, SStored& stored, std::vector<CDS_SSelCtrl*>& orphans);
    // The records made from an orphaned selection, inserted into the table; the selection deleted
    // when at least one was made.
    std::vector<CData*> ConvertOrphan(CDS_SSelCtrl* selection);
    // Row numbers: renumber 1..n in order, else numbers 0 after the largest.
    template <class Record>
    static void NumberRows(std::vector<Record*>& records, int largest, bool renumber);
    // The six stored groups from the row; the grid's row after them.
    int WriteStoredGroups(CSheetDescription* sheet, int row, const std::vector<CDS_SSelCtrl*>& selections);
    int WriteSSelBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_SSelCtrl* selection);
    bool FillDirectActuators(CSheetDescription* sheet, std::vector<CDS_Actuator*> records);
    bool FillDirectAccessories(CSheetDescription* sheet, std::vector<CDS_Accessory*> records);
    int WriteNetworkGroups(CSheetDescription* sheet, int row);
    int WriteNetworkBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_HydroMod::CCv* cv);
    // Dashed line under the row, then the part from the next row; the new last row.
    int AppendPart(CSheetDescription* sheet, int last, const std::function<int(int)>& write);
    void CloseBlock(CSheetDescription* sheet, int displayFirst, int last);
    // The common start of an actuator part: the article column, quantity and prices, the name.
    void WriteActuatorStart(CSheetDescription* sheet, int row, CDB_Actuator* actuator, int quantity, bool inSet,
                            bool keepRed);
    // The electric lines after the close-off and actuating-time ones; the next row.
    int WriteElectricLines(CSheetDescription* sheet, int row, const CDB_ElectroActuator* actuator);
    int WriteActuatorLine(CSheetDescription* sheet, int row, const QString& text);

    CSheetDescription* m_pSheet = nullptr;
};
