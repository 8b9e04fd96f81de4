/*
 * Stores and answers queries on three kinds of catalogue records: six control codes of a valve, a
 * property table of additive mixtures, and a curve of close-off pressure over force. Each kind has
 * a text form, whose reader must follow the line order of its writer, and a binary form that
 * begins with a version byte. The binary readers fill local objects and assign the members at the
 * end, so a failed read leaves a record's own values as they were, though the CData part may
 * already be replaced. Queries on missing data answer with fallback values such as 0, -1 or
 * DBL_MAX instead of failing.
 */
#include "catalogue/controlprops.h"

#include "catalogue/bodylines.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <QStringList>
#include <cfloat>
#include <set>

using namespace bodylines;

namespace {
const QString kTab = QStringLiteral("\t");


// Joins the numbers with backslashes, the separator at which the text readers split a line again.
QString JoinNumbers(std::initializer_list<double> values)
{
    QStringList parts;
    for (double v : values)
        parts.append(FormatTextDouble(v, false));
    return parts.join(u'\\');
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_ControlProperties

TV_IMPLEMENT_CLASS(CDB_ControlProperties)

int CDB_ControlProperties::GetValue(int index) const
{
    return index >= 0 && index < kFieldCount ? m_Fields[size_t(index)] : 0;
}

void CDB_ControlProperties::SetValue(int index, int value)
{
    if (index >= 0 && index < kFieldCount)
        m_Fields[size_t(index)] = value;
}

// The two conditions must both hold. With function 1 and code 4 a three-way valve matches whatever
// its second code is; with function 3 and code 1 the valve function is ignored and the second code
// must be 1. A negative function is below 3 and is therefore compared, not treated as a wildcard.
bool CDB_ControlProperties::IsMatching(int function, int code) const
{
    if (function < 3 && function != GetCvFunc())
        return false;
    return code > 3 || code == GetSecondCode();
}

// Proportional and 3-point requests accept the same codes, 1 and 2. On-off accepts code 0, and
// with relaxed also 1 and 2: a valve of code 2 is refused for on-off unless relaxed is set. A
// request outside the enumeration is refused.
bool CDB_ControlProperties::IsCtrlTypeCompatible(int requested, bool relaxed) const
{
    const int code = GetCtrlCode();
    switch (requested) {
    case eCtrlTypeAny:
        return true;
    case eCtrlTypeProportional:
    case eCtrlType3Point:
        return code == 1 || code == 2;
    case eCtrlTypeOnOff:
        return code == 0 || (relaxed && (code == 1 || code == 2));
    default:
        return false;
    }
}

int CDB_ControlProperties::GetCtrlType() const
{
    switch (GetCtrlCode()) {
    case 0:
    case 1:
        return eCtrlTypeOnOff;
    case 2:
        return eCtrlTypeProportional;
    default:
        return eCtrlTypeAny;
    }
}

// Each type other than on-off and 3-point, -1 included, gets the proportional text.
QString CDB_ControlProperties::GetCtrlTypeStr(int ctrlType, bool shortForm)
{
    const char* key = nullptr;
    if (ctrlType == eCtrlTypeOnOff)
        key = shortForm ? "IDS_CVCTRLTYPE_ONOFF" : "IDS_CVCTRLTYPE_ONOFFCTRL";
    else if (ctrlType == eCtrlType3Point)
        key = shortForm ? "IDS_CVCTRLTYPE_3POINT" : "IDS_CVCTRLTYPE_3POINTCTRL";
    else
        key = shortForm ? "IDS_CVCTRLTYPE_PROPORTIONAL" : "IDS_CVCTRLTYPE_PROPORTIONALCTRL";
    return bodylines::TranslatedOrKey(QString::fromLatin1(key));
}

// Functions other than 1 and 2 fall through to the two-way text, so there is a name for every
// value.
QString CDB_ControlProperties::GetCvFuncStr(int function)
{
    if (function == 1)
        return bodylines::TranslatedOrKey(QStringLiteral("IDS_CTRLPROP_3WAY"));
    if (function == 2)
        return bodylines::TranslatedOrKey(QStringLiteral("IDS_CTRLPROP_4WAY"));
    return bodylines::TranslatedOrKey(QStringLiteral("IDS_CTRLPROP_2WAY"));
}

void CDB_ControlProperties::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    for (qint32 v : m_Fields)
        WriteTextInt(out, v, indent + kTab);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

// A body that ends early keeps the present values of the fields it does not reach. The return then
// skips the read of the closing line, since that line has already been consumed.
void CDB_ControlProperties::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    const CDataBase* pDB = GetDB();
    for (qint32& field : m_Fields) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            return;
        // With a database the line may be an expression of its named constants; without one only a
        // leading number can be taken.
        field = pDB ? pDB->EvalConstExpr(line) : LeadingInt(line);
    }
    ReadDbTextLine(in, lineCounter, true); // closing
}

