/*
 * Holds what a user adds to a chosen product, and the accessories chosen with it, and moves both
 * in and out of the binary project stream. Edits to the user's data go through setters that mark
 * the owner's database modified, while loading assigns the fields directly and so leaves that mark
 * alone. The accessories sit in a multimap keyed by category, walked by one cursor that the list
 * itself holds. Whatever changes the list sets that cursor to the end, so an iteration has to
 * begin again after a change. Accessories are stored by ID only and found again through the
 * catalogue database.
 */
#include "project/selectedinfos.h"

#include "catalogue/accessory.h"
#include "catalogue/ruledtable.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"


// Const because only the owner's database changes, not this object. Without an owner, or with an
// owner outside a database, the edit is kept but nothing is marked.
void CSelectedInfos::MarkModified() const
{
    if (m_pOwner && m_pOwner->GetDB())
        m_pOwner->GetDB()->Modified();
}

void CSelectedInfos::SetReference(int index, const QString& text)
{
    // The null target stands for an index other than 0 or 1 and turns the call into a no-op.
    QString* target = index == 0 ? &m_Reference1 : (index == 1 ? &m_Reference2 : nullptr);
    if (target && *target != text) {
        *target = text;
        MarkModified();
    }
}

QString CSelectedInfos::GetReference(int index) const
{
    return index == 0 ? m_Reference1 : (index == 1 ? m_Reference2 : QString());
}

void CSelectedInfos::SetQuantity(int quantity)
{
    if (m_iQuantity != quantity) {
        m_iQuantity = quantity;
        MarkModified();
    }
}

void CSelectedInfos::SetPrice(double price)
{
    // An exact comparison with no tolerance: going from 10.0 to 10.001 counts as a change and
    // marks the database.
    if (m_dPrice != price) {
        m_dPrice = price;
        MarkModified();
    }
}

void CSelectedInfos::SetRemark(const QString& remark)
{
    if (m_Remark != remark) {
        m_Remark = remark;
        MarkModified();
    }
}

void CSelectedInfos::SetTempIndex(int index)
{
    if (m_iTempIndex != index) {
        m_iTempIndex = index;
        MarkModified();
    }
}

void CSelectedInfos::SetRowIndex(int row)
{
    if (m_iRowIndex != row) {
        m_iRowIndex = row;
        MarkModified();
    }
}

void CSelectedInfos::CopyTo(CSelectedInfos& target) const
{
    target.SetReference(0, m_Reference1);
    target.SetReference(1, m_Reference2);
    target.SetQuantity(m_iQuantity);
    target.SetPrice(m_dPrice);
    target.SetRemark(m_Remark);
    target.SetRowIndex(m_iRowIndex);
    // The fluid and the edited record bypass the setters, so a difference in these two alone does
    // not call MarkModified on the target.
    target.m_WC.Copy(m_WC);
    target.m_EditedObj = m_EditedObj;
}

void CSelectedInfos::Write(CBinOStream& out) const
{
    // The version byte goes first because Read chooses the layout by it. The order below must stay
    // in step with Read; a changed layout needs a new version number so that stored records remain
    // readable.
    out.WriteU8(kVersion);
    WriteBinString(out, m_Reference1);
    WriteBinString(out, m_Reference2);
    out.WriteI32(m_iQuantity);
    out.WriteDouble(m_dPrice);
    WriteBinString(out, m_Remark);
    out.WriteI32(m_iRowIndex);
    m_WC.Write(out);
}

bool CSelectedInfos::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion) {
        in.Report().Add(0, QStringLiteral("selection information: record version %1 is not one this program reads").arg(version),
                        EReadSeverity::Error);
        return false;
    }
    // Everything is read into locals first and reaches the members only after the last read has
    // succeeded, which keeps the record whole on failure.
    QString ref1, ref2, remark;
    qint32 quantity = 0, row = 0;
    double price = 0;
    // The || chain reads strictly in stored order and stops at the first failure, so a short
    // stream and an overlong text end in the same message.
    if (!ReadBinString(in, ref1, kMaxTextLength) || !ReadBinString(in, ref2, kMaxTextLength) || !in.ReadI32(quantity)
        || !in.ReadDouble(price) || !ReadBinString(in, remark, kMaxTextLength) || !in.ReadI32(row)) {
        in.Report().Add(0, QStringLiteral("selection information: a text is longer than %1 characters or the record is cut short")
                               .arg(kMaxTextLength),
                        EReadSeverity::Error);
        return false;
    }
    CWaterChar wc; // version 1 selected with water at 20 degC
    // A version 1 record ends at the row number. Reading a fluid there would consume bytes that
    // belong to whatever follows it in the stream.
    if (version >= 2 && !wc.Read(in))
        return false;
    m_Reference1 = ref1;
    m_Reference2 = ref2;
    m_iQuantity = quantity;
    m_dPrice = price;
    m_Remark = remark;
    m_iRowIndex = row;
    m_WC.Copy(wc);
    return true;
}

