// "System volume - Cooling" over the shipped catalogue's chiller and cooling consumer types: the
// per-type cells and rules of the consumers, whole quantities, the design outdoor temperature,
// the read-only target linear pressure drop, Cancel and the rendered grids.
#include "pressure_ui/pressure_ui_support.h"

#include "core/numformat.h"
#include "pressure/model/pmtechparams.h"

#include <QDir>
#include <QHelpEvent>
#include <QToolTip>

namespace {
constexpr int kRow = 3; // the first data row
} // namespace

// A typed fraction is cut, not rounded: 2.7 is shown and stored as 2, where rounding would give 3.
// Cell and list item are both checked, since an edit has to reach the list at once, without OK.
TEST_F(SysVolCoolingTest, QuantitiesAreWholeNumbers)
{
    ClickCell(m_Gen, 1, kRow);
    AddConsumer(QStringLiteral("PM_C_FANCOIL"), QStringLiteral("2"));
    const struct {
        const char* typed;
        const char* shown;
        int quantity;
    } cases[] = {{"2.7", "2", 2}, {"3", "3", 3}};
    // The order of the cases counts: the last one leaves quantity 3 behind, and with the power 2
    // given to AddConsumer the total checked after the loop is 3 * 2 = 6 in the user's unit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeCell(m_Gen, D::eGenQuantity, kRow, QString::fromLatin1(c.typed));
        TypeCell(m_Cons, D::eConsQuantity, kRow, QString::fromLatin1(c.typed));
        EXPECT_EQ(Cell(m_Gen, D::eGenQuantity, kRow), QString::fromLatin1(c.shown));
        EXPECT_EQ(Cell(m_Cons, D::eConsQuantity, kRow), QString::fromLatin1(c.shown));
        EXPECT_EQ(m_Generators.GetItem(0)->quantity, c.quantity);
        EXPECT_EQ(m_Consumers.GetItem(0)->quantity, c.quantity);
    }
    // The consumers' capacity counts once per unit.
    EXPECT_DOUBLE_EQ(m_Consumers.GetTotalPower(), 3 * ConvertUserToSI(PHYS_POWER, 2.0));
}

TEST_F(SysVolCoolingTest, ANewConsumerRowIsAFanCoilOfQuantityOneInA20DegreeRoom)
{
    ClickCell(m_Cons, 1, kRow);
    ASSERT_EQ(m_Consumers.GetCount(), 1);
    EXPECT_EQ(m_Consumers.GetItem(0)->typeID, QStringLiteral("PM_C_FANCOIL"));
    EXPECT_EQ(Cell(m_Cons, D::eConsQuantity, kRow), QStringLiteral("1"));
    EXPECT_EQ(Cell(m_Cons, D::eConsRoom, kRow), QStringLiteral("20"));
    for (int col : {D::eConsAirInlet, D::eConsSurface}) {
        EXPECT_EQ(Cell(m_Cons, col, kRow), QString()) << col;
        EXPECT_EQ(Back(m_Cons, col, kRow), D::kComputedBack) << col;
    }
    // An air handler chosen next shows its air inlet default too.
    ChooseType(m_Cons, kRow, QStringLiteral("PM_C_AIRHANDLERUNIT"));
    EXPECT_EQ(Cell(m_Cons, D::eConsRoom, kRow), QStringLiteral("20"));
    EXPECT_EQ(Cell(m_Cons, D::eConsAirInlet, kRow), QStringLiteral("35"));
    EXPECT_EQ(Back(m_Cons, D::eConsAirInlet, kRow), D::kTypedBack);
}

