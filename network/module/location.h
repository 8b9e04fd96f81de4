#pragma once
// The places of a module's components as bits (lock, validity and import masks), and the events
// by which a component tells its module what changed.

enum ComponentLocation : int {
    eNone = 0,
    ePipePrim = 0x001,
    ePipeSec = 0x002,
    ePipeDistS = 0x004,
    eBVprim = 0x008,
    eBVbyp = 0x010,
    eBVsec = 0x020,
    eDpC = 0x040,
    eCV = 0x080,
    eSVsupply = 0x100,
    eSVreturn = 0x200,
    ePipeDistR = 0x400,
    eALL = 0x7FF,
};

// The enumerator's name ("eBVprim"), empty for a value that is not one place or eALL.
const char* LocationName(int location);

enum ChangeEvent : int {
    eceNone = 0,
    eceResize = 1,
    eceTUQ = 2,
    eceTUDp = 3,
    ecePipeSerie = 4,
    ecePipeSize = 5,
    ecePipeLength = 6,
    eceBV = 7,
    eceBVType = 8,
    eceBVConnect = 9,
    eceBVVers = 10,
    eceBVPN = 11,
    eceDpC = 12,
    eceDpCType = 13,
    eceDpCConnect = 14,
    eceDpCPN = 15,
    eceCVKvs = 16,
    eceCV = 17,
    eceCVConnect = 18,
    eceCVVers = 19,
    eceCVBdy = 20,
    eceCVPN = 21,
    eceBypBvAdded = 22,
    eceShutOffValves = 23,
    eceShutoffValveType = 24,
    eceShutoffValveConnect = 25,
    eceShutoffValveVersion = 26,
    eceShutoffValvePN = 27,
};
