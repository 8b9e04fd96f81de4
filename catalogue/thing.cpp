/*
 * Holds the common base of catalogue products: state flags first, then pressure and temperature
 * limits on top. Each class level stores its own part around that of its base, in text as a nested
 * brace block and in binary behind its own version byte, so a writer and its reader must keep the
 * same field order. The pressure classes of an object come either from a ruled table named by ID
 * or from the numbers m_dPlow to m_dPmax, and a range table that is found takes precedence over
 * the numbers. Tables are looked up by ID on each use.
 */
#include "catalogue/thing.h"

#include "catalogue/bodylines.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

#include <QtGlobal>
#include <cfloat>
#include <cmath>

TV_IMPLEMENT_CLASS(CDB_Thing)
TV_IMPLEMENT_CLASS(CDB_HydroThing)

using namespace bodylines;

namespace {
// Write puts these numbers out and Read refuses anything above them, so a change of layout needs a
// higher number and a branch in Read for the older one.
constexpr quint8 kThingVersion = 2;
constexpr quint8 kHydroThingVersion = 2;

// The integer part of a number, clamped to 32 bits.
int IntegerPart(double v)
{
    // Converting a double outside the range of int is undefined, hence the test here and the clamp
    // below: -3.7 gives -3, infinity and NaN give 0.
    if (!std::isfinite(v))
        return 0;
    return int(qBound(double(INT_MIN), std::trunc(v), double(INT_MAX)));
}

QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

bool IsKeyword(const QString& text, const char* keyword) { return text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }

} // namespace

// True says only that the object is a string entry. An entry whose ID1 is not a valid number still
// succeeds, with 0; on false the value is left untouched, so callers preset it.
bool GetPNNumber(const CData* pObject, double& value)
{
    const CDB_StringID* p = AsStringID(pObject);
    if (!p)
        return false;
    double v = 0;
    value = ParseDouble(p->GetID1(), v) == PARSE_VALID ? v : 0.0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_Thing

CDB_Thing::CDB_Thing(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

CDB_Thing::~CDB_Thing() = default;

// Mode 0 asks for ordinary objects, any other mode for special ones. Showing everything lifts the
// availability flag only; an object of the wrong kind is still refused.
bool CDB_Thing::IsAvailable(int mode) const
{
    if (!m_Available && !(GetDB() && GetDB()->IsShowEverything()))
        return false;
    return mode != 0 ? IsSpecial() : !IsSpecial();
}

void CDB_Thing::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Thing*>(pTarget);
    if (!t)
        return;
    CData::Copy(pTarget);
    // Passing the object's own kind makes the special test succeed, so the result is m_Available,
    // or true while the database shows everything.
    t->SetAvailable(IsAvailable(IsSpecial() ? 1 : 0));
    // Reduced to 0 or 1 here, whereas the text and binary readers keep whatever integer they find.
    t->m_iFixed = m_iFixed != 0 ? 1 : 0;
    t->m_uFreeInt1 = m_uFreeInt1;
    t->m_uFreeInt2 = m_uFreeInt2;
}

// The source's virtual Copy does the work, so the class of the source decides which fields are
// carried over.
void CDB_Thing::CopyFrom(CData* pSource)
{
    if (pSource)
        pSource->Copy(this);
}

bool CDB_Thing::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    // A line that does not name this class is refused. A derived class tries its own name first
    // and hands the remaining lines down to here.
    if (!key.Named())
        return false;
    const QString& value = key.Value();
    const double v = UserNumber(value);
    if (key.Is("::Deleted="))
        SetDeleted(v > 0);
    else if (key.Is("::Available="))
        SetAvailable(v > 0);
    else if (key.Is("::Hidden="))
        SetHidden(v > 0);
    else if (key.Is("::Fixed="))
        m_iFixed = v > 0 ? 1 : 0;
    else if (key.Is("::FreeInt1="))
        m_uFreeInt1 = quint32(ParseBinaryString(value));
    else if (key.Is("::FreeInt2="))
        m_uFreeInt2 = quint32(ParseBinaryString(value));
    else
        return false;
    return true;
}

