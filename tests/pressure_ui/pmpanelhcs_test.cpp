/*
 * Checks the rules of the heating and cooling panels: where pressure is applied, the order of the
 * temperatures, the values both panels share and what is written back to the project. The host
 * holds the two panels, Panel() for heating and Other() for cooling, and passes changes from one
 * to the other. Values put in with SetEditValue only prepare a case, while TypeSI acts as a user's
 * entry and sets off the handlers that move the fluid, the defaults and the other panel. Messages
 * to other windows are posted, so they arrive only after processEvents().
 */
#include "pressure_ui/pressure_ui_support.h"

TEST_F(PMPanelTest, PumpSuctionGreysPumpHeadAndNPSHAndDropsTheMissingPumpHead)
{
    TestHeatingPanel* p = Panel();
    CExtComboBox* combo = p->GetComboPressOn();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("pump suction"));
    // 0 stands for pump suction, the first item, and 1 for pump discharge.
    EXPECT_EQ(p->GetPressurisationOn(), 0);
    EXPECT_FALSE(p->GetEditPumpHead()->isEnabled());

    // The user picks "pump discharge": the other panel follows, the results go.
    combo->setFocus();
    const int clears = m_Host->clears;
    // Chosen by key as a user does, because the handing over to the other panel and the clearing
    // of results are part of what is checked.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(p->GetPressurisationOn(), 1);
    EXPECT_TRUE(p->GetEditPumpHead()->isEnabled());
    EXPECT_TRUE(p->GetEditNPSH()->isEnabled());
    EXPECT_EQ(m_Host->Other()->GetPressurisationOn(), 1);
    // Only a rise is asked for, as the number of clears for one choice is not fixed.
    EXPECT_GT(m_Host->clears, clears);
    m_Host->Suggest();
    EXPECT_EQ(Tip(p->GetEditPumpHead()), QStringLiteral("Pump head must be defined."));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_FALSE(p->GetEditPumpHead()->isEnabled());
    EXPECT_FALSE(p->GetEditNPSH()->isEnabled());
    // The frame must go as soon as suction is chosen, without another Suggest: a greyed field
    // cannot be corrected by the user.
    EXPECT_FALSE(p->GetEditPumpHead()->IsWarningFrameShown());
    m_Boxes.clear();
    // The pump head is as undefined as before, but at suction it no longer counts.
    m_Host->Suggest();
    EXPECT_TRUE(m_Host->verified);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(PMPanelTest, HeatingTemperaturesMustNotRiseDownTheChain)
{
    // The order to keep is limiter, supply, return, minimum, each at least as high as the next. An
    // empty tip means that the field must be unmarked.
    struct Case {
        double limiter, supply, ret, minimum;
        const char* limiterTip;
        const char* supplyTip;
        const char* returnTip;
        const char* minimumTip;
    };
    // In 50/60/70/10 the supply breaks two rules, above the limiter at 50 and below the return at
    // 70, so its tip joins both messages. In the last row the limiter of -5 gets only the fluid's
    // message, yet the supply is still compared with it.
    const Case cases[] = {
        {90, 80, 60, 10, "", "", "", ""},
        {80, 80, 80, 80, "", "", "", ""}, // equal values pass
        {90, 60, 70, 10, "", "Supply temp. can't be lower than return temp.",
         "Return temp. can't be greater than supply temp.", ""},
        {50, 60, 70, 10, "Safety temp. limiter can't be lower than supply temp.",
         "Supply temp. can't be greater than safety temp. limiter\r\nSupply temp. can't be lower than return temp.",
         "Return temp. can't be greater than supply temp.", ""},
        {90, 80, 60, 70, "", "", "Return temp. can't be lower than min. temp.",
         "Min. temp. can't be greater than return temp."},
        // A field the fluid refuses gets the fluid's message only.
        {-5, 80, 60, 10, "Safety temp. limiter is too low", "Supply temp. can't be greater than safety temp. limiter",
         "", ""},
    };
    TestHeatingPanel* p = Panel();
    CExtEdit* edits[] = {p->Limiter(), p->GetEditSupplyTemp(), p->GetEditReturnTemp(), p->GetEditMinTemp()};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4").arg(c.limiter).arg(c.supply).arg(c.ret).arg(c.minimum).toStdString());
        const double values[] = {c.limiter, c.supply, c.ret, c.minimum};
        const char* tips[] = {c.limiterTip, c.supplyTip, c.returnTip, c.minimumTip};
        for (int i = 0; i < 4; ++i)
            p->SetEditValue(edits[i], values[i]);
        // A row is sound only if all four tips are empty, and the check must return exactly that.
        const bool sound = !*c.limiterTip && !*c.supplyTip && !*c.returnTip && !*c.minimumTip;
        EXPECT_EQ(p->CheckTemperatures(edits[0], edits[1], edits[2], edits[3], false), sound);
        // Marks are not cleared between the rows, so an empty tip also proves that the check
        // removes what the row before left. The supply marked in 50/60/70/10 must be clean again
        // in 90/80/60/70.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Framed(edits[i]), *tips[i] != 0) << i;
            if (*tips[i]) {
                // Only the start is compared, because a tip may go on after the expected text, as
                // the fluid's messages do.
                EXPECT_TRUE(Tip(edits[i]).startsWith(QString::fromUtf8(tips[i]))) << qPrintable(Tip(edits[i]));
            }
        }
    }
}

