/*
 * Runs the exchanges with an instrument for the wizard's panels: it finds the port, reads
 * versions, moves files, makes backups and compares an installed pack with what the instrument
 * holds. Commands and file transfers are handed as a body to Operate, which probes the instrument
 * through one port and runs the body on a second, fresh one. CVantrixOperation objects count the
 * nesting in m_iOperationDepth, and an end asked for meanwhile is carried out when the count is
 * back at 0. CheckForUpdate compares the versions that ReadVersions left in m_arVersions, so they
 * have to be read first.
 */
#include "instruments/vantrix/dlgwizvantrix.h"

#include "core/appservices.h"
#include "catalogue/multistring.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/filetable.h"
#include "reports/print/dlgprogressbar.h"
#include "instruments/vantrix/link/instrumentfolders.h"
#include "platform/serialports.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtEndian>

#include <QFileInfo>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cmath>
#include <map>
#include <optional>

namespace {

// The map is built on the first call, so registering works even while static objects are still
// being constructed. It is sorted by value, so the constructor adds the panels in ascending order.
std::map<int, VantrixPanelFactory>& PanelFactories()
{
    static std::map<int, VantrixPanelFactory> factories;
    return factories;
}

QString FourParts(const QByteArray& b, int at)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(b.at(at + 3)))
        .arg(quint8(b.at(at + 2)))
        .arg(quint8(b.at(at + 1)))
        .arg(quint8(b.at(at)));
}

// One byte holds two parts, the high four bits first: 0x25 gives "2.5.0".
QString Nibbles(quint8 v)
{
    return QStringLiteral("%1.%2.0").arg(v >> 4).arg(v & 0xF);
}

} // namespace

void RegisterVantrixPanel(int value, VantrixPanelFactory factory)
{
    PanelFactories()[value] = std::move(factory);
}

void UnregisterVantrixPanels()
{
    PanelFactories().clear();
}

CVantrixOperation::~CVantrixOperation()
{
    // ReadVersions with CheckInstrument inside it takes the count through 1, 2, 1, 0; a remembered
    // end waits for the 0, so it cannot pull the port from under the outer operation.
    if (--m_Wizard.m_iOperationDepth == 0)
        m_Wizard.FinishDeferredEnd();
}

CDlgWizVantrix::CDlgWizVantrix(QWidget* parent)
    : CWizardManager(kTitleId, IDD, parent)
    , m_pStart(std::make_unique<CDlgPanelVantrixStart>(this))
{
    // The start panel's template: 417 x 245 dialog units of the 8-point face (6 x 13 pixels an
    // average character); the other panels are made at the frame's size.
    resize(417 * 3 / 2, 245 * 13 / 8 + GetBandHeight());
    AddPanel(m_pStart.get(), kStartPanel);
    m_PanelValues.push_back(kStartPanel);
    for (const auto& [value, factory] : PanelFactories()) {
        if (value == kStartPanel || !factory)
            continue;
        if (CDlgWizard* panel = factory(this)) {
            // The wizard owns the panel from here on. m_PanelValues has to be kept in step with
            // AddPanel, because HasPanel answers from it.
            m_OtherPanels.emplace_back(panel);
            AddPanel(panel, value);
            m_PanelValues.push_back(value);
        }
    }
}

CDlgWizVantrix::~CDlgWizVantrix()
{
    HideProgress();
    ClosePort();
}

bool CDlgWizVantrix::HasPanel(int value) const
{
    return std::find(m_PanelValues.begin(), m_PanelValues.end(), value) != m_PanelValues.end();
}

bool CDlgWizVantrix::DeferEndWhileBusy()
{
    if (m_iOperationDepth == 0 && !m_bPortOpen)
        return false;
    if (!m_bEndAsked) {
        // The click is heard at once: Close no longer answers and the wizard shows it is busy
        // until the running operation lets it end.
        if (QPushButton* close = GetFinishButton())
            close->setEnabled(false);
        setCursor(Qt::WaitCursor);
    }
    m_bEndAsked = true;
    // A scan's probe only waits for a reply nobody needs any more.
    if (m_bScanning && m_pPort)
        m_pPort->GiveUp();
    return true;
}

void CDlgWizVantrix::FinishDeferredEnd()
{
    if (!m_bEndAsked)
        return;
    m_bEndAsked = false;
    ClosePort();
    EndWizard();
}

