/*
 * Searches the network tree for diversity factors and injection circuits, copies it into another
 * database, and reads and writes the network table, the instrument tables and the small plant, day
 * and logging sections. Work that depends on the instrument goes through one shared
 * CInstrumentHooks object, looked up on each call. The tables' Read methods settle a version with
 * ReadTableVersion before handing over to CTable::Read, whereas the section readers check a
 * version byte of their own. The sections are read into a local value and handed out only when
 * complete.
 */
#include "project/tablehm.h"
#include "project/logdata.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"
#include "core/textwriter.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"

#include <algorithm>
#include <ctime>

TV_IMPLEMENT_CLASS(CTableHM)
TV_IMPLEMENT_CLASS(CDS_LogTable)
TV_IMPLEMENT_CLASS(CDS_QMTable)
TV_IMPLEMENT_CLASS(CDS_HMXTable)

namespace {
// Files of database version 400 and below wrote these tables without their version byte.
bool ReadTableVersion(const CData& table, CBinIStream& in, quint8& version)
{
    // The preset stands for files without the byte, so callers need one version check for both
    // kinds. Database version 400 leaves the stream untouched, 401 makes the next byte the
    // version. A table without a database counts as the old form.
    version = 1;
    const CDataBase* pDB = table.GetDB();
    if (pDB && pDB->GetVersion().toInt() > 400)
        return in.ReadU8(version);
    return true;
}

// Answers false so that a reader can return the call directly after the report entry is made.
bool RefuseVersion(const CData& table, CBinIStream& in, quint8 version)
{
    in.Report().Add(0, QStringLiteral("%1 %2: record version %3 is not one this program reads")
                           .arg(table.GetClassName(), table.GetID()).arg(version),
                    EReadSeverity::Error);
    return false;
}

CInstrumentHooks& DefaultHooks()
{
    static CInstrumentHooks s;
    return s;
}
CInstrumentHooks* g_pHooks = nullptr;
} // namespace

// A null pointer falls back to the default object, so the result needs no check. The pointer that
// was set is not owned here: its object must live until it is replaced or set back to null.
CInstrumentHooks& InstrumentHooks() { return g_pHooks ? *g_pHooks : DefaultHooks(); }
void SetInstrumentHooks(CInstrumentHooks* hooks) { g_pHooks = hooks; }

// ---------------------------------------------------------------------------------------------
// CTableHM

namespace {

// Both -1 and anything from 1 upwards count as no diversity: 0.8 qualifies, 1.0 does not. Circuits
// are excluded whatever factor they return.
bool CarriesDiversity(const CHydroModBase* module)
{
    const double factor = module->GetDiversityFactor();
    return module->IsaModule() && factor != -1.0 && factor < 1.0;
}

// Depth first (children in ID order) through the modules that hold circuits; stops when visit
// answers true. The index is read directly: the table's own cursor may be in use.
template <class Visit> bool WalkDiversityModules(const CTable* table, Visit&& visit)
{
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* module = dynamic_cast<CHydroModBase*>(children.At(i));
        if (!module || !module->IsaModule())
            continue;
        // A module is visited before its children, and true from either ends the walk on all
        // levels above. A module without diversity is still descended into, since a deeper one may
        // carry it.
        if ((CarriesDiversity(module) && visit(module)) || WalkDiversityModules(module, visit))
            return true;
    }
    return false;
}

} // namespace

// The visitor answers true at once, so the walk ends at the first module with diversity. Null
// searches the whole table.
bool CTableHM::IsDiversityApplied(const CTable* pTable) const
{
    return WalkDiversityModules(pTable ? pTable : this, [](CHydroModBase*) { return true; });
}

