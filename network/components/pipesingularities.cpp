// The singularities of a pipe segment: the list, their pressure drops, texts and the two blocks
// that carry them (instrument exchange, in-program copy).

#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "network/components/pipes.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/fastcast.h"
#include "network/module/hydromod.h"
#include "project/prjparams.h"
#include "project/waterchar.h"
#include "selection/selectpipelist.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps the local pressure losses of one pipe segment in a map keyed by number, where key 0 is the
// connection fitting and the higher keys are user entries. The adders build an entry, give it a
// key and hand it to InsertEntry; the pressure drop code then reads the map together with the
// segment's flow, its parent module and the catalogue. User entries are computed from their typed
// values, while the connection depends on velocities in neighbouring segments and on the return
// type. The text methods reuse the same entries and drops and leave out the placeholder fitting
// kNone. Two binary formats carry the list: one replaces the user entries on reading, the other
// adds to them.
constexpr double kDefaultSafetyFactor = 1.05;
// These IDs are compared with the ID stored in an entry, and kElbow and kTeeBranch are also looked
// up in the catalogue table, so they must match its keys exactly.
const QString kNone = QStringLiteral("SINGUL_NONE");
const QString kTeeBranch = QStringLiteral("TEE_DZA");
const QString kTeeStraight = QStringLiteral("TEE_DZB");
const QString kElbow = QStringLiteral("ELBOW_90");

// Text ids of the input texts.
constexpr int kIdsDpPrefix = 22501;     // "Dp="
constexpr int kIdsKvPrefix = 22502;     // "Kv="
constexpr int kIdsCvPrefix = 22503;     // "Cv="
constexpr int kIdsZetaPrefix = 22504;   // "z="
constexpr int kIdsDpRefPrefix = 22505;  // "Dpref="
constexpr int kIdsQRefPrefix = 22506;   // "Qref="
constexpr int kIdsEquivLength = 22961;  // "Equiv. length="
constexpr int kIdsByRefPoint = 23629;   // "By QRef/DpRef"
constexpr int kIdsByZeta = 23630;       // "By zeta"
constexpr int kIdsByPipeLength = 23631; // "By same pipe length"
constexpr int kIdsByKv = 23632;         // "By Kv"
constexpr int kIdsByCv = 23633;         // "By Cv"
constexpr int kIdsForConnection = 23654;  // "%1 for connection"
constexpr int kIdsSingularities = 23655;  // "%1 singularities"
constexpr int kIdsNoSingularity = 23656;  // "No singularity"

QString Text(int id) { return AppServices().LoadLocalizedString(id); }

// Where an entry's reference lives: pipes in the user pipe database, fittings in the catalogue.
CDataBase* EntryDatabase(int kind) { return kind == eSingPipeLength ? GetUserPipeDatabase() : GetCatalogueDatabase(); }

double Area(const CDB_Pipe& pipe) { return M_PI / 4.0 * pipe.GetDi() * pipe.GetDi(); }

// The exchange block's text: i32 count, then the code units and a terminator when not empty.
void WriteBlockText(CBinOStream& out, const QString& text)
{
    // The count excludes the terminator. "Tee" takes 4 + 6 + 2 = 12 bytes, while an empty text
    // takes just the 4 bytes of its count.
    out.WriteI32(qint32(text.size()));
    if (!text.isEmpty()) {
        out.WriteUtf16(text);
        out.WriteU16(0);
    }
}

