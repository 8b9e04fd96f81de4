#pragma once
// A program of the build started as a new user starts the installed one: from a program folder
// whose DATA holds the compiled catalogue and none of its text sources (a build tree's program
// compiles the catalogue at every start, which no installed program does), in a home folder no
// program ran in yet. The folder is made once per program, outside any clock: the program and
// the compiled catalogue copied, everything else linked to the build's.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace installed {

// The catalogue's text sources, which the installed program folder leaves out.
inline bool IsCatalogueSource(const QString& name)
{
    static const QRegularExpression sources(
        QStringLiteral("^(Keldb[^/]*|Pipedb|Localdb|Docdb|PriceDB|RedefineTab|FilterTab|LanTab|UNIVALV_[^/]*)\\.txt$"),
        QRegularExpression::CaseInsensitiveOption);
    return sources.match(name).hasMatch();
}

// Links every entry of a folder into another, but the names left out.
inline bool LinkEntries(const QDir& from, const QString& to, const QStringList& leftOut)
{
    for (const QFileInfo& entry : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (!leftOut.contains(entry.fileName()) && !IsCatalogueSource(entry.fileName()) &&
            !QFile::link(entry.absoluteFilePath(), to + u'/' + entry.fileName()))
            return false;
    return true;
}

// The installed form of a built program (its folders those of the build's program folder,
// builtBin), copied as "Tarvello" into the caller's folder; its path, empty when it could not be
// made.
inline QString Program(const QTemporaryDir& folder, const QString& builtProgram, const QString& builtBin,
                       const QString& compiledCatalogue)
{
    const QString root = folder.path();
    const QDir bin(builtBin);
    const QString kept = root + QStringLiteral("/Tarvello");
    const bool made = folder.isValid() && QFile::copy(builtProgram, kept) &&
                      LinkEntries(bin, root, {QStringLiteral("Tarvello"), QStringLiteral("DATA")}) &&
                      QDir(root).mkdir(QStringLiteral("DATA")) &&
                      LinkEntries(QDir(bin.filePath(QStringLiteral("DATA"))), root + QStringLiteral("/DATA"),
                                  {QStringLiteral("KELDB.DB"), QStringLiteral("KELDB.xdb")}) &&
                      QFile::copy(compiledCatalogue, root + QStringLiteral("/DATA/KELDB.DB"));
    return made ? kept : QString();
}

// A home folder no program has run in yet, with the XDG folders inside it; offscreen unless the
// caller was started for a display ("QT_QPA_PLATFORM=xcb"). Message boxes are answered by their
// default button (TARVELLO_MESSAGE_ANSWERS), which also keeps the tip of the day away.
inline QProcessEnvironment FreshHome(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    for (const char* sub : {"config", "data", "cache", "runtime", "Documents"})
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), root + QStringLiteral("/Documents"));
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")) != QLatin1String("xcb"))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVELLO_MESSAGE_ANSWERS"), QString());
    return env;
}

} // namespace installed
