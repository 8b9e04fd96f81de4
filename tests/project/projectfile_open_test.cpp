// Opening and saving project files: what the file keeps, what it refuses, and the pipe series a
// file brings.

#include "catalogue/curves.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "project/batchselparameter.h"
#include "project/persistdata.h"
#include "project/projectfile.h"
#include "project_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Stands in for the pipe readers of modules and selections: reading it tells the project that
// the file names a pipe series the user pipe database lacks.
class CTestUnknownPipe : public CData {
public:
    CTestUnknownPipe(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    QString GetClassName() const override { return QStringLiteral("CTestUnknownPipe"); }
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new CTestUnknownPipe(pDB, ID); }
    // The record stores nothing beyond what CData stores; the effect lies in the moment of
    // reading, so the flag goes up while the file's objects are still coming in.
    bool Read(CBinIStream& in) override
    {
        // Only a CKelDatastruct carries the flag. Read into a plain CDataBase, the same record
        // loads without marking anything.
        if (auto* project = dynamic_cast<CKelDatastruct*>(GetDB()))
            project->SetMissingPipeSeries(true);
        return CData::Read(in);
    }
};

// The class factory is one instance for the whole process and several tests come through here, so
// the class is registered only the first time.
void RegisterTestClasses()
{
    RegisterProjectClasses();
    if (!CClassFactory::Instance().IsRegistered("CTestUnknownPipe"))
        CClassFactory::Instance().Register("CTestUnknownPipe", &CTestUnknownPipe::NewObject);
}

// An unreadable file gives the same empty array as an empty one, so callers first assert that the
// file was written.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so a path used again holds just the new bytes. A short write
// counts as failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The catalogue's fixed series and the user's own one beside it in the user pipe database.
struct PipeWorld {
    // Members are destroyed in reverse order: the installed pointers are cleared first, then the
    // services, and the two databases die last. Declaring the databases after the installer would
    // leave the global pointers aimed at dead objects.
    CDataBase catalogue, userPipes;
    ScriptedServices services;
    InstalledDatabases installed{&catalogue, &userPipes};

    explicit PipeWorld(std::deque<int> answers = {}) : services(std::move(answers))
    {
        RegisterTestClasses();
        // STEEL_GEN is marked fixed and has the same IDs in both databases, while MY_SERIES below
        // is not fixed and exists only among the user pipes. Saving tells the two kinds apart:
        // only MY_SERIES goes into a project file.
        AddPipeSeries(catalogue, "STEEL_GEN", {"STEEL_15", "STEEL_20"}, true);
        AddPipeSeries(userPipes, "STEEL_GEN", {"STEEL_15", "STEEL_20"}, true);
        AddPipeSeries(userPipes, "MY_SERIES", {"MY_15"});
    }
};

// A project file whose PIPE_TAB holds one series with its pipes; with unknown, a record of the
// file names a pipe series the user pipe database lacks.
QByteArray ProjectFileWithPipes(const QString& series, const QStringList& pipes, bool unknown)
{
    // Needs the test class registered when unknown is set, so callers build a PipeWorld first;
    // without it MakeObject returns null and the file would lack its unknown record.
    CKelDatastruct project;
    NewProject(project);
    AddPipeSeries(project, series, pipes);
    if (unknown)
        MakeObject(project, project.GetTable("PIPING_TAB"), "CTestUnknownPipe", "MODULE_1");
    project.SetVersion("4029");
    CBinOStream out;
    // Write is called directly because SaveProjectFile puts the user database's own series into
    // the file, and here the PIPE_TAB built above must be what is stored. EXPECT is used since
    // gtest's ASSERT macros cannot return from a function with a result.
    EXPECT_TRUE(project.Write(out));
    return out.TakeData();
}

// A project file in the writer's form whose objects are replaced by the given records (each a
// class, an ID and the body of a new object of the class) and whose end, after '#', is given
// whole.
QByteArray ProjectFileWithRecords(const QList<std::pair<QString, QString>>& records, const QByteArray& end)
{
    // This project supplies only the signature and the file header; it is never initialised, and
    // none of its objects are written.
    CKelDatastruct project;
    project.SetVersion("4029");
    CBinOStream head;
    project.WriteSignature(head, 4029);
    project.GetFileHeader().Write(head);
    CKelDatastruct scratch;
    for (const auto& [cls, id] : records) {
        // A record is the mark '&', the version it was written under, the class, the ID and then
        // the body. The version matches the one in the signature. The ID comes from the caller,
        // not from the scratch object, which lends only its body.
        head.WriteU8('&');
        head.WriteU16(4029);
        WriteBinString(head, cls);
        WriteBinString(head, id);
        CData* body = scratch.MakeObject(cls);
        EXPECT_NE(body, nullptr) << qPrintable(cls);
        if (body)
            body->Write(head);
    }
    head.WriteU8('#');
    // The end goes in raw, with nothing added, so a caller can give a proper root ID, a wrong one
    // or surplus bytes.
    head.WriteBytes(end);
    return head.TakeData();
}

