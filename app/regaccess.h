#pragma once
// Direct access to the user's settings by key path, beside the profile functions: the company
// key the profile lies under, the repair of a stale saved ribbon layout, reads and writes of
// single values with the system's error text on request, and copies and removals of key trees.
//
// Key paths are below the user's registry ('\' or '/' between the keys). The application's own
// key "Software\" + company key + "\Tarvello" is the profile: a file of the market's own,
// <config>/Norvellia/<market key>/Tarvello.ini, whose sections are its sub-keys. Any other path
// (the updater's section "Morvady" included, which Morvady reads) is a key of the shared
// registry file. Nothing here holds state; failures are returned (and shown when asked), never
// thrown, and a failed write leaves what was stored.
#include <QByteArray>
#include <QString>

class CRegAccess {
public:
    virtual ~CRegAccess() = default;

    // The registry's error codes the operations answer with.
    static constexpr int kErrorFileNotFound = 2;
    static constexpr int kErrorAccessDenied = 5;
    static constexpr int kErrorInvalidData = 13;
    static constexpr int kErrorWriteFault = 29;

    // "Norvellia\" followed by the market key.
    static QString GetCompanyKey();
    // The profile file of a company key: <config>/<company key>/Tarvello.ini.
    static QString ProfileFilePath(const QString& companyKey);
    // When the saved quick-access toolbar ("Workspace\MFCRibbonBar-59398",
    // "QuickAccessToolbarCommands": bytes 2 and 3 little-endian) does not begin with the
    // new-project command 9100, the profile's "Workspace" goes, so that the ribbon starts from
    // the program's defaults; a value under 4 bytes is stale too. No saved toolbar: nothing.
    // Never shows a message.
    static void ResetRibbonWorkspace();

    // Writes into an existing key (a missing one is not created: false, error 2).
    static bool WriteString(const QString& subKey, const QString& name, const QString& text, bool showErrors);
    static bool WriteDword(const QString& subKey, const QString& name, quint32 value, bool showErrors);
    static bool WriteBinary(const QString& subKey, const QString& name, const QByteArray& bytes, bool showErrors);
    // The value, or the default when the key or value is missing (or is no 32-bit number).
    static QString ReadString(const QString& subKey, const QString& name, const QString& defaultText, bool showErrors);
    static quint32 ReadDword(const QString& subKey, const QString& name, quint32 defaultValue, bool showErrors);
    // At most the first 512 bytes of the value; false (bytes left) when it cannot be read.
    static bool ReadBinary(const QString& subKey, const QString& name, QByteArray& bytes, bool showErrors);

    // Copies the key source (values and sub-keys) into destination\name: 0 on success, -1 when
    // source or destination is missing, else an error code. When source is destination, its
    // sub-keys whose names begin with name (case ignored) are not copied, so a copy never
    // copies itself.
    static int CopyKeyTree(const QString& source, const QString& destination, const QString& name);
    // Removes parent\name with everything below it; true when it is gone (a missing key too).
    static bool DeleteKeyTree(const QString& parent, const QString& name);
    // An "Error" box with the system's text of the error code.
    static void ShowError(int errorCode);
    // The system's text of an error code (in the user's language).
    static QString ErrorText(int errorCode);
};
