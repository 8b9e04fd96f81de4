/*
 * Turns a raw reading into a physical value by one of four laws, and copies, saves and loads the
 * data behind them. The kind decides whether abscissae exist, so SetKind and SetCount resize the
 * arrays together with it, and evaluation indexes them on that footing. GetValue works out
 * polynomials itself and hands the other kinds to TableValue or ThermistorValue. Write and Read
 * share one field order, and Read collects a record in locals before it changes the curve.
 */
#include "project/functioncurve.h"

#include "core/binstream.h"
#include "core/readreport.h"

#include <QString>
#include <cmath>

CFunctionCurve::CFunctionCurve(qint32 kind, int count) : m_iKind(kind)
{
    SetCount(count);
}

void CFunctionCurve::Clear()
{
    *this = CFunctionCurve(0, 0);
}

void CFunctionCurve::SetKind(qint32 kind)
{
    // Only a crossing between table and non-table kinds touches the abscissae. Going from ekTable
    // to ekUnsignedTable keeps the points, and the coefficients survive any change of kind.
    if (IsTableKind(m_iKind) && !IsTableKind(kind))
        m_vecAbscissae.clear();
    else if (!IsTableKind(m_iKind) && IsTableKind(kind))
        m_vecAbscissae.assign(m_ucCount, 0);
    m_iKind = kind;
}

bool CFunctionCurve::SetCount(int n)
{
    if (n < 0 || n > kMaxCount)
        return false;
    m_ucCount = quint8(n);
    // assign overwrites, so earlier values are lost even when n equals the current count.
    m_vecCoefficients.assign(n, 0.0);
    m_vecAbscissae.assign(IsTableKind(m_iKind) ? n : 0, 0);
    return true;
}

bool CFunctionCurve::SetCoefficient(int i, double value)
{
    if (i < 0 || i >= m_ucCount)
        return false;
    m_vecCoefficients[i] = value;
    return true;
}

bool CFunctionCurve::SetPoint(int i, quint16 abscissa, double value)
{
    if (i < 0 || i >= m_ucCount || !IsTableKind(m_iKind))
        return false;
    m_vecAbscissae[i] = abscissa;
    m_vecCoefficients[i] = value;
    return true;
}

double CFunctionCurve::GetCoefficient(int i) const
{
    return i >= 0 && i < m_ucCount ? m_vecCoefficients[i] : 0.0;
}

quint16 CFunctionCurve::GetAbscissa(int i) const
{
    // The bound is the array's own size, not the count: a polynomial has a count but no abscissae.
    return i >= 0 && i < int(m_vecAbscissae.size()) ? m_vecAbscissae[i] : 0;
}

double CFunctionCurve::GetValue(double x) const
{
    switch (m_iKind) {
    case ekPolynomial: {
        // Horner's scheme of sum c_i x^i.
        double sum = 0.0;
        // With coefficients 1, 2, 3 and x = 2 the sum runs 3, 3*2+2 = 8, 8*2+1 = 17. A count of 0
        // gives 0.
        for (int i = m_ucCount - 1; i >= 0; --i)
            sum = sum * x + m_vecCoefficients[i];
        return sum;
    }
    case ekTable:
        return TableValue(x);
    case ekUnsignedTable:
        // A reading stored as a signed 16-bit number is taken as unsigned.
        return TableValue(x < 0 ? x + 65536.0 : x);
    case ekThermistor:
        return ThermistorValue(x);
    default:
        return 0.0;
    }
}

// Piecewise-linear interpolation between neighbouring points; the first and last segments
// extend beyond the table's ends. A segment of equal abscissae has no slope: 0.
double CFunctionCurve::TableValue(double x) const
{
    if (m_ucCount < 2)
        return 0.0;
    int i = 1;
    // Stops at the last segment at the latest, and expects ascending abscissae. For 0, 10, 20 both
    // x = 15 and x = 25 end at i = 2, the segment from 10 to 20.
    while (i < m_ucCount - 1 && x > m_vecAbscissae[i])
        ++i;
    const double a0 = m_vecAbscissae[i - 1], a1 = m_vecAbscissae[i];
    if (a1 == a0)
        return 0.0;
    const double y0 = m_vecCoefficients[i - 1], y1 = m_vecCoefficients[i];
    // Between (10, 1.0) and (20, 3.0), x = 15 gives 1 + 5 * 2 / 10 = 2.
    return y0 + (x - a0) * (y1 - y0) / (a1 - a0);
}

// Steinhart-Hart law of a thermistor on a divider: R = c0 x / (c1 - x), L = ln R,
// 1/T = c2 + c3 L + c4 L^3 (T in kelvin). Readings the law cannot convert give absolute zero.
double CFunctionCurve::ThermistorValue(double x) const
{
    if (x == 0)
        return kNoTemperature;
    if (x < 0)
        x += 65536.0;
    // GetCoefficient answers 0 beyond the count, so a curve with fewer than five coefficients is
    // evaluated with the missing ones as zero.
    const double c1MinusX = GetCoefficient(1) - x;
    if (c1MinusX <= 0)
        return kNoTemperature;
    const double r = GetCoefficient(0) * x / c1MinusX;
    if (r <= 0)
        return kNoTemperature;
    const double l = std::log(r);
    const double d = GetCoefficient(2) + GetCoefficient(3) * l + GetCoefficient(4) * l * l * l;
    if (d <= 0)
        return kNoTemperature;
    // Adding -273.15 turns kelvin into degC: 1/d = 298.15 gives 25.
    return 1.0 / d + kNoTemperature;
}

