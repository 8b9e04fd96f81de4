/*
 * Keeps the catalogue data of a product, and of the product kind that adds size, connections and
 * further codes, and carries it through text, binary and copy operations. Keyed lines and
 * positional bodies end in the same key handlers, because the positional readers pair each line
 * with a key from a table. Derived records wrap the base record as a nested block, each with its
 * own braces or version byte. References to other objects are stored as IDs and resolved through
 * the database when asked for. Filter and redefinition lines change a product after loading, and
 * sort keys are built from its data or taken from the stored halves.
 */
#include "catalogue/product.h"

#include "catalogue/bodylines.h"
#include "catalogue/ruledtable.h"
#include "catalogue/multistring.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/fieldtab.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <QtGlobal>
#include <set>

TV_IMPLEMENT_CLASS(CDB_Product)
TV_IMPLEMENT_CLASS(CDB_KelProduct)

using namespace bodylines;

namespace {
// Read accepts versions from 1 up to this number and reads one layout for them. A changed layout
// therefore needs both a higher number and a branch in Read.
constexpr quint8 kProductVersion = 2;
constexpr quint8 kKelProductVersion = 16;
// Widths of the fixed text fields in UTF-16 units, terminator included.
constexpr int kReferenceUnits = 24;
// With the terminator counted, 32 units hold a name of at most 31.
constexpr int kNameUnits = 32;
constexpr int kKordelUnits = 16;
// Leaves room for six units of text and the terminator.
constexpr int kKordelVersionUnits = 7;

// The keys in the order of the positional body.
const char* const kProductKeys[] = {
    "::Reference=", "::Name=",    "::TypeID=",    "::FamilyID=",      "::VersionID=", "::CatFileID=", "::QrsFileID=",
    "::PriorityLevel=", "::Comment=", "::ProdImgID=", "::AccessGroupID=", "::PartOfaSet=", "::Price=",
};
// Must stay in the order in which CDB_KelProduct::WriteText puts out its lines. ReadKelProductRest
// hands the lines to these keys one by one, so a swapped pair would load values into the wrong
// fields.
const char* const kKelProductKeys[] = {
    "::BodyMaterialID=", "::SizeID=",      "::ConnectID=",      "::ConnTabID=",
    "::Conn2ID=",        "::KordelType=",  "::KordelSize=",     "::KordelSizeInch=",
    "::KordelCompatibilityIndex=", "::KordelVersion=", "::Dpmax=", "::MeasPt=",
    "::MeasurableData=",
};

// A text in a fixed field: its units, then zeros up to the width; the last unit stays a zero.
void WriteFixed(CBinOStream& out, const QString& text, int units)
{
    // For a width of 24 at most 23 units of the text are written; a longer text is cut without an
    // error.
    out.WritePaddedUtf16(text.left(units - 1), units);
}

bool ReadFixed(CBinIStream& in, QString& text, int units)
{
    QString raw;
    if (!in.ReadPaddedChars(raw, units))
        return false;
    // A field filled to its last unit has no terminator, so the text is cut to the length
    // WriteFixed would have kept. The target is assigned after a successful read and otherwise
    // left alone.
    if (raw.size() > units - 1)
        raw.truncate(units - 1);
    text = std::move(raw);
    return true;
}

bool NamesObject(const CDataBase* pDB, const QString& ID) { return pDB && pDB->Get(ID).MP; }

// A connection component's article text is its reference.
const CDB_Product* AsComponent(const CData* p)
{
    return p && p->IsClass(QLatin1String("CDB_Component")) ? dynamic_cast<const CDB_Product*>(p) : nullptr;
}

// Takes hexadecimal digits with or without the prefix: "0x1F" and "1f" both give 31. A text that
// is no such number returns false and leaves 0 in the value.
bool ParseHex(QString text, quint32& value)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text.remove(0, 2);
    bool ok = false;
    value = text.toUInt(&ok, 16);
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_Product

CData* CCharRef::Get(const CData* pOwner) const
{
    if (IsNoID(ID))
        return nullptr;
    // The ID is resolved on each call, and the lookup has a side effect: the object found learns
    // that the owner refers to it. The owner must not be null, since its database is used for the
    // lookup.
    CData* p = FollowRef(ID, pOwner->GetDB()).MP;
    if (p)
        p->AddOwner(pOwner->GetIDPtr()); // once: AddOwner keeps each owner once
    return p;
}

void CCharRef::Set(const CData* pOwner, const QString& id)
{
    // Drop has to come first because it finds the old target through the old ID. After the
    // assignment, Get is called for its side effect of registering the owner with the new target.
    Drop(pOwner);
    ID = CutID(id);
    Get(pOwner);
}

void CCharRef::Drop(const CData* pOwner) const
{
    // Nothing happens when the reference names no object or the lookup finds none. The ID itself
    // stays, so a later Get registers the owner again.
    if (CData* p = IsNoID(ID) ? nullptr : FollowRef(ID, pOwner->GetDB()).MP)
        p->RemoveOwner(pOwner->GetIDPtr());
}

CDB_Product::CDB_Product(CDataBase* pDB, const QString& ID) : CDB_HydroThing(pDB, ID) {}

CDB_Product::~CDB_Product() = default;

QString CDB_Product::TextOf(const IDPTR& ref) { return ::TextOf(ref); }

void CDB_Product::MarkModified() const
{
    // A product outside a database has nothing to mark.
    if (GetDB())
        GetDB()->Modified();
}

QString CDB_Product::GetName() const
{
    return bodylines::TranslatedOrKey(m_Name);
}

QString CDB_Product::GetComment() const
{
    return bodylines::TranslatedOrKey(m_Comment);
}

void CDB_Product::AppendComment(QString& text) const
{
    const QString comment = GetComment();
    // The test looks for the comment anywhere in the collected text, so one shared by several
    // products appears once. A comment "Brass" is also skipped when the text already contains
    // "Brass body".
    if (!comment.isEmpty() && !text.contains(comment))
        text += comment + QStringLiteral("\r\n");
}

IDPTR CDB_Product::GetAccessoryGroupIDPtr() const
{
    if (IsNoID(m_AccessGroupID.ID) || !GetDB())
        return IDPTR();
    return FollowRef(m_AccessGroupID.ID, GetDB());
}

void CDB_Product::SetPrice(double price)
{
    m_dPrice = price;
    MarkModified();
}

void CDB_Product::SetSortKey(quint32 low, quint32 high)
{
    // Stores the two halves as given; unlike the text setters, it does not mark the database as
    // modified.
    m_uSortKeyLow = low;
    m_uSortKeyHigh = high;
}

bool CDB_Product::HasDocumentation() const { return AppServices().FindDocReference(m_Reference) != 0; }

bool CDB_Product::IsQrsAvailable() const
{
    if (m_QrsFileID == QLatin1String("NO_ID") || !GetDB())
        return false;
    const CDB_Doc* pDoc = dynamic_cast<const CDB_Doc*>(GetDB()->Get(m_QrsFileID).MP);
    // The document entry must exist and hold exactly "1" in its string at index 2; another text
    // there counts as not available.
    return pDoc && pDoc->GetString(2) == QLatin1String("1");
}

void CDB_Product::SetReference(const QString& text)
{
    CollapseSpaces(m_Reference, text, kReferenceUnits);
    MarkModified();
}

void CDB_Product::SetName(const QString& text)
{
    m_Name = text.trimmed().left(kMaxName);
    MarkModified();
}

void CDB_Product::SetFamilyID(const QString& ID)
{
    m_FamilyID.Clear();
    // The new text goes directly into the reference's ID instead of through CCharRef::Set, so this
    // call registers no owner; CCharRef::Get does so when the reference is resolved.
    CollapseSpaces(m_FamilyID.ID, ID, kReferenceUnits);
    MarkModified();
}

void CDB_Product::SetCatFileID(const QString& ID)
{
    CollapseSpaces(m_CatFileID, ID, kReferenceUnits);
    MarkModified();
}

void CDB_Product::SetQrsFileID(const QString& ID)
{
    CollapseSpaces(m_QrsFileID, ID, kReferenceUnits);
    MarkModified();
}

void CDB_Product::SetAccessGroupID(const QString& ID)
{
    // An unchanged ID returns early and does not mark the database as modified. The comparison
    // uses the text as passed, before CutID has shortened it.
    if (ID == m_AccessGroupID.ID)
        return;
    SetRef(m_AccessGroupID, CutID(ID));
    MarkModified();
}

// The flag has no effect here; CDB_KelProduct uses it to leave out the connection parts.
QString CDB_Product::GetArtNum(bool) const { return m_Reference; }

bool CDB_Product::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    // Lines not addressed to this class by name go up to the base class. A line that is addressed
    // to it but has an unknown key makes SetProductKey return false.
    if (!key.Named())
        return CDB_HydroThing::SetKeyValue(line);
    return SetProductKey(key);
}

