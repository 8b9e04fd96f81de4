#include "catalogue/hub.h"

#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <initializer_list>

TV_IMPLEMENT_CLASS(CDB_HubValv)
TV_IMPLEMENT_CLASS(CDB_HubStaValv)
TV_IMPLEMENT_CLASS(CDB_HubSupRetLnk)

namespace {
constexpr quint8 kHubVersion = 1;
constexpr int kTextCapacity = 1024;

QString NextLine(CBinIStream& in, int& lineCounter) { return ReadDbTextLine(in, lineCounter, true); }

int ConstExprLine(const CData& obj, CBinIStream& in, int& lineCounter)
{
    if (obj.GetDB())
        return obj.GetDB()->ReadConstExpr(in, lineCounter);
    return LeadingInt(NextLine(in, lineCounter));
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

// A set reference must name an object of one of the classes in the object's database.
bool RefersTo(const CData& obj, const QString& ID, std::initializer_list<const char*> classes)
{
    if (IsNoID(ID))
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


void OpenBody(const CData& obj, CBinOStream& out, const QString& indent)
{
    obj.CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
}

void CloseBody(CBinOStream& out, const QString& indent) { out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}'); }

bool ReadVersion(CBinIStream& in)
{
    quint8 version = 0;
    return in.ReadU8(version) && version == kHubVersion;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The two valve descriptions share one layout: kind, name, valve, two texts, a third field (a
// text of the hub valve, the actuator ID of the station valve) and a number.

struct SHubValveFields {
    int* kind;
    QString* name;
    IDPTR* valve;
    QString* text1;
    QString* text2;
    QString* third;
    bool thirdIsID;
    int* number;
};

namespace {
void ReadHubValveText(const CData& obj, const SHubValveFields& f, CBinIStream& in, int& lineCounter)
{
    NextLine(in, lineCounter); // the opening line
    *f.kind = ConstExprLine(obj, in, lineCounter);
    *f.name = Unquote(NextLine(in, lineCounter));
    *f.valve = ValveLine(obj, NextLine(in, lineCounter));
    *f.text1 = Unquote(NextLine(in, lineCounter));
    *f.text2 = Unquote(NextLine(in, lineCounter));
    const QString third = NextLine(in, lineCounter);
    *f.third = f.thirdIsID ? CutID(third) : Unquote(third);
    *f.number = ConstExprLine(obj, in, lineCounter);
    NextLine(in, lineCounter); // the closing line
}

void WriteHubValveText(const CData& obj, const SHubValveFields& f, CBinOStream& out, const QString& indent)
{
    OpenBody(obj, out, indent);
    const QString inner = indent + u'\t';
    WriteTextInt(out, *f.kind, inner);
    WriteTextValue(out, *f.name, inner, true);
    WriteTextValue(out, IDLine(f.valve->ID), inner);
    WriteTextValue(out, *f.text1, inner, true);
    WriteTextValue(out, *f.text2, inner, true);
    if (f.thirdIsID)
        WriteTextValue(out, IDLine(*f.third), inner);
    else
        WriteTextValue(out, *f.third, inner, true);
    WriteTextInt(out, *f.number, inner);
    CloseBody(out, indent);
}

void WriteHubValveRecord(const CData& obj, const SHubValveFields& f, CBinOStream& out)
{
    out.WriteU8(kHubVersion);
    obj.CData::Write(out);
    out.WriteI32(*f.kind);
    WriteBinString(out, *f.name);
    WriteBinString(out, f.valve->ID);
    WriteBinString(out, *f.text1);
    WriteBinString(out, *f.text2);
    WriteBinString(out, *f.third);
    out.WriteI32(*f.number);
}

// Nothing of the object changes unless the whole record reads.
bool ReadHubValveRecord(CData& obj, const SHubValveFields& f, CBinIStream& in)
{
    if (!ReadVersion(in) || !obj.CData::Read(in))
        return false;
    qint32 kind = 0, number = 0;
    QString name, valve, t1, t2, third;
    if (!in.ReadI32(kind) || !ReadBinString(in, name, kBinNameCapacity) || !ReadBinString(in, valve, kBinIDCapacity) ||
        !ReadBinString(in, t1, kTextCapacity) || !ReadBinString(in, t2, kTextCapacity) ||
        !ReadBinString(in, third, f.thirdIsID ? kBinIDCapacity : kTextCapacity) || !in.ReadI32(number))
        return false;
    *f.kind = kind;
    *f.name = name;
    f.valve->Clear();
    f.valve->SetID(valve);
    *f.text1 = t1;
    *f.text2 = t2;
    *f.third = third;
    *f.number = number;
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_HubValv

SHubValveFields CDB_HubValv::Fields() const
{
    auto* self = const_cast<CDB_HubValv*>(this);
    return {&self->m_iKind, &self->m_Name,  &m_Valve, &self->m_Text1, &self->m_Text2,
            &self->m_Text3, false,          &self->m_iNumber};
}

QString CDB_HubValv::GetName() const { return bodylines::TranslatedOrKey(m_Name); }
IDPTR CDB_HubValv::GetValveIDPtr() const { return IsNoID(m_Valve.ID) ? IDPTR() : FollowRef(m_Valve.ID, GetDB()); }

bool CDB_HubValv::CrossCheck() { return IsValveClass(*this, m_Valve.ID); }

void CDB_HubValv::ReadText(CBinIStream& in, int& lineCounter) { ReadHubValveText(*this, Fields(), in, lineCounter); }

void CDB_HubValv::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteHubValveText(*this, Fields(), out, indent);
}

void CDB_HubValv::Write(CBinOStream& out) const { WriteHubValveRecord(*this, Fields(), out); }

bool CDB_HubValv::Read(CBinIStream& in) { return ReadHubValveRecord(*this, Fields(), in); }

// ---------------------------------------------------------------------------------------------
// CDB_HubStaValv

SHubValveFields CDB_HubStaValv::Fields() const
{
    auto* self = const_cast<CDB_HubStaValv*>(this);
    return {&self->m_iKind,      &self->m_Name, &m_Valve, &self->m_Text1, &self->m_Text2,
            &self->m_ActuatorID, true,          &self->m_iNumber};
}

QString CDB_HubStaValv::GetName() const { return bodylines::TranslatedOrKey(m_Name); }
IDPTR CDB_HubStaValv::GetValveIDPtr() const { return IsNoID(m_Valve.ID) ? IDPTR() : FollowRef(m_Valve.ID, GetDB()); }

bool CDB_HubStaValv::CrossCheck()
{
    return IsValveClass(*this, m_Valve.ID) && RefersTo(*this, m_ActuatorID, {"CDB_Actuator"});
}

void CDB_HubStaValv::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadHubValveText(*this, Fields(), in, lineCounter);
}

void CDB_HubStaValv::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteHubValveText(*this, Fields(), out, indent);
}

void CDB_HubStaValv::Write(CBinOStream& out) const { WriteHubValveRecord(*this, Fields(), out); }

bool CDB_HubStaValv::Read(CBinIStream& in) { return ReadHubValveRecord(*this, Fields(), in); }

// ---------------------------------------------------------------------------------------------
// CDB_HubSupRetLnk

IDPTR CDB_HubSupRetLnk::GetValveIDPtr() const { return IsNoID(m_Link.ID) ? IDPTR() : FollowRef(m_Link.ID, GetDB()); }

bool CDB_HubSupRetLnk::CrossCheck() { return RefersTo(*this, m_Link.ID, {"CDB_StringID"}); }

void CDB_HubSupRetLnk::ReadText(CBinIStream& in, int& lineCounter)
{
    NextLine(in, lineCounter); // the opening line
    // No "NO_ID" exception here: an ID that names no object leaves the link empty.
    m_Link = LookUp(*this, NextLine(in, lineCounter));
    m_Text1 = Unquote(NextLine(in, lineCounter));
    m_Text2 = Unquote(NextLine(in, lineCounter));
    NextLine(in, lineCounter); // the closing line
}

void CDB_HubSupRetLnk::WriteText(CBinOStream& out, const QString& indent) const
{
    OpenBody(*this, out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, IDLine(m_Link.ID), inner);
    WriteTextValue(out, m_Text1, inner, true);
    WriteTextValue(out, m_Text2, inner, true);
    CloseBody(out, indent);
}

void CDB_HubSupRetLnk::Write(CBinOStream& out) const
{
    out.WriteU8(kHubVersion);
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
    m_Text1 = std::move(t1);
    m_Text2 = std::move(t2);
    return true;
}
