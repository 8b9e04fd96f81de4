/*
 * Keeps the valves chosen for a hub and its stations in step with the components of their modules.
 * SetBalType sets up the scheme and components for a balancing type and clears the valve choices;
 * a return valve chosen afterwards brings its paired supply valve through a link table, and the
 * products go into the components. In the other direction OnHubValveProduct finds the valve that
 * carries a component's product, with m_bFollowing stopping the two directions from calling each
 * other in a circle. References are stored by ID and followed into the catalogue when read. Write
 * and Read must keep the same field order.
 */
#include "network/hub/hmhub.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/hub.h"
#include "catalogue/localartnum.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/module/schemeroles.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/waterchar.h"

#include <algorithm>
#include <utility>

TV_IMPLEMENT_CLASS(CDS_HmHub)
TV_IMPLEMENT_CLASS(CDS_HmHubStation)

namespace {
// Numbers of localised strings, loaded through AppServices.
constexpr int kIdsHub = 22663;
constexpr int kIdsMaxFlow = 22706;

// Balancing types are told apart by comparing these IDs with the stored ID as text, so the
// branches work even when the catalogue does not hold the type.
const QString kBalBall = QStringLiteral("SHUTTYPE_BALL");
const QString kBalDpC = QStringLiteral("DPCTYPE_STD");
const QString kBalBv = QStringLiteral("RVTYPE_BV");
const QString kBalVv = QStringLiteral("RVTYPE_VV");
const QString kBalLqv = QStringLiteral("RVTYPE_LQV");
const QString kBalBvc = QStringLiteral("RVTYPE_BVC");

// The catalogue object of a stored ID, followed afresh; _NULL_IDPTR for an empty ID.
IDPTR CatalogueRef(const IDPTR& stored)
{
    if (stored.IsEmpty())
        return _NULL_IDPTR;
    return FollowRef(stored.ID, GetCatalogueDatabase());
}

IDPTR CatalogueRef(const QString& ID) { return ID.isEmpty() ? _NULL_IDPTR : FollowRef(ID, GetCatalogueDatabase()); }

// An ID as an unresolved reference of the catalogue.
IDPTR UnresolvedRef(const QString& ID)
{
    IDPTR ref;
    ref.SetID(ID);
    // Only the ID and, for a non-empty one, the database are filled in; the getters follow the ID
    // when the object is needed.
    if (!ref.IsEmpty())
        ref.DB = GetCatalogueDatabase();
    return ref;
}

// Null also when the ID leads to something other than a table, so callers test the result before
// walking it.
CTable* CatalogueTable(const char* ID) { return dynamic_cast<CTable*>(CatalogueRef(QLatin1String(ID)).MP); }

// The shut-off valve takes the product as its best one and as its own.
void TakeSvProduct(CDS_HydroMod::CSV* pSv, const IDPTR& product)
{
    if (!pSv)
        return;
    pSv->SetBestSvIDPtr(product);
    pSv->SetIDPtr(product);
}

// The primary valve takes the product as its best one and as its own.
void TakeBvProduct(CDS_HydroMod::CBV* pBv, const IDPTR& product)
{
    if (!pBv)
        return;
    pBv->SetBestBvIDPtr(product);
    pBv->SetIDPtr(product);
}

// Hub and station valves share the layout the searches read.
template <class V> IDPTR FindValve(const char* tableID, int kind, const IDPTR& product)
{
    // Both sides are followed through the catalogue because the match is by object address, not by
    // ID text. The first valve in table order with the asked kind and product wins.
    const CData* target = CatalogueRef(product).MP;
    CTable* table = CatalogueTable(tableID);
    if (!target || !table)
        return _NULL_IDPTR;
    const QString cls = V::StaticClassName();
    for (IDPTR ref = table->GetFirst(cls); !ref.IsEmpty(); ref = table->GetNext()) {
        const auto* v = dynamic_cast<const V*>(ref.MP);
        if (v && v->m_iKind == kind && v->GetValveIDPtr().MP == target)
            return ref;
    }
    return _NULL_IDPTR;
}

// The child modules of a table in its order.
template <class T> std::vector<T*> Children(CTable* table)
{
    std::vector<T*> out;
    if (!table)
        return out;
    // Gathered before use: GetNext takes no position, so the walk's place is not the caller's, and
    // a loop over the finished list can start other walks of the same table without losing its
    // own.
    for (IDPTR ref = table->GetFirst(); !ref.IsEmpty(); ref = table->GetNext())
        if (auto* p = dynamic_cast<T*>(ref.MP))
            out.push_back(p);
    return out;
}

// The database is marked only for a real change, and an object outside any database is stored
// without marking.
template <class T> void Store(CData& owner, T& member, const T& value)
{
    if (member == value)
        return;
    member = value;
    if (owner.GetDB())
        owner.GetDB()->Modified();
}

// The scheme reference of a catalogue scheme ID (empty for none).
IDPTR SchemeRef(const char* ID) { return ID ? CatalogueRef(QLatin1String(ID)) : IDPTR(); }

// Binds the ID read to the catalogue database, whichever database the module itself lives in.
bool ReadRef(CBinIStream& in, IDPTR& ref) { return IDPTR::ReadBin(in, ref, GetCatalogueDatabase()); }

HubListDefaultFn g_HubListDefault = nullptr;
} // namespace

// Hands back the previous hook, so a caller can put it back later.
HubListDefaultFn SetHubListDefaultHook(HubListDefaultFn fn) { return std::exchange(g_HubListDefault, fn); }

CData* HubListDefaultObject(CDS_HydroMod* module, int kind)
{
    CData* object = nullptr;
    // No hook and a hook that declines both count as no default. The object starts as null, so a
    // hook that accepts without setting it gives null too.
    if (!g_HubListDefault || !g_HubListDefault(module, kind, nullptr, &object))
        return nullptr;
    return object;
}

// =============================================================================================
// CDS_HmHub

