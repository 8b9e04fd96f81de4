#pragma once
// The product catalogue database and the queries every selection starts from: which types,
// families, body materials, connections, versions, pressure classes and products of a kind exist
// under the user's choices, and the single lookups (price, pipe series, the older instrument's
// valves, other makers' valves).
//
// Every list query walks catalogue tables in ID order, keeps the children that pass one chain of
// filters and adds to a list the caller owns; it returns the list's entry count after the call
// (0 for a null list) and leaves the catalogue as it was. What the filters mean:
// - class: each query keeps the children of its product class and passes over the others;
// - visibility: CData::IsSelectable with the availability argument 0 unless a query takes one;
// - context: 1 selection dialogs and batch grids, 2 direct selection, 3 hydronic network; bit
//   (context - 1) of a product's FreeInt2 leaves it out, another context leaves nothing out;
// - ID filters: an empty ID is no filter. Attribute lists and GetCvList compare the product's
//   entry ID with it exactly; the other product lists compare with the object it names, and an
//   ID that names nothing restricts nothing there;
// - sizes: size keys (the first ID text of a "DN_TAB" entry), both bounds included; 0 and
//   INT_MAX let every sized product through, a product without size counts as -1.
// A missing table gives no entries; an entry a product names but the catalogue lacks leaves the
// product out of the lists that show that entry. Nothing here throws or reports.
//
// List items are the catalogue objects the entries stand for, as CData* turned into void*.

#include "catalogue/electroactuator.h"
#include "core/database.h"
#include "project/defaultqueries.h"

#include <QString>
#include <vector>

// The catalogue tables that the selection lists read besides the queries here.
inline const QString kMeasValvTab = QStringLiteral("MEASVALV_TAB");
inline const QString kTrvInsertTab = QStringLiteral("TRINSERT_TAB");
inline const QString kFLCvTab = QStringLiteral("FLCTRLVALV_TAB");

class CDB_ControlValve;
class CDB_Product;
class CDB_RuledTableBase;
class CDB_StringID;
class CDB_Thing;
class CRankList;
class CSortedList;
class CTable;

// The queries of the project's default products (CDefaultProductQueries) are among these.
class CKelDatabase : public CDataBase, public CDefaultProductQueries {
public:
    CKelDatabase() = default;

    // ---- The choices of a kind -----------------------------------------------------------------
    // Types: of the kind's type table, key = type number - 1 (balancing valves: 0 at once without
    // "RVTYPE_TAB" or "MEASVALV_TAB"); control valves have none, each passing valve's type once,
    // key = type number. Families, body materials, connections and versions: each entry once,
    // keyed by the lowest masked sort key of its products; balancing and shut-off valves leave out
    // "VERS_EMPTY". Pressure classes: control valves each valve's own; the others the "PN_TAB"
    // entry at or below each product's pressure, key = the entry's pressure.
    int GetChoiceList(CSortedList* pList, EChoiceLevel level, const SChoiceRequest& request) const override;
    // Each kind's section below names these lists, one member per level (keldbchoices.cpp): each
    // hands GetChoiceList the request its arguments make.

    // ---- Shared tests ------------------------------------------------------------------------
    // True when an entry of the table (null: "MEASVALV_TAB") matches: its first ID text empty,
    // or the family ID empty, or both equal; and its text empty, or the version ID empty, or
    // both equal.
    bool IsMeasuringValve(const QString& familyID, const QString& versionID, CTable* pTable = nullptr) const;
    // Bit 0, 1 or 2 of FreeInt2 for context 1, 2 or 3; false for another context or no product.
    bool IsProductExcluded(const CDB_Thing* pProduct, int context) const;
    // Appends the product tables of a control-valve kind (0 to 7); nothing for another kind.
    void GetCvTableNames(std::vector<QString>& tables, int kind) const;
    // Whether the product may enter a list that may already hold a product of the same
    // characteristic; when it may, that product has been taken out of the list. A reference
    // product prefers the entry matching its version and connection, else the lower full key.
    bool CheckBestProductInList(CSortedList* pList, CDB_Product* pProduct, CDB_Product* pReference, bool sameSizeOnly) const;
    // The size entries of the list's products with the smallest and the largest size key; true
    // when they differ. A list of one size sets both to it; an empty or null list changes nothing.
    bool GetDNRangeOfList(CSortedList* pList, CDB_StringID*& pSmallest, CDB_StringID*& pLargest) const;

