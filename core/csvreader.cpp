#include "core/csvreader.h"

#include <memory>

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kLineFeed = QLatin1Char('\n');
const QChar kCarriageReturn = QLatin1Char('\r');
const QChar kByteOrderMark = QChar(0xFEFF);

} // namespace

CsvParser* CsvParserCreate(const QString& text, const QString& delimiter, bool header)
{
    auto* parser = new CsvParser;
    parser->text = text;
    parser->header = header;
    const QChar d = delimiter.isNull() ? QLatin1Char(',') : (delimiter.isEmpty() ? QChar(0) : delimiter.at(0));
    parser->delimiter = (d == kLineFeed || d == kCarriageReturn || d == kQuote) ? QChar(0) : d;
    return parser;
}

CsvRow* CsvParserNextRow(CsvParser* parser)
{
    if (!parser || parser->text.isNull() || parser->delimiter.isNull())
        return nullptr;
    const QString& text = parser->text;
    if (parser->position == 0 && text.startsWith(kByteOrderMark))
        parser->position = 1;

    auto row = std::make_unique<CsvRow>();
    QString field;
    bool inQuotes = false;
    int quoteRun = 0;
    bool lastWasQuote = false;
    bool anyFieldDone = false;

    for (;;) {
        QChar c;
        bool atEnd = false;
        if (parser->position >= text.size()) {
            // The position stays at the end, so later calls give null too.
            if (field.isEmpty() && !anyFieldDone)
                return nullptr;
            c = kLineFeed;
            atEnd = true;
        } else {
            c = text.at(parser->position++);
        }
        if (c == kCarriageReturn && !inQuotes)
            continue;

        // Opening quote of a quoted field: not stored.
        if (field.isEmpty() && !lastWasQuote && c == kQuote) {
            inQuotes = true;
            lastWasQuote = true;
            continue;
        }
        // Inside a run of quotes every second one closes and reopens, and is stored over the
        // one before it: a doubled quote yields one.
        if (!field.isEmpty() || lastWasQuote) {
            if (c == kQuote) {
                ++quoteRun;
                inQuotes = quoteRun % 2 == 0;
                if (inQuotes && !field.isEmpty())
                    field.chop(1);
            } else {
                quoteRun = 0;
            }
        }

        if (atEnd || (!inQuotes && (c == parser->delimiter || c == kLineFeed))) {
            // A field that ended on a quote drops it: that was the closing quote.
            if (lastWasQuote && !field.isEmpty())
                field.chop(1);
            row->fields.append(field);
            anyFieldDone = true;
            if (c == kLineFeed) {
                row->numOfFields_ = static_cast<int>(row->fields.size());
                return row.release();
            }
            field = QString();
            inQuotes = false;
            lastWasQuote = false;
            continue;
        }

        field.append(c);
        lastWasQuote = c == kQuote;
    }
}

int CsvRowGetFieldCount(const CsvRow* row)
{
    return row ? row->numOfFields_ : 0;
}

const QStringList& CsvRowGetFields(const CsvRow* row)
{
    static const QStringList kNone;
    return row ? row->fields : kNone;
}

void CsvRowFree(CsvRow* row)
{
    delete row;
}

void CsvParserFree(CsvParser* parser)
{
    delete parser;
}