bool CDB_Product::SetProductKey(const CKeyLine& key)
{
    // Fields that need no treatment of their own are written straight into the members. The keys
    // below go through setters or have an extra step, so that a loaded text gets the same
    // treatment as one set by the program.
    if (key.Apply(this, {{"::PriorityLevel=", EKeyKind::Int, &m_iPriorityLevel},
                         {"::Comment=", EKeyKind::Text, &m_Comment},
                         {"::PartOfaSet=", EKeyKind::Constant, &m_iPartOfaSet},
                         {"::Price=", EKeyKind::Number, &m_dPrice}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::Reference=")) {
        SetReference(Unquote(value));
    } else if (key.Is("::Name=")) {
        SetName(Unquote(value));
    } else if (key.Is("::TypeID=")) {
        SetTypeID(value);
    } else if (key.Is("::FamilyID=")) {
        SetFamilyID(value);
    } else if (key.Is("::VersionID=")) {
        SetVersionID(value);
    } else if (key.Is("::CatFileID=")) {
        SetCatFileID(value);
    } else if (key.Is("::QrsFileID=")) {
        SetQrsFileID(value);
    } else if (key.Is("::ProdImgID=")) {
        // The name is stored even when it is empty or NO_ID; those two cases just skip the picture
        // library.
        const QString picture = Unquote(value);
        // The picture library only learns which pictures the catalogue asks for.
        if (!picture.isEmpty() && picture != QLatin1String("NO_ID"))
            AppServices().VerifyImgFound(picture);
        m_ProdImgID = picture;
    } else if (key.Is("::AccessGroupID=")) {
        SetAccessGroupID(value);
    } else {
        return false;
    }
    return true;
}

void CDB_Product::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    // An inherited form is finished inside this call. If there is none, the line read was the
    // opening line, and the rest of the body follows without reading another one.
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadProductRest(in, lineCounter);
}

// Entry for a derived class whose body contains this one as a nested block. That block has its own
// opening line, which must be consumed here because ReadText of the derived class has taken just
// the outer one.
void CDB_Product::ReadProductBlock(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadProductRest(in, lineCounter);
}

void CDB_Product::ReadProductRest(CBinIStream& in, int& lineCounter)
{
    CDB_HydroThing::ReadText(in, lineCounter);
    // The base block has been read, so the next line belongs to the first key. The third line, for
    // example, is handled as if it had been written with "::TypeID=".
    for (const char* key : kProductKeys) {
        SetProductKey(CKeyLine(key, ReadDbTextLine(in, lineCounter, true), StaticClassName()));
    }
    // Reading the closing line leaves the stream at the next line of the enclosing body.
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_Product::WriteText(CBinOStream& out, const QString& indent) const
{
    // The header line belongs to the object as a whole. When CDB_KelProduct calls this for its
    // nested block, the class name differs and just the braces and fields are written.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_HydroThing::WriteText(out, inner);
    // The lines from here on must match kProductKeys in order and number, since the positional
    // reader has no other way to tell them apart.
    WriteTextValue(out, m_Reference, inner, true);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, IDLine(m_TypeID.ID), inner);
    WriteTextValue(out, IDLine(m_FamilyID.ID), inner);
    WriteTextValue(out, IDLine(m_VersionID.ID), inner);
    WriteTextValue(out, IDLine(m_CatFileID), inner);
    WriteTextValue(out, IDLine(m_QrsFileID), inner);
    WriteTextInt(out, m_iPriorityLevel, inner);
    WriteTextValue(out, m_Comment, inner, true);
    WriteTextValue(out, m_ProdImgID, inner, true);
    WriteTextValue(out, IDLine(m_AccessGroupID.ID), inner);
    WriteTextInt(out, m_iPartOfaSet, inner);
    WriteTextValue(out, FormatTextDouble(m_dPrice, false), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_Product::Write(CBinOStream& out) const
{
    out.WriteU8(kProductVersion);
    CDB_HydroThing::Write(out);
    WriteFixed(out, m_Reference, kReferenceUnits);
    WriteFixed(out, m_Name, kNameUnits);
    // The binary order is not that of the text body: the type ID follows the two file IDs here.
    // Read follows this order.
    WriteBinString(out, m_FamilyID.ID);
    WriteBinString(out, m_VersionID.ID);
    WriteBinString(out, m_CatFileID);
    WriteBinString(out, m_QrsFileID);
    WriteBinString(out, m_TypeID.ID);
    out.WriteI32(m_iPriorityLevel);
    WriteBinString(out, m_Comment);
    WriteBinString(out, m_ProdImgID);
    // The instrument's copy holds no accessories: its products name no group it would lack.
    const CData* group = IsInstrumentSubsetMode() && !IsNoID(m_AccessGroupID.ID) && GetDB()
                             ? GetDB()->Get(m_AccessGroupID.ID).MP
                             : nullptr;
    // In subset mode the group is kept if it resolves, has a Kordex version other than 0 and
    // exists in the instrument. A group that cannot be found, or a product without database,
    // counts as dropped.
    const bool dropped = IsInstrumentSubsetMode() && !IsNoID(m_AccessGroupID.ID)
                         && !(group && group->GetKordexVersion() != 0 && group->IsExistInInstrument());
    // The member keeps its ID; just the written record gets an empty one.
    WriteBinString(out, dropped ? QString() : m_AccessGroupID.ID);
    out.WriteI32(m_iPartOfaSet);
    WriteBinDouble(out, m_dPrice);
}

bool CDB_Product::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kProductVersion)
        return false;
    if (!CDB_HydroThing::Read(in))
        return false;
    // The fields are collected first and assigned after the last one has arrived, so a record that
    // ends early does not change the members of this class. The base part has already been read at
    // that point.
    QString reference, name, family, versionID, cat, qrs, type, comment, picture, group;
    qint32 priority = 0, partOfaSet = 0;
    double price = 0;
    if (!ReadFixed(in, reference, kReferenceUnits) || !ReadFixed(in, name, kNameUnits) ||
        !ReadBinString(in, family, kBinIDCapacity) || !ReadBinString(in, versionID, kBinIDCapacity) ||
        !ReadBinString(in, cat, kBinIDCapacity) || !ReadBinString(in, qrs, kBinIDCapacity) ||
        !ReadBinString(in, type, kBinIDCapacity) || !in.ReadI32(priority) || !ReadBinWString(in, comment) ||
        !ReadBinWString(in, picture) || !ReadBinString(in, group, kBinIDCapacity) || !in.ReadI32(partOfaSet) ||
        !ReadBinDouble(in, price))
        return false;
    // From here on nothing can fail. The values are not passed through SetReference or SetName,
    // which would mark the database as modified.
    m_Reference = std::move(reference);
    // The stored field may be wider than the limit that SetName applies, so the same limit is
    // enforced on loading.
    if (name.size() > kMaxName)
        name.truncate(kMaxName);
    m_Name = std::move(name);
    SetRef(m_FamilyID, std::move(family));
    SetRef(m_VersionID, std::move(versionID));
    m_CatFileID = std::move(cat);
    m_QrsFileID = std::move(qrs);
    SetRef(m_TypeID, std::move(type));
    m_iPriorityLevel = priority;
    m_Comment = std::move(comment);
    m_ProdImgID = std::move(picture);
    SetRef(m_AccessGroupID, std::move(group));
    m_iPartOfaSet = partOfaSet;
    m_dPrice = price;
    return true;
}

void CDB_Product::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Product*>(pTarget);
    if (!t)
        return;
    // The base part is copied first; a target that is no CDB_Product was turned away above without
    // a change.
    CDB_HydroThing::Copy(pTarget);
    t->SetReference(m_Reference);
    // The copy receives the translated text and not the lookup key, and so does the comment below.
    // The target therefore shows the text in the language that was active when it was copied.
    t->m_Name = GetName().left(kMaxName);
    SetRef(t->m_FamilyID, m_FamilyID.ID);
    SetRef(t->m_VersionID, m_VersionID.ID);
    SetRef(t->m_TypeID, m_TypeID.ID);
    t->m_CatFileID = m_CatFileID;
    t->m_QrsFileID = m_QrsFileID;
    // A priority outside 1 to 11 is not passed on, and the target keeps the one it has.
    // ApplyFilterValues uses the same range.
    if (m_iPriorityLevel >= 1 && m_iPriorityLevel <= 11)
        t->m_iPriorityLevel = m_iPriorityLevel;
    t->m_Comment = GetComment();
    t->m_ProdImgID = m_ProdImgID;
    SetRef(t->m_AccessGroupID, m_AccessGroupID.ID);
    if (t->m_iPartOfaSet != m_iPartOfaSet) {
        t->m_iPartOfaSet = m_iPartOfaSet;
        t->MarkModified();
    }
    t->SetPrice(GetPrice());
    t->m_uSortKeyLow = m_uSortKeyLow;
    t->m_uSortKeyHigh = m_uSortKeyHigh;
}

