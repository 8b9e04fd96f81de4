/*
 * Implements four kinds of characteristic record: lookups that turn flow, pressure drop, Kv or
 * setting into one another, and the storage of each record as text and as versioned binary. In the
 * calculations -1 marks an undefined value, and most lookups pass it on instead of computing with
 * it. Text and binary are purely positional, so each writer and its reader must keep the same
 * order of fields. The binary readers collect values in locals and assign this class's members
 * after the last read has succeeded, so a failed read leaves those members as they were.
 */
#include "catalogue/flowchar.h"

#include "catalogue/bodylines.h"
#include "catalogue/curves.h"
#include "core/binstream.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <algorithm>

using namespace bodylines;

// ---------------------------------------------------------------------------------------------
// CDB_DpCCharacteristic

TV_IMPLEMENT_CLASS(CDB_DpCCharacteristic)

CDB_DpCCharacteristic::CDB_DpCCharacteristic(CDataBase* pDB, const QString& ID) : CDB_Characteristic(pDB, ID) {}

CDB_DpCCharacteristic::~CDB_DpCCharacteristic() = default;

double CDB_DpCCharacteristic::GetSettingFromDpl(double Dpl) const
{
    // HasSetPoints comes first because the curve pointer may be null. Both ends count as inside:
    // with points from 5000 to 20000, a Dpl of 5000 is looked up and 4999 gives -1.
    if (!HasSetPoints() || Dpl < m_pSetPointCurve->GetMinX() || Dpl > m_pSetPointCurve->GetMaxX())
        return -1.0;
    return m_pSetPointCurve->GetY(Dpl, 0);
}

// The settings are the curve's Y values in column 0, while Dpl is its X, hence GetMinY here and
// GetMinX in the range check above.
double CDB_DpCCharacteristic::GetMinSetting() const { return HasSetPoints() ? m_pSetPointCurve->GetMinY(0) : -1.0; }
double CDB_DpCCharacteristic::GetMaxSetting() const { return HasSetPoints() ? m_pSetPointCurve->GetMaxY(0) : -1.0; }

const CDB_Curve* CDB_DpCCharacteristic::GetPBCurve() const
{
    // A reference without a database of its own is resolved in this object's database. The cast
    // yields null when the ID leads to an object of another class, so callers must test the
    // result.
    return dynamic_cast<const CDB_Curve*>(FollowRef(m_PBCurveID.ID, m_PBCurveID.DB ? m_PBCurveID.DB : GetDB()).MP);
}

double CDB_DpCCharacteristic::GetPB(double Dp)
{
    // Dp is ignored for these two types; any other type value is treated as a curve.
    if (m_iPBType == ePBRelative || m_iPBType == ePBAbsolute)
        return m_dPB;
    const CDB_Curve* pCurve = GetPBCurve();
    if (!pCurve)
        return -1.0;
    // Overwrites the stored band, which is why this method is not const: GetStoredPB, Copy and
    // Write see the value from the latest call. A missing curve leaves the stored value alone.
    m_dPB = pCurve->GetValue(Dp, 0);
    return m_dPB;
}

double CDB_DpCCharacteristic::GetQmin(double rho, double Dp) const
{
    // Zero is what asks for a calculated flow; any other stored value, -1 included, is returned
    // unchanged.
    if (m_dQmin != 0.0)
        return m_dQmin;
    // A Dp of 0 stands for the lower Dpl limit. With a stored Qmin of 0, Kvmin 0.5 and Dplmin
    // 5000, a call with Dp 0 computes the flow from Kv 0.5 at 5000; if Dplmin is -1 the result is
    // 0.
    if (Dp == 0.0)
        Dp = m_dDplmin;
    if (Dp != -1.0 && m_dKvmin != -1.0)
        return CalcQFromKvDp(m_dKvmin, Dp, rho);
    return 0.0;
}

double CDB_DpCCharacteristic::GetQmax(double rho) const
{
    if (m_dQmax != 0.0)
        return m_dQmax;
    // Uses the upper end of both ranges, Kvm at Dplmax. If either is -1 the result is 0, not -1.
    if (m_dDplmax != -1.0 && m_dKvm != -1.0)
        return CalcQFromKvDp(m_dKvm, m_dDplmax, rho);
    return 0.0;
}

