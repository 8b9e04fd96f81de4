// tarvello-make-kit: writes a whole signed offline update kit from a built installation folder.
//
//   tarvello-make-kit --market KEY --key SECRET-KEY [--version A.B.C[.D]] [--compat A.B.C[.D]]
//                     [--server-folder FOLDER/] [--installed FOLDER] [--allow-removal]
//                     TREE KIT
//
// TREE is an installed tree (`cmake --install BUILD --prefix STAGE`: STAGE/lib/tarvello), not a
// build folder's bin/: a tree with programs other than the installation's four is refused.
//
// The kit's version is the one TREE's "Tarvello" carries (its version stamp); --version, when
// given, must name that one, and is needed only for a tree without a stamped program.
//
// KIT/<server folder>tarvello/<market in lower case>/ receives "sft-qor.txt" (the program table:
// one record per file of TREE, by its kit-relative name, with the version, the compatibility
// version, size, date, CRC-32 and SHA-256), its signature "sft-qor.txt.sig", and the files
// below "files/". The server folder is the installation's "Web Server Directory" ("tarvello/"
// in the shipped catalogue); the kit folder the updater searches for is its first part. The
// table's serial is one above that of the kit's table already there (1 for a new kit).
//
// A table that leaves out a file the installation lists makes the updater delete that file:
// with --installed (the installation the kit is for: its "hft-qor.txt", or its files when it has
// none) every file it holds must be in the kit, and without it the kit is refused, unless
// --allow-removal says that such files may go. The key file, the public key, the installed
// table and what an update leaves behind are never part of a kit. Exit status 0 only when the
// kit was written and its table loads back, verified, with every file.

#include "core/checksum.h"
#include "core/filetable.h"
#include "core/installjournal.h"
#include "core/paths.h"
#include "core/tablesignature.h"
#include "updater/fileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kTool[] = "tarvello-make-kit";

int Fail(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", kTool, qPrintable(message));
    return 1;
}

struct SOptions {
    QString market, key, version, compat, serverFolder = QStringLiteral("tarvello/"), installed;
    bool allowRemoval = false;
    QString tree, kit;
};

// What no kit carries: the installation's own key and table, and what a run leaves.
bool IsLeftOut(const QString& relative)
{
    const QString name = relative.toLower();
    static const QStringList exact{QStringLiteral("keldb.key"),   QString::fromLatin1(kTablePublicKeyName),
                                   QStringLiteral("hft-qor.txt"), QStringLiteral("hft-qor.txt.sig"),
                                   QStringLiteral("morvady.key"), QString::fromLatin1(kInstallJournalName)};
    return exact.contains(name) || name.startsWith(QLatin1String("_download/")) || name.endsWith(QLatin1String(kInstallNewSuffix))
           || name.endsWith(QLatin1String(kInstallOldSuffix)) || name.contains(QLatin1String(".morvady-journal"));
}

// The files below the folder as relative paths with '/', sorted; links and what IsLeftOut names
// are left out.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = dir.relativeFilePath(it.next());
        if (!IsLeftOut(relative))
            files << relative;
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The programs of the tree that no installation holds: all but the four at its top. A build
// folder's bin/ holds its test programs, benchmarks, emulators and tools beside them, which an
// update would install everywhere.
QStringList ForeignPrograms(const QString& tree, const QStringList& files)
{
    static const QStringList programs{QStringLiteral("Tarvello"), QStringLiteral("morvady"), QStringLiteral("pelvorn"),
                                      QStringLiteral("strennix")};
    QStringList foreign;
    for (const QString& relative : files)
        if (!programs.contains(relative) && QFileInfo(QDir(tree).filePath(relative)).isExecutable())
            foreign << relative;
    return foreign;
}

// The install paths the installation's table lists; nullopt when it has none.
std::optional<QStringList> TablePaths(const QString& folder)
{
    const QString table = FindPathNoCase(folder, QStringLiteral("hft-qor.txt"));
    CFileTable installed;
    if (!QFileInfo(table).isFile() || !installed.Load(table))
        return std::nullopt;
    QStringList paths;
    for (bool end = installed.GetFirst(); !end; end = installed.GetNext())
        paths << QString(installed.GetCurrent().szInstallPath).replace(u'/', u'\\');
    return paths;
}

// The install paths the installation holds: its table's, or its files when it has none.
QStringList InstalledPaths(const QString& folder)
{
    if (std::optional<QStringList> listed = TablePaths(folder))
        return *listed;
    QStringList paths;
    for (const QString& relative : FilesBelow(folder))
        paths << QString(relative).replace(u'/', u'\\');
    return paths;
}

// An installation holding the catalogue's text sources (a copy of a build folder) compiles its
// catalogue from them at every start. A kit without them leaves them there, unless the
// installation's table lists them (the update then deletes them), and its compiled catalogue
// would never be used.
bool LeavesCatalogueSources(const SOptions& o, const QStringList& files)
{
    const QString source = QStringLiteral("DATA/Keldb.txt");
    if (o.installed.isEmpty() || !QFileInfo(FindPathNoCase(o.installed, source)).isFile()
        || files.contains(source, Qt::CaseInsensitive))
        return false;
    const std::optional<QStringList> listed = TablePaths(o.installed);
    return !listed || !listed->contains(QStringLiteral("DATA\\Keldb.txt"), Qt::CaseInsensitive);
}

