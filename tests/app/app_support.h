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

// The text table's text for the id; empty for 0 (no text).
inline QString Text(int id) { return id ? GetRcTab().GetText(id) : QString(); }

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
                return DefaultButtonAnswer(type);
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
        PrepareDatabases();
        if (HasFatalFailure())
            return;

        m_Images = std::make_unique<CRCImageManager>();
        MakeFrameAndDocument();
    }
    // The frame made, a new document attached and its view updated, as the start makes them.
    void MakeFrameAndDocument()
    {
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

    // What a derived fixture makes before the frame is built (the project is new by then).
    virtual void PrepareDatabases() {}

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
            return DefaultButtonAnswer(type);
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
#include "app/selectiontab.h"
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

class CStandInPMPrefs : public IPMWQPrefs {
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
    QString redundancy;
    void SetRedundancy(const QString& ID) override { redundancy = ID; }
    QString GetRedundancy() const override { return redundancy; }
};

class CStandInSelectionTab : public ISelectionTab {
public:
    int ShowProductCategory(int category) override { return ResultViewOfProductCategory(category); }
    void SetApplicationType(int) override {}
    int key = -1;
    bool pmDialog = false;
    CStandInPMPrefs prefs;
    int GetCurrentDialogKey() const override { return key; }
    IPMWQPrefs* GetPMPrefs() const override { return pmDialog ? const_cast<CStandInPMPrefs*>(&prefs) : nullptr; }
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
        SetSelectionTab(&m_SelectionTab);
    }
    void TearDown() override
    {
        SetSelectionTab(nullptr);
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
    // The boxes that said a function is not available in this version.
    QStringList NotAvailableTexts() const
    {
        QStringList texts;
        for (const SAskedBox& box : m_Boxes)
            if (box.id == 23865 || box.id == 23866)
                texts.append(box.text);
        return texts;
    }
    static QString NotInThisVersion(const QString& name)
    {
        return name.isEmpty() ? QStringLiteral("This function is not available in this version of Tarvello.")
                              : QStringLiteral("The function '%1' is not available in this version of Tarvello.").arg(name);
    }

    CNotificationRecorder* m_Recorder = nullptr;
    CStandInSelectionTab m_SelectionTab;
};

// ---- The real frame over databases of the test's making: a catalogue with the shipped fluids,
// a few languages, the redundancy choices and the regional switches; the unit table; a user pipe
// database with three series; the project new over them with the series "RV_STEEL" as default.
// Rebuild makes the frame again, for what the ribbon reads only when it is built.
#include "catalogue/values.h"
#include "core/units.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ribbonex.h"

class RibbonFrameTest : public FrameTest {
protected:
    void PrepareDatabases() override
    {
        m_App->CreateDatabases();
        SetProjectDatabase(&m_Project);
        CreateUnitDB().ResetDefaultUnits();
        CKelDatabase& catalogue = *m_App->GetpTADB();
        catalogue.Init();
        const QString fluids = ReadFile(TV_CATALOGUE_MASTER("Keldb/20-fluids.txt"));
        ASSERT_FALSE(fluids.isEmpty());
        ReadMain(catalogue, fluids);
        CTable* languages = Table(catalogue, QStringLiteral("LANG_TAB"));
        for (const auto& [id, text, number, code] : {std::tuple{"LANG_FR", "Francais", "3", "fr"}, std::tuple{"LANG_EN", "English", "1", "en"},
                                                     std::tuple{"LANG_DE", "Deutsch", "2", "de"}})
            Entry(catalogue, languages, QLatin1String(id), QLatin1String(text), QLatin1String(number), QLatin1String(code));
        CTable* redundancy = Table(catalogue, QStringLiteral("PMREDUNDANCY_TAB"));
        Entry(catalogue, redundancy, QStringLiteral("PM_RED_NONE"), QStringLiteral("No redundancy"), QString(), QString());
        Entry(catalogue, redundancy, QStringLiteral("PM_RED_PUMP"), QStringLiteral("Pumps"), QString(), QString());
        settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("en"));
        SetRegionalSwitches({});

        CPipeUserDatabase& pipes = *m_App->GetpPipeDB();
        Series(pipes, QStringLiteral("RV_STEEL"), QStringLiteral("Steel"), {{"RV_ST_20", "DN 20", 0.0216}, {"RV_ST_15", "DN 15", 0.0161}});
        Series(pipes, QStringLiteral("RV_COPPER"), QStringLiteral("Copper"), {{"RV_CU_15", "15x1", 0.013}});
        Series(pipes, QStringLiteral("RV_PLASTIC"), QStringLiteral("plastic"), {{"RV_PL_16", "16x2", 0.012}});
        // A new project takes the default series and the series' visibility from the profile.
        settings::WriteProfileString(QStringLiteral("Pipe Series"), QStringLiteral("Default Pipe Series"), QStringLiteral("RV_STEEL"));
        for (const char* ID : {"RV_STEEL", "RV_COPPER", "RV_PLASTIC"})
            settings::WriteProfileInt(QStringLiteral("Pipe Series"), QLatin1String(ID), 1);
        ASSERT_TRUE(m_Project.Init());
    }

    // The frame made anew over the databases as they are now.
    void Rebuild()
    {
        m_Frame.reset();
        m_Frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_Frame->OnCreate());
        m_Doc->AttachFrame(m_Frame.get());
    }
    // The catalogue's version record holds the texts ("DpC Used=true"), which the application
    // object then reads as at start-up.
    void SetRegionalSwitches(const QStringList& switches)
    {
        CKelDatabase& catalogue = *m_App->GetpTADB();
        auto* version = dynamic_cast<CDB_MultiString*>(catalogue.Get(QStringLiteral("KELDB_VERSION")).MP);
        if (!version)
            version = static_cast<CDB_MultiString*>(
                MakeObject(catalogue, catalogue.GetpRootTable(), QStringLiteral("CDB_MultiString"), QStringLiteral("KELDB_VERSION")));
        const int count = std::max(version->GetCount(), int(switches.size()) + 1);
        version->SetString(0, QStringLiteral("4.6.1.0"));
        for (int i = 1; i < count; ++i)
            version->SetString(i, i <= switches.size() ? switches[i - 1] : QString());
        ASSERT_TRUE(m_App->LoadRegionalSettings());
    }

    CPipeUserDatabase& Pipes() { return *m_App->GetpPipeDB(); }
    CDS_TechnicalParameter& Tech() { return *CKelDatastruct::GetpTechParams(&m_Project); }
    CDS_WaterCharacteristic& Fluid(const char* ID) { return *dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QLatin1String(ID)).MP); }
    template <class T = CMFCRibbonComboBoxEx> T* Combo(int id) const
    {
        return dynamic_cast<T*>(m_Frame->GetRibbonBar()->FindByID(id));
    }
    CMFCRibbonEditEx* Edit(int id) const { return m_Frame->GetRibbonValueEdit(id); }
    static QStringList Items(const CRibbonComboBox* combo)
    {
        QStringList items;
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            items.append(combo->GetItem(i));
        return items;
    }
    static QStringList Keys(const CMFCRibbonComboBoxEx* combo)
    {
        QStringList keys;
        for (int i = 0; combo && i < combo->GetKeyCount(); ++i)
            keys.append(combo->GetKey(i));
        return keys;
    }

