#include "selection/selectctrllist.h"

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/sortkey.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "project/techparam.h"

#include <algorithm>
#include <climits>

namespace {
using TP = CDS_TechnicalParameter;

// Components of the maker's sort key; adding kInverted makes one sort the other way round.
constexpr int kCompFamily = 0;
constexpr int kCompPN = 1;
constexpr int kCompVersion = 2;
constexpr int kCompConnection = 3;
constexpr int kCompBodyMaterial = 4;
constexpr int kCompPriority = 5;
constexpr int kCompSize = 6;
constexpr int kInverted = 0x100;
// A suggested Dp this close below the Dp target still counts as reaching it.
constexpr double kDpFoundTolerance = 200;
// The band around a target: [0.5 X, 1.5 X].
constexpr double kBandLow = 0.5;
constexpr double kBandHigh = 1.5;

// The valve's Kvs when it can give one (not above 0 counts as missing).
bool KvsOf(const CDB_ControlValve& valve, double& Kvs)
{
    Kvs = valve.GetKvs();
    return Kvs > 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CSelectCtrlList

CSelectCtrlList::CSelectCtrlList(const CWaterChar* pWaterChar, int option) : CSelectList(pWaterChar, option) {}

CSelectCtrlList::~CSelectCtrlList() = default;

void CSelectCtrlList::Clean()
{
    CSelectList::Clean();
    m_dDpCv = 0;
    m_dKvsCv = 0;
}

// ---------------------------------------------------------------------------------------------
// CSelectCVList

CSelectCVList::CSelectCVList(const CWaterChar* pWaterChar, int option) : CSelectCtrlList(pWaterChar, option) {}

CSelectCVList::~CSelectCVList() = default;

int CSelectCVList::SelectCv(CSortedList* pCandidates, bool& found)
{
    m_dDpCv = 0;
    m_dKvsCv = 0;
    return DoSelectCv(pCandidates, found);
}

int CSelectCVList::SelectCvForKvs(CSortedList* pCandidates, double Kvs, bool& found)
{
    m_dKvsCv = Kvs;
    m_dDpCv = 0;
    return DoSelectCv(pCandidates, found);
}

int CSelectCVList::SelectCvForDp(CSortedList* pCandidates, double Dp, bool& found)
{
    m_dDpCv = Dp;
    m_dKvsCv = 0;
    return DoSelectCv(pCandidates, found);
}

double CSelectCVList::SuggestionKey(CDB_KelProduct& valve, bool preferred)
{
    // Size and priority ascending, then body material, connection, version, PN and family
    // descending; about 33 bits, 49 with the Kvs field and the preferred bit: exact as a double.
    CKelPSortKey key(&valve);
    const CKelPSortKey::CKelPSKMask mask;
    const int entries[] = {kCompSize,
                           kCompPriority,
                           kInverted + kCompBodyMaterial,
                           kInverted + kCompConnection,
                           kInverted + kCompVersion,
                           kInverted + kCompPN,
                           kInverted + kCompFamily,
                           -1};
    int width = 0;
    const quint64 packed = key.GetSortKey64Ordered(&width, &mask, entries);
    double Kvs = 0;
    if (auto* cv = dynamic_cast<const CDB_ControlValve*>(&valve))
        KvsOf(*cv, Kvs);
    quint64 k = (packed << kSortKvBits) + SortKvField(Kvs);
    if (preferred)
        k += quint64(1) << (width + kSortKvBits);
    return double(k);
}

CSelectCvTypeLimits* CSelectCVList::FindGroup(std::vector<CSelectCvTypeLimits>& groups,
                                              const CDB_ControlValve& valve) const
{
    const QString pn = valve.GetPNIDPtr(true).ID;
    for (CSelectCvTypeLimits& g : groups) {
        const CDB_ControlValve& o = *g.product;
        if (o.GetBodyMaterialIDPtr().ID == valve.GetBodyMaterialIDPtr().ID
            && o.GetConnectIDPtr().ID == valve.GetConnectIDPtr().ID
            && o.GetVersionIDPtr().ID == valve.GetVersionIDPtr().ID && o.GetSizeKey() == valve.GetSizeKey()
            && o.GetPNIDPtr(true).ID == pn && o.GetStroke() == valve.GetStroke()
            && o.GetRangeability() == valve.GetRangeability())
            return &g;
    }
    return nullptr;
}

int CSelectCVList::DoSelectCv(CSortedList* pCandidates, bool& found)
{
    found = false;
    if (m_mapPipes.empty() || !pCandidates || !m_pclTechParam)
        return 0;
    TakeFluid();
    const double q = m_dFlow;

    // Limits: the largest Dp a control valve may take; the least by the control type of the
    // first control valve (proportional, else on-off).
    const double dpMax = m_pclTechParam->GetValue(TP::eCvDpEntryLimit);
    std::vector<CDB_ControlValve*> valves;
    pCandidates->ForEach([&](const QString&, double, void* data) {
        if (auto* cv = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data)))
            valves.push_back(cv);
    });
    if (pCandidates->GetCount() == 0)
        return 0;
    double dpMin = m_pclTechParam->GetValue(TP::eCVMinDpOnoff);
    if (!valves.empty()) {
        const CDB_ControlProperties* props = valves.front()->GetCtrlProp();
        if (props && props->GetCtrlType() == eCtrlTypeProportional)
            dpMin = m_pclTechParam->GetValue(TP::eCVMinDpProp);
    }

