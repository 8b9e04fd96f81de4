// The input storm: every sheet that edits through the grid opened as a user opens it, a table of
// keys and gestures played in each kind of editable cell (number, text, combo, check box), then
// seeded random events of the same alphabet. Keys go to the widget that has the focus, as a
// keyboard sends them; the wheel to the widget under the pointer. Whatever a sheet does with them,
// the program must neither crash nor hang (each event is handled within a second), and the
// project saved afterwards loads back as it was saved.
//
// The seed is fixed, so that a run that fails is the change's fault and fails again; it is
// printed with every failure. TARVELLO_STORM_SEED=<n> runs another (=random draws one), and
// TARVELLO_STORM_EVENTS=<n> changes the number of random events per sheet; TARVELLO_STORM_LOG=1
// prints every event with the focus, the active cell and the editor's text.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "project/datastruct.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

#include <atomic>
#include <signal.h>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <tuple>

using namespace road;

namespace {

using Clock = std::chrono::steady_clock;

// One event of the storm's alphabet.
enum class EAct { Key, Capital, Char, Overtype, Wheel, ClickCell, ClickOutside, ClickTarget };
struct SGesture {
    const char* name;
    EAct act;
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

const SGesture kGestures[] = {
    {"a printable character", EAct::Char},
    {"a capital letter (Shift held)", EAct::Capital},
    {"overtype of the value", EAct::Overtype},
    {"Ctrl alone", EAct::Key, Qt::Key_Control, Qt::ControlModifier},
    {"Shift alone", EAct::Key, Qt::Key_Shift, Qt::ShiftModifier},
    {"Ctrl+A", EAct::Key, Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+C", EAct::Key, Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+V", EAct::Key, Qt::Key_V, Qt::ControlModifier},
    {"Ctrl+X", EAct::Key, Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+Z", EAct::Key, Qt::Key_Z, Qt::ControlModifier},
    {"Ctrl+Y", EAct::Key, Qt::Key_Y, Qt::ControlModifier},
    {"Delete", EAct::Key, Qt::Key_Delete},
    {"Backspace", EAct::Key, Qt::Key_Backspace},
    {"Home", EAct::Key, Qt::Key_Home},
    {"End", EAct::Key, Qt::Key_End},
    {"F2", EAct::Key, Qt::Key_F2},
    {"F4", EAct::Key, Qt::Key_F4},
    {"Esc", EAct::Key, Qt::Key_Escape},
    {"Tab", EAct::Key, Qt::Key_Tab},
    {"Backtab", EAct::Key, Qt::Key_Backtab, Qt::ShiftModifier},
    {"Return", EAct::Key, Qt::Key_Return},
    {"Left", EAct::Key, Qt::Key_Left},
    {"Right", EAct::Key, Qt::Key_Right},
    {"Up", EAct::Key, Qt::Key_Up},
    {"Down", EAct::Key, Qt::Key_Down},
    {"PageUp", EAct::Key, Qt::Key_PageUp},
    {"PageDown", EAct::Key, Qt::Key_PageDown},
    {"Alt+Down", EAct::Key, Qt::Key_Down, Qt::AltModifier},
    {"the wheel up", EAct::Wheel, 1},
    {"the wheel down", EAct::Wheel, -1},
    {"a click on another cell", EAct::ClickCell},
    {"a click outside the grid", EAct::ClickOutside},
};
constexpr int kGestureCount = int(std::size(kGestures));

// The characters typed: digits and what a number carries, letters, a blank, a non-ASCII one.
const QString kPrintable = QStringLiteral("0123456789.,-+eE xyzXYZ%/é");

enum class EKind { Number, Text, Combo, Check };
const char* KindName(EKind kind)
{
    switch (kind) {
    case EKind::Number: return "number";
    case EKind::Text: return "text";
    case EKind::Combo: return "combo";
    case EKind::Check: return "check box";
    }
    return "?";
}

int EnvNumber(const char* name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariable(name).toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

// The event being handled, for the note a dying process writes (a crash, a sanitizer's report).
char g_Event[256] = {};

extern "C" void NoteDyingEvent(int signal)
{
    static const char head[] = "storm: the process died while handling ";
    if (write(STDERR_FILENO, head, sizeof head - 1) < 0 || write(STDERR_FILENO, g_Event, strnlen(g_Event, sizeof g_Event)) < 0
        || write(STDERR_FILENO, "\n", 1) < 0) {
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Aborts the process, naming the event, when one event was not handled within the bound: a hang
// in a handler never returns to the storm's own check. A crash names its event (and the seed)
// too.
class CWatchdog {
public:
    CWatchdog()
        : m_Thread([this] {
              while (!m_bStop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  const auto started = m_Started.load();
                  if (started != 0 && Clock::now().time_since_epoch().count() - started > kBound.count()) {
                      std::fprintf(stderr, "storm: no return within 20 s from %s\n", g_Event);
                      std::abort();
                  }
              }
          })
    {
        // The sanitizers report a crash and then abort; where none watches a crash, the note
        // is written for it directly.
        struct sigaction note = {};
        note.sa_handler = NoteDyingEvent;
        note.sa_flags = SA_ONSTACK;
        for (size_t i = 0; i < std::size(kSignals); ++i)
            if (sigaction(kSignals[i], nullptr, &m_Before[i]) == 0 && !(m_Before[i].sa_flags & SA_SIGINFO)
                && m_Before[i].sa_handler == SIG_DFL)
                m_bNoted[i] = sigaction(kSignals[i], &note, nullptr) == 0;
    }
    ~CWatchdog()
    {
        m_bStop = true;
        m_Thread.join();
        for (size_t i = 0; i < std::size(kSignals); ++i)
            if (m_bNoted[i])
                sigaction(kSignals[i], &m_Before[i], nullptr);
    }
    // The event being handled (a static text), or null between events.
    void Enter(const char* what)
    {
        std::snprintf(g_Event, sizeof g_Event, "%s", what);
        m_Started = Clock::now().time_since_epoch().count();
    }
    void Leave() { m_Started = 0; }

private:
    static constexpr auto kBound = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(20));
    static constexpr int kSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    struct sigaction m_Before[std::size(kSignals)] = {};
    bool m_bNoted[std::size(kSignals)] = {};
    std::atomic<bool> m_bStop{false};
    std::atomic<Clock::rep> m_Started{0};
    std::thread m_Thread;
};

// Closes the modal windows an event opens (a message on a refused value, a product dialog), as a
// user closes them, and notes their titles; the host's own modal window (a wizard) stays.
class CModalCloser {
public:
    // answer: a question is answered with the button of this text where it has one (else with
    // its escape button, as Esc answers it).
    explicit CModalCloser(QString answer = QString())
        : m_Host(QApplication::activeModalWidget()), m_Answer(std::move(answer))
    {
        m_Timer.setInterval(20);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Close(); });
        m_Timer.start();
    }
    QStringList Seen() const { return m_Seen; }

private:
    void Close()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_Host || !modal->isVisible())
            return;
        m_Seen.append(modal->windowTitle());
        if (qEnvironmentVariableIsSet("TARVELLO_STORM_LOG"))
            std::printf("closing %s\n", qPrintable(Describe(modal)));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* b = m_Answer.isEmpty() ? nullptr : FindButton(box, m_Answer);
            if (!b)
                b = box->escapeButton() ? box->escapeButton() : box->defaultButton();
            if (!b && !box->buttons().isEmpty())
                b = box->buttons().front();
            if (b) {
                b->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    QPointer<QWidget> m_Host;
    QString m_Answer;
    QStringList m_Seen;
    QTimer m_Timer;
};

// The storm over one sheet: the gesture table in a cell of each kind, then the random events.
// Run may be given the sheet again when an event closed the window that held it (Esc in a
// dialog); it goes on where it stopped.
class CStorm {
public:
    CStorm(QString sheet, quint32 seed, int randomEvents)
        : m_Sheet(std::move(sheet)), m_Seed(seed), m_iRandom(randomEvents), m_Rng(seed)
    {
    }
    bool Finished() const { return m_bTableDone && m_iRandomDone >= m_iRandom; }
    // Plays the next events on the grid until the storm is done or the grid went.
    void Run(TSpread* grid);
    // What the storm covered, for the log.
    QString Coverage() const;

private:
    struct SCell {
        QPoint at;
        EKind kind;
    };
    bool Alive() const { return m_Grid && m_Grid->isVisible() && m_Grid->window()->isVisible(); }
    void Classify();
    void Table();
    bool FindTarget(EKind kind);
    void Random();
    // Plays one gesture, timed; false when the grid went.
    bool Play(const SGesture& g, const char* phase);
    void Act(const SGesture& g);
    QWidget* KeyTarget();
    QWidget* Keyboard() const;
    void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    void ClickAt(QPoint cell);
    void ClickOtherCell();
    void ClickOutside();
    void Wheel(int notches);
    bool Shown(QPoint cell, QRect* r) const;
    void Pump();

    QString m_Sheet;
    quint32 m_Seed;
    int m_iRandom;
    std::mt19937 m_Rng;
    QPointer<TSpread> m_Grid;
    QPoint m_Target; // the cell the gesture table plays in
    std::vector<SCell> m_Cells; // the editable cells
    std::vector<QPoint> m_All;  // every shown cell
    bool m_bTableDone = false;
    int m_iKind = 0, m_iGesture = 0, m_iPass = 0;
    int m_iRandomDone = 0;
    int m_iEvents = 0;
    QStringList m_Kinds;
    CModalCloser* m_pCloser = nullptr;
    CWatchdog* m_pDog = nullptr;

public:
    void SetGuards(CModalCloser* closer, CWatchdog* dog)
    {
        m_pCloser = closer;
        m_pDog = dog;
    }
    QStringList ModalsSeen() const { return m_pCloser ? m_pCloser->Seen() : QStringList(); }
    QString Trace() const
    {
        return QStringLiteral("sheet \"%1\", seed %2 (TARVELLO_STORM_SEED=%2 repeats it)").arg(m_Sheet).arg(m_Seed);
    }
};

void CStorm::Pump()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void CStorm::Classify()
{
    m_Cells.clear();
    m_All = AllCells(m_Grid);
    for (const QPoint& c : m_All) {
        if (!m_Grid->CanEdit(c.x(), c.y()))
            continue;
        const quint8 type = m_Grid->Looks().Type(m_Grid->ShownSheet().LookAt(c.x(), c.y()).Type).Type;
        if (type == SS_TYPE_CHECKBOX)
            m_Cells.push_back({c, EKind::Check});
        else if (type == SS_TYPE_COMBOBOX)
            m_Cells.push_back({c, EKind::Combo});
        else if (type == SS_TYPE_EDIT) {
            bool number = false;
            CellNumber(m_Grid, c.x(), c.y(), &number);
            m_Cells.push_back({c, number ? EKind::Number : EKind::Text});
        }
    }
}

bool CStorm::Shown(QPoint cell, QRect* r) const
{
    QRect client;
    return SSGetCellRect(m_Grid, cell.x(), cell.y(), r) && SSGetClientRect(m_Grid, &client) && !r->isEmpty()
           && client.contains(r->center());
}

void CStorm::Run(TSpread* grid)
{
    m_Grid = grid;
    if (!Alive())
        return;
    // The grid's window made the active one, as a click on its title does; a pick list left open
    // by the sheet before may keep it from becoming so, which the storm then meets as it is.
    if (QWidget* w = grid->window(); !w->isActiveWindow()) {
        w->activateWindow();
        WaitFor([w] { return w->isActiveWindow(); }, 2000);
    }
    Classify();
    if (!m_bTableDone)
        Table();
    if (qEnvironmentVariableIsSet("TARVELLO_STORM_LOG") && m_Kinds.isEmpty() && m_Grid)
        std::printf("%s\n", qPrintable(DescribeGrid(m_Grid)));
    if (m_bTableDone)
        Random();
}

// Each gesture in the first editable cell of each kind: once on the selected cell, once with
// its editor just opened by a typed character (or its list by F4).
void CStorm::Table()
{
    constexpr EKind kinds[] = {EKind::Number, EKind::Text, EKind::Combo, EKind::Check};
    for (; m_iKind < int(std::size(kinds)); ++m_iKind, m_iGesture = 0) {
        const EKind kind = kinds[m_iKind];
        if (m_iGesture == 0 && !FindTarget(kind))
            continue;
        const QPoint cell = m_Target;
        if (m_iGesture == 0)
            m_Kinds.append(QStringLiteral("%1 %2,%3 \"%4\"")
                               .arg(QString::fromLatin1(KindName(kind)))
                               .arg(cell.x())
                               .arg(cell.y())
                               .arg(CellText(m_Grid, cell.x(), cell.y())));
        for (; m_iGesture < 2 * kGestureCount; ++m_iGesture) {
            const SGesture& g = kGestures[m_iGesture / 2];
            const bool opened = m_iGesture % 2 == 1;
            // Back on the cell: the editor of the step before closed first, as Esc closes it.
            if (m_Grid->EditMode() && !Play({"Esc", EAct::Key, Qt::Key_Escape}, "table: closing"))
                return;
            m_Target = cell;
            if (!Play({"a click on the cell", EAct::ClickTarget}, "table: the cell"))
                return;
            if (opened) {
                const SGesture open = kind == EKind::Combo ? SGesture{"F4", EAct::Key, Qt::Key_F4}
                                      : kind == EKind::Check ? SGesture{"F2", EAct::Key, Qt::Key_F2}
                                                             : SGesture{"a printable character", EAct::Char};
                if (!Play(open, "table: opening"))
                    return;
            }
            // A gesture that closed the window was played (Esc on a cell not being edited
            // closes a wizard): the table goes on with the next when it is opened again.
            if (!Play(g, "table")) {
                ++m_iGesture;
                return;
            }
        }
    }
    m_bTableDone = true;
}

// The first cell of the kind that a click makes the active one (a sheet may refuse cells
// outside its rows of data); false when none of the first few does.
bool CStorm::FindTarget(EKind kind)
{
    int tried = 0;
    for (const SCell& c : m_Cells) {
        if (c.kind != kind)
            continue;
        if (++tried > 300 || !Alive())
            return false;
        if (m_Grid->EditMode() && !Play({"Esc", EAct::Key, Qt::Key_Escape}, "table: closing"))
            return false;
        m_Target = c.at;
        if (!Play({"a click on the cell", EAct::ClickTarget}, "table: finding the cell"))
            return false;
        if (m_Grid->ActiveCol() == c.at.x() && m_Grid->ActiveRow() == c.at.y())
            return true;
    }
    return false;
}

void CStorm::Random()
{
    std::uniform_int_distribution<int> pick(0, kGestureCount - 1);
    for (; m_iRandomDone < m_iRandom; ++m_iRandomDone) {
        // Rows come and go (a list grid's new row, a rebuilt sheet): the cells clicked follow.
        if (m_iRandomDone % 100 == 99)
            Classify();
        if (!Play(kGestures[pick(m_Rng)], "random"))
            return;
    }
}

bool CStorm::Play(const SGesture& g, const char* phase)
{
    if (!Alive())
        return false;
    char what[200];
    std::snprintf(what, sizeof what, "%s event %d (%s): %s", phase, m_iEvents, g.name, qPrintable(Trace()));
    if (m_pDog)
        m_pDog->Enter(what);
    const auto start = Clock::now();
    Act(g);
    Pump();
    const auto took = Clock::now() - start;
    if (m_pDog)
        m_pDog->Leave();
    ++m_iEvents;
    EXPECT_LT(took, std::chrono::seconds(1)) << what;
    if (qEnvironmentVariableIsSet("TARVELLO_STORM_LOG")) {
        QWidget* focus = QApplication::focusWidget();
        std::fprintf(stderr, "%s | focus %s%s | cell %d,%d | editor %s\n", what, focus ? focus->metaObject()->className() : "-",
                     focus && !focus->isVisible() ? " (hidden)" : QApplication::activePopupWidget() ? " (pop-up open)" : "",
                    m_Grid ? m_Grid->ActiveCol() : 0, m_Grid ? m_Grid->ActiveRow() : 0,
                    m_Grid && m_Grid->Editor() ? qPrintable(m_Grid->Editor()->text()) : "-");
    }
    return Alive();
}

// Where a keyboard's key goes: the open pop-up (a cell's list), else the focus widget. When the
// focus left the grid (a click outside took it), the user clicks back into the grid first.
QWidget* CStorm::KeyTarget()
{
    if (QApplication::activePopupWidget())
        return Keyboard();
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == m_Grid || m_Grid->isAncestorOf(focus)))
        return focus;
    ClickAt(QPoint(std::max(1, m_Grid->ActiveCol()), std::max(1, m_Grid->ActiveRow())));
    focus = QApplication::focusWidget();
    return focus ? focus : m_Grid.data();
}

// The widget a keyboard's key reaches now: the open pop-up's focus, else the focus widget.
QWidget* CStorm::Keyboard() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// A key pressed (its modifiers first, as QTest presses them) and released, each to the widget
// that has the keyboard then: a press that closes an editor sends the release elsewhere.
void CStorm::SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* to = KeyTarget();
    if (!to)
        return;
    QTest::sendKeyEvent(QTest::Press, to, Qt::Key(key), text, modifiers);
    Pump();
    if (QWidget* now = Keyboard())
        QTest::sendKeyEvent(QTest::Release, now, Qt::Key(key), text, modifiers);
}

