#pragma once
// CDS_HydroMod::CCv: the control valve of a module, a catalogue product (control valve,
// pressure-independent valve or combined Dp-controller/balancing/control valve) or a valve
// outside the catalogue given by its Kvs. It keeps the flow through it, the sizing results, the
// user's filters for the next product choice, the actuator with adapter, power supply, input
// signal and three accessory lists. Invariants: every reference points into the catalogue; the
// filters are null or catalogue text objects; values are SI (m3/s, Pa), Kv and Kvs in m3/h.

#include "network/components/components.h"

#include <QByteArray>
#include <map>
#include <vector>

class CDB_Actuator;
class CDB_ControlValve;
class CDB_KelProduct;
class CDB_MultiString;
class CKelPSortKey;

class CDS_HydroMod::CCv : public CDS_HydroMod::CBase {
public:
    static constexpr quint8 kVersion = 8;
    static constexpr quint8 kBlockVersion = 1;
    enum CvCtrlType { eCvNU = -1, eCvProportional = 0, eCvOnOff = 1, eCv3point = 2 };
    enum CvNWay { CV2W = 2, CV3W = 3, CV3WByp = 4, CV3WRdcByp = 5 };
    using CandidateMap = std::multimap<int, CDB_ControlValve*>;

    // Looks up "REYNARD_SERIES" once; every other member takes its default.
    CCv(CDS_HydroMod* pParent, int locationCode);
    ~CCv() override;

    // ---- Record and accessors ----------------------------------------------------------------
    IDPTR GetIDPtr() const override { return GetCvIDPtr(); }
    // Resolved copies; the empty reference without ID.
    IDPTR GetCvIDPtr() const;
    IDPTR GetBestCvIDPtr() const;
    IDPTR GetDiversityIDPtr() const;
    IDPTR GetActrIDPtr() const;
    IDPTR GetAdapterIDPtr() const;
    IDPTR GetActrPowerSupplyIDPtr() const;
    IDPTR GetActrInputSignalIDPtr() const;
    // No notification; the set accessories go stale.
    void SetCvIDPtr(const IDPTR& ref);
    void SetBestCvIDPtr(const IDPTR& ref) { m_IDPtrBestCV = ref; }
    void SetDiversityIDPtr(const IDPTR& ref) { m_DiversityIDPtr = ref; }
    void SaveDiversityProduct() override { m_DiversityIDPtr = GetCvIDPtr(); }
    // Product and best product emptied.
    void ClearProduct();
    void SetActrIDPtr(const IDPTR& ref);
    void SetAdapterIDPtr(const IDPTR& ref);
    void SetActrPowerSupplyIDPtr(const IDPTR& ref);
    void SetActrInputSignalIDPtr(const IDPTR& ref);
    void SetCvActrSetChoice(int choice);
    void SetActrRequested(int requested);
    int GetCvActrSetChoice() const { return m_CvActrSetChoice; }
    int GetActrRequested() const { return m_ActrRequested; }

