/*
 * Checks two dialogs against a private copy of the unit table: the one that picks a default unit
 * per quantity, and the one that converts a value between two units. A test hands the table and a
 * catalogue over with Prepare, opens or initialises the dialog, plays the user by emitting combo
 * signals, clicking and typing, then reads the widgets, the working copy, the asked messages or
 * the stored settings. Focus is part of the input: both dialogs close with their choices kept when
 * the confirming button has it, so the tests set it on purpose. Stored settings and the text table
 * outlive a test, so the fixture resets them around it.
 */
#include "helpers/shippedsuite.h"
#include "dialogs_support.h"

#include "catalogue/multistring.h"
#include "catalogue/registercatalogue.h"
#include "dialogs/tools/dlgdefunits.h"
#include "dialogs/tools/dlgunitconv.h"
#include "helpers/shippedcopy.h"
#include "ui/extcombobox.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The converter reads its last choices from this section when it opens and writes them when Close
// is pressed.
const QString kConvSection = QStringLiteral("DialogUnitConv");

// The unit of a quantity by its name in a table; -1 when there is none.
int UnitOf(const CUnitDatabase& units, int quantity, const QString& name)
{
    // The first match wins. The index doubles as the row in a unit combo, because the lists keep
    // table order, so callers check it for -1 before they emit it as a row.
    for (int i = 0; i < units.GetUnitCount(quantity); ++i)
        if (units.GetUnit(quantity, i).GetName() == name)
            return i;
    return -1;
}

// The default units and the unit converter over the shipped catalogue (DEFAULT_UNITS and the
// quantities' texts), each on a table of its own so the global one is never touched.
class UnitsTest : public ShippedSuite<DialogsTest> {
protected:
    void SetUp() override
    {
        // The base comes first, and the ASSERTs below depend on it. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so the tests can use s_pDB and m_Defaults without
        // checking them again.
        DialogsTest::SetUp();
        ASSERT_TRUE(s_bCompiled);
        m_Table.CopyFrom(CreateUnitDB());
        // The cast gives null when the entry is of another class, which the ASSERT then catches.
        // The fixture keeps a plain pointer and never deletes it.
        m_Defaults = dynamic_cast<CDB_DefaultUnits*>(s_pDB->Get(QStringLiteral("DEFAULT_UNITS")).MP);
        ASSERT_TRUE(m_Defaults);
        // Choices stored by an earlier test would otherwise decide what the converter opens with,
        // and the test that expects no stored quantity after Escape would fail.
        for (const char* key : {"Physical Type", "Unit1", "Unit2"})
            settings::RemoveProfileValue(kConvSection, QString::fromLatin1(key));
        // The catalogue's own texts (the quantities' names) as the program shows them.
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        // Replaces the texts loaded in SetUp, so that the quantities' names do not stay behind in
        // the table that GetIdsTab() gives to later tests.
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/none.xml"), QStringLiteral("en"));
        DialogsTest::TearDown();
    }
    // Types as the user does: the edit has the focus while its text changes.
    static void Type(QWidget* window, QLineEdit* edit, const QString& text)
    {
        // The order matters: Qt gives an edit the focus only within an active window, and setText
        // reports the change at once, so the focus has to be in place before the text.
        window->activateWindow();
        edit->setFocus();
        edit->setText(text);
    }
    void Show(QDialog& dialog)
    {
        // Waits for the window to be exposed, since focus and layout are not dependable before
        // that. A failed ASSERT here leaves this helper, not the test that called it.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
    }
    // A quantity's unit index different from the catalogue's default.
    int OtherUnit(int quantity) const
    {
        // Steps to the next index and wraps round: default 2 of 3 units gives (2 + 1) % 3 = 0.
        // With a single unit the result is the default itself, so callers first check that there
        // is more than one.
        return (m_Defaults->GetDefaultUnitIndex(quantity) + 1) % m_Table.GetUnitCount(quantity);
    }

    // The converter is given this table's address. As a fixture member it outlives the dialogs,
    // which are locals of the test bodies.
    CUnitDatabase m_Table;
    CDB_DefaultUnits* m_Defaults = nullptr;
};

// ---- Default units --------------------------------------------------------------------------

