#pragma once
// The documentation index "docdb.csv" of one language's documentation folder, held in memory:
// UTF-8 text (a byte-order mark skipped, invalid bytes read as replacement characters), rows of
// fields separated by ';', each row with a first field and at least three fields kept in file
// order. Record 0 is the header: its texts are the language codes of the text columns. Every
// further record is one entry: a key, a reference list (article numbers joined by '|', or a
// folder mark "kel_..."), and its title per language.
//
// Invariant: the records are exactly those of the last load (none without path or file); each
// record's item is 0 until the information tab stores the ID of the tree item it made for the
// record, and a reload forgets the items. Every query checks its index and column: out of range
// gives the empty text, -1 or 0, never a fault. GUI thread only.

#include <QString>
#include <QStringList>
#include <vector>

class CReadReport;

struct CDocRecord {
    // The ID of the information tab's tree item for the record; 0 for none.
    quintptr item = 0;
    QString key;
    // Normalised when it holds '|' (only digits and '|' kept); else as in the file.
    QString references;
    // Fields 3 onwards; a record may have fewer texts than the header.
    QStringList texts;
};

class CDocDB {
public:
    // The most fields of a row; the fields after them are dropped (and reported).
    static constexpr int kMaxFields = 64;

    CDocDB() = default;

    // Stores the path (a null text for none) and loads again.
    void SetPath(const QString& path);
    QString GetPath() const { return m_Path; }
    // Replaces the records with those of the file; a missing or unreadable file (or no path)
    // leaves none, silently. Rows cut at kMaxFields are reported to the sink (the log when null),
    // naming the file and the row's first line.
    void Load(CReadReport* report = nullptr);

    // The number of records, the header included.
    int GetCount() const { return int(m_Records.size()); }
    // The record of the index; null out of range.
    CDocRecord* GetRecord(int index);
    const CDocRecord* GetRecord(int index) const;
    // The record's key, reference list, and text of the language's column; empty out of range.
    QString GetKey(int index) const;
    QString GetReferences(int index) const;
    QString GetText(int index, const QString& language) const;
    // The text of the language's column of the first record whose item is the given one (not 0);
    // empty when none.
    QString GetTextByItem(quintptr item, const QString& language) const;
    // The header's text of the language's column: the name of that language's folder.
    QString GetLanguageHeader(const QString& language) const;
    // The text column (0 for field 3) of the first header text equal to the code ignoring the
    // case of A-Z; else the last column headed exactly "en"; else -1.
    int FindLanguageColumn(const QString& language) const;
    // The item of the first record (header included) whose reference list holds the normalised
    // reference as one whole '|'-separated reference; 0 when none, for an empty normalised
    // reference, or without records.
    quintptr FindItemByReference(const QString& reference) const;
    // The index of that record when it has an item, else 0 (the header never has one).
    int FindRecordWithItem(const QString& reference) const;
    // The text of the language's column of the first matching record; empty when none.
    QString GetTextByReference(const QString& reference, const QString& language) const;

    // Forgets every item (the tree they named is gone).
    void ClearItems();

    // A reference with every character that is neither a decimal digit nor '|' removed, when it
    // holds one; else unchanged.
    static QString NormaliseReference(const QString& reference);
    // True for a character that no normalised reference keeps.
    static bool IsNotReferenceChar(QChar c);

private:
    // The index of the first record whose reference list holds the reference; -1 when none.
    int FindRecordByReference(const QString& reference) const;

    QString m_Path;
    std::vector<CDocRecord> m_Records;
};

// <documents>/Tarvello/Doc/<language>/docdb.csv; empty for a language code that is not one plain
// folder name (empty, a separator or "..").
QString DocDBPath(const QString& documentsFolder, const QString& language);