private:
    static CTable* Table(CDataBase& db, const QString& ID)
    {
        return static_cast<CTable*>(MakeObject(db, db.GetpRootTable(), QStringLiteral("CTable"), ID));
    }
    static void Entry(CDataBase& db, CTable* table, const QString& ID, const QString& text, const QString& id1, const QString& id2)
    {
        auto* e = static_cast<CDB_StringID*>(MakeObject(db, table, QStringLiteral("CDB_StringID"), ID));
        e->SetString(text);
        e->SetID1(id1);
        e->SetID2(id2);
    }
    struct SPipe {
        const char* ID;
        const char* name;
        double di;
    };
    static void Series(CPipeUserDatabase& db, const QString& ID, const QString& name, std::initializer_list<SPipe> pipes)
    {
        QStringList IDs;
        for (const SPipe& p : pipes)
            IDs.append(QLatin1String(p.ID));
        CTable* series = AddPipeSeries(db, ID, IDs);
        series->SetName(name);
        for (const SPipe& p : pipes) {
            auto* pipe = static_cast<CDB_Pipe*>(db.Get(QLatin1String(p.ID)).MP);
            pipe->SetName(QLatin1String(p.name));
            pipe->SetDi(p.di);
        }
    }
};

// ---- The Project tab on the real frame ----------------------------------------------------------

