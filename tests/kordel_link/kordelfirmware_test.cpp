// The older instrument's firmware against the catalogue's compatibility record.

#include "instruments/kordel/link/kordelfirmware.h"

#include <gtest/gtest.h>

namespace {

TEST(KordelFirmware, LevelsAndEditions)
{
    const struct {
        const char* firmware;
        const char* level;
        const char* edition;
        int message;
        bool compatible;
    } cases[] = {
        {"QK3A.1 STD", "1", "STD", 0, true},
        {"  QK3A.1 STD ", "1", "STD", 0, true}, // trimmed
        {"QK3A.1 STD", "2", "STD", 0, true},    // 1 and 2 go together either way
        {"QK3A.2 STD", "1", "STD", 0, true},
        {"QK3A.3 STD", "2", "STD", 22219, false},
        {"QK3A.1 STD", "3", "STD", 22218, false},
        {"QK3A.4 STD", "4", "STD", 0, true},
        {"QK3A1 STD", "1", "STD", 22218, false}, // no '.'
        {"QK3A.1", "1", "STD", 22218, false},    // no blank after it
        {"QK3A.x STD", "1", "STD", 22218, false},
        {"ZZ3A.1 STD", "1", "STD", 22218, false},
        {"QK5A.1 STD", "1", "EU", 0, true},      // hardware digit 5, "STD" at 8-10
        {"QK4A.1 STD", "1", "EU", 22220, false},
        {"QK3B.1 STD", "1", "EU", 0, true},
        {"QK3A.1 UK", "1", "STD", 22220, false},
    };
    for (const auto& c : cases) {
        const KordelFirmwareCheck check = CheckKordelFirmware(QLatin1String(c.firmware), true, QLatin1String(c.level),
                                                              QLatin1String(c.edition));
        EXPECT_EQ(check.messageId, c.message) << c.firmware << " against " << c.level << ' ' << c.edition;
        EXPECT_EQ(check.compatible, c.compatible) << c.firmware << " against " << c.level << ' ' << c.edition;
    }
}

TEST(KordelFirmware, NoRecordAndTheCodeAndLevel)
{
    EXPECT_EQ(CheckKordelFirmware(QStringLiteral("QK3A.1 STD"), false, {}, {}).messageId, 22219);
    EXPECT_EQ(CheckKordelFirmware(QStringLiteral("ZZ"), false, {}, {}).messageId, 22218); // "QK" first
    EXPECT_EQ(KordelFirmwareCode(QStringLiteral("QK3A.1 STD")), QStringLiteral("3A"));
    EXPECT_EQ(KordelFirmwareLevel(QStringLiteral("QK3A.1 STD")), 1);
    EXPECT_EQ(KordelFirmwareLevel(QStringLiteral("QK3A.")), 0);
}

} // namespace
