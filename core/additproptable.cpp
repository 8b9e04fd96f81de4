/*
 * Holds sets of four values tabulated over concentration and temperature, and interpolates between
 * them. Each concentration owns a table of points by temperature; a lookup goes along temperature
 * by spline within a table, then linearly between the two neighbouring concentrations. The
 * temperature limits are a separate curve over concentration that does not follow changes by
 * itself: BuildTempLimits has to be called after points are added or a record is read.
 */
#include "core/additproptable.h"

#include "core/binstream.h"

#include <cfloat>
#include <cmath>
#include <iterator>

namespace {
constexpr quint8 kTableVersion = 1;
constexpr quint8 kTempTableVersion = 1;
constexpr qint32 kValueCount = 4;
} // namespace

// A temperature already present has its values replaced, so a table never holds two points at the
// same temperature.
void CAdditTempTable::SetPoint(double temperature, const AdditValues& values)
{
    // Points mostly come in ascending order (a record read back): the end is tried first.
    m_Points.insert_or_assign(m_Points.end(), temperature, values);
    // The curve was built from the former points; without it, the next Interpolate that needs one
    // builds it anew.
    m_pCurve.reset();
}

// Outside the tabulated temperatures the values of the nearest end point are returned and the code
// tells which end. An empty table leaves the output untouched.
int CAdditTempTable::Interpolate(double temperature, AdditValues& out) const
{
    if (m_Points.empty())
        return ADDIT_NODATA;
    // Written as a negation so that NaN, which fails every comparison, is caught here and not
    // passed to the spline.
    if (!(temperature >= m_Points.begin()->first)) {
        out = m_Points.begin()->second;
        return ADDIT_BELOW;
    }
    if (temperature > m_Points.rbegin()->first) {
        out = m_Points.rbegin()->second;
        return ADDIT_ABOVE;
    }
    // Built on first use and kept, so a const call can change the cached curve. It is stored only
    // when complete: after a refused point the next call starts over.
    if (!m_pCurve) {
        auto curve = std::make_unique<CCurveSpline>(kValueCount);
        for (const auto& [t, v] : m_Points)
            if (!curve->AddPoint(t, v.data(), false))
                return ADDIT_NODATA;
        m_pCurve = std::move(curve);
    }
    for (int k = 0; k < kValueCount; ++k)
        out[size_t(k)] = m_pCurve->GetY(temperature, k);
    return ADDIT_INTERPOLATED;
}

bool CAdditPropTable::AddPoint(double concentration, double temperature, const AdditValues& values)
{
    // NaN has no place in the ordering of the map keys, and infinite keys would spoil the
    // interpolation, so both are refused. The four values themselves are not checked.
    if (!std::isfinite(concentration) || !std::isfinite(temperature))
        return false;
    // A new concentration gets a null entry that is filled at once; the other methods rely on
    // every entry having a table.
    auto& table = m_Tables[concentration];
    if (!table)
        table = std::make_unique<CAdditTempTable>();
    table->SetPoint(temperature, values);
    return true;
}

bool CAdditPropTable::BuildTempLimits()
{
    // The old limits go first, so a false return always leaves the table without limits. At least
    // two concentrations are needed.
    m_pTempLimits.reset();
    if (m_Tables.size() < 2)
        return false;
    auto curve = std::make_unique<CCurveSpline>(2);
    for (const auto& [c, table] : m_Tables) {
        double limits[2] = {DBL_MIN, DBL_MAX};
        if (!table->IsEmpty()) {
            // Component 0 is the lowest temperature and component 1 the highest: points from 250
            // to 350 give the pair 250, 350. GetTempLimits reads them by these indexes.
            limits[0] = table->Points().begin()->first;
            limits[1] = table->Points().rbegin()->first;
        }
        if (!curve->AddPoint(c, limits, false))
            return false;
    }
    m_pTempLimits = std::move(curve);
    return true;
}

// The index counts concentrations in ascending order, as in GetTempTable, so adding a lower
// concentration shifts those after it.
bool CAdditPropTable::GetEntry(int index, double& concentration) const
{
    if (index < 0 || index >= GetCount())
        return false;
    concentration = std::next(m_Tables.begin(), index)->first;
    return true;
}

// The table stays the owner; a successful Read replaces all entries and ends the life of pointers
// obtained earlier.
const CAdditTempTable* CAdditPropTable::GetTempTable(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return std::next(m_Tables.begin(), index)->second.get();
}

// Either pointer may be null when only one limit is wanted.
int CAdditPropTable::GetTempLimits(double concentration, double* lowest, double* highest) const
{
    if (!m_pTempLimits) {
        // Without a limits curve the widest range is given, so a caller comparing against it
        // rejects no finite temperature.
        if (lowest)
            *lowest = -DBL_MAX;
        if (highest)
            *highest = DBL_MAX;
        return ADDIT_NODATA;
    }
    // Outside the range the curve answers with its end values: those of the nearest tabulated
    // concentration, reported as such by the code.
    if (lowest)
        *lowest = m_pTempLimits->GetY(concentration, 0);
    if (highest)
        *highest = m_pTempLimits->GetY(concentration, 1);
    if (!(concentration >= m_pTempLimits->GetMinX() && concentration <= m_pTempLimits->GetMaxX()))
        return ADDIT_OUTSIDE;
    return ADDIT_INTERPOLATED;
}