#include "app/dlgeditstring.h"
#include "app/lefttabproject.h"
#include "catalogue/multistring.h"
#include "network/module/hydromod.h"
#include "ui/projtreectrl.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <optional>

// The network sheet as far as the tab asks it: its marks and the pending cut, and what it was
// asked to refresh.
class CFakeHMCalcView : public QWidget, public IHMCalcMarks, public IProjectItemView {
public:
    explicit CFakeHMCalcView(QWidget* parent) : QWidget(parent) { s_pLast = this; }
    ~CFakeHMCalcView() override
    {
        if (s_pLast == this)
            s_pLast = nullptr;
    }
    bool HasMarkedModules() const override { return marked; }
    void ClearSheetMarks() override
    {
        ++cleared;
        marked = false;
        if (CDlgLeftTabProject* tab = GetLeftTabProject())
            tab->ClearCutMarks();
    }
    int GetCutCopyMode() const override { return mode; }
    void SetCutCopyMode(int m) override { mode = m; }
    // As the sheet does: its rows marked, the tab told to mark its items; clearing clears both.
    void MarkModules(const QList<CHydroModBase*>& modules) override
    {
        marked = !modules.isEmpty();
        if (CDlgLeftTabProject* tab = GetLeftTabProject())
            tab->MarkCutModules(modules);
    }
    void RefreshForProjectItem(int kind, CData* object) override { refreshed.push_back({kind, object}); }

    bool marked = false;
    int mode = -1;
    int cleared = 0;
    std::vector<std::pair<int, CData*>> refreshed;
    static inline CFakeHMCalcView* s_pLast = nullptr;
};

// The network sheet (right view 5) as the frame has it, made when it was not yet (the frame makes
// a view when it is first asked for).
inline CFakeHMCalcView* FakeNetworkSheet()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CFakeHMCalcView*>(frame->GetRightView(5)) : nullptr;
}

class ProjectTabTest : public FrameTest {
protected:
    void PrepareDatabases() override
    {
        RegisterRightView(5, [](QWidget* parent) { return new CFakeHMCalcView(parent); });
        CDlgLeftTabProject::SetLoggedDataNamer([](const CData* data) { return QStringLiteral("Log ") + data->GetID(); });
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        RegisterRightView(5, {});
        CDlgLeftTabProject::SetLoggedDataNamer({});
        if (QORApp)
            QORApp->SetHubUsed(false);
    }

    CDlgLeftTabProject* Tab() const { return GetLeftTabProject(); }
    CProjTreeCtrl* Tree() const { return Tab()->GetTree(); }
    CTable* Table(const char* ID) { return m_Project.GetTable(QLatin1String(ID)); }

    CDS_HydroMod* AddModule(CTable* parent, const char* ID, const char* name, int pos, bool module, double q)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod"), QLatin1String(ID)));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm)
            return nullptr;
        parent->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(module);
        hm->SetQ(q);
        return hm;
    }
    // A record of the project class of no kind of its own, in the table.
    CData* AddPlain(CTable* table, const char* ID)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CData"), QLatin1String(ID)));
        if (ref.MP)
            table->Insert(ref, true);
        return ref.MP;
    }
    static void Describe(CDS_HydroMod* hm)
    {
        hm->SetVDescrType(CDS_HydroMod::edt_KvCv);
        hm->SetKvCv(2.5);
    }
    static QStringList Texts(const QTreeWidgetItem* parent)
    {
        QStringList out;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            out.append(parent->child(i)->text(0));
        return out;
    }
    QString ProjectName() const
    {
        auto* refs = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
        return refs ? refs->GetString(0) : QString();
    }
    // The frame on screen, the Project tab in front.
    void Show()
    {
        m_Frame->resize(1000, 800);
        m_Frame->show();
        m_Frame->GetLeftTabCtrl()->ActivateTab(0);
        QCoreApplication::processEvents();
        // What the test put into the project.
        Tab()->RebuildTreeKeepSelection(false);
        Tree()->expandAll();
    }
    void Click(QTreeWidgetItem* item)
    {
        Tree()->scrollToItem(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, Tree()->visualItemRect(item).center());
    }
};

