#include "catalogue/multistring.h"

#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "core/xmltab.h"

using namespace bodylines;

namespace {
const QString kTab = QStringLiteral("\t");

// Reads the texts of a list whose opening line has been read, up to the line that begins with
// '}'. Texts beyond the maximum are reported and dropped, so the reader stays in step.
template <typename Fn>
void ReadListLines(CBinIStream& in, int& lineCounter, int maximum, const QString& id, Fn take)
{
    int n = 0;
    bool reported = false;
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            return;
        if (n >= maximum) {
            if (!reported)
                in.Report().Add(lineCounter, QStringLiteral("%1 holds more than %2 texts; the rest is dropped").arg(id).arg(maximum));
            reported = true;
            continue;
        }
        take(n++, line);
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_MultiString

TV_IMPLEMENT_CLASS(CDB_MultiString)

QString CDB_MultiString::GetString(int index) const
{
    const auto it = m_Strings.find(index);
    if (it == m_Strings.end()) {
        m_Translation.clear();
        return QString();
    }
    m_Translation = GetIdsTab().GetText(it->second);
    return m_Translation.isNull() ? it->second : m_Translation;
}

bool CDB_MultiString::SetString(int index, const QString& text)
{
    m_Strings[index] = text;
    return true;
}

void CDB_MultiString::ReplaceString(int index, const QString& text)
{
    if (GetString(index) == text)
        return;
    SetString(index, text);
    if (GetDB())
        GetDB()->Modified();
}

namespace {
// The position of a switch text's first separator, -1 when it has none.
qsizetype SwitchSeparator(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'=' || c == u';' || c == u',' || c == u':')
            return i;
    }
    return -1;
}

// The text after the position, without the blanks that begin it.
QString ValueAfter(const QString& text, qsizetype from)
{
    while (from < text.size() && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    return text.mid(from);
}
} // namespace

QString CDB_MultiString::FindString(const QString& key, bool strip) const
{
    for (const auto& [index, text] : m_Strings) {
        if (!text.contains(key, Qt::CaseSensitive))
            continue;
        return strip ? ValueAfter(text, SwitchSeparator(text) + 1) : text;
    }
    return QString();
}

QString CDB_MultiString::FindSwitch(const QString& key) const
{
    for (const auto& [index, text] : m_Strings) {
        const qsizetype separator = SwitchSeparator(text);
        if ((separator < 0 ? text : text.left(separator)).trimmed() != key)
            continue;
        return separator < 0 ? QString() : ValueAfter(text, separator + 1);
    }
    return QString();
}

bool CDB_MultiString::IsTrue(int index) const
{
    return GetString(index).toLower() == QLatin1String("true");
}

void CDB_MultiString::ReplaceAll(std::map<int, QString>&& strings)
{
    m_Strings = std::move(strings);
    m_Translation.clear();
}

void CDB_MultiString::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextBody(out, indent);
}

void CDB_MultiString::WriteQuotedTexts(CBinOStream& out, const QString& indent, int limit) const
{
    // Text bodies give the texts the indexes 0, 1, 2 ... in order: a gap is written as an empty
    // text so that the later ones keep their indexes.
    int next = 0;
    bool dropped = false;
    for (const auto& [index, text] : m_Strings) {
        if (index < 0 || index >= limit) {
            dropped = true;
            continue;
        }
        for (; next < index; ++next)
            WriteTextValue(out, QString(), indent, true);
        WriteTextValue(out, text, indent, true);
        next = index + 1;
    }
    if (dropped)
        qWarning("%s: texts outside the indexes 0 to %d have no text form and are not written", qPrintable(GetID()),
                 limit - 1);
}

