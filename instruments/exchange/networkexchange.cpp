// The conversions between the project's module tree and the instrument's module tree.

#include "instruments/exchange/networkexchange.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/measdata.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/hmxpipe.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/datastruct.h"
#include "project/keldatastructx.h"
#include "project/prjparams.h"
#include "catalogue/pipe.h"
#include "project/waterchar.h"
#include "project/techparam.h"
#include "instruments/exchange/dshydromodx.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Both are masks on the module status, and the marked bit is tested first. A module with status 5
// (4 + 1) is exported without its children. One with status 1 is not marked, so it gets no record,
// yet its children are still looked at.
constexpr quint8 kStatusWithoutChildren = 0x1;
constexpr quint8 kStatusMarked = 0x4;

// The children of a table in table (ID) order; read from the index, so that a walk below does
// not disturb the table's own cursor.
template <typename T>
std::vector<T*> ChildrenOf(const CTable& table)
{
    std::vector<T*> out;
    const CDataIndex& index = table.GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        // Children of other types are dropped, so the result can be shorter than the index. The
        // vector is a snapshot of raw pointers: a caller may insert into the table while walking
        // it, but must not delete a child it has still to visit.
        if (auto* c = dynamic_cast<T*>(index.At(i)))
            out.push_back(c);
    }
    return out;
}

void HandOverBv(const CDS_HydroMod::CBV* bv, CDS_HydroModX& x, int location)
{
    // A missing valve returns before any record is asked for, so the instrument module never gets
    // an empty valve record on its account.
    if (!bv)
        return;
    CDS_HydroModX::CBV* rec = x.GetOrCreateValve(location, CDS_HydroModX::CBV::eCatalogue);
    if (!rec)
        return;
    // An empty ID is not written, so the record keeps the product it has. Flow and opening are
    // handed over in either case.
    if (!bv->GetIDPtr().ID.isEmpty())
        rec->SetProductID(bv->GetIDPtr().ID);
    rec->SetDesignQ(bv->GetQ());
    rec->SetDesignOpening(bv->GetSetting());
}

void HandOverComponents(const CDS_HydroMod& m, CDS_HydroModX& x)
{
    // The valve records are numbered by location: 1 for the primary valve, 2 for the secondary and
    // 3 for the one from GetpBypBv. FillRecord relies on the same numbering when it puts a Kv on
    // record 1.
    HandOverBv(m.GetpBv(), x, 1);
    if (CDS_HydroMod::CCv* cv = m.GetpCV())
        cv->FillHMXCv(&x);
    HandOverBv(m.GetpBypBv(), x, 3);
    HandOverBv(m.GetpSecBv(), x, 2);
    if (const CDS_HydroMod::CDpC* dpc = m.GetpDpC()) {
        CDS_HydroModX::CDpC* rec = x.GetOrCreateDpC(0);
        rec->SetProductID(dpc->GetIDPtr().ID);
        rec->SetDesignQ(dpc->GetQ());
    }
    // The supply valve is record 1, the return valve record 0.
    for (auto [location, index] : {std::pair{int(eSVsupply), 1}, std::pair{int(eSVreturn), 0}}) {
        const CDS_HydroMod::CSV* sv = m.GetSv(location);
        if (!sv)
            continue;
        CDS_HydroModX::CShutoffValve* rec = x.GetOrCreateShutoffValve(index);
        rec->SetProductID(sv->GetIDPtr().ID);
        rec->SetDesignQ(sv->GetQ());
    }
}

void ExportPipes(const CDS_HydroMod& m, CDS_HydroModX& x, double rho)
{
    // The position in this array is the pipe's record index: 0 distribution supply, 1 circuit, 2
    // distribution return, 3 secondary. PipeWalk and ReplaceWalk address the pipes by these
    // indices, so the order must not change.
    const CPipes* pipes[4] = {m.GetpDistrSupplyPipe(), m.GetpCircuitPipe(), m.GetpDistrReturnPipe(), m.GetpSecondaryPipe()};
    for (int i = 0; i < 4; ++i) {
        const CPipes* p = pipes[i];
        if (!p)
            continue;
        CHMXPipe* rec = x.GetOrCreatePipe(i);
        rec->SetPipeID(p->GetIDPtr().ID);
        // Each pipe is handed over twice: as the resistance, Kv, flow and length the instrument
        // uses, and below as the project pipe's own serialized bytes. A field added to the pipe's
        // stream therefore changes the blob but not these figures.
        FillHMXPipe(*rec, p->GetRealQ(), p->GetLinDp(), p->GetSingularityDp(true), p->GetLength(), rho);
        CBinOStream block;
        p->WriteToMemFile(&block);
        rec->SetBlob(block.Data().constData(), block.Size());
    }
}

