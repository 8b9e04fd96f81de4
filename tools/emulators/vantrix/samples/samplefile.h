#pragma once
// The sample instrument's own exchange file keldsx.vtr, built with the emulator's own records
// (exchangefile.h): its fluid and plant summary, a riser with a circuit of each circuit kind
// (0, 1, 2, 4 and 6, on the schemes the demonstration catalogue holds) each measured once,
// quick measurements that together measure every quantity (Dp, flow, temperature, power, Dpl;
// two of them one measurement pair), and a logging of every mode 0-6 of 120 samples a minute
// apart.

#include "exchangefile.h"

#include <QString>

namespace samples {

// The demonstration catalogue's balancing valve with measuring points and a characteristic.
inline const QString kBalancingValve = QStringLiteral("BVF_100");

// valve: the catalogue's balancing valve of the logging of mode 1 (empty: that logging gives
// its valve by a Kv too).
emu::SExchangeFile ExchangeFile(const QString& valve);

} // namespace samples
