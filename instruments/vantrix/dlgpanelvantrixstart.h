#pragma once
// CDlgPanelVantrixStart: the first panel of the newer instrument's wizard (dialog 846). While the
// wizard is open it polls the instrument (first after 500 ms, then 1000 ms after each poll has
// finished, skipped while a port is open), shows the handheld application version, "Not
// connected" or "Boot mode", greets a newly seen handheld with the first-contact commands and
// enables Download, Upload and Maintenance by the exchange-data version the instrument supports.
// Its buttons and its update link lead to the other panels; it has no Next step. Coming back
// from another panel it looks at the project again, so that a network a download brought
// enables Upload at once.
//
// While an operation of the wizard runs (it pumps messages) or the wizard's automatic check is
// off, the buttons, the link and the check box do nothing. GUI thread only.

#include "wizards/frame/dlgwizard.h"

class CDlgWizVantrix;
class CStaticImg;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class CDlgPanelVantrixStart : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 846 };
    enum : int {
        IDC_TITLEBAND = 1291, IDC_HIDDENBITMAP = 1036, IDC_BANNER = 1037, IDC_VERSIONLABEL = 1032,
        IDC_VERSION = 1310, IDC_UPDATEPICTURE = 1055, IDC_UPDATELINK = 1062, IDC_UPDATEMESSAGE = 1079,
        IDC_SELECT = 1625, IDC_DOWNLOAD = 1051, IDC_UPLOAD = 1053, IDC_MAINTENANCE = 1052,
        IDC_DOWNLOADSTATUS = 1078, IDC_UPLOADSTATUS = 1080, IDC_MAINTENANCESTATUS = 1081, IDC_OFFLINE = 1146,
    };
    enum : int { kPollTimerId = 4101, kFirstPollMs = 500, kPollMs = 1000 };
    // Pictures: banner, hidden bitmap, the three buttons, update available, update problem.
    enum : int { kBannerPicture = 1853, kHiddenPicture = 1852, kDownloadPicture = 1866, kUploadPicture = 1865,
        kMaintenancePicture = 1864, kUpdatePicture = 1867, kProblemPicture = 1870 };

    explicit CDlgPanelVantrixStart(CDlgWizVantrix* wizard);
    ~CDlgPanelVantrixStart() override;

    bool OnInitDialog() override;
    int OnNext() override { return 0; }
    bool OnActivated() override;
    int OnCancelPanel() override;
    int GetButtons() override { return WIZ_FINISH; }
    int GetFinishTextID() override { return 23174; } // "Close"
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // Checks the instrument and shows what it found; false when it is not connected.
    bool RefreshInstrumentState();
    // Enables the three operations as the connection and the data version allow.
    void EnableOperations(bool connected);
    // The update check's answer (1 update available, 2 up to date, 3-5 problems) on the panel.
    void ShowUpdateCheckResult(int result);

    // The polls that talked to the instrument so far: the other panels' work must not see one.
    int GetPollCount() const { return m_nPolls; }

    // Sets the text of a control; shows it when the text is not empty, hides it when empty.
    void ShowDlgItemText(int controlId, const QString& text);
    void ShowDlgItemText(int controlId, int stringId);

private:
    void BuildControls();
    void OnPoll();
    // True while the panel must ignore clicks: an operation runs or the automatic check is off.
    bool IsBusy() const;
    void GoTo(int panel);
    void OnClickUpdateLink();
    void OnOffline();
    void EnableButton(QPushButton* button, int panel, bool enable);

    CDlgWizVantrix* m_pWizard;
    QTimer* m_pTimer = nullptr;
    QFrame* m_pTitleBand = nullptr;
    QLabel* m_pVersion = nullptr;
    CStaticImg* m_pUpdatePicture = nullptr;
    QLabel* m_pUpdateLink = nullptr;
    QPushButton* m_pDownload = nullptr;
    QPushButton* m_pUpload = nullptr;
    QPushButton* m_pMaintenance = nullptr;
    QCheckBox* m_pOffline = nullptr;
    QString m_strShownVersion = QStringLiteral("-");
    QString m_strShownSensorVersion = QStringLiteral("-");
    bool m_bNoNetwork = true;
    int m_nPolls = 0;
};