TEST_F(PMPanelTest, ThePumpAndSpaceValuesTypedInOnePanelShowInTheOther)
{
    // At suction the pump head and NPSH edits are greyed and could not be typed into, so both
    // panels are set to discharge first.
    for (CDlgIndSelPMPanelHCSBase* panel : m_Host->Panels())
        panel->SetPressurisationOn(1);
    using Getter = CExtEdit* (CDlgIndSelPMPanelHCSBase::*)() const;
    // Pointers to the base class getters let one row address the same field on either panel.
    const std::pair<Getter, double> rows[] = {{&CDlgIndSelPMPanelHCSBase::GetEditPumpHead, 45000},
                                              {&CDlgIndSelPMPanelHCSBase::GetEditNPSH, 30000},
                                              {&CDlgIndSelPMPanelHCSBase::GetEditMaxWidth, 1.5},
                                              {&CDlgIndSelPMPanelHCSBase::GetEditMaxHeight, 2.25}};
    for (auto [edit, si] : rows) {
        TypeSI((Panel()->*edit)(), si);
        // The tolerance is relative because the value passes through user units and back: 4.5e-5
        // for a pump head of 45000, and far less for the widths.
        EXPECT_NEAR(((m_Host->Other())->*edit)()->m_dValue, si, si * 1e-9);
    }
}

TEST_F(PMPanelTest, ATooLowSafetyValveIsMarkedOnItsField)
{
    struct Case {
        const char* pmType;
        int textId; // the message's text, its start compared
    };
    // A vessel type asks for psv >= p0 + 1 bar; a type without that rule can still leave pe <= p0.
    const Case cases[] = {{"PMT_ALL_TAB", 24317}, {"", 24932}};
    CExtEdit* valve = Panel()->GetEditSafetyValve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pmType);
        m_Host->pmType = QString::fromLatin1(c.pmType);
        // 100000 Pa is 1 bar, which the vessel rule psv >= p0 + 1 bar can accept only if p0 is not
        // above zero.
        Panel()->SetEditValue(valve, 100000);
        m_Host->Suggest();
        EXPECT_FALSE(m_Host->verified);
        EXPECT_TRUE(Framed(valve));
        // The text is cut at its first bracket, since what follows may be filled in differently in
        // the finished message.
        const QString start = Text(c.textId).section(u'[', 0, 0);
        EXPECT_TRUE(Tip(valve).startsWith(start)) << qPrintable(Tip(valve));
        ASSERT_EQ(Panel()->GetErrorMap().count(CDlgIndSelPMPanelBase::eKeySafetyValve), 1u);
    }
}

namespace {

// A window of the frame that records the fluid changes it is told of.
class FluidChangeProbe : public QWidget {
public:
    using QWidget::QWidget;
    // The WParam of each fluid message in order of arrival, so that both the number and the kind
    // of messages can be checked.
    std::vector<quintptr> flags;

protected:
    bool event(QEvent* e) override
    {
        // Other events give a null pointer here and are not recorded. Every event is still passed
        // on to QWidget, so the probe behaves like an ordinary window.
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_WATERCHANGE)
            flags.push_back(m->WParam());
        return QWidget::event(e);
    }
};

} // namespace

