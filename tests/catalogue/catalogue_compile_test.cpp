// The catalogue build over a small folder of sources written by the test.

#include "catalogue/catalogue_compile.h"
#include "catalogue/textconventions.h"
#include "catalogue/values.h"
#include "catalogue_support.h"
#include "catalogue/multistring.h"
#include "catalogue/pricelist.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/dbcompare.h"
#include "core/fieldtab.h"
#include "core/table.h"
#include "core/textdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

const char* const kMain = R"(KELDB(4.6.1.0)
##SORT_FIRST=1
new:CTable(ROOT_TABLE\1)
{
"Root"
}
new:CDB_MultiString(KELDB_VERSION)->ROOT_TABLE
{
"4.6.1.0"
"TEST"
}
new:CTable(DN_TAB\1)->ROOT_TABLE
{
"Sizes"
}
new:CDB_StringID(DN_15\1)->DN_TAB
{
{
"DN 15"
}
#SORT_FIRST
15
}
KELDB(ROOT_TABLE)
)";

// Uses the constant of the main file; the connection names a size of the main file.
const char* const kRegV = R"(new:CDB_StringID(DN_20)->DN_TAB
{
{
"DN 20"
}
2
20
}
new:CDB_Connect(CONN_A)->DN_TAB
{
{
{
"Thread"
}
1
NO_ID
}
DN_15
DN_20
}
)";

