// Writes the installed program table "hft-qor.txt" of a staged installation folder: one record
// per file below it (the table itself and its signature left out), with its size, date, CRC-32
// and SHA-256, the package's version as version and compatibility version, and no version limit.
// The first line names this generator and the package, so that the updater knows the files as
// the package manager's. Run by the install step (cmake/install.cmake) over the staged tree, so
// the table lists exactly what the package holds. Exit status 0 only when the table was written
// and loads back with every file.

#include "core/checksum.h"
#include "core/filetable.h"
#include "core/tablesignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kTableName[] = "hft-qor.txt";

// The table's text in its encoding, UTF-16LE with a byte-order mark.
QByteArray Utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The files below the folder as relative paths with '/', sorted; links are left out.
QStringList FilesBelow(const QDir& folder)
{
    QStringList files;
    QDirIterator it(folder.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = folder.relativeFilePath(it.next());
        if (relative.compare(QLatin1String(kTableName), Qt::CaseInsensitive) != 0
            && relative.compare(TableSignaturePath(QLatin1String(kTableName)), Qt::CaseInsensitive) != 0)
            files << relative;
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The record of one file; false with a message when the table cannot hold it.
bool MakeRecord(const QDir& folder, const QString& relative, double version, CFileTable::SRecord& record)
{
    const QString path = folder.filePath(relative);
    const QFileInfo info(path);
    record.szFileName = relative;
    record.szInstallPath = QString(relative).replace(u'/', u'\\');
    record.dVersion = record.dCompatVersion = version;
    record.dMaxAppVersion = CFileTable::kNoVersionLimit;
    // The table's dates end in 2038.
    record.tDate = std::clamp<qint64>(info.lastModified().toSecsSinceEpoch(), 0, 2145830400);
    record.nSize = qint32(info.size());
    record.dwCRC = CalcFileCrc32(path);
    record.abSha256 = CalcFileSha256(path);
    if (info.size() < 1 || info.size() > 0x7FFFFFFF || record.abSha256.size() != 32
        || relative.size() > CFileTable::kMaxText) {
        std::fprintf(stderr, "%s: %s is empty, too large, unreadable or its path too long for a file table\n",
                     kPackageTableGenerator, qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool asked = arguments.contains(QLatin1String("--help"));
    bool option = false;
    for (const QString& a : arguments.mid(1))
        option = option || a.startsWith(QLatin1Char('-'));
    if (asked || option || arguments.size() != 4) {
        std::fprintf(asked ? stdout : stderr, "usage: %s <installation folder> <package> <version a.b.c[.d]>\n", kPackageTableGenerator);
        return asked ? 0 : 2;
    }
    const QDir folder(QFileInfo(arguments[1]).absoluteFilePath());
    const double version = VersionToDouble(arguments[3]);
    if (!folder.exists() || !(version > 0)) {
        std::fprintf(stderr, "%s: no folder %s or no version %s\n", kPackageTableGenerator, qPrintable(arguments[1]),
                     qPrintable(arguments[3]));
        return 2;
    }
    QString text = PackageTableFirstLine(arguments[2], arguments[3]);
    const QStringList files = FilesBelow(folder);
    for (const QString& relative : files) {
        CFileTable::SRecord record;
        if (!MakeRecord(folder, relative, version, record))
            return 1;
        text += FileTableLine(record);
    }
    const QString tablePath = folder.filePath(QLatin1String(kTableName));
    QSaveFile out(tablePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(Utf16(text)) < 0 || !out.commit()
        || !QFile::setPermissions(tablePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        std::fprintf(stderr, "%s: cannot write %s\n", kPackageTableGenerator, qPrintable(tablePath));
        return 1;
    }
    // What the updater will read: every file, no line refused.
    CFileTable table;
    if (!table.Load(tablePath) || table.GetCount() != files.size()) {
        std::fprintf(stderr, "%s: %s does not load back with its %lld files\n", kPackageTableGenerator,
                     qPrintable(tablePath), static_cast<long long>(files.size()));
        return 1;
    }
    std::printf("%s: %s lists %lld files\n", kPackageTableGenerator, qPrintable(tablePath),
                static_cast<long long>(files.size()));
    return 0;
}
