#include "ui/numedit.h"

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
        m_Saved = QLocale();
        QLocale::setDefault(QLocale(GetParam(), QLocale::AnyTerritory));
        CreateUnitDB().ResetDefaultUnits();
    }
    void TearDown() override
    {
        QLocale::setDefault(m_Saved);
        CreateUnitDB().ResetDefaultUnits();
    }
    QLocale m_Saved;
};

INSTANTIATE_TEST_SUITE_P(Locales, NumEdit, ::testing::Values(QLocale::English, QLocale::German),
                         [](const auto& info) {
                             return info.param == QLocale::German ? std::string("Comma") : std::string("Point");
                         });

TEST_P(NumEdit, ReadsTheTextOfAControl)
{
    QLineEdit edit;
    double v = -1;
    edit.setText(QStringLiteral("1 234,5"));
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_VALID);
    EXPECT_EQ(v, 1234.5);
    // What the program shows in the user's locale reads back.
    edit.setText(FormatDouble(0.125, 3, 0, false));
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_VALID);
    EXPECT_EQ(v, 0.125);
    edit.setText(QStringLiteral("12abc"));
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_INVALID);
    edit.clear();
    EXPECT_EQ(ReadDoubleWnd(&edit, v), PARSE_EMPTY);
    EXPECT_EQ(v, 0.0);

    CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    edit.setText(QStringLiteral("2,5"));
    EXPECT_EQ(ReadPhysValueWnd(&edit, PHYS_DIFFPRESS, v), PARSE_VALID);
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
    EXPECT_DOUBLE_EQ(v, 0.00725);
    EXPECT_EQ(ReadPhysValueCombo(nullptr, PHYS_FLOW, v), PARSE_EMPTY);
}

} // namespace
