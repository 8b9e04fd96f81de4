/*
 * Drives the heating panel the way a user would and checks what then stands in its fields, tips,
 * message boxes and the project's parameters. A test changes fields through helpers or single key
 * presses, and Suggest() then tells whether the inputs were accepted. The volume tests hand a
 * callback to EditSystemVolume, which fills the sheets of the dialog and presses OK; the panel's
 * content and power are read only afterwards. Project, fluid and database objects are reached
 * directly, so a change made there shows only after the panel has been told or refilled.
 */
#include "pressure_ui/pressure_ui_support.h"

#include "core/numformat.h"
#include "ui/ctrlmessages.h"

#include <QTimer>

namespace {

// Sheet cells take text in the user's unit, so the SI figure is converted before it is formatted.
// Typing the SI figure itself would enter another quantity wherever the two units differ.
QString UserNumber(int quantity, double si) { return CDlgIndSelPMSysVolBase::FormatG(ConvertSIToUser(quantity, si)); }

} // namespace

TEST_F(PMHeatingTest, TheNormComboOffersTheIntegerKeyedNormsInKeyOrderAndTheDefaultsComeFromTheTechnicalParameters)
{
    // The expected order is that of the integer keys and not of the names: DM11275 would sort
    // first by name but stands last.
    CExtComboBox* norms = m_pHeating->GetComboNorm();
    ASSERT_EQ(norms->count(), 3);
    EXPECT_EQ(norms->itemData(0).toString(), QStringLiteral("PM_NORM_EN12828"));
    EXPECT_EQ(norms->itemData(1).toString(), QStringLiteral("PM_NORM_SWKI"));
    EXPECT_EQ(norms->itemData(2).toString(), QStringLiteral("PM_NORM_DM11275"));
    m_pHeating->SetNormID(QStringLiteral("PM_NORM_DM11275"));
    EXPECT_EQ(m_pHeating->GetNormID(), QStringLiteral("PM_NORM_DM11275"));
    m_pHeating->SetNormID(QStringLiteral("NO_SUCH_NORM")); // the selection stays
    EXPECT_EQ(m_pHeating->GetNormID(), QStringLiteral("PM_NORM_DM11275"));
    // The combo's choice reaches PARAM_INDSEL only through this call, so it has to come before
    // m_PMNorm is read.
    m_pHeating->SaveSelectionParameters();
    auto* parameters = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->m_PMNorm, QStringLiteral("PM_NORM_DM11275"));

    // A minimum below the fluid's freezing point is raised to it.
    Tech()->SetValue(CDS_TechnicalParameter::ePMHeatingMinT, -20);
    // The reset gives a supply of 70 and a return 20 lower, and the degasser takes the return's
    // 50. The minimum of -20 set above must not survive it.
    m_pHeating->ResetToDefaults();
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditSafetyTempLimiter()->m_dValue, 90);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditSupplyTemp()->m_dValue, 70);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditReturnTemp()->m_dValue, 50);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditDegasserTemp()->m_dValue, 50);
    auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    ASSERT_NE(fluid, nullptr);
    // Compared with the fluid's own freezing point instead of a literal, so the check holds for
    // whatever fluid the project contains.
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditMinTemp()->m_dValue, fluid->GetpWC()->GetTfreez());
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditWaterHardness()->m_dValue,
                     Tech()->GetValue(CDS_TechnicalParameter::eWaterHardness));
}

TEST_F(PMHeatingTest, SWKIWithoutInstalledPowerReportsInvalidPower)
{
    Choose(m_pHeating->GetComboNorm(), QStringLiteral("PM_NORM_SWKI"));
    SetSI(m_pHeating->GetEditInstalledPower(), 0);
    EXPECT_FALSE(Suggest());
    EXPECT_EQ(m_pHeating->GetTipText(m_pHeating->GetEditInstalledPower()), QStringLiteral("Invalid power input."));
    // The power is still 0 here. That Suggest now passes shows that the demand for a power comes
    // from SWKI and not from the field itself.
    Choose(m_pHeating->GetComboNorm(), QStringLiteral("PM_NORM_EN12828"));
    EXPECT_TRUE(Suggest());
}

