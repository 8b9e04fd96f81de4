/*
 * Tests a numeric edit in two layers: first the character filter of CNumString, called directly
 * from a table, then a real CExtEdit driven by key, mouse, clipboard and context menu events. The
 * fixture puts each edit into a parent that records notifications, so a test can compare the text,
 * the caret, m_dValue and what reached the parent. m_dValue is held in SI units while the text is
 * in the current default unit. That default lives in the shared unit database, so the fixture
 * resets it around each test.
 */
#include "grid_events_support.h"

#include "core/units.h"
#include "ui/ctrlmessages.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <cfloat>

namespace {

constexpr int kFlowLitresPerHour = 4; // unit index of "l/h"

// One row of the filter table: c is inserted into before at index at. A refused character gives
// shown equal to before and caret equal to at; an accepted one leaves the caret at at + 1.
struct TypedCase {
    const char* name;
    int kind;
    int signRule;
    double min, max;
    const char* before;
    int at; // where the character is typed
    char16_t c;
    const char* shown;
    int caret;
};

// The character rule alone: the text before, one character typed at a place, what is shown.
TEST(NumStringFilter, JudgesEachTypedCharacter)
{
    CreateUnitDB().ResetDefaultUnits();
    // DBL_MAX on either side stands for no limit; the loop below compares with exactly this value.
    const double kNone = DBL_MAX;
    // The limits are judged with further typing in mind. With 0 to 20, "25" is refused at once,
    // since more digits only lead further away. With a minimum of 10, "1" passes because it can
    // still become "15". In the range -20 to -10, "-5" passes although it lies above the maximum,
    // while "-50" is past the minimum and is refused.
    const TypedCase cases[] = {
        {"digit within the limits", 2, 0, 0, 20, "1", 1, u'8', "18", 2},
        {"digit above the maximum", 2, 0, 0, 20, "2", 1, u'5', "2", 1},
        {"the Part's 50 then 500", 2, 0, 0, 100, "50", 2, u'0', "50", 2},
        {"minus after a digit, no negatives", 2, 1, -kNone, kNone, "3", 1, u'-', "3", 1},
        {"minus first, no negatives", 2, 1, -kNone, kNone, "", 0, u'-', "", 0},
        {"minus of the exponent", 2, 1, -kNone, kNone, "2e", 2, u'-', "2e-", 3},
        {"upper-case exponent is lowered", 2, 0, -kNone, kNone, "7", 1, u'E', "7e", 2},
        {"second point", 2, 0, -kNone, kNone, "1.5", 3, u'.', "1.5", 3},
        {"comma after a point", 2, 0, -kNone, kNone, "1.5", 1, u',', "1.5", 1},
        {"point after the exponent", 2, 0, -kNone, kNone, "2e", 2, u'.', "2e", 2},
        {"exponent before the point", 2, 0, -kNone, kNone, "1.5", 1, u'e', "1.5", 1},
        {"second exponent", 2, 0, -kNone, kNone, "1e5", 3, u'e', "1e5", 3},
        {"a letter", 2, 0, -kNone, kNone, "12", 2, u'x', "12", 2},
        {"a lone exponent", 2, 0, -kNone, kNone, "", 0, u'e', "", 0},
        {"plus in the middle", 2, 0, -kNone, kNone, "12", 1, u'+', "12", 1},
        {"below a positive minimum while typing", 2, 0, 10, kNone, "", 0, u'1', "1", 1},
        {"on to 15 above the minimum", 2, 0, 10, kNone, "1", 1, u'5', "15", 2},
        {"zero below the minimum", 2, 0, 10, kNone, "", 0, u'0', "0", 1},
        {"negative within a negative range", 2, 0, -20, -10, "-", 1, u'5', "-5", 2},
        {"negative below the minimum", 2, 0, -20, -10, "-5", 2, u'0', "-5", 2},
        {"integer digit", 1, 0, -kNone, kNone, "1", 1, u'5', "15", 2},
        {"integer digit after 0", 1, 0, -kNone, kNone, "0", 1, u'5', "0", 1},
        {"integer minus", 1, 0, -kNone, kNone, "", 0, u'-', "", 0},
        {"integer letter", 1, 0, -kNone, kNone, "3", 1, u'a', "3", 1},
        {"free text keeps case and blanks", 0, 0, -kNone, kNone, "Ab", 2, u' ', "Ab ", 3},
    };
    for (const TypedCase& t : cases) {
        SCOPED_TRACE(t.name);
        CNumString s;
        s.m_iKind = t.kind;
        s.m_iSignRule = t.signRule;
        s.m_dMin = t.min;
        s.m_dMax = t.max;
        // The integer kind has its own int limits. DBL_MAX does not fit into an int and converting
        // it is undefined, so an open side keeps the limit the object was built with.
        if (t.kind == CNumString::KIND_INTEGER) {
            s.m_iMin = t.min == -kNone ? s.m_iMin : int(t.min);
            s.m_iMax = t.max == kNone ? s.m_iMax : int(t.max);
        }
        const QString before = QString::fromUtf8(t.before);
        // The filter gets the text on both sides of the keystroke, so it can hand back the old one
        // on a refusal. insert() changes its string in place, hence the copy of before.
        const QString after = QString(before).insert(t.at, QChar(t.c));
        // The caret starts where a plain insertion would leave it; the filter has to move it back
        // when it refuses the character.
        int caret = t.at + 1;
        EXPECT_EQ(s.FilterChar(QChar(t.c), before, after, &caret), QString::fromUtf8(t.shown));
        EXPECT_EQ(caret, t.caret);
    }
    // The caret pointer may be null. A refusal gives back the earlier text unchanged, even when
    // that text is no number itself.
    CNumString s;
    EXPECT_EQ(s.FilterChar(u'1', QStringLiteral("a"), QStringLiteral("a1"), nullptr), QStringLiteral("a"));
}

class ExtEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateUnitDB().ResetDefaultUnits();
        // The clipboard outlives a test, so text left by an earlier one could otherwise be pasted
        // here.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { CreateUnitDB().ResetDefaultUnits(); }

