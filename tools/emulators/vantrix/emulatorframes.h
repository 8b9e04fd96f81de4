#pragma once
// The emulated instrument's own frame code, written apart from the program's link so that a
// mistake in one shows in the other: building frames as the instrument sends them and cutting
// the PC's bytes into frames (an impossible length drops its three bytes, a wrong checksum the
// frame; reading goes on with the next byte).

#include <QByteArray>
#include <QList>

namespace emulator {

struct SFrame {
    int iCommand = 0;
    QByteArray payload;
};

// The wire bytes of a frame with pad bytes; a wrong checksum when bBadSum.
QByteArray BuildFrame(int command, const QByteArray& payload, int pad = -1, bool bBadSum = false);

// Collects the PC's bytes and hands out whole, valid frames.
class CFrameReader {
public:
    void Feed(const char* p, qsizetype n);
    // The next complete frame; false when none is complete yet.
    bool Next(SFrame& frame);

private:
    QByteArray m_Buffer;
};

} // namespace emulator
