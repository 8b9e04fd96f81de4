#pragma once
// Pre-assembled hubs: CDS_HmHub, a manifold module whose children are its stations, and
// CDS_HmHubStation, one station (a circuit without children). Both are ordinary network modules
// for the computation; their valves follow from references to the hub records of the catalogue
// ("HUBVALV_TAB", "HUBSTAVALV_TAB", "HUBSUPRET_TAB", "STASUPRET_TAB") and their scheme from a
// balancing type. Invariants: a hub is always a module (bModule) holding only stations; a
// station is never one; setting a balancing type empties the valve choices, which the valve
// setters then fill again. Every reference names a catalogue object and is followed afresh on
// each getter (empty ID: _NULL_IDPTR). Setters mark the project modified when they store a
// change; an ID over 23 characters is refused (nothing changes).

#include "network/module/hydromod.h"

#include <memory>

class CSelectedInfos;

// The first entry of a hub pick list of the user interface (kinds 44 to 49: hub valve, hub Dp
// controller, station balancing type, control type, station valve, station actuator) for the
// module: its text and object (null for a control type or "None"); false for an empty list.
// The user interface installs it once at start-up; null (the default) keeps the model's own
// defaults, so the network layer works alone.
using HubListDefaultFn = bool (*)(CDS_HydroMod* module, int kind, QString* text, CData** object);
// Installs fn (null removes it); returns the hook it replaces.
HubListDefaultFn SetHubListDefaultHook(HubListDefaultFn fn);
// The object of the list's first entry; null without a hook, an entry or an object.
CData* HubListDefaultObject(CDS_HydroMod* module, int kind);

class CDS_HmHub : public CDS_HydroMod {
    TV_DECLARE_CLASS(CDS_HmHub)
public:
    static constexpr quint8 kVersion = 1;
    // Above this total flow (m3/s) the hub warns.
    static constexpr double kMaxFlow = 0.00125;

    // The module defaults, then the hub's own; the selection information is the hub's.
    CDS_HmHub(CDataBase* pDB, const QString& ID);
    ~CDS_HmHub() override;

    CSelectedInfosBase* GetpSelectedInfos() const override;
    CSelectedInfos* GetSelectedInfos() const { return m_pSelectedInfos.get(); }
    // Keys 39 (return valve family), 40 (its size) and 118 (its article number, local when the
    // local numbers are shown); 0 when a side lacks the object; other keys and other classes
    // compare as plain data.
    int Compare(const CData* pOther, int key) const override;
    // Version 1: u8 1, the module record, the hub's values, five IDs and the selection record.
    void Write(CBinOStream& out) const override;
    // False for another version or a failing module or selection record.
    bool Read(CBinIStream& in) override;

    // "*"-prefixed when automatic: text 22663 + " " + the position in letters.
    QString ComposeHMName(bool automatic = false) override;
    // As the module's, then the fluid copied into the selection information.
    void SetWaterCharID(const QString& ID) override;
    // The product of the supply valve for "DPCTYPE_STD", else of the return valve.
    IDPTR GetKordelValveIDPtr() const override;
    bool IsHub() const override { return true; }
    // "SHUTTYPE_BALL" with a return shut-off valve: the hub valve carrying its product becomes
    // the return valve. Other types: nothing.
    void ResizeShutoffValves() override;
    // In "SELHUB_TAB" or "TMPHUB_TAB" the selection information's fluid; in the network the
    // hub's own (with the module's fallbacks, never null).
    const CWaterChar* GetpWC() override;
    int GetHubSelectionMode() const override { return m_iSelectionMode; }
    // The primary valve's product picks the hub valve carrying it (the supply valve with a Dp
    // controller, else the return valve); the controller's product picks the return valve. A
    // product no hub valve carries leaves the choice as it is.
    void OnHubValveProduct(int location, const IDPTR& product) override;
    // The primary valve: the products of the hub valves of its side (the return side, or the
    // supply side before a controller) that the hub's balancing type pairs, so that the valve
    // sized is one the hub names.
    bool GetOwnBvProducts(int location, std::vector<CDB_KelProduct*>& products) const override;

    // The full copy into another hub: module data, the hub's values, its valve choice when both
    // share the balancing type, connections, type and selection information.
    virtual void CopyHubTo(CDS_HmHub* pTarget, bool unused1 = false, bool unused2 = false, int option = 0) const;
    // Every station and the hub itself completely defined.
    virtual bool IsHubCompletelyDefined() const;

