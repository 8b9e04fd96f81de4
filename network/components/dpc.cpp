// The Dp controller as a record: accessors, user filters, validity, its binary record inside
// the module's, its copy, its exchange record and its dump.
#include "network/components/dpc.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/hydromodx.h"
#include "network/module/schemeroles.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"

using namespace schemerole;
using sizing::AsStringID;
using sizing::IDOf;

namespace {
// Older files named some controllers by a letter that moved one step down: each pattern's
// last letter is replaced by the replacement's wherever it occurs in the ID.
constexpr const char* kRenamedIDs[][2] = {
    {"RZ45_???J", "RZ45_???I"}, {"RZ45_???L", "RZ45_???K"}, {"RZ45_???N", "RZ45_???M"}, {"RZ45_???P", "RZ45_???O"}};

// Gives an ID from an older record its present name, trying the patterns in order and stopping at
// the first match. RZ45_12LL matches the second pattern and becomes RZ45_12KK, because each L is
// replaced and not just the last one.
QString RenamedID(const QString& ID)
{
    if (!ID.startsWith(QLatin1String("RZ45_")) || ID.isEmpty())
        return ID;
    for (const auto& pair : kRenamedIDs) {
        if (MatchWildcard(ID, QLatin1String(pair[0]))) {
            QString out = ID;
            const QChar from = ID.back();
            const QChar to = QLatin1Char(pair[1][8]);
            out.replace(from, to);
            return out;
        }
    }
    return ID;
}
} // namespace

CDS_HydroMod::CDpC::CDpC(CDS_HydroMod* pParent) : CBase(pParent, eDpC)
{
    // The base constructor has already stored the parent, which Tech needs. Any non-zero parameter
    // puts the valve on the secondary side; without a parent or parameters Tech gives 0 and the
    // side is primary.
    m_bMvLoc = Tech(CDS_TechnicalParameter::eHubMvLocLocked) != 0.0 ? MvLocSecondary : MvLocPrimary;
    ClearProduct();
}

CDS_HydroMod::CDpC::~CDpC() { m_CandidateMap.clear(); }