// Lists outer and nested modules alike and appends without clearing the vector. The factor is that
// of the last module met, not a product: 0.8 with 0.6 inside gives 0.6, and no module at all gives
// 1.0. Either output may be null.
void CTableHM::GetDiversityModules(const CTable* pTable, std::vector<CHydroModBase*>* pModules, double* pFactor) const
{
    double factor = 1.0;
    WalkDiversityModules(pTable ? pTable : this, [&](CHydroModBase* module) {
        if (pModules)
            pModules->push_back(module);
        factor = module->GetDiversityFactor();
        return false;
    });
    if (pFactor)
        *pFactor = factor;
}

namespace {
struct SDiversityWalk {
    std::vector<CHydroModBase*>& modules;
    double& factor;
    CHydroModBase* pending = nullptr;

    // Clearing pending keeps the same module from being listed again as the recursion returns
    // through its parents.
    void TakePending()
    {
        if (!pending)
            return;
        modules.push_back(pending);
        factor = pending->GetDiversityFactor();
        pending = nullptr;
    }
    void Visit(CHydroModBase* m, int depth)
    {
        // A circuit carries no diversity; a cycle of a damaged file ends at the depth limit.
        if (!m->IsaModule() || depth > 64)
            return;
        const std::vector<CHydroModBase*> children = ModuleChildren(m);
        const double f = m->GetDiversityFactor();
        if (f != -1.0 && f < 1.0) {
            pending = m;
        } else if (pending) {
            // The first module below without diversity settles the pending parent, and its own
            // subtree is not searched. A sibling visited after it finds nothing pending and is
            // searched as usual.
            TakePending();
            return;
        }
        for (CHydroModBase* child : children) {
            Visit(child, depth + 1);
        }
        TakePending(); // a module without children, or the way back up
    }
};
} // namespace

// Unlike the other overload, this one clears its outputs first. A given module that is not at
// level 0 yields false with an empty list and factor 1.0. For the whole table, a top child at
// another level also yields false, but modules found under earlier ones stay in the list.
bool CTableHM::GetDiversityModules(CHydroModBase* pModule, std::vector<CHydroModBase*>& modules, double& factor) const
{
    modules.clear();
    factor = 1.0;
    SDiversityWalk walk{modules, factor};
    if (pModule) {
        if (pModule->GetLevel() != 0)
            return false;
        walk.Visit(pModule, 0);
        return true;
    }
    for (CHydroModBase* top : ModuleChildren(const_cast<CTableHM*>(this))) {
        if (top->GetLevel() != 0)
            return false;
        walk.Visit(top, 0);
    }
    return true;
}

void CTableHM::AddToComputeMap(int key, CHydroModBase* pModule)
{
    if (pModule)
        m_mapModules.emplace(key, pModule);
}

// Adds to the compute map without emptying it. The search goes on below an injection circuit, so
// nested ones are entered too.
void CTableHM::CollectInjectionCircuits(CTable* pTree)
{
    for (CHydroModBase* child : ModuleChildren(pTree)) {
        if (!child->IsaModule())
            continue;
        // Level and position form one key: level 2, position 15 gives 20015. Keys sort by level
        // first as long as positions stay below 10000.
        if (child->IsInjectionCircuit())
            AddToComputeMap(child->GetLevel() * 10000 + child->GetPos(), child);
        CollectInjectionCircuits(child);
    }
}

namespace {
// False at the first child, through child modules that do not inject, whose category's first
// value is 1.
bool NoFirstValueOneBelow(CHydroModBase* pModule)
{
    for (CHydroModBase* child : ModuleChildren(pModule)) {
        int first = 0;
        int second = 0;
        bool injection = false;
        if (child->GetSchemeCategCodes(&first, &second, &injection) && first == 1)
            return false;
        // An injecting child has been tested itself by now, but what lies below it is left out.
        if (child->IsaModule() && !child->IsInjectionCircuit() && !NoFirstValueOneBelow(child))
            return false;
    }
    return true;
}
} // namespace

