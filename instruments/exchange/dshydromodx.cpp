// The instrument module record: construction, its sub-records, the compare-and-mark setters,
// the copies and the fluid.

#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/exchangeutil.h"

#include "catalogue/circuitscheme.h"
#include "core/database.h"
#include "network/hmxpipe.h"

#include <algorithm>

// Holds one instrument module's data, copies it to other modules and works out its fluid at a
// location. A change in a sub-record travels through its back pointer to the module, which marks
// the database, so unchanged values cause no mark. Products and the scheme are looked up by ID in
// the catalogue database, the fluid in the module's own. A tree copy fills one module, optionally
// resets its measurements, then creates and fills its children. The fluid comes from the module's
// reference, set to a measured temperature or to a supply temperature found by walking up the
// owner modules.
TV_IMPLEMENT_CLASS(CDS_HydroModX)

namespace {
// Valves exist at locations 1 to 3 only; measurement records also accept 0 and check their own
// range.
bool ValidLocation(int location) { return location >= 1 && location <= 3; }
} // namespace

// ---- CMeasData

void CDS_HydroModX::CMeasData::Clear()
{
    // Assigning a fresh record resets m_Loc to 0 as well, the temperatures to 0 and the reference
    // index to -1. Nothing is marked here.
    CDS_HydroModX* owner = m_pOwner;
    *this = CMeasData(owner);
}

bool CDS_HydroModX::CMeasData::operator==(const CMeasData& o) const
{
    // m_pOwner is left out on purpose: records of two modules with the same values count as equal,
    // which CopyTo relies on to detect a change.
    return m_Loc == o.m_Loc && m_eBalanced == o.m_eBalanced && m_MeasDate == o.m_MeasDate && m_BalDate == o.m_BalDate &&
           m_QMFlags == o.m_QMFlags && m_bFlag == o.m_bFlag && std::equal(m_dT, m_dT + 4, o.m_dT) &&
           m_dMeasDp == o.m_dMeasDp && m_dMeasDpl == o.m_dMeasDpl && m_dBalMeasDp2 == o.m_dBalMeasDp2 &&
           m_dBalDistribDp == o.m_dBalDistribDp && m_dBalCircuitDp == o.m_dBalCircuitDp && m_iBalState == o.m_iBalState &&
           m_UsedDTSensor[0] == o.m_UsedDTSensor[0] && m_UsedDTSensor[1] == o.m_UsedDTSensor[1] && m_iRefTemp == o.m_iRefTemp;
}

void CDS_HydroModX::CMeasData::CopyTo(CMeasData& target) const
{
    // The assignment below overwrites the owner too, so the target's is saved and put back.
    // Without that the copy would mark the source's module from then on.
    CDS_HydroModX* owner = target.m_pOwner;
    // Compared before the assignment, because afterwards the two would be equal.
    const bool changed = !(target == *this);
    target = *this;
    target.m_pOwner = owner;
    if (changed && owner)
        owner->Mark();
}

// ---- CBase

void CDS_HydroModX::CBase::Mark() const
{
    if (m_pOwner)
        m_pOwner->Mark();
}

IDPTR CDS_HydroModX::CBase::GetIDPtr() const
{
    if (m_ProductIDPtr.ID.isEmpty())
        return IDPTR();
    return FollowRef(m_ProductIDPtr.ID, GetCatalogueDatabase());
}

void CDS_HydroModX::CBase::SetProductID(const QString& ID)
{
    // Only the first 23 characters count: a longer ID whose first 23 match the stored one is no
    // change and causes no mark.
    if (m_ProductIDPtr.ID == ID.left(23))
        return;
    m_ProductIDPtr.SetID(ID);
    Mark();
}

void CDS_HydroModX::CBase::SetDesignQ(double q)
{
    if (StoreChanged(m_dDesignQ, q))
        Mark();
}

void CDS_HydroModX::CBase::SetDesignOpening(double v)
{
    // With 0.0 as the first argument, std::max also turns a NaN into 0, since the comparison with
    // NaN is false. Setting -5 over a stored 0 therefore changes and marks nothing.
    if (StoreChanged(m_dDesignOpening, std::max(0.0, v)))
        Mark();
}

