#pragma once
// The bill of quantities of the selected products as a GAEB 90 text file: phase 81 (D81, without
// prices) or 82 (D82, with unit and total prices). One position per article and per accessory
// article, as the article-group list holds them.
//
// The file is a sequence of fixed records of exactly 80 bytes, each ended by CR LF: the record
// type in columns 1-2, the line number (six digits) in 75-80, numbers right-aligned and
// zero-filled, every other column blank. Records 00, 01, 02 and 08 open the file, each item adds
// 21 (quantity), 22 (prices, D82 only), 25 (short text, UTF-8) and 26 (long text, code page 852,
// one per line), and 99 closes it. A value that would not fit its columns is refused, never cut
// or spilled into the next field: the file is then not written. The file reaches the disk as a
// temporary file beside the target renamed over it once complete, so a failed export leaves an
// earlier file as it was.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class CArticleGroupList;
class CTender;

// The ordinal numbers take at most four columns.
constexpr int kMaxGaebItems = 9999;

struct CGaebItem {
    QString articleNumber;
    QString description;
    double unitPrice = 0;  // in euros
    int quantity = 0;      // pieces
};

// Every group in list order, each container's own article, then its accessory articles.
std::vector<CGaebItem> CollectGaebItems(const CArticleGroupList& list);

// The ordinal mask for a = max(digits, 2): a letters P, then 4 − a zeros (none from a = 4).
QByteArray MakeGaebOzMask(int digitCount);
// The item number right-aligned in a = max(digits, 2) columns, then 4 − a blanks.
QByteArray FormatGaebOrdinal(int item, int digitCount);
// The decimal digits of n (0 for n = 0).
int GaebDigitCount(int n);
// Cents of a price: floor(price × 100 + 1e-6), the 1e-6 absorbing the binary error of prices
// given to the cent (19.99 × 100 = 1998.9999…); a third decimal still drops (12.349 → 1234).
// Nothing for a price that is not finite or beyond ±1e15 €.
std::optional<qint64> GaebCents(double price);

// Appends record 25: the description without line breaks or other control characters, in UTF-8,
// cut to at most 70 bytes on a character boundary and padded with blanks. Increments the line
// counter.
void WriteGaebShortText(QByteArray& file, const QString& description, int& line);
// Appends records 26: the text in code page 852 ("?" for characters it lacks) cut into lines of at most
// 55 bytes (a LF ends a line and is dropped, a CR becomes a blank, a full line followed by a LF
// gives a blank line); nothing for an empty text. Increments the line counter per record.
void WriteGaebLongText(QByteArray& file, const QString& text, int& line);

enum class GaebResult {
    Ok,
    TooManyItems,   // more than kMaxGaebItems positions
    ValueTooLarge,  // a quantity, price, total, sum or line number wider than its columns
    WriteFailed,    // the file could not be created or written; a file there is kept
};

// The whole file in memory; the date goes into record 01 (DD.MM.YY). Long texts: the tender text
// of the article (index allowed) when a reader is given and finds one, else the description.
// Nothing (empty) unless the result is Ok.
QByteArray BuildGaeb90(const std::vector<CGaebItem>& items, bool d82, const QDate& date, CTender* tender,
                       GaebResult& result);
// BuildGaeb90 written at path; the file at path is untouched unless Ok.
GaebResult WriteGaeb90(const QString& path, const std::vector<CGaebItem>& items, bool d82, const QDate& date,
                       CTender* tender);