std::optional<SOptions> ParseArguments(const QStringList& args)
{
    SOptions o;
    QStringList positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto value = [&](QString& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--market"))
            ok = value(o.market);
        else if (a == QLatin1String("--key"))
            ok = value(o.key);
        else if (a == QLatin1String("--version"))
            ok = value(o.version);
        else if (a == QLatin1String("--compat"))
            ok = value(o.compat);
        else if (a == QLatin1String("--server-folder"))
            ok = value(o.serverFolder);
        else if (a == QLatin1String("--installed"))
            ok = value(o.installed);
        else if (a == QLatin1String("--allow-removal"))
            o.allowRemoval = true;
        else if (a.startsWith(QLatin1String("--")))
            ok = false;
        else
            positional << a;
        if (!ok)
            return std::nullopt;
    }
    if (positional.size() != 2 || o.market.isEmpty() || o.key.isEmpty())
        return std::nullopt;
    // Absolute, so that the files found below a folder are named relative to it.
    const auto absolute = [](const QString& path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); };
    o.tree = absolute(positional[0]);
    o.kit = absolute(positional[1]);
    o.installed = absolute(o.installed);
    if (!o.serverFolder.endsWith(u'/'))
        o.serverFolder += u'/';
    return o;
}

// The kit's version from the tree's program: a kit that names another version would install a
// program that says it is something else. False with a message.
bool TakeProgramVersion(SOptions& o)
{
    const QString program = QDir(o.tree).filePath(QStringLiteral("Tarvello"));
    const QString stamped = QFileInfo(program).isFile() ? GetProductVersion(program) : QString();
    if (!stamped.isEmpty() && o.version.isEmpty())
        o.version = stamped;
    if (o.version.isEmpty()) {
        Fail(QStringLiteral("%1 carries no version: name the kit's with --version").arg(program));
        return false;
    }
    if (!stamped.isEmpty() && VersionToDouble(stamped) != VersionToDouble(o.version)) {
        Fail(QStringLiteral("%1 is version %2, not the kit's %3").arg(program, stamped, o.version));
        return false;
    }
    if (o.compat.isEmpty()) // the release line: installations of that line take the kit
        o.compat = o.version.section(u'.', 0, 1) + QStringLiteral(".0");
    return true;
}

QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

bool ReadFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// The kit's file of one record, copied from the tree; the record filled in. False with a message.
bool AddFile(const SOptions& o, const QString& relative, const QString& kitFolder, const QString& kitRelativeFolder,
             CFileTable::SRecord& record)
{
    const QString source = QDir(o.tree).filePath(relative);
    const QString target = kitFolder + QStringLiteral("/files/") + relative;
    const QFileInfo info(source);
    if (info.size() < 1 || info.size() > 0x7FFFFFFF) {
        Fail(QStringLiteral("%1 is empty or too large for a file table").arg(source));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target)) {
        Fail(QStringLiteral("cannot copy %1 to %2").arg(source, target));
        return false;
    }
    record.szFileName = kitRelativeFolder + QStringLiteral("files/") + relative;
    record.szInstallPath = QString(relative).replace(u'/', u'\\');
    record.dVersion = VersionToDouble(o.version);
    record.dCompatVersion = VersionToDouble(o.compat);
    record.dMaxAppVersion = CFileTable::kNoVersionLimit;
    record.tDate = std::clamp<qint64>(info.lastModified().toSecsSinceEpoch(), 0, 2145830400);
    record.nSize = qint32(info.size());
    record.dwCRC = CalcFileCrc32(target);
    record.abSha256 = CalcFileSha256(target);
    if (record.abSha256.size() != 32 || record.szFileName.size() > CFileTable::kMaxText) {
        Fail(QStringLiteral("%1 cannot be read or its name is too long for a file table").arg(source));
        return false;
    }
    return true;
}

