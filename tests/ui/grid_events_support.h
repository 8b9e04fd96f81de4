#pragma once
// A window that listens to grid events: it keeps every event block it receives, and the bytes
// the block held on arrival, for the test to read in its own time. For the program's own
// controls: application services that record the message boxes asked for and carry the
// project's instrument-names switch, and a parent that records the notifications it gets.

#include "core/appservices.h"
#include "platform/ui/winmessage.h"
#include "ui/messagemanager.h"

#include <QList>
#include <QWidget>

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QObject>

#include <vector>

class GridEventListener : public QObject {
public:
    std::vector<CMessageBlockHandle> Blocks;
    std::vector<QByteArray> Bytes;

    bool event(QEvent* e) override
    {
        if (CMessageBlockHandle block = CMessageManager::BlockOf(e)) {
            Blocks.push_back(block);
            Bytes.push_back(block->Bytes);
            return true;
        }
        return QObject::event(e);
    }
};

// Delivers every posted event.
inline void Deliver()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Installed while it lives: message boxes are not shown but recorded (text ids in order) and
// answered with the box's first button; the instrument-names switch is the test's.
class ControlServices : public CAppServices {
public:
    ControlServices() { SetAppServices(this); }
    ~ControlServices() override { SetAppServices(nullptr); }

    int MessageBoxById(int textId, int type, int) override
    {
        Asked.append(textId);
        return DefaultMessageBoxAnswer(type);
    }
    bool IsKordelNamesProject() const override { return KordelNames; }

    QList<int> Asked;
    bool KordelNames = false;
};

// A parent that records the header of every WM_NOTIFY its controls send it.
class NotifyParent : public QWidget {
public:
    QList<NMHDR> Headers;

    bool event(QEvent* e) override
    {
        if (const NMHDR* h = NotifyHeaderOf(e)) {
            Headers.append(*h);
            return true;
        }
        return QWidget::event(e);
    }
};