struct SEntry {
    int id;
    QString text;
    bool enabled;
    bool operator==(const SEntry& o) const { return id == o.id && text == o.text && enabled == o.enabled; }
};
inline void PrintTo(const SEntry& e, std::ostream* os) { *os << e.id << " \"" << e.text.toStdString() << "\" " << (e.enabled ? "on" : "off"); }

class ProjectMenuTest : public ProjectTabTest {
protected:
    // The entries the item's menu shows, separators left out; empty without menu.
    std::vector<SEntry> Menu(QTreeWidgetItem* item, bool* shown = nullptr)
    {
        std::unique_ptr<QMenu> menu(Tab()->BuildContextMenu(item));
        if (shown)
            *shown = menu != nullptr;
        std::vector<SEntry> out;
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    out.push_back({a->data().toInt(), a->text(), a->isEnabled()});
        return out;
    }
    static const SEntry* Find(const std::vector<SEntry>& entries, int id)
    {
        for (const SEntry& e : entries)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    QTreeWidgetItem* Item(const char* text) const { return Tab()->FindItemByText(QLatin1String(text), Tab()->GetProjectRoot()); }
};

// Answers every CDlgEditString that shows, in turn: a text is typed and OK pressed, nullopt (or
// no answer left) presses Cancel. What each showed is recorded as "label|text".
class CEditStringScript {
public:
    explicit CEditStringScript(std::deque<std::optional<QString>> answers) : m_Answers(std::move(answers))
    {
        m_Timer.setInterval(0);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }
    QStringList shown;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<CDlgEditString*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        shown.append(dialog->GetLabel()->text() + u'|' + dialog->GetEdit()->text());
        const std::optional<QString> answer = m_Answers.empty() ? std::nullopt : m_Answers.front();
        if (!m_Answers.empty())
            m_Answers.pop_front();
        if (!answer) {
            dialog->reject();
            return;
        }
        dialog->GetEdit()->setText(*answer);
        dialog->accept();
    }
    std::deque<std::optional<QString>> m_Answers;
    QTimer m_Timer;
};

// ---- Creating and editing modules from the Project tab: the module dialog and the circuit
// wizard scripted, and a network sheet that edits a module in place.
#include "app/dlgcreatemodule.h"
#include "app/dlgwizcircuit.h"
#include "app/hmcalcmoduleedit.h"

#include <algorithm>
#include <functional>

// What the scripted module dialog answers on OK: it starts as the set-up proposes (in the edit
// modes, as the module is), and a step of the script changes it.
struct SModuleDialogAnswer {
    QString name, description;
    int position = 1;
    double flow = 0.0;
    int vDescrType = 0;
    double kvCv = 0.0;
    double presetting = -1.0;
    QString valveID;
    bool newValve = false;
};
// One showing of the dialog: false presses Cancel.
using ModuleDialogStep = std::function<bool(SModuleDialogAnswer&)>;

struct SModuleDialogScript {
    // Taken in turn; none left presses Cancel.
    std::deque<ModuleDialogStep> steps;
    std::vector<CDlgCreateModule::SSetup> shown;
};

