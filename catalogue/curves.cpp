/*
 * Keeps tabulated curves and moves them between memory, the text catalogue and the binary one. The
 * general curve owns its spline and supplies protected block and record routines; the derived
 * working curve nests these in its own body and adds two limit pairs and a name key. In both
 * formats the reader takes the parts in exactly the order the writer puts them out, so a change to
 * one side has to be made to the other as well. Text reading reports bad input and carries on past
 * it, whereas binary reading answers false.
 */
#include "catalogue/curves.h"

#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/xmltab.h"

#include <algorithm>
#include <cfloat>

using namespace bodylines;

namespace {
// True only for a curve object with at least one point, since a spline can exist and still be
// empty.
bool HasPoints(const CCurveSpline* p) { return p && p->GetCount() > 0; }
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_Curve

TV_IMPLEMENT_CLASS(CDB_Curve)

CDB_Curve::CDB_Curve(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

CDB_Curve::~CDB_Curve() = default;

double CDB_Curve::GetValue(double x, int column) const
{
    // Has to come before the clamp, which needs the bounds of a curve that has points.
    if (!HasPoints(m_pCurve.get()))
        return DBL_MIN;
    // Nothing is extrapolated: on a curve from 0 to 10, an x of 12 gives the value at 10.
    x = std::clamp(x, m_pCurve->GetMinX(), m_pCurve->GetMaxX());
    return m_pCurve->GetY(x, column);
}

// Mirrors the limits ReadCurveRecord checks; the two must change together, or the writer would
// produce records the reader refuses.
bool CDB_Curve::IsStorable() const
{
    return m_pCurve && m_pCurve->GetCount() >= 2 && m_pCurve->GetColumnCount() >= 1
        && m_pCurve->GetColumnCount() <= kMaxColumns;
}

// The general curve has no keys of its own, so it takes no line; derived curves override this.
bool CDB_Curve::SetKeyValue(const QString&) { return false; }

// Rebuilds the spline point by point, so source and target never share one. A target of another
// type is left alone, and a source without points leaves the target without a curve.
void CDB_Curve::Copy(CData* pTarget) const
{
    auto* pCurve = dynamic_cast<CDB_Curve*>(pTarget);
    // Copying onto itself must stop here, because the reset below would destroy the source points.
    if (!pCurve || pCurve == this)
        return;
    pCurve->m_pCurve.reset();
    if (!m_pCurve || m_pCurve->GetColumnCount() < 1 || m_pCurve->GetCount() < 1)
        return;
    const int N = m_pCurve->GetColumnCount();
    auto copy = std::make_unique<CCurveSpline>(N);
    std::vector<double> values(static_cast<size_t>(N));
    for (int i = 0; i < m_pCurve->GetCount(); ++i) {
        for (int c = 0; c < N; ++c)
            values[size_t(c)] = m_pCurve->GetPointY(i, c);
        copy->AddPoint(m_pCurve->GetPointX(i), values.data(), false);
    }
    pCurve->m_pCurve = std::move(copy);
}

void CDB_Curve::WriteCurveBlock(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    // Without a curve the count is written as 1, a number the reader accepts.
    const int N = m_pCurve ? m_pCurve->GetColumnCount() : 1;
    WriteTextInt(out, N, inner);
    WritePointLines(out, m_pCurve.get(), N, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

// Expects the opening brace as the next line; with anything else the present curve stays as it
// was.
void CDB_Curve::ReadCurveBlock(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (!first.startsWith(u'{'))
        return;
    int N = 1;
    if (!ReadDbTextInt(in, N, lineCounter))
        N = 1;
    m_pCurve.reset();
    if (N < 1 || N > kMaxColumns) {
        in.Report().Add(lineCounter,
                        QStringLiteral("curve %1 with %2 columns (1 to %3 allowed) is refused").arg(GetID()).arg(N).arg(kMaxColumns),
                        EReadSeverity::Error);
        // Reading over the rest of the block leaves the stream behind it, where a derived body
        // continues with its own lines.
        SkipToClosingLine(in, lineCounter);
        return;
    }
    m_pCurve = std::make_unique<CCurveSpline>(N);
    std::vector<double> v;
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        // A null line means the input ended before the closing brace; the points read so far are
        // kept.
        if (line.isNull() || line.startsWith(u'}'))
            return;
        if (!ParseNumbers(line, N + 1, true, v)) {
            // The body ends at a malformed point; the rest of it is read over so the next
            // object starts in step.
            in.Report().Add(lineCounter, QStringLiteral("curve %1 point \"%2\" is not %3 numbers; the rest of the curve is dropped")
                                             .arg(GetID(), line)
                                             .arg(N + 1));
            SkipToClosingLine(in, lineCounter);
            return;
        }
        // The first number is x and the rest are the columns: with N = 2, the line's three numbers
        // give x = v[0] and the values v[1] and v[2].
        m_pCurve->AddPoint(v[0], v.data() + 1, false);
    }
}

void CDB_Curve::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteCurveBlock(out, indent);
}

void CDB_Curve::ReadText(CBinIStream& in, int& lineCounter) { ReadCurveBlock(in, lineCounter); }

void CDB_Curve::WriteCurveRecord(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    if (!IsStorable()) {
        qWarning("Curve %s has %d points in %d columns; a stored curve needs at least 2 points in 1 to %d columns, "
                 "so it is not written",
                 qPrintable(GetID()), m_pCurve ? m_pCurve->GetCount() : 0, m_pCurve ? m_pCurve->GetColumnCount() : 0,
                 kMaxColumns);
        // Failing the stream tells the caller that the output is unusable. The zeros stand where
        // point and column counts belong, and ReadCurveRecord refuses such a record.
        out.SetFail();
        out.WriteI32(0);
        out.WriteI32(0);
        return;
    }
    out.WriteI32(m_pCurve->GetCount());
    out.WriteI32(m_pCurve->GetColumnCount());
    m_pCurve->WritePoints(out, false);
}

bool CDB_Curve::ReadCurveRecord(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 1, version) || !CData::Read(in))
        return false;
    // From here on a failure leaves the object without a curve, not with the old one; the new
    // spline is taken over only when all its points were read.
    m_pCurve.reset();
    qint32 count = 0, N = 0;
    if (!in.ReadI32(count) || !in.ReadI32(N) || count < 2 || N < 1 || N > kMaxColumns)
        return false;
    auto curve = std::make_unique<CCurveSpline>(N);
    if (!curve->ReadPoints(in, count))
        return false;
    m_pCurve = std::move(curve);
    return true;
}