void CStorm::Act(const SGesture& g)
{
    std::uniform_int_distribution<int> charPick(0, int(kPrintable.size()) - 1);
    switch (g.act) {
    case EAct::Key:
        // A modifier alone is pressed without itself among the modifiers, as the desktop sends it.
        SendKey(g.key, g.key == Qt::Key_Control || g.key == Qt::Key_Shift ? Qt::NoModifier : g.modifiers);
        break;
    case EAct::Char: {
        const QChar c = kPrintable.at(charPick(m_Rng));
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        SendKey(c == u' ' ? int(Qt::Key_Space) : key, Qt::NoModifier, QString(c));
        break;
    }
    case EAct::Capital:
        // Shift held: its press goes first, the letter comes with the modifier.
        SendKey(Qt::Key_K, Qt::ShiftModifier, QStringLiteral("K"));
        break;
    case EAct::Overtype:
        // A filled value typed over: digits, as a new flow is typed over the old one.
        for (const QChar c : QStringLiteral("42"))
            if (Alive())
                SendKey(c.unicode(), Qt::NoModifier, QString(c));
        break;
    case EAct::ClickTarget:
        CellRect(m_Grid, m_Target.x(), m_Target.y());
        ClickAt(m_Target);
        break;
    case EAct::Wheel:
        Wheel(g.key);
        break;
    case EAct::ClickCell:
        ClickOtherCell();
        break;
    case EAct::ClickOutside:
        ClickOutside();
        break;
    }
}

