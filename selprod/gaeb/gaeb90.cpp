/*
 * Turns the article-group list into a flat list of positions and those into fixed-width GAEB 90
 * records. CollectGaebItems does the first step, and WriteGaeb90 has BuildGaeb90 assemble the
 * whole file in memory before it touches the disk. Each record is filled in a CGaebRecord, which
 * remembers whether a number was too wide. One line counter runs through the file: the header uses
 * 1 to 4, and the text writers advance it by reference, so records must be appended in the order
 * they are numbered.
 */
#include "selprod/gaeb/gaeb90.h"

#include "core/numformat.h"
#include "selprod/articles/articlegroup.h"
#include "selprod/tender/tender.h"

#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace {

// Without the CR LF, which Finish appends after the line number; a record takes 82 bytes in the
// file.
constexpr qsizetype kRecordWidth = 80;
constexpr qsizetype kShortTextBytes = 70;
constexpr qsizetype kLongTextBytes = 55;
constexpr int kMaxGaebLine = 999999;
constexpr unsigned kLongTextCodePage = 852;

// One 80-column record being filled; columns count from 1. A number that does not fit its
// columns marks the record failed instead of widening it.
class CGaebRecord {
public:
    explicit CGaebRecord(const char* type) : m_Bytes(kRecordWidth, ' ') { Put(1, type); }

    // Overwrites exactly as many bytes as the text has, so the record keeps its width only while
    // the text ends by column 80. Callers cut their text beforehand.
    void Put(int column, QByteArrayView text) { m_Bytes.replace(column - 1, text.size(), text.data(), text.size()); }
    void PutNumber(int first, int last, qint64 value)
    {
        char digits[32];
        const int width = last - first + 1;
        // Zero-filled to the full width, a minus sign counting as one column: 3000 in columns
        // 24-34 becomes 00000003000.
        const int n = std::snprintf(digits, sizeof digits, "%0*lld", width, static_cast<long long>(value));
        // The columns stay blank and the record can still be finished; the caller has to ask
        // Fits() before using the result.
        if (n > width) {
            m_bFits = false;
            return;
        }
        Put(first, QByteArrayView(digits, n));
    }
    bool Fits() const { return m_bFits; }
    // The line number in 75-80 (numbers beyond six digits are refused by the caller), then CR LF.
    QByteArray Finish(int line)
    {
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "%06d", line);
        m_Bytes.replace(74, n, digits, n);
        m_Bytes.append("\r\n");
        return m_Bytes;
    }

private:
    QByteArray m_Bytes;
    bool m_bFits = true;
};

void AddItem(std::vector<CGaebItem>& items, const CArticleInfo& article)
{
    // Filled by position, so the order must match the fields of CGaebItem.
    items.push_back({article.GetArticleNumber(), article.GetDescription(), article.GetPrice(), article.GetQuantity()});
}

// Records 00, 01, 02 and 08, line numbers 1 to 4.
QByteArray GaebHeaderRecords(bool d82, int itemCount, const QDate& date)
{
    CGaebRecord start("00");
    start.Put(11, d82 ? "82" : "81");
    start.Put(13, "L");
    // At most four letters for the permitted item counts, so it ends in column 66, just before the
    // next field. 12 items give PP00, 150 give PPP0.
    start.Put(63, MakeGaebOzMask(GaebDigitCount(itemCount)));
    start.Put(67, "0000090");
    CGaebRecord info("01Leistungsverzeichnis");
    info.Put(43, date.toString(QStringLiteral("dd.MM.yy")).toLatin1());
    if (d82)
        info.Put(72, "X");
    CGaebRecord project("02Projekt");
    CGaebRecord currency("08EUR");
    currency.Put(9, "Euro");
    return start.Finish(1) + info.Finish(2) + project.Finish(3) + currency.Finish(4);
}

} // namespace

std::vector<CGaebItem> CollectGaebItems(const CArticleGroupList& list)
{
    std::vector<CGaebItem> items;
    for (int g = 0; g < list.GetCount(); ++g) {
        const CArticleGroup* group = list.GetAt(g);
        for (int c = 0; group && c < group->GetCount(); ++c) {
            const CArticleContainer* container = group->GetAt(c);
            if (!container)
                continue;
            AddItem(items, container->GetMainArticle());
            for (int s = 0; s < container->GetSubArticleCount(); ++s)
                if (const CArticleInfo* sub = container->GetSubArticle(s))
                    AddItem(items, *sub);
        }
    }
    return items;
}

int GaebDigitCount(int n)
{
    int digits = 0;
    for (; n != 0; n /= 10)
        ++digits;
    return digits;
}

QByteArray MakeGaebOzMask(int digitCount)
{
    const int a = std::max(digitCount, 2);
    return QByteArray(a, 'P') + QByteArray(std::max(4 - a, 0), '0');
}

// All items of a file must be given the same digit count, or their numbers would not line up with
// each other and with the mask in record 00. With three digits, item 7 becomes two blanks, the 7
// and one blank.
QByteArray FormatGaebOrdinal(int item, int digitCount)
{
    const int a = std::max(digitCount, 2);
    return QByteArray::number(item).rightJustified(a, ' ') + QByteArray(std::max(4 - a, 0), ' ');
}

