#include "platform/settings.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>

#include <sys/stat.h>

namespace {
// A registry file of its own for each test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Old = settings::FilePath();
        settings::SetFilePath(m_Dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override
    {
        settings::UnbindProfile();
        settings::SetFilePath(m_Old);
    }
    QByteArray FileText() const
    {
        QFile f(settings::FilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What another program writing the file leaves.
    void WriteFileText(const QByteArray& text) const
    {
        QSaveFile f(settings::FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        ASSERT_TRUE(f.commit());
    }

    QTemporaryDir m_Dir;
    QString m_Old;
};

const QString kApp = QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello");
} // namespace

TEST_F(SettingsTest, KeysHoldValuesAndSubKeysInStoredOrder)
{
    EXPECT_FALSE(settings::KeyExists(kApp));
    EXPECT_FALSE(settings::WriteKeyValue(kApp, QStringLiteral("x"), QStringLiteral("1"))); // no key, no write
    ASSERT_TRUE(settings::CreateKey(kApp + QStringLiteral("\\Documentation")));
    ASSERT_TRUE(settings::CreateKey(QStringLiteral("Software/Norvellia/ALPHA/Tarvello/Files")));
    ASSERT_TRUE(settings::CreateKey(QStringLiteral("Software\\Norvellia\\BETA\\Tarvello\\Morvady")));
    EXPECT_TRUE(settings::KeyExists(QStringLiteral("software\\NORVELLIA"))); // case does not matter

    for (const char* language : {"fr", "en", "de"})
        ASSERT_TRUE(settings::WriteKeyValue(kApp + QStringLiteral("\\Documentation"), QString::fromLatin1(language), QStringLiteral("1")));
    ASSERT_TRUE(settings::WriteKeyValue(kApp + QStringLiteral("\\documentation"), QStringLiteral("FR"), QStringLiteral("0")));

    EXPECT_EQ(settings::KeyValueNames(kApp + QStringLiteral("\\Documentation")),
              QStringList({QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de")}));
    EXPECT_EQ(settings::ReadKeyValue(kApp + QStringLiteral("\\Documentation"), QStringLiteral("fr")), QStringLiteral("0"));
    EXPECT_EQ(settings::KeySubKeys(kApp), QStringList({QStringLiteral("Documentation"), QStringLiteral("Files")}));
    EXPECT_EQ(settings::KeySubKeys(QStringLiteral("Software\\Norvellia")), QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA")}));
    EXPECT_FALSE(settings::ReadKeyValue(kApp, QStringLiteral("fr")).has_value());

    // The same after reading the file afresh.
    settings::SetFilePath(settings::FilePath());
    EXPECT_EQ(settings::KeyValueNames(kApp + QStringLiteral("\\Documentation")),
              QStringList({QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de")}));
    EXPECT_TRUE(settings::KeyExists(QStringLiteral("Software\\Norvellia\\BETA\\Tarvello\\Morvady"))); // empty, still there
    EXPECT_TRUE(settings::RemoveKeyValue(kApp + QStringLiteral("\\Documentation"), QStringLiteral("en")));
    EXPECT_EQ(settings::KeyValueNames(kApp + QStringLiteral("\\Documentation")), QStringList({QStringLiteral("fr"), QStringLiteral("de")}));
}

// Any text survives the file: separators, blanks at the ends, line breaks, '=' in names.
TEST_F(SettingsTest, TextsRoundTripWhole)
{
    const QString key = QStringLiteral("Software\\Odd ]key; [x]");
    ASSERT_TRUE(settings::CreateKey(key));
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("a=b"), QStringLiteral(" two  ends ")},
        {QStringLiteral(";comment-like"), QStringLiteral("C:\\Program Files\\Tarvello\\")},
        {QStringLiteral("[section-like]"), QStringLiteral("line\nbreak\r\tand \\n")},
        {QStringLiteral(" blank name"), QString(300, u'p')},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("umlaut"), QStringLiteral("Grüße € 😀")},
    };
    for (const auto& [name, value] : values)
        ASSERT_TRUE(settings::WriteKeyValue(key, name, value)) << qPrintable(name);
    settings::SetFilePath(settings::FilePath());
    for (const auto& [name, value] : values)
        EXPECT_EQ(settings::ReadKeyValue(key, name), value) << qPrintable(name);
    EXPECT_EQ(settings::KeySubKeys(QStringLiteral("Software")), QStringList({QStringLiteral("Odd ]key; [x]")}));
}

// Another program's save is seen at the next access and never undone by this one's.
TEST_F(SettingsTest, OtherWritersAreSeenAndKept)
{
    ASSERT_TRUE(settings::CreateKey(kApp));
    ASSERT_TRUE(settings::WriteKeyValue(kApp, QStringLiteral("Mine"), QStringLiteral("1")));
    WriteFileText(FileText() + "[Software/Norvellia/ALPHA/Tarvello]\nTheirs=2\n");
    EXPECT_EQ(settings::ReadKeyValue(kApp, QStringLiteral("Theirs")), QStringLiteral("2"));
    ASSERT_TRUE(settings::WriteKeyValue(kApp, QStringLiteral("Mine"), QStringLiteral("3")));
    EXPECT_TRUE(FileText().contains("Theirs=2"));
    EXPECT_TRUE(FileText().contains("Mine=3"));

    // A damaged file gives what it holds.
    WriteFileText("[Software/Norvellia/ALPHA/Tarvello\nbroken line\nGood=ok\n[Software/Other]\nX=1\n");
    EXPECT_EQ(settings::ReadKeyValue(QStringLiteral("Software\\Other"), QStringLiteral("X")), QStringLiteral("1"));
    EXPECT_FALSE(settings::ReadKeyValue(kApp, QStringLiteral("Mine")).has_value());
}

// Only a writer holding the profile's lock keeps another out: a lock file left behind by one
// that ended, naming a process id since taken by a live process, holds no save back.
TEST_F(SettingsTest, ALockFileLeftBehindHoldsNoSaveBack)
{
    QProcess live;
    live.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(live.waitForStarted());
    QFile left(settings::FilePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QByteArray::number(live.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n"
               + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
    left.close();

    ASSERT_TRUE(settings::CreateKey(kApp));
    EXPECT_TRUE(settings::WriteKeyValue(kApp, QStringLiteral("Mine"), QStringLiteral("1")));
    EXPECT_TRUE(FileText().contains("Mine=1"));
    live.kill();
    live.waitForFinished();
}

// The profile: at the top of the file, below a program's key, or in a file of its own.
TEST_F(SettingsTest, ProfileBindings)
{
    ASSERT_TRUE(settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), QStringLiteral("/top/")));
    EXPECT_TRUE(settings::KeyExists(QStringLiteral("Files")));

    const QString morvady = QStringLiteral("Software\\Norvellia\\ALPHA\\Morvady");
    settings::BindProfileToKey(morvady);
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), QStringLiteral("none")), QStringLiteral("none"));
    ASSERT_TRUE(settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("QAWizardStatus"), QStringLiteral("Failed")));
    ASSERT_TRUE(settings::WriteProfileInt(QStringLiteral("DialogFTP"), QStringLiteral("ScreenXPos"), -12));
    EXPECT_EQ(settings::ReadKeyValue(morvady + QStringLiteral("\\Files"), QStringLiteral("QAWizardStatus")), QStringLiteral("Failed"));
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogFTP"), QStringLiteral("ScreenXPos"), 0), -12);

    const QString own = m_Dir.filePath(QStringLiteral("Morvady.ini"));
    settings::BindProfileToFile(own);
    EXPECT_FALSE(settings::HasProfileValue(QStringLiteral("Files"), QStringLiteral("QAWizardStatus")));
    ASSERT_TRUE(settings::WriteProfileDouble(QStringLiteral("Files"), QStringLiteral("Ratio"), 0.1));
    EXPECT_EQ(settings::GetProfileDouble(QStringLiteral("Files"), QStringLiteral("Ratio"), 0), 0.1);
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_FALSE(FileText().contains("Ratio"));

    settings::UnbindProfile();
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory")), QStringLiteral("/top/"));
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Files"), QStringLiteral("Installation Directory"), 5), 5); // not a number
    EXPECT_TRUE(settings::Flush());
}

namespace {
// A snapshot of a section answers each read as the read functions did when it was taken, under
// every binding, and does not see what is written afterwards.
TEST_F(SettingsTest, ASectionSnapshotAnswersAsTheReadsDid)
{
    const QString section = QStringLiteral("DialogTechParam");
    const QString sub = QStringLiteral("DlgIndSelection\\RadInfos");
    const QStringList keys = {QStringLiteral("ValvMaxDp"), QStringLiteral("valvmaxdp"), QStringLiteral("SizeShift"),
                              QStringLiteral("Text"), QStringLiteral("Empty"), QStringLiteral("Missing")};
    auto compare = [&](const char* binding) {
        SCOPED_TRACE(binding);
        ASSERT_TRUE(settings::WriteProfileString(section, QStringLiteral("VALVMAXDP"), QStringLiteral("150000")));
        ASSERT_TRUE(settings::WriteProfileInt(section, QStringLiteral("SizeShift"), -3));
        ASSERT_TRUE(settings::WriteProfileString(section, QStringLiteral("Text"), QStringLiteral(" 12 apples")));
        ASSERT_TRUE(settings::WriteProfileString(section, QStringLiteral("Empty"), QString()));
        ASSERT_TRUE(settings::WriteProfileString(sub, QStringLiteral("Flow"), QStringLiteral("0.5")));
        const settings::CProfileSnapshot snapshot(section);
        for (const QString& key : keys) {
            EXPECT_EQ(snapshot.GetString(key, QStringLiteral("def")), settings::GetProfileString(section, key, QStringLiteral("def"))) << qPrintable(key);
            EXPECT_EQ(snapshot.GetInt(key, 7), settings::GetProfileInt(section, key, 7)) << qPrintable(key);
            EXPECT_EQ(snapshot.Has(key), settings::HasProfileValue(section, key)) << qPrintable(key);
        }
        EXPECT_EQ(snapshot.Names(), settings::ProfileValueNames(section));
        EXPECT_EQ(settings::CProfileSnapshot(sub).GetString(QStringLiteral("flow")), QStringLiteral("0.5"));
        EXPECT_TRUE(settings::CProfileSnapshot(QStringLiteral("Nowhere")).Names().isEmpty());
        // Written afterwards: not in the snapshot taken before.
        ASSERT_TRUE(settings::WriteProfileInt(section, QStringLiteral("SizeShift"), 4));
        EXPECT_EQ(snapshot.GetInt(QStringLiteral("SizeShift"), 0), -3);
        EXPECT_EQ(settings::CProfileSnapshot(section).GetInt(QStringLiteral("SizeShift"), 0), 4);
    };
    compare("top of the file");
    settings::BindProfileToKey(kApp);
    compare("bound to a key");
    settings::BindProfileToFile(m_Dir.filePath(QStringLiteral("own.ini")));
    compare("a file of its own");
}

TEST_F(SettingsTest, ProfileBinaryValuesNamesAndSubSections)
{
    // Bytes of every value, empty included, come back whole; damaged text reads as absent.
    const QByteArray bytes("\x02\x00\x05\x00\xFF\xFF", 6);
    EXPECT_TRUE(settings::WriteProfileBinary(QStringLiteral("DlgIndSelection"), QStringLiteral("CW_Container"), bytes));
    EXPECT_EQ(settings::GetProfileBinary(QStringLiteral("DlgIndSelection"), QStringLiteral("CW_Container")), bytes);
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("DlgIndSelection"), QStringLiteral("CW_Container")),
              QStringLiteral("02000500FFFF"));
    EXPECT_TRUE(settings::WriteProfileBinary(QStringLiteral("DlgIndSelection"), QStringLiteral("Empty"), QByteArray()));
    EXPECT_EQ(settings::GetProfileBinary(QStringLiteral("DlgIndSelection"), QStringLiteral("Empty")), QByteArray());
    EXPECT_FALSE(settings::GetProfileBinary(QStringLiteral("DlgIndSelection"), QStringLiteral("Missing")));
    for (const char* damaged : {"ABC", "0G", "12 34"}) {
        settings::WriteProfileString(QStringLiteral("DlgIndSelection"), QStringLiteral("Bad"), QString::fromLatin1(damaged));
        EXPECT_FALSE(settings::GetProfileBinary(QStringLiteral("DlgIndSelection"), QStringLiteral("Bad"))) << damaged;
    }

    // Value names keep their spelling; "A\B" is a sub-section of A.
    settings::WriteProfileInt(QStringLiteral("Pipe Series"), QStringLiteral("STEEL_GEN"), 0);
    settings::WriteProfileString(QStringLiteral("Pipe Series"), QStringLiteral("Default Pipe Series"), QStringLiteral("X"));
    settings::WriteProfileInt(QStringLiteral("DlgIndSelection\\RadInfos"), QStringLiteral("AvailableDpChecked"), 1);
    EXPECT_EQ(settings::ProfileValueNames(QStringLiteral("Pipe Series")),
              QStringList({QStringLiteral("STEEL_GEN"), QStringLiteral("Default Pipe Series")}));
    EXPECT_EQ(settings::ProfileSubSections(QStringLiteral("DlgIndSelection")), QStringList({QStringLiteral("RadInfos")}));
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DlgIndSelection/RadInfos"), QStringLiteral("AvailableDpChecked"), 0), 1);
    EXPECT_TRUE(settings::ProfileValueNames(QStringLiteral("Nothing")).isEmpty());
    // Bound to a key, the same names are found under it.
    settings::BindProfileToKey(kApp);
    settings::WriteProfileInt(QStringLiteral("Pipe Series"), QStringLiteral("Own"), 1);
    EXPECT_EQ(settings::ProfileValueNames(QStringLiteral("Pipe Series")), QStringList({QStringLiteral("Own")}));
}
} // namespace

TEST_F(SettingsTest, KeyTreesAreRemovedAndCopiedByWholeKeyNames)
{
    using settings::Store;
    const QString own = m_Dir.filePath(QStringLiteral("profile.ini"));
    settings::BindProfileToFile(own);
    settings::WriteProfileString(QStringLiteral("Workspace"), QStringLiteral("Placement"), QStringLiteral("01"));
    settings::WriteProfileString(QStringLiteral("Workspace/Bar"), QStringLiteral("State"), QStringLiteral("7"));
    settings::WriteProfileString(QStringLiteral("WorkspaceOld"), QStringLiteral("Keep"), QStringLiteral("1"));
    EXPECT_TRUE(settings::KeyExists(Store::Profile, QString())); // the top always exists
    EXPECT_FALSE(settings::WriteKeyValue(Store::Profile, QStringLiteral("Missing"), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_FALSE(settings::KeyExists(Store::Profile, QStringLiteral("Missing")));

    // Copied as the source stood: a copy inside its own source holds no copy of itself.
    ASSERT_TRUE(settings::CopyKeyTree(Store::Profile, QStringLiteral("Workspace"), Store::Profile, QStringLiteral("Workspace/Copy")));
    EXPECT_EQ(settings::KeySubKeys(Store::Profile, QStringLiteral("Workspace/Copy")), QStringList({QStringLiteral("Bar")}));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Workspace/Copy/Bar"), QStringLiteral("State")), QStringLiteral("7"));
    // Into the registry file, leaving out a sub-key.
    ASSERT_TRUE(settings::CopyKeyTree(Store::Profile, QStringLiteral("Workspace"), Store::Registry, QStringLiteral("Saved\\W"),
                                      {QStringLiteral("copy")}));
    EXPECT_EQ(settings::KeySubKeys(QStringLiteral("Saved\\W")), QStringList({QStringLiteral("Bar")}));
    EXPECT_EQ(settings::ReadKeyValue(QStringLiteral("Saved\\W"), QStringLiteral("Placement")), QStringLiteral("01"));
    EXPECT_FALSE(settings::CopyKeyTree(Store::Profile, QStringLiteral("Missing"), Store::Registry, QStringLiteral("Saved\\M")));
    EXPECT_FALSE(settings::KeyExists(QStringLiteral("Saved\\M")));

    // A removal takes the key and everything below it, not a key whose name only begins alike.
    EXPECT_TRUE(settings::RemoveKeyTree(Store::Profile, QStringLiteral("Workspace")));
    EXPECT_FALSE(settings::KeyExists(Store::Profile, QStringLiteral("Workspace/Copy/Bar")));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("WorkspaceOld"), QStringLiteral("Keep")), QStringLiteral("1"));
    EXPECT_TRUE(settings::RemoveKeyTree(Store::Profile, QStringLiteral("Workspace"))); // gone already
    EXPECT_FALSE(settings::RemoveKeyTree(Store::Profile, QString()));
    EXPECT_TRUE(settings::KeyExists(QStringLiteral("Saved\\W\\Bar"))); // the other file keeps its copy
    // Binary values of a key, as the profile's.
    ASSERT_TRUE(settings::WriteKeyBinary(Store::Registry, QStringLiteral("Saved"), QStringLiteral("B"), QByteArray("\x00\xFF", 2)));
    EXPECT_EQ(settings::ReadKeyBinary(Store::Registry, QStringLiteral("Saved"), QStringLiteral("B")), QByteArray("\x00\xFF", 2));
    EXPECT_EQ(settings::ReadKeyValue(QStringLiteral("Saved"), QStringLiteral("B")), QStringLiteral("00FF"));
}

// What the reader trims (any white space at the ends, a byte-order mark at the file's start)
// the writer never leaves bare: names and values beginning or ending with it come back whole.
TEST_F(SettingsTest, WhiteSpaceAndByteOrderMarksAtTheEndsRoundTrip)
{
    const QChar nbsp(0x00A0), lineSep(0x2028), bom(0xFEFF);
    const QString texts[] = {
        QString(nbsp) + QStringLiteral("lead"),
        QStringLiteral("trail") + nbsp,
        QStringLiteral("\ttabs\t"),
        QString(lineSep) + QStringLiteral("line separators") + lineSep,
        QString(QChar(0x3000)) + QStringLiteral("ideographic") + QChar(0x2009),
        QString(bom) + QStringLiteral("mark"),
        QString(bom),
        QString(nbsp) + nbsp + QStringLiteral(" both ") + nbsp + nbsp,
        QStringLiteral("mid") + nbsp + bom + QStringLiteral("dle"),
        QStringLiteral("\\u00A0 written by hand"),
    };
    // Names as the first of the file (where a byte-order mark would sit) and further on.
    for (const QString& text : texts) {
        ASSERT_TRUE(settings::WriteProfileString(QString(), text, text)) << qPrintable(text);
        ASSERT_TRUE(settings::WriteProfileString(QStringLiteral("Section"), text, text)) << qPrintable(text);
    }
    settings::SetFilePath(settings::FilePath());
    EXPECT_EQ(settings::ProfileValueNames(QString()).size(), std::size(texts));
    for (const QString& text : texts) {
        EXPECT_EQ(settings::GetProfileString(QString(), text, QStringLiteral("missing")), text) << qPrintable(text);
        EXPECT_EQ(settings::GetProfileString(QStringLiteral("Section"), text, QStringLiteral("missing")), text) << qPrintable(text);
    }

    // A file an editor saved with a byte-order mark and blanks around its lines.
    WriteFileText("\xEF\xBB\xBFName = value \n  [Files]  \nX=\\u00a0\\u12\n");
    EXPECT_EQ(settings::GetProfileString(QString(), QStringLiteral("Name")), QStringLiteral("value"));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("X")), QString(nbsp) + QStringLiteral("u12"));
}

