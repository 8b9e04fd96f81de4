#include "catalogue/alien.h"

#include "catalogue/characteristic.h"
#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CDB_AlienProduct)
TV_IMPLEMENT_CLASS(CDB_AlienRegValve)
TV_IMPLEMENT_CLASS(CRegValvAlienTab)
TV_IMPLEMENT_CLASS(CFamAlienTab)
TV_IMPLEMENT_CLASS(CCharAlienTab)

namespace {
constexpr quint8 kAlienVersion = 1;
constexpr int kLongIDCapacity = 1023;

// The references of alien products point into the product database.
CDataBase* ProductDB(CDataBase* own)
{
    CDataBase* p = GetCatalogueDatabase();
    return p ? p : own;
}

} // namespace

IDPTR CDB_AlienProduct::GetFamilyIDPtr() const { return FollowRef(m_FamilyID.ID, ProductDB(GetDB())); }
IDPTR CDB_AlienProduct::GetSizeIDPtr() const { return FollowRef(m_SizeID.ID, ProductDB(GetDB())); }

void CDB_AlienProduct::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    CDB_Thing::ReadText(in, lineCounter);
    m_Name = Unquote(ReadDbTextLine(in, lineCounter, true));
    CDataBase* pDB = ProductDB(GetDB());
    // A reference that is not found ends the block: its other lines are read over, so that the
    // body of a derived class and the objects after it are still read in step.
    for (IDPTR* ref : {&m_FamilyID, &m_SizeID}) {
        if (ref->ReadDbText(in, lineCounter, pDB))
            continue;
        in.Report().Add(lineCounter, QStringLiteral("%1 names the unknown object \"%2\"; the rest of its block is skipped")
                                         .arg(GetID(), ref->ID));
        if (!ref->ID.startsWith(u'}'))
            SkipToClosingLine(in, lineCounter);
        return;
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_AlienProduct::WriteText(CBinOStream& out, const QString& indent) const
{
    // A derived class writes its own header around this block.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_Thing::WriteText(out, inner);
    WriteTextValue(out, m_Name, inner, true);
    // The reader skips empty lines: "NO_ID" keeps the line of an empty reference in its place.
    WriteTextValue(out, IDLine(m_FamilyID.ID), inner);
    WriteTextValue(out, IDLine(m_SizeID.ID), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_AlienProduct::ReadAlienBlock(CBinIStream& in, int& lineCounter) { CDB_AlienProduct::ReadText(in, lineCounter); }

void CDB_AlienProduct::Write(CBinOStream& out) const
{
    out.WriteU8(kAlienVersion);
    CDB_Thing::Write(out);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_FamilyID.ID);
    WriteBinString(out, m_SizeID.ID);
}

bool CDB_AlienProduct::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kAlienVersion || !CDB_Thing::Read(in))
        return false;
    QString name, family, size;
    if (!ReadBinString(in, name, kBinNameCapacity) || !ReadBinString(in, family, kBinIDCapacity) ||
        !ReadBinString(in, size, kBinIDCapacity))
        return false;
    CDataBase* pDB = ProductDB(GetDB());
    m_Name = std::move(name);
    SetFamilyID(family);
    m_FamilyID.DB = pDB;
    SetSizeID(size);
    m_SizeID.DB = pDB;
    return true;
}

void CDB_AlienProduct::ApplyFilterFlags(CFieldTab*, const QString& line)
{
    if (line.isEmpty())
        return;
    const QStringList fields = line.split(u';');
    if (fields.size() < 6 || fields[3].compare(QLatin1String("EDIT"), Qt::CaseInsensitive) != 0)
        return;
    // Alien products carry a family column between "EDIT" and the flags.
    const QString& family = fields[4];
    if (!family.isEmpty() && family != m_FamilyID.ID)
        return;
    const QString& flags = fields[5];
    if (flags.size() > 0 && (flags[0] == u'0' || flags[0] == u'1'))
        SetAvailable(flags[0] == u'1');
    if (flags.size() > 2 && (flags[2] == u'0' || flags[2] == u'1'))
        SetHidden(flags[2] == u'1');
}

IDPTR CDB_AlienRegValve::GetCharactIDPtr() const { return FollowRef(m_CharactID.ID, GetDB()); }

CDB_ValveCharacteristic* CDB_AlienRegValve::GetValveCharacteristic() const
{
    return dynamic_cast<CDB_ValveCharacteristic*>(GetCharactIDPtr().MP);
}

void CDB_AlienRegValve::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadAlienBlock(in, lineCounter);
    SetCharactID(ReadDbTextLine(in, lineCounter, true).left(kBinIDCapacity));
    m_dValue = LeadingNumber(ReadDbTextLine(in, lineCounter, true));
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_AlienRegValve::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_AlienProduct::WriteText(out, inner);
    WriteTextValue(out, IDLine(m_CharactID.ID), inner);
    // The value line is read as a plain number: no keywords.
    WriteTextValue(out, FormatTextDouble(m_dValue, false), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_AlienRegValve::Write(CBinOStream& out) const
{
    out.WriteU8(kAlienVersion);
    CDB_AlienProduct::Write(out);
    WriteBinString(out, m_CharactID.ID);
    WriteBinDouble(out, m_dValue);
}

bool CDB_AlienRegValve::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kAlienVersion || !CDB_AlienProduct::Read(in))
        return false;
    QString id;
    double v = 0;
    if (!ReadBinString(in, id, kLongIDCapacity) || !ReadBinDouble(in, v))
        return false;
    SetCharactID(id.left(kBinIDCapacity));
    m_dValue = v;
    return true;
}

bool CDB_AlienRegValve::CrossCheck()
{
    if (!IsNoID(m_CharactID.ID)) {
        const CData* p = GetDB() ? GetDB()->Get(m_CharactID.ID).MP : nullptr;
        if (!p || p->GetClassName() != CDB_ValveCharacteristic::StaticClassName())
            return false;
    }
    return m_dValue >= -1 && m_dValue != 0;
}
