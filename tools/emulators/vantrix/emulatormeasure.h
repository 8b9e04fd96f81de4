#pragma once
// The emulated instrument measuring its stored plants: every circuit of every plant file (not
// keldsx.vtr) is measured from its design values with a seeded deviation, as the instrument
// records a visit with its balancing method: the Dp at the measuring valve at its design opening
// (the flow the valve's Kv gives from it deviates from the design flow by the deviation), the
// supply and return temperatures, and the balancing readings (Dp at the design opening, the
// setting found, the circuit's and the distribution's Dp, the state and its date).
//
// The Kv of a catalogue valve comes from the catalogue's text sources (Keldb_*.txt in the DATA
// folder given), read with code of the emulator's own; a valve given by its Kv uses that. A
// circuit whose valve's Kv is not found is measured by its temperatures only.

#include <QString>

// What a measuring run did: plant files rewritten, circuits measured, circuits measured without
// a known Kv (temperatures only).
struct SMeasureRun {
    int plants = 0, circuits = 0, withoutKv = 0;
    QString error; // the first file that did not read or write; the run goes on with the others
};

// Measures the plants of the folder; the catalogue folder holds Keldb_*.txt (none found: every
// catalogue valve is measured by temperatures only). The same seed gives the same readings.
SMeasureRun MeasureStoredPlants(const QString& folder, const QString& catalogueFolder, quint32 seed);