bool CDB_DpCCharacteristic::GetDpFullyOpen(double q, double* pDp, double rho) const
{
    if (!pDp)
        return false;
    if (m_dKvm != -1.0)
        *pDp = CalcDpFromQKv(q, m_dKvm, rho);
    return true;
}

bool CDB_DpCCharacteristic::SetKeyValue(const QString& text)
{
    const CKeyLine key(text, StaticClassName(), true);
    // Lines not named for this class go to the base parser. A named line with an unknown key
    // returns false at the end without the base being asked.
    if (!key.Named())
        return CDB_Characteristic::SetKeyValue(text);
    const QString& value = key.Value();
    if (key.Is("::KvminKvm=")) {
        NumberPairKey(value, m_dKvmin, m_dKvm, "KvminKvm");
        return true;
    }
    if (key.Is("::PBType=")) {
        m_iPBType = EvalConstExpr(this, value);
        return true;
    }
    if (key.Is("::PB=")) {
        // The type given before decides whether the value names a curve.
        if (m_iPBType == ePBCurve) {
            m_PBCurveID.SetID(CutID(value));
            m_PBCurveID.DB = GetDB();
        } else {
            ParseDouble(value, m_dPB);
        }
        return true;
    }
    if (key.Is("::DplMinMax=")) {
        NumberPairKey(value, m_dDplmin, m_dDplmax, "DplMinMax");
        return true;
    }
    if (key.Is("::QMinMax=")) {
        NumberPairKey(value, m_dQmin, m_dQmax, "QMinMax");
        return true;
    }
    if (key.Is("::SPPoints=")) {
        // Each SPPoints line adds one point, so the curve is created on the first line and kept
        // for the following ones. "Purge" empties it, letting a new series replace the old.
        if (!m_pSetPointCurve)
            m_pSetPointCurve = std::make_unique<CCurveSpline>(m_iSetPointColumns);
        if (value == QLatin1String("Purge")) {
            m_pSetPointCurve->Clear();
            return true;
        }
        double Dpl = 0.0, setting = 0.0;
        NumberPairKey(value, Dpl, setting, "SPPoints");
        // At least one element is allocated so that values[0] exists even if the curve reports no
        // columns. The pair 10000 and 2 becomes a point at X 10000 with 2 in column 0 and 0 in any
        // further columns.
        std::vector<double> values(size_t(std::max(m_pSetPointCurve->GetColumnCount(), 1)), 0.0);
        values[0] = setting;
        m_pSetPointCurve->AddPoint(Dpl, values.data(), false);
        return true;
    }
    return false;
}

void CDB_DpCCharacteristic::Copy(CData* pTarget) const
{
    auto* p = dynamic_cast<CDB_DpCCharacteristic*>(pTarget);
    if (!p || p == this)
        return;
    CDB_Characteristic::Copy(p);
    p->m_iSetPointColumns = m_iSetPointColumns;
    p->m_dKvmin = m_dKvmin;
    p->m_dKvm = m_dKvm;
    p->m_dDplmin = m_dDplmin;
    p->m_dDplmax = m_dDplmax;
    p->m_dPB = m_dPB;
    p->m_dQmin = m_dQmin;
    p->m_dQmax = m_dQmax;
    p->m_iPBType = m_iPBType;
    // Clearing first drops whatever the target's reference held before. Only the ID is carried
    // over, and it is tied to the target's database, so a copy into another database resolves its
    // curve there.
    p->m_PBCurveID.Clear();
    p->m_PBCurveID.ID = m_PBCurveID.ID;
    if (!p->m_PBCurveID.ID.isEmpty())
        p->m_PBCurveID.DB = p->GetDB();
    p->m_pSetPointCurve = CopyCurve(m_pSetPointCurve.get());
}

