/*
 * Keeps one pipe segment of a module: its chosen pipe, length, flow, suggested pipe and list of
 * singularities. The stored ID is the authority; GetIDPtr resolves it in the user pipe database
 * and refreshes the series with it, and the other methods go through it. Pressure loss and
 * velocity are worked out on request from pipe, flow and the parent's fluid, with a memo for
 * repeated inputs. Setters drop outdated figures, mark the project modified and, where asked,
 * notify the parent. SelectBestPipe settles the series first and then asks for a size. Read
 * gathers a whole record before it changes the segment.
 */
#include "network/components/pipes.h"

#include "network/compute/sizinghelpers.h"
#include "network/module/fastcast.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selectpipelist.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {
// The project's factor on straight pipe losses when the module has no project parameters.
constexpr double kDefaultSafetyFactor = 1.05;

// The reference of a stored pipe ID in the user pipe database: a series stands for its first
// pipe. Empty for an empty or unknown ID.
IDPTR LookUpPipe(const QString& ID)
{
    // Two lookups may be needed: if the ID leads to a table, the table's first entry is followed
    // in turn. The series itself is never returned, so callers can treat the result as a pipe.
    IDPTR ref = FollowRef(ID, GetUserPipeDatabase());
    if (auto* series = dynamic_cast<CTable*>(ref.MP))
        ref = FollowRef(series->GetFirst().ID, GetUserPipeDatabase());
    // An ID without an object comes back as an empty reference, its text dropped; a caller that
    // wants to keep the text, as Read does, has to put it back.
    return ref.MP ? ref : IDPTR();
}

// A pipe a project names is offered again: the pipe and its series lose their hidden flag.
void Unhide(const IDPTR& pipe)
{
    // The pipe and its series are tested separately, since either can be hidden without the other.
    if (pipe.MP && pipe.MP->IsHidden())
        pipe.MP->SetHidden(false);
    if (pipe.PP && pipe.PP->IsHidden())
        pipe.PP->SetHidden(false);
}

// Field by field, each reference looked up again so that no kept pointer is compared.
bool SameRef(const IDPTR& a, const IDPTR& b)
{
    return FollowRef(a.ID, GetUserPipeDatabase()) == FollowRef(b.ID, GetUserPipeDatabase());
}

QString Flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

CPipes::CPipes(CDS_HydroMod* pParent, ComponentLocation location)
    : m_pParent(pParent), m_Located(location), m_ReturnType(pParent ? pParent->GetReturnType() : 0)
{
}

CPipes::~CPipes() = default;

