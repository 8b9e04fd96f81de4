// The rules start-up decides by: the version rule, the default placement, the automatic-update
// mode and when a "fixedtime" update is due.

#include "app/startuprules.h"

#include <gtest/gtest.h>

#include <QLocale>

// A row marked false has its value ignored: the loop only checks that ParseShort refuses the text,
// not what v then holds. The limits are tried on both sides, 32767 against 32768 and -32768
// against -32769.
TEST(StartupRules, ParseShortAcceptsExactlyTheSixteenBitNumbers)
{
    const struct {
        const char* text;
        bool ok;
        short value;
    } cases[] = {{"32767", true, 32767}, {"-32768", true, -32768}, {"4610", true, 4610}, {"32768", false, 0},
                 {"7x", false, 0},       {"", false, 0},           {" 12", false, 0},   {"-32769", false, 0}};
    for (const auto& c : cases) {
        short v = 0;
        EXPECT_EQ(ParseShort(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(RemoveChar(QStringLiteral("4.6.1.0"), u'.'), QStringLiteral("4610"));
    EXPECT_EQ(CatalogueVersionNumber(QStringLiteral("4.6.1.0")), 4610);
    EXPECT_EQ(CatalogueVersionNumber(QStringLiteral("4.4.1.2")), 4412);
    EXPECT_EQ(CatalogueVersionNumber(QStringLiteral("9.9.9.9.9")), 0); // 99999 holds no short
}

TEST(StartupRules, DefaultPlacementIsFiveSixthsOffsetByATwelfth)
{
    // A twelfth stays free on each side: 2400 / 12 = 200 and 2400 * 5 / 6 = 2000. With a width of
    // 1366 both divisions drop a remainder, giving 113 and 1138, and the screen's left edge of
    // 1920 is added to the offset.
    EXPECT_EQ(DefaultWindowPlacement(QRect(0, 0, 2400, 1200)), QRect(200, 100, 2000, 1000));
    EXPECT_EQ(DefaultWindowPlacement(QRect(0, 0, 1920, 1080)), QRect(160, 90, 1600, 900));
    // Integer division, in the screen's own coordinates.
    EXPECT_EQ(DefaultWindowPlacement(QRect(1920, 0, 1366, 768)), QRect(1920 + 113, 64, 1138, 640));
}

TEST(StartupRules, AutoUpdateModeAndGatewayPorts)
{
    EXPECT_EQ(AutoUpdateModeFromText(QStringLiteral("FixedTime")), 2);
    EXPECT_EQ(AutoUpdateModeFromText(QStringLiteral("TRUE")), 1);
    EXPECT_EQ(AutoUpdateModeFromText(QStringLiteral("false")), 0);
    EXPECT_EQ(AutoUpdateModeFromText(QStringLiteral("sometimes")), 0);
    EXPECT_EQ(AutoUpdateModeText(2), QStringLiteral("fixedtime"));
    EXPECT_EQ(AutoUpdateModeText(7), QStringLiteral("fixedtime"));
    EXPECT_EQ(AutoUpdateModeText(1), QStringLiteral("true"));
    EXPECT_EQ(AutoUpdateModeText(0), QStringLiteral("false"));
    // Text that gives no port from 1 to 65535 falls back to the second argument, here 21; 0 and
    // 65536 are the nearest refused numbers.
    const struct {
        const char* text;
        int port;
    } ports[] = {{"", 21}, {"2121", 2121}, {"0", 21}, {"65535", 65535}, {"65536", 21}, {"x", 21}, {"-5", 21}};
    for (const auto& p : ports)
        EXPECT_EQ(GatewayPort(QString::fromLatin1(p.text), 21), p.port) << p.text;
}

TEST(StartupRules, FixedTimeUpdateIsDueAfterSixtyWholeDays)
{
    const QDate today(2026, 12, 15);
    const QLocale locale;
    // Due means more than 60 days: 15 October is 61 days back and counts, 16 October is exactly 60
    // and does not.
    EXPECT_TRUE(IsFixedTimeUpdateDue(locale.toString(today.addDays(-61), QLocale::ShortFormat), today));
    EXPECT_FALSE(IsFixedTimeUpdateDue(locale.toString(today.addDays(-60), QLocale::ShortFormat), today));
    // Unreadable text counts as due, so false here also proves that the ISO form was understood.
    EXPECT_FALSE(IsFixedTimeUpdateDue(today.addDays(-3).toString(Qt::ISODate), today));
    EXPECT_TRUE(IsFixedTimeUpdateDue(QStringLiteral("not a date"), today));
    EXPECT_TRUE(IsFixedTimeUpdateDue(QString(), today));
}

// The updater writes the day first ("07/03/2015" is 7 March): read so in every locale, the
// month-first ones included, or every start would ask for an update.
TEST(StartupRules, TheUpdatersDateReadsBackInEveryLocale)
{
    // A default-constructed QLocale takes the process-wide default, which the loop replaces; it is
    // put back at the end so that later tests are not affected.
    const QLocale old;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(qPrintable(locale.name()));
        QLocale::setDefault(locale);
        EXPECT_EQ(ParseLastUpdate(QStringLiteral("28/12/2026")), QDate(2026, 12, 28));
        EXPECT_EQ(ParseLastUpdate(QStringLiteral("07/03/2015")), QDate(2015, 3, 7));
        EXPECT_FALSE(IsFixedTimeUpdateDue(QStringLiteral("28/12/2026"), QDate(2026, 12, 29)));
        // 7 March to 7 May is 61 days, to 6 May 60. Read month first, the text would mean 3 July,
        // after both days.
        EXPECT_TRUE(IsFixedTimeUpdateDue(QStringLiteral("07/03/2015"), QDate(2015, 5, 7)));
        EXPECT_FALSE(IsFixedTimeUpdateDue(QStringLiteral("07/03/2015"), QDate(2015, 5, 6)));
    }
    QLocale::setDefault(old);
}
