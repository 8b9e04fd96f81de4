#pragma once
// What the object store reads of the application object. The application shell installs its
// own implementation at start-up; until then (and in tests) the plain defaults below serve.

#include <QHash>
#include <QString>

// The product families an installation may offer; each has a one-byte switch, 1 when offered.
enum class ProductCategory : int {
    AirVentSeparator = 0,
    PressureMaintenance,
    DpController,
    DpcBcv, // combined differential-pressure and balancing control valves
    ControlValve,
    Picv, // pressure-independent control valves
    Trv,  // thermostatic radiator valves
    Hub,
    Count
};

// Message boxes by text id. Box types and answers keep the numbers of the platform's message box,
// so that callers translate one to one; a type is one button set plus at most one icon.
enum MessageBoxType : int {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };
constexpr int kMessageBoxButtons = 0x0F;

// The first button of a box's button set (Cancel of Retry/Cancel): what a box answers when
// nobody is there to ask.
inline int DefaultMessageBoxAnswer(int type)
{
    switch (type & kMessageBoxButtons) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDCANCEL; // a retry nobody asked for could repeat without end
    default:
        return IDOK;
    }
}

class CAppServices {
public:
    virtual ~CAppServices() = default;

    // Off at start; on while the hidden-products password has been given.
    virtual bool IsHiddenProductsMode() const { return m_bHiddenProductsMode; }
    // The catalogue's "LAN Used" switch: articles also sell under local numbers. Off until set.
    virtual bool IsLocalArtNumUsed() const { return m_bLocalArtNumUsed; }
    // The user's switch to show the local numbers in the lists; off until set.
    virtual bool IsLocalArtNumShown() const { return m_bLocalArtNumShown; }
    // The catalogue's "TenderText" switch: articles have tender texts in the archive. Off until set.
    virtual bool IsTenderTextUsed() const { return m_bTenderTextUsed; }
    // The catalogue's "PM Price Index Used" switch: the pressure-maintenance selection ranks its
    // solutions by price. Off until set.
    virtual bool IsPMPriceIndexUsed() const { return m_bPMPriceIndexUsed; }
    // The text of a string id: the loaded text table's (GetRcTab), else one set below; empty when
    // unknown. Never fails.
    virtual QString LoadLocalizedString(int id) const;
    // Shows the text of the id in a message box of the type and answers the button pressed.
    // Without a window (the defaults) nothing is shown and the box's first button is the answer.
    virtual int MessageBoxById(int textId, int type = MB_OK, int helpId = 0)
    {
        (void)textId, (void)helpId;
        return DefaultMessageBoxAnswer(type);
    }
    // The user pipe database holds the user's own pipe series (it may be saved); cleared while a
    // project's own series stand in for them, so that a new project reloads the user's file.
    virtual void SetOwnPipesFlag(bool b) { m_bOwnPipes = b; }
    virtual bool IsOwnPipesFlag() const { return m_bOwnPipes; }
    // The project's switch (GENERAL_PARAMS) that names must suit the older instrument; off
    // without project.
    virtual bool IsKordelNamesProject() const;
    // The longest module name: 10 while that switch is on, else 40.
    virtual int GetMaxModuleNameLength() const;
    // The longest project or selection name: 20 while that switch is on, else 40.
    virtual int GetMaxNameLength() const;
    // The program folder with a trailing separator.
    virtual QString GetProgramFolder() const { return m_ProgramFolder; }
    virtual bool IsPortable() const { return m_bPortable; }
    // The 10-character market key of the installation.
    virtual QString GetMarketKey() const { return m_MarketKey; }
    // True when the hub picture library was loaded at start-up.
    virtual bool IsHubLibraryLoaded() const { return false; }
    // True when a picture library of localized HVAC symbols was loaded at start-up (none until
    // set).
    virtual bool IsLocalizedPictureLibraryLoaded() const { return m_bLocalizedPictures; }
    // How valves are drawn in pictures: 0 HVAC symbols, 1 product images, 2 localized HVAC
    // symbols; 3 until start-up reads the profile. Read whenever a picture is fetched.
    int GetValveImageType() const { return m_iValveImageType; }
    void SetValveImageType(int type) { m_iValveImageType = type; }
    // The folder of a picture library loaded at start-up ("Ostrell.dll": the hub pieces), with a
    // trailing separator; empty when it was not loaded.
    virtual QString GetLoadedDllHandle(const QString& name) const { (void)name; return QString(); }
    // Reads the product families' switches again from the catalogue's version record, undoing
    // what a password turned on; the application does, nothing here.
    virtual void ReadDatabaseOptions() {}
    // The switch of a product family: 1 when the installation offers it (every family until set).
    virtual quint8 GetProductCategorySwitch(ProductCategory c) const
    {
        const int i = int(c);
        return i >= 0 && i < int(ProductCategory::Count) ? m_ProductCategories[i] : 0;
    }
    // Tells the product-picture library that the catalogue names a picture; what it answers is
    // the library's own business (0 without library).
    virtual int VerifyImgFound(const QString& pictureID) const { (void)pictureID; return 0; }
    // Non-zero (the entry's number) when the first documentation index entry that lists the
    // trimmed text as one of its references has documentation to show; 0 when none does or
    // there is no index.
    virtual int FindDocReference(const QString& text) const { (void)text; return 0; }

    // The main frame's circuit-calculation mode: a moved module recomputes the network only
    // while it is on. Off until set.
    virtual bool IsCircuitCalcMode() const { return m_bCircuitCalcMode; }

    void SetCircuitCalcMode(bool b) { m_bCircuitCalcMode = b; }
    void SetLocalizedPictureLibraryLoaded(bool b) { m_bLocalizedPictures = b; }
    void SetHiddenProductsMode(bool b) { m_bHiddenProductsMode = b; }
    void SetLocalArtNumUsed(bool b) { m_bLocalArtNumUsed = b; }
    void SetLocalArtNumShown(bool b) { m_bLocalArtNumShown = b; }
    void SetTenderTextUsed(bool b) { m_bTenderTextUsed = b; }
    void SetPMPriceIndexUsed(bool b) { m_bPMPriceIndexUsed = b; }
    void SetLocalizedString(int id, const QString& text) { m_Texts.insert(id, text); }
    void SetProgramFolder(const QString& folder) { m_ProgramFolder = folder; }
    void SetPortable(bool b) { m_bPortable = b; }
    void SetMarketKey(const QString& key) { m_MarketKey = key; }
    void SetProductCategorySwitch(ProductCategory c, quint8 value)
    {
        const int i = int(c);
        if (i >= 0 && i < int(ProductCategory::Count))
            m_ProductCategories[i] = value;
    }

private:
    bool m_bHiddenProductsMode = false;
    bool m_bCircuitCalcMode = false;
    bool m_bLocalArtNumUsed = false;
    bool m_bLocalArtNumShown = false;
    bool m_bTenderTextUsed = false;
    bool m_bPMPriceIndexUsed = false;
    bool m_bPortable = false;
    bool m_bOwnPipes = true;
    bool m_bLocalizedPictures = false;
    int m_iValveImageType = 3;
    QString m_ProgramFolder;
    QString m_MarketKey;
    QHash<int, QString> m_Texts;
    quint8 m_ProductCategories[int(ProductCategory::Count)] = {1, 1, 1, 1, 1, 1, 1, 1};
};

// The installed services (a default instance until one is installed); never null.
CAppServices& AppServices();
// Installs the application's services; null restores the defaults. Not owned.
void SetAppServices(CAppServices* services);
