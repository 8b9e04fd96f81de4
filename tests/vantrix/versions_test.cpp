// The versions block as the instrument sends it, read through the wizard over the emulator.
#include "vantrixwizard_support.h"

// Feeds the wizard raw version blocks and sensor states through the emulator's control commands,
// then calls ReadVersions and compares the fields it leaves in the wizard. Each test first waits
// for the version the wizard picks up by itself, and only then turns the automatic check off and
// drives the reads directly.
TEST_F(VantrixWizardTest, VersionsBlocksOfEveryLength)
{
    StartEmulator();
    ShowWizard();
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
    m_pWizard->m_bAutoCheck = false;
    // Application 4.3.2.1 (bytes 01 02 03 04), wireless 0x31, sensor 0x21, database 8.7.6.5,
    // key "AB" + 0, then data version 4031 little-endian and two bytes more.
    const QByteArray full = QByteArray::fromHex("01020304" "31000000" "21000000" "05060708" "41004200000000000000" "bf0f0000" "eeee");
    // Fields begin at bytes 0, 4, 8, 12, 16 (key, ten bytes) and 26 (data version). So 12 bytes
    // end before the database, giving "-", and 17 hold only half of the key's first two-byte
    // character, giving an empty key.
    const struct {
        int size;
        bool ok;
        const char* database;
        const char* key;
        quint32 dataVersion;
    } cases[] = {
        {8, false, "", "", 0},
        {12, true, "-", "-", 0},
        {16, true, "8.7.6.5", "", 0},
        {17, true, "8.7.6.5", "", 0},
        {30, true, "8.7.6.5", "AB", 4031},
        {32, true, "8.7.6.5", "AB", 4031},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_Emulator.Control(QStringLiteral("versions-hex ") + QString::fromLatin1(full.left(c.size).toHex())), "ok");
        EXPECT_EQ(m_pWizard->ReadVersions(), c.ok) << c.size;
        if (!c.ok)
            continue;
        EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kHandheld], "4.3.2.1") << c.size;
        // The wireless byte splits into its hex digits: 0x31 gives 3 and 1, with a 0 appended.
        EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kWireless], "3.1.0") << c.size;
        EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kSensor], "2.1.0") << c.size;
        EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kDatabase], QString::fromLatin1(c.database)) << c.size;
        EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kKey], QString::fromLatin1(c.key)) << c.size;
        EXPECT_EQ(m_pWizard->m_uDataVersion, c.dataVersion) << c.size;
    }
    // A key without its terminator: five characters at most, the data version untouched by it.
    QByteArray unterminated = full;
    // The hex text holds eleven bytes but the length 10 drops the last, 0x46, so the data version
    // stays at byte 26.
    unterminated.replace(16, 10, QByteArray::fromHex("4100420043004400450046"), 10);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("versions-hex ") + QString::fromLatin1(unterminated.left(30).toHex())), "ok");
    ASSERT_TRUE(m_pWizard->ReadVersions());
    EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kKey], "ABCDE");
    EXPECT_EQ(m_pWizard->m_uDataVersion, 4031u);
    EXPECT_DOUBLE_EQ(m_pWizard->GetVersionNumber(CDlgWizVantrix::kHandheld), CFileTable::ParseVersion(QStringLiteral("4.3.2.1")));
}

TEST_F(VantrixWizardTest, TheSensorShowsOnlyInStateTwoAndWhenPresent)
{
    StartEmulator({QStringLiteral("--sensor"), QStringLiteral("2.1")});
    ShowWizard();
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
    m_pWizard->m_bAutoCheck = false;
    // The rows run in order on one emulator: the last still expects state 2 from "state-hex 02",
    // as the rows between set no other state.
    const struct {
        const char* control;
        const char* sensor;
        int state;
    } cases[] = {
        {"state 2", "2.1.0", 2},
        {"state 1", "-", 1},
        {"state-hex 02", "2.1.0", 2},
        {"fault short 0x99 0", "-", -1},
        {"sensor off", "-", 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_Emulator.Control(QString::fromLatin1(c.control)), "ok");
        // The read succeeds even in the row whose state comes out as -1; only the sensor falls
        // back to "-".
        ASSERT_TRUE(m_pWizard->ReadVersions()) << c.control;
        EXPECT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kSensor], QString::fromLatin1(c.sensor)) << c.control;
        EXPECT_EQ(m_pWizard->m_iInstrumentState, c.state) << c.control;
    }
}
