// The instrument exchange's answers to what the project data store asks of its classes.

#include "instruments/exchange/registerexchange.h"

#include "core/classfactory.h"
#include "network/registernetwork.h"
#include "project/tablehm.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/loggeddata.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/networkexchange.h"
#include "project/waterchar.h"
#include "instruments/exchange/plantx.h"

#include <algorithm>
#include <vector>

namespace {

// Counts a location whose measuring valve exists: measured, and with a balancing state when
// the location's record has one.
void CountMeasured(const CDS_HydroModX& m, int location, PlantStats& stats)
{
    if (!m.GetMeasuringValve(location))
        return;
    PlantStats::Count(stats.usMeasuredCircuits);
    const CDS_HydroModX::CMeasData* rec = m.GetMeasData(location);
    if (rec && rec->m_iBalState != 0)
        PlantStats::Count(stats.usMeasuredWithState);
}

// Depth first over the instrument modules of the tree; a record met twice (a damaged file made
// the tree cyclic) is not entered again.
void AddStats(const CTable& tree, PlantStats& stats, std::vector<const CTable*>& seen)
{
    if (std::find(seen.begin(), seen.end(), &tree) != seen.end())
        return;
    seen.push_back(&tree);
    const CDataIndex& children = tree.GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* child = dynamic_cast<const CDS_HydroModX*>(children.At(i));
        if (!child || std::find(seen.begin(), seen.end(), child) != seen.end())
            continue;
        if (!dynamic_cast<const CDS_HydroModX*>(&tree))
            stats.dTotalFlow += child->ComputeFlowConst(1);
        CountMeasured(*child, 1, stats);
        CountMeasured(*child, 2, stats);
        if (child->IsModule()) {
            PlantStats::Count(stats.usModules);
            if (child->IsBalanced())
                PlantStats::Count(stats.usBalancedModules);
            AddStats(*child, stats, seen);
        }
    }
}

class CExchangeHooks : public CInstrumentHooks {
public:
    // A newer-instrument logging's plant-summary entry: mode, name, samples, stored start, interval.
    bool GetLogInfo(const CData& object, SLogInfo& info) override
    {
        const auto* log = dynamic_cast<const CDS_LogDataX*>(&object);
        if (!log)
            return false;
        qint32 start = 0;
        info.usInterval = quint16(log->GetTimeBase(&start));
        info.iStart = start;
        info.iMode = log->GetRawMode();
        info.strName = log->GetName().left(SLogInfo::kMaxName);
        info.iCount = log->GetCount();
        return true;
    }
    // The network goes into the exchange file's network with the file's own fluid.
    bool ExportToHMX(CTableHM& piping, CTable& target, const CWaterChar& fluid) override
    {
        return ExportModulesToHMX(piping, target, QStringLiteral("PARAM_HMXWC"), fluid.GetDens());
    }
    void NumberMeasuringData(CTableHM& table, CTable& tree) override { NumberProjectMeasDates(table, tree); }
    bool NumberQuickMeasurement(CData& quickMeasurement, int number) override
    {
        auto* m = dynamic_cast<CDS_HydroModX*>(&quickMeasurement);
        if (!m || !m->GetMeasData(1) || m->GetMeasDate(1) >= 0)
            return false;
        m->SetMeasDate(1, number);
        return true;
    }
    void AddPlantStats(CTable& tree, PlantStats& stats) override
    {
        std::vector<const CTable*> seen;
        AddStats(tree, stats, seen);
    }
    bool GetQuickMeasDay(const CData& object, qint32& date, qint32& flags) override
    {
        auto* m = dynamic_cast<const CDS_HydroModX*>(&object);
        if (!m)
            return false;
        date = m->GetMeasDate(1);
        flags = m->GetQMFlags(1);
        return true;
    }
};
} // namespace

void RegisterExchangeClasses()
{
    RegisterNetworkClasses();
    RegisterClass<CDS_HydroModX>();
    RegisterClass<CDS_PlantX>();
    RegisterClass<CLog>();
    RegisterClass<CDS_LoggedData>();
    RegisterClass<CDS_LogDataX>();
    static CExchangeHooks hooks;
    SetInstrumentHooks(&hooks);
}