CDS_HmHub::CDS_HmHub(CDataBase* pDB, const QString& ID)
    : CDS_HydroMod(pDB, ID), m_pSelectedInfos(std::make_unique<CSelectedInfos>(this))
{
}

CDS_HmHub::~CDS_HmHub() = default;

CSelectedInfosBase* CDS_HmHub::GetpSelectedInfos() const { return m_pSelectedInfos.get(); }

// With asBv a differential pressure type is reported as the plain balancing valve type; the other
// types come back as they are.
IDPTR CDS_HmHub::GetBalTypeIDPtr(bool asBv) const
{
    if (asBv && m_BalTypeIDPtr.ID == kBalDpC)
        return CatalogueRef(kBalBv);
    return CatalogueRef(m_BalTypeIDPtr);
}

IDPTR CDS_HmHub::GetSupplyValveIDPtr() const { return CatalogueRef(m_SupplyValveIDPtr); }
IDPTR CDS_HmHub::GetReturnValveIDPtr() const { return CatalogueRef(m_ReturnValveIDPtr); }
IDPTR CDS_HmHub::GetConnectIDPtr() const { return CatalogueRef(m_ConnectIDPtr); }
IDPTR CDS_HmHub::GetStationConnectIDPtr() const { return CatalogueRef(m_StationConnectIDPtr); }

// The stored connection can be an entry of the hub connection table itself or a plain connection
// such as the ones SetReturnValveID stores. In the second case the table is searched for the first
// entry whose string at kServedConnection names that connection.
IDPTR CDS_HmHub::GetPartnerConnectIDPtr() const
{
    constexpr int kServedConnection = 5;
    const IDPTR connection = GetConnectIDPtr();
    if (dynamic_cast<CDB_MultiString*>(connection.MP))
        return connection;
    CTable* entries = CatalogueTable("HUBCONNECT_TAB");
    if (!entries || connection.ID.isEmpty())
        return _NULL_IDPTR;
    for (CDB_MultiString* entry : Children<CDB_MultiString>(entries))
        if (entry->GetString(kServedConnection) == connection.ID)
            return entry->GetIDPtr();
    return _NULL_IDPTR;
}

void CDS_HmHub::SetHubBuilt(bool b) { Store(*this, m_bHubBuilt, b); }
void CDS_HmHub::SetMainPipesSide(int side) { Store(*this, m_iMainPipesSide, qint32(side)); }
void CDS_HmHub::SetSelectionMode(int mode) { Store(*this, m_iSelectionMode, qint32(mode)); }
void CDS_HmHub::SetApplication(int application) { Store(*this, m_iApplication, qint32(application)); }

bool CDS_HmHub::SetBalTypeIDPtr(const QString& ID)
{
    if (ID.isEmpty())
        return false;
    // The type already set counts as success, with nothing marked. An empty or overlong ID is
    // refused and the old type stays.
    if (ID == m_BalTypeIDPtr.ID)
        return true;
    if (ID.size() > kBinIDCapacity)
        return false;
    m_BalTypeIDPtr = CatalogueRef(ID);
    // The lookup gives an empty reference for an ID the catalogue lacks, so the text is put back;
    // the type comparisons and Write depend on it.
    m_BalTypeIDPtr.ID = ID;
    MarkModified();
    return true;
}

void CDS_HmHub::PrepareHub(const QString& balTypeID)
{
    // An empty type leaves the hub as it is, since SetBalType would go on to reset the scheme and
    // the valves.
    if (!balTypeID.isEmpty())
        SetBalType(balTypeID);
}

// Each type decides the scheme and the shut-off valves: the BV and VV types take DC_BV with a
// supply valve, the differential pressure type takes DC_DP11 with none created here, and the ball
// type takes SP with valves on both sides and no components created by the scheme. Another ID ends
// with an empty scheme reference.
void CDS_HmHub::SetBalType(const QString& typeID)
{
    SetBalTypeIDPtr(typeID);
    const char* scheme = nullptr;
    bool createComponents = true;
    if (typeID == kBalBv || typeID == kBalVv) {
        scheme = "DC_BV";
        CreateSv(eSVsupply);
    } else if (typeID == kBalDpC) {
        scheme = "DC_DP11";
    } else if (typeID == kBalBall) {
        scheme = "SP";
        CreateSv(eSVsupply);
        CreateSv(eSVreturn);
        createComponents = false;
    }
    CreateTermUnit();
    SetInitialized(true);
    // The terminal unit is fetched after CreateTermUnit and may still be null. A hub sets this
    // flag, while a station clears it.
    if (CTermUnit* tu = GetpTermUnit())
        tu->SetParentIsModule(true);
    SetModule(true);
    // Valves chosen under the former type need not exist for the new one, so both choices start
    // empty and the caller sets them afterwards.
    m_SupplyValveIDPtr.Clear();
    m_ReturnValveIDPtr.Clear();
    SetSchemeIDPtr(SchemeRef(scheme), createComponents);
}

// Puts the valve's product into a supply shut-off valve only. The primary valve of a differential
// pressure hub is filled by SetSupplyValveIDPtr, which the pairing in SetReturnValveID uses.
void CDS_HmHub::SetSupplyValveID(const QString& ID)
{
    if (ID == m_SupplyValveIDPtr.ID || ID.size() > kBinIDCapacity)
        return;
    m_SupplyValveIDPtr = UnresolvedRef(ID);
    if (ID.isEmpty())
        return;
    if (HasSvAt(eSVsupply, false)) {
        const auto* valve = dynamic_cast<const CDB_HubValv*>(GetSupplyValveIDPtr().MP);
        if (!valve)
            return;
        TakeSvProduct(GetpSupplySV(), valve->GetValveIDPtr());
    }
    MarkModified();
}