class CScriptedCreateModule : public CDlgCreateModule {
public:
    explicit CScriptedCreateModule(SModuleDialogScript& script) : m_Script(script) {}
    int Display(const SSetup& setup) override
    {
        m_Script.shown.push_back(setup);
        SModuleDialogAnswer a;
        if (const CDS_HydroMod* hm = setup.module) {
            a = {hm->GetHMName(), hm->GetDescription(), hm->GetPos(), hm->GetQ(), hm->GetVDescrType(), hm->GetKvCv(), hm->GetPresetting(), QString(), false};
        } else {
            a = {setup.name, QString(), setup.position, setup.flow, setup.vDescrType, setup.kvCv, setup.presetting, setup.kordelValveID, false};
        }
        if (m_Script.steps.empty())
            return 0;
        const ModuleDialogStep step = m_Script.steps.front();
        m_Script.steps.pop_front();
        if (!step(a))
            return 0;
        m_Answer = a;
        return 1;
    }
    QString GetName() const override { return m_Answer.name; }
    QString GetDescription() const override { return m_Answer.description; }
    int GetPosition() const override { return m_Answer.position; }
    CDS_HydroMod* GetParent() const override { return nullptr; }
    double GetFlow() const override { return m_Answer.flow; }
    int GetVDescrType() const override { return m_Answer.vDescrType; }
    double GetKvCv() const override { return m_Answer.kvCv; }
    double GetPresetting() const override { return m_Answer.presetting; }
    QString GetKordelValveID() const override { return m_Answer.valveID; }
    bool IsNewKordelValve() const override { return m_Answer.newValve; }

private:
    SModuleDialogScript& m_Script;
    SModuleDialogAnswer m_Answer;
};

// The wizard records how it was set up and run; what it does meanwhile is the test's. Its set-up
// fails while *failSetup is true; *modalRuns counts its runs.
struct SWizardRun {
    CTable* target;
    int insertMode;
};
class CRecordingWizCircuit : public CDlgWizCircuit {
public:
    CRecordingWizCircuit(std::vector<SWizardRun>& runs, std::function<void()> onRun, const bool* failSetup = nullptr,
                         int* modalRuns = nullptr)
        : m_Runs(runs), m_OnRun(std::move(onRun)), m_pFailSetup(failSetup), m_pModalRuns(modalRuns)
    {
    }
    bool Setup(CTable* target, int insertMode, void* callerData) override
    {
        EXPECT_EQ(callerData, nullptr);
        m_Runs.push_back({target, insertMode});
        return !(m_pFailSetup && *m_pFailSetup);
    }
    int DoModal() override
    {
        if (m_pModalRuns)
            ++*m_pModalRuns;
        if (m_OnRun)
            m_OnRun();
        return IDOK;
    }

private:
    std::vector<SWizardRun>& m_Runs;
    std::function<void()> m_OnRun;
    const bool* m_pFailSetup;
    int* m_pModalRuns;
};

class CFakeHMCalcEditView : public CFakeHMCalcView, public IHMCalcModuleEdit {
public:
    using CFakeHMCalcView::CFakeHMCalcView;
    void SelectModule(CHydroModBase* module) override { edited.push_back(module); }
    std::vector<CHydroModBase*> edited;
};

class ProjectModulesTest : public ProjectMenuTest {
protected:
    void PrepareDatabases() override
    {
        ProjectMenuTest::PrepareDatabases();
        RegisterRightView(5, [](QWidget* parent) { return new CFakeHMCalcEditView(parent); });
        RegisterCreateModuleDialog([this](QWidget*, CDlgCreateModule::INotification*) {
            return std::make_unique<CScriptedCreateModule>(m_Dialog);
        });
        RegisterWizCircuitDialog([this](QWidget*) {
            return std::make_unique<CRecordingWizCircuit>(m_WizardRuns, m_OnWizard, &m_bWizardSetupFails, &m_iWizardRuns);
        });
    }
    void TearDown() override
    {
        RegisterCreateModuleDialog({});
        RegisterWizCircuitDialog({});
        ProjectMenuTest::TearDown();
    }
    CFakeHMCalcEditView* Sheet() const { return dynamic_cast<CFakeHMCalcEditView*>(FakeNetworkSheet()); }
    // Module M of the network with circuit C and its terminal unit, both initialised: what the
    // wizard works on in circuit calculation. C is null when its terminal unit cannot be made.
    std::pair<CDS_HydroMod*, CDS_HydroMod*> ModuleWithTerminalCircuit()
    {
        CDS_HydroMod* m = AddModule(Table("PIPING_TAB"), "HM_M", "M", 1, true, 0.001);
        CDS_HydroMod* c = AddModule(m, "HM_C", "C", 1, false, 0.001);
        if (!c->CreateTermUnit())
            return {m, nullptr};
        m->SetInitialized(true);
        c->SetInitialized(true);
        return {m, c};
    }
    // The module's children by position, as "name@pos".
    static QStringList Children(CTable* table)
    {
        std::vector<CHydroModBase*> children = ModuleChildren(table);
        std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->GetPos() < b->GetPos(); });
        QStringList out;
        for (CHydroModBase* hm : children)
            out.append(hm->GetHMName() + u'@' + QString::number(hm->GetPos()));
        return out;
    }
    CDS_HydroMod* Child(CTable* table, int pos)
    {
        for (CHydroModBase* hm : ModuleChildren(table))
            if (hm->GetPos() == pos)
                return dynamic_cast<CDS_HydroMod*>(hm);
        return nullptr;
    }

    SModuleDialogScript m_Dialog;
    std::vector<SWizardRun> m_WizardRuns;
    std::function<void()> m_OnWizard;
    bool m_bWizardSetupFails = false;
    int m_iWizardRuns = 0;
};