void CPipes::MarkModified() const
{
    // The sizing is told first and in each case, even without a parent; the project can only be
    // marked when the parent exists and has a database.
    sizing::NotePipeChanged(m_pParent);
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

void CPipes::Notify(ChangeEvent event)
{
    if (m_pParent)
        m_pParent->OnComponentChanged(event, this);
}

// ---------------------------------------------------------------------------------------------
// Pipe

IDPTR CPipes::GetIDPtr() const
{
    // Clearing the ID is enough to undefine the pipe: the next call drops the leftover pointers
    // and the series too.
    if (m_IDPtr.ID.isEmpty()) {
        m_IDPtr.Clear();
        m_pPipeSerie = nullptr;
        return IDPTR();
    }
    CDataBase* db = GetUserPipeDatabase();
    // The sizing asks for every pipe many times a pass: the same ID text found in a database
    // that has lost nothing since is still the same object.
    if (m_IDPtr.MP && db && db == m_pResolvedDB && m_IDPtr.ID.isSharedWith(m_ResolvedID)
        && db->GetRemovalStamp() == m_uResolvedStamp)
        return m_IDPtr;
    // The outcome depends on the past. An ID that never resolved keeps its text, so Write stores
    // it again and it can still resolve later; a pipe that was found before and has since gone is
    // cleared, ID included.
    const IDPTR found = FollowRef(m_IDPtr.ID, db);
    if (found.MP)
        m_IDPtr = found;
    else if (m_IDPtr.MP)
        m_IDPtr.Clear(); // it was there and is gone
    m_pPipeSerie = m_IDPtr.PP;
    // Copying the string makes both share one buffer, which is what the shortcut above tests.
    // Giving m_IDPtr another ID ends the sharing, so the next call looks it up again without any
    // explicit reset.
    m_ResolvedID = m_IDPtr.ID;
    m_pResolvedDB = db;
    // Database, text and stamp belong together: a removal in the database changes the stamp, and
    // the cached pointers are then not used before a new lookup.
    m_uResolvedStamp = db ? db->GetRemovalStamp() : 0;
    return m_IDPtr;
}

CTable* CPipes::GetPipeSerie() const
{
    // Called for its effect: it brings m_pPipeSerie up to date, so the member must not be returned
    // before it.
    GetIDPtr();
    return m_pPipeSerie;
}

CDB_Pipe* CPipes::GetpPipe() const { return network_cast::FastCast<CDB_Pipe>(GetIDPtr().MP); }

bool CPipes::IsPipeDefined() const { return GetIDPtr().MP != nullptr; }

bool CPipes::IsBestPipe(const CData* pObject) const
{
    // The null test comes first because a suggestion that does not resolve is null too and would
    // otherwise match a null object.
    return pObject && FollowRef(m_IDPtrBestPipe.ID, GetUserPipeDatabase()).MP == pObject;
}

void CPipes::SetDiversityIDPtr(const IDPTR& ref)
{
    // Only the ID counts: a reference with the same ID but other pointers is ignored and does not
    // mark the project.
    if (m_DiversityIDPtr.ID == ref.ID)
        return;
    m_DiversityIDPtr = ref;
    MarkModified();
}

// Fills the memo only when an input differs, so callers read linDp and u from it straight after
// the call. The presence of technical parameters is part of the key, because figures worked out
// with them must not be reused without them, or the other way round.
void CPipes::FlowFigures(SFlowMemo& memo, const CWaterChar& wc, double q, const CDB_Pipe& pipe)
{
    const bool withTechParams = CKelDatastruct::GetpTechParams(GetProjectDatabase()) != nullptr;
    const double rho = wc.GetDens(), nu = wc.GetKinVisc();
    const double di = pipe.GetDi(), roughness = pipe.GetRoughness();
    // Compared as the bits they are (NaN included): only the very same inputs reuse the figures.
    const auto same = [](double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); };
    if (memo.valid && memo.withTechParams == withTechParams && same(memo.q, q) && same(memo.rho, rho)
        && same(memo.nu, nu) && same(memo.di, di) && same(memo.roughness, roughness))
        return;
    PipeData record;
    CSelectPipeList::ComputePipeData(record, wc, q, &pipe);
    // Inputs and results are stored in one go, in the field order of SFlowMemo, so the memo never
    // pairs new inputs with old figures.
    memo = {true, withTechParams, q, rho, nu, di, roughness, record.LinDp, record.U};
}

double CPipes::GetLinDp() const
{
    // Darcy-Weisbach with Colebrook-White through the pipe data of the pipe suggestion, so that
    // the network and the selections agree; v = q / (pi/4 Di^2).
    m_LinDp = 0.0;
    // Both figures are zeroed before the first exit, so a segment without flow, pipe or fluid
    // shows 0 and not the values of an earlier state.
    m_Velocity = 0.0;
    // The pipe is looked up only for a positive flow, which spares idle segments the database
    // access.
    const CDB_Pipe* pipe = m_RealQ > 0.0 ? GetpPipe() : nullptr;
    const CWaterChar* wc = pipe && m_pParent ? m_pParent->GetpWC() : nullptr;
    if (!wc)
        return 0.0;
    FlowFigures(m_FlowMemo, *wc, m_RealQ, *pipe);
    m_LinDp = m_FlowMemo.linDp;
    m_Velocity = m_FlowMemo.u;
    return m_LinDp;
}

double CPipes::GetVelocity() const
{
    // The call sets m_Velocity as a side effect; reading the member without it could give the
    // velocity of an earlier flow or pipe.
    GetLinDp();
    return m_Velocity;
}

// Works for a flow other than the segment's own and leaves m_Velocity and the memo alone. The
// fluid is not part of the calculation, but without one the result is 0, as in GetLinDp.
double CPipes::GetVelocityAt(double q) const
{
    const CDB_Pipe* pipe = q > 0.0 ? GetpPipe() : nullptr;
    const CWaterChar* wc = pipe && m_pParent ? m_pParent->GetpWC() : nullptr;
    if (!wc)
        return 0.0;
    // The velocity of the pipe data alone: the connection fittings ask it at two flows in turn.
    return CSelectPipeList::ComputePipeVelocity(q, pipe);
}

