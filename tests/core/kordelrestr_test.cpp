/*
 * Runs a table of texts through RemoveInvalidChars, which must strip unsupported characters in
 * place and return true only when nothing was stripped, then checks IsValidChar on single
 * characters.
 */
#include "core/kordelrestr.h"

#include <gtest/gtest.h>

TEST(KordelRestrString, RemovesEveryCharacterTheInstrumentCannotShow)
{
    struct Case {
        QString text, cleaned;
        bool unchanged;
    };
    // Adjacent bad characters are covered because a loop that skips one position after each
    // removal would turn "((x((y" into "(x(y".
    const Case cases[] = {
        {QString(), QString(), true},
        {QStringLiteral("Riser A-1.2 *%$!&'{}^\"<=>?@:+,/"), QStringLiteral("Riser A-1.2 *%$!&'{}^\"<=>?@:+,/"), true},
        {QStringLiteral("\u00A7\u00F8\u00FC\u00DC\u00E4\u00C4\u00F6\u00D6\r"), QStringLiteral("\u00A7\u00F8\u00FC\u00DC\u00E4\u00C4\u00F6\u00D6\r"), true},
        {QStringLiteral("a_b(c)d"), QStringLiteral("abcd"), false},
        {QStringLiteral("((x((y"), QStringLiteral("xy"), false},
        {QStringLiteral("\u20AC\u00DF\u00E9_\tok\n#;[\\]`|~"), QStringLiteral("ok"), false},
    };
    for (const Case& c : cases) {
        // The call edits its argument, so it gets a copy of the const case.
        QString text = c.text;
        EXPECT_EQ(CKordelRestrString::RemoveInvalidChars(text), c.unchanged) << c.text.toStdString();
        EXPECT_EQ(text, c.cleaned) << c.text.toStdString();
    }
    EXPECT_FALSE(CKordelRestrString::IsValidChar(u';'));
    EXPECT_TRUE(CKordelRestrString::IsValidChar(u'Z'));
}