// A record that reads back otherwise than it was written: its number grows on every read.
class CDriftingItem : public CData {
    TV_DECLARE_CLASS(CDriftingItem)
public:
    CDriftingItem(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    void ReadText(CBinIStream& in, int& lineCounter) override
    {
        ReadDbTextLine(in, lineCounter, true);
        ReadDbTextLine(in, lineCounter, true);
    }
    void Write(CBinOStream& out) const override
    {
        CData::Write(out);
        out.WriteI32(m_iNumber);
    }
    bool Read(CBinIStream& in) override { return CData::Read(in) && in.ReadI32(m_iNumber) && ++m_iNumber > 0; }

private:
    qint32 m_iNumber = 1;
};
TV_IMPLEMENT_CLASS(CDriftingItem)

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString StringText(const CDataBase& db, const char* id)
{
    const auto* p = dynamic_cast<const CDB_StringID*>(db.Get(QString::fromLatin1(id)).MP);
    return p ? p->GetID1() : QStringLiteral("<none>");
}

class CatalogueCompile : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QDir(m_Dir.path()).mkdir(QStringLiteral("DATA")));
    }
    void TearDown() override
    {
        GetRedefineTab().Clear();
        GetFilterTab().Clear();
    }

    QString Folder() const { return m_Dir.path(); }
    QString Data(const QString& name) const { return m_Dir.path() + QStringLiteral("/DATA/") + name; }
    // The files of DATA once the files that outputs replaced are let go (on a worker, shortly
    // after the compile returns): a name they keep meanwhile shows a moment longer at most.
    QStringList Listing() const
    {
        const QDir dir(Data(QString()));
        QStringList names;
        for (int waited = 0; waited < 10000; ++waited) {
            names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
            if (names.filter(QStringLiteral(".old")).isEmpty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return names;
    }
    void Put(const QString& name, const QString& text) const
    {
        QFile f(Data(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Utf16File(text));
    }
    void PutMain() const
    {
        Put(QStringLiteral("Keldb.txt"), QString::fromUtf8(kMain));
        Put(QStringLiteral("Keldb_RegV.txt"), QString::fromUtf8(kRegV));
    }
    QString MessagesText(const SCompileReport& r) const { return r.messages.join(u'\n'); }

    QTemporaryDir m_Dir;
    CDataBase db;
};

TEST_F(CatalogueCompile, WithoutMainFileNothingIsReadOrWritten)
{
    Put(QStringLiteral("Pipedb.txt"), QString::fromUtf8(kRegV));
    {
        QFile old(Data(QStringLiteral("KELDB.DB")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    SCompileReport report;
    report.built = true;
    EXPECT_FALSE(CompileCatalogue(db, Folder(), report));
    EXPECT_FALSE(report.built);
    EXPECT_TRUE(report.readFiles.isEmpty());
    EXPECT_FALSE(report.catalogueWritten);
    EXPECT_EQ(db.GetObjectCount(), 1); // the empty database's root table only
    QFile old(Data(QStringLiteral("KELDB.DB")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous"));
    EXPECT_FALSE(QFile::exists(Data(QStringLiteral("KELDB.xdb"))));
}

TEST_F(CatalogueCompile, CleanSourcesBuildWriteAndReloadObjectByObject)
{
    PutMain();
    // Names in another case are found all the same; a missing file is skipped.
    Put(QStringLiteral("PRICEDB.TXT"),
        QStringLiteral("new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE\n{\n12-345\\10.5\n}\n"));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    EXPECT_TRUE(report.built);
    EXPECT_TRUE(report.messages.isEmpty()) << MessagesText(report).toStdString();
    EXPECT_EQ(report.readFiles, (QStringList{"DATA/Keldb.txt", "DATA/Keldb_RegV.txt", "DATA/PRICEDB.TXT"}));
    EXPECT_TRUE(report.referencesOk);
    EXPECT_TRUE(report.failedObjects.isEmpty());
    EXPECT_TRUE(report.catalogueWritten);
    EXPECT_TRUE(report.instrumentSubsetWritten);
    EXPECT_EQ(StringText(db, "DN_15"), QStringLiteral("1"));
    EXPECT_TRUE(db.Constants().isEmpty());
    EXPECT_EQ(GetCatalogueDatabase(), nullptr);

    CDataBase loaded;
    ASSERT_TRUE(loaded.LoadFile(report.cataloguePath));
    const QStringList differing = DifferingObjects(db, loaded);
    EXPECT_TRUE(differing.isEmpty()) << differing.join(u'\n').toStdString();

    // The instrument subset holds the flagged object only, besides the tables it needs.
    CDataBase subset;
    ASSERT_TRUE(subset.LoadFile(report.instrumentSubsetPath));
    EXPECT_TRUE(subset.Get(QStringLiteral("DN_15")).MP);
    EXPECT_FALSE(subset.Get(QStringLiteral("DN_20")).MP);
    EXPECT_FALSE(subset.Get(QStringLiteral("PRICE_LIST")).MP);
}

TEST_F(CatalogueCompile, RefusedLinesAndBrokenReferencesAreReportedWithTheirFile)
{
    PutMain();
    Put(QStringLiteral("Keldb_CV.txt"), QStringLiteral("// a comment\n"
                                                       "new:CDB_NoSuchClass(X)->DN_TAB\n{\n\"x\"\n}\n"
                                                       "new:CDB_Connect(CONN_BAD)->DN_TAB\n"
                                                       "{\n{\n{\n\"Bad\"\n}\n2\nNO_ID\n}\nDN_15\nDN_999\n}\n"));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    ASSERT_EQ(report.messages.size(), 1) << MessagesText(report).toStdString();
    EXPECT_TRUE(report.messages[0].startsWith(QStringLiteral("DATA/Keldb_CV.txt:2: ")))
        << report.messages[0].toStdString();
    EXPECT_TRUE(report.messages[0].contains(QStringLiteral("CDB_NoSuchClass")));
    EXPECT_FALSE(report.referencesOk);
    EXPECT_EQ(report.failedID, QStringLiteral("CONN_BAD"));
    EXPECT_EQ(report.failedClass, QStringLiteral("CDB_Connect"));
    EXPECT_EQ(report.failedObjects, QStringList{QStringLiteral("CDB_Connect(CONN_BAD)")});
    // The build goes on: both outputs are written.
    EXPECT_TRUE(report.catalogueWritten);
    EXPECT_TRUE(report.instrumentSubsetWritten);
}

TEST_F(CatalogueCompile, StrayLinesAreReportedAndEndOnlyTheirFile)
{
    PutMain();
    Put(QStringLiteral("Keldb_DpC.txt"), QStringLiteral("KELDB(ROOT_TABLE)\nnew:CDB_StringID(LOST)->DN_TAB\n{\n{\n\"L\"\n}\n1\n1\n}\n"));
    Put(QStringLiteral("Keldb_PM.txt"), QStringLiteral("new:CDB_StringID(KEPT)->DN_TAB\n{\n{\n\"K\"\n}\n1\n1\n}\n"));
    Put(QStringLiteral("Keldb.txt"), QString::fromUtf8(kMain) + QStringLiteral("new:CDB_StringID(LATE)->DN_TAB\n{\n}\n"));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    ASSERT_EQ(report.messages.size(), 2) << MessagesText(report).toStdString();
    EXPECT_TRUE(report.messages[0].startsWith(QStringLiteral("DATA/Keldb.txt: text after the closing line")));
    EXPECT_TRUE(report.messages[1].startsWith(QStringLiteral("DATA/Keldb_DpC.txt:1: ")));
    EXPECT_FALSE(db.Get(QStringLiteral("LATE")).MP);
    EXPECT_FALSE(db.Get(QStringLiteral("LOST")).MP);
    EXPECT_TRUE(db.Get(QStringLiteral("KEPT")).MP);
}

TEST_F(CatalogueCompile, SourceOrderDeletedAndUniversalFilesShellStepAndFilter)
{
    PutMain();
    // Each file redefines the constant the next one reads, so the values show the order.
    Put(QStringLiteral("PriceDB.txt"), QStringLiteral("##STEP=3\n"));
    Put(QStringLiteral("Keldb_Deleted.txt"), QStringLiteral("##STEP=1\n"));
    Put(QStringLiteral("Keldb_Act.txt"), QStringLiteral("new:CDB_StringID(AFTER_DELETED)->DN_TAB\n{\n{\n\"a\"\n}\n#STEP\n1\n}\n##STEP=2\n"));
    Put(QStringLiteral("UNIVALV_b.txt"), QStringLiteral("new:CDB_StringID(UNI_B)->DN_TAB\n{\n{\n\"b\"\n}\n#STEP\n1\n}\n##STEP=5\n"));
    Put(QStringLiteral("univalv_a.TXT"), QStringLiteral("new:CDB_StringID(UNI_A)->DN_TAB\n{\n{\n\"a\"\n}\n#STEP\n1\n}\n##STEP=4\n"));
    ASSERT_TRUE(QDir(Data(QString())).mkdir(QStringLiteral("UNIVALV_dir.txt")));
    // The filter table is applied after every source has been read.
    Put(QStringLiteral("FilterTab.txt"), QStringLiteral("CDB_StringID;DN_TAB;UNI_B;DELETE\nCDB_StringID;;HOOKED;DELETE\n"));
    // The shell's own step runs on the complete objects, constants gone, before the filter.
    int constantsAtHook = -1;
    bool sawLastSource = false;
    auto hook = [&](CDataBase& built) {
        constantsAtHook = int(built.Constants().size());
        sawLastSource = built.Get(QStringLiteral("UNI_B")).MP != nullptr;
        IDPTR ref;
        ASSERT_TRUE(built.CreateObject(ref, QStringLiteral("CDB_StringID"), QStringLiteral("HOOKED")));
    };
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report, hook));
    EXPECT_EQ(constantsAtHook, 0);
    EXPECT_TRUE(sawLastSource);
    EXPECT_FALSE(db.Get(QStringLiteral("HOOKED")).MP);
    EXPECT_TRUE(report.messages.isEmpty()) << MessagesText(report).toStdString();
    EXPECT_EQ(report.readFiles,
              (QStringList{"DATA/Keldb.txt", "DATA/Keldb_RegV.txt", "DATA/Keldb_Deleted.txt", "DATA/Keldb_Act.txt",
                           "DATA/PriceDB.txt", "DATA/univalv_a.TXT", "DATA/UNIVALV_b.txt"}));
    EXPECT_EQ(StringText(db, "AFTER_DELETED"), QStringLiteral("1"));
    EXPECT_EQ(StringText(db, "UNI_A"), QStringLiteral("3"));
    EXPECT_FALSE(db.Get(QStringLiteral("UNI_B")).MP);
    EXPECT_EQ(static_cast<CTable*>(db.Get(QStringLiteral("DN_TAB")).MP)->GetItemCount(), 5);
}

TEST_F(CatalogueCompile, UnreadableSourceEndsTheReadingAndKeepsWhatWasRead)
{
    PutMain();
    Put(QStringLiteral("Keldb_DpC.txt"), QStringLiteral("new:CDB_StringID(BEFORE)->DN_TAB\n{\n{\n\"B\"\n}\n1\n1\n}\n"));
    // Something that is there under the name of a source but cannot be read as a file.
    ASSERT_TRUE(QDir(Data(QString())).mkdir(QStringLiteral("Keldb_Trv.txt")));
    Put(QStringLiteral("Keldb_CV.txt"), QStringLiteral("new:CDB_StringID(AFTER)->DN_TAB\n{\n{\n\"A\"\n}\n1\n1\n}\n"));
    // The catalogue of an earlier build.
    const QByteArray previous("an earlier catalogue");
    {
        QFile old(Data(QStringLiteral("KELDB.DB")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
    }
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    EXPECT_EQ(report.unreadableFile, QStringLiteral("DATA/Keldb_Trv.txt"));
    EXPECT_EQ(report.readFiles, (QStringList{"DATA/Keldb.txt", "DATA/Keldb_RegV.txt", "DATA/Keldb_DpC.txt"}));
    EXPECT_TRUE(db.Get(QStringLiteral("BEFORE")).MP);
    EXPECT_FALSE(db.Get(QStringLiteral("AFTER")).MP);
    // The build completes with what was read, but writes no truncated catalogue over the
    // previous one, and says so once, under the file.
    EXPECT_TRUE(report.referencesOk);
    EXPECT_FALSE(report.catalogueWritten);
    EXPECT_FALSE(report.instrumentSubsetWritten);
    EXPECT_EQ(QFile(Data(QStringLiteral("KELDB.DB"))).size(), previous.size());
    EXPECT_EQ(report.messages.filter(QStringLiteral("DATA/Keldb_Trv.txt")).size(), 1) << MessagesText(report).toStdString();
}

TEST_F(CatalogueCompile, FailedWriteIsReportedAndKeepsTheOtherOutputAndLeavesTheHandler)
{
    PutMain();
    // A folder in the place of the subset file: it cannot be written over.
    ASSERT_TRUE(QDir(Data(QString())).mkdir(QStringLiteral("KELDB.xdb")));
    WarningCapture outer;
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    EXPECT_FALSE(report.instrumentSubsetWritten);
    EXPECT_TRUE(report.catalogueWritten);
    EXPECT_TRUE(QFileInfo(Data(QStringLiteral("KELDB.xdb"))).isDir());
    const QtMessageHandler after = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(after);
    EXPECT_EQ(after, before);
    // The build installs no message handler: the log stays the log.
    qWarning("after the build");
    EXPECT_TRUE(outer.Contains(QStringLiteral("after the build")));
    EXPECT_FALSE(report.messages.contains(QStringLiteral("after the build")));
}

// Lines the binary record cannot hold are refused with their file and line, the rest compiles,
// and the written catalogue loads: an article number of 24 characters, and a description of
// 1,000 characters, whose creator text in the file header is cut to the reader's limit.
TEST_F(CatalogueCompile, TextsTooLongForTheBinaryRecordAreRefusedOrCutAndTheCatalogueLoads)
{
    QString main = QString::fromUtf8(kMain);
    main.replace(QStringLiteral("\"TEST\""), u'"' + QString(1000, u'd') + u'"');
    Put(QStringLiteral("Keldb.txt"), main);
    Put(QStringLiteral("PriceDB.txt"), QStringLiteral("new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE\n{\n"
                                                      "12-345\\10.5\n"
                                                      "123456789012345678901234\\20\n"
                                                      "12345678901234567890123\\30\n}\n"));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    const QString messages = MessagesText(report);
    EXPECT_TRUE(messages.contains(QStringLiteral("DATA/PriceDB.txt:4: Error when reading price list in line 4 - "
                                                 "Article number longer than 23 characters")))
        << messages.toStdString();
    EXPECT_EQ(report.messages.size(), 1) << messages.toStdString();
    const auto* prices = dynamic_cast<const CDB_PriceList*>(db.Get(QStringLiteral("PRICE_LIST")).MP);
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->GetCount(), 2);
    EXPECT_EQ(prices->GetPrice(QStringLiteral("12345678901234567890123")), 30.0);
    ASSERT_TRUE(report.catalogueWritten);

    CDataBase loaded;
    ASSERT_TRUE(loaded.LoadFile(report.cataloguePath));
    EXPECT_TRUE(DifferingObjects(db, loaded).isEmpty());
    EXPECT_EQ(loaded.GetFileHeader().m_CreatorText.size(), 1023);

    // A database saved while that catalogue is installed (as every project is) loads too.
    SetCatalogueDatabase(&loaded);
    CDataBase project;
    const QString projectPath = Data(QStringLiteral("project.wbl"));
    const bool saved = project.SaveFile(projectPath);
    SetCatalogueDatabase(nullptr);
    ASSERT_TRUE(saved);
    CDataBase reopened;
    EXPECT_TRUE(reopened.LoadFile(projectPath));
    EXPECT_EQ(reopened.GetFileHeader().m_CreatorText.size(), 1023);
}

// The outputs replace the previous files only when what was written reads back as built.
TEST_F(CatalogueCompile, OutputsThatWouldNotReloadAsBuiltKeepThePreviousFiles)
{
    CClassFactory::Instance().Register(QStringLiteral("CDriftingItem"), &CDriftingItem::NewObject);
    auto putPrevious = [&] {
        for (const char* name : {"KELDB.DB", "KELDB.xdb"}) {
            QFile old(Data(QString::fromLatin1(name)));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("previous");
        }
    };
    struct Case {
        const char* what;
        QString main;
        const char* message;
    } cases[] = {
        {"no root table", QString::fromUtf8(kMain).replace(QStringLiteral("KELDB(ROOT_TABLE)"), QStringLiteral("KELDB(DN_15)")),
         "The sources leave no root table; nothing is written"},
        {"a record that reads back otherwise",
         QString::fromUtf8(kMain).replace(QStringLiteral("KELDB(ROOT_TABLE)"),
                                          QStringLiteral("new:CDriftingItem(DRIFT)->ROOT_TABLE\n{\n}\nKELDB(ROOT_TABLE)")),
         "KELDB.DB: the written catalogue loads otherwise than built (DRIFT: record differs); the previous file is kept"},
    };
    for (const Case& c : cases) {
        putPrevious();
        Put(QStringLiteral("Keldb.txt"), c.main);
        SCompileReport report;
        ASSERT_TRUE(CompileCatalogue(db, Folder(), report)) << c.what;
        EXPECT_FALSE(report.catalogueWritten) << c.what;
        EXPECT_TRUE(MessagesText(report).contains(QString::fromLatin1(c.message))) << c.what << ":\n"
                                                                                  << MessagesText(report).toStdString();
        EXPECT_EQ(FileBytes(Data(QStringLiteral("KELDB.DB"))), QByteArray("previous")) << c.what;
    }
    // The subset holds nothing that drifts: it is written.
    EXPECT_NE(FileBytes(Data(QStringLiteral("KELDB.xdb"))), QByteArray("previous"));
}

// The check of the written catalogue takes built's records from the bytes written: it must give
// the answer of writing them again, and fall back to that where the bodies do not fit.
TEST_F(CatalogueCompile, RecordsTakenFromTheWrittenBytesAgreeWithRecordsWrittenAgain)
{
    CClassFactory::Instance().Register(QStringLiteral("CDriftingItem"), &CDriftingItem::NewObject);
    struct Case {
        const char* what;
        QString main;
        bool agree;
    } cases[] = {
        {"clean", QString::fromUtf8(kMain), true},
        {"a record that reads back otherwise",
         QString::fromUtf8(kMain).replace(QStringLiteral("KELDB(ROOT_TABLE)"),
                                          QStringLiteral("new:CDriftingItem(DRIFT)->ROOT_TABLE\n{\n}\nKELDB(ROOT_TABLE)")),
         false},
    };
    // Many objects, drifting ones spread among them: each differing record gets its line, in order.
    QString many;
    for (int i = 0; i < 300; ++i)
        many += i % 7 == 0 ? QStringLiteral("new:CDriftingItem(ITEM%1)->ROOT_TABLE\n{\n}\n").arg(i, 3, 10, QChar(u'0'))
                           : QStringLiteral("new:CDB_StringID(ITEM%1)->ROOT_TABLE\n{\n{\n\"S\"\n}\n1\n0\n}\n").arg(i, 3, 10, QChar(u'0'));
    const Case more[] = {
        {"many objects", QString::fromUtf8(kMain).replace(QStringLiteral("KELDB(ROOT_TABLE)"), many + QStringLiteral("KELDB(ROOT_TABLE)")),
         false},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(more), std::end(more));
    for (const Case& c : all) {
        Put(QStringLiteral("Keldb.txt"), c.main);
        Put(QStringLiteral("Keldb_RegV.txt"), QString::fromUtf8(kRegV));
        SCompileReport report;
        ASSERT_TRUE(CompileCatalogue(db, Folder(), report)) << c.what;
        RecordBodies bodies;
        SetRecordBodiesCollector(&bodies);
        CBinOStream out;
        const bool written = db.Write(out);
        SetRecordBodiesCollector(nullptr);
        ASSERT_TRUE(written) << c.what;
        EXPECT_EQ(qsizetype(bodies.size()), qsizetype(db.GetObjectCount())) << c.what;
        RecordBodies beyondTheFile = bodies;
        beyondTheFile.back().second = out.Size() + 1;
        const RecordBodies variants[] = {bodies, RecordBodies(), RecordBodies(bodies.begin(), bodies.end() - 1), beyondTheFile};
        for (const RecordBodies& given : variants) {
            CDataBase again, taken;
            CBinIStream in1(out.Data()), in2(out.Data());
            ASSERT_TRUE(again.Read(in1) && taken.Read(in2)) << c.what;
            const QStringList expected = DifferingObjects(db, again);
            EXPECT_EQ(expected.isEmpty(), c.agree) << c.what;
            EXPECT_EQ(DifferingObjects(db, taken, out.Data(), given), expected) << c.what << " with " << given.size() << " bodies";
        }
    }
}

// The outputs travel to their temporaries while they are checked: one that is refused leaves
// neither the target nor a temporary behind.
TEST_F(CatalogueCompile, ARefusedOutputLeavesNoTemporaryBehind)
{
    CClassFactory::Instance().Register(QStringLiteral("CDriftingItem"), &CDriftingItem::NewObject);
    Put(QStringLiteral("Keldb.txt"),
        QString::fromUtf8(kMain).replace(QStringLiteral("KELDB(ROOT_TABLE)"),
                                         QStringLiteral("new:CDriftingItem(DRIFT)->ROOT_TABLE\n{\n}\nKELDB(ROOT_TABLE)")));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    EXPECT_FALSE(report.catalogueWritten);
    EXPECT_TRUE(report.instrumentSubsetWritten);
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("KELDB.xdb"), QStringLiteral("Keldb.txt")}));
}

// An output replacing a file keeps its permissions; one made anew gets what the umask leaves of
// read and write for all. Both are whole, and no temporary stays.
TEST_F(CatalogueCompile, OutputsKeepThePermissionsOfTheFilesTheyReplace)
{
    PutMain();
    {
        QFile old(Data(QStringLiteral("KELDB.DB")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(Data(QStringLiteral("KELDB.DB"))).constData(), 0640), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    ASSERT_TRUE(report.catalogueWritten);
    ASSERT_TRUE(report.instrumentSubsetWritten);
    const auto mode = [this](const char* name) {
        struct stat st {};
        return ::stat(QFile::encodeName(Data(QString::fromLatin1(name))).constData(), &st) == 0 ? st.st_mode & 07777 : 07777u;
    };
    EXPECT_EQ(mode("KELDB.DB"), 0640u);
    EXPECT_EQ(mode("KELDB.xdb"), 0666u & ~unsigned(mask));
    CDataBase reloaded;
    EXPECT_TRUE(reloaded.LoadFile(Data(QStringLiteral("KELDB.DB"))));
    EXPECT_EQ(reloaded.GetObjectCount(), db.GetObjectCount());
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("KELDB.DB"), QStringLiteral("KELDB.xdb"), QStringLiteral("Keldb.txt"),
                                      QStringLiteral("Keldb_RegV.txt")}));
}

// ---- Texts whose readers expect a form ------------------------------------------------------

TEST(CatalogueTextConventions, ConnectionTextsAreCutAfterAKindAndPressureClassesAreNumbers)
{
    const struct {
        const char* text;
        bool broken;
    } connections[] = {
        {"Thread/Rp 1/2 (ISO 7-1, female)", false},
        {"Thread/Rp 1 1/4 (ISO 7-1, female)", false},
        {"Weld ends", false},               // no "/": read whole
        {"Flange/Flanges PN 16 (EN 1092)", false},
        {"Rp 1/2 (ISO 7-1, female)", true}, // a description would keep "2 (...)"
        {"Rp 1 1/4", true},
        {"G 3/4 male", true},
        {"/Rp 1/2", true},                  // no kind
        {"Thread/", true},                  // no size
        {"Thread/1/2", true},               // the size's fraction right after the kind
    };
    for (const auto& c : connections) {
        const QString problem = ConnectionTextProblem(QString::fromUtf8(c.text));
        EXPECT_EQ(!problem.isEmpty(), c.broken) << c.text;
        if (c.broken) {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.text))) << problem.toStdString();
        }
    }
    const struct {
        const char* text;
        bool broken;
    } classes[] = {{"16", false}, {"25", false}, {"PN 16", true}, {" pn25", true}, {"PN", true}};
    for (const auto& c : classes)
        EXPECT_EQ(!PressureClassTextProblem(QString::fromUtf8(c.text)).isEmpty(), c.broken) << c.text;
}