TEST_F(PMHeatingTest, AFluidAt60DegreesSetsSupplyReturnAndDegasserAndTheContentOnlyWhenConsumersGiveOne)
{
    auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    ASSERT_NE(fluid, nullptr);
    fluid->SetTemp(60);
    // Setting the fluid's temperature does not reach the panel by itself; this call stands for the
    // notification. Supply becomes 60, and the return and degasser follow 20 below it at 40.
    m_pHeating->OnWaterChange(2);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditSupplyTemp()->m_dValue, 60);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditReturnTemp()->m_dValue, 40);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditDegasserTemp()->m_dValue, 40);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditWaterContent()->m_dValue, 1.0); // no consumer: kept

    // From now on the consumer list can give a content, so the kept 1.0 must give way at the next
    // fluid change.
    ASSERT_TRUE(m_pHeating->GetConsumersList()->AddConsumer(QStringLiteral("PM_C_PANELRAD"), 10000, -1, 60, 40, false));
    fluid->SetTemp(70);
    m_pHeating->OnWaterChange(2);
    // The consumer was entered for 60/40, but the fluid at 70 moves the panel to 70/50. The
    // content must be the one for the new pair.
    const double expected = m_pHeating->GetConsumersList()->GetTotalContent(70, 50);
    EXPECT_GT(expected, 0.0);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditWaterContent()->m_dValue, expected);
}

TEST_F(PMHeatingTest, OKOfTheVolumeDialogWithEmptyListsKeepsContentAndPowerEditable)
{
    // With no generator, consumer or pipe the totals are empty. They must not overwrite the
    // content of 1.0 and the power of 50000, nor lock the two fields.
    EditSystemVolume([](CDlgIndSelPMSysVolHeating* dlg) { PressOK(dlg->GetButtonOK()); });
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditWaterContent()->m_dValue, 1.0);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditInstalledPower()->m_dValue, 50000.0);
    EXPECT_FALSE(m_pHeating->GetEditWaterContent()->isReadOnly());
    EXPECT_TRUE(m_pHeating->GetEditInstalledPower()->isEnabled());
}