void CDS_HydroModX::CBase::SetCurOpening(double v)
{
    if (StoreChanged(m_dCurOpening, std::max(0.0, v)))
        Mark();
}

void CDS_HydroModX::CBase::SetBlob(const char* p, qsizetype n)
{
    // An empty block is ignored, so this method can set or replace a block but not remove one.
    if (!p || n <= 0)
        return;
    QByteArray b(p, n);
    if (StoreChanged(m_Blob, b))
        Mark();
}

void CDS_HydroModX::CBase::CopyTo(CBase* pTarget) const
{
    if (!pTarget)
        return;
    // The stored fields are read directly, not through GetDesignOpening or GetCurOpening, which
    // would limit the openings to the characteristic's range and write that back to the source.
    pTarget->SetProductID(m_ProductIDPtr.ID);
    pTarget->SetDesignQ(m_dDesignQ);
    pTarget->SetDesignOpening(m_dDesignOpening);
    pTarget->SetCurOpening(m_dCurOpening);
    // The results are joined with |= and not ||, which would stop at the first change and leave
    // the remaining values uncopied.
    bool changed = StoreChanged(pTarget->m_dMeasDpV, m_dMeasDpV);
    changed |= StoreChanged(pTarget->m_iMeasDateV, m_iMeasDateV);
    changed |= StoreChanged(pTarget->m_dBalOpening1, m_dBalOpening1);
    changed |= StoreChanged(pTarget->m_dBalMeasDp1, m_dBalMeasDp1);
    changed |= StoreChanged(pTarget->m_dBalOpeningResult, m_dBalOpeningResult);
    changed |= StoreChanged(pTarget->m_dBalValue, m_dBalValue);
    changed |= StoreChanged(pTarget->m_iBalParam, m_iBalParam);
    if (changed)
        pTarget->Mark();
    // Without a block in the source, the target keeps its own. The module's CopyTo avoids such
    // leftovers by copying onto newly made valves.
    if (!m_Blob.isEmpty())
        pTarget->SetBlob(m_Blob.constData(), m_Blob.size());
}

void CDS_HydroModX::CBV::CopyTo(CBase* pTarget) const
{
    CBase::CopyTo(pTarget);
    // A target of another valve class gets the base values only; a null target fails the cast, and
    // the base copy has already returned for it.
    if (auto* t = dynamic_cast<CBV*>(pTarget)) {
        bool changed = StoreChanged(t->m_dKv, m_dKv);
        changed |= StoreChanged(t->m_Mode, m_Mode);
        changed |= StoreChanged(t->m_Loc, m_Loc);
        if (changed)
            t->Mark();
    }
}

void CDS_HydroModX::CBV::SetKv(double kv, int mode)
{
    // An equal Kv leaves the mode alone too: with Kv 2.5 stored in mode eCatalogue, SetKv(2.5,
    // eKv) does nothing. Use SetMode to change the mode by itself.
    if (m_dKv == kv)
        return;
    m_dKv = kv;
    m_Mode = mode;
    Mark();
}

void CDS_HydroModX::CBV::SetMode(int mode)
{
    if (StoreChanged(m_Mode, qint32(mode)))
        Mark();
}

void CDS_HydroModX::CBV::SetIDAndOwner(const QString& ID, bool kvMode)
{
    // Product and mode are compared and marked separately. The mode becomes eKv or eCatalogue, so
    // a valve in mode eForeign leaves that mode here.
    SetProductID(ID);
    SetMode(kvMode ? eKv : eCatalogue);
}

void CDS_HydroModX::CDpC::CopyTo(CBase* pTarget) const
{
    CBase::CopyTo(pTarget);
    if (auto* t = dynamic_cast<CDpC*>(pTarget)) {
        bool changed = StoreChanged(t->m_iDpCParam1, m_iDpCParam1);
        changed |= StoreChanged(t->m_iDpCParam2, m_iDpCParam2);
        if (changed)
            t->Mark();
    }
}

