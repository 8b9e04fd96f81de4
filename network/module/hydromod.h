#pragma once
// CDS_HydroMod: one circuit of the hydronic network, a table of its sub-circuits that owns the
// components its circuit scheme asks for. Invariants: a component pointer is null or the only
// owner of its component, and the component knows the module as its parent; the circuit and
// distribution supply pipes exist together; the distribution return pipe exists only with
// return type 1. Every setter of a stored member marks the database modified only when the
// value changes.

#include "network/module/location.h"
#include "project/hydromodbase.h"

#include <memory>
#include <vector>

class CDB_CircSchemeCateg;
class IHydroModX;
class CDB_CircuitScheme;
class CDB_KelProduct;
class CDB_Pipe;
class CDS_ProjectParams;
class CDS_TechnicalParameter;
class CHMComponent;
class CPipes;
class CPump;
class CTermUnit;
class CWaterChar;
class IHydroModX;

class CDS_HydroMod : public CHydroModBase {
    TV_DECLARE_CLASS(CDS_HydroMod)
public:
    class CBase;
    class CBV;
    class CCv;
    class CDpC;
    class CSV;
    class CMeasData;

    enum eDescrType { edt_KELDBValve = 0, edt_KordelSizeValve = 1, edt_KordelSizeInchValve = 2, edt_KvCv = 3 };
    enum eTreatment {
        ett_None = 0,
        ett_Delete = 1,
        ett_Kept = 2,
        ett_Added = 3,
        ett_Moved = 4,
        ett_Reinsert = 5,
        ett_ValveModified = 6
    };

    static constexpr quint8 kVersion = 9;
    static constexpr int kMaxKordelText = 15;
    static constexpr int kMaxDescription = 1023;

    // Takes every default, the fluid "PROJ_WC", the catalogue's "SINGULAR_TAB" and "DN_TAB" and
    // the project's "GENERAL_PARAMS" and "PARAM_TECH"; creates no component.
    CDS_HydroMod(CDataBase* pDB, const QString& ID);
    // Pipes, balancing valves, shut-off valves, controller, terminal unit, control valve,
    // measuring data, pump, in this order.
    ~CDS_HydroMod() override;

    void DropData(CBinOStream& out, int depth) const override;
    // Always version 8.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 8. False for another version, a failing table record, text or component
    // record, or a record cut short; the database's load then restores what it had.
    bool Read(CBinIStream& in) override;

