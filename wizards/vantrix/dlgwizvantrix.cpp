/*
 * A wizard frame that talks to an instrument through a port it opens briefly for each operation.
 * Most operations first let CheckInstrument probe the instrument over an opening of its own, then
 * open the port again for their commands and close it. CVantrixOperation objects count the
 * operations running; a request to end the wizard meanwhile is only noted, and is carried out when
 * the outermost object is destroyed. The panels after the first come from a registry that must be
 * filled before the wizard is constructed.
 */
#include "wizards/vantrix/dlgwizvantrix.h"

#include "core/filetable.h"
#include "platform/serialports.h"
#include "wizards/vantrix/dlgpanelvantrixstart.h"
#include "wizards/vantrix/link/instrumentcommands.h"
#include "wizards/vantrix/link/instrumentframe.h"
#include "wizards/vantrix/link/instrumentport.h"

#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <map>

namespace {

// A local static exists from its first use, so registering works even during static
// initialisation. The map is sorted by value, and that order becomes the order of Next and Back.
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

// The high nibble is the major part: 0x25 gives "2.5.0".
QString Nibbles(quint8 v)
{
    return QStringLiteral("%1.%2.0").arg(v >> 4).arg(v & 0xF);
}

} // namespace

void RegisterVantrixPanel(int value, VantrixPanelFactory factory)
{
    // A second registration of the same value replaces the first.
    PanelFactories()[value] = std::move(factory);
}

void UnregisterVantrixPanels()
{
    PanelFactories().clear();
}

CVantrixOperation::~CVantrixOperation()
{
    // Nested operations only lower the count. Because this is a destructor, early returns of an
    // operation also reach the postponed end.
    if (--m_Wizard.m_iOperationDepth == 0)
        m_Wizard.FinishDeferredEnd();
}

CDlgWizVantrix::CDlgWizVantrix(QWidget* parent)
    : CWizardManager(kTitleId, IDD, parent)
    , m_pStart(std::make_unique<CDlgPanelVantrixStart>(this))
{
    AddPanel(m_pStart.get(), kStartPanel);
    m_PanelValues.push_back(kStartPanel);
    for (const auto& [value, factory] : PanelFactories()) {
        // The start panel is already in place, so a factory registered under its value is ignored
        // and the value stays unique.
        if (value == kStartPanel || !factory)
            continue;
        // A factory may return null; its value is then not recorded and HasPanel says false for
        // it.
        if (CDlgWizard* panel = factory(this)) {
            // The frame does not own its panels, so they are kept alive here.
            m_OtherPanels.emplace_back(panel);
            AddPanel(panel, value);
            m_PanelValues.push_back(value);
        }
    }
}

CDlgWizVantrix::~CDlgWizVantrix()
{
    ClosePort();
}

bool CDlgWizVantrix::HasPanel(int value) const
{
    return std::find(m_PanelValues.begin(), m_PanelValues.end(), value) != m_PanelValues.end();
}

bool CDlgWizVantrix::DeferEndWhileBusy()
{
    // An open port counts as busy even without an operation object. True means that the caller
    // must not end the wizard now; repeated requests share one flag and lead to one end.
    if (m_iOperationDepth == 0 && !m_bPortOpen)
        return false;
    m_bEndAsked = true;
    return true;
}

