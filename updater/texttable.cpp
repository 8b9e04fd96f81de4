/*
 * Finds the updater's texts by id, first in a table loaded from an XML file, then in an array
 * compiled in. Load fills the table through CXmlRcTab; UpdaterText asks the application object
 * when there is one, else the table and then the array. A null QString means that the id is absent
 * and sends the lookup on.
 */
#include "updater/texttable.h"

#include "core/readreport.h"
#include "core/xmltab.h"
#include "updater/kelupdateapp.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace {
struct BuiltInText {
    quint32 id;
    const char16_t* text;
};

// Ids must ascend here: GetBuiltInText does a binary search and could miss an entry out of order.
constexpr BuiltInText kBuiltInTexts[] = {
#include "updater/morvadytexts.inc"
};
} // namespace

int CTextTable::Load(const QString& path, const QString& language, CReadReport* report)
{
    m_Texts.clear();
    // The entry format is that of the program's own text tables; the reader and its bounded
    // element search are theirs.
    CXmlRcTab file;
    const int count = file.Load(QFileInfo(path).absoluteFilePath(), language);
    // A readable file that the reader rejects gives 0; -1 is for one missing, unreadable or not a
    // regular file.
    if (count < 0)
        return QFileInfo(path).isReadable() && QFileInfo(path).isFile() ? 0 : -1;
    for (const auto& [key, entry] : file.GetTexts()) {
        QString text = entry;
        const quint32 id = quint32(key);
        if (text.size() > kMaxText) {
            CReadLog log(path);
            CReadReport& sink = report ? *report : log;
            // The caller's report may be naming another source, so that name is put back after the
            // entry.
            const QString source = sink.Source();
            sink.SetSource(path);
            sink.Add(0, QStringLiteral("text %1 of %2 characters cut to %3").arg(id).arg(text.size()).arg(kMaxText));
            sink.SetSource(source);
            text.truncate(kMaxText);
        }
        m_Texts.insert(id, text);
    }
    return count;
}

QString CTextTable::GetText(quint32 id) const
{
    const auto it = m_Texts.constFind(id);
    return it == m_Texts.constEnd() ? QString() : *it;
}

CTextTable& GetTextTable()
{
    static CTextTable s;
    return s;
}

QString GetBuiltInText(quint32 id)
{
    const auto it = std::lower_bound(std::begin(kBuiltInTexts), std::end(kBuiltInTexts), id,
                                     [](const BuiltInText& t, quint32 key) { return t.id < key; });
    if (it == std::end(kBuiltInTexts) || it->id != id)
        return QString();
    return QString::fromUtf16(it->text);
}

QList<quint32> GetBuiltInTextIds()
{
    QList<quint32> ids;
    for (const BuiltInText& t : kBuiltInTexts)
        ids.append(t.id);
    return ids;
}

QString UpdaterText(int id)
{
    if (const CKelUpdateApp* app = GetKelUpdateApp())
        return app->LoadLocalizedString(id);
    const QString text = GetTextTable().GetText(quint32(id));
    // Tests isNull, not isEmpty, so a loaded text that is empty but not null stays blank.
    return text.isNull() ? GetBuiltInText(quint32(id)) : text;
}