// Straight pipe loss only, without the singularities. A linear loss of 100 over a length of 12
// with the default factor gives 100 * 12 * 1.05 = 1260.
double CPipes::GetPipeDp() const
{
    const CDS_ProjectParams* pp = m_pParent ? m_pParent->GetpPrjParams() : nullptr;
    return GetLinDp() * m_Length * (pp ? pp->GetSafetyFactor() : kDefaultSafetyFactor);
}

bool CPipes::IsLinDpOk() const
{
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    if (!tp)
        return false;
    // Both limits are inclusive. A segment without flow has a loss of 0, so it passes only if the
    // minimum is not above 0.
    const double linDp = GetLinDp();
    return tp->GetValue(CDS_TechnicalParameter::ePipeMinDp) <= linDp
           && linDp <= tp->GetValue(CDS_TechnicalParameter::ePipeMaxDp);
}

bool CPipes::IsVelocityOk() const
{
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    if (!tp)
        return false;
    const double v = GetVelocity();
    return tp->GetValue(CDS_TechnicalParameter::ePipeMinVel) <= v && v <= tp->GetValue(CDS_TechnicalParameter::ePipeMaxVel);
}

// Works in steps: settle the series, take or compute the suggestion for q, then let a lock decide
// what is returned. It can change the segment's own pipe on the way, because setting a series also
// sets that series' first pipe.
IDPTR CPipes::SelectBestPipe(double q)
{
    if (!m_pParent)
        return IDPTR();
    CTable* pipeTab = GetPipeTable(GetUserPipeDatabase(), true);
    // A module's own circuit and secondary runs are steel, whatever the user's default.
    const bool forcedPlace = m_Located == ePipeSec || (m_Located == ePipePrim && !m_pParent->IsInjectionCircuit());
    // Runs before the default below, so an affected segment already has its series there. A locked
    // segment, or a parent that is not a module, keeps the series it has.
    if (m_pParent->IsaModule() && !IsDistribution() && forcedPlace && !IsLocked() && pipeTab)
        SetPipeSerie(dynamic_cast<CTable*>(pipeTab->Get(QStringLiteral("STEEL_GEN"))), true);

    if (!GetPipeSerie() && pipeTab) {
        const CDS_TechnicalParameter* tp = m_pParent->GetpTechParams();
        const CDS_ProjectParams* pp = m_pParent->GetpPrjParams();
        // Each distribution side has its own project setting; any other place uses the circuit
        // series.
        const int index = m_Located == ePipeDistS   ? CPrjParams::PipeDistSupplySerieID
                          : m_Located == ePipeDistR ? CPrjParams::PipeDistReturnSerieID
                                                    : CPrjParams::PipeCircSerieID;
        // The project's choice goes before the default of the technical parameters. Without either
        // ID the segment stays without a series, and the function returns an empty reference
        // further down.
        QString ID = pp && pp->GetpPrjParams() ? pp->GetpPrjParams()->GetIDStr(index) : QString();
        if (ID.isEmpty() && tp)
            ID = tp->GetDefaultPipeSerieID();
        auto* series = ID.isEmpty() ? nullptr : dynamic_cast<CTable*>(pipeTab->Get(ID));
        // A series that is no longer selectable is replaced by the default one. Without technical
        // parameters there is no replacement and the series is used as it is.
        if (series && !series->IsSelectable(1) && tp)
            series = dynamic_cast<CTable*>(tp->GetDefaultPipeSeries().MP);
        if (series)
            SetPipeSerie(series, true);
    }

    // Fetched again because the steps above may have set it.
    CTable* series = GetPipeSerie();
    const CWaterChar* wc = m_pParent->GetpWC();
    // Written as a negated comparison so that NaN is refused along with zero and negative flows.
    if (!series || !(q > 0.0) || !wc)
        return IDPTR();
    m_LinDp = 0.0;
    // The suggestion depends on the series, the flow and the fluid alone: a run asks it once.
    bool known = false;
    // known tells whether the slot already holds an answer. The slot itself may be null, in which
    // case the result is computed and simply not kept.
    IDPTR* kept = sizing::KeptBestPipe(series, q, wc->GetDens(), wc->GetKinVisc(), &known);
    if (known) {
        m_IDPtrBestPipe = *kept;
    } else {
        // Only one place is offered to the list, since just the suggestion itself is needed here.
        std::array<PipeData, 1> records;
        int count = 1;
        m_IDPtrBestPipe = CSelectPipeList::FillPipeListForHM(records, count, *wc, q, series->GetID(), 0, 0);
        if (kept)
            *kept = m_IDPtrBestPipe;
    }
    // A locked segment gets its own pipe back, but m_IDPtrBestPipe has been updated all the same,
    // so IsBestPipe can still tell whether the locked pipe is the suggested one.
    if (IsPipeDefined() && IsLocked())
        return GetIDPtr();
    return m_IDPtrBestPipe;
}

