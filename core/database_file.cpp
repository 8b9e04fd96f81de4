// The binary database file: signature, header, one record per object in ID order, '#' and the
// root table's ID.

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "core/dbcompare.h"
#include "core/letters.h"
#include "core/moduleversion.h"
#include "core/readreport.h"
#include "core/table.h"

#include "platform/fdwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSignatureBytes = 26;
constexpr int kLegacySignatureBytes = 13;
constexpr int kVersionIDUnits = 32;
constexpr int kLegacyVersionIDBytes = 31;
constexpr int kProjectFileVersion = 4029;
// The header's unique ID and creator text, as ReadBinCString accepts them.
constexpr int kHeaderTextUnits = 1023;

const char16_t kSignature[13] = {0x0026, 0x00E9, 0x0027, 0x0028, 0x00A7, 0x00E8, 0x0021,
                                 0x00E7, 0x00E0, 0x0029, 0x002D, 0x00B5, 0x0000};

QByteArray WideSignature()
{
    CBinOStream o;
    for (char16_t c : kSignature)
        o.WriteU16(c);
    return o.Data();
}

QByteArray LegacySignature()
{
    QByteArray b;
    for (char16_t c : kSignature)
        b.append(char(c));
    return b;
}


CatalogueVersionTextFn g_VersionTextFn = nullptr;
bool g_bInstrumentSubset = false;
RecordBodies* g_pRecordBodies = nullptr;

// Leading decimal digits of a text, as a number (capped, so a long run cannot overflow).
qint64 LeadingDigits(const QString& s)
{
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        v = qMin<qint64>(v * 10 + (c.unicode() - u'0'), qint64(1) << 40);
    }
    return v;
}

// The file's version identifier field: UTF-16 (or 8-bit in the legacy form), zero-padded.
bool ReadVersionID(CBinIStream& in, int units, QString& out)
{
    return in.ReadPaddedChars(out, units);
}

} // namespace

void SetCatalogueVersionTextFn(CatalogueVersionTextFn fn) { g_VersionTextFn = fn; }

QString GetCatalogueVersionText(int index)
{
    CDataBase* cat = GetCatalogueDatabase();
    if (!cat || !g_VersionTextFn)
        return QString();
    const CData* v = cat->Get(QStringLiteral("KELDB_VERSION")).MP;
    return v ? g_VersionTextFn(v, index) : QString();
}

bool IsInstrumentSubsetMode() { return g_bInstrumentSubset; }
void SetInstrumentSubsetMode(bool on) { g_bInstrumentSubset = on; }
void SetRecordBodiesCollector(RecordBodies* pBodies) { g_pRecordBodies = pBodies; }

// ---------------------------------------------------------------------------------------------
// Header

QString CDBFileHeader::ComposeCreatorText()
{
    CAppServices& app = AppServices();
    QString text = m_ProgramName + app.GetMarketKey() + u'(';
    CModuleVersion program;
    if (program.GetFileVersionInfo(QStringLiteral("Tarvello.exe"))) {
        m_ProgramVersion = QStringLiteral("%1.%2.%3.%4")
                               .arg(program.Major())
                               .arg(program.Minor())
                               .arg(program.Build())
                               .arg(program.Revision());
        text += app.LoadLocalizedString(22543) + m_ProgramVersion;
    }
    m_DbVersion0 = GetCatalogueVersionText(0);
    m_DbVersion1 = GetCatalogueVersionText(1);
    text += QStringLiteral(")") + QStringLiteral("; ");
    text += m_DbVersion1 + QStringLiteral("; ");
    text += app.LoadLocalizedString(21708) + QStringLiteral(": ") + m_DbVersion0 + QStringLiteral("\r\n");
    CModuleVersion hub;
    if (app.IsHubLibraryLoaded() && hub.GetFileVersionInfo(m_HubLibName))
        text += QStringLiteral(",%1(v%2.%3.%4)").arg(m_HubLibName).arg(hub.Major()).arg(hub.Minor()).arg(hub.Build());
    return text;
}

namespace {
// A header text cut to what the reader accepts, never between the two halves of a surrogate pair.
QString HeaderText(const QString& text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    return text.left(text.at(units - 1).isHighSurrogate() ? units - 1 : units);
}
} // namespace

