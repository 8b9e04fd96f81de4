// The no-pressure-maintenance panel in the test's host dialog: its rows inside the two groups,
// the defaults, what it writes into the input and loads from it, and the water-content check.
#include "pressure_ui_support.h"

namespace {

// The panel made and told of the document as the owner does it, in a heating project.
class PMNoPanelTest : public PMPanelTest {
protected:
    // Builds on the base fixture's host. The panel is parented to that host, so no test deletes
    // it.
    void SetUp() override
    {
        PMPanelTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the panel would be built on a host that may not exist.
        if (HasFatalFailure())
            return;
        m_Panel = new CDlgIndSelPMNo(m_Host.get());
        m_Panel->OnInitDialog();
        m_Panel->SetCallbacks(m_Host.get());
        m_Panel->OnNewDocument();
        // isVisible() is false for a widget that has not been shown, so the group checks depend on
        // this call.
        m_Panel->show();
    }
    // Gives an input without pressure maintenance in which the two functions are switched
    // independently: degassing as 1 or 0, make-up through its type ID.
    CPMInputUser Input(bool degassing, bool makeUp) const
    {
        CPMInputUser in;
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_NONE_TAB"));
        in.SetDegassing(degassing ? 1 : 0);
        in.SetWaterMakeUpTypeID(makeUp ? QStringLiteral("WMUP_TYPE_WITHSOFT") : QStringLiteral("WMUP_TYPE_NONE"));
        return in;
    }
    // Changes the held value first and then the text made from it. No key is pressed, so this is
    // not the same as a user's entry; Type() is used where that matters.
    static void SetSI(CExtEdit* edit, double si)
    {
        edit->m_dValue = si;
        edit->RefreshText();
    }
    // The labels carry their control ID in decimal as object name. An unknown ID gives a null
    // pointer.
    QLabel* Label(int id) const { return m_Panel->findChild<QLabel*>(QString::number(id)); }
    // The SI value held, not the rounded text.
    static double Value(const CExtEdit* edit) { return edit->m_dValue; }

