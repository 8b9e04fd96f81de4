/*
 * Loads, saves, copies and validates a catalogue accessory, whose type, family and series are held
 * as references by ID. The text form is a braced block with the base class's block nested first,
 * then one value per line; the binary form is a version byte, the base data and the same values.
 * Both readers fill the same members, and neither checks that a referenced object exists.
 * CrossCheck does that through the database, so it belongs after the referenced objects are
 * loaded.
 */
#include "catalogue/accessory.h"

#include "catalogue/bodylines.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CDB_Accessory)

using namespace bodylines;

namespace {
// Read accepts exactly this value, so a change to the binary layout needs a new number here, and
// data written with the old one is then refused unless Read handles both.
constexpr quint8 kAccessoryVersion = 1;

// The keys in the order of the positional body.
const char* const kAccessoryKeys[] = {
    "::Reference=", "::Name=", "::Description=", "::AccessoryTypeID=", "::AccessoryFamilyID=",
    "::AccessorySeriesID=", "::isAttached=",
};

} // namespace

CDB_Accessory::CDB_Accessory(CDataBase* pDB, const QString& ID) : CDB_HydroThing(pDB, ID) { m_usKORDEXVer = 0; }

CDB_Accessory::~CDB_Accessory() = default;

QString CDB_Accessory::GetName() const { return bodylines::TranslatedOrKey(m_Name); }

QString CDB_Accessory::GetDescription() const { return bodylines::TranslatedOrKey(m_Description); }

// An ID longer than kMaxIDLength is dropped rather than cut, leaving the reference cleared; one of
// exactly that length is kept.
void CDB_Accessory::SetIDOrNone(IDPTR& ref, const QString& ID)
{
    ref.Clear();
    if (ID.size() <= kMaxIDLength)
        ref.ID = ID;
}

// A line that names no key of this class goes to the base class. A named line with an unknown key
// returns false.
bool CDB_Accessory::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    if (!key.Named())
        return CDB_HydroThing::SetKeyValue(line);
    if (key.Apply(this, {{"::Reference=", EKeyKind::Text, &m_Reference},
                         {"::Description=", EKeyKind::Text, &m_Description}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::Name="))
        SetName(Unquote(value));
    else if (key.Is("::AccessoryTypeID="))
        SetAccessoryTypeID(value);
    else if (key.Is("::AccessoryFamilyID="))
        SetAccessoryFamilyID(value);
    else if (key.Is("::AccessorySeriesID="))
        SetAccessorySeriesID(value);
    else if (key.Is("::isAttached="))
        m_bIsAttached = LeadingInt(Unquote(value)) != 0;
    else
        return false;
    return true;
}

// The first line decides the form: if ReadInheritedForm takes it, the object is done. Otherwise
// that line was the opening one, and the base block follows before the seven values.
void CDB_Accessory::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    CDB_HydroThing::ReadText(in, lineCounter);
    for (const char* key : kAccessoryKeys) {
        QString line = PositionalLine(key, ReadDbTextLine(in, lineCounter, true));
        // The qualified call keeps a derived class's override from taking these lines. The result
        // is ignored, so a rejected value does not stop the reading.
        CDB_Accessory::SetKeyValue(line);
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_Accessory::WriteText(CBinOStream& out, const QString& indent) const
{
    // A derived object skips this header here, since only an object of exactly this class writes
    // it at this level.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_HydroThing::WriteText(out, inner);
    WriteTextValue(out, m_Reference, inner, true);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, m_Description, inner, true);
    // Type, family, series must stay in the order of kAccessoryKeys, because the positional reader
    // tells values apart only by their place.
    WriteTextValue(out, IDLine(m_AccessoryTypeID.ID), inner);
    WriteTextValue(out, IDLine(m_AccessoryFamilyID.ID), inner);
    WriteTextValue(out, IDLine(m_AccessorySeriesID.ID), inner);
    // The reader takes the flag from between double quotes, as the sources write it.
    WriteTextValue(out, m_bIsAttached ? QStringLiteral("1") : QStringLiteral("0"), inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_Accessory::Write(CBinOStream& out) const
{
    out.WriteU8(kAccessoryVersion);
    CDB_HydroThing::Write(out);
    WriteBinString(out, m_Reference);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Description);
    // Here family comes before type, the reverse of the text form; Read relies on this order.
    WriteBinString(out, m_AccessoryFamilyID.ID);
    WriteBinString(out, m_AccessoryTypeID.ID);
    WriteBinString(out, m_AccessorySeriesID.ID);
    out.WriteU8(m_bIsAttached ? 1 : 0);
}

bool CDB_Accessory::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kAccessoryVersion)
        return false;
    if (!CDB_HydroThing::Read(in))
        return false;
    // Values are read into locals first, so a truncated record leaves this class's members
    // unchanged, although the base part has already been read.
    QString reference, name, description, family, type, series;
    quint8 attached = 0;
    if (!ReadBinWString(in, reference) || !ReadBinWString(in, name) || !ReadBinWString(in, description) ||
        !ReadBinString(in, family, kBinIDCapacity) || !ReadBinString(in, type, kBinIDCapacity) ||
        !ReadBinString(in, series, kBinIDCapacity) || !in.ReadU8(attached))
        return false;
    m_Reference = std::move(reference);
    m_Name = std::move(name);
    m_Description = std::move(description);
    SetRef(m_AccessoryFamilyID, std::move(family));
    SetRef(m_AccessoryTypeID, std::move(type));
    SetRef(m_AccessorySeriesID, std::move(series));
    m_bIsAttached = attached != 0;
    return true;
}

void CDB_Accessory::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Accessory*>(pTarget);
    if (!t)
        return;
    CDB_HydroThing::Copy(pTarget);
    t->m_Reference = m_Reference;
    // The target gets the name and description as the getters return them, not the stored strings,
    // so a copy can differ from its source.
    t->m_Name = GetName();
    t->m_Description = GetDescription();
    t->m_AccessoryTypeID = GetAccessoryTypeIDPtr();
    t->m_AccessoryFamilyID = GetAccessoryFamilyIDPtr();
    t->m_AccessorySeriesID = GetAccessorySeriesIDPtr();
    t->m_bIsAttached = m_bIsAttached;
}

// Empty references pass. Type and family must resolve to an object of exactly class CDB_StringID,
// while the series need only exist. Without a database, any reference that is set fails.
bool CDB_Accessory::CrossCheck()
{
    if (!CDB_HydroThing::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    for (const IDPTR* ref : {&m_AccessoryTypeID, &m_AccessoryFamilyID}) {
        if (IsNoID(ref->ID))
            continue;
        const CData* p = pDB ? pDB->Get(ref->ID).MP : nullptr;
        if (!p || p->GetClassName() != CDB_StringID::StaticClassName())
            return false;
    }
    if (!IsNoID(m_AccessorySeriesID.ID) && !(pDB && pDB->Get(m_AccessorySeriesID.ID).MP))
        return false;
    return true;
}
