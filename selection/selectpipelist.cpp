/*
 * Computes the velocity and linear pressure drop of a flow in the selectable pipes of a series,
 * compares them with the limits of the technical parameters and scores them by their distance from
 * the targets. SelectPipes keeps its result in the object: the flow, the pipes by size and the
 * best one, which the getters and the product selections then read. FillPipeListForHM and
 * ComputePipeData instead write records the caller supplies and leave that state alone. Both ways
 * share the helpers below, which expect the flow and the bore to have been checked first.
 */
#include "selection/selectpipelist.h"

#include "catalogue/pipe.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

namespace {
// Friction factor tolerance of every pipe computation (relative, Colebrook-White iteration).
constexpr double kPipeTolerance = 1e-8;
// pi / 4, as the pipe computations have always written it.
constexpr double kQuarterPi = 0.785398163398;
// Keeps the score finite for a target of 0.
constexpr double kTargetGuard = 1e-6;

// The pipe fields of the technical parameters.
struct PipeLimits {
    double minDp = 0, maxDp = 0, minU = 0, maxU = 0, targDp = 0, targU = 0;
    bool vTargUsed = false;

    explicit PipeLimits(const CDS_TechnicalParameter& tp)
        : minDp(tp.GetValue(CDS_TechnicalParameter::ePipeMinDp)),
          maxDp(tp.GetValue(CDS_TechnicalParameter::ePipeMaxDp)),
          minU(tp.GetValue(CDS_TechnicalParameter::ePipeMinVel)),
          maxU(tp.GetValue(CDS_TechnicalParameter::ePipeMaxVel)),
          targDp(tp.GetValue(CDS_TechnicalParameter::ePipeTargDp)),
          targU(tp.GetValue(CDS_TechnicalParameter::ePipeTargVel)),
          vTargUsed(tp.GetInt(CDS_TechnicalParameter::ePipeVtargUsed) != 0)
    {
    }
    // A value equal to a limit counts as inside.
    bool DpOutside(double linDp) const { return linDp < minDp || linDp > maxDp; }
    bool UOutside(double u) const { return u < minU || u > maxU; }
    bool Inside(double linDp, double u) const { return !DpOutside(linDp) && !UOutside(u); }
    // Squared relative distances to the targets; smaller is better.
    double Score(double linDp, double u) const
    {
        // A drop of 120 against a target of 100 gives about 0.2 squared, 0.04. If the velocity
        // target is in use, 0.9 against 1.0 adds 0.01, for a score of 0.05. Too high and too low
        // weigh the same.
        const double dp = (linDp - targDp) / (targDp + kTargetGuard);
        double score = dp * dp;
        if (vTargUsed) {
            const double v = (u - targU) / (targU + kTargetGuard);
            score += v * v;
        }
        return score;
    }
};

// Velocity and linear pressure drop of the flow in a pipe.
struct PipeFlow {
    double U = 0;
    double LinDp = 0;
};

// Not computable for a pipe without a positive diameter: such a pipe is never suggested.
bool HasBore(const CDB_Pipe& pipe) { return pipe.GetDi() > 0 && std::isfinite(pipe.GetDi()); }

// Flow divided by the circular bore area: q = 0.001 and a diameter of 0.05 give about 0.51.
// Callers check HasBore first, as a diameter of 0 would divide by zero.
double Velocity(const CDB_Pipe& pipe, double q)
{
    const double di = pipe.GetDi();
    return q / (kQuarterPi * di * di);
}

PipeFlow ComputeFlow(const CDB_Pipe& pipe, const CWaterChar& fluid, double q)
{
    return {Velocity(pipe, q),
            CalcPipeLinDp(q, fluid.GetDens(), fluid.GetKinVisc(), pipe.GetRoughness(), pipe.GetDi(), kPipeTolerance)};
}

// NaN fails the first comparison and infinity the second, so neither reaches the friction
// iteration.
bool IsFlow(double q) { return q > 0 && std::isfinite(q); }

// The size key of the pipe among the product database's sizes.
int SizeKey(const CDB_Pipe& pipe) { return pipe.GetSizeKey(GetCatalogueDatabase()); }

// The result can be null, so the callers test it before building PipeLimits.
CDS_TechnicalParameter* ProjectTechParams() { return CKelDatastruct::GetpTechParams(GetProjectDatabase()); }

// The selectable pipes of a series, in ID order.
template <class Fn>
void ForEachPipe(const CTable& series, Fn&& fn)
{
    const CDataIndex& children = series.GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        // Children that are not pipes are skipped by the failed cast.
        auto* p = dynamic_cast<CDB_Pipe*>(children.At(i));
        if (p && p->IsSelectable(0))
            fn(*p);
    }
}