void CDB_Curve::Write(CBinOStream& out) const { WriteCurveRecord(out); }

bool CDB_Curve::Read(CBinIStream& in) { return ReadCurveRecord(in); }

// ---------------------------------------------------------------------------------------------
// CDB_DromelCurve

TV_IMPLEMENT_CLASS(CDB_DromelCurve)

CDB_DromelCurve::CDB_DromelCurve(CDataBase* pDB, const QString& ID) : CDB_Curve(pDB, ID) {}

// Looks the key up on each call, so a changed text table takes effect at once. Only a null result
// falls back to the key.
QString CDB_DromelCurve::GetCurveName() const
{
    const QString translated = GetIdsTab().GetText(m_CurveName);
    if (translated.isNull())
        return m_CurveName;
    m_CachedName = translated;
    return m_CachedName;
}

void CDB_DromelCurve::Copy(CData* pTarget) const
{
    auto* pDromel = dynamic_cast<CDB_DromelCurve*>(pTarget);
    if (!pDromel || pDromel == this)
        return;
    CDB_Curve::Copy(pDromel);
    pDromel->m_dqNmin = m_dqNmin;
    pDromel->m_dqNmax = m_dqNmax;
    pDromel->m_dPmin = m_dPmin;
    pDromel->m_dPmax = m_dPmax;
    pDromel->m_CurveName = m_CurveName;
    pDromel->m_CachedName.clear();
}

