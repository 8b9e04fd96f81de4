/*
 * Turns the catalogue tree into three semicolon-separated reports. For the filter view,
 * WriteFilterView gathers products table by table through GroupTableProducts, and FilterViewText
 * folds each group into one line. The two documentation reports work in opposite directions:
 * ListMissingDocFiles walks the catalogue and looks up the files its products and actuators refer
 * to, while ListDocFilesWithoutEntry starts from the files and strikes out those the documentation
 * tree names. Both read folders through CDocFolders and open their report with OpenReport.
 */
#include "app/maintreports.h"
#include "app/startuprules.h"

#include "catalogue/actuator.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "core/filetxt.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/table.h"
#include "core/textdb.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <map>

namespace {

const QString kMissingFilesReport = QStringLiteral("DocDBMissingFiles.txt");
const QString kMissingEntryReport = QStringLiteral("DocDBMissingDBEntry.txt");
const QString kEnglish = QStringLiteral("en");

void LogLine(const QString& text)
{
    std::fprintf(stderr, "Tarvello: %s\n", text.toLocal8Bit().constData());
}

QString WithSlash(QString folder)
{
    // An empty folder stays empty, so names joined to it remain relative; a slash added here would
    // make them start at the file system's root.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

// The size keys of a group start from these, so that a first product of any usual size sets
// both ends; a product without size (-1) is never compared.
constexpr int kFirstSmallestKey = 99;
constexpr int kFirstLargestKey = 1;

// A report opened for appending; its header goes into an empty file only.
bool OpenReport(CFileTxt& file, const QString& header)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        LogLine(QStringLiteral("The report %1 cannot be written.").arg(file.fileName()));
        return false;
    }
    return file.size() > 0 || file.WriteText(header) >= 0;
}

// The file name of a documentation entry's text 1, without folder and extension; empty when the
// object is no documentation entry.
QString DocFileName(const CData* pDoc)
{
    const auto* doc = dynamic_cast<const CDB_MultiString*>(pDoc);
    return doc ? CFilePath(doc->GetString(1)).GetParts(CFilePath::FileName) : QString();
}

// The documentation folders' file names, listed once per folder.
class CDocFolders {
public:
    explicit CDocFolders(QString root) : m_Root(std::move(root)) {}
    const QString& Root() const { return m_Root; }
    const QStringList& Files(const QString& language, const QString& kind)
    {
        const QString relative = language + u'/' + kind;
        // A folder without files is stored too, as an empty list, so it is not read again. The
        // returned reference stays valid while further folders are added, because a std::map does
        // not move its elements.
        auto it = m_Listed.find(relative);
        if (it == m_Listed.end()) {
            const QString folder = FindPathNoCase(m_Root, relative);
            it = m_Listed.emplace(relative, QDir(folder).entryList(QDir::Files, QDir::Name)).first;
        }
        return it->second;
    }

private:
    QString m_Root;
    std::map<QString, QStringList> m_Listed;
};

// The state of one run, passed by reference through the recursion. The set grows across tables, so
// a document shared by products of different tables is looked up once. The other members refer to
// the caller's objects, which must outlive the walk.
struct SMissingFilesWalk {
    CDataBase& db;
    CFileTxt& report;
    const QString& language;
    CDocFolders& folders;
    QSet<QString> checked;
};

// Whether a file of the folder matches root + language + kind + name + ".pdf": the pattern's
// '?' stand for exactly as many characters, so a match must have the pattern's length too.
bool IsDocFileFound(CDocFolders& folders, const QString& language, const QString& kind, const QString& name)
{
    const QString pattern = name + QStringLiteral(".pdf");
    for (const QString& file : folders.Files(language, kind))
        if (file.size() == pattern.size() && MatchWildcard(file, pattern))
            return true;
    return false;
}

void CheckDocument(SMissingFilesWalk& walk, const CData& referrer, const QString& docID, const char* kind)
{
    if (IsNoID(docID))
        return;
    const CData* doc = walk.db.Get(docID).MP;
    if (!doc || walk.checked.contains(docID))
        return;
    // Marked before the search and by ID alone, so the first reference decides both the product
    // named in the report and the kind of folder searched.
    walk.checked.insert(docID);
    QString name = DocFileName(doc);
    if (name.isEmpty())
        return;
    const QString folder = QLatin1String(kind);
    // A name that could leave its folder is not searched: it counts as missing.
    const bool searchable = !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
    QString pattern;
    bool found = false;
    for (const QString& language : {walk.language, kEnglish}) {
        // The language code's place in the file name ("sheet_en.pdf" for "sheet").
        if (!name.contains(u'?'))
            name += QStringLiteral("???");
        pattern = walk.folders.Root() + language + u'/' + folder + u'/' + name + QStringLiteral(".pdf");
        if (searchable && IsDocFileFound(walk.folders, language, folder, name)) {
            found = true;
            break;
        }
    }
    if (found)
        return;
    // After two failed passes the pattern is the one built for English, so the line names the
    // requested language but shows the path under "en".
    walk.report.WriteText(walk.language + QStringLiteral(";\\") + folder + QStringLiteral("\\;") + referrer.GetID() + u';' +
                          docID + QStringLiteral(";Not Found;") + pattern + u'\n');
}

