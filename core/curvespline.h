#pragma once
// A curve of points sorted by x with N value columns, evaluated by a shape-preserving piecewise
// cubic Hermite interpolation (flat at every local extremum, a straight segment wherever the
// cubic would turn inside it) and inverted by a safeguarded Newton iteration. Not a stored object: its owners
// write the points inside their own records.

#include <cstddef>
#include <vector>

class CBinIStream;
class CBinOStream;

class CCurveSpline {
public:
    explicit CCurveSpline(int columns);
    ~CCurveSpline() = default;
    CCurveSpline(const CCurveSpline&) = default;
    CCurveSpline& operator=(const CCurveSpline&) = default;

    void Clear();
    // values holds N numbers. With replace and a point of exactly this x, that (first) point's
    // values are overwritten; otherwise the point goes after the last point whose x <= x.
    // False, nothing changed, when memory cannot be had.
    bool AddPoint(double x, const double* values, bool replace = false);
    void CopyTo(CCurveSpline& target) const;

    int GetColumnCount() const { return m_iColumns; }
    int GetCount() const { return int(m_X.size()); }
    // The stored point i (0..count-1) and its value in a column; 0 out of range.
    double GetPointX(int i) const;
    double GetPointY(int i, int col) const;

    double GetMinX() const;
    double GetMaxX() const;
    double GetMinY(int col) const;
    double GetMaxY(int col) const;

    // Clamped to the end values outside the x range; 0 for an empty curve or a bad column.
    double GetY(double x, int col) const;
    // An x where the column reaches y, from the first bracketing segment from the low end.
    bool GetX(double y, int col, double* x) const;

    // The points as the catalogue records hold them: per point f64 x and N f64 values, in
    // ascending x or from the last point to the first. The count is the owner's field.
    void WritePoints(CBinOStream& out, bool lastToFirst) const;
    // Reads count points in that layout and adds them without replace. Fails, the curve
    // unchanged, on a negative count, a count the remaining bytes cannot hold, a value that is
    // not finite or a short stream.
    bool ReadPoints(CBinIStream& in, int count);

private:
    // Slopes and segment coefficients, computed together on the first evaluation after a change.
    void ComputeSlopes() const;
    void ComputeCoefficients() const;
    // The segment's cubic (or its chord where the cubic would turn) at t in [0, 1].
    double EvalSegment(int i, int col, double t) const;
    double* Coefficients(int i, int col) const { return &m_C[(std::size_t(i) * std::size_t(m_iColumns) + std::size_t(col)) * 4]; }
    double Y(int i, int col) const { return m_Y[std::size_t(i) * std::size_t(m_iColumns) + std::size_t(col)]; }
    double M(int i, int col) const { return m_M[std::size_t(i) * std::size_t(m_iColumns) + std::size_t(col)]; }
    bool ValidColumn(int col) const { return col >= 0 && col < m_iColumns; }

    int m_iColumns = 0;
    std::vector<double> m_X;         // ascending
    std::vector<double> m_Y;         // count x N, row by row
    mutable std::vector<double> m_M; // slopes, count x N, valid with m_bSlopesValid
    mutable std::vector<double> m_C; // c0..c3 of each segment, (count - 1) x N x 4, valid with them
    mutable bool m_bSlopesValid = false;
};
