/*
 * Turns a valve's setting curve into flow, pressure drop and setting, and stores that curve as
 * text and as binary records. The base class carries two flags and the shared handling of text
 * bodies; the valve class adds a spline with Kv in column 0 and the Reynolds coefficients in
 * columns 1 to 3. Queries on the curve answer -1 when there is no result, and the calculations
 * return false as well. In text, a body is either a braced block or an inherited one, and
 * OpensBlock decides which before a reader touches its fields. The binary readers follow the field
 * order of the matching Write, led by a version byte.
 */
#include "catalogue/characteristic.h"

#include "catalogue/bodylines.h"
#include "catalogue/flowchar.h"
#include "core/binstream.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/xmltab.h"

#include <algorithm>
#include <cmath>

using namespace bodylines;

// ---------------------------------------------------------------------------------------------
// CDB_Characteristic

TV_IMPLEMENT_CLASS(CDB_Characteristic)

CDB_Characteristic::CDB_Characteristic(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

// Without a curve there is no setting to give, and -1 says so; FormatSetting compares the maximum
// with exactly this value.
double CDB_Characteristic::GetSettingFromDpl(double) const { return -1.0; }
double CDB_Characteristic::GetMinSetting() const { return -1.0; }
double CDB_Characteristic::GetMaxSetting() const { return -1.0; }

// Values other than 0 and 1 read as unknown, -1, so callers test for 1 or 0 explicitly.
int CDB_Characteristic::GetDiscrete() const { return m_iDiscrete == 0 || m_iDiscrete == 1 ? m_iDiscrete : -1; }

// The stored flag is inverted: 0 means the setting counts in turns and yields 1, 1 yields 0, and
// other values yield -1.
int CDB_Characteristic::GetMultiTurn() const
{
    if (m_iMultiTurn == 0)
        return 1;
    if (m_iMultiTurn == 1)
        return 0;
    return -1;
}

// Whole steps take precedence and show no decimals. Otherwise a stored 0, counted in turns, gives
// two decimals; an unknown flag falls to one decimal like a stored 1.
int CDB_Characteristic::GetSettingDecimals() const
{
    if (GetDiscrete() == 1)
        return 0;
    return m_iMultiTurn == 0 ? 2 : 1;
}

// Gives an empty string when the maximum is unknown or the valve is closed; otherwise the number,
// with "*" when fully open. With text, the unit for turns follows the number, while a position
// word goes before it.
QString CDB_Characteristic::FormatSetting(double setting, bool withText, bool* pFullyOpen) const
{
    if (pFullyOpen)
        *pFullyOpen = false;
    const double smax = GetMaxSetting();
    if (smax == -1.0)
        return QString();
    // The negated comparison turns NaN into 0 along with negative settings.
    if (!(setting > 0.0))
        setting = 0.0;
    QString mark;
    // The margin of 0.005 absorbs small calculation errors: with a maximum of 4, a setting of
    // 3.996 counts as fully open and 3.99 does not.
    if (setting > smax - 0.005) {
        mark = QStringLiteral("*");
        if (pFullyOpen)
            *pFullyOpen = true;
    }
    // A controller may be set to 0; a closed valve has no setting to show.
    if (setting == 0.0 && !dynamic_cast<const CDB_DpCCharacteristic*>(this))
        return QString();
    const QString number = FormatDouble(setting, 2, GetSettingDecimals(), IsDiscrete());
    if (!withText)
        return number + mark;
    if (GetMultiTurn() == 1)
        return number + mark + u' ' + GetIdsTab().GetText(QStringLiteral("IDS_SHEETHDR_TURNS"));
    const QString pos = GetIdsTab().GetText(QStringLiteral("IDS_SHEETHDR_POS"));
    return (pos.isNull() ? QString() : pos + u' ') + number + mark;
}

bool CDB_Characteristic::SetKeyValue(const QString& line)
{
    return CKeyLine(line, StaticClassName())
        .Apply(this, {{"::Discrete=", EKeyKind::Constant, &m_iDiscrete}, {"::MultiTurn=", EKeyKind::Constant, &m_iMultiTurn}});
}

// A target of another class, a null target or the object itself is left untouched.
void CDB_Characteristic::Copy(CData* pTarget) const
{
    auto* p = dynamic_cast<CDB_Characteristic*>(pTarget);
    if (!p || p == this)
        return;
    CData::Copy(p);
    p->m_iDiscrete = m_iDiscrete;
    p->m_iMultiTurn = m_iMultiTurn;
}

// The order of the two values is the one ReadText relies on, since the lines carry no names. The
// valve body nests this block inside its own braces.
void CDB_Characteristic::WriteCharacteristicBlock(CBinOStream& out, const QString& indent) const
{
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextInt(out, m_iDiscrete, indent + u'\t');
    WriteTextInt(out, m_iMultiTurn, indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_Characteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteCharacteristicBlock(out, indent);
}

// The base object is copied first and the keys are applied over it, so the object's own keys win.
// When no base is found, the keys still apply to the values already held.
void CDB_Characteristic::ReadInheritedBody(CBinIStream& in, int& lineCounter, const QString& baseID, int maxKeys)
{
    if (CData* pBase = FindInheritedBase(this, baseID, in, lineCounter))
        pBase->Copy(this);
    QStringList keys;
    ReadDbTextBlock(in, lineCounter, keys, maxKeys);
    for (const QString& key : keys)
        ApplyKeyLine([this](const QString& l) { return SetKeyValue(l); }, key, in, lineCounter);
    ReadDbTextLine(in, lineCounter, true); // the body's closing line
}

void CDB_Characteristic::ReportBadBody(const CBinIStream& in, const QString& first, int lineCounter) const
{
    in.Report().Add(lineCounter,
                    QStringLiteral("body of %1 begins with \"%2\", neither \"{\" nor Inherited").arg(GetID(), first));
}

// True means the caller must now read the fields of a braced block. False means nothing is left
// for the caller: the input ended, an inherited body was read here in full, or a bad first line
// was reported. A line of one character counts as the opening brace.
bool CDB_Characteristic::OpensBlock(CBinIStream& in, int& lineCounter, int maxKeys)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (first.isNull())
        return false;
    if (first.size() == 1)
        return true;
    QString baseID;
    if (ParseInherited(first, baseID))
        ReadInheritedBody(in, lineCounter, baseID, maxKeys);
    else
        ReportBadBody(in, first, lineCounter);
    return false;
}

void CDB_Characteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    // An inherited body has one closing line after its key block, as for the derived classes
    // and as the brace-counting skip of a refused object expects.
    if (!OpensBlock(in, lineCounter, 50))
        return;
    // Same order as in WriteCharacteristicBlock. When called for a valve, this reads the inner
    // block, after the valve's own opening brace was taken.
    m_iDiscrete = ReadConstExprLine(this, in, lineCounter);
    m_iMultiTurn = ReadConstExprLine(this, in, lineCounter);
    ReadDbTextLine(in, lineCounter, true);
}