// Const because it changes the database's state and not the controller's; without a parent or
// database it does nothing.
void CDS_HydroMod::CDpC::MarkModified() const
{
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

// A missing parent or parameter set reads as 0, so limits taken from here then impose no minimum.
double CDS_HydroMod::CDpC::Tech(int field) const
{
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    return tp ? tp->GetValue(CDS_TechnicalParameter::Field(field)) : 0.0;
}

// The fallback density keeps the Kv and Dp formulas usable when the module has no water data.
double CDS_HydroMod::CDpC::Rho() const
{
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    return wc ? wc->GetDens() : 998.2;
}

// Resolves a copy, so the stored reference stays as it was set. A stored ID without a database
// counts as no product here, although m_IDPtr.ID still holds it for Write.
IDPTR CDS_HydroMod::CDpC::GetIDPtr() const
{
    if (m_IDPtr.ID.isEmpty() || !m_IDPtr.DB)
        return _NULL_IDPTR;
    IDPTR ref = m_IDPtr;
    ref.Resolve();
    return ref;
}

// Looks the ID up in the catalogue on each call, because Read restores this reference as a bare ID
// without database or object.
IDPTR CDS_HydroMod::CDpC::GetBestDpCIDPtr() const
{
    if (m_IDPtrBestDpC.ID.isEmpty())
        return _NULL_IDPTR;
    return FollowRef(m_IDPtrBestDpC.ID, GetCatalogueDatabase());
}

IDPTR CDS_HydroMod::CDpC::GetDiversityIDPtr() const
{
    if (m_DiversityIDPtr.ID.isEmpty() || !m_DiversityIDPtr.DB)
        return _NULL_IDPTR;
    IDPTR ref = m_DiversityIDPtr;
    ref.Resolve();
    return ref;
}

void CDS_HydroMod::CDpC::SetIDPtr(const IDPTR& ref)
{
    m_IDPtr = ref;
    // An empty reference skips the hub notice, so clearing a hub's controller does not pass an
    // empty product on to its valves.
    if (!m_IDPtr.ID.isEmpty() && m_IDPtr.DB) {
        m_IDPtr.Resolve();
        // A hub's valves follow its controller.
        if (m_pParent && m_pParent->IsHub())
            m_pParent->OnHubValveProduct(eDpC, m_IDPtr);
    }
    MarkModified();
}

// The diversity product, the filters and the candidates stay; callers that want the filters gone
// also call ClearUserChoices.
void CDS_HydroMod::CDpC::ClearProduct()
{
    SetIDPtr(_NULL_IDPTR);
    m_IDPtrBestDpC.Clear();
}

// Compares object addresses. The null test matters: without it a null product would equal an empty
// best reference.
bool CDS_HydroMod::CDpC::IsBestDpC(const CData* pProduct) const { return pProduct && pProduct == GetBestDpCIDPtr().MP; }

CDB_DpController* CDS_HydroMod::CDpC::GetDpController() const { return dynamic_cast<CDB_DpController*>(GetIDPtr().MP); }

CDB_StringID* CDS_HydroMod::CDpC::GetDpCType() const
{
    const CDB_DpController* p = GetDpController();
    return sizing::ChoiceOf(p, sizing::ChoiceField::Type);
}

CDB_StringID* CDS_HydroMod::CDpC::GetDpCConnect() const
{
    const CDB_DpController* p = GetDpController();
    return sizing::ChoiceOf(p, sizing::ChoiceField::Connect);
}

CDB_StringID* CDS_HydroMod::CDpC::GetDpCPN() const
{
    const CDB_DpController* p = GetDpController();
    return sizing::ChoiceOf(p, sizing::ChoiceField::PN);
}

void CDS_HydroMod::CDpC::SetMvLocLocked(bool locked)
{
    if (locked == m_bMvLocLocked)
        return;
    m_bMvLocLocked = locked;
    MarkModified();
}

// A limit of -1 means none is given. Returning 0 instead lets SizeMv subtract the held Dp from it
// without a special case.
double CDS_HydroMod::CDpC::GetDpLmin() const
{
    const CDB_DpController* p = GetDpController();
    const double d = p ? p->GetDplmin() : -1.0;
    return d == -1.0 ? 0.0 : d;
}

QString CDS_HydroMod::CDpC::GetSettingStr(bool* pFullyOpen) const
{
    // Set before the lookups, so the caller gets a defined flag even when there is no product or
    // characteristic.
    if (pFullyOpen)
        *pFullyOpen = false;
    const CDB_DpController* p = GetDpController();
    const CDB_DpCCharacteristic* c = p ? p->GetDpCCharacteristic() : nullptr;
    return c ? c->FormatSetting(GetSettingFromDpL(), false, pFullyOpen) : QString();
}

int CDS_HydroMod::CDpC::IsDpOk() const
{
    if (!GetDpController())
        return -1;
    return GetDp() >= 0.99 * Tech(CDS_TechnicalParameter::eDpCMinDp) ? 1 : 0;
}

// Only the limits come from the given product; the DpL is always this controller's, so a product
// can be tested before it is taken. Both ends count as inside: with limits 5000 and 25000 Pa,
// 25000 gives 1 and 4999 gives 0. The undefined answer -1 is true as a bool, so compare with 1.
int CDS_HydroMod::CDpC::IsDpLInRange(const CDB_DpController* pProduct) const
{
    const CDB_DpController* p = pProduct ? pProduct : GetDpController();
    if (!p)
        return -1;
    const double lo = p->GetDplmin();
    const double hi = p->GetDplmax();
    if (lo == -1.0 || hi == -1.0)
        return -1;
    const double dpl = GetDpToStabilize(-1);
    if (lo > dpl)
        return 0;
    return dpl <= hi ? 1 : 0;
}

// The hydraulic methods return exactly 0 for an undefined result, hence the exact comparisons. A
// controller without flow has setting 0 and is therefore not completely defined.
bool CDS_HydroMod::CDpC::IsCompletelyDefined() const
{
    return !GetIDPtr().ID.isEmpty() && GetSettingFromDpL() != 0.0 && GetDp() != 0.0 && GetDpToStabilize(-1) != 0.0;
}

bool CDS_HydroMod::CDpC::IsHeld() const
{
    if (!m_pParent)
        return false;
    const CDS_ProjectParams* pp = m_pParent->GetpPrjParams();
    // A frozen calculation holds the controller even when it is incomplete, whereas the lock below
    // needs a complete one; an incomplete controller under the lock can still be sized.
    if (pp && pp->IsFreezeHMCalc() && !m_pParent->IsHub())
        return true;
    return (m_pParent->GetLock() & eDpC) && IsCompletelyDefined();
}

// Neither marks the database modified nor tells the module, so sizing and Read can call it without
// starting another step.
void CDS_HydroMod::CDpC::ClearUserChoices()
{
    m_pUserChoiceDpCType = nullptr;
    m_pUserChoiceDpCConn = nullptr;
    m_pUserChoiceDpCPN = nullptr;
}

// Call it after the filters are stored, since the sizing that SelectBestDpC does reads them.
void CDS_HydroMod::CDpC::ChoiceChanged(ChangeEvent event)
{
    MarkModified();
    if (m_pParent)
        m_pParent->OnComponentChanged(event, this);
}

// The filters form levels: type, connection, PN. A new type drops the two below it, which were
// chosen under the old type, and the event names the next level down.
void CDS_HydroMod::CDpC::SetUserChoiceType(CData* pObj)
{
    m_pUserChoiceDpCType = sizing::OfClass<CDB_StringID>(pObj, "CDB_StringID");
    m_pUserChoiceDpCConn = nullptr;
    m_pUserChoiceDpCPN = nullptr;
    ChoiceChanged(eceDpCConnect);
}

void CDS_HydroMod::CDpC::SetUserChoiceConn(CData* pObj)
{
    // The type is pinned to the current product's, replacing an earlier type filter; without a
    // product it becomes null.
    m_pUserChoiceDpCType = GetDpCType();
    m_pUserChoiceDpCConn = sizing::OfClass<CDB_Connect>(pObj, "CDB_Connect");
    m_pUserChoiceDpCPN = nullptr;
    ChoiceChanged(eceDpCPN);
}

void CDS_HydroMod::CDpC::SetUserChoicePN(CData* pObj)
{
    m_pUserChoiceDpCType = GetDpCType();
    m_pUserChoiceDpCConn = dynamic_cast<CDB_Connect*>(GetDpCConnect());
    m_pUserChoiceDpCPN = sizing::OfClass<CDB_StringID>(pObj, "CDB_StringID");
    // PN is the last level, so the event names the controller itself.
    ChoiceChanged(eceDpC);
}

bool CDS_HydroMod::CDpC::SetUserProduct(const IDPTR& ref)
{
    IDPTR picked = ref;
    // A reference that carries only an ID is looked up first, because the best-product test and
    // the cast below need the object.
    if (!picked.ID.isEmpty() && !picked.MP)
        picked = FollowRef(picked.ID, GetCatalogueDatabase());
    if (m_pParent) {
        if (m_CandidateMap.empty())
            m_pParent->SetLock(eDpC, false, true);
        // A pick other than the best product must survive the next sizing.
        m_pParent->SetLock(eDpC, !IsBestDpC(picked.MP), true);
    }
    auto* product = dynamic_cast<CDB_DpController*>(picked.MP);
    // Must follow the best-product test, since a refused pick makes TakeProduct empty the best
    // reference too. Passing true skips its held check, which could otherwise keep the old product
    // under the lock just set.
    TakeProduct(product, true);
    ClearUserChoices();
    // TakeProduct clears the product when the pick is not among the candidates, so success is read
    // back from the controller.
    return product && GetIDPtr().MP == product;
}

int CDS_HydroMod::CDpC::FillTypeList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Type);
}