bool CDB_Product::CrossCheck()
{
    if (!CDB_HydroThing::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    // These references may be absent, but an ID that is given has to name a CDB_StringID.
    for (const QString* id : {&m_FamilyID.ID, &m_VersionID.ID, &m_TypeID.ID})
        if (!NamesClassOrNone(pDB, *id, "CDB_StringID"))
            return false;
    // Here the exact text NO_ID alone skips the check; any other value is tested as the ID of a
    // CDB_Doc.
    for (const QString* id : {&m_CatFileID, &m_QrsFileID})
        if (*id != QLatin1String("NO_ID") && !NamesClass(pDB, *id, "CDB_Doc"))
            return false;
    if (!NamesClassOrNone(pDB, m_AccessGroupID.ID, "CDB_RuledTable"))
        return false;
    return true;
}

void CDB_Product::ApplyFilterValues(const QString& flags, const QString& freeFlags, const QString& priority)
{
    // Positions in the flag text are fixed: index 0 sets availability, index 2 sets hiding, and
    // index 1 is not looked at. A character other than 0 or 1 leaves the state alone, so "1-0"
    // makes the product available and not hidden, while "--1" just hides it.
    if (flags.size() > 0 && (flags[0] == u'0' || flags[0] == u'1'))
        SetAvailable(flags[0] == u'1');
    if (flags.size() > 2 && (flags[2] == u'0' || flags[2] == u'1'))
        SetHidden(flags[2] == u'1');
    const qsizetype comma = freeFlags.indexOf(u',');
    quint32 mask = 0, value = 0;
    // The text is a mask and a value, and the bits outside the mask survive. With "0x0F,0x05" and
    // a current value of 0xF3 the result is 0x05 | 0xF0 = 0xF5. If either half is missing or
    // unreadable, nothing changes.
    if (comma > 0 && ParseHex(freeFlags.left(comma), mask) && ParseHex(freeFlags.mid(comma + 1), value))
        m_uFreeInt1 = (value & mask) | (m_uFreeInt1 & ~mask);
    bool ok = false;
    const int level = priority.trimmed().toInt(&ok, 10);
    if (ok && level >= 1 && level <= 11)
        m_iPriorityLevel = level;
}

void CDB_Product::ApplyFilterFlags(CFieldTab* pTab, const QString& line)
{
    if (!pTab || line.isEmpty())
        return;
    // GetFieldAt sets the position from which GetNextField goes on, so these calls must stay in
    // column order. An empty family or version is no condition and matches each product.
    const QString family = pTab->GetFieldAt(4, line, 0);
    const QString version = pTab->GetNextField(line);
    const QString flags = pTab->GetNextField(line);
    const QString freeFlags = pTab->GetNextField(line);
    const QString priority = pTab->GetNextField(line);
    if (!family.isEmpty() && family != m_FamilyID.ID)
        return;
    if (!version.isEmpty() && version != m_VersionID.ID)
        return;
    ApplyFilterValues(flags, freeFlags, priority);
}

double CDB_Product::GetSortKey(const CProductSortKey::CPSKMask* pMask)
{
    const CProductSortKey::CPSKMask full;
    const CProductSortKey::CPSKMask* pUsed = pMask ? pMask : &full;
    // Stored halves are preferred; without them the key is worked out from the product for this
    // call and not kept. CDB_KelProduct overrides this and does keep it.
    if (HasStoredSortKey()) {
        CProductSortKey key(m_uSortKeyLow, m_uSortKeyHigh);
        return key.GetSortKey(pUsed);
    }
    CProductSortKey key(this);
    return key.GetSortKey(pUsed);
}

// ---------------------------------------------------------------------------------------------
// CDB_KelProduct

CDB_KelProduct::CDB_KelProduct(CDataBase* pDB, const QString& ID) : CDB_Product(pDB, ID) {}

CDB_KelProduct::~CDB_KelProduct() = default;

void CDB_KelProduct::SetSizeID(const QString& ID)
{
    m_SizeID.Clear();
    // Like SetFamilyID, this writes the ID directly and registers no owner.
    CollapseSpaces(m_SizeID.ID, ID, kReferenceUnits);
    MarkModified();
}

void CDB_KelProduct::SetKordelType(const QString& text)
{
    m_KordelType = text.trimmed().left(kMaxKordelCode);
    MarkModified();
}

int CDB_KelProduct::GetSizeKey() const
{
    // A missing size, or one that is not a CDB_StringID, gives -1.
    const CDB_StringID* p = dynamic_cast<const CDB_StringID*>(GetSizeIDPtr().MP);
    return p ? LeadingInt(p->GetID1()) : -1;
}

bool CDB_KelProduct::HasConnTab() const { return !IsNoID(m_ConnTabID); }

IDPTR CDB_KelProduct::GetConnTabIDPtr() const
{
    if (IsNoID(m_ConnTabID) || !GetDB())
        return IDPTR();
    return GetDB()->Get(m_ConnTabID);
}

IDPTR CDB_KelProduct::GetConn2IDPtr() const
{
    if (IsNoID(m_Conn2ID) || !GetDB())
        return IDPTR();
    return GetDB()->Get(m_Conn2ID);
}

// Finds the connection at the end of a chain of products. While a product has a connection table,
// its connect ID is taken to name another CDB_KelProduct, and the walk goes on there; the first
// product without a table supplies the result. If A leads to B and B has no table, A gets what B's
// connect ID names. If B leads back to A, the result is empty.
IDPTR CDB_KelProduct::GetConnectIDPtr() const
{
    // A circle of products would never end the walk: a product met twice ends it like a
    // missing one.
    std::set<const CDB_KelProduct*> visited;
    const CDB_KelProduct* p = this;
    for (;;) {
        visited.insert(p);
        // The reference is resolved in the database of the product reached, which need not be the
        // one the walk began with.
        const IDPTR ref = FollowRef(p->m_ConnectID.ID, p->GetDB());
        if (!p->HasConnTab())
            return ref;
        const CDB_KelProduct* next = dynamic_cast<const CDB_KelProduct*>(ref.MP);
        if (!next || visited.count(next))
            return IDPTR();
        p = next;
    }
}

QString CDB_KelProduct::GetArtNum(bool plain) const
{
    // The plain form, and a product without connection table, give the reference alone. Otherwise
    // the articles of the connection components are joined on: reference R with component C gives
    // "R&C", with C on both sides "R&2*C", and with a different second component D "R&C&D".
    if (plain || !HasConnTab())
        return m_Reference;
    const CDB_Product* pComponent = AsComponent(FollowRef(m_ConnectID.ID, GetDB()).MP);
    // Without a component as first connection no combined number is formed, whatever the second
    // connection is.
    if (!pComponent)
        return m_Reference;
    const QString first = pComponent->GetReference();
    const CData* pSecond = (IsNoID(m_Conn2ID) || !GetDB()) ? nullptr : GetDB()->Get(m_Conn2ID).MP;
    if (!pSecond)
        return m_Reference + u'&' + first;
    // Equal IDs mean the same component twice, which is written as a quantity and not repeated.
    // This test must precede the general case, which would give "R&C&C".
    if (m_Conn2ID == m_ConnectID.ID)
        return m_Reference + QStringLiteral("&2*") + first;
    // Only a component carries an article of its own; a plain connection entry adds none.
    const CDB_Product* pSecondComponent = AsComponent(pSecond);
    if (!pSecondComponent)
        return m_Reference + u'&' + first;
    return m_Reference + u'&' + first + u'&' + pSecondComponent->GetReference();
}

bool CDB_KelProduct::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    // Lines for the base classes climb one class at a time until one of them finds its own name.
    if (!key.Named())
        return CDB_Product::SetKeyValue(line);
    return SetKelProductKey(key);
}

