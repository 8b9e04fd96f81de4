#pragma once
// The wait cursor for as long as the object lives (scoped, so every return restores it). In a
// process without a GUI application (the maintainers' reports, tests of console programs) it
// does nothing. Nests: each object restores only what it set. GUI thread only.

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class CWaitCursor {
public:
    CWaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_bSet = true;
        }
    }
    ~CWaitCursor()
    {
        if (m_bSet)
            QGuiApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bSet = false;
};