// The design flow: an injection circuit's is its secondary one (its secondary valve's, or its
// terminal unit's), which the record scales to the primary side by its secondary temperatures,
// so those go first.
void ExportFlow(CDS_HydroMod& m, CDS_HydroModX& x)
{
    if (auto* inj = dynamic_cast<CDS_HmInj*>(&m)) {
        inj->ExportSecondaryTemps(&x);
        // The secondary valve takes precedence over the terminal unit. With neither of them
        // SetFlow is not called, and the record keeps the flow it had.
        if (const CDS_HydroMod::CBV* secondary = m.GetpSecBv())
            x.SetFlow(secondary->GetQ());
        else if (const CTermUnit* tu = m.GetpTermUnit())
            x.SetFlow(tu->GetQ());
    } else {
        x.SetFlow(m.GetQ());
    }
}

void ExportTerminalUnit(const CDS_HydroMod& m, CDS_HydroModX& x)
{
    const CTermUnit* tu = m.GetpTermUnit();
    if (!tu)
        return;
    CHMXTU* rec = x.GetOrCreateTerminalUnit();
    rec->SetDp(tu->GetDp());
    CBinOStream block;
    tu->WriteToMemFile(&block);
    rec->SetBlob(block.Data().constData(), block.Size());
}

// One project module onto its new instrument record; false when its scheme does not resolve,
// which ends the export of its level.
bool FillRecord(CDS_HydroMod& m, CDS_HydroModX& x, const QString& fluidID, double rho)
{
    x.SetSourceHMID(m.GetID());
    x.SetUid(m.GetUid());
    QString name = m.GetHMName();
    // One leading star is dropped when the owner was left out of the export: "*A" becomes "A", and
    // "**A" becomes "*A". The export flags must therefore be set before this function runs.
    if ((x.m_ucExportFlags & CDS_HydroModX::eParentNotExported) && name.startsWith(u'*'))
        name.remove(0, 1);
    x.SetHMName(name);
    x.SetDescription(m.GetDescription());
    x.SetPos(m.GetPos());
    x.SetWaterCharIDPtr(fluidID);
    x.SetCirIndex(m.IsCirIndex());
    // The scheme is read back from the record, so the caller has to store it there first. Without
    // it no components can be created, and the record is left with only the identification set
    // above.
    const auto* scheme = dynamic_cast<const CDB_CircuitScheme*>(x.GetSchemeIDPtr().MP);
    if (!scheme)
        return false;
    x.CreateComponents(scheme, m.HasBvSec(), m.HasSvAt(eSVsupply, true) || m.HasSvAt(eSVreturn, true), false);
    // Such a module's valve is described by a Kv instead of a product, so record 1 is switched to
    // Kv mode and takes the module's own flow and Kv. This must follow CreateComponents, because
    // GetValve only looks the record up; when there is none, the Kv is not handed over.
    if (m.GetVDescrType() == CDS_HydroMod::edt_KvCv) {
        if (CDS_HydroModX::CBV* bv = x.GetValve(1)) {
            bv->SetMode(CDS_HydroModX::CBV::eKv);
            bv->SetDesignQ(m.GetQ());
            bv->SetKv(m.GetKvCv(), CDS_HydroModX::CBV::eKv);
        }
    }
    HandOverComponents(m, x);
    ExportPipes(m, x, rho);
    ExportFlow(m, x);
    ExportTerminalUnit(m, x);
    const CDS_TechnicalParameter* tech = m.GetpTechParams();
    // Without technical parameters the record's minimum valve pressure drop stays as it was.
    if (tech)
        x.m_dValvMinDp = tech->GetValue(CDS_TechnicalParameter::eValvMinDp);
    m.ExportKindToHMX(&x);
    return true;
}
} // namespace