void CDS_HmHub::SetSupplyValveIDPtr(const IDPTR& ref)
{
    m_SupplyValveIDPtr = ref;
    const auto* valve = dynamic_cast<const CDB_HubValv*>(CatalogueRef(ref).MP);
    // A reference that leads to no hub valve gives an empty product, and the component below then
    // takes that empty product as well.
    const IDPTR product = valve ? valve->GetValveIDPtr() : _NULL_IDPTR;
    if (m_BalTypeIDPtr.ID == kBalDpC) {
        // The primary valve is a fixed product of the hub: unlocked to take it, locked again,
        // and then it takes its fully open pressure drop.
        CBV* bv = GetpBv();
        if (!bv)
            return;
        SetLock(eBVprim, false, false, false);
        TakeBvProduct(bv, product);
        SetLock(eBVprim, true, false, false);
        bv->SetDpToTake(bv->GetDpFullOpening(false));
    } else if (HasSvAt(eSVsupply, false)) {
        TakeSvProduct(GetpSupplySV(), product);
    }
}

// Leads the valve choice: it stores the ID, gives the product to the component the type uses, then
// looks for the matching supply valve. Unlike SetSupplyValveID it does not stop at an unchanged
// ID, so calling it again applies products and pairing once more.
void CDS_HmHub::SetReturnValveID(const QString& ID)
{
    if (ID.size() > kBinIDCapacity)
        return;
    m_ReturnValveIDPtr = UnresolvedRef(ID);
    MarkModified();
    // An empty ID only clears the reference; the components and the supply valve keep what they
    // have.
    if (ID.isEmpty())
        return;
    const IDPTR R = GetReturnValveIDPtr();
    const auto* valve = dynamic_cast<const CDB_HubValv*>(R.MP);
    if (!valve)
        return;
    const IDPTR product = valve->GetValveIDPtr();
    if (m_BalTypeIDPtr.ID == kBalBall) {
        TakeSvProduct(GetpReturnSV(), product);
    } else if (m_BalTypeIDPtr.ID == kBalDpC) {
        CDpC* dpc = GetpDpC();
        if (dpc && product.MP && dpc->GetIDPtr().MP == product.MP) {
            CBV* bv = GetpBv();
            if (bv && bv->GetIDPtr().MP != product.MP)
                bv->SetIDPtr(product);
        } else if (dpc) {
            dpc->SetIDPtr(product);
        }
    }
    // The paired supply valve: of every link pairing R's family, the first supply valve of that
    // family and R's size; the last link that finds one decides.
    CTable* links = CatalogueTable("HUBSUPRET_TAB");
    // The supply valve is looked for in the table the return valve came from, so both belong to
    // the same range.
    CTable* valves = R.PP;
    if (!links || !valves)
        return;
    for (const CDB_HubSupRetLnk* link : Children<CDB_HubSupRetLnk>(links)) {
        // A link pairs a supply family in m_Text1 with a return family in m_Text2. For a return
        // valve of family B and size DN25, a link A/B leads to the first valve of kind 1 with
        // family A and size DN25, and the hub's connection becomes CONN_ISO7_1F; another size
        // gives CONN_ISO7_114F.
        if (link->m_Text2 != valve->m_Text1)
            continue;
        for (CDB_HubValv* v : Children<CDB_HubValv>(valves)) {
            if (v->m_iKind == 1 && v->m_Text1 == link->m_Text1 && v->m_Text2 == valve->m_Text2) {
                SetSupplyValveIDPtr(v->GetIDPtr());
                // The partner valves' own connection; the configuration export finds its order
                // code through the hub connection entry that serves it.
                SetConnectIDPtr(CatalogueRef(valve->m_Text2 == QLatin1String("DN25") ? QStringLiteral("CONN_ISO7_1F")
                                                                                       : QStringLiteral("CONN_ISO7_114F")));
                break;
            }
        }
    }
}

// Offers the products this hub's type allows for the primary valve, by way of the links that refer
// to the type. False tells the caller that the hub adds none of its own: another location, a
// missing table or nothing new.
bool CDS_HmHub::GetOwnBvProducts(int location, std::vector<CDB_KelProduct*>& products) const
{
    if (location != eBVprim)
        return false;
    CTable* links = CatalogueTable("HUBSUPRET_TAB");
    CTable* valves = CatalogueTable("HUBVALV_TAB");
    if (!links || !valves)
        return false;
    // With a differential pressure controller the primary valve is the supply valve (kind 1), so
    // its family stands in m_Text1 of the link; without one it is the return valve (kind 2) and
    // the family is in m_Text2.
    const int kind = HasDpC() ? 1 : 2;
    const size_t before = products.size();
    for (const CDB_HubSupRetLnk* link : Children<CDB_HubSupRetLnk>(links)) {
        if (link->GetRefID() != m_BalTypeIDPtr.ID)
            continue;
        const QString& family = kind == 2 ? link->m_Text2 : link->m_Text1;
        for (const CDB_HubValv* valve : Children<CDB_HubValv>(valves)) {
            auto* product = dynamic_cast<CDB_KelProduct*>(valve->GetValveIDPtr().MP);
            if (valve->m_iKind != kind || valve->m_Text1 != family || !product || !product->IsSelectable(1))
                continue;
            // Several links or valves can lead to one product, so it is entered once, and what the
            // caller's list already holds is not repeated.
            if (std::find(products.begin(), products.end(), product) == products.end())
                products.push_back(product);
        }
    }
    // Judged by growth: products that were all in the list beforehand give false.
    return products.size() > before;
}

IDPTR CDS_HmHub::FindHubValv(int kind, const IDPTR& product) { return FindValve<CDB_HubValv>("HUBVALV_TAB", kind, product); }

