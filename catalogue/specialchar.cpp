/*
 * Adds four kinds of valve characteristic to the common Kv characteristic: a Kv column per
 * position, a Qmax/Dpmin curve over the setting, a flow curve with two Dp bands, and a pair of
 * curves referenced by ID. Lookups work on the object's own curve or on the referenced one and
 * report a missing value as -1 or false. An object is filled from key lines, from a text block or
 * from a binary record. In both stored forms the base class part comes first and the fields follow
 * by position without names, so a writer and its reader must keep the same order. The binary
 * readers gather the fields of their own class in locals and assign them only after the whole
 * record has been read.
 */
#include "catalogue/specialchar.h"

#include "catalogue/bodylines.h"
#include "catalogue/curves.h"
#include "core/binstream.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <algorithm>
#include <cmath>

using namespace bodylines;

namespace {
bool HasPoints(const CCurveSpline* p) { return p && p->GetCount() > 0; }

// The setting at which a column of a curve reaches a value; past the low end of a rising
// column the smallest setting, in every other case the inverse cannot give the largest.
double SettingForValue(const CCurveSpline* pCurve, double value, int column)
{
    // column counts from 0. A value above the column's maximum is reached at no setting and gives
    // -1, whereas one below the minimum is still answered further down.
    if (!HasPoints(pCurve) || column >= pCurve->GetColumnCount() || value > pCurve->GetMaxY(column))
        return -1.0;
    double s = -1.0;
    if (pCurve->GetX(value, column, &s))
        return s;
    const double xmin = pCurve->GetMinX();
    const double xmax = pCurve->GetMaxX();
    // The two end values tell whether the column rises. With 100 at setting 1 and 500 at setting
    // 5, a value of 50 gives setting 1. With 500 at 1 and 100 at 5, the same 50 gives setting 5,
    // because there the low end lies at the largest setting.
    if (value < pCurve->GetMinY(column) && pCurve->GetY(xmax, column) > pCurve->GetY(xmin, column))
        return xmin;
    return xmax;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_ThermoCharacteristic

TV_IMPLEMENT_CLASS(CDB_ThermoCharacteristic)

CDB_ThermoCharacteristic::CDB_ThermoCharacteristic(CDataBase* pDB, const QString& ID)
    : CDB_ValveCharacteristic(pDB, ID)
{
}

CDB_ThermoCharacteristic::~CDB_ThermoCharacteristic() = default;

// Takes ownership of the curve; null removes it. The per-column flags are derived from the points
// here, so a curve has to be installed through this method, and its points must be complete before
// the call.
void CDB_ThermoCharacteristic::SetThermoCurve(std::unique_ptr<CCurveSpline> curve)
{
    m_pThermoCurve = std::move(curve);
    m_ColumnDefined.clear();
    // Without points no position is usable; the column count of such a curve is not backed by
    // any data of the record, so nothing is allocated for it.
    if (!HasPoints(m_pThermoCurve.get()))
        return;
    const int M = m_pThermoCurve->GetColumnCount();
    // A column counts as defined until one of its points is exactly -1; a single such point rules
    // out the whole column. Points (0.2, 0.4, 0.6) and (0.3, 0.5, -1) give the flags 1, 1, 0, so
    // position 3 is answered by the base class.
    m_ColumnDefined.assign(size_t(M), 1);
    for (int i = 0; i < m_pThermoCurve->GetCount(); ++i)
        for (int c = 0; c < M; ++c)
            if (m_pThermoCurve->GetPointY(i, c) == -1.0)
                m_ColumnDefined[size_t(c)] = 0;
}

// Positions count from 1 while columns and flags count from 0, so position 3 looks at flag 2. Zero
// and negative numbers mean that no position is chosen. The lookups below use the thermostatic
// curve only when this returns true; otherwise they ask the base class, with position 0.
bool CDB_ThermoCharacteristic::IsPositionDefined(int position) const
{
    return position > 0 && HasPoints(m_pThermoCurve.get()) && position <= m_pThermoCurve->GetColumnCount()
        && size_t(position) <= m_ColumnDefined.size() && m_ColumnDefined[size_t(position) - 1] != 0;
}

double CDB_ThermoCharacteristic::GetKvMax(int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetKvMax(0);
    return m_pThermoCurve->GetMaxY(position - 1);
}

double CDB_ThermoCharacteristic::GetKvMin(int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetKvMin(0);
    return m_pThermoCurve->GetMinY(position - 1);
}

// Unlike GetDp, this does not pull a setting outside the curve to its nearest end but answers -1.
double CDB_ThermoCharacteristic::GetKv(double setting, int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetKv(setting, 0);
    if (setting < m_pThermoCurve->GetMinX() || setting > m_pThermoCurve->GetMaxX())
        return -1.0;
    // A discrete valve has whole settings only: 3 is looked up, 2.5 gives -1 and is not
    // interpolated.
    if (IsDiscrete() && std::floor(setting) != setting)
        return -1.0;
    return m_pThermoCurve->GetY(setting, position - 1);
}

// The setting exactly as the inverse of the curve gives it, neither rounded nor checked against
// the Kv range. GetSettingFromQDp builds on it because it applies a rounding of its own.
bool CDB_ThermoCharacteristic::GetSettingRaw(double Kv, double* pSetting, int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetSettingRaw(Kv, pSetting, 0);
    if (!pSetting)
        return false;
    *pSetting = -1.0;
    return m_pThermoCurve->GetX(Kv, position - 1, pSetting);
}

double CDB_ThermoCharacteristic::GetSetting(double Kv, int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetSetting(Kv, 0);
    const int c = position - 1;
    // Both ends belong to the range; a Kv outside it gives -1, so the fallback to the largest
    // setting below concerns only a Kv within the column's range.
    if (Kv < m_pThermoCurve->GetMinY(c) || Kv > m_pThermoCurve->GetMaxY(c))
        return -1.0;
    double s = -1.0;
    if (!m_pThermoCurve->GetX(Kv, c, &s))
        return m_pThermoCurve->GetMaxX();
    // Rounds to the nearest whole setting, halves upwards, then lifts the result to the smallest
    // recommended one. With a minimum of 1, 2.4 gives 2, 2.5 gives 3, and 0.3 would give 0 but
    // becomes 1.
    if (IsDiscrete())
        s = std::max(std::floor(s + 0.5), GetMinRecSetting());
    return s;
}

// For a defined position the flow follows from the column's Kv, Dp and rho; nu matters only to the
// base class. After the null check *pq is -1 until a flow has been calculated, so a caller can
// tell failure from the value as well as from the result.
bool CDB_ThermoCharacteristic::GetFlow(double* pq, double Dp, double setting, double rho, double nu, int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetFlow(pq, Dp, setting, rho, nu, 0);
    if (!pq)
        return false;
    *pq = -1.0;
    // The setting range is the Kv curve's; the head's curves share it.
    if (Dp < 0.0 || !HasCurve() || setting < GetMinSetting() || setting > GetMaxSetting())
        return false;
    if (IsDiscrete() && std::floor(setting) != setting)
        return false;
    *pq = CalcQFromKvDp(m_pThermoCurve->GetY(setting, position - 1), Dp, rho);
    return true;
}

// The pressure drop for a flow, the counterpart of GetFlow, but more lenient about the setting.
bool CDB_ThermoCharacteristic::GetDp(double q, double* pDp, double setting, double rho, double nu, int position) const
{
    if (!IsPositionDefined(position))
        return CDB_ValveCharacteristic::GetDp(q, pDp, setting, rho, nu, 0);
    // Written as a negation so that a NaN flow is refused along with negative ones. In this case
    // *pDp keeps its old value; the failure further down leaves -1.
    if (!pDp || !(q >= 0.0))
        return false;
    *pDp = -1.0;
    // A setting beyond the curve counts as its nearest end: on a curve from 1 to 5, setting 7 is
    // calculated as 5. The whole-number test comes after this, so 5.5 on a discrete valve becomes
    // 5 and passes, while 4.5 is refused.
    const double s = std::clamp(setting, m_pThermoCurve->GetMinX(), m_pThermoCurve->GetMaxX());
    if (IsDiscrete() && std::floor(s) != s)
        return false;
    *pDp = CalcDpFromQKv(q, m_pThermoCurve->GetY(s, position - 1), rho);
    return true;
}

// Turns flow and pressure drop into a setting. Without a defined position the general valve
// calculation does the work on this object; with one, q and Dp are reduced to a Kv, which is
// looked up in the position's column.
bool CDB_ThermoCharacteristic::GetSettingFromQDp(double q, double Dp, double* pSetting, double rho, double nu,
                                                 int roundingMode, int position) const
{
    if (!pSetting)
        return false;
    *pSetting = -1.0;
    if (!IsPositionDefined(position)) {
        if (!HasCurve() || q < 0.0 || Dp < 0.0)
            return false;
        return CalcValveSetting(q, Dp, pSetting, rho, nu, this, roundingMode);
    }
    double s = -1.0;
    // GetSetting would already round halves upwards and so override roundingMode; the raw value
    // leaves that choice to the step below.
    if (!GetSettingRaw(CalcKvFromQDp(q, Dp, rho), &s, position))
        return false;
    if (IsDiscrete()) {
        // Changes s in place and may refuse it. *pSetting is assigned only afterwards, so a
        // refused rounding leaves -1 there.
        if (!RoundDiscreteSetting(s, roundingMode, GetMinRecSetting()))
            return false;
    }
    *pSetting = s;
    return true;
}

void CDB_ThermoCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    // Calls CData directly and not the valve class, because the braces are written here and the
    // valve part is put between them by WriteValveBody. This keeps the thermostatic points inside
    // the same block.
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteValveBody(out, indent + u'\t');
    // The number of columns is capped because ReadText rejects a point line with more than
    // kMaxTextColumns positions.
    if (m_pThermoCurve && m_pThermoCurve->GetColumnCount() >= 1)
        WritePointLines(out, m_pThermoCurve.get(), std::min(m_pThermoCurve->GetColumnCount(), kMaxTextColumns),
                        indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_ThermoCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (ReadDbTextLine(in, lineCounter, true).isNull()) // the opening line
        return;
    CDB_ValveCharacteristic::ReadText(in, lineCounter);
    // The old curve goes before the point lines are looked at, so a block without points, or with
    // an unusable first point, ends up without a thermostatic curve.
    SetThermoCurve(nullptr);
    // Null means the input has ended. A closing brace means there are no points, and as it has now
    // been consumed, the block is finished.
    const QString line = ReadDbTextLine(in, lineCounter, true);
    if (line.isNull() || line.startsWith(u'}'))
        return;
    // The text form stores no column count; it is the number of backslashes in the first point
    // line, so a line with three of them gives three positions.
    const int M = int(line.count(u'\\'));
    if (M < 1 || M > kMaxTextColumns) {
        // Read on to the closing line, so the next object starts in step.
        in.Report().Add(lineCounter,
                        QStringLiteral("thermostatic point \"%1\" of %2 gives %3 positions; there is no thermostatic curve")
                            .arg(line, GetID())
                            .arg(M));
        SkipToClosingLine(in, lineCounter);
        return;
    }
    auto curve = std::make_unique<CCurveSpline>(M);
    // The first point line was consumed to count the columns, so it is handed over here; otherwise
    // the curve would lack its first point.
    ReadPointLines(in, lineCounter, *curve, "thermostatic", line);
    SetThermoCurve(std::move(curve));
}

void CDB_ThermoCharacteristic::Write(CBinOStream& out) const
{
    // Version 2 stores every column count from 1 on; version 1 dropped one-column curves.
    out.WriteU8(2);
    CDB_ValveCharacteristic::Write(out);
    // A missing curve is stored as zero columns, and then no point count follows. Read tests the
    // same number before it asks for points.
    const int M = m_pThermoCurve ? m_pThermoCurve->GetColumnCount() : 0;
    out.WriteI32(M);
    if (M >= 1) {
        out.WriteI32(m_pThermoCurve->GetCount());
        m_pThermoCurve->WritePoints(out, true);
    }
}

bool CDB_ThermoCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 2, version) || !CDB_ValveCharacteristic::Read(in))
        return false;
    qint32 M = 0;
    if (!in.ReadI32(M))
        return false;
    std::unique_ptr<CCurveSpline> curve;
    // Version 1 wrote the points of two columns and more only.
    if (M >= (version == 1 ? 2 : 1) && !ReadCountedPoints(in, M, curve))
        return false;
    // Reached only when the record was read completely. It also runs for a record without points,
    // where the null curve removes the former one. After an earlier failure the old thermostatic
    // curve stays, although the base class part may already have been read.
    SetThermoCurve(std::move(curve));
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_PICVCharacteristic

