#pragma once
// CDS_HydroModX: a circuit or module in the form the newer instrument measures and balances it.
// The record is a table whose children are instrument modules; it owns its valve records by
// location (1 primary, 2 secondary, 3 bypass), Dp controller, control valve, two shut-off valves
// (0 return, 1 supply), four pipes, terminal unit and one measurement record per location.
//
// Invariants: every sub-record is owned by exactly one module and lives as long as it; every
// setter compares and marks the module's database modified only on a change; the temperature
// indexes stored in a measurement (sensor and reference) may hold anything a file held, and
// every use treats a value outside 0..3 as none. Reading a record from a file treats it as
// hostile: every count is checked against the bytes left before anything is allocated, and a
// failed sub-record leaves nothing half-created.

#include "core/table.h"
#include "network/module/hydromodx.h"
#include "project/quickmeas.h"
#include "project/waterchar.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

class CDB_CircSchemeCateg;
class CDB_CircuitScheme;
class CDB_KelProduct;
class CDB_AlienRegValve;
class CDB_Thing;
class CDB_ValveCharacteristic;
class CDB_Product;

// Another quick measurement among the first count children of the table (all for -1) with the
// same non-empty identifier; null when there is none.
class CDS_HydroModX;
CDS_HydroModX* FindQuickMeasByID(const CTable& table, const CDS_HydroModX& qm, int count = -1);
// The child with the same identifier, name and location-1 measurement date; null when none.
CDS_HydroModX* FindQuickMeas(const CTable& table, const CDS_HydroModX& qm);

class CDS_HydroModX : public CTable, public IHydroModX, public CQuickMeas {
    TV_DECLARE_CLASS(CDS_HydroModX)
public:
    static constexpr quint8 kVersion = 17;
    static constexpr double kNoTemp = -273.15;
    static constexpr double kDefaultValvMinDp = 3000.0;
    enum ExportFlags : quint8 { eChildrenNotExported = 0x1, eParentNotExported = 0x2 };
    enum QMFlags : qint32 { QMundef = 0, QMDpFlag = 0x1, QMFlowFlag = 0x2, QMTempFlag = 0x4, QMPowerFlag = 0x8, QMDplFlag = 0x10 };

    class CMeasData : public IHydroModX::IMeasRecord {
    public:
        static constexpr quint8 kVersion = 2;
        explicit CMeasData(CDS_HydroModX* pOwner = nullptr) : m_pOwner(pOwner) {}
        // Back to the constructed state; the owner stays.
        void Clear();
        // Every value with compare-and-mark onto the target.
        void CopyTo(CMeasData& target) const;
        void Write(CBinOStream& out) const;
        // Versions 1 and 2; false for another or a short record.
        bool Read(CBinIStream& in);
        bool operator==(const CMeasData& o) const;

        qint32 GetMeasDate() const override { return m_MeasDate; }
        qint32 GetBalDate() const override { return m_BalDate; }
        qint32 GetQMType() const override { return m_QMFlags; }
        double GetMeasDp() const override { return m_dMeasDp; }
        double GetMeasDpl() const override { return m_dMeasDpl; }
        bool IsCompleted() const override { return m_iBalState != 0; }
        qint32 GetBalMethod() const override { return m_eBalanced; }
        double GetBalMeasDp2() const override { return m_dBalMeasDp2; }
        double GetBalDistribDp() const override { return m_dBalDistribDp; }
        double GetBalCircuitDp() const override { return m_dBalCircuitDp; }

        CDS_HydroModX* m_pOwner = nullptr;
        qint32 m_Loc = 0;
        qint32 m_eBalanced = 0;
        qint32 m_MeasDate = 0;
        qint32 m_BalDate = 0;
        qint32 m_QMFlags = 0;
        quint8 m_bFlag = 0;
        double m_dT[4] = {0, 0, 0, 0};
        double m_dMeasDp = 0;
        double m_dMeasDpl = 0;
        double m_dBalMeasDp2 = 0;
        double m_dBalDistribDp = 0;
        double m_dBalCircuitDp = 0;
        qint32 m_iBalState = 0;
        qint32 m_UsedDTSensor[2] = {0, 0};
        qint32 m_iRefTemp = -1;
    };

    // The base of the four valve records: product, flows, openings, measurement and balancing
    // values and an opaque byte block.
    class CBase : public virtual IHydroModX::IValveData {
    public:
        static constexpr quint8 kVersion = 4;
        explicit CBase(CDS_HydroModX* pOwner) : m_pOwner(pOwner) {}
        ~CBase() override = default;
        CBase(const CBase&) = delete;
        CBase& operator=(const CBase&) = delete;

