#pragma once
// What the project data store reads and writes of a hydronic module. The network model's
// CDS_HydroMod and its kinds derive from this: a module is a table of its sub-modules, answers
// true to CData::IsHydroMod, and every setter marks the module's database modified only when
// the value changes.

#include "core/hydromodfields.h"
#include "core/table.h"

#include <QString>
#include <vector>

// What the network check reads of one module, filled by the module model after its
// computation. Values are SI (Pa, Pa/m, m/s, m3/s, degC); absent parts have present false.
struct SHMCheckView {
    // The validity flags of a device (0x01 temperature, 0x02 flow too low, 0x04 flow too high,
    // 0x08 Dp above, 0x10 Dp below, 0x20 Dp signal above, 0x40 Dp signal below, 0x80 Dp at low
    // flow above the device's maximum).
    struct Device {
        bool present = false;
        bool hasProduct = false;
        QString text; // the device's text in messages (its name)
        quint16 flags = 0;
    };
    struct Pipe {
        bool present = false;
        double linDp = 0.0;
        double velocity = 0.0;
    };
    struct BalancingValve : Device {
        double setting = 0.0;
        double minRecSetting = -1.0; // the characteristic's lowest recommended setting; -1 none
        int decimals = 1;            // the characteristic's decimals for settings
    };
    struct DpController : Device {
        double dpMin = -1.0; // -1 undefined
        double dplMin = -1.0, dplMax = -1.0; // the stabilised-Dp range; -1 undefined
        double dpToStabilize = 0.0;
        QString dplRangeText; // %2 of the range message
    };
    struct ControlValve : Device {
        bool fromCatalogue = true; // false: described by Kv values only
        bool isPICv = false;
        bool isDpCBCV = false;
        bool onOff = false;
        double authority = 0.0;
        bool electricActuator = false;
        QString actuatorName;
        bool actuatorMatchesDefaults = true; // fail-safe, return position, power supply, signal
        bool hasCloseOffChar = true;
        bool closeOffOk = true;
    };

    QString schemeCategID;        // the scheme category's ID ("SCHCATEG_SP", ...)
    bool injection = false;       // the scheme category's injection flag
    bool injectionTempsOk = true; // the module's own temperature test
    double primaryTemp = 0.0, secSupplyTemp = 0.0, secReturnTemp = 0.0;
    int schemeCvType = 0;         // the category's control-valve type (1 three-way)
    int schemeCvFunction = 0;     // the category's control-valve function
    bool dpStabilizedOnCv = false; // the scheme's Dp-stabilisation value is 1
    // The constant-flow flag of the module FindDpCModule answers (false when none).
    bool dpCModuleConstantFlow = false;
    bool hasTermUnit = false;
    double termUnitQ = 0.0;
    bool hasPump = false;
    double pumpHead = 0.0, pumpHmin = 0.0;
    Pipe circuitPipe, secondaryPipe, distSupplyPipe, distReturnPipe;
    BalancingValve primaryBv, secondaryBv, bypassBv;
    DpController dpc;
    ControlValve cv;
    Device supplySv, returnSv;
};

// The name, description, position and module flag are the tree fields of IHydroModFields.
class CHydroModBase : public CTable, public IHydroModFields {
public:
    // Longest name a module stores, in UTF-16 code units.
    static constexpr int kMaxHMName = 63;

    CHydroModBase(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}

    bool IsHydroMod() const override { return true; }

    // The name (GetHMName); one starting with '*' is automatic. Longer names are cut to 63 units.
    virtual void SetHMName(const QString& name) = 0;
    // Depth: 0 under a module table (PIPING_TAB, the hub tables), the parent's + 1 below.
    virtual int GetLevel() const = 0;
    virtual void SetLevel(int level) = 0;
    // The project-wide identifier; 0 = none.
    virtual quint16 GetUid() const = 0;
    virtual void SetUid(quint16 uid) = 0;
    // 1-based position among the siblings (GetPos).
    virtual void SetPos(int pos) = 0;
    // IsaModule: the module holds sub-modules (bModule); only such modules are descended into.
    // The older instrument's valve type and size texts (at most 15 units each).
    virtual QString GetKordelType() const = 0;
    virtual void SetKordelType(const QString& text) = 0;
    virtual QString GetKordelSize() const = 0;
    virtual void SetKordelSize(const QString& text) = 0;

