#pragma once
// CDlgPanelVantrixUpload: the upload panel of the newer instrument's wizard (dialog 903). The
// project's network is shown as a tree with check boxes and a box icon per module (boxed: sent
// without its child circuits); the preview shows the instrument network the ticks make. Upload
// settles clashes with the plants on the instrument (same project identifier, same name), writes
// the exchange file "YYMMDD-HHMMSS.vtr" (UTC) in the Data folder and sends it with its CRC-16
// trailer, or keeps it there offline.
//
// Every item of the project tree carries three flag bytes: ticked, boxed, inside a boxed module;
// the modules carry the same marks in their status (bits 2, 0 and 3) for the export. Any change
// of ticks or boxes removes the preview and hides Upload. While a transfer pumps messages the
// buttons and trees do nothing. GUI thread only.

#include "project/keldatastructx.h"
#include "wizards/frame/dlgwizard.h"

class CDlgWizVantrix;
class CDS_HydroMod;
class CDS_PlantX;
class CDS_ProjectParams;
class CHMTreeListCtrl;
class CTable;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidgetItem;

class CDlgPanelVantrixUpload : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 903 };
    enum : int {
        IDC_TITLEBAND = 1291, IDC_VERSIONLABEL = 1032, IDC_VERSION = 1310, IDC_PROJECTLABEL = 1316, IDC_PREVIEWLABEL = 1317,
        IDC_BOXHINT = 1318, IDC_PROJECTFRAME = 1080, IDC_PREVIEWFRAME = 1081, IDC_PREVIEW = 1083, IDC_PROJECTTREE = 315,
        IDC_PREVIEWTREE = 316,
    };
    enum : int { kTimerId = 4103, kTimerMs = 1000 };
    // Pictures: the item images (10-14 the overlays 1-5), the state images, the preview button.
    enum : int { kItemImages = 1875, kStateImages = 1871, kPreviewPicture = 1874 };
    // The flag bytes of a project tree item.
    enum : int { kFlagTicked = 0, kFlagBoxed = 1, kFlagInBoxed = 2 };
    // State images of the project tree.
    enum : int { kUnticked = 0, kTicked = 1, kNotTickable = 2, kTickedByParent = 3, kNoBox = 7 };
    // Module status bits the export reads.
    enum : quint8 { kStatusBoxed = 0x1, kStatusTicked = 0x4, kStatusInBoxed = 0x8 };
    // Images of column 1: the box open and closed.
    enum : int { kBoxOpen = 8, kBoxClosed = 9 };

    explicit CDlgPanelVantrixUpload(CDlgWizVantrix* wizard);
    ~CDlgPanelVantrixUpload() override;

    bool OnInitDialog() override;
    bool OnActivated() override;
    int OnCancelPanel() override;
    int OnNext() override;
    int OnFinish() override;
    int GetButtons() override { return WIZ_FINISH | WIZ_NEXT; }
    int GetFinishTextID() override { return 23236; } // "Cancel"
    int GetNextTextID() override { return 23235; }   // "Upload"
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    CHMTreeListCtrl* GetProjectTree() const { return m_pProjectTree; }
    CHMTreeListCtrl* GetPreviewTree() const { return m_pPreviewTree; }
    QPushButton* GetPreviewButton() const { return m_pPreview; }
    // The exchange file the last upload wrote (deleted again after a send).
    const QString& GetFilePath() const { return m_strFilePath; }
    CKelDataStructX& GetDataFile() { return m_DataFile; }
    // "%02d%02d%02d-%02d%02d%02d.vtr" of the UTC calendar fields of t (seconds since 1970).
    static QString ExchangeFileName(qint64 t);

private:
    void BuildControls();
    void FillProjectTree();
    void AddProjectModules(QTreeWidgetItem* item, CTable* parent);
    void OnTickChanged(QTreeWidgetItem* item, int oldState);
    void PropagateTick(QTreeWidgetItem* item, bool ticked);
    void OnClickProjectTree(QTreeWidgetItem* item, int hitCode);
    void PropagateBox(QTreeWidgetItem* item, bool boxed);
    bool HasTickedItem() const;
    void RemovePreview();
    void OnPreview();
    void FillPreviewTree();
    void AddPreviewModules(QTreeWidgetItem* item, CTable* parent);
    bool UploadPlant();
    // Settles a clash with a plant on the instrument; false when the user cancelled.
    bool SettleClash(CDS_PlantX& plant);
    // Writes the exchange file; false (told, no file left) when it could not be written.
    bool WriteExchangeFile(CDS_PlantX& plant, qint64 t);

    CDlgWizVantrix* m_pWizard;
    CKelDataStructX m_DataFile;
    CKelMetaData m_MetaData;
    CHMTreeListCtrl* m_pProjectTree = nullptr;
    CHMTreeListCtrl* m_pPreviewTree = nullptr;
    QPushButton* m_pPreview = nullptr;
    QLabel* m_pVersion = nullptr;
    QTimer* m_pTimer = nullptr;
    CDS_ProjectParams* m_pProjectParams = nullptr;
    QString m_strFilePath;
    QString m_strPlantName;
    bool m_bBusy = false;
};