        virtual int GetLoc() const { return 1; }
        virtual int GetCvParam() const { return 0; }
        virtual void SetProductID(const QString& ID);
        virtual void SetDesignQ(double q);
        virtual double GetDesignQ() const { return m_dDesignQ; }
        // Measured flow in percent of the design flow; 0 without design flow.
        virtual double GetQRatio() const;
        // The opening limited to 0..the characteristic's maximum setting, stored back without
        // marking; 0 without characteristic.
        virtual double GetDesignOpening() const;
        virtual double GetCurOpening() const;
        // Negative openings store 0.
        virtual void SetDesignOpening(double v);
        virtual void SetCurOpening(double v);
        virtual int GetMode() const { return 0; }
        virtual double GetDpFullyOpen(double q) const;
        virtual double GetOpening(double q, double dp) const;
        // Flow (m3/s) at the opening and Dp (Pa); pOut set when the characteristic's flow and
        // its Kv flow differ by more than 0.5 %.
        virtual double GetFlow(double opening, double dp, bool* pOut = nullptr) const;
        virtual double GetMeasQ(bool* pOut = nullptr) const;
        virtual void Write(CBinOStream& out) const;
        virtual bool Read(CBinIStream& in);
        virtual void CopyTo(CBase* pTarget) const;

        // Design pressure drop (Pa) at the owner's primary flow and the design opening; with
        // raise, a drop near or under the minimum valve drop gives that minimum.
        double GetDesignDp(bool raise) const;
        QString GetProductName() const;
        bool IsKvSignalValve() const;
        IDPTR GetIDPtr() const override;
        QString GetProductIDText() const { return m_ProductIDPtr.ID; }
        // The product as a catalogue product, or as a foreign valve; null otherwise.
        const CDB_KelProduct* GetKelProduct() const;
        const CDB_AlienRegValve* GetAlienValve() const;
        const CDB_ValveCharacteristic* GetCharacteristic() const;
        void SetBlob(const char* p, qsizetype n);
        const QByteArray& GetBlob() const { return m_Blob; }
        CDS_HydroModX* GetOwner() const { return m_pOwner; }

        // IValveData
        double GetQ() const override { return m_dDesignQ; }
        double GetFirstSetting() const override { return GetDesignOpening(); }
        double GetSecondSetting() const override { return GetCurOpening(); }
        double GetBalOpening1() const override { return m_dBalOpening1; }
        double GetBalMeasDp1() const override { return m_dBalMeasDp1; }
        double GetBalOpeningResult() const override { return m_dBalOpeningResult; }

        double m_dMeasDpV = 0;
        qint32 m_iMeasDateV = 0;
        double m_dBalOpening1 = 0;
        double m_dBalMeasDp1 = 0;
        double m_dBalOpeningResult = 0;
        double m_dBalValue = 0;
        qint32 m_iBalParam = 2;

    protected:
        friend class CDS_HydroModX;
        // The base record of the version; false when short or the block does not fit.
        bool ReadBase(CBinIStream& in);
        void Mark() const;
        // The fluid of the valve's location; false without one.
        bool Fluid(CWaterChar& wc) const;
        double Limited(double& stored) const;

        CDS_HydroModX* m_pOwner;
        IDPTR m_ProductIDPtr;
        double m_dDesignQ = 0;
        mutable double m_dDesignOpening = 0;
        mutable double m_dCurOpening = 0;
        QByteArray m_Blob;
    };

    class CBV : public CBase, public IHydroModX::IValve {
    public:
        static constexpr quint8 kVersion = 3;
        enum Mode : qint32 { eCatalogue = 0, eKv = 1, eForeign = 2 };
        CBV(CDS_HydroModX* pOwner, int loc, int mode) : CBase(pOwner), m_Loc(loc), m_Mode(mode) {}
        int GetLoc() const override { return m_Loc; }
        int GetMode() const override { return m_Mode; }
        double GetFlow(double opening, double dp, bool* pOut = nullptr) const override;
        void Write(CBinOStream& out) const override;
        bool Read(CBinIStream& in) override;
        void CopyTo(CBase* pTarget) const override;
        // Stores the mode together with a changed Kv.
        void SetKv(double kv, int mode);
        void SetMode(int mode);
        double GetKvValue() const { return m_dKv; }

