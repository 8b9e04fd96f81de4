#pragma once
// Helpers of the tests of Morvady's windows: an application object updating "Tarvello" of the
// market "ALPHA" over the updater tests' own registry, controls found by their ids, and the
// answer given to a modal window once it is up.

#include "updater/updater_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

class DialogsTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        m_App.m_strMarketKey = QStringLiteral("ALPHA");
        m_App.m_strAppName = QStringLiteral("Tarvello");
        g_strApplicationKey = m_App.GetApplicationKey();
    }
    void TearDown() override
    {
        g_strApplicationKey.clear();
        UpdaterTest::TearDown();
    }
    // Replaces the registry with the INI text.
    void Registry(const QByteArray& ini) { Write(QStringLiteral("registry.ini"), ini); }

    CKelUpdateApp m_App;
};

// The control of a window by its id.
template <class T = QWidget>
T* Control(const QWidget* window, int id)
{
    return window->findChild<T*>(QString::number(id));
}

// Once a modal window is up (within 5 s), act on it; the caller then runs the modal loop.
inline void WhenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (modal)
            act(modal);
    });
    timer->start(5);
}

// Enter or Escape as the user presses it on the window's focus.
inline void PressKey(QWidget* window, int key)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