// Reads an object written as changes to another one: the base is copied first, then the key lines
// override single values, so this order must stay. When the first line is not of that form it
// returns false before reading further, and the caller can go on with the full form.
bool CDB_Thing::ReadInheritedForm(CBinIStream& in, int& lineCounter, const QString& firstLine)
{
    QString baseID;
    if (!ParseInherited(firstLine, baseID))
        return false;
    // An unknown base is reported but does not stop the reading, so the key lines and the closing
    // line are still consumed and the next object starts at the right place. An object naming
    // itself as base copies nothing.
    if (!baseID.isEmpty() && GetDB()) {
        CData* pBase = GetDB()->Get(baseID).MP;
        if (pBase && pBase != this)
            pBase->Copy(this);
        else if (!pBase)
            in.Report().Add(lineCounter, QStringLiteral("%1 inherits from unknown object %2").arg(GetID(), baseID));
    }
    QStringList lines;
    ReadDbTextBlock(in, lineCounter, lines, kMaxInheritedLines);
    for (QString& line : lines)
        SetKeyValue(line);
    ReadDbTextLine(in, lineCounter, true); // the object's closing line
    return true;
}

// The lines carry no names, only their position tells them apart, so the order must match
// WriteText.
void CDB_Thing::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    auto next = [&] { return ReadDbTextLine(in, lineCounter, true); };
    // The integer part decides a flag, so a value of 0.5 counts as not set.
    SetDeleted(IntegerPart(LeadingNumber(next())) != 0);
    SetAvailable(IntegerPart(LeadingNumber(next())) != 0);
    SetHidden(IntegerPart(LeadingNumber(next())) != 0);
    m_iFixed = IntegerPart(LeadingNumber(next()));
    m_uFreeInt1 = quint32(ParseBinaryString(next()));
    m_uFreeInt2 = quint32(ParseBinaryString(next()));
    next(); // the closing line
}