    SizeWindow window;
    if (!GetSizeWindow(window))
        return 0;
    window.RaiseToDn15();

    // Target: a Dp wins over a Kvs; the band is empty without one.
    const bool targeted = m_dKvsCv != 0 || m_dDpCv != 0;
    const bool byDp = m_dDpCv > 0;
    const double X = byDp ? m_dDpCv : (m_dKvsCv > 0 ? m_dKvsCv : 0);
    const double bandLow = kBandLow * X;
    const double bandHigh = kBandHigh * X;
    const double target = byDp ? m_dDpCv : m_dKvsCv;
    // The value a valve is compared by, false when it cannot give its Kvs.
    const auto valueOf = [&](const CDB_ControlValve& cv, double& v, double& Kvs, double& Dp) {
        if (!KvsOf(cv, Kvs))
            return false;
        Dp = CalcDpFromQKv(q, Kvs, m_dRho);
        v = byDp ? Dp : Kvs;
        return true;
    };

    // Pass 1: per group the nearest values on either side of the target.
    std::vector<CSelectCvTypeLimits> groups;
    bool aboveExists = false, belowExists = false;
    if (targeted) {
        for (CDB_ControlValve* cv : valves) {
            double v = 0, Kvs = 0, Dp = 0;
            if (!window.Contains(cv->GetSizeKey()) || !valueOf(*cv, v, Kvs, Dp))
                continue;
            if (v > target && v <= bandHigh)
                aboveExists = true;
            if (v < target && v >= bandLow)
                belowExists = true;
            if (CSelectCvTypeLimits* g = FindGroup(groups, *cv)) {
                if (v > target && v < g->upper)
                    g->upper = v;
                if (v < target && v > g->lower)
                    g->lower = v;
            } else {
                CSelectCvTypeLimits n;
                n.product = cv;
                if (v > target)
                    n.upper = v;
                else if (v < target)
                    n.lower = v;
                groups.push_back(n);
            }
        }
    }

    // Pass 2: the candidates kept become suggestions; every other one leaves the list.
    bool dpMinReached = false;
    bool clean = false;
    FilterCandidates(*pCandidates, [&](CData* data) {
        auto* cv = dynamic_cast<CDB_ControlValve*>(data);
        double v = 0, Kvs = 0, Dp = 0;
        if (!cv || !window.Contains(cv->GetSizeKey()) || !valueOf(*cv, v, Kvs, Dp))
            return false;
        if (targeted) {
            const CSelectCvTypeLimits* g = FindGroup(groups, *cv);
            if (!g || v < g->lower || v > g->upper)
                return false;
            if (aboveExists && belowExists && (v < bandLow || v > bandHigh))
                return false;
        } else if (Dp > dpMax) {
            return false;
        }
        m_mapSizePriority.try_emplace(cv->GetSizeKey(), INT_MAX);
        if (Dp >= dpMin)
            dpMinReached = true;
        auto* s = new CSelectedValve;
        s->Init(cv->GetIDPtr());
        s->SetDp(Dp);
        s->SetQ(q);
        FinishSuggestion(cv, s, clean, SuggestionKey(*cv, false));
        return true;
    });

    // Pass 3: once a suggestion reaches the least Dp, those below it go (and their products
    // with them), unless a Kvs target asks for at most their Kvs.
    if (dpMinReached) {
        std::vector<const CData*> dropped;
        for (auto it = m_mapSelectedTemp.begin(); it != m_mapSelectedTemp.end();) {
            auto* cv = dynamic_cast<CDB_ControlValve*>(it->second->GetIDPtr().MP);
            double Kvs = 0;
            const bool hasKvs = cv && KvsOf(*cv, Kvs);
            if (it->second->GetDp() < dpMin && !(m_dKvsCv > 0 && hasKvs && Kvs <= m_dKvsCv)) {
                dropped.push_back(it->second->GetIDPtr().MP);
                delete it->second;
                it = m_mapSelectedTemp.erase(it);
            } else {
                ++it;
            }
        }
        if (!dropped.empty())
            FilterCandidates(*pCandidates, [&](CData* data) {
                return std::find(dropped.begin(), dropped.end(), data) == dropped.end();
            });
    }

    // Pass 4: the Dp found near a Dp target; the lowest priority of each size leads its size.
    m_dDpFound = DBL_MAX;
    for (const auto& [key, s] : m_mapSelectedTemp) {
        if (m_dDpCv > 0 && s->GetDp() + kDpFoundTolerance >= m_dDpCv)
            m_dDpFound = std::min(m_dDpFound, s->GetDp());
    }
    RankSelected([](CSelectedValve&, CDB_KelProduct&) { return false; },
                 [](const CSelectedValve&, const CDB_KelProduct&) { return false; },
                 [](const CSelectedValve& s, CDB_KelProduct& p) {
                     return SuggestionKey(p, !s.IsFlagSet(CSelectedBase::eNotBestPriority));
                 });
    if (m_dDpFound == DBL_MAX)
        m_dDpFound = m_dDpCv;
    return GetCount();
}
