#pragma once
// The real main frame and document over a project of their own, in a temporary portable
// installation (documents, projects and autosave copies below it): message boxes and file
// dialogs are answered from scripts and recorded; the shipped English text table and the shared
// image lists of the shipped pictures are loaded.

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "app/quorraview.h"
#include "core/database.h"
#include "core/xmltab.h"
#include "network/registernetwork.h"
#include "platform/settings.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "ui/rcimagemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <gtest/gtest.h>

// A file's bytes (empty when unreadable); a file written whole (false when it could not be).
inline QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The shipped English text table, loaded once for the suite; true when it holds texts.
inline bool LoadShippedTexts()
{
    static const bool loaded = GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en")) > 0;
    return loaded;
}

struct SAskedBox {
    int id;
    int type;
    QString text;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(LoadShippedTexts());
        RegisterProjectClasses();
        RegisterNetworkClasses();
        m_App = std::make_unique<CQuorraApp>();
        m_App->SetProgramFolder(m_Dir.path() + u'/');
        m_App->SetPortable(true);
        m_App->SetMarketKey(QStringLiteral("DEMO"));
        m_App->SetAutoSave(true);
        m_App->SetMessageBoxAnswerer([this](int id, int type, const QString& text) {
            m_Boxes.push_back({id, type, text});
            if (m_Answers.empty())
                return DefaultMessageBoxAnswer(type);
            const int answer = m_Answers.front();
            m_Answers.pop_front();
            return answer;
        });
        m_App->SetFileDialogAnswerer([this](bool save, const QString& folder) {
            m_Dialogs.push_back({save, folder});
            if (m_Files.empty())
                return QString();
            const QString path = m_Files.front();
            m_Files.pop_front();
            if (m_OnChosen)
                m_OnChosen(path);
            return path;
        });
        ASSERT_TRUE(QDir().mkpath(ProjectFolder()));
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), ProjectFolder());
        for (int i = 1; i <= CQuorraDoc::kRecentFileCount; ++i)
            settings::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(i), QString());
        SetProjectDatabase(&m_Project);
        ASSERT_TRUE(m_Project.Init());

        m_Images = std::make_unique<CRCImageManager>();
        m_Frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_Frame->OnCreate());
        m_Doc = std::make_unique<CQuorraDoc>();
        m_Doc->AttachFrame(m_Frame.get());
        ASSERT_TRUE(m_Doc->OnNewDocument());
        m_Frame->GetQuorraView()->OnInitialUpdate();
    }
    void TearDown() override
    {
        m_Frame.reset();
        m_Doc.reset();
        m_Images.reset();
        SetProjectDatabase(nullptr);
        m_App.reset();
    }

    QString ProjectFolder() const { return m_Dir.path() + QStringLiteral("/Projects/"); }
    QString AutoSaveFolder() const
    {
        return m_Dir.path() + QStringLiteral("/documents/Tarvello/DEMO/Projects/Autosave/");
    }
    QStringList AutoSaveCopies() const
    {
        return QDir(AutoSaveFolder()).entryList(QDir::Files, QDir::Name);
    }
    // A change of the user's: the project becomes modified.
    void Change() { m_Project.Modified(); }
    // The project saved under the path (the document takes it as its path).
    void SaveAs(const QString& path)
    {
        m_Files.push_back(path);
        m_Doc->OnFileSaveAs();
        ASSERT_EQ(m_Doc->GetPathName(), path);
    }
    QList<int> AskedIds() const
    {
        QList<int> ids;
        for (const SAskedBox& box : m_Boxes)
            ids.append(box.id);
        return ids;
    }
    static QByteArray Read(const QString& path) { return ReadFileBytes(path); }
    static bool Write(const QString& path, const QByteArray& bytes) { return WriteFileBytes(path, bytes); }

    QTemporaryDir m_Dir;
    std::unique_ptr<CQuorraApp> m_App;
    CKelDatastruct m_Project;
    std::unique_ptr<CRCImageManager> m_Images;
    std::unique_ptr<CMainFrame> m_Frame;
    std::unique_ptr<CQuorraDoc> m_Doc;
    // Scripted answers: message-box buttons and chosen files (empty: Cancel), in turn.
    std::deque<int> m_Answers;
    std::deque<QString> m_Files;
    // Runs with the chosen path before the dialog returns it.
    std::function<void(const QString&)> m_OnChosen;
    std::vector<SAskedBox> m_Boxes;
    std::vector<std::pair<bool, QString>> m_Dialogs;
};

// ---- The application object's data without a started program: its four databases, a
// catalogue made in the test, the registry file and the profile in a temporary folder, the
// configuration folder pointed there too, and message boxes answered and recorded.
#include "app/pipeuserdb.h"
#include "app/regaccess.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/multistring.h"
#include "project/project_support.h"
#include "selection/keldatabase.h"

class AppDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(LoadShippedTexts());
        m_OldRegistry = settings::FilePath();
        m_OldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_Dir.path() + QStringLiteral("/config")));
        settings::SetFilePath(m_Dir.path() + QStringLiteral("/config/Tarvello/Tarvello.ini"));
        m_App = std::make_unique<CQuorraApp>();
        m_App->SetProgramFolder(m_Dir.path() + QStringLiteral("/opt/"));
        m_App->SetMarketKey(QStringLiteral("DEMO"));
        m_App->SetMessageBoxAnswerer([this](int id, int type, const QString& text) {
            m_Boxes.push_back({id, type, text});
            return DefaultMessageBoxAnswer(type);
        });
        m_App->CreateDatabases();
        m_App->SetRegistryKey(CRegAccess::GetCompanyKey());
    }
    void TearDown() override
    {
        m_App.reset();
        settings::UnbindProfile();
        settings::SetFilePath(m_OldRegistry);
        if (m_OldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_OldConfig);
    }

    CKelDatabase& Catalogue() { return *m_App->GetpTADB(); }
    CUserDatabase& User() { return *m_App->GetpUserDB(); }
    CPipeUserDatabase& Pipes() { return *m_App->GetpPipeDB(); }
    // A table under the database's root.
    static CTable* RootTable(CDataBase& db, const QString& ID)
    {
        if (auto* t = dynamic_cast<CTable*>(db.Get(ID).MP))
            return t;
        return static_cast<CTable*>(MakeObject(db, db.GetpRootTable(), QStringLiteral("CTable"), ID));
    }
    // The catalogue's version record with the texts, in order.
    void SetSwitches(const QStringList& texts)
    {
        auto* version = dynamic_cast<CDB_MultiString*>(Catalogue().Get(QStringLiteral("KELDB_VERSION")).MP);
        if (!version)
            version = static_cast<CDB_MultiString*>(MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("VERSION_INFO_TAB")),
                                                               QStringLiteral("CDB_MultiString"), QStringLiteral("KELDB_VERSION")));
        for (int i = 0; i < texts.size(); ++i)
            version->SetString(i, texts[i]);
    }
    // The hub-scheme picture package beside the program.
    void ShipHubPictures()
    {
        QDir().mkpath(m_App->GetProgramFolder() + QStringLiteral("OSTRELL"));
        QFile f(m_App->GetProgramFolder() + QStringLiteral("OSTRELL/manifest.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# none\n");
    }
    QList<int> AskedIds() const
    {
        QList<int> ids;
        for (const SAskedBox& box : m_Boxes)
            ids.append(box.id);
        return ids;
    }
    QString ProfileFile(const QString& key = QStringLiteral("DEMO")) const
    {
        return m_Dir.path() + QStringLiteral("/config/Norvellia/") + key + QStringLiteral("/Tarvello.ini");
    }

    QTemporaryDir m_Dir;
    QString m_OldRegistry;
    QByteArray m_OldConfig;
    std::unique_ptr<CQuorraApp> m_App;
    std::vector<SAskedBox> m_Boxes;
};

// ---- The frame's commands on the real frame: the application's user pipe database beside the
// fixture's project, a window below the frame that counts the notifications reaching the
// descendants, and a stand-in selection tab with pressure-maintenance preferences.
#include "core/table.h"
#include "project/prjparams.h"

#include <QCoreApplication>
#include <map>

// Counts every window message by number and keeps the last wParam of each.
class CNotificationRecorder : public QWidget {
public:
    explicit CNotificationRecorder(QWidget* parent) : QWidget(parent) {}
    std::map<quint32, int> counts;
    std::map<quint32, std::vector<quintptr>> wParams;
    int Count(quint32 message) const
    {
        const auto it = counts.find(message);
        return it == counts.end() ? 0 : it->second;
    }

protected:
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e)) {
            ++counts[m->Message()];
            wParams[m->Message()].push_back(m->WParam());
            return true;
        }
        return QWidget::event(e);
    }
};

class CStandInPMPrefs : public CPMWQPrefs {
public:
    bool values[11] = {};
    bool disabled[11] = {};
    bool GetPrefValue(int n) const override { return n >= 0 && n < 11 && values[n]; }
    void SetPrefValue(int n, bool value) override
    {
        if (n >= 0 && n < 11)
            values[n] = value;
    }
    bool IsPrefDisabled(int n) const override { return n < 0 || n >= 11 || disabled[n]; }
};

class CStandInSelectionTab : public CSelectionTabAccess {
public:
    int key = -1;
    bool pmDialog = false;
    CStandInPMPrefs prefs;
    int GetCurrentDialogKey() const override { return key; }
    CPMWQPrefs* GetPMPrefs() const override { return pmDialog ? const_cast<CStandInPMPrefs*>(&prefs) : nullptr; }
};

class FrameCommandTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The application's databases for the user pipes; the project stays the fixture's.
        m_App->CreateDatabases();
        SetProjectDatabase(&m_Project);
        // The installation is writable: companions start without elevation.
        ASSERT_TRUE(Write(m_Dir.path() + QStringLiteral("/KELDB.key"), "DEMO"));
        m_Recorder = new CNotificationRecorder(m_Frame->centralWidget());
        m_Frame->SetSelectionTabAccess(&m_SelectionTab);
    }
    void TearDown() override
    {
        m_Frame->SetSelectionTabAccess(nullptr);
        FrameTest::TearDown();
    }
    CPipeUserDatabase& Pipes() { return *m_App->GetpPipeDB(); }
    CDS_ProjectParams* Params() { return m_Project.GetpPrjParams(); }
    // Any object in the table makes it non-empty for the rules.
    void AddChild(const QString& tableID, const QString& ID)
    {
        ASSERT_NE(MakeObject(m_Project, m_Project.GetTable(tableID), QStringLiteral("CTable"), ID), nullptr);
    }
    bool Enabled(int id) const { return m_Frame->GetCommandState(id).enabled; }
    int Checked(int id) const { return m_Frame->GetCommandState(id).checked; }
    // The boxes that named a function not available yet.
    QStringList NotAvailableTexts() const
    {
        QStringList texts;
        for (const SAskedBox& box : m_Boxes)
            if (box.id == 23864)
                texts.append(box.text);
        return texts;
    }

    CNotificationRecorder* m_Recorder = nullptr;
    CStandInSelectionTab m_SelectionTab;
};
