// The project document on the real main frame: new, open, save, save as, autosave and the save
// question, with scripted message boxes and file dialogs.

#include "app_support.h"

#include "app/techparamdefaults.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/table.h"
#include "project/techparam.h"

#include <QAction>
#include <QKeySequence>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A project file of the legacy 8-bit form: version 1, the 8-bit signature, a 31-byte version
// text and the root table (its one child a table of the file's own).
QByteArray LegacyProjectFile()
{
    // The bytes are built by hand so that the test does not depend on a writer for the old form.
    // The order of the calls is the layout of the file.
    CBinOStream o;
    o.WriteU16(1);
    // The length 13 is given because the signature ends in a zero byte, which a plain C string
    // would lose.
    o.WriteBytes(QByteArray("&\xE9'(\xA7\xE8!\xE7\xE0)-\xB5\0", 13));
    o.WriteU8(0xCC);
    o.WriteBytes(QByteArray("4000", 4) + QByteArray(27, '\0'));
    // A string is its byte count as a 32-bit number, then its bytes, without a closing zero.
    auto str8 = [&](const QByteArray& s) {
        o.WriteI32(qint32(s.size()));
        o.WriteBytes(s);
    };
    // One table record: class name and ID, the owner's ID, the IDs of the children, each after
    // '&', then '#' and a closing text. The children are named here by ID alone; their own records
    // follow separately.
    auto table = [&](const QByteArray& id, const QByteArray& owner, const QList<QByteArray>& kids) {
        o.WriteU8('&');
        o.WriteU16(1);
        str8("CTable");
        str8(id);
        o.WriteU16(2);
        o.WriteU16(1);
        o.WriteI32(-1);
        // The owner's ID fills a fixed 16-byte field: "{ROOT_TABLE}" has 12 characters and gets 4
        // zero bytes. A longer ID would not be cut and would shift everything after it.
        o.WriteBytes(owner.leftJustified(16, '\0'));
        o.WriteI32(0);
        for (const QByteArray& k : kids) {
            o.WriteU8('&');
            str8(k);
        }
        o.WriteU8('#');
        str8("Old plan");
    };
    // The root table names itself as its owner and lists OLD_TAB, whose record comes next and has
    // no children.
    table("{ROOT_TABLE}", "{ROOT_TABLE}", {"OLD_TAB"});
    table("OLD_TAB", "{ROOT_TABLE}", {});
    // This '#' ends the list of records, as the one inside a table ends its children; the ID of
    // the root table closes the file.
    o.WriteU8('#');
    str8("{ROOT_TABLE}");
    return o.TakeData();
}

// A record whose writer writes a count its reader refuses.
class CUnreadableCount : public CData {
    TV_DECLARE_CLASS(CUnreadableCount)
public:
    CUnreadableCount(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    // Writing succeeds and appends -1 after the base data, so the fault shows only when the bytes
    // are read back.
    void Write(CBinOStream& out) const override
    {
        CData::Write(out);
        out.WriteI32(-1);
    }
    // The count is read only after the base data was read. The -1 from Write is read without
    // trouble and then refused by n >= 0, so the record fails on its own output.
    bool Read(CBinIStream& in) override
    {
        qint32 n = 0;
        return CData::Read(in) && in.ReadI32(n) && n >= 0;
    }
};
TV_IMPLEMENT_CLASS(CUnreadableCount)

} // namespace