        // IValve
        IDPTR GetIDPtr() const override { return CBase::GetIDPtr(); }
        double GetQ() const override { return m_dDesignQ; }
        double GetFirstSetting() const override { return GetDesignOpening(); }
        double GetSecondSetting() const override { return GetCurOpening(); }
        double GetBalOpening1() const override { return m_dBalOpening1; }
        double GetBalMeasDp1() const override { return m_dBalMeasDp1; }
        double GetBalOpeningResult() const override { return m_dBalOpeningResult; }
        bool IsKvMode() const override { return m_Mode == eKv; }
        double GetKv() const override { return m_dKv; }
        void SetIDAndOwner(const QString& ID, bool kvMode) override;
        void SetProductID(const QString& ID) override { CBase::SetProductID(ID); }
        void SetQ(double q) override { SetDesignQ(q); }
        void SetFirstSetting(double s) override { SetDesignOpening(s); }
        void SetSecondSetting(double s) override { SetCurOpening(s); }
        void SetKvMode(bool kvMode) override { SetMode(kvMode ? eKv : eCatalogue); }
        void SetKv(double kv) override { SetKv(kv, m_Mode); }
        QString GetProductID() const override { return m_ProductIDPtr.ID; }

        qint32 m_Loc;
        qint32 m_Mode;
        double m_dKv = 0;
    };

    class CDpC : public CBase, public IHydroModX::IDpCRecord {
    public:
        static constexpr quint8 kVersion = 1;
        CDpC(CDS_HydroModX* pOwner, int p1) : CBase(pOwner), m_iDpCParam1(p1) {}
        void Write(CBinOStream& out) const override;
        bool Read(CBinIStream& in) override;
        void CopyTo(CBase* pTarget) const override;
        IDPTR GetIDPtr() const override { return CBase::GetIDPtr(); }
        void SetProductID(const QString& ID) override { CBase::SetProductID(ID); }
        bool IsMvSecondary() const override { return m_iDpCParam2 == 1; }
        void SetDpStabilizedOnCv(bool onCv) override { (void)onCv; }
        void SetMvSecondary(bool secondary) override { (void)secondary; }
        qint32 m_iDpCParam1;
        qint32 m_iDpCParam2 = 0;
    };

    class CCv : public CBase, public IHydroModX::ICvRecord {
    public:
        static constexpr quint8 kVersion = 2;
        CCv(CDS_HydroModX* pOwner, int param) : CBase(pOwner), m_iCvParam(param) {}
        int GetCvParam() const override { return m_iCvParam; }
        void Write(CBinOStream& out) const override;
        bool Read(CBinIStream& in) override;
        void CopyTo(CBase* pTarget) const override;
        IDPTR GetIDPtr() const override { return CBase::GetIDPtr(); }
        double GetQ() const override { return m_dDesignQ; }
        double GetFirstSetting() const override { return GetDesignOpening(); }
        double GetSecondSetting() const override { return GetCurOpening(); }
        double GetBalOpening1() const override { return m_dBalOpening1; }
        double GetBalMeasDp1() const override { return m_dBalMeasDp1; }
        double GetBalOpeningResult() const override { return m_dBalOpeningResult; }
        int GetLocation() const override { return 1; }
        void SetProductID(const QString& ID) override { CBase::SetProductID(ID); }
        void SetQ(double q) override { SetDesignQ(q); }
        void SetFirstSetting(double s) override { SetDesignOpening(s); }
        void SetSecondSetting(double s) override { SetCurOpening(s); }
        void SetBlock(const QByteArray& b) override { SetBlob(b.constData(), b.size()); }
        QByteArray GetBlock() const override { return m_Blob; }
        qint32 m_iCvParam;
    };

    class CShutoffValve : public CBase, public IHydroModX::ISvRecord {
    public:
        static constexpr quint8 kVersion = 1;
        explicit CShutoffValve(CDS_HydroModX* pOwner) : CBase(pOwner) {}
        void Write(CBinOStream& out) const override;
        bool Read(CBinIStream& in) override;
        IDPTR GetIDPtr() const override { return CBase::GetIDPtr(); }
        void SetProductID(const QString& ID) override { CBase::SetProductID(ID); }
        void SetQ(double q) override { SetDesignQ(q); }
        QString GetProductID() const override { return m_ProductIDPtr.ID; }
    };

    CDS_HydroModX(CDataBase* pDB, const QString& ID);
    ~CDS_HydroModX() override;