    // "DPCTYPE_STD" read as "RVTYPE_BV" when asBv.
    IDPTR GetBalTypeIDPtr(bool asBv = false) const;
    QString GetBalTypeID() const override { return m_BalTypeIDPtr.ID; }
    IDPTR GetSupplyValveIDPtr() const;
    IDPTR GetReturnValveIDPtr() const;
    // The main connection: the partner valves' own connection ("CONN_ISO7_1F", "CONN_ISO7_114F").
    IDPTR GetConnectIDPtr() const;
    IDPTR GetStationConnectIDPtr() const;
    // The hub connection entry (a "HUBCONNECT_TAB" multi-string; text 2 the display text, text 3
    // the order code) whose text 5 names the main connection; empty when none serves it. A hub
    // that stores such an entry itself (saved by an earlier version) gives that entry.
    IDPTR GetPartnerConnectIDPtr() const;
    QString GetSupRetID() const { return m_ReturnValveIDPtr.ID; }

    // The balancing type, then the hub's scheme, shut-off valves and terminal unit by its table;
    // the valve choice emptied.
    void SetBalType(const QString& typeID);
    // Before a copy from another database: the source's balancing type builds the scheme and
    // valves the copied data then fills; an empty type leaves the hub as created.
    void PrepareHub(const QString& balTypeID) override;
    // False for an empty or over-long ID (nothing changes); true when stored or unchanged.
    bool SetBalTypeIDPtr(const QString& ID);
    // The supply valve (a kind-1 hub valve); its product goes to the supply shut-off valve.
    void SetSupplyValveID(const QString& ID);
    void SetSupplyValveIDPtr(const IDPTR& ref);
    // The return valve (a kind-2 hub valve): its product goes to the return shut-off valve, the
    // Dp controller or the primary valve by the type; the paired supply valve and the main
    // connection follow from the supply/return links.
    void SetReturnValveID(const QString& ID);
    void SetConnectIDPtr(const IDPTR& ref) { m_ConnectIDPtr = ref; }
    void SetStationConnectIDPtr(const IDPTR& ref) { m_StationConnectIDPtr = ref; }
    // The first hub valve of the kind whose product is the product's object; _NULL_IDPTR when
    // none or the product has no object.
    static IDPTR FindHubValv(int kind, const IDPTR& product);

    // Stations with automatic names ("*") named again after the hub and their positions.
    void RenameStations();
    // Empty up to kMaxFlow; above it text 22706 with the limit in the user's unit.
    QString GetMaxFlowWarning() const;

    bool IsHubBuilt() const { return m_bHubBuilt; }
    void SetHubBuilt(bool b);
    int GetReserved1() const { return m_iReserved1; }
    int GetReserved2() const { return m_iReserved2; }
    // 0 main pipes on the left, 1 on the right.
    int GetMainPipesSide() const { return m_iMainPipesSide; }
    void SetMainPipesSide(int side);
    // 0 "Flow", 1 "Flow and loop Dp", 2 "Flow and loop details", 3 "Direct selection".
    int GetSelectionMode() const { return m_iSelectionMode; }
    void SetSelectionMode(int mode);
    int GetApplication() const { return m_iApplication; }
    void SetApplication(int application);

private:
    bool m_bHubBuilt = true;
    qint32 m_iReserved1 = 1;
    qint32 m_iMainPipesSide = 0;
    qint32 m_iReserved2 = 0;
    qint32 m_iSelectionMode = 0;
    qint32 m_iApplication = 1;
    std::unique_ptr<CSelectedInfos> m_pSelectedInfos;
    IDPTR m_BalTypeIDPtr;
    IDPTR m_SupplyValveIDPtr;
    IDPTR m_ReturnValveIDPtr;
    IDPTR m_ConnectIDPtr;
    IDPTR m_StationConnectIDPtr;
    // Set while the hub follows a valve's product, so that the valves it sets do not ask back.
    bool m_bFollowing = false;
};

class CDS_HmHubStation : public CDS_HydroMod {
    TV_DECLARE_CLASS(CDS_HmHubStation)
public:
    static constexpr quint8 kVersion = 2;
    // The pick-list kind whose first entry is a new station's balancing type.
    static constexpr int kBalTypeListKind = 46;
    // Control valve of the station: none, given by Kv (or Cv), from the catalogue range.
    enum { eCvNone = 1, eCvKv = 2, eCvRange = 3 };

