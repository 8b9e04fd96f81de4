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

class CAppServices {
public:
    virtual ~CAppServices() = default;

    // The project's persistent switch that shows old valves deleted from the range.
    virtual bool IsShowDeletedValves() const { return m_bShowDeletedValves; }
    // Off at start; on while the hidden-products password has been given.
    virtual bool IsHiddenProductsMode() const { return m_bHiddenProductsMode; }
    // The catalogue's "LAN Used" switch: articles also sell under local numbers. Off until set.
    virtual bool IsLocalArtNumUsed() const { return m_bLocalArtNumUsed; }
    // The text of a string id; empty when unknown. Never fails.
    virtual QString LoadLocalizedString(int id) const { return m_Texts.value(id); }
    // The program folder with a trailing separator.
    virtual QString GetProgramFolder() const { return m_ProgramFolder; }
    virtual bool IsPortable() const { return m_bPortable; }
    // The 10-character market key of the installation.
    virtual QString GetMarketKey() const { return m_MarketKey; }
    // True when the hub picture library was loaded at start-up.
    virtual bool IsHubLibraryLoaded() const { return false; }
    // The switch of a product family: 1 when the installation offers it (every family until set).
    virtual quint8 GetProductCategorySwitch(ProductCategory c) const
    {
        const int i = int(c);
        return i >= 0 && i < int(ProductCategory::Count) ? m_ProductCategories[i] : 0;
    }
    // Tells the product-picture library that the catalogue names a picture; what it answers is
    // the library's own business (0 without library).
    virtual int VerifyImgFound(const QString& pictureID) const { (void)pictureID; return 0; }
    // The key of the first documentation index entry whose reference contains the trimmed
    // text; 0 when none does or there is no index.
    virtual int FindDocReference(const QString& text) const { (void)text; return 0; }

    void SetShowDeletedValves(bool b) { m_bShowDeletedValves = b; }
    void SetHiddenProductsMode(bool b) { m_bHiddenProductsMode = b; }
    void SetLocalArtNumUsed(bool b) { m_bLocalArtNumUsed = b; }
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
    bool m_bShowDeletedValves = false;
    bool m_bHiddenProductsMode = false;
    bool m_bLocalArtNumUsed = false;
    bool m_bPortable = false;
    QString m_ProgramFolder;
    QString m_MarketKey;
    QHash<int, QString> m_Texts;
    quint8 m_ProductCategories[int(ProductCategory::Count)] = {1, 1, 1, 1, 1, 1, 1, 1};
};

// The installed services (a default instance until one is installed); never null.
CAppServices& AppServices();
// Installs the application's services; null restores the defaults. Not owned.
void SetAppServices(CAppServices* services);
