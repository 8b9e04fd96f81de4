#pragma once
// Stored objects, references to them by ID, and the ID-sorted index.

#include <QList>
#include <QString>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

class CBinIStream;
class CBinOStream;
class CData;
class CDataBase;
class CFieldTab;
class CTable;

// IDs hold at most 23 UTF-16 code units.
constexpr int kMaxIDLength = 23;

// Cuts a text to the length an ID may have.
inline QString CutID(const QString& id) { return id.size() > kMaxIDLength ? id.left(kMaxIDLength) : id; }

// Equal texts, as QString's equality (a null text equals an empty one); shared data settles
// it at once.
inline bool SameText(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar* pa = a.data();
    const QChar* pb = b.data();
    if (pa == pb)
        return true;
    // IDs are short: four units at a time in line cost less than a call; the last four, which
    // may overlap units already compared, end it.
    const auto word = [](const QChar* p) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            if (pa[i] != pb[i])
                return false;
        return true;
    }
    for (qsizetype i = 0; i + 4 < n; i += 4)
        if (word(pa + i) != word(pb + i))
            return false;
    return word(pa + n - 4) == word(pb + n - 4);
}

// Compares two IDs over at most 23 code units, unsigned; a shorter text sorts first.
int CompareID(QStringView a, QStringView b);

// A reference to a stored object: the ID plus pointers filled on first use.
struct IDPTR {
    QString ID;
    CData* MP = nullptr;
    CDataBase* DB = nullptr;
    CTable* PP = nullptr;

    IDPTR() = default;
    // Clears and takes the ID, cut to 23 characters; a null text leaves the record unchanged.
    void SetID(const QString& id);
    void AssignID(const QString& id) { SetID(id); }
    void SetIDString(const QString& id) { SetID(id); }
    void Clear() { *this = IDPTR(); }

    bool operator!=(const IDPTR& o) const;
    bool operator==(const IDPTR& o) const { return !(*this != o); }
    bool MatchID(const QString& text) const { return ID == text; }
    bool IsEmpty() const { return ID.isEmpty(); }

    // Looks the ID up in DB and fills MP and PP; reports nothing.
    void Resolve();
    // Reads an ID of at most 23 characters; false when unreadable or empty.
    bool ReadID(CBinIStream& in, CDataBase* pDB);
    // As ReadID, but an empty ID is a success (target cleared, DB left null).
    static bool ReadBin(CBinIStream& in, IDPTR& target, CDataBase* pDB);
    // Takes the next text-database line as the ID and resolves it; true when the object exists.
    bool ReadDbText(CBinIStream& in, int& lineCounter, CDataBase* pDB);
};

// The empty reference that every failed lookup returns.
extern const IDPTR _NULL_IDPTR;

// The one way to follow a reference: the ID looked up afresh in the database, so that no
// pointer kept from an earlier lookup can dangle. The reference to the object (MP, its table
// PP and its database filled); for an ID not (or no longer) there, "NO_ID" included, the ID
// and database alone; empty for an empty ID or no database. Keep the result no longer than
// the lookup. A found object is remembered per thread with the ID text it was asked by, and
// given again for that very text while no reference can have changed (NoteReferencesChanged),
// with the owner table a lookup would give and set then.
IDPTR FollowRef(const QString& ID, CDataBase* pDB);

// Any object or owner table of any database may now answer a lookup otherwise (an object made
// or removed, an owner added or taken, an owner table set): what FollowRef remembers is dropped.
void NoteReferencesChanged();

// What a project selection tells the comparison of selections; the project records implement it.
class CSelectedInfosBase {
public:
    virtual ~CSelectedInfosBase() = default;
    virtual QString GetReference(int index) const = 0; // 0 or 1
    virtual int GetQuantity() const = 0;
    virtual double GetPrice() const = 0;
};