void CDB_Thing::WriteText(CBinOStream& out, const QString& indent) const
{
    // Only an object of exactly this class writes the CData part here; for a derived one it would
    // land inside the nested block.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    WriteTextValue(out, Flag(IsDeleted()), inner);
    WriteTextValue(out, Flag(IsAvailable(IsSpecial() ? 1 : 0)), inner);
    WriteTextValue(out, Flag(IsHidden()), inner);
    WriteTextInt(out, m_iFixed, inner);
    WriteTextBinaryFlags(out, m_uFreeInt1, inner);
    WriteTextBinaryFlags(out, m_uFreeInt2, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_Thing::Write(CBinOStream& out) const
{
    out.WriteU8(kThingVersion);
    CData::Write(out);
    out.WriteI32(m_iFixed);
    out.WriteU32(m_uFreeInt1);
    out.WriteU32(m_uFreeInt2);
}

bool CDB_Thing::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kThingVersion)
        return false;
    if (!CData::Read(in))
        return false;
    // Version 1 holds the three flags here as 32-bit integers; in version 2 the fixed flag follows
    // the CData part directly.
    if (version == 1) {
        qint32 deleted = 0, available = 0, hidden = 0;
        if (!in.ReadI32(deleted) || !in.ReadI32(available) || !in.ReadI32(hidden))
            return false;
        m_Deleted = deleted != 0;
        m_Available = available != 0;
        m_Hidden = hidden != 0;
    }
    // Read into locals first, so a stream that ends here leaves these three fields as they were,
    // though the base part has already been taken over.
    qint32 fixed = 0;
    quint32 free1 = 0, free2 = 0;
    if (!in.ReadI32(fixed) || !in.ReadU32(free1) || !in.ReadU32(free2))
        return false;
    m_iFixed = fixed;
    m_uFreeInt1 = free1;
    m_uFreeInt2 = free2;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_HydroThing

CDB_HydroThing::CDB_HydroThing(CDataBase* pDB, const QString& ID) : CDB_Thing(pDB, ID) {}

CDB_HydroThing::~CDB_HydroThing() = default;

CTable* CDB_HydroThing::GetPNTable() const
{
    // Looked up on each use: a cached pointer would outlive a table deleted by the filter pass.
    CData* p = GetDB() ? GetDB()->Get(QStringLiteral("PN_TAB")).MP : nullptr;
    return (p && p->IsTable()) ? static_cast<CTable*>(p) : nullptr;
}

// Gives 0 without a database or a string entry PN_1, and SetPressureValue then compares the low
// end with 0.
double CDB_HydroThing::GetPN1Value() const
{
    double v = 0;
    if (!GetDB() || !GetPNNumber(GetDB()->Get(QStringLiteral("PN_1")).MP, v))
        return 0;
    return v;
}

// Takes "low\high". A "d" before the low end marks a span outright: "d6\16" gives 6, 16 and a
// span. Without it, two different ends make a span depending on PN_1. If that is 1, "10\16" is a
// span and "1\16" is not, while "0\16" is a span from a key line (0 differs from 1) but not from a
// text body (0 is not above 1).
void CDB_HydroThing::SetPressureValue(const QString& text, bool fromTextBody)
{
    int count = 0;
    const QStringList parts = SplitAtBackslash(text, count);
    const QString low = parts.value(0);
    const QString high = parts.value(1);
    auto number = [fromTextBody](const QString& t) { return fromTextBody ? LeadingNumber(t) : UserNumber(t); };
    m_dPmax = IsKeyword(high, "DBL_MAX") ? DBL_MAX : number(high);
    if (low.startsWith(u'd') || low.startsWith(u'D')) {
        m_bPNSpan = true;
        m_dPlow = number(low.mid(1));
        return;
    }
    m_dPlow = number(low);
    m_bPNSpan = false;
    const double pn1 = GetPN1Value();
    if (m_dPlow != m_dPmax && (fromTextBody ? m_dPlow > pn1 : m_dPlow != pn1))
        m_bPNSpan = true;
}

// An empty ID clears the range, but any other ID leaves an existing reference alone, so a caller
// that wants to replace it must reset m_PNRange first.
void CDB_HydroThing::SetPNRangeID(const QString& ID, bool resolve)
{
    if (ID.isEmpty()) {
        m_PNRange.reset();
        return;
    }
    if (m_PNRange)
        return;
    IDPTR ref;
    ref.ID = CutID(ID);
    ref.DB = GetCatalogueDatabase();
    if (resolve)
        ref.Resolve();
    m_PNRange = ref;
}

// Null when no range is set, the catalogue has no such object or the object is not a ruled table;
// the queries below then fall back on the numeric limits.
CDB_RuledTable* CDB_HydroThing::GetPNRangeTable() const
{
    CDataBase* pCat = GetCatalogueDatabase();
    if (!m_PNRange || !pCat)
        return nullptr;
    return dynamic_cast<CDB_RuledTable*>(pCat->Get(m_PNRange->ID).MP);
}

bool CDB_HydroThing::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_Thing::SetKeyValue(line);
    if (key.Apply(this, {{"::Tmin=", EKeyKind::Double, &m_dTmin}, {"::Tmax=", EKeyKind::Double, &m_dTmax}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::PNRange=")) {
        // Needed because SetPNRangeID keeps an existing reference; it also lets NO_ID remove the
        // range.
        m_PNRange.reset();
        if (!value.contains(QLatin1String("NO_ID")))
            SetPNRangeID(value, true);
    } else if (key.Is("::Pmax=")) {
        SetPressureValue(value, false);
    } else {
        return false;
    }
    return true;
}

void CDB_HydroThing::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    CDB_Thing::ReadText(in, lineCounter);
    SetPressureValue(ReadDbTextLine(in, lineCounter, true), true);
    const QString range = ReadDbTextLine(in, lineCounter, true);
    m_PNRange.reset();
    // Left unresolved, since the table may not have been read yet; GetPNRangeTable looks it up by
    // ID.
    if (!range.isEmpty() && !range.contains(QLatin1String("NO_ID")))
        SetPNRangeID(range, false);
    const QString tmax = ReadDbTextLine(in, lineCounter, true);
    m_dTmax = IsKeyword(tmax, "DBL_MAX") ? DBL_MAX : LeadingNumber(tmax);
    const QString tmin = ReadDbTextLine(in, lineCounter, true);
    // The keyword stands for no lower limit. It becomes absolute zero, which GetTempRange shows as
    // "-".
    m_dTmin = IsKeyword(tmin, "DBL_MIN") ? kAbsoluteZero : LeadingNumber(tmin);
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_HydroThing::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_Thing::WriteText(out, inner);
    // A span goes out with its "d", so reading it back does not depend on PN_1.
    WriteTextValue(out, (m_bPNSpan ? QStringLiteral("d") : QString()) + FormatTextDouble(m_dPlow, false) + u'\\' + FormatTextDouble(m_dPmax, false), inner);
    // The ID comes from the table found now: a range that finds no ruled table is written as
    // NO_ID, and as an empty string in the binary form.
    const CDB_RuledTable* pRange = GetPNRangeTable();
    WriteTextValue(out, pRange ? pRange->GetID() : QStringLiteral("NO_ID"), inner);
    WriteTextValue(out, FormatTextDouble(m_dTmax, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dTmin, false), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_HydroThing::Write(CBinOStream& out) const
{
    out.WriteU8(kHydroThingVersion);
    CDB_Thing::Write(out);
    // The binary order differs from the text one: the upper pressure and both temperatures come
    // first because a version 1 record holds just these three, and Read shares that part.
    WriteBinDouble(out, m_dPmax);
    WriteBinDouble(out, m_dTmax);
    WriteBinDouble(out, m_dTmin);
    WriteBinDouble(out, m_dPlow);
    out.WriteU8(m_bPNSpan ? 1 : 0);
    const CDB_RuledTable* pRange = GetPNRangeTable();
    WriteBinString(out, pRange ? pRange->GetID() : QString());
}

bool CDB_HydroThing::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kHydroThingVersion)
        return false;
    if (!CDB_Thing::Read(in))
        return false;
    double pmax = 0, tmax = 0, tmin = 0;
    if (!ReadBinDouble(in, pmax) || !ReadBinDouble(in, tmax) || !ReadBinDouble(in, tmin))
        return false;
    // A version 1 record has one pressure, so both ends get it, without a span or a range.
    double plow = pmax;
    quint8 span = 0;
    QString range;
    if (version >= 2) {
        if (!ReadBinDouble(in, plow) || !in.ReadU8(span) || !ReadBinWString(in, range))
            return false;
    }
    // Assigned only after every read has succeeded, so a short record leaves these limits
    // unchanged.
    m_dPmax = pmax;
    m_dTmax = tmax;
    m_dTmin = tmin;
    m_dPlow = plow;
    m_bPNSpan = span != 0;
    m_PNRange.reset();
    // Resolved on first use: the table may come later in the file.
    if (!range.isEmpty())
        SetPNRangeID(range, false);
    return true;
}

// The range is optional, so none or NO_ID passes. A named one must exist in the object's database
// and be of exactly the class CDB_RuledTable.
bool CDB_HydroThing::CrossCheck()
{
    if (!m_PNRange || m_PNRange->ID == QLatin1String("NO_ID"))
        return true;
    const CData* p = GetDB() ? GetDB()->Get(m_PNRange->ID).MP : nullptr;
    return p && p->GetClassName() == CDB_RuledTable::StaticClassName();
}

void CDB_HydroThing::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_HydroThing*>(pTarget);
    if (!t)
        return;
    CDB_Thing::Copy(pTarget);
    t->m_dPlow = m_dPlow;
    t->m_dPmax = m_dPmax;
    t->m_dTmax = m_dTmax;
    t->m_dTmin = m_dTmin;
    t->m_bPNSpan = m_bPNSpan;
    const CDB_RuledTable* pRange = GetPNRangeTable();
    // A range that the target already has is kept, while the numeric limits above are always
    // overwritten.
    if (pRange && !t->m_PNRange)
        t->SetPNRangeID(pRange->GetID(), true);
}

