#pragma once
// "Update properties": how often the program looks for updates and the proxy the updater goes
// through. The choices are kept in the user database's FTPGATEWAY_PAR (eight texts: mode, proxy
// used, FTP name, FTP password, FTP port, HTTP name, HTTP password, HTTP port) and copied into
// the updater's profile section "Morvady", which Morvady reads.
//
// Invariant: the two passwords are never shown, read or written here: they live only in the
// desktop's secret store, where the start-up puts them and the updater finds them. OK acts only
// while the OK button has the focus (Enter in a field closes nothing); Cancel stores nothing.
// GUI thread only.

#include <QDialog>

class CDB_MultiString;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgGateway : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 353 };
    enum ControlId : int {
        IDC_PICTURE = 1341, IDC_RADIOSTARTUP = 1666, IDC_RADIOFIXEDTIME = 1668, IDC_RADIONEVER = 1672,
        IDC_CHECKPROXY = 1294, IDC_CHECKHTTPIP = 1298, IDC_HTTPADDRESS = 1300, IDC_HTTPNAME = 1278,
        IDC_HTTPPORT = 1303, IDC_CHECKFTPIP = 1295, IDC_FTPADDRESS = 1292, IDC_FTPNAME = 1274, IDC_FTPPORT = 1293,
        IDC_LABELNAME = 1342, IDC_LABELPORT = 1345,
    };

    explicit CDlgGateway(QWidget* parent = nullptr);

    // The control of a template id above; null for another id.
    QWidget* GetItem(int id) const;

    // True when the text is a dotted IPv4 address (four decimal parts 0..255), the case the "IP"
    // boxes stand for.
    static bool IsIpAddress(const QString& text);

    void accept() override;

private:
    void BuildControls();
    void Initialise();
    void OnProxyChanged();
    void ShowAddressOrName(QCheckBox* ip, QLineEdit* address, QLineEdit* name);
    void CheckMode(QRadioButton* checked);
    CDB_MultiString* Record() const;

    QRadioButton* m_pStartUp;
    QRadioButton* m_pFixedTime;
    QRadioButton* m_pNever;
    QCheckBox* m_pProxy;
    QCheckBox* m_pHttpIp;
    QLineEdit* m_pHttpAddress;
    QLineEdit* m_pHttpName;
    QLineEdit* m_pHttpPort;
    QCheckBox* m_pFtpIp;
    QLineEdit* m_pFtpAddress;
    QLineEdit* m_pFtpName;
    QLineEdit* m_pFtpPort;
    QLabel* m_pPicture;
    QLabel* m_pNameLabel;
    QLabel* m_pPortLabel;
    QLabel* m_pFtpLabel;
    QPushButton* m_pOk;
};
