/*
 * Stores and restores the catalogue's circuit schemes and the objects around them: scheme
 * categories, integer pairs, nominal temperatures and singularity curves. Each class has a text
 * form and a versioned binary form, and each reader must take the fields in exactly the order its
 * writer puts them. The binary readers collect their values in locals and assign them only when
 * everything was read, while the text readers fill the members line by line. A scheme holds its
 * category and its pairs as IDs, which are looked up in the database on demand; the category found
 * is then kept for later calls.
 */
#include "catalogue/circuitscheme.h"

#include "catalogue/bodylines.h"


#include "core/anchorpt.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

TV_IMPLEMENT_CLASS(CDB_RadNomCond)
TV_IMPLEMENT_CLASS(CDB_CircSchemeCateg)
TV_IMPLEMENT_CLASS(CDB_MultiPair)
TV_IMPLEMENT_CLASS(CDB_CircuitScheme)
TV_IMPLEMENT_CLASS(CDB_Singularity)

namespace {
// Clears the top bit of an anchor code, so that points compare equal by function whether or not
// that bit is set: 0x8003 and 0x0003 both give 3.
constexpr quint16 kFunctionMask = 0x7FFF;
// More y columns than a source line of 1,023 characters can give are no singularity's.
constexpr qint32 kMaxSingularityColumns = kMaxDbTextLine;

// The anchor function names in the order of their codes, for writing the sources back.
const std::array<const char*, CAnchorPt::eFuncLast> kAnchorNames = {"NU",   "BV_P", "BV_Byp", "BV_S", "CV_P",
                                                                     "DpC",  "PICV", "PUMP",   "SV",   "DPCBCV"};


// With a database the line may name one of its constants. Without one only a leading integer
// counts, so a name reads as 0.
int ReadConst(const CData& obj, CBinIStream& in, int& lineCounter)
{
    if (obj.GetDB())
        return obj.GetDB()->ReadConstExpr(in, lineCounter);
    return LeadingInt(ReadDbTextLine(in, lineCounter, true));
}

// An ID line of a body: an empty reference is written as "NO_ID", since a line cannot be empty.
QString IDLine(const IDPTR& ref) { return ref.ID.isEmpty() ? QStringLiteral("NO_ID") : ref.ID; }

// A reference that is set and not "NO_ID" must name an object of the class.
bool CheckRef(const CData& owner, const IDPTR& ref, const char* className)
{
    return bodylines::NamesClassOrNone(owner.GetDB(), ref.ID, className);
}

bool ReadVersion(CBinIStream& in, quint8 low, quint8 high)
{
    quint8 version = 0;
    return in.ReadU8(version) && version >= low && version <= high;
}

// The count is held against the bytes left before anything is allocated for it: with 80 bytes
// remaining and entries of 8 bytes, a count above 10 is refused. A damaged record therefore cannot
// ask for a huge vector.
bool ReadCount(CBinIStream& in, qint32& count, qsizetype minEntry)
{
    return in.ReadI32(count) && count >= 0 && qsizetype(count) <= in.Remaining() / minEntry;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_RadNomCond

QString CDB_RadNomCond::GetNomCondStr() const
{
    // The temperatures are kept in SI and converted to the user's unit only here, so the string
    // changes with the unit setting and is meant for display.
    QStringList parts;
    for (double t : m_dNomTemp)
        parts.append(FormatDouble(ConvertSIToUser(PHYS_TEMP, t), 1, 0, false));
    return parts.join(u'/');
}

void CDB_RadNomCond::CopyValues(CDB_RadNomCond* pTarget) const
{
    if (!pTarget)
        return;
    // Only the temperatures are copied; the target keeps its own ID and m_bFlag. Its database, if
    // it has one, is then told of the change.
    std::copy(std::begin(m_dNomTemp), std::end(m_dNomTemp), std::begin(pTarget->m_dNomTemp));
    if (pTarget->GetDB())
        pTarget->GetDB()->Modified();
}

void CDB_RadNomCond::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    for (double t : m_dNomTemp)
        WriteTextDouble(out, t, indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_RadNomCond::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    for (double t : m_dNomTemp)
        WriteBinDouble(out, t);
    out.WriteU8(m_bFlag);
}

bool CDB_RadNomCond::Read(CBinIStream& in)
{
    if (!ReadVersion(in, 1, 1) || !CData::Read(in))
        return false;
    // Reading into a separate struct keeps the old temperatures and flag when the record ends
    // early. The assignment below replaces just that base part of the object.
    RadNomCond_struct v;
    for (double& t : v.m_dNomTemp)
        if (!ReadBinDouble(in, t))
            return false;
    if (!in.ReadU8(v.m_bFlag))
        return false;
    static_cast<RadNomCond_struct&>(*this) = v;
    return true;
}

void CDB_RadNomCond::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    for (double& t : m_dNomTemp)
        t = LeadingNumber(ReadDbTextLine(in, lineCounter, true));
    // The text body has no line for the flag, so an object read from text gets 1 whatever it held
    // when written. The binary record does carry the flag.
    m_bFlag = 1;
    ReadDbTextLine(in, lineCounter, true); // closing
}

// ---------------------------------------------------------------------------------------------
// CDB_CircSchemeCateg

void CDB_CircSchemeCateg::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextInt(out, m_iOrder, inner);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, m_Descr, inner, true);
    // Codes are written as plain integers. A constant's name used in the source text is not
    // restored, only its value.
    for (qint32 code : m_iCode)
        WriteTextInt(out, code, inner);
    WriteTextInt(out, m_bFlag ? 1 : 0, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_CircSchemeCateg::Write(CBinOStream& out) const
{
    out.WriteU8(3);
    CData::Write(out);
    out.WriteI32(m_iOrder);
    // The binary order differs from the text order: here the codes come before the two strings, in
    // the text body after them. Read and ReadText each follow their own writer.
    for (qint32 code : m_iCode)
        out.WriteI32(code);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Descr);
    out.WriteU8(m_bFlag ? 1 : 0);
}

