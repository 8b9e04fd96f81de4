/*
 * Holds three lookup records of the catalogue, namely currencies, article prices and text pairs,
 * and moves them between memory and their stored forms. Prices are keyed by the normalised article
 * number, so the text reader and GetPrice must use the same normalisation to meet on a key. Text
 * reading reports a bad price line and goes on, whereas a bad binary record is refused as a whole.
 * The binary readers fill a separate map and swap it in at the end, so a failure part way leaves
 * the held entries as they were.
 */
#include "catalogue/pricelist.h"

#include "catalogue/bodylines.h"


#include "core/binstream.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <cmath>
#include <iterator>

TV_IMPLEMENT_CLASS(CDB_Currency)
TV_IMPLEMENT_CLASS(CDB_PriceList)
TV_IMPLEMENT_CLASS(CDB_MapStrStr)

namespace {
// An entry holds at least its count or length field and a double or a second count.
constexpr qsizetype kMinPriceEntry = 4 + 8;
// Two length fields of four bytes each: an entry with empty key and empty value still takes 8
// bytes.
constexpr qsizetype kMinMapEntry = 4 + 4;

// Refuses a count that the rest of the stream cannot hold, before a loop relies on it. With 120
// bytes left and 12 bytes per entry, 10 passes and 11 fails. Dividing the remaining size avoids
// the overflow that multiplying a huge count could cause.
bool ReadCount(CBinIStream& in, qint32& count, qsizetype minEntry)
{
    return in.ReadI32(count) && count >= 0 && qsizetype(count) <= in.Remaining() / minEntry;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_Currency

QString CDB_Currency::GetName() const
{
    return bodylines::TranslatedOrKey(m_Name);
}

void CDB_Currency::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    const QString inner = indent + u'\t';
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextValue(out, m_DisplayText, inner, true);
    WriteTextValue(out, m_SecondText, inner, true);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextInt(out, m_iNumber, inner);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_Currency::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    WriteBinString(out, m_DisplayText);
    WriteBinString(out, m_SecondText);
    WriteBinString(out, m_Name);
    out.WriteI32(m_iNumber);
}

bool CDB_Currency::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    // The locals are moved into the members after the last field has been read, so a short record
    // does not leave a mix of old and new texts.
    QString display, second, name;
    qint32 number = 0;
    if (!ReadBinWString(in, display) || !ReadBinWString(in, second) || !ReadBinWString(in, name) ||
        !in.ReadI32(number))
        return false;
    m_DisplayText = std::move(display);
    m_SecondText = std::move(second);
    m_Name = std::move(name);
    m_iNumber = number;
    return true;
}

void CDB_Currency::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    // The lines carry no keys: their order is the one WriteText uses, three quoted texts and then
    // the number.
    m_DisplayText = ReadQuotedLine(in, lineCounter);
    m_SecondText = ReadQuotedLine(in, lineCounter);
    m_Name = ReadQuotedLine(in, lineCounter);
    m_iNumber = LeadingInt(ReadDbTextLine(in, lineCounter, true));
    ReadDbTextLine(in, lineCounter, true); // closing
}

// ---------------------------------------------------------------------------------------------
// CDB_PriceList

void CDB_PriceList::NormalizeArtNum(QString& artNum)
{
    const QString trimmed = artNum.trimmed();
    QString kept;
    kept.reserve(trimmed.size());
    // Letter case is kept, so "ab-12" and "AB-12" give different keys. A text of signs and spaces
    // alone becomes empty, which ReadText rejects.
    for (const QChar c : trimmed)
        if (c.isLetter() || c.isDigit())
            kept.append(c);
    artNum = kept;
}

double CDB_PriceList::GetPrice(const QString& artNum) const
{
    // Normalising works in place, hence the copy. A caller may pass "12 345-67" and find the price
    // stored under "1234567".
    QString key = artNum;
    NormalizeArtNum(key);
    double price = 0;
    return m_Prices.Lookup(key, price) ? price : 0.0;
}

void CDB_PriceList::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    // The map yields its keys in ascending order, which lets ReadText append each line without a
    // search when the text is read back.
    for (const auto& [artNum, price] : m_Prices)
        WriteTextValue(out, artNum + u'\\' + FormatTextDouble(price, false), indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_PriceList::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    out.WriteI32(m_Prices.GetCount());
    for (const auto& [artNum, price] : m_Prices) {
        if (artNum.size() > kBinIDCapacity)
            out.SetFail(); // the reader would refuse the record
        WriteBinString(out, artNum);
        WriteBinDouble(out, price);
    }
}