void CDB_Characteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    out.WriteI32(m_iDiscrete);
    out.WriteI32(m_iMultiTurn);
}

bool CDB_Characteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 1, version) || !CData::Read(in))
        return false;
    // Both values go through locals, so a record that ends early leaves the two flags as they
    // were; the CData part may already have changed.
    qint32 discrete = 0, multiTurn = 0;
    if (!in.ReadI32(discrete) || !in.ReadI32(multiTurn))
        return false;
    m_iDiscrete = discrete;
    m_iMultiTurn = multiTurn;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_ValveCharacteristic

TV_IMPLEMENT_CLASS(CDB_ValveCharacteristic)

CDB_ValveCharacteristic::CDB_ValveCharacteristic(CDataBase* pDB, const QString& ID) : CDB_Characteristic(pDB, ID) {}

CDB_ValveCharacteristic::~CDB_ValveCharacteristic() = default;

double CDB_ValveCharacteristic::GetMinSetting() const { return HasCurve() ? m_pCurve->GetMinX() : -1.0; }
double CDB_ValveCharacteristic::GetMaxSetting() const { return HasCurve() ? m_pCurve->GetMaxX() : -1.0; }
double CDB_ValveCharacteristic::GetKvMax(int) const { return HasCurve() ? m_pCurve->GetMaxY(0) : -1.0; }
double CDB_ValveCharacteristic::GetKvMin(int) const { return HasCurve() ? m_pCurve->GetMinY(0) : -1.0; }