    // Slots 26 to 49, in order.
    virtual double GetTUDp() const;
    // Copies into the target; an integer argument the copy does not use.
    virtual void CopyTo(CDS_HydroMod* pTarget, bool keepIdentity, bool createComponents, int unused,
                        bool resetDiversity) const;
    // The automatic name (when forced, empty or starting with '*'); returns the name.
    virtual QString ComposeHMName(bool force = false);
    // Takes the scheme, creates the missing pipes and, with createComponents, the pump, the
    // primary valve and the Dp controller its anchor points ask for (not optional ones).
    virtual void SetSchemeIDPtr(const IDPTR& scheme, bool createComponents);
    // Takes the valves, settings, flows, pipes' terminal unit and locks of the instrument's
    // record of the module for the places in the mask (ComponentLocation bits); events are off
    // meanwhile. Nothing for a null record. The kinds extend it.
    virtual void ImportFromHMX(IHydroModX* pHmx, int mask);
    // Stores the fluid ID and caches the fluid it names (none cached when it names nothing).
    virtual void SetWaterCharID(const QString& ID);
    // The design flow to the module and the components on its flow (not the secondary valve);
    // false, nothing changed, for a negative flow.
    bool SetQ(double q) override;
    // The older instrument's valve resolved in the catalogue; _NULL_IDPTR without ID or database.
    IDPTR GetKordelValveIDPtr() const override;
    virtual bool IsHub() const { return false; }
    virtual bool VariantStep() { return false; }
    // The technical parameters' CvMinDpProp, Pa; 0 without them.
    virtual double GetCvDpMin() const;
    // Sizes the module's own valves for the head at its inlet (Pa). With final every place is
    // locked meanwhile and the locks are restored; primary: the head is the primary side's.
    virtual void SizeForHead(double head, bool final, bool primary);
    virtual bool IsKindOfCircuit() const { return true; }
    // False when a present component selected by the mask (ComponentLocation bits) is not
    // completely defined; the terminal unit is always tested; absent ones count as defined.
    virtual bool IsCompletelyDefined(int mask) const;
    // A component tells what changed; the module re-sizes in a fixed order. Ignored by a module
    // not initialised, while events are off, or while another event is handled.
    virtual void OnComponentChanged(ChangeEvent event, void* pComponent = nullptr);
    // The circuit pressure drop the computation starts from, Pa; the base's is GetDpCircuit.
    virtual double GetDefaultDpCircuit() const { return GetDpCircuit(false); }
    // The head the circuit needs at its inlet, Pa (with minimum: valves fully open); 0 without
    // terminal unit or circuit pipe.
    virtual double GetDpCircuit(bool minimum) const;
    virtual double GetDpBypass() const { return 0.0; }
    // The terminal unit's primary and reference flows, m3/s; 0 without terminal unit.
    virtual double GetQPrimary() const;
    virtual double GetQRef() const;
    // The supply and then the return shut-off valve, when present.
    virtual void ResizeShutoffValves();
    // The fluid the circuit carries: the nearest injection ancestor's secondary fluid, else the
    // module's own. Never null: an unknown fluid falls back to "PROJ_WC", then to plain water.
    virtual const CWaterChar* GetpWC();
    // The kind's own part of the instrument module record, out and back in; the base has none.
    virtual void ExportKindToHMX(IHydroModX* pHmx) { (void)pHmx; }
    virtual void ImportKindFromHMX(IHydroModX* pHmx) { (void)pHmx; }
    // The fluid an injection circuit hands its children; the injection kinds answer it, the
    // base has none (null).
    virtual const CWaterChar* GetpSecondaryWC() { return nullptr; }
    // Runs once the head of an injection circuit whose control valve works against it has
    // re-sized that valve; the 3-way injection kind takes its secondary pump's head again.
    virtual void OnInjectionCvResized() {}

    // Tree.
    CDS_HydroMod* GetParentModule() const;
    CDS_HydroMod* GetRootModule();
    // One step up the module chain: the parent module, or null at the chain's top (no owner, the
    // module itself, the network table or a plain table); an owner of another kind (a damaged
    // tree) sets damaged and gives null.
    CDS_HydroMod* StepUp(bool& damaged) const;
    // The nearest table of class "CTableHM" above the module; null when there is none.
    CTable* GetNetworkTable() const;
    // For a module with bModule, the child module at Pos 1; null otherwise.
    CDS_HydroMod* GetFirstChild() const;
    // The segment (circuit or secondary pipe of a module) emptied and unlocked, then locked
    // with the first child's distribution supply pipe's product when that pipe is locked.
    void TakeFirstChildDistPipe(CPipes* pSegment);
    // start plus the child modules (only those with bModule when asked), with the counts of the
    // children with bModule when recursive.
    int CountChildren(bool recursive, bool onlyModules, int start = 0) const;
    // Over the child modules: Dp controllers, bypass and primary valves and catalogue control
    // valves; a child with none counts 1 when it has an instrument valve.
    int CountValves(bool recursive) const;
    // The module's own share of its owner's count: its Dp controller, bypass and primary valves
    // and catalogue control valve, or 1 for an instrument valve alone.
    int CountOwnValves() const;
    // A copy of the source inserted at the position of the receiving table (a module or the
    // network table), the later siblings moved up; null for a null source or receiver.
    static CDS_HydroMod* InsertCopyOf(CTable* pReceiver, const CDS_HydroMod* pSource, int position);
    CDS_HydroMod* InsertCopyOf(const CDS_HydroMod* pSource, int position) { return InsertCopyOf(this, pSource, position); }
    // Makes a module of an older project fit for the circuit calculation; with lock, the valve
    // place it fills is locked. False only when the instrument valve does not resolve.
    bool ConvertToHMCalc(bool lock) override;
    // ConvertToHMCalc with lock; true when the module then has a circuit scheme.
    bool ConvertForUpload();
    // m_qd plus that of every later sibling; a root module's own m_qd.
    double GetDistributionQ() const;

