/*
 * Loads a semicolon-separated index into memory and answers lookups over it by record number,
 * reference, item and language. Load turns the rows into records, and the first kept one serves as
 * the header whose texts name the language columns. Text lookups pass through FindLanguageColumn
 * and GetText, reference lookups through FindRecordByReference, which compares normalised
 * references. Record searches run in file order, so the first match wins.
 */
#include "app/docdb.h"

#include "app/maintreports.h"
#include "core/csvreader.h"
#include "core/readreport.h"

#include <QFile>
#include <memory>

namespace {

const QString kEnglish = QStringLiteral("en");

struct SParserFree {
    void operator()(CsvParser* p) const { CsvParserFree(p); }
};
struct SRowFree {
    void operator()(CsvRow* r) const { CsvRowFree(r); }
};

// Equal ignoring the case of the Latin letters A-Z only (a language code is ASCII; other
// letters must match exactly).
bool EqualsAsciiNoCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Both sides are lowered the same way, so "EN" equals "en", while an accented capital and
        // its small letter stay different.
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

// Whether the list holds the normalised reference as one of its '|'-separated references, each
// compared in its normalised form (a list without '|' is kept as written).
bool HoldsReference(const QString& list, const QString& normalised)
{
    // Whole pieces are compared: "12|345" gives "12" and "345", so a search for "34" finds
    // neither. A list without '|' comes back as a single piece.
    for (const QString& piece : list.split(u'|'))
        if (CDocDB::NormaliseReference(piece) == normalised)
            return true;
    return false;
}

} // namespace

bool CDocDB::IsNotReferenceChar(QChar c) { return !(c >= u'0' && c <= u'9') && c != u'|'; }

QString CDocDB::NormaliseReference(const QString& reference)
{
    QString out;
    out.reserve(reference.size());
    for (QChar c : reference)
        if (!IsNotReferenceChar(c))
            out.append(c);
    // The loop only drops characters, so equal lengths mean nothing was removed; "12.34" becomes
    // "1234".
    return out.size() == reference.size() ? reference : out;
}

void CDocDB::SetPath(const QString& path)
{
    m_Path = path;
    Load();
}

void CDocDB::Load(CReadReport* report)
{
    // Clearing comes first, so a failed open leaves no records instead of those of the previous
    // file. It also ends the life of any pointer GetRecord has handed out.
    m_Records.clear();
    if (m_Path.isEmpty())
        return;
    QFile file(m_Path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    CReadReport& sink = report ? *report : CReadReport::Log();
    // The sink may be shared with other readers, so its source name is put back after the loop; no
    // return lies in between.
    const QString previousSource = sink.Source();
    sink.SetSource(m_Path);
    std::unique_ptr<CsvParser, SParserFree> parser(CsvParserCreate(text, QStringLiteral(";")));
    // The line a row starts on, for the report: line feeds before the parser's position.
    int line = 1;
    // How far line feeds have been counted, so that each row adds only its own and the text is not
    // counted again from the start.
    qsizetype counted = 0;
    for (;;) {
        std::unique_ptr<CsvRow, SRowFree> row(CsvParserNextRow(parser.get()));
        if (!row)
            break;
        const int rowLine = line;
        line += int(QStringView(text).mid(counted, parser->position - counted).count(u'\n'));
        counted = parser->position;
        QStringList fields = CsvRowGetFields(row.get());
        if (fields.size() > kMaxFields) {
            sink.Add(rowLine, QStringLiteral("a row of %1 fields; the fields after %2 are dropped").arg(fields.size()).arg(kMaxFields));
            fields = fields.mid(0, kMaxFields);
        }
        // Skipped rows get no index, so the header is the first row that passes this test, not
        // necessarily the first line of the file.
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        CDocRecord record;
        record.key = fields[0];
        // "12.3|45" is stored as "123|45", while a single folder mark keeps its letters.
        record.references = fields[1].contains(u'|') ? NormaliseReference(fields[1]) : fields[1];
        record.texts = fields.mid(2);
        m_Records.push_back(std::move(record));
    }
    sink.SetSource(previousSource);
}

CDocRecord* CDocDB::GetRecord(int index)
{
    return index >= 0 && index < GetCount() ? &m_Records[size_t(index)] : nullptr;
}

const CDocRecord* CDocDB::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &m_Records[size_t(index)] : nullptr;
}

QString CDocDB::GetKey(int index) const
{
    const CDocRecord* r = GetRecord(index);
    return r ? r->key : QString();
}

QString CDocDB::GetReferences(int index) const
{
    const CDocRecord* r = GetRecord(index);
    return r ? r->references : QString();
}

QString CDocDB::GetText(int index, const QString& language) const
{
    const CDocRecord* r = GetRecord(index);
    const int column = FindLanguageColumn(language);
    // The column comes from the header, but this record may have fewer texts, so its own size is
    // tested.
    return r && column >= 0 && column < r->texts.size() ? r->texts[column] : QString();
}

QString CDocDB::GetTextByItem(quintptr item, const QString& language) const
{
    // Records without an item hold 0, so a search for 0 would hit the first of those.
    if (item == 0)
        return QString();
    for (int i = 0; i < GetCount(); ++i)
        if (m_Records[size_t(i)].item == item)
            return GetText(i, language);
    return QString();
}

QString CDocDB::GetLanguageHeader(const QString& language) const { return GetText(0, language); }

int CDocDB::FindLanguageColumn(const QString& language) const
{
    if (m_Records.empty())
        return -1;
    const QStringList& header = m_Records.front().texts;
    int english = -1;
    for (int i = 0; i < header.size(); ++i) {
        if (EqualsAsciiNoCase(header[i], language))
            return i;
        // Only remembered here, since a later column may still match the language itself. With the
        // headers "en" and "de", "DE" gives 1 and "fr" falls back to 0.
        if (header[i] == kEnglish)
            english = i;
    }
    return english;
}

int CDocDB::FindRecordByReference(const QString& reference) const
{
    const QString normalised = NormaliseReference(reference);
    // A reference without digits or '|' normalises to nothing and would otherwise equal a folder
    // mark that also has no digits.
    if (normalised.isEmpty())
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (HoldsReference(m_Records[size_t(i)].references, normalised))
            return i;
    return -1;
}

quintptr CDocDB::FindItemByReference(const QString& reference) const
{
    const int i = FindRecordByReference(reference);
    return i >= 0 ? m_Records[size_t(i)].item : 0;
}

int CDocDB::FindRecordWithItem(const QString& reference) const
{
    const int i = FindRecordByReference(reference);
    // Both "not found" (-1) and the header (0) end up as 0 here, so callers have one value to
    // test.
    return i > 0 && m_Records[size_t(i)].item != 0 ? i : 0;
}

QString CDocDB::GetTextByReference(const QString& reference, const QString& language) const
{
    const int i = FindRecordByReference(reference);
    return i >= 0 ? GetText(i, language) : QString();
}

void CDocDB::ClearItems()
{
    for (CDocRecord& r : m_Records)
        r.item = 0;
}

QString DocDBPath(const QString& documentsFolder, const QString& language)
{
    // The empty result can go straight to SetPath, which takes it as having no file.
    if (!IsPlainLanguageCode(language))
        return QString();
    return documentsFolder + QStringLiteral("/Tarvello/Doc/") + language + QStringLiteral("/docdb.csv");
}
