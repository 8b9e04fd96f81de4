#pragma once
// The project's network turned into instrument modules before an upload and the instrument's
// modules taken back into project modules after a download; the numbering of missing
// measurement dates and the measurement period of a network.
//
// Marked modules (status bit 2) are exported; an unmarked module is transparent (its children
// are looked at under the same target); status bit 0 exports a module without its children.
// Pipes become a linear resistance and the Kv of their fittings.

#include "project/tablehm.h"

class CDS_HydroModX;
class CHMXPipe;
class CWaterChar;
class CPrjParams;

// The project modules of the source (a table or module) exported under the target (the exchange
// network or an instrument module) of an exchange database, the fluid by its ID in that
// database. False when nothing could be exported (no exchange database).
bool ExportModulesToHMX(CTable& source, CTable& target, const QString& fluidID, double rho);

// The instrument modules of the source taken into project modules under the parent (the
// project's network when null) of the project database. Mode 0 looks for the modules they came
// from first; any other mode creates new ones. False at the first child that is no instrument
// module or that the project module refuses; what was imported before stays.
bool ImportModulesFromHMX(CDataBase& project, int mode, CTable& source, CTable* pParent, int depth);

// A project pipe in the instrument's form: Kv of the flow (m3/s) at the Dp per metre (Pa/m)
// and its linear resistance, the Kv of the fittings' drop (Pa), length and flow.
void FillHMXPipe(CHMXPipe& pipe, double q, double dpPerMetre, double singularDp, double length, double rho);

// Numbers the negative dates of the instrument modules under the tree from the table's counters;
// a date without the measurement (or balancing) it stands for becomes 0. False at a record met
// twice.
bool NumberHMXMeasDates(CDS_HMXTable& table, CTable& tree);

// Numbers the negative dates of the project modules' measurement records under the tree (modules
// entered, depth first) from the table's counters: a measurement date when the record has a
// quick-measurement type, a balancing date when its balancing is completed or its method is 1
// or 3; any other negative date becomes 0. Installed as the project's numbering of measuring data.
void NumberProjectMeasDates(CTableHM& table, CTable& tree);

// The earliest and latest measurement dates of the instrument modules under the tree, seconds
// since 1970; false when none has one.
bool GetHMXMeasDateRange(CTable& tree, qint64& first, qint64& last);
// False when a pipe of an instrument module under the tree (pipes 0, 2, 1, 3; length not 0)
// names a pipe the pipe database lacks; modules whose children were exported are walked too.
bool CheckPipes(CTable& tree, CDataBase& pipeDB);
// The distribution supply pipe (0) and circuit pipe (1) of every module whose pipe ID does not
// resolve take the pipe of the project's default series (entry 15 of the project parameters for
// the distribution pipe, 14 for the circuit pipe) whose pressure drop per metre at the pipe's flow
// lies nearest to its own (R q^2; the first of equal distances), and R becomes that pipe's drop
// per metre over q^2, so that the linear part matches the pipe it names. A pipe without flow or
// resistance (no drop to aim at), or whose series is missing, empty or holds no pipe, is left as
// it was. The number of pipes replaced.
int ReplaceMissingPipes(CTable& tree, CDataBase& pipeDB, const CPrjParams& params);

// The measurement period of the project's network (the project modules' measurements taken with
// the newer instrument) and of the quick measurements (their location-1 records; a module's
// children only when it has a date itself): earliest and latest positive date, seconds since
// 1970. False when there is none; negative dates are still to be numbered and count as none.
bool GetProjectMeasDateRange(CTable& network, qint64& first, qint64& last);
bool GetQuickMeasDateRange(CTable& quick, qint64& first, qint64& last);

// A time stamp of the instruments (seconds since 1970, calendar fields taken as UTC) as the
// ribbon's date value: days since 30 December 1899, the day's time as the fraction.
double MeasurementDateDays(qint64 seconds);