    // ---- What the network-wide operations read; the network model overrides these. ------------
    // The module takes part in the network calculation.
    virtual bool IsHMCalc() const { return false; }
    // Set by the network computation when the branch runs at constant flow.
    virtual bool IsConstantFlow() const { return false; }
    // The design flow m_qd (m3/s); the setter refuses a negative flow (false) and marks the
    // database modified when the flow changes.
    virtual double GetQ() const { return 0.0; }
    virtual bool SetQ(double q) { (void)q; return false; }
    // -1 when none; a factor below 1 is applied to the children's sum.
    virtual double GetDiversityFactor() const { return -1.0; }
    // 0 catalogue valve, 1 and 2 the older instrument's size texts, 3 Kv value.
    virtual int GetVDescrType() const { return 0; }
    virtual double GetKvCv() const { return 0.0; }
    // The scheme category is "SCHCATEG_PDG".
    virtual bool IsCategPDG() const { return false; }
    virtual bool IsInjectionCircuit() const { return false; }
    // The first and second values and the injection flag of the module's scheme category;
    // false, outputs untouched, without category.
    virtual bool GetSchemeCategCodes(int* pFirst, int* pSecond, bool* pInjection) const
    {
        (void)pFirst, (void)pSecond, (void)pInjection;
        return false;
    }
    // Computes the network of the root module that holds this module, re-sizing every module.
    virtual void ComputeAll() {}
    // Converts the module to circuit-calculation mode, locking its valves when asked; false
    // when its valve cannot be resolved.
    virtual bool ConvertToHMCalc(bool lockValves) { (void)lockValves; return false; }
    // What the network check reads; the defaults say nothing is present.
    virtual SHMCheckView GetCheckView() const { return {}; }

