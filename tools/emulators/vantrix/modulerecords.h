#pragma once
// The emulated instrument's own code for the records of its exchange file that are not plant
// summaries: the base record of every object and of a table, the fluid, and the module record
// of a circuit or a quick measurement with its measurements, valves, pipes and terminal unit.
// Written from the file format alone, sharing nothing with the program's exchange library.
//
// Only the versions the instrument writes are read (module 17, measurement 1-2, balancing valve 3,
// DpC 1, control valve 2, shut-off valve 1, valve base 4, pipe 3, terminal unit 2); anything else
// fails the read. Every value is kept as read, so that a record written again is the same bytes.

#include "plantrecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace emu {

constexpr double kNoTemp = -273.15;

// A fluid: additive family and additive, temperature, concentration, density, kinematic
// viscosity, specific heat, freezing point, and whether the specific heat is known. Water at
// 20 degC by default.
struct SFluid {
    QString family = QStringLiteral("WATER_ADDIT"), additive = QStringLiteral("WATER");
    double temperature = 20.0, concentration = 0.0, density = 998.2, viscosity = 1.004e-6, heat = 4182.0, freezing = 0.0;
    quint8 heatKnown = 0;
    bool operator==(const SFluid&) const = default;
};
// The fluid record with its version byte.
void WriteFluid(CRecordWriter& out, const SFluid& fluid);
bool ReadFluid(CRecordReader& in, SFluid& fluid);
// A fluid object's own record (class "CDS_WaterCharacteristic", version 2).
void WriteFluidObject(CRecordWriter& out, const SObjectPart& part, const SFluid& fluid);
bool ReadFluidObject(CRecordReader& in, SObjectPart& part, SFluid& fluid);

// The measuring quantities of a measurement.
enum : qint32 { kQMDp = 0x1, kQMFlow = 0x2, kQMTemp = 0x4, kQMPower = 0x8, kQMDpl = 0x10 };

// One measurement of a module at a location (1 primary, 2 secondary, 3 bypass): temperatures
// [0] on the hand-held unit, [1] and [2] on the Dp sensor, [3] reference, kNoTemp when not
// measured; pressures in Pa; dates in seconds since 1970.
struct SMeasurement {
    qint32 location = 1, refTemp = -1, measDate = 0, balDate = 0, flags = 0;
    double t[4] = {kNoTemp, kNoTemp, kNoTemp, kNoTemp};
    qint32 sensors[2] = {-1, -1};
    double dp = 0, dpl = 0;
    quint8 flag = 0;
    double balDp2 = 0, balDistribDp = 0, balCircuitDp = 0;
    qint32 balanced = 0, balState = 0;
    bool operator==(const SMeasurement&) const = default;
};

// A valve of a module: the common part, then what its kind adds (a balancing valve its
// location, mode 0 catalogue product / 1 given by its Kv / 2 foreign, and Kv; a DpC its two
// parameters; a control valve its parameter in param1).
struct SValve {
    QString product;
    double designQ = 0, designOpening = 0, curOpening = 0, measDp = 0;
    qint32 measDate = 0;
    double balOpening1 = 0, balDp1 = 0, balResult = 0, balValue = 0;
    qint32 balParam = 2;
    QByteArray blob;
    qint32 location = 1, mode = 0;
    double kv = 0;
    qint32 param1 = 0, param2 = 0;
    bool operator==(const SValve&) const = default;
};

// A pipe of a module (0 distribution supply, 1 circuit, 2 distribution return, 3 secondary).
struct SPipe {
    qint32 location = -1;
    QString id;
    double rLin = 0, kvFix = 0, length = 0, q = 0;
    QByteArray blob;
    bool operator==(const SPipe&) const = default;
};

struct STerminalUnit {
    double dp = 0, value2 = 0;
    QByteArray blob;
    bool operator==(const STerminalUnit&) const = default;
};

// A module record (class "CDS_HydroModX", version 17): a circuit, a module with its child
// modules, or a quick measurement (qmID not empty). kind is the circuit kind as stored.
struct SModule {
    STablePart table;
    QString name, description;
    qint32 kind = 0, pos = 0;
    QString fluid, sourceID;
    quint8 cirIndex = 0, module = 0;
    QMap<qint32, SMeasurement> measurements;
    qint16 reserved16 = 0;
    double valveMinDp = 3000;
    quint8 exportFlags = 0;
    double designQ = 0;
    qint32 uid = 0;
    QMap<qint32, SValve> valves;
    std::optional<SValve> dpc, cv;
    std::optional<SPipe> pipes[4];
    std::optional<STerminalUnit> terminalUnit;
    QString scheme;
    qint32 returnType = 0;
    double qSec = 0, tsSec = 0, trSec = 0;
    QString qmID;
    std::optional<SValve> shutoff[2]; // [0] return side, [1] supply side
};
void WriteModule(CRecordWriter& out, const SModule& m);
bool ReadModule(CRecordReader& in, SModule& m);

} // namespace emu