bool CDB_CircSchemeCateg::Read(CBinIStream& in)
{
    if (!ReadVersion(in, 3, 3) || !CData::Read(in))
        return false;
    qint32 order = 0;
    qint32 code[4] = {};
    QString name, descr;
    quint8 flag = 0;
    in.ReadI32(order);
    for (qint32& c : code)
        in.ReadI32(c);
    // The integer reads above are not tested one by one; Good() covers them all before the strings
    // are read.
    if (!in.Good() || !ReadBinCString(in, name) || !ReadBinCString(in, descr) || !in.ReadU8(flag))
        return false;
    m_iOrder = order;
    std::copy(std::begin(code), std::end(code), std::begin(m_iCode));
    m_Name = std::move(name);
    m_Descr = std::move(descr);
    m_bFlag = flag != 0;
    return true;
}

void CDB_CircSchemeCateg::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    m_iOrder = LeadingInt(ReadDbTextLine(in, lineCounter, true));
    m_Name = ReadQuotedLine(in, lineCounter);
    m_Descr = ReadQuotedLine(in, lineCounter);
    // Each code line may hold a named constant, which is why these lines go through ReadConst and
    // the order line above does not.
    for (qint32& code : m_iCode)
        code = ReadConst(*this, in, lineCounter);
    m_bFlag = LeadingNumber(ReadDbTextLine(in, lineCounter, true)) != 0;
    ReadDbTextLine(in, lineCounter, true); // closing
}

// ---------------------------------------------------------------------------------------------
// CDB_MultiPair

bool CDB_MultiPair::GetPair(int index, Pair& pair) const
{
    // Outside the range the caller's pair stays as it was, which lets GetMultiPairItem preset its
    // own default.
    if (index < 0 || index >= GetCount())
        return false;
    pair = m_Pairs[size_t(index)];
    return true;
}

void CDB_MultiPair::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextInt(out, GetCount(), inner);
    for (const Pair& p : m_Pairs)
        WriteTextValue(out, QStringLiteral("%1\\%2").arg(p.first).arg(p.second), inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_MultiPair::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    out.WriteI32(GetCount());
    for (const Pair& p : m_Pairs) {
        out.WriteI32(p.first);
        out.WriteI32(p.second);
    }
}