void CDB_DpCCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    // Calls the CData writer, not that of the direct base, because the characteristic's own lines
    // belong inside the braces and are written by WriteCharacteristicBlock. The lines after it
    // must follow the key order in ReadText.
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteCharacteristicBlock(out, inner);
    WriteTextValue(out, Num(m_dKvmin) + u'\\' + Num(m_dKvm), inner);
    WriteTextInt(out, m_iPBType, inner);
    if (m_iPBType == ePBCurve)
        WriteIDLine(out, m_PBCurveID.ID, inner);
    else
        WriteNumberLine(out, m_dPB, inner);
    WriteTextValue(out, Num(m_dDplmin) + u'\\' + Num(m_dDplmax), inner);
    WriteTextValue(out, Num(m_dQmin) + u'\\' + Num(m_dQmax), inner);
    WritePointLines(out, m_pSetPointCurve.get(), 1, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_DpCCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (!OpensBlock(in, lineCounter, 20))
        return;
    CDB_Characteristic::ReadText(in, lineCounter);
    // The text lines carry no keys, so each is paired with the key for its position and handed to
    // SetKeyValue. PBType has to stay ahead of PB, since it decides how the PB line is understood.
    static const char* const kKeys[] = {"::KvminKvm=", "::PBType=", "::PB=", "::DplMinMax=", "::QMinMax="};
    for (const char* key : kKeys) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        ApplyKeyLine([this](const QString& l) { return SetKeyValue(l); }, PositionalLine(key, line), in, lineCounter);
    }
    // Starts from a fresh one-column curve, so points from before the read do not mix with the new
    // ones.
    m_iSetPointColumns = 1;
    m_pSetPointCurve = std::make_unique<CCurveSpline>(1);
    ReadPointLines(in, lineCounter, *m_pSetPointCurve, "set-point");
}

void CDB_DpCCharacteristic::Write(CBinOStream& out) const
{
    // Read accepts versions 1 to 3. A change to the layout needs a new number here, a higher limit
    // there and a branch for the older form.
    out.WriteU8(3);
    CDB_Characteristic::Write(out);
    WriteBinDouble(out, m_dKvmin);
    WriteBinDouble(out, m_dKvm);
    out.WriteI32(m_iPBType);
    for (double v : {m_dPB, m_dDplmin, m_dDplmax, m_dQmin, m_dQmax})
        WriteBinDouble(out, v);
    WriteBinString(out, m_PBCurveID.ID);
    // A missing set-point curve is written with no points.
    out.WriteI32(m_iSetPointColumns);
    WriteCountedPoints(out, m_pSetPointCurve.get(), m_iSetPointColumns, true);
}

bool CDB_DpCCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 3, version))
        return false;
    // Version 1 holds only the CData part at this place; its discrete value follows the column
    // count further down.
    if (!(version == 1 ? CData::Read(in) : CDB_Characteristic::Read(in)))
        return false;
    double kvmin = 0, kvm = 0, pb = 0, dplmin = 0, dplmax = 0, qmin = 0, qmax = 0;
    qint32 pbType = 0;
    ReadBinDouble(in, kvmin);
    ReadBinDouble(in, kvm);
    // Versions 1 and 2 store the type in one byte, version 3 in 32 bits. The curve ID exists from
    // version 3 on, so for older data the reference stays empty.
    if (version < 3) {
        quint8 b = 0;
        in.ReadU8(b);
        pbType = b;
    } else {
        in.ReadI32(pbType);
    }
    for (double* p : {&pb, &dplmin, &dplmax, &qmin, &qmax})
        ReadBinDouble(in, *p);
    IDPTR pbCurve;
    if (in.Fail() || (version >= 3 && !IDPTR::ReadBin(in, pbCurve, GetDB())))
        return false;
    // Initialised after the base has been read, so that from version 2 on the final assignment
    // puts back the value the base has just loaded.
    qint32 columns = 0, discrete = m_iDiscrete;
    if (!in.ReadI32(columns) || columns < 0 || (version == 1 && !in.ReadI32(discrete)))
        return false;
    std::unique_ptr<CCurveSpline> curve;
    if (!ReadCountedPoints(in, columns, curve))
        return false;
    m_iDiscrete = discrete;
    m_dKvmin = kvmin;
    m_dKvm = kvm;
    m_iPBType = pbType;
    m_dPB = pb;
    m_dDplmin = dplmin;
    m_dDplmax = dplmax;
    m_dQmin = qmin;
    m_dQmax = qmax;
    m_PBCurveID = pbCurve;
    m_iSetPointColumns = columns;
    m_pSetPointCurve = std::move(curve);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_QDpCharacteristic