    // ---- Balancing valves ("REGVALV_TAB", types in "RVTYPE_TAB") -----------------------------
    // Types without fixed orifices or measuring valves when asked; measuringOnly: measuring valves only.
    int GetBvTypeList(CSortedList* pList, int context, int minSize, int maxSize, bool excludeFixedOrifice,
                      bool excludeMeasuringValve, bool measuringOnly) const;
    int GetBvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize,
                        bool measuringOnly) const;
    int GetBvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context, int minSize,
                        int maxSize, bool measuringOnly) const;
    int GetBvConnList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                      int context, int minSize, int maxSize, bool measuringOnly) const;
    int GetBvVersList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                      const QString& connectID, int context, int minSize, int maxSize, bool measuringOnly) const;
    int GetBvPNList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                    const QString& connectID, const QString& versionID, int context, int minSize, int maxSize,
                    bool measuringOnly) const;
    // Products with a characteristic (outside context 3 a fixed orifice's own kind counts too),
    // text = its ID, key = full sort key; a type whose second ID names a table has its products
    // there. The integer before the flag is not read.
    int GetBvList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                  const QString& connectID, const QString& versionID, int context, int minSize, int maxSize, int unused,
                  bool measuringOnly) const;
    // The radiator return valves: the balancing valves' choices for "RVTYPE_RV", no measuring-valve test.
    int GetTrvRVFamilyList(CSortedList* pList, int context, int minSize, int maxSize) const;
    int GetTrvRVConnList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const;
    int GetTrvRVVersList(CSortedList* pList, const QString& familyID, const QString& connectID, int context, int minSize,
                         int maxSize) const;

    // ---- Differential-pressure controllers ("DPCONTR_TAB", types in "DPCTYPE_TAB") -----------
    // location: 0 downstream or 1 upstream controllers only, 2 every controller.
    // Types over every size; pressure classes not narrowed by the version.
    int GetDpCTypeList(CSortedList* pList, int context, int location) const;
    int GetDpCFamilyList(CSortedList* pList, int location, const QString& typeID, int context, int minSize,
                         int maxSize) const;
    int GetDpCBdyMatList(CSortedList* pList, int location, const QString& typeID, const QString& familyID, int context,
                         int minSize, int maxSize) const;
    int GetDpCConnList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                       const QString& bodyMaterialID, int context, int minSize, int maxSize) const;
    int GetDpCVersList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                       const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                       int maxSize) const;
    int GetDpCPNList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                     const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                     int maxSize) const;
    int GetDpCList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                   const QString& bodyMaterialID, const QString& connectID, const QString& versionID, const QString& PNID,
                   int context, int minSize, int maxSize, int unused) const;

    // ---- Thermostatic valves ("TRVALV_TAB", types in "TRVTYPE_TAB") and inserts --------------
    int GetTrvList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                   const QString& versionID, const QString& PNID, int context, int minSize, int maxSize, int unused) const;
    // The type filter compares the family entry's second ID, the type the family belongs to.
    int GetTrvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize) const;
    int GetTrvTypeList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const;
    int GetTrvConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context, int minSize, int maxSize) const;
    int GetTrvVersList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                       int context, int minSize, int maxSize) const;
    int GetTrvInsertList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                         const QString& versionID, const QString& PNID, int context, int minSize, int maxSize, int unused) const;
    int GetTrvInsertFamilyList(CSortedList* pList, int context, int minSize, int maxSize) const;
    int GetTrvInsertTypeList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const;
    int GetTrvRVInsertFamilyList(CSortedList* pList, int context, int minSize, int maxSize) const;

    // ---- Flow-limited control valves ("FLCTRLVALV_TAB") --------------------------------------
    int GetFLCvList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                    const QString& versionID, const QString& PNID, int context, int minSize, int maxSize, int unused) const;
    // The type filter compares the family entry's second ID.
    int GetFLCvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize) const;
    int GetFLCvTypeList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const;
    int GetFLCvConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context, int minSize, int maxSize) const;
    int GetFLCvVersList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                        int context, int minSize, int maxSize) const;

    // ---- Separators ("SEPARATOR_TAB", types in "SEPTYPE_TAB") --------------------------------
    // Types over every size; no body material, no pressure class.
    int GetSepTypeList(CSortedList* pList, int context) const;
    int GetSepFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize) const;
    int GetSepConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context, int minSize,
                       int maxSize) const;
    int GetSepVersList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                       int context, int minSize, int maxSize) const;
    // Text = the separator's own ID; no characteristic needed.
    int GetSepList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& connectID,
                   const QString& versionID, int context, int minSize, int maxSize, int unused) const;

    // ---- Shut-off valves ("SHUTOFF_TAB", types in "SHUTTYPE_TAB") ----------------------------
    int GetSvTypeList(CSortedList* pList, int context, int minSize, int maxSize) const;
    int GetSvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize) const;
    int GetSvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context, int minSize,
                        int maxSize) const;
    int GetSvConnList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                      int context, int minSize, int maxSize) const;
    int GetSvVersList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                      const QString& connectID, int context, int minSize, int maxSize) const;
    int GetSvPNList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                    const QString& connectID, const QString& versionID, int context, int minSize, int maxSize) const;
    int GetSvList(CSortedList* pList, const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                  const QString& connectID, const QString& versionID, int context, int minSize, int maxSize, int unused) const;

    // ---- Control valves of a kind (tables of GetCvTableNames) --------------------------------
    // The requests on the control properties: valve function (3 or more: any) and
    // control-property type (4 or more: any) must match; a control type other than -1 (0
    // proportional, 1 on-off, 2 three-point) must be compatible, relaxed by the flag. In context 3
    // a valve of control-property type 2 or 3 needs a characteristic with a Kv curve.
    // kind: 0 to 7 (GetCvTableNames); types each valve's own once, key = type number.
    int GetCvTypeList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, int ctrlPropType,
                      int ctrlType, int context, int minSize, int maxSize) const;
    int GetCvFamilyList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                        int ctrlPropType, int ctrlType, int context, int minSize, int maxSize) const;
    int GetCvBdyMatList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                        const QString& familyID, int ctrlPropType, int ctrlType, int context, int minSize,
                        int maxSize) const;
    int GetCvConnList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                      const QString& familyID, const QString& bodyMaterialID, int ctrlPropType, int ctrlType,
                      int context, int minSize, int maxSize) const;
    int GetCvVersList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                      const QString& familyID, const QString& bodyMaterialID, const QString& connectID,
                      int ctrlPropType, int ctrlType, int context, int minSize, int maxSize) const;
    int GetCvPNList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                    const QString& familyID, const QString& bodyMaterialID, const QString& connectID,
                    const QString& versionID, int ctrlPropType, int ctrlType, int context, int minSize,
                    int maxSize) const;
    // Valves, text = name, key = full sort key, a valve of two tables once; with stopAtFirst the
    // walk ends at the first valve listed. The integer before the last flag is not read.
    int GetCvList(CSortedList* pList, int kind, bool ctrlTypeFlag, bool stopAtFirst, int valveFunction,
                  const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                  const QString& connectID, const QString& versionID, const QString& PNID, int ctrlPropType,
                  int ctrlType, int context, int minSize, int maxSize, int availability, int unused,
                  bool partOfSetOnly) const override;
    // The control types the valves allow: proportional key 0, three-point key 1, on-off key 2;
    // item = the control type number.
    int GetCvCtrlTypeList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                          int ctrlPropType, int context, int minSize, int maxSize) const;

    // ---- Fixed lists of the Dp-controller dialogs (localised texts, null items) --------------
    // "branch" key 0, "control valve" key 1.
    int GetDpCDpStabList(CSortedList* pList) const;
    // "primary" key 0, "secondary" key 1.
    int GetDpCMvLocList(CSortedList* pList) const;
    // "return" key 0, and "supply" key 1 when an upstream controller is offered.
    int GetDpCLocList(CSortedList* pList, int context) const;

    // ---- Actuators, adapters and accessories of control valves (keldbactuators.cpp) ----------
    // They start from valves and reach the actuators through a valve's actuator group table or,
    // with the packages flag, through its actuator sets (only valves with PartOfaSet, only
    // actuators forming a set with one of them). The valve-list queries return 0 for a null or
    // empty input before touching the output, else empty the output first; each group is walked
    // once. Power supplies are keyed by their first ID number, input signals by their second
    // (the first is the control type they serve), "%1" removed from their texts.
    int GetCvActPowerSupplyList(CSortedList* pList, CSortedList* pValves, bool packages, int context) const;
    int GetCvActInputSignalList(CSortedList* pList, CSortedList* pValves, int ctrlType, bool packages,
                                const QString& powerSupplyID, int context) const;
    // None (key 0) always, then closing (1) and opening (2) when an actuator gives them; item = key.
    int GetCvActFailSafeList(CSortedList* pList, CSortedList* pValves, bool packages, const QString& powerSupplyID,
                             const QString& inputSignalID, int context) const;
    // The actuators of one valve by name, key = first maximum force or torque; an empty
    // fail-safe text is any.
    int GetCvActuatorList(CSortedList* pList, CDB_ControlValve* pValve, bool packages, const QString& powerSupplyID,
                          const QString& inputSignalID, const QString& failSafeText, int context) const;
    // The valve's set actuators (packages and PartOfaSet; no visibility test) or its group's
    // actuators (context 0), descending list key, each once; the output's entry count.
    int GetActuatorListForCv(CRankList* pList, CDB_ControlValve* pValve, bool packages, int context) const;
    // The actuators of the group or input list passing the filters (empty ID: none; fail-safe
    // -1: any; non-electric actuators pass all three), descending list key; the number added.
    int GetActuatorListFromGroup(CRankList* pList, CTable* pGroup, const QString& powerSupplyID,
                                 const QString& inputSignalID, int failSafe, int context) const;
    int GetActuatorList(CRankList* pList, CRankList* pActuators, const QString& powerSupplyID,
                        const QString& inputSignalID, int failSafe, int context) const;
    // The choices of one actuator table, ascending, each key once per call; the number added.
    int GetActPowerSupplyList(CRankList* pList, CTable* pActuators, int context) const override;
    int GetActPowerSupplyListFromGroups(CRankList* pList, CRankList* pActuators, int context) const;
    int GetActInputSignalList(CRankList* pList, CTable* pActuators, const QString& powerSupplyID, int context) const override;
    int GetActInputSignalListFromGroups(CRankList* pList, CRankList* pActuators, const QString& powerSupplyID,
                                        int context) const;
    // With a valve its fail-safe functions; without one 1 and 2 from an actuator with a fail-safe
    // function, 0 from one without. The last integer is not read.
    int GetActFailSafeList(CRankList* pList, CTable* pActuators, CDB_ControlValve* pValve,
                           const QString& powerSupplyID, const QString& inputSignalID, int unused) const override;
    int GetActFailSafeListFromGroups(CRankList* pList, CRankList* pActuators, CDB_ControlValve* pValve,
                                     const QString& powerSupplyID, const QString& inputSignalID, int unused) const;
    // The adapters between the valve and its actuators; 0 and nothing changed for a null input or
    // eCVAdapterListNA. Normal: the valve's adapter group, *ppRules = that group. Special: the
    // adapters the matching actuators share with the valve (or the sets name), each excluding the
    // others in the rebuilt rule table "CVADAPTERRULES" (*ppRules; valid until the next special
    // query), built-in ones (A, A); without the valve's groups 0 before the old table goes.
    int GetCvAdapterList(CDB_ControlValve* pValve, CRankList* pList, CDB_RuledTableBase** ppRules,
                         const CDB_ElectroActuator::CMatchCriteria& criteria, bool packages, int context) const;
    // Visible accessories of the table by name, key 0; the output's entry count.
    int GetAccessoryList(CRankList* pList, CTable* pTable, int context) const;
    // The measuring valves of "DPCMVSET_TAB" forming a set with the controller, by order key.
    int GetDpCMvSetList(CRankList* pList, CDB_Product* pDpController) const;
    // The entries of "ACTTYPE_TAB", "ACTFAM_TAB", "ACTVERSION_TAB" the actuators of
    // "ACTUATOR_TAB" name, once per first ID number (the key).
    int GetActTypeList(CSortedList* pList, int context) const;
    int GetActFamilyList(CSortedList* pList, const QString& typeID, int context) const;
    int GetActVersionList(CSortedList* pList, const QString& typeID, const QString& familyID, int context) const;

    // ---- Lookups -----------------------------------------------------------------------------
    // The price of "PRICE_LIST"; with "LAN Used" on, a missing price is looked up under the
    // trimmed local article number. 0 when there is none.
    double GetPrice(const QString& artNum) const;
    // Whether the product category of a stored selection is offered (by its class name).
    bool IsSelKindUsed(const CData* pSelection) const;
    // The pipe series of the user pipe database's "PIPE_TAB" that hold a visible pipe not left
    // out of the context, one per display name, ordered by name; item = the series table.
    int GetPipeSerieList(CRankList* pList, int context) const override;
    // The visible pipes of a series not left out of the context, key = inner diameter (m).
    int GetPipeList(CRankList* pList, CTable* pSeries, int context) const;
    // The balancing valves the older instrument knows under a type code and a metric or inch
    // size code, key = priority x 10000 + family number x 100 + version number. False when
    // none was added or a code is empty.
    bool GetKordelValveList(CRankList* pList, const QString& typeCode, const QString& sizeCode) const;
    // The same valves with their ID as text and key = version number x 10000 + family number
    // x 100 + size number (the first ID texts of their entries). False when none was added or a
    // code is empty.
    bool GetBvListByFamVers(CRankList* pList, const QString& typeCode, const QString& sizeCode) const;

    // ---- Other makers' valves ("UNIVERSALVALV_TAB": one table per maker) ---------------------
    // Makers with an available valve; item = the maker's table.
    int GetAlienMakerList(CSortedList* pList) const;
    // The maker's families with an available valve, key = family number.
    int GetAlienFamilyList(CSortedList* pList, const QString& makerTableID) const;
    // The maker's available valves of a family, key = size number.
    int GetAlienValveList(CSortedList* pList, const QString& makerTableID, const QString& familyID) const;
    bool HasAvailableAlienValve() const;
    bool HasAlienValveOfFamily(const QString& makerTableID, const QString& familyID) const;
};

// The user's own records; it answers no query.
class CUserDatabase : public CDataBase {
public:
    CUserDatabase() = default;
};

// The process-wide product catalogue, or null before the application object installed one (or
// when the installed database is not a CKelDatabase).
CKelDatabase* GetpKELDB();
// Installs the catalogue (not owned); core code then finds it too.
void SetpKELDB(CKelDatabase* pDB);
