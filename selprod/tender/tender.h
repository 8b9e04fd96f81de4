#pragma once
// The tender-text archive: one ZIP file of articles' tender texts (RTF, in UTF-16 LE with a
// byte-order mark or one byte per character), each named by the article number it serves, and an
// optional index entry "index.csv" (any folder, any case) that composes an article's text of
// several entries. The reader finds an article's text, decodes it and reduces it to plain text.
//
// Article numbers are compared by their decimal digits only ("12 345-67" is "1234567"); one
// without digits matches nothing. The archive is opened read-only on first use and kept open with
// its entry names until the path is set again; an archive that cannot be opened drops the path, so
// every query answers −1 and no text until SetPath. Entries are read whole and refused above
// kMaxTenderEntryBytes. No query reports anything: a missing text is a normal answer.
// GUI thread only (one reader, one archive handle).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct zip;
namespace platform {
struct SZipApi;
}

// Larger entries are refused unread: no text of an article comes near it.
constexpr qint64 kMaxTenderEntryBytes = 4 * 1024 * 1024;
// A text composed from the index is cut at this many UTF-16 units, for the same reason: a row
// that names entries again and again cannot make it grow past what memory holds.
constexpr qsizetype kMaxTenderTextChars = 4 * 1024 * 1024;

// The decimal digits of the text, in order.
QString TenderDigitsOf(const QString& text);
// FF FE first: UTF-16 LE after the mark, up to the first NUL (an odd last byte is dropped); else
// one character per byte (bytes from 0x80 taken as Latin-1), up to the first NUL.
QString DecodeTenderEntry(const QByteArray& bytes);
// The text without its trailing blanks, tabs, CRs and LFs; a text of nothing else is kept as it is.
QString TrimTenderText(const QString& text);
// The plain text of an RTF text, in one pass (see the .cpp): groups and control words dropped,
// \'hh escapes kept as their character once "\ansi" was seen, source blanks and line ends kept
// once visible text has started. Never reads past the end of the text.
QString RtfToPlainText(const QString& rtf);

class CTender {
public:
    CTender() = default;
    ~CTender();
    CTender(const CTender&) = delete;
    CTender& operator=(const CTender&) = delete;

    // Closes the archive, forgets the entry names and the index entry and keeps the path; an
    // empty path is no path.
    void SetPath(const QString& path);
    bool HasPath() const { return m_Path.has_value(); }
    // True when the archive is open or could be opened now (its names loaded); false without
    // path, and false, the path dropped, when it cannot be opened.
    bool Open();
    // Opens the archive and lists its entries (names reduced to digits, the index entry
    // noted); false, nothing listed, when the archive cannot be opened.
    bool LoadEntryNames();
    // The position (from 0) of the first entry named by the article's digits; −1 when none, the
    // number has no digits or the archive cannot be opened. The index is not consulted.
    int FindArticle(const QString& articleNumber);
    // The article's plain text into text (emptied first). With the index allowed and present, the
    // index row's result when it has one (see GetTextFromIndex); else the entry named by the
    // digits: its position, or −1 when there is none or it cannot be read (text empty).
    int GetTenderText(const QString& articleNumber, QString& text, bool indexAllowed);
    // The texts of the entries the article's index row lists, each followed by CR LF, then
    // trimmed (a listed entry that is missing adds an empty line; one listed again is read only
    // once), cut at kMaxTenderTextChars; the number of listed entries less 1, so −1 when the
    // article has no row or its row lists no entry.
    int GetTextFromIndex(const QString& articleNumber, QString& text);
    // The whole entry into bytes; false, bytes empty, when it cannot be opened, is larger than
    // kMaxTenderEntryBytes or reads shorter than its header says.
    bool ReadEntry(int entry, QByteArray& bytes);
    // The plain text of the first entry of exactly that name (folder and extension included);
    // empty when there is none or it cannot be read.
    void ReadEntryByName(const QString& entryName, QString& text);
    // The product database's "TenderText" switch, through the application services.
    static bool IsTenderTextUsed();

    // The entries' names reduced to their digits, in archive order (empty until loaded).
    const QStringList& GetEntryNames() const { return m_EntryNames; }
    int GetIndexEntry() const { return m_iIndexEntry; }

private:
    void Close();
    // Read, decoded, reduced and trimmed; false when the entry cannot be read.
    bool ReadPlainText(int entry, QString& text);

    std::optional<QString> m_Path;
    zip* m_pArchive = nullptr;
    const platform::SZipApi* m_pZip = nullptr; // set with m_pArchive
    int m_iIndexEntry = -1;
    QStringList m_EntryNames;
    // The names as the archive lists them, for the index's references, and the first entry of
    // each name.
    QStringList m_FullNames;
    QHash<QString, int> m_FirstOfName;
};
