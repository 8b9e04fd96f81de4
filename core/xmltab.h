#pragma once
// The localised text tables and the small XML reader for their UTF-16LE files ("DATA\QorRc.xml",
// "DATA\QorTips.xml", "DATA\KELdbST.xml"). The reader knows only what these files use: opening
// tags without attributes, element texts, the five standard entities and \n \r \t escapes.

#include <QString>
#include <QStringView>
#include <QStringList>
#include <future>
#include <map>
#include <optional>
#include <vector>

class CSimpleXmlReader {
public:
    // Longest tag or element text copied out (the scratch area of 1,024 units with terminator).
    static constexpr int kMaxText = 1023;

    // Reads the whole file (an installation path or an absolute one); its size in bytes, 0 when
    // it cannot be opened.
    qint64 Load(const QString& path);
    void Close() {}

    // The text from the cursor up to the stop character (or the end of the data), cut at 1,023
    // units; the cursor stays on the stop character.
    QString ReadUntil(char16_t stop);
    // The text of the next opening tag (closing tags are skipped); empty at the end of the data.
    QString NextTag();
    // The undecoded element text after the next tag named name; nullopt when a tag named stop
    // comes first; empty at the end of the data or for an empty name.
    std::optional<QString> FindTag(const QString& name, const QString& stop = QString());

    // Decodes the entity at pos (on the '&') of text; pos is left on the character that ended the
    // examination (the caller steps over it unless it is the end).
    static QChar DecodeEntity(const QString& text, qsizetype& pos);
    // One character at pos, a backslash escape decoded; pos is left on the escape's letter.
    static QChar DecodeEscape(const QString& text, qsizetype& pos);
    // An element text with entities and escapes decoded.
    static QString Decode(const QString& text);

    bool AtEnd() const { return m_Data[m_Pos] == 0; }

private:
    // ReadUntil without the copy.
    void SkipUntil(char16_t stop);
    // NextTag without the copy: a view into the data, valid while the data is.
    QStringView NextTagView();

    std::vector<char16_t> m_Data{0}; // always ends with one zero unit
    size_t m_Pos = 0;
};

// Texts keyed by number: the program's own texts and the tips.
class CXmlRcTab {
public:
    CXmlRcTab() = default;
    CXmlRcTab(const CXmlRcTab& other) : m_Texts(other.m_Texts) {}
    // The cursor never leaves its own table: a table taken over starts before its first text.
    CXmlRcTab& operator=(const CXmlRcTab& other);
    CXmlRcTab& operator=(CXmlRcTab&& other) noexcept;
    virtual ~CXmlRcTab() = default;

    // Empties the table and loads the texts of a language; the number of entries read
    // (duplicates included), -1 when the file is missing or empty.
    int Load(const QString& path, const QString& language);
    // Null when absent.
    QString GetText(int id) const;
    QString GetTextAt(int position) const;
    int GetIdAt(int position) const;
    QString GetFirstText();
    QString GetNextText();
    int GetCount() const { return int(m_Texts.size()); }
    // Every text by id, ascending.
    const std::map<qint32, QString>& GetTexts() const { return m_Texts; }

private:
    std::map<qint32, QString> m_Texts;
    std::map<qint32, QString>::const_iterator m_Cursor = m_Texts.end();
};

// The catalogue texts, keyed by names beginning "IDS_".
class CXmlIdsTab {
public:
    CXmlIdsTab() = default;
    CXmlIdsTab(const CXmlIdsTab&) = default;
    CXmlIdsTab& operator=(const CXmlIdsTab&) = default;
    CXmlIdsTab& operator=(CXmlIdsTab&&) noexcept = default;
    virtual ~CXmlIdsTab() = default;

    int Load(const QString& path, const QString& language);
    // Null when the table is empty, the key is not an "IDS_" name of 5 characters or more, or
    // the key is absent.
    QString GetText(const QString& key) const;
    // Replaces the key by its text; false (key unchanged) when there is none.
    bool GetText(QString* pKey) const;
    int GetCount() const { return int(m_Texts.size()); }

private:
    std::map<QString, QString> m_Texts;
};

CXmlRcTab& GetRcTab();
CXmlRcTab& GetTipsTab();
CXmlIdsTab& GetIdsTab();

// The three tables of a language read on a thread of their own while the caller goes on; the
// program's tables stay as they are until Publish. An empty path leaves its table alone.
class CTextTablesLoad {
public:
    CTextTablesLoad(QString ids, QString rc, QString tips, const QString& language);
    // Waits for the thread; publishes nothing.
    ~CTextTablesLoad();
    CTextTablesLoad(const CTextTablesLoad&) = delete;
    CTextTablesLoad& operator=(const CTextTablesLoad&) = delete;
    // Waits for the tables (read again, here, in another language) and puts them in place of the
    // program's; once.
    void Publish(const QString& language);

private:
    void Read();

    QString m_IdsPath, m_RcPath, m_TipsPath, m_Language;
    CXmlIdsTab m_Ids;
    CXmlRcTab m_Rc, m_Tips;
    std::future<void> m_Work;
};

// Appends the undecoded text of every "code" element, in file order, up to the first empty one.
void ReadLanguageCodes(const QString& path, QStringList& codes);