// ---- The Project tab's paste and drag (lefttabproject_paste): a catalogue of two circuit
// schemes, one direct and one injection, for modules with pipes; the paste dialog answered from
// a script; modules copied to the clipboard and pasted through the menu commands.
#include "core/binstream.h"
#include "network/components/pipes.h"
#include "project/hmpastedialog.h"

#include <tuple>

// Answers every paste dialog in turn (true OK, false Cancel; none left: OK), the proposal kept.
class CPasteDialogScript : public CPasteHMDialog {
public:
    explicit CPasteDialogScript(std::deque<bool> answers = {}) : m_Answers(std::move(answers)) { SetPasteHMDialog(this); }
    ~CPasteDialogScript() override { SetPasteHMDialog(nullptr); }
    SChoice Ask(CHydroModBase*, CTable* pTarget, int position) override
    {
        ++asked;
        SChoice choice;
        choice.target = pTarget;
        choice.position = position;
        if (!m_Answers.empty()) {
            choice.accepted = m_Answers.front();
            m_Answers.pop_front();
        }
        return choice;
    }
    int asked = 0;

private:
    std::deque<bool> m_Answers;
};

class ProjectPasteTest : public ProjectMenuTest {
protected:
    void PrepareDatabases() override
    {
        ProjectMenuTest::PrepareDatabases();
        ASSERT_TRUE(PasteCatalogue().Get(QStringLiteral("DIRECT")).MP);
        SetCatalogueDatabase(&PasteCatalogue());
    }
    void TearDown() override
    {
        ProjectMenuTest::TearDown();
        SetCatalogueDatabase(nullptr);
    }
    // Category SCHCATEG_DIR with the scheme "DIRECT", category SCHCATEG_INJ (injection) with
    // "INJECTION"; made once, kept for the program's run.
    static CDataBase& PasteCatalogue()
    {
        static CDataBase db;
        static const bool read = [] {
            QString text;
            for (auto [categ, injection, scheme] : {std::tuple{"SCHCATEG_DIR", 0, "DIRECT"}, std::tuple{"SCHCATEG_INJ", 1, "INJECTION"}})
                text += QStringLiteral("new:CDB_CircSchemeCateg(%1)->\n{\n1\n\"N\"\n\"D\"\n1\n1\n1\n0\n%2\n}\n"
                                       "new:CDB_CircuitScheme(%3)->\n{\n%1\n\"\"\n\"\"\n1\n0\n0\n0\nNO_ID\n0\n0\n0\n0\n2\nSV\n}\n")
                            .arg(QLatin1String(categ))
                            .arg(injection)
                            .arg(QLatin1String(scheme));
            text += QStringLiteral("END\n");
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            CBinOStream bytes;
            bytes.WriteU16(0xFEFF);
            bytes.WriteUtf16(text);
            CBinIStream in(bytes.TakeData());
            int counter = 0;
            return db.ReadTextObjects(in, counter) == QStringLiteral("END");
        }();
        (void)read;
        return db;
    }
    // The module takes the scheme and the pipes it creates.
    static void SetScheme(CDS_HydroMod* hm, const char* scheme)
    {
        hm->SetSchemeIDPtr(FollowRef(QLatin1String(scheme), &PasteCatalogue()), false);
    }
    // The module's item selected and the menu command run, the posted rebuild handled.
    void Command(CHydroModBase* module, int id)
    {
        if (module)
            Tab()->SelectModule(module);
        else
            Click(Tab()->GetNetworkRoot());
        EXPECT_TRUE(Tab()->OnMenuCommand(id)) << id;
        QCoreApplication::sendPostedEvents(Tab());
    }
    // The modules of the table that are not among the IDs, in table order.
    static std::vector<CDS_HydroMod*> Others(CTable* table, const QStringList& IDs)
    {
        std::vector<CDS_HydroMod*> out;
        for (CHydroModBase* child : ModuleChildren(table))
            if (!IDs.contains(child->GetID()))
                out.push_back(dynamic_cast<CDS_HydroMod*>(child));
        return out;
    }
};

