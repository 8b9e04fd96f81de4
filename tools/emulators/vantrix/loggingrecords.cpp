/*
 * Writes and reads a logging field by field, in matching order on both sides, so a field changed
 * in one function must change in its counterpart. A logging holds channels, and a measured channel
 * holds a curve; each of these levels starts with a version byte that the reader checks. Counts
 * from the file are checked against limits before their elements are read. ChannelsOfMode supplies
 * the set of channels for a new logging.
 */
#include "loggingrecords.h"

namespace emu {
namespace {
constexpr int kNameCapacity = 40;
constexpr int kDescriptionCapacity = 10000;
// That is 4194304 samples, checked before the loop that reads them, so a damaged count cannot
// start a huge read.
constexpr quint32 kSampleLimit = 1u << 22;

void WriteCurve(CRecordWriter& out, const SCurve& c)
{
    out.U8(2);
    out.I32(c.kind);
    out.U32(c.identifier);
    // This byte is kept as its own value; the number of coefficients that follow is written
    // separately below.
    out.U8(c.count);
    out.U32(quint32(c.coefficients.size()));
    for (double v : c.coefficients)
        out.F64(v);
    out.U32(quint32(c.abscissae.size()));
    for (quint16 a : c.abscissae)
        out.U16(a);
    out.I32(c.parameter);
    out.U8(c.flag1);
    out.U8(c.flag2);
}

bool ReadCurve(CRecordReader& in, SCurve& c)
{
    if (in.U8() != 2)
        return false;
    c.kind = in.I32();
    c.identifier = in.U32();
    c.count = in.U8();
    const quint32 n = in.U32();
    // Ten is the limit for coefficients and for abscissae. WriteCurve does not check it, so a
    // longer curve would be written but not read back.
    if (n > 10)
        return false;
    c.coefficients.clear();
    for (quint32 i = 0; i < n && in.Ok(); ++i)
        c.coefficients << in.F64();
    const quint32 m = in.U32();
    if (m > 10)
        return false;
    c.abscissae.clear();
    for (quint32 i = 0; i < m && in.Ok(); ++i)
        c.abscissae << in.U16();
    c.parameter = in.I32();
    c.flag1 = in.U8();
    c.flag2 = in.U8();
    return in.Ok();
}

void WriteChannelHead(CRecordWriter& out, const SChannel& c)
{
    out.U8(1);
    out.I32(c.kind);
    out.I32(c.number);
}

bool ReadChannelHead(CRecordReader& in, SChannel& c)
{
    if (in.U8() != 1)
        return false;
    c.kind = in.I32();
    c.number = in.I32();
    return in.Ok();
}

void WriteChannel(CRecordWriter& out, const SChannel& c)
{
    if (!c.Measured()) {
        out.U8(1);
        WriteChannelHead(out, c);
        out.U32(quint32(c.sources.size()));
        for (quint16 s : c.sources)
            out.U16(s);
        return;
    }
    out.U8(2);
    WriteChannelHead(out, c);
    out.U32(quint32(c.raw.size()));
    out.U8(c.sensor);
    out.I16(c.zero);
    WriteCurve(out, c.curve);
    // The stored size is raised to the sample count if it is smaller: 100 samples with 50 slots
    // give 100, with 128 slots 128. Just the samples follow, not the unused slots.
    out.U32(std::max(c.rawSlots, quint32(c.raw.size())));
    for (qint16 r : c.raw)
        out.I16(r);
    QByteArray flags = c.flags;
    // One flag byte per sample is what ReadChannel takes, so missing flags are filled with 0 and
    // surplus ones cut.
    flags.resize(c.raw.size(), '\0');
    out.Raw(flags);
}

// The record of a channel whose stored kind is known: measured for kinds up to 2.
bool ReadChannel(CRecordReader& in, SChannel& c, qint32 kind)
{
    // The kind comes from the caller because the layout must be known before the channel's own
    // head is read.
    if (kind > 2) {
        if (in.U8() != 1 || !ReadChannelHead(in, c))
            return false;
        const quint32 n = in.U32();
        if (n > 16)
            return false;
        c.sources.clear();
        for (quint32 i = 0; i < n && in.Ok(); ++i)
            c.sources << in.U16();
        return in.Ok();
    }
    if (in.U8() != 2 || !ReadChannelHead(in, c))
        return false;
    const quint32 count = in.U32();
    c.sensor = in.U8();
    c.zero = in.I16();
    if (!ReadCurve(in, c.curve))
        return false;
    c.rawSlots = in.U32();
    // The count stands ahead of the curve and the slots after it, so both can be compared only
    // here, before any sample is read.
    if (count > kSampleLimit || c.rawSlots < count || c.rawSlots > kSampleLimit)
        return false;
    c.raw.clear();
    for (quint32 i = 0; i < count && in.Ok(); ++i)
        c.raw << in.I16();
    c.flags = in.Take(count);
    return in.Ok();
}

SChannel Computed(qint32 number, QList<quint16> sources)
{
    SChannel c;
    c.kind = c.number = number;
    c.sources = std::move(sources);
    return c;
}

SChannel Measured(qint32 number)
{
    SChannel c;
    c.kind = c.number = number;
    c.sensor = quint8(number);
    return c;
}
} // namespace

const SChannel* SLogging::Channel(qint32 number) const
{
    // The pointer leads into the channel list and holds until the list changes; null means that
    // the logging has no such channel.
    for (const SChannel& c : channels)
        if (c.number == number)
            return &c;
    return nullptr;
}

QList<SChannel> ChannelsOfMode(qint32 mode, int probe)
{
    // Any probe other than 2 means T1. Mode 4 with probe 2 gives Dp, T2 and flow, the numbers 0, 2
    // and 3.
    const qint32 t = probe == 2 ? kChanT2 : kChanT1;
    switch (mode) {
    case 0: return {Measured(kChanDp)};
    case 1: return {Measured(kChanDp), Computed(kChanFlow, {kChanDp})};
    case 2: return {Measured(t)};
    case 3: return {Measured(kChanDp), Measured(t)};
    case 4: return {Measured(kChanDp), Measured(t), Computed(kChanFlow, {kChanDp})};
    case 5: return {Measured(kChanT1), Measured(kChanT2), Computed(kChanDT, {kChanT1, kChanT2})};
    case 6:
        // Power has the flow channel among its sources, which is itself computed from Dp. This
        // mode uses both temperatures whatever the probe.
        return {Measured(kChanDp), Measured(kChanT1), Measured(kChanT2), Computed(kChanFlow, {kChanDp}),
                Computed(kChanDT, {kChanT1, kChanT2}), Computed(kChanPower, {kChanT1, kChanT2, kChanFlow})};
    default: return {};
    }
}

void WriteLogging(CRecordWriter& out, const SLogging& log)
{
    out.U8(4);
    WriteObjectPart(out, log.object);
    out.I32(log.mode);
    QByteArray extra = log.extra8;
    // The field has a fixed length of 8 bytes, so shorter or longer contents are brought to it, or
    // the fields after it would shift.
    extra.resize(8, '\0');
    out.Raw(extra);
    // Texts are cut to the capacities that ReadLogging passes for the same fields.
    out.Str(log.name.left(kNameCapacity));
    out.Str(log.description.left(kDescriptionCapacity));
    out.I32(log.start);
    out.U16(log.interval);
    out.U8(log.extraByte);
    for (const QString* s : {&log.extraID1, &log.extraID2})
        out.Str(s->left(kIdCapacity));
    for (const QString* s : {&log.plant, &log.module})
        out.Str(s->left(kNameCapacity));
    out.U16(log.valveIndex);
    out.I32(log.extra1);
    out.I32(log.extra2);
    out.Str(log.valveID.left(kIdCapacity));
    out.F64(log.setting);
    out.F64(log.kv);
    WriteFluid(out, log.fluid);
    out.U8(log.valveProduct);
    out.U32(quint32(log.channels.size()));
    for (const SChannel& c : log.channels) {
        // Number and kind are written ahead of the record although its head repeats them: the
        // reader needs the kind to choose the layout and compares the number.
        out.I32(c.number);
        out.I32(c.kind);
        WriteChannel(out, c);
    }
    out.U16(log.extraWord);
}

bool ReadLogging(CRecordReader& in, SLogging& log)
{
    if (in.U8() != 4 || !ReadObjectPart(in, log.object))
        return false;
    log.mode = in.I32();
    log.extra8 = in.Take(8);
    log.name = in.Str(kNameCapacity);
    log.description = in.Str(kDescriptionCapacity);
    log.start = in.I32();
    log.interval = in.U16();
    log.extraByte = in.U8();
    log.extraID1 = in.Str(kIdCapacity);
    log.extraID2 = in.Str(kIdCapacity);
    log.plant = in.Str(kNameCapacity);
    log.module = in.Str(kNameCapacity);
    log.valveIndex = in.U16();
    log.extra1 = in.I32();
    log.extra2 = in.I32();
    log.valveID = in.Str(kIdCapacity);
    log.setting = in.F64();
    log.kv = in.F64();
    if (!ReadFluid(in, log.fluid))
        return false;
    log.valveProduct = in.U8();
    const quint32 count = in.U32();
    // Mode 6 has the largest set, with six channels, one for each channel number.
    if (count > 6)
        return false;
    log.channels.clear();
    for (quint32 i = 0; i < count && in.Ok(); ++i) {
        const qint32 key = in.I32();
        const qint32 kind = in.I32();
        SChannel& c = log.channels.emplace_back();
        // The number ahead of the record must match the one in its head, which reveals a record
        // read out of step.
        if (!ReadChannel(in, c, kind) || c.number != key)
            return false;
    }
    log.extraWord = in.U16();
    // Most fields above are not checked one by one; this last look at the reader's state stands
    // for them.
    return in.Ok();
}

} // namespace emu