TEST_F(PMPanelTest, OnlyAChangedSupplyTemperatureMovesTheProjectFluid)
{
    // Made a child of the frame, because the frame's windows are the ones told of a fluid change.
    // The frame also deletes it.
    auto* probe = new FluidChangeProbe(m_Frame.get());
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_NE(tech, nullptr);
    CExtEdit* supply = Panel()->GetEditSupplyTemp();
    const double before = ProjectFluid()->GetpWC()->GetTemp();
    // The supply field starts at 80. Only with a fluid at another temperature can the next step
    // show that leaving an unchanged field writes nothing.
    ASSERT_NE(before, 80);

    // Left without a change: nothing.
    supply->setFocus();
    // Taking the focus away is what makes the supply field handle its entry.
    m_Host->SuggestButton()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ProjectFluid()->GetpWC()->GetTemp(), before);
    EXPECT_TRUE(probe->flags.empty());

    TypeSI(supply, 70);
    EXPECT_EQ(ProjectFluid()->GetpWC()->GetTemp(), 70);
    EXPECT_EQ(tech->GetValue(CDS_TechnicalParameter::eDefaultISHeatingTps), 70);
    // The new supply goes to the fluid and to the default supply, and the spread is set along with
    // it: 10 below 70 means a return of 60.
    EXPECT_EQ(tech->GetDefaultISDT(), 10);
    // The other windows hear of it once this handler has ended.
    EXPECT_TRUE(probe->flags.empty());
    QCoreApplication::processEvents();
    // Exactly one message with the flag 2, the same value that the heating panel's OnWaterChange
    // is given in its own tests.
    EXPECT_EQ(probe->flags, std::vector<quintptr>{2});
}

TEST_F(PMPanelTest, ANewReturnTemperatureGivesTheDegasserTheLimiter)
{
    // Starts at a value that is neither the new return nor the limiter, so the result shows which
    // of them was taken.
    Panel()->SetEditValue(Panel()->GetEditDegasserTemp(), 40);
    TypeSI(Panel()->GetEditReturnTemp(), 55);
    // The degasser gets the limiter's 90 and not the 55 just typed as return.
    EXPECT_EQ(Panel()->GetEditDegasserTemp()->m_dValue, 90);
}

TEST_F(PMPanelTest, FillAndLoadCarryEveryFieldOfThePanel)
{
    TestHeatingPanel* p = Panel();
    p->SetPressurisationOn(1);
    using Getter = CExtEdit* (CDlgIndSelPMPanelHCSBase::*)() const;
    using Field = double (CPMInputUser::*)() const;
    // Ties an edit to the input's getter for the same quantity, so one table serves both the
    // filling and the loading.
    struct Row {
        Getter edit;
        Field field;
        double si;
    };
    // No two rows share a value, so a field written to or read from the wrong place would be
    // noticed.
    const Row rows[] = {
        {&CDlgIndSelPMPanelHCSBase::GetEditWaterContent, &CPMInputUser::GetSystemVolume, 2.5},
        {&CDlgIndSelPMPanelHCSBase::GetEditInstalledPower, &CPMInputUser::GetInstalledPower, 120000},
        {&CDlgIndSelPMPanelHCSBase::GetEditStaticHeight, &CPMInputUser::GetStaticHeight, 12},
        {&CDlgIndSelPMPanelHCSBase::GetEditSafetyValve, &CPMInputUser::GetSafetyValveResponsePressure, 350000},
        {&CDlgIndSelPMPanelHCSBase::GetEditPumpHead, &CPMInputUser::GetPumpHead, 40000},
        {&CDlgIndSelPMPanelHCSBase::GetEditNPSH, &CPMInputUser::GetNPSH, 20000},
        {&CDlgIndSelPMPanelHCSBase::GetEditMaxWidth, &CPMInputUser::GetMaxWidth, 1.2},
        {&CDlgIndSelPMPanelHCSBase::GetEditMaxHeight, &CPMInputUser::GetMaxHeight, 2.1},
        {&CDlgIndSelPMPanelHCSBase::GetEditSupplyTemp, &CPMInputUser::GetSupplyTemperature, 75},
        {&CDlgIndSelPMPanelHCSBase::GetEditReturnTemp, &CPMInputUser::GetReturnTemperature, 55},
        {&CDlgIndSelPMPanelHCSBase::GetEditMinTemp, &CPMInputUser::GetMinTemperature, 8},
    };
    for (const Row& row : rows)
        p->SetEditValue((p->*row.edit)(), row.si);
    CPMInputUser input;
    // The network pressure is written only if make-up is chosen, so the type has to be set before
    // the input is filled.
    input.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    p->SetEditValue(p->GetEditNetworkPressure(), 450000);
    ASSERT_TRUE(p->FillInputUser(&input));
    // Filling also marks the input as changed.
    EXPECT_EQ(input.GetComputeStatus(), CPMInputUser::eChanged);
    EXPECT_EQ(input.GetPressurisationOn(), 1);
    EXPECT_EQ(input.GetWaterNetworkStaticPressure(), 450000);

    // Loaded into the other panel, which hands the pressurisation point on.
    p->SetPressurisationOn(0);
    CDlgIndSelPMPanelHCSBase* other = m_Host->Other();
    ASSERT_TRUE(other->LoadFromInputUser(&input));
    EXPECT_EQ(other->GetPressurisationOn(), 1);
    EXPECT_EQ(p->GetPressurisationOn(), 1);
    for (const Row& row : rows) {
        // The input is read once more after loading, to show that the load has not altered it.
        EXPECT_EQ((input.*row.field)(), row.si);
        EXPECT_EQ((other->*row.edit)()->m_dValue, row.si);
    }
}