void WalkMissingFiles(SMissingFilesWalk& walk, CTable& table)
{
    const CDataIndex& children = table.GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        CData* child = children.At(i);
        // Passing over an unavailable table also leaves out everything beneath it.
        if (!child->IsAvailable(0))
            continue;
        if (child->IsTable())
            WalkMissingFiles(walk, static_cast<CTable&>(*child));
        if (const auto* product = dynamic_cast<const CDB_KelProduct*>(child)) {
            CheckDocument(walk, *product, product->GetCatFileID(), "cat");
            CheckDocument(walk, *product, product->GetQrsFileID(), "qrs");
        } else if (const auto* actuator = dynamic_cast<const CDB_Actuator*>(child)) {
            CheckDocument(walk, *actuator, actuator->GetCatFileID(), "cat");
            CheckDocument(walk, *actuator, actuator->GetQrsFileID(), "qrs");
        }
    }
}

// Takes out of the list the first entry that each documentation entry names; stops once the
// list is empty.
void WalkDocEntries(const CTable& table, QStringList& files)
{
    const CDataIndex& children = table.GetChildren();
    for (int i = 0; i < children.GetCount() && !files.isEmpty(); ++i) {
        const CData* child = children.At(i);
        if (child->IsTable()) {
            WalkDocEntries(static_cast<const CTable&>(*child), files);
        } else if (dynamic_cast<const CDB_Doc*>(child)) {
            const QString name = RemoveChar(DocFileName(child), u'?');
            if (!name.isEmpty())
                files.removeOne(name);
        }
    }
}

} // namespace

bool AreProductsAlike(const CDB_KelProduct& a, const CDB_KelProduct& b)
{
    // Name, size and picture are left out on purpose of the range: products differing only in
    // these share a line, where FilterViewText prints names and sizes as from-to pairs.
    return a.GetTypeIDPtr().ID == b.GetTypeIDPtr().ID && a.GetFamilyIDPtr().ID == b.GetFamilyIDPtr().ID &&
           a.GetConnectID() == b.GetConnectID() && a.GetVersionIDPtr().ID == b.GetVersionIDPtr().ID &&
           a.GetPN() == b.GetPN() && a.IsDeleted() == b.IsDeleted() && a.IsAvailable(0) == b.IsAvailable(0) &&
           a.IsHidden() == b.IsHidden() && a.GetPriorityLevel() == b.GetPriorityLevel();
}

void GroupTableProducts(const CTable& table, SProductGroups& grouping)
{
    const CDataIndex& children = table.GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        const auto* product = dynamic_cast<const CDB_KelProduct*>(children.At(i));
        if (!product)
            continue;
        // Likeness is made of equalities, so the products of a group are alike with each other:
        // the group of the last alike product is the last group whose first product is alike.
        auto group = grouping.groups.rbegin();
        while (group != grouping.groups.rend() && !AreProductsAlike(*group->front().product, *product))
            ++group;
        // Groups need not be contiguous: of products A, B and another like A, the third passes B's
        // group and joins the first. The grouping is kept between calls, so this works across
        // tables too.
        if (group == grouping.groups.rend())
            grouping.groups.push_back({{product, &table}});
        else
            group->push_back({product, &table});
    }
}