bool CDB_MultiPair::Read(CBinIStream& in)
{
    if (!ReadVersion(in, 1, 1) || !CData::Read(in))
        return false;
    qint32 count = 0;
    // Each pair takes two 32-bit integers, hence 8 bytes per entry.
    if (!ReadCount(in, count, 8))
        return false;
    std::vector<Pair> pairs(static_cast<size_t>(count));
    for (Pair& p : pairs) {
        in.ReadI32(p.first);
        in.ReadI32(p.second);
    }
    if (!in.Good())
        return false;
    m_Pairs = std::move(pairs);
    return true;
}

void CDB_MultiPair::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    m_Pairs.clear();
    // The count decides how many pair lines are taken, so it has to match them: the line after the
    // last pair is read as the closing one. The vector grows line by line, and a count that is too
    // large stops at the end of the input. Zero or a negative count leaves no pairs.
    const int count = LeadingInt(ReadDbTextLine(in, lineCounter, true));
    for (int i = 0; i < count; ++i) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull())
            break;
        // A missing second value reads as 0. Each value is read where it lies: a number ends
        // before the '\\' after it.
        const qsizetype sep = line.indexOf(u'\\');
        // "3\7" gives the pair (3, 7), and "3" alone gives (3, 0).
        m_Pairs.emplace_back(LeadingInt(line), sep < 0 ? 0 : LeadingInt(QStringView(line).mid(sep + 1)));
    }
    ReadDbTextLine(in, lineCounter, true); // closing
}

// ---------------------------------------------------------------------------------------------
// CDB_CircuitScheme

IDPTR CDB_CircuitScheme::GetSchemeCategIDPtr() const
{
    // Resolved once: the network asks for the category at every sizing step.
    if (!m_SchemeCateg.MP && !m_SchemeCateg.ID.isEmpty() && m_SchemeCateg.DB)
        m_SchemeCateg = FollowRef(m_SchemeCateg.ID, m_SchemeCateg.DB);
    // Once the pointer is set it is returned without another lookup. While it is null, the result
    // of a fresh lookup is returned instead.
    return m_SchemeCateg.MP ? m_SchemeCateg : FollowRef(m_SchemeCateg.ID, m_SchemeCateg.DB);
}

CDB_CircSchemeCateg* CDB_CircuitScheme::GetSchemeCateg() const
{
    if (!m_SchemeCateg.MP) {
        // Resolves the reference, and keeps it when the category is found.
        const IDPTR ref = GetSchemeCategIDPtr();
        // The pointer is still null when the lookup found nothing to keep. The returned reference
        // is then tested directly, and the cached cast below is left untouched.
        if (!m_SchemeCateg.MP)
            return dynamic_cast<CDB_CircSchemeCateg*>(ref.MP);
    }
    // The class test of the resolved category is kept with it: the network asks at every step.
    if (m_pCategTested != m_SchemeCateg.MP) {
        // m_pCategTested remembers which object the cast was made for. An object of the wrong
        // class thus leaves m_pCateg null without the cast being repeated, and a change of the
        // pointer triggers a new one.
        m_pCategTested = m_SchemeCateg.MP;
        m_pCateg = dynamic_cast<CDB_CircSchemeCateg*>(m_SchemeCateg.MP);
    }
    return m_pCateg;
}

QString CDB_CircuitScheme::GetSchCategName() const
{
    const CDB_CircSchemeCateg* p = GetSchemeCateg();
    return p ? bodylines::TranslatedOrKey(p->GetName()) : QString();
}

QString CDB_CircuitScheme::GetSchCategDescr() const
{
    const CDB_CircSchemeCateg* p = GetSchemeCateg();
    return p ? bodylines::TranslatedOrKey(p->GetDescr()) : QString();
}

QString CDB_CircuitScheme::GetName() const { return m_Name.isEmpty() ? m_Name : bodylines::TranslatedOrKey(m_Name); }

// Unlike the category, the pairs are looked up again on each call, and no result is kept.
IDPTR CDB_CircuitScheme::GetMultiPairIDPtr() const { return FollowRef(m_MultiPair.ID, m_MultiPair.DB); }