void CDS_HydroModX::CCv::CopyTo(CBase* pTarget) const
{
    CBase::CopyTo(pTarget);
    if (auto* t = dynamic_cast<CCv*>(pTarget)) {
        if (StoreChanged(t->m_iCvParam, m_iCvParam))
            t->Mark();
    }
}

// ---- The module

CDS_HydroModX::CDS_HydroModX(CDataBase* pDB, const QString& ID) : CTable(pDB, ID)
{
    // Emplaced directly and not through GetOrCreateMeasData, which would mark the database as
    // modified just because a module was constructed.
    CMeasData& first = m_mapMeasData.emplace(1, CMeasData(this)).first->second;
    first.m_Loc = 1;
    for (double& t : first.m_dT)
        t = kNoTemp;
    // -1 means no sensor chosen; the member default 0 would be a valid temperature index.
    first.m_UsedDTSensor[0] = first.m_UsedDTSensor[1] = -1;
}

// Defaulted here and not in the class, so that the owned pipes and terminal unit are destroyed
// where their types are complete.
CDS_HydroModX::~CDS_HydroModX() = default;

void CDS_HydroModX::Mark()
{
    // The mark is on the whole database, not on this record; a module without a database changes
    // silently.
    if (GetDB())
        GetDB()->Modified();
}

void CDS_HydroModX::MarkModified() { Mark(); }

CDS_HydroModX::CMeasData* CDS_HydroModX::GetMeasData(int location)
{
    auto it = m_mapMeasData.find(location);
    // Map nodes do not move, so the pointer stays valid while other locations are added or
    // removed, until this record itself is erased.
    return it == m_mapMeasData.end() ? nullptr : &it->second;
}

const CDS_HydroModX::CMeasData* CDS_HydroModX::GetMeasData(int location) const
{
    auto it = m_mapMeasData.find(location);
    return it == m_mapMeasData.end() ? nullptr : &it->second;
}

CDS_HydroModX::CMeasData* CDS_HydroModX::GetOrCreateMeasData(int location)
{
    if (CMeasData* m = GetMeasData(location))
        return m;
    // The range limits creation only; a record already in the map was returned above whatever its
    // location.
    if (location < 0 || location > 3)
        return nullptr;
    CMeasData& m = m_mapMeasData.emplace(location, CMeasData(this)).first->second;
    m.m_Loc = location;
    Mark();
    return &m;
}

bool CDS_HydroModX::RemoveMeasData(int location)
{
    if (!m_mapMeasData.erase(location))
        return false;
    Mark();
    return true;
}

CDS_HydroModX::CBV* CDS_HydroModX::GetValve(int location)
{
    auto it = m_mapValves.find(location);
    return it == m_mapValves.end() ? nullptr : it->second.get();
}

const CDS_HydroModX::CBV* CDS_HydroModX::GetValve(int location) const
{
    auto it = m_mapValves.find(location);
    return it == m_mapValves.end() ? nullptr : it->second.get();
}

CDS_HydroModX::CBV* CDS_HydroModX::GetOrCreateValve(int location, int mode)
{
    // An existing valve is returned with its mode unchanged; the argument serves new valves only.
    // CopyTo passes 0 and lets CBV::CopyTo store the real mode.
    if (CBV* v = GetValve(location))
        return v;
    // Must come before the map's operator[], which would insert an empty slot for a refused
    // location.
    if (!ValidLocation(location))
        return nullptr;
    auto& slot = m_mapValves[location];
    slot = std::make_unique<CBV>(this, location, mode);
    Mark();
    return slot.get();
}

bool CDS_HydroModX::RemoveValve(int location)
{
    if (!m_mapValves.erase(location))
        return false;
    Mark();
    return true;
}

CDS_HydroModX::CDpC* CDS_HydroModX::GetOrCreateDpC(int param1)
{
    // param1 matters only on creation; an existing controller keeps its own value.
    if (!m_pDpC) {
        m_pDpC = std::make_unique<CDpC>(this, param1);
        Mark();
    }
    return m_pDpC.get();
}

