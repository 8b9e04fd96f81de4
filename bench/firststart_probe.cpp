// The program exactly as its own main() starts it (linked with it), with a watch that starts with
// the application object: from the main window's first paint on, a timer of no interval runs once
// every turn of the event loop, and each gap between two of its runs is a stretch in which the
// window could not answer. A hand stands in for the user: each dialog that waits for an answer
// (the release notes, then the tip of the day) is read for a while and closed with Esc. Once
// both were closed and the left pane is fitted, the watch waits a while longer and closes the
// window.
//
// On the standard output: "dialog <name>" for each dialog closed, "block <ms> <cpu ms> <what>" for
// each gap over 4 ms, and at the end "longest <ms> <what>" and "longest_cpu <ms> <what>" ("what"
// says which dialog opened or closed in the gap, or what was open; the CPU time is the window's
// thread's own in the gap, which work elsewhere on the machine does not lengthen).
// firststart_bench starts it once per start.

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "platform/ui/firstpaint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

// The calling thread's CPU time, milliseconds.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int kReadingMs = 400;   // a user reads a dialog before closing it
constexpr int kSettleMs = 1500;   // what a start defers runs in this time after the last dialog
constexpr int kGiveUpMs = 60000;  // a start that never gets there ends all the same
constexpr double kReportedMs = 4; // gaps below are the loop's ordinary turns

QString NameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("the window");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

class CBlockWatch : public QObject {
public:
    CBlockWatch()
    {
        m_Tick.setInterval(0);
        connect(&m_Tick, &QTimer::timeout, this, &CBlockWatch::OnTick);
        qApp->installEventFilter(this);
    }

    // Seen before the window's own filters: the watch starts before any job that waits for the
    // first paint runs (they are queued behind it).
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && QORApp && watched == QORApp->GetMainWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { Start(); });
        }
        return false;
    }

private:
    void Start()
    {
        m_Last = Clock::now();
        m_LastCpu = ThreadCpuMs();
        m_Tick.start();
        QTimer::singleShot(kGiveUpMs, this, [this] { Finish(QStringLiteral("not settled")); });
    }

    void OnTick()
    {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - m_Last).count();
        const double cpu = ThreadCpuMs() - m_LastCpu;
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog closed and the next one opened in the same stretch may take the same address.
        const bool changed = modal != m_Modal || (modal && NameOf(modal) != m_ModalName);
        QString what;
        if (!changed)
            what = QStringLiteral("in ") + NameOf(modal);
        else if (m_Modal && modal)
            what = QStringLiteral("closing ") + m_ModalName + QStringLiteral(", opening ") + NameOf(modal);
        else
            what = modal ? QStringLiteral("opening ") + NameOf(modal) : QStringLiteral("closing ") + m_ModalName;
        if (ms > kReportedMs)
            std::printf("block %.2f %.2f %s\n", ms, cpu, qPrintable(what));
        if (ms > m_Longest) {
            m_Longest = ms;
            m_LongestWhat = what;
        }
        if (cpu > m_LongestCpu) {
            m_LongestCpu = cpu;
            m_LongestCpuWhat = what;
        }
        if (changed)
            OnModalChanged(modal);
        const CMainFrame* frame = GetMainFrame();
        if (!modal && m_Closed >= 2 && frame && !frame->IsLeftPaneFitPending() && !m_Settling) {
            m_Settling = true;
            QTimer::singleShot(kSettleMs, this, [this] { Finish(QString()); });
        }
        m_Last = Clock::now();
        m_LastCpu = ThreadCpuMs();
    }

    void OnModalChanged(QWidget* modal)
    {
        m_Modal = modal;
        m_ModalName = NameOf(modal);
        if (!modal)
            return;
        QTimer::singleShot(kReadingMs, modal, [this, dialog = QPointer<QWidget>(modal)] {
            if (!dialog || QApplication::activeModalWidget() != dialog)
                return;
            std::printf("dialog %s\n", qPrintable(NameOf(dialog)));
            ++m_Closed;
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.data();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            if (dialog)
                QApplication::sendEvent(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), &release);
        });
    }

    void Finish(const QString& failure)
    {
        if (m_Finished)
            return;
        m_Finished = true;
        m_Tick.stop();
        if (!failure.isEmpty())
            std::printf("failed %s\n", qPrintable(failure));
        std::printf("longest %.2f %s\n", m_Longest, qPrintable(m_LongestWhat));
        std::printf("longest_cpu %.2f %s\n", m_LongestCpu, qPrintable(m_LongestCpuWhat));
        std::fflush(stdout);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (QORApp && QORApp->GetMainWindow())
            QORApp->GetMainWindow()->close();
    }

    QTimer m_Tick;
    Clock::time_point m_Last;
    const QWidget* m_Modal = nullptr; // compared only: the dialog may be gone

    QString m_ModalName;
    double m_LastCpu = 0;
    double m_Longest = 0, m_LongestCpu = 0;
    QString m_LongestWhat, m_LongestCpuWhat;
    int m_Closed = 0;
    bool m_Settling = false;
    bool m_Finished = false;
};

void StartBlockWatch()
{
    new CBlockWatch; // goes with the process
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartBlockWatch)