void CDBFileHeader::Write(CBinOStream& out) const
{
    // Every field is cut to the reader's limit: a longer one would make the file unloadable
    // (the creator text grows with the catalogue's description).
    out.WritePaddedUtf16(HeaderText(m_VersionID, kVersionIDUnits - 1), kVersionIDUnits);
    WriteBinString(out, HeaderText(m_UniqueID, kHeaderTextUnits));
    WriteBinString(out, HeaderText(m_CreatorText, kHeaderTextUnits));
}

bool CDBFileHeader::Read(CBinIStream& in, int fileVersion)
{
    if (!ReadVersionID(in, in.IsLegacy() ? kLegacyVersionIDBytes : kVersionIDUnits, m_VersionID))
        return false;
    if (fileVersion < 2)
        return true;
    if (fileVersion < 4)
        m_UniqueID = MakeTimeStampID();
    else if (!ReadBinCString(in, m_UniqueID))
        return false;
    return ReadBinCString(in, m_CreatorText);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {
// One object record as written: the object and where its body lies in the written bytes.
struct WrittenRecord {
    const CData* object;
    qsizetype body, end;
};
// While a save checks what it wrote, the records written on this thread are listed here.
thread_local std::vector<WrittenRecord>* t_pWritten = nullptr;

// A database of nothing but the records read into it, so that references read on the way
// resolve into nothing of the database being saved.
class CScratchDataBase final : public CDataBase {
public:
    CScratchDataBase(bool project, const QString& version)
    {
        m_bProjectDatabase = project;
        SetVersion(version);
    }
};

// True when the record reads back whole from its own bytes into a fresh object of its class,
// as the file's reader would read it; the object is made through the class factory and never
// inserted anywhere.
bool ReadsBackWhole(const WrittenRecord& r, const QByteArray& file, CDataBase& scratch)
{
    std::unique_ptr<CData> fresh(CClassFactory::Instance().Create(r.object->GetClassName(), &scratch,
                                                                  r.object->GetID()));
    if (!fresh)
        return false;
    CReadReport quiet; // what the reader says is reported once, as the save's own refusal
    CBinIStream in(QByteArray::fromRawData(file.constData() + r.body, r.end - r.body));
    in.SetReport(&quiet);
    return fresh->Read(in) && !in.Fail() && in.AtEnd();
}
} // namespace

void CDataBase::WriteSignature(CBinOStream& out, int version)
{
    out.WriteU16(quint16(version));
    out.WriteBytes(WideSignature());
}

bool CDataBase::Write(CBinOStream& out)
{
    QString v = GetCatalogueVersionText(0);
    v.remove(u'.');
    int version = v.toInt();
    // Readers skip the header's strings below version 4 (and refuse 0), although they are always
    // written: a file of such a version could not be read back, so it gets the project version.
    if (version < 4 || version > 0x7FFF)
        version = kProjectFileVersion;
    WriteSignature(out, version);
    WriteHeader(out);
    WriteObjects(out);
    // A record writer fails the stream for an object its reader would refuse.
    return !out.Fail();
}

void CDataBase::WriteHeader(CBinOStream& out)
{
    m_Header.m_VersionID = m_Version.left(kVersionIDUnits - 1);
    m_Header.m_UniqueID = m_UniqueID;
    m_Header.m_CreatorText = m_Header.ComposeCreatorText();
    m_Header.Write(out);
}

void CDataBase::WriteObjects(CBinOStream& out)
{
    const int recordVersion = m_Version.toInt() > 0 ? qMin(m_Version.toInt(), 0xFFFF) : 1;
    for (int i = 0; i < m_Index.GetCount(); ++i) {
        const CData* p = m_Index.At(i);
        if (g_bInstrumentSubset && !(p->GetKordexVersion() != 0 && p->IsExistInInstrument()))
            continue;
        out.WriteU8('&');
        out.WriteU16(quint16(recordVersion));
        WriteBinString(out, p->GetClassName());
        WriteBinString(out, p->GetID());
        const qsizetype body = out.Size();
        p->Write(out);
        if (g_pRecordBodies)
            g_pRecordBodies->emplace_back(body, out.Size());
        if (t_pWritten)
            t_pWritten->push_back({p, body, out.Size()});
    }
    out.WriteU8('#');
    WriteBinString(out, m_pRoot ? m_pRoot->GetID() : QString());
}

namespace {
constexpr char kSaveTempInfix[] = ".saving-";
constexpr int kSaveTempRandomChars = 6;

// "." + name + ".saving-": what every temporary of a save of that file begins with.
QString SaveTempPrefix(const QString& fileName) { return u'.' + fileName + QLatin1String(kSaveTempInfix); }

bool IsSaveTempOf(const QString& entry, const QString& fileName)
{
    const QString prefix = SaveTempPrefix(fileName);
    if (entry.size() != prefix.size() + kSaveTempRandomChars || !entry.startsWith(prefix))
        return false;
    for (QChar c : QStringView(entry).mid(prefix.size()))
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

// A temporary beside the target, made exclusively; -1 when none can be made.
int CreateSaveTemp(const QString& target, QString& temp)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo fi(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = SaveTempPrefix(fi.fileName());
        for (int i = 0; i < kSaveTempRandomChars; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        temp = fi.absolutePath() + u'/' + name;
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A project kept through a link is saved where the link leads, the link kept.
QString SaveTarget(const QString& path)
{
    const QFileInfo fi(path);
    const QString real = fi.isSymLink() ? fi.canonicalFilePath() : QString();
    return real.isEmpty() ? path : real;
}

// The bytes to a temporary beside path, flushed and renamed over it; the previous file keeps its
// permissions. False leaves the previous file and no temporary.
bool WriteFileDurably(const QString& path, const QByteArray& bytes)
{
    QString temp;
    const int fd = CreateSaveTemp(path, temp);
    if (fd < 0)
        return false;
    struct stat old {};
    bool ok = true;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && platform::WriteAll(fd, bytes.constData(), bytes.size()) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        ::unlink(QFile::encodeName(temp).constData());
    else
        SyncFolder(QFileInfo(path).absolutePath());
    return ok;
}
} // namespace

void RemoveStaleSaveTemporaries(const QString& path)
{
    const QFileInfo fi(SaveTarget(path));
    const QString name = fi.fileName();
    if (name.isEmpty())
        return;
    // Names are compared, never matched as patterns: the project's own name may hold '*' or '['.
    const QStringList entries = QDir(fi.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!IsSaveTempOf(entry, name))
            continue;
        const QByteArray native = QFile::encodeName(fi.absolutePath() + u'/' + entry);
        struct stat st {};
        if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(native.constData());
    }
}

namespace {
// Writes db to out; false when a writer failed or a record does not read back whole, the first
// such record named in the log.
bool WriteRecordsThatReadBack(CDataBase& db, CBinOStream& out)
{
    std::vector<WrittenRecord> written;
    written.reserve(size_t(db.GetIndex().GetCount()));
    std::vector<WrittenRecord>* const previous = std::exchange(t_pWritten, &written);
    const bool ok = db.Write(out);
    t_pWritten = previous;
    if (!ok)
        return false;
    const QByteArray& file = out.Data();
    CBinIStream head(file);
    quint16 version = 0;
    if (!head.ReadU16(version))
        return false;
    CScratchDataBase scratch(db.IsProjectDatabase(), QString::number(qint16(version)));
    for (const WrittenRecord& r : written) {
        if (!ReadsBackWhole(r, file, scratch)) {
            CReadReport::Log().Add(0, QStringLiteral("the save is refused: %1 \"%2\" is written in a form its reader "
                                                     "refuses")
                                          .arg(r.object->GetClassName(), r.object->GetID()),
                                   EReadSeverity::Error);
            return false;
        }
    }
    return true;
}
} // namespace

bool CDataBase::SaveFile(const QString& path)
{
    CBinOStream out;
    // No record is written that would not be read back as it is.
    if (!WriteRecordsThatReadBack(*this, out))
        return false;
    // A project file this program would refuse to open again is not written.
    if (m_bProjectDatabase) {
        CBinIStream check(out.Data());
        const bool legacy = IsLegacyForm();
        const int code = CheckDbFileHeader(check);
        SetLegacyForm(legacy);
        if (code != 0)
            return false;
    }
    // A save killed before its rename left its temporary: the next one takes it away.
    RemoveStaleSaveTemporaries(path);
    return WriteFileDurably(SaveTarget(path), out.Data());
}

// ---------------------------------------------------------------------------------------------
// Reading

int CDataBase::ReadSignature(CBinIStream& in)
{
    quint16 version = 0;
    char sig[kSignatureBytes];
    if (!in.ReadU16(version) || !in.ReadBytes(sig, kSignatureBytes))
        return 0;
    if (QByteArray(sig, kSignatureBytes) == WideSignature()) {
        in.SetLegacy(false);
        SetLegacyForm(false);
        return version;
    }
    if (QByteArray(sig, kLegacySignatureBytes) == LegacySignature()) {
        in.Seek(16);
        in.SetLegacy(true);
        SetLegacyForm(true);
        return version;
    }
    return 0;
}

bool CDataBase::ReadFileHeader(CBinIStream& in, int fileVersion)
{
    if (!m_Header.Read(in, fileVersion))
        return false;
    m_UniqueID = m_Header.m_UniqueID;
    return true;
}

bool ReadObjectRecord(CBinIStream& in, CDataBase* pDB)
{
    quint16 recordVersion = 0;
    if (!in.ReadU16(recordVersion) || recordVersion == 0)
        return false;
    // The class name is only looked up, never kept: it is read as a view, and a renamed one
    // points at its new name.
    QStringView cls;
    QString id;
    if (!ReadBinStringView(in, cls, kBinClassNameCapacity) || !ReadBinString(in, id, kBinIDCapacity))
        return false;
    QString renamed;
    const auto rename = [&](const QString& to) {
        renamed = to;
        cls = renamed;
    };
    const bool project = pDB->IsProjectDatabase();
    if (project && recordVersion <= 4007) {
        static const QHash<QString, QString> renames = {
            {QStringLiteral("CDS_SelCtrl"), QStringLiteral("CDS_SSelCtrl")},
            {QStringLiteral("CDS_SelCv"), QStringLiteral("CDS_SSelCv")},
            {QStringLiteral("CDS_SelPICv"), QStringLiteral("CDS_SSelPICv")},
            {QStringLiteral("CDS_SelBCv"), QStringLiteral("CDS_SSelBCv")},
        };
        const auto it = renames.constFind(cls.toString());
        if (it != renames.constEnd())
            rename(it.value());
    }
    if (cls == CTable::StaticClassName()) {
        if (id == QLatin1String("PIPING_TAB") || id == QLatin1String("TMPHUB_TAB") || id == QLatin1String("SELHUB_TAB"))
            rename(QStringLiteral("CTableHM"));
        else if (id == QLatin1String("LOGDATA_TAB") || id == QLatin1String("TMPLOGDATA_TAB"))
            rename(QStringLiteral("CDS_LogTable"));
    }
    if (project && recordVersion <= 4014) {
        if (cls == QLatin1String("CDS_SSelParameter"))
            rename(QStringLiteral("CDS_IndSelParameter"));
        if (id == QLatin1String("PARAM_SSEL"))
            id = QStringLiteral("PARAM_INDSEL");
    }
    if (cls.isEmpty() || id.isEmpty())
        return false;
    // The 16-bit counts of the index hold 65,535 objects; a file with more is refused whole.
    if (pDB->GetIndex().IsFull()) {
        in.Report().Add(0, QStringLiteral("more than %1 objects; %2 \"%3\" and the rest are not loaded")
                               .arg(int(CDataIndex::kMaxCount)).arg(cls.toString(), id),
                        EReadSeverity::Error);
        return false;
    }
    CData* p = pDB->MakeObject(cls, id);
    in.GiveBack(id); // the object holds its own copy
    return p && p->Read(in);
}

bool CDataBase::ReadObjects(CBinIStream& in, int fileVersion)
{
    const CLoadArena arena; // the objects of one file mostly live and die together
    quint8 mark = 0;
    while (in.ReadU8(mark) && mark == '&') {
        if (!ReadObjectRecord(in, this))
            return false;
    }
    if (in.Fail())
        return false;
    if (fileVersion < 4170) {
        if (CTable* params = dynamic_cast<CTable*>(Get(QStringLiteral("PARAM_TABLE")).MP))
            params->RenamePendingChild(QStringLiteral("PARAM_SSEL"), QStringLiteral("PARAM_INDSEL"));
    }
    QString rootID;
    if (!ReadBinString(in, rootID, kBinIDCapacity))
        return false;
    CTable* root = dynamic_cast<CTable*>(Get(rootID).MP);
    if (!root)
        return false;
    // A project's root is its own root table, and the file ends with its ID: any other table
    // taken as the root would be saved as a file that no longer opens.
    if (m_bProjectDatabase && (rootID != kRootTableID || root->GetClassName() != CTable::StaticClassName() || !in.AtEnd())) {
        in.Report().Add(0, QStringLiteral("the root \"%1\" is not the project's root table, or bytes follow it")
                               .arg(rootID),
                        EReadSeverity::Error);
        return false;
    }
    m_pRoot = root;
    for (int i = 0; i < m_Index.GetCount(); ++i) {
        CTable* t = m_Index.At(i)->IsTable() ? dynamic_cast<CTable*>(m_Index.At(i)) : nullptr;
        // A refused child (this table itself or one of its owners) is left out: a damaged file
        // still loads, without the loop that would send every walk of the tree round for ever.
        if (t && t->ResolvePending() < 0)
            in.Report().Add(0, QStringLiteral("table \"%1\" lists a child it cannot hold (itself, one of its owners or one "
                                              "too many); the rest of its unresolved children are left out")
                                   .arg(t->GetID()));
    }
    m_bUnsaved = 0;
    return true;
}

// What a load puts aside, so that a failed load can give the database back as it was.
struct CDataBase::Detached {
    CDataIndex index;
    CTable* root = nullptr;
    QString version, uniqueID;
    CDBFileHeader header;
    quint8 changed = 0, unsaved = 0;
};

void CDataBase::DetachTo(Detached& d)
{
    d.index.Swap(m_Index);
    NewRemovalStamp();
    d.root = m_pRoot;
    d.version = m_Version;
    d.uniqueID = m_UniqueID;
    d.header = m_Header;
    d.changed = m_bChanged;
    d.unsaved = m_bUnsaved;
    m_pRoot = nullptr;
}

void CDataBase::ReattachFrom(Detached& d)
{
    m_Index.Swap(d.index);
    NewRemovalStamp();
    m_pRoot = d.root;
    m_Version = d.version;
    m_UniqueID = d.uniqueID;
    m_Header = d.header;
    m_bChanged = d.changed;
    m_bUnsaved = d.unsaved;
}

bool CDataBase::ReadFramed(CBinIStream& in, const std::function<bool(CBinIStream&, int)>& readHeader)
{
    const int version = ReadSignature(in);
    if (qint16(version) <= 0)
        return false;
    Detached previous;
    DetachTo(previous);
    Modified();
    m_Version = QString::number(qint16(version));
    if (!readHeader(in, version) || !ReadObjects(in, version)) {
        DeleteAll();
        ReattachFrom(previous);
        return false;
    }
    DestroyAll(previous.index);
    ++m_uGeneration;
    NewRemovalStamp();
    m_bUnsaved = 0; // releasing the old objects counted as a change
    return true;
}

bool CDataBase::Read(CBinIStream& in)
{
    // A project or catalogue header that does not read leaves its fields as they came; the
    // objects decide.
    return ReadFramed(in, [this](CBinIStream& s, int version) {
        ReadFileHeader(s, version);
        return true;
    });
}

bool CDataBase::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (data.isEmpty() || file.error() != QFileDevice::NoError)
        return false;
    CBinIStream in(std::move(data));
    return Read(in);
}

// ---------------------------------------------------------------------------------------------
// Quick check of a project file

int CheckDbFileHeader(CBinIStream& in)
{
    char sig[kSignatureBytes];
    if (!in.Skip(2) || !in.ReadBytes(sig, kSignatureBytes))
        return -1;
    bool legacy = false;
    if (QByteArray(sig, kSignatureBytes) != WideSignature()) {
        if (QByteArray(sig, kLegacySignatureBytes) != LegacySignature())
            return -1;
        in.Seek(16);
        legacy = true;
    }
    in.SetLegacy(legacy);
    SetLegacyForm(legacy);
    // 64 bytes: 32 code units, or 64 single-byte characters in the legacy form.
    QString id;
    if (!ReadVersionID(in, legacy ? 64 : kVersionIDUnits, id))
        return -1;
    if (LeadingDigits(id) > kProjectFileVersion)
        return -2;
    if (legacy)
        return 1;
    // The file ends with '#' and the root table's ID, as the writer puts them.
    const QByteArray& all = in.Data();
    CBinOStream tail;
    tail.WriteU8('#');
    WriteBinString(tail, kRootTableID);
    return all.size() - in.Pos() >= tail.Size() && all.endsWith(tail.Data()) ? 0 : -1;
}

int CheckDbFileHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    CBinIStream in(file.readAll());
    return CheckDbFileHeader(in);
}
