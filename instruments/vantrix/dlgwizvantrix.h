#pragma once
// CDlgWizVantrix: the newer instrument's communication wizard (title 23167, dialog 847) and the
// link object through which its panels talk to the instrument. Every operation checks the
// instrument, opens a fresh port, runs its commands and closes the port again, so no port stays
// open between operations; the start panel's poll finds the instrument and keeps its state.
//
// Operations pump messages, so clicks and timers arrive in the middle of them: a second port is
// refused while one is open (m_bPortOpen), and ending the wizard during an operation is
// remembered and done when the outermost operation has returned, so that no panel goes away
// under a running exchange. Instrument ports are device paths; m_iPortNumber is the 1-based
// position of the found one in the last list, and the path it had is kept. GUI thread only.

#include "wizards/frame/wizardmanager.h"

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDlgPanelVantrixStart;
class CDlgProgressBar;
class CFileTable;
class CDlgWizard;
class CDlgWizVantrix;
class CInstrumentPort;
class QTimer;

// The libraries that build the other panels (download 1, upload 2, maintenance 3, update 4)
// register them at start-up; the wizard adds those registered, and a start-panel button whose
// panel is missing stays disabled. A later registration of a value replaces an earlier one.
using VantrixPanelFactory = std::function<CDlgWizard*(CDlgWizVantrix* wizard)>;
void RegisterVantrixPanel(int value, VantrixPanelFactory factory);
void UnregisterVantrixPanels();

class CDlgWizVantrix : public CWizardManager {
    Q_OBJECT
public:
    enum : int { IDD = 847, kTitleId = 23167 };
    // The panels' entry values for GoToPanel.
    enum : int { kStartPanel = 0, kDownloadPanel = 1, kUploadPanel = 2, kMaintenancePanel = 3, kUpdatePanel = 4 };
    // The exchange-data version the program reads and writes.
    static constexpr quint32 kProgramDataVersion = 4030;
    // Versions in m_arVersions.
    enum : int { kHandheld = 0, kDatabase = 1, kWireless = 2, kSensor = 3, kKey = 4 };

    explicit CDlgWizVantrix(QWidget* parent = nullptr);
    ~CDlgWizVantrix() override;

    // A new port on the port of that number in the last list (0: the known one), 115200 8N1.
    // False while a port is open, when the wizard is not on the screen or opening fails.
    bool OpenPort(int portNumber = 0);
    void ClosePort();
    // Scans the listed ports with the clock probe; true when one answered (or said boot mode).
    bool FindInstrumentPort();
    // True when the known port answers 0x9B and 0x71, or reports boot mode; a port that does not
    // is forgotten. False while a port is open.
    bool CheckInstrument();
    // The versions block and the state; false when either cannot be had from a checked instrument.
    bool ReadVersions();
    // The version text of an index as a number that orders versions.
    double GetVersionNumber(int index) const;
    void ResetVersions();
    // 0x22 (15 s to answer), then 0x9A.
    bool SendFirstContactCommands();
    // Kind 0: 0x87 (restarts the handheld), 2: 0x88, 3: 0x8B; other kinds send nothing.
    bool SendSystemCommand(int kind);
    // 0x9D: the instrument deletes its loggings and quick measurements.
    bool ClearMeasurements();
    // Compares the installed update pack with the instrument's table and what it reports: 1 an
    // update is due (always in boot mode), 2 up to date, 3 no pack table (nothing sent), 4 the
    // instrument's table not to be had (or bForce: the whole pack is due), 5 a pack file missing,
    // damaged or outside the documents folder.
    int CheckForUpdate(bool bForce);
    // True when every record's file exists below the documents folder and matches its SHA-256
    // (its CRC-32 when that is the only check given); failing gets the paths that do not.
    static bool VerifyPackFiles(CFileTable& table, QStringList& failing);
    // The update panel for the installed pack: with bForce after a forced check (the whole pack
    // is due, whatever the instrument holds), else with the last check's list. False, nothing
    // shown, when the wizard has no update panel or the forced check found no usable pack.
    bool ShowUpdatePanel(bool bForce);
    // The update list when it holds records, else the pack table when it does, else null.
    CFileTable* GetUpdateList() const;
    void FreeFileTables();
    CFileTable* GetPackTable() const { return m_pPackTable.get(); }
    CFileTable* GetInstrumentTable() const { return m_pInstrumentTable.get(); }
    // The paths the last check found missing or damaged.
    const QStringList& FailingPackFiles() const { return m_FailingPackFiles; }
    // File operations. A fetch goes through a temporary file, so a failed one leaves nothing.
    // A modeless progress dialog ("Downloading") that shows m_dProgress every 100 ms.
    void ShowProgress();
    void HideProgress();
    bool GetFile(const QString& name, const QString& localPath, bool bShowProgress);
    // The instrument names the file as the local file is named; 0x16 with bUpdate.
    bool PutFile(const QString& localPath, bool bUpdate, bool bShowProgress);
    // "keldsx.vtr" into the Data folder, the old copy gone first.
    bool ReadDataFile();
    // 0x97, then "MetaFile.kmd" into the Maintenance folder with the progress dialog.
    bool ReadMetaFile();
    bool ListFiles(QStringList* names, QList<quint32>* sizes);
    // Each non-empty name in order, stopping at the first failure; an empty list is true.
    bool DeleteFiles(const QStringList& names);
    // The file and its twin: the first ".vtr" after the first character replaced, ".bak" added.
    bool DeleteFileWithBackup(const QString& name);
    // A folder "yyMMdd-HHmmss" (UTC) below Backup with the data file and, with bWithFiles, the
    // instrument's .vtr and .bak files; names that are no plain file name are skipped. False when
    // a file or, with bWithFiles, the instrument's list could not be had; a folder left empty
    // is removed.
    bool Backup(bool bWithFiles);
    // "handheld.srec" through 0x89, or "sensorunit.srec" through 0x8C, already on the instrument.
    bool UpdateFirmware(bool bHandheld);
    // The folder the last Backup created; empty before, and when it was left empty.
    const QString& LastBackupFolder() const { return m_strLastBackup; }
    CDlgProgressBar* GetProgressDialog() const { return m_pProgressDlg.get(); }
    double m_dProgress = 0;

