#pragma once
// CDS_HydroMod::CBV: a balancing valve of a module at eBVprim, eBVbyp or eBVsec, as a record:
// its product, the values the sizing gives it, the user's filters, its validity, its binary
// record inside the module's, its copy, its exchange record and its dump. Invariants: the
// three references point into the catalogue; a user choice is null or a catalogue object of
// its setter's class; values are SI (m3/s, Pa) and a negative stored value reads as 0.

#include "network/components/components.h"

#include <map>
#include <vector>

namespace sizing {
enum class ChoiceField;
}

class CDB_KelProduct;
class CDB_ValveCharacteristic;
class CDataBase;

// While one is alive, the valves' catalogue lists are asked once per query and kept; the last
// one to go drops them. A computation run holds one, so that the catalogue is not queried for
// every valve.
class CBvListScope {
public:
    CBvListScope();
    ~CBvListScope();
    CBvListScope(const CBvListScope&) = delete;
    CBvListScope& operator=(const CBvListScope&) = delete;
    // The number of the current run, new for each first holder; 0 while none holds one.
    static unsigned Run();
};

class CDS_HydroMod::CBV : public CDS_HydroMod::CBase {
public:
    static constexpr quint8 kVersion = 6;

    // One candidate of the last product choice; every double -1 until the choice fills it.
    struct BvCandidate {
        CDB_KelProduct* pProduct = nullptr;
        double dDp = -1.0;
        double dDpFullyOpen = -1.0;
        double dDpSignal = -1.0;
        double dSetting = -1.0;
    };

    // Clears the product (the module's instrument valve too when at eBVprim).
    CBV(CDS_HydroMod* pParent, ComponentLocation location);
    ~CBV() override;

    // The product, resolved; the empty reference without ID or database.
    IDPTR GetIDPtr() const override;
    IDPTR GetDiversityIDPtr() const;
    IDPTR GetBestBvIDPtr() const;
    // The stored value, a negative one first reset to 0 (and stored).
    double GetQ() const;
    double GetDp() const;
    double GetSetting() const;
    // Not marked modified: the module sets it on every sizing.
    void SetQ(double q) { m_Q = q; }
    void SetDp(double dp);
    // Also the module's Presetting; each marked modified when it changes.
    void SetSetting(double setting);
    void SetDpSignal(double dp);
    // Takes every part of the reference; marks modified in every case.
    void SetIDPtr(const IDPTR& ref);
    void SetBestBvIDPtr(const IDPTR& ref) { m_IDPtrBestBV = ref; }
    void SetDiversityIDPtr(const IDPTR& ref) { m_DiversityIDPtr = ref; }
    void SaveDiversityProduct() override { m_DiversityIDPtr = GetIDPtr(); }
    int GetLocated() const { return m_Located; }

    // The product's type, connection, version and highest pressure class; null without product.
    CDB_StringID* GetBvType() const;
    CDB_StringID* GetBvConnect() const;
    CDB_StringID* GetBvVersion() const;
    CDB_StringID* GetBvPN() const;
    CDB_StringID* GetUserChoiceType() const { return m_pUserChoiceBVType; }
    CDB_StringID* GetUserChoiceConn() const { return m_pUserChoiceBVConn; }
    CDB_StringID* GetUserChoiceVers() const { return m_pUserChoiceBVVers; }
    CDB_StringID* GetUserChoicePN() const { return m_pUserChoiceBVPN; }

    bool IsKvSignalEquipped() const;
    // Pa at m_Q through the product's signal Kv; 0 without product, flow or signal Kv.
    double GetDpSignal() const;
    // Pa of the product fully open at m_Q (with a commissioning set's orifice), at least
    // GetDpMin when asked; 0 without product, characteristic or flow.
    double GetDpFullOpening(bool atLeastDpMin) const;
    // 0 for a venturi valve or fixed orifice, else the technical parameters' ValvMinDp.
    double GetDpMin() const;
    bool IsBestBv(const CData* pProduct) const;
    // A product, and neither setting nor Dp 0.
    bool IsCompletelyDefined() const override;
    QString GetSettingStr(bool withText, bool* pFullOpen = nullptr) const;
    // Product and best product emptied; the module's instrument valve too at eBVprim.
    void ClearProduct();
    void ClearUserChoices();
    // Each takes an object of its class (anything else counts as null), the levels above it
    // from the product, the levels below null; then tells the module its event and marks
    // modified.
    void SetUserChoiceType(CData* pObj);
    void SetUserChoiceConn(CData* pObj);
    void SetUserChoiceVers(CData* pObj);
    void SetUserChoicePN(CData* pObj);
    // -1 not applicable (no product, or no characteristic), 0 no, 1 yes.
    int IsDpOk(bool checkSignal) const;
    int IsSettingOk() const;
    // Sizes the valve for the pressure drop left to it (Pa), raised to GetDpMin: an unlocked
    // place takes the best product, a locked one keeps its product and recomputes the setting
    // (a product whose curve cannot give one is cleared).
    void SetDpToTake(double dp);
    // The best product for Q at dp, taken unless the place is locked with a product. No flow,
    // no catalogue pipe on the valve's side, no type or no candidate: nothing changes; candidates
    // but none that can be ranked: product and user choices cleared.
    void SelectBestBv(double dp);
    // A candidate with the values its evaluation gave; without force a locked place with a
    // product only tells the module eceBV. A product that is no candidate clears the product.
    void TakeProduct(CDB_KelProduct* pProduct, bool force);
    // The user's pick: locks the place unless it is the best product (which unlocks it), takes
    // it and clears the user choices. False when the pick is not among the candidates.
    bool SetUserProduct(const IDPTR& ref);
    // The connections of all candidates, the versions of those with the product's connection,
    // the highest pressure classes of those with its connection and version, each keyed by the
    // number of the object's first ID text (the last of a number stays). The map is emptied
    // first; 0, map untouched, without map or candidates.
    int FillConnectList(std::map<int, CDB_StringID*>* pMap) const;
    int FillVersionList(std::map<int, CDB_StringID*>* pMap) const;
    int FillPNList(std::map<int, CDB_StringID*>* pMap) const;
    // Recomputes the validity bits (0x01 too hot, 0x08 Dp above, 0x10 Dp below, 0x20/0x40
    // signal above/below the fixed orifice's range) and returns them.
    quint16 CheckValidity();
    quint16 GetValidityFlags() const { return m_ValidtyFlags; }
    void CopyTo(CBV* pTarget, bool clearDiversity) const;

