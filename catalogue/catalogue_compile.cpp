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
#include <system_error>
#include <thread>
#include <unistd.h>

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

// A save whose bytes go to the temporary beside the target at once and are flushed to disk on a
// worker while the caller checks them: only Commit puts them in the target's place (QSaveFile),
// and a save that is not committed is discarded with its temporary. The worker touches nothing
// but the file's descriptor.
class CPendingSave {
public:
    CPendingSave(const QString& path, const QByteArray& bytes) : m_File(path)
    {
        m_bWritten = m_File.open(QIODevice::WriteOnly) && m_File.write(bytes) == bytes.size() && m_File.flush();
        if (!m_bWritten)
            return;
        const int fd = m_File.handle();
        try {
            m_Sync = std::thread([this, fd] { m_bSynced = ::fdatasync(fd) == 0; });
        } catch (const std::system_error&) {
            m_bSynced = ::fdatasync(fd) == 0;
        }
    }
    ~CPendingSave() { Join(); }
    CPendingSave(const CPendingSave&) = delete;
    CPendingSave& operator=(const CPendingSave&) = delete;

    // The bytes on disk under the target's name; false (the previous file kept) when any step failed.
    bool Commit()
    {
        Join();
        return m_bWritten && m_bSynced && m_File.commit();
    }

private:
    void Join()
    {
        if (m_Sync.joinable())
            m_Sync.join();
    }

    QSaveFile m_File;
    bool m_bWritten = false;
    bool m_bSynced = false; // set by the worker, read after it has been joined
    std::thread m_Sync;
};

// Writes one output, and replaces the previous file only when the bytes read back: the whole
// catalogue into the objects that were built, the instrument subset at all. A file the program
// could not load never takes the place of one it can.
bool WriteOutput(CDataBase& db, const QString& path, bool subset, CReadReport& report)
{
    report.SetSource(QStringLiteral("DATA/") + QFileInfo(path).fileName());
    SetInstrumentSubsetMode(subset);
    CBinOStream out;
    // The whole catalogue's records are compared with the objects below: taken from the bytes
    // written rather than written a second time.
    RecordBodies bodies;
    SetRecordBodiesCollector(subset ? nullptr : &bodies);
    const bool written = db.Write(out);
    SetRecordBodiesCollector(nullptr);
    SetInstrumentSubsetMode(false);
    if (!written) {
        report.Add(0, QStringLiteral("an object cannot be written; the previous file is kept"), EReadSeverity::Error);
        return false;
    }
    // The bytes travel to disk while they are checked; the target is replaced only after.
    CPendingSave save(path, out.Data());
    CDataBase reloaded;
    CBinIStream in(out.Data());
    if (!reloaded.Read(in)) {
        report.Add(0, QStringLiteral("the written catalogue does not load; the previous file is kept"), EReadSeverity::Error);
        return false;
    }
    if (!subset) {
        const QStringList differing = DifferingObjects(db, reloaded, out.Data(), bodies);
        if (!differing.isEmpty()) {
            report.Add(0,
                       QStringLiteral("the written catalogue loads otherwise than built (%1); the previous file is kept")
                           .arg(differing.mid(0, 5).join(QStringLiteral("; "))),
                       EReadSeverity::Error);
            return false;
        }
    }
    return save.Commit();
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