QByteArray BinString(const QString& s)
{
    CBinOStream o;
    WriteBinString(o, s);
    return o.TakeData();
}

QByteArray Utf16(const QString& s)
{
    CBinOStream o;
    o.WriteUtf16(s);
    return o.TakeData();
}
} // namespace

TEST(ProjectFile, SaveAndOpenKeepEveryObjectAndTheUsersOwnSeriesTravelInside)
{
    PipeWorld world;
    CKelDatastruct project;
    NewProject(project);
    MakeObject(project, project.GetTable("REGVALV_TAB"), "CData", "SEL_1");
    MakeObject(project, project.GetTable("PIPING_TAB"), "CTableHM", "MODULE_1");
    dynamic_cast<CDS_PersistData*>(project.Get("PERSIST_DATA").MP)->SetShowOldValves(1);
    // Taken while the project has no PIPE_TAB, so the comparisons below also fail if saving or
    // opening leaves pipe objects behind.
    const QStringList before = Objects(project);

    QTemporaryDir dir;
    const QString path = dir.filePath("p.wbl");
    ASSERT_TRUE(SaveProjectFile(project, path));
    // The series travel in a pipe table that exists in the project only for the writing; it must
    // be gone again once the save returns.
    EXPECT_EQ(GetPipeTable(&project, false), nullptr);
    EXPECT_EQ(Objects(project), before);
    EXPECT_FALSE(project.IsUnsaved());

    // The file carries the user's own series only.
    CDataBase raw;
    // Loading into a plain database bypasses the project's handling of pipe series, which takes
    // PIPE_TAB out again, and so shows what the file really holds.
    ASSERT_TRUE(raw.LoadFile(path));
    EXPECT_EQ(PipeSeriesIDs(raw), QStringList{"MY_SERIES"});
    EXPECT_NE(raw.Get("MY_15").MP, nullptr);

    CKelDatastruct back;
    ASSERT_EQ(OpenProjectFile(back, path), ProjectOpenResult::Opened);
    EXPECT_EQ(back.GetVersion(), QString("4029"));
    EXPECT_EQ(Objects(back), before);
    EXPECT_TRUE(dynamic_cast<CDS_PersistData*>(back.Get("PERSIST_DATA").MP)->IsShowOldValves());
    // No record named an unknown series, so the file's copy of MY_SERIES is dropped without a
    // question and the user database stays as it was.
    EXPECT_TRUE(world.services.Asked().isEmpty());
    EXPECT_EQ(PipeSeriesIDs(world.userPipes), (QStringList{"MY_SERIES", "STEEL_GEN"}));
    EXPECT_TRUE(back.ArePipeSeriesKnown());
    EXPECT_FALSE(back.IsUnsaved());
}

TEST(ProjectFile, AnOpenedProjectTakesTheBatchColumnLayoutsOfTheProfile)
{
    PipeWorld world;
    CKelDatastruct project;
    NewProject(project);
    auto* batch = dynamic_cast<CDS_BatchSelParameter*>(project.Get("PARAM_BATCHSEL").MP);
    ASSERT_NE(batch, nullptr);
    auto layout = [](CDS_BatchSelParameter* record) {
        auto* window = record->GetCWWindow(4, true);
        return window ? dynamic_cast<CDS_BatchSelParameter::CCWBatchSelSheet*>(window->GetCWSheet(0, true)) : nullptr;
    };
    CDS_BatchSelParameter::SColumn shown;
    shown.bShown = true;
    shown.iWidth = 140;
    shown.iPrevColumn = 11;
    ASSERT_NE(layout(batch), nullptr);
    layout(batch)->GetColumns()[24] = shown;
    QTemporaryDir dir;
    const QString path = dir.filePath("p.wbl");
    ASSERT_TRUE(SaveProjectFile(project, path));
    // The layouts are the user's, kept in the profile; the file holds none.
    batch->WriteToRegistry();

    CKelDatastruct back;
    ASSERT_EQ(OpenProjectFile(back, path), ProjectOpenResult::Opened);
    auto* opened = dynamic_cast<CDS_BatchSelParameter*>(back.Get("PARAM_BATCHSEL").MP);
    ASSERT_NE(opened, nullptr);
    // Each step is guarded, so a missing window or sheet ends in the assertion below and not in a
    // null dereference.
    auto* window = opened->GetCWWindow(4, false);
    auto* sheet = window ? dynamic_cast<CDS_BatchSelParameter::CCWBatchSelSheet*>(window->GetCWSheet(0, false)) : nullptr;
    ASSERT_NE(sheet, nullptr);
    // Checked before at(), which throws for a missing key.
    ASSERT_EQ(sheet->GetColumns().count(24), 1u);
    EXPECT_TRUE(sheet->GetColumns().at(24).bShown);
    EXPECT_EQ(sheet->GetColumns().at(24).iWidth, 140);
    EXPECT_EQ(sheet->GetColumns().at(24).iPrevColumn, 11);
    // Taking over the profile's layouts must not count as a change, or a project just opened would
    // ask to be saved.
    EXPECT_FALSE(back.IsUnsaved());
}