// Unlike GetKv, this checks neither the curve's range nor whole steps, so callers bring a setting
// that is already checked or clamped.
double CDB_ValveCharacteristic::GetCoef(double setting, int column) const
{
    return HasCurve() ? m_pCurve->GetY(setting, column) : -1.0;
}

// The limit cannot lie below the start of the curve: a stored 0.3 on a curve starting at 0.5 gives
// 0.5. Without a curve the -1 yields to a larger stored value.
double CDB_ValveCharacteristic::GetMinRecSetting() const { return std::max(GetMinSetting(), m_dMinRecSetting); }

// GetKv without the test for whole steps, for CalcValveSetting, which has to move between the
// steps of a discrete valve.
double CDB_ValveCharacteristic::GetCurveKv(double setting) const
{
    if (!HasCurve() || setting < m_pCurve->GetMinX() || setting > m_pCurve->GetMaxX())
        return -1.0;
    return m_pCurve->GetY(setting, 0);
}

double CDB_ValveCharacteristic::GetKv(double setting, int) const
{
    if (!HasCurve() || setting < m_pCurve->GetMinX() || setting > m_pCurve->GetMaxX())
        return -1.0;
    // A stepped valve has no Kv between its steps: setting 2.5 gives -1 even though the curve has
    // a value there.
    if (IsDiscrete() && std::floor(setting) != setting)
        return -1.0;
    return m_pCurve->GetY(setting, 0);
}

// The curve read backwards, with no rounding and no check of Kv here; CalcValveSetting does its
// own rounding afterwards.
bool CDB_ValveCharacteristic::GetSettingRaw(double Kv, double* pSetting, int) const
{
    if (!pSetting)
        return false;
    *pSetting = -1.0;
    return HasCurve() && m_pCurve->GetX(Kv, 0, pSetting);
}

double CDB_ValveCharacteristic::GetSetting(double Kv, int position) const
{
    if (!HasCurve() || Kv < GetKvMin(position) || Kv > GetKvMax(position))
        return -1.0;
    double s = -1.0;
    // Kv already lies within the curve's limits here, so a failed inverse lookup is answered with
    // the fully open setting instead of -1.
    if (!m_pCurve->GetX(Kv, 0, &s))
        return m_pCurve->GetMaxX();
    // Rounds to the nearest step, but not below step 1: 2.5 becomes 3 and 0.3 becomes 1.
    if (IsDiscrete())
        s = std::max(std::floor(s + 0.5), 1.0);
    return s;
}

// Bad arguments return before *pq is written; later failures leave -1 in it. A setting outside the
// curve is refused here, whereas GetDp clamps it.
bool CDB_ValveCharacteristic::GetFlow(double* pq, double Dp, double setting, double rho, double nu, int position) const
{
    if (!pq || !(Dp > 0.0))
        return false;
    *pq = -1.0;
    if (!HasCurve() || setting < m_pCurve->GetMinX() || setting > m_pCurve->GetMaxX())
        return false;
    if (IsDiscrete() && std::floor(setting) != setting)
        return false;
    if (GetKvMin(position) < 0.0)
        return false;
    const double Kv = m_pCurve->GetY(setting, 0);
    if (!IsReynoldsCorrected()) {
        *pq = CalcQFromKvDp(Kv, Dp, rho);
        return true;
    }
    // The negated comparisons refuse NaN limits in columns 1 and 2 as well as reversed ones;
    // column 3 must not fall below zero.
    if (!(m_pCurve->GetMinY(1) <= m_pCurve->GetMaxY(1)) || !(m_pCurve->GetMinY(2) <= m_pCurve->GetMaxY(2))
        || m_pCurve->GetMinY(3) < 0.0)
        return false;
    *pq = CalcValveFlowReynolds(Dp, rho, nu, Kv, m_pCurve->GetY(setting, 1), m_pCurve->GetY(setting, 2),
                                m_pCurve->GetY(setting, 3), 1e-4);
    return true;
}