namespace {
// Tells the saves of a file apart: each one renames a new file over it.
quint64 FileId(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}
} // namespace

// A batch's changes are seen at once in this process, saved once per file at the end of the
// outermost batch, and made on top of what another program saved meanwhile.
TEST_F(SettingsTest, ABatchSavesEachChangedFileOnceAtItsEnd)
{
    const QString own = m_Dir.filePath(QStringLiteral("profile.ini"));
    settings::BindProfileToFile(own);
    ASSERT_TRUE(settings::CreateKey(kApp));
    ASSERT_TRUE(settings::WriteProfileInt(QStringLiteral("Files"), QStringLiteral("Before"), 1));
    const quint64 registryBefore = FileId(settings::FilePath()), profileBefore = FileId(own);
    {
        settings::CSaveBatch batch;
        for (int i = 0; i < 28; ++i)
            ASSERT_TRUE(settings::WriteProfileInt(QStringLiteral("Default Units"), QStringLiteral("Q%1").arg(i), i));
        {
            settings::CSaveBatch nested;
            ASSERT_TRUE(settings::WriteKeyValue(kApp, QStringLiteral("Mine"), QStringLiteral("1")));
            EXPECT_FALSE(settings::WriteKeyValue(kApp + QStringLiteral("\\Missing"), QStringLiteral("x"), QStringLiteral("1")));
        }
        settings::RemoveProfileValue(QStringLiteral("Files"), QStringLiteral("Before"));
        EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Default Units"), QStringLiteral("Q27"), -1), 27);
        EXPECT_FALSE(settings::HasProfileValue(QStringLiteral("Files"), QStringLiteral("Before")));
        EXPECT_EQ(FileId(settings::FilePath()), registryBefore);
        EXPECT_EQ(FileId(own), profileBefore);
        EXPECT_FALSE(FileText().contains("Mine"));

        // Another program saves meanwhile: its value is read, ours stay seen and win.
        WriteFileText(FileText() + "[Software/Norvellia/ALPHA/Tarvello]\nTheirs=2\nMine=0\n");
        EXPECT_EQ(settings::ReadKeyValue(kApp, QStringLiteral("Theirs")), QStringLiteral("2"));
        EXPECT_EQ(settings::ReadKeyValue(kApp, QStringLiteral("Mine")), QStringLiteral("1"));
    }
    const QByteArray registry = FileText();
    EXPECT_TRUE(registry.contains("Theirs=2")) << registry.toStdString();
    EXPECT_TRUE(registry.contains("Mine=1")) << registry.toStdString();
    EXPECT_EQ(settings::ReadFileValue(own, QStringLiteral("Default Units"), QStringLiteral("Q5")), QStringLiteral("5"));
    EXPECT_FALSE(settings::ReadFileValue(own, QStringLiteral("Files"), QStringLiteral("Before")).has_value());

    // Flush saves inside a batch (before another program starts); a batch that changed
    // nothing saves nothing.
    const quint64 profileSaved = FileId(own);
    {
        settings::CSaveBatch batch;
        settings::WriteProfileInt(QStringLiteral("Files"), QStringLiteral("Q5"), 5);
        settings::WriteProfileInt(QStringLiteral("Default Units"), QStringLiteral("Q5"), 5); // unchanged
        EXPECT_TRUE(settings::Flush());
        EXPECT_EQ(settings::ReadFileValue(own, QStringLiteral("Files"), QStringLiteral("Q5")), QStringLiteral("5"));
    }
    const quint64 flushed = FileId(own);
    EXPECT_NE(flushed, profileSaved);
    {
        settings::CSaveBatch batch;
        settings::WriteProfileInt(QStringLiteral("Files"), QStringLiteral("Q5"), 5);
    }
    EXPECT_EQ(FileId(own), flushed);
}