void FillHMXPipe(CHMXPipe& pipe, double q, double dpPerMetre, double singularDp, double length, double rho)
{
    const double kv = CalcKvFromQDp(q, dpPerMetre, rho);
    // A Kv of 0 gives no usable resistance, so the linear resistance is then left untouched. The
    // fittings' Kv, flow and length are set in every case.
    if (kv != 0)
        pipe.SetRLin(CalcDpFromKvSq(kv, rho));
    pipe.SetKvFix(CalcKvFromQDp(q, singularDp, rho));
    pipe.SetQ(q);
    pipe.SetLength(length);
}

// Handles one level of the source and recurses. An unmarked module passes its children on to the
// same target, while a marked one becomes the target for its own, so unmarked levels close up.
// With A marked, B below it unmarked and C below B marked, C's record lands directly under A's; if
// C is a module, it also carries eParentNotExported.
bool ExportModulesToHMX(CTable& source, CTable& target, const QString& fluidID, double rho)
{
    CDataBase* db = target.GetDB();
    if (!dynamic_cast<CKelDataStructX*>(db))
        return false;
    // The scheme change at the top of the loop is stored in the project module itself, not just in
    // its record. It comes before the scheme check and before the copy to the record, so both see
    // the direct scheme.
    for (CDS_HydroMod* m : ChildrenOf<CDS_HydroMod>(source)) {
        // A plain scheme with a valve given by its Kv, or a primary valve, is the direct one.
        if (m->GetSchemeID() == QLatin1String("SP") && (m->GetVDescrType() == CDS_HydroMod::edt_KvCv || m->GetpBv()))
            m->StoreSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), GetCatalogueDatabase()));
        const quint8 status = m->GetModuleStatus();
        // A module whose scheme does not resolve is left out alone; its siblings still go.
        if ((status & kStatusMarked) && !dynamic_cast<const CDB_CircuitScheme*>(
                                            FollowRef(m->GetSchemeID(), GetCatalogueDatabase()).MP))
            continue;
        if (!(status & kStatusMarked)) {
            if (m->IsaModule())
                ExportModulesToHMX(*m, target, fluidID, rho);
            continue;
        }
        IDPTR made;
        if (!db->CreateObject(made, CDS_HydroModX::StaticClassName()))
            return false;
        made.PP = &target; // the owner it is given at once: the insert need not look the new ID up
        target.Insert(made, true);
        auto& x = static_cast<CDS_HydroModX&>(*made.MP);
        // Return type and scheme go in before FillRecord, which needs the scheme on the record to
        // create the components.
        x.m_ReturnType = m->GetReturnType();
        x.StoreSchemeIDPtr(m->GetSchemeIDPtr());
        if (m->IsaModule()) {
            x.SetModule(true);
            // The owner is null for a module that lies directly in a plain table such as the
            // network. That module is a true top module and does not get the parent flag.
            auto* owner = dynamic_cast<CDS_HydroMod*>(m->GetOwnerTable());
            quint8 flags = 0;
            if (owner && !(owner->GetModuleStatus() & kStatusMarked))
                flags |= CDS_HydroModX::eParentNotExported;
            if (status & kStatusWithoutChildren)
                flags |= CDS_HydroModX::eChildrenNotExported;
            // The flags are stored before the record is filled, because FillRecord decides by them
            // whether to strip the star from the name. The children are exported under the record
            // before its own data is filled in.
            x.m_ucExportFlags = flags;
            if (!(flags & CDS_HydroModX::eChildrenNotExported))
                ExportModulesToHMX(*m, x, fluidID, rho);
        } else {
            x.SetModule(false);
        }
        FillRecord(*m, x, fluidID, rho);
    }
    return true;
}