    double GetQ() const { return m_Q; }
    // Written by the module on every sizing; not marked modified.
    void SetQ(double q) { m_Q = q; }
    double GetKvsmax() const { return m_Kvsmax; }
    void SetKvsmax(double kvs);
    // Stores m_Kvs and tells the module eceCV, also when unchanged.
    void SetKvs(double kvs);
    // Also the module's Presetting and instrument valve when the scheme makes it presettable;
    // a setting without product, or a negative one, is then stored as 0.
    void SetSetting(double setting);
    double GetSetting() const;
    // Half up to 2 decimals below 1, to 1 decimal below 10, else to an integer.
    void SetBestKvs(double kvs);
    double GetBestKvs() const { return m_BestKvs; }
    bool IsBestKvs(double kvs) const { return kvs == m_BestKvs; }
    bool IsBestCv(const CData* pProduct) const { return pProduct && pProduct == GetBestCvIDPtr().MP; }
    int GetCtrlType() const { return m_CtrlType; }
    void SetCtrlType(int type);
    bool IsOnOff() const { return m_CtrlType == eCvOnOff; }
    int GetNWay() const { return m_nWay; }
    void SetNWay(int nWay);
    int GetCvLocation() const { return m_CvLocation; }
    // Marks modified when it changes.
    void SetCvLocation(int code);
    bool IsCvLocationAuto() const { return m_bCvLocationAuto != 0; }
    // Marks modified when it changes.
    void SetCvLocationAuto(bool b);
    bool IsKelCv() const { return m_bKelCv; }
    void SetKelCv(bool b);
    // Given by its Kvs rather than by a catalogue product.
    bool IsKvsGiven() const { return !m_bKelCv && m_Kvs > 0.0; }
    double GetStoredKvs() const { return m_Kvs; }
    double GetStoredAuth() const { return m_Auth; }
    quint16 GetValidityFlags() const { return m_ValidtyFlags; }
    // The product as a control valve; null outside the catalogue or for another class.
    CDB_ControlValve* GetControlValve() const;
    // The product's entries; null without product.
    CDB_StringID* GetCvType() const;
    CDB_StringID* GetCvConnect() const;
    CDB_StringID* GetCvVersion() const;
    CDB_StringID* GetCvBodyMaterial() const;
    CDB_StringID* GetCvPN() const;
    QString GetDescription() const { return m_Description; }
    void SetDescription(const QString& text);

    // The user's filters: each takes an object of its class (anything else is null), the levels
    // above it from the product, and tells the module its event.
    void SetUserChoiceConn(CData* pObj);
    void SetUserChoiceVers(CData* pObj);
    void SetUserChoicePN(CData* pObj);
    void ClearUserChoices();
    // All three filters at once, for a valve not sized yet (the single setters take the levels
    // above from the product); tells nobody.
    void SetUserChoices(CData* pConn, CData* pVers, CData* pPN);
    CDB_StringID* GetUserChoiceConn() const { return m_pTmpCVConn; }
    CDB_StringID* GetUserChoiceVers() const { return m_pTmpCVVers; }
    CDB_StringID* GetUserChoicePN() const { return m_pTmpCVPN; }
    // The user's pick: taken by force (actuator chosen, eceCV sent), the filters cleared.
    void SetUserProduct(const IDPTR& ref);
    void SetUserProduct(CData* pProduct);
    // From the last choice's candidates, keyed by the object's text; the count. 0, map
    // untouched, without candidates.
    int FillConnectList(std::map<QString, CDB_StringID*>* pMap) const;
    int FillVersionList(std::map<QString, CDB_StringID*>* pMap) const;
    int FillPNList(std::map<QString, CDB_StringID*>* pMap) const;
    // The same lists keyed by the number of each object's first ID text; of two objects with
    // one number the later candidate's stays.
    int FillConnectList(std::map<int, CDB_StringID*>* pMap) const;
    int FillVersionList(std::map<int, CDB_StringID*>* pMap) const;
    int FillPNList(std::map<int, CDB_StringID*>* pMap) const;
    const CandidateMap& GetCandidateMap() const { return m_CandidateMap; }

    void AddCvAccessory(const IDPTR& ref) { m_arCvAccessoryIDPtr.push_back(ref); }
    void AddActrAccessory(const IDPTR& ref) { m_arActrAccessoryIDPtr.push_back(ref); }
    void AddSetAccessory(const IDPTR& ref) { m_arSetAccessoryIDPtr.push_back(ref); }
    // The whole array replaced; marks modified when it changes.
    void SetCvAccessories(const std::vector<IDPTR>& refs);
    void SetActrAccessories(const std::vector<IDPTR>& refs);
    // No control-set accessories any more, until the actuator or the valve changes.
    void ResetSetAccessories();
    int GetCvAccessoryCount() const { return int(m_arCvAccessoryIDPtr.size()); }
    int GetActrAccessoryCount() const { return int(m_arActrAccessoryIDPtr.size()); }
    // The resolved reference at the index; _NULL_IDPTR outside the array.
    IDPTR GetCvAccessoryIDPtr(int index) const;
    IDPTR GetActrAccessoryIDPtr(int index) const;
    // These refresh the set accessories first.
    int GetSetAccessoryCount();
    IDPTR GetSetAccessoryIDPtr(int index);
    const std::vector<IDPTR>& GetSetAccessories();
    bool AreSetAccessoriesKept() const { return m_bSetAccessoriesKept; }