// A circuit passes without category codes or with a second value of 0; its first value is not
// looked at. A module is refused for a first value of 1 unless its codes report injection, and
// otherwise depends on what lies below it. Children get no such exception: a 1 there refuses even
// with injection reported.
bool CTableHM::IsSubtreeComputable(CHydroModBase* pModule)
{
    if (!pModule)
        return false;
    int first = 0;
    int second = 0;
    bool injection = false;
    const bool hasCateg = pModule->GetSchemeCategCodes(&first, &second, &injection);
    if (!pModule->IsaModule())
        return !hasCateg || second == 0;
    if (hasCateg && first == 1 && !injection)
        return false;
    return NoFirstValueOneBelow(pModule);
}

// Of the two diversity flags only m_fDiversityExist is carried over; CopyTo handles the active
// one.
void CTableHM::Copy(CData* pTarget) const
{
    CTable::Copy(pTarget);
    if (auto* t = dynamic_cast<CTableHM*>(pTarget))
        t->m_fDiversityExist = m_fDiversityExist;
}

namespace {
void CopyModulesInto(const CTable& source, CTable& target, CDataBase& db, int depth)
{
    // Deeper than any network the program builds: a damaged file made the tree cyclic.
    if (depth > 64)
        return;
    for (CHydroModBase* m : ModuleChildren(const_cast<CTable*>(&source))) {
        IDPTR ref;
        const QString cls = m->GetClassName();
        // The copy is created under the source's ID. If that fails, the module is left out
        // together with its whole subtree.
        if (!db.CreateObject(ref, cls, m->GetID()))
            continue;
        CHydroModBase* copy = AsHydroMod(ref.MP);
        // An object that found no place in the tree is deleted again, or it would remain in the
        // database without a parent.
        if (!copy || !target.Insert(ref, true)) {
            db.DeleteObject(ref, true);
            continue;
        }
        const CHydroModBase::SCopyFlags flags;
        // The class decides what is copied: CDS_Hm2W its kind data, the three classes after it
        // their module data, the two hub classes only their place in the tree. Any other class
        // gets its scheme ID before the module data.
        if (cls == QLatin1String("CDS_Hm2W")) {
            m->CopyKindData(copy, flags);
        } else if (cls == QLatin1String("CDS_Hm2WInj") || cls == QLatin1String("CDS_Hm3WInj") ||
                   cls == QLatin1String("CDS_Hm3W")) {
            m->CopyModuleData(copy, flags);
        } else if (cls != QLatin1String("CDS_HmHub") && cls != QLatin1String("CDS_HmHubStation")) {
            copy->SetSchemeID(m->GetSchemeID());
            m->CopyModuleData(copy, flags);
        }
        CopyModulesInto(*m, *copy, db, depth + 1);
    }
}
} // namespace

// Copying onto itself would insert into the tree being walked, so it ends at once. With reset both
// flags end up false whatever Copy has set. Modules follow only if the target's database is a
// CKelDatastruct; otherwise just the table's own data is copied.
void CTableHM::CopyTo(CTableHM& target, bool reset) const
{
    if (&target == this)
        return;
    Copy(&target);
    target.m_fDiversityExist = !reset && m_fDiversityExist;
    target.m_fDiversityActive = !reset && m_fDiversityActive;
    if (auto* db = dynamic_cast<CKelDatastruct*>(target.GetDB()))
        CopyModulesInto(*this, target, *db, 0);
}

void CTableHM::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    WriteDumpText(out, indent, QStringLiteral("TABLEHM \"%1\" {ID = %2}\n").arg(GetName(), GetID()));
    WriteDumpText(out, indent, QStringLiteral("m_fDiversityExist = %1\n").arg(flag(m_fDiversityExist)));
    WriteDumpText(out, indent, QStringLiteral("m_fDiversityActive = %1\n\n").arg(flag(m_fDiversityActive)));
    for (int i = 0; i < GetChildren().GetCount(); ++i)
        GetChildren().At(i)->DropData(out, depth + 1);
}

// The active flag is not stored, and Read sets it to false.
void CTableHM::Write(CBinOStream& out) const
{
    out.WriteU8(2);
    CTable::Write(out);
    out.WriteU8(m_fDiversityExist ? 1 : 0);
}