namespace {
// Deeper instrument trees than this are refused: no network of the program nests so deep.
constexpr int kMaxDepth = 64;

// The table is the network or lies inside it (a hub's module lives in a table of its own).
bool InNetwork(const CTable* t, const CTable* network)
{
    // The climb starts at the table itself, so the network counts as inside. The step limit also
    // ends a cyclic chain of owners, and such a chain counts as outside.
    for (int i = 0; t && i <= kMaxDepth; ++i, t = t->GetOwnerTable()) {
        if (t == network)
            return true;
    }
    return false;
}

// The table is the module or lies below it.
bool IsSelfOrBelow(const CTable* t, const CTable* module)
{
    for (int i = 0; t && i <= kMaxDepth; ++i, t = t->GetOwnerTable()) {
        if (t == module)
            return true;
    }
    return false;
}

// The project module the instrument module came from, or null.
CDS_HydroMod* MatchModule(CDataBase& project, const CDS_HydroModX& x, const CTable* network)
{
    // The stored ID alone is not enough, because that ID may by now belong to another module. The
    // hit must lie in the network, and its uid must equal the record's; a project module with uid
    // 0 has none to compare and is accepted by ID.
    CDS_HydroMod* direct = dynamic_cast<CDS_HydroMod*>(project.Get(x.GetSourceHMID()).MP);
    if (direct && !InNetwork(direct->GetOwnerTable(), network))
        direct = nullptr;
    if (direct && (direct->GetUid() == 0 || direct->GetUid() == x.GetUid()))
        return direct;
    // By position under the module the owner came from, or under the network.
    auto* ownerX = dynamic_cast<CDS_HydroModX*>(x.GetOwnerTable());
    // The import writes the project module's ID into a record before it descends, so for a child
    // this finds the module its owner has just been imported into, even a newly created one. A top
    // record has no owning module and falls back to the network.
    CTable* parent = ownerX ? dynamic_cast<CTable*>(project.Get(ownerX->GetSourceHMID()).MP) : nullptr;
    if (!parent || !InNetwork(parent, network))
        parent = dynamic_cast<CTable*>(project.Get(QStringLiteral("PIPING_TAB")).MP);
    if (!parent)
        return nullptr;
    // The first child with the same position wins, so the result is only clear while positions are
    // unique among siblings.
    for (CDS_HydroMod* c : ChildrenOf<CDS_HydroMod>(*parent)) {
        if (c->GetPos() == x.GetPos())
            return c;
    }
    return nullptr;
}

int ControlType(const CDS_HydroModX& x)
{
    const CDS_HydroModX::CCv* cv = x.GetCv();
    auto* product = cv ? dynamic_cast<const CDB_ControlValve*>(cv->GetIDPtr().MP) : nullptr;
    const CDB_ControlProperties* props = product ? product->GetCtrlProp() : nullptr;
    // Any gap in the chain, be it no control valve record, an unresolved product or no control
    // properties, gives type 0.
    return props ? props->GetSecondCode() : 0;
}
} // namespace

bool ImportModulesFromHMX(CDataBase& project, int mode, CTable& source, CTable* pParent, int depth)
{
    auto* project_ = dynamic_cast<CKelDatastruct*>(&project);
    CTable* network = dynamic_cast<CTable*>(project.Get(QStringLiteral("PIPING_TAB")).MP);
    CTable* parent = pParent ? pParent : network;
    if (!project_ || !parent || depth > kMaxDepth)
        return false;
    const CDataIndex& index = source.GetChildren();
    // The children are copied first, so that nothing done in the loop can shift the index under
    // it. Unlike ChildrenOf this keeps children of other types, because one of those has to fail
    // the import instead of being skipped.
    std::vector<CData*> children;
    for (int i = 0; i < index.GetCount(); ++i)
        children.push_back(index.At(i));
    for (CData* child : children) {
        auto* x = dynamic_cast<CDS_HydroModX*>(child);
        if (!x)
            return false;
        CDS_HydroMod* m = mode == 0 ? MatchModule(project, *x, network) : nullptr;
        // Remembered before a module is created below, since CopyFromHMX is told whether it
        // updates a module that was already there or fills a new one.
        const bool existed = m != nullptr;
        if (m && m->GetOwnerTable() && m->GetOwnerTable() != parent) {
            const bool bothTop = m->GetOwnerTable() == network && dynamic_cast<CDS_HMXTable*>(x->GetOwnerTable());
            // A top record with this flag is at the top only because its owner was not exported.
            // Its project module therefore stays under that owner and is not pulled up to the
            // parent.
            const bool heads = dynamic_cast<CDS_HMXTable*>(x->GetOwnerTable()) && (x->m_ucExportFlags & CDS_HydroModX::eParentNotExported);
            // Never under itself or one of its own descendants.
            if (!bothTop && !heads && !IsSelfOrBelow(parent, m)) {
                // The reference is copied before the removal, since it is needed again for the
                // insert under the new parent.
                IDPTR ref = m->GetIDPtr();
                m->GetOwnerTable()->Remove(ref);
                parent->Insert(ref, true);
            }
        }
        if (!m) {
            m = dynamic_cast<CDS_HydroMod*>(project_->CreateHMForScheme(parent, x->GetSchemeIDPtr().MP, ControlType(*x),
                                                                        false, !x->IsModule(), x->m_ReturnType));
            if (!m)
                return false;
        }
        if (!m->CopyFromHMX(x, depth, existed))
            return false;
        // The record now points at the module it ended up in. This has to precede the descent,
        // because MatchModule finds the parent of the child records through this ID.
        x->SetSourceHMID(m->GetID());
        x->SetUid(m->GetUid());
        if (x->IsModule() && !ImportModulesFromHMX(project, mode, *x, m, depth + 1))
            return false;
    }
    return true;
}