TV_IMPLEMENT_CLASS(CDB_QDpCharacteristic)

CDB_QDpCharacteristic::CDB_QDpCharacteristic(CDataBase* pDB, const QString& ID) : CDB_Characteristic(pDB, ID) {}

CDB_QDpCharacteristic::~CDB_QDpCharacteristic() = default;

double CDB_QDpCharacteristic::GetDp(double q, double rho) const
{
    // Both flow limits must be defined, even for a fixed Kv. The negated comparison also turns
    // away a q that is NaN, which a plain q < m_dQmin would let through.
    if (m_dQmin == -1.0 || m_dQmax == -1.0 || !(q >= m_dQmin))
        return -1.0;
    if (m_iKind == eKindFixedKv)
        return m_dKv == -1.0 ? -1.0 : CalcDpFromQKv(q, m_dKv, rho);
    if (m_iKind == eKindCurve)
        return HasPoints() ? m_pCurve->GetY(q, 0) : -1.0;
    return -1.0;
}

// Serves the stored minimum, nominal and maximum flows. Unlike GetDp it needs only the one flow it
// is given, so the drop at Qnom is available when Qmin or Qmax is undefined.
double CDB_QDpCharacteristic::DpAt(double q, double rho) const
{
    if (q == -1.0)
        return -1.0;
    if (m_iKind == eKindFixedKv)
        return m_dKv == -1.0 ? -1.0 : CalcDpFromQKv(q, m_dKv, rho);
    if (m_iKind == eKindCurve)
        return HasPoints() ? m_pCurve->GetY(q, 0) : -1.0;
    return -1.0;
}

double CDB_QDpCharacteristic::GetQForDp(double Dp, double rho) const
{
    if (m_iKind == eKindFixedKv)
        return m_dKv == -1.0 ? -1.0 : CalcQFromKvDp(m_dKv, Dp, rho);
    // Here the curve is read backwards, from Y to X, so the range check is on Y. If GetX finds no
    // flow the result is -1.
    if (m_iKind != eKindCurve || !HasPoints() || Dp < m_pCurve->GetMinY(0) || Dp > m_pCurve->GetMaxY(0))
        return -1.0;
    double q = -1.0;
    return m_pCurve->GetX(Dp, 0, &q) ? q : -1.0;
}

double CDB_QDpCharacteristic::GetKv(double q, double rho) const
{
    if (m_iKind == eKindFixedKv)
        return m_dKv;
    if (m_iKind != eKindCurve || !HasPoints() || q < m_pCurve->GetMinX() || q > m_pCurve->GetMaxX())
        return -1.0;
    return CalcKvFromQDp(q, m_pCurve->GetY(q, 0), rho);
}

// Counterpart of DpAt for the stored flows: it omits the X range check of GetKv, so a stored flow
// beyond the curve's ends is still passed to GetY.
double CDB_QDpCharacteristic::KvAt(double q, double rho) const
{
    if (q == -1.0)
        return -1.0;
    if (m_iKind == eKindFixedKv)
        return m_dKv;
    if (m_iKind != eKindCurve || !HasPoints())
        return -1.0;
    return CalcKvFromQDp(q, m_pCurve->GetY(q, 0), rho);
}

void CDB_QDpCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteCharacteristicBlock(out, inner);
    for (double v : {m_dQmin, m_dQnom, m_dQmax})
        WriteNumberLine(out, v, inner);
    WriteTextInt(out, m_iKind, inner);
    // What follows the kind depends on it: one Kv line, a list of points, or nothing when
    // undefined. ReadText branches the same way.
    if (m_iKind == eKindFixedKv)
        WriteNumberLine(out, m_dKv, inner);
    else if (m_iKind != eKindUndefined)
        WritePointLines(out, m_pCurve.get(), 1, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_QDpCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (ReadDbTextLine(in, lineCounter, true).isNull()) // the opening line
        return;
    CDB_Characteristic::ReadText(in, lineCounter);
    m_dQmin = ReadNumberLine(in, lineCounter);
    m_dQnom = ReadNumberLine(in, lineCounter);
    m_dQmax = ReadNumberLine(in, lineCounter);
    m_iKind = ReadConstExprLine(this, in, lineCounter);
    if (m_iKind == eKindUndefined) {
        // Consumes the closing line, as the fixed Kv branch does after its value. The curve branch
        // leaves the rest of the block to ReadPointLines.
        ReadDbTextLine(in, lineCounter, true);
    } else if (m_iKind == eKindFixedKv) {
        m_dKv = ReadNumberLine(in, lineCounter);
        ReadDbTextLine(in, lineCounter, true);
    } else {
        m_pCurve = std::make_unique<CCurveSpline>(1);
        ReadPointLines(in, lineCounter, *m_pCurve, "flow/pressure drop");
    }
}