// A record of the pick list: flags for values outside the limits.
void FillRecord(PipeData& r, const CDB_Pipe& pipe, const PipeFlow& f, const PipeLimits& lim, double temperature)
{
    r.LinDp = f.LinDp;
    r.LinDpFlag = lim.DpOutside(f.LinDp);
    r.U = f.U;
    r.UFlag = lim.UOutside(f.U);
    r.TpFlag = pipe.GetTmax() >= temperature;
    r.PipeIDPtr = pipe.GetIDPtr();
    CTable* owner = pipe.GetOwnerTable();
    // A pipe without an owner table gets an empty family ID.
    r.PipeFamIDPtr = owner ? owner->GetIDPtr() : IDPTR();
    r.PipeDnKey = quint32(SizeKey(pipe));
    r.PipeDi = pipe.GetDi();
}
} // namespace

CSelectPipeList::CSelectPipeList(const CWaterChar* pWaterChar, int option)
    : m_itPipe(m_mapPipes.end()), m_pclWaterChar(pWaterChar), m_iOption(option)
{
}

CSelectPipeList::~CSelectPipeList() = default;

void CSelectPipeList::Clean()
{
    CSelectPipe::Clean();
    m_dFlow = 0;
    // Database and parameters are looked up again at each Clean, so a run follows the project that
    // is current then.
    m_pclProjectDB = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    m_pclTechParam = ProjectTechParams();
    m_mapPipes.clear();
    // Clearing the map invalidates an iterator that pointed to an entry, so it is set back to the
    // end.
    m_itPipe = m_mapPipes.end();
    m_IDPtrSmallestPipe.Clear();
    m_IDPtrLargestPipe.Clear();
    m_pclLastPipeSeries = nullptr;
    m_pclLastPipe = nullptr;
    m_clBestPipe.Clean();
}

int CSelectPipeList::SelectPipes(CTable* pSeries, CDB_Pipe* pOnlyPipe, double q)
{
    // A null series returns before Clean and leaves the previous result standing; a bad flow
    // returns after it, with an empty list and flow 0.
    if (!pSeries)
        return 0;
    Clean();
    if (!IsFlow(q))
        return 0;
    m_dFlow = q;
    if (!m_pclTechParam || !m_pclWaterChar)
        return 0;
    const PipeLimits lim(*m_pclTechParam);
    const double temperature = m_pclWaterChar->GetTemp();

    // Pipes inside and outside the limits are scored apart, so a rejected pipe cannot displace an
    // accepted one, however near the targets it lies.
    double bestScore = DBL_MAX;
    double bestRejectedScore = DBL_MAX;
    int rejectedKey = 0;
    CSelectPipe rejected;
    bool haveRejected = false;
    ForEachPipe(*pSeries, [&](CDB_Pipe& pipe) {
        // With pOnlyPipe given, the series is still walked, but only that very object is
        // evaluated; it must therefore belong to the series and be selectable.
        if ((pOnlyPipe && &pipe != pOnlyPipe) || !HasBore(pipe))
            return;
        const PipeFlow f = ComputeFlow(pipe, *m_pclWaterChar, q);
        const double score = lim.Score(f.LinDp, f.U);
        CSelectPipe choice;
        choice.PipeIDPtr = pipe.GetIDPtr();
        choice.LinDp = f.LinDp;
        choice.U = f.U;
        choice.TpFlag = temperature > pipe.GetTmax();
        if (lim.Inside(f.LinDp, f.U)) {
            m_mapPipes.emplace(SizeKey(pipe), choice);
            // Strictly smaller: of equal scores the first met stays the best.
            if (score < bestScore) {
                bestScore = score;
                m_clBestPipe.Copy(choice);
            }
        } else if (score < bestRejectedScore) {
            bestRejectedScore = score;
            rejected = choice;
            rejectedKey = SizeKey(pipe);
            haveRejected = true;
        }
    });
    // When no pipe keeps the limits, the nearest rejected one is entered alone, so product
    // selection still has a pipe size to work from and the count is 1.
    if (m_mapPipes.empty() && haveRejected)
        m_mapPipes.emplace(rejectedKey, rejected);

    m_pclLastPipeSeries = pSeries;
    m_pclLastPipe = pOnlyPipe;
    return int(m_mapPipes.size());
}

