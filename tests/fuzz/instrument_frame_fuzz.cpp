// The newer instrument's frame reader over any bytes, as a line brings them: frame after frame
// until the bytes run out. Every frame it gives has a payload of at most 4096 bytes and a true
// checksum, took at least the bytes its wire form holds, and reads back alike once built again.
#include "instruments/vantrix/link/instrumentframe.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Reads frames from the bytes; each read gets the bytes from at.
bool ReadFrom(const QByteArray& bytes, qsizetype& at, CInstrumentFrame& frame)
{
    return ReadInstrumentFrame(
        [&](quint8& b) {
            if (at >= bytes.size())
                return false;
            b = quint8(bytes[at++]);
            return true;
        },
        frame);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype start = at;
        CInstrumentFrame frame;
        if (!ReadFrom(bytes, at, frame))
            break;
        const quint16 sum = frame.Checksum();
        if (frame.Payload().size() > instrument::kMaxPayload || frame.ComputeChecksum() != sum || frame.PadCount() > 255 ||
            at - start < frame.Payload().size() + frame.PadCount() + 6 || at > bytes.size())
            std::abort();
        CInstrumentFrame built(frame.Command(), frame.Payload());
        const QByteArray wire = built.Serialise();
        qsizetype again = 0;
        CInstrumentFrame back;
        if (!ReadFrom(wire, again, back) || again != wire.size() || back.Command() != frame.Command() ||
            back.Payload() != frame.Payload())
            std::abort();
    }
    return 0;
}