bool CTableHM::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadTableVersion(*this, in, version))
        return false;
    if (version < 1 || version > 2)
        return RefuseVersion(*this, in, version);
    if (!CTable::Read(in))
        return false;
    quint8 exist = 0;
    // Version 1 has no flag byte, so exist stays 0 and the table reads as one without diversity.
    if (version >= 2 && !in.ReadU8(exist))
        return false;
    m_fDiversityExist = exist != 0;
    m_fDiversityActive = false;
    return true;
}

// Setting the value it already has does not mark the database modified.
void CTableHM::SetDiversityExist(bool b)
{
    if (m_fDiversityExist == b)
        return;
    m_fDiversityExist = b;
    if (GetDB())
        GetDB()->Modified();
}

void CTableHM::NumberMeasuringData(CTable* pTree)
{
    if (pTree)
        InstrumentHooks().NumberMeasuringData(*this, *pTree);
}

bool CTableHM::ExportToHMX(CTable& target, const CWaterChar& fluid)
{
    return InstrumentHooks().ExportToHMX(*this, target, fluid);
}

// ---------------------------------------------------------------------------------------------
// The instrument tables

void CInstrumentTable::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CTable::Write(out);
}

// Tables of old databases pass the same check, as their missing byte is preset to 1.
bool CInstrumentTable::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadTableVersion(*this, in, version))
        return false;
    if (version != 1)
        return RefuseVersion(*this, in, version);
    return CTable::Read(in);
}

// ---------------------------------------------------------------------------------------------
// The plant summary's sections

void WritePlantStats(CBinOStream& out, const PlantStats& stats)
{
    out.WriteU8(1);
    out.WriteU16(stats.usMeasuredWithState);
    out.WriteU16(stats.usBalancedModules);
    out.WriteU16(stats.usModules);
    out.WriteU16(stats.usMeasuredCircuits);
    out.WriteDouble(stats.dTotalFlow);
}

// A complete section takes 17 bytes: the version, four 16-bit counts and a double. On false stats
// keeps its former contents.
bool ReadPlantStats(CBinIStream& in, PlantStats& stats)
{
    quint8 v = 0;
    PlantStats r;
    if (!in.ReadU8(v) || v != 1 || !in.ReadU16(r.usMeasuredWithState) || !in.ReadU16(r.usBalancedModules) ||
        !in.ReadU16(r.usModules) || !in.ReadU16(r.usMeasuredCircuits) || !in.ReadDouble(r.dTotalFlow))
        return false;
    stats = r;
    return true;
}

void WriteQMDays(CBinOStream& out, const QMDayMap& days)
{
    out.WriteU8(1);
    // The count field holds at most 65535 entries; further days are not written.
    const int n = int(std::min<size_t>(days.size(), 0xFFFF));
    out.WriteU16(quint16(n));
    int i = 0;
    for (auto it = days.begin(); it != days.end() && i < n; ++it, ++i) {
        out.WriteI32(it->first);
        out.WriteI16(it->second);
    }
}

// A day takes 6 bytes, four for the key and two for the value, so a count of 100 needs 600 bytes
// left. A count the stream cannot hold is refused before any entry is read.
bool ReadQMDays(CBinIStream& in, QMDayMap& days)
{
    quint8 v = 0;
    quint16 n = 0;
    if (!in.ReadU8(v) || v != 1 || !in.ReadU16(n) || qsizetype(n) * 6 > in.Remaining())
        return false;
    QMDayMap r;
    for (int i = 0; i < n; ++i) {
        qint32 key = 0;
        qint16 value = 0;
        if (!in.ReadI32(key) || !in.ReadI16(value))
            return false;
        r.emplace(key, value);
    }
    days = std::move(r);
    return true;
}