// ---------------------------------------------------------------------------------------------
// Setters

void CPipes::SetIDPtr(const IDPTR& ref, bool notify)
{
    if (ref.ID != m_IDPtr.ID) {
        m_IDPtr = ref;
        // The reference is resolved in the database it came from. If that fails, it is kept as
        // given, so an unknown ID is not lost.
        if (!ref.ID.isEmpty() && ref.DB) {
            const IDPTR found = FollowRef(ref.ID, ref.DB);
            if (found.MP)
                m_IDPtr = found;
        }
        m_pPipeSerie = m_IDPtr.PP;
        m_LinDp = 0.0;
        MarkModified();
    }
    // Sent even when the ID is unchanged; a caller that wants silence must pass false.
    if (notify)
        Notify(ecePipeSize);
}

void CPipes::SetPipeSerie(CTable* pSeries, bool notify)
{
    // The root table PIPE_TAB is refused because it holds series and is not one itself. Setting
    // the series already in use does nothing, so the chosen size survives.
    if (!pSeries || pSeries == GetPipeSerie() || pSeries->GetID() == QLatin1String("PIPE_TAB"))
        return;
    // Choosing a series moves the segment to that series' first pipe. The size event is held back
    // so that listeners get the series event alone.
    SetIDPtr(pSeries->GetFirst(), false);
    // The circuit pipe's bit whatever this segment's place: the grid clears a segment's own lock.
    if (m_pParent)
        m_pParent->SetLock(ePipePrim, false);
    if (notify)
        Notify(ecePipeSerie);
    MarkModified();
}

void CPipes::SetLength(double length, bool notify)
{
    if (m_Length == length)
        return;
    m_Length = length;
    if (notify)
        Notify(ecePipeLength);
    MarkModified();
}

void CPipes::SetRealQ(double q)
{
    if (m_RealQ == q)
        return;
    m_RealQ = q;
    // The loss belongs to the old flow; GetLinDp works it out again on the next call. No event is
    // sent, so a caller that needs the parent to react must see to it itself.
    m_LinDp = 0.0;
    MarkModified();
}

void CPipes::SetDiversityApplied(bool b)
{
    // Diversity exists for distribution segments alone; elsewhere the call is ignored without a
    // sign to the caller.
    if (!IsDistribution() || m_fIsDiversityApplied == b)
        return;
    m_fIsDiversityApplied = b;
    MarkModified();
}

bool CPipes::IsLocked() const
{
    // The lock is kept by the parent, one per place. A segment without a parent or at another
    // place counts as unlocked, and SetLock ignores it under the same condition.
    if (!m_pParent || !(m_Located == ePipePrim || m_Located == ePipeSec || IsDistribution()))
        return false;
    return m_pParent->IsLocked(m_Located);
}

void CPipes::SetLock(bool lock, bool notify)
{
    if (m_pParent && (m_Located == ePipePrim || m_Located == ePipeSec || IsDistribution()))
        m_pParent->SetLock(m_Located, lock, notify, false);
}

// ---------------------------------------------------------------------------------------------
// Uses, copy, equality

bool CPipes::UsesPipe(const IDPTR& series, const IDPTR& pipe) const
{
    // The pipes behind equivalent lengths count as used too. An entry whose pipe does not resolve
    // adds a null, which is why the target is checked for null before it is compared.
    std::vector<CData*> entryPipes;
    for (const auto& [key, entry] : m_mapSingularities) {
        if (entry->m_eInputKind == eSingPipeLength)
            entryPipes.push_back(entry->GetIDPtr().MP);
    }
    // A given pipe takes precedence: the series argument is looked at only when the pipe is empty.
    if (!pipe.IsEmpty()) {
        const CData* target = FollowRef(pipe.ID, pipe.DB ? pipe.DB : GetUserPipeDatabase()).MP;
        if (!target)
            return false;
        if (GetIDPtr().MP == target)
            return true;
        return std::find(entryPipes.begin(), entryPipes.end(), target) != entryPipes.end();
    }
    const CData* target = FollowRef(series.ID, series.DB ? series.DB : GetUserPipeDatabase()).MP;
    if (!target)
        return false;
    if (GetPipeSerie() == target)
        return true;
    for (const CData* p : entryPipes) {
        if (p && p->GetOwnerTable() == target)
            return true;
    }
    return false;
}