TEST(ProjectFile, ASaveThatARecordRefusesFailsAndKeepsThePreviousFile)
{
    PipeWorld world;
    CKelDatastruct project;
    NewProject(project);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.wbl");
    ASSERT_TRUE(SaveProjectFile(project, path));
    const QByteArray previous = ReadAll(path);

    // An empty curve has no stored form its reader would accept.
    ASSERT_NE(MakeObject(project, project.GetTable("TMPSAVEDATA_TAB"), "CDB_Curve", "CURVE_1"), nullptr);
    CBinOStream out;
    // The refusal already comes from writing to memory, so the save has no complete contents to
    // put in place of the old file.
    EXPECT_FALSE(project.Write(out));
    EXPECT_FALSE(SaveProjectFile(project, path));
    EXPECT_EQ(ReadAll(path), previous);
    // The failing path has to take the temporary pipe table out as well, and the project must stay
    // marked as unsaved.
    EXPECT_EQ(GetPipeTable(&project, false), nullptr);
    EXPECT_TRUE(project.IsUnsaved());
}

TEST(ProjectFile, OpenRefusesBadFilesAndLeavesTheProjectAsItWas)
{
    PipeWorld world;
    QTemporaryDir dir;
    const QByteArray good = ProjectFileWithPipes("PRJ_SERIES", {"PRJ_15"}, false);
    QByteArray newer;
    {
        CKelDatastruct p;
        NewProject(p);
        p.SetVersion("4100");
        CBinOStream out;
        p.Write(out);
        newer = out.TakeData();
    }
    // A record of a class nobody registered: the header check passes, the read fails.
    QByteArray damaged = good;
    // Both names have 15 characters, so only the last one changes and the stored lengths and
    // positions in the file stay right. The damage is then met only when the record's class is
    // looked up.
    CBinOStream name, other;
    name.WriteUtf16("CDS_PersistData");
    other.WriteUtf16("CDS_PersistDatX");
    damaged.replace(name.Data(), other.Data());
    // If the name were not found, replace would change nothing and the case would run on a good
    // file.
    ASSERT_NE(damaged, good);

    // Another table as the root, the root table's ID only as trailing bytes: once opened, such a
    // file was saved as one that never opened again.
    const QByteArray rootDirSel =
        ProjectFileWithRecords({{"CTable", "DIRSEL_TAB"}}, BinString("DIRSEL_TAB") + Utf16("{ROOT_TABLE}"));
    // With the root table's ID stored as a full string at the very end, the file gets past the
    // first check and is refused by the read, hence Damaged and not NotAProjectFile.
    const QByteArray rootDirSelWholeTail = ProjectFileWithRecords(
        {{"CTable", "DIRSEL_TAB"}}, BinString("DIRSEL_TAB") + '#' + BinString("{ROOT_TABLE}"));
    // The ID is right but the class is CTableOrdered, so matching the ID alone is not enough.
    const QByteArray rootOfAnotherClass =
        ProjectFileWithRecords({{"CTableOrdered", "{ROOT_TABLE}"}}, BinString("{ROOT_TABLE}"));
    const QByteArray bytesAfterTheRoot = good + '#' + BinString("{ROOT_TABLE}");

    // The three results mark how far a file gets: the first look at its form, its version, or the
    // reading of its records. Cutting 6 bytes takes the last three UTF-16 characters of the root
    // ID, so that file already fails the first look.
    const struct {
        const char* name;
        QByteArray bytes;
        ProjectOpenResult result;
    } cases[] = {
        {"another table as the root", rootDirSel, ProjectOpenResult::NotAProjectFile},
        {"another table, the whole end after it", rootDirSelWholeTail, ProjectOpenResult::Damaged},
        {"a root table of another class", rootOfAnotherClass, ProjectOpenResult::Damaged},
        {"bytes after the root", bytesAfterTheRoot, ProjectOpenResult::Damaged},
        {"not a database file", QByteArray("not a project at all, only some text"), ProjectOpenResult::NotAProjectFile},
        {"cut short", good.left(good.size() - 6), ProjectOpenResult::NotAProjectFile},
        {"from a newer program", newer, ProjectOpenResult::NewerFile},
        {"a damaged record", damaged, ProjectOpenResult::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKelDatastruct project;
        NewProject(project);
        MakeObject(project, project.GetTable("REGVALV_TAB"), "CData", "SEL_1");
        // Init lowers this flag, so raising it beforehand reveals an open that resets the project
        // before it knows the file is good. Both the objects and the flag must survive the
        // refusal.
        project.SetMissingPipeSeries(true);
        const QStringList before = Objects(project);
        const QString path = dir.filePath("bad.wbl");
        ASSERT_TRUE(WriteAll(path, c.bytes));
        EXPECT_EQ(OpenProjectFile(project, path), c.result);
        EXPECT_EQ(Objects(project), before);
        EXPECT_FALSE(project.ArePipeSeriesKnown());
    }
    // Refusals are reported through the result alone; showing a message is left to the caller.
    EXPECT_TRUE(world.services.Asked().isEmpty());
}

// A save killed before its rename leaves its temporary beside the project: the next save or open
// of that project takes it away, and nothing else.
TEST(ProjectFile, SaveAndOpenRemoveOnlyTheStaleTemporariesOfTheirOwnFile)
{
    PipeWorld world;
    CKelDatastruct project;
    NewProject(project);
    QTemporaryDir dir;
    // The name holds wildcard characters on purpose. Taken as a pattern, "plan*[1].wbl" would
    // match "plan1.wbl" and miss the file itself, so a search that did not treat it literally
    // would delete another project's temporary and keep its own.
    const QString path = dir.filePath("plan*[1].wbl");
    ASSERT_TRUE(SaveProjectFile(project, path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan*[1].wbl"});

    const QStringList stale{".plan*[1].wbl.saving-a1B2c3", ".plan*[1].wbl.saving-ZZZZZZ"};
    // Each name misses the form, a leading dot, the file name, ".saving-" and six letters or
    // digits, by one trait: no dot, four or seven characters, a period among the six, another
    // file's name, a link instead of a file, or a plain backup.
    const QStringList others{"plan*[1].wbl.saving-a1B2c3", ".plan*[1].wbl.saving-a1B2", ".plan*[1].wbl.saving-a1B2c3d",
                             ".plan*[1].wbl.saving-a1B2.3", ".plan1.wbl.saving-a1B2c3",    ".other.wbl.saving-a1B2c3",
                             ".plan*[1].wbl.saving-link00", "plan*[1].wbl.bak"};
    const QString outside = dir.filePath("outside.txt");
    ASSERT_TRUE(WriteAll(outside, "kept"));
    const auto lay = [&] {
        for (const QString& name : stale + others)
            if (name != ".plan*[1].wbl.saving-link00") {
                ASSERT_TRUE(WriteAll(dir.filePath(name), "left"));
            }
        // On the second round the link is still there and QFile::link does not overwrite, so the
        // first one simply stays.
        QFile::link(outside, dir.filePath(".plan*[1].wbl.saving-link00"));
    };
    const auto left = [&] {
        // Names with a leading dot count as hidden on Unix and would be missing without the Hidden
        // filter. Sorting both lists makes the comparison independent of directory order.
        QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        all.removeAll("plan*[1].wbl");
        all.removeAll("outside.txt");
        all.sort();
        return all;
    };
    QStringList expected = others;
    expected.sort();

    lay();
    ASSERT_TRUE(SaveProjectFile(project, path));
    EXPECT_EQ(left(), expected);
    for (const QString& name : stale)
        QFile::remove(dir.filePath(name));

    lay();
    CKelDatastruct opened;
    EXPECT_EQ(OpenProjectFile(opened, path), ProjectOpenResult::Opened);
    EXPECT_EQ(left(), expected);
    // The link was kept, and nothing was written or removed through it either.
    EXPECT_EQ(ReadAll(outside), QByteArray("kept"));
}

TEST(ProjectFile, TheMissingPipeSeriesFlagBelongsToTheFileLastRead)
{
    PipeWorld world;
    CKelDatastruct project;
    NewProject(project);
    project.SetMissingPipeSeries(true);
    ASSERT_TRUE(project.Init());
    EXPECT_TRUE(project.ArePipeSeriesKnown());

    // Unknown pipes without a pipe table of the file: the flag stays up for the opening's test...
    CKelDatastruct source;
    NewProject(source);
    MakeObject(source, source.GetTable("PIPING_TAB"), "CTestUnknownPipe", "MODULE_1");
    source.SetVersion("4029");
    CBinOStream unknown;
    ASSERT_TRUE(source.Write(unknown));
    CBinIStream in(unknown.Data());
    // This file has no PIPE_TAB, so there is nothing to import or ask about and the flag stays
    // raised after the read.
    ASSERT_TRUE(project.Read(in));
    EXPECT_FALSE(project.ArePipeSeriesKnown());
    // ...and goes with the next file that names only known pipes.
    CKelDatastruct plain;
    NewProject(plain);
    plain.SetVersion("4029");
    CBinOStream known;
    ASSERT_TRUE(plain.Write(known));
    CBinIStream in2(known.Data());
    // The project is not initialised in between, so it is Read itself that lowers the flag left by
    // the previous file.
    ASSERT_TRUE(project.Read(in2));
    EXPECT_TRUE(project.ArePipeSeriesKnown());
}

TEST(ProjectFile, PipeSeriesThatTheFileBringsByTheUsersAnswer)
{
    // Each case gives the file's series and pipes, whether a record names an unknown series, the
    // scripted answers, the text ids expected to be asked, and then the user database's series and
    // the own-pipes flag afterwards.
    struct Case {
        const char* name;
        const char* series;
        QStringList pipes;
        bool unknown;
        std::deque<int> answers;
        QList<int> asked;
        QStringList userSeries;
        bool ownPipes;
    } cases[] = {
        {"all pipes known", "PRJ_SERIES", {"PRJ_15"}, false, {}, {}, {"MY_SERIES", "STEEL_GEN"}, true},
        {"unknown, imported", "PRJ_SERIES", {"PRJ_15"}, true, {IDYES}, {24718}, {"MY_SERIES", "PRJ_SERIES", "STEEL_GEN"}, true},
        {"unknown, used for now", "PRJ_SERIES", {"PRJ_15"}, true, {IDNO}, {24718}, {"PRJ_SERIES", "STEEL_GEN"}, false},
        {"a pipe ID in conflict", "PRJ_SERIES", {"MY_15"}, true, {}, {24719}, {"PRJ_SERIES", "STEEL_GEN"}, false},
        {"a series ID in conflict", "MY_SERIES", {"PRJ_15"}, true, {}, {24719}, {"MY_SERIES", "STEEL_GEN"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case because reading may change the user pipe database. It must also
        // come before the file is made, since it registers the test class.
        PipeWorld world(c.answers);
        const QByteArray file = ProjectFileWithPipes(c.series, c.pipes, c.unknown);
        CKelDatastruct project;
        NewProject(project);
        CBinIStream in(file);
        ASSERT_TRUE(project.Read(in));
        EXPECT_EQ(world.services.Asked(), c.asked);
        EXPECT_EQ(PipeSeriesIDs(world.userPipes), c.userSeries);
        // The flag falls when the file's series take the place of the user's own. After IDYES,
        // PRJ_SERIES is added beside MY_SERIES and it stays up; after IDNO or a conflict,
        // MY_SERIES with MY_15 is gone.
        EXPECT_EQ(world.services.IsOwnPipesFlag(), c.ownPipes);
        EXPECT_EQ(GetPipeTable(&project, false), nullptr);
        // Whatever the answer, the pipes do not stay in the project, neither as a table nor under
        // their own IDs.
        EXPECT_EQ(project.Get(c.pipes.first()).MP, nullptr);
        EXPECT_TRUE(project.ArePipeSeriesKnown());
        // Copied pipes are whole, available pipes of their series; a conflicting set is never
        // merged with the user's.
        if (c.unknown) {
            auto* series = dynamic_cast<CTable*>(world.userPipes.Get(c.series).MP);
            ASSERT_NE(series, nullptr);
            // In the last case both sides have a MY_SERIES. Merging would give two pipes, MY_15
            // and PRJ_15; a count of one shows that the file's series replaced the user's.
            ASSERT_EQ(series->GetItemCount(), 1);
            auto* pipe = dynamic_cast<CDB_Pipe*>(series->Get(c.pipes.first()));
            ASSERT_NE(pipe, nullptr);
            EXPECT_TRUE(pipe->IsAvailable());
            // 0.02 is the diameter AddPipeSeries gave the pipe in the source project, so the data
            // came across and not just the ID.
            EXPECT_DOUBLE_EQ(pipe->GetDi(), 0.02);
        }
    }
}