    // Hydraulic queries; heads and pressure drops in Pa. A module without scheme, pipe or
    // product answers 0, false or null.
    // The head the module needs at its inlet.
    double GetHNeeded();
    // The head on the pump side or on the module's own side; minimumOnly: the pump's m_dHmin.
    double GetHAvail(bool pumpSide, bool minimumOnly = false) const;
    // Stores the available head; true only where the module's children take it (see .cpp).
    bool SetHAvail(double head, bool pumpSide);
    // The pressure drop from the parent's connection along the distribution and through this
    // module; keep: a module whose terminal unit is not taken out.
    double GetDistributionPathDp(const CDS_HydroMod* pKeep = nullptr) const;
    // The nearest module (itself included) that holds this branch's pressure; the ancestors
    // climbed to are appended when a vector is given.
    CDS_HydroMod* FindDpCModule(std::vector<CDS_HydroMod*>* pClimbed = nullptr);
    // What a network computation found out about the module, valid only for the run whose
    // number it carries (sizing::RunMemoScope; 0 none): a question asked again during the run
    // then costs no look-up. Not stored.
    struct SRunMemo {
        unsigned injectionRun = 0;
        CDS_HydroMod* injectionAbove = nullptr; // sizing::InjectionCircuitAbove
        unsigned dpcRun = 0;
        CDS_HydroMod* dpcModule = nullptr; // FindDpCModule
    };
    SRunMemo& RunMemo() const { return m_RunMemo; }
    // The child on the index path that holds the pump; null without one.
    CDS_HydroMod* FindPumpModule() const;
    // The child (searched through "SCHCATEG_SP" modules) with the largest stabilised circuit
    // pressure drop above *pValue; false when a child cannot be judged or none was found.
    bool FindMaxStabilizedDp(CDS_HydroMod** ppOut, double* pValue) const;
    // The size keys a valve of the side (0 circuit, 1 secondary pipe) may take; the side's pipe,
    // or null, nothing written, without one.
    CDB_Pipe* GetSizeWindow(int* pUpper, int* pLower, int side) const;
    bool IsDiversityApplied() const;
    // The sum of the present valves' validity flags.
    int CheckComponentsValidity();
    // The present valves' validity flags (balancing valves, Dp controller, control valve)
    // recomputed and joined bit by bit, so that a bit set by two valves stays that bit (0x2 and
    // 0x4: a product's flow or Dp limit exceeded).
    int CheckValidity();
    // The spread of the children's measured-to-design flow ratios; false, result unchanged, for
    // fewer than two children with both flows.
    bool ComputeFlowDeviation(double* pResult);
    // How evenly the children's measured flows follow their design flows: 1 less the spread
    // above, not below 0 (0.95 is 95 %); false, index unchanged, where the spread has no value.
    bool GetBalancingIndex(double* pIndex);
    // This pump module's variable-speed pump with its Dp sensor on a circuit below it (below its
    // module for a pump on a plain circuit): that circuit and the minimum Dp setting (Pa); false,
    // outputs unchanged, without pump, sensor or a circuit of the sensor's uid there.
    bool FindVspDpSensor(CDS_HydroMod** ppSensor, double* pMinDp) const;
    bool UsesPipe(const IDPTR& series, const IDPTR& pipe) const;
    void RefreshPipeSingularities();
    // 1 when the module's own controller or combined valve holds the pressure across its load.
    int IsDpStabilized() const;

    // Sizing chain helpers.
    // The branch the control valve works against, less the valve itself, Pa.
    double GetCvBranchDp();
    // Switches to the first catalogue scheme that matches the components; none: unchanged.
    void UpdateSchemeFromComponents();
    // -1 (no diversity) in the sub-tree of pModule, the distribution pipes' marks cleared.
    static void ResetDiversityTree(CDS_HydroMod* pModule);
    // The older instrument's valve (KordelType, KordelSize) as the module's valve product;
    // false, nothing changed, when the catalogue has none or the module has no valve for it.
    bool ApplyKordelValve();
    int GetCurrentEvent() const { return m_eCurrentEvent; }