    CDlgIndSelPMNo* m_Panel = nullptr; // owned by the host
};

TEST_F(PMNoPanelTest, TheNewRowsLieInTheirGroupsWhichAreOnlyGreyed)
{
    // Groups and edits are compared by geometry(), which is relative to the parent. This works
    // because they lie side by side on the panel; an edit made a child of its group would no
    // longer fit the check.
    const QRect degassing = m_Panel->GetDegassingGroup()->geometry();
    const QRect makeUp = m_Panel->GetWaterMakeUpGroup()->geometry();
    EXPECT_FALSE(degassing.intersects(makeUp));
    for (CExtEdit* edit : {m_Panel->GetEditDegasserTemp(), m_Panel->GetEditDegasserPressure(), m_Panel->GetEditWaterContent()})
        EXPECT_TRUE(degassing.contains(edit->geometry())) << edit->objectName().toStdString();
    for (CExtEdit* edit : {m_Panel->GetEditNetworkPressure(), m_Panel->GetEditMakeUpTemp(), m_Panel->GetEditWaterHardness()})
        EXPECT_TRUE(makeUp.contains(edit->geometry())) << edit->objectName().toStdString();
    EXPECT_LE(makeUp.bottom(), m_Panel->height());
    EXPECT_EQ(Label(CDlgIndSelPMNo::IDC_STATICDEGASSERPRESSURE)->text(),
              Text(24414));
    EXPECT_EQ(Label(CDlgIndSelPMNo::IDC_UNITWATERCONTENT)->text(),
              GetUnitDB()->GetDefaultUnitName(PHYS_VOLUME));

    const QSize size = m_Panel->size();
    // The second argument repeats the state of the other group: make-up is still on here, while
    // degassing is already off in the next call.
    m_Panel->ShowDegassingGroup(false, true);
    m_Panel->ShowWaterMakeUpGroup(false, false);
    EXPECT_TRUE(m_Panel->GetDegassingGroup()->isVisible());
    EXPECT_TRUE(m_Panel->GetWaterMakeUpGroup()->isVisible());
    EXPECT_FALSE(m_Panel->GetEditDegasserPressure()->isEnabled());
    EXPECT_FALSE(m_Panel->GetEditWaterContent()->isEnabled());
    EXPECT_FALSE(m_Panel->GetEditWaterHardness()->isEnabled());
    EXPECT_EQ(m_Panel->GetWaterMakeUpGroup()->geometry(), makeUp);
    EXPECT_EQ(m_Panel->size(), size);
    // Switching degassing back on must leave the make-up fields grey.
    m_Panel->ShowDegassingGroup(true, false);
    EXPECT_TRUE(m_Panel->GetEditWaterContent()->isEnabled());
    EXPECT_FALSE(m_Panel->GetEditWaterHardness()->isEnabled());
}

TEST_F(PMNoPanelTest, DefaultsFollowTheApplicationTypeOfTheTechnicalParameters)
{
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_TRUE(tech);
    using T = CDS_TechnicalParameter;
    const int previous = tech->GetInt(T::eApplicationType);
    for (int type : {1, 2}) {
        tech->SetValue(T::eApplicationType, type);
        // Set to a value other than the default, so the 5.0 found below can only come from the
        // reset.
        SetSI(m_Panel->GetEditWaterContent(), 1);
        m_Panel->ResetToDefaults();
        const double dt = tech->GetDefaultISDT();
        // The degasser is expected at the return temperature. Type 2, cooling, has its return
        // above the supply, so the spread is added; otherwise it is subtracted. With a spread of 6
        // a cooling supply of 6 gives 12, and with 20 a heating supply of 70 gives 50.
        const double expected = type == 2 ? tech->GetValue(T::eDefaultISCoolingTps) + dt
                                          : tech->GetValue(T::eDefaultISHeatingTps) - dt;
        EXPECT_NEAR(Value(m_Panel->GetEditDegasserTemp()), expected, 1e-9) << type;
        EXPECT_NEAR(Value(m_Panel->GetEditDegasserPressure()), 200000, 1e-6) << type;
        EXPECT_NEAR(Value(m_Panel->GetEditWaterContent()), 5.0, 1e-9) << type;
        EXPECT_NEAR(Value(m_Panel->GetEditWaterHardness()), tech->GetValue(T::eWaterHardness), 1e-9) << type;
    }
    // The parameters belong to the project, so the application type found at the start is put
    // back.
    tech->SetValue(T::eApplicationType, previous);
}

TEST_F(PMNoPanelTest, OnlyTheChosenFunctionsAreWrittenAndLoaded)
{
    SetSI(m_Panel->GetEditDegasserPressure(), 150000);
    SetSI(m_Panel->GetEditWaterContent(), 2);
    SetSI(m_Panel->GetEditWaterHardness(), 3);
    // An untouched input supplies the values that must remain wherever a function is not chosen.
    const CPMInputUser fresh;
    // All four combinations are run, because pressure and volume must depend on degassing alone
    // and the hardness on make-up alone.
    for (bool degassing : {false, true})
        for (bool makeUp : {false, true}) {
            CPMInputUser in = Input(degassing, makeUp);
            ASSERT_TRUE(m_Panel->FillInputUser(&in));
            EXPECT_EQ(in.GetDegasserPressure(), degassing ? 150000 : fresh.GetDegasserPressure()) << degassing << makeUp;
            EXPECT_EQ(in.GetSystemVolume(), degassing ? 2 : fresh.GetSystemVolume()) << degassing << makeUp;
            EXPECT_EQ(in.GetWaterHardness(), makeUp ? 3 : fresh.GetWaterHardness()) << degassing << makeUp;
        }
    EXPECT_FALSE(m_Panel->FillInputUser(nullptr));

    // These figures differ from the 150000, 2 and 3 still standing in the panel, so an edit that
    // was not loaded would show.
    CPMInputUser stored = Input(true, true);
    stored.SetDegasserPressure(120000);
    stored.SetSystemVolume(7);
    stored.SetWaterHardness(4);
    ASSERT_TRUE(m_Panel->LoadFromInputUser(&stored));
    EXPECT_NEAR(Value(m_Panel->GetEditDegasserPressure()), 120000, 1e-6);
    EXPECT_NEAR(Value(m_Panel->GetEditWaterContent()), 7, 1e-9);
    EXPECT_NEAR(Value(m_Panel->GetEditWaterHardness()), 4, 1e-9);
}

TEST_F(PMNoPanelTest, AMissingWaterContentIsMarkedUntilItIsCorrected)
{
    // The host's flags are set to the same choice that Input() writes, so that the owner and the
    // input agree on which functions are on.
    m_Host->degassing = true;
    m_Host->makeUp = true;
    CExtEdit* content = m_Panel->GetEditWaterContent();
    SetSI(content, 0);
    CPMInputUser in = Input(true, true);
    // Filling has to precede verifying: it carries the edit's zero into the input that is then
    // checked.
    m_Panel->FillInputUser(&in);
    EXPECT_FALSE(m_Panel->VerifyInputs(&in));
    const auto& errors = m_Panel->GetErrorMap();
    ASSERT_EQ(errors.count(CDlgIndSelPMPanelBase::eKeyWaterContent), 1u);
    // The map holds the message with its line break and dash, ready to be joined into the box. The
    // tip holds the bare text.
    EXPECT_EQ(errors.at(CDlgIndSelPMPanelBase::eKeyWaterContent), QStringLiteral("\r\n - ") + Text(24306));
    EXPECT_EQ(m_Panel->GetTipText(content), Text(24306));
    EXPECT_TRUE(content->IsWarningFrameShown());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].text.contains(Text(24306)));

    Type(content, QStringLiteral("2"));
    in = Input(true, true);
    m_Panel->FillInputUser(&in);
    EXPECT_TRUE(m_Panel->VerifyInputs(&in));
    EXPECT_FALSE(content->IsWarningFrameShown());
    EXPECT_TRUE(m_Panel->GetTipText(content).isEmpty());

    // Neither function: only the input's own checks, which pass.
    m_Host->degassing = m_Host->makeUp = false;
    // The zero that was refused above is accepted once neither function is chosen.
    SetSI(content, 0);
    in = Input(false, false);
    m_Panel->FillInputUser(&in);
    EXPECT_TRUE(m_Panel->VerifyInputs(&in));
    EXPECT_FALSE(m_Panel->VerifyInputs(nullptr));
}

} // namespace
