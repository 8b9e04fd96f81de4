#pragma once
// The file table shared with the updater: file records in insertion order, a copy of the
// current record and a cursor on the record the next step returns.

#include <QString>

#include <list>

class CFileTable {
public:
    struct SRecord {
        QString szFileName;    // the file's name on the update source
        QString szInstallPath; // the file as installed: what every lookup by name compares
    };
    // A record's place in the list; null for none. Stays valid while the record is in the table.
    using POSITION = const SRecord*;

    // Longest text a record keeps, in UTF-16 code units.
    static constexpr qsizetype kMaxText = 511;

    CFileTable() = default;
    // The cursor points into the table's own list, so a table is not copied as a whole.
    CFileTable(const CFileTable&) = delete;
    CFileTable& operator=(const CFileTable&) = delete;

    // Appends a copy of the record, its texts cut to kMaxText.
    void AddRecord(const SRecord& record);
    void Clear();
    qsizetype GetCount() const { return static_cast<qsizetype>(m_Records.size()); }

    // The steps answer true when no record became current (empty table, end of the list),
    // false when one did.
    bool GetFirst();
    bool GetNext();
    // Makes the record at the position current and puts the cursor behind it. A null
    // position (or one not of this table) nulls the cursor, copies nothing and gives true.
    bool GetAt(POSITION position);
    // Makes current the first record whose install path holds the text, ignoring case; the
    // cursor then returns the record after it. False (nothing changed) when none matches.
    bool Find(const QString& text);

    const SRecord& GetCurrent() const { return m_Current; }
    POSITION GetHeadPosition() const;
    // The position the next step returns; null at the end of the list.
    POSITION GetCursor() const;

private:
    using Iterator = std::list<SRecord>::const_iterator;
    void MakeCurrent(Iterator it);

    std::list<SRecord> m_Records;
    SRecord m_Current;
    Iterator m_Cursor = m_Records.cend();
};