bool CDlgWizVantrix::CanFinish()
{
    if (DeferEndWhileBusy())
        return false;
    ClosePort();
    return true;
}

bool CDlgWizVantrix::OpenPort(int portNumber)
{
    if (m_bPortOpen || !isVisible())
        return false;
    if (portNumber > 0) {
        m_iPortNumber = portNumber;
        // A number past the end of the list gives an empty path, which is refused below. With
        // portNumber 0 the path of the earlier call is used again, even if m_Ports has been listed
        // anew since.
        m_strPortPath = m_Ports.value(portNumber - 1);
    }
    m_pPort.reset();
    if (m_strPortPath.isEmpty())
        return false;
    // Set before Open, so that an OpenPort arriving while the port is being opened is refused;
    // ClosePort takes it back when Open fails.
    m_bPortOpen = true;
    m_pPort = std::make_unique<CInstrumentPort>();
    if (!m_pPort->Open(m_strPortPath)) {
        ClosePort();
        return false;
    }
    return true;
}

void CDlgWizVantrix::ClosePort()
{
    m_pPort.reset(); // its destructor closes it and stops its reader
    m_bPortOpen = false;
}

// Reads the last error recorded, which can stem from an earlier exchange. Both callers therefore
// set it to 0 before they probe, and ask only after a probe that failed.
bool CDlgWizVantrix::IsBootModeError() const
{
    return g_iInstrumentError == 19 || g_iInstrumentError == 23;
}

bool CDlgWizVantrix::FindInstrumentPort()
{
    CVantrixOperation operation(*this);
    m_iPortNumber = 0;
    platform::ListInstrumentPorts(m_Ports);
    bool found = false;
    const QScopedValueRollback scanning(m_bScanning, true);
    for (int i = 0; i < m_Ports.size() && !found && !m_bEndAsked; ++i) {
        if (OpenPort(i + 1)) {
            // Only an error reply to this probe says boot mode, not one an earlier port gave.
            SetInstrumentError(0);
            const bool answered = InstrumentReadClock(*m_pPort, &m_arReply) == instrument::kDone;
            found = answered || IsBootModeError();
            // Found without an answer can come only from the boot mode error. A port that gives
            // neither sets the flag to false again.
            m_bBootMode = !answered && found;
        }
        ClosePort();
        if (!m_bEndAsked)
            Wait(100);
    }
    return found && !m_bEndAsked;
}

// Sends 0x9B and, when that is acknowledged, reads the clock, then closes the port whatever came.
// Boot mode counts as success, so callers that care have to look at m_bBootMode themselves. A port
// that cannot be opened keeps its number; one that opened but gave neither answer has it set to 0.
bool CDlgWizVantrix::CheckInstrument()
{
    CVantrixOperation operation(*this);
    if (m_bPortOpen)
        return false;
    if (m_iPortNumber > 0 && OpenPort()) {
        m_bBootMode = false;
        SetInstrumentError(0);
        int result = InstrumentSimpleCommand(*m_pPort, 0x9B);
        if (result == instrument::kDone)
            result = InstrumentReadClock(*m_pPort, &m_arReply);
        ClosePort();
        if (result == instrument::kDone)
            return true;
        if (IsBootModeError()) {
            m_bBootMode = true;
            return true;
        }
        m_iPortNumber = 0;
        return false;
    }
    ClosePort();
    return false;
}

bool CDlgWizVantrix::Operate(const std::function<int(CInstrumentPort&)>& body)
{
    CVantrixOperation operation(*this);
    // CheckInstrument has closed its own port by now, so OpenPort is not refused here. The body
    // can count on an instrument that has just answered or reported boot mode.
    if (!CheckInstrument() || !OpenPort())
        return false;
    const int result = body(*m_pPort);
    ClosePort();
    return result == instrument::kDone;
}

