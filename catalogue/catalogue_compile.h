#pragma once
// Compiling the product catalogue from its UTF-16 text sources: the override tables, the main
// file, the further object files, the local article numbers, the filter and the reference check,
// then the instrument subset "DATA\KELDB.xdb" and the binary catalogue "DATA\KELDB.DB".

#include <QString>
#include <QStringList>
#include <functional>

class CDataBase;
class CReadReport;

struct SCompileReport {
    // Set when the main file was found and the catalogue was built from the sources.
    bool built = false;
    // Source files read, in reading order, as "DATA/<name>".
    QStringList readFiles;
    // A source that exists but could not be opened; the files after it were not read, and
    // neither output was written (the previous ones stay).
    QString unreadableFile;
    // Every problem the readers reported while the sources were read, in the form of
    // SReadMessage::Format ("DATA/Keldb_CV.txt:412: ..."). Empty for clean sources.
    QStringList messages;
    // The reference check: its result, the first object that failed (ID and class), and every
    // available object whose check fails, so that all can be mended in one go.
    bool referencesOk = false;
    QString failedID;
    QString failedClass;
    QStringList failedObjects;
    // The outputs, with their paths.
    bool instrumentSubsetWritten = false;
    bool catalogueWritten = false;
    QString instrumentSubsetPath;
    QString cataloguePath;
};

// Builds the catalogue into db from folder/DATA (the folder that holds DATA; names are matched
// without regard to case) and writes the two outputs into that DATA folder. False, with nothing
// read or written, when "DATA\Keldb.txt" is missing. The database is the process-wide catalogue
// while the build runs (the local article numbers and the file header are taken from there);
// the previous one is installed again afterwards. The global redefinition and filter tables are
// emptied and loaded from the folder. afterObjects, when given, runs after the local article
// numbers and before the filter, for the transformations of the application shell.
bool CompileCatalogue(CDataBase& db, const QString& folder, SCompileReport& report,
                      const std::function<void(CDataBase&)>& afterObjects = {});

// The two outputs, each saved through a temporary beside its target and only when its bytes
// load back (the whole catalogue into the objects that were built), so a failed write keeps
// the previous file; what failed goes to the report under the file's name. db is the
// process-wide catalogue (its header is taken from there).
// The instrument subset: the objects the newer instrument knows, with header and root record.
bool WriteInstrumentDatabase(CDataBase& db, const QString& path, CReadReport& report);
// The whole compiled catalogue.
bool WriteCatalogueDatabase(CDataBase& db, const QString& path, CReadReport& report);

// The object sources read after the main file, in reading order (the "UNIVALV_" files, which
// follow them, are found by pattern).
const QStringList& CatalogueObjectSources();
