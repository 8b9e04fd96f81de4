/*
 * Drives the heating volume dialog through clicks, typed cells and buttons, and checks what cells,
 * frames and total labels show against what the lists hold. Open() shows a dialog that works
 * directly on the fixture's generator, consumer and pipe lists, so an edit is in the list before
 * OK is pressed, and Cancel has to put the lists back as they were at opening. Cells are addressed
 * by column, then row, with the first item in row 3. Answers to message boxes are queued in
 * m_Answers before the click that asks, and AskedIds() gives the questions asked so far.
 */
#include "pressure_ui/pressure_ui_support.h"

#include "core/numformat.h"

#include <QTimer>

namespace {

constexpr int kGen = CDlgIndSelPMSysVolBase::eGenerators;
constexpr int kCons = CDlgIndSelPMSysVolBase::eConsumers;

} // namespace

TEST_F(SysVolHeatingTest, EmptyListsOpenWithHeaderRowsTheNewRowZeroTotalsAndOKEnabled)
{
    auto dlg = Open();
    for (int grid : {kGen, kCons}) {
        CSSheet* sheet = dlg->GetSheet(grid);
        EXPECT_EQ(SSGetMaxRows(sheet), 3) << grid;
        // Columns 1 to 5 are the same in both grids: button, type, power, content and the content
        // box. Consumers add supply, return and the box for typed temperatures in 6 to 8; the last
        // column of each grid is the filler.
        EXPECT_EQ(SSGetMaxCols(sheet), grid == kGen ? 6 : 9);
        EXPECT_EQ(Cell(sheet, 3, 1), QStringLiteral("Heat capacity"));
        EXPECT_EQ(Cell(sheet, 3, 2), CreateUnitDB().GetDefaultUnitName(PHYS_POWER));
        EXPECT_EQ(Back(sheet, 3, 1), CDlgIndSelPMSysVolBase::kHeaderBack);
        EXPECT_TRUE(sheet->IsPictureCell(5, 2)); // the pencil over the content box
        EXPECT_TRUE(sheet->IsPictureCell(1, 3)); // the plus
        EXPECT_TRUE(dlg->IsGridValid(grid));
    }
    EXPECT_EQ(Cell(dlg->GetSheet(kCons), 6, 1), QStringLiteral("Supply Temp."));
    for (int id : {1395, 1396, 1402, 1403, 1404})
        EXPECT_TRUE(dlg->GetLabel(id)->text().startsWith(u'0')) << id << dlg->GetLabel(id)->text().toStdString();
    EXPECT_TRUE(dlg->GetLabel(1404)->font().bold());
    EXPECT_TRUE(dlg->GetButtonOK()->isEnabled());
    EXPECT_FALSE(dlg->GetCheckProtection()->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("System volume - Heating"));
}