TEST_F(UnitsTest, CombosListTheUnitsInTableOrderAndTheRadiosTheValveCoefficient)
{
    CDlgDefUnits dialog;
    // Prepare supplies the data and OnInitDialog fills the widgets from it, so this order is
    // fixed. Calling both by hand needs neither a visible window nor an event loop.
    dialog.Prepare(m_Table, s_pDB.get());
    dialog.OnInitDialog();
    for (const auto& row : CDlgDefUnits::Rows()) {
        CExtComboBox* combo = dialog.GetpCombo(row.quantity);
        ASSERT_TRUE(combo) << row.quantity;
        ASSERT_EQ(combo->count(), m_Table.GetUnitCount(row.quantity)) << row.quantity;
        EXPECT_EQ(combo->currentIndex(), m_Table.GetDefaultUnitIndex(row.quantity)) << row.quantity;
        EXPECT_EQ(combo->itemText(combo->count() - 1), m_Table.GetUnit(row.quantity, combo->count() - 1).GetName());
    }
    EXPECT_EQ(dialog.GetpRadioKv()->isChecked(), m_Table.GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Default Units"));
    // A pick sets the working copy by list position; Cv sets the valve coefficient's index 1.
    CExtComboBox* flow = dialog.GetpCombo(PHYS_FLOW);
    const int lh = UnitOf(m_Table, PHYS_FLOW, QStringLiteral("l/h"));
    ASSERT_GE(lh, 0);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is emitted by hand to reach the dialog's handler.
    flow->setCurrentIndex(lh);
    emit flow->activated(lh);
    dialog.GetpRadioCv()->click();
    EXPECT_EQ(dialog.GetWorkingCopy().GetDefaultUnitIndex(PHYS_FLOW), lh);
    EXPECT_EQ(dialog.GetWorkingCopy().GetDefaultUnitIndex(PHYS_VALVCOEFF), 1);
    EXPECT_FALSE(dialog.GetpRadioKv()->isChecked());
    // The caller's table has not moved.
    EXPECT_EQ(m_Table.GetDefaultUnitIndex(PHYS_FLOW), CreateUnitDB().GetDefaultUnitIndex(PHYS_FLOW));
}

TEST_F(UnitsTest, ResetTakesEveryQuantitysCatalogueDefaultAlsoThoseWithoutAList)
{
    // Moves these defaults away from the catalogue's first; otherwise a Reset that did nothing
    // could still pass the comparison below.
    for (int quantity : {PHYS_FLOW, PHYS_TEMP, PHYS_VALVCOEFF, PHYS_NODIM, PHYS_DYNVISC, PHYS_TIME, PHYS_PERCENT})
        if (m_Table.GetUnitCount(quantity) > 1)
            m_Table.SetDefaultUnitIndex(quantity, OtherUnit(quantity));
    CDlgDefUnits dialog;
    dialog.Prepare(m_Table, s_pDB.get());
    dialog.OnInitDialog();
    dialog.GetpButtonReset()->click();
    for (int quantity = 0; quantity < PHYS_COUNT; ++quantity)
        EXPECT_EQ(dialog.GetWorkingCopy().GetDefaultUnitIndex(quantity), m_Defaults->GetDefaultUnitIndex(quantity))
            << GetPhysTypeName(quantity).toStdString();
    EXPECT_EQ(dialog.GetpCombo(PHYS_FLOW)->currentIndex(), m_Defaults->GetDefaultUnitIndex(PHYS_FLOW));
    EXPECT_EQ(dialog.GetpRadioKv()->isChecked(), m_Defaults->GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0);

    // Without DEFAULT_UNITS Reset changes nothing.
    CDlgDefUnits bare;
    // m_Table still holds the shifted indices, so a Reset that took its values from elsewhere
    // would show up as a difference.
    bare.Prepare(m_Table, &m_Catalogue);
    bare.OnInitDialog();
    bare.GetpButtonReset()->click();
    EXPECT_EQ(bare.GetWorkingCopy().GetDefaultUnitIndex(PHYS_FLOW), m_Table.GetDefaultUnitIndex(PHYS_FLOW));
}

TEST_F(UnitsTest, OnlyOkWithTheFocusHandsTheChoicesBack)
{
    const int before = m_Table.GetDefaultUnitIndex(PHYS_FLOW);
    // Differs from the current index as long as flow has at least two units. Display takes just
    // the table, so the catalogue is set globally before the dialogs open.
    const int other = (before + 1) % m_Table.GetUnitCount(PHYS_FLOW);
    // Reset and a pick, then Cancel: the table is untouched.
    SetpKELDB(s_pDB.get());
    {
        CDlgDefUnits dialog;
        // Display blocks until the dialog closes, so the user's steps are queued beforehand and
        // run once its event loop turns. They must end by closing the dialog, or Display would not
        // return.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.GetpButtonReset()->click();
            emit dialog.GetpCombo(PHYS_FLOW)->activated(other);
            dialog.GetpButtonCancel()->click();
        });
        EXPECT_EQ(dialog.Display(&m_Table), IDCANCEL);
        EXPECT_EQ(m_Table.GetDefaultUnitIndex(PHYS_FLOW), before);
    }
    // Return in a combo (accept without the OK button's focus) keeps the dialog open; OK with
    // the focus hands the pick back.
    {
        CDlgDefUnits dialog;
        bool stillOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            dialog.GetpCombo(PHYS_FLOW)->setFocus();
            emit dialog.GetpCombo(PHYS_FLOW)->activated(other);
            dialog.accept();
            // Has to be read here, between the refused accept and the OK click, because the dialog
            // is closed by the time Display returns.
            stillOpen = dialog.isVisible();
            // click() does not move the focus by itself, and without the focus on OK the dialog
            // would stay open as it did for accept.
            dialog.GetpButtonOK()->setFocus();
            dialog.GetpButtonOK()->click();
        });
        EXPECT_EQ(dialog.Display(&m_Table), IDOK);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(m_Table.GetDefaultUnitIndex(PHYS_FLOW), other);
    }
    // The checks above are EXPECTs, so a failed one still gets here and the fixture's catalogue is
    // set again. An ASSERT would leave the test before this line.
    SetCatalogueDatabase(&m_Catalogue);
}

