#include "core/curvespline.h"

#include "core/binstream.h"

#include <algorithm>
#include <cmath>
#include <new>

CCurveSpline::CCurveSpline(int columns) : m_iColumns(std::max(columns, 0)) {}

void CCurveSpline::Clear()
{
    m_X.clear();
    m_Y.clear();
    m_M.clear();
    m_bSlopesValid = false;
}

bool CCurveSpline::AddPoint(double x, const double* values, bool replace)
{
    if (!values && m_iColumns > 0)
        return false;
    const size_t N = size_t(m_iColumns);
    if (replace) {
        const auto it = std::lower_bound(m_X.begin(), m_X.end(), x);
        if (it != m_X.end() && *it == x) {
            std::copy(values, values + N, m_Y.begin() + (it - m_X.begin()) * std::ptrdiff_t(N));
            m_bSlopesValid = false;
            return true;
        }
    }
    // Room first, so that a failed allocation leaves every array as it was.
    try {
        m_X.reserve(m_X.size() + 1);
        m_Y.reserve(m_Y.size() + N);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::ptrdiff_t pos = std::upper_bound(m_X.begin(), m_X.end(), x) - m_X.begin();
    m_X.insert(m_X.begin() + pos, x);
    m_Y.insert(m_Y.begin() + pos * std::ptrdiff_t(N), values, values + N);
    m_bSlopesValid = false;
    return true;
}

void CCurveSpline::CopyTo(CCurveSpline& target) const
{
    if (&target == this)
        return;
    target.Clear();
    target.m_iColumns = m_iColumns;
    target.m_X = m_X;
    target.m_Y = m_Y;
}

double CCurveSpline::GetPointX(int i) const
{
    return i >= 0 && i < GetCount() ? m_X[size_t(i)] : 0.0;
}

double CCurveSpline::GetPointY(int i, int col) const
{
    return i >= 0 && i < GetCount() && ValidColumn(col) ? Y(i, col) : 0.0;
}

double CCurveSpline::GetMinX() const { return m_X.empty() ? 0.0 : m_X.front(); }
double CCurveSpline::GetMaxX() const { return m_X.empty() ? 0.0 : m_X.back(); }

double CCurveSpline::GetMinY(int col) const
{
    if (m_X.empty() || !ValidColumn(col))
        return 0.0;
    double v = Y(0, col);
    for (int i = 1; i < GetCount(); ++i)
        v = std::min(v, Y(i, col));
    return v;
}

double CCurveSpline::GetMaxY(int col) const
{
    if (m_X.empty() || !ValidColumn(col))
        return 0.0;
    double v = Y(0, col);
    for (int i = 1; i < GetCount(); ++i)
        v = std::max(v, Y(i, col));
    return v;
}

void CCurveSpline::ComputeSlopes() const
{
    const int n = GetCount();
    m_M.assign(m_Y.size(), 0.0);
    m_bSlopesValid = true;
    if (n < 2)
        return;
    const auto& x = m_X;
    for (int c = 0; c < m_iColumns; ++c) {
        double* m = m_M.data() + c;
        const auto slope = [&](int i) -> double& { return m[size_t(i) * size_t(m_iColumns)]; };
        if (n == 2) {
            const double h = x[1] - x[0];
            const double s = h > 0.0 ? (Y(1, c) - Y(0, c)) / h : 0.0;
            slope(0) = s;
            slope(1) = s;
            continue;
        }
        // Interior points: the weighted mean of the two secants when they agree in sign, else
        // flat. Two points on one x (added without replace) make a step, flat on both sides.
        for (int j = n - 2; j >= 1; --j) {
            const double hL = x[size_t(j)] - x[size_t(j) - 1];
            const double hR = x[size_t(j) + 1] - x[size_t(j)];
            double s = 0.0;
            if (hL > 0.0 && hR > 0.0) {
                const double dL = (Y(j, c) - Y(j - 1, c)) / hL;
                const double dR = (Y(j + 1, c) - Y(j, c)) / hR;
                if (dL * dR > 0.0)
                    s = (hR * dL + hL * dR) / (hL + hR);
            }
            slope(j) = s;
        }
        // Ends: the slope of the parabola through the three end points.
        const auto endSlope = [](double h1, double h2, double d01, double d02) {
            if (d01 == 0.0)
                return 0.0;
            if (h1 > 0.0 && h2 > 0.0)
                return (1.0 / h1 + 1.0 / h2) * d01 - h1 / ((h1 + h2) * h2) * d02;
            return h1 > 0.0 ? d01 / h1 : 0.0;
        };
        slope(0) = endSlope(x[1] - x[0], x[2] - x[1], Y(1, c) - Y(0, c), Y(2, c) - Y(0, c));
        slope(n - 1) = endSlope(x[size_t(n) - 1] - x[size_t(n) - 2], x[size_t(n) - 2] - x[size_t(n) - 3],
                                Y(n - 1, c) - Y(n - 2, c), Y(n - 1, c) - Y(n - 3, c));
    }
}

double CCurveSpline::EvalSegment(int i, int col, double t) const
{
    const double h = m_X[size_t(i) + 1] - m_X[size_t(i)];
    const double y0 = Y(i, col);
    const double y1 = Y(i + 1, col);
    const double m0 = M(i, col);
    const double m1 = M(i + 1, col);
    double c0 = y0;
    double c1 = m0 * h;
    double c2 = 3.0 * (y1 - y0) - (2.0 * m0 + m1) * h;
    double c3 = (m0 + m1) * h + 2.0 * (y0 - y1);

    // Where the cubic's derivative c1 + 2 c2 t + 3 c3 t^2 has a root strictly inside the
    // segment, the chord is used, so the curve never overshoots its points. The roots come from
    // the cancellation-free form of the quadratic formula: c3 is often a rounding residue of a
    // nearly quadratic segment, and the textbook form then loses the root inside.
    bool chord = false;
    const auto inside = [](double t) { return t > 0.0 && t < 1.0; };
    if (c3 != 0.0) {
        const double disc = c2 * c2 - 3.0 * c1 * c3;
        if (disc >= 0.0) {
            const double q = -(c2 + std::copysign(std::sqrt(disc), c2));
            if (q != 0.0)
                chord = inside(q / (3.0 * c3)) || inside(c1 / q);
        }
    } else if (c2 != 0.0) {
        chord = inside(-c1 / (2.0 * c2));
    }
    if (chord) {
        c0 = y0;
        c1 = y1 - y0;
        c2 = 0.0;
        c3 = 0.0;
    }
    return ((c3 * t + c2) * t + c1) * t + c0;
}

double CCurveSpline::GetY(double x, int col) const
{
    if (!ValidColumn(col) || m_X.empty())
        return 0.0;
    const int n = GetCount();
    if (n == 1 || !(x > m_X.front()))
        return Y(0, col);
    if (x >= m_X.back())
        return Y(n - 1, col);
    const int idx = int(std::lower_bound(m_X.begin(), m_X.end(), x) - m_X.begin());
    if (m_X[size_t(idx)] == x)
        return Y(idx, col);
    if (!m_bSlopesValid)
        ComputeSlopes();
    const int i = idx - 1;
    const double t = (x - m_X[size_t(i)]) / (m_X[size_t(idx)] - m_X[size_t(i)]);
    return EvalSegment(i, col, t);
}

bool CCurveSpline::GetX(double y, int col, double* x) const
{
    if (!ValidColumn(col) || !x || m_X.empty())
        return false;
    const int n = GetCount();
    if (n == 1) {
        *x = m_X.front();
        return true;
    }
    int i = 0;
    for (; i < n - 1; ++i)
        if ((Y(i, col) - y) * (Y(i + 1, col) - y) <= 0.0)
            break;
    if (i == n - 1)
        return false;
    if (Y(i, col) == y) {
        *x = m_X[size_t(i)];
        return true;
    }
    // The segment's end itself: the search below would stop a little past it.
    if (Y(i + 1, col) == y) {
        *x = m_X[size_t(i) + 1];
        return true;
    }
    if (!m_bSlopesValid)
        ComputeSlopes();

    // False position on t; the upper end starts a little past the segment so the first
    // estimates never sit exactly on it.
    double lo = 0.0;
    double hi = 1.001;
    double fl = Y(i, col) - y;
    double fh = Y(i + 1, col) - y;
    double previous = 1.001;
    double t = previous;
    int counter = 41; // trunc(ln(1e-6) * -3)
    for (;;) {
        t = (hi - lo) / (std::fabs(fh / fl) + 1.0) + lo;
        const double f = EvalSegment(i, col, t) - y;
        if (f == 0.0)
            break;
        if (f * fl > 0.0) {
            lo = t;
            fl = f;
        } else {
            hi = t;
            fh = f;
        }
        if (std::fabs(t - previous) <= 1e-6)
            break;
        if (counter-- == 0) {
            // False position crawls on a segment curved near the answer: halve a bracket that
            // holds the answer instead of giving up. The segment's own ends bound it.
            if (lo > 1.0 || hi > 1.0) {
                hi = 1.0;
                fh = Y(i + 1, col) - y;
                if (lo > 1.0) {
                    lo = 0.0;
                    fl = Y(i, col) - y;
                }
            }
            for (int k = 0; k < 64 && hi - lo > 1e-9; ++k) {
                const double mid = 0.5 * (lo + hi);
                const double fm = EvalSegment(i, col, mid) - y;
                if (fm == 0.0) {
                    lo = hi = mid;
                    break;
                }
                if (fm * fl > 0.0) {
                    lo = mid;
                    fl = fm;
                } else {
                    hi = mid;
                }
            }
            t = 0.5 * (lo + hi);
            break;
        }
        previous = t;
    }
    // The first bracket reaches a little past the segment's end; the answer lies within it.
    t = std::clamp(t, 0.0, 1.0);
    *x = (m_X[size_t(i) + 1] - m_X[size_t(i)]) * t + m_X[size_t(i)];
    return true;
}

void CCurveSpline::WritePoints(CBinOStream& out, bool lastToFirst) const
{
    const int n = GetCount();
    for (int k = 0; k < n; ++k) {
        const int i = lastToFirst ? n - 1 - k : k;
        WriteBinDouble(out, m_X[size_t(i)]);
        for (int c = 0; c < m_iColumns; ++c)
            WriteBinDouble(out, Y(i, c));
    }
}

bool CCurveSpline::ReadPoints(CBinIStream& in, int count)
{
    const qsizetype pointBytes = 8 * (qsizetype(m_iColumns) + 1);
    if (in.Fail() || count < 0 || qsizetype(count) > in.Remaining() / pointBytes) {
        in.SetFail();
        return false;
    }
    std::vector<double> xs(static_cast<size_t>(count));
    std::vector<double> ys(size_t(count) * size_t(m_iColumns));
    for (int k = 0; k < count; ++k) {
        ReadBinDouble(in, xs[size_t(k)]);
        for (int c = 0; c < m_iColumns; ++c)
            ReadBinDouble(in, ys[size_t(k) * size_t(m_iColumns) + size_t(c)]);
        // An x that is not a number would break the order of the points.
        if (in.Fail() || !std::isfinite(xs[size_t(k)])) {
            in.SetFail();
            return false;
        }
    }
    CCurveSpline copy(*this);
    for (int k = 0; k < count; ++k)
        if (!copy.AddPoint(xs[size_t(k)], ys.data() + size_t(k) * size_t(m_iColumns), false))
            return false;
    *this = std::move(copy);
    return true;
}