    CDS_HmHubStation(CDataBase* pDB, const QString& ID);

    // Version 2: u8 2, the module record, the control-valve mode byte, five IDs, the plug flag.
    void Write(CBinOStream& out) const override;
    // Versions 1 (no plug flag: false) and 2; the older actuator IDs converted.
    bool Read(CBinIStream& in) override;

    // The product of the return valve when it is a station valve.
    IDPTR GetKordelValveIDPtr() const override;
    bool IsHub() const override { return true; }
    // A non-zero head less a non-presettable control valve's pressure drop (station without
    // controller), then the module's sizing.
    void SizeForHead(double head, bool final, bool primary) override;
    // 0 for a plug; else the module's circuit pressure drop with valves as they are.
    double GetDefaultDpCircuit() const override;
    double GetDpCircuit(bool minimum) const override;
    void ResizeShutoffValves() override {}
    // The owning hub's fluid (the module's own when the owner is no module).
    const CWaterChar* GetpWC() override;
    // The primary valve's product (or, for "RVTYPE_BVC", the control valve's) picks the station
    // valve carrying it as return valve; a product no station valve carries changes nothing.
    void OnHubValveProduct(int location, const IDPTR& product) override;
    // A catalogue control valve of another control type: the return valve choice is emptied.
    void OnHubCvCtrlType() override;
    // The primary valve of a station of a balancing type the station valves pair: the products
    // of those return-side station valves, so that the valve sized is one its row can name.
    bool GetOwnBvProducts(int location, std::vector<CDB_KelProduct*>& products) const override;

    // Copies into another station: control-valve mode, module data, type, valves, actuator,
    // plug flag (not the actuator group).
    virtual void CopyStationTo(CDS_HmHubStation* pTarget, bool unused1 = false, bool unused2 = false,
                               int option = 0) const;

    IDPTR GetBalTypeIDPtr() const;
    QString GetBalTypeID() const override { return m_BalTypeIDPtr.ID; }
    IDPTR GetSupplyValveIDPtr() const;
    IDPTR GetReturnValveIDPtr() const;
    IDPTR GetActrGroupIDPtr() const;
    IDPTR GetActuatorIDPtr() const;
    int GetCvMode() const { return m_iCvMode; }
    bool IsPlug() const { return m_bPlug; }
    void SetPlug(bool b);

    // Deletes the primary valve and controller, takes the type and by it the scheme and control
    // valve; the valve and actuator choice emptied. An unknown type changes no scheme.
    void SetBalType(const QString& typeID, int cvMode);
    // Before a copy from another database: the source's balancing type with the station's
    // current control-valve mode; an empty type leaves the station as created.
    void PrepareHub(const QString& balTypeID) override;
    bool SetBalTypeIDPtr(const QString& ID);
    // False for "RVTYPE_BVC"; else the control valve rebuilt for the mode (the choices apply to
    // the catalogue range only).
    bool SetCvMode(int cvMode, int ctrlType, CData* pConnection = nullptr, CData* pVersion = nullptr,
                   CData* pPN = nullptr);
    void SetSupplyValveID(const QString& ID);
    void SetSupplyValveIDPtr(const IDPTR& ref);
    // The return (partner) valve: its product to the primary valve, the paired supply valve from
    // "STASUPRET_TAB".
    void SetReturnValveID(const QString& ID);
    void SetActuatorID(const QString& ID);
    static IDPTR FindHubStaValv(int kind, const IDPTR& product);
    // The balancing type of a new station: the first of the hub list when a hook gives one,
    // else "RVTYPE_BV".
    static QString DefaultBalTypeID(CDS_HydroMod* station);
    // Texts 22692, 22693/22707 (Kv unit) or 22729/22730 (Cv unit), 22694/22708; empty otherwise.
    static QString GetCvModeText(int cvMode, bool shortForm);
    // The actuator and actuator-group IDs of older records in today's names.
    static QString ConvertActuatorID(const QString& ID);
    static QString ConvertActrGroupID(const QString& ID);

private:
    qint32 m_iCvMode = eCvNone;
    IDPTR m_BalTypeIDPtr;
    IDPTR m_SupplyValveIDPtr;
    IDPTR m_ReturnValveIDPtr;
    IDPTR m_ActrGroupIDPtr;
    IDPTR m_ActuatorIDPtr;
    bool m_bPlug = false;
    bool m_bFollowing = false;
};