// Answers false for a line that is not one of its three keys. Bad values throw instead, so callers
// must be ready for both.
bool CDB_DromelCurve::SetKeyValue(const QString& text)
{
    const CKeyLine key(text, StaticClassName(), true);
    if (!key.Named())
        return false;
    const QString& value = key.Value();
    if (key.Is("::qNminqNmax=")) {
        NumberPairKey(value, m_dqNmin, m_dqNmax, "qNminqNmax");
        return true;
    }
    if (key.Is("::PminPmax=")) {
        NumberPairKey(value, m_dPmin, m_dPmax, "PminPmax");
        return true;
    }
    if (key.Is("::CurveName=")) {
        QString name = value;
        // Strips at most one quote from each end. A lone quote character therefore becomes empty
        // and is refused, and the old name stays.
        if (name.startsWith(u'"'))
            name.remove(0, 1);
        if (name.endsWith(u'"'))
            name.chop(1);
        if (name.isEmpty())
            throw std::invalid_argument("CurveName is empty");
        m_CurveName = name;
        m_CachedName.clear();
        return true;
    }
    return false;
}

void CDB_DromelCurve::WriteText(CBinOStream& out, const QString& indent) const
{
    const QString inner = indent + u'\t';
    // Calls the CData level directly, since CDB_Curve::WriteText would put the curve block outside
    // this body's braces.
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteCurveBlock(out, inner);
    WriteTextValue(out, Num(m_dqNmin) + u'\\' + Num(m_dqNmax), inner);
    WriteTextValue(out, Num(m_dPmin) + u'\\' + Num(m_dPmax), inner);
    // Quoted, so the reader keeps the name's spaces.
    WriteTextValue(out, m_CurveName, inner, true);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

// Takes two forms: a full body with a nested curve block and three lines known only by position,
// or an inheriting one that names a base and lists the keys that differ.
void CDB_DromelCurve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (first.isNull())
        return;
    QString baseID;
    if (first.size() == 1) {
        ReadCurveBlock(in, lineCounter);
        // The order must match the lines WriteText puts after the curve block, because the key
        // comes from the position alone.
        static const char* const kKeys[] = {"::qNminqNmax=", "::PminPmax=", "::CurveName="};
        for (const char* key : kKeys) {
            const QString line = ReadDbTextLine(in, lineCounter, true);
            ApplyKeyLine([this](const QString& l) { return SetKeyValue(l); }, PositionalLine(key, line), in, lineCounter);
        }
        ReadDbTextLine(in, lineCounter, true);
    } else if (ParseInherited(first, baseID)) {
        // The base is copied first so that the key lines below override its values; after them the
        // copy would wipe them out.
        if (CData* pBase = FindInheritedBase(this, baseID, in, lineCounter))
            pBase->Copy(this);
        QStringList keys;
        ReadDbTextBlock(in, lineCounter, keys, 20);
        for (const QString& key : keys)
            ApplyKeyLine([this](const QString& l) { return SetKeyValue(l); }, key, in, lineCounter);
        ReadDbTextLine(in, lineCounter, true);
    } else {
        in.Report().Add(lineCounter,
                        QStringLiteral("body of %1 begins with \"%2\", neither \"{\" nor Inherited").arg(GetID(), first));
    }
}

void CDB_DromelCurve::Write(CBinOStream& out) const
{
    // This version byte belongs to the outer record; the nested curve record follows with a
    // version of its own.
    out.WriteU8(2);
    WriteCurveRecord(out);
    WriteBinDouble(out, m_dqNmin);
    WriteBinDouble(out, m_dqNmax);
    WriteBinDouble(out, m_dPmin);
    WriteBinDouble(out, m_dPmax);
    // The text key, so that the compiled catalogue can still be shown in every language.
    WriteBinString(out, m_CurveName);
}

bool CDB_DromelCurve::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadVersion(in, 1, 2, version) || !ReadCurveRecord(in))
        return false;
    double v[4] = {0, 0, 0, 0};
    for (double& d : v)
        ReadBinDouble(in, d);
    QString name;
    // Version 1 records end after the four numbers, so their name key becomes empty.
    if (version >= 2 && !ReadBinWString(in, name))
        return false;
    // The four number reads are not checked singly; this test covers them before any limit or the
    // name is assigned.
    if (in.Fail())
        return false;
    m_dqNmin = v[0];
    m_dqNmax = v[1];
    m_dPmin = v[2];
    m_dPmax = v[3];
    m_CurveName = std::move(name);
    m_CachedName.clear();
    return true;
}
