/*
 * Stores, compares and copies two kinds of record that each point at one catalogue product and own
 * a selection information record. Saving writes the product's ID alone, and the getters follow the
 * stored reference through selref each time they are asked, so the comparisons work on the product
 * found at that moment. Both readers begin with a shared head that must consume fields in exactly
 * the order the writers emit them. The actuator record then adds its accessory list, whose entry
 * layout depends on the version byte read first.
 */
#include "project/dsactuator.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/ruledtable.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "project/selref.h"

TV_IMPLEMENT_CLASS(CDS_Actuator)
TV_IMPLEMENT_CLASS(CDS_Accessory)

namespace {
// The version byte, the stored-object part, the product ID and the information record shared
// by both records.
bool ReadHead(CBinIStream& in, CData& record, quint8 lowest, quint8 highest, quint8& version, IDPTR& product, CSelectedInfos& infos)
{
    if (!in.ReadU8(version))
        return false;
    if (version < lowest || version > highest)
        return selref::RefuseVersion(in, record, version);
    // The qualified call runs the base part only; a plain virtual Read would enter the derived
    // reader again, which calls this function.
    if (!record.CData::Read(in) || !selref::ReadID(in, record, product))
        return false;
    // A failed information read leaves the stream out of step with the rest of the record.
    return infos.Read(in) || selref::RefusePart(in, record, "the selection information");
}

// Keys 39 and 118 on two texts each; 0 without both products.
template <class T>
int CompareTexts(const T* a, const T* b, int key, QString (*artNum)(const T&))
{
    if (!a || !b)
        return 0;
    // Any key other than 39 ends up in the article number comparison, so callers let only 39 and
    // 118 through.
    return key == 39 ? CompareText(a->GetName(), b->GetName()) : selref::CompareArtNums(artNum(*a), artNum(*b));
}
} // namespace

// The information record exists from construction on, which is why copying, writing and reading
// dereference it without a check.
CDS_Actuator::CDS_Actuator(CDataBase* pDB, const QString& ID) : CData(pDB, ID), m_pSelectedInfos(std::make_unique<CSelectedInfos>(this)) {}

CDS_Actuator::~CDS_Actuator() = default;

IDPTR CDS_Actuator::GetIDPtr() const { return selref::Get(m_ActuatorIDPtr); }

// Null when no object was found or when the object is of another class.
CDB_Actuator* CDS_Actuator::GetActuator() const { return dynamic_cast<CDB_Actuator*>(GetIDPtr().MP); }

void CDS_Actuator::SetIDPtr(const IDPTR& actuator) { selref::Set(*this, m_ActuatorIDPtr, actuator); }

void CDS_Actuator::AddAccessory(const IDPTR& accessory, const CDB_RuledTableBase* pRuleTable)
{
    // Without a rule table the entry is stored as not by pair.
    AddAccessoryEntry({accessory, pRuleTable && pRuleTable->IsByPair(accessory)});
}

void CDS_Actuator::AddAccessoryEntry(const AccessoryEntry& entry)
{
    m_Accessories.push_back(entry);
    selref::MarkModified(*this);
}

void CDS_Actuator::CopyTo(CDS_Actuator& target) const
{
    target.SetIDPtr(m_ActuatorIDPtr);
    target.m_Accessories.clear();
    for (const AccessoryEntry& e : m_Accessories)
        target.AddAccessoryEntry(e);
    m_pSelectedInfos->CopyTo(*target.m_pSelectedInfos);
}

int CDS_Actuator::Compare(const CData* pOther, int key) const
{
    // Tested first so that a null record never reaches the base comparison below.
    if (!pOther)
        return 0;
    const auto* other = dynamic_cast<const CDS_Actuator*>(pOther);
    if (!other || (key != 39 && key != 118))
        return CData::Compare(pOther, key);
    // The template argument is spelled out because a lambda converts to the function pointer
    // parameter only once T is known.
    return CompareTexts<CDB_Actuator>(GetActuator(), other->GetActuator(), key, [](const CDB_Actuator& a) { return a.GetReference(); });
}

void CDS_Actuator::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    WriteBinString(out, m_ActuatorIDPtr.ID);
    m_pSelectedInfos->Write(out);
    // The count precedes the entries because the reader needs it to check the remaining bytes and
    // to know when to stop.
    out.WriteI32(qint32(m_Accessories.size()));
    for (const AccessoryEntry& e : m_Accessories) {
        WriteBinString(out, e.IDPtr.ID);
        out.WriteU8(e.ByPair ? 1 : 0);
    }
}

bool CDS_Actuator::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadHead(in, *this, 1, kVersion, version, m_ActuatorIDPtr, *m_pSelectedInfos))
        return false;
    // With 12 bytes left, a version 2 count of 2 needs at least 10 and can fit, while 3 needs 15
    // and is refused before the old list is touched.
    qint32 count = 0;
    // Each entry holds at least its ID's count, and the by-pair byte from version 2.
    if (!in.ReadI32(count) || !selref::CheckCount(in, *this, count, version >= 2 ? 5 : 4))
        return false;
    m_Accessories.clear();
    for (qint32 i = 0; i < count; ++i) {
        AccessoryEntry e;
        quint8 byPair = 0;
        // For version 1 the short circuit skips the byte read, so byPair keeps its 0 and the next
        // entry's ID follows directly.
        if (!selref::ReadID(in, *this, e.IDPtr) || (version >= 2 && !in.ReadU8(byPair)))
            return false;
        e.ByPair = byPair != 0;
        // Appended directly instead of through AddAccessoryEntry, which would mark the database
        // modified for each entry loaded.
        m_Accessories.push_back(e);
    }
    return true;
}

CDS_Accessory::CDS_Accessory(CDataBase* pDB, const QString& ID) : CData(pDB, ID), m_pSelectedInfos(std::make_unique<CSelectedInfos>(this)) {}

CDS_Accessory::~CDS_Accessory() = default;

IDPTR CDS_Accessory::GetIDPtr() const { return selref::Get(m_AccessoryIDPtr); }

CDB_Accessory* CDS_Accessory::GetAccessory() const { return dynamic_cast<CDB_Accessory*>(GetIDPtr().MP); }

void CDS_Accessory::SetIDPtr(const IDPTR& accessory) { selref::Set(*this, m_AccessoryIDPtr, accessory); }

void CDS_Accessory::CopyTo(CDS_Accessory& target) const
{
    target.SetIDPtr(m_AccessoryIDPtr);
    m_pSelectedInfos->CopyTo(*target.m_pSelectedInfos);
}

int CDS_Accessory::Compare(const CData* pOther, int key) const
{
    if (!pOther)
        return 0;
    const auto* other = dynamic_cast<const CDS_Accessory*>(pOther);
    if (!other || (key != 39 && key != 118))
        return CData::Compare(pOther, key);
    return CompareTexts<CDB_Accessory>(GetAccessory(), other->GetAccessory(), key, [](const CDB_Accessory& a) { return a.GetArtNum(); });
}

void CDS_Accessory::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    WriteBinString(out, m_AccessoryIDPtr.ID);
    m_pSelectedInfos->Write(out);
}

bool CDS_Accessory::Read(CBinIStream& in)
{
    quint8 version = 0;
    // Passing kVersion as both bounds makes it the one version accepted; nothing follows the head
    // in this record.
    return ReadHead(in, *this, kVersion, kVersion, version, m_AccessoryIDPtr, *m_pSelectedInfos);
}
