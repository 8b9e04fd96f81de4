/*
 * Models one node of a hydraulic network tree, which owns the pipes, valves, pump, terminal unit
 * and measurements of a circuit or module. The circuit scheme, looked up in the catalogue by ID,
 * decides which pipes and parts a node gets, so the scheme has to be in place before parts are
 * created. The parts are raw pointers owned here: creating fills only an empty slot, deleting
 * nulls it, and null therefore means that the part is absent. Flow set on the node is passed down
 * to parts, while tree walks go through the owner table and the position number. Loading, copying
 * and conversion rebuild a node mostly through the same creating methods, and the binary record
 * has one versioned field order for writing and reading.
 */
#include "network/module/hydromod.h"

#include "network/module/fastcast.h"

#include "catalogue/circuitscheme.h"
#include "core/anchorpt.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/valves.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/sizinghelpers.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <algorithm>
#include <memory>

TV_IMPLEMENT_CLASS(CDS_HydroMod)

const char* LocationName(int location)
{
    // The names repeat the enumerator spellings. A combination of location bits that has no case
    // of its own gives an empty text.
    switch (location) {
    case eNone: return "eNone";
    case ePipePrim: return "ePipePrim";
    case ePipeSec: return "ePipeSec";
    case ePipeDistS: return "ePipeDistS";
    case eBVprim: return "eBVprim";
    case eBVbyp: return "eBVbyp";
    case eBVsec: return "eBVsec";
    case eDpC: return "eDpC";
    case eCV: return "eCV";
    case eSVsupply: return "eSVsupply";
    case eSVreturn: return "eSVreturn";
    case ePipeDistR: return "ePipeDistR";
    case eALL: return "eALL";
    default: return "";
    }
}

namespace {
// Answers null when no catalogue is open, which SizeNumber accepts and turns into size 0.
CTable* CatalogueTable(const QString& ID)
{
    CDataBase* pDB = GetCatalogueDatabase();
    return pDB ? network_cast::FastCast<CTable>(pDB->Get(ID).MP) : nullptr;
}

// The size number of a nominal size: the integer its CDB_StringID in DN_TAB holds as first ID.
int SizeNumber(CTable* pDNTab, const QString& ID)
{
    // A missing table, a missing size and a first ID that is no number all end as 0, because toInt
    // answers 0 when it cannot convert.
    const auto* p = pDNTab ? network_cast::FastCast<const CDB_StringID>(pDNTab->Get(ID)) : nullptr;
    return p ? p->GetIDstr(0).toInt() : 0;
}

QString Flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// The array is indexed by the stored type, so its order has to follow the numeric values of the
// edt_ enumerators. A value outside 0 to 3 gives an empty text instead of a read past the array.
const char* DescrTypeName(int t)
{
    static const char* names[] = {"edt_KELDBValve", "edt_KordelSizeValve", "edt_KordelSizeInchValve", "edt_KvCv"};
    return t >= 0 && t < 4 ? names[t] : "";
}

const char* TreatmentName(int t)
{
    switch (t) {
    case 0: return "ett_None";
    case 1: return "ett_Delete";
    case 2: return "ett_Kept";
    case 3: return "ett_Added";
    case 4: return "ett_Moved";
    case 5: return "ett_Reinsert";
    case 6: return "ett_ValveModified";
    default: return "";
    }
}

// Clearing the slot matters as much as the delete: CreateIn fills only null slots, and a second
// call then does nothing.
template <class T> void DeleteAndNull(T*& p)
{
    delete p;
    p = nullptr;
}

// A flag byte, then the component's own record when there is one.
template <class T> void WriteComponent(CBinOStream& out, const T* p)
{
    // The byte is written for an absent part too, because ReadRecord takes one flag byte for each
    // slot before it decides whether a record follows.
    out.WriteU8(p ? 1 : 0);
    if (p)
        p->Write(out);
}
} // namespace

CDS_HydroMod::CDS_HydroMod(CDataBase* pDB, const QString& ID) : CHydroModBase(pDB, ID)
{
    // Set directly and not through SetWaterCharID, so building a module does not mark the database
    // as modified. OwnWC then fills the cached fluid if the ID resolves.
    m_WaterCharID = QStringLiteral("PROJ_WC");
    OwnWC();
    m_pSingularTab = CatalogueTable(QStringLiteral("SINGULAR_TAB"));
    m_pDNTab = CatalogueTable(QStringLiteral("DN_TAB"));
    // The parameter tables come from the database the module lives in, whereas the two tables
    // above come from the catalogue.
    if (pDB) {
        m_pPrjParams = network_cast::FastCast<CDS_ProjectParams>(pDB->Get(QStringLiteral("GENERAL_PARAMS")).MP);
        m_pTechParams = network_cast::FastCast<CDS_TechnicalParameter>(pDB->Get(QStringLiteral("PARAM_TECH")).MP);
    }
    // Needs m_pDNTab from above; either number is 0 when the table or the size is missing.
    m_DN50 = SizeNumber(m_pDNTab, QStringLiteral("DN_50"));
    m_DN15 = SizeNumber(m_pDNTab, QStringLiteral("DN_15"));
}

CDS_HydroMod::~CDS_HydroMod() { DeleteComponents(); }

// Serves the destructor and ReadRecord, which rebuilds the parts afterwards. The instrument valve
// is cleared directly here, while DeleteBv goes through SetKordelValveID and so marks the database
// modified.
void CDS_HydroMod::DeleteComponents()
{
    DeleteAndNull(m_pCircuitPipe);
    DeleteAndNull(m_pDistSupplyPipe);
    DeleteAndNull(m_pDistReturnPipe);
    DeleteAndNull(m_pSecondaryPipe);
    // The primary valve is the older instrument's valve; it goes with it.
    if (m_pBv)
        m_KordelValveIDPtr.Clear();
    DeleteAndNull(m_pBv);
    DeleteAndNull(m_pBvBypass);
    DeleteAndNull(m_pBvSecondary);
    DeleteAndNull(m_pSvSupply);
    DeleteAndNull(m_pSvReturn);
    DeleteAndNull(m_pDpC);
    DeleteAndNull(m_pTermUnit);
    DeleteAndNull(m_pCv);
    for (CMeasData* p : m_vecMeasData)
        delete p;
    m_vecMeasData.clear();
    DeleteAndNull(m_pPump);
}

// A module outside a database has nothing to mark, so the setters can also be used on a detached
// one.
void CDS_HydroMod::MarkModified()
{
    if (GetDB())
        GetDB()->Modified();
}

// ---------------------------------------------------------------------------------------------
// Setters: each marks the database modified only when the value changes.

