/*
 * Keeps one table of version numbers for the whole process and fills a module's fixed version
 * record from it. Registering, removing and looking up all go through the same key, so different
 * spellings of a module's name meet in one entry.
 */
#include "core/moduleversion.h"

#include "core/versionstamp.h"

#include <QFileInfo>
#include <QHash>

namespace {
struct Version {
    int major, minor, build, revision;
};

QString ModuleKey(const QString& name)
{
    // Backslashes become slashes first because QFileInfo splits only at '/' here: "C:\Bin\Foo.EXE"
    // gives "foo".
    QString base = QFileInfo(QString(name).replace(u'\\', u'/')).fileName().toLower();
    if (base.endsWith(QLatin1String(".exe")))
        base.chop(4);
    return base;
}

Version Stamped()
{
    return {kProgramVersion.major, kProgramVersion.minor, kProgramVersion.build, kProgramVersion.revision};
}

QHash<QString, Version>& Modules()
{
    static QHash<QString, Version> m = {
        {QStringLiteral("tarvello"), Stamped()},
        // The updater is built from the same tree and carries the same numbers.
        {QStringLiteral("morvady"), Stamped()},
    };
    return m;
}
} // namespace

void RegisterModuleVersion(const QString& moduleName, int major, int minor, int build, int revision)
{
    // A second registration under the same key replaces the first, the built-in entries included.
    Modules().insert(ModuleKey(moduleName), {major, minor, build, revision});
}

void UnregisterModuleVersion(const QString& moduleName) { Modules().remove(ModuleKey(moduleName)); }

bool CModuleVersion::GetFileVersionInfo(const QString& moduleName)
{
    m_wCodePage = 1252;
    // Clears the base part before the lookup, so an unknown module does not keep the numbers of an
    // earlier call.
    static_cast<SFixedFileInfo&>(*this) = SFixedFileInfo();
    const auto it = Modules().constFind(ModuleKey(moduleName));
    if (it == Modules().constEnd())
        return false;
    dwSignature = kSignature;
    dwStrucVersion = 0x00010000;
    // Two 16-bit halves share each word: version 2.5 gives 0x00020005.
    dwFileVersionMS = dwProductVersionMS = (quint32(it->major) << 16) | quint32(it->minor & 0xFFFF);
    dwFileVersionLS = dwProductVersionLS = (quint32(it->build) << 16) | quint32(it->revision & 0xFFFF);
    m_wLanguage = 0x0409;
    return dwSignature == kSignature;
}