namespace {
bool NumberWalk(CDS_HMXTable& table, CTable& tree, std::vector<const CTable*>& seen)
{
    // A tree met a second time means that the records are linked in a loop or shared. Numbering
    // stops there, which also keeps the recursion finite.
    if (std::find(seen.begin(), seen.end(), &tree) != seen.end())
        return false;
    seen.push_back(&tree);
    for (CDS_HydroModX* x : ChildrenOf<CDS_HydroModX>(tree)) {
        for (int loc : {1, 2}) {
            CDS_HydroModX::CMeasData* m = x->GetMeasData(loc);
            if (!m)
                continue;
            // Only negative dates are replaced, so a date already numbered, or 0 for none, keeps
            // its value.
            if (m->m_MeasDate < 0) {
                int n = 0;
                if (x->GetQMFlags(1) != 0) {
                    // The counter holds the next number to give out. With the counter at 7, two
                    // dates to be numbered become 7 and 8, and the counter is left at 9.
                    n = table.GetMeasDateCounter();
                    table.SetMeasDateCounter(n + 1);
                }
                x->SetMeasDate(loc, n);
            }
            if (m->m_BalDate < 0) {
                int n = 0;
                const int method = m->m_eBalanced;
                if (m->m_iBalState != 0 || method == 1 || method == 3) {
                    n = table.GetBalDateCounter();
                    table.SetBalDateCounter(n + 1);
                }
                x->SetBalDate(loc, n);
            }
        }
        if (x->IsModule() && !NumberWalk(table, *x, seen))
            return false;
    }
    return true;
}

bool PipeWalk(const CTable& tree, CDataBase& pipeDB, std::vector<const CTable*>& seen)
{
    // A tree met twice (a damaged file) is checked once.
    if (std::find(seen.begin(), seen.end(), &tree) != seen.end())
        return true;
    seen.push_back(&tree);
    for (CDS_HydroModX* x : ChildrenOf<CDS_HydroModX>(tree)) {
        for (int index : {0, 2, 1, 3}) {
            const CHMXPipe* pipe = x->GetPipe(index);
            // A pipe of length 0 passes whatever its ID says; one with a length must resolve in
            // the pipe database.
            if (pipe && pipe->GetLength() != 0 && !FollowRef(pipe->GetPipeID(), &pipeDB).MP)
                return false;
        }
        // The descent goes by the export flag and not by IsModule, so plain records are entered
        // too; one without children simply gives an empty walk.
        if (!(x->m_ucExportFlags & CDS_HydroModX::eChildrenNotExported) && !PipeWalk(*x, pipeDB, seen))
            return false;
    }
    return true;
}

void RangeWalk(const CTable& tree, qint64& first, qint64& last, bool& found, std::vector<const CTable*>& seen)
{
    if (std::find(seen.begin(), seen.end(), &tree) != seen.end())
        return;
    seen.push_back(&tree);
    for (CDS_HydroModX* x : ChildrenOf<CDS_HydroModX>(tree)) {
        for (const auto& [loc, m] : x->MeasDataMap()) {
            (void)loc;
            // Negative dates are still to be numbered, zero is none.
            for (qint32 d : {m.m_MeasDate, m.m_BalDate}) {
                if (d <= 0)
                    continue;
                // The first date found sets both ends, so the caller need not initialise them, and
                // they stay untouched when there is no date. The dates -1, 0, 500 and 300 give
                // first 300 and last 500.
                first = found ? std::min(first, qint64(d)) : d;
                last = found ? std::max(last, qint64(d)) : d;
                found = true;
            }
        }
        if (x->IsModule())
            RangeWalk(*x, first, last, found, seen);
    }
}
} // namespace