CDB_Pipe* CSelectPipeList::GetBestPipe() const { return m_mapPipes.empty() ? nullptr : m_clBestPipe.GetpPipe(); }

bool CSelectPipeList::GetBestPipes(IDPTR* pSmallest, IDPTR* pLargest)
{
    // The map runs from large size keys to small, so its first entry is the largest pipe. With an
    // empty map both IDs come out empty and the result is still true; callers must look at the
    // IDs.
    m_IDPtrLargestPipe = m_mapPipes.empty() ? IDPTR() : m_mapPipes.begin()->second.PipeIDPtr;
    m_IDPtrSmallestPipe = m_mapPipes.empty() ? IDPTR() : m_mapPipes.rbegin()->second.PipeIDPtr;
    if (pSmallest)
        *pSmallest = m_IDPtrSmallestPipe;
    if (pLargest)
        *pLargest = m_IDPtrLargestPipe;
    return true;
}

void CSelectPipeList::GetPipe(int sizeKey, CSelectPipe& out) const
{
    if (m_mapPipes.empty()) {
        out.Clean();
        return;
    }
    // Under the decreasing order lower_bound is the first entry whose key is not above sizeKey.
    auto it = m_mapPipes.lower_bound(sizeKey);
    // No entry is that small, so the smallest size is taken. With keys 50, 40 and 25, asking for
    // 45 gives 40 and asking for 20 gives 25.
    if (it == m_mapPipes.end())
        it = m_mapPipes.lower_bound(m_mapPipes.rbegin()->first);
    out.Copy(it->second);
}

IDPTR CSelectPipeList::FillPipeListForHM(std::span<PipeData> records, int& count, const CWaterChar& fluid, double q,
                                         const QString& seriesID, int above, int below)
{
    const CDS_TechnicalParameter* tp = ProjectTechParams();
    CDataBase* pPipes = GetUserPipeDatabase();
    CTable* series = pPipes && !seriesID.isEmpty() ? dynamic_cast<CTable*>(pPipes->Get(seriesID).MP) : nullptr;
    // Never more records than the array holds.
    const int capacity = int(std::min<size_t>(records.size(), size_t(INT_MAX)));
    // count comes in as the number of records asked for and goes out as the number written, so the
    // request is capped by the array.
    const int wanted = std::min(count, capacity);
    if (!tp || !series || !IsFlow(q)) {
        count = std::min(count, 0);
        return IDPTR();
    }
    const PipeLimits lim(*tp);
    const double temperature = fluid.GetTemp();

    const CDB_Pipe* best = nullptr;
    PipeFlow bestFlow;
    double bestScore = DBL_MAX;
    const CDB_Pipe* widest = nullptr;
    PipeFlow widestFlow;
    ForEachPipe(*series, [&](CDB_Pipe& pipe) {
        if (!HasBore(pipe))
            return;
        const PipeFlow f = ComputeFlow(pipe, fluid, q);
        // Tracked before the maxima are tested, so that a flow too large for the whole series
        // still yields the pipe with the largest bore.
        if (!widest || pipe.GetDi() > widest->GetDi()) {
            widest = &pipe;
            widestFlow = f;
        }
        // The minima do not exclude here: a pipe too large for the flow is still a pipe.
        if (f.LinDp > lim.maxDp || f.U > lim.maxU)
            return;
        const double score = lim.Score(f.LinDp, f.U);
        if (score < bestScore) {
            bestScore = score;
            best = &pipe;
            bestFlow = f;
        }
    });
    if (!widest) {
        count = std::min(count, 0);
        return IDPTR();
    }

    // Starts from the caller's record, so a field that FillRecord does not set keeps its content.
    PipeData bestRecord = capacity > 0 ? records[0] : PipeData();
    if (best) {
        FillRecord(bestRecord, *best, bestFlow, lim, temperature);
        // Only the minima can be missed by a competing pipe.
        bestRecord.LinDpFlag = bestFlow.LinDp < lim.minDp;
        bestRecord.UFlag = bestFlow.U < lim.minU;
    } else {
        best = widest;
        FillRecord(bestRecord, *best, widestFlow, lim, temperature);
    }
    // The best record names the series that was searched, not the owner table FillRecord looked
    // up.
    bestRecord.PipeFamIDPtr = series->GetIDPtr();
    if (capacity > 0)
        records[0] = bestRecord;

    if (count > 1 && (above != 0 || below != 0)) {
        int written = capacity > 0 ? 1 : 0;
        const int bestKey = SizeKey(*best);
        ForEachPipe(*series, [&](CDB_Pipe& pipe) {
            // The best pipe already sits in records[0] and must not appear twice. Pipes come in ID
            // order, so when the array is short the first matches fill it, not the nearest sizes.
            if (written >= wanted || &pipe == best || !HasBore(pipe))
                return;
            const int s = SizeKey(pipe);
            // With a best key of 50, above 15 and below 10, keys from 40 to 65 are taken,
            // including other pipes of key 50.
            const bool taken = (s >= bestKey && s <= bestKey + above) || (s >= bestKey - below && s < bestKey);
            if (!taken)
                return;
            FillRecord(records[size_t(written)], pipe, ComputeFlow(pipe, fluid, q), lim, temperature);
            ++written;
        });
        count = written;
        // After sorting, the best pipe need no longer be in records[0]; the returned ID tells
        // which one it is.
        if (written > 1)
            SortByDiameter(records, 0, written - 1);
    } else if (count > 1) {
        // Several records were asked for but no neighbouring sizes, so only the best one is
        // reported.
        count = std::min(1, capacity);
    }
    return best->GetIDPtr();
}