bool ReadBlockText(CBinIStream& in, QString& text, qsizetype capacity)
{
    text.clear();
    qint32 n = 0;
    if (!in.ReadI32(n) || n < 0)
        return false;
    if (n == 0)
        return true;
    quint16 terminator = 0;
    // The size is worked out in 64 bits because (n + 1) * 2 would overflow 32 bits for a large
    // count. Checking it against the remaining bytes first keeps a bad count from asking for a
    // huge text.
    if ((qint64(n) + 1) * 2 > in.Remaining() || !in.ReadChars(text, n) || !in.ReadU16(terminator))
        return false;
    // The cut to capacity comes after the whole text and its terminator have been read, so an
    // overlong text still leaves the stream at the next field.
    text = text.left(capacity);
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CPipeSingularity

IDPTR CPipeSingularity::GetIDPtr() const
{
    // The reference is looked up again on each call, in the database that matches the input kind.
    // If that finds no object, the stored reference is returned, so the caller still has the ID
    // but must check MP before using it.
    if (m_SingularityIDPtr.ID.isEmpty())
        return IDPTR();
    const IDPTR found = FollowRef(m_SingularityIDPtr.ID, EntryDatabase(m_eInputKind));
    return found.MP ? found : m_SingularityIDPtr;
}

QString CPipeSingularity::GetDescription() const
{
    // The stored description may be a key into the text table. A null result means there is no
    // such key and the description is the text itself; an empty but non-null result is returned as
    // it is.
    const QString text = GetIdsTab().GetText(m_strDescription);
    return text.isNull() ? m_strDescription : text;
}

// ---------------------------------------------------------------------------------------------
// The list

void CPipes::InsertEntry(std::unique_ptr<CPipeSingularity> entry)
{
    // The map takes ownership. An entry already under this key is destroyed and replaced, so
    // callers either ask for a free key first or mean to overwrite.
    const qint16 key = entry->m_nKey;
    m_mapSingularities[key] = std::move(entry);
}

bool CPipes::FindSingularity(int key, CPipeSingularity* pOut) const
{
    const auto it = m_mapSingularities.find(qint16(key));
    if (!pOut || it == m_mapSingularities.end())
        return false;
    *pOut = *it->second;
    return true;
}

// Starts a walk that GetSingularity continues: each call returns the position to pass to the next
// one, and -1 ends the walk. With three entries the results are 1, 2, 3 and then -1.
int CPipes::GetFirstSingularity(CPipeSingularity* pOut) const
{
    if (!pOut || m_mapSingularities.empty())
        return -1;
    *pOut = *m_mapSingularities.begin()->second;
    return 1;
}

int CPipes::GetSingularity(int position, CPipeSingularity* pOut) const
{
    // Position 0 is refused because GetFirstSingularity delivers that entry. The upper bound keeps
    // std::next from stepping past the last element.
    if (!pOut || position < 1 || position > GetSingularityCount() - 1)
        return -1;
    *pOut = *std::next(m_mapSingularities.begin(), position)->second;
    return position + 1;
}

void CPipes::GetSingularities(std::vector<CPipeSingularity>& out, bool onlyUser) const
{
    // Entries are appended as copies and out is not cleared, so a caller can gather several
    // segments in one vector.
    for (const auto& [key, entry] : m_mapSingularities) {
        if (!onlyUser || key != 0)
            out.push_back(*entry);
    }
}

// Returns the lowest unused user key, so the key of a removed entry is given out again. Callers
// must compare the result with kNoFreeKey before narrowing it to qint16.
quint16 CPipes::GetFreeSingularityKey() const
{
    for (qint16 key = kFirstUserKey; key <= kLastUserKey; ++key) {
        if (!m_mapSingularities.count(key))
            return quint16(key);
    }
    return kNoFreeKey;
}

int CPipes::AddSingularity(const QString& description, int inputKind, double value1, double value2)
{
    const quint16 key = GetFreeSingularityKey();
    if (key == kNoFreeKey)
        return -1;
    auto entry = std::make_unique<CPipeSingularity>();
    entry->m_nKey = qint16(key);
    entry->m_strDescription = description.left(CPipeSingularity::kMaxDescription);
    entry->m_eInputKind = inputKind;
    // The test relies on the enumerators from eSingDp to eSingRefPoint being consecutive. For a
    // kind outside that range value1 is dropped and the member keeps its default.
    if (inputKind >= eSingDp && inputKind <= eSingRefPoint)
        entry->m_dValue1 = value1;
    // For a reference point value1 is the pressure drop and value2 the flow. Zeta also stores a
    // second value, but GetOneSingularityDp does not read it.
    if (inputKind == eSingZeta || inputKind == eSingRefPoint)
        entry->m_dValue2 = value2;
    InsertEntry(std::move(entry));
    MarkModified();
    return key;
}

int CPipes::AddSingularityInput(const IDPTR& pipe, const QString& description, double length)
{
    const quint16 key = GetFreeSingularityKey();
    if (key == kNoFreeKey)
        return -1;
    auto entry = std::make_unique<CPipeSingularity>();
    entry->m_nKey = qint16(key);
    // The entry means "as much loss as this length of that pipe". An empty reference stands for
    // the segment's own pipe, which GetOneSingularityDp and GetSingularityInput both resolve when
    // they are called.
    entry->m_SingularityIDPtr = pipe;
    entry->m_strDescription = description.left(CPipeSingularity::kMaxDescription);
    entry->m_eInputKind = eSingPipeLength;
    entry->m_dValue1 = length;
    InsertEntry(std::move(entry));
    MarkModified();
    return key;
}

CDB_Singularity* CPipes::FindCatalogueSingularity(const QString& ID) const
{
    // Gives null when there is no parent, no singularity table or no ID, so callers need just one
    // null check on the result.
    CTable* tab = m_pParent ? m_pParent->GetpSingularTab() : nullptr;
    return tab && !ID.isEmpty() ? network_cast::FastCast<CDB_Singularity>(tab->Get(ID)) : nullptr;
}

int CPipes::AddSingularityFromProduct(int key, const QString& productID)
{
    const CDB_Singularity* product = FindCatalogueSingularity(productID);
    // Key 0 is allowed here because this method also creates the connection entry. The product is
    // looked up before anything changes, so an unknown ID leaves the list as it was.
    if (!product || key < 0 || key > kLastUserKey)
        return -1;
    auto entry = std::make_unique<CPipeSingularity>();
    entry->m_nKey = qint16(key);
    entry->m_SingularityIDPtr = product->GetIDPtr();
    entry->m_strDescription = product->GetName();
    entry->m_eInputKind = eSingProduct;
    InsertEntry(std::move(entry));
    MarkModified();
    return key;
}

int CPipes::AddConnectionSingularity(const QString& productID)
{
    // An existing connection is kept and the call fails; SetConnectionSingularity is the one that
    // replaces it.
    if (m_mapSingularities.count(0))
        return -1;
    return AddSingularityFromProduct(0, productID);
}

void CPipes::SetConnectionSingularity(const QString& productID)
{
    // The entry itself is tested as well, because ConnectionProductID gives an empty ID when there
    // is no connection, and that would match an empty productID.
    if (ConnectionProductID() == productID && ConnectionEntry())
        return;
    // The removal comes first, so an ID the catalogue does not have leaves the segment without a
    // connection.
    RemoveSingularity(0);
    AddSingularityFromProduct(0, productID);
}

bool CPipes::AddSingularityCopy(const CPipeSingularity& entry)
{
    auto copy = std::make_unique<CPipeSingularity>(entry);
    // A user entry gets a fresh key and so never overwrites another one. A connection keeps key 0
    // and replaces the connection already there.
    if (entry.m_nKey != 0) {
        const quint16 key = GetFreeSingularityKey();
        if (key == kNoFreeKey)
            return false;
        copy->m_nKey = qint16(key);
    }
    InsertEntry(std::move(copy));
    MarkModified();
    return true;
}

void CPipes::CopySingularitiesTo(CPipes* pOther) const
{
    // Copying onto itself is refused because the loop below would insert into the very map it is
    // walking.
    if (!pOther || pOther == this)
        return;
    for (const auto& [key, entry] : m_mapSingularities) {
        // The connection stays behind, since it belongs to the position of this segment. If the
        // target runs out of keys, the remaining entries are not copied.
        if (key > 0)
            pOther->AddSingularityCopy(*entry);
    }
}

void CPipes::RemoveSingularity(int key) { m_mapSingularities.erase(qint16(key)); }

void CPipes::ClearSingularities(bool keepConnection)
{
    // The loop takes its next position from erase, since the iterator of an erased entry can no
    // longer be advanced.
    for (auto it = m_mapSingularities.begin(); it != m_mapSingularities.end();) {
        if (keepConnection && it->first == 0)
            ++it;
        else
            it = m_mapSingularities.erase(it);
    }
}

void CPipes::RefreshPipeSingularities()
{
    GetIDPtr();
    for (auto& [key, entry] : m_mapSingularities) {
        // Only the pipe length kind has its stored reference renewed. GetIDPtr falls back to the
        // old reference, so a pipe that cannot be found does not wipe the ID.
        if (entry->m_eInputKind == eSingPipeLength)
            entry->m_SingularityIDPtr = entry->GetIDPtr();
    }
}

// The pointer belongs to the map and is valid only until the connection is removed or replaced.
const CPipeSingularity* CPipes::ConnectionEntry() const
{
    const auto it = m_mapSingularities.find(0);
    return it == m_mapSingularities.end() ? nullptr : it->second.get();
}

QString CPipes::ConnectionProductID() const
{
    const CPipeSingularity* e = ConnectionEntry();
    return e ? e->m_SingularityIDPtr.ID : QString();
}

CDB_Singularity* CPipes::ConnectionProduct() const { return FindCatalogueSingularity(ConnectionProductID()); }

// An entry can exist and still mean "no fitting": it holds the placeholder ID. The text methods
// treat it as absent, although it still occupies key 0.
bool CPipes::IsNoneConnection(const CPipeSingularity* pEntry) const
{
    return pEntry && pEntry->m_SingularityIDPtr.ID == kNone;
}

// ---------------------------------------------------------------------------------------------
// Pressure drops

double CPipes::GetOneSingularityDp(const CPipeSingularity* pEntry, CDS_HydroMod* pNext) const
{
    if (!pEntry)
        return 0.0;
    // The connection takes its own path because its loss depends on neighbouring segments; pNext
    // matters to that path alone.
    if (pEntry->m_nKey == 0)
        return GetConnectionSingularityDp(pNext);
    const double q = m_RealQ;
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    if (q == 0.0 || !wc)
        return 0.0;
    const int kind = pEntry->m_eInputKind;
    // A user entry that refers to something other than a pipe has no typed values to compute from
    // and counts as 0.
    if (!pEntry->m_SingularityIDPtr.ID.isEmpty() && kind != eSingPipeLength)
        return 0.0;
    const double rho = wc->GetDens();
    const double v1 = pEntry->m_dValue1;
    double dp = 0.0;
    switch (kind) {
    case eSingDp: dp = v1; break;
    case eSingKv: dp = CalcDpFromQKv(q, v1, rho); break;
    case eSingCv:
        if (v1 != 0.0) {
            // Cv is held in the valve coefficient's second unit: Kv = (Cv + offset) x factor.
            const UnitDesc& cv = CreateUnitDB().GetUnit(PHYS_VALVCOEFF, 1);
            dp = CalcDpFromQKv(q, (v1 + cv.GetOffset()) * cv.GetFactor(), rho);
        }
        break;
    case eSingZeta:
        // The inner diameter of the segment's own pipe turns zeta into a Kv, so a segment without
        // a pipe yields 0 here.
        if (const CDB_Pipe* pipe = GetpPipe())
            dp = CalcDpFromQKv(q, CalcKvFromZeta(v1, pipe->GetDi()), rho);
        break;
    // The reference flow (value 2) and reference drop (value 1) give a Kv, which is then applied
    // to the actual flow. At the reference flow the result is the reference drop again.
    case eSingRefPoint: dp = CalcDpFromQKv(q, CalcKvFromQDp(pEntry->m_dValue2, v1, rho), rho); break;
    case eSingPipeLength: {
        double linDp = 0.0;
        // Without a reference the segment's own linear drop applies. With one, the linear drop is
        // computed for that pipe at this segment's flow; a reference that does not resolve to a
        // pipe leaves it at 0.
        if (pEntry->m_SingularityIDPtr.ID.isEmpty()) {
            linDp = GetLinDp();
        } else if (const auto* pipe = dynamic_cast<const CDB_Pipe*>(pEntry->GetIDPtr().MP)) {
            PipeData record;
            CSelectPipeList::ComputePipeData(record, *wc, q, pipe);
            linDp = record.LinDp;
        }
        const CDS_ProjectParams* pp = m_pParent->GetpPrjParams();
        // Linear drop per length times equivalent length times safety factor: 100 per metre over 3
        // m with the default 1.05 gives 315. The parent is known to exist here because wc was
        // obtained through it.
        dp = linDp * v1 * (pp ? pp->GetSafetyFactor() : kDefaultSafetyFactor);
        break;
    }
    default: break;
    }
    // Written as a positive test so that a NaN from the helpers also becomes 0 and cannot spoil
    // the sum in GetSingularityDp.
    return dp > 0.0 ? dp : 0.0;
}

double CPipes::GetSingularityDp(bool includeConnection, CDS_HydroMod* pNext) const
{
    // A negative flow counts as no loss. The connection is included only on request, so callers
    // can separate it from the user entries.
    if (m_mapSingularities.empty() || m_RealQ < 0.0)
        return 0.0;
    double sum = 0.0;
    for (const auto& [key, entry] : m_mapSingularities) {
        if (key != 0 || includeConnection)
            sum += GetOneSingularityDp(entry.get(), pNext);
    }
    return sum > 0.0 ? sum : 0.0;
}

QString CPipes::ReturnFittingID() const
{
    // Derives the fitting on the return side from the one on the parent's distribution return
    // pipe. An empty result means nothing can be determined, and "*" means a fitting that has no
    // counterpart here; both callers treat the two differently.
    const CPipes* ret = m_pParent ? m_pParent->GetpDistrReturnPipe() : nullptr;
    if (!m_pParent || !m_pParent->GetpSingularTab() || !ret || !ret->ConnectionProduct())
        return QString();
    const QString id = ret->ConnectionProductID();
    // With no fitting on the distribution return the circuit joins it through an elbow; with a
    // straight tee there, the circuit sits on that tee's branch.
    if (id == kNone)
        return kElbow;
    if (id == kTeeStraight)
        return kTeeBranch;
    return QStringLiteral("*");
}

double CPipes::GetConnectionSingularityDp(CDS_HydroMod* pNext) const
{
    // Local losses Dp = zeta rho v^2 / 2 with zeta read from the fitting's curve at a velocity
    // ratio (or at 1 for curve kind 0).
    const CDB_Singularity* product = m_RealQ > 0.0 ? ConnectionProduct() : nullptr;
    const CWaterChar* wc = product && m_pParent ? m_pParent->GetpWC() : nullptr;
    if (!wc)
        return 0.0;
    const double rho = wc->GetDens();
    auto dp = [rho](double zeta, double v) { return std::max(0.0, CalcSingularityDp(zeta, v, rho)); };

    if (m_Located == ePipePrim || m_Located == ePipeSec) {
        // A module without distribution supply segment has no connection to count.
        const CPipes* dist = m_pParent->GetpDistrSupplyPipe();
        // A missing supply segment and one at rest both give 0 and end here, which also protects
        // the division v / vd below.
        const double vd = dist ? dist->GetVelocity() : 0.0;
        if (vd == 0.0)
            return 0.0;
        const double v = GetVelocity();
        const double d = dp(product->GetValue(product->m_iKind == 0 ? 1.0 : v / vd), v);
        const CPipes* ret = m_pParent->GetpDistrReturnPipe();
        // The return fitting is computed separately only for the primary pipe with return type 1.
        // In the other cases the supply fitting is counted twice.
        if (m_ReturnType != 1 || m_Located != ePipePrim || !ret)
            return 2.0 * d; // the same fitting on supply and return
        const double vr = ret->GetVelocity();
        if (vr == 0.0)
            return 2.0 * d;
        const QString fittingID = ReturnFittingID();
        if (fittingID.isEmpty())
            return 2.0 * d;
        const CDB_Singularity* fitting = FindCatalogueSingularity(fittingID);
        // "*" from ReturnFittingID also arrives here, and when the table has no product under the
        // ID, only the supply fitting is counted. This agrees with the text from
        // FormatConnectionSingularity.
        if (!fitting)
            return d;
        return d + dp(fitting->GetValue(v / vr), v);
    }
    // Along the distribution only the straight tee causes a loss; another connection product adds
    // nothing.
    if (!IsDistribution() || product->GetID() != kTeeStraight)
        return 0.0;

    const CDB_Pipe* pipe = GetpPipe();
    const double vin = GetVelocityAt(m_RealQ);
    const CPipes* circuit = m_pParent->GetpCircuitPipe();
    // qs is the flow that continues past the tee once the circuit has taken its share: 3 in the
    // segment and 1 in the circuit leave 2. If nothing continues there is no straight passage, and
    // the loss is 0.
    const double qs = m_RealQ - (circuit ? circuit->GetRealQ() : 0.0);
    if (!pipe || !(qs > 0.0) || vin == 0.0)
        return 0.0;
    const double vs = GetVelocityAt(qs);
    double t = dp(product->GetValue(vs / vin), vs);
    // With a return type other than 1 this segment stands for supply and return together, so the
    // tee counts twice.
    if (m_ReturnType != 1)
        t *= 2.0;

    // The change of section towards the next module along the distribution.
    CDS_HydroMod* next = pNext;
    // A neighbour passed by the caller takes precedence. Otherwise the supply side looks at the
    // following position and the return side at the preceding one.
    if (!next)
        next = sizing::SiblingAtPos(m_pParent, m_pParent->GetPos() + (m_Located == ePipeDistS ? 1 : -1));
    // The comparison stays on the same side: a supply segment is measured against the neighbour's
    // supply, a return segment against its return.
    const CPipes* nextSeg = !next                      ? nullptr
                            : m_Located == ePipeDistS ? next->GetpDistrSupplyPipe()
                                                      : next->GetpDistrReturnPipe();
    const CDB_Pipe* nextPipe = nextSeg ? nextSeg->GetpPipe() : nullptr;
    if (!nextPipe)
        return t;
    const double a1 = Area(*pipe), a2 = Area(*nextPipe);
    // Equal areas mean no change of section. The positive tests also reject a NaN or zero area,
    // which would make the ratio below meaningless.
    if (a1 == a2 || !(a1 > 0.0) || !(a2 > 0.0))
        return t;
    // Sudden contraction 0.34 (1 - r) and expansion (1 - r)^2 on the smaller section's
    // velocity, r the ratio of the smaller to the larger area, so neither term goes below 0.
    const double vsmall = a1 > a2 ? nextSeg->GetVelocity() : GetVelocity();
    // For inner diameters of 50 and 40 mm r is 0.64, so the contraction gets zeta 0.34 x 0.36 =
    // 0.1224 and the expansion 0.36 x 0.36 = 0.1296.
    const double r = std::min(a1, a2) / std::max(a1, a2);
    const double contraction = dp(0.34 * (1.0 - r), vsmall);
    const double expansion = dp((1.0 - r) * (1.0 - r), vsmall);
    // Return type 0 has both sides in one segment and so takes both terms. Otherwise the supply
    // takes the contraction and the return the expansion.
    if (m_ReturnType == 0)
        return t + contraction + expansion;
    return t + (m_Located == ePipeDistS ? contraction : expansion);
}

// ---------------------------------------------------------------------------------------------
// Texts

QString CPipes::GetInputKindLabel(int inputKind)
{
    // A direct pressure drop and a catalogue product have no label, so GetSingularityName stays
    // empty for such an entry without a description.
    switch (inputKind) {
    case eSingKv: return Text(kIdsByKv);
    case eSingCv: return Text(kIdsByCv);
    case eSingZeta: return Text(kIdsByZeta);
    case eSingRefPoint: return Text(kIdsByRefPoint);
    case eSingPipeLength: return Text(kIdsByPipeLength);
    default: return QString();
    }
}

QString CPipes::GetSingularityInput(const CPipeSingularity* pEntry) const
{
    // The connection has no typed input, so key 0 yields an empty text, which
    // FormatSingularityLine then leaves out.
    if (!pEntry || pEntry->m_nKey <= 0)
        return QString();
    const double v1 = pEntry->m_dValue1;
    switch (pEntry->m_eInputKind) {
    case eSingDp:
        return Text(kIdsDpPrefix) + QString(FormatPhysValue(PHYS_DIFFPRESS, v1, false))
               + CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS);
    case eSingKv: return Text(kIdsKvPrefix) + QString(FormatDouble(v1, 2, 0, true));
    case eSingCv: return Text(kIdsCvPrefix) + QString(FormatDouble(v1, 2, 0, true));
    case eSingZeta: return Text(kIdsZetaPrefix) + QString(FormatDouble(v1, 3, 2, true));
    case eSingRefPoint: {
        const QString q = FormatPhysValue(PHYS_FLOW, pEntry->m_dValue2, true);
        return Text(kIdsQRefPrefix) + q + u' ' + Text(kIdsDpRefPrefix) + QString(FormatPhysValue(PHYS_DIFFPRESS, v1, true));
    }
    case eSingPipeLength: {
        // Follows the same rule as the pressure drop: an empty reference names the segment's own
        // pipe. If no pipe is found the text still gives the equivalent length.
        const auto* pipe = pEntry->m_SingularityIDPtr.ID.isEmpty() ? GetpPipe()
                                                                   : dynamic_cast<const CDB_Pipe*>(pEntry->GetIDPtr().MP);
        const CTable* series = pipe ? pipe->GetOwnerTable() : nullptr;
        QString text;
        if (series)
            text += series->GetName() + u' ';
        if (pipe)
            text += pipe->GetName() + u' ';
        return text + Text(kIdsEquivLength) + QString(FormatPhysValue(PHYS_LENGTH, v1, true));
    }
    default: return QString();
    }
}

