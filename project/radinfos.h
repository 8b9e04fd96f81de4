#pragma once
// The radiator data of the thermostatic-valve dialog, kept with the remembered individual
// choices and with a stored radiator-set selection. Its binary form is one block of fifteen
// 8-byte slots (120 bytes), written field by field: slot 0 "Flow" (f64), slot 1
// "AvailableDpChecked" (u8 and 7 zero bytes, ignored when read), slots 2 to 14 the f64 values in
// the order of the fields below. Values SI (m3/s, Pa, degC, W, K).

#include <QtGlobal>

class CBinIStream;
class CBinOStream;

struct RadInfos {
    static constexpr int kBlockSize = 120;

    double dFlow = 0;
    bool bAvailableDpChecked = false;
    double dAvailableDp = 0;
    double dSupplyTemperature = 0;
    double dReturnTemperature = 0;
    double dRoomTemperature = 0;
    double dRequiredHeatOutput = 0;
    double dMinPower = 0;
    double dRecommendedPower = 0;
    double dInstalledPower = 0;
    double dMinDT = 0;
    double dRequiredDT = 0;
    double dNCSupplyT = 0;
    double dNCReturnT = 0;
    double dNCRoomT = 0;

    // The 120-byte block.
    void Write(CBinOStream& out) const;
    // False, the values unchanged, when fewer than 120 bytes are left.
    bool Read(CBinIStream& in);

    // The thirteen doubles after the check box, in block order, with their profile keys
    // ("AvailableDp" ... "NCRoomT").
    struct DoubleKey {
        const char* key;
        double RadInfos::*member;
    };
    static const DoubleKey kDoubles[13];

    bool operator==(const RadInfos&) const = default;
};
