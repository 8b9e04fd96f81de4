#pragma once
// CDS_HydroMod::CSV: a shut-off valve of a module on the supply (eSVsupply) or the return
// (eSVreturn) pipe. It does not regulate: its Dp follows from the flow and the product's Kvs.
// It keeps the product, the flow, a Dp stored for a locked valve, the user's filters and the
// candidates of its last product choice. Invariants: references point into the catalogue; the
// filters are null or catalogue objects of their setter's class; values are SI (m3/s, Pa).

#include "network/components/components.h"

#include <map>

namespace sizing {
enum class ChoiceField;
}

class CDB_Connect;
class CDB_ShutoffValve;

class CDS_HydroMod::CSV : public CDS_HydroMod::CBase {
public:
    static constexpr quint8 kVersion = 2;
    struct Candidate {
        CDB_ShutoffValve* pProduct = nullptr;
        // Pa at m_Q; -1 when not computed.
        double dDp = -1.0;
    };
    using CandidateMap = std::multimap<qint32, Candidate>;

    // Marks the project modified.
    CSV(CDS_HydroMod* pParent, ComponentLocation location);
    // The product by ID.
    using CHMComponent::SetIDPtr;
    ~CSV() override;

    // Resolved copies; the empty reference without ID.
    IDPTR GetIDPtr() const override;
    IDPTR GetBestSvIDPtr() const;
    IDPTR GetDiversityIDPtr() const;
    // Resolves the product and marks modified.
    void SetIDPtr(const IDPTR& ref);
    // Not marked modified.
    void SetBestSvIDPtr(const IDPTR& ref) { m_IDPtrBestSV = ref; }
    void SaveDiversityProduct() override { m_DiversityIDPtr = GetIDPtr(); }
    // Product and best product emptied, not marked modified.
    void ClearProduct();
    bool IsBestSv(const CData* pProduct) const;
    CDB_ShutoffValve* GetShutoffValve() const;
    CDB_StringID* GetSvType() const;
    CDB_StringID* GetSvConnect() const;
    CDB_StringID* GetSvVersion() const;
    CDB_StringID* GetSvPN() const;
    CDB_StringID* GetUserChoiceType() const { return m_pUserChoiceSVType; }
    CDB_Connect* GetUserChoiceConn() const { return m_pUserChoiceSVConn; }
    CDB_StringID* GetUserChoiceVers() const { return m_pUserChoiceSVVers; }
    CDB_StringID* GetUserChoicePN() const { return m_pUserChoiceSVPN; }
    double GetQ() const { return m_Q; }
    // Written by the module on every sizing; not marked modified.
    void SetQ(double q) { m_Q = q; }
    double GetStoredDp() const { return m_Dp; }
    quint16 GetValidityFlags() const { return m_ValidtyFlags; }
    const CandidateMap& GetCandidateMap() const { return m_CandidateMap; }

    // rho (36000 Q / Kvs)^2, Pa; 0 without product, flow or Kvs.
    double GetDp() const;
    // Stores m_Dp and marks modified, unless dp equals GetDp.
    void SetDp(double dp);
    // -1 without product; 1 when GetDp is at most the product's maximum Dp, else 0.
    int IsDpOk() const;
    bool IsCompletelyDefined() const override;
    // 0x01 too hot, 0x08 Dp above the maximum, 0x10 Dp below ValvMinDp.
    quint16 CheckValidity();
    int FillTypeList(std::map<int, CDB_StringID*>* pMap) const;
    int FillConnectList(std::map<int, CDB_StringID*>* pMap) const;
    int FillVersionList(std::map<int, CDB_StringID*>* pMap) const;
    int FillPNList(std::map<int, CDB_StringID*>* pMap) const;
    void ClearUserChoices();
    void SetUserChoiceType(CData* pObj);
    void SetUserChoiceConn(CData* pObj);
    void SetUserChoiceVers(CData* pObj);
    void SetUserChoicePN(CData* pObj);
    // The user's pick: locks the valve's place unless it is the best product (which unlocks),
    // takes it and clears the filters; whether the product became the valve's.
    bool SetUserProduct(const IDPTR& ref);

    // An unlocked valve takes the best product; a locked one with product, flow and curve keeps
    // it with its Dp at the curve's highest Kv; any other locked one loses its product.
    void Resize();
    // The nearest size to the pipe among the matching candidates (the smaller on a tie, the
    // smallest when none matches); returns the product afterwards.
    IDPTR SelectBestSv();
    void TakeProduct(CDB_ShutoffValve* pProduct, bool byUser);
    void OnNoCandidate();

    void CopyTo(CSV* pTarget, bool withoutDiversity) const;
    // u8 version 2 and its fields. Read takes versions 1 and 2: false for another version
    // (nothing read) or a short record.
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    // The instrument's shut-off valve record of the valve's side; false without it or product.
    bool FillHMXSv(IHydroModX* pHmx) const;
    void DropData(CBinOStream& out, int depth) const override;

private:
    void MarkModified() const;
    void ChoiceChanged(ChangeEvent event);
    // The user's pick at one level of the filters (sizing::ChooseAt), then ChoiceChanged with
    // the event of the level below.
    void Choose(sizing::ChoiceField level, CData* pObj);
    double Rho() const;
    bool Locked() const;

    IDPTR m_IDPtrBestSV;
    IDPTR m_DiversityIDPtr;
    double m_Q = 0.0;
    double m_Dp = 0.0;
    CDB_StringID* m_pUserChoiceSVType = nullptr;
    CDB_Connect* m_pUserChoiceSVConn = nullptr;
    CDB_StringID* m_pUserChoiceSVVers = nullptr;
    CDB_StringID* m_pUserChoiceSVPN = nullptr;
    quint16 m_ValidtyFlags = 0;
    CandidateMap m_CandidateMap;
};