    // ---- Import from the instrument's record of the module (network/module/hmximport.cpp). --
    // Structure, locks (all locked; pipes unlocked again for a new module), the kind's hook,
    // the components' values and the measurements, with events off; false only for a null
    // record. level: the module's depth in the received tree; existing: the module was there.
    bool CopyFromHMX(IHydroModX* pHmx, int level, bool existing);
    // Components, fluid, name, level, position, description, uid, flags, scheme, pipes and
    // terminal unit from the record; nothing when the record's scheme is not a circuit scheme.
    // An existing module gets optional shut-off valves only when the record has them.
    void SyncStructureFromHMX(IHydroModX* pHmx, int level, bool existing);
    // A new measuring-data entry for each of the record's measurements at locations 1 and 2 that
    // is not already there (same two dates); a measurement without date only when completed
    // or balanced by method 1 or 3.
    void ImportMeasDataFromHMX(IHydroModX* pHmx);
    // Whether the older instrument's valve is described enough for its VDescrType.
    bool IsValveDescribed() const;
    // 1 when the older instrument (firmware text, database version) knows the module's valve,
    // 0 when not, 2 when the catalogue has no valve of its type and size.
    int IsValveKnownToKordel(const QString& firmware, int dbVersion) const;

    // ---- Network computation (network/compute/computeall.cpp). Heads in Pa. ------------------
    // Computes the whole network of the module's root: flows with diversity, pipes, needed
    // heads and index circuits, control valves, heads handed down, injection circuits as
    // sub-networks first, actuators; then, with the check output or during an installation run,
    // the network check between the messages 11028 and 11029. Does nothing without
    // "PIPING_TAB", during a run of the same network, for a module not initialised, or in a
    // frozen project (hubs excepted). resize: every child gets eceResize with its flow.
    void ComputeAll(bool resize);
    // CHydroModBase: ComputeAll with the re-size flag on.
    void ComputeAll() override { ComputeAll(true); }
    bool IsHMCalc() const override { return m_bInitialized; }
    void SetHMCalc(bool b) override { SetInitialized(b); }
    bool GetSchemeCategCodes(int* pFirst, int* pSecond, bool* pInjection) const override;
    // What the network check reads of the module: category and scheme codes, terminal unit,
    // pump, the pipes that carry flow and have a product, the balancing valves with their
    // validity flags and settings. The control valve, Dp controller and shut-off valves join
    // once their sizing exists (until then nothing would be sized to check).
    SHMCheckView GetCheckView() const override;
    // Bottom-up sizing for zero head and the flows of the sub-tree; pSubRoot is the sub-network
    // computed (an injection circuit below it is its own sub-network).
    void ResizeTree(bool resize, bool final, CDS_HydroMod* pSubRoot);
    // Flows, diversity and pipes of the module's distribution; its terminal unit takes the
    // distribution's flow and needed head.
    void ComputeDistribution(bool resize, bool final);
    // Index circuit and needed head along a distribution whose children are given farthest
    // first: *pHd for direct return, *pHr for reverse return.
    static void ComputeNeededHeads(const std::vector<CDS_HydroMod*>& farthestFirst, bool final, double* pHd, double* pHr);
    // The module's needed head into m_Havail (the root is always an index circuit); an
    // injection circuit's secondary need into its pump.
    void ComputeHNeeded(bool root);
    // The control-valve loop over the sub-network, at most 501 iterations; false when it had no
    // valve to size. An unsettled loop keeps its last values and is reported by ComputeAll.
    bool IterateCv();
    // One control-valve step; true when the valve needs no other head. Virtual: a kind may step
    // its valve its own way.
    virtual bool SizeCvStep();
    // Bottom-up: the distributions' needed heads again after the control-valve loop.
    void DistributeHead(CDS_HydroMod* pSubRoot);
    // Top-down: every child of pParent gets the head left for it from the head at pParent's
    // inlet, and is sized for it.
    void DistributeAvailableHead(CDS_HydroMod* pParent, double head, bool final);
    // The secondary side of a module with a pump (or what its circuit leaves its load).
    void BalanceSecondary();
    // m_Havail 0 through the sub-tree (injection circuits are not entered).
    void ResetHeadsTree();
    // Every component's product as its diversity product, children first.
    static void SaveDiversityIDPtrs(CDS_HydroMod* pModule);
    // Post-order: the modules whose control valve takes part in a loop (actuator: in the
    // actuator choice).
    static void CollectModules(CDS_HydroMod* pModule, std::vector<CDS_HydroMod*>& list, bool root, bool actuator);
    // The diversity mark of the distribution pipes upstream of the module.
    static void MarkDiversityPipes(CDS_HydroMod* pModule, bool value, CDS_HydroMod* pStop);
    // The connection fittings of a child's pipes by its position among the parent's children
    // (childCount when known, counted otherwise).
    static void SetConnectionSingularities(CDS_HydroMod* pParent, CDS_HydroMod* pChild, int childCount = -1);
    // Debug trace of needed and available heads into the category "tarvello.network.heads".
    void TraceHeads(const QString& prefix, int depth);
    // An injection circuit computed in the second sub-pass (supply mode 1, control mode 2).
    bool IsLateModule() const;
    // A hub's selection mode (m_iSelectionMode); -1 for a module that is no hub.
    virtual int GetHubSelectionMode() const { return -1; }
    // A valve of the module (at its location) took a new product: a hub or station follows it
    // with its own valve choice; other modules do nothing.
    virtual void OnHubValveProduct(int location, const IDPTR& product) { (void)location, (void)product; }
    // The control valve's control type changed: a station's valve choice no longer holds.
    virtual void OnHubCvCtrlType() {}
    // The products a balancing valve of the module (at its location) is sized from when the
    // module has valves of its own (a hub station: its hub's station valves); false, nothing
    // added, when the catalogue's range is meant.
    virtual bool GetOwnBvProducts(int location, std::vector<CDB_KelProduct*>& products) const
    {
        (void)location, (void)products;
        return false;
    }