namespace {
// Values are compared with ==, so doubles have to match exactly: 0.1 + 0.2 stored over 0.3 counts
// as a change, and a NaN counts as one each time. Both arguments deduce the same T, so a value of
// another type must be converted before the call.
template <class T> bool Assign(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

// The do/while wrapper makes the macro a single statement that takes its semicolon like a call.
#define TV_SETTER(member, value)                                                                   \
    do {                                                                                           \
        if (Assign(member, value))                                                                 \
            MarkModified();                                                                        \
    } while (0)

// The text is cut before it is compared, so setting the same overlong name twice marks the
// database only for the first call.
void CDS_HydroMod::SetHMName(const QString& name) { TV_SETTER(HMName, name.left(kMaxHMName)); }
void CDS_HydroMod::SetLevel(int level) { TV_SETTER(Level, qint32(level)); }
void CDS_HydroMod::SetUid(quint16 v) { TV_SETTER(uid, v); }
void CDS_HydroMod::SetPos(int pos) { TV_SETTER(Pos, qint32(pos)); }
void CDS_HydroMod::SetKordelType(const QString& text) { TV_SETTER(KordelType, text.left(kMaxKordelText)); }
void CDS_HydroMod::SetKordelSize(const QString& text) { TV_SETTER(KordelSize, text.left(kMaxKordelText)); }
void CDS_HydroMod::SetDescription(const QString& text) { TV_SETTER(Description, text); }
void CDS_HydroMod::SetRemL1(const QString& text) { TV_SETTER(RemL1, text); }
void CDS_HydroMod::SetDpd(double dp) { TV_SETTER(Dpd, dp); }
void CDS_HydroMod::SetPresetting(double v) { TV_SETTER(Presetting, v); }
void CDS_HydroMod::SetDiversityFactor(double f)
{
    // The valid range is above 0 up to and including 1, and everything else is stored as -1. So
    // 0.8 and 1.0 are kept, while 0.0, 1.2 and NaN, which fails both comparisons, become -1.
    const double stored = f > 0.0 && f <= 1.0 ? f : -1.0;
    TV_SETTER(m_dDiversityFactor, stored);
}
void CDS_HydroMod::SetVDescrType(int t) { TV_SETTER(VDescrType, qint32(t)); }
void CDS_HydroMod::SetKvCv(double kv) { TV_SETTER(KvCv, kv); }
void CDS_HydroMod::SetCirIndex(bool b) { TV_SETTER(m_bCirIndex, b); }
void CDS_HydroMod::SetHavail(double h) { TV_SETTER(m_Havail, h); }
void CDS_HydroMod::SetHPressInt(double p) { TV_SETTER(m_HPressInt, p); }
void CDS_HydroMod::SetInitialized(bool b) { TV_SETTER(m_bInitialized, b); }

void CDS_HydroMod::SetTemps(double t1, double t2)
{
    TV_SETTER(m_dTemp1, t1);
    TV_SETTER(m_dTemp2, t2);
}

#undef TV_SETTER

// Unlike the setters above, this does not mark the database modified. The complement is computed
// as an int, hence the cast back to 16 bits: clearing mask 4 in flags 7 leaves 3.
void CDS_HydroMod::SetValidityFlag(quint16 mask, bool set)
{
    if (set)
        m_ValidityFlag |= mask;
    else
        m_ValidityFlag &= quint16(~mask);
}

void CDS_HydroMod::SetWaterCharID(const QString& ID)
{
    if (Assign(m_WaterCharID, ID))
        MarkModified();
    // Dropped even when the ID is unchanged, because OwnWC looks the fluid up only while the cache
    // is null.
    m_pWC = nullptr;
    OwnWC();
}

const CWaterChar* CDS_HydroMod::OwnWC()
{
    auto lookUp = [this](const QString& ID) -> const CWaterChar* {
        const auto* wc = GetDB() ? network_cast::FastCast<const CDS_WaterCharacteristic>(GetDB()->Get(ID).MP) : nullptr;
        return wc ? wc->GetpWC() : nullptr;
    };
    // Only a fluid found under the module's own ID is cached. The fallbacks below are worked out
    // again at each call, so a fluid that appears under the ID later is still picked up.
    if (!m_pWC && !m_WaterCharID.isEmpty())
        m_pWC = lookUp(m_WaterCharID);
    // Every caller reads the fluid without a check: an ID that names nothing falls back to the
    // project's fluid, then to plain water of the module's own.
    if (m_pWC)
        return m_pWC;
    if (const CWaterChar* project = lookUp(QStringLiteral("PROJ_WC")))
        return project;
    if (!m_pOwnWC)
        m_pOwnWC = std::make_unique<CWaterChar>();
    // The defaults are set again at each fallback, not just when the object is made. The returned
    // pointer belongs to the module and must not be deleted by the caller.
    m_pOwnWC->SetDefault();
    return m_pOwnWC.get();
}

const CWaterChar* CDS_HydroMod::GetpWC()
{
    const CWaterChar* own = OwnWC();
    // An injection circuit carries the primary fluid; what lies below it carries its secondary one.
    if (CDS_HydroMod* up = sizing::InjectionCircuitAbove(this)) {
        // Without a secondary fluid on the circuit above, the module's own fluid is used, so the
        // answer is still not null.
        if (const CWaterChar* secondary = up->GetpSecondaryWC())
            return secondary;
    }
    return own;
}

void CDS_HydroMod::SetSchemeIDPtr(const IDPTR& scheme, bool createComponents)
{
    if (m_SchemeIDPtr != scheme)
        MarkModified();
    // Stored before CreatePipes runs, because the fitting on the circuit pipe and the existence of
    // a secondary pipe depend on the new scheme's category. Parts made for the former scheme stay,
    // since the calls below only fill empty slots.
    m_SchemeIDPtr = scheme;
    CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS | ePipeDistR);
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (!sch || !createComponents)
        return;
    // The pump is made wherever the scheme has an anchor for it. The primary balancing valve and
    // the differential pressure controller are made only where their anchor is not optional.
    if (sch->IsAnchorPtExist(CAnchorPt::PUMP))
        CreatePump();
    if (sch->IsAnchorPtExist(CAnchorPt::BV_P) && !sch->IsAnchorPtOptional(CAnchorPt::BV_P))
        CreateBv(eBVprim);
    if (sch->IsAnchorPtExist(CAnchorPt::DpC) && !sch->IsAnchorPtOptional(CAnchorPt::DpC))
        CreateDpC();
}

void CDS_HydroMod::SetSchemeID(const QString& ID)
{
    // An empty ID, the present ID or one the catalogue lacks leaves the scheme as it is, and
    // nothing is reported. ConvertForUpload therefore asks GetCircuitScheme afterwards whether
    // there is a usable scheme.
    if (ID.isEmpty() || ID == m_SchemeIDPtr.ID)
        return;
    const IDPTR ref = FollowRef(ID, GetCatalogueDatabase());
    if (ref.MP)
        StoreSchemeIDPtr(ref);
}

CDB_CircuitScheme* CDS_HydroMod::GetCircuitScheme() const
{
    if (m_SchemeIDPtr.IsEmpty())
        return nullptr;
    // Resolved in the current catalogue: taken as it is (the sizing asks for it at every step).
    CDataBase* pCatalogue = GetCatalogueDatabase();
    // The stored pointer is good only while it belongs to the catalogue now in use. After a change
    // of catalogue the ID is resolved anew at each call, and the result is not stored back.
    if (m_SchemeIDPtr.MP && m_SchemeIDPtr.DB == pCatalogue)
        return network_cast::FastCast<CDB_CircuitScheme>(m_SchemeIDPtr.MP);
    return network_cast::FastCast<CDB_CircuitScheme>(FollowRef(m_SchemeIDPtr.ID, pCatalogue).MP);
}

CDB_CircSchemeCateg* CDS_HydroMod::GetSchemeCateg() const
{
    const CDB_CircuitScheme* p = GetCircuitScheme();
    return p ? p->GetSchemeCateg() : nullptr;
}

// A module without scheme or category counts as no injection circuit, which makes CreatePipes use
// the elbow fitting and leave out the secondary pipe.
bool CDS_HydroMod::IsInjectionCircuit() const
{
    const CDB_CircSchemeCateg* c = GetSchemeCateg();
    return c && c->m_bFlag;
}

bool CDS_HydroMod::IsCategPDG() const
{
    const CDB_CircSchemeCateg* c = GetSchemeCateg();
    return c && c->GetID() == QStringLiteral("SCHCATEG_PDG");
}

// ReadRecord sends stored scheme IDs through here before the catalogue lookup. At most one suffix
// is removed, then the prefix is adapted: "3WDU_BV" loses the character at index 3 and becomes
// "3WD_BV". An ID with neither pattern comes back unchanged.
QString CDS_HydroMod::NormalizeSchemeID(const QString& ID)
{
    QString out = ID;
    // Each form with a leading B stands before its shorter one, otherwise the B would be left
    // behind. In "DC_BVB_KEL" the text "B_KEL" is found at index 5, and removing its 5 characters
    // leaves "DC_BV"; a search for "_KEL" first would leave "DC_BVB".
    static const char* suffixes[] = {"B_KEL", "_KEL", "B_372", "_372", "B_45", "_45"};
    for (const char* s : suffixes) {
        const qsizetype at = out.indexOf(QLatin1String(s));
        if (at >= 0) {
            out.remove(at, qsizetype(qstrlen(s)));
            break;
        }
    }
    // The stored IDs begin with "3WDU_"; the catalogue names that scheme "3WD_".
    if (out.contains(QLatin1String("3WDU_")) && out.size() > 3)
        out.remove(3, 1);
    return out;
}

namespace {
// A pipe the module's children stand for: unlocked, no length, no fittings.
void EmptyPipe(CDS_HydroMod& hm, CPipes* p)
{
    // SetModule passes the slots unchecked, and the return and secondary pipes exist only in some
    // circuits.
    if (!p)
        return;
    hm.SetLock(p->GetLocation(), false, false, true);
    p->SetLength(0.0, true);
    p->ClearSingularities();
}
} // namespace

// Also called at the end of ReadRecord, which fills bModule directly and so bypasses SetModule.
void CDS_HydroMod::ApplyModuleFlag()
{
    if (m_pTermUnit)
        m_pTermUnit->SetParentIsModule(bModule);
}

// Level and scheme must be set first, as they choose the pipes to be emptied: CopyTo sets the
// level before this call, and InsertCopyOf stores the scheme before CopyTo. The emptying runs even
// when the flag does not change.
void CDS_HydroMod::SetModule(bool b)
{
    if (Assign(bModule, b))
        MarkModified();
    ApplyModuleFlag();
    // A root module has no distribution pipes that count.
    if (Level == 0) {
        EmptyPipe(*this, m_pDistSupplyPipe);
        EmptyPipe(*this, m_pDistReturnPipe);
    }
    // An ordinary module gives up its circuit pipe, an injection module its secondary pipe, and a
    // module at level 0 both. Without a scheme category neither is touched.
    if (bModule && GetSchemeCateg()) {
        const bool injection = IsInjectionCircuit();
        if (!injection || Level == 0)
            EmptyPipe(*this, m_pCircuitPipe);
        if (injection || Level == 0)
            EmptyPipe(*this, m_pSecondaryPipe);
    }
}

void CDS_HydroMod::SetReturnType(int type)
{
    // Stored before anything else, because CreatePipes makes a return pipe only when it finds type
    // 1 here.
    m_ReturnType = type;
    for (CPipes* p : {m_pCircuitPipe, m_pDistSupplyPipe, m_pSecondaryPipe}) {
        if (p)
            p->SetReturnType(type);
    }
    // The distribution return pipe exists only for type 1. Any other type deletes it together with
    // its data, so switching back to 1 gives a new pipe and not the former one.
    if (m_pDistReturnPipe) {
        if (type == 1)
            m_pDistReturnPipe->SetReturnType(1);
        else
            DeleteAndNull(m_pDistReturnPipe);
    } else if (type == 1) {
        CreatePipes(true, ePipeDistR);
    }
}

bool CDS_HydroMod::SetQ(double q)
{
    // A negative flow is refused before anything changes; 0 is accepted.
    if (q < 0.0)
        return false;
    if (Assign(m_qd, q))
        MarkModified();
    // The flow is passed on even when it has not changed, so a part created since the last call
    // gets it too. The distribution pipes, the secondary side, the pump and the terminal unit are
    // not reached from here; ConvertToHMCalc gives the terminal unit its flow itself.
    if (m_pCircuitPipe)
        m_pCircuitPipe->SetRealQ(q);
    if (m_pBv)
        m_pBv->SetQ(q);
    if (m_pBvBypass)
        m_pBvBypass->SetQ(q);
    if (m_pDpC)
        m_pDpC->SetQ(q);
    if (m_pCv)
        m_pCv->SetQ(q);
    for (CSV* sv : {m_pSvSupply, m_pSvReturn}) {
        if (sv)
            sv->SetQ(q);
    }
    return true;
}

void CDS_HydroMod::SetKordelValveID(const QString& ID)
{
    if (m_KordelValveIDPtr.ID == ID)
        return;
    // An ID the catalogue lacks leaves no valve rather than a dangling name.
    const IDPTR ref = FollowRef(ID, GetCatalogueDatabase());
    m_KordelValveIDPtr = ref.MP ? ref : IDPTR();
    MarkModified();
}

double CDS_HydroMod::GetTUDp() const { return m_pTermUnit ? m_pTermUnit->GetDp() : 0.0; }

CDS_HydroMod::CMeasData* CDS_HydroMod::GetMeasData(int index) const
{
    return index >= 0 && index < int(m_vecMeasData.size()) ? m_vecMeasData[size_t(index)] : nullptr;
}

// Goes by empty fields and not by date: the result is the first entry in the vector whose
// instrument and time are both 0, or null when there is none.
CDS_HydroMod::CMeasData* CDS_HydroMod::FindLastMeasData() const
{
    for (CMeasData* p : m_vecMeasData) {
        if (p->m_Instrument == 0 && p->m_MeasDateAndTime == 0)
            return p;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Components

namespace {
// Creates the component in an empty slot; false when the slot is taken or memory runs out.
template <class T, class... Args> bool CreateIn(T*& slot, Args&&... args)
{
    if (slot)
        return false;
    // With nothrow a failed allocation of the object gives null, while an exception from the
    // constructor still gets through. False for a taken slot leaves the existing part untouched,
    // and many callers simply go on with it.
    slot = new (std::nothrow) T(std::forward<Args>(args)...);
    return slot != nullptr;
}
} // namespace

bool CDS_HydroMod::CreatePipes(bool defaultSingularities, int mask)
{
    // Turns false only when a wanted pipe could not be allocated. A pipe that exists already, or
    // that this circuit does not call for, is skipped before create is reached and is no failure.
    bool ok = true;
    // A new segment with its connection fitting from "SINGULAR_TAB" when asked.
    auto create = [&](CPipes*& slot, ComponentLocation at, const char* fitting) {
        if (!CreateIn(slot, this, at)) {
            ok = false;
            return;
        }
        if (defaultSingularities)
            slot->AddConnectionSingularity(QLatin1String(fitting));
    };
    // An injection circuit connects through a tee; every other circuit (also one without
    // scheme or category) through an elbow.
    if ((mask & ePipePrim) && !m_pCircuitPipe)
        create(m_pCircuitPipe, ePipePrim, IsInjectionCircuit() ? "TEE_DZB" : "ELBOW_90");
    if ((mask & ePipeDistS) && !m_pDistSupplyPipe)
        create(m_pDistSupplyPipe, ePipeDistS, "SINGUL_NONE");
    // The mask alone is not enough for two of the pipes: the return pipe also needs return type 1
    // and the secondary pipe an injection circuit. Callers can therefore pass all four bits and
    // get only what fits.
    if ((mask & ePipeDistR) && m_ReturnType == 1 && !m_pDistReturnPipe)
        create(m_pDistReturnPipe, ePipeDistR, "SINGUL_NONE");
    if ((mask & ePipeSec) && IsInjectionCircuit() && !m_pSecondaryPipe)
        create(m_pSecondaryPipe, ePipeSec, "ELBOW_90");
    return ok;
}

void CDS_HydroMod::DeletePipes(int mask)
{
    if (mask & ePipePrim)
        DeleteAndNull(m_pCircuitPipe);
    if (mask & ePipeDistS)
        DeleteAndNull(m_pDistSupplyPipe);
    if (mask & ePipeDistR)
        DeleteAndNull(m_pDistReturnPipe);
    if (mask & ePipeSec)
        DeleteAndNull(m_pSecondaryPipe);
}

namespace {
// Hands out the address of the member pointer, so that creating and deleting change the member
// itself. A location that is none of the three gives null, which both callers test.
template <class T> T** BvSlot(ComponentLocation location, T** prim, T** byp, T** sec)
{
    return location == eBVprim ? prim : location == eBVbyp ? byp : location == eBVsec ? sec : nullptr;
}
} // namespace

bool CDS_HydroMod::CreateBv(ComponentLocation location)
{
    CBV** slot = BvSlot(location, &m_pBv, &m_pBvBypass, &m_pBvSecondary);
    return slot && CreateIn(*slot, this, location);
}

void CDS_HydroMod::DeleteBv(ComponentLocation location)
{
    CBV** slot = BvSlot(location, &m_pBv, &m_pBvBypass, &m_pBvSecondary);
    if (!slot || !*slot)
        return;
    // The instrument valve goes with the primary valve. A caller that wants to set a new one has
    // to do so after this call, as ConvertToHMCalc does.
    if ((*slot)->GetLocated() == eBVprim)
        SetKordelValveID(QString());
    DeleteAndNull(*slot);
}

bool CDS_HydroMod::CreateDpC() { return CreateIn(m_pDpC, this); }
void CDS_HydroMod::DeleteDpC() { DeleteAndNull(m_pDpC); }
bool CDS_HydroMod::CreateCv(int locationCode) { return CreateIn(m_pCv, this, locationCode); }
void CDS_HydroMod::DeleteCv() { DeleteAndNull(m_pCv); }

bool CDS_HydroMod::CreateSv(ComponentLocation location)
{
    CSV** slot = location == eSVsupply ? &m_pSvSupply : location == eSVreturn ? &m_pSvReturn : nullptr;
    return slot && CreateIn(*slot, this, location);
}

void CDS_HydroMod::DeleteSv(ComponentLocation location)
{
    if (location == eSVsupply)
        DeleteAndNull(m_pSvSupply);
    else if (location == eSVreturn)
        DeleteAndNull(m_pSvReturn);
}

bool CDS_HydroMod::CreateTermUnit() { return CreateIn(m_pTermUnit, this); }
void CDS_HydroMod::DeleteTermUnit() { DeleteAndNull(m_pTermUnit); }
bool CDS_HydroMod::CreatePump() { return CreateIn(m_pPump, this); }
void CDS_HydroMod::DeletePump() { DeleteAndNull(m_pPump); }

void CDS_HydroMod::DeleteMeasDataAll()
{
    for (CMeasData* p : m_vecMeasData)
        delete p;
    m_vecMeasData.clear();
}

namespace {
// With withProduct a part counts only when its reference carries an ID; whether that ID still
// resolves in the catalogue is not checked.
template <class T> bool Present(const T* p, bool withProduct) { return p && (!withProduct || !p->GetIDPtr().ID.isEmpty()); }
} // namespace

bool CDS_HydroMod::HasBv(bool withProduct) const { return Present(m_pBv, withProduct); }
bool CDS_HydroMod::HasBvBypass(bool withProduct) const { return Present(m_pBvBypass, withProduct); }
bool CDS_HydroMod::HasBvSec(bool withProduct) const { return Present(m_pBvSecondary, withProduct); }
bool CDS_HydroMod::HasDpC(bool withProduct) const { return Present(m_pDpC, withProduct); }

bool CDS_HydroMod::HasCv(bool withProduct) const
{
    if (!m_pCv)
        return false;
    // The product ID is asked for only when IsKelCv is true. A control valve for which it is false
    // counts as present even without one.
    if (!withProduct || !m_pCv->IsKelCv())
        return true;
    return !m_pCv->GetIDPtr().ID.isEmpty();
}

bool CDS_HydroMod::HasSv(bool withProduct) const
{
    // When there is a supply valve it decides alone, and the return valve is asked only in its
    // absence. HasSvAt answers for one given side.
    return m_pSvSupply ? Present(m_pSvSupply, withProduct) : Present(m_pSvReturn, withProduct);
}

bool CDS_HydroMod::HasSvAt(int location, bool withProduct) const { return Present(GetSv(location), withProduct); }

CDS_HydroMod::CSV* CDS_HydroMod::GetSv(int location) const
{
    return location == eSVsupply ? m_pSvSupply : location == eSVreturn ? m_pSvReturn : nullptr;
}

CDS_HydroMod::CMeasData* CDS_HydroMod::CreateMeasData()
{
    // The vector owns the entry and the caller only borrows it. The pointer stays valid while the
    // vector grows, until DeleteMeasDataAll or DeleteComponents runs.
    m_vecMeasData.push_back(new CMeasData(this));
    return m_vecMeasData.back();
}

// ---------------------------------------------------------------------------------------------
// Tree and name

CDS_HydroMod* CDS_HydroMod::GetParentModule() const { return network_cast::FastCast<CDS_HydroMod>(GetOwnerTable()); }

// Tells the end of the chain from a broken one. Null with damaged false means there is no module
// above: no owner, itself as owner, the network table or a plain table. Null with damaged true
// means the owner is something else that is not a module.
CDS_HydroMod* CDS_HydroMod::StepUp(bool& damaged) const
{
    damaged = false;
    CTable* owner = GetOwnerTable();
    if (!owner || owner == this || owner->IsClass(CTableHM::StaticClassName()) || owner->IsClass(CTable::StaticClassName()))
        return nullptr;
    auto* up = network_cast::FastCast<CDS_HydroMod>(owner);
    damaged = up == nullptr;
    return up;
}

CDS_HydroMod* CDS_HydroMod::GetRootModule()
{
    CDS_HydroMod* p = this;
    // A chain of owners ends at the network table; the step count guards a cycle in a damaged tree.
    for (int steps = 0; steps < 100000; ++steps) {
        bool damaged = false;
        CDS_HydroMod* up = p->StepUp(damaged);
        // A broken chain, like an exhausted step count, makes the module its own root, so the
        // result is never null.
        if (damaged)
            return this;
        if (!up)
            return p;
        p = up;
    }
    return this;
}

CTable* CDS_HydroMod::GetNetworkTable() const
{
    CTable* t = GetOwnerTable();
    for (int steps = 0; t && steps < 100000; ++steps) {
        if (t->IsClass(CTableHM::StaticClassName()))
            return t;
        // A table that owns itself ends the walk with null; a longer loop is stopped by the step
        // count.
        if (t->GetOwnerTable() == t)
            break;
        t = t->GetOwnerTable();
    }
    return nullptr;
}

// Gives borrowed pointers in the order of the child index and leaves out children of other kinds.
// GetFirstChild goes by position instead.
std::vector<CDS_HydroMod*> CDS_HydroMod::ChildModules() const
{
    std::vector<CDS_HydroMod*> out;
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        if (auto* hm = network_cast::FastCast<CDS_HydroMod>(children.At(i)))
            out.push_back(hm);
    }
    return out;
}

CDS_HydroMod* CDS_HydroMod::GetFirstChild() const
{
    // Positions are counted from 1 here. A node that is no module, or one without a child at
    // position 1, gives null.
    if (!bModule)
        return nullptr;
    // Asked for every child a lock or import touches: read in place, without a list of all.
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* hm = network_cast::FastCast<CDS_HydroMod>(children.At(i));
        if (hm && hm->GetPos() == 1)
            return hm;
    }
    return nullptr;
}

// Makes a module's own pipe follow the distribution supply pipe of its first child: it has no
// length or fittings, and it takes over the child's lock and pipe size reference only when the
// child's pipe is locked.
void CDS_HydroMod::TakeFirstChildDistPipe(CPipes* pSegment)
{
    if (!bModule || !pSegment)
        return;
    pSegment->SetLength(0.0, true);
    pSegment->ClearSingularities();
    // The lock is released first, so none is left over when the first child is missing or its pipe
    // is unlocked.
    SetLock(pSegment->GetLocation(), false, true, true);
    const CDS_HydroMod* first = GetFirstChild();
    const CPipes* childPipe = first ? first->GetpDistrSupplyPipe() : nullptr;
    if (childPipe && childPipe->IsLocked()) {
        SetLock(pSegment->GetLocation(), true, true, true);
        pSegment->SetIDPtr(childPipe->GetIDPtr(), false);
    }
}

int CDS_HydroMod::CountChildren(bool recursive, bool onlyModules, int start) const
{
    // The running total is passed down and returned, so the recursive result replaces count and is
    // not added to it. Take two children, the first a module with three plain ones: a recursive
    // count of all goes 1, then 4 from the recursion, then 5. With onlyModules the answer is 1.
    int count = start;
    for (const CDS_HydroMod* child : ChildModules()) {
        if (!onlyModules || child->IsaModule())
            ++count;
        if (recursive && child->IsaModule())
            count = child->CountChildren(true, onlyModules, count);
    }
    return count;
}

int CDS_HydroMod::CountOwnValves() const
{
    int own = 0;
    if (m_pDpC)
        ++own;
    if (m_pBvBypass)
        ++own;
    if (m_pBv)
        ++own;
    if (m_pCv && m_pCv->IsKelCv())
        ++own;
    // The instrument valve counts only when no part did. After a conversion the same product is
    // also held by a part, and would otherwise be counted twice.
    if (own == 0 && !m_KordelValveIDPtr.ID.isEmpty())
        own = 1;
    return own;
}

int CDS_HydroMod::CountValves(bool recursive) const
{
    // Covers the valves of the children and not the module's own, which CountOwnValves gives. Two
    // children with 2 and 1 valves make 3.
    int count = 0;
    for (const CDS_HydroMod* child : ChildModules()) {
        count += child->CountOwnValves();
        if (recursive && child->IsaModule())
            count += child->CountValves(true);
    }
    return count;
}

double CDS_HydroMod::GetDistributionQ() const
{
    const CTable* owner = GetOwnerTable();
    // Directly under the network table, or without an owner, there are no siblings to supply and
    // the module's own flow is the answer.
    if (!owner || owner->IsClass(CTableHM::StaticClassName()))
        return m_qd;
    // Sums this module's flow and that of the siblings at higher positions. With flows 100, 200
    // and 300 at positions 1, 2 and 3, position 1 gives 600, position 2 gives 500 and position 3
    // gives 300.
    double q = m_qd;
    const CDataIndex& siblings = owner->GetChildren();
    for (int i = 0; i < siblings.GetCount(); ++i) {
        const auto* hm = network_cast::FastCast<const CDS_HydroMod>(siblings.At(i));
        if (hm && hm != this && hm->Pos > Pos)
            q += hm->m_qd;
    }
    return q;
}

CDS_HydroMod* CDS_HydroMod::InsertCopyOf(CTable* pReceiver, const CDS_HydroMod* pSource, int position)
{
    auto* ds = pReceiver ? network_cast::FastCast<CKelDatastruct>(pReceiver->GetDB()) : nullptr;
    if (!pSource || !ds)
        return nullptr;
    IDPTR ref;
    // The copy is made with the source's own class name, which matters to CopyTo: it gives a
    // bypass valve only to a CDS_Hm3W.
    if (!ds->CreateObject(ref, pSource->GetClassName()))
        return nullptr;
    auto* hm = network_cast::FastCast<CDS_HydroMod>(ref.MP);
    if (!hm)
        return nullptr;
    // Called before the insertion, while the new module is not yet among the receiver's children.
    ds->MakeRoomAtHMPos(pReceiver, position);
    pReceiver->Insert(ref, true);
    // CopyTo does not transfer the scheme, yet its CreatePipes and SetModule steps depend on the
    // scheme's category, so it has to be stored first.
    hm->m_SchemeIDPtr = pSource->m_SchemeIDPtr;
    pSource->CopyTo(hm, false, true, 0, true);
    auto* up = network_cast::FastCast<CDS_HydroMod>(pReceiver);
    // CopyTo has brought over the source's level, position and name, so all three are set again
    // for the new place. Under the network table the level is 0, under a module of level 2 it is
    // 3. The level comes before ComposeHMName, which branches on it.
    hm->SetLevel(pReceiver->IsClass(CTableHM::StaticClassName()) || !up ? 0 : up->GetLevel() + 1);
    hm->SetPos(position);
    hm->ComposeHMName(true);
    hm->OnComponentChanged(eceResize, nullptr);
    return hm;
}

namespace {
// The first scheme of "CIRCSCHEME_TAB" (ID order) of the two-way category that a control
// valve fits: the category's valve function and the scheme's control function match its
// control properties, and the scheme asks for a pressure-independent valve exactly when it is
// one.
const CDB_CircuitScheme* SchemeForControlValve(const CTable* pSchemes, const CDB_ControlValve* pCv)
{
    const CDB_ControlProperties* props = pCv->GetCtrlProp();
    // A valve without control properties can match no scheme, so the caller keeps the module
    // without one.
    if (!props)
        return nullptr;
    const bool pi = network_cast::FastCast<const CDB_PIControlValve>(pCv) != nullptr;
    constexpr int kPICvKind = 2;
    const CDataIndex& index = pSchemes->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        const auto* sch = network_cast::FastCast<const CDB_CircuitScheme>(index.At(i));
        const CDB_CircSchemeCateg* cat = sch ? sch->GetSchemeCateg() : nullptr;
        if (!cat || cat->GetID() != QStringLiteral("SCHCATEG_2WD"))
            continue;
        if (props->IsMatching(cat->m_iCode[2], sch->m_iCodeA[3]) && (sch->m_iCodeA[1] == kPICvKind) == pi)
            return sch;
    }
    return nullptr;
}

// The valve's setting: the module's presetting, or its characteristic's largest when that is 0;
// false when the characteristic answers -1.
bool ConvertedSetting(double presetting, const CDB_RegulatingValve* pValve, double& setting)
{
    // Exactly 0 means that no presetting was given: 2.5 is used as it is, while 0 with a
    // characteristic that goes up to 4 gives 4. When the answer is false the setting holds -1 and
    // must not be stored.
    setting = presetting;
    if (presetting != 0.0)
        return true;
    const CDB_ValveCharacteristic* vc = pValve->GetValveCharacteristic();
    setting = vc ? vc->GetMaxSetting() : -1.0;
    return setting != -1.0;
}
} // namespace