QString CDB_HydroThing::GetTempRange(bool withUnit) const
{
    // A limit at or below absolute zero counts as not set, so an upper limit alone gives a text
    // such as "-/110".
    const bool hasMin = m_dTmin > kAbsoluteZero;
    const bool hasMax = m_dTmax > kAbsoluteZero;
    if (!hasMin && !hasMax)
        return QStringLiteral("-/-");
    // The formatter's result is one shared string: copy each end before formatting the next.
    const QString low = hasMin ? QString(FormatPhysValue(PHYS_TEMP, m_dTmin, false)) : QStringLiteral("-");
    const QString high = hasMax ? QString(FormatPhysValue(PHYS_TEMP, m_dTmax, false)) : QStringLiteral("-");
    QString text = low + u'/' + high;
    if (withUnit)
        text += u' ' + CreateUnitDB().GetDefaultUnitName(PHYS_TEMP);
    return text;
}

// Reads the numbers of all entries once, so that a caller asking many objects for their pressure
// class can pass the result to GetPNIDPtr. The entries point to the children of the table, so the
// scale must be taken again when the table changes and must not outlive it.
SPNScale TakePNScale(const CTable* pPN)
{
    SPNScale scale;
    scale.table = pPN;
    if (!pPN)
        return scale;
    const CDataIndex& children = pPN->GetChildren();
    scale.entries.reserve(size_t(children.GetCount()));
    for (int i = 0; i < children.GetCount(); ++i) {
        double v = 0;
        if (GetPNNumber(children.At(i), v))
            scale.entries.emplace_back(children.At(i), v);
    }
    return scale;
}

// The empty scale has a null table, which never equals the table found, so the entries are read
// directly.
const IDPTR& CDB_HydroThing::GetPNIDPtr(bool highest) const { return GetPNIDPtr(highest, SPNScale()); }

