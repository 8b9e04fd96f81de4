/*
 * Routes key paths through Locate, which turns each one into a store and a path inside that store;
 * reads, writes, copies and removals then work on that pair. Text and numbers share one pair of
 * helpers, since a number is stored as decimal text, while binary values use separate settings
 * calls. Failures of single reads and writes pass through Fail, which shows the message when asked
 * and hands back the false to return.
 */
#include "app/regaccess.h"

#include "app/quorraapp.h"
#include "core/appservices.h"
#include "platform/settings.h"

#include <QStringList>

#include <cerrno>
#include <utility>

namespace {

using settings::Store;

const QString kApplication = QStringLiteral("Tarvello");
const QString kRibbonKey = QStringLiteral("Workspace\\MFCRibbonBar-59398");
const QString kQuickAccess = QStringLiteral("QuickAccessToolbarCommands");
constexpr int kNewProjectCommand = 9100;
constexpr int kReadBufferBytes = 512;

// A key path with '\' between its keys and none at either end.
QString Normalised(QString path)
{
    // Replaced first, so that the two loops trim either kind of separator: "/Software/X/" becomes
    // "Software\X". Doubled separators inside the path stay.
    path.replace(u'/', u'\\');
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

// Built anew on each call, so it follows the market key that the services give at that moment.
QString ApplicationKey() { return QStringLiteral("Software\\") + CRegAccess::GetCompanyKey() + u'\\' + kApplication; }

// The store and the path in it of a key path: the application's key is the profile, except
// the updater's section, which stays where Morvady reads it.
std::pair<Store, QString> Locate(const QString& subKey)
{
    const QString path = Normalised(subKey);
    const QString app = ApplicationKey();
    if (path.compare(app, Qt::CaseInsensitive) == 0)
        return {Store::Profile, QString()};
    // The separator is part of the prefix, so a sibling key such as "TarvelloOld" is not taken for
    // the profile.
    if (path.startsWith(app + u'\\', Qt::CaseInsensitive)) {
        const QString section = path.mid(app.size() + 1);
        // Only the section's first key decides: "Morvady\Sub" goes on to the registry under its
        // full path, while "Workspace\Morvady" stays in the profile.
        if (section.section(u'\\', 0, 0).compare(QLatin1String("Morvady"), Qt::CaseInsensitive) != 0)
            return {Store::Profile, section};
    }
    return {Store::Registry, path};
}

bool Fail(int code, bool showErrors)
{
    if (showErrors)
        CRegAccess::ShowError(code);
    return false;
}

bool WriteValue(const QString& subKey, const QString& name, const QString& text, bool showErrors)
{
    const auto [store, path] = Locate(subKey);
    // Checked separately so that a missing key is reported as error 2 and a write that fails in an
    // existing key as error 29.
    if (!settings::KeyExists(store, path))
        return Fail(CRegAccess::kErrorFileNotFound, showErrors);
    if (!settings::WriteKeyValue(store, path, name, text))
        return Fail(CRegAccess::kErrorWriteFault, showErrors);
    return true;
}

// The value's text; nullopt (the error shown when asked) when the key or the value is missing.
std::optional<QString> ReadValue(const QString& subKey, const QString& name, bool showErrors)
{
    const auto [store, path] = Locate(subKey);
    std::optional<QString> text = settings::ReadKeyValue(store, path, name);
    if (!text)
        Fail(CRegAccess::kErrorFileNotFound, showErrors);
    return text;
}

} // namespace

QString CRegAccess::GetCompanyKey() { return QStringLiteral("Norvellia\\") + AppServices().GetMarketKey(); }

QString CRegAccess::ProfileFilePath(const QString& companyKey)
{
    return settings::ProgramProfilePath(companyKey, kApplication);
}

void CRegAccess::ResetRibbonWorkspace()
{
    const auto [store, path] = Locate(ApplicationKey() + u'\\' + kRibbonKey);
    if (!settings::KeyExists(store, path))
        return;
    // 9100 is 0x238C, so a current value holds 0x8C at byte 2 and 0x23 at byte 3. The casts to
    // quint8 below matter: as a signed char 0x8C would be negative and spoil the sum.
    const std::optional<QByteArray> commands = settings::ReadKeyBinary(store, path, kQuickAccess);
    if (!commands)
        return;
    // Bytes 2 and 3: the first command (after the 16-bit count); a shorter value is stale.
    if (commands->size() >= 4 && (quint8(commands->at(2)) | (quint8(commands->at(3)) << 8)) == kNewProjectCommand)
        return;
    // The whole "Workspace" tree goes, not just the ribbon's key, so whatever else is saved below
    // it is lost too.
    DeleteKeyTree(ApplicationKey(), QStringLiteral("Workspace"));
}

bool CRegAccess::WriteString(const QString& subKey, const QString& name, const QString& text, bool showErrors)
{
    return WriteValue(subKey, name, text, showErrors);
}

bool CRegAccess::WriteDword(const QString& subKey, const QString& name, quint32 value, bool showErrors)
{
    return WriteValue(subKey, name, QString::number(value), showErrors);
}

bool CRegAccess::WriteBinary(const QString& subKey, const QString& name, const QByteArray& bytes, bool showErrors)
{
    const auto [store, path] = Locate(subKey);
    if (!settings::KeyExists(store, path))
        return Fail(kErrorFileNotFound, showErrors);
    if (!settings::WriteKeyBinary(store, path, name, bytes))
        return Fail(kErrorWriteFault, showErrors);
    return true;
}

QString CRegAccess::ReadString(const QString& subKey, const QString& name, const QString& defaultText, bool showErrors)
{
    return ReadValue(subKey, name, showErrors).value_or(defaultText);
}

quint32 CRegAccess::ReadDword(const QString& subKey, const QString& name, quint32 defaultValue, bool showErrors)
{
    const std::optional<QString> text = ReadValue(subKey, name, showErrors);
    if (!text)
        return defaultValue;
    // Decimal text; a negative number is its two's complement, as a DWORD holds it.
    bool ok = false;
    const qint64 value = text->trimmed().toLongLong(&ok);
    // Parsing in 64 bits lets both the signed and the unsigned 32-bit range through: -2147483648
    // to 4294967295. Text such as "abc" or "4294967296" gives error 13 and the default.
    if (!ok || value < -qint64(0x80000000) || value > qint64(0xFFFFFFFF)) {
        Fail(kErrorInvalidData, showErrors);
        return defaultValue;
    }
    // The conversion wraps modulo 2^32: "-1" becomes 4294967295.
    return quint32(value);
}

bool CRegAccess::ReadBinary(const QString& subKey, const QString& name, QByteArray& bytes, bool showErrors)
{
    const auto [store, path] = Locate(subKey);
    const std::optional<QByteArray> value = settings::ReadKeyBinary(store, path, name);
    // The second read, as text, tells the two failures apart: a value that is there but not binary
    // is error 13, none at all is error 2.
    if (!value)
        return Fail(settings::ReadKeyValue(store, path, name) ? kErrorInvalidData : kErrorFileNotFound, showErrors);
    bytes = value->left(kReadBufferBytes);
    return true;
}

int CRegAccess::CopyKeyTree(const QString& source, const QString& destination, const QString& name)
{
    const auto [fromStore, from] = Locate(source);
    const auto [toStore, to] = Locate(destination);
    if (!settings::KeyExists(fromStore, from) || !settings::KeyExists(toStore, to))
        return -1;
    QStringList skip;
    // Needed only when a key is copied into itself. With the name "Copy", sub-keys "Copy" and
    // "copy2" are both left out.
    if (fromStore == toStore && from.compare(to, Qt::CaseInsensitive) == 0) {
        for (const QString& sub : settings::KeySubKeys(fromStore, from))
            if (sub.startsWith(name, Qt::CaseInsensitive))
                skip.append(sub);
    }
    // An empty path is the root of its store, as for the application's own key; joining with a
    // separator there would give the target a leading '\'.
    const QString target = to.isEmpty() ? name : to + u'\\' + name;
    return settings::CopyKeyTree(fromStore, from, toStore, target, skip) ? 0 : kErrorWriteFault;
}

bool CRegAccess::DeleteKeyTree(const QString& parent, const QString& name)
{
    // The parent is normalised before joining because Locate trims only the ends: a trailing
    // separator would otherwise end up doubled in the middle. An empty parent leaves a leading
    // '\', which Locate removes.
    const auto [store, path] = Locate(Normalised(parent) + u'\\' + name);
    return settings::RemoveKeyTree(store, path);
}

QString CRegAccess::ErrorText(int errorCode)
{
    // The registry's codes are mapped to errno values for qt_error_string. Codes without a case,
    // kErrorWriteFault among them, keep EIO.
    int error = EIO;
    switch (errorCode) {
    case kErrorFileNotFound: error = ENOENT; break;
    case kErrorAccessDenied: error = EACCES; break;
    case kErrorInvalidData: error = EINVAL; break;
    default: break;
    }
    return qt_error_string(error);
}

void CRegAccess::ShowError(int errorCode)
{
    // Without the application object there is no box; the caller still has the returned result.
    if (QORApp)
        QORApp->MessageBoxText(QStringLiteral("Error"), ErrorText(errorCode), MB_OK | MB_ICONINFORMATION);
}