bool CDS_HydroMod::ConvertToHMCalc(bool lock)
{
    // Builds the calculated parts from the older instrument's valve and description, once per
    // module; m_bInitialized sends later calls to the repair branch. False means that no
    // instrument valve resolved, although scheme, pipes and terminal unit have been set up by
    // then.
    CDataBase* pCatalogue = GetCatalogueDatabase();
    if (m_bInitialized) {
        // Only product references that no longer resolve are repaired from the best product.
        if (m_pBv && !m_pBv->GetIDPtr().MP && m_pBv->GetBestBvIDPtr().MP)
            m_pBv->SetIDPtr(m_pBv->GetBestBvIDPtr());
        if (m_pCv && m_pCv->IsKelCv() && !FollowRef(m_pCv->GetIDPtr().ID, pCatalogue).MP && m_pCv->GetBestCvIDPtr().MP)
            m_pCv->SetCvIDPtr(m_pCv->GetBestCvIDPtr());
        if (m_pDpC && !m_pDpC->GetIDPtr().MP && m_pDpC->GetBestDpCIDPtr().MP)
            m_pDpC->SetIDPtr(m_pDpC->GetBestDpCIDPtr());
        return true;
    }
    const IDPTR valve = FollowRef(m_KordelValveIDPtr.ID, pCatalogue);
    // With neither scheme nor valve, the remaining description chooses a default scheme. This
    // comes before CreatePipes so that the fittings can follow the scheme's category.
    if (m_SchemeIDPtr.ID.isEmpty() && !valve.MP) {
        const bool combinedCv = m_pCv && network_cast::FastCast<CDB_ControlValve>(FollowRef(m_pCv->GetIDPtr().ID, pCatalogue).MP);
        if (VDescrType == edt_KvCv || m_pBv)
            SetSchemeID(QStringLiteral("DC_BV"));
        else if (combinedCv)
            SetSchemeID(QStringLiteral("2WD_BV3"));
        else
            SetSchemeID(QStringLiteral("SP"));
    }
    CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS | ePipeDistR);
    for (CPipes* p : {m_pCircuitPipe, m_pDistSupplyPipe, m_pDistReturnPipe}) {
        CTable* series = p ? p->GetPipeSerie() : nullptr;
        if (!series)
            continue;
        series->SetHidden(false);
        const CDataIndex& pipes = series->GetChildren();
        for (int i = 0; i < pipes.GetCount(); ++i)
            pipes.At(i)->SetHidden(false);
    }
    CreateTermUnit();
    m_pTermUnit->SetQ(m_qd, true);
    m_pTermUnit->SetParentIsModule(bModule);
    // Set before the valve is tested, so a module without an instrument valve is not converted
    // again at the next call.
    SetInitialized(true);
    if (!valve.MP)
        return false;

    // A control valve is also a regulating valve, so rv is set for it as well. That is why the
    // branches below test cv before rv, or rv together with !cv.
    auto* dpcbcv = network_cast::FastCast<CDB_DpCBCValve>(valve.MP);
    auto* cv = network_cast::FastCast<CDB_ControlValve>(valve.MP);
    auto* rv = network_cast::FastCast<CDB_RegulatingValve>(valve.MP);
    const auto* schemes = network_cast::FastCast<const CTable>(pCatalogue ? pCatalogue->Get(QStringLiteral("CIRCSCHEME_TAB")).MP : nullptr);
    // A scheme the module already has is kept; the valve chooses one only when there is none.
    if (schemes && m_SchemeIDPtr.ID.isEmpty()) {
        if (dpcbcv) {
            SetSchemeID(QStringLiteral("2WD_DPCBCV"));
        } else if (cv && cv->GetCtrlProp()) {
            if (const CDB_CircuitScheme* sch = SchemeForControlValve(schemes, cv))
                SetSchemeID(sch->GetID());
        } else if (rv && !cv) {
            SetSchemeID(QStringLiteral("DC_BV"));
        } else {
            // Reached by a product that is no regulating valve and by a control valve without
            // control properties. The conversion ends here without a valve part and without a
            // lock.
            SetSchemeID(QStringLiteral("SP"));
            return true;
        }
    }

    int lockAt = 0;
    double setting = 0.0;
    if (cv) {
        // Deleting the primary valve clears the instrument valve, so the reference is set again
        // only after this. CreateCv keeps a control valve that is already there, which then
        // receives the new product and flow.
        DeleteBv(eBVprim);
        const CDB_CircuitScheme* sch = GetCircuitScheme();
        CreateCv(sch ? sch->m_iCodeB[3] : 0);
        m_KordelValveIDPtr = valve;
        m_pCv->SetCvIDPtr(valve);
        m_pCv->SetBestCvIDPtr(valve);
        m_pCv->SetKelCv(true);
        if (const CDB_ControlProperties* props = cv->GetCtrlProp())
            m_pCv->SetCtrlType(props->GetCtrlType());
        m_pCv->SetQ(m_qd);
        if (ConvertedSetting(Presetting, cv, setting))
            m_pCv->SetSetting(setting);
        lockAt = eCV;
    } else if (rv) {
        DeleteCv();
        CreateBv(eBVprim);
        // Created after the valve's own clearing of the instrument valve.
        m_KordelValveIDPtr = valve;
        m_pBv->SetIDPtr(valve);
        m_pBv->SetBestBvIDPtr(valve);
        m_pBv->SetQ(m_qd);
        m_pBv->SetDp(0.0);
        if (ConvertedSetting(Presetting, rv, setting))
            m_pBv->SetSetting(setting);
        lockAt = eBVprim;
    }
    // lockAt is still 0 when the product became neither a control valve nor a balancing valve, and
    // then there is nothing to lock.
    if (lock && lockAt)
        SetLock(lockAt, true, false, true);
    return true;
}

