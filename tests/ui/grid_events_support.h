#pragma once
// A window that listens to grid events: it keeps every event block it receives, and the bytes
// the block held on arrival, for the test to read in its own time.

#include "ui/messagemanager.h"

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