void CDB_ControlProperties::Write(CBinOStream& out) const
{
    out.WriteU8(4);
    CData::Write(out);
    for (qint32 v : m_Fields)
        out.WriteI32(v);
}

// Accepts versions 1 to 4 and fills the fields an older record lacks with the same defaults as a
// new object.
bool CDB_ControlProperties::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > 4 || !CData::Read(in))
        return false;
    // Version 1 holds the first three fields, each later version one more.
    std::array<qint32, kFieldCount> fields{0, 1, 1, 0, -1, 0};
    // Version 1 gives 3 fields and version 4 gives 6, which is kFieldCount; the version check
    // above keeps the index within the array.
    const int count = 2 + version;
    for (int i = 0; i < count; ++i)
        if (!in.ReadI32(fields[size_t(i)]))
            return false;
    m_Fields = fields;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_AdditCharacteristic

TV_IMPLEMENT_CLASS(CDB_AdditCharacteristic)

CDB_AdditCharacteristic::CDB_AdditCharacteristic(CDataBase* pDB, const QString& ID)
    : CData(pDB, ID), m_pTable(std::make_unique<CAdditPropTable>())
{
}

CDB_AdditCharacteristic::~CDB_AdditCharacteristic() = default;

bool CDB_AdditCharacteristic::AddPoint(double concentration, double temperature, const AdditValues& values)
{
    return m_pTable->AddPoint(concentration, temperature, values);
}

// A mixture given at 0 and 100 alone counts as one whose limits do not vary with concentration.
// The comparison is exact, so entries at 0 and 99.9 make the table dependent.
bool CDB_AdditCharacteristic::IsConcentrationDependent() const
{
    double c0 = 0, c1 = 0;
    return !(m_pTable->GetCount() == 2 && m_pTable->GetEntry(0, c0) && m_pTable->GetEntry(1, c1) && c0 == 0.0
             && c1 == 100.0);
}

// A table that does not depend on concentration is looked up at its entry for 0, whatever the
// caller asks. The result stays 0 when the table writes no limit. The limits come from
// BuildTempLimits, so after points are added by hand that must run before this query.
double CDB_AdditCharacteristic::GetFreezingPoint(double concentration) const
{
    if (!IsConcentrationDependent())
        concentration = 0.0;
    double lowest = 0.0;
    m_pTable->GetTempLimits(concentration, &lowest, nullptr);
    return lowest;
}

double CDB_AdditCharacteristic::GetMaxTemp(double concentration) const
{
    if (!IsConcentrationDependent())
        concentration = 0.0;
    double highest = DBL_MAX;
    // Any status but a plain interpolation means that there is no usable upper limit, and the
    // caller gets DBL_MAX, which restricts nothing.
    if (m_pTable->GetTempLimits(concentration, nullptr, &highest) != ADDIT_INTERPOLATED)
        return DBL_MAX;
    return highest;
}

// Not const, because the status is recorded even when the lookup fails. Values go through a local
// array so that the caller's four variables stay untouched on ADDIT_OUTSIDE and ADDIT_NODATA; a
// caller must check the status before using them. Clamped results do fill the outputs.
int CDB_AdditCharacteristic::GetAdditProp(double concentration, double temperature, double& density,
                                          double& kinVisc, double& specifHeat, double& fourth)
{
    AdditValues v{};
    const int status = m_pTable->Interpolate(concentration, temperature, v);
    m_iLastStatus = status;
    if (status == ADDIT_OUTSIDE || status == ADDIT_NODATA)
        return status;
    density = v[0];
    kinVisc = v[1];
    specifHeat = v[2];
    fourth = v[3];
    return status;
}