QString CPipes::GetSingularityDpText(const CPipeSingularity* pEntry) const
{
    const double dp = GetOneSingularityDp(pEntry);
    // A zero drop gives an empty text instead of "Dp=0", so joined lines carry no meaningless
    // part.
    return dp > 0.0 ? Text(kIdsDpPrefix) + QString(FormatPhysValue(PHYS_DIFFPRESS, dp, true)) : QString();
}

QString CPipes::GetSingularityName(const CPipeSingularity* pEntry) const
{
    if (!pEntry)
        return QString();
    if (pEntry->m_nKey > 0) {
        const QString d = pEntry->GetDescription();
        return d.isEmpty() ? GetInputKindLabel(pEntry->m_eInputKind) : d;
    }
    const QString connection = FormatConnectionSingularity(false);
    // FormatConnectionSingularity uses "-" for "nothing to show" in a table cell. Here it becomes
    // an empty text so that the dash is not wrapped in the connection wording.
    if (connection == QLatin1String("-"))
        return QString();
    QString out;
    FormatStringById1(out, kIdsForConnection, connection);
    return out;
}

// The wording follows the fittings that GetConnectionSingularityDp counts. Return type 0 gives "2
// " and the name, type 1 on the primary pipe gives supply and return names joined by "/", and type
// 1 elsewhere gives the plain name without the wording.
QString CPipes::FormatConnectionSingularity(bool connectionWording) const
{
    const CPipeSingularity* entry = ConnectionEntry();
    if (!entry || !m_pParent)
        return QStringLiteral("-");
    auto worded = [connectionWording](const QString& text) {
        if (!connectionWording)
            return text;
        QString out;
        FormatStringById1(out, kIdsForConnection, text);
        return out;
    };
    if (m_pParent->GetReturnType() == 0) {
        if (IsNoneConnection(entry))
            return QStringLiteral("-");
        return worded(QStringLiteral("2 ") + entry->GetDescription());
    }
    if (m_pParent->GetReturnType() != 1)
        return QStringLiteral("-");
    if (m_Located == ePipePrim) {
        const QString fittingID = ReturnFittingID();
        if (fittingID.isEmpty())
            return QStringLiteral("-");
        // Another return fitting: only the supply fitting is counted, so only it is named.
        if (fittingID == QLatin1String("*"))
            return worded(entry->GetDescription());
        const CDB_Singularity* fitting = FindCatalogueSingularity(fittingID);
        if (!fitting)
            return QStringLiteral("-");
        return worded(entry->GetDescription() + u'/' + fitting->GetName());
    }
    if (m_Located == ePipeSec || IsDistribution())
        return entry->GetDescription();
    return QStringLiteral("-");
}