void CDB_QDpCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CDB_Characteristic::Write(out);
    for (double v : {m_dQmin, m_dQnom, m_dQmax})
        WriteBinDouble(out, v);
    out.WriteI32(m_iKind);
    if (m_iKind == eKindFixedKv) {
        WriteBinDouble(out, m_dKv);
    } else if (m_iKind != eKindUndefined) {
        WriteCountedPoints(out, m_pCurve.get(), 1, true);
    }
}

bool CDB_QDpCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 1, version) || !CDB_Characteristic::Read(in))
        return false;
    double q[3] = {};
    for (double& d : q)
        ReadBinDouble(in, d);
    qint32 kind = 0;
    if (!in.ReadI32(kind))
        return false;
    // Starts from the current Kv so that a record of another kind, which stores none, leaves it
    // unchanged. The curve is likewise replaced only when one was read.
    double kv = m_dKv;
    std::unique_ptr<CCurveSpline> curve;
    if (kind == eKindFixedKv) {
        if (!ReadBinDouble(in, kv))
            return false;
    } else if (kind != eKindUndefined && !ReadCountedPoints(in, 1, curve)) {
        return false;
    }
    m_dQmin = q[0];
    m_dQnom = q[1];
    m_dQmax = q[2];
    m_iKind = kind;
    m_dKv = kv;
    if (curve)
        m_pCurve = std::move(curve);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_FixOCharacteristic and CDB_VenturiCharacteristic

TV_IMPLEMENT_CLASS(CDB_FixOCharacteristic)

void CDB_FixOCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteNumberLine(out, m_dKv, indent + u'\t');
    WriteNumberLine(out, m_dKvSignal, indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_FixOCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    // With no opening line there is no block, and both values keep what they had. Otherwise the
    // order is Kv, signal Kv, closing line, as in WriteText.
    if (ReadDbTextLine(in, lineCounter, true).isNull())
        return;
    m_dKv = ReadNumberLine(in, lineCounter);
    m_dKvSignal = ReadNumberLine(in, lineCounter);
    ReadDbTextLine(in, lineCounter, true);
}

void CDB_FixOCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    WriteBinDouble(out, m_dKv);
    WriteBinDouble(out, m_dKvSignal);
}

bool CDB_FixOCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    double kv = 0, signal = 0;
    // The order of the conditions is the order in the stream, and the first failure stops the
    // reading.
    if (!ReadVersion(in, 1, 1, version) || !CData::Read(in) || !ReadBinDouble(in, kv) || !ReadBinDouble(in, signal))
        return false;
    m_dKv = kv;
    m_dKvSignal = signal;
    return true;
}

TV_IMPLEMENT_CLASS(CDB_VenturiCharacteristic)

void CDB_VenturiCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteNumberLine(out, m_dKvSignal, indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_VenturiCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    if (ReadDbTextLine(in, lineCounter, true).isNull())
        return;
    // A single value between the braces; reading a second number here would swallow the closing
    // line and put the following records out of step.
    m_dKvSignal = ReadNumberLine(in, lineCounter);
    ReadDbTextLine(in, lineCounter, true);
}

void CDB_VenturiCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    WriteBinDouble(out, m_dKvSignal);
}

bool CDB_VenturiCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    double signal = 0;
    if (!ReadVersion(in, 1, 1, version) || !CData::Read(in) || !ReadBinDouble(in, signal))
        return false;
    m_dKvSignal = signal;
    return true;
}