// Takes the last entry as the largest, which relies on the table keeping its concentrations in
// ascending order. An index without an entry gives 0.
double CDB_AdditCharacteristic::GetMaxConcentration() const
{
    double c = 0.0;
    return m_pTable->GetEntry(m_pTable->GetCount() - 1, c) ? c : 0.0;
}

void CDB_AdditCharacteristic::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + kTab;
    // The set merges the temperatures of all concentrations, sorted and without duplicates, for
    // the header count and the list line. Concentrations with -10, 0 and 0, 20 give three
    // temperatures.
    std::set<double> temperatures;
    for (int i = 0; i < m_pTable->GetCount(); ++i)
        for (const auto& point : m_pTable->GetTempTable(i)->Points())
            temperatures.insert(point.first);
    WriteTextValue(out, QStringLiteral("{"), indent);
    // No limit temperatures: the reader does not keep them.
    WriteTextValue(out, QStringLiteral("%1\\%2\\0").arg(m_pTable->GetCount()).arg(temperatures.size()), inner);
    // An empty table writes no temperature line; the reader then meets the closing brace in its
    // place and finishes with an empty table.
    if (!temperatures.empty()) {
        QStringList parts;
        for (double t : temperatures)
            parts.append(FormatTextDouble(t, false));
        WriteTextValue(out, parts.join(u'\\'), inner);
    }
    for (int i = 0; i < m_pTable->GetCount(); ++i) {
        double c = 0.0;
        m_pTable->GetEntry(i, c);
        bool first = true;
        for (const auto& [t, v] : m_pTable->GetTempTable(i)->Points()) {
            const QString line = JoinNumbers({t, v[0], v[1], v[2], v[3]});
            // The concentration stands only before the first point of its group, making six
            // numbers there and five on the following lines. The reader tells the two apart by
            // that count.
            WriteTextValue(out, first ? FormatTextDouble(c, false) + u'\\' + line : line, inner);
            first = false;
        }
    }
    WriteTextValue(out, QStringLiteral("}"), indent);
}

// Builds a new table and replaces the old one on every way out, so a body that ends early leaves
// an empty table, not the former one. Lines that do not fit are reported and skipped.
void CDB_AdditCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    auto table = std::make_unique<CAdditPropTable>();
    // The limits must be built after the last point is in, since the freezing point and maximum
    // temperature queries read them.
    auto finish = [&] {
        table->BuildTempLimits();
        m_pTable = std::move(table);
    };
    ReadDbTextLine(in, lineCounter, true); // opening
    const QString header = ReadDbTextLine(in, lineCounter, true);
    if (header.isNull() || header.startsWith(u'}'))
        return finish();
    int count = 3;
    const QStringList head = SplitAtBackslash(header, count);
    const bool withLimit = LeadingInt(head[2]) != 0;
    const QString temperatures = ReadDbTextLine(in, lineCounter, true); // not kept
    if (temperatures.isNull() || temperatures.startsWith(u'}'))
        return finish();

    bool haveConcentration = false;
    double concentration = 0.0;
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            break;
        std::vector<double> v;
        const int parts = ReadDoubleArray(v, line);
        size_t k = 0;
        // More than five numbers open a new concentration. Without a limit column,
        // 20\-10\1030\4\3.7\0.4 sets concentration 20 and k to 1, so temperature -10 and four
        // values follow. With the column, the number after the concentration is skipped by k = 2.
        // A line of five keeps k at 0 and belongs to the concentration read before it.
        if (parts > 5) {
            concentration = v[0];
            haveConcentration = true;
            k = withLimit ? 2 : 1;
        }
        // Refuses points that come before any concentration and lines too short for the chosen
        // offset: with a limit column a concentration line needs seven numbers, so six are not
        // enough.
        if (parts < 5 || !haveConcentration || v.size() < k + 5) {
            in.Report().Add(lineCounter, QStringLiteral("additive data line \"%1\" of %2 is not used").arg(line, GetID()));
            continue;
        }
        table->AddPoint(concentration, v[k], {v[k + 1], v[k + 2], v[k + 3], v[k + 4]});
    }
    finish();
}

void CDB_AdditCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    m_pTable->Write(out);
}

bool CDB_AdditCharacteristic::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    auto table = std::make_unique<CAdditPropTable>();
    if (!table->Read(in))
        return false;
    // The limits are not taken from the record by a separate step here; they are rebuilt from the
    // points before the table is put in place.
    table->BuildTempLimits();
    m_pTable = std::move(table);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_CloseOffChar

