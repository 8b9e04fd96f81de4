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
    m_C.clear();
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
    // Room first, so that a failed allocation leaves every array as it was; it grows by doubling,
    // so that points added one by one are not copied on every add.
    try {
        if (m_X.size() == m_X.capacity())
            m_X.reserve(std::max<size_t>(4, 2 * m_X.size()));
        if (m_Y.size() + N > m_Y.capacity())
            m_Y.reserve(std::max(m_Y.size() + N, 2 * m_Y.size()));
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
    m_C.clear();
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
    ComputeCoefficients();
}

void CCurveSpline::ComputeCoefficients() const
{
    // Each segment's cubic is fixed by its points and slopes, so it is worked out once here
    // instead of on every evaluation (and every step of an inverse).
    const int n = GetCount();
    m_C.assign(size_t(n - 1) * size_t(m_iColumns) * 4, 0.0);
    for (int i = 0; i + 1 < n; ++i) {
        const double h = m_X[size_t(i) + 1] - m_X[size_t(i)];
        for (int col = 0; col < m_iColumns; ++col) {
            const double y0 = Y(i, col);
            const double y1 = Y(i + 1, col);
            const double m0 = M(i, col);
            const double m1 = M(i + 1, col);
            double c0 = y0;
            double c1 = m0 * h;
            double c2 = 3.0 * (y1 - y0) - (2.0 * m0 + m1) * h;
            double c3 = (m0 + m1) * h + 2.0 * (y0 - y1);

            // Where the cubic's derivative c1 + 2 c2 t + 3 c3 t^2 has a root strictly inside the
            // segment, the chord is used, so the curve never overshoots its points. The roots
            // come from the cancellation-free form of the quadratic formula: c3 is often a
            // rounding residue of a nearly quadratic segment, and the textbook form then loses
            // the root inside.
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
            double* c = Coefficients(i, col);
            c[0] = c0;
            c[1] = c1;
            c[2] = c2;
            c[3] = c3;
        }
    }
}

double CCurveSpline::EvalSegment(int i, int col, double t) const
{
    const double* c = Coefficients(i, col);
    return ((c[3] * t + c[2]) * t + c[1]) * t + c[0];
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

    // Method: Newton's method on the segment's cubic f(t) = ((c3 t + c2) t + c1) t + c0 - y,
    // whose slope is known exactly, safeguarded by the bracket [0, 1]: the segment is monotone
    // (the chord replaces a cubic that would turn inside it) and its ends lie on either side of
    // y, so the root is unique; a step that would leave the bracket, or a flat slope, bisects
    // instead. The start is the chord's answer. Converges in a few steps to far below the
    // specified 1e-6 in t; the step limit only bounds the work.
    const double* c = Coefficients(i, col);
    double lo = 0.0;
    double hi = 1.0;
    const double y0 = Y(i, col) - y;
    const bool rising = Y(i + 1, col) > Y(i, col);
    double t = y0 / (Y(i, col) - Y(i + 1, col));
    if (!(t > 0.0 && t < 1.0))
        t = 0.5;
    for (int k = 0; k < 60; ++k) {
        const double f = ((c[3] * t + c[2]) * t + c[1]) * t + c[0] - y;
        if (f == 0.0)
            break;
        if ((f < 0.0) == rising)
            lo = t;
        else
            hi = t;
        const double slope = (3.0 * c[3] * t + 2.0 * c[2]) * t + c[1];
        double next = slope != 0.0 ? t - f / slope : lo - 1.0;
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const double step = std::fabs(next - t);
        t = next;
        if (step <= 1e-12 || hi - lo <= 1e-12)
            break;
    }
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
    // Points stored in ascending x (as the writers store them) after the last one held would each
    // go at the end: they are taken as a whole, in the same places adding them one by one gives.
    const bool follows = std::is_sorted(xs.begin(), xs.end())
        && (m_X.empty() || xs.empty() || xs.front() >= m_X.back());
    if (follows) {
        if (count == 0)
            return true;
        if (m_X.empty()) {
            m_X.swap(xs);
            m_Y.swap(ys);
        } else {
            try {
                m_X.reserve(m_X.size() + xs.size());
                m_Y.reserve(m_Y.size() + ys.size());
            } catch (const std::bad_alloc&) {
                return false;
            }
            m_X.insert(m_X.end(), xs.begin(), xs.end());
            m_Y.insert(m_Y.end(), ys.begin(), ys.end());
        }
        m_bSlopesValid = false;
        return true;
    }
    CCurveSpline copy(*this);
    // Room for every point at once, so that adding them one by one allocates nothing more.
    try {
        copy.m_X.reserve(copy.m_X.size() + size_t(count));
        copy.m_Y.reserve(copy.m_Y.size() + ys.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int k = 0; k < count; ++k)
        if (!copy.AddPoint(xs[size_t(k)], ys.data() + size_t(k) * size_t(m_iColumns), false))
            return false;
    *this = std::move(copy);
    return true;
}