// Follows a component's new product back to the hub valve that carries it. The primary valve
// stands for the supply side when there is a differential pressure controller and for the return
// side otherwise; the controller itself stands for the return side.
void CDS_HmHub::OnHubValveProduct(int location, const IDPTR& product)
{
    if (m_bFollowing || (location != eBVprim && location != eDpC))
        return;
    const bool supply = location == eBVprim && HasDpC();
    const IDPTR valve = FindHubValv(supply ? 1 : 2, product);
    const IDPTR& current = supply ? m_SupplyValveIDPtr : m_ReturnValveIDPtr;
    // A product no hub valve carries leaves the choice alone, and a valve that is already current
    // needs no second pass.
    if (valve.IsEmpty() || valve.ID == current.ID)
        return;
    // The setters write products into components, and a call that comes back here from that must
    // not start another round.
    m_bFollowing = true;
    if (supply)
        SetSupplyValveID(valve.ID);
    else
        SetReturnValveID(valve.ID);
    m_bFollowing = false;
}

void CDS_HmHub::ResizeShutoffValves()
{
    if (m_BalTypeIDPtr.ID != kBalBall || !HasSvAt(eSVreturn, false))
        return;
    // Goes from the product the return shut-off valve now has to the hub valve of kind 2 carrying
    // it, and SetReturnValveID then brings the supply side along. Without such a valve the ID is
    // empty and the return choice is cleared.
    const IDPTR valve = FindHubValv(2, GetpReturnSV()->GetIDPtr());
    SetReturnValveID(valve.ID);
}

IDPTR CDS_HmHub::GetKordelValveIDPtr() const
{
    // The differential pressure type answers with the supply valve's product, the other types with
    // the return valve's.
    const IDPTR ref = m_BalTypeIDPtr.ID == kBalDpC ? GetSupplyValveIDPtr() : GetReturnValveIDPtr();
    const auto* valve = dynamic_cast<const CDB_HubValv*>(ref.MP);
    return valve ? valve->GetValveIDPtr() : _NULL_IDPTR;
}

void CDS_HmHub::SetWaterCharID(const QString& ID)
{
    CDS_HydroMod::SetWaterCharID(ID);
    // The selection data hold their own copy of the fluid, so it is renewed after the base class
    // has changed the module's; otherwise GetpWC would answer differently depending on the hub's
    // table.
    m_pSelectedInfos->GetWC().Copy(*OwnWC());
}

const CWaterChar* CDS_HmHub::GetpWC()
{
    const CTable* owner = GetOwnerTable();
    const QString table = owner ? owner->GetID() : QString();
    // Hubs in these two tables calculate with the fluid of their selection data; a hub in another
    // table, or in none, uses the module's own.
    if (table == QLatin1String("SELHUB_TAB") || table == QLatin1String("TMPHUB_TAB"))
        return &m_pSelectedInfos->GetWC();
    return OwnWC();
}

QString CDS_HmHub::ComposeHMName(bool automatic)
{
    auto* ds = dynamic_cast<CKelDatastruct*>(GetDB());
    if (!ds)
        return GetHMName();
    QString name;
    // The star put before an automatic name is what RenameStations later looks for, so the two
    // must use the same character.
    ds->ComposeHubName(name, this, automatic ? QChar(u'*') : QChar(), true,
                       AppServices().LoadLocalizedString(kIdsHub) + u' ', false);
    // SetHMName is called only for a different name, so composing an unchanged one has no side
    // effects.
    if (name != GetHMName())
        SetHMName(name);
    return GetHMName();
}

void CDS_HmHub::RenameStations()
{
    auto* ds = dynamic_cast<CKelDatastruct*>(GetDB());
    if (!ds)
        return;
    for (CDS_HmHubStation* station : Children<CDS_HmHubStation>(this)) {
        // Only names that start with the star are composed anew; a name without it stays as it is.
        if (!station->GetHMName().startsWith(u'*'))
            continue;
        QString name;
        ds->ComposeHubName(name, station, QChar(u'*'), true, QString(), true);
        station->SetHMName(name);
    }
}

QString CDS_HmHub::GetMaxFlowWarning() const
{
    // A flow exactly at the limit still gives no warning; an empty text means there is nothing to
    // show.
    if (GetQ() <= kMaxFlow)
        return QString();
    return AppServices().LoadLocalizedString(kIdsMaxFlow).replace(QLatin1String("%1"), FormatPhysValue(PHYS_FLOW, kMaxFlow, true));
}

bool CDS_HmHub::IsHubCompletelyDefined() const
{
    // The first incomplete station settles the answer. A hub without stations is judged on itself
    // alone. The cast is needed because Children takes a table it may change, though nothing is
    // changed here.
    for (CDS_HmHubStation* station : Children<CDS_HmHubStation>(const_cast<CDS_HmHub*>(this)))
        if (!station->IsCompletelyDefined(eALL))
            return false;
    return IsCompletelyDefined(eALL);
}

void CDS_HmHub::CopyHubTo(CDS_HmHub* pTarget, bool unused1, bool unused2, int option) const
{
    (void)unused1, (void)unused2;
    if (!pTarget)
        return;
    CopyTo(pTarget, false, false, option, true);
    CDS_HmHub& t = *pTarget;
    Store(t, t.m_iReserved1, m_iReserved1);
    Store(t, t.m_iMainPipesSide, m_iMainPipesSide);
    Store(t, t.m_bHubBuilt, m_bHubBuilt);
    Store(t, t.m_iApplication, m_iApplication);
    Store(t, t.m_iReserved2, m_iReserved2);
    Store(t, t.m_iSelectionMode, m_iSelectionMode);
    // Must be asked before SetBalTypeIDPtr below, which would make the types equal. Between
    // different types the target's valves are left alone, as the source's valves belong to another
    // type.
    if (t.m_BalTypeIDPtr.ID == m_BalTypeIDPtr.ID) {
        t.SetSupplyValveID(m_SupplyValveIDPtr.ID);
        // Set after the supply valve, because choosing the return valve may pair a supply valve of
        // its own and then has the last word.
        t.SetReturnValveID(m_ReturnValveIDPtr.ID);
    }
    // Copied after the valves, since pairing in SetReturnValveID can set the connection; in the
    // other order the source's connection could be lost.
    t.m_ConnectIDPtr = m_ConnectIDPtr;
    t.m_StationConnectIDPtr = m_StationConnectIDPtr;
    t.SetBalTypeIDPtr(m_BalTypeIDPtr.ID);
    m_pSelectedInfos->CopyTo(*t.m_pSelectedInfos);
}

