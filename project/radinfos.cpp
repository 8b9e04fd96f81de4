/*
 * Writes and reads one fixed block of 120 bytes: the flow, a flag padded to eight bytes, then 13
 * doubles in the table order both directions share.
 */
#include "project/radinfos.h"

#include "core/binstream.h"

// The row order is the stored order; moving a row makes blocks already written load into the wrong
// members.
const RadInfos::DoubleKey RadInfos::kDoubles[13] = {
    {"AvailableDp", &RadInfos::dAvailableDp},
    {"SupplyTemperature", &RadInfos::dSupplyTemperature},
    {"ReturnTemperature", &RadInfos::dReturnTemperature},
    {"RoomTemperature", &RadInfos::dRoomTemperature},
    {"RequiredHeatOutput", &RadInfos::dRequiredHeatOutput},
    {"MinPower", &RadInfos::dMinPower},
    {"RecommendedPower", &RadInfos::dRecommendedPower},
    {"InstalledPower", &RadInfos::dInstalledPower},
    {"MinDT", &RadInfos::dMinDT},
    {"RequiredDT", &RadInfos::dRequiredDT},
    {"NCSupplyT", &RadInfos::dNCSupplyT},
    {"NCReturnT", &RadInfos::dNCReturnT},
    {"NCRoomT", &RadInfos::dNCRoomT},
};

void RadInfos::Write(CBinOStream& out) const
{
    out.WriteDouble(dFlow);
    out.WriteU8(bAvailableDpChecked ? 1 : 0);
    // Pads the flag so the doubles start at byte 8 + 1 + 7 = 16; Read skips the same seven.
    for (int i = 0; i < 7; ++i)
        out.WriteU8(0);
    for (const DoubleKey& d : kDoubles)
        out.WriteDouble(this->*d.member);
}

bool RadInfos::Read(CBinIStream& in)
{
    if (in.Remaining() < kBlockSize)
        return false;
    // Filled first and assigned only at the end, so a failed read leaves the object unchanged.
    RadInfos r;
    quint8 checked = 0;
    in.ReadDouble(r.dFlow);
    in.ReadU8(checked);
    in.Skip(7);
    r.bAvailableDpChecked = checked != 0;
    for (const DoubleKey& d : kDoubles)
        in.ReadDouble(r.*d.member);
    if (in.Fail())
        return false;
    *this = r;
    return true;
}