// ---- The Project tab's print and export: the project view, the export libraries and the
// workbook writer as fakes that record what they are asked, and the real save dialog answered
// from a script.

#include "app/projectexport.h"
#include "platform/ui/gridexport.h"
#include "ui/ssheet.h"

#include <QFileDialog>

// Answers every save or open dialog (QFileDialog) that shows, in turn, with a path (empty or no
// answer left: Cancel); records what each offered.
class CFileDialogScript {
public:
    struct SShown {
        QStringList filters;
        QString folder;
        QString name;
        QString suffix;
        bool save = false;
        bool confirmsOverwrite = false;
    };
    explicit CFileDialogScript(std::deque<QString> answers) : m_Answers(std::move(answers))
    {
        m_Timer.setInterval(0);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }
    std::vector<SShown> shown;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shown.push_back({dialog->nameFilters(), dialog->directory().absolutePath(), edit ? edit->text() : QString(),
                         dialog->defaultSuffix(), dialog->acceptMode() == QFileDialog::AcceptSave,
                         !dialog->testOption(QFileDialog::DontConfirmOverwrite)});
        const QString answer = m_Answers.empty() ? QString() : m_Answers.front();
        if (!m_Answers.empty())
            m_Answers.pop_front();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(answer);
        // As the dialog's Save button does: its own checks run (QDialog's accept is public).
        static_cast<QDialog*>(dialog)->accept();
    }
    std::deque<QString> m_Answers;
    QTimer m_Timer;
};

// The project view (print list) and the logged-data views (their own commands).
class CFakeReportView : public QWidget, public IProjectPrint {
public:
    explicit CFakeReportView(QWidget* parent) : QWidget(parent) {}
    void ClearPrintList() override { asked.append(QStringLiteral("ClearPrintList")); }
    void PrintModule(CData* object, bool recursive) override
    {
        const auto* hm = dynamic_cast<CDS_HydroMod*>(object);
        asked.append(QStringLiteral("PrintModule %1 %2").arg(hm ? hm->GetHMName() : QStringLiteral("?")).arg(recursive));
    }
    QStringList asked;
    QList<quintptr> commands;

protected:
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_COMMAND) {
            commands.append(m->WParam());
            return true;
        }
        return QWidget::event(e);
    }
};

// The network sheet, the report sheets, the progress dialog and the writer: each grid is named
// by its class; what is asked goes into one list, in order.
class CFakeExportLibraries : public IHMCalcExportSheets, public IReportExports, public IGridWorkbookWriter {
public:
    struct SWritten {
        QString path;
        QString grid;
        bool hidden;
        bool belowFrame;
        int id;
        int selectedRows;
    };
    struct SProgress {
        QString title;
        int low;
        int high;
        QString grid;
        CData* start;
        int limit;
    };
    QStringList asked;
    std::vector<SWritten> written;
    std::vector<SProgress> progress;
    bool completes = true;
    bool writes = true;