CDB_MultiPair::Pair CDB_CircuitScheme::GetMultiPairItem(int index) const
{
    // The preset (0, 0) is what the caller gets when the reference is empty, names an object of
    // another class, or the index is out of range.
    CDB_MultiPair::Pair pair(0, 0);
    if (const auto* p = dynamic_cast<const CDB_MultiPair*>(GetMultiPairIDPtr().MP))
        p->GetPair(index, pair);
    return pair;
}

int CDB_CircuitScheme::GetAnchorPt(int index) const
{
    // The 0 returned for a bad index is also the code of the function "NU", so callers have to
    // stay below GetAnchorPtCount() to tell the two apart.
    if (index < 0 || index >= GetAnchorPtCount())
        return 0;
    return m_AnchorPts[size_t(index)] & kFunctionMask;
}

bool CDB_CircuitScheme::IsAnchorPtExist(int function) const
{
    // Optional points count as existing too, since the mask drops their mark before the
    // comparison.
    return std::any_of(m_AnchorPts.begin(), m_AnchorPts.end(),
                       [&](quint16 code) { return (code & kFunctionMask) == function; });
}

bool CDB_CircuitScheme::IsAnchorPtOptional(int function) const
{
    // If a function occurs more than once, its first entry decides whether it is optional.
    const auto it = std::find_if(m_AnchorPts.begin(), m_AnchorPts.end(),
                                 [&](quint16 code) { return (code & kFunctionMask) == function; });
    return it != m_AnchorPts.end() && (*it & CAnchorPt::kOptional) != 0;
}

// The key is the masked code, so an optional and a required point of one function share one value,
// and a second call overwrites the first. These values live in memory only; neither Write nor
// WriteText stores them.
void CDB_CircuitScheme::SetAnchorPtData(quint16 code, int value) { m_AnchorPtData[code & kFunctionMask] = value; }

int CDB_CircuitScheme::GetAnchorPtData(quint16 code) const
{
    const auto it = m_AnchorPtData.find(code & kFunctionMask);
    return it == m_AnchorPtData.end() ? kNoAnchorData : it->second;
}

bool CDB_CircuitScheme::CrossCheck()
{
    // Both IDs are looked up in the scheme's own database, so the objects they name have to be
    // there before this is called. The pairs are not checked once the category has failed.
    return CheckRef(*this, m_SchemeCateg, "CDB_CircSchemeCateg") && CheckRef(*this, m_MultiPair, "CDB_MultiPair");
}

void CDB_CircuitScheme::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextValue(out, IDLine(m_SchemeCateg), inner);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, m_Descr, inner, true);
    for (qint32 code : m_iCodeA)
        WriteTextInt(out, code, inner);
    WriteTextValue(out, IDLine(m_MultiPair), inner);
    for (qint32 code : m_iCodeB)
        WriteTextInt(out, code, inner);
    // Points become names joined by ';', with '*' before an optional one: function 0 followed by
    // an optional function 2 gives "NU;*BV_Byp". A code beyond the name table has no text form and
    // is left out here, while the binary record keeps it.
    QStringList anchors;
    for (quint16 code : m_AnchorPts) {
        const quint16 function = code & kFunctionMask;
        if (function < kAnchorNames.size())
            anchors.append(((code & CAnchorPt::kOptional) ? QStringLiteral("*") : QString()) +
                           QLatin1String(kAnchorNames[function]));
    }
    // A lone separator stands for no anchor point: the line may not be empty.
    WriteTextValue(out, anchors.isEmpty() ? QStringLiteral(";") : anchors.join(u';'), inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_CircuitScheme::Write(CBinOStream& out) const
{
    out.WriteU8(7);
    CData::Write(out);
    // References are stored by ID alone. Pointers are never written, so the reader has to supply
    // the database in which the ID is looked up again.
    WriteBinString(out, m_SchemeCateg.ID);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Descr);
    for (qint32 code : m_iCodeA)
        out.WriteI32(code);
    WriteBinString(out, m_MultiPair.ID);
    for (qint32 code : m_iCodeB)
        out.WriteI32(code);
    out.WriteI32(GetAnchorPtCount());
    // Each 16-bit code takes a full 32-bit field, which is why Read counts 4 bytes per anchor
    // point.
    for (quint16 code : m_AnchorPts)
        out.WriteI32(code);
}

