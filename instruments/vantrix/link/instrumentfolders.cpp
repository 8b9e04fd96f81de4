#include "instruments/vantrix/link/instrumentfolders.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kTable = QStringLiteral("hft-vantrix.txt");

// The folder name below parent, matched without case, created when no spelling exists; empty
// when it cannot be a folder.
QString EnsureFolder(const QString& parent, const QString& name)
{
    const QString found = FindPathNoCase(parent, name);
    const QFileInfo info(found);
    if (info.isDir())
        return found;
    if (info.exists() || !QDir().mkpath(QDir(parent).filePath(name)))
        return {};
    return QDir(parent).filePath(name);
}

// The instrument root below the company folder: of its spellings the one that holds the update
// pack's table for the key (the updater writes "vantrix"), else any, else a new "VANTRIX".
QString EnsureRoot(const QString& company, const QString& key)
{
    static const QRegularExpression anyCase(QStringLiteral("^vantrix$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList spellings = QDir(company).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(anyCase);
    for (const QString& spelling : spellings) {
        const QString root = QDir(company).filePath(spelling);
        if (QFileInfo(FindPathNoCase(root, key + QStringLiteral("/hft-vantrix.txt"))).isFile())
            return root;
    }
    return spellings.isEmpty() ? EnsureFolder(company, QStringLiteral("VANTRIX")) : QDir(company).filePath(spellings.first());
}

bool IsPlainKey(const QString& key)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(key).hasMatch();
}

struct STree {
    QString root, language, maintenance, data, backup;
};

// The tree, created as far as it goes; all members empty when any part fails.
STree Tree()
{
    const QString key = AppServices().GetMarketKey();
    const QString documents = GetDocumentsFolder();
    if (!IsPlainKey(key) || documents.isEmpty())
        return {};
    STree t;
    const QString company = EnsureFolder(documents, QStringLiteral("Tarvello"));
    if (company.isEmpty() || (t.root = EnsureRoot(company, key)).isEmpty()
        || (t.language = EnsureFolder(t.root, key)).isEmpty()
        || (t.maintenance = EnsureFolder(t.language, QStringLiteral("Maintenance"))).isEmpty()
        || (t.data = EnsureFolder(t.language, QStringLiteral("Data"))).isEmpty()
        || (t.backup = EnsureFolder(t.language, QStringLiteral("Backup"))).isEmpty())
        return {};
    return t;
}

} // namespace

bool CreateInstrumentFolders()
{
    return !Tree().root.isEmpty();
}

QString GetInstrumentFolder()
{
    return Tree().root;
}

QString GetInstrumentDataFolder()
{
    return Tree().data;
}

QString GetInstrumentBackupFolder()
{
    return Tree().backup;
}

QString GetInstrumentMaintenanceFolder()
{
    return Tree().maintenance;
}

QString GetPackTablePath()
{
    const QString language = Tree().language;
    return language.isEmpty() ? QString() : FindPathNoCase(language, kTable);
}

QString GetInstrumentTablePath()
{
    const QString maintenance = GetInstrumentMaintenanceFolder();
    return maintenance.isEmpty() ? QString() : FindPathNoCase(maintenance, kTable);
}

QString ExpandDocumentsPath(const QString& path)
{
    static const QString placeholder = QStringLiteral("$documents");
    if (!path.startsWith(placeholder, Qt::CaseInsensitive))
        return {};
    QString rest = path.mid(placeholder.size());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        return {}; // "$documentsX" names no folder below the documents
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            return {};
    }
    const QString documents = GetDocumentsFolder();
    return rest.isEmpty() ? documents : FindPathNoCase(documents, rest);
}