TV_IMPLEMENT_CLASS(CDB_PICVCharacteristic)

CDB_PICVCharacteristic::CDB_PICVCharacteristic(CDataBase* pDB, const QString& ID) : CDB_ValveCharacteristic(pDB, ID) {}

CDB_PICVCharacteristic::~CDB_PICVCharacteristic() = default;

// The column is counted from 0: Qmax comes first and Dpmin, if there is one, second. A curve
// without points has no usable column, whatever its column count.
bool CDB_PICVCharacteristic::HasColumn(int column) const
{
    return HasPoints(m_pQmaxDpminCurve.get()) && column < m_pQmaxDpminCurve->GetColumnCount();
}

double CDB_PICVCharacteristic::GetQmaxCurveMinSetting() const
{
    return HasPoints(m_pQmaxDpminCurve.get()) ? m_pQmaxDpminCurve->GetMinX() : -1.0;
}

double CDB_PICVCharacteristic::GetQmaxCurveMaxSetting() const
{
    return HasPoints(m_pQmaxDpminCurve.get()) ? m_pQmaxDpminCurve->GetMaxX() : -1.0;
}

double CDB_PICVCharacteristic::ColumnMin(int column) const
{
    return HasColumn(column) ? m_pQmaxDpminCurve->GetMinY(column) : -1.0;
}