void CDlgWizVantrix::ParseVersionsBlock(const QByteArray& b, int state)
{
    ResetVersions();
    m_uDataVersion = 0;
    m_iInstrumentState = state;
    if (b.size() < 9)
        return;
    m_arVersions[kHandheld] = FourParts(b, 0);
    m_arVersions[kWireless] = Nibbles(quint8(b.at(4)));
    // Byte 8 counts only in state 2: 0x31 gives "3.1.0" there, but "-" in another state or when
    // the state could not be read, which ReadVersions passes as -1.
    m_arVersions[kSensor] = b.at(8) == 0 || state != 2 ? QStringLiteral("-") : Nibbles(quint8(b.at(8)));
    if (b.size() < 16) {
        m_arVersions[kDatabase] = m_arVersions[kKey] = QStringLiteral("-");
        return;
    }
    m_arVersions[kDatabase] = FourParts(b, 12);
    // The key: UTF-16 little-endian in bytes 16..25, up to its first 0 unit; no byte is changed.
    QString key;
    // At most five units fit before byte 26. The bytes 41 00 42 00 00 00 give "AB", and a block
    // that ends earlier gives the key as far as it goes; testing at + 1 keeps an odd last byte
    // from starting a read past the end.
    for (int at = 16; at + 1 < qMin<qsizetype>(b.size(), 26); at += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(b.constData() + at);
        if (unit == 0)
            break;
        key += QChar(unit);
    }
    m_arVersions[kKey] = key;
    if (b.size() >= 30)
        m_uDataVersion = qFromLittleEndian<quint32>(b.constData() + 26);
}

bool CDlgWizVantrix::ReadVersions()
{
    CVantrixOperation operation(*this);
    if (!CheckInstrument() || !OpenPort())
        return false;
    const int result = InstrumentReadVersions(*m_pPort, &m_arReply);
    ResetVersions();
    if (result != instrument::kDone || m_arReply.size() < 9) {
        ClosePort();
        return false;
    }
    // A copy is needed, because reading the state overwrites m_arReply. A state that cannot be
    // read does not fail the call: it goes on as -1, and the sensor then shows "-".
    const QByteArray block = m_arReply;
    const int state = InstrumentReadState(*m_pPort, &m_arReply) == instrument::kDone ? quint8(m_arReply.at(0)) : -1;
    ClosePort();
    ParseVersionsBlock(block, state);
    return true;
}

double CDlgWizVantrix::GetVersionNumber(int index) const
{
    return index >= 0 && index < int(m_arVersions.size()) ? CFileTable::ParseVersion(m_arVersions[size_t(index)]) : 0.0;
}

void CDlgWizVantrix::ResetVersions()
{
    m_arVersions.fill(QString());
}

bool CDlgWizVantrix::SendFirstContactCommands()
{
    return Operate([](CInstrumentPort& port) {
        const int first = InstrumentSimpleCommand(port, 0x22);
        return first == instrument::kDone ? InstrumentSimpleCommand(port, 0x9A) : first;
    });
}

bool CDlgWizVantrix::SendSystemCommand(int kind)
{
    return Operate([kind](CInstrumentPort& port) {
        switch (kind) {
        case 0: return InstrumentSimpleCommand(port, 0x87);
        case 2: return InstrumentSimpleCommand(port, 0x88);
        case 3: return InstrumentSimpleCommand(port, 0x8B);
        default: return int(instrument::kFailed);
        }
    });
}

bool CDlgWizVantrix::ClearMeasurements()
{
    return Operate([](CInstrumentPort& port) { return InstrumentSimpleCommand(port, 0x9D); });
}

void CDlgWizVantrix::ShowProgress()
{
    // A dialog left from an earlier transfer goes first, which also stops the timer. The timer
    // itself is created once and reused, with the wizard as its Qt parent.
    HideProgress();
    m_pProgressDlg = std::make_unique<CDlgProgressBar>(this, AppServices().LoadLocalizedString(23168));
    m_pProgressDlg->Display(true);
    m_dProgress = 0;
    if (!m_pProgressTimer) {
        m_pProgressTimer = new QTimer(this);
        m_pProgressTimer->setInterval(100);
        connect(m_pProgressTimer, &QTimer::timeout, this, [this] {
            if (m_pProgressDlg)
                m_pProgressDlg->SetProgress(int(m_dProgress), AppServices().LoadLocalizedString(23176));
        });
    }
    m_pProgressTimer->start();
}

void CDlgWizVantrix::HideProgress()
{
    if (m_pProgressTimer)
        m_pProgressTimer->stop();
    m_pProgressDlg.reset();
    m_dProgress = 0;
}

