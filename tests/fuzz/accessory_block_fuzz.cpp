// The accessories clipboard block as a paste reads it: any bytes, into a segment that already
// holds an entry. Whatever the block, the reader answers its size, -1 or the bad-entry code,
// adds nothing unless it answered the size, and every entry it adds has a value one could type.
#include "network/components/pipes.h"
#include "network/module/location.h"
#include "network/registernetwork.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterNetworkClasses();
        return true;
    }();
    (void)registered;
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    CPipes pipe(nullptr, ePipePrim);
    pipe.AddSingularity(QStringLiteral("kept"), eSingKv, 4.5, 0);
    const int read = pipe.ReadSingularityBlock(&block);
    if (read > block.size() || (read < 0 && read != -1 && read != CPipes::kBadSingularityEntry))
        std::abort();
    if (read < 0 && pipe.GetSingularityCount() != 1)
        std::abort();
    std::vector<CPipeSingularity> entries;
    pipe.GetSingularities(entries, false);
    for (const CPipeSingularity& e : entries)
        if (!IsSingularityEntryValid(e) || !(pipe.GetOneSingularityDp(&e) >= 0.0))
            std::abort();
    return 0;
}