    // ---- What the copies, moves and creations of modules use; the network model overrides
    // these. The defaults do nothing and answer "absent". --------------------------------------
    // What a data copy takes: the sub-modules (never by the copies here), the name, the
    // components, and everything else (full).
    struct SCopyFlags {
        bool withChildren = false;
        bool copyName = true;
        bool withComponents = true;
        bool full = true;
    };
    // The common module copy into a target of the same class.
    virtual void CopyModuleData(CHydroModBase* pTarget, const SCopyFlags& flags) const { (void)pTarget, (void)flags; }
    // The kind's own copy (the two-way module has one); the common copy otherwise.
    virtual void CopyKindData(CHydroModBase* pTarget, const SCopyFlags& flags) const { CopyModuleData(pTarget, flags); }
    // The circuit scheme's ID text, unresolved; empty without scheme.
    virtual QString GetSchemeID() const { return QString(); }
    virtual IDPTR GetSchemeIDPtr() const { return IDPTR(); }
    // Takes the catalogue scheme with the ID; an empty or unknown ID changes nothing.
    virtual void SetSchemeID(const QString& ID) { (void)ID; }
    // Puts a scheme reference back as it was: nothing created, nothing marked.
    virtual void StoreSchemeIDPtr(const IDPTR& scheme) { (void)scheme; }
    // The scheme-setting operation: the scheme, the kind's flag (for the kinds with a control
    // valve: the valve comes from the catalogue), and whether its components are created.
    virtual void ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents)
    {
        (void)scheme, (void)flag, (void)createComponents;
    }
    // Hubs and hub stations: their balancing type, and the preparation before a copy with the
    // source's balancing type.
    virtual QString GetBalTypeID() const { return QString(); }
    virtual void PrepareHub(const QString& balTypeID) { (void)balTypeID; }
    // bModule: the module holds sub-modules.
    virtual void SetModule(bool b) { (void)b; }
    virtual void SetReturnType(int type) { (void)type; }
    // The calculation flag.
    virtual void SetHMCalc(bool b) { (void)b; }
    // The print flag: the module is ticked in the print window; stored with the project.
    virtual bool IsPrintFlag() const { return false; }
    virtual void SetPrintFlag(bool b) { (void)b; }
    virtual void SetDescription(const QString& text) { (void)text; }
    virtual QString GetRemL1() const { return QString(); }
    virtual void SetRemL1(const QString& text) { (void)text; }
    // The recompute switch: while off, the module's state-driven recomputation does nothing.
    virtual bool IsRecomputeEnabled() const { return true; }
    virtual void EnableRecompute(bool b) { (void)b; }
    // The terminal unit; false when it exists already. Its first flag: the unit counts as
    // defined without flow or Dp.
    virtual bool CreateTermUnit() { return false; }
    virtual void SetTermUnitDefinedWithoutData(bool b) { (void)b; }
    // The control valve: its control type (-1 any), whether it comes from the catalogue, and
    // its product (cleared for a valve given by its Kv values).
    virtual bool HasControlValve() const { return false; }
    virtual int GetCvCtrlType() const { return -1; }
    virtual void SetCvCtrlType(int type) { (void)type; }
    virtual bool IsCvFromCatalogue() const { return false; }
    virtual void SetCvFromCatalogue(bool b) { (void)b; }
    virtual void ClearCvProduct() {}
    // An injection circuit's secondary temperatures, degC; -273.15 undefined.
    virtual double GetSecSupplyTemp() const { return -273.15; }
    virtual double GetSecReturnTemp() const { return -273.15; }
    virtual void SetSecSupplyTemp(double t) { (void)t; }
    virtual void SetSecReturnTemp(double t) { (void)t; }

    // ---- What the conversion of older project contents reads and writes; the network model
    // overrides these. The defaults say the module has neither valve nor older link. -----------
    // The primary balancing valve: present, its product (resolved; empty without one) and its
    // setting.
    virtual bool HasPrimaryBv() const { return false; }
    virtual IDPTR GetPrimaryBvIDPtr() const { return IDPTR(); }
    virtual double GetPrimaryBvSetting() const { return 0.0; }
    // The control valve is present and its circuit scheme makes it presettable; its product and
    // setting.
    virtual bool IsCvPresettable() const { return false; }
    virtual IDPTR GetCvIDPtr() const { return IDPTR(); }
    virtual double GetCvSetting() const { return 0.0; }
    // The module's presetting; -1 when none.
    virtual double GetPresetting() const { return -1.0; }
    virtual void SetPresetting(double v) { (void)v; }
    // The instrument valve: the catalogue product the older instrument knows the module by.
    virtual IDPTR GetKordelValveIDPtr() const { return IDPTR(); }
    virtual void SetKordelValveID(const QString& ID) { (void)ID; }
    // The ID of an older selection record linked to the module (m_DeprecatedSelThingID); empty
    // when none.
    virtual QString GetDeprecatedSelThingID() const { return QString(); }
    // The valve ID of the measuring-data record FindLastMeasData answers, marking the database
    // modified when it changes; false, nothing changed, without such a record.
    virtual bool SetLastMeasDataValveID(const QString& ID) { (void)ID; return false; }

    // The parts a module of another scheme takes over from the one it replaces.
    enum class EHMPart { TermUnit, CircuitPipe, DistSupplyPipe, DistReturnPipe, Pump };
    virtual bool HasHMPart(EHMPart part) const { (void)part; return false; }
    // The part's copy into the same part of the target; nothing when either lacks it.
    virtual void CopyHMPartTo(EHMPart part, CHydroModBase* pTarget) const { (void)part, (void)pTarget; }
    // Pipes only: the lock state, and emptying (no singularities, length 0).
    virtual bool IsHMPipeLocked(EHMPart pipe) const { (void)pipe; return false; }
    virtual void SetHMPipeLock(EHMPart pipe, bool lock) { (void)pipe, (void)lock; }
    virtual void ClearHMPipe(EHMPart pipe) { (void)pipe; }
};

// The module children of a table, in table (ID) order; collected first, so that callers may
// change the table's children while they go. Empty for a null table.
inline std::vector<CHydroModBase*> ModuleChildren(CTable* pTable);

// The object as a module: null unless its module test answers true.
inline CHydroModBase* AsHydroMod(CData* p)
{
    return p && p->IsHydroMod() ? dynamic_cast<CHydroModBase*>(p) : nullptr;
}

inline std::vector<CHydroModBase*> ModuleChildren(CTable* pTable)
{
    std::vector<CHydroModBase*> out;
    if (!pTable)
        return out;
    const CDataIndex& children = pTable->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        if (CHydroModBase* hm = AsHydroMod(children.At(i)))
            out.push_back(hm);
    }
    return out;
}