std::optional<qint64> GaebCents(double price)
{
    const double cents = std::floor(price * 100.0 + 1e-6);
    // Tested before the cast, since converting a NaN or an out-of-range double to an integer is
    // undefined.
    if (!std::isfinite(cents) || std::fabs(cents) > 1e17)
        return std::nullopt;
    return qint64(cents);
}

void WriteGaebShortText(QByteArray& file, const QString& description, int& line)
{
    QString flat = description;
    // Replaced one for one before the conversion to UTF-8; a line break left in would split the
    // record.
    for (QChar& c : flat)
        if (c.unicode() < 0x20)
            c = u' ';
    QByteArray text = flat.toUtf8();
    if (text.size() > kShortTextBytes) {
        qsizetype cut = kShortTextBytes;
        // Never into a character: back to the first byte of the one that would be split.
        while (cut > 0 && (quint8(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.truncate(cut);
    }
    CGaebRecord record("25");
    record.Put(3, text);
    file += record.Finish(++line);
}

void WriteGaebLongText(QByteArray& file, const QString& text, int& line)
{
    // A failed conversion counts as an empty text and yields no record.
    const QByteArray bytes = WideToMultiByteAlloc(kLongTextCodePage, text).value_or(QByteArray());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        QByteArray part;
        // 120 bytes without a LF give lines of 55, 55 and 10. The byte count is tested before the
        // next byte is read, so a LF right after a full line is left for the next round.
        while (pos < bytes.size() && part.size() < kLongTextBytes) {
            const char b = bytes[pos++];
            if (b == '\n')
                break;
            part.append(b == '\r' ? ' ' : b);
        }
        CGaebRecord record("26");
        record.Put(6, part);
        file += record.Finish(++line);
    }
}

QByteArray BuildGaeb90(const std::vector<CGaebItem>& items, bool d82, const QDate& date, CTender* tender,
                       GaebResult& result)
{
    result = GaebResult::Ok;
    // Checked first: the ordinal has only four columns, and the count is narrowed to int below.
    if (items.size() > size_t(kMaxGaebItems)) {
        result = GaebResult::TooManyItems;
        return {};
    }
    const int n = int(items.size());
    const int digits = GaebDigitCount(n);
    QByteArray file = GaebHeaderRecords(d82, n, date);
    int line = 4;
    qint64 sum = 0;
    bool fits = true;
    for (int i = 0; i < n && fits; ++i) {
        const CGaebItem& item = items[size_t(i)];
        const QByteArray ordinal = FormatGaebOrdinal(i + 1, digits);
        CGaebRecord quantity("21");
        quantity.Put(3, ordinal);
        quantity.Put(12, "NNN");
        // Thousandths of a piece, widened before multiplying so that int cannot overflow. Eleven
        // columns hold up to 99999999 pieces.
        quantity.PutNumber(24, 34, qint64(item.quantity) * 1000);
        quantity.Put(35, "Stck");
        fits = quantity.Fits();
        file += quantity.Finish(++line);
        if (d82) {
            const std::optional<qint64> cents = GaebCents(item.unitPrice);
            qint64 total = 0;
            // The order matters: cents is tested before it is dereferenced, and the sum grows only
            // by a total that did not overflow. 3 pieces at 19.99 give 1999 cents and a total of
            // 5997.
            fits = fits && cents && !__builtin_mul_overflow(*cents, qint64(item.quantity), &total)
                   && !__builtin_add_overflow(sum, total, &sum);
            CGaebRecord prices("22");
            prices.Put(3, ordinal);
            prices.PutNumber(13, 22, cents.value_or(0));
            prices.PutNumber(25, 36, total);
            fits = fits && prices.Fits();
            file += prices.Finish(++line);
        }
        WriteGaebShortText(file, item.description, line);
        QString longText;
        if (tender)
            tender->GetTenderText(item.articleNumber, longText, true);
        WriteGaebLongText(file, longText.isEmpty() ? item.description : longText, line);
    }
    CGaebRecord end("99");
    // Stays zero for D81, where no prices are added up.
    end.PutNumber(3, 14, sum);
    end.PutNumber(70, 74, n);
    file += end.Finish(++line);
    // Checked after the last record, so its line number counts too. The loop stops at the first
    // value that does not fit, and what was built until then is thrown away.
    if (!fits || !end.Fits() || line > kMaxGaebLine) {
        result = GaebResult::ValueTooLarge;
        return {};
    }
    return file;
}

GaebResult WriteGaeb90(const QString& path, const std::vector<CGaebItem>& items, bool d82, const QDate& date,
                       CTender* tender)
{
    GaebResult result;
    // Built before the target is opened, so a refused value leaves the disk alone.
    const QByteArray bytes = BuildGaeb90(items, d82, date, tender, result);
    if (result != GaebResult::Ok)
        return result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return GaebResult::WriteFailed;
    }
    // Only commit puts the new file in place of the old one, so its failure has to be reported as
    // well.
    return file.commit() ? GaebResult::Ok : GaebResult::WriteFailed;
}