    std::unique_ptr<CSSheet> NewHMCalcSheet(bool withSummary) override
    {
        asked.append(withSummary ? QStringLiteral("new CSheetHMCalc with summary") : QStringLiteral("new CSheetHMCalc"));
        return Make(QStringLiteral("CSheetHMCalc"));
    }
    // The module's row comes selected, as the sheet shows it.
    void InitForModule(CSSheet& sheet, CDS_HydroMod* module) override
    {
        asked.append(QStringLiteral("InitForModule ") + module->GetHMName());
        sheet.SelectRow(1, 0, -1, SS_COLOR_ROW_SELECTED, 0);
    }
    void PrepareSpansForExport(CSSheet&) override { asked.append(QStringLiteral("PrepareSpansForExport")); }
    std::unique_ptr<CSSheet> NewQuickMeasSheet() override
    {
        asked.append(QStringLiteral("new CSSheetQuickMeas"));
        return Make(QStringLiteral("CSSheetQuickMeas"));
    }
    std::unique_ptr<CSSheet> NewHMSummSheet() override
    {
        asked.append(QStringLiteral("new CSSheetHMSumm"));
        return Make(QStringLiteral("CSSheetHMSumm"));
    }
    void InitQuickMeas(CSSheet& sheet) override { asked.append(QStringLiteral("Init ") + sheet.objectName()); }
    void InitHMSumm(CSSheet& sheet, CSSheet* target) override
    {
        asked.append(QStringLiteral("Init %1 into %2").arg(sheet.objectName(), target ? target->objectName() : QStringLiteral("itself")));
    }
    // The worker's rows come selected, as it fills them.
    bool RunExportProgress(QWidget*, const QString& title, int low, int high, CSSheet& grid, CData* start, int limit) override
    {
        asked.append(QStringLiteral("progress"));
        progress.push_back({title, low, high, grid.objectName(), start, limit});
        grid.SelectRow(1, 0, -1, SS_COLOR_ROW_SELECTED, 0);
        return completes;
    }
    bool WriteBook(TSpread& grid, const QString& path, int) override
    {
        auto* sheet = dynamic_cast<CSSheet*>(&grid);
        asked.append(QStringLiteral("write ") + grid.objectName());
        written.push_back({path, grid.objectName(), !grid.isVisible(), grid.parentWidget() == GetMainFrame(),
                           grid.property(SS_CONTROL_ID).toInt(), sheet ? sheet->GetSelectedRows() : -1});
        return writes;
    }

private:
    static std::unique_ptr<CSSheet> Make(const QString& name)
    {
        auto sheet = std::make_unique<CSSheet>();
        sheet->setObjectName(name);
        return sheet;
    }
};

// The Project tab with the fakes registered: the project view as right view 4, the data list and
// the chart as 7 and 8, the export libraries and the writer.
class ProjectExportTest : public ProjectMenuTest {
protected:
    void PrepareDatabases() override
    {
        ProjectMenuTest::PrepareDatabases();
        for (int index : {4, 7, 8})
            RegisterRightView(index, [this, index](QWidget* parent) { return m_Views[index] = new CFakeReportView(parent); });
        RegisterHMCalcExportSheets(&m_Libraries);
        RegisterReportExports(&m_Libraries);
        GridRegisterXlsxWriter(&m_Libraries);
    }
    void TearDown() override
    {
        ProjectMenuTest::TearDown();
        for (int index : {4, 7, 8})
            RegisterRightView(index, {});
        RegisterHMCalcExportSheets(nullptr);
        RegisterReportExports(nullptr);
        GridRegisterXlsxWriter(nullptr);
    }
    // The item chosen with the mouse, then the command.
    void Run(const char* itemText, int command)
    {
        QTreeWidgetItem* item = Tab()->FindItemByText(QLatin1String(itemText), Tab()->GetProjectRoot());
        ASSERT_NE(item, nullptr) << itemText;
        Click(item);
        ASSERT_EQ(Tab()->GetCurrentItem(), item);
        EXPECT_TRUE(Tab()->OnMenuCommand(command));
    }
    std::map<int, CFakeReportView*> m_Views;
    CFakeExportLibraries m_Libraries;
};
