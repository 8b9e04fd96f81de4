/*
 * Keeps a vessel's data in three stored forms: keyed text lines, a positional text block and a
 * versioned binary record. Both text forms end in SetVesselKey, so a field is assigned by the same
 * code whichever form it came from. The positional and binary forms carry no field names, which
 * makes the order of their fields part of the format: each writer and its reader have to change
 * together. References to other objects are stored as IDs and followed through their getters when
 * the object itself is needed.
 */
#include "catalogue/vessel.h"

#include "catalogue/bodylines.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CDB_Vessel)

using namespace bodylines;

namespace {
// Version 2 added the ID that ends the record; Read still accepts version 1, which stops before
// it.
constexpr quint8 kVesselVersion = 2;

// The keys in the order of the positional body.
const char* const kVesselKeys[] = {
    "::NominalVolume=",      "::FactoryP0=",          "::ConnectID=", "::SizeID=",
    "::Height=",             "::Diameter=",           "::Weight=",    "::InstallationLayout=",
    "::CompatibilityFlags=", "::SecVsslID=",          "::BrumoID=",
};

// Pairs a type ID with the vessel kind it stands for; an ID missing from the list makes the vessel
// kOther.
struct TypeCode {
    const char* typeID;
    int code;
};
const TypeCode kVesselTypes[] = {
    {"VSSLTYPE_ORVATO", CDB_Vessel::kExpansion},       {"VSSLTYPE_ORVATOMEMBR", CDB_Vessel::kExpansionMembrane},
    {"VSSLTYPE_PRIM", CDB_Vessel::kPrimary},           {"VSSLTYPE_SEC", CDB_Vessel::kSecondary},
    {"VSSLTYPE_INTERM", CDB_Vessel::kIntermediate},    {"VSSLTYPE_LINDORO", CDB_Vessel::kBuffer},
};

} // namespace

CDB_Vessel::~CDB_Vessel() = default;

QString CDB_Vessel::GetConnect() const { return TextOrDash(GetConnectIDPtr()); }

QString CDB_Vessel::GetSize() const { return TextOrDash(GetSizeIDPtr()); }

// Compares the whole ID, so VSSLTYPE_ORVATO does not also catch VSSLTYPE_ORVATOMEMBR and the order
// of the list does not matter.
int CDB_Vessel::GetVesselType() const
{
    for (const TypeCode& t : kVesselTypes)
        if (m_TypeID.ID == QLatin1String(t.typeID))
            return t.code;
    return kOther;
}

// A secondary ID set on another kind of vessel is ignored here, though it is still stored and
// written. The cast also gives null when the reference has no object or leads to one of another
// class.
CDB_Vessel* CDB_Vessel::GetSecondaryVessel() const
{
    if (GetVesselType() != kPrimary)
        return nullptr;
    return dynamic_cast<CDB_Vessel*>(GetSecVsslIDPtr().MP);
}

// A line that does not name this class goes on to the product level. One that does is settled
// here: an unknown key returns false without being offered to the base.
bool CDB_Vessel::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    if (!key.Named())
        return CDB_Product::SetKeyValue(line);
    return SetVesselKey(key);
}

bool CDB_Vessel::SetVesselKey(const CKeyLine& key)
{
    if (key.Apply(this, {{"::NominalVolume=", EKeyKind::Number, &m_dNominalVolume},
                         {"::FactoryP0=", EKeyKind::Number, &m_dFactoryP0},
                         {"::Height=", EKeyKind::Number, &m_dHeight},
                         {"::Diameter=", EKeyKind::Number, &m_dDiameter},
                         {"::Weight=", EKeyKind::Number, &m_dWeight},
                         {"::InstallationLayout=", EKeyKind::Constant, &m_iInstallationLayout},
                         {"::CompatibilityFlags=", EKeyKind::Constant, &m_iCompatibilityFlags}}))
        return true;
    // The references go through their setters instead of the table above, which writes straight
    // into plain number fields.
    const QString& value = key.Value();
    if (key.Is("::ConnectID="))
        SetConnectID(value);
    else if (key.Is("::SizeID="))
        SetSizeID(value);
    else if (key.Is("::SecVsslID="))
        SetSecVsslID(value);
    else if (key.Is("::BrumoID="))
        SetBrumoID(value);
    else
        return false;
    return true;
}