bool CDS_HydroMod::ConvertForUpload()
{
    // The result is not used, as it is false for a module without an instrument valve too. What
    // counts for the upload is that a scheme resolves.
    ConvertToHMCalc(true);
    return GetCircuitScheme() != nullptr;
}

QString CDS_HydroMod::ComposeHMName(bool force)
{
    // Unless forced, a name that is not empty and does not begin with '*' is kept.
    if (!force && !HMName.isEmpty() && !HMName.startsWith(u'*'))
        return HMName;
    // This mark stays as the name when the database is no CKelDatastruct. As it counts as no name,
    // a later call tries again.
    SetHMName(QStringLiteral("*"));
    auto* ds = network_cast::FastCast<CKelDatastruct>(GetDB());
    if (!ds)
        return HMName;
    if (Level <= 0) {
        QString name;
        ds->GetHMNamePrefix(name, this, 0);
        SetHMName(name);
    } else {
        ds->ComposeHMName(this, GetNetworkTable(), QString());
    }
    return HMName;
}

// ---------------------------------------------------------------------------------------------
// Binary record

void CDS_HydroMod::Write(CBinOStream& out) const
{
    // ReadRecord takes the fields in exactly this order. A change here needs the same change
    // there, a higher kVersion and a version test that keeps older records readable.
    out.WriteU8(kVersion);
    CTable::Write(out);
    WriteBinString(out, HMName);
    // Cut to the capacity ReadRecord uses for this field, because SetDescription stores the text
    // at full length.
    WriteBinString(out, Description.left(kMaxDescription));
    out.WriteI32(Level);
    out.WriteU16(uid);
    out.WriteI32(Pos);
    out.WriteU8(bModule ? 1 : 0);
    // Keeps the place of m_DeprecatedSelThingID, which ReadRecord still expects at this point; the
    // value read earlier is not passed on.
    WriteBinString(out, QString());
    // References are stored by ID alone, and ReadRecord resolves them again in the catalogue that
    // is then in use.
    WriteBinString(out, m_KordelValveIDPtr.ID);
    WriteBinString(out, KordelType);
    WriteBinString(out, KordelSize);
    out.WriteDouble(m_qd);
    out.WriteDouble(Dpd);
    out.WriteDouble(Presetting);
    out.WriteI32(VDescrType);
    out.WriteDouble(KvCv);
    WriteBinString(out, m_SchemeIDPtr.ID);
    WriteBinString(out, RemL1.left(kMaxDescription));
    out.WriteDouble(m_Havail);
    out.WriteU8(m_bCirIndex ? 1 : 0);
    out.WriteDouble(m_HPressInt);
    out.WriteU16(m_Lock);
    // The two pipes exist together; the circuit pipe's presence stands for both.
    const bool pipes = m_pCircuitPipe && m_pDistSupplyPipe;
    out.WriteU8(pipes ? 1 : 0);
    if (pipes) {
        m_pDistSupplyPipe->Write(out);
        m_pCircuitPipe->Write(out);
    }
    WriteComponent(out, m_pBv);
    WriteComponent(out, m_pBvBypass);
    WriteComponent(out, m_pBvSecondary);
    WriteComponent(out, m_pDpC);
    WriteComponent(out, m_pTermUnit);
    WriteComponent(out, m_pCv);
    WriteComponent(out, m_pSvSupply);
    WriteComponent(out, m_pSvReturn);
    WriteBinString(out, m_WaterCharID);
    out.WriteI32(qint32(m_vecMeasData.size()));
    for (const CMeasData* p : m_vecMeasData)
        p->Write(out);
    out.WriteU8(m_bInitialized ? 1 : 0);
    out.WriteDouble(m_dDiversityFactor);
    WriteComponent(out, m_pPump);
    WriteComponent(out, m_pSecondaryPipe);
    out.WriteDouble(m_dTemp1);
    out.WriteDouble(m_dTemp2);
    out.WriteI32(m_ReturnType);
    WriteComponent(out, m_pDistReturnPipe);
    out.WriteU8(m_bPrint ? 1 : 0);
}