void WriteLogInfoVector(CBinOStream& out, const std::vector<SLogInfo>& logs)
{
    out.WriteU8(1);
    out.WriteI32(qint32(logs.size()));
    for (const SLogInfo& l : logs) {
        out.WriteI32(l.iMode);
        // Cut to the limit the reader applies, so that one long name does not make the section
        // unreadable.
        WriteBinString(out, l.strName.left(SLogInfo::kMaxName));
        out.WriteI32(l.iCount);
        out.WriteI32(l.iStart);
        // Stored by bit pattern: 40000 goes out as -25536, and the reader's cast to quint16
        // restores 40000.
        out.WriteI16(qint16(l.usInterval));
    }
}

bool ReadLogInfoVector(CBinIStream& in, std::vector<SLogInfo>& logs)
{
    quint8 v = 0;
    qint32 n = 0;
    // An entry holds at least 18 bytes (four numbers and an empty name).
    if (!in.ReadU8(v) || v != 1 || !in.ReadI32(n) || n < 0 || qsizetype(n) > in.Remaining() / 18)
        return false;
    // Sized only after the count was checked against the stream: with 40 bytes left at most 2
    // entries pass, so a damaged count cannot demand a huge allocation.
    std::vector<SLogInfo> r(static_cast<size_t>(n));
    for (SLogInfo& l : r) {
        qint16 interval = 0;
        if (!in.ReadI32(l.iMode) || !ReadBinString(in, l.strName, SLogInfo::kMaxName) || !in.ReadI32(l.iCount) ||
            !in.ReadI32(l.iStart) || !in.ReadI16(interval))
            return false;
        l.usInterval = quint16(interval);
    }
    logs = std::move(r);
    return true;
}

// Children for which the hook answers false are left out, so a position in the result is not a
// child index.
std::vector<SLogInfo> CDS_LogTable::CollectLogInfo()
{
    std::vector<SLogInfo> logs;
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        SLogInfo info;
        if (children.At(i) && InstrumentHooks().GetLogInfo(*children.At(i), info))
            logs.push_back(info);
    }
    return logs;
}

// Names that differ only from the 24th character on count as equal, so the start time has to match
// too. With skip a caller can pass over children, for instance when two loggings share both. The
// first match in index order wins, and found is untouched on false.
bool CDS_LogTable::FindLogData(const CLog& log, IDPTR& found, const QSet<const CData*>& skip) const
{
    // The instrument names a logging by its first 23 characters.
    constexpr int kCompared = 23;
    const QString name = log.GetName().left(kCompared);
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        const CLog* other = AsLog(children.At(i));
        if (other && !skip.contains(children.At(i)) && other->GetClassName() == QLatin1String("CDS_LogDataX") &&
            other->GetName().left(kCompared) == name && other->GetStartTime() == log.GetStartTime()) {
            found = other->GetIDPtr();
            return true;
        }
    }
    return false;
}

QMDayMap CDS_QMTable::CollectQMDays()
{
    QMDayMap days;
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        qint32 date = 0, flags = 0;
        if (!children.At(i) || !InstrumentHooks().GetQuickMeasDay(*children.At(i), date, flags))
            continue;
        // Through the local calendar and back, as the instrument keys its days.
        time_t t = date;
        struct tm local {};
        qint32 key = date;
        // A date that either conversion cannot handle keeps its raw value as the key; mktime
        // reports failure as -1.
        if (localtime_r(&t, &local)) {
            const time_t back = mktime(&local);
            if (back != time_t(-1))
                key = qint32(back);
        }
        // Only the low 16 bits of the flags are kept, the width WriteQMDays stores.
        days.emplace(key, qint16(flags));
    }
    return days;
}

void CDS_HMXTable::ComputePlantStats(CTable& tree, PlantStats& stats) { InstrumentHooks().AddPlantStats(tree, stats); }

// Passes the table itself as the tree and starts from fresh stats. The member hides the free
// function of the same name, hence the :: in the call.
void CDS_HMXTable::WritePlantStats(CBinOStream& out)
{
    PlantStats stats;
    ComputePlantStats(*this, stats);
    ::WritePlantStats(out, stats);
}