int CDS_HmHub::Compare(const CData* pOther, int key) const
{
    if (!pOther)
        return 0;
    const auto* other = dynamic_cast<const CDS_HmHub*>(pOther);
    // Three keys are answered here: 39 by the return valve's family, 40 by its size and 118 by the
    // product's article number. Other keys, and objects that are no hubs, go to the base class.
    if (!other || (key != 39 && key != 40 && key != 118))
        return CData::Compare(pOther, key);
    const auto* a = dynamic_cast<const CDB_HubValv*>(GetReturnValveIDPtr().MP);
    // When either hub lacks a return valve they count as equal, so such hubs get no order of their
    // own under these keys.
    const auto* b = dynamic_cast<const CDB_HubValv*>(other->GetReturnValveIDPtr().MP);
    if (!a || !b)
        return 0;
    if (key == 39)
        return CompareText(a->m_Text1, b->m_Text1);
    if (key == 40)
        return CompareText(a->m_Text2, b->m_Text2);
    const auto* pa = dynamic_cast<const CDB_Product*>(a->GetValveIDPtr().MP);
    const auto* pb = dynamic_cast<const CDB_Product*>(b->GetValveIDPtr().MP);
    if (!pa || !pb)
        return 0;
    // Local article numbers decide only when they are both in use and shown, so that the order
    // follows the numbers on display.
    if (AppServices().IsLocalArtNumUsed() && AppServices().IsLocalArtNumShown())
        return CompareText(GetLocArtNumTab().GetLocalArtNum(pa->GetArtNum()),
                           GetLocArtNumTab().GetLocalArtNum(pb->GetArtNum()));
    return CompareText(pa->GetArtNum(), pb->GetArtNum());
}

// References are written as IDs only and bound to the catalogue again by Read. The base class has
// its own block right after the version byte.
void CDS_HmHub::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_HydroMod::Write(out);
    out.WriteI32(m_iReserved1);
    out.WriteI32(m_iMainPipesSide);
    out.WriteU8(m_bHubBuilt ? 1 : 0);
    out.WriteI32(m_iApplication);
    out.WriteI32(m_iReserved2);
    WriteBinString(out, m_BalTypeIDPtr.ID);
    out.WriteI32(m_iSelectionMode);
    for (const IDPTR* ref : {&m_SupplyValveIDPtr, &m_ReturnValveIDPtr, &m_ConnectIDPtr, &m_StationConnectIDPtr})
        WriteBinString(out, ref->ID);
    m_pSelectedInfos->Write(out);
}

bool CDS_HmHub::Read(CBinIStream& in)
{
    quint8 version = 0;
    // Just the current version is accepted, unlike the station, which still reads its older one.
    if (!in.ReadU8(version) || version != kVersion)
        return false;
    if (!CDS_HydroMod::Read(in))
        return false;
    // Everything after the base block is read into locals first, so a short record leaves the
    // hub's own fields as they were; the base class part has been read into the module by then.
    qint32 reserved1 = 0, side = 0, application = 0, reserved2 = 0, mode = 0;
    quint8 built = 0;
    IDPTR balType, supply, ret, connect, stationConnect;
    if (!in.ReadI32(reserved1) || !in.ReadI32(side) || !in.ReadU8(built) || !in.ReadI32(application)
        || !in.ReadI32(reserved2) || !ReadRef(in, balType) || !in.ReadI32(mode) || !ReadRef(in, supply)
        || !ReadRef(in, ret) || !ReadRef(in, connect) || !ReadRef(in, stationConnect))
        return false;
    CSelectedInfos infos(this);
    if (!infos.Read(in))
        return false;
    // From here nothing can fail, so the fields change together. They are assigned directly,
    // without the setters, so loading neither marks the database nor moves products between
    // components.
    m_iReserved1 = reserved1;
    m_iMainPipesSide = side;
    m_bHubBuilt = built != 0;
    m_iApplication = application;
    m_iReserved2 = reserved2;
    m_BalTypeIDPtr = balType;
    m_iSelectionMode = mode;
    m_SupplyValveIDPtr = supply;
    m_ReturnValveIDPtr = ret;
    m_ConnectIDPtr = connect;
    m_StationConnectIDPtr = stationConnect;
    *m_pSelectedInfos = infos;
    return true;
}

// =============================================================================================
// CDS_HmHubStation

CDS_HmHubStation::CDS_HmHubStation(CDataBase* pDB, const QString& ID) : CDS_HydroMod(pDB, ID) {}

IDPTR CDS_HmHubStation::GetBalTypeIDPtr() const { return CatalogueRef(m_BalTypeIDPtr); }
IDPTR CDS_HmHubStation::GetSupplyValveIDPtr() const { return CatalogueRef(m_SupplyValveIDPtr); }
IDPTR CDS_HmHubStation::GetReturnValveIDPtr() const { return CatalogueRef(m_ReturnValveIDPtr); }
IDPTR CDS_HmHubStation::GetActrGroupIDPtr() const { return CatalogueRef(m_ActrGroupIDPtr); }
IDPTR CDS_HmHubStation::GetActuatorIDPtr() const { return CatalogueRef(m_ActuatorIDPtr); }
void CDS_HmHubStation::SetPlug(bool b) { Store(*this, m_bPlug, b); }

bool CDS_HmHubStation::SetBalTypeIDPtr(const QString& ID)
{
    // The same rules as for the hub's type: empty or overlong is refused, an unchanged ID is a
    // success, and the text survives a failed lookup.
    if (ID.isEmpty())
        return false;
    if (ID == m_BalTypeIDPtr.ID)
        return true;
    if (ID.size() > kBinIDCapacity)
        return false;
    m_BalTypeIDPtr = CatalogueRef(ID);
    m_BalTypeIDPtr.ID = ID;
    MarkModified();
    return true;
}