bool NumberHMXMeasDates(CDS_HMXTable& table, CTable& tree)
{
    // The list of visited trees lives for one call. When the walk fails, the records numbered
    // before that point keep their numbers and the counters stay advanced.
    std::vector<const CTable*> seen;
    return NumberWalk(table, tree, seen);
}

namespace {
void NumberProjectWalk(CTableHM& table, const CTable& tree, int depth)
{
    // Deeper than any network the program builds: a damaged file made the tree cyclic.
    if (depth > kMaxDepth)
        return;
    for (CDS_HydroMod* m : ChildrenOf<CDS_HydroMod>(tree)) {
        bool changed = false;
        for (int i = 0; i < m->GetMeasDataSize(); ++i) {
            CDS_HydroMod::CMeasData* d = m->GetMeasData(i);
            if (!d)
                continue;
            if (d->m_MeasDateAndTime < 0) {
                int n = 0;
                if (d->m_QMType != 0) {
                    n = table.GetMeasDateCounter();
                    table.SetMeasDateCounter(n + 1);
                }
                // The dates are written straight into the fields here, so the change has to be
                // noted for the database separately.
                d->m_MeasDateAndTime = n, changed = true;
            }
            if (d->m_KelBalDateAndTime < 0) {
                int n = 0;
                const int method = d->m_eBalanced;
                if (d->m_bKelBalMeasCompleted || method == CDS_HydroMod::CMeasData::ekelbmKelBalPlus ||
                    method == CDS_HydroMod::CMeasData::ekelbmKelBalPlusStarted) {
                    n = table.GetBalDateCounter();
                    table.SetBalDateCounter(n + 1);
                }
                d->m_KelBalDateAndTime = n, changed = true;
            }
        }
        // Reported once per module, however many of its records were numbered, and not at all when
        // nothing changed.
        if (changed && m->GetDB())
            m->GetDB()->Modified();
        if (m->IsaModule())
            NumberProjectWalk(table, *m, depth + 1);
    }
}
} // namespace

void NumberProjectMeasDates(CTableHM& table, CTable& tree) { NumberProjectWalk(table, tree, 0); }

bool CheckPipes(CTable& tree, CDataBase& pipeDB)
{
    std::vector<const CTable*> seen;
    return PipeWalk(tree, pipeDB, seen);
}

namespace {
// The pipe of the series nearest to the drop per metre at q; null when the series holds none.
const CDB_Pipe* NearestPipe(const CTable& series, double q, double dpPerMetre, const CWaterChar& wc)
{
    const CDB_Pipe* best = nullptr;
    double bestDistance = 1e200;
    for (CDB_Pipe* pipe : ChildrenOf<CDB_Pipe>(series)) {
        // The distance is taken both ways, so a pipe with a higher drop can win: for a target of
        // 200 Pa/m, pipes with 150, 240 and 250 are 50, 40 and 50 away, and the second is chosen.
        const double distance = std::abs(pipe->GetLinDp(q, wc.GetDens(), wc.GetKinVisc()) - dpPerMetre);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pipe;
        }
    }
    return best;
}