bool CDB_PriceList::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    qint32 count = 0;
    if (!ReadCount(in, count, kMinPriceEntry))
        return false;
    // Starting from an empty map means a successful read replaces the old list instead of adding
    // to it.
    CTemplateMap<QString, double> prices;
    for (qint32 i = 0; i < count; ++i) {
        QString artNum;
        double price = 0;
        if (!ReadBinString(in, artNum, kBinIDCapacity) || !ReadBinDouble(in, price))
            return false;
        prices.SetAtEnd(std::move(artNum), price); // a repeated number keeps the last price
    }
    m_Prices.Swap(prices);
    return true;
}

void CDB_PriceList::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    // The old prices go before the first line is parsed, so after text reading the list holds just
    // the lines accepted here. The loop ends at an empty line or at one that starts with a closing
    // brace.
    m_Prices.RemoveAll();
    auto report = [&](const char* what) {
        in.Report().Add(lineCounter,
                        QStringLiteral("Error when reading price list in line %1 - %2").arg(lineCounter).arg(QLatin1String(what)));
    };
    // Tabs are kept so that a tab between number and price does not join them.
    for (QString line = ReadDbTextLine(in, lineCounter, false); !line.isEmpty() && !line.startsWith(u'}');
         line = ReadDbTextLine(in, lineCounter, false)) {
        // The first backslash separates number and price; in "12-34\5.5" the key becomes "1234"
        // and the price text is "5.5".
        const qsizetype sep = line.indexOf(u'\\');
        if (sep < 0) {
            report("Price is not correct");
            continue;
        }
        QString artNum = line.left(sep);
        NormalizeArtNum(artNum);
        if (artNum.isEmpty()) {
            report("Article number not correct");
            continue;
        }
        // The binary record holds no more: a longer one would make the written catalogue unloadable.
        if (artNum.size() > kBinIDCapacity) {
            report("Article number longer than 23 characters");
            continue;
        }
        // The sources list the article numbers in order: one after every number held is new and
        // goes to the end without a search.
        const bool afterAll = m_Prices.IsEmpty() || std::prev(m_Prices.end())->first < artNum;
        // With "100" and "200" held, "300" skips the search, "150" is searched for and inserted,
        // and a second "200" is reported. The first price stays in that case, unlike in Read,
        // where the last one wins.
        if (!afterAll && m_Prices.Exists(artNum)) {
            report("Article number duplicated");
            continue;
        }
        const double price = LeadingNumber(QStringView(line).mid(sep + 1).trimmed());
        // The negated comparison rejects NaN together with zero and negative prices; infinity
        // needs the second test.
        if (!(price > 0) || !std::isfinite(price)) {
            report("Price is not correct");
            continue;
        }
        if (afterAll)
            m_Prices.SetAtEnd(std::move(artNum), price);
        else
            m_Prices.SetAt(artNum, price);
    }
}

// ---------------------------------------------------------------------------------------------
// CDB_MapStrStr

QString CDB_MapStrStr::GetValue(const QString& key) const
{
    QString value;
    return m_Map.Lookup(key, value) ? value : QString();
}

void CDB_MapStrStr::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    CData::Write(out);
    out.WriteI32(m_Map.GetCount());
    for (const auto& [key, value] : m_Map) {
        WriteBinString(out, key);
        WriteBinString(out, value);
    }
}

bool CDB_MapStrStr::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !CData::Read(in))
        return false;
    qint32 count = 0;
    if (!ReadCount(in, count, kMinMapEntry))
        return false;
    // The copy makes this a merge: a key in the record replaces the held value, and keys the
    // record does not name survive. CDB_PriceList::Read replaces its whole content instead.
    CStrStrMap map = m_Map;
    for (qint32 i = 0; i < count; ++i) {
        QString key, value;
        if (!ReadBinWString(in, key) || !ReadBinWString(in, value))
            return false;
        map.SetAtEnd(std::move(key), std::move(value));
    }
    m_Map.Swap(map);
    return true;
}