// Copies the state silently, without events to the destination's parent, though changes still mark
// its project. The destination keeps its own parent, and its singularities are replaced by copies.
void CPipes::CopyTo(CPipes* pDst, bool resetDiversity) const
{
    if (!pDst || pDst == this)
        return;
    CPipes& d = *pDst;
    d.SetIDPtr(m_IDPtr, false);
    if (d.IsDistribution())
        d.m_fIsDiversityApplied = m_fIsDiversityApplied;
    d.m_DiversityIDPtr = resetDiversity ? IDPTR() : m_DiversityIDPtr;
    if (d.m_Length != m_Length) {
        d.m_Length = m_Length;
        d.MarkModified();
    }
    // Must come before the derived figures are copied, because SetRealQ sets the destination's
    // m_LinDp to 0.
    d.SetRealQ(m_RealQ);
    d.m_TotalQ = m_TotalQ;
    d.m_PartialPendingQ = m_PartialPendingQ;
    if (d.m_Located != m_Located) {
        d.m_Located = m_Located;
        d.MarkModified();
    }
    d.m_IDPtrBestPipe = m_IDPtrBestPipe;
    // The call also refreshes m_Velocity of this segment, so the next line copies a matching pair.
    d.m_LinDp = GetLinDp();
    d.m_Velocity = m_Velocity;
    d.ClearSingularities(false);
    for (const auto& [key, entry] : m_mapSingularities)
        d.AddSingularityCopy(*entry);
}

bool CPipes::IsEqual(const CPipes* pOther) const
{
    if (!pOther)
        return false;
    const CPipes& o = *pOther;
    if (!(GetIDPtr() == o.GetIDPtr()) || !SameRef(m_DiversityIDPtr, o.m_DiversityIDPtr)
        || GetPipeSerie() != o.GetPipeSerie() || !SameRef(m_IDPtrBestPipe, o.m_IDPtrBestPipe))
        return false;
    if (m_Length != o.m_Length || m_RealQ != o.m_RealQ || m_TotalQ != o.m_TotalQ
        || m_PartialPendingQ != o.m_PartialPendingQ)
        return false;
    // This segment's derived values as they stand, the other's freshly computed.
    const double linDp = m_LinDp, velocity = m_Velocity;
    // The loss is compared first on purpose: o.GetLinDp() also sets o.m_Velocity, which the second
    // test reads. This segment's figures were saved beforehand because o may be this same object.
    if (linDp != o.GetLinDp() || velocity != o.m_Velocity)
        return false;
    if (m_Located != o.m_Located || m_fIsDiversityApplied != o.m_fIsDiversityApplied)
        return false;
    // Equal sizes are what allows the loop below to check only one iterator for its end.
    if (m_mapSingularities.size() != o.m_mapSingularities.size())
        return false;
    for (auto a = m_mapSingularities.begin(), b = o.m_mapSingularities.begin(); a != m_mapSingularities.end(); ++a, ++b) {
        const CPipeSingularity& x = *a->second;
        const CPipeSingularity& y = *b->second;
        if (a->first != b->first || x.GetIDPtr().ID != y.GetIDPtr().ID || x.GetDescription() != y.GetDescription()
            || x.m_eInputKind != y.m_eInputKind || x.m_dValue1 != y.m_dValue1 || x.m_dValue2 != y.m_dValue2)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Record

void CPipes::WriteEntry(CBinOStream& out, const CPipeSingularity& entry)
{
    // Layout of an entry: key, description, kind, then no, one or two numbers by kind, and last
    // the ID.
    out.WriteI16(entry.m_nKey);
    // Cut to the same limit that Read passes for this field, so a long description does not make
    // the record unreadable.
    WriteBinString(out, entry.m_strDescription.left(CPipeSingularity::kMaxDescription));
    out.WriteI32(entry.m_eInputKind);
    // The kind alone tells how many numbers follow, so these groups must match the switch in Read;
    // a kind moved on one side only would shift the rest of the record.
    switch (entry.m_eInputKind) {
    case eSingZeta:
    case eSingRefPoint:
        out.WriteDouble(entry.m_dValue1);
        out.WriteDouble(entry.m_dValue2);
        break;
    case eSingDp:
    case eSingKv:
    case eSingCv:
    case eSingPipeLength:
        out.WriteDouble(entry.m_dValue1);
        break;
    default:
        break;
    }
    // The pipe of an equivalent length is validated again before its ID is written.
    WriteBinString(out, entry.m_eInputKind == eSingPipeLength ? entry.GetIDPtr().ID : entry.m_SingularityIDPtr.ID);
}

// New fields go at the end: the part up to the singularities is version 1, the diversity ID and
// total flow came with version 2, the diversity flag with version 3. m_PartialPendingQ is not
// stored.
void CPipes::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, m_IDPtr.ID);
    out.WriteDouble(m_Length);
    out.WriteDouble(m_RealQ);
    out.WriteI32(m_Located);
    WriteBinString(out, m_IDPtrBestPipe.ID);
    out.WriteI32(qint32(m_mapSingularities.size()));
    for (const auto& [key, entry] : m_mapSingularities)
        WriteEntry(out, *entry);
    WriteBinString(out, m_DiversityIDPtr.ID);
    out.WriteDouble(m_TotalQ);
    out.WriteU8(m_fIsDiversityApplied ? 1 : 0);
}

