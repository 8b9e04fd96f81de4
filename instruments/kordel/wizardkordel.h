#pragma once
// CWizardKordel: the older instrument's wizard. It finds the instrument on a serial port, checks
// its firmware against the product database, lets the user choose the jobs and the erasures, and
// runs the transfer. It owns the link to the instrument (the port stays open from the first
// panel's Next until the port state is refreshed or the wizard ends) and the project's module
// tables with the number base of each (PIPING_TAB 1, SELHUB_TAB 1000).
// Invariant: at most one exchange runs at a time (IsExchanging); closing the wizard during one
// only asks the transfer to stop, and the wizard closes after the exchange has returned.
// GUI thread only.

#include "project/waterchar.h"
#include "wizards/frame/wizardmanager.h"
#include "instruments/kordel/link/kordellink.h"

#include <array>
#include <vector>

class CKelDatastruct;
class CPanelKordel1;
class CPanelKordel2;
class CPanelKordel3;
class CPanelKordelLog;
class CPanelKordelPlant;
class CTable;

class CWizardKordel : public CWizardManager {
    Q_OBJECT
public:
    enum : int { IDD = 365, kMaxPorts = 64 };
    struct s_TabUid {
        CTable* table = nullptr;
        int base = 0;
    };

    explicit CWizardKordel(CKelDatastruct* project, QWidget* parent = nullptr);
    ~CWizardKordel() override;

    bool OnInitDialog() override;
    // Message 2834 (queued): closes the port, lists the ports, marks positions 1..64 available and
    // refreshes panel 1's list.
    void PostRefreshPorts();
    void OnRefreshPorts();

    // The table of entry uid / 1000; PIPING_TAB's beyond the array.
    CTable* GetTableForUid(int uid) const;
    const std::vector<s_TabUid>& GetTables() const { return m_arTables; }

    // The record functions of the link.
    QString Connect(int* portNumber) { return m_link.Connect(portNumber); }
    bool SendRecord(const QByteArray& prepared) { return m_link.SendRecord(prepared); }
    int ReceiveLine(int& count, QByteArray& line) { return m_link.ReceiveLine(count, line); }
    CKordelLink& Link() { return m_link; }
    bool IsImperialUnits() const { return m_link.m_bImperialUnits; }
    bool IsPortAvailable(int n) const { return n >= 1 && n <= kMaxPorts && m_abPortAvailable[size_t(n - 1)]; }

    // An exchange with the instrument is running (the panels start nothing then).
    bool IsExchanging() const { return m_iExchanges > 0; }
    // Counts an exchange for as long as the guard lives.
    class CExchange {
    public:
        explicit CExchange(CWizardKordel* w) : m_w(w) { ++m_w->m_iExchanges; }
        ~CExchange() { --m_w->m_iExchanges; }
        CExchange(const CExchange&) = delete;
        CExchange& operator=(const CExchange&) = delete;

    private:
        CWizardKordel* m_w;
    };
    // Closes the wizard now, or once the running exchange has returned.
    void CloseWizard();
    bool IsCloseRequested() const { return m_bCloseRequested; }

    CKelDatastruct* GetProject() const { return m_pProject; }
    CPanelKordel1* GetPanel1() const { return m_pPanel1; }
    CPanelKordel2* GetPanel2() const { return m_pPanel2; }
    CPanelKordel3* GetPanel3() const { return m_pPanel3; }
    CPanelKordelPlant* GetPlantPanel() const { return m_pPlantPanel; }
    CPanelKordelLog* GetLogPanel() const { return m_pLogPanel; }

    CWaterChar m_wcProject;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void RebuildTables();

    CKelDatastruct* m_pProject;
    std::vector<s_TabUid> m_arTables;
    CPanelKordel1* m_pPanel1;
    CPanelKordel2* m_pPanel2;
    CPanelKordel3* m_pPanel3;
    CPanelKordelPlant* m_pPlantPanel;
    CPanelKordelLog* m_pLogPanel;
    CKordelLink m_link;
    std::array<bool, kMaxPorts> m_abPortAvailable{};
    int m_iExchanges = 0;
    bool m_bCloseRequested = false;
};

// A message box of the program by text id, "%1" and "%2" filled; the button pressed.
int KordelMessage(int textId, int type, const QString& arg1 = {}, const QString& arg2 = {});
// The text of an id with its CR LF pairs as line breaks, for the panels' read-only boxes.
QString KordelText(int textId);
