/*
 * Stores three kinds of catalogue product in the text and binary database forms, each adding one
 * value to what CDB_KelProduct keeps. ReadText offers its opening line to ReadInheritedForm and
 * goes on with the positional block only if that declines. Write puts out a version byte, the base
 * part and the own value in the order Read expects, so the two must change together. A separator's
 * own value is just an ID; the characteristic behind it is looked up later.
 */
#include "catalogue/separator.h"

#include "catalogue/flowchar.h"
#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CDB_AirVent)
TV_IMPLEMENT_CLASS(CDB_Separator)
TV_IMPLEMENT_CLASS(CDB_Component)

using namespace bodylines;

namespace {
// One number serves all three classes, and ReadVersion takes no other value: raising it makes
// records already written unreadable unless ReadVersion learns both.
constexpr quint8 kSeparatorVersion = 1;
// CDB_Component::kMaxIDext must not grow past this, or Read would refuse a text that SetIDext let
// through.
constexpr int kMaxText = 23;

void OpenBlock(CBinOStream& out, const QString& indent) { out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{'); }
void CloseBlock(CBinOStream& out, const QString& indent) { out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}'); }

bool ReadVersion(CBinIStream& in)
{
    quint8 version = 0;
    return in.ReadU8(version) && version == kSeparatorVersion;
}

// A stored text longer than the field is a damaged record, not something to cut.
bool ReadShortText(CBinIStream& in, QString& text)
{
    // Reading into a local leaves the caller's text as it was when the record is refused; 23
    // characters pass, 24 fail.
    QString raw;
    if (!ReadBinString(in, raw, kBinIDCapacity) || raw.size() > kMaxText)
        return false;
    text = raw;
    return true;
}
} // namespace

// ---- CDB_AirVent

void CDB_AirVent::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    // The order of these reads is the format: base block, Dpp, closing line, just as WriteText
    // puts them out.
    ReadKelProductBlock(in, lineCounter);
    ReadDoubleText(ReadDbTextLine(in, lineCounter, true), Dpp);
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

bool CDB_AirVent::SetKeyValue(const QString& line)
{
    // A line that does not name this class goes to the base class. One that names it with another
    // key is refused here and not passed on.
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_KelProduct::SetKeyValue(line);
    if (!key.Is("::Dpp="))
        return false;
    double v = 0;
    ReadDoubleText(key.Value(), v);
    Dpp = v;
    return true;
}

void CDB_AirVent::WriteText(CBinOStream& out, const QString& indent) const
{
    // Only an object of exactly this class gets the CData part. When a derived class calls this
    // method for its base block, the names differ and just the braces and their content are
    // written.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    OpenBlock(out, indent);
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteTextValue(out, FormatTextDouble(Dpp, false), inner);
    CloseBlock(out, indent);
}

void CDB_AirVent::Write(CBinOStream& out) const
{
    out.WriteU8(kSeparatorVersion);
    CDB_KelProduct::Write(out);
    WriteBinDouble(out, Dpp);
}

bool CDB_AirVent::Read(CBinIStream& in)
{
    double v = 0;
    // Dpp changes only after all three reads succeed, but the base part may already be replaced
    // when the last one fails.
    if (!ReadVersion(in) || !CDB_KelProduct::Read(in) || !ReadBinDouble(in, v))
        return false;
    Dpp = v;
    return true;
}

void CDB_AirVent::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_AirVent*>(pTarget);
    // The cast alone would also accept a target of a derived class; the name test demands the same
    // class on both sides. Any other target, null included, is left alone without notice.
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_KelProduct::Copy(pTarget);
    t->Dpp = Dpp;
}

// ---- CDB_Separator

CDB_QDpCharacteristic* CDB_Separator::GetQDpCharacteristic()
{
    // The cast gives null when the ID leads to an object of another class, so callers have to test
    // the result.
    return dynamic_cast<CDB_QDpCharacteristic*>(m_Charact.Get(this));
}

void CDB_Separator::SetCharactID(const QString& ID) { m_Charact.Set(this, ID); }

// Text and binary treat a long characteristic ID differently: here it is cut to 23 characters, in
// Read it makes the record fail.
void CDB_Separator::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    // Owner registration waits for the first use: the characteristic may come later in the file.
    m_Charact.ID = ReadDbTextLine(in, lineCounter, true).left(kMaxText);
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

bool CDB_Separator::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_KelProduct::SetKeyValue(line);
    if (!key.Is("::CharactID="))
        return false;
    SetCharactID(key.Value());
    return true;
}

void CDB_Separator::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    OpenBlock(out, indent);
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteTextValue(out, IDLine(m_Charact.ID), inner);
    CloseBlock(out, indent);
}

void CDB_Separator::Write(CBinOStream& out) const
{
    out.WriteU8(kSeparatorVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_Charact.ID);
}

bool CDB_Separator::Read(CBinIStream& in)
{
    QString id;
    if (!ReadVersion(in) || !CDB_KelProduct::Read(in) || !ReadShortText(in, id))
        return false;
    // The old link belongs to the old ID, so it is dropped before the ID is overwritten, and only
    // once all reads have succeeded.
    m_Charact.Drop(this);
    m_Charact.ID = id;
    return true;
}

void CDB_Separator::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Separator*>(pTarget);
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_KelProduct::Copy(pTarget);
    // The target gets the ID through its own setter, not a copy of m_Charact, because the
    // reference is tied to its owner.
    t->SetCharactID(m_Charact.ID);
}

bool CDB_Separator::CrossCheck()
{
    if (!CDB_KelProduct::CrossCheck())
        return false;
    if (IsNoID(m_Charact.ID))
        return true;
    // Asks the database directly, so a check does not resolve m_Charact. A set ID fails without a
    // database, without an object or with an object of another class.
    const CData* p = GetDB() ? GetDB()->Get(m_Charact.ID).MP : nullptr;
    return p && p->GetClassName() == CDB_QDpCharacteristic::StaticClassName();
}

void CDB_Separator::DropReferences()
{
    CDB_KelProduct::DropReferences();
    m_Charact.Drop(this);
}

// ---- CDB_Component

void CDB_Component::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    // Unquote runs before the cut in SetIDext, so quote marks do not use up the 23 characters.
    SetIDext(Unquote(ReadDbTextLine(in, lineCounter, true)));
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

bool CDB_Component::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_KelProduct::SetKeyValue(line);
    if (!key.Is("::IDext="))
        return false;
    SetIDext(key.Value());
    return true;
}

void CDB_Component::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    OpenBlock(out, indent);
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteTextValue(out, IDext, inner, true);
    CloseBlock(out, indent);
}

void CDB_Component::Write(CBinOStream& out) const
{
    out.WriteU8(kSeparatorVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, IDext);
}

bool CDB_Component::Read(CBinIStream& in)
{
    QString text;
    if (!ReadVersion(in) || !CDB_KelProduct::Read(in) || !ReadShortText(in, text))
        return false;
    IDext = text;
    return true;
}

void CDB_Component::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Component*>(pTarget);
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_KelProduct::Copy(pTarget);
    t->IDext = IDext;
}