int MakeKit(const SOptions& o)
{
    QByteArray secret;
    if (!ReadFile(o.key, secret) || secret.size() != crypto_sign_SECRETKEYBYTES)
        return Fail(QStringLiteral("%1 is not a secret key made by morvady-sign keygen").arg(o.key));
    if (o.market.contains(u';') || o.market.contains(u'/') || o.market.size() > 10)
        return Fail(QStringLiteral("%1 is not a market key").arg(o.market));
    if (!(VersionToDouble(o.version) > 0) || !(VersionToDouble(o.compat) > 0))
        return Fail(QStringLiteral("%1 or %2 is no version a.b.c[.d]").arg(o.version, o.compat));
    if (o.serverFolder.startsWith(u'/') || o.serverFolder.contains(QLatin1String("..")) || o.serverFolder == QLatin1String("/"))
        return Fail(QStringLiteral("%1 is no folder below the kit").arg(o.serverFolder));
    if (!QFileInfo(o.tree).isDir())
        return Fail(QStringLiteral("%1 is no folder").arg(o.tree));
    const QStringList files = FilesBelow(o.tree);
    if (const QStringList foreign = ForeignPrograms(o.tree, files); !foreign.isEmpty())
        return Fail(QStringLiteral("%1 holds %2 program(s) an installation does not (%3): a build folder's test programs, "
                                   "benchmarks and tools; make the kit of the installed tree: cmake --install BUILD "
                                   "--prefix STAGE, then STAGE/lib/tarvello")
                        .arg(o.tree)
                        .arg(foreign.size())
                        .arg(foreign.mid(0, 5).join(QStringLiteral(", "))));

    if (LeavesCatalogueSources(o, files))
        return Fail(QStringLiteral("%1 compiles its catalogue from DATA/Keldb.txt at every start and would not use the "
                                   "kit's: it is a copy of a build folder; replace it once by a copy of an installed tree "
                                   "(cmake --install BUILD --prefix STAGE, then STAGE/lib/tarvello)")
                        .arg(o.installed));

    // What the kit would delete of the installation it is for.
    if (!o.allowRemoval) {
        if (o.installed.isEmpty())
            return Fail(QStringLiteral("without --installed FOLDER nothing shows which installed files the kit would "
                                       "delete; name the installation, or say --allow-removal"));
        QStringList kept;
        for (const QString& f : files)
            kept << QString(f).replace(u'/', u'\\').toLower();
        QStringList removed;
        for (const QString& path : InstalledPaths(o.installed))
            if (!kept.contains(path.toLower()) && !IsLeftOut(QString(path).replace(u'\\', u'/')))
                removed << path;
        if (!removed.isEmpty())
            return Fail(QStringLiteral("the kit would delete %1 installed file(s) the tree lacks (%2); "
                                       "say --allow-removal if they are to go")
                            .arg(removed.size())
                            .arg(removed.mid(0, 5).join(QStringLiteral(", "))));
    }

    const QString kitRelativeFolder = o.serverFolder + QStringLiteral("tarvello/") + o.market.toLower() + u'/';
    const QString kitFolder = QDir::cleanPath(QDir(o.kit).filePath(kitRelativeFolder));
    const QString tablePath = kitFolder + QStringLiteral("/sft-qor.txt");
    // The serial goes on from the kit's table already there.
    QByteArray previousTable;
    STableHeader header;
    const qint64 previous = ReadFile(tablePath, previousTable) && ReadTableHeader(previousTable.sliced(
                                                                     previousTable.startsWith("\xFF\xFE") ? 2 : 0),
                                                                 header)
                                ? header.nSerial
                                : 0;
    if (!QDir(kitFolder + QStringLiteral("/files")).removeRecursively() || !QDir().mkpath(kitFolder + QStringLiteral("/files")))
        return Fail(QStringLiteral("cannot make %1/files").arg(kitFolder));

    QString lines;
    for (const QString& relative : files) {
        CFileTable::SRecord record;
        if (!AddFile(o, relative, kitFolder, kitRelativeFolder, record))
            return 1;
        lines += FileTableLine(record);
    }
    header = {QStringLiteral("sft-qor.txt"), o.market, previous + 1, QDate::currentDate()};
    const QByteArray table = QByteArray("\xFF\xFE", 2) + TableHeaderLine(header) + Utf16(lines);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(table.constData()),
                         static_cast<unsigned long long>(table.size()), reinterpret_cast<const unsigned char*>(secret.constData()));
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pk, reinterpret_cast<const unsigned char*>(secret.constData()));
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (table.size() > kMaxTableFileSize || !WriteFile(tablePath, table)
        || !WriteFile(TableSignaturePath(tablePath), QByteArray(reinterpret_cast<const char*>(sig), sizeof sig)))
        return Fail(QStringLiteral("cannot write %1 and its signature").arg(tablePath));

    // What the updater will read: verified with the key's public half, every file listed.
    CFileTable check;
    if (!check.LoadSigned(tablePath, QByteArray(reinterpret_cast<const char*>(pk), sizeof pk), QStringLiteral("sft-qor.txt"),
                          o.market)
        || check.GetCount() != files.size())
        return Fail(QStringLiteral("%1 does not load back, verified, with its %2 files").arg(tablePath).arg(files.size()));
    std::printf("%s: %s lists %lld files, serial %lld; the installation's \"Web Server Directory\" is %s and the "
                "kit is chosen at %s\n",
                kTool, qPrintable(tablePath), static_cast<long long>(files.size()), header.nSerial,
                qPrintable(o.serverFolder), qPrintable(QDir(o.kit).absolutePath()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return Fail(QStringLiteral("the signature library cannot start"));
    std::optional<SOptions> options = ParseArguments(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s --market KEY --key SECRET-KEY [--version A.B.C[.D]] [--compat A.B.C[.D]]\n"
                     "       [--server-folder FOLDER/] [--installed FOLDER] [--allow-removal] TREE KIT\n",
                     kTool);
        return 2;
    }
    if (!QFileInfo(options->tree).isDir())
        return Fail(QStringLiteral("%1 is no folder").arg(options->tree));
    if (!TakeProgramVersion(*options))
        return 1;
    return MakeKit(*options);
}