void CDB_Vessel::ReadText(CBinIStream& in, int& lineCounter)
{
    // The first line decides the form: when ReadInheritedForm takes it, nothing more is read here.
    // Otherwise the block is positional, with the product block first, then one value line for
    // each entry of kVesselKeys, then the closing line.
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadProductBlock(in, lineCounter);
    for (const char* key : kVesselKeys) {
        // The bare value is paired with the key due at this position, so it is applied as if it
        // had come from a keyed line.
        SetVesselKey(CKeyLine(key, ReadDbTextLine(in, lineCounter, true), StaticClassName()));
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_Vessel::WriteText(CBinOStream& out, const QString& indent) const
{
    // For an object of a derived class only the braced block is written, so that it can stand
    // nested in the derived body.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    // From here the order is that of ReadText: the product block, then the values in the order of
    // kVesselKeys.
    CDB_Product::WriteText(out, inner);
    WriteTextValue(out, FormatTextDouble(m_dNominalVolume, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dFactoryP0, false), inner);
    WriteTextValue(out, IDLine(m_ConnectID.ID), inner);
    WriteTextValue(out, IDLine(m_SizeID.ID), inner);
    WriteTextValue(out, FormatTextDouble(m_dHeight, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dDiameter, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dWeight, false), inner);
    WriteTextInt(out, m_iInstallationLayout, inner);
    WriteTextInt(out, m_iCompatibilityFlags, inner);
    WriteTextValue(out, IDLine(m_SecVsslID.ID), inner);
    WriteTextValue(out, IDLine(m_BrumoID.ID), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

// The version byte comes before the product part, so Read can refuse an unknown version before it
// touches anything else.
void CDB_Vessel::Write(CBinOStream& out) const
{
    out.WriteU8(kVesselVersion);
    CDB_Product::Write(out);
    WriteBinDouble(out, m_dNominalVolume);
    WriteBinDouble(out, m_dFactoryP0);
    WriteBinString(out, GetConnectIDPtr().ID);
    WriteBinString(out, GetSizeIDPtr().ID);
    WriteBinDouble(out, m_dHeight);
    WriteBinDouble(out, m_dDiameter);
    WriteBinDouble(out, m_dWeight);
    out.WriteI32(m_iInstallationLayout);
    out.WriteI32(m_iCompatibilityFlags);
    WriteBinString(out, m_SecVsslID.ID);
    WriteBinString(out, GetBrumoIDPtr().ID);
}

bool CDB_Vessel::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVesselVersion || !CDB_Product::Read(in))
        return false;
    // The fields are read into locals and assigned only once all have arrived. A record cut short
    // leaves this level's fields as they were, but the product part has been read by then.
    double volume = 0, p0 = 0, height = 0, diameter = 0, weight = 0;
    qint32 layout = 0, flags = 0;
    QString connect, size, secondary, brumo;
    if (!ReadBinDouble(in, volume) || !ReadBinDouble(in, p0) || !bodylines::ReadID(in, connect) ||
        !bodylines::ReadID(in, size) || !ReadBinDouble(in, height) || !ReadBinDouble(in, diameter) ||
        !ReadBinDouble(in, weight) || !in.ReadI32(layout) || !in.ReadI32(flags) || !bodylines::ReadID(in, secondary))
        return false;
    // For a version 1 record this read is skipped and the ID stays empty, which then replaces
    // whatever ID the object held.
    if (version >= 2 && !bodylines::ReadID(in, brumo))
        return false;
    m_dNominalVolume = volume;
    m_dFactoryP0 = p0;
    SetConnectID(connect);
    SetSizeID(size);
    m_dHeight = height;
    m_dDiameter = diameter;
    m_dWeight = weight;
    m_iInstallationLayout = layout;
    m_iCompatibilityFlags = flags;
    SetSecVsslID(secondary);
    SetBrumoID(brumo);
    return true;
}

void CDB_Vessel::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Vessel*>(pTarget);
    // The cast alone would let a derived target through; the class names must be equal, otherwise
    // the target stays untouched.
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_Product::Copy(pTarget);
    t->m_dNominalVolume = m_dNominalVolume;
    t->m_dFactoryP0 = m_dFactoryP0;
    t->m_ConnectID = GetConnectIDPtr();
    t->m_SizeID = GetSizeIDPtr();
    t->m_dHeight = m_dHeight;
    t->m_dDiameter = m_dDiameter;
    t->m_dWeight = m_dWeight;
    t->m_iInstallationLayout = m_iInstallationLayout;
    t->m_iCompatibilityFlags = m_iCompatibilityFlags;
    t->m_SecVsslID = GetSecVsslIDPtr();
    t->m_BrumoID = GetBrumoIDPtr();
}

bool CDB_Vessel::CrossCheck()
{
    if (!CDB_Product::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    // Stops at the first reference that fails. The vessel's kind plays no part, so a secondary ID
    // is checked even where GetSecondaryVessel would ignore it.
    return bodylines::NamesClassOrNone(pDB, m_ConnectID.ID, "CDB_Connect") &&
           bodylines::NamesClassOrNone(pDB, m_SizeID.ID, "CDB_StringID") &&
           bodylines::NamesClassOrNone(pDB, m_SecVsslID.ID, "CDB_Vessel") &&
           bodylines::NamesClassOrNone(pDB, m_BrumoID.ID, "CTable");
}
