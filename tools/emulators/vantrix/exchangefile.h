#pragma once
// The emulated instrument's own exchange file keldsx.vtr, read and written whole with the
// emulator's own records (modulerecords.h, loggingrecords.h, plantrecords.h): its quick
// measurements, loggings, network, fluids and plant summary. Nothing is shared with the
// program's exchange library, so that a fault of its writer or reader shows against this one.
//
// A record of a class the instrument does not interpret (the technical parameters the program
// writes) is kept as its bytes: it ends where the next object's frame or the file's end begins.

#include "loggingrecords.h"
#include "modulerecords.h"
#include "plantrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace emu {

// One object of the file, in the file's ID order.
struct SObject {
    enum class EKind { Table, TypedTable, Module, Logging, Plant, Fluid, Kept };
    EKind kind = EKind::Kept;
    QString className, id;
    // The version in the object's frame: the file's version as the instrument writes it.
    quint16 recordVersion = 4030;
    STablePart table; // tables and typed tables (the latter with their own version byte)
    SModule module;
    SLogging logging;
    SPlantSummary plant;
    SObjectPart object; // of the plant summary and the fluid
    SFluid fluid;
    QByteArray kept;
};

struct SExchangeFile {
    quint16 version = 4030;
    QString uniqueID;
    QList<SObject> objects;
    QString rootID = QStringLiteral("{ROOT_TABLE}");

    SObject* Find(const QString& id);
    const SObject* Find(const QString& id) const;
    // The children of a table or module, in their table's order; empty when there is none.
    QStringList Children(const QString& id) const;
    // The loggings of LOGGEDDATA_TAB and the quick measurements of QUICKMEAS_TAB.
    QList<const SLogging*> Loggings() const;
    QList<const SModule*> QuickMeasurements() const;
    // Puts an object in its place of the ID order, as a child of the table or module named
    // (none: no owner); false when the ID is taken.
    bool Add(SObject object, const QString& owner);
    // Removes the children of QUICKMEAS_TAB and LOGGEDDATA_TAB with their sub-trees.
    void ClearMeasurements();
};

// The file: version, signature, header with the plant summary PLANT_INFO, the objects and the
// root's ID. PLANT_INFO's quick-measurement days and log entries are taken from its tables as
// they are written (marker 0 for a table the file does not have); its statistics stay as held.
QByteArray WriteExchangeFile(const SExchangeFile& file);
// False for bytes that are no such file or hold a record that does not read.
bool ReadExchangeFile(const QByteArray& bytes, SExchangeFile& file);

// The plant summary's sections computed from the tables: quick-measurement days and log entries.
QByteArray QuickMeasurementDays(const SExchangeFile& file);
QByteArray LogEntries(const SExchangeFile& file);

} // namespace emu