// The line of the text of the object named in a source written by the test (1-based).
int LineOf(const QString& source, const QString& text)
{
    const QStringList lines = source.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return i + 1;
    return -1;
}

TEST_F(CatalogueCompile, TextsThatBreakTheirReadersFormAreReportedAtTheirLine)
{
    PutMain();
    const QString classes = QStringLiteral("new:CTable(PN_TAB)->ROOT_TABLE\n{\n\"Classes\"\n}\n"
                                           "new:CDB_StringID(PN_16)->PN_TAB\n{\n{\n\"PN 16\"\n}\n1600000\nNO_ID\n}\n"
                                           "new:CDB_StringID(PN_25)->PN_TAB\n{\n{\n\"25\"\n}\n2500000\nNO_ID\n}\n");
    const auto connection = [](const char* ID, const char* text) {
        return QStringLiteral("new:CDB_Connect(%1)->DN_TAB\n{\n{\n{\n\"%2\"\n}\n1\nNO_ID\n}\nDN_15\nDN_20\n}\n")
            .arg(QLatin1String(ID), QString::fromUtf8(text));
    };
    // A size text elsewhere that is not a connection may hold a fraction.
    const QString others = QStringLiteral("new:CDB_StringID(SIZE_HALF)->DN_TAB\n{\n{\n\"1/2\"\n}\n3\n15\n}\n") +
                           connection("CONN_FRACTION", "Rp 1/2 (female)") + connection("CONN_KEY", "IDS_CONN_KEY") +
                           connection("CONN_KIND", "Thread/Rp 3/4") + connection("CONN_WHOLE", "Weld ends") +
                           connection("CONN_GOODKEY", "IDS_CONN_GOOD");
    Put(QStringLiteral("Keldb_DpC.txt"), classes);
    Put(QStringLiteral("Keldb_CV.txt"), others);
    // The program shows a key's text: the check reads it from the sources' own table.
    Put(QStringLiteral("KELdbST.xml"), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root>\n"
                                                      "<string><IDS>IDS_CONN_KEY</IDS><en>R 1 1/4 (male)</en></string>\n"
                                                      "<string><IDS>IDS_CONN_GOOD</IDS><en>Thread/R 1 (male)</en></string>\n"
                                                      "</root>\n"));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(db, Folder(), report));
    const QStringList expected = {
        QStringLiteral("DATA/Keldb_DpC.txt:%1: PN_16: ").arg(LineOf(classes, QStringLiteral("\"PN 16\""))),
        QStringLiteral("DATA/Keldb_CV.txt:%1: CONN_FRACTION: ").arg(LineOf(others, QStringLiteral("\"Rp 1/2 (female)\""))),
        QStringLiteral("DATA/Keldb_CV.txt:%1: CONN_KEY: ").arg(LineOf(others, QStringLiteral("\"IDS_CONN_KEY\""))),
    };
    ASSERT_EQ(report.messages.size(), expected.size()) << MessagesText(report).toStdString();
    for (const QString& start : expected)
        EXPECT_EQ(report.messages.filter(start).size(), 1) << start.toStdString() << "\n" << MessagesText(report).toStdString();
    EXPECT_EQ(report.messages.filter(QStringLiteral("\"R 1 1/4 (male)\"")).size(), 1) << MessagesText(report).toStdString();
    // Reported like the other faults of the sources: the build goes on.
    EXPECT_TRUE(report.catalogueWritten);
}

} // namespace