void CDB_MultiString::WriteTextBody(CBinOStream& out, const QString& indent) const
{
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteQuotedTexts(out, indent + kTab, kMaxTextLines);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_MultiString::ReadTextBody(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    std::map<int, QString> strings;
    ReadListLines(in, lineCounter, kMaxTextLines, GetID(),
                  [&](int n, const QString& line) { strings[n] = Unquote(line); });
    ReplaceAll(std::move(strings));
}

void CDB_MultiString::Write(CBinOStream& out) const { WriteMultiStringRecord(out); }

bool CDB_MultiString::Read(CBinIStream& in) { return ReadMultiStringRecord(in); }

void CDB_MultiString::WriteMultiStringRecord(CBinOStream& out) const
{
    out.WriteU8(2);
    CData::Write(out);
    out.WriteI32(qint32(m_Strings.size()));
    for (const auto& [index, text] : m_Strings) {
        out.WriteI32(index);
        WriteBinString(out, text);
    }
}

bool CDB_MultiString::ReadMultiStringRecord(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || (version != 1 && version != 2) || !CData::Read(in))
        return false;
    const bool withIndex = version == 2 || Version1HasIndexes();
    qint32 count = 0;
    if (!in.ReadI32(count))
        return false;
    // Every entry takes at least its count field, and its index when it has one.
    const qsizetype minEntry = withIndex ? 8 : 4;
    if (count < 0 || count > in.Remaining() / minEntry) {
        in.SetFail();
        return false;
    }
    std::map<int, QString> strings;
    for (qint32 i = 0; i < count; ++i) {
        qint32 index = i;
        if (withIndex && !in.ReadI32(index))
            return false;
        QString text;
        if (!ReadBinString(in, text, kMaxBinText))
            return false;
        // Indexes are stored ascending: each one mostly goes at the end without a search; a
        // repeated one keeps the last text.
        if (strings.empty() || strings.rbegin()->first < index)
            strings.emplace_hint(strings.end(), index, std::move(text));
        else
            strings[index] = std::move(text);
    }
    ReplaceAll(std::move(strings));
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_MultiStringExt

TV_IMPLEMENT_CLASS(CDB_MultiStringExt)

QString CDB_MultiStringExt::IndexConstantName(int index)
{
    return QStringLiteral("#_index_%1").arg(index);
}

void CDB_MultiStringExt::WriteText(CBinOStream& out, const QString& indent) const
{
    // "##name=value" defines the constant "#name" (kept in lower case, as the name is written).
    for (const auto& entry : GetStrings())
        out.WriteUtf16(QStringLiteral("\r\n#%1=%2").arg(IndexConstantName(entry.first)).arg(entry.first));
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    for (const auto& [index, text] : GetStrings())
        WriteTextValue(out, IndexConstantName(index) + u'"' + text + u'"', indent + kTab);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_MultiStringExt::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    std::map<int, QString> strings;
    const CDataBase* pDB = GetDB();
    ReadListLines(in, lineCounter, kMaxTextLines, GetID(), [&](int, const QString& line) {
        int index = 0;
        QString text;
        if (pDB && pDB->SplitConstAndText(line, index, text))
            strings[index] = text;
    });
    ReplaceAll(std::move(strings));
}

// ---------------------------------------------------------------------------------------------
// CDB_MultiStringOrdered

TV_IMPLEMENT_CLASS(CDB_MultiStringOrdered)

void CDB_MultiStringOrdered::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextBody(out, indent + kTab);
    WriteTextInt(out, m_iOrder, indent + kTab);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_MultiStringOrdered::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    ReadTextBody(in, lineCounter);
    const QString order = ReadDbTextLine(in, lineCounter, true);
    if (order.isNull() || order.startsWith(u'}'))
        return;
    m_iOrder = LeadingInt(order);
    ReadDbTextLine(in, lineCounter, true); // closing
}

void CDB_MultiStringOrdered::Write(CBinOStream& out) const
{
    out.WriteU8(1);
    WriteMultiStringRecord(out);
    out.WriteI32(m_iOrder);
}

bool CDB_MultiStringOrdered::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != 1 || !ReadMultiStringRecord(in))
        return false;
    qint32 order = 0;
    if (!in.ReadI32(order))
        return false;
    m_iOrder = order;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_Doc

TV_IMPLEMENT_CLASS(CDB_Doc)

void CDB_Doc::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextValue(out, QStringLiteral("{"), indent + kTab);
    WriteQuotedTexts(out, indent + kTab + kTab, kMaxDocTexts);
    WriteTextValue(out, QStringLiteral("}"), indent + kTab);
    WriteTextInt(out, m_iOrder, indent + kTab);
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CDB_Doc::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // opening
    ReadDbTextLine(in, lineCounter, true); // opening of the list
    std::map<int, QString> strings;
    ReadListLines(in, lineCounter, kMaxDocTexts, GetID(), [&](int n, const QString& line) {
        QString text = line.left(line.size() - 1);
        text.remove(u'"');
        strings[n] = text;
    });
    ReplaceAll(std::move(strings));
    const QString order = ReadDbTextLine(in, lineCounter, true);
    if (order.isNull() || order.startsWith(u'}'))
        return;
    m_iOrder = order.startsWith(QLatin1String("++")) ? NextInOwnerTable(this) : LeadingInt(order);
    ReadDbTextLine(in, lineCounter, true); // closing
}

QString CDB_Doc::GetFileNameToOpen() const
{
    QString name = GetString(1);
    const qsizetype pos = name.lastIndexOf(QLatin1String(".pdf"), -1, Qt::CaseSensitive);
    if (pos <= 0)
        return name;
    // Files written by earlier versions may hold the placeholder already.
    if (name.left(pos).endsWith(QLatin1String("???")))
        return name;
    name.truncate(pos);
    return name + QStringLiteral("???.pdf");
}

// ---------------------------------------------------------------------------------------------
// CDB_DefaultUnits

TV_IMPLEMENT_CLASS(CDB_DefaultUnits)

int CDB_DefaultUnits::GetDefaultUnitIndex(int quantity) const
{
    if (quantity < 0 || quantity >= PHYS_COUNT)
        return 0;
    const QString key = GetPhysTypeName(quantity);
    QString text = FindString(key, true);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    if (text.isEmpty())
        return 0;
    const CUnitDatabase& units = CreateUnitDB();
    for (int i = 0; i < units.GetUnitCount(quantity); ++i)
        if (units.GetUnit(quantity, i).GetName() == text)
            return i;
    // A misspelt unit must not end the program: the first unit of the quantity stands in.
    const quint32 bit = quint32(1) << quantity;
    if (!(m_WarnedQuantities & bit)) {
        m_WarnedQuantities |= bit;
        qWarning("Unit dimension : %s for type %s in localDB.txt is not correctly written.", qPrintable(text),
                 qPrintable(key));
    }
    return 0;
}