QString CPipes::FormatSingularityLine(const CPipeSingularity* pEntry, bool name, bool input, bool dp, bool arrow) const
{
    if (!pEntry || IsNoneConnection(pEntry))
        return QString();
    QStringList parts;
    // Parts that were not requested or came back empty are dropped before joining, so no separator
    // stands alone. With all three present a line reads "name ; input ; dp".
    for (const QString& part : {name ? GetSingularityName(pEntry) : QString(), input ? GetSingularityInput(pEntry) : QString(),
                                dp ? GetSingularityDpText(pEntry) : QString()}) {
        if (!part.isEmpty())
            parts << part;
    }
    const QString line = parts.join(QStringLiteral(" ; "));
    return arrow ? QStringLiteral("-> ") + line : line;
}

bool CPipes::FormatSingularity(const CPipeSingularity* pEntry, QString& name, QString& input, QString& dp) const
{
    name.clear();
    input.clear();
    dp.clear();
    if (!pEntry || (pEntry->m_nKey == 0 && IsNoneConnection(pEntry)))
        return false;
    name = GetSingularityName(pEntry);
    input = GetSingularityInput(pEntry);
    dp = GetSingularityDpText(pEntry);
    return true;
}

bool CPipes::IsParentAtTop() const { return m_pParent && m_pParent->IsaModule() && m_pParent->GetLevel() == 0; }