TEST_F(UnitsTest, DefaultUnitsRenderTheirListsAndTheValveCoefficientBox)
{
    CDlgDefUnits dialog;
    dialog.Prepare(m_Table, s_pDB.get());
    Show(dialog);
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is for looking at; the result of saving is not checked, so an unwritable path
    // does not fail the test.
    image.save(QStringLiteral("/tmp/dlgdefunits.png"));
    const QRect box = dialog.GetpRadioCv()->parentWidget()->geometry();
    EXPECT_GT(box.width(), 0);
    EXPECT_TRUE(dialog.rect().contains(box));
    // The lists stand in two columns: the left one's first combo left of the right one's.
    EXPECT_LT(dialog.GetpCombo(PHYS_DIFFPRESS)->geometry().right(), dialog.GetpCombo(PHYS_LENGTH)->geometry().left());
}

// Every list shows each of its unit names whole ("mm2/s", "kJ/kg.K", "W/m2.K"), not cut by a
// narrow box.
TEST_F(UnitsTest, DefaultUnitsListsShowEveryUnitNameWhole)
{
    CDlgDefUnits dialog;
    dialog.Prepare(m_Table, s_pDB.get());
    // Shown first because the widths compared below are settled by the layout.
    Show(dialog);
    for (const auto& row : CDlgDefUnits::Rows()) {
        CExtComboBox* combo = dialog.GetpCombo(row.quantity);
        ASSERT_NE(combo, nullptr) << row.quantity;
        EXPECT_GE(combo->width(), combo->sizeHint().width())
            << GetPhysTypeName(row.quantity).toStdString() << ": " << combo->width() << " < "
            << combo->sizeHint().width();
    }
}

// ---- Unit converter -------------------------------------------------------------------------