// Narrowed by the type of the current product, not by the user's type filter; FillPNList does the
// same with type and connection.
int CDS_HydroMod::CDpC::FillConnectList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Connect, GetDpCType());
}

int CDS_HydroMod::CDpC::FillPNList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::PN, GetDpCType(), GetDpCConnect());
}

quint16 CDS_HydroMod::CDpC::CheckValidity()
{
    // The flags are rebuilt on each call and kept for GetValidityFlags. They add up: water too hot
    // with the flow too high gives 0x01 + 0x04 = 0x05. The result is also 0 when there is no
    // product or characteristic to check.
    m_ValidtyFlags = 0;
    const CDB_DpController* p = GetDpController();
    CDB_DpCCharacteristic* c = p ? p->GetDpCCharacteristic() : nullptr;
    if (!c)
        return m_ValidtyFlags;
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    const double rho = Rho();
    if (wc && p->GetTmax() < wc->GetTemp())
        m_ValidtyFlags |= 0x01;
    // The lowest controllable flow depends on the DpL held, while the highest below depends on
    // density alone.
    if (m_Q < c->GetQmin(rho, GetDpToStabilize(-1)))
        m_ValidtyFlags |= 0x02;
    if (m_Q > c->GetQmax(rho))
        m_ValidtyFlags |= 0x04;
    if (GetDp() < Tech(CDS_TechnicalParameter::eDpCMinDp))
        m_ValidtyFlags |= 0x10;
    // A Dpmax of 0 or less means no limit, so the check is skipped.
    if (p->GetDpmax() > 0.0 && p->GetDpmax() < HeadAcrossDpCModule())
        m_ValidtyFlags |= 0x80;
    return m_ValidtyFlags;
}