    // Stored object
    void Copy(CData* pTarget) const override { CopyTo(pTarget); }
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;

    // Copies onto another instrument module; nothing for another class.
    void CopyTo(CData* pTarget) const;
    // This record into the target (reset: its measurements reset), then every child into a new
    // child of the target, depth first; false at a record met twice.
    bool CopyTree(CDS_HydroModX* pTarget, bool reset) const;
    void ResetMeasurements();

    // Records
    CMeasData* GetMeasData(int location) override;
    const CMeasData* GetMeasData(int location) const;
    CMeasData* GetOrCreateMeasData(int location);
    bool RemoveMeasData(int location);
    CBV* GetValve(int location) override;
    const CBV* GetValve(int location) const;
    CBV* GetOrCreateValve(int location, int mode);
    bool RemoveValve(int location);
    CDpC* GetDpC() override { return m_pDpC.get(); }
    const CDpC* GetDpC() const { return m_pDpC.get(); }
    CDpC* GetOrCreateDpC(int param1);
    void RemoveDpC();
    CCv* GetCv() override { return m_pCv.get(); }
    const CCv* GetCv() const { return m_pCv.get(); }
    CCv* GetOrCreateCv(int param) override;
    void RemoveCv();
    CShutoffValve* GetShutoffValve(int index) const;
    // Sets hidden when a valve product (DpC, control valve, the balancing valves of locations 1-3,
    // both shut-off valves) is hidden in the catalogue, deleted when one is deleted; never clears.
    void HasHiddenOrDeletedProducts(bool& hidden, bool& deleted) const;
    CShutoffValve* GetOrCreateShutoffValve(int index);
    void RemoveShutoffValve(int index);
    CHMXPipe* GetPipe(int index) override;
    CHMXPipe* GetPipe(int index) const;
    CHMXPipe* GetOrCreatePipe(int index);
    void RemovePipe(int index);
    CHMXTU* GetTerminalUnit() override { return m_pTerminalUnit.get(); }
    CHMXTU* GetOrCreateTerminalUnit();
    void RemoveTerminalUnit();

    // Identity and design data
    QString GetHMName() const { return m_HMName; }
    void SetHMName(const QString& s);
    void SetDescription(const QString& s);
    int GetPosition() const { return m_Pos; }
    void SetPos(int pos);
    QString GetSourceHMID() const { return m_SourceHMID; }
    void SetSourceHMID(const QString& ID);
    QString GetWaterCharID() const { return m_WaterCharIDPtr.ID; }
    void SetWaterCharIDPtr(const QString& ID);
    void SetModule(bool b);
    void SetCirIndex(bool b);
    void SetUid(int uid);
    IDPTR GetSchemeIDPtr() const override;
    QString GetSchemeID() const override { return m_SchemeIDPtr.ID; }
    const CDB_CircuitScheme* GetScheme() const;
    void StoreSchemeIDPtr(const IDPTR& scheme) { m_SchemeIDPtr.SetID(scheme.ID); }
    const CDB_CircSchemeCateg* GetSchemeCateg() const;
    bool IsInjection() const;
    QString GetQMID() const { return m_strQMID; }
    void SetQMID(const QString& s) { m_strQMID = s; }
    double GetSupplyTemperature() const;
    // The module's fluid at the location's reference temperature; none without fluid.
    std::optional<CWaterChar> GetWaterCharAt(int location) const;
    int GetFirstChildReturnType();

    // Measurement accessors by location; a missing record answers the neutral values.
    qint32 GetMeasDate(int location) const;
    void SetMeasDate(int location, qint32 date);
    qint32 GetBalDate(int location) const;
    void SetBalDate(int location, qint32 date);
    qint32 GetQMFlags(int location) const;
    void SetQMFlags(int location, qint32 flags);
    bool HasQMFlags(int location, qint32 mask) const;
    quint8 GetMeasFlag(int location) const;
    void SetMeasFlag(int location, quint8 flag);
    double GetMeasTemperature(int location, int index) const override;
    void SetMeasTemperature(int location, int index, double t);
    // The temperature index of a role (0, 1); 4 for none, another role or an index outside 0..3.
    int GetTempIndex(int location, int role) const override;
    // Indexes 0..3 only.
    bool SetTempIndex(int location, int role, int index);
    int GetRefTempIndex(int location) const override;
    bool SetRefTempIndex(int location, int index);
    double GetMeasDp(int location) const;
    void SetMeasDp(int location, double dp);
    double GetMeasDpl(int location) const;
    void SetMeasDpl(int location, double dp);
    // The balancing measurement's Dps (Pa): second valve Dp, distribution Dp, circuit Dp.
    double GetBalMeasDp2(int location) const;
    void SetBalMeasDp2(int location, double dp);
    double GetBalDistribDp(int location) const;
    void SetBalDistribDp(int location, double dp);
    double GetBalCircuitDp(int location) const;
    void SetBalCircuitDp(int location, double dp);
    int GetBalState(int location) const;
    bool IsBalMeasured(int location) const;
    int GetBalancingMethod() const;
    void SetBalancingMethodOnly(int method);
    bool IsBalanced() const;
    bool HasMeasDate() const;