// The result refers to the member m_PNResult, which the next call overwrites, so use or copy one
// end before asking for the other. It is empty when PN_TAB is missing or no entry fits.
const IDPTR& CDB_HydroThing::GetPNIDPtr(bool highest, const SPNScale& scale) const
{
    m_PNResult.Clear();
    CTable* pPN = GetPNTable();
    if (!pPN)
        return m_PNResult;
    if (const CDB_RuledTable* pRange = GetPNRangeTable()) {
        const CDataIndex& children = pRange->GetChildren();
        // The first and last children are taken as the lowest and highest class, so the range
        // table must be in ascending order. An empty one gives an empty result and no fallback on
        // the limits.
        if (children.GetCount() > 0)
            m_PNResult = children.At(highest ? children.GetCount() - 1 : 0)->GetIDPtr();
        return m_PNResult;
    }
    // The entry with the highest number not above the target; the first of equal ones.
    const double target = highest ? m_dPmax : m_dPlow;
    const CData* pBest = nullptr;
    double bestDiff = 0;
    // With entries 6, 10, 16 and 25 and a target of 20, the differences are 14, 10 and 4, and 25
    // is skipped as too high, so 16 is chosen.
    const auto consider = [&](const CData* p, double v) {
        if (v > target)
            return;
        const double diff = target - v;
        if (!pBest || diff < bestDiff) {
            pBest = p;
            bestDiff = diff;
        }
    };
    // A scale taken from another table is ignored and the entries are read afresh.
    if (scale.table == pPN) {
        for (const auto& [p, v] : scale.entries)
            consider(p, v);
    } else {
        const CDataIndex& children = pPN->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            double v = 0;
            if (GetPNNumber(children.At(i), v))
                consider(children.At(i), v);
        }
    }
    if (pBest)
        m_PNResult = pBest->GetIDPtr();
    return m_PNResult;
}

// -1 means that no entry was found; an entry whose ID1 is not a number gives 0.
double CDB_HydroThing::GetPNValue(bool highest) const
{
    double v = -1;
    if (!GetPNNumber(GetPNIDPtr(highest).MP, v))
        return -1;
    return v;
}

bool CDB_HydroThing::IsPNIncluded(const QString& ID) const
{
    if (ID.isEmpty())
        return false;
    if (const CDB_RuledTable* pRange = GetPNRangeTable())
        return pRange->GetChildren().Find(ID).MP != nullptr;
    CDataBase* pCat = GetCatalogueDatabase();
    double v = 0;
    if (!pCat || !GetPNNumber(pCat->Get(ID).MP, v))
        return false;
    // Both ends belong to the range and the span flag plays no part: with limits 1 and 16 a class
    // of 10 is included even where GetPN shows the high end alone.
    return m_dPlow <= v && v <= m_dPmax;
}

// A range table gives all its texts, as in "6/10/16", a span gives its two ends, as in "6-16", and
// anything else the high end alone. A span whose low end finds no entry also shows just the high
// one.
QString CDB_HydroThing::GetPN() const
{
    if (const CDB_RuledTable* pRange = GetPNRangeTable()) {
        QStringList texts;
        const CDataIndex& children = pRange->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            if (const CDB_StringID* p = AsStringID(children.At(i)))
                texts.append(p->GetString());
        return texts.join(u'/');
    }
    const CDB_StringID* pHigh = AsStringID(GetPNIDPtr(true).MP);
    if (!pHigh)
        return QString();
    const QString high = pHigh->GetString();
    if (m_bPNSpan)
        if (const CDB_StringID* pLow = AsStringID(GetPNIDPtr(false).MP))
            return pLow->GetString() + u'-' + high;
    return high;
}

void CDB_HydroThing::GetPNList(CSortedList* pList) const
{
    if (!pList)
        return;
    auto add = [pList](const CData* p) {
        const CDB_StringID* s = AsStringID(p);
        double v = 0;
        // The pressure number goes along with the text as the value of the list entry; children
        // that are not string entries are left out.
        if (s && GetPNNumber(s, v))
            pList->Add(s->GetString(), v, const_cast<CData*>(p), false);
    };
    if (const CDB_RuledTable* pRange = GetPNRangeTable()) {
        const CDataIndex& children = pRange->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            add(children.At(i));
        return;
    }
    if (m_bPNSpan) {
        CTable* pPN = GetPNTable();
        if (!pPN)
            return;
        const CDataIndex& children = pPN->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            double v = 0;
            // Both ends are included, so a span from 6 to 16 lists 6, 10 and 16 but not 25.
            if (!GetPNNumber(children.At(i), v) || v < m_dPlow || v > m_dPmax)
                continue;
            add(children.At(i));
            // With equal ends the first match is enough, and further entries of the same number
            // are not listed.
            if (m_dPlow == m_dPmax)
                break;
        }
        return;
    }
    add(GetPNIDPtr(true).MP);
}