void CDS_HydroMod::CDpC::CopyTo(CDpC* pTarget, bool withoutDiversity) const
{
    if (!pTarget)
        return;
    CDpC& t = *pTarget;
    // The product goes first because the connection and PN setters below read their upper levels
    // from the target's product. The target keeps its own flow and candidates.
    t.SetIDPtr(GetIDPtr());
    t.m_IDPtrBestDpC = m_IDPtrBestDpC;
    t.m_DiversityIDPtr = withoutDiversity ? _NULL_IDPTR : m_DiversityIDPtr;
    // This switches the target module to the scheme with that side; if no scheme matches, the
    // target's side stays unchanged.
    t.SetMvLoc(m_bMvLoc);
    t.SetMvLocLocked(m_bMvLocLocked);
    t.m_ValidtyFlags = m_ValidtyFlags;
    // Through the setters, so the target's upper levels follow its own product.
    t.SetUserChoiceType(m_pUserChoiceDpCType);
    // The order type, connection, PN is needed: each setter empties the levels below it, so a
    // later type or connection call would erase the PN.
    t.SetUserChoiceConn(m_pUserChoiceDpCConn);
    t.SetUserChoicePN(m_pUserChoiceDpCPN);
}

// The field order is the format that Read follows. Versions 2 to 5 each appended fields, so a new
// one belongs at the end with a higher kVersion and its own version test in Read.
void CDS_HydroMod::CDpC::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, m_DiversityIDPtr.ID);
    WriteBinString(out, m_IDPtrBestDpC.ID);
    out.WriteDouble(m_Q);
    out.WriteI32(m_bMvLoc);
    WriteBinString(out, m_IDPtr.ID);
    out.WriteU8(m_bMvLocLocked ? 1 : 0);
    WriteBinString(out, IDOf(m_pUserChoiceDpCType));
    WriteBinString(out, IDOf(m_pUserChoiceDpCConn));
    WriteBinString(out, IDOf(m_pUserChoiceDpCPN));
}