double CDB_PICVCharacteristic::ColumnMax(int column) const
{
    return HasColumn(column) ? m_pQmaxDpminCurve->GetMaxY(column) : -1.0;
}

// Only the column is checked here, not whether the setting lies between the ends of the curve;
// those are available from GetQmaxCurveMinSetting and GetQmaxCurveMaxSetting.
double CDB_PICVCharacteristic::ColumnAt(double setting, int column) const
{
    return HasColumn(column) ? m_pQmaxDpminCurve->GetY(setting, column) : -1.0;
}

double CDB_PICVCharacteristic::SettingForColumn(double value, int column) const
{
    return SettingForValue(m_pQmaxDpminCurve.get(), value, column);
}

// Keeps the column count and the two flags in step: 0 clears both, 1 sets Qmax only, 2 sets both.
// The text form stores the count and the binary form the flags, so a change of one without the
// other would make the two forms differ.
void CDB_PICVCharacteristic::SetQmaxDpminChar(int n)
{
    m_iQmaxDpminChar = n;
    m_bHasQmaxCurve = n > 0;
    m_bHasDpminCurve = n > 1;
}

bool CDB_PICVCharacteristic::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    // A line that does not carry this class's name belongs to the base class. One that does, but
    // with an unknown key, is refused at the end and not passed on.
    if (!key.Named())
        return CDB_ValveCharacteristic::SetKeyValue(line);
    if (key.Apply(this, {{"::Kvd=", EKeyKind::Double, &m_dKvd},
                         {"::Fc=", EKeyKind::Double, &m_dFc},
                         {"::Qmax=", EKeyKind::Double, &m_dQmax}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::QmaxDpminChar=")) {
        SetQmaxDpminChar(ColumnCountKey(value, "Qmax/Dpmin columns"));
        return true;
    }
    if (key.Is("::QmaxDpminCurve=")) {
        int columns = m_iQmaxDpminChar;
        // A point line can be split into values only once the column count is known, so the
        // QmaxDpminChar key has to come before the curve's points; with a count of 0 the point is
        // refused.
        return columns >= 1 && AddPointKey(value, columns, m_pQmaxDpminCurve);
    }
    return false;
}

void CDB_PICVCharacteristic::Copy(CData* pTarget) const
{
    // A target of another class is left untouched. Copying onto itself is skipped too, as there is
    // nothing to transfer.
    auto* p = dynamic_cast<CDB_PICVCharacteristic*>(pTarget);
    if (!p || p == this)
        return;
    CDB_ValveCharacteristic::Copy(p);
    p->m_dKvd = m_dKvd;
    p->m_dFc = m_dFc;
    p->m_dQmax = m_dQmax;
    p->m_iQmaxDpminChar = m_iQmaxDpminChar;
    p->m_bHasQmaxCurve = m_bHasQmaxCurve;
    p->m_bHasDpminCurve = m_bHasDpminCurve;
    // The target gets a curve of its own, so both objects can later change or release theirs
    // independently.
    p->m_pQmaxDpminCurve = CopyCurve(m_pQmaxDpminCurve.get());
}

void CDB_PICVCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteValveBody(out, inner);
    WriteNumberLine(out, m_dKvd, inner);
    WriteNumberLine(out, m_dFc, inner);
    WriteNumberLine(out, m_dQmax, inner);
    // The count precedes the points because the reader needs it to create the curve. With 0 no
    // point lines follow.
    WriteTextInt(out, m_iQmaxDpminChar, inner);
    if (m_iQmaxDpminChar > 0)
        WritePointLines(out, m_pQmaxDpminCurve.get(), std::min(m_iQmaxDpminChar, kMaxTextColumns), inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_PICVCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (!OpensBlock(in, lineCounter, 50))
        return;
    CDB_ValveCharacteristic::ReadText(in, lineCounter);
    m_dKvd = ReadNumberLine(in, lineCounter);
    m_dFc = ReadNumberLine(in, lineCounter);
    m_dQmax = ReadNumberLine(in, lineCounter);
    const int N = ReadIntLine(in, lineCounter);
    // The surplus columns cannot be read, so the characteristic is left without a Qmax curve, and
    // the rest of the block is skipped to let the next object start at its own first line.
    if (N > kMaxTextColumns) {
        in.Report().Add(lineCounter,
                        QStringLiteral("characteristic %1 with %2 Qmax/Dpmin columns; there is no Qmax curve").arg(GetID()).arg(N));
        SetQmaxDpminChar(0);
        m_pQmaxDpminCurve.reset();
        SkipToClosingLine(in, lineCounter);
        return;
    }
    SetQmaxDpminChar(N);
    if (N > 0) {
        m_pQmaxDpminCurve = std::make_unique<CCurveSpline>(N);
        ReadPointLines(in, lineCounter, *m_pQmaxDpminCurve, "Qmax/Dpmin");
    } else {
        // Without columns there are no points, and the next line is the closing one; it must be
        // consumed here.
        ReadDbTextLine(in, lineCounter, true);
    }
}

void CDB_PICVCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(3);
    CDB_ValveCharacteristic::Write(out);
    WriteBinDouble(out, m_dKvd);
    WriteBinDouble(out, m_dFc);
    WriteBinDouble(out, m_dQmax);
    out.WriteU8(m_bHasQmaxCurve);
    out.WriteU8(m_bHasDpminCurve);
    // The points go under the reader's own condition and in its column count, so the record
    // always reads back in step (a version-1 record without Qmax curve counts as having Dpmin).
    if (m_bHasQmaxCurve == 1) {
        WriteCountedPoints(out, m_pQmaxDpminCurve.get(), RecordColumns(), true);
    }
}