// The type decides which cells of a row count. Changing a valid fan coil row to surface cooling
// takes the room and air inlet cells out of use and makes the row's validity hang on its surface.
TEST_F(SysVolCoolingTest, SurfaceCoolingUsesOnlyItsSurfaceAndIsValidOnlyWithANumberThere)
{
    AddConsumer(QStringLiteral("PM_C_FANCOIL"), QStringLiteral("2"));
    ASSERT_TRUE(m_Dlg->IsGridValid(D::eConsumers));
    ChooseType(m_Cons, kRow, QStringLiteral("PM_C_SURFACECOOLING"));
    EXPECT_EQ(m_Consumers.GetItem(0)->typeID, QStringLiteral("PM_C_SURFACECOOLING"));
    // An unused cell must not be framed although it is empty, or the user would be sent to a cell
    // that needs no value.
    for (int col : {D::eConsRoom, D::eConsAirInlet}) {
        EXPECT_EQ(Cell(m_Cons, col, kRow), QString()) << col;
        EXPECT_EQ(Back(m_Cons, col, kRow), D::kComputedBack) << col;
        EXPECT_FALSE(Framed(m_Cons, col, kRow)) << col;
    }
    // The surface the item had (none yet) is editable.
    EXPECT_EQ(Cell(m_Cons, D::eConsSurface, kRow), QStringLiteral("0"));
    EXPECT_EQ(Back(m_Cons, D::eConsSurface, kRow), D::kTypedBack);
    const struct {
        const char* surface;
        bool valid;
    } cases[] = {{"", false}, {"12", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        TypeCell(m_Cons, D::eConsSurface, kRow, QString::fromLatin1(c.surface));
        EXPECT_EQ(m_Dlg->IsGridValid(D::eConsumers), c.valid);
        EXPECT_EQ(Framed(m_Cons, D::eConsSurface, kRow), !c.valid);
        EXPECT_EQ(m_Dlg->GetButtonOK()->isEnabled(), c.valid);
    }
    // At 1 l per m2 the 12 m2 typed last give at least 12 l, which is the 0.012 m3 of the limit
    // below.
    EXPECT_DOUBLE_EQ(m_Consumers.GetItem(0)->surface, ConvertUserToSI(PHYS_AREA, 12.0));
    // 1 l per m2 of the surface at least.
    EXPECT_GT(m_Consumers.GetItem(0)->content, 0.012);
}

// Each case builds one row by hand and states whether it is valid and which single cell carries
// the frame. The same supply of 16 passes for surface cooling and fails for a fan coil, so the
// limit belongs to the type and not to the column.
TEST_F(SysVolCoolingTest, TheConsumerRulesFollowTheRowsType)
{
    struct SCase {
        const char* type;
        const char* supply; // typed by hand, the return 19 degC
        // Null leaves the cell as the type filled it; an empty string clears it, which is how the
        // air handler loses its default of 35.
        const char* airInlet;
        bool valid;
        int framed; // the cell framed, 0: none
    };
    const SCase cases[] = {
        // Warmer than the system return: allowed for surface cooling only.
        {"PM_C_SURFACECOOLING", "16", nullptr, true, 0},
        {"PM_C_FANCOIL", "16", nullptr, false, D::eConsSupply},
        {"PM_C_FANCOIL", "7", nullptr, true, 0},
        // An air handler needs its air inlet temperature, a fan coil has none.
        {"PM_C_AIRHANDLERUNIT", "7", "", false, D::eConsAirInlet},
        {"PM_C_AIRHANDLERUNIT", "7", "30", true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.supply);
        // The dialog goes before its list is changed underneath it, and the new one opens without
        // the row of the case before, so kRow is the row added here.
        m_Dlg.reset();
        m_Consumers.RemoveAt(-1);
        Open();
        AddConsumer(QString::fromLatin1(c.type), QStringLiteral("2"));
        // Without a surface this row would be invalid for that reason alone, and the case could
        // not tell whether the supply of 16 is accepted.
        if (QString::fromLatin1(c.type) == QLatin1String("PM_C_SURFACECOOLING"))
            TypeCell(m_Cons, D::eConsSurface, kRow, QStringLiteral("10"));
        // The box is ticked first, since the supply and return cells show the system's
        // temperatures until then.
        ClickCell(m_Cons, D::eConsTempsByHand, kRow);
        TypeCell(m_Cons, D::eConsSupply, kRow, QString::fromLatin1(c.supply));
        TypeCell(m_Cons, D::eConsReturn, kRow, QStringLiteral("19"));
        if (c.airInlet)
            TypeCell(m_Cons, D::eConsAirInlet, kRow, QString::fromLatin1(c.airInlet));
        EXPECT_EQ(m_Dlg->IsGridValid(D::eConsumers), c.valid);
        // The cells from the power up to the filler are all compared, so a frame on a wrong cell
        // fails too. With framed at 0 no column matches and none may be framed.
        for (int col = D::eConsPower; col < D::eConsFiller; ++col)
            EXPECT_EQ(Framed(m_Cons, col, kRow), col == c.framed) << col;
    }
}

// Both limits are inclusive. Refused text stays in the edit as typed, disables OK and stores 0, so
// the list does not keep the value of the case before: 61 after a valid 60 gives 0, not 60. Empty
// text is accepted and means 0.
TEST_F(SysVolCoolingTest, TheDesignOutdoorTemperatureIsAcceptedFromMinus100To60)
{
    ClickCell(m_Gen, 1, kRow);
    // A valid chiller row is needed so that OK depends on the outdoor temperature alone; it also
    // gives the content compared at the end.
    TypeCell(m_Gen, D::eGenPower, kRow, QStringLiteral("100"));
    ASSERT_TRUE(m_Dlg->GetButtonOK()->isEnabled());
    const struct {
        const char* typed;
        bool valid;
        double stored;
    } cases[] = {{"-100", true, -100}, {"60", true, 60}, {"61", false, 0}, {"-100.5", false, 0},
                 {"warm", false, 0},   {"", true, 0},     {"35", true, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_Dlg->GetEditOutdoorTemp()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_Dlg->IsOutdoorTempValid(), c.valid);
        EXPECT_EQ(m_Dlg->GetButtonOK()->isEnabled(), c.valid);
        EXPECT_EQ(m_Dlg->GetEditOutdoorTemp()->text(), QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(m_Generators.GetDesignOutdoorTemp(), c.stored);
    }
    // The chiller's content follows the outdoor temperature.
    const double at35 = m_Generators.GetTotalContent();
    m_Dlg->GetEditOutdoorTemp()->setText(QStringLiteral("25"));
    EXPECT_NE(m_Generators.GetTotalContent(), at35);
}

TEST_F(SysVolCoolingTest, CancelAfterAChangeRestoresTheOutdoorTemperatureAndTheRows)
{
    // The lists are filled before Open, because the state at opening is what Cancel brings back.
    m_Dlg.reset();
    m_Generators.SetDesignOutdoorTemp(32.0);
    m_Generators.AddGenerator(QStringLiteral("PM_CG_CHILLER_PHE"), 50000.0, -1, 6.0);
    Open();
    EXPECT_EQ(m_Dlg->GetEditOutdoorTemp()->text(), QStringLiteral("32"));
    EXPECT_FALSE(m_Dlg->IsModified());
    m_Dlg->GetEditOutdoorTemp()->setText(QStringLiteral("40"));
    ClickCell(m_Gen, 1, kRow); // the chiller deleted
    ASSERT_EQ(m_Generators.GetCount(), 0);
    // The answer is queued before the click, since the question is asked and answered while
    // click() runs.
    m_Answers.push_back(IDYES);
    m_Dlg->GetButtonCancel()->click();
    EXPECT_EQ(AskedIds(), QList<int>{24274});
    EXPECT_DOUBLE_EQ(m_Generators.GetDesignOutdoorTemp(), 32.0);
    EXPECT_EQ(m_Generators.GetCount(), 1);
}

TEST_F(SysVolCoolingTest, TheTargetLinearPressureDropIsShownReadOnlyWithItsTip)
{
    CExtEdit* edit = m_Dlg->GetEditTargetDp();
    EXPECT_EQ(edit->text(), FormatPhysValue(PHYS_LINDP, PMTechValue(CDS_TechnicalParameter::ePipeTargDp), false));
    EXPECT_TRUE(edit->isReadOnly());
    const QString before = edit->text();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), before);
    // The pointer resting on the edit.
    QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &rest);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("To change this value go to Technical parameters in 'Home' ribbon"));
    // The tooltip is shared by the whole application; left open, its text could be found by a
    // later test.
    QToolTip::hideText();
}