bool CDB_ValveCharacteristic::GetDp(double q, double* pDp, double setting, double rho, double nu, int) const
{
    if (!pDp || !(q >= 0.0))
        return false;
    *pDp = -1.0;
    if (!HasCurve())
        return false;
    // A setting beyond the curve is taken at its nearest end: on a curve from 1 to 8, setting 9 is
    // calculated as 8. The whole-step test below then applies to the clamped value.
    const double s = std::clamp(setting, m_pCurve->GetMinX(), m_pCurve->GetMaxX());
    if (IsDiscrete() && std::floor(s) != s)
        return false;
    const double Kv = m_pCurve->GetY(s, 0);
    if (IsReynoldsCorrected())
        *pDp = CalcValveDpReynolds(q, rho, nu, Kv, m_pCurve->GetY(s, 1), m_pCurve->GetY(s, 2), m_pCurve->GetY(s, 3));
    else
        *pDp = CalcDpFromQKv(q, Kv, rho);
    return true;
}

double CDB_ValveCharacteristic::GetDpFullyOpen(double q, double rho, double nu, int position) const
{
    const double smax = GetMaxSetting();
    // Zero flow is refused here although GetDp accepts it, and the test on the maximum also
    // catches the -1 of a missing curve.
    if (!(q > 0.0) || !(smax > 0.0))
        return -1.0;
    double Dp = -1.0;
    return GetDp(q, &Dp, smax, rho, nu, position) ? Dp : -1.0;
}

bool CDB_ValveCharacteristic::GetSettingFromQDp(double q, double Dp, double* pSetting, double rho, double nu,
                                                int roundingMode) const
{
    if (!HasCurve() || !pSetting || q < 0.0 || Dp < 0.0)
        return false;
    *pSetting = -1.0;
    // Zero q or Dp passes the check above but is refused in CalcValveSetting, which leaves -1 in
    // *pSetting; its later failures leave 0. Callers should go by the return value.
    return CalcValveSetting(q, Dp, pSetting, rho, nu, this, roundingMode);
}

// Finds the setting that passes q at Dp. With Reynolds correction the flow depends on the setting
// through four curve columns, so the root is sought by iteration; otherwise Kv follows directly
// from q and Dp and the curve is read backwards.
bool CalcValveSetting(double q, double Dp, double* pSetting, double rho, double nu,
                      const CDB_ValveCharacteristic* pChar, int roundingMode)
{
    if (!pSetting || !pChar || !(q > 0.0) || !(Dp > 0.0) || !(rho > 0.0) || !(nu > 0.0))
        return false;
    *pSetting = 0.0;
    double s = 0.0;
    const bool discrete = pChar->GetDiscrete() == 1;
    if (pChar->IsReynoldsCorrected()) {
        const double smin = pChar->GetMinSetting();
        const double smax = pChar->GetMaxSetting();
        // The solve runs over the continuous curve; whole steps come from the rounding below.
        // The stepped Kv would answer -1 between the steps, where no flow would pass at all.
        const auto f = [&](double x) {
            const double Kv = discrete ? pChar->GetCurveKv(x) : pChar->GetKv(x, 0);
            return q
                - CalcValveFlowReynolds(Dp, rho, nu, Kv, pChar->GetReynoldsCoef1(x), pChar->GetReynoldsCoef2(x),
                                        pChar->GetReynoldsCoef3(x), 1.0000000000000002e-6);
        };
        double D = f(smin);
        double E = f(smax);
        // The same sign at both ends means that the wanted flow is not bracketed between the two
        // end settings, so there is no setting to search for.
        if (D * E > 0.0)
            return false;
        // A root at the high end needs no such test: with E = 0 the first step below lands exactly
        // on H.
        if (D == 0.0) {
            *pSetting = smin;
            return true;
        }
        // False position on [L, H], Illinois form: when the same end is kept twice running, the
        // value at the other end is halved, so the bracket closes from both sides (plain false
        // position moves one end only on a curved function, in more steps). The step tolerance
        // is 1e-4 of the range.
        double L = smin, H = smax;
        s = smax;
        int kept = 0; // -1 the low end moved last, +1 the high end
        // The counter is tested before it is lowered, so at most 27 steps run; the last s then
        // stands as the result.
        int counter = 26; // -2 * trunc(ln(1e-4) / ln 2)
        for (;;) {
            const double previous = s;
            // The step falls nearer the end with the smaller residual. With L = 0, H = 4, D = 3
            // and E = -1 it gives 4 / (1/3 + 1) = 3.
            s = (H - L) / (std::fabs(E / D) + 1.0) + L;
            const double fs = f(s);
            if (fs == 0.0)
                break;
            // The same sign as at the low end puts the root above s, so L moves up. If L moved
            // last time too, E is halved: with D = 3, E going from -1 to -0.5 shifts the next step
            // from 3/4 to 6/7 of the bracket.
            if (fs * D > 0.0) {
                L = s;
                D = fs;
                if (kept == -1)
                    E /= 2.0;
                kept = -1;
            } else {
                H = s;
                E = fs;
                if (kept == 1)
                    D /= 2.0;
                kept = 1;
            }
            if (std::fabs(s - previous) / (smax - smin) <= 1e-4)
                break;
            if (counter-- == 0)
                break;
        }
    } else {
        const double Kv = CalcKvFromQDp(q, Dp, rho);
        if (!pChar->GetSettingRaw(Kv, &s, 0))
            return false;
    }
    // Rounding comes last, on the continuous solution, and step 1 is the lowest allowed.
    if (discrete) {
        if (!RoundDiscreteSetting(s, roundingMode, 1.0))
            return false;
    }
    *pSetting = s;
    return true;
}