    // A real edit of the given limits in a parent that records its notifications.
    CExtEdit* MakeEdit(double min = -DBL_MAX, double max = DBL_MAX)
    {
        // The parent owns the edit, so tests need not delete it.
        auto* edit = new CExtEdit(&m_Parent);
        SetDlgCtrlID(edit, 1042);
        edit->m_dMin = min;
        edit->m_dMax = max;
        edit->resize(120, 24);
        return edit;
    }
    // Sends one key click per character, so each passes the filter singly, as in real typing. Only
    // Latin-1 characters can be sent this way.
    static void Type(CExtEdit* edit, const QString& keys)
    {
        for (QChar c : keys)
            QTest::keyClick(edit, c.toLatin1());
    }

    // Members are destroyed in reverse order, so the parent and its edits go before the services.
    ControlServices m_Services;
    NotifyParent m_Parent;
};

TEST_F(ExtEdit, KeystrokesKeepTheCaretAndTheValue)
{
    CExtEdit* edit = MakeEdit(0, 20);
    edit->SetText(QStringLiteral("2"));
    edit->setCursorPosition(1);
    QTest::keyClick(edit, '5');
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    // 20 equals the maximum and is accepted, so the limit is inclusive. The value follows the
    // keystroke without Enter.
    QTest::keyClick(edit, '0');
    EXPECT_EQ(edit->text(), QStringLiteral("20"));
    EXPECT_EQ(edit->m_dValue, 20.0);
    // Letters never reach a numeric edit; the exponent's E does.
    QTest::keyClick(edit, 'a');
    EXPECT_EQ(edit->text(), QStringLiteral("20"));
}

