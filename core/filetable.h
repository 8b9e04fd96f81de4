#pragma once
// The file table shared with the updater: one record per file of a part of an installation, in
// insertion order, with a copy of the current record and a cursor on the record the next step
// returns. The update source publishes a server table ("sft-" files), an installation keeps the
// table of what it holds ("hft-" files); comparing the two tells what to fetch.
//
// Table file: UTF-16LE text, one record per line ended by CR LF (or NUL), fields separated by
// ';': file name; install path; version; size; compatibility version; date DD/MM/YYYY[-HH:MM:SS]
// (local time); [maximum program version; [CRC-32 "%08X"; [SHA-256 as 64 hex digits]]]. Text
// after the ninth field is ignored, so older readers read tables that carry the SHA-256. A line
// that breaks a rule refuses the whole table: nothing in a loaded record is cut or guessed.
//
// Version numbers: a.b.c[.d] is a*100 + b + c/100 + d/10000; 9999.99 ("99.99.99") stands for no
// limit. Versions are compared on that 1/10000 grid, so that two equal texts stay equal.

#include "core/tablesignature.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <list>

class CReadReport;

class CFileTable {
public:
    struct SRecord {
        QString szFileName;    // the file's name on the update source, relative to its folder
        QString szInstallPath; // the file as installed: what every lookup by name compares
        double dVersion = 0;
        qint32 nSize = 0;              // bytes; above 0 in a loaded record
        double dCompatVersion = 0;     // above 0 in a loaded record
        double dMaxAppVersion = 9999.99; // from this program version on, no longer offered as new
        qint64 tDate = 0;              // seconds since 1970, the table's date read as local time
        quint32 dwCRC = 0;             // CRC-32 of the content; 0 when the table gives none
        QByteArray abSha256 = {};      // SHA-256 of the content, 32 bytes; empty when none given
    };
    // A record's place in the list; null for none. Stays valid while the record is in the table.
    using POSITION = const SRecord*;

    // Longest text a record keeps, in UTF-16 code units.
    static constexpr qsizetype kMaxText = 511;
    // Longest table line, CR LF not counted.
    static constexpr qsizetype kMaxLine = 1023;
    // The version that stands for "no limit".
    static constexpr double kNoVersionLimit = 9999.99;

    CFileTable() = default;
    // The cursor points into the table's own list, so a table is not copied as a whole.
    CFileTable(const CFileTable&) = delete;
    CFileTable& operator=(const CFileTable&) = delete;

    // Reads a table file in place of the table's records. False, table untouched, when the file
    // does not exist or cannot be read; false when a line breaks a rule, keeping the records read
    // before it; true at the end of the file. Problems go to the report (the log when none is
    // given, named by the path), refused lines with their line number.
    bool Load(const QString& path, CReadReport* report = nullptr);
    // Load from the bytes of a table file; source names the file in the log.
    bool LoadData(QByteArrayView bytes, const QString& source, CReadReport* report = nullptr);
    // Load of a table file whose detached signature (path + ".sig") verifies with the public key
    // over the very bytes read, and whose header (core/tablesignature.h) names that kind and
    // market (both without regard to case). False, table untouched, when the file, its signature
    // or the key is missing, the table is longer than kMaxTableFileSize or the signature not 64
    // bytes (neither is read whole then), the signature does not verify, or the header is
    // missing or names another kind or market. GetHeader then holds the table's header.
    bool LoadSigned(const QString& path, const QByteArray& publicKey, const QString& kind, const QString& market,
                    CReadReport* report = nullptr);
    // The header of the table that LoadSigned loaded last; empty fields otherwise.
    const STableHeader& GetHeader() const { return m_Header; }

    // The next line of a table file from pos: true when a line ended by CR LF or NUL was read
    // (CR LF dropped, a byte-order mark at its start dropped, tabs removed; at most kMaxLine + 1
    // characters kept, so a longer line shows as too long). False at the end of the bytes: an
    // unended last line is not read. pos moves behind what was read.
    static bool ReadLine(QByteArrayView bytes, qsizetype& pos, QString& line);

