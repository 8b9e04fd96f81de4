#include "catalogue/hub.h"

#include "catalogue/keyline.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/xmltab.h"

#include <initializer_list>

TV_IMPLEMENT_CLASS(CDB_HubValv)
TV_IMPLEMENT_CLASS(CDB_HubStaValv)
TV_IMPLEMENT_CLASS(CDB_HubSupRetLnk)

namespace {
constexpr quint8 kRecordVersion = 1;
constexpr int kNameCapacity = 10000;
constexpr int kTextCapacity = 1024;

QString NextLine(CBinIStream& in, int& lineCounter) { return ReadDbTextLine(in, lineCounter, true); }

int ConstExprLine(const CData& obj, CBinIStream& in, int& lineCounter)
{
    if (obj.GetDB())
        return obj.GetDB()->ReadConstExpr(in, lineCounter);
    return keyline::LeadingInt(NextLine(in, lineCounter));
}

// The object's own reference when the ID names an object of the database, else empty.
IDPTR LookUp(const CData& obj, const QString& line)
{
    const QString ID = CutID(line);
    if (ID.isEmpty() || !obj.GetDB())
        return IDPTR();
    return obj.GetDB()->Get(ID);
}

// A valve line keeps "NO_ID" as it is; any other ID becomes the reference of that object.
IDPTR ValveLine(const CData& obj, const QString& line)
{
    if (CutID(line) == QLatin1String("NO_ID")) {
        IDPTR ref;
        ref.ID = QStringLiteral("NO_ID");
        return ref;
    }
    return LookUp(obj, line);
}

IDPTR ResolvedCopy(IDPTR& ref, CDataBase* pDB)
{
    if (keyline::IsNoID(ref.ID))
        return IDPTR();
    if (!ref.MP) {
        ref.DB = pDB;
        ref.Resolve();
    }
    return ref;
}

// A set reference must name an object of one of the classes in the object's database.
bool RefersTo(const CData& obj, const QString& ID, std::initializer_list<const char*> classes)
{
    if (keyline::IsNoID(ID))
        return true;
    const CData* p = obj.GetDB() ? obj.GetDB()->Get(ID).MP : nullptr;
    if (!p)
        return false;
    const QString name = p->GetClassName();
    for (const char* c : classes)
        if (name == QLatin1String(c))
            return true;
    return false;
}

// The products a hub can hold.
bool IsValveClass(const CData& obj, const QString& ID)
{
    return RefersTo(obj, ID,
                    {"CDB_RegulatingValve", "CDB_VenturiValve", "CDB_ShutoffValve", "CDB_ControlValve", "CDB_DpController"});
}

QString Translated(const QString& name)
{
    const QString text = GetIdsTab().GetText(name);
    return text.isNull() ? name : text;
}

void OpenBody(const CData& obj, CBinOStream& out, const QString& indent)
{
    obj.CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
}

void CloseBody(CBinOStream& out, const QString& indent) { out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}'); }

bool ReadVersion(CBinIStream& in)
{
    quint8 version = 0;
    return in.ReadU8(version) && version == kRecordVersion;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_HubValv

QString CDB_HubValv::GetName() const { return Translated(m_Name); }
IDPTR CDB_HubValv::GetValveIDPtr() const { return ResolvedCopy(m_Valve, GetDB()); }

bool CDB_HubValv::CrossCheck() { return IsValveClass(*this, m_Valve.ID); }

void CDB_HubValv::ReadText(CBinIStream& in, int& lineCounter)
{
    NextLine(in, lineCounter); // the opening line
    m_iKind = ConstExprLine(*this, in, lineCounter);
    m_Name = keyline::Strip(NextLine(in, lineCounter));
    m_Valve = ValveLine(*this, NextLine(in, lineCounter));
    m_Text1 = keyline::Strip(NextLine(in, lineCounter));
    m_Text2 = keyline::Strip(NextLine(in, lineCounter));
    m_Text3 = keyline::Strip(NextLine(in, lineCounter));
    m_iNumber = ConstExprLine(*this, in, lineCounter);
    NextLine(in, lineCounter); // the closing line
}

void CDB_HubValv::WriteText(CBinOStream& out, const QString& indent) const
{
    OpenBody(*this, out, indent);
    const QString inner = indent + u'\t';
    WriteTextInt(out, m_iKind, inner);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, keyline::IDLine(m_Valve.ID), inner);
    WriteTextValue(out, m_Text1, inner, true);
    WriteTextValue(out, m_Text2, inner, true);
    WriteTextValue(out, m_Text3, inner, true);
    WriteTextInt(out, m_iNumber, inner);
    CloseBody(out, indent);
}

void CDB_HubValv::Write(CBinOStream& out) const
{
    out.WriteU8(kRecordVersion);
    CData::Write(out);
    out.WriteI32(m_iKind);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Valve.ID);
    WriteBinString(out, m_Text1);
    WriteBinString(out, m_Text2);
    WriteBinString(out, m_Text3);
    out.WriteI32(m_iNumber);
}