void CDS_HydroModX::RemoveDpC()
{
    if (m_pDpC) {
        m_pDpC.reset();
        Mark();
    }
}

CDS_HydroModX::CCv* CDS_HydroModX::GetOrCreateCv(int param)
{
    if (!m_pCv) {
        m_pCv = std::make_unique<CCv>(this, param);
        Mark();
    }
    return m_pCv.get();
}

void CDS_HydroModX::RemoveCv()
{
    if (m_pCv) {
        m_pCv.reset();
        Mark();
    }
}

CDS_HydroModX::CShutoffValve* CDS_HydroModX::GetShutoffValve(int index) const
{
    return index == 0 || index == 1 ? m_pShutoffValve[index].get() : nullptr;
}

void CDS_HydroModX::HasHiddenOrDeletedProducts(bool& hidden, bool& deleted) const
{
    const CBase* valves[] = {GetDpC(), GetCv(), GetValve(1), GetValve(2), GetValve(3), GetShutoffValve(0),
                             GetShutoffValve(1)};
    // The flags are only ever raised, so the caller sets them to false first and may collect over
    // several modules. An absent valve or a product that is not found changes neither.
    for (const CBase* v : valves) {
        const CData* product = v ? v->GetIDPtr().MP : nullptr;
        if (!product)
            continue;
        hidden = hidden || product->IsHidden();
        deleted = deleted || product->IsDeleted();
    }
}

CDS_HydroModX::CShutoffValve* CDS_HydroModX::GetOrCreateShutoffValve(int index)
{
    if (index != 0 && index != 1)
        return nullptr;
    if (!m_pShutoffValve[index]) {
        m_pShutoffValve[index] = std::make_unique<CShutoffValve>(this);
        Mark();
    }
    return m_pShutoffValve[index].get();
}

void CDS_HydroModX::RemoveShutoffValve(int index)
{
    if ((index == 0 || index == 1) && m_pShutoffValve[index]) {
        m_pShutoffValve[index].reset();
        Mark();
    }
}

CHMXPipe* CDS_HydroModX::GetPipe(int index) { return index >= 0 && index < 4 ? m_pPipe[index].get() : nullptr; }
CHMXPipe* CDS_HydroModX::GetPipe(int index) const { return index >= 0 && index < 4 ? m_pPipe[index].get() : nullptr; }

CHMXPipe* CDS_HydroModX::GetOrCreatePipe(int index)
{
    if (index < 0 || index >= 4)
        return nullptr;
    if (!m_pPipe[index]) {
        m_pPipe[index] = std::make_unique<CHMXPipe>(this, index);
        Mark();
    }
    return m_pPipe[index].get();
}

void CDS_HydroModX::RemovePipe(int index)
{
    if (index >= 0 && index < 4 && m_pPipe[index]) {
        m_pPipe[index].reset();
        Mark();
    }
}

CHMXTU* CDS_HydroModX::GetOrCreateTerminalUnit()
{
    if (!m_pTerminalUnit) {
        m_pTerminalUnit = std::make_unique<CHMXTU>(this);
        Mark();
    }
    return m_pTerminalUnit.get();
}

void CDS_HydroModX::RemoveTerminalUnit()
{
    if (m_pTerminalUnit) {
        m_pTerminalUnit.reset();
        Mark();
    }
}

// ---- Setters

void CDS_HydroModX::SetHMName(const QString& s)
{
    if (StoreChanged(m_HMName, s))
        Mark();
}

void CDS_HydroModX::SetDescription(const QString& s)
{
    if (StoreChanged(m_Description, s))
        Mark();
}

void CDS_HydroModX::SetPos(int pos)
{
    if (StoreChanged(m_Pos, qint32(pos)))
        Mark();
}

void CDS_HydroModX::SetSourceHMID(const QString& ID)
{
    // Cut to 23 characters before both comparing and storing, so setting the same long ID twice
    // marks once.
    if (StoreChanged(m_SourceHMID, ID.left(23)))
        Mark();
}

