#pragma once
// Version records of the program's modules. The program's numbers come from the version stamp
// it is linked with instead of version resources inside the files; libraries loaded at run time
// register theirs.

#include <QString>
#include <cstdint>

struct SFixedFileInfo {
    quint32 dwSignature = 0;
    quint32 dwStrucVersion = 0;
    quint32 dwFileVersionMS = 0;
    quint32 dwFileVersionLS = 0;
    quint32 dwProductVersionMS = 0;
    quint32 dwProductVersionLS = 0;
};

class CModuleVersion : public SFixedFileInfo {
public:
    static constexpr quint32 kSignature = 0xFEEF04BD;

    CModuleVersion() = default;

    // True when the module is known and its fixed record is valid; otherwise the record is cleared.
    // The name may carry a path and the ".exe" ending; case does not matter.
    bool GetFileVersionInfo(const QString& moduleName);

    int Major() const { return int(dwFileVersionMS >> 16); }
    int Minor() const { return int(dwFileVersionMS & 0xFFFF); }
    int Build() const { return int(dwFileVersionLS >> 16); }
    int Revision() const { return int(dwFileVersionLS & 0xFFFF); }

    quint16 m_wLanguage = 0;
    quint16 m_wCodePage = 1252;
};

// Makes a module's version known (for a library loaded at run time).
void RegisterModuleVersion(const QString& moduleName, int major, int minor, int build, int revision);
void UnregisterModuleVersion(const QString& moduleName);
