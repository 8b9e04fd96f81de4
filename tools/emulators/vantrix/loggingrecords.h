#pragma once
// The emulated instrument's own code for its loggings (class "CDS_LogDataX", record version 4):
// the time base, the channels with their conversion curves and raw samples, the valve and the
// fluid the computed channels need. Written from the file format alone, sharing nothing with the
// program's exchange library; every value is kept as read, so that a logging written again is
// the same bytes. Only version 4 is read (the instrument writes no other).

#include "modulerecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace emu {

// A channel's conversion of raw readings: kind 1 polynomial, 2 table, 3 thermistor, 4 table of
// unsigned readings; abscissae only for the table kinds; parameter 3 marks fluid temperatures.
struct SCurve {
    qint32 kind = 1;
    quint32 identifier = 0;
    quint8 count = 0;
    QList<double> coefficients;
    QList<quint16> abscissae;
    qint32 parameter = 0;
    quint8 flag1 = 0, flag2 = 0;
    bool operator==(const SCurve&) const = default;
};

// The channel numbers, which are also their kinds.
enum : qint32 { kChanDp = 0, kChanT1 = 1, kChanT2 = 2, kChanFlow = 3, kChanDT = 4, kChanPower = 5 };

// A channel: measured (kinds 0-2: sensor, zero reading, curve, raw samples and a flag byte per
// sample; rawSlots is the stored size of the raw array, at least the samples' count) or computed
// (larger kinds: the channels it is computed from).
struct SChannel {
    qint32 kind = 0, number = 0;
    quint8 sensor = 0;
    qint16 zero = 0;
    SCurve curve;
    quint32 rawSlots = 0;
    QList<qint16> raw;
    QByteArray flags;
    QList<quint16> sources;
    bool Measured() const { return kind <= 2; }
    bool operator==(const SChannel&) const = default;
};

// A logging of mode 0 Dp, 1 flow, 2 temperature, 3 Dp and temperature, 4 flow and temperature,
// 5 temperature difference, 6 power. start: seconds since 1970 in the instrument's wall-clock
// time; interval: seconds between two samples. The valve is a catalogue product (valveID,
// setting) when valveProduct is 1, else given by its Kv. Channels in number order.
struct SLogging {
    SObjectPart object;
    qint32 mode = -1;
    QByteArray extra8 = QByteArray(8, '\0');
    QString name, description;
    qint32 start = -1;
    quint16 interval = 0;
    quint8 extraByte = 0;
    QString extraID1, extraID2, plant, module;
    quint16 valveIndex = 1;
    qint32 extra1 = 1, extra2 = 1;
    QString valveID;
    double setting = 0, kv = 0;
    SFluid fluid;
    quint8 valveProduct = 1;
    QList<SChannel> channels;
    quint16 extraWord = 0;

    // The sample count: that of the first channel, 0 without channels.
    int Count() const { return channels.isEmpty() ? 0 : int(channels.first().raw.size()); }
    const SChannel* Channel(qint32 number) const;
};

// The channels of each mode as the instrument makes them: 0 Dp, the probe's temperature (probe
// 1 or 2, for modes 2-4), both temperatures (modes 5, 6), and the computed flow, temperature
// difference and power, each with its sources. Measured channels get their number as sensor.
QList<SChannel> ChannelsOfMode(qint32 mode, int probe);

void WriteLogging(CRecordWriter& out, const SLogging& log);
bool ReadLogging(CRecordReader& in, SLogging& log);

} // namespace emu
