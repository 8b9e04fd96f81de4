// The yardstick of the start-up benchmark: a bare Qt program that shows an empty main window,
// says "shown" on its output once the window is painted, and ends, as Tarvello does with
// "--exit-when-shown".

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {
// Ends the window after its first paint, once the paint is through.
class CCloseWhenPainted : public QObject {
public:
    explicit CCloseWhenPainted(QWidget* window) : QObject(window), m_pWindow(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_pWindow && e->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            QTimer::singleShot(0, m_pWindow, [w = m_pWindow] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                w->close();
            });
        }
        return false;
    }

private:
    QWidget* m_pWindow;
    bool m_bSeen = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    new CCloseWhenPainted(&window);
    window.show();
    return application.exec();
}