void CDS_HmHubStation::PrepareHub(const QString& balTypeID)
{
    // The present control valve mode is passed on, so preparing the station for a type does not
    // change it.
    if (!balTypeID.isEmpty())
        SetBalType(balTypeID, m_iCvMode);
}

// Rebuilds the station for a type and control valve mode. The old primary valve and pressure
// controller go first, even when the type is then refused. Order matters: components of the former
// type are removed and the locks released before the new scheme is set.
void CDS_HmHubStation::SetBalType(const QString& typeID, int cvMode)
{
    using namespace schemerole;
    DeleteBv(eBVprim);
    DeleteDpC();
    if (!SetBalTypeIDPtr(typeID))
        return;
    SetLock(eALL, false, false, true);
    Store(*this, m_iCvMode, qint32(cvMode));
    IDPTR scheme;
    bool createComponents = true;
    // Creates the control valve at the location the given scheme names. The valve may still be
    // null afterwards, and the flag is then not set.
    auto takeCv = [this](const IDPTR& sch, bool kelCv) {
        CreateCv(CvLocationCode(dynamic_cast<const CDB_CircuitScheme*>(sch.MP)));
        if (CCv* cv = GetpCV())
            cv->SetKelCv(kelCv);
    };
    if (typeID == kBalBv || typeID == kBalVv || typeID == kBalLqv) {
        // Without a control valve these types use the plain DC_BV scheme and any earlier control
        // valve is removed; with one the scheme is 2WD_BV1.
        if (cvMode == eCvNone) {
            scheme = SchemeRef("DC_BV");
            DeleteCv();
        } else {
            const IDPTR dcbv = SchemeRef("DC_BV");
            takeCv(dcbv, false);
            scheme = SchemeRef("2WD_BV1");
            createComponents = CvFunctionCode(dynamic_cast<const CDB_CircuitScheme*>(dcbv.MP)) == 1;
        }
    } else if (typeID == kBalBvc) {
        // For this type the control valve is part of the balancing type itself, so it is created
        // whatever cvMode says. SetCvMode refuses to change it later for the same reason.
        scheme = SchemeRef("2WD_BV3");
        takeCv(scheme, true);
        if (CCv* cv = GetpCV())
            cv->SetCtrlType(1);
        createComponents = CvFunctionCode(dynamic_cast<const CDB_CircuitScheme*>(scheme.MP)) == 1;
    } else {
        // Another type ends here with its ID stored, but without scheme, terminal unit or supply
        // valve from this call.
        return;
    }
    SetSchemeIDPtr(scheme, createComponents);
    CreateTermUnit();
    SetInitialized(true);
    CreateSv(eSVsupply);
    if (CTermUnit* tu = GetpTermUnit())
        tu->SetParentIsModule(false);
    // The opposite of the hub: a station is a part within its hub, so both this flag and the
    // terminal unit's are cleared.
    SetModule(false);
    SetSchemeID(scheme.ID);
    // Valves and actuators chosen for the former type are dropped; the caller chooses again once
    // the new components exist.
    m_SupplyValveIDPtr.Clear();
    m_ReturnValveIDPtr.Clear();
    m_ActrGroupIDPtr.Clear();
    m_ActuatorIDPtr.Clear();
}

// Replaces the station's control valve. False means the balancing type does not allow it; true is
// given even when no valve could be created.
bool CDS_HmHubStation::SetCvMode(int cvMode, int ctrlType, CData* pConnection, CData* pVersion, CData* pPN)
{
    if (m_BalTypeIDPtr.ID == kBalBvc)
        return false;
    // Removed before the new mode is looked at, so changing between two modes with a valve also
    // starts from a fresh one without product or filters.
    DeleteCv();
    Store(*this, m_iCvMode, qint32(cvMode));
    if (cvMode == eCvNone) {
        StoreSchemeIDPtr(SchemeRef("DC_BV"));
        return true;
    }
    const IDPTR scheme = SchemeRef("2WD_BV1");
    StoreSchemeIDPtr(scheme);
    CreateCv(schemerole::CvLocationCode(dynamic_cast<const CDB_CircuitScheme*>(scheme.MP)));
    CCv* cv = GetpCV();
    if (!cv)
        return true;
    // Only the range mode works with catalogue valves here, and so only that mode takes the
    // connection, version and pressure class filters.
    cv->SetKelCv(cvMode == eCvRange);
    cv->SetCtrlType(ctrlType);
    // A new valve has no product yet to take the levels above a choice from.
    if (cvMode == eCvRange)
        cv->SetUserChoices(pConnection, pVersion, pPN);
    return true;
}

void CDS_HmHubStation::SetSupplyValveID(const QString& ID)
{
    if (ID == m_SupplyValveIDPtr.ID || ID.size() > kBinIDCapacity)
        return;
    m_SupplyValveIDPtr = UnresolvedRef(ID);
    if (HasSvAt(eSVsupply, false)) {
        const auto* valve = dynamic_cast<const CDB_HubStaValv*>(GetSupplyValveIDPtr().MP);
        if (!valve)
            return;
        TakeSvProduct(GetpSupplySV(), valve->GetValveIDPtr());
    }
    MarkModified();
}

void CDS_HmHubStation::SetSupplyValveIDPtr(const IDPTR& ref)
{
    m_SupplyValveIDPtr = ref;
    const auto* valve = dynamic_cast<const CDB_HubStaValv*>(CatalogueRef(ref).MP);
    // Unlike the hub's, this one leaves the shut-off valve's product alone when the reference
    // leads to no valve.
    if (valve && HasSvAt(eSVsupply, false))
        TakeSvProduct(GetpSupplySV(), valve->GetValveIDPtr());
}

