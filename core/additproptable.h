#pragma once
// The property table of a water additive: per concentration a temperature table of four values,
// interpolated by spline in temperature and linearly between concentrations, and a curve of the
// tabulated temperature range per concentration. Written and read inside its owner's record.

#include "core/curvespline.h"

#include <array>
#include <map>
#include <memory>

class CBinIStream;
class CBinOStream;

// Status codes of the property table.
enum AdditStatus : int {
    ADDIT_OUTSIDE = 1,      // concentration outside the table
    ADDIT_BELOW = 3,        // temperature below the tabulated range, clamped
    ADDIT_ABOVE = 4,        // temperature above the tabulated range, clamped
    ADDIT_INTERPOLATED = 5,
    ADDIT_NODATA = 6,
};

using AdditValues = std::array<double, 4>;

// The temperatures of one concentration.
class CAdditTempTable {
public:
    // Sets the values of a temperature (an equal temperature is replaced).
    void SetPoint(double temperature, const AdditValues& values);
    // Code 5, 3 or 4 (clamped to the first or last temperature) or 6 (no data).
    int Interpolate(double temperature, AdditValues& out) const;

    bool IsEmpty() const { return m_Points.empty(); }
    int GetCount() const { return int(m_Points.size()); }
    const std::map<double, AdditValues>& Points() const { return m_Points; }

private:
    std::map<double, AdditValues> m_Points;
    mutable std::unique_ptr<CCurveSpline> m_pCurve; // built on first need
};

class CAdditPropTable {
public:
    CAdditPropTable() = default;
    CAdditPropTable(const CAdditPropTable&) = delete;
    CAdditPropTable& operator=(const CAdditPropTable&) = delete;

    // False, nothing changed, for a concentration or temperature that is not a finite number.
    bool AddPoint(double concentration, double temperature, const AdditValues& values);
    // The limit curve: per concentration the lowest and highest tabulated temperature. False,
    // and no limit curve, with fewer than two concentrations.
    bool BuildTempLimits();

    int GetCount() const { return int(m_Tables.size()); }
    bool GetEntry(int index, double& concentration) const;
    // The temperatures of the concentration at index (ascending order); null out of range.
    const CAdditTempTable* GetTempTable(int index) const;

    // Always fills what it is given: 5 with the limits at the concentration; 1 outside the
    // concentration range with the limits of the nearest tabulated concentration; 6 without
    // limit curve with the unbounded range (-DBL_MAX, DBL_MAX). Either pointer may be null.
    int GetTempLimits(double concentration, double* lowest, double* highest) const;

    // 5 interpolated; 3 or 4 with the values at the clamped temperature (blended between the
    // neighbouring concentrations like interpolated ones); 1 outside the concentration range and
    // 6 without data, both leaving out untouched.
    int Interpolate(double concentration, double temperature, AdditValues& out) const;

    void Write(CBinOStream& out) const;
    // Fails, the table unchanged, on an unknown version of the table or of a temperature table,
    // another number of values than four, counts the remaining bytes cannot hold, keys that are
    // not finite numbers, or a short stream. The owner builds the limits after a success.
    bool Read(CBinIStream& in);

private:
    std::map<double, std::unique_ptr<CAdditTempTable>> m_Tables;
    std::unique_ptr<CCurveSpline> m_pTempLimits;
};