// Gives a stored class its registered name and its factory function.
#define TV_DECLARE_CLASS(Name)                                                                 \
public:                                                                                        \
    static CData* NewObject(CDataBase* pDB, const QString& ID);                                \
    static QString StaticClassName() { return QStringLiteral(#Name); }                          \
    QString GetClassName() const override { return StaticClassName(); }

#define TV_IMPLEMENT_CLASS(Name)                                                               \
    CData* Name::NewObject(CDataBase* pDB, const QString& ID) { return new Name(pDB, ID); }

// While one is alive, the objects made on this thread are cut from blocks it shares among them
// (see CData::operator new): a load makes one allocation per block of objects instead of one
// per object. A block is freed with the last of its objects, on whatever thread that dies.
class CLoadArena {
public:
    CLoadArena();
    ~CLoadArena();
    CLoadArena(const CLoadArena&) = delete;
    CLoadArena& operator=(const CLoadArena&) = delete;

    struct Block;
    // Room for an object of size bytes after a header naming its block; null for one too large.
    void* Cut(std::size_t size);

private:
    void Close() noexcept;

    Block* m_pBlock = nullptr;
    char* m_pNext = nullptr;
    char* m_pEnd = nullptr;
    qint64 m_Given = 0; // objects cut from the current block
    std::size_t m_NextSize;
    CLoadArena* m_pPrevious;
};

class CData {
public:
    CData(CDataBase* pDB, const QString& ID);
    CData(const CData&) = delete;
    CData& operator=(const CData&) = delete;

    // Every object carries a header before it naming the load block it was cut from (none for
    // one from the heap), so that deleting it, by any type, gives its memory back where it came.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    static CData* NewObject(CDataBase* pDB, const QString& ID);
    static QString StaticClassName() { return QStringLiteral("CData"); }

    // The virtual operations, in the order every stored class keeps.
    virtual QString GetClassName() const { return StaticClassName(); }
    virtual ~CData();
    virtual void SetDeleted(bool b) { m_Deleted = b; }
    virtual void SetHidden(bool b) { m_Hidden = b; }
    virtual void SetAvailable(bool b) { m_Available = b; }
    virtual void SetExistInInstrument(bool b) { m_bExistInVantrix = b; }
    virtual bool IsDeleted() const { return m_Deleted != 0; }
    virtual bool IsHidden() const { return m_Hidden != 0; }
    virtual bool IsAvailable(int mode = 0) const;
    virtual bool IsSelectable(int mode = 0) const;
    virtual bool IsHydroMod() const { return false; }
    virtual bool CrossCheck() { return true; }
    virtual int GetOrderKey() const { return 0; }
    virtual void Copy(CData* pTarget) const;
    virtual CSelectedInfosBase* GetpSelectedInfos() const { return nullptr; }
    virtual QString GetArtNum(bool flag = false) const;
    virtual int Compare(const CData* pOther, int key) const;
    virtual void DropData(CBinOStream& out, int depth) const;
    virtual void WriteText(CBinOStream& out, const QString& indent) const;
    virtual void DropReferences() {}
    virtual void Write(CBinOStream& out) const;
    virtual bool Read(CBinIStream& in);
    virtual void ApplyRedefinition(CFieldTab* pTab, const QString& line);
    virtual void ReadText(CBinIStream& in, int& lineCounter);
    virtual void ApplyFilterFlags(CFieldTab* pTab, const QString& line);

    void AddOwner(const IDPTR& table);
    void RemoveOwner(const IDPTR& table);
    bool IsClass(const QString& className) const { return GetClassName() == className; }
    // The same for a Latin-1 name, compared as it is (no text is made for it).
    bool IsClass(QLatin1String className) const { return GetClassName() == className; }

    const QString& GetID() const { return m_Identificator.ID; }
    const IDPTR& GetIDPtr() const { return m_Identificator; }
    CDataBase* GetDB() const { return m_Identificator.DB; }
    CTable* GetOwnerTable() const { return m_Identificator.PP; }
    bool IsTable() const { return m_bTable != 0; }
    // Owner table IDs, newest first.
    const QList<QString>& GetOwners() const { return m_Owners; }
    bool HasOwners() const { return !m_Owners.isEmpty(); }
    quint16 GetKordexVersion() const { return m_usKORDEXVer; }
    void SetKordexVersion(quint16 v) { m_usKORDEXVer = v; }
    bool IsExistInInstrument() const { return m_bExistInVantrix != 0; }

protected:
    // The own reference is rewritten by tables that take the object and by resolutions.
    friend struct IDPTR;
    friend IDPTR FollowRef(const QString& ID, CDataBase* pDB);
    friend class CTable;
    friend class CDataBase;
    friend class CDataIndex;

    quint8 m_bTable = 0;
    quint8 m_Deleted = 0;
    quint8 m_Available = 1;
    quint8 m_Hidden = 0;
    quint16 m_usKORDEXVer = 1;
    quint8 m_bExistInVantrix = 0;
    // Set on the objects of an index that is destroyed whole, for the time of its teardown.
    quint8 m_bGoing = 0;
    IDPTR m_Identificator;

private:
    // The holder list: every table whose index holds this object, with or without ownership;
    // never stored. Lets the database take an object out of all its tables before destroying it.
    // Most objects sit in one table, so the first holder is kept inline and only further ones
    // cost an allocation.
    bool IsHeldBy(const CTable* pTable) const;
    // A table already listed is not added again; the first holder is settled in line.
    void AddHolder(CTable* pTable)
    {
        if (!pTable || m_pFirstHolder == pTable)
            return;
        if (!m_pFirstHolder)
            m_pFirstHolder = pTable; // no further holders while there is no first one
        else
            AddFurtherHolder(pTable);
    }
    void AddFurtherHolder(CTable* pTable);
    void RemoveHolder(const CTable* pTable);
    // Every holder, the list emptied.
    std::vector<CTable*> TakeHolders();
    void ClearHolders() { m_pFirstHolder = nullptr; m_MoreHolders.clear(); }

    QList<QString> m_Owners;
    CTable* m_pFirstHolder = nullptr; // null while no table holds the object
    std::vector<CTable*> m_MoreHolders; // empty while m_pFirstHolder is null
};

// ID-sorted array of object pointers; it never owns the objects. Counts are 16-bit, so an index
// holds at most 65,535 objects; an insert beyond that is refused and reported.
class CDataIndex {
public:
    static constexpr quint8 kGrowStep = 16;
    static constexpr quint16 kMaxCount = 0xFFFF;

    CDataIndex() = default;
    CDataIndex(const CDataIndex&) = delete;
    CDataIndex& operator=(const CDataIndex&) = delete;

    // Binary search: true when found; pos is the object's place or where it would go.
    bool Search(QStringView id, int& pos) const;
    bool Search(const QString& id, int& pos) const { return Search(QStringView(id), pos); }
    const IDPTR& Find(const QString& id) const;
    // As Find, for a run of ascending IDs: near is the position of the previous one found (-1
    // to start) and is moved to this one's.
    const IDPTR& FindNear(const QString& id, int& near) const;
    // As FindNear, for a run of ascending IDs of which some may be absent: near is moved to this
    // one's position, or for an absent one to the entry before its place (-1 when none). So a
    // found ID costs one comparison when it follows the previous one, and an absent one two
    // (one past the last entry).
    const IDPTR& FindInRun(QStringView id, int& near) const;
    const IDPTR& FindInRun(const QString& id, int& near) const { return FindInRun(QStringView(id), near); }
    // False for a present ID, a full index (reported) or no memory; the index is then unchanged.
    bool Insert(const IDPTR& ref);
    // The same, starting from the position a Search just gave (checked before it is used).
    bool Insert(const IDPTR& ref, int hint);
    // The same, at the position a Search gave for the absent ID while GetStamp() was stamp; the
    // position is checked again only when the index changed since.
    bool InsertAt(const IDPTR& ref, int pos, quint32 stamp)
    {
        // The append of a load, in line: the end found is still the end and there is room.
        if (stamp == m_Stamp && pos == m_Count && m_Count < m_Capacity && ref.MP) {
            m_pArray[pos] = ref.MP;
            ++m_Count;
            ++m_Stamp;
            if (m_pByID)
                AddByID(ref.MP);
            return true;
        }
        return InsertAtChecked(ref, pos, stamp);
    }
    // Moves on every insert, removal and clearing, so that a Search's answer is known current.
    quint32 GetStamp() const { return m_Stamp; }
    const IDPTR& Remove(const IDPTR& ref);
    const IDPTR& GetFirst();
    const IDPTR& GetNext();
    // An ID absent from the index, or an empty text when all 456,976 names are taken.
    QString GenerateUniqueID() const;

    void Clear();
    void Swap(CDataIndex& other) noexcept;
    int GetCount() const { return m_Count; }
    bool IsFull() const { return m_Count == kMaxCount; }
    // The slots allocated in steps of 16 (the storage below may be larger).
    int GetCapacity() const { return m_Capacity; }
    CData* At(int i) const { return m_pArray[i]; }
    int GetCursor() const { return m_Cursor; }
    void SetCursor(int c) { m_Cursor = c; }

    // k for the generated ID of number k ({AAAA}_GEN_ID is 0), -1 for any other ID.
    static int GeneratedNumber(const QString& id);

    // From now on keeps a table of the objects by ID beside the index, so that Find costs one
    // probe instead of a bisection: for a database whose objects arrive out of ID order, or
    // before many lookups. False (no table) without memory.
    bool KeepTableByID();
    bool HasTableByID() const { return m_pByID != nullptr; }

private:
    bool Reallocate(int capacity);
    // Room for one more entry: false for a full index (reported, naming the ID) or no memory.
    bool MakeRoom(const IDPTR& ref);
    bool InsertAtChecked(const IDPTR& ref, int pos, quint32 stamp);
    void Place(CData* p, int pos);
    // The table by ID: linear probing over a power of two of slots, at most half of them used.
    bool RebuildByID(quint32 size);
    void PutByID(CData* p, quint32 hash);
    void AddByID(CData* p);
    void RemoveByID(const CData* p);
    CData* FindByID(QStringView id) const;

    std::unique_ptr<CData*[]> m_pArray;
    int m_Storage = 0; // pointers allocated, at least the capacity
    // Every generated ID numbered below this is in the index; GenerateUniqueID starts there.
    mutable int m_iGeneratedFree = 0;
    quint32 m_Stamp = 0;
    quint16 m_Capacity = 0;
    quint16 m_Count = 0;
    // Signed so that stepping back before the first entry still lets the next step land on 0.
    int m_Cursor = 0;
    // A slot of the table by ID keeps its object's hash, so that growing the table and probing
    // past other objects look at no object.
    struct SByID {
        CData* p;
        quint32 hash;
    };
    std::unique_ptr<SByID[]> m_pByID; // null while there is no table by ID
    quint32 m_ByIDMask = 0; // slots - 1
};