bool CDB_HubValv::Read(CBinIStream& in)
{
    if (!ReadVersion(in) || !CData::Read(in))
        return false;
    qint32 kind = 0, number = 0;
    QString name, valve, t1, t2, t3;
    if (!in.ReadI32(kind) || !ReadBinString(in, name, kNameCapacity) || !ReadBinString(in, valve, kBinIDCapacity) ||
        !ReadBinString(in, t1, kTextCapacity) || !ReadBinString(in, t2, kTextCapacity) ||
        !ReadBinString(in, t3, kTextCapacity) || !in.ReadI32(number))
        return false;
    m_iKind = kind;
    m_Name = name;
    SetValveID(valve);
    m_Text1 = t1;
    m_Text2 = t2;
    m_Text3 = t3;
    m_iNumber = number;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_HubStaValv

QString CDB_HubStaValv::GetName() const { return Translated(m_Name); }
IDPTR CDB_HubStaValv::GetValveIDPtr() const { return ResolvedCopy(m_Valve, GetDB()); }

bool CDB_HubStaValv::CrossCheck()
{
    return IsValveClass(*this, m_Valve.ID) && RefersTo(*this, m_ActuatorID, {"CDB_Actuator"});
}

void CDB_HubStaValv::ReadText(CBinIStream& in, int& lineCounter)
{
    NextLine(in, lineCounter); // the opening line
    m_iKind = ConstExprLine(*this, in, lineCounter);
    m_Name = keyline::Strip(NextLine(in, lineCounter));
    m_Valve = ValveLine(*this, NextLine(in, lineCounter));
    m_Text1 = keyline::Strip(NextLine(in, lineCounter));
    m_Text2 = keyline::Strip(NextLine(in, lineCounter));
    m_ActuatorID = CutID(NextLine(in, lineCounter));
    m_iNumber = ConstExprLine(*this, in, lineCounter);
    NextLine(in, lineCounter); // the closing line
}

void CDB_HubStaValv::WriteText(CBinOStream& out, const QString& indent) const
{
    OpenBody(*this, out, indent);
    const QString inner = indent + u'\t';
    WriteTextInt(out, m_iKind, inner);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, keyline::IDLine(m_Valve.ID), inner);
    WriteTextValue(out, m_Text1, inner, true);
    WriteTextValue(out, m_Text2, inner, true);
    WriteTextValue(out, keyline::IDLine(m_ActuatorID), inner);
    WriteTextInt(out, m_iNumber, inner);
    CloseBody(out, indent);
}

void CDB_HubStaValv::Write(CBinOStream& out) const
{
    out.WriteU8(kRecordVersion);
    CData::Write(out);
    out.WriteI32(m_iKind);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Valve.ID);
    WriteBinString(out, m_Text1);
    WriteBinString(out, m_Text2);
    WriteBinString(out, m_ActuatorID);
    out.WriteI32(m_iNumber);
}

bool CDB_HubStaValv::Read(CBinIStream& in)
{
    if (!ReadVersion(in) || !CData::Read(in))
        return false;
    qint32 kind = 0, number = 0;
    QString name, valve, t1, t2, actuator;
    if (!in.ReadI32(kind) || !ReadBinString(in, name, kNameCapacity) || !ReadBinString(in, valve, kBinIDCapacity) ||
        !ReadBinString(in, t1, kTextCapacity) || !ReadBinString(in, t2, kTextCapacity) ||
        !ReadBinString(in, actuator, kBinIDCapacity) || !in.ReadI32(number))
        return false;
    m_iKind = kind;
    m_Name = name;
    SetValveID(valve);
    m_Text1 = t1;
    m_Text2 = t2;
    m_ActuatorID = actuator;
    m_iNumber = number;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_HubSupRetLnk

IDPTR CDB_HubSupRetLnk::GetValveIDPtr() const { return ResolvedCopy(m_Link, GetDB()); }

bool CDB_HubSupRetLnk::CrossCheck() { return RefersTo(*this, m_Link.ID, {"CDB_StringID"}); }

void CDB_HubSupRetLnk::ReadText(CBinIStream& in, int& lineCounter)
{
    NextLine(in, lineCounter); // the opening line
    // No "NO_ID" exception here: an ID that names no object leaves the link empty.
    m_Link = LookUp(*this, NextLine(in, lineCounter));
    m_Text1 = keyline::Strip(NextLine(in, lineCounter));
    m_Text2 = keyline::Strip(NextLine(in, lineCounter));
    NextLine(in, lineCounter); // the closing line
}

void CDB_HubSupRetLnk::WriteText(CBinOStream& out, const QString& indent) const
{
    OpenBody(*this, out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, keyline::IDLine(m_Link.ID), inner);
    WriteTextValue(out, m_Text1, inner, true);
    WriteTextValue(out, m_Text2, inner, true);
    CloseBody(out, indent);
}

void CDB_HubSupRetLnk::Write(CBinOStream& out) const
{
    out.WriteU8(kRecordVersion);
    CData::Write(out);
    WriteBinString(out, m_Link.ID);
    WriteBinString(out, m_Text1);
    WriteBinString(out, m_Text2);
}

bool CDB_HubSupRetLnk::Read(CBinIStream& in)
{
    if (!ReadVersion(in) || !CData::Read(in))
        return false;
    QString link, t1, t2;
    if (!ReadBinString(in, link, kBinIDCapacity) || !ReadBinString(in, t1, kTextCapacity) ||
        !ReadBinString(in, t2, kTextCapacity))
        return false;
    SetLinkID(link);
    m_Text1 = t1;
    m_Text2 = t2;
    return true;
}
