#pragma once
// The registry of the user (HKEY_CURRENT_USER) and the programs' profile sections over one INI
// file. A key path ("Software\Norvellia\ALPHA\Tarvello\Files", '\' or '/' between the keys) is
// a nested group of the file; its values, sub-keys and their order are kept as stored, names
// compared without regard to case as the registry does. Every value is text; numbers are
// decimal text. A save writes the whole file through a temporary beside it renamed over it,
// under a lock file, with this program's changes made again on what another program saved
// meanwhile, so programs sharing it (Tarvello and Morvady) never lose each other's values and a
// killed save leaves the old file or the new one; a change made by another program is seen at
// the next access. Each write is saved at once, unless a batch is open (CSaveBatch): then the
// changes are pending, seen at once by this process's reads, and saved together when the
// outermost batch closes.
//
// The profile (sections "Files", "Default Units", ...) lives at the top of that file unless it
// is bound to a key (a program's own key, as the registry key setting of the class library
// does) or to a file of its own.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace settings {

// The INI file used: by default "Tarvello.ini" under the user's config folder; the portable
// mode and tests point it elsewhere. Changing it takes effect for the next access.
QString FilePath();
void SetFilePath(const QString& path);

// Profile sections below keyPath of the registry file.
void BindProfileToKey(const QString& keyPath);
// Profile sections at the top of a file of their own.
void BindProfileToFile(const QString& path);
// Profile sections at the top of the registry file (the start-up state).
void UnbindProfile();

int GetProfileInt(const QString& section, const QString& key, int defaultValue);
bool WriteProfileInt(const QString& section, const QString& key, int value);
QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue = QString());
bool WriteProfileString(const QString& section, const QString& key, const QString& value);
double GetProfileDouble(const QString& section, const QString& key, double defaultValue);
bool WriteProfileDouble(const QString& section, const QString& key, double value);
// Bytes, stored as upper-case hexadecimal text (two digits a byte). A missing value, or one
// whose text is not an even run of hexadecimal digits, gives nullopt.
std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& key);
bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& value);
bool HasProfileValue(const QString& section, const QString& key);
void RemoveProfileValue(const QString& section, const QString& key);
// The names of a section's values as spelled when written, in stored order; a section
// "A\B" is the sub-section B of A.
QStringList ProfileValueNames(const QString& section);
// The names of a section's direct sub-sections, in stored order.
QStringList ProfileSubSections(const QString& section);
// One profile section's values read at once, for a run of reads with no write to the section in
// between (a new project's defaults): the answers the functions above gave when it was taken.
class CProfileSnapshot {
public:
    explicit CProfileSnapshot(const QString& section);
    QString GetString(const QString& key, const QString& defaultValue = QString()) const;
    // The value read as a decimal integer; defaultValue when missing or not a number.
    int GetInt(const QString& key, int defaultValue) const;
    bool Has(const QString& key) const;
    // The names of the section's values as spelled when written, in stored order.
    const QStringList& Names() const { return m_Names; }

private:
    QHash<QString, QString> m_Values; // by case-folded name
    QStringList m_Names;
};

// Saves what is pending now, inside a batch too (before another program is started to read
// it); true when the last save of each file worked.
bool Flush();

// While one lives, writes wait; the outermost one saves each file that changed, once, when it
// goes (a step of the start-up, a command). Batches nest and cover every thread's writes.
class CSaveBatch {
public:
    CSaveBatch();
    ~CSaveBatch();
    CSaveBatch(const CSaveBatch&) = delete;
    CSaveBatch& operator=(const CSaveBatch&) = delete;
};

// Where a key path lies: a key of the registry file, or a section of the profile (as bound:
// below its key, or at the top of its own file; "A\B" is the sub-section B of A, and the
// empty path is the profile's top, which always exists).
enum class Store { Registry, Profile };

// The profile file a program keeps of its own under a company key ("Norvellia\ALPHA"):
// <user config folder>/<company key, '\' as '/'>/<program>.ini.
QString ProgramProfilePath(const QString& companyKey, const QString& program);
// Another program's profile file, read as that program wrote it (Morvady reads what Tarvello
// keeps in its own): a value of a section, and the names of a section's values in stored
// order. A missing file, section or value gives nullopt / no names.
std::optional<QString> ReadFileValue(const QString& path, const QString& section, const QString& name);
QStringList FileValueNames(const QString& path, const QString& section);

// The key functions below, on a store. Without a store they work on the registry file.
bool KeyExists(Store store, const QString& keyPath);
bool CreateKey(Store store, const QString& keyPath);
std::optional<QString> ReadKeyValue(Store store, const QString& keyPath, const QString& name);
bool WriteKeyValue(Store store, const QString& keyPath, const QString& name, const QString& value);
QStringList KeyValueNames(Store store, const QString& keyPath);
QStringList KeySubKeys(Store store, const QString& keyPath);
// Bytes as GetProfileBinary keeps them (hexadecimal text); nullopt for a missing or damaged
// value. The write needs an existing key, as WriteKeyValue.
std::optional<QByteArray> ReadKeyBinary(Store store, const QString& keyPath, const QString& name);
bool WriteKeyBinary(Store store, const QString& keyPath, const QString& name, const QByteArray& value);
// Removes the key with its values and all its sub-keys in one save. True when it is gone
// afterwards (a missing key too); the top of a store is never removed (false).
bool RemoveKeyTree(Store store, const QString& keyPath);
// Copies the values and sub-keys of from into to (created with its parents; equal names
// overwritten), as from stood before the copy: a copy made inside its own source is not copied
// again. Direct sub-keys of from named in skip (case ignored) stay out. False when from is
// missing (nothing written) or the save failed.
bool CopyKeyTree(Store fromStore, const QString& from, Store toStore, const QString& to,
                 const QStringList& skip = QStringList());

// True when the key exists: it was created, holds values or has sub-keys.
bool KeyExists(const QString& keyPath);
// Creates the key and its parents; true when it exists afterwards.
bool CreateKey(const QString& keyPath);
// The whole text of a value; nullopt when the key or the value is missing.
std::optional<QString> ReadKeyValue(const QString& keyPath, const QString& name);
// Writes a value into an existing key (a missing key is not created: false).
bool WriteKeyValue(const QString& keyPath, const QString& name, const QString& value);
// Removes a value; true when it is gone afterwards.
bool RemoveKeyValue(const QString& keyPath, const QString& name);
// The names of the key's values, in stored order (new values come last).
QStringList KeyValueNames(const QString& keyPath);
// The names of the key's direct sub-keys, in stored order.
QStringList KeySubKeys(const QString& keyPath);

} // namespace settings
