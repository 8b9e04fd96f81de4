#pragma once
// A device that talks unasked on a pseudo-terminal, as a GPS receiver or a board printing its log
// does: position sentences every few milliseconds until it is stopped or its time is up, whatever
// is sent to it. Its printable bytes never make a frame of the newer instrument (every length they
// give is above 4096), so a reader on the line only ever sees noise.

#include "helpers/pseudoterminal.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

class CTalkingLine {
public:
    // Talks for at most talkMs from now.
    explicit CTalkingLine(int talkMs)
        : m_Thread([this, talkMs] { Talk(talkMs); })
    {
    }
    ~CTalkingLine()
    {
        m_bStop = true;
        m_Thread.join();
    }
    CTalkingLine(const CTalkingLine&) = delete;
    CTalkingLine& operator=(const CTalkingLine&) = delete;

    const QString& Path() const { return m_Pty.SlavePath(); }
    bool IsValid() const { return m_Pty.IsValid(); }
    // True once the line has stopped talking by itself (its time was up).
    bool TalkedOut() const { return m_bTalkedOut; }

private:
    void Talk(int talkMs)
    {
        const QByteArray sentence("$GPGGA,223512.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
        const QDeadlineTimer deadline(talkMs);
        char drain[256];
        while (!m_bStop && !deadline.hasExpired()) {
            // A full line drops the sentence, as a device talking to nobody does.
            [[maybe_unused]] const ssize_t w = ::write(m_Pty.Master(), sentence.constData(), size_t(sentence.size()));
            // What the program sends is read and ignored, so that its writes never block.
            while (::read(m_Pty.Master(), drain, sizeof drain) > 0) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        m_bTalkedOut = !m_bStop;
    }

    CPseudoTerminal m_Pty;
    std::atomic<bool> m_bStop {false};
    std::atomic<bool> m_bTalkedOut {false};
    std::thread m_Thread;
};
