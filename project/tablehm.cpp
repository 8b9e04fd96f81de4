#include "project/tablehm.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"
#include "core/textwriter.h"
#include "project/hydromodbase.h"

TV_IMPLEMENT_CLASS(CTableHM)
TV_IMPLEMENT_CLASS(CDS_LogTable)
TV_IMPLEMENT_CLASS(CDS_QMTable)
TV_IMPLEMENT_CLASS(CDS_HMXTable)

namespace {
// Files of database version 400 and below wrote these tables without their version byte.
bool ReadTableVersion(const CData& table, CBinIStream& in, quint8& version)
{
    version = 1;
    const CDataBase* pDB = table.GetDB();
    if (pDB && pDB->GetVersion().toInt() > 400)
        return in.ReadU8(version);
    return true;
}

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

CInstrumentHooks& InstrumentHooks() { return g_pHooks ? *g_pHooks : DefaultHooks(); }
void SetInstrumentHooks(CInstrumentHooks* hooks) { g_pHooks = hooks; }

// ---------------------------------------------------------------------------------------------
// CTableHM

namespace {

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
        if ((CarriesDiversity(module) && visit(module)) || WalkDiversityModules(module, visit))
            return true;
    }
    return false;
}

} // namespace

bool CTableHM::IsDiversityApplied(const CTable* pTable) const
{
    return WalkDiversityModules(pTable ? pTable : this, [](CHydroModBase*) { return true; });
}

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

void CTableHM::AddToComputeMap(int key, CHydroModBase* pModule)
{
    if (pModule)
        m_ComputeMap.emplace(key, pModule);
}

void CTableHM::FillComputeMap(CHydroModBase* pModule)
{
    for (CHydroModBase* child : ModuleChildren(pModule)) {
        if (!child->IsaModule())
            continue;
        if (child->IsInjectionCircuit())
            AddToComputeMap(child->GetLevel() * 10000 + child->GetPos(), child);
        FillComputeMap(child);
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
        if (child->IsaModule() && !child->IsInjectionCircuit() && !NoFirstValueOneBelow(child))
            return false;
    }
    return true;
}
} // namespace

bool CTableHM::ComputeBranchFlag(CHydroModBase* pModule)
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

void CTableHM::Copy(CData* pTarget) const
{
    CTable::Copy(pTarget);
    if (auto* t = dynamic_cast<CTableHM*>(pTarget))
        t->m_fDiversityExist = m_fDiversityExist;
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
    if (version >= 2 && !in.ReadU8(exist))
        return false;
    m_fDiversityExist = exist != 0;
    m_fDiversityActive = false;
    return true;
}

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

bool CInstrumentTable::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadTableVersion(*this, in, version))
        return false;
    if (version != 1)
        return RefuseVersion(*this, in, version);
    return CTable::Read(in);
}
