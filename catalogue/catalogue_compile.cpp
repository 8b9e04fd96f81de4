#include "catalogue/catalogue_compile.h"

#include "catalogue/localartnum.h"
#include "catalogue/textconventions.h"
#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"
#include "core/dbcompare.h"
#include "core/fieldtab.h"
#include "core/filetxt.h"
#include "core/paths.h"
#include "core/readreport.h"
#include "core/textdb.h"
#include "core/workers.h"
#include "core/xmltab.h"
#include "platform/fdwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <optional>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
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

// The object sources, read ahead on a worker while the compile reads the ones before them, in
// reading order and one whole file at a time: what the reading loop finds of a source (there or
// not, readable or not, its bytes) is what it would find itself. The worker touches nothing but
// the files and its own list.
class CSourcesAhead {
public:
    struct SSource {
        QString shown; // "DATA/<name>" as the file is named
        bool exists = false;
        bool readable = false;
        QByteArray bytes;
        CDbTextLinesAhead lines; // of the bytes, cut on the worker
    };

    explicit CSourcesAhead(QStringList paths) : m_Sources(size_t(paths.size()))
    {
        const auto readAll = [this, paths = std::move(paths)] {
            for (qsizetype i = 0; i < paths.size(); ++i) {
                SSource source = Look(paths[i]);
                const std::lock_guard lock(m_Lock);
                if (m_bStop)
                    return;
                m_Sources[size_t(i)] = std::move(source);
                m_Ready = int(i) + 1;
                m_Arrived.notify_one();
            }
        };
        m_Worker = RunOnWorker(readAll); // without a worker, all of them now
    }
    ~CSourcesAhead()
    {
        {
            const std::lock_guard lock(m_Lock);
            m_bStop = true;
        }
        m_Worker.Wait();
    }
    CSourcesAhead(const CSourcesAhead&) = delete;
    CSourcesAhead& operator=(const CSourcesAhead&) = delete;

    int Count() const { return int(m_Sources.size()); }
    // Source i (0 <= i < Count()), once read; taken out, so each is taken once.
    SSource Take(int i)
    {
        std::unique_lock lock(m_Lock);
        m_Arrived.wait(lock, [&] { return m_Ready > i; });
        return std::move(m_Sources[size_t(i)]);
    }

private:
    static SSource Look(const QString& path)
    {
        SSource source;
        const QFileInfo info(path);
        source.exists = info.exists();
        if (!source.exists)
            return source;
        source.shown = QStringLiteral("DATA/") + info.fileName();
        source.readable = info.isFile() && ReadWholeFile(path, source.bytes);
        if (source.readable)
            source.lines = CDbTextLinesAhead(source.bytes);
        return source;
    }