// On such a pipe the texts mention the connection only, so GetSingularitiesText and
// GetSingularitiesSummary both branch on this.
bool CPipes::IsModuleCircuitPipe() const
{
    return m_Located == ePipePrim && m_pParent && m_pParent->IsaModule() && !m_pParent->IsInjectionCircuit();
}

int CPipes::CountedSingularities(bool includeConnection) const
{
    int n = 0;
    for (const auto& [key, entry] : m_mapSingularities) {
        // A placeholder connection is never counted. With includeConnection false the result
        // equals the number of entries WriteToMemFile writes, and that method depends on it.
        if (key != 0 || (includeConnection && !IsNoneConnection(entry.get())))
            ++n;
    }
    return n;
}

QString CPipes::GetSingularitiesText(bool includeConnection, bool connectionWording) const
{
    if (IsParentAtTop())
        return QString();
    if (m_mapSingularities.empty())
        return QStringLiteral("-");
    const CPipeSingularity* connection = ConnectionEntry();
    const bool countsConnection = includeConnection && connection && !IsNoneConnection(connection);
    if (IsModuleCircuitPipe())
        return countsConnection ? FormatConnectionSingularity(connectionWording) : QStringLiteral("-");
    // One counted entry is shown by name, more as a number. A real connection and two user entries
    // give n = 3, raised to 4 below for its second fitting, except on a distribution segment with
    // return type 1, where it stays 3.
    int n = CountedSingularities(includeConnection);
    if (n == 0)
        return QStringLiteral("-");
    if (n == 1) {
        if (countsConnection)
            return FormatConnectionSingularity(connectionWording);
        for (const auto& [key, entry] : m_mapSingularities) {
            if (key != 0)
                return GetSingularityName(entry.get());
        }
        return QStringLiteral("-");
    }
    // A connection in direct return is two fittings, one on each side.
    if (countsConnection && !(IsDistribution() && m_pParent->GetReturnType() == 1))
        ++n;
    QString out;
    FormatStringById1(out, kIdsSingularities, QString::number(n));
    return out;
}