QString FilterViewText(const SProductGroups& grouping)
{
    QString text = QStringLiteral("Table;NameID[From-To];TypeID;FamilyID;ConnectionID;VersionID;PN;SizeID[From-To];"
                                  "ProdPicID;d.;a.;h.;p.");
    for (const auto& group : grouping.groups) {
        const CDB_KelProduct* from = group.front().product;
        // Both ends start at the first product, so a group in which no product has a size still
        // gets a name and a size to print.
        const CDB_KelProduct* to = from;
        int smallest = kFirstSmallestKey;
        int largest = kFirstLargestKey;
        // With size keys 5, 3 and 8 the first product sets both ends (5 < 99 and 5 > 1), the
        // second lowers the smallest to 3 and the third raises the largest to 8. The comparisons
        // are strict, so among equal keys the earlier product stays.
        for (const auto& entry : group) {
            const int key = entry.product->GetSizeKey();
            if (key < 0)
                continue;
            if (key < smallest) {
                smallest = key;
                from = entry.product;
            }
            if (key > largest) {
                largest = key;
                to = entry.product;
            }
        }
        // The last product speaks for the group. For the fields compared by AreProductsAlike the
        // choice makes no difference; table name and picture can differ, and there the last one
        // wins.
        const CDB_KelProduct& last = *group.back().product;
        // Joined rather than filled in: a name may hold a '%'.
        const QStringList fields = {group.back().table->GetName(),
                                    u'[' + from->GetName() + QStringLiteral(" - ") + to->GetName() + u']',
                                    last.GetTypeIDPtr().ID,
                                    last.GetFamilyIDPtr().ID,
                                    last.GetConnectID(),
                                    last.GetVersionIDPtr().ID,
                                    last.GetPN(),
                                    u'[' + from->GetSizeIDPtr().ID + QStringLiteral(" - ") + to->GetSizeIDPtr().ID + u']',
                                    last.GetProdImgID(),
                                    QString::number(last.IsDeleted() ? 1 : 0),
                                    QString::number(last.IsAvailable(0) ? 1 : 0),
                                    QString::number(last.IsHidden() ? 1 : 0),
                                    QString::number(last.GetPriorityLevel())};
        text += u'\n' + fields.join(u';');
    }
    return text;
}

bool WriteFilterView(CDataBase& db, const QString& path)
{
    // The groups hold plain pointers into the database, so its tables and products must stay alive
    // until the text is built. Without a root table the report consists of the header alone.
    SProductGroups grouping;
    if (CTable* root = db.GetpRootTable()) {
        const CDataIndex& children = root->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            if (children.At(i)->IsTable())
                GroupTableProducts(static_cast<const CTable&>(*children.At(i)), grouping);
    }
    CFileTxt file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.WriteText(FilterViewText(grouping)) < 0) {
        LogLine(QStringLiteral("The report %1 cannot be written.").arg(path));
        return false;
    }
    return true;
}

bool IsPlainLanguageCode(const QString& language)
{
    // The code becomes a folder name between the root and "cat" or "qrs", where a separator or
    // ".." would lead the path elsewhere: "de" passes, "../de" does not.
    return !language.isEmpty() && !language.contains(u'/') && !language.contains(u'\\') &&
           !language.contains(QLatin1String(".."));
}

bool ListMissingDocFiles(CDataBase& db, const QString& root, const QString& language)
{
    if (!IsPlainLanguageCode(language)) {
        LogLine(QStringLiteral("\"%1\" is no language code; the documentation is not checked.").arg(language));
        return false;
    }
    CDocFolders folders(WithSlash(root));
    CFileTxt report(folders.Root() + kMissingFilesReport);
    if (!OpenReport(report, QStringLiteral("Language;Type;Product ID;Doc ID;en;filename\n")))
        return false;
    SMissingFilesWalk walk{db, report, language, folders, {}};
    if (CTable* table = db.GetpRootTable())
        WalkMissingFiles(walk, *table);
    return report.error() == QFileDevice::NoError;
}

QString DocFileShortName(const QString& fileName)
{
    // Without a '_' the index is -1, and with the only one in front it is 0; both names come back
    // whole, extension included.
    const qsizetype cut = fileName.lastIndexOf(u'_');
    return cut > 0 ? fileName.left(cut) : fileName;
}

bool ListDocFilesWithoutEntry(CDataBase& db, const QString& root, const QString& language)
{
    if (!IsPlainLanguageCode(language)) {
        LogLine(QStringLiteral("\"%1\" is no language code; the documentation is not checked.").arg(language));
        return false;
    }
    CDocFolders folders(WithSlash(root));
    // Holds one element per file, duplicates kept: "sheet_en.pdf" and "sheet_de.pdf" both give
    // "sheet", and one documentation entry strikes out one of them.
    QStringList files;
    for (const QString& file : folders.Files(language, QStringLiteral("cat")))
        if (MatchWildcard(file, QStringLiteral("*.pdf")))
            files.append(DocFileShortName(file));
    // If "DOCTREE_TAB" is absent or no table, the walk is skipped and all the collected files are
    // reported.
    if (const auto* tree = dynamic_cast<const CTable*>(db.Get(QStringLiteral("DOCTREE_TAB")).MP))
        WalkDocEntries(*tree, files);

    // Opened even when the list has become empty, so a run with nothing to report still creates
    // the file with its header.
    CFileTxt report(folders.Root() + kMissingEntryReport);
    if (!OpenReport(report, QStringLiteral("Language;filename\n")))
        return false;
    for (const QString& file : files)
        report.WriteText(language + u';' + file + u'\n');
    return report.error() == QFileDevice::NoError;
}