TEST_F(SysVolHeatingTest, ThePlusAddsARowOfTheFirstTypeWithPowerZeroFramedAndNoSecondUntilItIsValid)
{
    auto dlg = Open();
    // Each pass leaves its grid with one valid row. So in the second pass OK depends on the
    // consumers alone, and after the loop it is enabled.
    for (int grid : {kGen, kCons}) {
        SCOPED_TRACE(grid);
        CSSheet* sheet = dlg->GetSheet(grid);
        ClickCell(sheet, 1, 3);
        ASSERT_EQ(dlg->GetRowCount(grid), 1);
        EXPECT_EQ(Cell(sheet, 2, 3), Items(sheet, 2, 3).value(0));
        EXPECT_EQ(Items(sheet, 2, 3).value(0), grid == kGen ? QStringLiteral("Steel boiler") : QStringLiteral("Cast-iron radiators"));
        EXPECT_EQ(Cell(sheet, 3, 3), QStringLiteral("0"));
        EXPECT_TRUE(Framed(sheet, 3, 3));
        EXPECT_FALSE(Framed(sheet, 4, 3)); // computed: wrong, but not framed
        EXPECT_EQ(Back(sheet, 4, 3), CDlgIndSelPMSysVolBase::kComputedBack);
        EXPECT_EQ(Back(sheet, 2, 4), CDlgIndSelPMSysVolBase::kInvalidNewRow);
        EXPECT_FALSE(dlg->GetButtonOK()->isEnabled());
        EXPECT_TRUE(dlg->IsModified());
        // The plus refuses the click while the row above is invalid; once 10 is typed there, the
        // same click adds a row and the cell becomes that row's bin.
        ClickCell(sheet, 1, 4);
        EXPECT_EQ(dlg->GetRowCount(grid), 1);
        TypeCell(sheet, 3, 3, QStringLiteral("10"));
        EXPECT_FALSE(Framed(sheet, 3, 3));
        EXPECT_TRUE(dlg->IsGridValid(grid));
        ClickCell(sheet, 1, 4);
        EXPECT_EQ(dlg->GetRowCount(grid), 2);
        ClickCell(sheet, 1, 4); // the bin of the second row
        EXPECT_EQ(dlg->GetRowCount(grid), 1);
    }
    EXPECT_EQ(m_Generators.GetCount(), 1);
    EXPECT_EQ(m_Consumers.GetCount(), 1);
    EXPECT_TRUE(dlg->GetButtonOK()->isEnabled());
}

