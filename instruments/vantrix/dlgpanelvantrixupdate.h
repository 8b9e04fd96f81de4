#pragma once
// CDlgPanelVantrixUpdate: the update panel of the newer instrument's wizard (dialog 905). It
// brings the connected handheld to the installed update pack: the files of the wizard's update
// list are grouped into categories and sent in a fixed order (application, database, Dp sensor
// firmware, others), the wireless and Dp sensor firmware are programmed when due, the pack's
// table is sent and the handheld restarted. A firmware file the running application is too old
// for is sent as an update file and its programming postponed: after the restart the panel offers
// "Update" again for a second pass.
//
// While no update runs, a 100 ms timer reads the instrument's versions and shows them beside the
// pack's, and Next ("Update") is enabled only while an instrument answers. During an update the
// same timer shows the bars and the row's "done/total kB"; Next reads "Cancel", and a press of it
// (or closing the wizard) asks whether to cancel; the update then stops after its current step.
// A press during a running update never starts a second one. GUI thread only.

#include "wizards/frame/dlgwizard.h"

#include "core/filetable.h"

#include <QIcon>
#include <QList>

class CDlgWizVantrix;
class CStaticImg;
class CXGroupBox;
class QCheckBox;
class QLabel;
class QProgressBar;
class QTimer;
class QTreeWidget;

class CDlgPanelVantrixUpdate : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 905 };
    enum : int {
        IDC_TITLEBAND = 1291, IDC_HEADERPICTURE = 1036, IDC_CATEGORIES = 1788, IDC_CATEGORYBAR = 1569, IDC_OVERALLBAR = 1570,
        IDC_CURRENT = 1310, IDC_CURHANDHELD = 1065, IDC_CURDATABASE = 1066, IDC_CURWIRELESS = 1067, IDC_CURSENSOR = 1068,
        IDC_AVAILABLE = 1311, IDC_NEWHANDHELD = 1072, IDC_NEWDATABASE = 1073, IDC_NEWWIRELESS = 1074, IDC_NEWSENSOR = 1075,
        IDC_CABLE = 1071, IDC_INFOFRAME = 1069, IDC_ACTION = 1070, IDC_CABLEWARNING = 1270, IDC_BACKUP = 1143,
    };
    enum : int { kTimerId = 4102, kTimerMs = 100 };
    // Pictures: the row states (four 16 x 16 side by side), the cable, the header.
    enum : int { kRowPictures = 1863, kCablePicture = 1970, kHeaderPicture = 1852 };
    // Row pictures.
    enum : int { kRowRunning = 0, kRowFailed = 1, kRowDone = 2, kRowWaiting = 3 };
    // Category keys (their text ids), in the order they are shown and sent.
    enum : int { kHandheldCategory = 23192, kDatabaseCategory = 23194, kSensorCategory = 23193, kOtherCategory = 23195,
        kFirmwareCategory = 23210 };
    // States of a firmware step.
    enum : int { kNoFirmware = 0, kFirmwareDue = 1, kFirmwareRunning = 2, kFirmwareDone = 3, kFirmwareFailed = 4,
        kFirmwarePostponed = 5 };

    struct CategoryItem {
        int iTextId = 0;
        QList<CFileTable::POSITION> aPositions; // records of the update list, any number
        double dTotalSize = 0;                  // bytes
        int Count() const { return int(aPositions.size()); }
    };

    explicit CDlgPanelVantrixUpdate(CDlgWizVantrix* wizard);
    ~CDlgPanelVantrixUpdate() override;

    bool OnInitDialog() override;
    // Starts an update, or during one asks whether to cancel it; the wizard never moves (0).
    int OnNext() override;
    // Stops the timer, forgets the versions and goes back to the start panel (0); while a
    // cancelled update still ends its step, it goes back after that.
    int OnFinish() override;
    // While an update runs: the cancel question; the wizard closes once no update runs (when the
    // cancelled one has still to end its step, it closes after that).
    int OnCancelPanel() override;
    // Escape closes the wizard as its close box does.
    bool OnEscape() override { return OnCancelPanel() != 0; }
    bool OnActivate() override { return true; }
    bool OnActivated() override;
    int GetButtons() override { return WIZ_FINISH | WIZ_NEXT; }
    int GetNextTextID() override { return 23179; } // "Update"
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // Groups the wizard's update list into the category rows and fills the "Available update"
    // lines; without a list the panel stays empty.
    void FillUpdateList();
    // Forgets the instrument's versions; the current lines show empty values.
    void ResetVersionTexts();

    // The category bar in percent: done of total bytes, at most 100. A category of no bytes
    // shows 100 once finished and 0 before.
    static double ProgressPercent(double done, double total, bool finished);
    // A row's status: "%3.1f/%3.1f kB" of the part percent of totalSize bytes and of the whole.
    static QString FormatCategoryStatus(double totalSize, double percent);
    // Scales the panel's fixed pauses (500 ms per file, the restart's 10 s) for tests; 100 is real.
    static void SetPauseScalePercent(int percent);

    bool IsUpdating() const { return m_bUpdating; }
    const QList<CategoryItem>& Categories() const { return m_arCategories; }
    int HandheldFirmwareState() const { return m_iHandheldFirmwareState; }
    int SensorFirmwareState() const { return m_iSensorFirmwareState; }