bool CDB_PICVCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 3, version) || !CDB_ValveCharacteristic::Read(in))
        return false;
    double kvd = 0, fc = 0, qmax = 0;
    // Version 1 has no byte for Dpmin. The preset 1 makes its points be read as two columns; from
    // version 2 on the stored byte replaces it.
    quint8 hasQmax = 0, hasDpmin = 1;
    ReadBinDouble(in, kvd);
    ReadBinDouble(in, fc);
    ReadBinDouble(in, qmax);
    in.ReadU8(hasQmax);
    if (version >= 2)
        in.ReadU8(hasDpmin);
    // Checked before the flags are used, since a failed read would leave them without meaning for
    // the choice of columns.
    if (in.Fail())
        return false;
    std::unique_ptr<CCurveSpline> curve;
    // Without a Qmax curve in the record the object keeps its present column count, while the
    // curve itself becomes null below.
    int columns = m_iQmaxDpminChar;
    if (hasQmax == 1) {
        // The record holds flags and no column count: Qmax alone means one column, Qmax with Dpmin
        // two.
        columns = hasDpmin ? 2 : 1;
        if (!ReadCountedPoints(in, columns, curve))
            return false;
    }
    m_dKvd = kvd;
    m_dFc = fc;
    m_dQmax = qmax;
    m_bHasQmaxCurve = hasQmax;
    m_bHasDpminCurve = hasDpmin;
    m_iQmaxDpminChar = columns;
    m_pQmaxDpminCurve = std::move(curve);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_FLCVCharacteristic