TEST_F(SysVolHeatingTest, TextTypedIntoAPowerCellIsKeptWhenOneRemovalMendsItElseTheRemovalsAreWritten)
{
    auto dlg = Open();
    CSSheet* sheet = dlg->GetSheet(kGen);
    ClickCell(sheet, 1, 3);
    // 12e and 1x2 each become 12 when one character is dropped, so the text stays as typed and is
    // framed. No single removal turns ab into a number; there the shortened text b is written,
    // which is still invalid. The good value comes last and clears the frame.
    const struct {
        const char* typed;
        const char* shown;
        bool valid;
    } cases[] = {{"12e", "12e", false}, {"1x2", "1x2", false}, {"ab", "b", false}, {"12", "12", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeCell(sheet, 3, 3, QString::fromLatin1(c.typed));
        EXPECT_EQ(Cell(sheet, 3, 3), QString::fromLatin1(c.shown));
        EXPECT_EQ(Framed(sheet, 3, 3), !c.valid);
        EXPECT_EQ(dlg->GetButtonOK()->isEnabled(), c.valid);
    }
}

TEST_F(SysVolHeatingTest, ASteelBoilerOf100kWHoldsAQuarterCubicMetreAndTheTotalsFollow)
{
    auto dlg = Open();
    CSSheet* gen = dlg->GetSheet(kGen);
    ClickCell(gen, 1, 3);
    TypeCell(gen, 3, 3, UserText(PHYS_POWER, 100000));
    // 100 kW at 2.5 l per kW make 250 l, or 0.25 m3.
    EXPECT_NEAR(m_Generators.GetTotalContent(), 0.25, 1e-9);
    EXPECT_EQ(Cell(gen, 4, 3), FormatPhysValue(PHYS_VOLUME, 0.25, false));
    CSSheet* cons = dlg->GetSheet(kCons);
    ClickCell(cons, 1, 3);
    const int panel = int(Items(cons, 2, 3).indexOf(QStringLiteral("Panel radiators")));
    ASSERT_GE(panel, 0);
    ChooseItem(cons, 2, 3, panel);
    TypeCell(cons, 3, 3, UserText(PHYS_POWER, 1000));
    EXPECT_EQ(Cell(cons, 6, 3), FormatPhysValue(PHYS_TEMP, 75, false));
    const double radiator = m_Consumers.GetItem(0)->content;
    EXPECT_NEAR(radiator, 9.91e-3, 0.005e-3);
    EXPECT_EQ(dlg->GetLabel(1395)->text(), FormatPhysValue(PHYS_POWER, 100000, true));
    EXPECT_EQ(dlg->GetLabel(1403)->text(), FormatPhysValue(PHYS_POWER, 1000, true));
    TypeCell(cons, 3, 3, UserText(PHYS_POWER, 1000)); // no change of the total by a second reading
    dlg->GetEditOtherVolume()->setText(UserText(PHYS_VOLUME, 0.1));
    EXPECT_DOUBLE_EQ(m_Consumers.GetOtherVolume(), 0.1);
    // The consumers' label leaves out the other volume, which enters the grand total: 0.25 +
    // 0.0099 + 0.1 gives about 0.36 m3.
    EXPECT_EQ(dlg->GetLabel(1402)->text(), FormatPhysValue(PHYS_VOLUME, radiator, true));
    EXPECT_EQ(dlg->GetLabel(1404)->text(), FormatPhysValue(PHYS_VOLUME, 0.25 + radiator + 0.1, true));
    PressOK(dlg->GetButtonOK());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(SysVolHeatingTest, ATickedContentBoxEmptiesFramesAndTakesTheTypedContentUntilUnticked)
{
    auto dlg = Open();
    CSSheet* sheet = dlg->GetSheet(kGen);
    ClickCell(sheet, 1, 3);
    TypeCell(sheet, 3, 3, UserText(PHYS_POWER, 100000));
    const QString computed = Cell(sheet, 4, 3);
    ClickCell(sheet, 5, 3);
    EXPECT_EQ(Cell(sheet, 5, 3), QStringLiteral("1"));
    EXPECT_EQ(Cell(sheet, 4, 3), QString());
    EXPECT_EQ(sheet->GetCellType(4, 3), SS_TYPE_EDIT);
    EXPECT_EQ(Back(sheet, 4, 3), CDlgIndSelPMSysVolBase::kTypedBack);
    EXPECT_TRUE(Framed(sheet, 4, 3));
    EXPECT_FALSE(dlg->GetButtonOK()->isEnabled());
    TypeCell(sheet, 4, 3, UserText(PHYS_VOLUME, 0.4));
    EXPECT_FALSE(Framed(sheet, 4, 3));
    EXPECT_TRUE(m_Generators.GetItem(0)->contentByHand);
    EXPECT_DOUBLE_EQ(m_Generators.GetTotalContent(), 0.4);
    EXPECT_TRUE(dlg->GetButtonOK()->isEnabled());
    ClickCell(sheet, 5, 3);
    EXPECT_EQ(Cell(sheet, 5, 3), QStringLiteral("0"));
    EXPECT_EQ(Cell(sheet, 4, 3), computed);
    EXPECT_EQ(Back(sheet, 4, 3), CDlgIndSelPMSysVolBase::kComputedBack);
    EXPECT_NEAR(m_Generators.GetTotalContent(), 0.25, 1e-9);
}

TEST_F(SysVolHeatingTest, AConsumerTemperatureAboveTheSystemSupplyIsFramed)
{
    auto dlg = Open(75, 65);
    CSSheet* sheet = dlg->GetSheet(kCons);
    ClickCell(sheet, 1, 3);
    TypeCell(sheet, 3, 3, UserText(PHYS_POWER, 1000));
    ClickCell(sheet, 8, 3);
    ASSERT_EQ(sheet->GetCellType(6, 3), SS_TYPE_EDIT);
    // The system runs at 75/65. A supply equal to 75 is allowed and 80 is not. The return of 76
    // lies above both the system's 75 and the row's own 70, and the frame goes to the return cell
    // alone.
    const struct {
        double supply, ret;
        bool supplyFramed, returnFramed;
    } cases[] = {{75, 70, false, false}, {80, 70, true, false}, {70, 76, false, true}, {60, 50, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        // Both cells are typed before anything is checked, since in between the row pairs the new
        // supply with the return of the case before.
        TypeCell(sheet, 6, 3, UserText(PHYS_TEMP, c.supply));
        TypeCell(sheet, 7, 3, UserText(PHYS_TEMP, c.ret));
        EXPECT_EQ(Framed(sheet, 6, 3), c.supplyFramed);
        EXPECT_EQ(Framed(sheet, 7, 3), c.returnFramed);
        EXPECT_EQ(dlg->GetButtonOK()->isEnabled(), !c.supplyFramed && !c.returnFramed);
    }
    EXPECT_TRUE(m_Consumers.GetItem(0)->tempByHand);
    EXPECT_DOUBLE_EQ(m_Consumers.GetItem(0)->supplyTemp, 60);
}

TEST_F(SysVolHeatingTest, TheFillerColumnNeverBecomesActive)
{
    auto dlg = Open();
    for (int grid : {kGen, kCons}) {
        CSSheet* sheet = dlg->GetSheet(grid);
        ClickCell(sheet, 1, 3);
        const int filler = SSGetMaxCols(sheet);
        // This puts the active cell in the last usable column, from where one step to the right
        // would enter the filler.
        ClickCell(sheet, filler - 1, 3);
        ClickCell(sheet, filler, 3);
        EXPECT_LT(sheet->ActiveCol(), filler) << grid;
        sheet->setFocus();
        QTest::keyClick(sheet, Qt::Key_Right);
        EXPECT_LT(sheet->ActiveCol(), filler) << grid;
    }
}

TEST_F(SysVolHeatingTest, AnInvalidOrNegativeOtherVolumeStoresZeroAndDisablesOK)
{
    auto dlg = Open();
    const struct {
        const char* typed;
        double stored;
        bool valid;
    } cases[] = {{"", 0, true}, {"-1", 0, false}, {"x", 0, false}, {"0", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each change of the text is taken over at once. Text that is refused stays visible for
        // correction, while the list gets 0; an empty edit counts as a valid 0.
        dlg->GetEditOtherVolume()->setText(QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(m_Consumers.GetOtherVolume(), c.stored);
        EXPECT_EQ(dlg->GetButtonOK()->isEnabled(), c.valid);
        EXPECT_EQ(dlg->GetEditOtherVolume()->text(), QString::fromLatin1(c.typed));
    }
    dlg->GetEditOtherVolume()->setText(QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(m_Consumers.GetOtherVolume(), ConvertUserToSI(PHYS_VOLUME, 200));
    EXPECT_TRUE(dlg->IsModified());
}

TEST_F(SysVolHeatingTest, EnterInAGridOrAnEditClosesNothingAndOKClosesOnlyWithTheFocus)
{
    auto dlg = Open();
    QTest::keyClick(dlg->GetSheet(kGen), Qt::Key_Return);
    QTest::keyClick(dlg->GetEditOtherVolume(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    dlg->GetSheet(kGen)->setFocus();
    // accept() is called directly with the focus in the grid, and the dialog has to ignore it;
    // otherwise an Enter meant for a cell could close it.
    dlg->accept();
    EXPECT_TRUE(dlg->isVisible());
    PressOK(dlg->GetButtonOK());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(SysVolHeatingTest, ResetOfOnlyPipesAsksClearsThemAndCancelThenRestoresThem)
{
    {
        // With empty lists Reset has nothing to clear, so it neither asks nor marks a change. The
        // block destroys this dialog before the pipe is added, so the next one opens with the pipe
        // as the state to restore.
        auto empty = Open();
        empty->OnReset();
        EXPECT_TRUE(m_Boxes.empty());
        EXPECT_FALSE(empty->IsModified());
    }
    ASSERT_TRUE(m_Pipes.AddPipe(QStringLiteral("SERIES"), QStringLiteral("PIPE"), 10));
    const QByteArray pipes = ListBytes(m_Pipes);
    auto dlg = Open();
    m_Answers = {IDYES};
    dlg->GetButtonReset()->click();
    EXPECT_EQ(AskedIds(), QList<int>{24273});
    EXPECT_EQ(m_Pipes.GetCount(), 0);
    EXPECT_TRUE(dlg->IsModified());
    m_Answers = {IDYES};
    dlg->GetButtonCancel()->click();
    // AskedIds() keeps the earlier question too. The extra parentheses are needed because the
    // macro would take the comma in the braces as the end of its argument.
    EXPECT_EQ(AskedIds(), (QList<int>{24273, 24274}));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ListBytes(m_Pipes), pipes);
}

TEST_F(SysVolHeatingTest, CancelYesRestoresTheCallersListsExactlyAndNoKeepsTheDialog)
{
    // A content of -1 asks for the computed one, while the 0.05 below is a content typed by hand,
    // so the heat pump's row opens with its content box ticked.
    ASSERT_TRUE(m_Generators.AddGenerator(QStringLiteral("PM_HG_STEELBOILER"), 50000, -1));
    ASSERT_TRUE(m_Generators.AddGenerator(QStringLiteral("PM_HG_HEATPUMP"), 8000, 0.05));
    m_Generators.SetIndividualProtection(true);
    ASSERT_TRUE(m_Consumers.AddConsumer(QStringLiteral("PM_C_PANELRAD"), 2000, -1, 70, 50, true));
    m_Consumers.SetOtherVolume(0.123456789); // more digits than the edit shows
    const QByteArray generators = ListBytes(m_Generators), consumers = ListBytes(m_Consumers);
    auto dlg = Open();
    ASSERT_EQ(dlg->GetRowCount(kGen), 2);
    ASSERT_EQ(dlg->GetRowCount(kCons), 1);
    EXPECT_EQ(Cell(dlg->GetSheet(kGen), 5, 4), QStringLiteral("1")); // the heat pump's typed content
    EXPECT_EQ(Cell(dlg->GetSheet(kCons), 6, 3), QStringLiteral("70"));
    EXPECT_FALSE(dlg->IsModified()); // loading changes nothing
    // Compared exactly: had loading written the edit's rounded text back to the list, the digits
    // beyond it would be lost although the user changed nothing.
    EXPECT_EQ(m_Consumers.GetOtherVolume(), 0.123456789);
    EXPECT_TRUE(dlg->GetCheckProtection()->isChecked());

    // Cancel without a change closes at once.
    {
        auto probe = Open();
        probe->GetButtonCancel()->click();
        EXPECT_TRUE(m_Boxes.empty());
    }
    ClickCell(dlg->GetSheet(kGen), 1, 3);
    TypeCell(dlg->GetSheet(kCons), 3, 3, QStringLiteral("9"));
    dlg->GetEditOtherVolume()->setText(QStringLiteral("5"));
    m_Answers = {IDNO};
    dlg->GetButtonCancel()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(m_Generators.GetCount(), 1);
    m_Answers = {IDYES};
    dlg->GetButtonCancel()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ListBytes(m_Generators), generators);
    EXPECT_EQ(ListBytes(m_Consumers), consumers);
    EXPECT_TRUE(m_Generators.IsIndividualProtection());
}

TEST_F(SysVolHeatingTest, PipesAddedThroughThePipeButtonCountAndCancelTakesThemBackOut)
{
    auto dlg = Open();
    // The piping dialog is modal, so click() on the pipe button does not return until it is
    // closed. The zero timer started by the signal fires inside the modal event loop, where the
    // dialog is the active modal widget and can be filled in and closed.
    QObject::connect(dlg.get(), &CDlgIndSelPMSysVolBase::PipingDialogOpening, dlg.get(), [] {
        QTimer::singleShot(0, [] {
            auto* piping = qobject_cast<CDlgIndSelAdditionalPiping*>(QApplication::activeModalWidget());
            ASSERT_NE(piping, nullptr);
            ClickCell(piping->GetSheet(), 1, 3);
            TypeCell(piping->GetSheet(), 4, 3, QStringLiteral("10"));
            PressOK(piping->GetButtonOK());
        });
    });
    dlg->GetButtonPipes()->click();
    ASSERT_EQ(m_Pipes.GetCount(), 1);
    EXPECT_GT(m_Pipes.GetTotalVolume(), 0.0);
    EXPECT_EQ(dlg->GetEditPipes()->text(), FormatPhysValue(PHYS_VOLUME, m_Pipes.GetTotalVolume(), false));
    EXPECT_EQ(dlg->GetLabel(1404)->text(), FormatPhysValue(PHYS_VOLUME, m_Pipes.GetTotalVolume(), true));
    // The piping dialog's OK changed the list: Cancel here asks and takes the pipe out again.
    EXPECT_TRUE(dlg->IsModified());
    m_Answers = {IDYES};
    dlg->GetButtonCancel()->click();
    EXPECT_EQ(m_Pipes.GetCount(), 0);
}

TEST_F(SysVolHeatingTest, TheDialogRendersOrangeHeaderRowsAndTheFrameOfAnInvalidCell)
{
    auto dlg = Open();
    CSSheet* sheet = dlg->GetSheet(kGen);
    ClickCell(sheet, 1, 3);
    // The active cell moves to the type column, so the power cell is drawn as an inactive one and
    // the pixels taken show its frame.
    SSSetActiveCell(sheet, 2, 3);
    QApplication::processEvents();
    const QImage image = dlg->grab().toImage();
    image.save(QDir(m_Dir.path()).filePath(QStringLiteral("sysvolheating.png")));
    ASSERT_FALSE(image.isNull());
    const QPoint origin = sheet->viewport()->mapTo(dlg.get(), QPoint(0, 0));
    const QRect header = CellRect(sheet, 3, 1).translated(origin);
    EXPECT_EQ(QColor(image.pixel(header.left() + 2, header.bottom() - 1)), QColor(0xDC, 0x73, 0x00));
    const QRect power = CellRect(sheet, 3, 3).translated(origin);
    // The frame (COLORREF 0x8889D5) on the left edge of the framed power cell, none on the next.
    const QColor frame(0xD5, 0x89, 0x88);
    // A COLORREF has red in its low byte, so 0x8889D5 is red D5, green 89 and blue 88.
    EXPECT_EQ(QColor(image.pixel(power.left(), power.center().y())), frame);
    const QRect content = CellRect(sheet, 4, 3).translated(origin);
    // The right edge is taken because the left one touches the framed power cell.
    EXPECT_NE(QColor(image.pixel(content.right(), content.center().y())), frame);
}

TEST_F(SysVolHeatingTest, WithoutTypeTablesTheDropDownsStayEmptyAndARowIsInvalidWithoutAFrameOnItsContent)
{
    CDataBase empty;
    ASSERT_TRUE(empty.Init());
    SetCatalogueDatabase(&empty);
    auto dlg = Open();
    CSSheet* sheet = dlg->GetSheet(kGen);
    ClickCell(sheet, 1, 3);
    // A valid power leaves the missing type as the one thing wrong with the row, so neither the
    // power nor the computed content gets a frame.
    TypeCell(sheet, 3, 3, UserText(PHYS_POWER, 100000));
    // The shared catalogue is put back before any check, because the empty one is local to this
    // test and the pointer would outlive it.
    SetCatalogueDatabase(s_pDB.get());
    EXPECT_TRUE(Items(sheet, 2, 3).isEmpty());
    EXPECT_EQ(m_Generators.GetItem(0)->typeID, QString());
    EXPECT_EQ(m_Generators.GetTotalContent(), 0.0);
    EXPECT_FALSE(Framed(sheet, 3, 3));
    EXPECT_FALSE(Framed(sheet, 4, 3));
    EXPECT_FALSE(dlg->IsGridValid(kGen));
    EXPECT_FALSE(dlg->GetButtonOK()->isEnabled());
}