void CDS_HydroModX::SetWaterCharIDPtr(const QString& ID)
{
    if (m_WaterCharIDPtr.ID == ID.left(23))
        return;
    m_WaterCharIDPtr.SetID(ID);
    Mark();
}

void CDS_HydroModX::SetModule(bool b)
{
    if (StoreChanged(m_bModule, quint8(b ? 1 : 0)))
        Mark();
}

void CDS_HydroModX::SetCirIndex(bool b)
{
    if (StoreChanged(m_bCirIndex, quint8(b ? 1 : 0)))
        Mark();
}

void CDS_HydroModX::SetUid(int uid)
{
    if (StoreChanged(m_uid, qint32(uid)))
        Mark();
}

IDPTR CDS_HydroModX::GetSchemeIDPtr() const
{
    if (m_SchemeIDPtr.ID.isEmpty())
        return IDPTR();
    return FollowRef(m_SchemeIDPtr.ID, GetCatalogueDatabase());
}

const CDB_CircuitScheme* CDS_HydroModX::GetScheme() const
{
    // Null when there is no scheme ID, when it is not found or when it names an object of another
    // class; GetSchemeCateg and IsInjection pass this on as null and false.
    return dynamic_cast<const CDB_CircuitScheme*>(GetSchemeIDPtr().MP);
}

const CDB_CircSchemeCateg* CDS_HydroModX::GetSchemeCateg() const
{
    const CDB_CircuitScheme* s = GetScheme();
    return s ? s->GetSchemeCateg() : nullptr;
}

bool CDS_HydroModX::IsInjection() const
{
    const CDB_CircSchemeCateg* c = GetSchemeCateg();
    return c && c->m_bFlag;
}

IDPTR CDS_HydroModX::GetWaterCharIDPtr() const
{
    if (m_WaterCharIDPtr.ID.isEmpty() || !GetDB())
        return IDPTR();
    // Looked up in the module's own database, unlike products and the scheme, which come from the
    // catalogue.
    return FollowRef(m_WaterCharIDPtr.ID, GetDB());
}

CDS_HydroModX* CDS_HydroModX::OwnerModule() const { return dynamic_cast<CDS_HydroModX*>(GetOwnerTable()); }

int CDS_HydroModX::GetFirstChildReturnType()
{
    // Children of other classes are skipped. 0 is the answer both without a module child and when
    // the first one's return type is 0.
    for (IDPTR c = GetFirst(); c.MP; c = GetNext()) {
        if (auto* m = dynamic_cast<CDS_HydroModX*>(c.MP))
            return m->m_ReturnType;
    }
    return 0;
}

void CDS_HydroModX::SetSecondaryTemps(double supply, double ret)
{
    m_dTsSec = supply;
    m_dTrSec = ret;
}

bool CDS_HydroModX::GetSecondaryTemps(double& supply, double& ret) const
{
    // Outside an injection circuit the two outputs stay as the caller left them.
    if (!IsInjection())
        return false;
    supply = m_dTsSec;
    ret = m_dTrSec;
    return true;
}

// ---- Copies