    // Text forms in the user's unit, without unit name; empty for a missing or negative value.
    QString FormatMeasDp(int location) const;
    QString FormatMeasDpl(int location) const;
    // The measuring valve's measured flow; 0 for a record without measuring valve.
    QString FormatMeasQ(int location, bool* pOut = nullptr) const;
    // Empty at or below -273.15 degC.
    QString FormatMeasTemp(int index, int location) const;
    QString FormatMeasDT(int location) const;
    // Empty without temperature difference, flow or fluid.
    QString FormatMeasPower(int location) const;
    // The balancing valve's Kv; without one stored, its characteristic's Kv at the current opening.
    QString FormatKv(int location) const;
    // The measuring valve's current opening as its characteristic shows settings; empty without.
    QString FormatCurOpening(int location) const;

    // Computations
    int GetCircuitKind() const;
    CBase* GetMeasuringValve(int location) override;
    const CBase* GetMeasuringValve(int location) const;
    double GetCurOpening(int location) const;
    double GetMeasQ(bool* pOut, int location) const;
    // The measuring valve's product as a catalogue product, as a foreign valve, or whichever of
    // the two it is; null without measuring valve or such a product.
    const CDB_KelProduct* GetValveProduct(int location) const;
    const CDB_AlienRegValve* GetForeignValve(int location) const;
    const CDB_Thing* GetAnyValveProduct(int location) const;
    double ComputeFlow(int mode) override;
    double ComputeFlowConst(int mode) const;
    double ScaleInjectionFlow(double q, double ts) const;
    void SetFlow(double q);
    // |T[s0] - T[s1]|; -1 without record, without sensor or an unknown temperature.
    double GetMeasDT(int location) const;
    double GetMeasPower(int location) const;
    CDS_HydroModX* GetLastChild();
    int MapChildrenByPos(std::multimap<int, CDS_HydroModX*>& map);
    bool SetSchemeForKind(const CDB_CircSchemeCateg* pCateg, int kind, int p1, int p2, bool withSecondary,
                          bool withShutoff, bool reset);
    bool CreateComponents(const CDB_CircuitScheme* pScheme, bool withSecondary, bool withShutoff, bool reset);
    void SetKvMode(double kv);
    void SetForeignValveMode();
    // The product onto the valve of its class (a plain product onto the location's balancing
    // valve, location 2 only in an injection circuit); without such a valve the scheme of the
    // circuit kind that has one is set first. False when the product found no valve.
    bool SetValveProduct(const CDB_Product* pProduct, int location);
    // As SetValveProduct, but without a fitting valve a scheme of the catalogue that holds the
    // product class (same injection flag) replaces the scheme and only that valve is made.
    bool SetValveProductWithScheme(const CDB_Product* pProduct, int location);
    void ResetMeasurement(bool withReference, int location);
    // False at a record met twice.
    bool ClearMeasDates(bool withChildren);

    // Balancing state
    // The root mean square of the measured children's relative flow deviations; false with
    // fewer than two measured children.
    bool GetFlowDeviation(double& value);
    bool HasMeasuringPoints(int mask, int location) const;
    // What the measuring valve of the location allows to measure (types 0..12).
    bool CanMeasure(int type, int location) const;
    void SetBalancingMethod(int method, bool force);
    void SetBalState(int state, qint32 date, int location);
    void ClearBalancingFlags(bool withChildren);
    void UpdateBalancingStatus(CTable* pTree = nullptr);
    CDS_HydroModX* FindLastUnbalancedChild();
    void ClearChildBalStates();
    bool IsBalMeasuredAll(bool all);
    bool AreChildrenBalanceable();
    // The location of the module's own record: 2 for a module of an injection category, else 1.
    int OwnLocation() const { return m_bModule && IsInjection() ? 2 : 1; }