void CDlgWizVantrix::FinishDeferredEnd()
{
    if (!m_bEndAsked)
        return;
    // Cleared before EndWizard so that the request is carried out once.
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
    // A port in use is never taken over, and a wizard that is no longer visible opens none.
    if (m_bPortOpen || !isVisible())
        return false;
    // Port numbers count from 1: number 3 takes entry 2 of the list. A number past the list gives
    // an empty path, refused below. Zero or less reuses the last path.
    if (portNumber > 0) {
        m_iPortNumber = portNumber;
        m_strPortPath = m_Ports.value(portNumber - 1);
    }
    m_pPort.reset();
    if (m_strPortPath.isEmpty())
        return false;
    // Set before the attempt, so a request to end during the opening is postponed too; ClosePort
    // takes it back on failure.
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

bool CDlgWizVantrix::IsBootModeError() const
{
    // The error is global and outlasts an exchange, so both probes clear it first; otherwise an
    // old 19 or 23 would pass for boot mode.
    return g_iInstrumentError == 19 || g_iInstrumentError == 23;
}

bool CDlgWizVantrix::FindInstrumentPort()
{
    CVantrixOperation operation(*this);
    m_iPortNumber = 0;
    platform::ListInstrumentPorts(m_Ports);
    bool found = false;
    // Testing found here stops the loop before the next OpenPort, so the number and path stay
    // those of the port that replied.
    for (int i = 0; i < m_Ports.size() && !found; ++i) {
        if (OpenPort(i + 1)) {
            // Only an error reply to this probe says boot mode, not one an earlier port gave.
            SetInstrumentError(0);
            const bool answered = InstrumentReadClock(*m_pPort, &m_arReply) == instrument::kDone;
            found = answered || IsBootModeError();
            // An instrument in boot mode counts as found although the clock could not be read.
            m_bBootMode = !answered && found;
        }
        ClosePort();
        Wait(100);
    }
    return found;
}

bool CDlgWizVantrix::CheckInstrument()
{
    CVantrixOperation operation(*this);
    // The probe closes the port when done, which would cut off whoever has it open now.
    if (m_bPortOpen)
        return false;
    if (m_iPortNumber > 0 && OpenPort()) {
        m_bBootMode = false;
        SetInstrumentError(0);
        int result = InstrumentSimpleCommand(*m_pPort, 0x9B);
        // The clock is read only after the first command succeeded, so one failure is enough to
        // fail the probe.
        if (result == instrument::kDone)
            result = InstrumentReadClock(*m_pPort, &m_arReply);
        ClosePort();
        if (result == instrument::kDone)
            return true;
        if (IsBootModeError()) {
            m_bBootMode = true;
            return true;
        }
        // The port is forgotten: later checks fail without touching the line until OpenPort is
        // given a number again.
        m_iPortNumber = 0;
        return false;
    }
    ClosePort();
    return false;
}

bool CDlgWizVantrix::Operate(const std::function<int(CInstrumentPort&)>& body)
{
    CVantrixOperation operation(*this);
    // CheckInstrument leaves the port closed, hence the second opening. It also accepts boot mode,
    // so the body can run against an instrument in that state.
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
    // The length decides how much is filled: below 9 bytes nothing, from 9 the first three
    // versions, from 16 the database and key, from 30 the data version as well.
    if (b.size() < 9)
        return;
    m_arVersions[kHandheld] = FourParts(b, 0);
    m_arVersions[kWireless] = Nibbles(quint8(b.at(4)));
    // A state that could not be read arrives as -1 and therefore also gives "-".
    m_arVersions[kSensor] = b.at(8) == 0 || state != 2 ? QStringLiteral("-") : Nibbles(quint8(b.at(8)));
    if (b.size() < 16) {
        m_arVersions[kDatabase] = m_arVersions[kKey] = QStringLiteral("-");
        return;
    }
    m_arVersions[kDatabase] = FourParts(b, 12);
    // The key: UTF-16 little-endian in bytes 16..25, up to its first 0 unit; no byte is changed.
    QString key;
    // At most five units are read, and only whole ones: a block of 20 bytes gives two, one of 17
    // gives none.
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
    // From here on a failure leaves no old texts behind, whereas a failed check above keeps them.
    ResetVersions();
    if (result != instrument::kDone || m_arReply.size() < 9) {
        ClosePort();
        return false;
    }
    // The state reply below goes into the same member, so the versions are kept apart first.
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
    // Empty means not read, unlike the "-" that ParseVersionsBlock sets for a part without a
    // version.
    m_arVersions.fill(QString());
}

bool CDlgWizVantrix::SendFirstContactCommands()
{
    return Operate([](CInstrumentPort& port) {
        const int first = InstrumentSimpleCommand(port, 0x22);
        // The second command is sent only when the first was done; otherwise the first result is
        // the outcome.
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
        // Any other kind, 1 included, sends no system command, though the instrument has been
        // probed and the port opened by then.
        default: return int(instrument::kFailed);
        }
    });
}

bool CDlgWizVantrix::ClearMeasurements()
{
    return Operate([](CInstrumentPort& port) { return InstrumentSimpleCommand(port, 0x9D); });
}

int CDlgWizVantrix::CheckForUpdate(bool)
{
    return 0;
}

void CDlgWizVantrix::Wait(int ms)
{
    // A loop of its own that sleeps until the time has passed or an event comes.
    QEventLoop loop;
    // User input is handled while the loop runs. FindInstrumentPort holds an operation object
    // across its waits, so closing the wizard then is postponed.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