TV_IMPLEMENT_CLASS(CDB_FLCVCharacteristic)

CDB_FLCVCharacteristic::CDB_FLCVCharacteristic(CDataBase* pDB, const QString& ID) : CDB_ValveCharacteristic(pDB, ID) {}

CDB_FLCVCharacteristic::~CDB_FLCVCharacteristic() = default;

// A flow above the highest one gives -1; a flow below the lowest gives the smallest setting if the
// curve rises and the largest if it falls.
double CDB_FLCVCharacteristic::GetSetting(double q) const { return SettingForValue(m_pFlowCurve.get(), q, 0); }

double CDB_FLCVCharacteristic::GetLowestFlow() const
{
    return HasPoints(m_pFlowCurve.get()) ? m_pFlowCurve->GetMinY(0) : -1.0;
}

double CDB_FLCVCharacteristic::GetHighestFlow() const
{
    return HasPoints(m_pFlowCurve.get()) ? m_pFlowCurve->GetMaxY(0) : -1.0;
}

// The setting is first turned into its flow, and the band that holds this flow supplies the
// pressure drop. A setting off the curve, or a flow in neither band, gives -1.
double CDB_FLCVCharacteristic::GetDpmin(double setting) const
{
    if (!HasPoints(m_pFlowCurve.get()) || setting < m_pFlowCurve->GetMinX() || setting > m_pFlowCurve->GetMaxX())
        return -1.0;
    const double q = m_pFlowCurve->GetY(setting, 0);
    double Dp = -1.0;
    if (m_dqLow1 <= q && q < m_dqHigh1)
        Dp = m_dDp1;
    // Tested last, so the second band wins where the two meet or overlap, and its upper end is
    // included. With bands 100 to 300 and 300 to 600, a flow of 300 takes m_dDp2, as does 600; 650
    // gives -1.
    if (m_dqLow2 <= q && q <= m_dqHigh2)
        Dp = m_dDp2;
    return Dp;
}