// The output is written only when there is a result; on ADDIT_NODATA and ADDIT_OUTSIDE it keeps
// its former contents.
int CAdditPropTable::Interpolate(double concentration, double temperature, AdditValues& out) const
{
    if (m_Tables.empty())
        return ADDIT_NODATA;
    if (!(concentration >= m_Tables.begin()->first && concentration <= m_Tables.rbegin()->first))
        return ADDIT_OUTSIDE;

    AdditValues v{};
    // A tabulated concentration needs no blending and passes on its table's own code, clamps
    // included. This also serves the highest concentration, which has no upper neighbour.
    const auto exact = m_Tables.find(concentration);
    if (exact != m_Tables.end()) {
        const int code = exact->second->Interpolate(temperature, v);
        if (code != ADDIT_NODATA)
            out = v;
        return code;
    }

    const auto high = m_Tables.upper_bound(concentration);
    if (high == m_Tables.begin() || high == m_Tables.end())
        return ADDIT_NODATA;
    const auto low = std::prev(high);
    AdditValues vL{};
    AdditValues vH{};
    const int codeL = low->second->Interpolate(temperature, vL);
    const int codeH = high->second->Interpolate(temperature, vH);
    // A neighbour without data gives nothing to blend with.
    if (codeL == ADDIT_NODATA || codeH == ADDIT_NODATA)
        return ADDIT_NODATA;
    // The share of the upper neighbour: 25 between 20 and 40 gives 0.25, so values of 3.0 and 3.4
    // blend to 3.1.
    const double e = (concentration - low->first) / (high->first - low->first);
    if (e < 0.0 || e > 1.0)
        return ADDIT_NODATA;
    for (size_t k = 0; k < out.size(); ++k)
        v[k] = vL[k] + (vH[k] - vL[k]) * e;
    out = v;
    // Clamped on both sides: the values at the clamped temperatures, with the clamp reported.
    if (codeL != ADDIT_INTERPOLATED && codeH != ADDIT_INTERPOLATED)
        return codeH;
    // With only one side clamped the blend still counts as interpolated.
    return ADDIT_INTERPOLATED;
}

// The limits are not part of the record. Each temperature table carries its own version and value
// count, which Read checks.
void CAdditPropTable::Write(CBinOStream& out) const
{
    out.WriteU8(kTableVersion);
    out.WriteI32(qint32(m_Tables.size()));
    for (const auto& [c, table] : m_Tables) {
        WriteBinDouble(out, c);
        out.WriteU8(kTempTableVersion);
        out.WriteI32(qint32(table->GetCount()));
        out.WriteI32(kValueCount);
        for (const auto& [t, v] : table->Points()) {
            WriteBinDouble(out, t);
            for (double x : v)
                WriteBinDouble(out, x);
        }
    }
}

// A failure also marks the stream as failed, and the present table is kept.
bool CAdditPropTable::Read(CBinIStream& in)
{
    const auto fail = [&in] {
        in.SetFail();
        return false;
    };
    quint8 version = 0;
    qint32 count = 0;
    if (!in.ReadU8(version) || version != kTableVersion || !in.ReadI32(count))
        return fail();
    // Each concentration takes at least its value, the version byte and two counts.
    constexpr qsizetype kTableHeader = 8 + 1 + 4 + 4;
    // Bounds the count by the bytes left before anything is built: with 170 bytes left, at most 10
    // tables of 17 bytes can follow. Dividing avoids the overflow a multiplication could cause.
    if (count < 0 || count > in.Remaining() / kTableHeader)
        return fail();

    std::map<double, std::unique_ptr<CAdditTempTable>> tables;
    for (qint32 i = 0; i < count; ++i) {
        double c = 0.0;
        quint8 tableVersion = 0;
        qint32 temperatures = 0;
        qint32 values = 0;
        if (!ReadBinDouble(in, c) || !in.ReadU8(tableVersion) || !in.ReadI32(temperatures) || !in.ReadI32(values))
            return fail();
        // The same bound for the points, each taking 40 bytes: a temperature and four values.
        if (!std::isfinite(c) || tableVersion != kTempTableVersion || values != kValueCount || temperatures < 0
            || temperatures > in.Remaining() / (8 * (1 + kValueCount)))
            return fail();
        // A concentration that occurs twice in the record is merged into one table, the later
        // values winning at equal temperatures.
        auto& table = tables[c];
        if (!table)
            table = std::make_unique<CAdditTempTable>();
        for (qint32 j = 0; j < temperatures; ++j) {
            double t = 0.0;
            AdditValues v{};
            // The results of these five reads are covered together by the Fail test below, before
            // the point is stored.
            ReadBinDouble(in, t);
            for (double& x : v)
                ReadBinDouble(in, x);
            if (in.Fail() || !std::isfinite(t))
                return fail();
            table->SetPoint(t, v);
        }
    }
    m_Tables = std::move(tables);
    // The old limits describe the old table; the owner builds the new ones.
    m_pTempLimits.reset();
    return true;
}