TEST_F(SysVolCoolingTest, TheRenderedGridsShowTheUnusedCellsOfASurfaceCoolingRowGrey)
{
    ClickCell(m_Gen, 1, kRow);
    TypeCell(m_Gen, D::eGenPower, kRow, QStringLiteral("100"));
    AddConsumer(QStringLiteral("PM_C_SURFACECOOLING"), QStringLiteral("5"));
    TypeCell(m_Cons, D::eConsSurface, kRow, QStringLiteral("40"));
    const QImage image = m_Dlg->grab().toImage();
    image.save(QDir(m_Dir.path()).filePath(QStringLiteral("sysvolcooling.png")));
    ASSERT_FALSE(image.isNull());
    // CellRect counts from the grid's viewport and the image from the dialog's corner, so each
    // rectangle is shifted by this offset. The result is used as pixels directly, which presumes a
    // device pixel ratio of 1.
    const QPoint origin = m_Cons->viewport()->mapTo(m_Dlg.get(), QPoint(0, 0));
    const QColor grey(0xDC, 0xDC, 0xDC);
    for (int col : {D::eConsRoom, D::eConsAirInlet}) {
        const QRect cell = CellRect(m_Cons, col, kRow).translated(origin);
        EXPECT_EQ(image.pixelColor(cell.center()), grey) << col;
    }
    const QRect surface = CellRect(m_Cons, D::eConsSurface, kRow).translated(origin);
    EXPECT_NE(image.pixelColor(surface.topLeft() + QPoint(3, 3)), grey);
}

