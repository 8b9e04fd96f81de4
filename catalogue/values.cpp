/*
 * Writes and reads the catalogue's small value objects in two forms. A binary record opens with a
 * version byte of 1, followed by the base class's record and the level's own fields. The text
 * form, which CDB_DblInt lacks, is a brace block read by line position, with the block of a
 * CDB_String or CDB_StringID base nested inside the derived one. Writer and reader must therefore
 * keep the same field order. Binary readers collect a level's own fields in locals and assign them
 * once all have arrived, while text readers keep what came before the stream ended.
 */
#include "catalogue/values.h"

#include "catalogue/textconventions.h"

#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/xmltab.h"

#include <climits>

using namespace bodylines;

namespace {
const QString kTab = QStringLiteral("\t");
// Written in place of an empty ID; CDB_Connect::CrossCheck passes it as no reference.
const QString kNoID = QStringLiteral("NO_ID");

// An ID line must not be empty: the reader skips empty lines and would fall out of step.
QString IDLineText(const QString& id) { return id.isEmpty() ? kNoID : id; }
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_DblInt

TV_IMPLEMENT_CLASS(CDB_DblInt)

void CDB_DblInt::Write(CBinOStream& out) const
{
    // Read refuses any version but 1, so a changed layout needs a new number here and a branch for
    // it there.
    out.WriteU8(1);
    CData::Write(out);
    out.WriteI32(m_iFirst);
    out.WriteI32(m_iSecond);
}

bool CDB_DblInt::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    qint32 first = 0, second = 0;
    if (!in.ReadI32(first) || !in.ReadI32(second))
        return false;
    // A failed read leaves both numbers as they were, although CData::Read may already have
    // changed its part.
    m_iFirst = first;
    m_iSecond = second;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_String

TV_IMPLEMENT_CLASS(CDB_String)

QString CDB_String::GetString() const
{
    // Looked up anew on every call, so a changed text needs no invalidation. Only a null result
    // falls back to the stored text; an empty but non-null translation is returned as it is.
    m_Translation = GetIdsTab().GetText(m_Text);
    return m_Translation.isNull() ? m_Text : m_Translation;
}

void CDB_String::SetString(const QString& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    // An object without a database still takes the text; there is just nothing to mark as
    // modified.
    if (GetDB())
        GetDB()->Modified();
}

void CDB_String::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    // The body is separate from the header line so that CDB_StringID can nest this block inside
    // its own without a second header.
    WriteTextBody(out, indent);
}

void CDB_String::WriteTextBody(CBinOStream& out, const QString& indent) const
{
    WriteTextValue(out, QStringLiteral("{"), indent);
    // The quotes keep an empty text from becoming an empty line, which the reader would skip.
    WriteTextValue(out, m_Text, indent + kTab, true);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_String::ReadTextBody(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    const QString text = ReadDbTextLine(in, lineCounter, true);
    if (text.isNull())
        return;
    // The closing brace has been consumed at this point, so reading on would take a line of the
    // enclosing block. A stored text that itself begins with '}' is not mistaken for it, because
    // its line begins with the quote.
    if (text.startsWith(u'}')) // a body without its text line
        return;
    m_Text = Unquote(text);
    // Called before the closing line is read, while the stream and the counter still stand just
    // after the text line.
    NoteTextPlace(GetID(), in, lineCounter);
    ReadDbTextLine(in, lineCounter, true); // closing
}

void CDB_String::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    WriteBinString(out, m_Text);
}

bool CDB_String::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    QString text;
    if (!ReadBinString(in, text, kMaxBinText))
        return false;
    m_Text = std::move(text);
    // The kept translation belonged to the previous text.
    m_Translation.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_DblString

TV_IMPLEMENT_CLASS(CDB_DblString)

void CDB_DblString::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    // Both texts stand directly in one block, since the base CData contributes only the header
    // line.
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextValue(out, m_First, indent + kTab, true);
    WriteTextValue(out, m_Second, indent + kTab, true);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_DblString::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    for (int i = 0; i < 2; ++i) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        // A block that closes early leaves the remaining texts at their previous values: '}' as
        // the first line keeps both, as the second line only m_Second.
        if (line.isNull() || line.startsWith(u'}'))
            return;
        // The setters cut to capacity, so a first text of 45 characters keeps its first 39.
        if (i == 0)
            SetFirstText(Unquote(line));
        else
            SetSecondText(Unquote(line));
    }
    ReadDbTextLine(in, lineCounter, true); // closing
}

void CDB_DblString::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    WriteBinString(out, m_First);
    WriteBinString(out, m_Second);
}

bool CDB_DblString::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    QString first, second;
    // The limits are the capacities the setters cut to, so the fields obey the same bounds
    // whichever way they are filled.
    if (!ReadBinString(in, first, kMaxFirst) || !ReadBinString(in, second, kMaxSecond))
        return false;
    m_First = std::move(first);
    m_Second = std::move(second);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_StringID

TV_IMPLEMENT_CLASS(CDB_StringID)

QString CDB_StringID::GetIDstr(int index) const
{
    if (index == 0)
        return m_ID1;
    if (index == 1)
        return m_ID2;
    return QString();
}