bool CDB_CircuitScheme::Read(CBinIStream& in)
{
    // Versions 1 to 6 were written with the layout of version 7.
    if (!ReadVersion(in, 1, 7) || !CData::Read(in))
        return false;
    IDPTR categ, pairs;
    QString name, descr;
    qint32 a[4] = {}, b[5] = {};
    if (!IDPTR::ReadBin(in, categ, GetDB()) || !ReadBinCString(in, name) || !ReadBinCString(in, descr))
        return false;
    for (qint32& v : a)
        in.ReadI32(v);
    if (!in.Good() || !IDPTR::ReadBin(in, pairs, GetDB()))
        return false;
    for (qint32& v : b)
        in.ReadI32(v);
    qint32 count = 0;
    if (!in.Good() || !ReadCount(in, count, 4))
        return false;
    std::vector<quint16> anchors(static_cast<size_t>(count));
    for (quint16& code : anchors) {
        quint32 v = 0;
        in.ReadU32(v);
        // Only the low 16 bits of the stored field form the code: 0x00018002 becomes 0x8002.
        code = quint16(v & 0xFFFF);
    }
    if (!in.Good())
        return false;
    // Nothing above has touched the scheme's own members, so a record that fails part way leaves
    // them as they were.
    m_SchemeCateg = categ;
    m_Name = std::move(name);
    m_Descr = std::move(descr);
    std::copy(std::begin(a), std::end(a), std::begin(m_iCodeA));
    m_MultiPair = pairs;
    std::copy(std::begin(b), std::end(b), std::begin(m_iCodeB));
    m_AnchorPts = std::move(anchors);
    return true;
}

void CDB_CircuitScheme::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    // The reference is emptied before it gets its new ID, because GetSchemeCategIDPtr does no
    // lookup while a pointer is set and would go on returning the former category.
    m_SchemeCateg.Clear();
    m_SchemeCateg.ID = CutID(ReadDbTextLine(in, lineCounter, true));
    m_SchemeCateg.DB = GetDB();
    m_Name = ReadQuotedLine(in, lineCounter);
    m_Descr = ReadQuotedLine(in, lineCounter);
    for (qint32& code : m_iCodeA)
        code = ReadConst(*this, in, lineCounter);
    m_MultiPair.Clear();
    m_MultiPair.ID = CutID(ReadDbTextLine(in, lineCounter, true));
    m_MultiPair.DB = GetDB();
    for (qint32& code : m_iCodeB)
        code = ReadConst(*this, in, lineCounter);
    m_AnchorPts.clear();
    const QString anchors = ReadDbTextLine(in, lineCounter, true);
    // A body that ends without its anchor line must not take the next object's lines.
    if (anchors.isNull() || anchors.startsWith(u'}'))
        return;
    // The tokens between ';' or ',' (empty ones too), as a split at either gives them.
    for (qsizetype from = 0;;) {
        // For "NU;CV_P" the first token covers positions 0 to 1 and the next starts at 3, after
        // the separator; it ends at the size of the line, which stops the loop. A lone ';' gives
        // two empty tokens.
        qsizetype to = from;
        while (to < anchors.size() && anchors[to] != u';' && anchors[to] != u',')
            ++to;
        const quint16 code = CAnchorPt::ParseFunction(anchors.mid(from, to - from));
        // A token whose code has low 12 bits outside the known functions adds no point, and the
        // rest of the line is still read.
        if ((code & 0x0FFF) < CAnchorPt::eFuncLast)
            m_AnchorPts.push_back(code);
        if (to == anchors.size())
            break;
        from = to + 1;
    }
    // Reached only when an anchor line was present; in the early return above, the closing line
    // has already been consumed or the input has ended.
    ReadDbTextLine(in, lineCounter, true); // closing
}

// ---------------------------------------------------------------------------------------------
// CDB_Singularity

QString CDB_Singularity::GetName() const { return bodylines::TranslatedOrKey(m_Name); }