// With lowest = 1, 2.4 becomes 2 by nearest, 2 by down and 3 by up. For 0.6, nearest gives 1,
// while down and up both refuse and leave s unchanged. An unlisted mode keeps s unrounded and
// still succeeds.
bool RoundDiscreteSetting(double& s, int roundingMode, double lowest)
{
    switch (roundingMode) {
    case CDB_ValveCharacteristic::eRoundNearest:
        s = std::max(std::floor(s + 0.5), lowest);
        break;
    case CDB_ValveCharacteristic::eRoundDown:
        if (s < lowest)
            return false;
        s = std::floor(s);
        break;
    case CDB_ValveCharacteristic::eRoundUp:
        if (s < lowest)
            return false;
        s = std::ceil(s);
        break;
    default:
        break;
    }
    return true;
}

bool CDB_ValveCharacteristic::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_Characteristic::SetKeyValue(line);
    if (key.Apply(this, {{"::MinMeasSetting=", EKeyKind::Double, &m_dMinMeasSetting},
                         {"::MinRecSetting=", EKeyKind::Double, &m_dMinRecSetting}}))
        return true;
    const QString& value = key.Value();
    // The count has to be set before the points, by an earlier key or by the copied base, because
    // each "::KvCurve=" line is read with the number of columns held at that moment.
    if (key.Is("::NumberOfCurves=")) {
        m_iNumberOfCurves = ColumnCountKey(value, "curves");
        return true;
    }
    if (key.Is("::KvCurve="))
        return AddPointKey(value, m_iNumberOfCurves, m_pCurve);
    return false;
}

void CDB_ValveCharacteristic::Copy(CData* pTarget) const
{
    auto* p = dynamic_cast<CDB_ValveCharacteristic*>(pTarget);
    if (!p || p == this)
        return;
    CDB_Characteristic::Copy(p);
    p->m_iNumberOfCurves = m_iNumberOfCurves;
    p->m_dMinMeasSetting = m_dMinMeasSetting;
    p->m_dMinRecSetting = m_dMinRecSetting;
    // The target owns its curve and replaces the one it had, so later changes to either object do
    // not reach the other.
    p->m_pCurve = CopyCurve(m_pCurve.get());
}