    std::vector<SSource> m_Sources;
    std::mutex m_Lock;
    std::condition_variable m_Arrived;
    int m_Ready = 0;
    bool m_bStop = false;
    CWorkerTask m_Worker; // last: stopped and waited for before the list goes
};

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
QStringList UniversalValveSources(CNoCaseFolder& data)
{
    QStringList names;
    // Matched here rather than by a name filter: the program's names ignore case. Only the
    // entries whose names match are asked whether they are files.
    for (const QString& n : data.Entries())
        if (n.startsWith(QLatin1String("UNIVALV_"), Qt::CaseInsensitive) &&
            n.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && QFileInfo(data.Path() + u'/' + n).isFile())
            names.append(n);
    // Names equal but for case keep one order, whatever the listing's.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Notes where each text is read while it lives; the check of the texts runs on what it noted.
class ScopedTextPlaces {
public:
    ScopedTextPlaces() { SetTextPlacesCollector(&m_Places); }
    ~ScopedTextPlaces() { SetTextPlacesCollector(nullptr); }
    ScopedTextPlaces(const ScopedTextPlaces&) = delete;
    ScopedTextPlaces& operator=(const ScopedTextPlaces&) = delete;
    const TextPlaces& Places() const { return m_Places; }

private:
    TextPlaces m_Places;
};

// The texts as the program will show them: the folder's own text table when it has one (the
// program loads it only after the compile), else the one loaded.
void CheckTexts(CDataBase& db, CNoCaseFolder& data, const TextPlaces& places, CReadReport& sink)
{
    CXmlIdsTab own;
    const QString path = data.Find(QStringLiteral("KELdbST.xml"));
    const bool hasOwn = QFileInfo(path).isFile() && own.Load(path, QStringLiteral("en")) > 0;
    CheckTextConventions(db, hasOwn ? own : GetIdsTab(), places, sink);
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

// A save whose bytes are written to a temporary beside the target and flushed to the disk on a
// worker while the caller checks them: only Commit renames the temporary over the target, and a
// save that is not committed removes it. The file keeps the permissions of the one it replaces
// (a new one gets the umask's). Flushed once: a second sync at the rename would find nothing
// left to write and still wait for the disk. The worker touches nothing but the descriptor and
// its own share of the bytes, which nobody changes while it runs.
class CPendingSave {
public:
    CPendingSave(const QString& path, const QByteArray& bytes) : m_Target(QFile::encodeName(path))
    {
        static std::atomic<unsigned> serial{0};
        struct stat old {};
        const bool replaces = ::stat(m_Target.constData(), &old) == 0 && S_ISREG(old.st_mode);
        m_Temp = m_Target + '.' + QByteArray::number(qint64(::getpid())) + '.' + QByteArray::number(++serial) + ".tmp";
        ::unlink(m_Temp.constData()); // one left by an earlier, broken run under the same name
        m_Fd = ::open(m_Temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replaces ? 0600 : 0666);
        if (m_Fd < 0)
            return;
        const mode_t mode = replaces ? (old.st_mode & 07777) : mode_t(0);
        m_Sync = RunOnWorker([this, fd = m_Fd, bytes, replaces, mode] {
            m_bOnDisk = platform::WriteAll(fd, bytes.constData(), bytes.size()) == 0
                && (!replaces || ::fchmod(fd, mode) == 0) && ::fdatasync(fd) == 0;
        });
    }
    ~CPendingSave()
    {
        Join();
        if (m_Fd >= 0) {
            ::close(m_Fd);
            ::unlink(m_Temp.constData());
        }
    }
    CPendingSave(const CPendingSave&) = delete;
    CPendingSave& operator=(const CPendingSave&) = delete;

    // The bytes on disk under the target's name; false (the previous file kept) when any step failed.
    bool Commit()
    {
        Join();
        if (m_Fd < 0 || !m_bOnDisk)
            return false;
        const bool closed = ::close(m_Fd) == 0;
        m_Fd = -1;
        if (!closed) {
            ::unlink(m_Temp.constData());
            return false;
        }
        // Giving up the pages of the file replaced is most of a rename over it: the old file
        // keeps a second name until the new one has its place, and is let go on a worker. The
        // target's name always names one whole file; without a second name (no old file, or a
        // file system without links) the rename lets the old one go itself.
        const QByteArray old = m_Temp + ".old";
        ::unlink(old.constData());
        const bool kept = ::link(m_Target.constData(), old.constData()) == 0;
        if (::rename(m_Temp.constData(), m_Target.constData()) != 0) {
            if (kept)
                ::unlink(old.constData());
            ::unlink(m_Temp.constData());
            return false;
        }
        if (kept)
            RunOnWorkerDetached([old] { ::unlink(old.constData()); });
        return true;
    }

private:
    void Join() { m_Sync.Wait(); }

    QByteArray m_Target, m_Temp;
    int m_Fd = -1;
    // Written, given its mode and flushed: set by the worker, read after it has been waited for.
    bool m_bOnDisk = false;
    CWorkerTask m_Sync;
};

// What became of one output: whether its bytes took the target's place, and what failed (empty
// when there is nothing to say).
struct SOutputResult {
    bool written = false;
    QString failure;
};

// Writes db's objects as one output into out: the instrument subset, or the whole catalogue with
// its record bodies collected into bodies. False when an object cannot be written. The writers
// read process-wide modes, so this runs on the compile's own thread.
bool EncodeOutput(CDataBase& db, bool subset, CBinOStream& out, RecordBodies* bodies)
{
    SetInstrumentSubsetMode(subset);
    SetRecordBodiesCollector(bodies);
    const bool written = db.Write(out);
    SetRecordBodiesCollector(nullptr);
    SetInstrumentSubsetMode(false);
    return written;
}

// The bytes of an output loaded back, or null when they do not load: a file the program could not
// load never takes the place of one it can.
std::unique_ptr<CDataBase> Reload(const QByteArray& bytes)
{
    auto pReloaded = std::make_unique<CDataBase>();
    CBinIStream in(bytes);
    if (!pReloaded->Read(in))
        return nullptr;
    return pReloaded;
}

// Why the bytes of an output, loaded back as pReloaded (null when they did not load), must not
// take the place of its target; empty when they may. The whole catalogue must load back into the
// objects that were built (built, with its record bodies), the instrument subset (built null) at all.
QString CheckFailure(std::unique_ptr<CDataBase> pReloaded, const QByteArray& bytes, const CDataBase* built,
                     const RecordBodies& bodies)
{
    if (!pReloaded)
        return QStringLiteral("the written catalogue does not load; the previous file is kept");
    if (built) {
        const QStringList differing = DifferingObjects(*built, *pReloaded, bytes, bodies);
        if (!differing.isEmpty())
            return QStringLiteral("the written catalogue loads otherwise than built (%1); the previous file is kept")
                .arg(differing.mid(0, 5).join(QStringLiteral("; ")));
    }
    // Freed here: taken apart on a worker, it slowed down what the program did next (a compile
    // run after it most of all) by more than freeing it costs.
    return QString();
}

const QString& CannotWrite()
{
    static const QString text = QStringLiteral("an object cannot be written; the previous file is kept");
    return text;
}

// One output written: its bytes, the whole catalogue's record bodies and its save under way.
struct SEncoded {
    CBinOStream out;
    RecordBodies bodies;
    std::unique_ptr<CPendingSave> save; // null when an object could not be written
};

// Writes one output and starts its save: the bytes travel to the disk while they are checked.
void StartOutput(CDataBase& db, const QString& path, bool subset, SEncoded& encoded)
{
    // The whole catalogue's records are compared with the objects below: taken from the bytes
    // written rather than written a second time.
    if (!EncodeOutput(db, subset, encoded.out, subset ? nullptr : &encoded.bodies))
        return;
    encoded.save = std::make_unique<CPendingSave>(path, encoded.out.Data());
}

// Why an output started must not replace its file (see CheckFailure); empty when it may. The
// reload runs here, not beside the other output's work: both are bound by memory, and measured
// side by side each took longer than the two one after the other.
QString CheckOutput(SEncoded& encoded, const CDataBase* built)
{
    if (!encoded.save)
        return CannotWrite();
    return CheckFailure(Reload(encoded.out.Data()), encoded.out.Data(), built, encoded.bodies);
}

// Puts an output's bytes in the place of its file when its check found nothing (failure empty).
SOutputResult CommitOutput(SEncoded& encoded, QString failure)
{
    SOutputResult result{false, std::move(failure)};
    if (result.failure.isEmpty())
        result.written = encoded.save->Commit();
    return result;
}

SOutputResult WriteOutput(CDataBase& db, const QString& path, bool subset)
{
    SEncoded encoded;
    StartOutput(db, path, subset, encoded);
    QString failure = CheckOutput(encoded, subset ? nullptr : &db);
    return CommitOutput(encoded, std::move(failure));
}

// What failed goes to the report under the output's file name.
bool Tell(CReadReport& report, const QString& path, const SOutputResult& result)
{
    report.SetSource(QStringLiteral("DATA/") + QFileInfo(path).fileName());
    if (!result.failure.isEmpty())
        report.Add(0, result.failure, EReadSeverity::Error);
    return result.written;
}

// Both outputs of a compile. Both are written and on their way to the disk before either is
// checked, the whole catalogue first (its flush takes longest); then each is loaded back (the
// whole catalogue compared with the built objects) and replaces its file once its bytes are on
// the disk. The report reads as if the two were written one after the other, the subset first.
void WriteBothOutputs(CDataBase& db, SCompileReport& compiled, CReadReport& report)
{
    SEncoded whole, subset;
    StartOutput(db, compiled.cataloguePath, false, whole);
    StartOutput(db, compiled.instrumentSubsetPath, true, subset);
    QString subsetFailure = CheckOutput(subset, nullptr);
    QString wholeFailure = CheckOutput(whole, &db);
    const SOutputResult subsetResult = CommitOutput(subset, std::move(subsetFailure));
    const SOutputResult wholeResult = CommitOutput(whole, std::move(wholeFailure));
    compiled.instrumentSubsetWritten = Tell(report, compiled.instrumentSubsetPath, subsetResult);
    compiled.catalogueWritten = Tell(report, compiled.cataloguePath, wholeResult);
}

} // namespace

bool WriteInstrumentDatabase(CDataBase& db, const QString& path, CReadReport& report)
{
    return Tell(report, path, WriteOutput(db, path, true));
}

bool WriteCatalogueDatabase(CDataBase& db, const QString& path, CReadReport& report)
{
    return Tell(report, path, WriteOutput(db, path, false));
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

    std::optional<ScopedTextPlaces> textPlaces(std::in_place);
    // The object sources are read, and their lines cut, while the main file is read.
    QStringList sources = CatalogueObjectSources();
    sources += UniversalValveSources(data);
    for (QString& name : sources)
        name = data.Find(name);
    CSourcesAhead ahead(std::move(sources));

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

    for (int i = 0; i < ahead.Count(); ++i) {
        CSourcesAhead::SSource source = ahead.Take(i);
        if (!source.exists)
            continue;
        const QString& shown = source.shown;
        sink.SetSource(shown);
        // A source that is there but cannot be read ends the reading; what was read stays.
        if (!source.readable) {
            report.unreadableFile = shown;
            break;
        }
        CBinIStream in(std::move(source.bytes));
        in.SetReport(&sink);
        in.SetLinesAhead(&source.lines);
        int counter = 0;
        const QString rest = db.ReadTextObjects(in, counter);
        if (!rest.isNull())
            sink.Add(counter,
                     QStringLiteral("\"%1\" is neither a constant nor an object; the rest of the file is not read").arg(rest),
                     EReadSeverity::Error);
        report.readFiles.append(shown);
    }
    db.ClearConstants();
    CheckTexts(db, data, textPlaces->Places(), sink);
    textPlaces.reset();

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
    WriteBothOutputs(db, report, sink);
    return true;
}