    // u8 version 6 and its fields. Read takes versions 1 to 6; false for another version, a
    // short record or a refused text, and the valve keeps what it had.
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    // The exchange record by location; false only without product.
    bool FillHMXBv(IHydroModX* pHmx) const;
    void DropData(CBinOStream& out, int depth) const override;

    std::multimap<qint32, BvCandidate>& GetCandidateMap() { return m_CandidateMap; }
    // Cuts candidates keyed by size key to the window [lower, upper], judged by exact keys: when
    // neither bound is a key, the smallest key alone stays if it lies above the window and
    // nothing stays if the largest lies below it; otherwise what lies outside a bound that is a
    // key goes, and everything above the upper bound.
    static void CutToWindow(std::multimap<qint32, BvCandidate>& map, int lower, int upper);

private:
    const CDB_KelProduct* Product() const;
    // The locked place's setting for dp (SetDpToTake's locked branch).
    void SizeSettingForDp(double dp);
    // The winner of list A, else of list B, by the relaxation steps; null when both are empty.
    CDB_KelProduct* Rank(const std::multimap<double, CDB_KelProduct*>& listA,
                         const std::multimap<double, CDB_KelProduct*>& listB);
    void MarkModified() const;
    // The user-choice setters' common ending.
    void ChoiceChanged(ChangeEvent event);
    // The user's pick at one level of the filters (sizing::ChooseAt), then ChoiceChanged with
    // the event of the level below.
    void Choose(sizing::ChoiceField level, CData* pObj);

    IDPTR m_DiversityIDPtr;
    IDPTR m_IDPtrBestBV;
    mutable double m_Q = 0.0;
    mutable double m_Dp = 0.0;
    double m_DpSignal = 0.0;
    mutable double m_Setting = 0.0;
    CDB_StringID* m_pUserChoiceBVType = nullptr;
    CDB_StringID* m_pUserChoiceBVConn = nullptr;
    CDB_StringID* m_pUserChoiceBVVers = nullptr;
    CDB_StringID* m_pUserChoiceBVPN = nullptr;
    quint16 m_ValidtyFlags = 0;
    std::multimap<qint32, BvCandidate> m_CandidateMap;
    // What the characteristics of the product choices gave, kept while the flow and the fluid
    // are the same bit for bit and the catalogue has lost nothing: the Dp fully open of each
    // characteristic (it does not depend on the Dp asked) and its setting for each of the last
    // few Dps (a pass asks for the zero-head Dp and the one handed down, then again in the
    // next pass). A characteristic gives the same figures for the same inputs.
    struct SChoiceInputs {
        double q = 0.0, rho = 0.0, nu = 0.0;
        const CDataBase* catalogue = nullptr;
        quint64 stamp = 0;
        bool operator==(const SChoiceInputs&) const;
    };
    struct SSettingsAtDp {
        quint64 dp = 0;
        // Only settings that were found; a failed search is not kept.
        std::vector<std::pair<const CDB_ValveCharacteristic*, double>> settings;
        const double* Find(const CDB_ValveCharacteristic* vc) const;
    };
    struct SCurveFigures {
        static constexpr size_t kKeptDps = 4;
        SChoiceInputs inputs;
        std::vector<std::pair<const CDB_ValveCharacteristic*, double>> dpFullyOpen;
        std::vector<SSettingsAtDp> atDp;
        size_t nextDp = 0;
        // The kept settings for the Dp, made (in place of the oldest when kKeptDps are kept).
        SSettingsAtDp& At(double dp);
        // The Dp fully open of the characteristic, worked out on first ask.
        double FullyOpen(const CDB_ValveCharacteristic* vc, double q, double rho, double nu);
    };
    SCurveFigures m_CurveFigures;
};