bool CDS_HydroMod::Read(CBinIStream& in)
{
    const qsizetype start = in.Pos();
    // ReadRecord just returns false wherever it stops; the report entry and the stream's fail
    // state are added here once. After a failure the module may be partly filled.
    if (ReadRecord(in))
        return true;
    in.Report().Add(0,
                    QStringLiteral("CDS_HydroMod %1: the module record at offset %2 does not read").arg(GetID()).arg(start),
                    EReadSeverity::Error);
    in.SetFail();
    return false;
}

bool CDS_HydroMod::ReadRecord(CBinIStream& in)
{
    quint8 version = 0;
    // A version of 0 or above kVersion is refused, as the field order of such a record is not
    // known here.
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    if (!CTable::Read(in))
        return false;
    // The old parts have to go first: the Create methods would otherwise keep them, and stored
    // measurements would be appended to those already in the vector.
    DeleteComponents();

    auto text = [&in](QString& target, int capacity) { return ReadBinString(in, target, capacity); };
    auto flag = [&in](bool& target) {
        quint8 b = 0;
        if (!in.ReadU8(b))
            return false;
        target = b != 0;
        return true;
    };
    // A flag byte; when 1 the component is made by create and reads its record.
    auto component = [&in](auto create) {
        // The create step returns the slot and not the success of the Create call. A part that is
        // already there, such as one made along with the scheme, is therefore read into and does
        // not fail the record.
        quint8 b = 0;
        if (!in.ReadU8(b))
            return false;
        if (b == 0)
            return true;
        auto* p = create();
        return p && p->Read(in);
    };

    QString kordelValveID;
    if (!text(HMName, kMaxHMName) || !text(Description, kMaxDescription) || !in.ReadI32(Level) || !in.ReadU16(uid)
        || !in.ReadI32(Pos) || !flag(bModule) || !text(m_DeprecatedSelThingID, kBinIDCapacity))
        return false;
    // Records before version 5 have no such field, so the ID stays empty for them.
    if (version >= 5 && !text(kordelValveID, kBinIDCapacity))
        return false;
    if (!text(KordelType, kMaxKordelText) || !text(KordelSize, kMaxKordelText) || !in.ReadDouble(m_qd)
        || !in.ReadDouble(Dpd) || !in.ReadDouble(Presetting))
        return false;
    m_KordelValveIDPtr = FollowRef(kordelValveID, GetCatalogueDatabase());
    const IDPTR kordelValve = m_KordelValveIDPtr;

    // Up to version 3 a single measurement lies inside the module record as eight doubles. They
    // are read in any case to keep the stream in step, but an entry is made only when at least one
    // is above 0, so an unmeasured module gets none.
    if (version <= 3) {
        double old[8] = {};
        for (double& v : old) {
            if (!in.ReadDouble(v))
                return false;
        }
        if (std::any_of(std::begin(old), std::end(old), [](double v) { return v > 0.0; })) {
            CMeasData* md = CreateMeasData();
            md->m_dKelBalOpening_1 = old[0];
            md->m_qKelBal1 = old[1];
            md->m_dKelBalMeasDp_1 = old[2];
            md->m_dKelBalMeasDp_2 = old[3];
            md->m_DpPVKelBal = old[4];
            md->m_dKelBalOpeningResult = old[5];
            md->m_qf = old[6];
            md->m_dMeasDp = old[7];
            // The old fields hold no design flow, so the module's own, read just before, is used.
            md->m_dDesignQ = m_qd;
            // A measured flow wins over a pressure. A flow of 0 with a pressure of 3 gives QMDp,
            // and when neither is above 0 the type stays as the new entry had it.
            if (md->m_qf > 0.0)
                md->m_QMType = CMeasData::QMFlow;
            else if (md->m_qf == 0.0 && md->m_dMeasDp > 0.0)
                md->m_QMType = CMeasData::QMDp;
        }
    }
    if (!in.ReadI32(VDescrType) || !in.ReadDouble(KvCv))
        return false;

    if (version >= 2) {
        QString schemeID;
        if (!text(schemeID, kBinIDCapacity) || !text(RemL1, kMaxDescription) || !in.ReadDouble(m_Havail)
            || !flag(m_bCirIndex) || !in.ReadDouble(m_HPressInt) || !in.ReadU16(m_Lock))
            return false;
        // Comes before the pipes and parts, because the scheme's category decides the circuit
        // pipe's fitting and whether CreatePipes makes a secondary pipe.
        SetSchemeID(NormalizeSchemeID(schemeID));
        quint8 pipes = 0;
        if (!in.ReadU8(pipes))
            return false;
        if (pipes) {
            CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS | ePipeDistR);
            if (!m_pDistSupplyPipe || !m_pCircuitPipe || !m_pDistSupplyPipe->Read(in) || !m_pCircuitPipe->Read(in))
                return false;
        }
        if (!component([this] { CreateBv(eBVprim); return m_pBv; })
            || !component([this] { CreateBv(eBVbyp); return m_pBvBypass; })
            || !component([this] { CreateBv(eBVsec); return m_pBvSecondary; })
            || !component([this] { CreateDpC(); return m_pDpC; })
            || !component([this] { CreateTermUnit(); return m_pTermUnit; })
            || !component([this] { CreateCv(0); return m_pCv; }))
            return false;
    }
    // A record of version 1 or 2 leaves the fluid ID alone, which the constructor sets to PROJ_WC.
    if (version >= 3) {
        QString wcID;
        if (!component([this] { CreateSv(eSVsupply); return m_pSvSupply; })
            || !component([this] { CreateSv(eSVreturn); return m_pSvReturn; })
            || !text(wcID, kBinIDCapacity))
            return false;
        SetWaterCharID(wcID);
    }
    // Nothing read since may change the older instrument's valve.
    m_KordelValveIDPtr = kordelValve;

    if (version >= 4) {
        qint32 count = 0;
        // Each entry takes at least its version byte.
        if (!in.ReadI32(count) || count < 0 || count > in.Remaining())
            return false;
        for (qint32 i = 0; i < count; ++i) {
            // The entry belongs to the vector before it is read, so a failed read does not leak
            // it.
            if (!CreateMeasData()->Read(in))
                return false;
        }
        if (!flag(m_bInitialized))
            return false;
    } else {
        // Records before version 4 carry no flag. ConvertToHMCalc creates the terminal unit when
        // it sets the flag, so the presence of one stands for a converted module.
        m_bInitialized = m_pTermUnit != nullptr;
    }
    if (version >= 6) {
        if (!in.ReadDouble(m_dDiversityFactor) || !component([this] { CreatePump(); return m_pPump; }))
            return false;
    }
    if (version >= 7) {
        // A secondary pipe stored for a module without one: the segment is made and read.
        auto secondary = [this] {
            // Made directly, because CreatePipes refuses a secondary pipe when the circuit is no
            // injection circuit, and the stored bytes still have to be consumed.
            if (!m_pSecondaryPipe)
                m_pSecondaryPipe = new CPipes(this, ePipeSec);
            return m_pSecondaryPipe;
        };
        if (!component(secondary) || !in.ReadDouble(m_dTemp1) || !in.ReadDouble(m_dTemp2))
            return false;
    }
    if (version >= 8) {
        if (!in.ReadI32(m_ReturnType))
            return false;
        auto distReturn = [this] {
            // CreatePipes makes this pipe only for return type 1, whereas a stored one has to be
            // read whatever the type.
            if (!m_pDistReturnPipe)
                m_pDistReturnPipe = new CPipes(this, ePipeDistR);
            return m_pDistReturnPipe;
        };
        if (!component(distReturn))
            return false;
        if (m_ReturnType == 1) {
            // Return type 1 requires a return pipe. If the record held none, one is made here,
            // provided the circuit pipe exists.
            if (m_pCircuitPipe)
                distReturn();
            // m_ReturnType was read straight into the member, so the pipes have to be told
            // separately.
            for (CPipes* p : {m_pCircuitPipe, m_pDistSupplyPipe, m_pSecondaryPipe}) {
                if (p)
                    p->SetReturnType(1);
            }
        }
    }
    // Older records were never ticked for printing.
    m_bPrint = false;
    if (version >= 9 && !flag(m_bPrint))
        return false;
    ApplyModuleFlag();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Copy