TEST_F(PMPanelTest, ThePressurisationPointIsKeptInTheProject)
{
    Panel()->SetPressurisationOn(1);
    // Setting the point changes only the panel; the project learns of it through this call.
    Panel()->SaveSelectionParameters();
    auto* parameters = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->m_iPMPressOn, 1);

    // Not saved, so the project still holds 1 and OnNewDocument has to bring it back, together
    // with the enabled pump head.
    m_Host->Other()->SetPressurisationOn(0);
    EXPECT_EQ(m_Host->Other()->OnNewDocument(), 0);
    EXPECT_EQ(m_Host->Other()->GetPressurisationOn(), 1);
    EXPECT_TRUE(m_Host->Other()->GetEditPumpHead()->isEnabled());
}

TEST_F(PMPanelTest, HelpTipsExplainTheSpaceAndPumpFieldsAndTheFreezingPoint)
{
    TestHeatingPanel* p = Panel();
    EXPECT_EQ(Tip(p->GetEditMaxHeight()), Text(24195));
    EXPECT_EQ(Tip(p->GetEditMaxWidth()), Text(24196));
    EXPECT_EQ(Tip(p->GetEditNPSH()), Text(24197));
    const QString minimum = Tip(p->GetEditMinTemp());
    // The freezing point is added on a line of its own behind the help text. The comparison stops
    // after the 0, which leaves the rest of that line open.
    EXPECT_TRUE(minimum.startsWith(Text(24194) + QStringLiteral("\r\nFreezing point: 0")))
        << qPrintable(minimum);
}