// Returns 0 when there is no pipe, no technical parameters, no positive bore or no valid flow, so
// 0 means "not computed".
double CSelectPipeList::ComputePipeVelocity(double q, const CDB_Pipe* pPipe)
{
    if (!pPipe || !ProjectTechParams() || !HasBore(*pPipe) || !IsFlow(q))
        return 0.0;
    return Velocity(*pPipe, q);
}

void CSelectPipeList::ComputePipeData(PipeData& record, const CWaterChar& fluid, double q, const CDB_Pipe* pPipe)
{
    const CDS_TechnicalParameter* tp = ProjectTechParams();
    if (!pPipe || !tp)
        return;
    // Without a bore or a valid flow, velocity and drop stay 0 and are flagged against the limits
    // like computed values. Without a pipe or parameters the record is not touched at all.
    PipeFlow f;
    if (HasBore(*pPipe) && IsFlow(q))
        f = ComputeFlow(*pPipe, fluid, q);
    FillRecord(record, *pPipe, f, PipeLimits(*tp), fluid.GetTemp());
}

// Sorts in place, with last included in the range; a range outside the array is left as it is.
// Pipes of equal diameter may change places.
void CSelectPipeList::SortByDiameter(std::span<PipeData> records, int first, int last)
{
    // Hoare partition around the middle element's diameter, larger diameters to the front.
    if (first < 0 || last >= int(records.size()))
        return;
    while (first < last) {
        // Held by value, because the swaps can move the middle element. For 20, 50, 30 the pivot
        // is 50; the first pass gives 50, 20, 30 and the next, on the last two, 50, 30, 20.
        const double pivot = records[size_t(first + (last - first) / 2)].PipeDi;
        int i = first, j = last;
        while (i <= j) {
            // Strict comparisons stop both scans at elements equal to the pivot, which keeps them
            // within the range.
            while (records[size_t(i)].PipeDi > pivot)
                ++i;
            while (records[size_t(j)].PipeDi < pivot)
                --j;
            if (i <= j) {
                std::swap(records[size_t(i)], records[size_t(j)]);
                // Both indexes move even after swapping an element with itself; otherwise the loop
                // would not end.
                ++i;
                --j;
            }
        }
        // Recursion on the smaller part keeps the depth logarithmic.
        if (j - first < last - i) {
            SortByDiameter(records, first, j);
            first = i;
        } else {
            SortByDiameter(records, i, last);
            last = j;
        }
    }
}