// Works like the hub's: store the ID, pass the product on, then pair the supply valve. Here the
// product goes into the primary valve if there is one.
void CDS_HmHubStation::SetReturnValveID(const QString& ID)
{
    if (ID.size() > kBinIDCapacity)
        return;
    m_ReturnValveIDPtr = UnresolvedRef(ID);
    MarkModified();
    if (ID.isEmpty())
        return;
    const IDPTR R = GetReturnValveIDPtr();
    const auto* valve = dynamic_cast<const CDB_HubStaValv*>(R.MP);
    if (!valve)
        return;
    const IDPTR product = valve->GetValveIDPtr();
    // The product is set only when it differs, so a call that started from the primary valve's own
    // product does not set it again.
    if (CBV* bv = GetpBv(); bv && bv->GetIDPtr().MP != product.MP)
        bv->SetIDPtr(product);
    CTable* links = CatalogueTable("STASUPRET_TAB");
    if (!links || !R.PP)
        return;
    for (const CDB_HubSupRetLnk* link : Children<CDB_HubSupRetLnk>(links)) {
        // The link needs only to name the return valve's family. The supply valve is then the
        // first of kind 1 with the same size, so a DN25 return valve gets the first DN25 supply
        // valve in its table.
        if (link->m_Text2 != valve->m_Text1)
            continue;
        for (CDB_HubStaValv* v : Children<CDB_HubStaValv>(R.PP)) {
            if (v->m_iKind == 1 && v->m_Text2 == valve->m_Text2) {
                SetSupplyValveIDPtr(v->GetIDPtr());
                break;
            }
        }
    }
}

void CDS_HmHubStation::SetActuatorID(const QString& ID)
{
    // An overlong ID keeps the old actuator, while an empty one removes it.
    if (ID.size() > kBinIDCapacity)
        return;
    m_ActuatorIDPtr.Clear();
    if (ID.isEmpty())
        return;
    m_ActuatorIDPtr = UnresolvedRef(ID);
    MarkModified();
}

// The installed hook may name the type for this station; without a hook, an object or an ID it is
// the plain balancing valve type.
QString CDS_HmHubStation::DefaultBalTypeID(CDS_HydroMod* station)
{
    const CData* type = HubListDefaultObject(station, kBalTypeListKind);
    return type && !type->GetID().isEmpty() ? type->GetID() : kBalBv;
}

IDPTR CDS_HmHubStation::FindHubStaValv(int kind, const IDPTR& product)
{
    return FindValve<CDB_HubStaValv>("HUBSTAVALV_TAB", kind, product);
}

void CDS_HmHubStation::OnHubValveProduct(int location, const IDPTR& product)
{
    // The control valve's product counts only for the type whose control valve also balances; for
    // the other types just the primary valve leads. Calls made while SetReturnValveID is at work
    // are ignored.
    if (m_bFollowing || !(location == eBVprim || (location == eCV && m_BalTypeIDPtr.ID == kBalBvc)))
        return;
    const IDPTR valve = FindHubStaValv(2, product);
    if (valve.IsEmpty() || valve.ID == m_ReturnValveIDPtr.ID)
        return;
    m_bFollowing = true;
    SetReturnValveID(valve.ID);
    m_bFollowing = false;
}

// The station counterpart of the hub's list. The primary valve is a return valve here in every
// case, so only kind 2 and the link's m_Text2 are looked at.
bool CDS_HmHubStation::GetOwnBvProducts(int location, std::vector<CDB_KelProduct*>& products) const
{
    if (location != eBVprim)
        return false;
    CTable* links = CatalogueTable("STASUPRET_TAB");
    CTable* valves = CatalogueTable("HUBSTAVALV_TAB");
    if (!links || !valves)
        return false;
    const size_t before = products.size();
    for (const CDB_HubSupRetLnk* link : Children<CDB_HubSupRetLnk>(links)) {
        if (link->GetRefID() != m_BalTypeIDPtr.ID)
            continue;
        for (const CDB_HubStaValv* valve : Children<CDB_HubStaValv>(valves)) {
            auto* product = dynamic_cast<CDB_KelProduct*>(valve->GetValveIDPtr().MP);
            if (valve->m_iKind != 2 || valve->m_Text1 != link->m_Text2 || !product || !product->IsSelectable(1))
                continue;
            if (std::find(products.begin(), products.end(), product) == products.end())
                products.push_back(product);
        }
    }
    return products.size() > before;
}

void CDS_HmHubStation::OnHubCvCtrlType()
{
    // A return valve found for the former control type may not fit the new one. The empty ID
    // clears only the reference; product and supply valve stay.
    if (!m_ReturnValveIDPtr.IsEmpty())
        SetReturnValveID(QString());
}

IDPTR CDS_HmHubStation::GetKordelValveIDPtr() const
{
    const auto* valve = dynamic_cast<const CDB_HubStaValv*>(GetReturnValveIDPtr().MP);
    return valve ? valve->GetValveIDPtr() : _NULL_IDPTR;
}

void CDS_HmHubStation::SizeForHead(double head, bool final, bool primary)
{
    // A control valve that cannot be preset takes its own share of the head first.
    if (head != 0.0 && !HasDpC() && HasCv(false) && GetpCV() && !GetpCV()->IsPresettable())
        head -= GetpCV()->GetDp();
    CDS_HydroMod::SizeForHead(head, final, primary);
}

double CDS_HmHubStation::GetDefaultDpCircuit() const { return GetDpCircuit(true); }

// A plugged station has no circuit drop. The argument is ignored and the base class is asked with
// false, so the default and the minimum give the same figure.
double CDS_HmHubStation::GetDpCircuit(bool minimum) const
{
    (void)minimum;
    return m_bPlug ? 0.0 : CDS_HydroMod::GetDpCircuit(false);
}