bool CPipes::Read(CBinIStream& in)
{
    // Everything is read into locals first, so that a cut or refused record changes nothing.
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    QString pipeID, bestID, diversityID;
    // totalQ and diversityApplied start from the current members, so an older record that lacks
    // them leaves them unchanged.
    double length = 0, realQ = 0, totalQ = m_TotalQ;
    qint32 located = 0, count = 0;
    bool diversityApplied = m_fIsDiversityApplied;
    if (!ReadBinString(in, pipeID, kBinIDCapacity) || !in.ReadDouble(length) || !in.ReadDouble(realQ)
        || !in.ReadI32(located) || !ReadBinString(in, bestID, kBinIDCapacity) || !in.ReadI32(count))
        return false;
    // An entry takes at least its key, two counts and its kind.
    constexpr qsizetype kMinEntry = 2 + 4 + 4 + 4;
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. At
    // 14 bytes an entry, 140 bytes left allow at most 10 entries.
    if (count < 0 || count > in.Remaining() / kMinEntry)
        return false;
    struct Stored {
        CPipeSingularity entry;
        QString ID;
    };
    std::vector<Stored> entries(static_cast<size_t>(count));
    for (Stored& s : entries) {
        CPipeSingularity& e = s.entry;
        if (!in.ReadI16(e.m_nKey) || !ReadBinString(in, e.m_strDescription, CPipeSingularity::kMaxDescription)
            || !in.ReadI32(e.m_eInputKind))
            return false;
        // A key outside the range from 0 to kLastUserKey makes the whole record invalid; the entry
        // is not just skipped.
        if (e.m_nKey < 0 || e.m_nKey > kLastUserKey)
            return false;
        bool ok = true;
        switch (e.m_eInputKind) {
        case eSingZeta:
        case eSingRefPoint: ok = in.ReadDouble(e.m_dValue1) && in.ReadDouble(e.m_dValue2); break;
        case eSingDp:
        case eSingKv:
        case eSingCv:
        case eSingPipeLength: ok = in.ReadDouble(e.m_dValue1); break;
        default: break;
        }
        if (!ok || !ReadBinString(in, s.ID, kBinIDCapacity))
            return false;
    }
    if (version >= 2) {
        if (!ReadBinString(in, diversityID, kBinIDCapacity) || !in.ReadDouble(totalQ))
            return false;
    }
    if (version >= 3) {
        quint8 b = 0;
        if (!in.ReadU8(b))
            return false;
        diversityApplied = b != 0;
    }

    // The record has been read in full and nothing below returns false; from here on the members
    // change.
    bool missingPipe = false;
    IDPTR pipe = LookUpPipe(pipeID);
    if (pipe.MP) {
        Unhide(pipe);
    } else if (!pipeID.isEmpty()) {
        // The pipe is not in this user's database. Its ID is kept without an object, so saving the
        // project again does not lose it.
        pipe.ID = CutID(pipeID);
        missingPipe = true;
    }
    m_IDPtr = pipe;
    m_pPipeSerie = m_IDPtr.PP;
    m_Length = length;
    m_RealQ = realQ;
    m_Located = located;
    // A suggestion that does not resolve is simply dropped and does not count as a missing pipe,
    // since SelectBestPipe can work it out again.
    m_IDPtrBestPipe = LookUpPipe(bestID);
    m_LinDp = 0.0;
    m_mapSingularities.clear();
    for (Stored& s : entries) {
        auto entry = std::make_unique<CPipeSingularity>(s.entry);
        if (s.ID.isEmpty()) {
            entry->m_SingularityIDPtr.Clear();
        } else if (entry->m_eInputKind == eSingPipeLength) {
            // A pipe the user pipe database lacks stands for the segment's own pipe.
            entry->m_SingularityIDPtr = LookUpPipe(s.ID);
            missingPipe = missingPipe || !entry->m_SingularityIDPtr.MP;
        } else if (entry->m_eInputKind == eSingProduct) {
            // Products go through their own lookup, and one that is not found leaves an empty
            // reference; the remaining kinds are followed in the catalogue as they are.
            CDB_Singularity* product = FindCatalogueSingularity(s.ID);
            entry->m_SingularityIDPtr = product ? product->GetIDPtr() : IDPTR();
        } else {
            entry->m_SingularityIDPtr = FollowRef(s.ID, GetCatalogueDatabase());
        }
        InsertEntry(std::move(entry));
    }
    if (version >= 2) {
        m_DiversityIDPtr = LookUpPipe(diversityID);
        Unhide(m_DiversityIDPtr);
        m_TotalQ = totalQ;
    }
    m_fIsDiversityApplied = diversityApplied;
    // Raised once for the record, whether the segment's own pipe or that of an equivalent length
    // was not found. The flag is only set here and never cleared, so one segment cannot undo
    // another's.
    if (missingPipe) {
        if (auto* ds = dynamic_cast<CKelDatastruct*>(m_pParent ? m_pParent->GetDB() : nullptr))
            ds->SetMissingPipeSeries(true);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Debug dump

void CPipes::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto line = [&](const QString& text) { WriteDumpText(out, indent, text); };
    auto value = [&](const char* name, int quantity, double v) {
        line(QStringLiteral("%1 = %2\n").arg(QLatin1String(name), QString(FormatPhysValue(quantity, v, true))));
    };
    line(QStringLiteral("m_IDPtr.ID = %1\n").arg(m_IDPtr.ID));
    line(QStringLiteral("m_fIsDiversityApplied = %1\n").arg(Flag(m_fIsDiversityApplied)));
    line(QStringLiteral("m_DiversityIDPtr.ID = %1\n").arg(m_DiversityIDPtr.ID));
    const CTable* series = GetPipeSerie();
    line(series ? QStringLiteral("m_pPipeSerie ID = %1\n").arg(series->GetID()) : QStringLiteral("m_pPipeSerie is not defined\n"));
    line(QStringLiteral("m_IDPtrBestPipe.ID = %1\n").arg(m_IDPtrBestPipe.ID));
    value("m_Length", PHYS_LENGTH, m_Length);
    value("m_RealQ", PHYS_FLOW, m_RealQ);
    value("m_TotalQ", PHYS_FLOW, m_TotalQ);
    value("m_PartialPendingQ", PHYS_FLOW, m_PartialPendingQ);
    // Must stand before the velocity line, because this call computes m_Velocity as well.
    value("m_LinDp", PHYS_LINDP, GetLinDp());
    value("m_Velocity", PHYS_VELOCITY, m_Velocity);
    line(QStringLiteral("m_Located = %1\n").arg(QLatin1String(LocationName(m_Located))));
    line(QStringLiteral("Singularity list\n"));
    if (m_mapSingularities.empty()) {
        line(QStringLiteral("\tThere is no singularity\n"));
        // The list is the last part of the dump, so nothing is left out by returning here.
        return;
    }
    for (const auto& [key, entry] : m_mapSingularities)
        line(QStringLiteral("\t%1\n").arg(GetSingularitiesList(entry.get(), true, true, true)));
}
