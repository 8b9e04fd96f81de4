/*
 * Loads, saves, copies and checks one pipe record and works out its friction loss and size from
 * the stored values. The record has a positional text body, a keyed line form and a versioned
 * binary form; reader and writer of a form must keep the same field order, with the base class
 * part ahead of the pipe's own fields. The size is held as an ID and looked up again on each
 * request, so it follows the database that is passed in.
 */
#include "catalogue/pipe.h"

#include "catalogue/bodylines.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CDB_Pipe)

using namespace bodylines;

namespace {
constexpr quint8 kPipeVersion = 1;
// Relative tolerance of the friction factor iteration.
constexpr double kFrictionTolerance = 1e-8;
} // namespace

CDB_Pipe::CDB_Pipe(CDataBase* pDB, const QString& ID) : CDB_HydroThing(pDB, ID) {}

CDB_Pipe::~CDB_Pipe() = default;

QString CDB_Pipe::GetName() const
{
    return bodylines::TranslatedOrKey(m_Name);
}

double CDB_Pipe::GetLinDp(double q, double rho, double nu) const
{
    // The negated comparisons also catch NaN, which a plain "<= 0" test would let through. The
    // defaults of -1 for diameter and roughness give 0 here until real values are set.
    if (!(q > 0) || !(rho > 0) || !(nu > 0) || !(m_dRoughness > 0) || !(m_dDi > 0))
        return 0;
    return CalcPipeLinDp(q, rho, nu, m_dRoughness, m_dDi, kFrictionTolerance);
}

IDPTR CDB_Pipe::GetSizeIDPtr(CDataBase* pDB) const
{
    CDataBase* pIn = pDB ? pDB : GetDB();
    if (m_SizeID.isEmpty() || !pIn)
        return IDPTR();
    return pIn->Get(m_SizeID);
}

QString CDB_Pipe::GetSize(CDataBase* pDB) const
{
    const CDB_String* p = dynamic_cast<const CDB_String*>(GetSizeIDPtr(pDB).MP);
    return p ? p->GetString() : QString();
}

int CDB_Pipe::GetSizeKey(CDataBase* pDB) const
{
    // This needs a CDB_StringID for its ID1, while GetSize is content with a CDB_String. A failed
    // lookup and an object of another class both end in the null case.
    const CDB_StringID* p = dynamic_cast<const CDB_StringID*>(GetSizeIDPtr(pDB).MP);
    return p ? LeadingInt(p->GetID1()) : -1;
}

bool CDB_Pipe::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_HydroThing::SetKeyValue(line);
    if (key.Apply(this, {{"::Name=", EKeyKind::Text, &m_Name},
                         {"::Di=", EKeyKind::Number, &m_dDi},
                         {"::Roughness=", EKeyKind::Number, &m_dRoughness}}))
        return true;
    // The size is handled apart from the table above because its value has to pass through CutID.
    if (key.Is("::SizeID=")) {
        m_SizeID = CutID(key.Value());
        return true;
    }
    return false;
}

void CDB_Pipe::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    // The line just read may begin an inherited form, which is then dealt with completely by that
    // call; otherwise it was the opening line and the positional fields follow.
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    CDB_HydroThing::ReadText(in, lineCounter);
    m_Name = Unquote(ReadDbTextLine(in, lineCounter, true));
    m_SizeID = CutID(ReadDbTextLine(in, lineCounter, true));
    m_dDi = LeadingNumber(ReadDbTextLine(in, lineCounter, true));
    m_dRoughness = LeadingNumber(ReadDbTextLine(in, lineCounter, true));
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_Pipe::WriteText(CBinOStream& out, const QString& indent) const
{
    // A derived class that nests this block has written its own header, so the header is left out
    // for it.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_HydroThing::WriteText(out, inner);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, IDLine(m_SizeID), inner);
    WriteTextValue(out, FormatTextDouble(m_dDi, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dRoughness, false), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_Pipe::Write(CBinOStream& out) const
{
    out.WriteU8(kPipeVersion);
    CDB_HydroThing::Write(out);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_SizeID);
    WriteBinDouble(out, m_dDi);
    WriteBinDouble(out, m_dRoughness);
}

bool CDB_Pipe::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kPipeVersion)
        return false;
    if (!CDB_HydroThing::Read(in))
        return false;
    // Reading into locals keeps the four pipe fields unchanged when the record breaks off; the
    // base part has been read by then.
    QString name, size;
    double di = 0, roughness = 0;
    if (!ReadBinWString(in, name) || !ReadBinString(in, size, kBinIDCapacity) || !ReadBinDouble(in, di) ||
        !ReadBinDouble(in, roughness))
        return false;
    m_Name = std::move(name);
    m_SizeID = std::move(size);
    m_dDi = di;
    m_dRoughness = roughness;
    return true;
}

void CDB_Pipe::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Pipe*>(pTarget);
    if (!t)
        return;
    CDB_HydroThing::Copy(pTarget);
    t->m_Name = m_Name;
    t->m_SizeID = m_SizeID;
    t->m_dDi = m_dDi;
    t->m_dRoughness = m_dRoughness;
}

bool CDB_Pipe::CrossCheck()
{
    if (!CDB_HydroThing::CrossCheck())
        return false;
    // A pipe without a size is valid, but a size that is named must exist and be exactly a
    // CDB_StringID.
    if (IsNoID(m_SizeID))
        return true;
    const CData* p = GetDB() ? GetDB()->Get(m_SizeID).MP : nullptr;
    return p && p->GetClassName() == CDB_StringID::StaticClassName();
}