void CDB_FLCVCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteValveBody(out, inner);
    for (double v : {m_dV1, m_dDp1, m_dqLow1, m_dqHigh1, m_dDp2, m_dqLow2, m_dqHigh2})
        WriteNumberLine(out, v, inner);
    WritePointLines(out, m_pFlowCurve.get(), 1, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_FLCVCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (ReadDbTextLine(in, lineCounter, true).isNull()) // the opening line
        return;
    CDB_ValveCharacteristic::ReadText(in, lineCounter);
    // The same seven fields in the same sequence as in WriteText. The lines carry no names, so a
    // swap on one side would silently exchange values.
    for (double* p : {&m_dV1, &m_dDp1, &m_dqLow1, &m_dqHigh1, &m_dDp2, &m_dqLow2, &m_dqHigh2})
        *p = ReadNumberLine(in, lineCounter);
    m_pFlowCurve = std::make_unique<CCurveSpline>(1);
    ReadPointLines(in, lineCounter, *m_pFlowCurve, "flow");
}

void CDB_FLCVCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CDB_ValveCharacteristic::Write(out);
    for (double v : {m_dV1, m_dDp1, m_dqLow1, m_dqHigh1, m_dDp2, m_dqLow2, m_dqHigh2})
        WriteBinDouble(out, v);
    WriteCountedPoints(out, m_pFlowCurve.get(), 1, true);
}