TEST_F(PMHeatingTest, ABoilerARadiatorAndAPipeGiveThePanelItsWaterContentAndPowerAndSuggestFindsVessels)
{
    // Both temperatures are set before the dialog opens because the radiator's content is worked
    // out from them.
    SetSI(m_pHeating->GetEditSupplyTemp(), 75);
    SetSI(m_pHeating->GetEditReturnTemp(), 65);
    double total = 0;
    // A failing ASSERT in here leaves only this lambda, not the test. The total is captured by
    // reference so that it can be compared with the panel after the dialog has gone.
    EditSystemVolume([this, &total](CDlgIndSelPMSysVolHeating* dlg) {
        CSSheet* gen = dlg->GetSheet(CDlgIndSelPMSysVolBase::eGenerators);
        // Cells are addressed as column, then row; row 3 is used in all three sheets. After the
        // click in column 1 the row is expected to show a steel boiler already.
        ClickCell(gen, 1, 3);
        ASSERT_EQ(Cell(gen, 2, 3), QStringLiteral("Steel boiler"));
        TypeCell(gen, 3, 3, UserNumber(PHYS_POWER, 100000));
        // 100 kW giving 0.25 m3 amounts to 2.5 litres per kW for this boiler type.
        EXPECT_EQ(Cell(gen, 4, 3), FormatPhysValue(PHYS_VOLUME, 0.25, false));
        CSSheet* cons = dlg->GetSheet(CDlgIndSelPMSysVolBase::eConsumers);
        ClickCell(cons, 1, 3);
        // Looked up by its text so that the order of the items does not matter. An absent text
        // gives -1, which the assertion stops before it is used as a choice.
        const int panel = int(Items(cons, 2, 3).indexOf(QStringLiteral("Panel radiators")));
        ASSERT_GE(panel, 0);
        ChooseItem(cons, 2, 3, panel);
        TypeCell(cons, 3, 3, UserNumber(PHYS_POWER, 1000));
        EXPECT_EQ(Cell(cons, 4, 3), FormatPhysValue(PHYS_VOLUME, 9.91e-3, false));

        QObject::connect(dlg, &CDlgIndSelPMSysVolBase::PipingDialogOpening, [] {
            // The signal comes while the piping dialog is still opening. The zero timer puts the
            // work off until that dialog runs its own event loop and is the active modal widget;
            // the click on the pipes button returns after it has closed.
            QTimer::singleShot(0, [] {
                auto* piping = qobject_cast<CDlgIndSelAdditionalPiping*>(QApplication::activeModalWidget());
                ASSERT_NE(piping, nullptr);
                CSSheet* pipes = piping->GetSheet();
                ClickCell(pipes, 1, 3);
                const int steel = int(Items(pipes, 2, 3).indexOf(QStringLiteral("Steel tube EN 10255 medium")));
                ASSERT_GE(steel, 0);
                ChooseItem(pipes, 2, 3, steel);
                const int dn25 = int(Items(pipes, 3, 3).indexOf(QStringLiteral("DN 25 (33.7 x 3.2)")));
                ASSERT_GE(dn25, 0);
                ChooseItem(pipes, 3, 3, dn25);
                // An outer diameter of 33.7 mm less two walls of 3.2 mm leaves 27.3 mm, so 10 m
                // hold about 0.00585 m3.
                TypeCell(pipes, 4, 3, UserNumber(PHYS_LENGTH, 10));
                PressOK(piping->GetButtonOK());
            });
        });
        dlg->GetButtonPipes()->click();
        QApplication::setActiveWindow(dlg);
        // Read from the panel's own lists while the volume dialog is still open, so the entries
        // must have reached them before its OK is pressed.
        total = 0.25 + m_pHeating->GetConsumersList()->GetTotalContent(75, 65) + m_pHeating->GetPipeList()->GetTotalVolume();
        EXPECT_EQ(dlg->GetLabel(CDlgIndSelPMSysVolBase::IDC_STATICTOTALVOLUME)->text(),
                  FormatPhysValue(PHYS_VOLUME, total, true));
        PressOK(dlg->GetButtonOK());
    });
    // 10 m of 27.3 mm inner diameter.
    EXPECT_NEAR(m_pHeating->GetPipeList()->GetTotalVolume(), 10 * 0.0273 * 0.0273 * 3.14159265 / 4, 1e-6);
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditWaterContent()->m_dValue, total);
    // The power is the boiler's alone: the 1000 W of the radiator are not added to the 100000.
    EXPECT_DOUBLE_EQ(m_pHeating->GetEditInstalledPower()->m_dValue, 100000);
    // A content and power that come from the lists are locked against typing, unlike after the OK
    // with empty lists.
    EXPECT_TRUE(m_pHeating->GetEditWaterContent()->isReadOnly());
    EXPECT_TRUE(m_pHeating->GetEditInstalledPower()->isReadOnly());
    EXPECT_TRUE(Suggest());
}

