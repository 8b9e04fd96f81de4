#include "updater/regaccess.h"

#include "platform/settings.h"

#include <limits>

DWORD GetRegDword(const QString& keyPath, const QString& valueName, DWORD defaultValue)
{
    const std::optional<QString> text = settings::ReadKeyValue(keyPath, valueName);
    if (!text)
        return defaultValue;
    bool ok = false;
    const qlonglong v = text->trimmed().toLongLong(&ok, 10);
    if (!ok || v < qlonglong(std::numeric_limits<qint32>::min()) || v > qlonglong(std::numeric_limits<quint32>::max()))
        return defaultValue;
    return DWORD(v);
}

QString GetRegString(const QString& keyPath, const QString& valueName, const QString& defaultValue)
{
    return settings::ReadKeyValue(keyPath, valueName).value_or(defaultValue);
}

bool SetRegDword(const QString& keyPath, const QString& valueName, DWORD value)
{
    return settings::WriteKeyValue(keyPath, valueName, QString::number(value));
}

bool SetRegString(const QString& keyPath, const QString& valueName, const QString& value)
{
    return settings::WriteKeyValue(keyPath, valueName, value);
}
