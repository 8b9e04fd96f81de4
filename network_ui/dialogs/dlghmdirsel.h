#pragma once
// The valve choice (template 372): the catalogue article that serves as a module's partner
// valve, picked by type, family and device and then in the list of the device's articles, with
// its presetting. Only products that are available, shown (hidden ones only while hidden
// products are shown) and marked for this choice (bit 0 of FreeInt1) are offered. The dialog
// reads the product database only.
//
// Invariant: every change cascades downward (type, family, device, articles, selected ID). The
// presetting is -1 while unknown, -999 when out of the device's setting range (its label then
// red), else the value typed. GUI thread only.

#include "ui/dialogext.h"

#include <QString>

class CDB_Product;
class CDB_StringID;
class CExtComboBox;
class CExtEdit;
class CTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CDlgHMDirSel : public CDialogExt {
    Q_OBJECT
public:
    enum : int { IDD = 372 };
    enum : int { IDC_COMBOTYPE = 1064, IDC_COMBOFAMILY = 1185, IDC_COMBODEVICE = 1178, IDC_LIST = 1586,
                 IDC_CHECKPRESET = 1592, IDC_EDITPRESET = 1591, IDC_STATICUNIT = 1593, IDC_STATICDELETED = 1457 };
    // The colour of the setting label while the presetting is out of range.
    static constexpr quint32 kOutOfRangeColor = 0x0000FF; // RGB(255, 0, 0)

    explicit CDlgHMDirSel(QWidget* parent = nullptr);
    ~CDlgHMDirSel() override;

    // Runs modally on the product (may be empty or unknown) and presetting; 1 on OK.
    int Display(const QString& productID, double presetting);
    // The same for a valve the older instrument knows by type name and size text: the first
    // catalogue valve of that name and size is preselected, none when there is none.
    int DisplayForKordelValve(const QString& typeName, const QString& sizeText, double presetting);
    // Builds and fills the window without running it (what Display shows; tests drive it).
    void Prepare(const QString& productID, double presetting);
    QString GetSelectedID() const { return m_strSelectedID; }
    double GetPresetting() const { return m_dPresetting; }

    QComboBox* TypeList() const;
    CExtComboBox* FamilyList() const { return m_pFamily; }
    CExtComboBox* DeviceList() const { return m_pDevice; }
    QTreeWidget* ArticleList() const { return m_pArticles; }
    QCheckBox* PresetCheck() const { return m_pPreset; }
    QLineEdit* PresetEdit() const;
    QLabel* DeletedNote() const { return m_pDeleted; }
    // True while the setting label is drawn red.
    bool IsSettingLabelRed() const { return m_dPresetting == -999.0; }

    void OnSelChangeType();
    void OnSelChangeFamily();
    void OnSelChangeDevice();
    void OnCheckPresetting();
    void OnChangePresetting();

private:
    void BuildWindow();
    void BuildArticleList();
    void ConnectControls(QPushButton* ok, QPushButton* cancel);
    void FillTypeCombo();
    void FillArticles(const QString& deviceName);
    void SelectArticleOf(const QString& ID);
    // The selection test of every list.
    static bool IsOffered(const CDB_Product* product);
    // The product table a type's products are in (its second ID text names it).
    CTable* ProductTableOf(const CDB_StringID* type) const;
    // The class filters of fixed orifices, commissioning sets and venturi valves.
    bool FitsType(const CDB_Product* product) const;
    void ShowSettingRange();

    QComboBox* m_pType = nullptr;
    CExtComboBox* m_pFamily = nullptr;
    CExtComboBox* m_pDevice = nullptr;
    QTreeWidget* m_pArticles = nullptr;
    QCheckBox* m_pPreset = nullptr;
    CExtEdit* m_pPresetEdit = nullptr;
    QLabel* m_pUnit = nullptr;
    QLabel* m_pDeleted = nullptr;

    QString m_strInitialID;
    QString m_strSelectedID;
    QString m_strTypeID;
    QString m_strTypeText;
    CDB_StringID* m_pTypeEntry = nullptr;
    CDB_Product* m_pSelectedDevice = nullptr;
    double m_dPresetting = -1.0;
    double m_dMinSetting = -1.0;
    double m_dMaxSetting = -1.0;
    int m_iSettingDecimals = 2;
    bool m_bDiscrete = false;
    bool m_bFilling = false;
};