// The refusal must come before the old file is touched: the same bytes stay on disk, the project
// stays modified and one message box appears. Once the bad record is deleted, the same command
// saves.
TEST_F(FrameTest, ASaveOfARecordThatWouldNotReadBackIsRefusedAndThePreviousFileKept)
{
    // The check keeps a repeated run in one process from registering the class a second time.
    if (!CClassFactory::Instance().IsRegistered(CUnreadableCount::StaticClassName()))
        RegisterClass<CUnreadableCount>();
    const QString path = ProjectFolder() + QStringLiteral("Kept.wbl");
    SaveAs(path);
    const QByteArray before = Read(path);
    ASSERT_FALSE(before.isEmpty());
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, CUnreadableCount::StaticClassName(), QStringLiteral("UNREADABLE")));
    // The record is put into the root table, so it is part of the project that the save writes.
    m_Project.GetpRootTable()->Insert(ref, true);
    QAction* save = m_Frame->FindCommand(CQuorraDoc::ID_FILE_SAVE);
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_EQ(AskedIds(), QList<int>{23845});
    EXPECT_EQ(Read(path), before);
    EXPECT_TRUE(m_Doc->IsModified());
    // Hidden files are listed too, so a temporary file left behind by the refused save would show.
    EXPECT_EQ(QDir(ProjectFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kept.wbl")});

    // Without it the project saves, and opens again.
    ref = m_Project.Get(QStringLiteral("UNREADABLE"));
    ASSERT_TRUE(m_Project.DeleteObject(ref, true));
    save->trigger();
    // The list covers the whole test, so the same single entry means that the second save showed
    // no further box.
    EXPECT_EQ(AskedIds(), QList<int>{23845});
    EXPECT_FALSE(m_Doc->IsModified());
    EXPECT_EQ(CheckDbFileHeader(path), 0);
}

// A title without the mark gets "-autosave"; one with it gets a counter, raised by one if it is a
// usable number, so "(4)" gives "(5)". Text, a negative number and 2147483647, which cannot be
// raised within an int, start again at "(1)". An unclosed "(3" is no counter and stays in the
// name.
TEST_F(FrameTest, AutosaveNamesFollowTheCopyCounter)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Boiler room", "Boiler room-autosave"},
        {"Boiler room-autosave", "Boiler room-autosave(1)"},
        {"Boiler room-autosave(4)", "Boiler room-autosave(5)"},
        {"Boiler room-autosave(four)", "Boiler room-autosave(1)"},
        {"Boiler room-autosave(-3)", "Boiler room-autosave(1)"},
        {"Boiler room-autosave(2147483647)", "Boiler room-autosave(1)"},
        {"-autosave", "-autosave-autosave"},          // at the first character it is no mark
        {"(2) Plan-autosave", "(2) Plan-autosave(1)"}, // a "(" before the mark is no counter
        {"Plan-autosave(3", "Plan-autosave(3(1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuorraDoc::AutoSaveName(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
}

// The timer is driven by calling OnTimer directly, so the test does not wait for real time to
// pass.
TEST_F(FrameTest, TheTimerWritesTheAutosaveCopyUnderOneNameAndLeavesTheProjectModified)
{
    SaveAs(ProjectFolder() + QStringLiteral("Boiler room.wbl"));
    EXPECT_FALSE(m_Doc->IsModified());
    Change();
    EXPECT_EQ(m_Frame->GetAutoSaveTimerId(), CMainFrame::kAutoSaveTimerId);
    m_Frame->OnTimer(CMainFrame::kAutoSaveTimerId + 1); // another timer: nothing
    EXPECT_TRUE(AutoSaveCopies().isEmpty());
    // The second tick must overwrite the first copy. The name comes from the project, which is
    // still "Boiler room", so no "(1)" appears.
    for (int tick = 0; tick < 2; ++tick) {
        m_Frame->OnTimer(CMainFrame::kAutoSaveTimerId);
        EXPECT_EQ(AutoSaveCopies(), QStringList{QStringLiteral("Boiler room-autosave.wbl")});
        EXPECT_TRUE(m_Doc->IsModified());
        EXPECT_TRUE(m_Frame->IsAutoSaveTimerActive());
    }
    // An autosave does not move the project to the copy: a later Save still goes to the user's own
    // file.
    EXPECT_EQ(m_Doc->GetPathName(), ProjectFolder() + QStringLiteral("Boiler room.wbl"));

    // An opened autosave copy gets the next number.
    const QString copy = ProjectFolder() + QStringLiteral("Boiler room-autosave(4).wbl");
    // The content is that of an ordinary saved project; only the file name makes it an autosave
    // copy with counter 4.
    ASSERT_TRUE(QFile::copy(ProjectFolder() + QStringLiteral("Boiler room.wbl"), copy));
    ASSERT_TRUE(m_Doc->OnOpenDocument(copy));
    // The tick writes a copy even though the project has not changed since it was opened.
    m_Frame->OnTimer(CMainFrame::kAutoSaveTimerId);
    EXPECT_TRUE(AutoSaveCopies().contains(QStringLiteral("Boiler room-autosave(5).wbl"))) << AutoSaveCopies().join(u',').toStdString();
    EXPECT_FALSE(m_Doc->IsModified());

    // Autosave off: no copy.
    QDir(AutoSaveFolder()).removeRecursively();
    // The autosave folder was removed just before, so its absence after the tick proves that
    // nothing was written.
    m_App->SetAutoSave(false);
    m_Frame->OnTimer(CMainFrame::kAutoSaveTimerId);
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFolder()));
}

