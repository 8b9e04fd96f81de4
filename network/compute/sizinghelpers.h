#pragma once
// Small helpers shared by the module's sizing chain, the network computation and the valves'
// product choices.

#include "catalogue/sortkey.h"
#include "core/sortedlist.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class CDB_Actuator;
class CDB_ControlValve;
class CDB_KelProduct;
class CDB_StringID;
class CDB_ValveCharacteristic;

namespace sizing {
// The straight loss and every singularity of a segment, Pa; 0 without segment.
inline double SegmentLoss(const CPipes* p) { return p ? p->GetPipeDp() + p->GetSingularityDp(true) : 0.0; }

// The straight loss and the fittings other than the connection of a distribution segment, Pa;
// the connection is counted towards the neighbour on its own.
inline double RunLoss(const CPipes* p) { return p ? p->GetPipeDp() + p->GetSingularityDp(false) : 0.0; }

// Events off around a change the module makes itself, so that its components' notifications
// are not taken for the user's; the previous state comes back at the end of the scope.
class EventsOff {
public:
    explicit EventsOff(CDS_HydroMod& hm) : m_hm(hm), m_bWas(hm.IsEventsEnabled()) { hm.EnableEvents(false); }
    ~EventsOff() { m_hm.EnableEvents(m_bWas); }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    CDS_HydroMod& m_hm;
    bool m_bWas;
};

// While it lives, what the network computation asks of a module again and again is taken once and
// kept: the distribution path sums of each table (CDS_HydroMod::GetDistributionPathDp), kept up
// to date as pipes change (NotePipeChanged), the injection circuit above each module
// (InjectionCircuitAbove), the module of each module's Dp control (FindDpCModule), the
// catalogue's actuators of each control valve (KeptActuators) and its narrowings of them
// (KeptNarrowing), the figures of a characteristic (DpFullyOpen, SettingForDp) and the best pipe
// of a series for a flow (KeptBestPipe). That keeps a pass n log n in the modules whatever the shape, instead
// of quadratic in the siblings or the depth. For the network computation, during which no module
// moves and no scheme changes; an inner scope leaves the outer one's memo alone.
class RunMemoScope {
public:
    RunMemoScope();
    ~RunMemoScope();
    RunMemoScope(const RunMemoScope&) = delete;
    RunMemoScope& operator=(const RunMemoScope&) = delete;

private:
    bool m_bOwner;
};
// A pipe of the module changed (product, length, flow or fittings): the kept sums of its
// distribution are taken again where they depend on it. Nothing without a scope.
void NotePipeChanged(const CDS_HydroMod* pModule);
// The sibling of the module at the position (another module of its owner table), null when
// none; taken from the kept sums of the distribution while a scope lives.
CDS_HydroMod* SiblingAtPos(const CDS_HydroMod* pModule, int pos);
// The kept catalogue actuators of the valve (sets allowed or not) while a scope lives, empty
// until the caller fills it; null without a scope.
std::vector<CDB_Actuator*>* KeptActuators(const CDB_ControlValve* pValve, bool sets);
// One narrowing step of a control valve's actuator list (CKelDatabase::GetActuatorList in the
// network's context): the valve (whose close-off values rank the list), the list in its order,
// the power supply and input signal IDs (empty: any) and the fail-safe state (-1: any).
struct ActuatorNarrowing {
    const CDB_ControlValve* valve = nullptr;
    std::vector<CDB_Actuator*> actuators;
    QString supply;
    QString signal;
    int failSafe = -1;
    bool operator<(const ActuatorNarrowing&) const;
};
// What the step gave: whether any actuator fits, and the list it became then, in its order.
struct NarrowedActuators {
    bool found = false;
    std::vector<CListEntry> entries;
};
// The kept outcome of the step while a scope lives, *pKnown telling whether it was asked
// before (else the caller fills it); null without a scope.
NarrowedActuators* KeptNarrowing(const ActuatorNarrowing& step, bool* pKnown);
// The characteristic's Dp fully open at the flow (GetDpFullyOpen at position 0), and its
// unrounded setting for the flow and Dp (GetSettingFromQDp, false when none gives them, the
// setting then -1), worked out once per characteristic and exact inputs while a scope lives:
// the valves of a network that share a product and a flow share the answer.
double DpFullyOpen(const CDB_ValveCharacteristic* vc, double q, double rho, double nu);
bool SettingForDp(const CDB_ValveCharacteristic* vc, double q, double dp, double rho, double nu, double* pSetting);
// The kept best pipe of the series for the flow and the fluid's density and viscosity (exact
// bits; the project's pipe limits and the pipe database do not change during a run) while a
// scope lives, *pKnown telling whether it was found before (else the caller fills it); null
// without a scope or series.
IDPTR* KeptBestPipe(const CTable* pSeries, double q, double rho, double nu, bool* pKnown);
// The nearest module above that is an injection circuit, null when none (a climb bounded
// against a damaged tree).
CDS_HydroMod* InjectionCircuitAbove(const CDS_HydroMod* pModule);

// A catalogue text object behind the reference, null for anything else.
CDB_StringID* AsStringID(const IDPTR& ref);
// The object when it is exactly of the class and a T, else null (a user filter of the wrong
// class counts as none).
template <typename T>
T* OfClass(CData* pObj, const char* className)
{
    return pObj && pObj->IsClass(QLatin1String(className)) ? dynamic_cast<T*>(pObj) : nullptr;
}
// The object's ID, empty for null.
QString IDOf(const CData* p);
// A stored value that went negative reads, and is kept, as 0.
inline double NonNegative(double& v)
{
    if (v < 0.0)
        v = 0.0;
    return v;
}
// The number of the object's first ID text into the map (the last object of a number stays).
void EnterByNumber(std::map<int, CDB_StringID*>& map, CDB_StringID* p);

// The field a component's choice list gathers from its candidates.
enum class ChoiceField { Type, Connect, Version, PN };
// The product's text object of the field; null for no product.
template <typename Product>
CDB_StringID* ChoiceOf(const Product* p, ChoiceField field)
{
    if (!p)
        return nullptr;
    switch (field) {
    case ChoiceField::Type: return AsStringID(p->GetTypeIDPtr());
    case ChoiceField::Connect: return AsStringID(p->GetConnectIDPtr());
    case ChoiceField::Version: return AsStringID(p->GetVersionIDPtr());
    case ChoiceField::PN: return AsStringID(p->GetPNIDPtr(true));
    }
    return nullptr;
}
// A valve's user filters, type over connection over version over pressure class, by reference
// to the valve's own members; Conn is the class the valve keeps its connection filter as.
template <typename Conn>
struct UserChoices {
    CDB_StringID*& type;
    Conn*& connect;
    CDB_StringID*& version;
    CDB_StringID*& pn;
};
// The user's pick at one level, an object of the level's class ("CDB_Connect" for the
// connection, "CDB_StringID" for the others; anything else counts as null): the levels above
// take the product's (null without product), those below are cleared.
template <typename Conn, typename Product>
void ChooseAt(UserChoices<Conn> c, ChoiceField level, CData* pObj, const Product* p)
{
    const int n = int(level);
    c.type = n > 0 ? ChoiceOf(p, ChoiceField::Type) : OfClass<CDB_StringID>(pObj, "CDB_StringID");
    c.connect = n > 1 ? dynamic_cast<Conn*>(ChoiceOf(p, ChoiceField::Connect))
                      : n == 1 ? OfClass<Conn>(pObj, "CDB_Connect") : nullptr;
    c.version = n > 2 ? ChoiceOf(p, ChoiceField::Version) : n == 2 ? OfClass<CDB_StringID>(pObj, "CDB_StringID") : nullptr;
    c.pn = n == 3 ? OfClass<CDB_StringID>(pObj, "CDB_StringID") : nullptr;
}
// The reference resolved; the empty reference without ID or database.
IDPTR ResolvedRef(const IDPTR& ref);
// The validity bits a valve's product and Dp (Pa) give: 0x01 the water hotter than the
// product's maximum, 0x08 Dp above the product's maximum Dp, 0x10 below "ValvMinDp" (none of
// the last two without technical parameters).
quint16 ValveValidity(const CDB_KelProduct& product, const CWaterChar* wc, const CDS_TechnicalParameter* tp, double dp);

// A choice made before that a candidate must match (its product's field equal, null included);
// not asked when unset.
using ChoiceMatch = std::optional<const CDB_StringID*>;
// Fills the list by number (EnterByNumber) with the field of every candidate whose product
// matches the choices asked; candidates: a multimap of records with pProduct. The list's size;
// 0 and the list untouched when there is no list or no candidate.
template <typename Map>
int FillChoiceList(const Map& candidates, std::map<int, CDB_StringID*>* pMap, ChoiceField field,
                   ChoiceMatch type = {}, ChoiceMatch connect = {}, ChoiceMatch version = {})
{
    if (!pMap || candidates.empty())
        return 0;
    pMap->clear();
    for (const auto& [key, c] : candidates) {
        const auto* p = c.pProduct;
        if ((type && ChoiceOf(p, ChoiceField::Type) != *type) || (connect && ChoiceOf(p, ChoiceField::Connect) != *connect) ||
            (version && ChoiceOf(p, ChoiceField::Version) != *version))
            continue;
        EnterByNumber(*pMap, ChoiceOf(p, field));
    }
    return int(pMap->size());
}

// The first candidate record carrying the product; null for none or no product.
template <typename Map, typename Product>
const typename Map::mapped_type* FindCandidate(const Map& candidates, const Product* pProduct)
{
    if (!pProduct)
        return nullptr;
    for (const auto& [key, c] : candidates) {
        if (c.pProduct == pProduct)
            return &c;
    }
    return nullptr;
}

// A project default product entry (CPrjParams index) of the module's project as a catalogue
// text object; null when unset or not a text object.
CDB_StringID* PrjDefault(const CDS_HydroMod* hm, int index);

// What a cut of candidates keyed by size key to the window [lower, upper] keeps, judged by exact
// keys: when neither bound is a key, the smallest key alone stays if it lies above the window and
// nothing stays if the largest lies below it (everything else stays); otherwise what lies outside
// a bound that is a key goes, and everything above the upper bound. Every candidate's key is
// seen (See) before any is judged (Keeps), so the candidates can be judged before they are kept.
class WindowCut {
public:
    WindowCut(int lower, int upper) : m_Lower(lower), m_Upper(upper) {}
    void See(int key)
    {
        m_bAny = true;
        m_bHasLower = m_bHasLower || key == m_Lower;
        m_bHasUpper = m_bHasUpper || key == m_Upper;
        m_Smallest = std::min(m_Smallest, key);
        m_Largest = std::max(m_Largest, key);
    }
    bool Keeps(int key) const
    {
        if (!m_bAny)
            return false;
        if (!m_bHasLower && !m_bHasUpper) {
            // Nothing fits exactly: the nearest larger size stands in for a window below the range.
            if (m_Smallest > m_Upper)
                return key == m_Smallest && !(m_Smallest < m_Lower);
            return !(m_Largest < m_Lower);
        }
        return (!m_bHasLower || key >= m_Lower) && key <= m_Upper;
    }

private:
    int m_Lower, m_Upper;
    bool m_bAny = false, m_bHasLower = false, m_bHasUpper = false;
    int m_Smallest = INT_MAX, m_Largest = INT_MIN;
};

// Cuts candidates keyed by size key to the window as WindowCut judges.
template <typename Map>
void CutToWindow(Map& map, int lower, int upper)
{
    WindowCut cut(lower, upper);
    for (const auto& entry : map)
        cut.See(entry.first);
    for (auto it = map.begin(); it != map.end();)
        it = cut.Keeps(it->first) ? std::next(it) : map.erase(it);
}

// What the ranking of a valve's candidates compares with.
struct RankInputs {
    // The project defaults of the small (up to the split) and large sizes.
    CKelPSortKey small;
    CKelPSortKey large;
    // Size keys above it take the large defaults.
    int dn50 = 0;
    // The current product, when it steers the choice (no user filter).
    CDB_KelProduct* current = nullptr;
    // The user's filters as a key and the mask of the filters set; 0 without filters.
    CKelPSortKey user;
    int userMask = 0;
    // Called once the user filters are given up.
    std::function<void()> clearUser;
    // The masks of the steps after the user's, widest last; empty: the balancing valves'
    // (pressure class, version, connection, body material, family given up in this order).
    std::vector<int> masks;
};

// The winner of the first list, else of the second, by masked sort keys given up step by step
// (pressure class, version, connection, body material, family): a first step on the user's
// filters (lowest priority number wins), then the current product's key on its side of the split
// and the default key on the other, else the default key of the candidate's side. *pByUser tells
// that the user step found it. Null when nothing matches.
CDB_KelProduct* RankCandidates(const std::multimap<double, CDB_KelProduct*>& first,
                               const std::multimap<double, CDB_KelProduct*>& second, RankInputs& in,
                               bool* pByUser = nullptr);
} // namespace sizing