    // Onto a valve of another module; the target's accessory arrays are emptied first.
    void CopyTo(CCv* pTarget, bool resetDiversity) const;
    // u8 version 8 and its fields. Read takes versions 1 to 8: false for another version, a
    // list count beyond the bytes left or a short record (the fields read so far stay).
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    // Fill the instrument's control-valve record (product, settings, flow, actuator block);
    // false without record or, for FillHMXCv, without product.
    bool FillHMXCv(IHydroModX* pHmx);
    bool ExportToHMX(IHydroModX* pHmx) override;
    // Reads the actuator block: version 1, four IDs, two ints, three lists. A bad version, a
    // short block or an over-long string gives false and leaves the valve as it was.
    bool ImportFromHMX(IHydroModX* pHmx) override;
    // The actuator block as ExportToHMX stores it.
    QByteArray BuildActuatorBlock() const;
    void DropData(CBinOStream& out, int depth) const override;

    // ---- Sizing (cvsizing.cpp) ---------------------------------------------------------------
    // The scheme asks for a pressure-independent valve (stabilisation code 2, Dp-control kind 2,
    // a catalogue valve whose function code is not 1), a combined one (code 2, kind 3), or a
    // presettable one (function code 2 or 3).
    bool IsPICv() const;
    bool IsDpCBCV() const;
    bool IsPresettable() const;
    // m_Kvs outside the catalogue; 0 without product and for PICV and DpCBCV products.
    double GetKvs() const;
    // Pa at m_Q.
    double GetDp() const;
    // The smallest Dp the valve takes, Pa; applyMinimum raises a presettable product's to the
    // technical minimum.
    double GetDpMin(bool applyMinimum) const;
    // n / d stored as computed; reported at most 0.99. 1 for PICV and DpCBCV schemes. A valve
    // working against the network's root takes the root's distribution head; without any head d
    // the last stored value is returned.
    double GetAuth(bool noBand = false) const;
    bool IsAuthOk(bool noBand = false) const;
    // An authority GetAuth gave meets the technical minimum: a caller showing it tests it so.
    bool IsAuthorityOk(double authority) const;
    bool IsDpOk() const;
    // -1 not applicable, 0 below the minimum recommended setting, 1 good.
    int IsSettingOk() const;
    QString GetSettingStr(bool withText, bool* pFullyOpen = nullptr) const;
    bool IsCompletelyDefined() const override;
    // 0x01 too hot, 0x04 flow above Qmax, 0x80 Dp to hold above Dpmax; stored and returned.
    int CheckValidity();
    // -1 undefined, 0 outside, 1 inside the combined valve's Dpl range.
    int CheckFLCVDpRange(const CDB_KelProduct* pValve = nullptr) const;
    // -1 when not computable, 1 when the terminal unit's Dp, which the combined valve holds, lies
    // within the product's Dpl range at m_Q ([Dplmin, excess Dp], as the sizing admits it), else 0.
    int IsDplInRange(const CDB_KelProduct* product) const;
    double GetDpCBCVDeltaPk() const;
    // x is the Dp the module can give the valve (0 none); the Dp the valve path needs.
    double SizeCv(double x);
    // The Kvs for dp (in: the Dp; out: the Dp at the Kvs found).
    double SizeKvs(double& dp, bool dpGiven, bool storeKvsmax);
    void SizeSetting(double dp, bool resizeKvs = false);
    void SizeForAuthority(double dpCircuit, bool dpGiven = false);
    // The standard series value at or above (roundUp) or at or below k; k when none qualifies.
    double GetKvsFromSeries(double k, bool roundUp) const;
    // Without force a locked valve with product only tells the module eceCV.
    void TakeProduct(CData* pProduct, bool force);

