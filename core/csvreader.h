#pragma once
// Reader of delimiter-separated text held in memory (the documentation index, the index of
// the tender-text archive): create a parser, take one row after the other, free both.

#include <QString>
#include <QStringList>

struct CsvParser {
    QString text;            // the parser's own copy; null: the parser has no text
    qsizetype position = 0;  // index of the next code unit to read
    QChar delimiter;         // QChar(0): unusable delimiter, the parser hands out nothing
    bool header = false;     // kept; no caller has a header line
};

struct CsvRow {
    QStringList fields;      // grows with the row: no field is ever dropped
    int numOfFields_ = 0;
};

// The delimiter is the first character of the delimiter text, "," for a null text; NUL, LF,
// CR and the double quote cannot delimit and make the parser unusable.
CsvParser* CsvParserCreate(const QString& text, const QString& delimiter = QString(), bool header = false);
// The next row, owned by the caller (CsvRowFree); null when the text is exhausted or the
// parser is unusable. A leading byte-order mark is skipped; rows end at a line feed; carriage
// returns outside quotes are dropped; a field in double quotes keeps delimiters and line
// breaks, and a doubled quote inside it stands for one quote.
CsvRow* CsvParserNextRow(CsvParser* parser);
int CsvRowGetFieldCount(const CsvRow* row);
// The row's fields, index 0 .. count - 1 (empty for a null row).
const QStringList& CsvRowGetFields(const CsvRow* row);
void CsvRowFree(CsvRow* row);
// Null is accepted.
void CsvParserFree(CsvParser* parser);