CPipeFittings CPipes::GetCountedFittings() const
{
    return {GetSingularitiesText(true, false), GetSingularityInputText(), GetSingularityDp(true)};
}

QString CPipes::GetSingularityInputText() const
{
    if (IsParentAtTop() || m_mapSingularities.empty())
        return QString();
    const CPipeSingularity* connection = ConnectionEntry();
    if (connection && !IsNoneConnection(connection))
        return QString();
    if (m_mapSingularities.size() != 2)
        return QString();
    for (const auto& [key, entry] : m_mapSingularities) {
        if (key != 0)
            return GetSingularityInput(entry.get());
    }
    return QString();
}

QString CPipes::GetSingularitiesSummary(bool name, bool input, bool dp, bool includeConnection, int maxLines) const
{
    if (IsParentAtTop())
        return QString();
    const QString none = Text(kIdsNoSingularity);
    const int n = CountedSingularities(includeConnection);
    if (n == 0)
        return none;
    const CPipeSingularity* connection = ConnectionEntry();
    if (IsModuleCircuitPipe()) {
        if (includeConnection && connection && !IsNoneConnection(connection))
            return FormatSingularityLine(connection, name, input, dp, false);
        return none;
    }
    // Applies the same rule as CountedSingularities, so the loops below show exactly the entries
    // that n counted.
    auto counted = [&](qint16 key, const CPipeSingularity* e) { return key != 0 || (includeConnection && !IsNoneConnection(e)); };
    if (n == 1) {
        for (const auto& [key, entry] : m_mapSingularities) {
            if (counted(key, entry.get()))
                return FormatSingularityLine(entry.get(), name, input, dp, false);
        }
    }
    QStringList lines;
    for (const auto& [key, entry] : m_mapSingularities) {
        if (!counted(key, entry.get()))
            continue;
        lines << FormatSingularityLine(entry.get(), name, input, dp, true);
        // The limit works only from 2 upwards; -1, 0 and 1 all mean no limit. Once it is reached,
        // a line with "..." ends the text.
        if (maxLines != -1 && maxLines >= 2 && lines.size() == maxLines)
            return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n...");
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString CPipes::GetSingularitiesList(const CPipeSingularity* pEntry, bool name, bool input, bool dp) const
{
    if (pEntry)
        return FormatSingularityLine(pEntry, name, input, dp, false);
    int products = 0;
    // Arrows appear only when more than one entry will be listed, so placeholders must not be
    // counted.
    for (const auto& [key, entry] : m_mapSingularities)
        products += IsNoneConnection(entry.get()) ? 0 : 1;
    QStringList lines;
    for (const auto& [key, entry] : m_mapSingularities) {
        const QString line = FormatSingularityLine(entry.get(), name, input, dp, products > 1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------------------------------------
// Blocks

void CPipes::WriteToMemFile(CBinOStream* pOut) const
{
    if (!pOut)
        return;
    CBinOStream& out = *pOut;
    out.WriteU8(kExchangeVersion);
    // This count has to match the entries the loop writes. Both leave out key 0, because the
    // receiving segment keeps its own connection.
    out.WriteI32(CountedSingularities(false));
    for (const auto& [key, entry] : m_mapSingularities) {
        if (key == 0)
            continue;
        out.WriteI16(key);
        WriteBlockText(out, entry->m_SingularityIDPtr.ID);
        WriteBlockText(out, entry->m_strDescription);
        out.WriteI32(entry->m_eInputKind);
        out.WriteDouble(entry->m_dValue1);
        out.WriteDouble(entry->m_dValue2);
    }
}

bool CPipes::ReadFromMemFile(const char* pBlock, qsizetype length)
{
    if (!pBlock || length <= 0)
        return false;
    CBinIStream in(QByteArray(pBlock, length));
    quint8 version = 0;
    // The version is checked before the list is touched, so a block of an unknown version changes
    // nothing. From here on a failure leaves the segment with its connection only.
    if (!in.ReadU8(version) || (version != 1 && version != 2))
        return false;
    ClearSingularities(true);
    auto fail = [this] {
        ClearSingularities(true);
        return false;
    };
    qint32 count = 0;
    // An entry takes at least its key, two counts, its kind and two values.
    constexpr qsizetype kMinEntry = 2 + 4 + 4 + 4 + 16;
    // An entry needs at least 30 bytes, so 90 remaining bytes allow a count of 3 at most. Dividing
    // the remaining size, instead of multiplying the count, avoids an overflow.
    if (!in.ReadI32(count) || count < 0 || count > in.Remaining() / kMinEntry)
        return fail();
    for (qint32 i = 0; i < count; ++i) {
        auto entry = std::make_unique<CPipeSingularity>();
        QString ID;
        if (!in.ReadI16(entry->m_nKey) || !ReadBlockText(in, ID, kMaxIDLength)
            || !ReadBlockText(in, entry->m_strDescription, CPipeSingularity::kMaxDescription)
            || !in.ReadI32(entry->m_eInputKind) || !in.ReadDouble(entry->m_dValue1) || !in.ReadDouble(entry->m_dValue2))
            return fail();
        if (entry->m_nKey < 0 || entry->m_nKey > kLastUserKey)
            return fail();
        // A version 1 block may carry the connection, which is skipped in favour of the segment's
        // own. A repeated user key in version 1 replaces the earlier entry.
        if (version == 1 && entry->m_nKey == 0)
            continue;
        // In version 2 a repeated key rejects the block. This includes key 0 when the segment has
        // kept a connection, since ClearSingularities(true) left it in the map.
        if (version == 2 && m_mapSingularities.count(entry->m_nKey))
            return fail();
        // The input kind selects the database, so the lookup has to wait until the whole entry has
        // been read.
        entry->m_SingularityIDPtr = FollowRef(ID, EntryDatabase(entry->m_eInputKind));
        // An ID that cannot be resolved is kept, so the reference is not lost and GetIDPtr can try
        // it again later.
        if (!ID.isEmpty() && !entry->m_SingularityIDPtr.MP)
            entry->m_SingularityIDPtr.ID = ID;
        InsertEntry(std::move(entry));
    }
    MarkModified();
    return true;
}

namespace {
// The copy block's reference: 24 UTF-16 units of ID, then three words that held in-memory
// addresses; they are written as 0 and the reader looks the ID up again.
constexpr int kBlockIDUnits = 24;
constexpr int kBlockRefWords = 3;
// The fixed part is 2 + 48 + 12 + 4 + 2 + 4 + 16 = 88 bytes, including the description's
// terminator. A block with one entry and a 5-character description takes 6 + 88 + 10 = 104 bytes.
constexpr int kBlockEntryFixed = 2 + kBlockIDUnits * 2 + kBlockRefWords * 4 + 4 + 2 + 4 + 16;
constexpr int kBlockHeader = 4 + 2;
} // namespace

int CPipes::WriteSingularityBlock(QByteArray* pBuffer, bool onlyUser) const
{
    std::vector<const CPipeSingularity*> entries;
    for (const auto& [key, entry] : m_mapSingularities) {
        if (!onlyUser || key != 0)
            entries.push_back(entry.get());
    }
    if (entries.empty())
        return 0;
    int total = kBlockHeader;
    for (const CPipeSingularity* e : entries)
        total += kBlockEntryFixed + 2 * int(e->m_strDescription.size());
    // A null buffer asks for the size only. The computed total must equal the bytes written below,
    // because the reader compares it with the buffer size; a new field therefore has to be added
    // to kBlockEntryFixed too.
    if (!pBuffer)
        return total;
    CBinOStream out;
    out.WriteI32(total);
    out.WriteI16(qint16(entries.size()));
    for (const CPipeSingularity* e : entries) {
        out.WriteI16(e->m_nKey);
        out.WritePaddedUtf16(e->m_SingularityIDPtr.ID.left(kMaxIDLength), kBlockIDUnits);
        for (int w = 0; w < kBlockRefWords; ++w)
            out.WriteU32(0);
        // Unlike the exchange block, this length is in bytes and includes the terminator: 5
        // characters give 12, and an empty description gives 2.
        out.WriteI32(qint32(2 * e->m_strDescription.size() + 2));
        out.WriteUtf16(e->m_strDescription);
        out.WriteU16(0);
        out.WriteI32(e->m_eInputKind);
        out.WriteDouble(e->m_dValue1);
        out.WriteDouble(e->m_dValue2);
    }
    *pBuffer = out.TakeData();
    return total;
}

// Returns the block's total size, -1 for a malformed block or kBadSingularityEntry for a refused
// value. Entries are first read into a local vector, so neither failure changes the segment.
int CPipes::ReadSingularityBlock(const QByteArray* pBuffer)
{
    if (!pBuffer)
        return -1;
    CBinIStream in(*pBuffer);
    qint32 total = 0;
    qint16 count = 0;
    if (!in.ReadI32(total) || total <= 0 || total > pBuffer->size() || !in.ReadI16(count) || count == 0)
        return -1;
    if (count < 0)
        return total;
    std::vector<CPipeSingularity> entries(static_cast<size_t>(count));
    for (CPipeSingularity& e : entries) {
        QString ID;
        // The length must be even and at least 2 to hold the terminator. The characters are
        // descBytes / 2 - 1, so 12 bytes give 5, and the terminator is then skipped.
        qint32 descBytes = 0;
        if (!in.ReadI16(e.m_nKey) || !in.ReadChars(ID, kBlockIDUnits) || !in.Skip(kBlockRefWords * 4)
            || !in.ReadI32(descBytes) || descBytes < 2 || descBytes % 2 != 0 || descBytes > in.Remaining()
            || !in.ReadChars(e.m_strDescription, descBytes / 2 - 1) || !in.Skip(2) || !in.ReadI32(e.m_eInputKind)
            || !in.ReadDouble(e.m_dValue1) || !in.ReadDouble(e.m_dValue2))
            return -1;
        // The ID field has a fixed width, so the text ends at the first zero unit, or fills the
        // field when there is none.
        ID.truncate(ID.indexOf(QChar(0)) < 0 ? ID.size() : ID.indexOf(QChar(0)));
        e.m_strDescription = e.m_strDescription.left(CPipeSingularity::kMaxDescription);
        e.m_SingularityIDPtr = FollowRef(ID, EntryDatabase(e.m_eInputKind));
        if (!ID.isEmpty() && !e.m_SingularityIDPtr.MP)
            e.m_SingularityIDPtr.ID = CutID(ID);
    }
    // A value a typed entry could not have is refused with the whole block.
    if (!std::all_of(entries.begin(), entries.end(), IsSingularityEntryValid))
        return kBadSingularityEntry;
    // User entries get new keys here, and a connection in the block replaces the present one. When
    // the keys run out the rest is dropped, yet the full size is still returned.
    for (const CPipeSingularity& e : entries) {
        if (!AddSingularityCopy(e))
            break;
    }
    return total;
}

// Returns false when the value has no range for this kind, which does not make the value invalid:
// IsSingularityEntryValid then asks only that it be finite. Value 2 has a range for the reference
// point alone.
bool GetSingularityValueRange(int inputKind, int value, SingularityValueRange& range)
{
    // Kv and Cv: the smallest the dialog shows with its two decimals, above the largest valve of
    // any size; Dp: above any pressure class of a hydronic circuit (PN 100); Qref from 0.036 l/h
    // to 36,000 m3/h; zeta and equivalent length as no fitting goes beyond.
    constexpr SingularityValueRange kDp{1e-3, 1e7}, kCoefficient{0.01, 1e5}, kZeta{1e-3, 1e4},
        kQref{1e-8, 10.0}, kLength{1e-3, 1e4};
    if (value == 2) {
        if (inputKind != eSingRefPoint)
            return false;
        range = kQref;
        return true;
    }
    if (value != 1)
        return false;
    switch (inputKind) {
    case eSingDp:
    case eSingRefPoint: range = kDp; return true;
    case eSingKv:
    case eSingCv: range = kCoefficient; return true;
    case eSingZeta: range = kZeta; return true;
    case eSingPipeLength: range = kLength; return true;
    default: return false;
    }
}

bool IsSingularityEntryValid(const CPipeSingularity& entry)
{
    // Depends on eSingProduct and eSingPipeLength being the first and last kinds; a new kind
    // outside them would be refused.
    if (entry.m_eInputKind < eSingProduct || entry.m_eInputKind > eSingPipeLength)
        return false;
    for (int value = 1; value <= 2; ++value) {
        const double v = value == 1 ? entry.m_dValue1 : entry.m_dValue2;
        SingularityValueRange range;
        // A zeta entry of 0.5 with second value 0 passes, because the second value only has to be
        // finite. A zeta of 0 fails, as it lies below the range's 0.001.
        if (GetSingularityValueRange(entry.m_eInputKind, value, range) ? !range.Holds(v) : !std::isfinite(v))
            return false;
    }
    return true;
}
