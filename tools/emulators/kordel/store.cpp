/*
 * Keeps plants and logged data sets in a line-based text file, decodes hex records and fills
 * modules with simulated measurements. An empty line closes each list in the file, so ReadStore
 * needs one forward pass that looks a single line ahead, and PlantLines and LogLines must emit
 * those empty lines in the order the readers consume them. DecodeRecord works apart from the
 * store. MeasureStore changes the store in memory only; its results reach the disk with a later
 * WriteStore.
 */
#include "emulator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <fstream>
#include <unistd.h>

namespace kordelemu {

namespace {
constexpr size_t kPlantLines = 6;
// MeasureStore reads fields up to index 15, so with a smaller count it would skip the modules read
// here.
constexpr size_t kModuleLines = 16;
constexpr size_t kLogHead = 8;

// Next does not check its bounds, so callers ask More first. NextIsEmpty is false at the end of
// the input, which keeps a cut-off file from passing as a properly closed list.
struct Reader {
    std::vector<std::string> lines;
    size_t at = 0;
    bool More() const { return at < lines.size(); }
    const std::string& Next() { return lines[at++]; }
    bool NextIsEmpty() const { return More() && lines[at].empty(); }
};

// Three nested lists, each closed by its own empty line: after the last module of the last group
// of the last plant come three in a row. On failure the store keeps the plants completed before
// the error.
bool ReadPlants(Reader& r, Store& store, std::string& error)
{
    while (r.More()) {
        if (r.NextIsEmpty()) {
            r.Next();
            return true;
        }
        Plant plant;
        // Lines are taken by count, so an empty line inside the block is data; only a block's
        // first line is tested as a possible end of list.
        for (size_t i = 0; i < kPlantLines; ++i) {
            if (!r.More()) {
                error = "a plant block ends early";
                return false;
            }
            plant.lines.push_back(r.Next());
        }
        while (true) {
            if (!r.More()) {
                error = "a plant's groups do not end";
                return false;
            }
            if (r.NextIsEmpty()) {
                r.Next();
                break;
            }
            Group group;
            group.line = r.Next();
            while (true) {
                if (!r.More()) {
                    error = "a group does not end";
                    return false;
                }
                if (r.NextIsEmpty()) {
                    r.Next();
                    break;
                }
                Module module;
                for (size_t i = 0; i < kModuleLines; ++i) {
                    if (!r.More()) {
                        error = "a module block ends early";
                        return false;
                    }
                    module.lines.push_back(r.Next());
                }
                group.modules.push_back(module);
            }
            plant.groups.push_back(group);
        }
        store.plants.push_back(plant);
    }
    error = "the plants do not end";
    return false;
}

bool ReadLogs(Reader& r, Store& store, std::string& error)
{
    while (r.More()) {
        if (r.NextIsEmpty()) {
            r.Next();
            return true;
        }
        Logging log;
        for (size_t i = 0; i < kLogHead; ++i) {
            // Unlike a plant block, a head may not contain an empty line, since that would be
            // indistinguishable from the end of a list.
            if (!r.More() || r.NextIsEmpty()) {
                error = "a data set's head ends early";
                return false;
            }
            log.head.push_back(r.Next());
        }
        // A data set may have no samples: the closing empty line then follows the head directly.
        while (r.More() && !r.NextIsEmpty())
            log.samples.push_back(r.Next());
        if (!r.More()) {
            error = "a data set's samples do not end";
            return false;
        }
        r.Next();
        store.logs.push_back(log);
    }
    error = "the data sets do not end";
    return false;
}
} // namespace

bool ReadStore(const std::string& path, Store& store, std::string& error)
{
    std::ifstream in(path);
    // Cleared before anything can fail, so the caller's earlier content never mixes with what is
    // read.
    store = {};
    if (!in) // a new store
        return true;
    Reader r;
    std::string line;
    while (std::getline(in, line)) {
        // Without this, the separators of a file with CRLF line ends would not count as empty and
        // no list would end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        r.lines.push_back(line);
    }
    if (r.lines.empty())
        return true;
    if (r.Next() != "PLANTS") {
        error = "the store does not begin with PLANTS";
        return false;
    }
    if (!ReadPlants(r, store, error))
        return false;
    // ReadPlants has already consumed the empty line that closes the plants, so the very next line
    // must be the heading.
    if (!r.More() || r.Next() != "LOGS") {
        error = "LOGS missing after the plants";
        return false;
    }
    return ReadLogs(r, store, error);
}

// A plant with one group and no modules gives its own lines, the group line and three empty lines;
// a store without plants gives a single empty line.
std::vector<std::string> PlantLines(const Store& store)
{
    std::vector<std::string> out;
    for (const Plant& plant : store.plants) {
        out.insert(out.end(), plant.lines.begin(), plant.lines.end());
        for (const Group& group : plant.groups) {
            out.push_back(group.line);
            for (const Module& module : group.modules)
                out.insert(out.end(), module.lines.begin(), module.lines.end());
            out.push_back("");
        }
        out.push_back("");
    }
    out.push_back("");
    return out;
}

std::vector<std::string> LogLines(const Store& store)
{
    std::vector<std::string> out;
    for (const Logging& log : store.logs) {
        out.insert(out.end(), log.head.begin(), log.head.end());
        out.insert(out.end(), log.samples.begin(), log.samples.end());
        out.push_back("");
    }
    out.push_back("");
    return out;
}

// An empty path means nothing is kept on disk and counts as success. Otherwise the text goes to a
// temporary file that takes the real name only when complete, so a failed write leaves the old
// store intact.
bool WriteStore(const std::string& path, const Store& store)
{
    if (path.empty())
        return true;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "PLANTS\n";
        for (const std::string& line : PlantLines(store))
            out << line << '\n';
        out << "LOGS\n";
        for (const std::string& line : LogLines(store))
            out << line << '\n';
        // Flushing first brings errors of still buffered output into the stream state tested next.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

// Layout after the colon: length, two address bytes, command, data, checksum, two digits each.
// ":00000003FD" is the shortest form, command 3 without data; its bytes add up to 0x100. Command
// and data are set only on success.
bool DecodeRecord(const std::string& wire, unsigned char& command, std::string& data, std::string& reason)
{
    if (wire.size() < 11 || wire[0] != ':' || (wire.size() - 11) % 2 != 0) {
        reason = "not a record";
        return false;
    }
    std::vector<unsigned char> bytes;
    for (size_t i = 1; i + 1 < wire.size(); i += 2) {
        const int hi = HexDigit(wire[i]), lo = HexDigit(wire[i + 1]);
        if (hi < 0 || lo < 0) {
            reason = "a character that is no upper-case hex digit";
            return false;
        }
        bytes.push_back((unsigned char)(hi * 16 + lo));
    }
    unsigned sum = 0;
    for (unsigned char b : bytes)
        sum += b;
    // Five bytes are not data: length, address, command and checksum.
    if (bytes[0] != bytes.size() - 5) {
        reason = "the length byte does not fit the record";
        return false;
    }
    if (bytes[1] != 0 || bytes[2] != 0) {
        reason = "an address other than 0000";
        return false;
    }
    // The sum includes the checksum byte, so a good record's total is a multiple of 256.
    if ((sum & 0xFF) != 0) {
        reason = "a wrong checksum";
        return false;
    }
    command = bytes[3];
    data.assign(bytes.begin() + 4, bytes.end() - 1);
    return true;
}

namespace {
// A number as the instrument writes it: three decimals.
std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Module lines (0-based here, string n - 1 of the record): design flow, measured flow, measured
// Dp, Dp at the design flow, first opening, setting found, first Dp, flow at the setting,
// coefficient, kind.
enum { kDesignQ = 6, kFlow = 7, kDp = 8, kDp2 = 9, kOpening1 = 10, kResult = 11, kDp1 = 12, kFlow1 = 13, kCoefficient = 14, kKind = 15 };
constexpr double kCvToKv = 0.865;     // Kv of a Cv of 1
constexpr double kCatalogueDp = 0.10; // bar at the design flow through a valve of the catalogue
} // namespace

// The same seed and store give the same values. Skipped modules draw no random number and so do
// not shift the others' deviations.
int MeasureStore(Store& store, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> spread(-0.15, 0.15);
    int measured = 0;
    for (Plant& plant : store.plants) {
        for (Group& group : plant.groups) {
            double partner = 0;
            for (Module& module : group.modules) {
                std::vector<std::string>& l = module.lines;
                if (l.size() < 16)
                    continue;
                const double q = std::atof(l[kDesignQ].c_str());
                // Text that is no number reads as 0 and is skipped here too, which also keeps the
                // division by q below valid.
                if (q <= 0)
                    continue;
                const double deviation = spread(random);
                const int kind = std::atoi(l[kKind].c_str());
                const double coefficient = std::atof(l[kCoefficient].c_str());
                // Kind 2 is converted, so a coefficient of 10 becomes 8.65. A result of 0 makes
                // dpAt scale the catalogue Dp instead: at 1.1 times the design flow, 0.10 * 1.21 =
                // 0.121 bar.
                const double kv = kind == 1 ? coefficient : kind == 2 ? coefficient * kCvToKv : 0.0;
                // Dp in bar through the valve at the flow in m3/h.
                auto dpAt = [&](double flow) { return kv > 0 ? std::pow(flow / kv, 2) : kCatalogueDp * std::pow(flow / q, 2); };
                const double flow = q * (1 + deviation);
                l[kFlow] = Number(flow);
                l[kDp] = Number(dpAt(flow));
                l[kDp1] = Number(dpAt(flow));
                // For kind 0 the coefficient serves as the opening: 4 with a deviation of 0.1
                // gives 4.000 here and 3.636 as the setting found.
                l[kOpening1] = kind == 0 ? Number(coefficient) : "0";
                l[kDp2] = Number(dpAt(q));
                // The setting the method finds brings the flow back to the design flow.
                l[kResult] = kind == 0 ? Number(coefficient / (1 + deviation)) : "0";
                l[kFlow1] = Number(q);
                // The group gets twice the largest design Dp among its measured modules; without
                // one, its line stays as it was.
                partner = std::max(partner, dpAt(q) * 2);
                ++measured;
            }
            if (partner > 0)
                group.line = Number(partner);
        }
    }
    return measured;
}

} // namespace kordelemu
