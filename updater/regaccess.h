#pragma once
// Morvady's access to the values that Tarvello writes: the registry (key paths below the user's
// registry, "Software\Norvellia\<market>\Tarvello\...": the updater's section) and Tarvello's
// own profile file (its sections "Files", "Language", "Vantrix", "Documentation"). Reads never
// fail: a missing key, section or value gives the default. Writes go only into keys that exist.

#include <QString>

using DWORD = quint32;

// The value as a decimal number (the registry's DWORDs are stored as decimal text); the
// default when the key or value is missing or the text is no number within 32 bits (a
// negative number gives its two's complement, as a DWORD holds it).
DWORD GetRegDword(const QString& keyPath, const QString& valueName, DWORD defaultValue);
// The whole text of the value, however long; the default when the key or value is missing.
QString GetRegString(const QString& keyPath, const QString& valueName, const QString& defaultValue);
// The same two reads of a section of a program's profile file (settings::ProgramProfilePath).
DWORD GetProfileFileDword(const QString& file, const QString& section, const QString& valueName, DWORD defaultValue);
QString GetProfileFileString(const QString& file, const QString& section, const QString& valueName,
                             const QString& defaultValue);
// Write into an existing key; false (nothing written) when the key is missing or the save fails.
bool SetRegDword(const QString& keyPath, const QString& valueName, DWORD value);
bool SetRegString(const QString& keyPath, const QString& valueName, const QString& value);