    // ---- Product choice (cvsizing.cpp) -------------------------------------------------------
    // The Kvs of the chosen standard or presettable valve, -1 when none.
    double SelectBestCv(double k, bool reduceMargin);
    // The chosen product's minimum Dp (0 without candidates); with a list, only the candidates.
    double SelectBestPICv(double dpLimit, std::vector<CDB_ControlValve*>* pList = nullptr);
    double SelectBestDpCBCV(double dpLimit, std::vector<CDB_ControlValve*>* pList = nullptr);
    // The project defaults of the valve's kind, small (up to DN 50) and large sizes.
    void GetPreferredKeys(CKelPSortKey& small, CKelPSortKey& large) const;

    // ---- Actuator (cvactuator.cpp) -----------------------------------------------------------
    // The actuators able to close against the Dp, else the strongest; the count.
    int FillActuatorList(std::multimap<double, CDB_Actuator*>* pOut = nullptr) const;
    CDB_Actuator* SelectActuator();
    void ClearActuator();
    bool IsCloseOffOk() const;
    void RefreshSetAccessories();
    // The Dp the actuator must close against, Pa.
    double GetDpToCloseAgainst() const;

private:
    void MarkModified() const;
    void Notify(ChangeEvent event);
    CDB_KelProduct* Product() const;
    // The product's entry by its getter; null without product.
    CDB_StringID* ProductEntry(IDPTR (CDB_KelProduct::*get)() const) const;
    double Rho() const;
    double Nu() const;
    // The technical parameter, 0 without parameters.
    double Tech(int field) const;
    double MinDpForType() const;
    bool Locked() const;
    bool Frozen() const;
    double Head(CDS_HydroMod* pModule, bool otherReading) const;
    // The head a valve works against at its reference module (the other reading). The network's
    // root has no circuit of its own, so its head stays 0 once the heads are handed down; what
    // the root's distribution needs stands for it then.
    double ReferenceHead(CDS_HydroMod* ref) const;
    // The close-off Dp of an actuator on this valve; -1 without usable close-off characteristic.
    double CloseOffDp(const CDB_Actuator* pActuator) const;
    double SelectBestStabilised(double dpLimit, std::vector<CDB_ControlValve*>* pList, bool picv);

    CDB_MultiString* m_pRHSerie = nullptr;
    IDPTR m_DiversityIDPtr;
    IDPTR m_IDPtrBestCV;
    qint32 m_CvLocation;
    IDPTR m_ActrIDPtr;
    IDPTR m_AdapterIDPtr;
    IDPTR m_ActrPowerSupplyIDPtr;
    IDPTR m_ActrInputSignalIDPtr;
    qint32 m_CvActrSetChoice = -1;
    qint32 m_ActrRequested = -1;
    std::vector<IDPTR> m_arCvAccessoryIDPtr;
    std::vector<IDPTR> m_arActrAccessoryIDPtr;
    std::vector<IDPTR> m_arSetAccessoryIDPtr;
    bool m_bSetAccessoriesKept = false;
    qint32 m_bCvLocationAuto = 1;
    CandidateMap m_CandidateMap;
    QString m_Description;
    double m_Kvsmax = 0.0;
    double m_Kvs = 0.0;
    double m_Q = 0.0;
    mutable double m_Auth = 0.0;
    mutable double m_Setting = 0.0;
    double m_BestKvs = 0.0;
    qint32 m_CtrlType = eCvProportional;
    qint32 m_nWay = CV2W;
    bool m_bKelCv = false;
    CDB_StringID* m_pTmpCVConn = nullptr;
    CDB_StringID* m_pTmpCVVers = nullptr;
    CDB_StringID* m_pTmpCVPN = nullptr;
    quint16 m_ValidtyFlags = 0;
    // Set while IsCompletelyDefined asks for Dp and authority, whose minimum asks the lock,
    // which asks whether the valve is completely defined.
    mutable bool m_bDefinedCheck = false;
};