bool CDS_HydroMod::CDpC::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    // Into locals: the controller changes only when the whole record has read.
    QString diversityID, bestID, ID, choices[3];
    // Preset with the current values, so a field that an older record lacks leaves the
    // controller's value as it is.
    double q = m_Q;
    qint32 mvLoc = m_bMvLoc;
    quint8 locked = m_bMvLocLocked ? 1 : 0;
    if (!ReadBinString(in, diversityID, kBinIDCapacity) || !ReadBinString(in, bestID, kBinIDCapacity))
        return false;
    if (version >= 2 && !in.ReadDouble(q))
        return false;
    if (version >= 3 && !in.ReadI32(mvLoc))
        return false;
    if (version >= 4 && (!ReadBinString(in, ID, kBinIDCapacity) || !in.ReadU8(locked)))
        return false;
    if (version >= 5) {
        for (QString& c : choices) {
            if (!ReadBinString(in, c, kBinIDCapacity))
                return false;
        }
    }
    CDataBase* pCatalogue = GetCatalogueDatabase();
    // The ID is read in every version to keep the stream in step, but is used only from version 4
    // on.
    m_DiversityIDPtr = version >= 4 ? FollowRef(diversityID, pCatalogue) : _NULL_IDPTR;
    m_IDPtrBestDpC.Clear();
    m_IDPtrBestDpC.ID = bestID;
    m_Q = q;
    m_bMvLoc = mvLoc;
    m_bMvLocLocked = locked != 0;
    if (version >= 4) {
        // Only records of versions 4 and 5 are renamed; a version 6 ID ending in J is already a
        // present name and must stay.
        const QString renamed = version < kVersion ? RenamedID(ID) : ID;
        // Assigned directly rather than through SetIDPtr, so loading neither marks the database
        // modified nor notifies a hub.
        m_IDPtr = FollowRef(renamed, pCatalogue);
        // A renamed product the catalogue lacks leaves the controller without one.
        if (renamed != ID && !m_IDPtr.MP)
            m_IDPtr = _NULL_IDPTR;
    }
    // Cleared first, so a record before version 5 or a missing catalogue leaves no filters from
    // the previous state.
    ClearUserChoices();
    if (version >= 5 && pCatalogue) {
        auto lookup = [pCatalogue](const QString& id) -> CData* { return id.isEmpty() ? nullptr : pCatalogue->Get(id).MP; };
        // The casts turn an object of another class into null, which keeps the rule that each
        // filter is null or of its setter's class.
        m_pUserChoiceDpCType = dynamic_cast<CDB_StringID*>(lookup(choices[0]));
        m_pUserChoiceDpCConn = dynamic_cast<CDB_Connect*>(lookup(choices[1]));
        m_pUserChoiceDpCPN = dynamic_cast<CDB_StringID*>(lookup(choices[2]));
    }
    // The candidates belong to the sizing before the read. Until SelectBestDpC fills the map
    // again, TakeProduct finds no candidate in it.
    m_CandidateMap.clear();
    return true;
}

bool CDS_HydroMod::CDpC::FillHMXDpC(IHydroModX* pHmx) const
{
    IHydroModX::IDpCRecord* rec = pHmx ? pHmx->GetDpC() : nullptr;
    // Tested before the first setter, so a false result leaves the record untouched.
    if (!rec || GetIDPtr().ID.isEmpty())
        return false;
    rec->SetDpStabilizedOnCv(DpStabilisationMode(m_pParent ? m_pParent->GetCircuitScheme() : nullptr) > 0);
    // Anything but primary is reported as secondary, including MvLocNone.
    rec->SetMvSecondary(m_bMvLoc != MvLocPrimary);
    rec->SetProductID(m_IDPtr.ID);
    return true;
}

void CDS_HydroMod::CDpC::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto line = [&](const char* pattern, const QString& value) {
        WriteDumpText(out, indent, QString::fromLatin1(pattern).arg(value));
    };
    line("m_IDPtr.ID = %1\n", m_IDPtr.ID);
    line("m_DiversityIDPtr.ID = %1\n", m_DiversityIDPtr.ID);
    line("m_IDPtrBestDpC.ID = %1\n", m_IDPtrBestDpC.ID);
    line("m_IDPtrSelMv.ID = %1\n", m_IDPtrSelMv.ID);
    // The product's own levels come first and the user's filters after them, so the dump shows
    // where the two differ.
    DropStringID(out, indent, "DpCType", GetDpCType());
    DropStringID(out, indent, "DpCConn", GetDpCConnect());
    DropStringID(out, indent, "DpCPN", GetDpCPN());
    DropStringID(out, indent, "m_pUserChoiceDpCType", m_pUserChoiceDpCType);
    DropStringID(out, indent, "m_pUserChoiceDpCConn", m_pUserChoiceDpCConn);
    DropStringID(out, indent, "m_pUserChoiceDpCPN", m_pUserChoiceDpCPN);
    // Any value other than 0 and 1 prints as MvLocNone.
    const char* side = m_bMvLoc == MvLocPrimary ? "MvLocPrimary" : m_bMvLoc == MvLocSecondary ? "MvLocSecondary" : "MvLocNone";
    line("m_bMvLoc = %1\n", QLatin1String(side));
    line("m_bMvLocLocked = %1\n", QLatin1String(m_bMvLocLocked ? "true" : "false"));
    line("m_Q = %1\n", FormatPhysValue(PHYS_FLOW, m_Q, true));
    // Printed in decimal: 0x02 with 0x80 appears as 130.
    line("m_ValidtyFlags = %1\n", QString::number(m_ValidtyFlags));
    WriteDumpText(out, indent, QStringLiteral("\n"));
}