double CDB_Singularity::GetValue(double x) const
{
    // An empty curve has no range to clamp to, so it is answered with 0 before its limits are
    // asked for.
    if (!m_pCurve || m_pCurve->GetCount() == 0)
        return 0.0;
    // Outside its points the curve is held constant: with x from 0.5 to 2, a query at 3 gives the
    // value at 2. Only the first column is used.
    return m_pCurve->GetY(std::clamp(x, m_pCurve->GetMinX(), m_pCurve->GetMaxX()), 0);
}

void CDB_Singularity::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextInt(out, m_iKind, inner);
    if (m_pCurve) {
        // Neither the number of points nor that of columns gets a line of its own. ReadText takes
        // the columns from the first point line and reads points until the closing brace.
        for (int i = 0; i < m_pCurve->GetCount(); ++i) {
            QString line = FormatTextDouble(m_pCurve->GetPointX(i), false);
            for (int c = 0; c < m_iN; ++c)
                line += u'\\' + FormatTextDouble(m_pCurve->GetPointY(i, c), false);
            WriteTextValue(out, line, inner);
        }
    }
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_Singularity::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    // The column count comes first because Read must construct the curve with it before the points
    // can be read.
    out.WriteI32(m_iN);
    WriteBinString(out, m_Name);
    out.WriteI32(m_iKind);
    out.WriteI32(m_pCurve ? m_pCurve->GetCount() : 0);
    if (m_pCurve)
        m_pCurve->WritePoints(out, true);
}

bool CDB_Singularity::Read(CBinIStream& in)
{
    if (!ReadVersion(in, 1, 1) || !CData::Read(in))
        return false;
    qint32 n = 0, kind = 0, count = 0;
    QString name;
    // The column count is limited before the curve is built, so a damaged record cannot demand an
    // absurd width.
    if (!in.ReadI32(n) || n < 0 || n > kMaxSingularityColumns || !ReadBinWString(in, name) || !in.ReadI32(kind) ||
        !in.ReadI32(count))
        return false;
    auto curve = std::make_unique<CCurveSpline>(n);
    if (!curve->ReadPoints(in, count))
        return false;
    m_iN = n;
    m_Name = std::move(name);
    m_iKind = kind;
    m_pCurve = std::move(curve);
    return true;
}

void CDB_Singularity::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    m_Name = ReadQuotedLine(in, lineCounter);
    m_iKind = LeadingInt(ReadDbTextLine(in, lineCounter, true));
    m_iN = 0;
    m_pCurve.reset();
    std::vector<double> values;
    for (QString line = ReadDbTextLine(in, lineCounter, true); !line.isNull() && !line.startsWith(u'}');
         line = ReadDbTextLine(in, lineCounter, true)) {
        const QStringList parts = line.split(u'\\');
        if (!m_pCurve) {
            // The first point line fixes the width for the whole body: "0.5\1.2\3" means x and two
            // columns. Further parts on later lines are ignored.
            m_iN = int(parts.size()) - 1;
            m_pCurve = std::make_unique<CCurveSpline>(m_iN);
            values.resize(size_t(m_iN));
        }
        // Missing values read as 0.
        const double x = LeadingNumber(parts[0]);
        bool finite = std::isfinite(x);
        for (int c = 0; c < m_iN; ++c) {
            // value() yields an empty string past the end of the list, where indexing would be
            // invalid. Each column is set anew per line, so a short line does not inherit numbers
            // from the line before.
            values[size_t(c)] = LeadingNumber(parts.value(c + 1));
            finite = finite && std::isfinite(values[size_t(c)]);
        }
        // A single infinite or NaN number discards the whole point, keeping such values out of the
        // curve. If it was the first point line, its width still holds for the lines that follow.
        if (!finite) {
            in.Report().Add(lineCounter, QStringLiteral("point of singularity %1 is not a finite number; it is skipped").arg(GetID()));
            continue;
        }
        m_pCurve->AddPoint(x, values.data());
    }
    // A body without points still gets a curve, one with no columns, so the pointer is set after
    // every text read and GetValue returns 0.
    if (!m_pCurve)
        m_pCurve = std::make_unique<CCurveSpline>(0);
}