TEST_F(PMPanelTest, CoolingTemperaturesKeepTheirOrder)
{
    // Here the order is minimum, supply, return, maximum from low to high, with the fill
    // temperature between minimum and maximum. The minimum is compared with the supply only while
    // it is ticked.
    struct Case {
        double max, supply, ret, minimum, fill;
        bool ticked;
        const char* maxTip;
        const char* supplyTip;
        const char* returnTip;
        const char* minimumTip;
        const char* fillTip;
    };
    // In 10/6/12/4/8 the return of 12 exceeds the maximum of 10, so both fields are marked, while
    // a fill of 8 lies between 4 and 10. In the last row the minimum of 30 is above the fill of
    // 25, which is above the maximum of 20, and each of the three gets one message.
    const Case cases[] = {
        {30, 6, 12, 4, 15, true, "", "", "", "", ""},
        {10, 10, 10, 10, 10, true, "", "", "", "", ""}, // equal values pass
        {10, 6, 12, 4, 8, true, "Max. temp. can't be lower than return temp.", "",
         "Return temp. can't be greater than max. temp.", "", ""},
        {30, 14, 12, 4, 15, true, "", "Supply temp. can't be greater than return temp.",
         "Return temp. can't be lower than supply temp.", "", ""},
        {30, 6, 12, 8, 15, true, "", "Supply temp. can't be lower than min. temp.", "",
         "Min. temp. can't be greater than supply temp.", ""},
        {30, 6, 12, 8, 15, false, "", "", "", "", ""}, // an unticked minimum may exceed the supply
        // The fill below the minimum replaces its message about the maximum.
        {20, 6, 12, 30, 25, false, "Max. temp. can't be lower than fill temp.", "", "",
         "Min. temp. can't be greater than fill temp.", "Fill temp. can't be lower than min. temp."},
    };
    TestCoolingPanel* p = m_Host->Other();
    CExtEdit* edits[] = {p->Max(), p->GetEditSupplyTemp(), p->GetEditReturnTemp(), p->GetEditMinTemp(), p->Fill()};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4/%5").arg(c.max).arg(c.supply).arg(c.ret).arg(c.minimum).arg(c.fill)
                         .toStdString());
        const double values[] = {c.max, c.supply, c.ret, c.minimum, c.fill};
        const char* tips[] = {c.maxTip, c.supplyTip, c.returnTip, c.minimumTip, c.fillTip};
        for (int i = 0; i < 5; ++i)
            Panel()->SetEditValue(edits[i], values[i]);
        // Stands for the panel's tick box and must be set before the check, as 30/6/12/8/15 is
        // refused with it and accepted without.
        p->minimumTicked = c.ticked;
        bool sound = true;
        // The expected result follows from the tips, so a new row needs no separate flag.
        for (const char* tip : tips)
            sound = sound && !*tip;
        EXPECT_EQ(p->CheckPanelTemperatures(false), sound);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Framed(edits[i]), *tips[i] != 0) << i;
            if (*tips[i]) {
                EXPECT_TRUE(p->GetTipText(edits[i]).startsWith(QString::fromUtf8(tips[i])))
                    << qPrintable(p->GetTipText(edits[i]));
            }
        }
        // The cooling panel's make-up water is its fill water.
        EXPECT_EQ(Framed(p->GetEditMakeUpTemp()), *c.fillTip != 0);
    }
}

TEST_F(PMPanelTest, AnUntickedCoolingMinimumFollowsTheSupply)
{
    TestCoolingPanel* p = m_Host->Other();
    // The host starts with the heating panel in front. The cooling panel must be visible before
    // its edits can take the focus and be typed into.
    Panel()->hide();
    p->show();
    const std::pair<CExtEdit*, double> values[] = {
        {p->Max(), 30}, {p->GetEditSupplyTemp(), 6}, {p->GetEditReturnTemp(), 12}, {p->GetEditMinTemp(), 4},
        {p->Fill(), 15}};
    for (auto [edit, si] : values)
        Panel()->SetEditValue(edit, si);
    p->minimumTicked = false;

    TypeSI(p->GetEditSupplyTemp(), 8);
    // The minimum moves from 4 to 8 with the supply, which keeps it from lying apart from the
    // value it follows.
    EXPECT_EQ(p->GetEditMinTemp()->m_dValue, 8);
    EXPECT_EQ(ProjectFluid()->GetpWC()->GetTemp(), 8);
    // In cooling the return is the warmer side, so the spread is 12 - 8 = 4.
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&m_Project)->GetDefaultISDT(), 4);
}

TEST_F(PMPanelTest, OnlyASoundLimiterBecomesTheDefaultLimiter)
{
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    const double before = tech->GetValue(CDS_TechnicalParameter::ePMSafetyTempLimiter);
    // If 95 were already the default, the last check could not tell whether the limiter had been
    // taken.
    ASSERT_NE(before, 95);

    // Below the 80 degC supply: marked, not taken.
    TypeSI(Panel()->Limiter(), 70);
    EXPECT_TRUE(Framed(Panel()->Limiter()));
    // Leaving a field marks it but adds nothing to the error map, which belongs to the check made
    // by Suggest.
    EXPECT_TRUE(Panel()->GetErrorMap().empty());
    EXPECT_EQ(tech->GetValue(CDS_TechnicalParameter::ePMSafetyTempLimiter), before);

    // 95 lies above the supply of 80, so the mark goes and the value becomes the project's
    // default.
    TypeSI(Panel()->Limiter(), 95);
    EXPECT_FALSE(Panel()->Limiter()->IsWarningFrameShown());
    EXPECT_EQ(tech->GetValue(CDS_TechnicalParameter::ePMSafetyTempLimiter), 95);
}