    // The project's module operations (copies, creation for a scheme, replacement), in
    // hmcopyops.cpp. The scheme flag is the kinds' business: the plain module has no control
    // valve of its scheme's to mark.
    void CopyModuleData(CHydroModBase* pTarget, const SCopyFlags& flags) const override;
    void ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents) override;
    bool IsRecomputeEnabled() const override { return m_bEventsEnabled; }
    void EnableRecompute(bool b) override { m_bEventsEnabled = b; }
    void SetTermUnitDefinedWithoutData(bool b) override;
    bool HasControlValve() const override { return m_pCv != nullptr; }
    int GetCvCtrlType() const override;
    void SetCvCtrlType(int type) override;
    bool IsCvFromCatalogue() const override;
    void SetCvFromCatalogue(bool b) override;
    void ClearCvProduct() override;
    bool HasHMPart(EHMPart part) const override;
    void CopyHMPartTo(EHMPart part, CHydroModBase* pTarget) const override;
    bool IsHMPipeLocked(EHMPart pipe) const override;
    void SetHMPipeLock(EHMPart pipe, bool lock) override;
    void ClearHMPipe(EHMPart pipe) override;

    // CHydroModBase.
    QString GetHMName() const override { return HMName; }
    void SetHMName(const QString& name) override;
    int GetLevel() const override { return Level; }
    void SetLevel(int level) override;
    quint16 GetUid() const override { return uid; }
    // The upload panel's marks: bit 0 without child circuits, bit 2 ticked, bit 3 inside a
    // module uploaded without its children.
    quint8 GetModuleStatus() const { return m_ModuleStatus; }
    void SetModuleStatus(quint8 status) { m_ModuleStatus = status; }
    void SetUid(quint16 v) override;
    int GetPos() const override { return Pos; }
    void SetPos(int pos) override;
    bool IsaModule() const override { return bModule; }
    QString GetKordelType() const override { return KordelType; }
    void SetKordelType(const QString& text) override;
    QString GetKordelSize() const override { return KordelSize; }
    void SetKordelSize(const QString& text) override;

    QString GetDescription() const override { return Description; }
    void SetDescription(const QString& text) override;
    QString GetRemL1() const override { return RemL1; }
    void SetRemL1(const QString& text) override;
    IDPTR GetSchemeIDPtr() const override { return m_SchemeIDPtr; }
    QString GetSchemeID() const override { return m_SchemeIDPtr.ID; }
    CDB_CircuitScheme* GetCircuitScheme() const;
    CDB_CircSchemeCateg* GetSchemeCateg() const;
    bool IsInjectionCircuit() const override;
    bool IsCategPDG() const override;
    // Looks the ID up in the catalogue and stores it without components and without marking
    // modified; an empty, unchanged or unknown ID changes nothing.
    void SetSchemeID(const QString& ID) override;
    void StoreSchemeIDPtr(const IDPTR& scheme) override { m_SchemeIDPtr = scheme; }
    // Older files named schemes with a maker suffix; the first of "B_KEL", "_KEL", "B_372",
    // "_372", "B_45", "_45" found goes once, and "3WDU_" loses its "U".
    static QString NormalizeSchemeID(const QString& ID);
    double GetQ() const override { return m_qd; }
    double GetDpd() const { return Dpd; }
    void SetDpd(double dp);
    double GetPresetting() const override { return Presetting; }
    void SetPresetting(double v) override;
    double GetDiversityFactor() const override { return m_dDiversityFactor; }
    // Stored when 0 < f <= 1, else -1 (no diversity).
    void SetDiversityFactor(double f);
    int GetVDescrType() const override { return VDescrType; }
    void SetVDescrType(int t);
    double GetKvCv() const override { return KvCv; }
    void SetKvCv(double kv);
    int GetTreatment() const { return Treatment; }
    void SetTreatment(int t) { Treatment = t; }
    // What Treatment refers to after the last plant exchange with the older instrument: the
    // earlier position of a moved circuit (ett_Moved), the earlier catalogue valve of one whose
    // valve no longer matched (ett_ValveModified). Kept while the project is open, not saved.
    struct STreatmentRef {
        int iPos = 0;
        IDPTR product;
    };
    const STreatmentRef& GetTreatmentRef() const { return m_pTreatmentRef; }
    void SetTreatmentRef(const STreatmentRef& ref) { m_pTreatmentRef = ref; }
    bool IsCirIndex() const { return m_bCirIndex; }
    void SetCirIndex(bool b);
    double GetHavail() const { return m_Havail; }
    void SetHavail(double h);
    double GetHPressInt() const { return m_HPressInt; }
    void SetHPressInt(double p);
    double GetTemp1() const { return m_dTemp1; }
    double GetTemp2() const { return m_dTemp2; }
    void SetTemps(double t1, double t2);
    quint16 GetLock() const { return m_Lock; }
    QString GetWaterCharID() const { return m_WaterCharID; }
    int GetReturnType() const { return m_ReturnType; }
    bool IsPrintFlag() const override { return m_bPrint; }
    void SetPrintFlag(bool b) override { m_bPrint = b; }
    // Also the pipes' type; 1 creates the distribution return pipe, 0 deletes it.
    void SetReturnType(int type) override;
    bool IsInitialized() const { return m_bInitialized; }
    void SetInitialized(bool b);
    bool GetBranchFlag() const { return m_bBranchFlag; }
    void SetBranchFlag(bool b) { m_bBranchFlag = b; }
    // Stores bModule and hands it to the terminal unit; empties the pipes the children's
    // distribution pipes stand for.
    void SetModule(bool b) override;
    void SetKordelValveID(const QString& ID) override;
    quint16 GetValidityFlag() const { return m_ValidityFlag; }
    void SetValidityFlag(quint16 mask, bool set);
    int GetDN50() const { return m_DN50; }
    int GetDN15() const { return m_DN15; }
    CTable* GetpSingularTab() const { return m_pSingularTab; }
    CTable* GetpDNTab() const { return m_pDNTab; }
    CDS_ProjectParams* GetpPrjParams() const { return m_pPrjParams; }
    CDS_TechnicalParameter* GetpTechParams() const { return m_pTechParams; }
    bool IsEventsEnabled() const { return m_bEventsEnabled; }
    void EnableEvents(bool b) { m_bEventsEnabled = b; }

    // Components (null when absent).
    CPipes* GetpCircuitPipe() const { return m_pCircuitPipe; }
    CPipes* GetpDistrSupplyPipe() const { return m_pDistSupplyPipe; }
    CPipes* GetpDistrReturnPipe() const { return m_pDistReturnPipe; }
    CPipes* GetpSecondaryPipe() const { return m_pSecondaryPipe; }
    CDpC* GetpDpC() const { return m_pDpC; }
    CCv* GetpCV() const { return m_pCv; }
    CBV* GetpBv() const { return m_pBv; }
    CBV* GetpBypBv() const { return m_pBvBypass; }
    CBV* GetpSecBv() const { return m_pBvSecondary; }
    CSV* GetpSupplySV() const { return m_pSvSupply; }
    CSV* GetpReturnSV() const { return m_pSvReturn; }
    CTermUnit* GetpTermUnit() const { return m_pTermUnit; }
    CPump* GetpPump() const { return m_pPump; }
    int GetMeasDataSize() const { return int(m_vecMeasData.size()); }
    CMeasData* GetMeasData(int index) const;
    CMeasData* FindLastMeasData() const;

    // CHydroModBase: what the conversion of older project contents reads and writes.
    bool HasPrimaryBv() const override { return m_pBv != nullptr; }
    IDPTR GetPrimaryBvIDPtr() const override;
    double GetPrimaryBvSetting() const override;
    bool IsCvPresettable() const override;
    IDPTR GetCvIDPtr() const override;
    double GetCvSetting() const override;
    QString GetDeprecatedSelThingID() const override { return m_DeprecatedSelThingID; }
    bool SetLastMeasDataValveID(const QString& ID) override;

    // Creation and deletion. A create returns false, changing nothing, when the component
    // exists (or the place is not one of its kind).
    // The missing segments of the mask: circuit, distribution supply, distribution return
    // (return type 1 only), secondary (injection circuits only).
    bool CreatePipes(bool defaultSingularities, int mask);
    void DeletePipes(int mask);
    bool CreateBv(ComponentLocation location);
    // Deleting the primary valve clears the instrument valve.
    void DeleteBv(ComponentLocation location);
    bool CreateDpC();
    void DeleteDpC();
    bool CreateCv(int locationCode);
    void DeleteCv();
    bool CreateSv(ComponentLocation location);
    void DeleteSv(ComponentLocation location);
    bool CreateTermUnit() override;
    void DeleteTermUnit();
    bool CreatePump();
    void DeletePump();
    CMeasData* CreateMeasData();
    void DeleteMeasDataAll();

    // Presence; with withProduct the component must have a product.
    bool HasBv(bool withProduct = false) const;
    bool HasBvBypass(bool withProduct = false) const;
    bool HasBvSec(bool withProduct = false) const;
    bool HasDpC(bool withProduct = false) const;
    // A control valve given by its Kvs always counts.
    bool HasCv(bool withProduct = false) const;
    // The supply shut-off valve, or else the return one.
    bool HasSv(bool withProduct = false) const;
    bool HasSvAt(int location, bool withProduct = false) const;
    bool HasTermUnit() const { return m_pTermUnit != nullptr; }
    bool HasPump() const { return m_pPump != nullptr; }
    CSV* GetSv(int location) const;

    // Locks.
    void SetLock(int mask, bool lock, bool notify = false, bool force = false);
    void SetLockRecursive(int mask, bool lock, bool notify = false, bool force = false);
    bool IsLocked(int location) const;
    int IsLockable(int location) const;
    bool IsUnlocked(int location) const;
    bool IsAnyLocked(bool skipChildPipes = false) const;
    bool IsAnyUnlocked(bool skipChildPipes = false) const;
    bool IsAnyLockedInTree(bool skipSelf = false, bool skipChildPipes = false) const;
    bool IsAnyUnlockedInTree(bool skipSelf = false, bool skipChildPipes = false) const;
    int GetTreeLockState(int location, bool onlyCatalogueDescribed = false) const;
    int GetTreeUnlockState(int location, bool onlyCatalogueDescribed = false) const;

