/*
 * Finds catalogue texts that descriptions would cut or pages would prefix twice, and reports each
 * at its source line. While a collector is set, text readers call NoteTextPlace, which fills a map
 * from object ID to source and line. CheckTextConventions later walks the database index, tests
 * each translated text and looks its place up in such a map. The collector is a plain process-wide
 * pointer, so the map behind it must live until it is cleared.
 */
#include "catalogue/textconventions.h"

#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"
#include "core/table.h"
#include "core/xmltab.h"

namespace {

TextPlaces* g_pPlaces = nullptr;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The translated text, or the stored one when the table has none.
QString Shown(const CDB_String& s, const CXmlIdsTab& texts)
{
    const QString translated = texts.GetText(s.GetStoredText());
    return translated.isNull() ? s.GetStoredText() : translated;
}

void Tell(CReadReport& report, const TextPlaces& places, const CData& object, const QString& problem)
{
    const auto it = places.find(object.GetID());
    report.SetSource(it != places.end() ? it->second.source : QString());
    report.Add(it != places.end() ? it->second.line : 0, QStringLiteral("%1: %2").arg(object.GetID(), problem));
}

} // namespace

void SetTextPlacesCollector(TextPlaces* places) { g_pPlaces = places; }

void NoteTextPlace(const QString& ID, const CBinIStream& in, int line)
{
    // A second note for the same ID replaces the first, so the last text read gives the place.
    if (g_pPlaces)
        (*g_pPlaces)[ID] = STextPlace{in.Report().Source(), line};
}

QString ConnectionTextProblem(const QString& text)
{
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return QString(); // read whole
    const QString kind = text.left(slash).trimmed();
    const QString size = text.mid(slash + 1).trimmed();
    // Only the characters beside the slash decide: "Thread/Rp 1/2" has "d" and "R" there and
    // passes, while "Rp 1/2" has "1" and "2" and is reported.
    if (!kind.isEmpty() && !size.isEmpty() && !IsDigit(kind.back()) && !IsDigit(size.front()))
        return QString();
    return QStringLiteral("connection text \"%1\" is cut at its first \"/\", so descriptions show \"%2\"; "
                          "write a kind, \"/\" and the whole size")
        .arg(text, size);
}

QString PressureClassTextProblem(const QString& text)
{
    if (!text.trimmed().startsWith(QLatin1String("PN"), Qt::CaseInsensitive))
        return QString();
    return QStringLiteral("pressure class text \"%1\" begins with \"PN\", which pages write before it; "
                          "write the number alone")
        .arg(text);
}

int CheckTextConventions(CDataBase& db, const CXmlIdsTab& texts, const TextPlaces& places, CReadReport& report)
{
    int count = 0;
    for (int i = 0; i < db.GetIndex().GetCount(); ++i) {
        const CData* p = db.GetIndex().At(i);
        QString problem;
        if (auto* connection = dynamic_cast<const CDB_Connect*>(p)) {
            problem = ConnectionTextProblem(Shown(*connection, texts));
        } else if (auto* entry = dynamic_cast<const CDB_StringID*>(p)) {
            // String entries of other tables may begin with "PN", so the owner table decides
            // whether the rule applies.
            const CTable* owner = entry->GetOwnerTable();
            if (owner && owner->GetID() == QLatin1String("PN_TAB"))
                problem = PressureClassTextProblem(Shown(*entry, texts));
        }
        if (problem.isEmpty())
            continue;
        Tell(report, places, *p, problem);
        ++count;
    }
    return count;
}