bool CDlgWizVantrix::GetFile(const QString& name, const QString& localPath, bool bShowProgress)
{
    return Operate([&](CInstrumentPort& port) {
        if (bShowProgress)
            ShowProgress();
        // Without a dialog the link gets no progress pointer, so the percentage that Backup keeps
        // in m_dProgress is not overwritten by the files it fetches.
        const int result = InstrumentGetFile(port, name, localPath, bShowProgress ? &m_dProgress : nullptr);
        if (bShowProgress)
            HideProgress();
        return result;
    });
}

bool CDlgWizVantrix::PutFile(const QString& localPath, bool bUpdate, bool bShowProgress)
{
    return Operate([&](CInstrumentPort& port) {
        if (bShowProgress)
            ShowProgress();
        const int result = InstrumentPutFile(port, localPath, bUpdate, &m_dProgress);
        if (bShowProgress)
            HideProgress();
        return result;
    });
}

bool CDlgWizVantrix::ReadDataFile()
{
    const QString folder = GetInstrumentDataFolder();
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("keldsx.vtr"));
    QFile::remove(path); // a failed fetch must not leave an older copy that passes for the current one
    return GetFile(QStringLiteral("keldsx.vtr"), path, false);
}

bool CDlgWizVantrix::ReadMetaFile()
{
    const QString folder = GetInstrumentMaintenanceFolder();
    if (folder.isEmpty())
        return false;
    if (!Operate([](CInstrumentPort& port) { return InstrumentSimpleCommand(port, 0x97); }))
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("MetaFile.kmd"));
    QFile::remove(path);
    return GetFile(QStringLiteral("MetaFile.kmd"), path, true);
}

bool CDlgWizVantrix::ListFiles(QStringList* names, QList<quint32>* sizes)
{
    return Operate([&](CInstrumentPort& port) { return InstrumentListFiles(port, names, sizes); });
}

bool CDlgWizVantrix::DeleteFiles(const QStringList& names)
{
    // All deletions share one operation. ExtractFileName strips a path, so "data/a.vtr" deletes
    // "a.vtr". Names before a failing one stay deleted. With no name to send, the result still
    // depends on the instrument being reachable.
    return Operate([&](CInstrumentPort& port) {
        for (const QString& name : names) {
            if (!name.isEmpty() && InstrumentDeleteFile(port, ExtractFileName(name)) != instrument::kDone)
                return int(instrument::kFailed);
        }
        return int(instrument::kDone);
    });
}