bool CAccessoryList::Add(const IDPTR& accessory, int category, const CDB_RuledTableBase* pRuleTable, bool adapterTest)
{
    // A reference without a database is looked up in the catalogue. The resolved reference is what
    // enters the list, not the caller's.
    const IDPTR ref = FollowRef(accessory.ID, accessory.DB ? accessory.DB : GetCatalogueDatabase());
    auto* pAccessory = dynamic_cast<CDB_Accessory*>(ref.MP);
    if (!pAccessory)
        return false;
    AccessoryItem item;
    item.IDPtr = ref;
    // The test overrides the category passed in, which is why ReadBareList can pass -1. Without
    // the test the category is stored as given and not checked, so the caller must keep it within
    // 0 to 2.
    if (adapterTest)
        category = pAccessory->GetAccessoryTypeID() == QLatin1String("ADAPTYP_CV") ? 1 : 0;
    if (pRuleTable) {
        item.ByPair = pRuleTable->IsByPair(ref);
        item.Distributed = pRuleTable->IsDistributed(ref);
    }
    AddEntry(category, item);
    return true;
}

void CAccessoryList::AddEntry(int category, const AccessoryItem& item)
{
    AccessoryItem entry = item;
    // The category is held twice, as map key and in the entry; setting it here keeps the two equal
    // whatever the caller's item carried.
    entry.Category = category;
    // A multimap inserts equal keys after the existing ones, which keeps the order of addition.
    m_Map.emplace(category, entry);
    // Ends an iteration in progress: the next GetNext returns the empty entry.
    m_Cursor = m_Map.end();
}

void CAccessoryList::Remove(int category)
{
    if (category == -1)
        m_Map.clear();
    else if (category >= 0 && category <= 2)
        m_Map.erase(category);
    // Erasing invalidates iterators to the erased entries, and the cursor may have been one of
    // them.
    m_Cursor = m_Map.end();
}

int CAccessoryList::GetCount(int category) const
{
    if (category == -1)
        return int(m_Map.size());
    if (category >= 0 && category <= 2)
        return int(m_Map.count(category));
    return 0;
}

// Returns the entry at the cursor and steps past it, for GetFirst and GetNext alike. With keys 0,
// 0, 1 and category 0, two calls return the two entries; the third meets key 1, moves the cursor
// to the end and returns the empty entry.
CAccessoryList::AccessoryItem CAccessoryList::Advance(int category)
{
    // The end test comes first because the end iterator must not be dereferenced. Equal keys lie
    // side by side, so the first foreign key closes the category.
    if (m_Cursor == m_Map.end() || (category != -1 && m_Cursor->first != category)) {
        m_Cursor = m_Map.end();
        return AccessoryItem();
    }
    AccessoryItem& item = m_Cursor->second;
    // An entry read while its accessory could not be found is tried again here, and a hit is
    // stored in the list itself.
    if (!item.IDPtr.MP && !item.IDPtr.ID.isEmpty()) {
        const IDPTR ref = FollowRef(item.IDPtr.ID, item.IDPtr.DB ? item.IDPtr.DB : GetCatalogueDatabase());
        if (ref.MP)
            item.IDPtr = ref;
    }
    AccessoryItem result = item;
    // Handed out looked up afresh, so that a reloaded catalogue never leaves a stale pointer.
    result.IDPtr = FollowRef(item.IDPtr.ID, item.IDPtr.DB ? item.IDPtr.DB : GetCatalogueDatabase());
    // If the fresh lookup yields no ID, the stored reference is returned, so the caller can still
    // name the accessory.
    if (result.IDPtr.ID.isEmpty())
        result.IDPtr = item.IDPtr;
    ++m_Cursor;
    return result;
}

CAccessoryList::AccessoryItem CAccessoryList::GetFirst(int category)
{
    if (category == -1)
        m_Cursor = m_Map.begin();
    else if (category >= 0 && category <= 2)
        m_Cursor = m_Map.find(category);
    else
        m_Cursor = m_Map.end();
    return Advance(category);
}

CAccessoryList::AccessoryItem CAccessoryList::GetNext(int category)
{
    // The category is not remembered between calls and should be the one given to GetFirst:
    // GetFirst(0) followed by GetNext(-1) walks on into categories 1 and 2.
    if (category < -1 || category > 2)
        m_Cursor = m_Map.end();
    return Advance(category);
}

