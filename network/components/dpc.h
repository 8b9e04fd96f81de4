#pragma once
// CDS_HydroMod::CDpC: the differential-pressure controller of a module. It holds the Dp of a part
// of the circuit (the whole branch or the control valve, as the scheme says); its measuring
// valve is the module's primary balancing valve, on the primary or the secondary side. It keeps
// the product, the flow, the side of the measuring valve, the user's filters and the candidates
// of its last product choice. Invariants: references point into the catalogue; the filters are
// null or catalogue objects of their setter's class; values are SI (m3/s, Pa).

#include "network/components/components.h"

#include <map>

class CDB_Connect;
class CDB_DpController;

class CDS_HydroMod::CDpC : public CDS_HydroMod::CBase {
public:
    static constexpr quint8 kVersion = 6;
    enum MvLoc { MvLocPrimary = 0, MvLocSecondary = 1, MvLocNone = 2 };
    struct Candidate {
        CDB_DpController* pProduct = nullptr;
        // Pa of the flow through the fully open controller; -1 when not computed.
        double dDpFullyOpen = -1.0;
    };
    using CandidateMap = std::multimap<qint32, Candidate>;

    // The measuring valve's side from the technical parameters; the product cleared.
    explicit CDpC(CDS_HydroMod* pParent);
    // The product by ID (the module record's older form).
    using CHMComponent::SetIDPtr;
    ~CDpC() override;

    // ---- Record and accessors (dpc.cpp) ------------------------------------------------------
    // Resolved copies; the empty reference without ID.
    IDPTR GetIDPtr() const override;
    IDPTR GetBestDpCIDPtr() const;
    IDPTR GetDiversityIDPtr() const;
    // Resolves the product; a hub is told its new controller. Marks modified.
    void SetIDPtr(const IDPTR& ref);
    void SetBestDpCIDPtr(const IDPTR& ref) { m_IDPtrBestDpC = ref; }
    void SaveDiversityProduct() override { m_DiversityIDPtr = GetIDPtr(); }
    // Product and best product emptied.
    void ClearProduct();
    bool IsBestDpC(const CData* pProduct) const;
    CDB_DpController* GetDpController() const;
    // The product's type, connection and highest PN; null without product.
    CDB_StringID* GetDpCType() const;
    CDB_StringID* GetDpCConnect() const;
    CDB_StringID* GetDpCPN() const;
    CDB_StringID* GetUserChoiceType() const { return m_pUserChoiceDpCType; }
    CDB_Connect* GetUserChoiceConn() const { return m_pUserChoiceDpCConn; }
    CDB_StringID* GetUserChoicePN() const { return m_pUserChoiceDpCPN; }
    double GetQ() const { return m_Q; }
    // No sizing follows.
    void SetQ(double q) { m_Q = q; }
    int GetMvLoc() const { return m_bMvLoc; }
    bool IsMvLocSecondary() const { return m_bMvLoc == MvLocSecondary; }
    bool IsMvLocLocked() const { return m_bMvLocLocked; }
    void SetMvLocLocked(bool locked);
    quint16 GetValidityFlags() const { return m_ValidtyFlags; }
    const CandidateMap& GetCandidateMap() const { return m_CandidateMap; }