namespace {
// Where a data or backup mark (".vtr", ".bak") stands after the first character; -1 without.
qsizetype MarkAt(const QString& name, QLatin1StringView mark)
{
    return name.indexOf(mark, 1);
}

// A name from the instrument that can be a file of a local folder.
bool IsPlainName(const QString& name)
{
    // IsInstrumentFileName lets separators through, so they are refused here: a name such as
    // "../a.vtr" would land outside the folder it is joined to.
    return IsInstrumentFileName(name) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

bool CDlgWizVantrix::DeleteFileWithBackup(const QString& name)
{
    QStringList names {name};
    const qsizetype at = MarkAt(name, QLatin1StringView(".vtr"));
    // "run1.vtr" adds "run1.bak"; text behind the mark is kept, so "run1.vtr.old" adds
    // "run1.old.bak". Without the mark the name alone is deleted.
    if (at > 0)
        names << QString(name).remove(at, 4) + QStringLiteral(".bak");
    return DeleteFiles(names);
}

bool CDlgWizVantrix::Backup(bool bWithFiles)
{
    // Held over the whole backup, so that an end asked for between two of its file operations
    // waits until the last one is done.
    CVantrixOperation operation(*this);
    const QString backups = GetInstrumentBackupFolder();
    if (backups.isEmpty())
        return false;
    const QString folder = QDir(backups).filePath(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyMMdd-HHmmss")));
    if (!QDir().mkpath(folder))
        return false;
    m_strLastBackup = folder;
    // A folder that ends up empty would pass for a backup of an instrument that held nothing.
    const auto dropIfEmpty = [&] {
        if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) && QDir().rmdir(folder))
            m_strLastBackup.clear();
    };
    ReadDataFile();
    // A rename, or a copy that removes the source only once it is complete.
    const QString data = QDir(GetInstrumentDataFolder()).filePath(QStringLiteral("keldsx.vtr"));
    if (QFile::exists(data) && !QFile::rename(data, QDir(folder).filePath(QStringLiteral("keldsx.vtr")))) {
        dropIfEmpty();
        return false;
    }
    if (!bWithFiles) {
        dropIfEmpty();
        return true;
    }
    QStringList names;
    if (!ListFiles(&names, nullptr)) {
        dropIfEmpty();
        return false; // the instrument did not say what it holds: nothing of it is backed up
    }
    QStringList wanted;
    // With the start at 1, three names of one mark each make total 4, and the steps below show 25,
    // 50 and 75. A total still at 1 means there is nothing to fetch.
    int total = 1;
    for (const QString& name : names) {
        const int marks = (MarkAt(name, QLatin1StringView(".vtr")) > 0) + (MarkAt(name, QLatin1StringView(".bak")) > 0);
        if (marks == 0 || !IsPlainName(name))
            continue; // not a data file, or a name that would leave the backup folder
        total += marks;
        wanted << name;
    }
    if (total <= 1) {
        dropIfEmpty();
        return true;
    }
    ShowProgress();
    int done = 1;
    bool ok = true;
    for (const QString& name : wanted) {
        m_dProgress = done * 100.0 / total;
        // GetFile stands before && ok, so one failed file does not keep the rest from being
        // fetched, while the result stays false.
        ok = GetFile(name, QDir(folder).filePath(name), false) && ok;
        ++done;
    }
    HideProgress();
    dropIfEmpty();
    return ok;
}

bool CDlgWizVantrix::UpdateFirmware(bool bHandheld)
{
    // Opens no progress dialog and does not reset m_dProgress, which goes up by 1 from its present
    // value for each progress frame; it is a count here, not a percentage.
    return Operate([&](CInstrumentPort& port) {
        return bHandheld ? InstrumentUpdateHandheldFirmware(port, QStringLiteral("handheld.srec"), &m_dProgress)
                         : InstrumentUpdateSensorFirmware(port, QStringLiteral("sensorunit.srec"), &m_dProgress);
    });
}

namespace {

// Versions compared to two decimals, cut toward zero (5.6.7.8 and 5.6.7.9 are one database).
double CutToTwoDecimals(double version)
{
    // The small addend makes up for binary rounding: 0.29 * 100 is 28.999999999999996 and would be
    // cut to 28. With it 0.29 stays 0.29, and 5.679 becomes 5.67.
    return std::trunc(version * 100.0 + 1e-6) / 100.0;
}

// Sets the version of the first record whose path holds the name; nothing without one.
void SetVersion(CFileTable& table, const QString& name, double version)
{
    if (!table.Find(name))
        return;
    CFileTable::SRecord record = table.GetCurrent();
    record.dVersion = version;
    table.SetCurrent(record);
}

// The key of the database shipped with the program, lower case; empty when the catalogue has none.
// None when the catalogue names no database key object; an empty key is still a key.
std::optional<QString> CatalogueDatabaseKey()
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* version = catalogue ? dynamic_cast<CDB_MultiString*>(catalogue->Get(QStringLiteral("KELDB_VERSION")).MP) : nullptr;
    if (!version)
        return std::nullopt;
    return version->FindString(QStringLiteral("KeldbKey"), true).trimmed().toLower();
}

} // namespace

bool CDlgWizVantrix::VerifyPackFiles(CFileTable& table, QStringList& failing)
{
    bool ok = true;
    // GetFirst and GetNext return true at the end of the table, so an empty table passes. The loop
    // goes on after a bad file, because failing is to name all of them.
    for (bool end = table.GetFirst(); !end; end = table.GetNext()) {
        const CFileTable::SRecord& r = table.GetCurrent();
        const QString path = ExpandDocumentsPath(r.szInstallPath);
        bool good = !path.isEmpty() && QFileInfo(path).isFile();
        if (good && !r.abSha256.isEmpty())
            good = CalcFileSha256(path) == r.abSha256;
        else if (good)
            good = CalcFileCrc32(path) == r.dwCRC;
        if (!good) {
            failing << (path.isEmpty() ? r.szInstallPath : path);
            ok = false;
        }
    }
    return ok;
}

bool CDlgWizVantrix::ShowUpdatePanel(bool bForce)
{
    if (!HasPanel(kUpdatePanel))
        return false;
    if (bForce && CheckForUpdate(true) != 4)
        return false; // no pack table, or a pack file missing or damaged
    return GoToPanel(kUpdatePanel);
}

