/*
 * Reads and writes numbers and texts in the registry-style keys and in profile files, each through
 * one call to the settings functions. Both stores hold text, so the two DWORD reads share
 * ParseDword, and a missing value ends as the caller's default.
 */
#include "updater/regaccess.h"

#include "platform/settings.h"

#include <limits>

namespace {

// A DWORD stored as decimal text; the default for a missing value or no number within 32 bits.
DWORD ParseDword(const std::optional<QString>& text, DWORD defaultValue)
{
    if (!text)
        return defaultValue;
    bool ok = false;
    const qlonglong v = text->trimmed().toLongLong(&ok, 10);
    // The range joins signed and unsigned 32 bits: "-1" passes and the cast makes it 4294967295,
    // while "4294967296" gives the default instead of wrapping to 0.
    if (!ok || v < qlonglong(std::numeric_limits<qint32>::min()) || v > qlonglong(std::numeric_limits<quint32>::max()))
        return defaultValue;
    return DWORD(v);
}

} // namespace

DWORD GetRegDword(const QString& keyPath, const QString& valueName, DWORD defaultValue)
{
    return ParseDword(settings::ReadKeyValue(keyPath, valueName), defaultValue);
}

QString GetRegString(const QString& keyPath, const QString& valueName, const QString& defaultValue)
{
    return settings::ReadKeyValue(keyPath, valueName).value_or(defaultValue);
}

DWORD GetProfileFileDword(const QString& file, const QString& section, const QString& valueName, DWORD defaultValue)
{
    return ParseDword(settings::ReadFileValue(file, section, valueName), defaultValue);
}

QString GetProfileFileString(const QString& file, const QString& section, const QString& valueName,
                             const QString& defaultValue)
{
    return settings::ReadFileValue(file, section, valueName).value_or(defaultValue);
}

bool SetRegDword(const QString& keyPath, const QString& valueName, DWORD value)
{
    // Written unsigned, so a value read from "-1" goes back as "4294967295" and reads the same.
    return settings::WriteKeyValue(keyPath, valueName, QString::number(value));
}

bool SetRegString(const QString& keyPath, const QString& valueName, const QString& value)
{
    return settings::WriteKeyValue(keyPath, valueName, value);
}
