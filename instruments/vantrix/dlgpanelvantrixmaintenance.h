#pragma once
// CDlgPanelVantrixMaintenance: the maintenance panel of the newer instrument's wizard (dialog
// 904, entry value 3). Three image buttons: empty the PC's Data, Backup and Maintenance folders
// of instrument files (works without an instrument); delete chosen plants and then, on request,
// every logging and quick measurement on the instrument; force the whole update pack onto the
// instrument through the update panel. The two instrument buttons are enabled only while the
// instrument answers: a one-second timer checks it whenever the wizard's version text changes
// (and again after a check that failed while a version was known), and shows that version
// ("Not connected" without one).
//
// While one of its operations runs (instrument commands and the questions pump messages) the
// three buttons and the right-most button do nothing, the start panel's poll stays away
// (m_bAutoCheck cleared) and closing the wizard is done once the operation has returned. No
// operation shows a success message. GUI thread only.

#include "project/keldatastructx.h"
#include "wizards/frame/dlgwizard.h"

#include <QStringList>

class CDlgWizVantrix;
class CStaticImg;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class CDlgPanelVantrixMaintenance : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 904 };
    enum : int {
        IDC_TITLEBAND = 1291, IDC_SMALLBITMAP = 1036, IDC_VERSIONLABEL = 1032, IDC_VERSION = 1310,
        IDC_DELETELOCAL = 1051, IDC_CLEANINSTRUMENT = 1052, IDC_FORCEUPDATE = 1053,
        IDC_DELETELOCALTEXT = 1033, IDC_CLEANINSTRUMENTTEXT = 1034, IDC_FORCEUPDATETEXT = 1035,
    };
    enum : int { kTimerId = 4100, kTimerMs = 1000, kPauseMs = 200 };
    // Pictures: the small instrument, the panel's picture and the three buttons.
    enum : int { kSmallPicture = 1852, kPanelPicture = 635, kDeleteLocalPicture = 1880, kCleanPicture = 1881,
        kForcePicture = 1882 };
    // The metadata file's version text.
    static constexpr const char* kMetaDataVersion = "4002";

    explicit CDlgPanelVantrixMaintenance(CDlgWizVantrix* wizard);
    ~CDlgPanelVantrixMaintenance() override;

    bool OnInitDialog() override;
    bool OnActivated() override;
    int GetFinishTextID() override { return 23251; } // "Cancel"
    // Back to the start panel; the wizard stays open (0).
    int OnFinish() override;
    int OnCancelPanel() override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // The three operations of the buttons.
    void OnDeleteLocalFiles();
    void OnCleanInstrument();
    void OnForceUpdate();

    // The instrument file names the clean-up deletes for a plant file name: none for a name that
    // is no plain instrument file name, else the name and, for a ".vtr" name, its ".bak" twin.
    static QStringList PlantFilesToDelete(const QString& fileName);
    // True when the name can be a plant's file on the instrument and in a local folder:
    // printable ASCII, at most the header's 30 bytes, no folder separator, no "..", not empty.
    static bool IsPlantFileName(const QString& fileName);

private:
    void BuildControls();
    void OnTimer();
    void StopTimer();
    // True while one of the panel's operations runs; then a click does nothing.
    bool IsBusy() const;
    // Step 4 of the clean-up: the plants of the metadata the user ticked, as file names.
    QStringList ChoosePlantsToDelete();
    // The Data, Backup and Maintenance folders when all three exist below the instrument root.
    static QStringList LocalFolders();

    CDlgWizVantrix* m_pWizard;
    CKelMetaData m_MetaData;
    QTimer* m_pTimer = nullptr;
    QFrame* m_pTitleBand = nullptr;
    QLabel* m_pVersion = nullptr;
    QString m_strShownVersion = QStringLiteral("x.x.x.x"); // the version the buttons follow; "?" after a failed check
    QPushButton* m_pDeleteLocal = nullptr;
    QPushButton* m_pCleanInstrument = nullptr;
    QPushButton* m_pForceUpdate = nullptr;
    bool m_bBusy = false;
};
