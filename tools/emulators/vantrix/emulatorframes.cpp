/*
 * Builds and cuts frames made of a command byte, a big-endian payload length, the payload, a pad
 * count, the pad bytes and a big-endian 16-bit sum. Feed only collects bytes, so after each call
 * Next should be repeated until it returns false, as several frames may have arrived together.
 */
#include "emulatorframes.h"

namespace emulator {

QByteArray BuildFrame(int command, const QByteArray& payload, int pad, bool bBadSum)
{
    const int n = int(payload.size());
    // A negative pad adds one byte only where the frame would fill a multiple of 64: 58 payload
    // bytes make 64, sent as 65.
    if (pad < 0)
        pad = (n + 6) % 64 == 0 ? 1 : 0;
    unsigned sum = unsigned(command & 0xFF) + unsigned(n) + unsigned(pad);
    for (char c : payload)
        sum += static_cast<unsigned char>(c);
    if (bBadSum)
        sum += 1;
    QByteArray out;
    out.append(char(command)).append(char(n >> 8)).append(char(n & 0xFF)).append(payload);
    out.append(char(pad)).append(QByteArray(pad, '\0'));
    out.append(char((sum >> 8) & 0xFF)).append(char(sum & 0xFF));
    return out;
}

void CFrameReader::Feed(const char* p, qsizetype n)
{
    m_Buffer.append(p, n);
}

bool CFrameReader::Next(SFrame& frame)
{
    for (;;) {
        const auto at = [this](qsizetype i) { return static_cast<unsigned char>(m_Buffer.at(i)); };
        if (m_Buffer.size() < 3)
            return false;
        const int n = at(1) << 8 | at(2);
        if (n > 4096) {
            m_Buffer.remove(0, 3);
            continue;
        }
        // The pad count sits behind the payload, so the total length is unknown until that byte
        // has arrived.
        if (m_Buffer.size() < 4 + n)
            return false;
        const int pad = at(3 + n);
        const qsizetype total = 6 + n + pad;
        if (m_Buffer.size() < total)
            return false;
        unsigned sum = unsigned(at(0)) + unsigned(n) + unsigned(pad);
        for (int i = 0; i < n; ++i)
            sum += at(3 + i);
        const unsigned got = unsigned(at(total - 2)) << 8 | at(total - 1);
        const SFrame f {at(0), m_Buffer.mid(3, n)};
        m_Buffer.remove(0, total);
        if ((sum & 0xFFFF) == got) {
            frame = f;
            return true;
        }
    }
}

} // namespace emulator