    // GetDpToStabilize(-1).
    double GetDpL() const { return GetDpToStabilize(-1); }
    // The product's lower DpL limit, Pa; 0 without product or limit.
    double GetDpLmin() const;
    // The setting formatted by the characteristic; "" without product or characteristic.
    QString GetSettingStr(bool* pFullyOpen = nullptr) const;
    // -1 without product; 1 when GetDp >= 0.99 DpCMinDp, else 0.
    int IsDpOk() const;
    // -1 undefined (no product, or a DpL limit -1); 0 outside, 1 inside [DpLmin, DpLmax].
    int IsDpLInRange(const CDB_DpController* pProduct = nullptr) const;
    // A product, and setting, Dp and stabilised Dp not 0.
    bool IsCompletelyDefined() const override;
    // Held: a frozen calculation outside hubs, or completely defined under the eDpC lock.
    bool IsHeld() const;
    void ClearUserChoices();
    // Each takes an object of its class (anything else is null), the levels above from the
    // product, the levels below null; marks modified and tells the module the next step.
    void SetUserChoiceType(CData* pObj);
    void SetUserChoiceConn(CData* pObj);
    void SetUserChoicePN(CData* pObj);
    // The user's pick: locks eDpC unless it is the best product (which unlocks), takes it and
    // clears the filters. Whether the product became the controller's.
    bool SetUserProduct(const IDPTR& ref);
    // Keyed by the number of the object's first ID; the count, 0 (map untouched) without map or
    // candidates.
    int FillTypeList(std::map<int, CDB_StringID*>* pMap) const;
    int FillConnectList(std::map<int, CDB_StringID*>* pMap) const;
    int FillPNList(std::map<int, CDB_StringID*>* pMap) const;
    // 0x01 too hot, 0x02 / 0x04 flow below / above the controllable range, 0x10 Dp below
    // DpCMinDp, 0x80 head across the Dp-controlled module above Dpmax.
    quint16 CheckValidity();

    void CopyTo(CDpC* pTarget, bool withoutDiversity) const;
    // u8 version 6 and its fields. Read takes versions 1 to 6: false for another version (nothing
    // read) or a short record.
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    // The instrument's controller record; false without record or product.
    bool FillHMXDpC(IHydroModX* pHmx) const;
    void DropData(CBinOStream& out, int depth) const override;

    // ---- Hydraulics and sizing (dpcsizing.cpp) -----------------------------------------------
    // The Dp the controller holds, Pa: side -1 as placed, 0 without, 1 with the measuring valve.
    double GetDpToStabilize(int side) const;
    // Pa of m_Q through the fully open controller within its flow range; with atLeastTechMin
    // raised to DpCMinDp.
    double GetDpMin(bool atLeastTechMin) const;
    // The Dp the controller takes from the module's head, Pa; never below GetDpMin(true).
    double GetDp() const;
    // The controller's setting for its DpL (the given product or its own); 0 when undefined.
    double GetSettingFromDpL(const CDB_DpController* pProduct = nullptr) const;
    // The Kv range (m3/h) and DpL range (Pa) a control valve under the controller may take;
    // false without a candidate that passes m_Q.
    bool GetCvKvRange(double& kvMin, double& kvMax, double& dpLow, double& dpHigh) const;
    // Entry of the sizing chain: hAvail is the head left for the controller, Pa.
    void SizeDpC(double hAvail);
    void SelectBestDpC(double hAvail);
    // Without byUser a held controller with product only tells the module eceDpC; a product
    // that is no candidate clears the product.
    void TakeProduct(CDB_DpController* pProduct, bool byUser);
    void OnNoCandidate();
    // Moves the measuring valve by switching to the matching scheme; nothing without one.
    void SetMvLoc(int side);
    void PlaceMv();
    void SizeMv();

private:
    void MarkModified() const;
    void ChoiceChanged(ChangeEvent event);
    double Rho() const;
    double Tech(int field) const;
    // The primary balancing valve's stored Dp, 0 without that valve.
    double MvDp() const;
    // The head across the module that stabilises the branch (validity 0x80).
    double HeadAcrossDpCModule() const;

    IDPTR m_DiversityIDPtr;
    IDPTR m_IDPtrBestDpC;
    IDPTR m_IDPtrSelMv;
    CDB_StringID* m_pUserChoiceDpCType = nullptr;
    CDB_Connect* m_pUserChoiceDpCConn = nullptr;
    CDB_StringID* m_pUserChoiceDpCPN = nullptr;
    qint32 m_bMvLoc = MvLocPrimary;
    bool m_bMvLocLocked = false;
    double m_Q = 0.0;
    quint16 m_ValidtyFlags = 0;
    CandidateMap m_CandidateMap;
};
