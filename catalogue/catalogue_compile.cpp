#include "catalogue/catalogue_compile.h"

#include "catalogue/localartnum.h"
#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"
#include "core/dbcompare.h"
#include "core/fieldtab.h"
#include "core/filetxt.h"
#include "core/paths.h"
#include "core/readreport.h"
#include "core/textdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <algorithm>

namespace {

// The text reader keeps process-wide state (the catalogue database, the redefinition and
// filter tables), so one build runs at a time.
QMutex g_BuildLock;

class ScopedCatalogue {
public:
    explicit ScopedCatalogue(CDataBase* pDB) : m_pPrevious(GetCatalogueDatabase()) { SetCatalogueDatabase(pDB); }
    ~ScopedCatalogue() { SetCatalogueDatabase(m_pPrevious); }
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;

private:
    CDataBase* m_pPrevious;
};

// The DATA folder of a build; its names are matched without regard to case, the folder listed
// once for all of them.
CNoCaseFolder DataFolder(const QString& folder) { return CNoCaseFolder(FindPathNoCase(folder, QStringLiteral("DATA"))); }

// The whole file, or false when it exists but cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

void LoadFieldTab(CFieldTab& tab, CNoCaseFolder& data, const QString& name, CReadReport& report)
{
    tab.Clear();
    const QString path = data.Find(name);
    if (!QFileInfo(path).isFile())
        return;
    CFileTxt file(path);
    report.SetSource(QStringLiteral("DATA/") + name);
    if (file.open(QIODevice::ReadOnly))
        tab.Load(file, &report);
}

// The "UNIVALV_*.txt" files of the DATA folder, by name; folders are not taken.
QStringList UniversalValveSources(const CNoCaseFolder& data)
{
    QStringList names;
    // Matched here rather than by a name filter: the program's names ignore case.
    const QStringList all = QDir(data.Path()).entryList(QDir::Files, QDir::Name);
    for (const QString& n : all)
        if (n.startsWith(QLatin1String("UNIVALV_"), Qt::CaseInsensitive) &&
            n.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            names.append(n);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

void CollectFailedReferences(CDataBase& db, SCompileReport& report)
{
    QStringList ids;
    for (int i = 0; i < db.GetIndex().GetCount(); ++i)
        ids.append(db.GetIndex().At(i)->GetID());
    for (const QString& id : ids) {
        CData* p = db.Get(id).MP;
        if (p && p->IsAvailable(0) && !p->CrossCheck())
            report.failedObjects.append(p->GetClassName() + u'(' + id + u')');
    }
}

// Writes one output, and replaces the previous file only when the bytes read back: the whole
// catalogue into the objects that were built, the instrument subset at all. A file the program
// could not load never takes the place of one it can.
bool WriteOutput(CDataBase& db, const QString& path, bool subset, CReadReport& report)
{
    report.SetSource(QStringLiteral("DATA/") + QFileInfo(path).fileName());
    SetInstrumentSubsetMode(subset);
    CBinOStream out;
    const bool written = db.Write(out);
    SetInstrumentSubsetMode(false);
    if (!written) {
        report.Add(0, QStringLiteral("an object cannot be written; the previous file is kept"), EReadSeverity::Error);
        return false;
    }
    CDataBase reloaded;
    CBinIStream in(out.Data());
    if (!reloaded.Read(in)) {
        report.Add(0, QStringLiteral("the written catalogue does not load; the previous file is kept"), EReadSeverity::Error);
        return false;
    }
    if (!subset) {
        const QStringList differing = DifferingObjects(db, reloaded);
        if (!differing.isEmpty()) {
            report.Add(0,
                       QStringLiteral("the written catalogue loads otherwise than built (%1); the previous file is kept")
                           .arg(differing.mid(0, 5).join(QStringLiteral("; "))),
                       EReadSeverity::Error);
            return false;
        }
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Size() && file.flush() && file.commit();
}

} // namespace

bool WriteInstrumentDatabase(CDataBase& db, const QString& path, CReadReport& report)
{
    return WriteOutput(db, path, true, report);
}

bool WriteCatalogueDatabase(CDataBase& db, const QString& path, CReadReport& report)
{
    return WriteOutput(db, path, false, report);
}

const QStringList& CatalogueObjectSources()
{
    static const QStringList names = {
        QStringLiteral("Pipedb.txt"),    QStringLiteral("Keldb_RegV.txt"),    QStringLiteral("Keldb_DpC.txt"),
        QStringLiteral("Keldb_Trv.txt"), QStringLiteral("Keldb_CV.txt"),      QStringLiteral("Keldb_BCV.txt"),
        QStringLiteral("Keldb_WQ.txt"),  QStringLiteral("Keldb_PM.txt"),      QStringLiteral("Keldb_SV.txt"),
        QStringLiteral("Keldb_Hub.txt"), QStringLiteral("Keldb_Deleted.txt"), QStringLiteral("Keldb_Act.txt"),
        QStringLiteral("Localdb.txt"),   QStringLiteral("Docdb.txt"),         QStringLiteral("PriceDB.txt"),
    };
    return names;
}

bool CompileCatalogue(CDataBase& db, const QString& folder, SCompileReport& report,
                      const std::function<void(CDataBase&)>& afterObjects)
{
    report = SCompileReport();
    CNoCaseFolder data = DataFolder(folder);
    const QString mainPath = data.Find(QStringLiteral("Keldb.txt"));
    if (!QFileInfo(mainPath).isFile())
        return false;

    QMutexLocker buildLock(&g_BuildLock);
    ScopedCatalogue catalogue(&db);
    // Every reader reports here, each message under the file it was reading.
    CReadReport sink;
    struct Collect {
        CReadReport& sink;
        SCompileReport& report;
        ~Collect() { report.messages = sink.Lines(); }
    } collect{sink, report};

    LoadFieldTab(GetRedefineTab(), data, QStringLiteral("RedefineTab.txt"), sink);
    LoadFieldTab(GetFilterTab(), data, QStringLiteral("FilterTab.txt"), sink);

    QByteArray bytes;
    sink.SetSource(QStringLiteral("DATA/Keldb.txt"));
    if (!ReadWholeFile(mainPath, bytes)) {
        report.unreadableFile = QStringLiteral("DATA/Keldb.txt");
        return false;
    }
    {
        CBinIStream in(std::move(bytes));
        in.SetReport(&sink);
        db.ReadText(in);
        // Lines after the closing line would be lost without a word. The counter goes on from
        // the closing line (ReadText keeps its own).
        int counter = 1;
        const QString after = ReadDbTextLine(in, counter, true);
        if (!after.isNull())
            sink.Add(0, QStringLiteral("text after the closing line (\"%1\" and what follows it) is not read").arg(after));
    }
    report.built = true;
    report.readFiles.append(QStringLiteral("DATA/Keldb.txt"));

    QStringList sources = CatalogueObjectSources();
    sources += UniversalValveSources(data);
    for (const QString& name : sources) {
        const QString path = data.Find(name);
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        const QString shown = QStringLiteral("DATA/") + info.fileName();
        sink.SetSource(shown);
        QByteArray objects;
        // A source that is there but cannot be read ends the reading; what was read stays.
        if (!info.isFile() || !ReadWholeFile(path, objects)) {
            report.unreadableFile = shown;
            break;
        }
        CBinIStream in(std::move(objects));
        in.SetReport(&sink);
        int counter = 0;
        const QString rest = db.ReadTextObjects(in, counter);
        if (!rest.isNull())
            sink.Add(counter,
                     QStringLiteral("\"%1\" is neither a constant nor an object; the rest of the file is not read").arg(rest),
                     EReadSeverity::Error);
        report.readFiles.append(shown);
    }
    db.ClearConstants();

    const QString lanPath = data.Find(QStringLiteral("LanTab.txt"));
    if (QFileInfo(lanPath).isFile())
        GetLocArtNumTab().Load(lanPath);
    if (afterObjects)
        afterObjects(db);
    db.ApplyFilter();

    IDPTR failed;
    report.referencesOk = db.CheckReferences(failed);
    if (!report.referencesOk) {
        report.failedID = failed.ID;
        report.failedClass = failed.MP ? failed.MP->GetClassName() : QString();
        CollectFailedReferences(db, report);
    }

    report.instrumentSubsetPath = data.Find(QStringLiteral("KELDB.xdb"));
    report.cataloguePath = data.Find(QStringLiteral("KELDB.DB"));
    // Without a root table nothing could be loaded back: the previous outputs stay.
    if (!db.GetpRootTable()) {
        sink.SetSource(QString());
        sink.Add(0, QStringLiteral("The sources leave no root table; nothing is written"), EReadSeverity::Error);
        return true;
    }
    // A source left unread would make a catalogue without its products; this run goes on with
    // what was read, and the previous outputs stay for the next.
    if (!report.unreadableFile.isEmpty()) {
        sink.SetSource(report.unreadableFile);
        sink.Add(0, QStringLiteral("could not be read; the sources after it are not read and nothing is written"),
                 EReadSeverity::Error);
        return true;
    }
    // Both are saved through a temporary beside the target: a failed write keeps the old file.
    report.instrumentSubsetWritten = WriteInstrumentDatabase(db, report.instrumentSubsetPath, sink);
    report.catalogueWritten = WriteCatalogueDatabase(db, report.cataloguePath, sink);
    return true;
}