// Save on an untitled project goes through the file dialog. The path it already has is a proposal,
// not an existing file, so cancelling must leave the folder empty and the project modified.
TEST_F(FrameTest, CtrlSOnAnUntitledProjectAsksForAFileThatOpensAgain)
{
    QAction* save = m_Frame->FindCommand(CQuorraDoc::ID_FILE_SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(m_Frame->FindCommand(CQuorraDoc::ID_FILE_NEW)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(m_Frame->FindCommand(CQuorraDoc::ID_FILE_OPEN)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_TRUE(m_Doc->IsUntitled());
    EXPECT_EQ(m_Doc->GetPathName(), ProjectFolder() + QStringLiteral("Untitled.wbl"));

    // Cancelled: nothing is saved and the project stays modified.
    Change();
    // No file is queued in m_Files, which the scripted dialog answers as Cancel.
    save->trigger();
    ASSERT_EQ(m_Dialogs.size(), 1u);
    EXPECT_TRUE(m_Dialogs[0].first);
    // Comparing as QDir rather than as text ignores a trailing slash.
    EXPECT_EQ(QDir(m_Dialogs[0].second), QDir(ProjectFolder()));
    EXPECT_TRUE(m_Doc->IsModified());
    EXPECT_TRUE(QDir(ProjectFolder()).entryList(QDir::Files).isEmpty());

    // Chosen: written, not modified, first of the recent files; it opens again.
    const QString path = ProjectFolder() + QStringLiteral("Pump station.wbl");
    // The next file dialog takes its answer from this queue.
    m_Files.push_back(path);
    save->trigger();
    EXPECT_FALSE(m_Doc->IsModified());
    EXPECT_EQ(m_Doc->GetPathName(), path);
    EXPECT_EQ(m_Doc->GetRecentFiles(), QStringList{path});
    EXPECT_EQ(CheckDbFileHeader(path), 0);

    // The project has just been saved, so New asks nothing; the check for no boxes at the end
    // covers this too.
    m_Doc->OnFileNew();
    EXPECT_TRUE(m_Doc->IsUntitled());
    m_Files.push_back(path);
    m_Frame->FindCommand(CQuorraDoc::ID_FILE_OPEN)->trigger();
    EXPECT_EQ(m_Doc->GetPathName(), path);
    EXPECT_FALSE(m_Doc->IsModified());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front().text.toStdString();
}

// The saver must run once and before the project is emptied: it then still sees 123000, while the
// new project afterwards holds another value.
TEST_F(FrameTest, NewWritesTheTechnicalDefaultsOfTheProjectItEmpties)
{
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_TRUE(tech);
    tech->SetValue(CDS_TechnicalParameter::eValvMaxDp, 123000);
    QList<double> seen;
    // The saver fetches the parameters at the moment it is called, so the list records what the
    // project held then.
    RegisterTechParamDefaultsSaver([&] {
        seen.append(CKelDatastruct::GetpTechParams(&m_Project)->GetValue(CDS_TechnicalParameter::eValvMaxDp));
    });
    m_Answers.push_back(IDNO); // the save question: the changes go
    m_Doc->OnFileNew();
    // The saver refers to the local list by reference and must be taken out before the test ends.
    RegisterTechParamDefaultsSaver({});
    EXPECT_EQ(seen, QList<double>{123000});
    // The parameters are fetched again because the earlier pointer belongs to the content that New
    // has replaced.
    EXPECT_NE(CKelDatastruct::GetpTechParams(&m_Project)->GetValue(CDS_TechnicalParameter::eValvMaxDp), 123000);
}

// Opening shows one notice and keeps the project marked as narrow. The first Save shows a second
// notice and asks for a new name; this clears the mark, so the next Save writes without a box or
// dialog.
TEST_F(FrameTest, ALegacyFileIsConvertedAndSavedUnderANewNameOnce)
{
    const QString legacy = ProjectFolder() + QStringLiteral("Old plan.wbl");
    ASSERT_TRUE(Write(legacy, LegacyProjectFile()));
    // The header check answers 1 for the 8-bit form and 0 for the form the program writes today.
    ASSERT_EQ(CheckDbFileHeader(legacy), 1);
    ASSERT_TRUE(m_Doc->OnOpenDocument(legacy));
    ASSERT_EQ(AskedIds(), QList<int>{22275});
    EXPECT_TRUE(m_Boxes[0].text.startsWith(QLatin1String("Data in project file 'Old plan.wbl' that you are attempting to open")));
    EXPECT_TRUE(m_Doc->IsNarrowFile());
    EXPECT_NE(m_Project.GetTable(QStringLiteral("OLD_TAB")), nullptr);

    // Save: the notice, then save-as; the old file is left as it was.
    const QString wide = ProjectFolder() + QStringLiteral("Old plan (wide).wbl");
    m_Files.push_back(wide);
    m_Doc->OnFileSave();
    EXPECT_EQ(AskedIds(), (QList<int>{22275, 22277}));
    EXPECT_EQ(m_Dialogs.size(), 1u);
    // The builder gives the same bytes each time, so this compares the old file with its first
    // content byte for byte.
    EXPECT_EQ(Read(legacy), LegacyProjectFile());
    EXPECT_EQ(CheckDbFileHeader(wide), 0);
    EXPECT_FALSE(m_Doc->IsNarrowFile());

    // Then Save writes directly.
    Change();
    m_Doc->OnFileSave();
    // The count is still 1 from the first Save, so this one opened no dialog.
    EXPECT_EQ(m_Dialogs.size(), 1u);
    EXPECT_EQ(AskedIds().size(), 2);
    EXPECT_FALSE(m_Doc->IsModified());
}

// These files are refused before the current project is given up. Although the save question was
// answered No, the project keeps its path and its unsaved changes.
TEST_F(FrameTest, RefusedFilesNameTheFileAndKeepTheProject)
{
    const QString good = ProjectFolder() + QStringLiteral("Good.wbl");
    SaveAs(good);
    CKelDatastruct newer;
    ASSERT_TRUE(newer.Init());
    // The project is otherwise a valid one, written by the program's own writer, so the version
    // text is what gets it refused.
    newer.SetVersion(QStringLiteral("4100"));
    CBinOStream out;
    ASSERT_TRUE(newer.Write(out));
    const QString newerPath = ProjectFolder() + QStringLiteral("Newer.wbl");
    ASSERT_TRUE(Write(newerPath, out.TakeData()));
    const QString textPath = ProjectFolder() + QStringLiteral("Notes.wbl");
    ASSERT_TRUE(Write(textPath, "only some text, no project"));
    const QString gone = ProjectFolder() + QStringLiteral("Gone.wbl");
    ASSERT_TRUE(QFile::copy(good, gone));

    const struct {
        QString path;
        int id;
        QString text;
    } cases[] = {
        // removed after it was chosen
        {gone, 23660, QStringLiteral("The file Gone.wbl doesn't exist")},
        {newerPath, 22235, QStringLiteral("The project file 'Newer.wbl' that you are attempting to open")},
        {textPath, 21686, QStringLiteral("The file 'Notes.wbl' is not a valid Tarvello file.")},
    };
    // The hook runs once the dialog has its answer and before the file is opened, so the file
    // exists when chosen and is gone when read. Other paths are left alone.
    m_OnChosen = [gone](const QString& path) {
        if (path == gone)
            QFile::remove(path);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The boxes are cleared for each case, so the IDs checked below belong to this case alone.
        m_Boxes.clear();
        Change();
        m_Answers.push_back(IDNO); // the save question
        m_Files.push_back(c.path);
        m_Doc->OnFileOpen();
        // The order matters: first the save question for the current project, then the message
        // about the refused file.
        ASSERT_EQ(AskedIds(), (QList<int>{21603, c.id}));
        EXPECT_TRUE(m_Boxes[1].text.startsWith(c.text)) << m_Boxes[1].text.toStdString();
        EXPECT_EQ(m_Doc->GetPathName(), good);
        EXPECT_TRUE(m_Doc->IsModified());
    }
}

// Here the header is good and the fault appears while the content is read. The previous project
// cannot be kept at that point, so the user gets a new, unmodified one instead of a half-read one.
TEST_F(FrameTest, AFileDamagedInsideGivesANewUntitledProject)
{
    const QString path = ProjectFolder() + QStringLiteral("Damaged.wbl");
    SaveAs(path);
    QByteArray bytes = Read(path);
    CBinOStream name, other;
    name.WriteUtf16(QStringLiteral("CDS_TechnicalParameter"));
    // Both names have 22 characters, so the exchange shifts nothing in the file; it only leaves a
    // class name that does not exist.
    other.WriteUtf16(QStringLiteral("CDS_TechnicalParameteX"));
    // Without this check a missing name would make the replacement do nothing, and the test would
    // open an undamaged file.
    ASSERT_TRUE(bytes.contains(name.Data()));
    bytes.replace(name.Data(), other.Data());
    ASSERT_TRUE(Write(path, bytes));
    ASSERT_EQ(CheckDbFileHeader(path), 0);
    EXPECT_FALSE(m_Doc->OnOpenDocument(path));
    ASSERT_EQ(AskedIds(), QList<int>{21686});
    EXPECT_EQ(m_Boxes[0].text, QStringLiteral("The file 'Damaged.wbl' is not a valid Tarvello file."));
    EXPECT_TRUE(m_Doc->IsUntitled());
    EXPECT_FALSE(m_Doc->IsModified());
}

TEST_F(FrameTest, AFolderChosenElsewhereBecomesTheProjectFolder)
{
    const QString other = m_Dir.path() + QStringLiteral("/Elsewhere/");
    ASSERT_TRUE(QDir().mkpath(other));
    SaveAs(other + QStringLiteral("Plant.wbl"));
    m_Doc->OnFileNew();
    EXPECT_EQ(m_Doc->GetPathName(), other + QStringLiteral("Untitled.wbl"));
    // Nothing is queued, so the dialog is cancelled; only the folder it started in matters. Its
    // entry is the second, after the one from SaveAs.
    m_Doc->OnFileOpen();
    ASSERT_EQ(m_Dialogs.size(), 2u);
    EXPECT_EQ(QDir(m_Dialogs[1].second), QDir(other));
}

// The save fails in two ways, at the folder and in the middle of writing. Both must end alike: old
// bytes intact, project still modified, one box naming the file and no partial file beside it.
TEST_F(FrameTest, AFailedSaveKeepsThePreviousFileAndTheModifiedState)
{
    const QString folder = m_Dir.path() + QStringLiteral("/Locked/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("Plant.wbl");
    SaveAs(path);
    const QByteArray before = Read(path);
    ASSERT_FALSE(before.isEmpty());

    enum class Failure { ReadOnlyFolder, WriteCutShort };
    for (Failure failure : {Failure::ReadOnlyFolder, Failure::WriteCutShort}) {
        // The superuser writes into read-only folders: that case needs an ordinary user.
        if (failure == Failure::ReadOnlyFolder && geteuid() == 0)
            continue;
        SCOPED_TRACE(int(failure));
        m_Boxes.clear();
        Change();
        rlimit saved{};
        if (failure == Failure::ReadOnlyFolder) {
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            m_Doc->OnFileSave();
            // The rights are given back before the checks, so the next case and the removal of the
            // test folder can write here.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // Files may not grow past 64 bytes while saving.
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write fail with an error that the save can report.
            auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise
            // the soft one again afterwards.
            small.rlim_cur = 64;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            m_Doc->OnFileSave();
            // The limit holds for the whole process, so it is lifted right after the save, before
            // other output is written.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        }
        EXPECT_EQ(Read(path), before);
        EXPECT_TRUE(m_Doc->IsModified());
        ASSERT_EQ(AskedIds(), QList<int>{23845});
        EXPECT_TRUE(m_Boxes[0].text.contains(QLatin1String("Plant.wbl"))) << m_Boxes[0].text.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Plant.wbl")});
    }
}

// Cancel keeps the window and the changes, No closes without writing, Yes writes and closes. After
// No the project also counts as unmodified.
TEST_F(FrameTest, CloseAsksAndOnlyCancelKeepsRunning)
{
    const QString path = ProjectFolder() + QStringLiteral("Closing.wbl");
    SaveAs(path);

    const struct {
        int answer;
        bool closed;
        bool written;
    } cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The file is removed first, so its existence after closing shows whether this answer
        // wrote it.
        QFile::remove(path);
        m_Boxes.clear();
        // An earlier case may have closed the window, so it is shown again each time.
        m_Frame->show();
        Change();
        m_Answers.push_back(c.answer);
        EXPECT_EQ(m_Frame->close(), c.closed);
        ASSERT_EQ(AskedIds(), QList<int>{21603});
        EXPECT_EQ(m_Boxes[0].type & kMessageBoxButtons, MB_YESNOCANCEL);
        // The project is named as the title names it.
        EXPECT_EQ(m_Boxes[0].text, QStringLiteral("The file 'Closing.wbl' has been changed.\r\n Do you want to save current changes?"));
        EXPECT_EQ(m_Frame->isVisible(), !c.closed);
        EXPECT_EQ(QFileInfo::exists(path), c.written);
        EXPECT_EQ(m_Doc->IsModified(), !c.closed);
    }

    // Yes on an untitled project whose save-as is cancelled: nothing was saved, so it stays.
    m_Doc->OnFileNew();
    m_Frame->show();
    Change();
    // Yes leads to the save dialog, which has no queued file and is cancelled, so the window must
    // refuse to close.
    m_Answers.push_back(IDYES);
    EXPECT_FALSE(m_Frame->close());
    EXPECT_TRUE(m_Doc->IsModified());
}

// Cancel at the first question does not drop the changes, so the end of the session asks once
// more. No then clears the modified state, and a further call has nothing to ask.
TEST_F(FrameTest, AnEndingSessionAsksAgainWhileChangesAreUnsaved)
{
    Change();
    // The answers are used up in this order, one for each question.
    m_Answers = {IDCANCEL, IDNO};
    m_Frame->OnQueryEndSession();
    EXPECT_TRUE(m_Doc->IsModified());
    m_Frame->OnEndSession(true);
    EXPECT_EQ(AskedIds(), (QList<int>{21603, 21603}));
    EXPECT_FALSE(m_Doc->IsModified());
    m_Frame->OnEndSession(true); // nothing left to ask
    EXPECT_EQ(AskedIds().size(), 2);
}

// A timer tick comes unasked, so a failure must not stop the user with a box: it shows in the
// status line, and the project stays modified.
TEST_F(FrameTest, AFailedAutosaveIsALogAndStatusLineWithoutABox)
{
    SaveAs(ProjectFolder() + QStringLiteral("Plant.wbl"));
    const QString projects = m_Dir.path() + QStringLiteral("/documents/Tarvello/DEMO/Projects");
    const struct {
        const char* name;
        QString blocker; // a file where the folder should be, or a folder where the copy should be
        bool folder;
    } cases[] = {
        {"no autosave folder", projects, false},
        {"no autosave copy", AutoSaveFolder() + QStringLiteral("Plant-autosave.wbl"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a folder or a plain file under this name. Each of the
        // two calls removes one kind.
        QDir(projects).removeRecursively();
        QFile::remove(projects);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.blocker).absolutePath()));
        // A plain file prevents a folder of the same name from being made, and a folder prevents
        // the copy from being written under its name.
        ASSERT_TRUE(c.folder ? QDir().mkpath(c.blocker) : Write(c.blocker, "in the way"));
        Change();
        // The prompt is emptied first, so the text checked below comes from this tick.
        m_Frame->SetPromptText(QString());
        m_Frame->OnTimer(CMainFrame::kAutoSaveTimerId);
        EXPECT_TRUE(m_Boxes.empty());
        EXPECT_TRUE(m_Frame->GetPromptText().startsWith(QLatin1String("The autosave copy"))) << m_Frame->GetPromptText().toStdString();
        EXPECT_TRUE(m_Doc->IsModified());
    }
}

// The check runs once for each opened file, whether opened directly or by the command, and when it
// runs the project no longer counts as modified.
TEST_F(FrameTest, AnOpenedProjectIsCheckedOnceReadAndNotModified)
{
    const QString path = ProjectFolder() + QStringLiteral("Checked.wbl");
    m_Files.push_back(path);
    m_Doc->OnFileSave();
    ASSERT_EQ(CheckDbFileHeader(path), 0);
    QList<std::pair<CDataBase*, bool>> checks;
    // The modified state is recorded inside the callback, because its value at that moment is what
    // matters, not the one after opening.
    RegisterProjectOpeningCheck([&](CDataBase* project) { checks.append({project, m_Doc->IsModified()}); });
    m_Doc->OnFileNew();
    EXPECT_TRUE(checks.isEmpty()); // a new project is not checked
    EXPECT_TRUE(m_Doc->OnOpenDocument(path));
    m_Files.push_back(path);
    m_Frame->FindCommand(CQuorraDoc::ID_FILE_OPEN)->trigger();
    // The callback refers to the local list, so it is taken out before the list goes away.
    RegisterProjectOpeningCheck({});
    const std::pair<CDataBase*, bool> opened{&m_Project, false};
    EXPECT_EQ(checks, (QList<std::pair<CDataBase*, bool>>{opened, opened}));
}