void CDS_HydroMod::CopyTo(CDS_HydroMod* pTarget, bool keepIdentity, bool createComponents, int unused,
                          bool resetDiversity) const
{
    (void)unused;
    // Works through the target's setters and Create methods. Without createComponents, a part the
    // target lacks is skipped, apart from the bypass valve and the return pipe. Scheme and
    // measurements are not copied, so a caller who needs the scheme sets it beforehand.
    if (!pTarget)
        return;
    CDS_HydroMod& t = *pTarget;
    // Off for the length of the copy; the last line sets it to true whatever it was before.
    t.m_bEventsEnabled = false;
    t.m_Lock = m_Lock;
    if (!keepIdentity) {
        t.SetHMName(HMName);
        t.SetDescription(Description);
        t.SetLevel(Level);
        t.SetUid(uid);
        t.SetPos(Pos);
        t.SetModule(bModule);
    }
    const bool validDiversity = m_dDiversityFactor > 0.0 && m_dDiversityFactor <= 1.0;
    t.SetDiversityFactor(!resetDiversity && validDiversity ? m_dDiversityFactor : -1.0);
    t.SetTemps(m_dTemp1, m_dTemp2);
    // Creates or deletes the target's return pipe by itself, even when createComponents is false,
    // so the pipe copies below find the slot in its final state.
    t.SetReturnType(m_ReturnType);
    if (createComponents)
        t.CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS | ePipeDistR);
    auto copyBv = [resetDiversity](const CBV* from, CBV* to) {
        if (from && to)
            from->CopyTo(to, resetDiversity);
    };
    auto copyPipe = [resetDiversity](const CPipes* from, CPipes* to) {
        if (from && to)
            from->CopyTo(to, resetDiversity);
    };
    copyPipe(m_pCircuitPipe, t.m_pCircuitPipe);
    copyPipe(m_pSecondaryPipe, t.m_pSecondaryPipe);
    copyPipe(m_pDistSupplyPipe, t.m_pDistSupplyPipe);
    copyPipe(m_pDistReturnPipe, t.m_pDistReturnPipe);
    if (m_pDpC) {
        // The balancing valve is created here together with the controller, before the
        // controller's data are copied. The block below creates it only when the source has no
        // controller.
        if (createComponents) {
            t.CreateDpC();
            if (m_pBv)
                t.CreateBv(eBVprim);
        }
        if (t.m_pDpC)
            m_pDpC->CopyTo(t.m_pDpC, resetDiversity);
    }
    if (m_pBv) {
        if (createComponents && !m_pDpC)
            t.CreateBv(eBVprim);
        copyBv(m_pBv, t.m_pBv);
    }
    // Only a CDS_Hm3W receives a bypass valve, and it does so whether or not createComponents is
    // set.
    if (m_pBvBypass && t.IsClass(QStringLiteral("CDS_Hm3W"))) {
        t.CreateBv(eBVbyp);
        copyBv(m_pBvBypass, t.m_pBvBypass);
    }
    if (m_pBvSecondary) {
        if (createComponents)
            t.CreateBv(eBVsec);
        copyBv(m_pBvSecondary, t.m_pBvSecondary);
    }
    if (m_pPump) {
        if (createComponents)
            t.CreatePump();
        if (t.m_pPump)
            m_pPump->CopyTo(t.m_pPump);
    }
    if (m_pCv) {
        // IsKelCv and the product are set in advance only on a valve created just now. When the
        // slot was taken, CreateCv answers false and CopyTo alone brings the data over.
        if (createComponents && t.CreateCv(m_pCv->GetCvLocation()) && m_pCv->IsKelCv()) {
            t.m_pCv->SetKelCv(true);
            t.m_pCv->SetCvIDPtr(m_pCv->GetCvIDPtr());
        }
        if (t.m_pCv)
            m_pCv->CopyTo(t.m_pCv, resetDiversity);
    }
    if (m_pSvSupply) {
        if (createComponents)
            t.CreateSv(eSVsupply);
        if (t.m_pSvSupply)
            m_pSvSupply->CopyTo(t.m_pSvSupply, resetDiversity);
    }
    if (m_pSvReturn) {
        if (createComponents)
            t.CreateSv(eSVreturn);
        if (t.m_pSvReturn)
            m_pSvReturn->CopyTo(t.m_pSvReturn, resetDiversity);
    }
    if (m_pTermUnit) {
        if (createComponents)
            t.CreateTermUnit();
        if (t.m_pTermUnit)
            m_pTermUnit->CopyTo(t.m_pTermUnit);
    }
    t.SetKordelType(KordelType);
    t.SetKordelSize(KordelSize);
    // Goes through the catalogue by ID once more, so an ID that is not found there leaves the
    // target without an instrument valve.
    t.SetKordelValveID(m_KordelValveIDPtr.ID);
    // Comes after the parts have been made, because SetQ passes the flow on to them.
    t.SetQ(m_qd);
    t.SetDpd(Dpd);
    t.SetCirIndex(m_bCirIndex);
    t.SetPresetting(Presetting);
    t.SetVDescrType(VDescrType);
    t.SetKvCv(KvCv);
    t.Treatment = Treatment;
    t.SetRemL1(RemL1);
    t.SetInitialized(m_bInitialized);
    t.m_ValidityFlag = m_ValidityFlag;
    // Copied a second time, because SetModule can release pipe locks through EmptyPipe after the
    // first assignment.
    t.m_Lock = m_Lock;
    t.m_bEventsEnabled = true;
}

