/*
 * Drives CKordelRestrEdit by insert, paste, typing and input method events, and compares its text
 * and the message ids collected in ControlServices::Asked. Each round creates its ControlServices
 * and sets KordelNames before the edit exists, so the switch is settled before text arrives and
 * the list of messages starts empty.
 */
#include "grid_events_support.h"

#include "ui/kordelrestredit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The one message id expected, whichever way the refused character came in.
constexpr int kKordelMessage = 22272;

// With the project's switch on, a character the instrument cannot show goes again at once.
TEST(KordelRestrEdit, KeepsOnlyTheInstrumentsCharacters)
{
    struct Case {
        char16_t c;
        bool stays;
    };
    const Case cases[] = {{u'\u00D6', true}, {u'^', true},  {u'%', true},       {u'\u00A7', true},
                          {u'"', true},      {u'#', false}, {u'~', false},      {u'\u00F1', false},
                          {u';', false},     {u'_', false}, {u'\u00DF', false}, {u'\t', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.c));
        ControlServices services;
        services.KordelNames = true;
        CKordelRestrEdit edit;
        edit.setText(QStringLiteral("Name"));
        // The caret sits inside the word, so a kept '^' gives "Na^me", while '#' leaves "Name" as
        // it was.
        edit.setCursorPosition(2);
        edit.insert(QString(QChar(c.c)));
        EXPECT_EQ(edit.text(), c.stays ? QStringLiteral("Na") + QChar(c.c) + QStringLiteral("me") : QStringLiteral("Name"));
        EXPECT_EQ(services.Asked, c.stays ? QList<int>() : QList<int>({kKordelMessage}));
        if (!c.stays) {
            EXPECT_EQ(edit.cursorPosition(), 4); // the caret goes to the end
        }
    }
}

TEST(KordelRestrEdit, PasteIsCleanedInOnePassOnlyWithTheSwitchOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ControlServices services;
        services.KordelNames = on;
        CKordelRestrEdit edit;
        QGuiApplication::clipboard()->setText(QStringLiteral("a_b(c)"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), on ? QStringLiteral("abc") : QStringLiteral("a_b(c)"));
        // The underscore and both brackets go, yet one id is expected, not three.
        EXPECT_EQ(services.Asked, on ? QList<int>({kKordelMessage}) : QList<int>());
        // Typed characters too.
        edit.clear();
        // The refused bracket must not disturb the typing: y still lands behind x.
        QTest::keyClicks(&edit, QStringLiteral("x(y"));
        EXPECT_EQ(edit.text(), on ? QStringLiteral("xy") : QStringLiteral("x(y"));
    }
}

// A composition is refused whatever the switch says, with one message however many steps the
// input method sends; its commit is dropped, and the next plain commit goes in again.
TEST(KordelRestrEdit, RefusesInputMethodComposition)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ControlServices services;
        services.KordelNames = on;
        CKordelRestrEdit edit;
        edit.setText(QStringLiteral("ab"));
        QInputMethodEvent start(QStringLiteral("k"), {});
        QApplication::sendEvent(&edit, &start);
        QInputMethodEvent more(QStringLiteral("ka"), {});
        QApplication::sendEvent(&edit, &more);
        // An event with a commit string and no composition text ends the composition begun above.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u304B"));
        QApplication::sendEvent(&edit, &commit);
        EXPECT_EQ(edit.text(), QStringLiteral("ab"));
        EXPECT_EQ(services.Asked, QList<int>({kKordelMessage}));

        // No composition comes before this commit, so it goes in at the caret, behind "ab".
        QInputMethodEvent plain;
        plain.setCommitString(QStringLiteral("c"));
        QApplication::sendEvent(&edit, &plain);
        EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    }
}

} // namespace