void CDS_HydroModX::CopyTo(CData* pTargetData) const
{
    auto* t = dynamic_cast<CDS_HydroModX*>(pTargetData);
    // A copy onto itself has to stop here: step 2 would delete the very valves and measurements
    // that the later steps read.
    if (!t || t == this)
        return;
    // 1. Identity with compare-and-mark, the design values assigned; the index flag stays.
    t->SetHMName(m_HMName);
    t->SetDescription(m_Description);
    t->SetPos(m_Pos);
    t->SetWaterCharIDPtr(m_WaterCharIDPtr.ID);
    t->SetSourceHMID(m_SourceHMID);
    t->SetUid(m_uid);
    t->SetModule(m_bModule != 0);
    // Both values are stored, whichever changed.
    const bool reservedChanged = StoreChanged(t->m_sReserved16, m_sReserved16);
    if (StoreChanged(t->m_dValvMinDp, m_dValvMinDp) || reservedChanged)
        t->Mark();
    t->m_SchemeIDPtr.SetID(m_SchemeIDPtr.ID);
    t->m_ReturnType = m_ReturnType;
    t->m_ucExportFlags = m_ucExportFlags;
    t->m_dDesignQ = m_dDesignQ;
    t->m_dQSec = m_dQSec;
    t->m_dTsSec = m_dTsSec;
    t->m_dTrSec = m_dTrSec;
    t->m_strQMID = m_strQMID;
    // 2. The target's valves and measurements go.
    for (int loc = 1; loc <= 3; ++loc) {
        // Removing first ensures that a valve the source lacks does not survive in the target.
        // Pointers to the target's old valves and measurements are invalid from here on.
        t->RemoveValve(loc);
        t->RemoveMeasData(loc);
    }
    t->RemoveDpC();
    t->RemoveCv();
    t->RemoveShutoffValve(0);
    t->RemoveShutoffValve(1);
    // 3., 4. The valves anew.
    for (const auto& [loc, v] : m_mapValves)
        v->CopyTo(t->GetOrCreateValve(loc, 0));
    if (m_pDpC)
        m_pDpC->CopyTo(t->GetOrCreateDpC(m_pDpC->m_iDpCParam1));
    if (m_pCv)
        m_pCv->CopyTo(t->GetOrCreateCv(m_pCv->m_iCvParam));
    for (int i = 0; i < 2; ++i) {
        if (m_pShutoffValve[i])
            m_pShutoffValve[i]->CopyTo(t->GetOrCreateShutoffValve(i));
    }
    // 5. Pipes and terminal unit this one has; the target's others stay.
    for (int i = 0; i < 4; ++i) {
        if (m_pPipe[i])
            m_pPipe[i]->CopyTo(t->GetOrCreatePipe(i));
    }
    if (m_pTerminalUnit)
        m_pTerminalUnit->CopyTo(t->GetOrCreateTerminalUnit());
    // 6. The measurements.
    for (const auto& [loc, m] : m_mapMeasData) {
        // Values are copied with the source's location, while the record keeps the target module
        // as its owner. A location that cannot be created is skipped.
        if (CMeasData* target = t->GetOrCreateMeasData(loc))
            m.CopyTo(*target);
    }
}

namespace {
bool CopyTreeWalk(const CDS_HydroModX* pSource, CDS_HydroModX* pTarget, bool reset, std::vector<const CDS_HydroModX*>& seen)
{
    // Checked before anything is copied, so a cycle ends the recursion. A record reached by two
    // paths ends it as well, even without a cycle.
    if (std::find(seen.begin(), seen.end(), pSource) != seen.end())
        return false;
    seen.push_back(pSource);
    pSource->CopyTo(pTarget);
    // Must follow CopyTo, which would otherwise bring the source's measurements back.
    if (reset)
        pTarget->ResetMeasurements();
    CDataBase* db = pSource->GetDB();
    // New children are made in the source's database; without one, only this record is copied and
    // the result is still true.
    if (!db)
        return true;
    // The children are gathered before the first Insert. When source and target are the same
    // module, looping over the live index could run on into the copies just added.
    std::vector<const CDS_HydroModX*> children;
    const CDataIndex& index = pSource->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        if (auto* c = dynamic_cast<const CDS_HydroModX*>(index.At(i)))
            children.push_back(c);
    }
    for (const CDS_HydroModX* c : children) {
        IDPTR made;
        if (!db->CreateObject(made, CDS_HydroModX::StaticClassName()))
            return false;
        pTarget->Insert(made, true);
        // The static cast relies on CreateObject having been given this class's name just above.
        if (!CopyTreeWalk(c, static_cast<CDS_HydroModX*>(made.MP), reset, seen))
            return false;
    }
    return true;
}
} // namespace