TEST_F(ExtEdit, TypingInsideTheNumberKeepsTheUnit)
{
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kFlowLitresPerHour);
    CExtEdit* edit = MakeEdit();
    edit->m_iPhysType = PHYS_FLOW;
    edit->m_bShowUnitInText = true;
    // The value is SI, so 100 l/h must be converted before RefreshText turns it back into text in
    // the default unit.
    edit->m_dValue = ConvertUserToSI(PHYS_FLOW, 100);
    edit->RefreshText();
    ASSERT_EQ(edit->text(), QStringLiteral("100 l/h"));
    edit->setCursorPosition(1);
    QTest::keyClick(edit, '5');
    // The 5 goes in after the 1, and the unit behind the number neither blocks the digit nor gets
    // lost.
    EXPECT_EQ(edit->text(), QStringLiteral("1500 l/h"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_DOUBLE_EQ(edit->m_dValue, ConvertUserToSI(PHYS_FLOW, 1500));
    // A blank inside the number cuts it there; the unit follows the shortened number.
    QTest::keyClick(edit, ' ');
    // The caret stood at 2, so the blank splits 1500 into 15 and 00, and only the part before it
    // is kept.
    EXPECT_EQ(edit->text(), QStringLiteral("15 l/h"));
}

TEST_F(ExtEdit, EnterStoresAndNotifiesUpAndDownDoNot)
{
    CExtEdit* edit = MakeEdit();
    edit->setText(QStringLiteral("7.5"));
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    // setText alone does not store a value, so m_dValue is still 0 until Enter reads the text.
    EXPECT_EQ(edit->m_dValue, 0.0);
    EXPECT_TRUE(m_Parent.Headers.isEmpty());

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->m_dValue, 7.5);
    ASSERT_EQ(m_Parent.Headers.size(), 1);
    EXPECT_EQ(m_Parent.Headers[0].code, NM_ENTERKEY);
    EXPECT_EQ(m_Parent.Headers[0].idFrom, 1042u);
    EXPECT_EQ(WindowFromId(m_Parent.Headers[0].hwndFrom), edit);

    // In handler mode the keys go to the handler, after the value was read.
    struct Handler : CExtEdit::INotificationHandler {
        QList<int> Keys;
        double Value = 0;
        void OnSpecialKey(CExtEdit* e, int key) override
        {
            Keys.append(key);
            // Taken during the call, which shows that the edit had stored the value before it
            // called the handler.
            Value = e->m_dValue;
        }
    } handler;
    edit->m_bHandlerMode = true;
    edit->m_pNotificationHandler = &handler;
    edit->setText(QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(handler.Keys, (QList<int>{Qt::Key_Down, Qt::Key_Return}));
    EXPECT_EQ(handler.Value, 3.0);
    // Still the one notification from the Enter above: in handler mode the parent is not told.
    EXPECT_EQ(m_Parent.Headers.size(), 1);
}

TEST_F(ExtEdit, ShortcutsWorkAndPastedTextIsFilteredAsTyped)
{
    for (int kind : {CNumString::KIND_TEXT, CNumString::KIND_INTEGER, CNumString::KIND_REAL}) {
        SCOPED_TRACE(kind);
        CExtEdit* edit = MakeEdit();
        edit->m_iKind = kind;
        edit->setText(QStringLiteral("123"));
        // Letters are refused in the numeric kinds, yet Ctrl with a letter must still work as a
        // shortcut in all three.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("123"));

        QGuiApplication::clipboard()->setText(QStringLiteral("4a5.6.7"));
        edit->clear();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The real kind drops the a and the second point: 4, 5, point, 6, 7 gives 45.67. The
        // integer kind drops both points as well and gives 4567.
        const char* expected = kind == CNumString::KIND_TEXT ? "4a5.6.7" : kind == CNumString::KIND_INTEGER ? "4567" : "45.67";
        EXPECT_EQ(edit->text(), QString::fromLatin1(expected));
        if (kind == CNumString::KIND_REAL) {
            EXPECT_EQ(edit->m_dValue, 45.67);
        }
        delete edit;
    }
}

TEST_F(ExtEdit, ValueOutsideTheLimitsShowsTheFrameAndKeepsTheValue)
{
    CExtEdit* edit = MakeEdit(10, DBL_MAX);
    edit->m_dValue = 12;
    edit->RefreshText();
    edit->selectAll();
    // The 1 is below the minimum of 10 but has to be let through, or 15 could not be typed.
    Type(edit, QStringLiteral("15"));
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    EXPECT_EQ(edit->m_dValue, 15.0);

    edit->selectAll();
    QTest::keyClick(edit, '5');
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->IsWarningFrameShown());
    // 5 stays visible in the edit, but the last value within the limits is kept.
    EXPECT_EQ(edit->m_dValue, 15.0);
    // The next typed character erases the frame; so does a new project.
    QTest::keyClick(edit, '0');
    EXPECT_FALSE(edit->IsWarningFrameShown());
    // The 0 lands behind the 5 and makes 50, which is within the limits and stored at once.
    EXPECT_EQ(edit->m_dValue, 50.0);
    edit->setText(QStringLiteral("2e-"));
    edit->UpdateValueFromText(); // unreadable: never stored
    EXPECT_TRUE(edit->IsWarningFrameShown());
    EXPECT_EQ(edit->m_dValue, 50.0);
    SendMessageToDescendants(&m_Parent, WM_USER_NEWDOCUMENT);
    EXPECT_FALSE(edit->IsWarningFrameShown());
    // An emptied edit reads 0, which this minimum refuses too.
    edit->clear();
    edit->UpdateValueFromText();
    EXPECT_TRUE(edit->IsWarningFrameShown());
    EXPECT_EQ(edit->m_dValue, 50.0);
}