int ReplaceWalk(const CTable& tree, CDataBase& pipeDB, const CPrjParams& params, std::vector<const CTable*>& seen)
{
    if (std::find(seen.begin(), seen.end(), &tree) != seen.end())
        return 0;
    seen.push_back(&tree);
    int replaced = 0;
    for (CDS_HydroModX* x : ChildrenOf<CDS_HydroModX>(tree)) {
        // Only the distribution supply pipe and the circuit pipe are replaced; the return and
        // secondary pipes follow them when the network is built.
        for (int index : {0, 1}) {
            CHMXPipe* pipe = x->GetPipe(index);
            // A pipe whose ID resolves is never touched, so running the replacement again leaves
            // the pipes already replaced as they are.
            if (!pipe || FollowRef(pipe->GetPipeID(), &pipeDB).MP)
                continue;
            // The module's own water data is used where it has some, otherwise a
            // default-constructed one. The same data serves the target drop and the candidates, so
            // the two can be compared.
            const CWaterChar* own = x->GetWaterChar(1);
            const CWaterChar wc = own ? *own : CWaterChar();
            const double q = pipe->GetQ();
            // The resistance is turned back into a drop per metre at the pipe's flow, the reverse
            // of FillHMXPipe: a resistance of 2e8 at 0.001 m3/s aims at 200 Pa/m. A resistance of
            // 0 is kept out of the Kv calculation.
            const double kv = pipe->GetRLin() != 0 ? CalcKvFromDpRho(pipe->GetRLin(), wc.GetDens()) : 0.0;
            const double target = CalcDpFromQKv(q, kv, wc.GetDens());
            // Without a drop to aim at any pipe would be as near as the first: keep the pipe.
            if (target == 0)
                continue;
            const int entry = index == 0 ? CPrjParams::PipeDistSupplySerieID : CPrjParams::PipeCircSerieID;
            const QString seriesID = params.GetIDStr(entry);
            const auto* series = seriesID.isEmpty() ? nullptr : dynamic_cast<const CTable*>(FollowRef(seriesID, &pipeDB).MP);
            const CDB_Pipe* chosen = series ? NearestPipe(*series, q, target, wc) : nullptr;
            if (!chosen)
                continue;
            pipe->SetPipeID(chosen->GetIDPtr().ID);
            // Drop over flow squared, so 240 Pa/m at 0.001 m3/s gives 2.4e8. A pipe without flow
            // has no drop to aim at and was passed over above, so the divisor is not 0.
            pipe->SetRLin(chosen->GetLinDp(q, wc.GetDens(), wc.GetKinVisc()) / (q * q));
            ++replaced;
        }
        if (!(x->m_ucExportFlags & CDS_HydroModX::eChildrenNotExported))
            replaced += ReplaceWalk(*x, pipeDB, params, seen);
    }
    return replaced;
}
} // namespace

int ReplaceMissingPipes(CTable& tree, CDataBase& pipeDB, const CPrjParams& params)
{
    std::vector<const CTable*> seen;
    return ReplaceWalk(tree, pipeDB, params, seen);
}

bool GetHMXMeasDateRange(CTable& tree, qint64& first, qint64& last)
{
    std::vector<const CTable*> seen;
    bool found = false;
    RangeWalk(tree, first, last, found, seen);
    return found;
}

namespace {
void Widen(qint32 a, qint32 b, qint64& first, qint64& last, bool& found)
{
    // Both dates count alike, and a caller with a single date passes 0 for the other. The two ends
    // are read only once found is set, so they may come in uninitialised.
    for (qint32 d : {a, b}) {
        if (d <= 0)
            continue;
        first = found ? std::min(first, qint64(d)) : d;
        last = found ? std::max(last, qint64(d)) : d;
        found = true;
    }
}

void ProjectRangeWalk(const CTable& tree, qint64& first, qint64& last, bool& found, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (CDS_HydroMod* m : ChildrenOf<CDS_HydroMod>(tree)) {
        for (int i = 0; i < m->GetMeasDataSize(); ++i) {
            const CDS_HydroMod::CMeasData* d = m->GetMeasData(i);
            // Records taken with another instrument are ignored, but the walk still enters their
            // module's children.
            if (d && d->m_Instrument == CDS_HydroMod::CMeasData::VANTRIX)
                Widen(d->m_MeasDateAndTime, d->m_KelBalDateAndTime, first, last, found);
        }
        if (m->IsaModule())
            ProjectRangeWalk(*m, first, last, found, depth + 1);
    }
}

void QuickRangeWalk(const CTable& tree, qint64& first, qint64& last, bool& found, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (CDS_HydroModX* x : ChildrenOf<CDS_HydroModX>(tree)) {
        const qint32 date = x->GetMeasDate(1);
        Widen(date, 0, first, last, found);
        // A negative date does not widen the period, as it is still to be numbered, but it does
        // open the module's children. Only a date of 0 closes them off.
        if (x->IsModule() && date != 0)
            QuickRangeWalk(*x, first, last, found, depth + 1);
    }
}
} // namespace

bool GetProjectMeasDateRange(CTable& network, qint64& first, qint64& last)
{
    bool found = false;
    ProjectRangeWalk(network, first, last, found, 0);
    return found;
}

bool GetQuickMeasDateRange(CTable& quick, qint64& first, qint64& last)
{
    bool found = false;
    QuickRangeWalk(quick, first, last, found, 0);
    return found;
}

// The division is done in floating point, so the time of day survives as the fraction: 43200
// seconds give 0.5 + 25569 = 25569.5, noon on 1 January 1970.
double MeasurementDateDays(qint64 seconds)
{
    // 25569 days lie between 30 December 1899 and 1 January 1970.
    return double(seconds) / 86400.0 + 25569.0;
}