    // IHydroModX
    IValve* GetOrCreateBv(int code) override { return code >= 1 && code <= 3 ? GetOrCreateValve(code, 0) : nullptr; }
    ISvRecord* GetSv(int index) override { return GetShutoffValve(index); }
    void SetSecondaryTemps(double supply, double ret) override;
    bool GetSecondaryTemps(double& supply, double& ret) const override;
    IDPTR GetWaterCharIDPtr() const override;
    QString GetName() const override { return m_HMName; }
    QString GetDescription() const override { return m_Description; }
    int GetPos() const override { return m_Pos; }
    quint16 GetUid() const override { return quint16(m_uid); }
    bool IsModule() const override { return m_bModule != 0; }
    bool IsCirIndex() const override { return m_bCirIndex != 0; }
    const CWaterChar* GetWaterChar(int location) const override;
    void MarkModified() override;

    // CQuickMeas
    qint64 GetMeasDateTime() const override;
    QString GetReference() const override { return m_HMName; }
    const CWaterChar* GetWaterChar() const override { return GetWaterChar(1); }
    int GetRefTempIndex() const override;
    int GetQMType() const override { return GetQMFlags(1); }
    int GetValveKind() const override;
    QString GetProductName() const override;
    bool IsBvRecord() const override;
    double GetKv() const override;
    double GetKvSignal() const override;
    double GetFlowRatio() const override;
    double GetMeasDp() const override { return GetMeasDp(1); }
    double GetMeasFlow() const override { return GetMeasQ(nullptr, 1); }
    double ComputeFlow() const override { return ComputeFlowConst(1); }
    double GetMeasTemperature(int n) const override { return GetMeasTemperature(1, n); }
    int GetTempIndex(int role) const override { return GetTempIndex(1, role); }
    double GetMeasDT() const override { return GetMeasDT(1); }
    double GetPower() const override { return GetMeasPower(1); }
    // The next quick measurement of the same table with the same identifier; none for an empty
    // identifier or at the chain's end.
    const CQuickMeas* GetNextInChain() const override;

    // Stored values read directly by the exchange and its tests.
    QString m_HMName;
    QString m_Description;
    qint32 m_Pos = 0;
    IDPTR m_WaterCharIDPtr;
    IDPTR m_SchemeIDPtr;
    QString m_strQMID;
    qint32 m_ReturnType = 0;
    QString m_SourceHMID;
    qint32 m_uid = 0;
    quint8 m_bCirIndex = 0;
    quint8 m_bModule = 0;
    double m_dValvMinDp = kDefaultValvMinDp;
    quint8 m_ucExportFlags = 0;
    double m_dDesignQ = 0;
    double m_dQSec = 0;
    double m_dTsSec = 0;
    double m_dTrSec = 0;
    qint16 m_sReserved16 = 0;
    // Run-time results of the balancing status; not stored.
    quint8 m_bAllBalanced = 0;
    quint8 m_bNotMeasurable = 0;

    const std::map<int, CMeasData>& MeasDataMap() const { return m_mapMeasData; }
    const std::map<int, std::unique_ptr<CBV>>& Valves() const { return m_mapValves; }

private:
    friend class CMeasData;
    friend class CBase;
    bool ReadOldMeasurement(CBinIStream& in, int version);
    bool ReadValves(CBinIStream& in);
    template <typename T, typename... Args>
    static bool ReadOptional(CBinIStream& in, std::unique_ptr<T>& slot, Args... args);
    void MoveCombinedValveToCv();
    // 1 placed on a present valve, 0 refused, -1 the present valves do not fit the product.
    int PlaceValveProduct(const CDB_Product* pProduct, int location);
    // Every record of the sub-tree is met once: a plant of 10 000 circuits is summed in one pass,
    // and a record a damaged file lists twice counts once.
    void ComputeFlowWalk(int mode, double& result, std::unordered_set<const CDS_HydroModX*>& seen) const;
    void Mark();
    CDS_HydroModX* OwnerModule() const;

    std::map<int, std::unique_ptr<CBV>> m_mapValves;
    std::unique_ptr<CDpC> m_pDpC;
    std::unique_ptr<CCv> m_pCv;
    std::unique_ptr<CShutoffValve> m_pShutoffValve[2];
    std::unique_ptr<CHMXPipe> m_pPipe[4];
    std::unique_ptr<CHMXTU> m_pTerminalUnit;
    std::map<int, CMeasData> m_mapMeasData;
    mutable CWaterChar m_FluidCache[4];
};
