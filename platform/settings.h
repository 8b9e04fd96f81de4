#pragma once
// Profile sections and values (the registry branch of the installation) over an INI file.
// Key paths are kept as the program names them: section "Default Units", value "Pressure".

#include <QString>
#include <QVariant>

namespace settings {

// The INI file used: by default "Tarvello.ini" under the user's config folder; the portable
// mode and tests point it elsewhere. Changing it takes effect for the next access.
QString FilePath();
void SetFilePath(const QString& path);

int GetProfileInt(const QString& section, const QString& key, int defaultValue);
bool WriteProfileInt(const QString& section, const QString& key, int value);
QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue = QString());
bool WriteProfileString(const QString& section, const QString& key, const QString& value);
double GetProfileDouble(const QString& section, const QString& key, double defaultValue);
bool WriteProfileDouble(const QString& section, const QString& key, double value);
bool HasProfileValue(const QString& section, const QString& key);
void RemoveProfileValue(const QString& section, const QString& key);
// Writes what is pending to the file.
bool Flush();

} // namespace settings