// The pointer belongs to the wizard and dies with the next FreeFileTables or CheckForUpdate, so a
// panel must not keep it across either.
CFileTable* CDlgWizVantrix::GetUpdateList() const
{
    if (m_pUpdateList && m_pUpdateList->GetCount() > 0)
        return m_pUpdateList.get();
    if (m_pPackTable && m_pPackTable->GetCount() > 0)
        return m_pPackTable.get();
    return nullptr;
}

void CDlgWizVantrix::FreeFileTables()
{
    m_pPackTable.reset();
    m_pInstrumentTable.reset();
    m_pUpdateList.reset();
}

int CDlgWizVantrix::CheckForUpdate(bool bForce)
{
    CVantrixOperation operation(*this);
    FreeFileTables();
    m_pPackTable = std::make_unique<CFileTable>();
    m_pInstrumentTable = std::make_unique<CFileTable>();
    m_pUpdateList = std::make_unique<CFileTable>();
    m_FailingPackFiles.clear();
    const QString packPath = GetPackTablePath();
    if (packPath.isEmpty() || !QFileInfo(packPath).isFile())
        return 3;
    // The pack is verified before the answers for boot mode and bForce, so neither of them offers
    // a pack whose files do not match.
    if (!m_pPackTable->Load(packPath) || !VerifyPackFiles(*m_pPackTable, m_FailingPackFiles))
        return 5;
    const QString instrumentPath = GetInstrumentTablePath();
    // The old copy goes even when boot mode or bForce ends the check below, so a table fetched
    // earlier cannot be taken for the current one.
    if (!instrumentPath.isEmpty())
        QFile::remove(instrumentPath);
    if (m_bBootMode)
        return 1;
    if (bForce)
        return 4;
    if (instrumentPath.isEmpty() || !GetFile(QStringLiteral("hft-vantrix.txt"), instrumentPath, false)
        || !m_pInstrumentTable->Load(instrumentPath))
        return 4;
    const double appVersion = CFileTable::ParseVersion(m_arVersions[kHandheld]);
    double dbVersion = 0;
    CFileTable& instrumentTable = *m_pInstrumentTable;
    // For the comparison, the versions the instrument itself reported take the place of those in
    // its table. Without a handheld version nothing was read, and the table is compared as loaded.
    if (!m_arVersions[kHandheld].isEmpty()) {
        SetVersion(instrumentTable, QStringLiteral("app.bin"), appVersion);
        SetVersion(instrumentTable, QStringLiteral("handheld.srec"), CFileTable::ParseVersion(m_arVersions[kWireless]));
        // Both sides are compared at two decimals, whether or not the instrument lists its database.
        dbVersion = CFileTable::ParseVersion(m_arVersions[kDatabase]);
        double compared = CutToTwoDecimals(dbVersion);
        if (m_pPackTable->Find(QStringLiteral("keldb.xdb")))
            SetVersion(*m_pPackTable, QStringLiteral("keldb.xdb"), CutToTwoDecimals(m_pPackTable->GetCurrent().dVersion));
        // With no key object in the catalogue the versions alone decide. Case does not matter, as
        // both sides are in lower case.
        if (const std::optional<QString> key = CatalogueDatabaseKey(); key && m_arVersions[kKey].toLower() != *key)
            compared = 0; // another database: it is sent whatever its version
        SetVersion(instrumentTable, QStringLiteral("keldb.xdb"), compared);
        if (m_arVersions[kSensor] != QLatin1String("-"))
            SetVersion(instrumentTable, QStringLiteral("SensorUnit.srec"), CFileTable::ParseVersion(m_arVersions[kSensor]));
    }
    if (m_pPackTable->Find(QStringLiteral("app.bin")) && appVersion > m_pPackTable->GetCurrent().dVersion)
        return 2; // the handheld runs newer software than the pack
    m_pPackTable->GetUpdateList(instrumentTable, *m_pUpdateList, appVersion);
    // The cut value, or the 0 of another key, served the comparison; from here the table carries
    // dbVersion uncut for those who read it through GetInstrumentTable.
    SetVersion(instrumentTable, QStringLiteral("keldb.xdb"), dbVersion);
    return m_pUpdateList->GetCount() > 0 ? 1 : 2;
}

void CDlgWizVantrix::Wait(int ms)
{
    // A loop of its own that sleeps until the time has passed or an event comes.
    QEventLoop loop;
    // Clicks and timers are handled during the wait, so a caller must look at its state again
    // afterwards, as the scan does with m_bEndAsked.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
