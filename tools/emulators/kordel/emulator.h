#pragma once
// The emulated older instrument: a pseudo-terminal on which it answers the program's hexadecimal
// records as the instrument does, with its plants and loggings in a store file and faults a test
// or a person switches on through control lines. Its record code is its own, so that a mistake
// in the program's record code shows here instead of being mirrored.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kordelemu {

// A stored circuit: the 16 lines of its module block (line 1 the parent module's name, 2 the
// uid, 3 the position, 4 the circuit's name, 5 type, 6 size, 7 design flow in m3/h, 8-14
// measurements, 15 the coefficient, 16 its kind).
struct Module {
    std::vector<std::string> lines;
};
struct Group {
    std::string line; // the partner valve's Dp in bar
    std::vector<Module> modules;
};
// Plant lines: name, date, time, fluid, first and second fluid value.
struct Plant {
    std::vector<std::string> lines;
    std::vector<Group> groups;
};
// Plant, module, valve index, date, time, interval, points, mode; then the samples.
struct Logging {
    std::vector<std::string> head;
    std::vector<std::string> samples;
};

struct Store {
    std::vector<Plant> plants;
    std::vector<Logging> logs;
};

// The store file: "PLANTS", the plant blocks in the reply grammar and the empty line that ends
// them, "LOGS", the data sets and the closing empty line. False with a message on a bad file.
bool ReadStore(const std::string& path, Store& store, std::string& error);
// Written beside the file and renamed over it; false when that failed (the old file stays).
bool WriteStore(const std::string& path, const Store& store);
// The reply lines of 0x88 and 0x89 after the header.
std::vector<std::string> PlantLines(const Store& store);
std::vector<std::string> LogLines(const Store& store);

// Every circuit of the stored plants measured from its design values with a deviation the seed
// draws (within +-15 %), as the instrument records a balancing visit: the measured flow and Dp,
// the Dp and opening of the first reading, the setting found and the flow at it, and the Dp at
// the design flow; the partner valve's Dp of each group. A valve given by its Kv (kind 1) or Cv
// (kind 2) has its Dp from the coefficient; a catalogue valve, whose Kv only the instrument's
// database holds, reads 10 kPa at the design flow. Returns the number of circuits measured.
int MeasureStore(Store& store, unsigned seed);

// Checks the form and checksum of one wire record (':' LL "0000" TT data CC, upper-case hex);
// on success gives the command and data bytes, else a reason.
bool DecodeRecord(const std::string& wire, unsigned char& command, std::string& data, std::string& reason);

} // namespace kordelemu