TEST_F(UnitsTest, ConvertsEitherWayWithFourDigitsAndRefusesBelowAbsoluteZero)
{
    struct Case {
        int quantity;
        const char* left;
        const char* right;
        bool typeLeft;
        const char* typed;
        const char* expected; // the other side; empty: refused
        int message;          // 0: none
    };
    // Worked values: -273.15 * 1.8 + 32 = -459.67, shown with four digits as -459.7, and -273.16
    // is already below absolute zero. Going back from 11.56 Cv gives 9.999 and not 10, because
    // 11.56 is itself rounded and the factor lies slightly above 1.156.
    const Case cases[] = {
        {PHYS_TEMP, "\u00B0C", "\u00B0F", true, "0", "32", 0},
        {PHYS_TEMP, "\u00B0C", "\u00B0F", false, "212", "100", 0},
        {PHYS_TEMP, "\u00B0C", "\u00B0F", true, "-273.15", "-459.7", 0},
        {PHYS_TEMP, "\u00B0C", "\u00B0F", true, "-273.16", "", 21469},
        {PHYS_VALVCOEFF, "Kv", "Cv", true, "10", "11.56", 0},
        {PHYS_VALVCOEFF, "Kv", "Cv", false, "11.56", "9.999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CDlgUnitConv dialog;
        dialog.Prepare(&m_Table, s_pDB.get());
        Show(dialog);
        // The list leaves out quantity 0, so a quantity stands at row quantity - 1. It is picked
        // before the units, because a change of quantity puts both units back on the default.
        dialog.GetpComboType()->setCurrentIndex(c.quantity - 1);
        emit dialog.GetpComboType()->activated(c.quantity - 1);
        const int left = UnitOf(m_Table, c.quantity, QString::fromUtf8(c.left));
        const int right = UnitOf(m_Table, c.quantity, QString::fromUtf8(c.right));
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        emit dialog.GetpComboLeft()->activated(left);
        emit dialog.GetpComboRight()->activated(right);
        // Drops whatever was asked during set-up, so the comparison below sees just the messages
        // caused by the typing.
        m_Services.Asked.clear();
        QLineEdit* typed = c.typeLeft ? dialog.GetpEditLeft() : dialog.GetpEditRight();
        QLineEdit* other = c.typeLeft ? dialog.GetpEditRight() : dialog.GetpEditLeft();
        Type(&dialog, typed, QString::fromLatin1(c.typed));
        EXPECT_EQ(other->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(m_Services.Asked, c.message ? std::vector<int>{c.message} : std::vector<int>{});
        // A refused value is emptied on the typed side too, so both edits end up blank.
        EXPECT_EQ(typed->text().isEmpty(), c.message != 0);
        // The valve coefficient shows no unit labels.
        EXPECT_EQ(dialog.GetpLabelLeftUnit()->text().isEmpty(), c.quantity == PHYS_VALVCOEFF);
    }
}

TEST_F(UnitsTest, PartialInputWaitsAndAnInvalidTextIsEmptiedWithItsMessage)
{
    struct Case {
        int quantity;
        const char* typed;
        int message; // 0: partial, left alone
    };
    // The same text can be judged differently: "-" may begin a temperature but not a pressure,
    // which cannot be negative here. "1e" and "2e-" are unfinished exponents and "," may begin a
    // decimal fraction, so they wait. The message number for "x" depends on the quantity.
    const Case cases[] = {
        {PHYS_TEMP, "-", 0},       {PHYS_PRESSURE, "-", 21468}, {PHYS_TEMP, "1e", 0},
        {PHYS_PRESSURE, "2e-", 0}, {PHYS_PRESSURE, ",", 0},     {PHYS_TEMP, "x", 21467},
        {PHYS_PRESSURE, "x", 21468},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CDlgUnitConv dialog;
        dialog.Prepare(&m_Table, s_pDB.get());
        Show(dialog);
        emit dialog.GetpComboType()->activated(c.quantity - 1);
        // Puts a known value on the other side first; with an empty edit there, being emptied
        // could not be told from being left alone.
        Type(&dialog, dialog.GetpEditRight(), QStringLiteral("5"));
        const QString before = dialog.GetpEditLeft()->text();
        m_Services.Asked.clear();
        Type(&dialog, dialog.GetpEditLeft(), QString::fromLatin1(c.typed));
        EXPECT_EQ(m_Services.Asked, c.message ? std::vector<int>{c.message} : std::vector<int>{});
        EXPECT_EQ(dialog.GetpEditLeft()->text(), c.message ? QString() : QString::fromLatin1(c.typed));
        // The emptied text empties the other side as well; partial input leaves it.
        EXPECT_EQ(dialog.GetpEditRight()->text(), c.message ? QString() : QStringLiteral("5"));
    }
}

TEST_F(UnitsTest, AQuantityChangeEmptiesBothValuesAndPutsBothUnitsOnTheUsersUnit)
{
    // The stored choices are shown as they are at opening.
    settings::WriteProfileInt(kConvSection, QStringLiteral("Physical Type"), PHYS_TEMP);
    // Two different indices show that the sides are restored separately. They are written before
    // the dialog opens, as that is when it reads them.
    settings::WriteProfileInt(kConvSection, QStringLiteral("Unit1"), 1);
    settings::WriteProfileInt(kConvSection, QStringLiteral("Unit2"), 2);
    CDlgUnitConv dialog;
    dialog.Prepare(&m_Table, s_pDB.get());
    Show(dialog);
    EXPECT_EQ(dialog.GetpComboType()->currentText(), QStringLiteral("Temperature"));
    EXPECT_EQ(dialog.GetpComboType()->count(), CDlgUnitConv::kQuantityCount);
    EXPECT_EQ(dialog.GetpComboLeft()->currentIndex(), 1);
    EXPECT_EQ(dialog.GetpComboRight()->currentIndex(), 2);
    EXPECT_EQ(dialog.GetpLabelLeftUnit()->text(), m_Table.GetUnit(PHYS_TEMP, 1).GetName());
    Type(&dialog, dialog.GetpEditLeft(), QStringLiteral("20"));
    // Both sides must hold a value before the quantity changes, or the emptiness checked below
    // would prove nothing.
    ASSERT_FALSE(dialog.GetpEditRight()->text().isEmpty());
    emit dialog.GetpComboType()->activated(PHYS_FLOW - 1);
    EXPECT_TRUE(dialog.GetpEditLeft()->text().isEmpty());
    EXPECT_TRUE(dialog.GetpEditRight()->text().isEmpty());
    EXPECT_EQ(dialog.GetpComboLeft()->currentIndex(), m_Table.GetDefaultUnitIndex(PHYS_FLOW));
    EXPECT_EQ(dialog.GetpComboRight()->currentIndex(), m_Table.GetDefaultUnitIndex(PHYS_FLOW));
    EXPECT_EQ(dialog.GetpComboLeft()->count(), m_Table.GetUnitCount(PHYS_FLOW));
}

TEST_F(UnitsTest, OnlyCloseWithTheFocusStoresTheChoices)
{
    CDlgUnitConv dialog;
    dialog.Prepare(&m_Table, s_pDB.get());
    Show(dialog);
    emit dialog.GetpComboType()->activated(PHYS_TEMP - 1);
    // The quantity change has just set both units to the default, so after this pick the left side
    // stands on the default and the right on 1, which are the values expected in the settings at
    // the end.
    emit dialog.GetpComboRight()->activated(1);
    // Return in an edit, then Escape: nothing stored.
    dialog.GetpEditLeft()->setFocus();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(settings::HasProfileValue(kConvSection, QStringLiteral("Physical Type")));
    // The same dialog is shown again without picking anything, so the stored values below also
    // show that its choices survived the reject.
    Show(dialog);
    dialog.GetpButtonClose()->setFocus();
    dialog.GetpButtonClose()->click();
    EXPECT_EQ(settings::GetProfileInt(kConvSection, QStringLiteral("Physical Type"), 0), PHYS_TEMP);
    // The fallback -1 is no valid index, so a key that was not written cannot pass for a stored
    // unit.
    EXPECT_EQ(settings::GetProfileInt(kConvSection, QStringLiteral("Unit1"), -1), m_Table.GetDefaultUnitIndex(PHYS_TEMP));
    EXPECT_EQ(settings::GetProfileInt(kConvSection, QStringLiteral("Unit2"), -1), 1);
}

TEST_F(UnitsTest, LeavingAValueShowsItWithFourDigitsAndAMissingTextShowsTheQuantitysName)
{
    CDlgUnitConv dialog;
    // A catalogue without the quantities' texts: their names stand in.
    dialog.Prepare(&m_Table, &m_Catalogue);
    Show(dialog);
    EXPECT_EQ(dialog.GetpComboType()->itemText(0), QStringLiteral("PHYS_PRESSURE"));
    Type(&dialog, dialog.GetpEditLeft(), QStringLiteral("1.234567"));
    // Taking the focus away is what makes the dialog rewrite the value, 1.234567 becoming 1.235.
    // The events are then processed so that the rewriting is finished before the text is read.
    dialog.GetpEditRight()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetpEditLeft()->text(), QStringLiteral("1.235"));
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(QStringLiteral("/tmp/dlgunitconv.png"));
}

} // namespace