    // Appends a copy of the record, its texts cut to kMaxText.
    void AddRecord(const SRecord& record);
    void AddRecord(const QString& fileName, const QString& installPath, double version, qint32 size,
                   double compatVersion, double maxAppVersion, qint64 date, quint32 crc);
    // Removes all records, the cursor and the current record.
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
    // Makes current the first record whose install path equals the text, ignoring case; the
    // cursor stays. False (nothing changed) when none matches. Looked up through an index.
    bool FindByName(const QString& installPath);
    // Writes the record over the current one, in the table and in the current copy (texts cut
    // to kMaxText); the way a caller edits a record. False, nothing changed, when none is current.
    bool SetCurrent(const SRecord& record);

    const SRecord& GetCurrent() const { return m_Current; }
    const QString& GetFileName() const { return m_Current.szFileName; }
    const QString& GetInstallPath() const { return m_Current.szInstallPath; }
    qint32 GetSize() const { return m_Current.nSize; }
    quint32 GetCRC() const { return m_Current.dwCRC; }
    POSITION GetHeadPosition() const;
    // The position the next step returns; null at the end of the list.
    POSITION GetCursor() const;

    // Called on a server table: appends to result every record to fetch against the installed
    // table. A record the installed table holds is fetched when its version is higher or its
    // CRC differs; one it lacks when programVersion is below its maximum program version. False
    // at once when a record's compatibility version is above the installed one's (the records
    // appended so far stay); true otherwise, an empty server table included.
    bool CollectNewer(const CFileTable& installed, CFileTable& result, double programVersion) const;
    // CollectNewer with the version limit in the place of the program version.
    bool GetUpdateList(const CFileTable& installed, CFileTable& result, double versionLimit) const
    {
        return CollectNewer(installed, result, versionLimit);
    }

    // The version rules under the names the main program uses: ParseVersion is VersionToDouble;
    // FormatVersion is DoubleToVersion, form 1 the short text, form 0 the full one.
    static double ParseVersion(const QString& text);
    static QString FormatVersion(double version, int form);

private:
    using Iterator = std::list<SRecord>::const_iterator;
    void MakeCurrent(Iterator it);
    Iterator FindNode(const QString& installPath) const;
    void Append(SRecord record);

    std::list<SRecord> m_Records;
    SRecord m_Current;
    Iterator m_CurrentNode = m_Records.cend(); // the record m_Current was copied from
    Iterator m_Cursor = m_Records.cend();
    // First record of each case-folded install path: built at the first lookup (so loading and
    // filling cost nothing), then kept by appends; rebuilt after a path changed.
    mutable QHash<QString, Iterator> m_Index;
    mutable bool m_bIndexValid = false;
    STableHeader m_Header;
};

// One record as a table line, CR LF included (not yet encoded): every field, the date in local
// time, so that Load gives the record back (texts as they are; a caller keeps them within kMaxText).
QString FileTableLine(const CFileTable::SRecord& record);

// A table that a package installed beside the files it lists begins with this line: it names the
// generator, the package and its version. Its files are the package manager's: an update may
// replace them, only the package manager removes them.
inline constexpr char kPackageTableGenerator[] = "tarvello-file-table";
// The first line of such a table, CR LF included (not yet encoded).
QString PackageTableFirstLine(const QString& package, const QString& version);
// True when the table file's bytes begin (after a byte-order mark) with the package line.
bool IsPackageTable(QByteArrayView tableBytes);
// IsPackageTable of the file; false when it is missing or unreadable.
bool IsPackageTableFile(const QString& path);

// The SHA-256 that the installed program table of the folder ("hft-qor.txt", verified with the
// folder's key as a "sft-qor.txt" of the market) lists for the install path (without regard to
// case); empty when the table is missing, does not verify or does not list it.
QByteArray InstalledProgramSha256(const QString& installFolder, const QString& market, const QString& installPath);

// a.b.c or a.b.c.d as a*100 + b + c/100 + d/10000; 0 for an empty text or one of other than three
// or four parts; a part that is not a number reads as 0.
double VersionToDouble(QStringView text);
// The dotted text of a version number, parts without leading zeros ("4.4.3.0"; a fourth part
// keeps both digits: "4.4.3.50"); the short form drops a fourth part 0 ("4.4.3"); "-" for 9999.99.
QString DoubleToVersion(double version, bool shortForm);
// -1, 0 or 1 as a is below, equal to or above b on the 1/10000 grid of the version rule.
int CompareVersions(double a, double b);
