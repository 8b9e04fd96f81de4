/*
 * Runs the number readers against real Qt widgets (line edits, a spin box, a label and combo
 * boxes) and checks both the parse result and the value left in the output argument. The
 * parameterised tests run once under a point locale and once under a comma locale, so either
 * separator has to be accepted under both. Around each of them the fixture changes and restores
 * two pieces of global state, the default locale and the default units. The last test drives the
 * edit control itself, with a range and a service that records the messages asked for.
 */
#include "ui/numedit.h"

#include "grid_events_support.h"

#include "core/numformat.h"
#include "core/units.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

namespace {

class NumEdit : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override
    {
        // A default-constructed QLocale copies the current default, so it has to be taken before
        // setDefault replaces it.
        m_Saved = QLocale();
        QLocale::setDefault(QLocale(GetParam(), QLocale::AnyTerritory));
        CreateUnitDB().ResetDefaultUnits();
    }
    void TearDown() override
    {
        QLocale::setDefault(m_Saved);
        // The tests select other units in the shared unit table; without this reset the choice
        // would leak into later tests.
        CreateUnitDB().ResetDefaultUnits();
    }
    QLocale m_Saved;
};

INSTANTIATE_TEST_SUITE_P(Locales, NumEdit, ::testing::Values(QLocale::English, QLocale::German),
                         [](const auto& info) {
                             // The suffix becomes part of the test name, so it must be unique per
                             // parameter and alphanumeric.
                             return info.param == QLocale::German ? std::string("Comma") : std::string("Point");
                         });

TEST_P(NumEdit, ReadsTheTextOfAControl)
{
    QLineEdit edit;
    // Starts at a value that no check expects, so an output left unwritten shows up.
    double v = -1;
    edit.setText(QStringLiteral("1 234,5"));
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_VALID);
    EXPECT_EQ(v, 1234.5);
    // What the program shows in the user's locale reads back.
    edit.setText(FormatDouble(0.125, 3, 0, false));
    // 0.125 is exact in binary and in three decimals, so the round trip may be compared with
    // EXPECT_EQ.
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_VALID);
    EXPECT_EQ(v, 0.125);
    edit.setText(QStringLiteral("12abc"));
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_INVALID);
    edit.clear();
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_EMPTY);
    // Empty text is not an error, and it also overwrites the output with 0.
    EXPECT_EQ(v, 0.0);

    CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    edit.setText(QStringLiteral("2,5"));
    EXPECT_EQ(ReadPhysValueWnd(&edit, PHYS_DIFFPRESS, v), PARSE_VALID);
    // With unit index 1 the reader scales by 1000: the typed 2,5 comes back as 2500.
    EXPECT_EQ(v, 2500.0);

    qint32 n = 0;
    edit.setText(QStringLiteral("-17"));
    EXPECT_EQ(ReadLongWnd(&edit, n), PARSE_VALID);
    EXPECT_EQ(n, -17);
    QSpinBox spin;
    spin.setValue(42);
    EXPECT_EQ(ReadLongWnd(&spin, n), PARSE_VALID);
    EXPECT_EQ(n, 42);
    QLabel label(QStringLiteral("3.5"));
    EXPECT_EQ(ReadDoubleWnd(&label, v), PARSE_VALID);
    EXPECT_EQ(v, 3.5);
    // A null control reads like an empty one.
    EXPECT_EQ(ReadDoubleWnd(nullptr, v), PARSE_EMPTY);
}

TEST_P(NumEdit, ComboReadsTheSelectedItemOrTheEditText)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("1,5"), QStringLiteral("2.5"), QStringLiteral("abc")});
    double v = 0;
    combo.setCurrentIndex(1);
    EXPECT_EQ(ReadDoubleCombo(&combo, v), PARSE_VALID);
    EXPECT_EQ(v, 2.5);
    combo.setCurrentIndex(2);
    EXPECT_EQ(ReadDoubleCombo(&combo, v), PARSE_INVALID);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(ReadDoubleCombo(&combo, v), PARSE_EMPTY);

    combo.setEditable(true);
    combo.setCurrentIndex(0);
    EXPECT_EQ(ReadDoubleCombo(&combo, v), PARSE_VALID);
    EXPECT_EQ(v, 1.5);
    // Typed but not committed: the item is no longer what the user sees.
    combo.lineEdit()->setText(QStringLiteral("7,25"));
    EXPECT_EQ(ReadDoubleCombo(&combo, v), PARSE_VALID);
    EXPECT_EQ(v, 7.25);

    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 2); // l/s
    EXPECT_EQ(ReadPhysValueCombo(&combo, PHYS_FLOW, v), PARSE_VALID);
    // 7.25 l/s is 7.25 / 1000 = 0.00725 in the base unit, which has no exact binary form, hence
    // the tolerant comparison.
    EXPECT_DOUBLE_EQ(v, 0.00725);
    EXPECT_EQ(ReadPhysValueCombo(nullptr, PHYS_FLOW, v), PARSE_EMPTY);
}

// Every change of the text is judged; a text that fails shows 21467 once and keeps the value.
TEST(NumEditControl, JudgesEveryChangeOfTheText)
{
    struct Case {
        const char* text;
        double min, max;
        bool passes;
        double value;
    };
    // A range of 0 to 0 means no limit, as 12.5 and -4 pass with it. Otherwise both bounds belong
    // to the range: 10 passes in 1 to 10, 11 does not. An unfinished exponent "1e" reads as 1,
    // while "1e-" fails.
    const Case cases[] = {
        {"", 0, 0, true, 0},       {"12.5", 0, 0, true, 12.5}, {"1e", 0, 0, true, 1},
        {"2e3", 0, 0, true, 2000}, {"1e-", 0, 0, false, 0},    {"-", 0, 0, false, 0},
        {"-4", 0, 0, true, -4},    {"abc", 0, 0, false, 0},    {"5", 1, 10, true, 5},
        {"10", 1, 10, true, 10},   {"11", 1, 10, false, 0},    {"0", 1, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ControlServices services;
        CNumEdit edit;
        edit.SetRange(c.min, c.max);
        // The value that a failing text must leave in place; a passing one replaces it, even the
        // empty text, which gives 0.
        edit.m_dValue = 99;
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.GetValue(), c.passes ? c.value : 99.0);
        // Once for the change and once for GetValue.
        EXPECT_EQ(services.Asked, (c.passes ? QList<int>() : QList<int>({21467, 21467})));
        if (!c.passes) {
            // A rejected text ends up fully selected, so the next typing replaces it.
            EXPECT_EQ(edit.selectedText(), edit.text());
        }
    }
}

} // namespace