void CFunctionCurve::Assign(const SDescription& d)
{
    m_uiIdentifier = d.identifier;
    m_iParameter = d.parameter;
    m_ucFlag1 = d.flag1;
    m_ucFlag2 = d.flag2;
    // The kind goes first, because SetCount sizes the abscissae by it.
    SetKind(d.kind);
    SetCount(d.count);
    for (int i = 0; i < m_ucCount; ++i) {
        m_vecCoefficients[i] = i < int(d.coefficients.size()) ? d.coefficients[i] : 0.0;
        if (IsTableKind(m_iKind))
            m_vecAbscissae[i] = i < int(d.abscissae.size()) ? d.abscissae[i] : 0;
    }
}

void CFunctionCurve::CopyTo(CFunctionCurve* pTarget) const
{
    if (!pTarget)
        return;
    pTarget->m_uiIdentifier = m_uiIdentifier;
    pTarget->m_iParameter = m_iParameter;
    pTarget->m_ucFlag1 = m_ucFlag1;
    pTarget->m_ucFlag2 = m_ucFlag2;
    pTarget->SetKind(m_iKind);
    pTarget->SetCount(m_ucCount);
    pTarget->m_vecCoefficients = m_vecCoefficients;
    pTarget->m_vecAbscissae = m_vecAbscissae;
}

void CFunctionCurve::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteI32(m_iKind);
    out.WriteU32(m_uiIdentifier);
    out.WriteU8(m_ucCount);
    out.WriteU32(quint32(m_vecCoefficients.size()));
    for (double c : m_vecCoefficients)
        out.WriteDouble(c);
    // Each array is preceded by its length, which Read checks against count and kind; a kind
    // without a table writes 0 here.
    out.WriteU32(quint32(m_vecAbscissae.size()));
    for (quint16 a : m_vecAbscissae)
        out.WriteU16(a);
    out.WriteI32(m_iParameter);
    out.WriteU8(m_ucFlag1);
    out.WriteU8(m_ucFlag2);
}

namespace {
// Returns false in every case, so that Read can report and leave in one statement.
bool Refuse(CBinIStream& in, const QString& why)
{
    in.Report().Add(0, QStringLiteral("function curve: ") + why, EReadSeverity::Error);
    return false;
}
} // namespace

bool CFunctionCurve::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 kind = 0;
    quint32 identifier = 0, nCoefficients = 0, nAbscissae = 0;
    quint8 count = 0;
    if (!in.ReadU8(version) || !in.ReadI32(kind) || !in.ReadU32(identifier) || !in.ReadU8(count)
        || !in.ReadU32(nCoefficients))
        return Refuse(in, QStringLiteral("the record is cut short"));
    if (version < 1 || version > kVersion)
        return Refuse(in, QStringLiteral("record version %1 is not one this program reads").arg(version));
    // The arrays must keep the invariants: a damaged count would otherwise reach GetValue.
    if (count > kMaxCount)
        return Refuse(in, QStringLiteral("%1 points are more than %2").arg(count).arg(kMaxCount));
    if (nCoefficients != count)
        return Refuse(in, QStringLiteral("%1 coefficients for %2 points").arg(nCoefficients).arg(count));
    std::vector<double> coefficients(count);
    // Single results are not tested here; the Fail() check after the last field covers these
    // reads.
    for (double& c : coefficients)
        in.ReadDouble(c);
    if (!in.ReadU32(nAbscissae))
        return Refuse(in, QStringLiteral("the record is cut short"));
    // A kind outside the four passes when it brings no abscissae; GetValue then answers 0.
    if (nAbscissae != (IsTableKind(kind) ? count : 0u))
        return Refuse(in, QStringLiteral("%1 abscissae for %2 points of kind %3").arg(nAbscissae).arg(count).arg(kind));
    std::vector<quint16> abscissae(nAbscissae);
    for (quint16& a : abscissae)
        in.ReadU16(a);
    // Starting from the current values is what lets a version 1 record leave them alone.
    qint32 parameter = m_iParameter;
    quint8 flag1 = m_ucFlag1, flag2 = m_ucFlag2;
    if (version >= 2) {
        in.ReadI32(parameter);
        in.ReadU8(flag1);
        in.ReadU8(flag2);
    }
    if (in.Fail())
        return Refuse(in, QStringLiteral("the record is cut short"));
    // No check follows this point, so kind, count and arrays change together.
    m_iKind = kind;
    m_uiIdentifier = identifier;
    m_ucCount = count;
    m_vecCoefficients = std::move(coefficients);
    m_vecAbscissae = std::move(abscissae);
    m_iParameter = parameter;
    m_ucFlag1 = flag1;
    m_ucFlag2 = flag2;
    return true;
}