bool CDB_FLCVCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 1, version) || !CDB_ValveCharacteristic::Read(in))
        return false;
    double v[7] = {};
    for (double& d : v)
        ReadBinDouble(in, d);
    std::unique_ptr<CCurveSpline> curve;
    // The stream is tested before the points so that no point count is taken from a record that
    // has already failed.
    if (in.Fail() || !ReadCountedPoints(in, 1, curve))
        return false;
    // The indexes follow the order in Write; a new field has to be placed alike in both.
    m_dV1 = v[0];
    m_dDp1 = v[1];
    m_dqLow1 = v[2];
    m_dqHigh1 = v[3];
    m_dDp2 = v[4];
    m_dqLow2 = v[5];
    m_dqHigh2 = v[6];
    m_pFlowCurve = std::move(curve);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_DpCBCVCharacteristic

TV_IMPLEMENT_CLASS(CDB_DpCBCVCharacteristic)

CDB_DpCBCVCharacteristic::CDB_DpCBCVCharacteristic(CDataBase* pDB, const QString& ID)
    : CDB_ValveCharacteristic(pDB, ID)
{
}

// A reference that names a database is resolved there, any other in the object's own. The cast
// gives null when the ID leads to an object that is not a CDB_Curve, and the lookups below answer
// that with -1.
const CDB_Curve* CDB_DpCBCVCharacteristic::GetFlowDeltaPkCurve() const
{
    return dynamic_cast<const CDB_Curve*>(FollowRef(m_FlowDeltaPkCurveID.ID, m_FlowDeltaPkCurveID.DB ? m_FlowDeltaPkCurveID.DB : GetDB()).MP);
}

const CDB_Curve* CDB_DpCBCVCharacteristic::GetSettingKvcCurve() const
{
    return dynamic_cast<const CDB_Curve*>(FollowRef(m_SettingKvcCurveID.ID, m_SettingKvcCurveID.DB ? m_SettingKvcCurveID.DB : GetDB()).MP);
}

// A flow of zero or less gets no curve at all and therefore -1.
double CDB_DpCBCVCharacteristic::GetDeltaPk(double q) const
{
    const CDB_Curve* pCurve = q > 0.0 ? GetFlowDeltaPkCurve() : nullptr;
    if (!pCurve || !HasPoints(pCurve->GetCurve()))
        return -1.0;
    // Beyond m_dQmax the curve is read at m_dQmax: with a limit of 500, a flow of 800 gives the
    // value for 500.
    if (q > m_dQmax)
        q = m_dQmax;
    return pCurve->GetCurve()->GetY(q, 0);
}

// Reduces q and Dp to a Kv and finds the setting at which the referenced curve reaches it. Both
// must be positive. The result is not rounded, and a Kv the curve cannot invert gives -1.
double CDB_DpCBCVCharacteristic::GetSetting(double Dp, double q, double rho) const
{
    const CDB_Curve* pCurve = Dp > 0.0 && q > 0.0 ? GetSettingKvcCurve() : nullptr;
    if (!pCurve || !HasPoints(pCurve->GetCurve()))
        return -1.0;
    double s = -1.0;
    return pCurve->GetCurve()->GetX(CalcKvFromQDp(q, Dp, rho), 0, &s) ? s : -1.0;
}