int CAccessoryList::GetCategory(const IDPTR& accessory) const
{
    // Only the ID is compared, not the database. The walk goes in key order, so an accessory
    // listed under both 0 and 1 reports 0.
    for (const auto& [category, item] : m_Map)
        if (item.IDPtr.ID == accessory.ID)
            return category;
    return -1;
}

void CAccessoryList::CopyTo(CAccessoryList& target) const
{
    // Adding through AddEntry keeps the category order in the target and resets the target's
    // cursor, not this list's.
    for (const auto& [category, item] : m_Map)
        target.AddEntry(category, item);
}

void CAccessoryList::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteI32(qint32(m_Map.size()));
    // Entries are written in map order. Read inserts equal keys behind one another, so the order
    // within a category survives saving and loading.
    for (const auto& [category, item] : m_Map) {
        out.WriteI32(category);
        WriteBinString(out, item.IDPtr.ID);
        out.WriteU8(item.ByPair ? 1 : 0);
        out.WriteU8(item.Distributed ? 1 : 0);
    }
}

namespace {
// The result is always false, so a reader can report and fail in one return statement.
bool RefuseCount(CBinIStream& in, qint32 count)
{
    in.Report().Add(0, QStringLiteral("accessory list: %1 entries do not fit in the %2 bytes left").arg(count).arg(in.Remaining()),
                    EReadSeverity::Error);
    return false;
}

bool ReadAccessoryID(CBinIStream& in, QString& ID)
{
    if (ReadBinString(in, ID, kBinIDCapacity))
        return true;
    in.Report().Add(0, QStringLiteral("accessory list: an accessory ID is longer than %1 characters or cut short").arg(kBinIDCapacity),
                    EReadSeverity::Error);
    return false;
}
} // namespace

bool CAccessoryList::Read(CBinIStream& in, bool hasVersion)
{
    // Emptied before the first byte is read, and refilled only at the very end, so a failed read
    // leaves an empty list and not a partial one.
    Remove(-1);
    quint8 version = 1;
    if (hasVersion) {
        if (!in.ReadU8(version))
            return false;
        if (version < 1 || version > kVersion) {
            in.Report().Add(0, QStringLiteral("accessory list: record version %1 is not one this program reads").arg(version),
                            EReadSeverity::Error);
            return false;
        }
    }
    qint32 count = 0;
    if (!in.ReadI32(count))
        return false;
    // Category and an empty ID at the least, plus a byte per flag of the version.
    const qint64 entryBytes = 8 + (version >= 2 ? 1 : 0) + (version >= 3 ? 1 : 0);
    // Checked before the loop so that a damaged count cannot start a huge read. In version 3 an
    // entry takes at least 10 bytes: 5 entries with 40 bytes left need 50 and are refused. The
    // product is formed in 64 bits so that it cannot overflow.
    if (count > 0 && qint64(count) * entryBytes > in.Remaining())
        return RefuseCount(in, count);
    CDataBase* pCatalogue = GetCatalogueDatabase();
    Map entries;
    for (qint32 i = 0; i < count; ++i) {
        AccessoryItem item;
        qint32 category = 0;
        QString ID;
        quint8 byPair = 0, distributed = 0;
        if (!in.ReadI32(category) || !ReadAccessoryID(in, ID))
            return false;
        // Each flag is read only from the version that introduced it; in older records it stays
        // false.
        if ((version >= 2 && !in.ReadU8(byPair)) || (version >= 3 && !in.ReadU8(distributed)))
            return false;
        item.IDPtr = FollowRef(ID, pCatalogue);
        // An ID the lookup does not find is kept, so the entry is not lost on the next save and
        // Advance can look it up later.
        if (item.IDPtr.ID.isEmpty())
            item.IDPtr.SetID(ID);
        item.Category = category;
        item.ByPair = byPair != 0;
        item.Distributed = distributed != 0;
        entries.emplace(category, item);
    }
    m_Map = std::move(entries);
    m_Cursor = m_Map.end();
    return true;
}

bool CAccessoryList::ReadBareList(CBinIStream& in)
{
    Remove(-1);
    qint32 count = 0;
    if (!in.ReadI32(count))
        return false;
    if (count > 0 && qint64(count) * 4 > in.Remaining())
        return RefuseCount(in, count);
    CDataBase* pCatalogue = GetCatalogueDatabase();
    // Entries go straight into the list here, so a failure part way leaves those added before it,
    // unlike Read.
    for (qint32 i = 0; i < count; ++i) {
        QString ID;
        if (!ReadAccessoryID(in, ID))
            return false;
        IDPTR ref;
        ref.SetID(ID);
        ref.DB = pCatalogue;
        // An accessory the catalogue no longer holds is dropped, as Add drops any non-accessory.
        Add(ref, -1, nullptr, true);
    }
    return true;
}