protected:
    void MarkModified();
    // The module's own fluid (m_WaterCharID), with the fallbacks of GetpWC.
    const CWaterChar* OwnWC();
    // The calculation is frozen for this module (hubs never are).
    bool IsFrozen() const;

private:
    // SetLock; fromFirstChild: the first child's supply pipe hands its state to the pipe it
    // stands for, which the module's own masking would otherwise refuse.
    void ApplyLock(int mask, bool lock, bool notify, bool force, bool fromFirstChild);
    bool ReadRecord(CBinIStream& in);
    // The module flag to the terminal unit and the distribution pipes.
    void ApplyModuleFlag();
    void DeleteComponents();
    // Whether a place of the module holds a component, and that component's own lock state.
    bool HasComponentAt(int location) const;
    bool IsPlaceLocked(int location, bool secondaryByLength) const;
    bool IsPlaceUnlocked(int location) const;
    // The place whose lock the first child's distribution pipe stands for, 0 when none.
    int PipeCoveredByFirstChild() const;
    bool IsEmptyForTree() const;
    // The states for "Lock recursive" (unlock false) and "Unlock recursive".
    int TreeState(int location, bool onlyCatalogueDescribed, bool unlock) const;
    std::vector<CDS_HydroMod*> ChildModules() const;

    CTable* m_pSingularTab = nullptr;
    CTable* m_pDNTab = nullptr;
    const CWaterChar* m_pWC = nullptr;
    // The fluid of last resort when the module's ID names none and the project has none.
    std::unique_ptr<CWaterChar> m_pOwnWC;
    QString HMName;
    QString Description;
    qint32 Level = -1;
    quint16 uid = 0;
    qint32 Pos = -1;
    bool bModule = true;
    QString m_DeprecatedSelThingID;
    QString KordelType;
    QString KordelSize;
    double m_qd = 0.0;
    double Dpd = 0.0;
    double Presetting = -1.0;
    double m_dDiversityFactor = -1.0;
    qint32 VDescrType = edt_KELDBValve;
    double KvCv = 0.0;
    qint32 Treatment = ett_None;
    IDPTR m_SchemeIDPtr;
    QString RemL1;
    bool m_bCirIndex = false;
    double m_Havail = 0.0;
    double m_HPressInt = 0.0;
    double m_dTemp1 = -273.15;
    double m_dTemp2 = -273.15;
    quint16 m_Lock = 0;
    QString m_WaterCharID;
    qint32 m_ReturnType = 0;
    bool m_bPrint = false;
    bool m_bInitialized = false;
    bool m_bBranchFlag = false;
    CPipes* m_pCircuitPipe = nullptr;
    CPipes* m_pDistSupplyPipe = nullptr;
    CPipes* m_pDistReturnPipe = nullptr;
    CPipes* m_pSecondaryPipe = nullptr;
    IDPTR m_KordelValveIDPtr;
    CDpC* m_pDpC = nullptr;
    CCv* m_pCv = nullptr;
    CBV* m_pBv = nullptr;
    CBV* m_pBvBypass = nullptr;
    CBV* m_pBvSecondary = nullptr;
    CSV* m_pSvSupply = nullptr;
    CSV* m_pSvReturn = nullptr;
    CTermUnit* m_pTermUnit = nullptr;
    CPump* m_pPump = nullptr;
    quint16 m_ValidityFlag = eALL;
    bool m_bComputeAllInCourse = false;
    // Set on the root when a control-valve loop of the run ended unsettled; not stored.
    bool m_bCvUnsettled = false;
    qint32 m_DN50 = 0;
    qint32 m_DN15 = 0;
    qint32 m_CurrentMeasDataIndex = 0;
    quint8 m_ModuleStatus = 0;
    CDS_ProjectParams* m_pPrjParams = nullptr;
    CDS_TechnicalParameter* m_pTechParams = nullptr;
    std::vector<CMeasData*> m_vecMeasData;
    bool m_bEventsEnabled = true;
    qint32 m_eCurrentEvent = eceNone;
    void* m_pEventComponent = nullptr;
    mutable SRunMemo m_RunMemo;
    STreatmentRef m_pTreatmentRef;
};