bool CDB_DpCBCVCharacteristic::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    if (!key.Named())
        return CDB_ValveCharacteristic::SetKeyValue(line);
    // The two curve references are set by ID like ordinary keys; the curves themselves are looked
    // up only when a value is asked for.
    return key.Apply(this, {{"::Kvm=", EKeyKind::Double, &m_dKvm},
                            {"::Qmin=", EKeyKind::Double, &m_dQmin},
                            {"::Qmax=", EKeyKind::Double, &m_dQmax},
                            {"::Dplmin=", EKeyKind::Double, &m_dDplmin},
                            {"::FlowDeltaPkCurveID=", EKeyKind::ID, &m_FlowDeltaPkCurveID},
                            {"::SettingKvcCurveID=", EKeyKind::ID, &m_SettingKvcCurveID}});
}

void CDB_DpCBCVCharacteristic::Copy(CData* pTarget) const
{
    auto* p = dynamic_cast<CDB_DpCBCVCharacteristic*>(pTarget);
    if (!p || p == this)
        return;
    CDB_ValveCharacteristic::Copy(p);
    p->m_dKvm = m_dKvm;
    p->m_dQmin = m_dQmin;
    p->m_dQmax = m_dQmax;
    p->m_dDplmin = m_dDplmin;
    for (auto [from, to] : {std::pair{&m_FlowDeltaPkCurveID, &p->m_FlowDeltaPkCurveID},
                            std::pair{&m_SettingKvcCurveID, &p->m_SettingKvcCurveID}}) {
        // Cleared first, so an ID longer than kMaxIDLength leaves an empty reference and not the
        // target's former one.
        to->Clear();
        if (from->ID.size() <= kMaxIDLength) {
            to->ID = from->ID;
            // The copy refers to the target's database, so after copying into another database the
            // ID is resolved there and not in the source's.
            to->DB = p->GetDB();
        }
    }
}

void CDB_DpCBCVCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteValveBody(out, inner);
    for (double v : {m_dKvm, m_dQmin, m_dQmax, m_dDplmin})
        WriteNumberLine(out, v, inner);
    // Only the ID is stored, not the database it belongs to; the same holds for the binary record,
    // where Read supplies the object's own database.
    WriteIDLine(out, m_FlowDeltaPkCurveID.ID, inner);
    WriteIDLine(out, m_SettingKvcCurveID.ID, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_DpCBCVCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (!OpensBlock(in, lineCounter, 50))
        return;
    CDB_ValveCharacteristic::ReadText(in, lineCounter);
    // The order of the lines in WriteText. Each line is paired with the key of its place and goes
    // through SetKeyValue, so text blocks and key lines share one interpretation of the values.
    static const char* const kKeys[] = {"::Kvm=",    "::Qmin=",
                                        "::Qmax=",   "::Dplmin=",
                                        "::FlowDeltaPkCurveID=", "::SettingKvcCurveID="};
    for (const char* key : kKeys) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        ApplyKeyLine([this](const QString& l) { return SetKeyValue(l); }, PositionalLine(key, line), in, lineCounter);
    }
    // The six values are followed by the closing line, which is consumed so that the next object
    // starts in step.
    ReadDbTextLine(in, lineCounter, true);
}

void CDB_DpCBCVCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CDB_ValveCharacteristic::Write(out);
    for (double v : {m_dKvm, m_dQmin, m_dQmax, m_dDplmin})
        WriteBinDouble(out, v);
    WriteBinString(out, m_FlowDeltaPkCurveID.ID);
    WriteBinString(out, m_SettingKvcCurveID.ID);
}

bool CDB_DpCBCVCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 1, version) || !CDB_ValveCharacteristic::Read(in))
        return false;
    double v[4] = {};
    for (double& d : v)
        ReadBinDouble(in, d);
    // Both references are read into locals, so a failure at the second does not leave the object
    // with a new first curve and an old second one.
    IDPTR flow, setting;
    if (in.Fail() || !IDPTR::ReadBin(in, flow, GetDB()) || !IDPTR::ReadBin(in, setting, GetDB()))
        return false;
    m_dKvm = v[0];
    m_dQmin = v[1];
    m_dQmax = v[2];
    m_dDplmin = v[3];
    m_FlowDeltaPkCurveID = flow;
    m_SettingKvcCurveID = setting;
    return true;
}
