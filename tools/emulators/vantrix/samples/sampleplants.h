#pragma once
// The sample plant files and the plant list, written with the emulator's own records
// (exchangefile.h), not by the program's exchange library: a riser with seven
// circuits, every circuit measured by its Dp (5.0 kPa and 0.5 kPa more per circuit), the
// circuits on a balancing valve (a Kv of 2.50 for the first, the catalogue's measuring valve for
// the others) by their flow too, and together every kind of measurement the instrument records.

#include <QByteArray>
#include <QString>

#include "plantrecords.h"

namespace samples {

// One plant file "<file>" named "<plant>"; its circuits are named "<plant> Circuit N", its
// module "<plant> Riser". valve is the catalogue ID of a balancing valve with measuring points
// (empty: the circuits that would use it are measured by their Dp only). The summary the plant
// list shows is returned in summary.
QByteArray PlantFile(const QString& plant, const QString& file, const QString& valve, emu::SPlantSummary& summary);

} // namespace samples