TV_IMPLEMENT_CLASS(CDB_CloseOffChar)

CDB_CloseOffChar::CDB_CloseOffChar(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

CDB_CloseOffChar::~CDB_CloseOffChar() = default;

bool CDB_CloseOffChar::AddPoint(double force, double dp)
{
    if (!m_pCurve)
        m_pCurve = std::make_unique<CCurveSpline>(1);
    return m_pCurve->AddPoint(force, &dp, false);
}

// With a single force there is no range to interpolate over, so the largest pressure tabulated
// there is returned for any force.
double CDB_CloseOffChar::GetCloseOffDp(double force) const
{
    if (!m_pCurve || m_pCurve->GetCount() == 0)
        return -1.0;
    if (m_pCurve->GetMinX() != m_pCurve->GetMaxX())
        return m_pCurve->GetY(force, 0);
    return m_pCurve->GetMaxY(0);
}

// Searches the curve backwards, from pressure to force. A pressure above the curve's maximum
// cannot be reached and gives -1. On a rising curve from (100, 2) to (200, 5), a pressure of 6
// gives -1 and a pressure of 1 gives 100, the smallest tabulated force.
double CDB_CloseOffChar::GetForceForDp(double dp) const
{
    if (!m_pCurve || m_pCurve->GetCount() == 0)
        return -1.0;
    if (dp > m_pCurve->GetMaxY(0))
        return -1.0;
    double x = 0.0;
    if (m_pCurve->GetX(dp, 0, &x))
        return x;
    const int last = m_pCurve->GetCount() - 1;
    // Reached when GetX finds no force. Below the smallest pressure of a rising curve the least
    // force is enough; the other cases, such as a falling curve, take the largest force.
    if (dp < m_pCurve->GetMinY(0) && m_pCurve->GetPointY(last, 0) > m_pCurve->GetPointY(0, 0))
        return m_pCurve->GetMinX();
    return m_pCurve->GetMaxX();
}

void CDB_CloseOffChar::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + kTab;
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextInt(out, m_iFirst, inner);
    WriteTextInt(out, m_iSecond, inner);
    if (m_pCurve)
        for (int i = 0; i < m_pCurve->GetCount(); ++i)
            WriteTextValue(out, JoinNumbers({m_pCurve->GetPointX(i), m_pCurve->GetPointY(i, 0)}), inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

// The two integers come first, then one line per point. If the body ends within the integers, the
// present curve stays; after them the curve is replaced, even by an empty one.
void CDB_CloseOffChar::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    for (qint32* field : {&m_iFirst, &m_iSecond}) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            return;
        *field = ReadValueNumber(this, line, false);
    }
    auto curve = std::make_unique<CCurveSpline>(1);
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            break;
        std::vector<double> v;
        if (ReadDoubleArray(v, line) < 2 || v.size() < 2) {
            in.Report().Add(lineCounter, QStringLiteral("close-off point \"%1\" of %2 is not used").arg(line, GetID()));
            continue;
        }
        curve->AddPoint(v[0], &v[1], false);
    }
    m_pCurve = std::move(curve);
}

void CDB_CloseOffChar::Write(CBinOStream& out) const
{
    out.WriteU8(2);
    CData::Write(out);
    out.WriteI32(m_iFirst);
    // The count must precede the points because the reader passes it to ReadPoints. Without a
    // curve it is 0 and no points follow.
    out.WriteI32(m_pCurve ? m_pCurve->GetCount() : 0);
    if (m_pCurve)
        m_pCurve->WritePoints(out, true);
    out.WriteI32(m_iSecond);
}

bool CDB_CloseOffChar::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || (version != 1 && version != 2) || !CData::Read(in))
        return false;
    qint32 first = 0, count = 0;
    if (!in.ReadI32(first) || !in.ReadI32(count))
        return false;
    auto curve = std::make_unique<CCurveSpline>(1);
    if (!curve->ReadPoints(in, count))
        return false;
    // Version 1 records end before the second integer; the object then keeps the one it has.
    qint32 second = m_iSecond;
    if (version >= 2 && !in.ReadI32(second))
        return false;
    m_iFirst = first;
    m_iSecond = second;
    m_pCurve = std::move(curve);
    return true;
}