bool CDB_KelProduct::SetKelProductKey(const CKeyLine& key)
{
    // Plain numbers and constants go directly into the members; the cases below are those that
    // need a setter, or unquoting and a length limit.
    if (key.Apply(this, {{"::KordelCompatibilityIndex=", EKeyKind::Int, &m_iKordelCompatibilityIndex},
                         {"::Dpmax=", EKeyKind::Number, &m_dDpmax},
                         {"::MeasPt=", EKeyKind::Constant, &m_iMeasPt},
                         {"::MeasurableData=", EKeyKind::Constant, &m_iMeasurableData}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::BodyMaterialID=")) {
        SetBodyMaterialID(value);
    } else if (key.Is("::SizeID=")) {
        SetSizeID(value);
    } else if (key.Is("::ConnectID=")) {
        SetConnectID(value);
    } else if (key.Is("::ConnTabID=")) {
        SetConnTabID(value);
    } else if (key.Is("::Conn2ID=")) {
        SetConn2ID(value);
    } else if (key.Is("::KordelType=")) {
        // The cut keeps the code within the limit that SetKordelType applies; the other code texts
        // are limited in the same way.
        m_KordelType = Unquote(value).left(kMaxKordelCode);
    } else if (key.Is("::KordelSize=")) {
        m_KordelSize = Unquote(value).left(kMaxKordelCode);
    } else if (key.Is("::KordelSizeInch=")) {
        m_KordelSizeInch = Unquote(value).left(kMaxKordelCode);
    } else if (key.Is("::KordelVersion=")) {
        m_KordelVersion = Unquote(value).left(kMaxKordelVersion);
    } else {
        return false;
    }
    return true;
}

void CDB_KelProduct::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductRest(in, lineCounter);
}

void CDB_KelProduct::ReadKelProductBlock(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadKelProductRest(in, lineCounter);
}

void CDB_KelProduct::ReadKelProductRest(CBinIStream& in, int& lineCounter)
{
    // The product block is nested with its own opening and closing lines, so it is read through
    // ReadProductBlock. ReadProductRest would take the nested opening line for data and shift the
    // fields after it.
    ReadProductBlock(in, lineCounter);
    for (const char* key : kKelProductKeys) {
        SetKelProductKey(CKeyLine(key, ReadDbTextLine(in, lineCounter, true), StaticClassName()));
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_KelProduct::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    // This call writes the nested block without a header, because the class name is not
    // CDB_Product here. It has to come before the fields below, as ReadKelProductRest expects it
    // first.
    CDB_Product::WriteText(out, inner);
    WriteTextValue(out, IDLine(m_BodyMaterialID.ID), inner);
    WriteTextValue(out, IDLine(m_SizeID.ID), inner);
    WriteTextValue(out, IDLine(m_ConnectID.ID), inner);
    WriteTextValue(out, IDLine(m_ConnTabID), inner);
    WriteTextValue(out, IDLine(m_Conn2ID), inner);
    WriteTextValue(out, m_KordelType, inner, true);
    WriteTextValue(out, m_KordelSize, inner, true);
    WriteTextValue(out, m_KordelSizeInch, inner, true);
    WriteTextInt(out, m_iKordelCompatibilityIndex, inner);
    WriteTextValue(out, m_KordelVersion, inner, true);
    WriteTextValue(out, FormatTextDouble(m_dDpmax, false), inner);
    WriteTextInt(out, m_iMeasPt, inner);
    WriteTextInt(out, m_iMeasurableData, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_KelProduct::Write(CBinOStream& out) const
{
    out.WriteU8(kKelProductVersion);
    // The nested record starts with the product's own version byte, so the two layouts can be
    // versioned separately.
    CDB_Product::Write(out);
    WriteBinString(out, m_SizeID.ID);
    WriteBinString(out, m_ConnectID.ID);
    WriteFixed(out, m_KordelType, kKordelUnits);
    WriteFixed(out, m_KordelSize, kKordelUnits);
    WriteFixed(out, m_KordelSizeInch, kKordelUnits);
    out.WriteI32(m_iKordelCompatibilityIndex);
    WriteFixed(out, m_KordelVersion, kKordelVersionUnits);
    WriteBinDouble(out, m_dDpmax);
    WriteBinString(out, m_ConnTabID);
    WriteBinString(out, m_Conn2ID);
    WriteBinString(out, m_BodyMaterialID.ID);
    // The high half comes before the low one; Read takes them in the same order, and swapping one
    // side alone would spoil the stored sort order.
    out.WriteU32(m_uSortKeyHigh);
    out.WriteU32(m_uSortKeyLow);
    out.WriteI32(m_iMeasPt);
    out.WriteI32(m_iMeasurableData);
}

bool CDB_KelProduct::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kKelProductVersion)
        return false;
    if (!CDB_Product::Read(in))
        return false;
    // As in CDB_Product::Read, locals protect the members of this class from a record that ends
    // early. The product part has been replaced by the time these fields are read.
    QString size, connect, type, kSize, kInch, kVersion, connTab, conn2, body;
    qint32 compat = 0, measPt = 0, measurable = 0;
    double dpmax = 0;
    quint32 high = 0, low = 0;
    if (!ReadBinString(in, size, kBinIDCapacity) || !ReadBinString(in, connect, kBinIDCapacity) ||
        !ReadFixed(in, type, kKordelUnits) || !ReadFixed(in, kSize, kKordelUnits) ||
        !ReadFixed(in, kInch, kKordelUnits) || !in.ReadI32(compat) || !ReadFixed(in, kVersion, kKordelVersionUnits) ||
        !ReadBinDouble(in, dpmax) || !ReadBinString(in, connTab, kBinIDCapacity) ||
        !ReadBinString(in, conn2, kBinIDCapacity) || !ReadBinString(in, body, kBinIDCapacity) || !in.ReadU32(high) ||
        !in.ReadU32(low) || !in.ReadI32(measPt) || !in.ReadI32(measurable))
        return false;
    SetRef(m_SizeID, std::move(size));
    SetRef(m_ConnectID, std::move(connect));
    m_KordelType = std::move(type);
    m_KordelSize = std::move(kSize);
    m_KordelSizeInch = std::move(kInch);
    m_iKordelCompatibilityIndex = compat;
    m_KordelVersion = std::move(kVersion);
    m_dDpmax = dpmax;
    m_ConnTabID = std::move(connTab);
    m_Conn2ID = std::move(conn2);
    SetRef(m_BodyMaterialID, std::move(body));
    // A record saved with its sort key brings it back, so KeepSortKey need not build the key again
    // for it.
    m_uSortKeyHigh = high;
    m_uSortKeyLow = low;
    m_iMeasPt = measPt;
    m_iMeasurableData = measurable;
    return true;
}

void CDB_KelProduct::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_KelProduct*>(pTarget);
    if (!t)
        return;
    // Besides the shared fields this also passes on the stored sort key halves.
    CDB_Product::Copy(pTarget);
    SetRef(t->m_BodyMaterialID, m_BodyMaterialID.ID);
    SetRef(t->m_SizeID, m_SizeID.ID);
    SetRef(t->m_ConnectID, m_ConnectID.ID);
    SetRef(t->m_VersionID, m_VersionID.ID);
    t->m_ConnTabID = m_ConnTabID;
    t->m_Conn2ID = m_Conn2ID;
    // Goes through the setter and so marks the target's database as modified; the assignments
    // after it do not.
    t->SetKordelType(m_KordelType);
    t->m_KordelSize = m_KordelSize;
    t->m_KordelSizeInch = m_KordelSizeInch;
    t->m_iKordelCompatibilityIndex = m_iKordelCompatibilityIndex;
    t->m_KordelVersion = m_KordelVersion;
    t->m_dDpmax = m_dDpmax;
    t->m_Comment = GetComment();
    t->m_iMeasPt = m_iMeasPt;
    t->m_iMeasurableData = m_iMeasurableData;
}

bool CDB_KelProduct::CrossCheck()
{
    if (!CDB_Product::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    for (const QString* id : {&m_BodyMaterialID.ID, &m_SizeID.ID})
        if (!NamesClassOrNone(pDB, *id, "CDB_StringID"))
            return false;
    // For these two it is enough that the object exists; its class is not tested.
    for (const QString* id : {&m_ConnectID.ID, &m_ConnTabID})
        if (!IsNoID(*id) && !NamesObject(pDB, *id))
            return false;
    // The second connection may be a component, which adds an article to GetArtNum, or a plain
    // CDB_StringID entry, which adds none.
    if (!IsNoID(m_Conn2ID) && !NamesClass(pDB, m_Conn2ID, "CDB_Component") && !NamesClass(pDB, m_Conn2ID, "CDB_StringID"))
        return false;
    return true;
}

void CDB_KelProduct::ApplyFilterFlags(CFieldTab* pTab, const QString& line)
{
    if (!pTab || line.isEmpty())
        return;
    // This line has two more columns than the one CDB_Product reads: the connection after the
    // family, and the PN condition after the version. All seven are fetched before the first test
    // so that the field position stays in step.
    const QString family = pTab->GetFieldAt(4, line, 0);
    const QString connection = pTab->GetNextField(line);
    const QString version = pTab->GetNextField(line);
    const QString pn = pTab->GetNextField(line);
    const QString flags = pTab->GetNextField(line);
    const QString freeFlags = pTab->GetNextField(line);
    const QString priority = pTab->GetNextField(line);
    if (!family.isEmpty() && family != m_FamilyID.ID)
        return;
    // Compared with the connection at the end of the chain and not with the product's own connect
    // ID, which may name another product.
    if (!connection.isEmpty() && connection != GetConnectIDPtr().ID)
        return;
    if (!version.isEmpty() && version != m_VersionID.ID)
        return;
    if (!pn.isEmpty()) {
        // A condition on a PN that does not exist, or for a product without PN, cannot hold.
        const QString op = pn.left(2);
        double a = 0, b = 0;
        // The first two characters are the operator and the rest is the ID of the PN to compare
        // with. Its number goes to a and the product's own to b; both must be found before the
        // comparison makes sense.
        if (!GetDB() || !GetPNNumber(GetDB()->Get(pn.mid(2)).MP, a) || !GetPNNumber(GetPNIDPtr(true).MP, b))
            return;
        // Each test looks for a broken condition. For "<=" with a = 16, a product with b = 25 is
        // left out, while 10 and 16 go on to the values below.
        if ((op == QLatin1String("==") && b != a) || (op == QLatin1String("<=") && b > a) ||
            (op == QLatin1String(">=") && b < a))
            return;
    }
    ApplyFilterValues(flags, freeFlags, priority);
}

void CDB_KelProduct::ApplyRedefinition(CFieldTab* pTab, const QString& line)
{
    if (!pTab || line.isEmpty())
        return;
    // The columns are name, family, catalogue file, QRS file and Kordel type, fetched in that
    // order. An empty column keeps the product's present value, so one line can redefine a single
    // field.
    const QString name = pTab->GetFieldAt(1, line, 0);
    const QString family = pTab->GetNextField(line);
    const QString cat = pTab->GetNextField(line);
    const QString qrs = pTab->GetNextField(line);
    const QString kordel = pTab->GetNextField(line);
    if (!name.isEmpty())
        SetName(name);
    if (!family.isEmpty())
        SetFamilyID(family);
    if (!cat.isEmpty())
        SetCatFileID(cat);
    if (!qrs.isEmpty())
        SetQrsFileID(qrs);
    if (!kordel.isEmpty())
        SetKordelType(kordel);
}

void CDB_KelProduct::KeepSortKey(const SPNScale& scale)
{
    // The key is built once. Later calls return here, so the scale passed first decides the stored
    // key and another scale has no effect afterwards.
    if (HasStoredSortKey())
        return;
    const CKelPSortKey::CKelPSKMask full;
    CKelPSortKey built(this, scale);
    // The returned number is not needed; the call stays ahead of ApplyMask, which delivers the two
    // halves to store. The full mask is used so that the stored key keeps its parts and a narrower
    // mask can be applied when it is read.
    built.GetSortKey(&full);
    const CProductSortKey::Halves bytes = built.ApplyMask(&full);
    m_uSortKeyLow = bytes.first;
    m_uSortKeyHigh = bytes.second;
}

double CDB_KelProduct::GetSortKey(const CProductSortKey::CPSKMask* pMask)
{
    const CKelPSortKey::CKelPSKMask full;
    // Stores the halves on first use, even though this is a getter. A caller that needs a scale
    // other than the default must call KeepSortKey with it before asking for a sort key.
    KeepSortKey(SPNScale());
    CKelPSortKey key(m_uSortKeyLow, m_uSortKeyHigh);
    return key.GetSortKey(pMask ? pMask : &full);
}