const CWaterChar* CDS_HmHubStation::GetpWC()
{
    // The station takes its fluid from the module that owns it, so a hub working with selection
    // data passes that fluid on. The test against this keeps the call from going round in a
    // circle.
    if (auto* hub = dynamic_cast<CDS_HydroMod*>(GetOwnerTable()); hub && hub != this)
        return hub->GetpWC();
    return CDS_HydroMod::GetpWC();
}

QString CDS_HmHubStation::GetCvModeText(int cvMode, bool shortForm)
{
    int id = 0;
    switch (cvMode) {
    case eCvNone:
        id = 22692;
        break;
    case eCvKv: {
        const CUnitDatabase* units = GetUnitDB();
        // The coefficient's name depends on the unit in use: index 0, or no unit database, takes
        // the texts 22693 and 22707, another unit 22729 and 22730.
        const bool kv = !units || units->GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0;
        id = kv ? (shortForm ? 22693 : 22707) : (shortForm ? 22729 : 22730);
        break;
    }
    case eCvRange:
        id = shortForm ? 22694 : 22708;
        break;
    // An unknown mode gives an empty text rather than a wrong label.
    default:
        return QString();
    }
    return AppServices().LoadLocalizedString(id);
}

void CDS_HmHubStation::CopyStationTo(CDS_HmHubStation* pTarget, bool unused1, bool unused2, int option) const
{
    (void)unused1, (void)unused2;
    if (!pTarget)
        return;
    CDS_HmHubStation& t = *pTarget;
    // Done before CopyTo, so that the target has, or lacks, a control valve as the source does
    // when the components are copied.
    if (t.m_iCvMode != m_iCvMode)
        t.SetCvMode(m_iCvMode, GetCvCtrlType());
    CopyTo(pTarget, false, false, option, true);
    // Only the type's ID is taken over; SetBalType would delete and rebuild the components just
    // copied.
    t.SetBalTypeIDPtr(m_BalTypeIDPtr.ID);
    t.SetSupplyValveID(m_SupplyValveIDPtr.ID);
    // After the supply valve on purpose: the pairing done for the return valve may replace the
    // supply valve.
    t.SetReturnValveID(m_ReturnValveIDPtr.ID);
    t.SetActuatorID(m_ActuatorIDPtr.ID);
    t.SetPlug(m_bPlug);
}

// Brings older actuator IDs to the form in use. The two full names are replaced first, and their
// results pass the rules below unchanged.
QString CDS_HmHubStation::ConvertActuatorID(const QString& ID)
{
    QString id = ID;
    if (id == QLatin1String("EHR100_NC"))
        id = QStringLiteral("EHR-NC-24-2");
    else if (id == QLatin1String("EHR100_NO"))
        id = QStringLiteral("EHR-NO-24-2");
    if (id.isEmpty())
        return id;
    qsizetype at = -1;
    // Everything from the match on is replaced: X-NC-230-5 and X-NC-24-5 both become X-NC-24-2.
    // The last rule only drops what follows the -2, so X-24-2-5 becomes X-24-2. The order matters,
    // as the first rule that fits ends the search.
    if ((at = id.indexOf(QLatin1String("-24-5"))) >= 0 || (at = id.indexOf(QLatin1String("-230-"))) >= 0)
        id = id.left(at) + QStringLiteral("-24-2");
    else if ((at = id.indexOf(QLatin1String("-2-"))) >= 0)
        id = id.left(at) + QStringLiteral("-2");
    return id.left(kBinIDCapacity);
}

QString CDS_HmHubStation::ConvertActrGroupID(const QString& ID)
{
    if (!ID.contains(QLatin1String("ACTGR_EHR")))
        return ID;
    // The first six characters are kept and HUB_ is put in after them: ACTGR_EHR1 becomes
    // ACTGR_HUB_EHR1. The result no longer contains ACTGR_EHR, so converting it again changes
    // nothing.
    return (ID.left(6) + QStringLiteral("HUB_") + ID.mid(6)).left(kBinIDCapacity);
}

void CDS_HmHubStation::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_HydroMod::Write(out);
    // One byte is stored for the mode, so its values must stay within 0 to 255 to come back
    // unchanged.
    out.WriteU8(quint8(m_iCvMode & 0xFF));
    for (const IDPTR* ref : {&m_BalTypeIDPtr, &m_SupplyValveIDPtr, &m_ReturnValveIDPtr, &m_ActrGroupIDPtr, &m_ActuatorIDPtr})
        WriteBinString(out, ref->ID);
    out.WriteU8(m_bPlug ? 1 : 0);
}

bool CDS_HmHubStation::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    if (!CDS_HydroMod::Read(in))
        return false;
    // Read into locals and assigned together at the end, as for the hub.
    quint8 cvMode = 0, plug = 0;
    IDPTR balType, supply, ret, group, actuator;
    if (!in.ReadU8(cvMode) || !ReadRef(in, balType) || !ReadRef(in, supply) || !ReadRef(in, ret)
        || !ReadRef(in, group) || !ReadRef(in, actuator))
        return false;
    // Version 1 has no plug byte; the local then stays 0 and the station is read as not plugged.
    if (version >= 2 && !in.ReadU8(plug))
        return false;
    m_iCvMode = cvMode;
    m_BalTypeIDPtr = balType;
    m_SupplyValveIDPtr = supply;
    m_ReturnValveIDPtr = ret;
    m_ActrGroupIDPtr = group;
    m_ActuatorIDPtr = actuator;
    m_bPlug = plug != 0;
    // IDs are converted on each load, whatever the version, because the converted form passes
    // through unchanged. The new ID may name another object, so the reference is built afresh
    // instead of only changing its text.
    if (!m_ActuatorIDPtr.IsEmpty())
        m_ActuatorIDPtr = UnresolvedRef(ConvertActuatorID(m_ActuatorIDPtr.ID));
    if (!m_ActrGroupIDPtr.IsEmpty())
        m_ActrGroupIDPtr = UnresolvedRef(ConvertActrGroupID(m_ActrGroupIDPtr.ID));
    return true;
}
