#pragma once
// DlgExportConfigFile: the modal "Export configuration file" dialog. It lists the project's
// Sorvane hubs of "SELHUB_TAB" (newest first), shows the picture of the current one and writes
// the checked hubs as one ZIP package: "<base>.xml" (the order configuration), "<base>-<hub>.jpg"
// per hub and the stylesheet of the program's data folder.
// Invariant: the export button is enabled exactly while a row is checked; with "Export all"
// every row stays checked. A failed export leaves no file of its own behind and the dialog open.
// GUI thread only.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class CDS_HmHub;
class CZipArchive;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class DlgExportConfigFile : public QDialog {
    Q_OBJECT
public:
    explicit DlgExportConfigFile(QWidget* parent = nullptr);
    ~DlgExportConfigFile() override;

    // Text 22655, 22656 or 22657 for the checked and listed rows; empty otherwise.
    void UpdateSelectionText();
    // The text, then the export button by the checks.
    void UpdateSelection();
    // The row becomes current and selected; its hub drawn into the frame when it can be.
    void ShowHubPicture(int row);

    // Writes the package for the chosen path (its extension replaced by ".zip"). False, with
    // the failing file named in error, when anything could not be written; the xml, jpg and zip
    // files of this export are removed then. A hub that cannot be drawn is named in skipped.
    bool Export(const QString& chosenPath, QString* error, QStringList* skipped = nullptr);
    // The checked hubs, top to bottom.
    std::vector<CDS_HmHub*> CheckedHubs() const;
    // The stylesheet the package carries: "DATA/SorvaneStylesheet.xsl" of the program folder.
    static QString StylesheetPath();

    QTreeWidget* GetList() const { return m_pList; }
    QRadioButton* GetAllButton() const { return m_pAll; }
    QRadioButton* GetSelectedButton() const { return m_pSelected; }
    QPushButton* GetSelectAllButton() const { return m_pSelectAll; }
    QPushButton* GetUnselectAllButton() const { return m_pUnselectAll; }
    QPushButton* GetExportButton() const { return m_pExport; }
    QLabel* GetSelectionLabel() const { return m_pSelectionText; }
    QLabel* GetPictureFrame() const { return m_pPicture; }
    QLineEdit* GetProjectNameEdit() const { return m_pProjectName; }
    QLineEdit* GetCustomerEdit() const { return m_pCustomer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The columns as wide as their titles and values, filling the list or scrolling in it.
    void FitColumns();
    void BuildLayout();
    void FillProjectInfo();
    void FillList();
    void SetAllChecks(bool checked);
    void OnItemClicked(QTreeWidgetItem* item, int column);
    void OnExport();
    // Draws every hub into its JPEG file (listed in made) and adds it, then the stylesheet;
    // false with the failing file in error.
    bool AddPicturesAndStylesheet(CZipArchive& zip, const std::vector<CDS_HmHub*>& hubs,
                                  const std::vector<QString>& pictures, const QString& folder, QStringList* made,
                                  QString* error, QStringList* skipped);
    CDS_HmHub* HubOfRow(int row) const;

    QRadioButton* m_pAll = nullptr;
    QRadioButton* m_pSelected = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pPicture = nullptr;
    QPushButton* m_pSelectAll = nullptr;
    QPushButton* m_pUnselectAll = nullptr;
    QLabel* m_pSelectionText = nullptr;
    QLineEdit* m_pProjectName = nullptr;
    QLineEdit* m_pCustomer = nullptr;
    QPushButton* m_pModifyRef = nullptr;
    QPushButton* m_pExport = nullptr;
    int m_iCurrentRow = -1;
    // Set while the code changes checks, so that the list's change signal is not taken as a click.
    bool m_bFilling = false;
};