void CDB_ValveCharacteristic::WriteValveBody(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteCharacteristicBlock(out, inner);
    WriteNumberLine(out, m_dMinMeasSetting, inner);
    WriteNumberLine(out, m_dMinRecSetting, inner);
    WriteTextInt(out, m_iNumberOfCurves, inner);
    // A count below 1 is followed directly by the closing brace, which is what ReadText expects in
    // that case.
    if (m_iNumberOfCurves >= 1)
        WritePointLines(out, m_pCurve.get(), std::min(m_iNumberOfCurves, kMaxTextColumns), inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_ValveCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteValveBody(out, indent);
}

void CDB_ValveCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (!OpensBlock(in, lineCounter, 50))
        return;
    // The base part is a complete nested block with its own braces, so the base reader consumes
    // both of them before the valve's numbers follow.
    CDB_Characteristic::ReadText(in, lineCounter);
    m_dMinMeasSetting = ReadNumberLine(in, lineCounter);
    m_dMinRecSetting = ReadNumberLine(in, lineCounter);
    const int n = ReadIntLine(in, lineCounter);
    if (n < 1) {
        m_iNumberOfCurves = n;
        ReadDbTextLine(in, lineCounter, true);
        return;
    }
    if (n > kMaxTextColumns) {
        in.Report().Add(lineCounter,
                        QStringLiteral("characteristic %1 with %2 curves; a text point holds at most %3 values, so it gets no curve")
                            .arg(GetID())
                            .arg(n)
                            .arg(kMaxTextColumns));
        m_iNumberOfCurves = 0;
        m_pCurve.reset();
        // The points are passed over up to the closing line, so that reading resumes behind this
        // object and not in the middle of it.
        SkipToClosingLine(in, lineCounter);
        return;
    }
    // An unusual count, such as 2, is reported but the curve is still read with that many columns.
    if (n != 1 && n != 4)
        in.Report().Add(lineCounter, QStringLiteral("characteristic %1 has %2 curves; 1 or 4 are expected").arg(GetID()).arg(n));
    m_iNumberOfCurves = n;
    m_pCurve = std::make_unique<CCurveSpline>(n);
    ReadPointLines(in, lineCounter, *m_pCurve, "characteristic");
}

void CDB_ValveCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(4);
    CDB_Characteristic::Write(out);
    WriteBinDouble(out, m_dMinMeasSetting);
    WriteBinDouble(out, m_dMinRecSetting);
    out.WriteI32(m_iNumberOfCurves);
    // No point list is written for a count below 1; Read tests the count in the same way, and both
    // must change together.
    if (m_iNumberOfCurves > 0) {
        WriteCountedPoints(out, m_pCurve.get(), m_iNumberOfCurves, true);
    }
}

bool CDB_ValveCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 4, version))
        return false;
    // The current minimums serve as defaults, because records of versions 1 and 2 do not hold
    // them. The valve's own four fields are assigned at the end, after the points have been read,
    // so a failure leaves them unchanged; the base part may already be altered.
    double minMeas = m_dMinMeasSetting, minRec = m_dMinRecSetting;
    qint32 curves = 0;
    if (version == 1) {
        // The oldest record had no characteristic part: Discrete follows the curve count.
        qint32 discrete = 0;
        if (!CData::Read(in) || !in.ReadI32(curves) || (curves != 1 && curves != 4) || !in.ReadI32(discrete))
            return false;
        m_iDiscrete = discrete;
    } else if (version == 2) {
        if (!CDB_Characteristic::Read(in) || !in.ReadI32(curves) || (curves != 1 && curves != 4))
            return false;
    } else {
        // Versions 3 and 4 share this layout. Here the count is not limited to 1 or 4, and one
        // below 1 gives a valve without a curve.
        if (!CDB_Characteristic::Read(in) || !ReadBinDouble(in, minMeas) || !ReadBinDouble(in, minRec)
            || !in.ReadI32(curves))
            return false;
    }
    std::unique_ptr<CCurveSpline> curve;
    if (curves >= 1 && !ReadCountedPoints(in, curves, curve))
        return false;
    m_dMinMeasSetting = minMeas;
    m_dMinRecSetting = minRec;
    m_iNumberOfCurves = curves;
    m_pCurve = std::move(curve);
    return true;
}