// The target must not lie below this module: copies inserted there would become children to copy
// in turn. On false, what was copied up to that point stays in the target, including a child
// already inserted but not filled.
bool CDS_HydroModX::CopyTree(CDS_HydroModX* pTarget, bool reset) const
{
    if (!pTarget)
        return false;
    std::vector<const CDS_HydroModX*> seen;
    return CopyTreeWalk(this, pTarget, reset, seen);
}

void CDS_HydroModX::ResetMeasurements()
{
    m_bCirIndex = 0;
    if (!m_SourceHMID.isEmpty()) {
        m_SourceHMID.clear();
        Mark();
    }
    m_uid = 0;
    m_bAllBalanced = m_bNotMeasurable = 0;
    m_sReserved16 = 0;
    m_dValvMinDp = kDefaultValvMinDp;
    // The records stay in the map and only their contents are reset, so pointers to them remain
    // valid.
    for (auto& [loc, m] : m_mapMeasData) {
        m.Clear();
        (void)loc;
    }
    m_strQMID.clear();
    // Runs after the loop and so works on records that are already cleared.
    ResetMeasurement(true, 1);
    ResetMeasurement(true, 2);
}

// ---- Fluid

double CDS_HydroModX::GetSupplyTemperature() const
{
    auto* fluid = dynamic_cast<const CDS_WaterCharacteristic*>(GetWaterCharIDPtr().MP);
    // The module's own fluid temperature is only the fallback. With a fluid at 80 degrees under an
    // injection circuit whose secondary supply is 45, the result is 45.
    const double own = fluid ? fluid->GetpWC()->GetTemp() : kNoTemp;
    // The first injection circuit above gives its secondary supply; a cycle ends the walk.
    std::vector<const CDS_HydroModX*> seen{this};
    // Starts at the owner: this module's own injection flag plays no part. Coming back to a module
    // already visited gives kNoTemp, even when the own fluid is known.
    for (const CDS_HydroModX* up = OwnerModule(); up; up = up->OwnerModule()) {
        if (std::find(seen.begin(), seen.end(), up) != seen.end())
            return kNoTemp;
        seen.push_back(up);
        if (up->IsInjection())
            return up->m_dTsSec;
    }
    return own;
}

std::optional<CWaterChar> CDS_HydroModX::GetWaterCharAt(int location) const
{
    auto* fluid = dynamic_cast<const CDS_WaterCharacteristic*>(GetWaterCharIDPtr().MP);
    if (!fluid)
        return std::nullopt;
    CWaterChar wc;
    // Works on a copy, because UpdateFluidProps below would otherwise alter the fluid record
    // itself, which other modules may refer to.
    wc.Copy(*fluid->GetpWC());
    double t = kNoTemp;
    const CMeasData* m = GetMeasData(location);
    // Only a measured temperature (0..2) is used; 3, -1 and anything a file held otherwise
    // stand for the supply temperature.
    if (m && m->m_iRefTemp >= 0 && m->m_iRefTemp <= 2)
        t = m->m_dT[m->m_iRefTemp];
    else
        t = GetSupplyTemperature();
    // If a condition fails, the fluid is returned with the properties it has stored. A chosen but
    // unknown measured temperature (kNoTemp) ends here too and is not replaced by the supply
    // temperature.
    if (t > kNoTemp && t > wc.GetTfreez() && wc.GetAdditChar())
        wc.UpdateFluidProps(t, wc.GetPcWeight());
    return wc;
}

const CWaterChar* CDS_HydroModX::GetWaterChar(int location) const
{
    // Locations outside 0..3 share slot 0, but the fluid is still worked out for the location
    // asked for: 7 normally has no record and so gets the supply temperature.
    const int slot = location >= 0 && location <= 3 ? location : 0;
    std::optional<CWaterChar> wc = GetWaterCharAt(location);
    if (!wc)
        return nullptr;
    // The pointer refers to this module's cache: the next call for the same slot overwrites its
    // contents, while results for two different locations 0..3 can be held side by side. Copy the
    // value to keep it longer. The cache is written in a const method, so concurrent calls on one
    // module need a lock.
    m_FluidCache[slot].Copy(*wc);
    return &m_FluidCache[slot];
}