// ---------------------------------------------------------------------------------------------
// Debug dump

void CDS_HydroMod::DropData(CBinOStream& out, int depth) const
{
    // Depth is the number of leading tabs; parts and child modules are written one level deeper.
    const QString indent(depth, QLatin1Char('\t'));
    auto line = [&](const char* name, const QString& value) {
        WriteDumpText(out, indent, QStringLiteral("%1 = %2\n").arg(QLatin1String(name), value));
    };
    auto phys = [](int quantity, double v) { return QString(FormatPhysValue(quantity, v, true)); };
    auto dbl = [](double v) { return QString(FormatDouble(v, 6, 0, true)); };
    line("HMName", HMName);
    line("Description", Description);
    line("Level", QString::number(Level));
    line("uid", QString::number(uid));
    line("Pos", QString::number(Pos));
    line("bModule", Flag(bModule));
    line("m_DeprecatedSelThingID", m_DeprecatedSelThingID);
    line("KordelType", KordelType);
    line("KordelSize", KordelSize);
    line("m_qd", phys(PHYS_FLOW, m_qd));
    line("Dpd", phys(PHYS_DIFFPRESS, Dpd));
    line("m_Havail", phys(PHYS_DIFFPRESS, m_Havail));
    line("Presetting", dbl(Presetting));
    line("m_dDiversityFactor", dbl(m_dDiversityFactor));
    line("VDescrType", QLatin1String(DescrTypeName(VDescrType)));
    line("Treatment", QLatin1String(TreatmentName(Treatment)));
    line("m_SchemeIDPtr.ID", m_SchemeIDPtr.ID);
    line("RemL1", RemL1);
    line("m_bCirIndex", Flag(m_bCirIndex));
    line("m_HPressInt", phys(PHYS_PRESSURE, m_HPressInt));
    line("m_Lock", QString::number(m_Lock));
    line("m_WaterCharID", m_WaterCharID);
    // Generic over the part's type: it needs only a DropData with stream and depth. A missing part
    // leaves a line of its own, so the dump shows its absence.
    auto part = [&](const auto* p, const char* header, const char* absent) {
        if (p) {
            WriteDumpText(out, indent, QLatin1String(header));
            p->DropData(out, depth + 1);
        } else {
            WriteDumpText(out, indent, QLatin1String(absent));
        }
    };
    part(m_pDistSupplyPipe, "Distribution pipe:\n", "There is no distribution pipe\n");
    part(m_pDistReturnPipe, "Distribution returnn pipe:\n", "There is no distribution return pipe\n");
    part(m_pCircuitPipe, "Circuit pipe:\n", "There is no circuit pipe\n");
    part(m_pSecondaryPipe, "Secondary pipe:\n", "There is no secondary pipe\n");
    line("m_KordelValveIDPtr.ID", m_KordelValveIDPtr.ID);
    part(m_pDpC, "Differencial pressure controler:\n", "There is no differential pressure controller\n");
    part(m_pCv, "Control valve:\n", "There is no control valve\n");
    part(m_pBv, "Balancing valve:\n", "There is no balancing valve\n");
    part(m_pBvBypass, "Bypass balancing valve:\n", "There is no bypass balancing valve\n");
    part(m_pBvSecondary, "Balancing valve on secondary:\n", "There is no balancing valve on secondary\n");
    part(m_pSvSupply, "Shut-off valve on supply:\n", "There is no shut-off valve on supply\n");
    part(m_pSvReturn, "Shut-off valve on return:\n", "There is no shut-off valve on return\n");
    part(m_pTermUnit, "Terminal unit:\n", "There is no terminal unit\n");
    part(m_pPump, "Pump:\n", "There is no pump\n");
    line("m_ValidityFlag", QString::number(m_ValidityFlag));
    line("m_bComputeAllInCourse", Flag(m_bComputeAllInCourse));
    line("m_DN50", QString::number(m_DN50));
    line("m_DN15", QString::number(m_DN15));
    line("m_CurrentMeasDataIndex", QString::number(m_CurrentMeasDataIndex));
    line("m_ModuleStatus", QString::number(m_ModuleStatus));
    if (m_vecMeasData.empty()) {
        WriteDumpText(out, indent, QStringLiteral("There is no measuring data\n"));
    } else {
        WriteDumpText(out, indent, QStringLiteral("Measuring data:\n"));
        for (const CMeasData* p : m_vecMeasData)
            p->DropData(out, depth + 1);
    }
    WriteDumpText(out, indent, QStringLiteral("\n"));
    if (bModule) {
        // Follows the first module in the child index, which is not looked up by position as in
        // GetFirstChild.
        const std::vector<CDS_HydroMod*> children = ChildModules();
        if (!children.empty())
            children.front()->DropData(out, depth + 1);
    }
}