void CStorm::ClickAt(QPoint cell)
{
    QRect r;
    if (Alive() && Shown(cell, &r))
        QTest::mouseClick(m_Grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

void CStorm::ClickOtherCell()
{
    std::uniform_int_distribution<size_t> pick(0, m_All.empty() ? 0 : m_All.size() - 1);
    QRect r;
    for (int tries = 0; tries < 20 && !m_All.empty(); ++tries) {
        const QPoint cell = m_All[pick(m_Rng)];
        if (Shown(cell, &r)) {
            QTest::mouseClick(m_Grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            return;
        }
    }
}

// A click on a label of the grid's window outside every grid (or the status bar): nothing a
// click there starts, the grid loses nothing but what a click outside it takes.
void CStorm::ClickOutside()
{
    QWidget* window = m_Grid->window();
    for (QLabel* label : Visible<QLabel>(window)) {
        bool inGrid = false;
        for (QWidget* p = label; p && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<TSpread*>(p) != nullptr;
        if (!inGrid && label->width() > 4 && label->height() > 4 && !label->text().isEmpty()) {
            QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
            return;
        }
    }
    if (auto* frame = qobject_cast<QMainWindow*>(window); frame && frame->statusBar()->isVisible())
        QTest::mouseClick(frame->statusBar(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// One notch at the active cell (the open editor's place), sent to the widget under the pointer:
// a synthesized wheel event is not handed on to parents.
void CStorm::Wheel(int notches)
{
    QRect r;
    QPoint at = m_Grid->viewport()->rect().center();
    if (Shown(QPoint(m_Grid->ActiveCol(), m_Grid->ActiveRow()), &r))
        at = r.center();
    QWidget* under = m_Grid->viewport()->childAt(at);
    QWidget* to = under ? under : m_Grid->viewport();
    const QPointF local = to->mapFrom(m_Grid->viewport(), at);
    QWheelEvent wheel(local, to->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &wheel);
}

QString CStorm::Coverage() const
{
    return QStringLiteral("storm: %1: %2 events (%3 random), cells: %4; windows closed: %5; seed %6")
        .arg(m_Sheet)
        .arg(m_iEvents)
        .arg(m_iRandomDone)
        .arg(m_Kinds.isEmpty() ? QStringLiteral("none editable") : m_Kinds.join(QStringLiteral("; ")))
        .arg(ModalsSeen().isEmpty() ? QStringLiteral("none") : ModalsSeen().join(QStringLiteral(", ")))
        .arg(m_Seed);
}

quint32 StormSeed()
{
    static const quint32 seed = [] {
        const QString asked = qEnvironmentVariable("TARVELLO_STORM_SEED");
        if (asked == QLatin1String("random"))
            return quint32(std::random_device{}());
        bool ok = false;
        const quint32 s = asked.toUInt(&ok);
        return ok ? s : quint32(2026);
    }();
    return seed;
}

// What a project keeps of the sheets the storm went over: each table's count, and every circuit
// and hub below the network and the hubs with its name, description and flow.
void SummariseModules(CTable* table, int depth, QStringList& out)
{
    for (IDPTR id = table->GetFirst(); id.MP; id = table->GetNext())
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(id.MP)) {
            out.append(QString(depth * 2, u' ') + hm->GetHMName() + u'|' + hm->GetDescription() + u'|'
                       + QString::number(hm->GetQ() * 3600000.0, 'g', 9));
            SummariseModules(hm, depth + 1, out);
        }
}

QStringList ProjectSummary(CKelDatastruct* project)
{
    QStringList out;
    for (const char* id : {"PIPING_TAB", "SELHUB_TAB", "REGVALV_TAB", "DPCONTR_TAB", "CTRLVALVE_TAB", "SHUTOFF_TAB",
                           "RADSET_TAB", "AIRVENTSEP_TAB", "PRESSMAINT_TAB", "DPCBCVALVE_TAB"}) {
        CTable* table = project->GetTable(QLatin1String(id));
        if (!table)
            continue;
        out.append(QStringLiteral("%1: %2").arg(QLatin1String(id)).arg(table->GetItemCount()));
        if (qstrcmp(id, "PIPING_TAB") == 0 || qstrcmp(id, "SELHUB_TAB") == 0)
            SummariseModules(table, 1, out);
    }
    return out;
}

} // namespace

// The storm's fixture: a sheet stormed, and the project saved and reopened.
class StormTest : public RoadTest {
protected:
    // The storm's seed and number of random events a sheet (the run's, unless a test sets them).
    quint32 m_Seed = StormSeed();
    int m_iEvents = EnvNumber("TARVELLO_STORM_EVENTS", 1000);

    // Storms the sheet that visit opens: visit opens it as a user does and hands its grid to the
    // body (within the modal window that holds it, if any); it is opened again while the storm
    // is not done, when an event closed its window.
    void Storm(const QString& sheet, const std::function<void(const std::function<void(TSpread*)>&)>& visit)
    {
        CStorm storm(sheet, m_Seed, m_iEvents);
        SCOPED_TRACE(storm.Trace().toStdString());
        // Esc on a cell not being edited closes a wizard as its Cancel does: a thousand events
        // close it some thirty times.
        for (int opened = 0; opened < 100 && !storm.Finished() && !HasFatalFailure(); ++opened) {
            bool shown = false;
            visit([&](TSpread* grid) {
                shown = grid != nullptr;
                if (!grid)
                    return;
                CModalCloser closer;
                storm.SetGuards(&closer, &m_Dog);
                storm.Run(grid);
                std::printf("%s\n", qPrintable(storm.Coverage()));
                storm.SetGuards(nullptr, nullptr);
            });
            Settle();
            if (!shown) {
                ADD_FAILURE() << "the sheet was not shown";
                return;
            }
        }
        EXPECT_TRUE(storm.Finished()) << qPrintable(storm.Coverage());
    }

    // The project saved as a user saves it, the program started again, the project reopened
    // through the recent files: what it keeps is what was saved.
    void SaveAndReopen(const QString& name)
    {
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            Settle();
        }
        const QStringList before = ProjectSummary(Project());
        ASSERT_TRUE(SaveAsAndReopen(name));
        EXPECT_EQ(ProjectSummary(Project()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    }

    CWatchdog m_Dog;
};

namespace {

// The visible tabs of the grid's tab strip; one empty name when it shows none.
QStringList SheetTabs(TSpread* grid)
{
    QStringList tabs;
    if (QTabBar* bar = grid ? grid->TabStrip() : nullptr; bar && bar->isVisible())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                tabs.append(Plain(bar->tabText(i)));
    if (tabs.isEmpty())
        tabs.append(QString());
    return tabs;
}

} // namespace

class StormNetwork : public StormTest {
protected:
    // The tab of the view's sheet clicked, and the sheet stormed.
    void StormTab(const QString& module, const QString& tab);
};

TEST_F(StormNetwork, EveryNetworkSheetTakesTheStormAndTheProjectLoadsBack)
{
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    // An injection circuit besides the direct ones, for the sheet of injection circuits.
    EXPECT_TRUE(AddInjectionCircuit(module));
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    Settle();
    TSpread* grid = ViewGridShowing(module);
    ASSERT_NE(grid, nullptr) << DescribeViewGrids().toStdString();
    const QStringList stormed = SheetTabs(grid);
    for (const QString& tab : stormed)
        StormTab(module, tab);
    EXPECT_TRUE(stormed.contains(QStringLiteral("Inj. circ."))) << stormed.join(u',').toStdString();
    SaveAndReopen(QStringLiteral("Storm network.wbl"));
}

void StormNetwork::StormTab(const QString& module, const QString& tab)
{
        Storm(module + QStringLiteral(" › ") + tab, [&](const std::function<void(TSpread*)>& body) {
            // The storm may rename the module: the sheet is the view's largest grid.
            if (!tab.isEmpty())
                ClickTab(Frame(), tab);
            Settle();
            const std::vector<TSpread*> grids = ViewGrids();
            body(grids.empty() ? nullptr : grids.front());
        });
}

// The measurements' sheet shows for a network that is not calculated: a module created by hand,
// without the circuit calculation switched on.
class StormMeasurements : public StormTest {};

TEST_F(StormMeasurements, TheSheetOfAModuleOutsideTheCalculationTakesTheStorm)
{
    QTreeWidget* tree = ProjectTree();
    QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    ASSERT_NE(network, nullptr);
    // Its default button (Insert) takes the module under the name it proposes; the window then
    // comes back for the next module, and is closed.
    std::unique_ptr<CModalStep> close;
    auto create = OnNextModal([&](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_Return);
        Settle();
        if (dialog->isVisible())
            ADD_FAILURE() << "Insert left the window\n" << Describe(dialog).toStdString();
        close = OnNextModal([](QWidget* again) { ClickButton(again, QStringLiteral("Close")); });
    });
    ASSERT_TRUE(ChooseInTreeMenu(tree, network, {QStringLiteral("Create module")}));
    ASSERT_TRUE(create->Done());
    ASSERT_TRUE(close && close->Done());
    Settle();
    tree = ProjectTree();
    network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    ASSERT_TRUE(network && network->childCount() == 1) << "no module was created";
    network->setExpanded(true);
    const QString module = Plain(network->child(0)->text(0));
    ClickTreeItem(tree, network->child(0));
    Settle();
    const std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty()) << DescribeViewGrids().toStdString();
    const QStringList tabs = SheetTabs(grids.front());
    EXPECT_TRUE(tabs.contains(QStringLiteral("Measurements"))) << tabs.join(u',').toStdString();
    for (const QString& tab : tabs)
        Storm(module + QStringLiteral(" › ") + tab, [&](const std::function<void(TSpread*)>& body) {
            if (!tab.isEmpty())
                ClickTab(Frame(), tab);
            Settle();
            const std::vector<TSpread*> shown = ViewGrids();
            body(shown.empty() ? nullptr : shown.front());
        });
    SaveAndReopen(QStringLiteral("Storm measurements.wbl"));
}

class StormWizard : public StormTest {};

TEST_F(StormWizard, TheCircuitWizardsSheetsTakeTheStorm)
{
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Hydronic circuit calculation")));
    Settle();
    for (const QString& scheme : {QStringLiteral("Direct circuit"), QStringLiteral("Injection, three-way mixing")}) {
        // The scheme sheet, then the circuit sheet of the scheme.
        for (const bool circuit : {false, true}) {
            const QString sheet = QStringLiteral("circuit wizard › ") + scheme + (circuit ? QStringLiteral(" › circuit") : QStringLiteral(" › schemes"));
            Storm(sheet, [&](const std::function<void(TSpread*)>& body) {
                QTreeWidget* tree = ProjectTree();
                QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
                ASSERT_NE(network, nullptr);
                InWizard([&] { ChooseInTreeMenu(tree, network, {QStringLiteral("Add Circuit")}); },
                         [&](QWidget* wizard) {
                             QPointer<QWidget> w(wizard);
                             if (circuit && !ChooseScheme(wizard, scheme))
                                 return;
                             const std::vector<TSpread*> grids = Grids(wizard);
                             body(grids.empty() ? nullptr : grids.front());
                             if (w && w->isVisible())
                                 if (QAbstractButton* cancel = FindButton(w, QStringLiteral("Cancel")))
                                     Click(cancel);
                         });
            });
        }
    }
    SaveAndReopen(QStringLiteral("Storm wizard.wbl"));
}

// The hub and station sheets of a new hub stormed, the project saved and loaded back.
class StormHub : public StormTest {
protected:
    void StormHubSheets();
};

void StormHub::StormHubSheets()
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Sorvane")));
    QWidget* pane = Frame()->GetLeftPane();
    ClickButton(pane, QStringLiteral("New"));
    Settle();
    // The sheets take input once the hub has its application: chosen in its list by the keys.
    auto* application = qobject_cast<QComboBox*>(LabelledField(pane, QStringLiteral("Application")));
    ASSERT_NE(application, nullptr) << Describe(pane).toStdString();
    Click(application);
    ASSERT_TRUE(WaitFor([&] { return application->view()->isVisible(); }, 10000));
    while (application->view()->currentIndex().data().toString() != QStringLiteral("Heating")
           && application->view()->currentIndex().row() < application->count() - 1)
        QTest::keyClick(application->view(), Qt::Key_Down);
    QTest::keyClick(application->view(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(application->currentText(), QStringLiteral("Heating"));
    const int count = int(ViewGrids().size());
    ASSERT_GT(count, 0) << Describe(pane).toStdString();
    for (int i = 0; i < count; ++i)
        Storm(QStringLiteral("hub › grid %1").arg(i + 1), [&](const std::function<void(TSpread*)>& body) {
            const std::vector<TSpread*> grids = ViewGrids();
            body(i < int(grids.size()) ? grids[i] : nullptr);
        });
    SaveAndReopen(QStringLiteral("Storm hub.wbl"));
}

TEST_F(StormHub, TheHubAndStationSheetsTakeTheStormAndTheProjectLoadsBack) { StormHubSheets(); }

// Seeds whose storms once ended in a memory fault of the station sheet (a list's value applied to
// another column's cell), kept as fixed cases.
class StormHubSeeds : public StormHub, public ::testing::WithParamInterface<quint32> {};

TEST_P(StormHubSeeds, TheStationSheetTakesTheStormOfASeedThatOnceBrokeIt)
{
    m_Seed = GetParam();
    m_iEvents = 3000;
    StormHubSheets();
}

INSTANTIATE_TEST_SUITE_P(Faults, StormHubSeeds, ::testing::Values(7u, 17u));

class StormBatch : public StormTest {};

TEST_F(StormBatch, EveryKindsBatchGridTakesTheStorm)
{
    // The kinds the batch selection offers, each grid given three design points first (pasted
    // as a spreadsheet copies them) so that the storm meets filled values and their lists.
    for (const char* kind : road::kBatchKinds) {
        SCOPED_TRACE(kind);
        TSpread* shown = road::ShowBatchGrid(QString::fromUtf8(kind));
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(road::PasteBatchPoints(shown, QStringLiteral("V1\t\t300\r\nV2\t\t450\r\nV3\t\t800\r\n")));
        Storm(QStringLiteral("batch › ") + QString::fromUtf8(kind), [&](const std::function<void(TSpread*)>& body) {
            const std::vector<TSpread*> grids = Grids(Frame()->GetToolsPane());
            body(grids.empty() ? nullptr : grids.front());
        });
    }
    SaveAndReopen(QStringLiteral("Storm batch.wbl"));
}

class StormPressureMaintenance : public StormTest {
protected:
    // The system-volume window (or the additional piping's inside it) with the steps acting in
    // it, then cancelled, a question answered Yes.
    static void InSystemVolume(bool piping, const std::function<void(QWidget*)>& steps)
    {
        road::InPressureSystemVolume(piping, steps, [](QWidget* dialog) {
            CModalCloser answer(QStringLiteral("Yes"));
            if (QAbstractButton* b = FindButton(dialog, QStringLiteral("Cancel")))
                Click(b);
            Settle();
        });
    }
};

TEST_F(StormPressureMaintenance, TheSystemVolumeAndPipingGridsTakeTheStorm)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Pressure maintenance")));
    Settle();
    const struct {
        const char* name;
        bool piping;
        int grid;
    } sheets[] = {{"system volume › first grid", false, 0}, {"system volume › second grid", false, 1}, {"additional piping", true, 0}};
    for (const auto& sheet : sheets)
        Storm(QStringLiteral("pressure maintenance › ") + QString::fromUtf8(sheet.name), [&](const std::function<void(TSpread*)>& body) {
            InSystemVolume(sheet.piping, [&](QWidget* dialog) {
                std::vector<TSpread*> grids = Visible<TSpread>(dialog);
                // In their order on screen, top first.
                std::sort(grids.begin(), grids.end(), [](TSpread* a, TSpread* b) {
                    return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
                });
                TSpread* grid = sheet.grid < int(grids.size()) ? grids[sheet.grid] : nullptr;
                road::AddListGridRows(grid, 2);
                body(grid);
            });
        });
    SaveAndReopen(QStringLiteral("Storm pressure maintenance.wbl"));
}
