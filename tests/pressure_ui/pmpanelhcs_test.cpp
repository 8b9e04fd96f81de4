#include "pressure_ui/pressure_ui_support.h"

TEST_F(PMPanelTest, PumpSuctionGreysPumpHeadAndNPSHAndDropsTheMissingPumpHead)
{
    TestHeatingPanel* p = Panel();
    CExtComboBox* combo = p->GetComboPressOn();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("pump suction"));
    EXPECT_EQ(p->GetPressurisationOn(), 0);
    EXPECT_FALSE(p->GetEditPumpHead()->isEnabled());

    // The user picks "pump discharge": the other panel follows, the results go.
    combo->setFocus();
    const int clears = m_Host->clears;
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(p->GetPressurisationOn(), 1);
    EXPECT_TRUE(p->GetEditPumpHead()->isEnabled());
    EXPECT_TRUE(p->GetEditNPSH()->isEnabled());
    EXPECT_EQ(m_Host->Other()->GetPressurisationOn(), 1);
    EXPECT_GT(m_Host->clears, clears);
    m_Host->Suggest();
    EXPECT_EQ(Tip(p->GetEditPumpHead()), QStringLiteral("Pump head must be defined."));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_FALSE(p->GetEditPumpHead()->isEnabled());
    EXPECT_FALSE(p->GetEditNPSH()->isEnabled());
    EXPECT_FALSE(p->GetEditPumpHead()->IsWarningFrameShown());
    m_Boxes.clear();
    m_Host->Suggest();
    EXPECT_TRUE(m_Host->verified);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(PMPanelTest, HeatingTemperaturesMustNotRiseDownTheChain)
{
    struct Case {
        double limiter, supply, ret, minimum;
        const char* limiterTip;
        const char* supplyTip;
        const char* returnTip;
        const char* minimumTip;
    };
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
        const bool sound = !*c.limiterTip && !*c.supplyTip && !*c.returnTip && !*c.minimumTip;
        EXPECT_EQ(p->CheckTemperatures(edits[0], edits[1], edits[2], edits[3], false), sound);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Framed(edits[i]), *tips[i] != 0) << i;
            if (*tips[i]) {
                EXPECT_TRUE(Tip(edits[i]).startsWith(QString::fromUtf8(tips[i]))) << qPrintable(Tip(edits[i]));
            }
        }
    }
}

TEST_F(PMPanelTest, ThePumpAndSpaceValuesTypedInOnePanelShowInTheOther)
{
    for (CDlgIndSelPMPanelHCSBase* panel : m_Host->Panels())
        panel->SetPressurisationOn(1);
    using Getter = CExtEdit* (CDlgIndSelPMPanelHCSBase::*)() const;
    const std::pair<Getter, double> rows[] = {{&CDlgIndSelPMPanelHCSBase::GetEditPumpHead, 45000},
                                              {&CDlgIndSelPMPanelHCSBase::GetEditNPSH, 30000},
                                              {&CDlgIndSelPMPanelHCSBase::GetEditMaxWidth, 1.5},
                                              {&CDlgIndSelPMPanelHCSBase::GetEditMaxHeight, 2.25}};
    for (auto [edit, si] : rows) {
        TypeSI((Panel()->*edit)(), si);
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
        Panel()->SetEditValue(valve, 100000);
        m_Host->Suggest();
        EXPECT_FALSE(m_Host->verified);
        EXPECT_TRUE(Framed(valve));
        const QString start = Text(c.textId).section(u'[', 0, 0);
        EXPECT_TRUE(Tip(valve).startsWith(start)) << qPrintable(Tip(valve));
        ASSERT_EQ(Panel()->GetErrorMap().count(CDlgIndSelPMPanelBase::eKeySafetyValve), 1u);
    }
}

TEST_F(PMPanelTest, OnlyAChangedSupplyTemperatureMovesTheProjectFluid)
{
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_NE(tech, nullptr);
    CExtEdit* supply = Panel()->GetEditSupplyTemp();
    const double before = ProjectFluid()->GetpWC()->GetTemp();
    ASSERT_NE(before, 80);

    // Left without a change: nothing.
    supply->setFocus();
    m_Host->SuggestButton()->setFocus();
    EXPECT_EQ(ProjectFluid()->GetpWC()->GetTemp(), before);

    TypeSI(supply, 70);
    EXPECT_EQ(ProjectFluid()->GetpWC()->GetTemp(), 70);
    EXPECT_EQ(tech->GetValue(CDS_TechnicalParameter::eDefaultISHeatingTps), 70);
    EXPECT_EQ(tech->GetDefaultISDT(), 10);
}

TEST_F(PMPanelTest, ANewReturnTemperatureGivesTheDegasserTheLimiter)
{
    Panel()->SetEditValue(Panel()->GetEditDegasserTemp(), 40);
    TypeSI(Panel()->GetEditReturnTemp(), 55);
    EXPECT_EQ(Panel()->GetEditDegasserTemp()->m_dValue, 90);
}