bool CDB_StringID::GetIDAsInt(int index, int& value) const
{
    if (index != 0 && index != 1)
        return false;
    // The whole ID must be the integer: digits, nothing after them, within 32 bits.
    const QString text = (index == 0 ? m_ID1 : m_ID2);
    qsizetype end = 0;
    bool overflow = false;
    const int v = LeadingInt(text, &end, &overflow);
    // For "16" end is 2, the size of the text, and the ID is accepted; for "16a" end is 2 but the
    // size 3, so it is refused. An empty text has end 0 equal to its size, hence the separate test
    // for 0. On refusal value stays untouched.
    if (end == 0 || end != text.size() || overflow)
        return false;
    value = v;
    return true;
}

QString CDB_StringID::ReadIDLine(CBinIStream& in, int& lineCounter)
{
    const QString line = ReadDbTextLine(in, lineCounter, true);
    // The null is passed on so that ReadTextBody can tell the end of the stream from an ID.
    if (line.isNull())
        return line;
    // A computed number is stored as decimal text, the form GetIDAsInt can read back.
    if (line.startsWith(u'#') || line.startsWith(QLatin1String("++")))
        return QString::number(ReadValueNumber(this, line, true));
    return CutID(line);
}

void CDB_StringID::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextBody(out, indent);
}

void CDB_StringID::WriteTextBody(CBinOStream& out, const QString& indent) const
{
    WriteTextValue(out, QStringLiteral("{"), indent);
    // The text comes first in a block of its own, giving two opening braces in a row; the two IDs
    // follow unquoted.
    CDB_String::WriteTextBody(out, indent + kTab);
    WriteTextValue(out, IDLineText(m_ID1), indent + kTab);
    WriteTextValue(out, IDLineText(m_ID2), indent + kTab);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_StringID::ReadTextBody(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    // Consumes the inner block with both its braces, which leaves the stream at the ID1 line.
    CDB_String::ReadTextBody(in, lineCounter);
    const QString id1 = ReadIDLine(in, lineCounter);
    if (id1.isNull())
        return;
    m_ID1 = id1;
    const QString id2 = ReadIDLine(in, lineCounter);
    if (id2.isNull())
        return;
    m_ID2 = id2;
    ReadDbTextLine(in, lineCounter, true); // closing
}

void CDB_StringID::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    // Brings its own version byte, so the record starts with two of them.
    CDB_String::Write(out);
    WriteBinString(out, m_ID1);
    WriteBinString(out, m_ID2);
}

bool CDB_StringID::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CDB_String::Read(in))
        return false;
    QString id1, id2;
    if (!ReadBinString(in, id1, kBinIDCapacity) || !ReadBinString(in, id2, kBinIDCapacity))
        return false;
    // Only the IDs are held back until here; the text was already replaced by CDB_String::Read.
    m_ID1 = std::move(id1);
    m_ID2 = std::move(id2);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_Connect

TV_IMPLEMENT_CLASS(CDB_Connect)

IDPTR CDB_Connect::GetSize1IDPtr() { return FollowRef(m_Size1.ID, m_Size1.DB ? m_Size1.DB : GetDB()); }
// A reference that carries no database is looked up in the connection's own.
IDPTR CDB_Connect::GetSize2IDPtr() { return FollowRef(m_Size2.ID, m_Size2.DB ? m_Size2.DB : GetDB()); }

void CDB_Connect::SetSize1ID(const QString& ID)
{
    // Clearing first drops whatever was resolved for the previous ID.
    m_Size1.Clear();
    m_Size1.ID = CutID(ID);
    // An empty ID leaves the reference without a database as well.
    if (!m_Size1.ID.isEmpty())
        m_Size1.DB = GetDB();
}

void CDB_Connect::SetSize2ID(const QString& ID)
{
    m_Size2.Clear();
    m_Size2.ID = CutID(ID);
    if (!m_Size2.ID.isEmpty())
        m_Size2.DB = GetDB();
}

bool CDB_Connect::CrossCheck()
{
    for (const IDPTR* ref : {&m_Size1, &m_Size2}) {
        if (ref->ID.isEmpty() || ref->ID == kNoID)
            continue;
        // The lookup uses the connection's own database, so a filled reference fails the check
        // when there is none. The class must match exactly: a CDB_Connect is refused although it
        // derives from CDB_StringID.
        const CData* p = GetDB() ? GetDB()->Get(ref->ID).MP : nullptr;
        if (!p || p->GetClassName() != CDB_StringID::StaticClassName())
            return false;
    }
    return true;
}

void CDB_Connect::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    // The qualified call writes only the block of that level; the header line was written above.
    CDB_StringID::WriteTextBody(out, indent + kTab);
    WriteTextValue(out, IDLineText(m_Size1.ID), indent + kTab);
    WriteTextValue(out, IDLineText(m_Size2.ID), indent + kTab);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_Connect::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    CDB_StringID::ReadTextBody(in, lineCounter);
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (first.isNull())
        return;
    // The setter also ties the reference to this database. A NO_ID line is kept as the ID text.
    SetSize1ID(first);
    const QString second = ReadDbTextLine(in, lineCounter, true);
    if (second.isNull())
        return;
    SetSize2ID(second);
    ReadDbTextLine(in, lineCounter, true); // closing
}

void CDB_Connect::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CDB_StringID::Write(out);
    WriteBinString(out, m_Size1.ID);
    WriteBinString(out, m_Size2.ID);
}

bool CDB_Connect::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CDB_StringID::Read(in))
        return false;
    IDPTR first, second;
    // Both references are read into locals, so a record that ends after the first leaves the two
    // sizes unchanged.
    if (!IDPTR::ReadBin(in, first, GetDB()) || !IDPTR::ReadBin(in, second, GetDB()))
        return false;
    m_Size1 = first;
    m_Size2 = second;
    return true;
}