private:
    void BuildControls();
    void OnTimer();
    void ShowIdleVersions();
    void ShowProgressTick();
    // The cancel question; true when the user confirmed it.
    bool AskCancel();
    // The whole update, steps 2 to 13; runs once at a time.
    void RunUpdate();
    // Sends the categories' files; false when a file failed.
    bool SendCategories();
    // One file of the update list by the per-file rules; false when its transfer failed.
    bool SendFile(CFileTable::POSITION position);
    // The pack's table, plain; false when it exists and cannot be sent.
    bool SendPackTable();
    // The postponement notice and the Dp sensor and handheld firmware steps; false on a failure.
    bool RunFirmwareSteps();
    bool RunSensorFirmware();
    bool RunHandheldFirmware();
    void RestartHandheld();
    void EndUpdate(bool good, bool cancelled);
    void Pause(int ms);

    void AddToCategory(int textId, CFileTable::POSITION position, double size);
    void SetRow(int row, int picture, const QString& status);
    QString VersionLine(int textId, const QString& value) const;
    void SetLine(int controlId, const QString& text);
    QString LineText(int controlId) const;
    QString NotConnected() const;
    void StartTimer();
    void StopTimer();
    bool IsFirmwareRow(int row) const;

    CDlgWizVantrix* m_pWizard;
    bool m_bUpdating = false;
    bool m_bRunning = false;   // RunUpdate is on the stack (it pumps messages)
    bool m_bCancelled = false; // the user confirmed the cancel question during this run
    enum class EAfterRun { Stay, Close, Start };
    EAfterRun m_AfterRun = EAfterRun::Stay; // asked for while a cancelled update ends its step
    bool m_bSendingTable = false;
    int m_iCurrentCategory = -1;
    int m_iHandheldFirmwareState = kNoFirmware;
    int m_iSensorFirmwareState = kNoFirmware;
    QTimer* m_pTimer = nullptr;
    QList<CategoryItem> m_arCategories;
    double m_dTotalBytes = 0;
    double m_dBytesDone = 0;
    double m_dCategoryBytesDone = 0;
    double m_dFileSize = 0; // the record being sent, bytes
    QList<QIcon> m_RowPictures;

    QTreeWidget* m_pList = nullptr;
    QProgressBar* m_pCategoryBar = nullptr;
    QProgressBar* m_pOverallBar = nullptr;
    CXGroupBox* m_pCurrentGroup = nullptr;
    CXGroupBox* m_pAvailableGroup = nullptr;
    QCheckBox* m_pBackup = nullptr;
};