TEST_F(SysVolCoolingTest, AChillersSupplyTemperatureTypedByHandChangesItsContent)
{
    ClickCell(m_Gen, 1, kRow);
    TypeCell(m_Gen, D::eGenPower, kRow, QStringLiteral("50000"));
    // The content at the system's supply temperature is the yardstick: 10 typed by hand is warmer
    // than the system's 6 and must give less, and unticking must bring back this value.
    const double atSystem = m_Generators.GetTotalContent();
    EXPECT_EQ(Back(m_Gen, D::eGenSupply, kRow), D::kComputedBack);
    ClickCell(m_Gen, D::eGenSupplyByHand, kRow);
    TypeCell(m_Gen, D::eGenSupply, kRow, QStringLiteral("10"));
    EXPECT_EQ(Back(m_Gen, D::eGenSupply, kRow), D::kTypedBack);
    EXPECT_TRUE(m_Generators.GetItem(0)->supplyTempByHand);
    EXPECT_DOUBLE_EQ(m_Generators.GetItem(0)->supplyTemp, 10.0);
    EXPECT_LT(m_Generators.GetTotalContent(), atSystem);
    // Unticked, the system's supply temperature is shown and used again.
    ClickCell(m_Gen, D::eGenSupplyByHand, kRow);
    EXPECT_EQ(Cell(m_Gen, D::eGenSupply, kRow), QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(m_Generators.GetTotalContent(), atSystem);
}

TEST_F(SysVolCoolingTest, ResetEmptiesBothListsAndTheOutdoorTemperature)
{
    m_Generators.SetDesignOutdoorTemp(32.0);
    m_Generators.AddGenerator(QStringLiteral("PM_CG_CHILLER_TUBE"), 50000.0, -1, 6.0);
    m_Consumers.AddConsumer(QStringLiteral("PM_C_FANCOIL"), 3000.0, -1, 6.0, 12.0, false, 20.0, 0, 2, 0);
    Open();
    m_Answers = {IDYES};
    m_Dlg->GetButtonReset()->click();
    EXPECT_EQ(AskedIds(), QList<int>{24273});
    EXPECT_EQ(m_Generators.GetCount(), 0);
    EXPECT_EQ(m_Consumers.GetCount(), 0);
    EXPECT_DOUBLE_EQ(m_Generators.GetDesignOutdoorTemp(), 0.0);
    EXPECT_EQ(m_Dlg->GetEditOutdoorTemp()->text(), QStringLiteral("0"));
    // Three rows are the two header rows and the row for a new item, the same as in a dialog
    // opened empty.
    EXPECT_EQ(SSGetMaxRows(m_Gen), 3);
    EXPECT_EQ(SSGetMaxRows(m_Cons), 3);
    EXPECT_TRUE(m_Dlg->GetButtonOK()->isEnabled());
}
