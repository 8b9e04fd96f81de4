// The road's hands in a program that runs as a process of its own (the program an update
// starts): Qt loads this as a generic plugin (QT_PLUGIN_PATH naming its folder,
// QT_QPA_GENERIC_PLUGINS=roadagent) into the unchanged program, where it does what a user at the
// screen does and writes down what the user sees:
//
//   TARVELLO_ROAD_AGENT_RECORD  the file it appends its lines to:
//                                 "program <path>" and "pid <process id>" at the start,
//                                 "window <title>" and then "text <line>" for each line the
//                                 window shows, as each window opens,
//                                 "clicked <button>", "missing <button>", and "closed" at the end
//   TARVELLO_ROAD_AGENT_CLICKS  the buttons of the main window to click once its start is done,
//                               by their text, separated by '|'
//
// Every dialog is closed with Escape once read, as a user who has read it does; after the last
// click the main window is closed as its close button does. Only the program named
// TARVELLO_ROAD_AGENT_PROGRAM (its file name) is driven.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

QString Plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    text.replace(u'\n', u' ');
    return text.simplified();
}

class CRoadAgent : public QObject {
public:
    CRoadAgent()
        : m_Record(qEnvironmentVariable("TARVELLO_ROAD_AGENT_RECORD"))
        , m_Clicks(qEnvironmentVariable("TARVELLO_ROAD_AGENT_CLICKS").split(u'|', Qt::SkipEmptyParts))
    {
        Write({QStringLiteral("program ") + QCoreApplication::applicationFilePath(),
               QStringLiteral("pid %1").arg(QCoreApplication::applicationPid())});
        qApp->installEventFilter(this);
        // The main window's buttons are looked at while the program waits for its user.
        m_Poll.setInterval(50);
        connect(&m_Poll, &QTimer::timeout, this, &CRoadAgent::ClickWhenIdle);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow()
            || (window->windowType() & Qt::Popup) == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            m_Main = main;
            m_Poll.start();
        }
        // Read once it is laid out and filled, from the event loop it runs in.
        QPointer<QWidget> target(window);
        QMetaObject::invokeMethod(this, [this, target] { if (target) Read(target); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Write(const QStringList& lines) const
    {
        QFile file(m_Record);
        if (!m_Record.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write((lines.join(u'\n') + u'\n').toUtf8());
    }

    void Read(QWidget* window)
    {
        QStringList lines{QStringLiteral("window ") + window->windowTitle()};
        auto add = [&lines](const QString& text) {
            for (const QString& line : text.split(u'\n'))
                lines << QStringLiteral("text ") + line;
        };
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // A dialog over the window is read as a window of its own.
            if (w->window() != window || !w->isVisibleTo(window))
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                add(label->text());
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
                add(plain->toPlainText());
            else if (auto* rich = qobject_cast<QTextEdit*>(w))
                add(rich->toPlainText());
        }
        Write(lines);
        if (qobject_cast<QDialog*>(window))
            QTest::keyClick(window, Qt::Key_Escape);
    }

    QAbstractButton* Button(const QString& text) const
    {
        for (QAbstractButton* b : m_Main->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && Plain(b->text()) == text)
                return b;
        return nullptr;
    }

    // Once the start is through (the main window shown and active, no dialog open), the next
    // button; the main window closed after the last.
    void ClickWhenIdle()
    {
        if (!m_Main || !m_Main->isVisible() || QApplication::activeModalWidget() || m_bBusy)
            return;
        if (m_Clicks.isEmpty()) {
            m_Poll.stop();
            m_Main->close();
            Write({QStringLiteral("closed")});
            return;
        }
        const QString wanted = m_Clicks.takeFirst();
        QAbstractButton* button = Button(wanted);
        if (!button) {
            Write({QStringLiteral("missing ") + wanted});
            return;
        }
        m_bBusy = true;
        Write({QStringLiteral("clicked ") + wanted});
        QTest::mouseClick(button, Qt::LeftButton);
        m_bBusy = false;
    }

    QString m_Record;
    QStringList m_Clicks;
    QPointer<QMainWindow> m_Main;
    QTimer m_Poll;
    bool m_bBusy = false;
};

} // namespace

class CRoadAgentPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "roadagent.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        const QString program = qEnvironmentVariable("TARVELLO_ROAD_AGENT_PROGRAM");
        if (key != QLatin1String("roadagent") || QFileInfo(QCoreApplication::applicationFilePath()).fileName() != program)
            return nullptr;
        return new CRoadAgent;
    }
};

#include "roadagent.moc"