    // Keeps the windows alive until ms have passed, without spinning.
    void Wait(int ms);

    // Fills the versions from a block as the instrument sends it, with the instrument's state.
    void ParseVersionsBlock(const QByteArray& block, int state);

    bool m_bPortOpen = false;
    bool m_bAutoCheck = true;
    int m_iPortNumber = 0;
    bool m_bBootMode = false;
    QByteArray m_arReply;
    bool m_bOffline = false;
    std::array<QString, 5> m_arVersions;
    quint32 m_uDataVersion = 0;
    int m_iInstrumentState = 0;

    CDlgPanelVantrixStart* GetStartPanel() const { return m_pStart.get(); }
    // True when a panel of the value was added.
    bool HasPanel(int value) const;
    // True while an operation runs; then the end of the wizard is remembered for afterwards, Close
    // is disabled under a wait cursor, and a running scan gives up its probe.
    bool DeferEndWhileBusy();
    CInstrumentPort* GetPort() const { return m_pPort.get(); }

protected:
    bool CanFinish() override;

private:
    friend class CVantrixOperation;
    // Runs body as one instrument operation: check, open, body, close; true when body gave 2.
    bool Operate(const std::function<int(CInstrumentPort&)>& body);
    // Ends the wizard when an end was asked for during an operation that has now returned.
    void FinishDeferredEnd();
    bool IsBootModeError() const;

    std::unique_ptr<CDlgPanelVantrixStart> m_pStart;
    std::vector<std::unique_ptr<CDlgWizard>> m_OtherPanels;
    std::vector<int> m_PanelValues;
    std::unique_ptr<CInstrumentPort> m_pPort;
    QStringList m_Ports;  // the last listed ports
    QString m_strPortPath; // the path of the known port
    std::unique_ptr<CDlgProgressBar> m_pProgressDlg;
    std::unique_ptr<CFileTable> m_pPackTable;
    std::unique_ptr<CFileTable> m_pInstrumentTable;
    std::unique_ptr<CFileTable> m_pUpdateList;
    QStringList m_FailingPackFiles;
    QTimer* m_pProgressTimer = nullptr;
    QString m_strLastBackup;
    int m_iOperationDepth = 0;
    bool m_bEndAsked = false;
    bool m_bScanning = false; // FindInstrumentPort runs
};

// Counts an operation of the wizard while it runs (operations nest: an operation checks the
// instrument first), and ends the wizard afterwards when that was asked meanwhile.
class CVantrixOperation {
public:
    explicit CVantrixOperation(CDlgWizVantrix& wizard) : m_Wizard(wizard) { ++m_Wizard.m_iOperationDepth; }
    ~CVantrixOperation();
    CVantrixOperation(const CVantrixOperation&) = delete;
    CVantrixOperation& operator=(const CVantrixOperation&) = delete;

private:
    CDlgWizVantrix& m_Wizard;
};