TEST_F(PMHeatingTest, ANormTableWithoutIntegerKeysLeavesTheComboEmptyAndTheNormNone)
{
    auto* table = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("PRESSMAINTNORM_TAB")).MP);
    ASSERT_NE(table, nullptr);
    std::vector<std::pair<CDB_StringID*, QString>> keys;
    // The walk ends at an entry with an empty ID, not at a null pointer.
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext())
        if (auto* entry = dynamic_cast<CDB_StringID*>(p->MP)) {
            keys.emplace_back(entry, entry->GetID1());
            // A leading "x" keeps the key from being read as an integer. The old key is stored
            // beside its entry for the way back.
            entry->SetID1(QStringLiteral("x") + entry->GetID1());
        }
    ASSERT_EQ(keys.size(), 3u);
    m_pHeating->FillNormCombo(QStringLiteral("PM_NORM_SWKI"));
    // Both results are taken while the keys are spoilt and compared only after the loop below has
    // put the keys back, so later users of the table find it as it was.
    const int count = m_pHeating->GetComboNorm()->count();
    const QString norm = m_pHeating->GetNormID();
    for (auto& [entry, key] : keys)
        entry->SetID1(key);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(norm, QStringLiteral("PM_NONE"));
}

TEST_F(PMHeatingTest, AnImplausibleInputCannotBeTypedAndAnUnreadableHardnessIsMarked)
{
    // Typed as the user does, in the user's units. A keystroke that would carry a value past its
    // plausible range is refused, so the sizing never sees 7.8e21 m3 of water; the water
    // hardness is checked as every other field: no number is marked in red with its tip, listed
    // in the one box, and nothing is sized.
    const struct {
        const char* name;
        CExtEdit* edit;
        const char* keys;
        double max; // SI
    } beyond[] = {
        {"water content", m_pHeating->GetEditWaterContent(), "7800000000000000000000000", 1e5},
        {"installed power", m_pHeating->GetEditInstalledPower(), "99999999999999999999999", 1e9},
        {"static height", m_pHeating->GetEditStaticHeight(), "1000000000000000000000000", 1e3},
        {"hardness", m_pHeating->GetEditWaterHardness(), "1e308", 10.0},
    };
    for (const auto& c : beyond) {
        SCOPED_TRACE(c.name);
        // The accepted text is kept so that it can be typed back; the Suggest after the loop needs
        // sound values in all four fields.
        const QString kept = c.edit->text();
        c.edit->setFocus();
        c.edit->selectAll();
        // Each key is judged alone, and a refused one leaves the text as it was. If the content
        // were shown in m3, 78000 would stand and the next zero, making 780000, would be refused
        // by the limit of 1e5.
        QTest::keyClicks(c.edit, QLatin1String(c.keys));
        double typed = 0;
        ASSERT_EQ(ReadDoubleText(c.edit->text(), typed), PARSE_VALID) << c.edit->text().toStdString();
        EXPECT_GT(typed, 0.0);
        EXPECT_LE(ConvertUserToSI(c.edit->m_iPhysType, typed), c.max) << c.edit->text().toStdString();
        c.edit->selectAll();
        QTest::keyClicks(c.edit, kept);
    }
    EXPECT_TRUE(Suggest());
    CExtEdit* hardness = m_pHeating->GetEditWaterHardness();
    hardness->setFocus();
    hardness->selectAll();
    // A lone minus can be typed because it may begin a number, yet it is not one. Only Suggest can
    // mark it.
    QTest::keyClicks(hardness, QStringLiteral("-"));
    // Boxes from earlier calls are dropped, so the last one must stem from the Suggest that
    // follows.
    m_Boxes.clear();
    EXPECT_FALSE(Suggest());
    const QString tip = m_pHeating->GetTipText(hardness);
    EXPECT_TRUE(tip.contains(QLatin1String("is not a number"))) << tip.toStdString();
    EXPECT_TRUE(hardness->IsWarningFrameShown());
    EXPECT_EQ(hardness->m_WarningColor, CDlgIndSelPMPanelBase::kErrorFrameColour);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_TRUE(m_Boxes.back().text.contains(tip));
    hardness->selectAll();
    QTest::keyClicks(hardness, QStringLiteral("2"));
    EXPECT_TRUE(Suggest());
    EXPECT_FALSE(hardness->IsWarningFrameShown());
}