TEST_F(ExtEdit, UnitChangeReformatsUnlessEmptyOrUnknown)
{
    // The edit must recognise this word as a text that is not a number, so it is registered under
    // its id first.
    m_Services.SetLocalizedString(21497, QStringLiteral("Unknown"));
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kFlowLitresPerHour);
    CExtEdit* edit = MakeEdit();
    edit->m_iPhysType = PHYS_FLOW;
    edit->m_dValue = ConvertUserToSI(PHYS_FLOW, 360);
    edit->RefreshText();
    ASSERT_EQ(edit->text(), QStringLiteral("360"));
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 2); // l/s
    SendMessageToDescendants(&m_Parent, WM_USER_UNITCHANGE);
    // 360 litres in 3600 seconds are 0.1 l/s; the SI value is the same, only its text changes.
    EXPECT_EQ(edit->text(), QStringLiteral("0.1"));

    edit->setText(QStringLiteral("Unknown"));
    SendMessageToDescendants(&m_Parent, WM_USER_UNITCHANGE);
    EXPECT_EQ(edit->text(), QStringLiteral("Unknown"));
    edit->clear();
    SendMessageToDescendants(&m_Parent, WM_USER_UNITCHANGE);
    EXPECT_EQ(edit->text(), QString());
    edit->setText(QStringLiteral("9"));
    edit->m_bFollowUnitChanges = false;
    SendMessageToDescendants(&m_Parent, WM_USER_UNITCHANGE);
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
}

TEST_F(ExtEdit, IgnoredClicksLeaveTheCaret)
{
    CExtEdit* edit = MakeEdit();
    edit->setText(QStringLiteral("123456"));
    edit->setCursorPosition(0);
    edit->m_bIgnoreClicks = true;
    // x = 100 lies to the right of the six digits, so a click that is not ignored puts the caret
    // at 6, as the last check shows.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(100, 12));
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->hasSelectedText());
    edit->m_bIgnoreClicks = false;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(edit->cursorPosition(), 6);
}

TEST_F(ExtEdit, PlainRightClickOpensNoMenu)
{
    CExtEdit* edit = MakeEdit();
    QContextMenuEvent plain(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &plain);
    EXPECT_EQ(edit->findChild<QMenu*>(), nullptr);
    QContextMenuEvent shifted(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)),
                              Qt::ShiftModifier);
    // sendEvent returns while the menu is still open, so the menu must not block; it is then found
    // as a child of the edit.
    QApplication::sendEvent(edit, &shifted);
    QMenu* menu = edit->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    menu->close();
}

// What a person sees: the warning frame in its colour and gone again, the band below a text line
// at the top in the face colour.
TEST_F(ExtEdit, RendersTheWarningFrameAndTheBands)
{
    CExtEdit* edit = MakeEdit();
    // Taller than one text line, so that top alignment leaves room for a band below it.
    edit->resize(120, 60);
    const auto render = [edit] {
        QImage image(edit->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        edit->render(&image);
        return image;
    };
    const QImage plain = render();
    edit->SetDrawBorder(true, QColor(255, 0, 0));
    EXPECT_EQ(render().pixelColor(0, 30), QColor(255, 0, 0));
    edit->ResetDrawBorder();
    // The usual edge colour depends on the style, so the pixel is compared with the first
    // rendering and not with a fixed colour.
    EXPECT_EQ(render().pixelColor(0, 30), plain.pixelColor(0, 30));

    edit->SetTextAlignment(CExtEdit::ALIGN_TOP);
    ASSERT_FALSE(edit->LowerBand().isEmpty());
    EXPECT_TRUE(edit->UpperBand().isEmpty());
    // y = 55 is near the bottom of the 60 pixels, inside the band; y = 5 is in the text line,
    // which keeps the edit's own background.
    EXPECT_EQ(render().pixelColor(60, 55), edit->palette().color(QPalette::Button));
    EXPECT_EQ(render().pixelColor(60, 5), edit->GetDCBackColor());
    edit->SetTextAlignment(CExtEdit::ALIGN_NORMAL);
    EXPECT_TRUE(edit->LowerBand().isEmpty());
}

} // namespace
