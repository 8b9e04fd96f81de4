// The cooling panel of the pressure-maintenance dialog on the real frame, view and shipped
// catalogue: its defaults, the cooling temperature order, the optional minimum, the fill and
// make-up water temperatures kept equal, loading a stored input, and a cooling selection.
#include "pressure_ui_support.h"

#include "core/numformat.h"
#include "pressure/ui/dlgindselpmsysvolcooling.h"

#include <QTimer>

#include <functional>

namespace {

// "%1 can't be lower than %2" (24365) or "%1 can't be greater than %2" (24366) with the first
// label as it stands and the second lower-cased.
QString Order(int textId, int labelId, int otherId)
{
    QString text;
    // Builds the sentence from the application's own localized texts, so the expected tooltip
    // follows the loaded language. Order(kLower, kMaxTemp, kReturnTemp) says that the maximum
    // can't be lower than the return temperature.
    FormatStringById2(text, textId, AppServices().LoadLocalizedString(labelId),
                      AppServices().LoadLocalizedString(otherId).toLower());
    return text;
}

// Text ids: first the two sentences, then the field labels put into them.
constexpr int kLower = 24365;
constexpr int kGreater = 24366;
constexpr int kMaxTemp = 24319, kMinTemp = 24320, kFillTemp = 24321, kReturnTemp = 24362;

} // namespace

TEST_F(PMCoolingTest, ANewCoolingProjectStartsFromTheCoolingDefaultsAndPassesItsCheck)
{
    struct SCase {
        const char* name;
        CExtEdit* edit;
        double si;
    };
    // Three values repeat another field: the unticked minimum is the supply temperature (6), the
    // make-up water is the fill water (15) and the degasser is at the return temperature (12).
    const SCase cases[] = {
        {"maximum", m_pCooling->GetEditMaxTemp(), 45.0},     {"supply", m_pCooling->GetEditSupplyTemp(), 6.0},
        {"return", m_pCooling->GetEditReturnTemp(), 12.0},   {"minimum", m_pCooling->GetEditMinTemp(), 6.0},
        {"fill", m_pCooling->GetEditFillTemp(), 15.0},       {"make-up", m_pCooling->GetEditMakeUpTemp(), 15.0},
        {"degasser", m_pCooling->GetEditDegasserTemp(), 12.0},
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(c.edit->m_dValue, c.si, 1e-9) << c.name;
    EXPECT_FALSE(m_pCooling->GetCheckMinTemp()->isChecked());
    EXPECT_FALSE(m_pCooling->GetEditMinTemp()->isEnabled());
    // The defaults keep the order: the return of 12 is below the maximum of 45, and the fill of 15
    // is above the minimum of 6.
    EXPECT_TRUE(m_pCooling->CheckCoolingTemperatures(
        m_pCooling->GetEditMaxTemp(), m_pCooling->GetEditSupplyTemp(), m_pCooling->GetEditReturnTemp(),
        m_pCooling->GetEditMinTemp(), false, m_pCooling->GetEditFillTemp(), false));
    EXPECT_EQ(Tip(m_pCooling->GetEditMaxTemp()),
              QStringLiteral("Max. temperature that can be reached when the system is out of operation"));

    // The type is set before the panel fills in its values, so the input is already a cooling one.
    CPMInputUser input;
    input.SetApplicationType(2);
    ASSERT_TRUE(m_pCooling->FillInputUser(&input));
    EXPECT_DOUBLE_EQ(input.GetMaxTemperature(), 45.0);
    // The panel has no value of its own for the limiter in this table; the input gets the maximum
    // temperature there.
    EXPECT_DOUBLE_EQ(input.GetSafetyTempLimiter(), 45.0);
    EXPECT_DOUBLE_EQ(input.GetFillTemperature(), 15.0);
    // An unticked minimum is still written, as the supply temperature. The flag on the next line
    // is what tells it from a minimum the user typed.
    EXPECT_DOUBLE_EQ(input.GetMinTemperature(), 6.0);
    EXPECT_FALSE(input.IsMinTemperatureChecked());
}

TEST_F(PMCoolingTest, TemperaturesOutOfTheCoolingOrderMarkBothFieldsWithTheirSentences)
{
    // Each broken rule marks two fields, and each field words the rule from its own side: one
    // can't be lower, the other can't be greater.
    struct SMark {
        CExtEdit* edit;
        QString tip;
    };
    struct SCase {
        const char* name;
        std::function<void()> act;
        std::vector<SMark> marks;
    };
    CDlgIndSelPMCooling* p = m_pCooling;
    // The typed values break one rule each against the defaults: return 50 over maximum 45, fill 3
    // under the ticked minimum 4, and fill 5 under the supply of 6 that stands in for the unticked
    // minimum.
    const SCase cases[] = {
        {"return above the maximum",
         [&] { TypeSI(p->GetEditReturnTemp(), 50.0); },
         {{p->GetEditMaxTemp(), Order(kLower, kMaxTemp, kReturnTemp)},
          {p->GetEditReturnTemp(), Order(kGreater, kReturnTemp, kMaxTemp)}}},
        {"fill below a ticked minimum",
         [&] {
             // Ticking comes first, since the minimum can't be edited while the box is unticked.
             p->GetCheckMinTemp()->click();
             TypeSI(p->GetEditMinTemp(), 4.0);
             TypeSI(p->GetEditFillTemp(), 3.0);
         },
         {{p->GetEditFillTemp(), Order(kLower, kFillTemp, kMinTemp)},
          {p->GetEditMinTemp(), Order(kGreater, kMinTemp, kFillTemp)}}},
        // Unticked, the minimum is the supply temperature.
        {"fill below the supply, minimum unticked",
         [&] { TypeSI(p->GetEditFillTemp(), 5.0); },
         {{p->GetEditFillTemp(), Order(kLower, kFillTemp, kMinTemp)},
          {p->GetEditMinTemp(), Order(kGreater, kMinTemp, kFillTemp)}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the marks, values and tick of the case before. Without it the second case's
        // ticked minimum of 4 would carry over, and a fill of 5 would be in order in the third.
        p->ResetToDefaults();
        ASSERT_FALSE(Framed(p->GetEditMaxTemp()));
        c.act();
        for (const SMark& mark : c.marks) {
            EXPECT_TRUE(Framed(mark.edit)) << mark.tip.toStdString();
            EXPECT_EQ(Tip(mark.edit), mark.tip);
        }
        // The supply field stays unmarked in every case, even where its value is the limit: the
        // mark then goes to the minimum field that shows it.
        EXPECT_FALSE(Framed(p->GetEditSupplyTemp()));
    }
}

TEST_F(PMCoolingTest, TheMinimumIsTheUsersOnlyWhileTickedAndOtherwiseFollowsTheSupply)
{
    CDlgIndSelPMCooling* p = m_pCooling;
    // Ticking does not keep the supply temperature of 6 shown until then; the field starts at 0.
    p->GetCheckMinTemp()->click();
    EXPECT_TRUE(p->GetEditMinTemp()->isEnabled());
    EXPECT_DOUBLE_EQ(p->GetEditMinTemp()->m_dValue, 0.0); // water freezes at 0 degC
    TypeSI(p->GetEditMinTemp(), 3.0);
    // While the box is ticked, a new supply temperature must leave the typed 3 alone.
    TypeSI(p->GetEditSupplyTemp(), 7.0);
    EXPECT_DOUBLE_EQ(p->GetEditMinTemp()->m_dValue, 3.0);

    p->GetCheckMinTemp()->click();
    EXPECT_FALSE(p->GetEditMinTemp()->isEnabled());
    // Unticking drops the typed 3 and takes the present supply temperature, 7, not the default of
    // 6.
    EXPECT_DOUBLE_EQ(p->GetEditMinTemp()->m_dValue, 7.0);
    TypeSI(p->GetEditSupplyTemp(), 8.0);
    // Lets queued events run before the value is read, so an update made through the event loop
    // has arrived too.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(p->GetEditMinTemp()->m_dValue, 8.0);
}

TEST_F(PMCoolingTest, FillAndMakeUpWaterTemperatureFollowEachOther)
{
    // A make-up type has to be chosen first, because the make-up temperature is shown for a
    // project that has make-up water.
    Choose(m_pDlg->GetComboWaterMakeUp(), QStringLiteral("WMUP_TYPE_STD"));
    ASSERT_TRUE(m_pCooling->IsWaterMakeUpShown());
    // Both directions are tried with values above the supply of 6, so no order rule is broken yet.
    TypeSI(m_pCooling->GetEditMakeUpTemp(), 10.0);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditFillTemp()->m_dValue, 10.0);
    TypeSI(m_pCooling->GetEditFillTemp(), 12.0);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditMakeUpTemp()->m_dValue, 12.0);

    // The make-up water below the supply is the fill water below it: both edits carry the mark.
    TypeSI(m_pCooling->GetEditMakeUpTemp(), 4.0);
    EXPECT_TRUE(Framed(m_pCooling->GetEditFillTemp()));
    EXPECT_TRUE(Framed(m_pCooling->GetEditMakeUpTemp()));
    // The make-up edit carries the sentence of the fill water, worded with the fill label and not
    // with its own.
    EXPECT_EQ(Tip(m_pCooling->GetEditMakeUpTemp()), Order(kLower, kFillTemp, kMinTemp));
}

TEST_F(PMCoolingTest, AStoredInputLoadsWithItsTickedMinimumAndItsLists)
{
    // The temperatures all differ from the panel's defaults, for example 40 against 45 and 14
    // against 15, so a field that was not loaded can't pass by chance.
    CPMInputUser input;
    input.SetApplicationType(2);
    input.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_NONE"));
    input.SetSupplyTemperature(7.0);
    input.SetReturnTemperature(13.0);
    input.SetMaxTemperature(40.0);
    input.SetFillTemperature(14.0);
    input.SetMinTemperature(3.0);
    input.SetMinTemperatureChecked(true);
    input.GetColdGeneratorList()->AddGenerator(QStringLiteral("PM_CG_CHILLER_PHE"), 100000.0, -1, 7.0);
    ASSERT_TRUE(m_pCooling->LoadFromInputUser(&input));
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditMaxTemp()->m_dValue, 40.0);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditFillTemp()->m_dValue, 14.0);
    EXPECT_TRUE(m_pCooling->GetCheckMinTemp()->isChecked());
    EXPECT_TRUE(m_pCooling->GetEditMinTemp()->isEnabled());
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditMinTemp()->m_dValue, 3.0);
    EXPECT_EQ(m_pCooling->GetColdGeneratorList()->GetCount(), 1);

    // The same input is loaded again over the first load. Its stored minimum is still 3, but
    // without the tick the panel must show the supply temperature of 7.
    input.SetMinTemperatureChecked(false);
    ASSERT_TRUE(m_pCooling->LoadFromInputUser(&input));
    EXPECT_FALSE(m_pCooling->GetEditMinTemp()->isEnabled());
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditMinTemp()->m_dValue, 7.0);
}

TEST_F(PMCoolingTest, ANewFluidTemperatureMovesSupplyReturnUntickedMinimumAndDegasser)
{
    // This is the project's own fluid object, so the temperature set on it is the one the panel
    // finds. The change reaches the fields through the OnWaterChange() call that follows.
    CDS_WaterCharacteristic* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    ASSERT_NE(fluid, nullptr);
    fluid->SetTemp(8.0);
    m_pCooling->OnWaterChange(2);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditSupplyTemp()->m_dValue, 8.0);
    // The return stays 6 above the supply, as in the defaults of 6 and 12: a fluid at 8 gives 14.
    // The degasser goes with the return, and the unticked minimum with the supply.
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditReturnTemp()->m_dValue, 14.0);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditMinTemp()->m_dValue, 8.0);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditDegasserTemp()->m_dValue, 14.0);
    // Outside a cooling project the panel keeps its temperatures.
    Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 1);
    fluid->SetTemp(9.0);
    m_pCooling->OnWaterChange(2);
    // The fluid is now at 9, but the supply keeps the 8 it got while the project was a cooling
    // one.
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditSupplyTemp()->m_dValue, 8.0);
}

TEST_F(PMCoolingTest, ACoolingSelectionIsSuggestedWithTheContractionOfItsWater)
{
    // The texts of the message boxes go into the failure message, as they tell why no selection
    // came about.
    ASSERT_TRUE(Suggest()) << BoxTexts().toStdString();
    EXPECT_TRUE(m_Boxes.empty()) << BoxTexts().toStdString();
    CSelectPMList* list = m_pDlg->GetSelectPMList();
    ASSERT_NE(list, nullptr);
    CPMInputUser* input = list->GetpInputUser();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetApplicationType(), 2);
    // The panel's default maximum has to arrive in the input of the suggested list.
    EXPECT_DOUBLE_EQ(input->GetMaxTemperature(), 45.0);
    // Checks the sign and not an amount, so the test does not depend on exact water data.
    EXPECT_GT(input->GetContractionVolume(), 0.0);
}

TEST_F(PMCoolingTest, AChillerAndTenFanCoilsGiveTheWaterContentAndPowerOnOkAndSuggestProposesVessels)
{
    using D = CDlgIndSelPMSysVolCooling;
    // The click further down does not return while the modal dialog is open, so the steps in the
    // dialog have to be arranged beforehand. The signal comes as the dialog is about to open, and
    // the zero timer then fires inside the dialog's own event loop.
    QObject::connect(m_pCooling, &CDlgIndSelPMCooling::SystemVolumeDialogOpening, m_pCooling, [] {
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
            // If another modal widget is in front, it is closed after the failure is noted.
            // Otherwise the click would never return and the test would hang.
            if (!dlg) {
                ADD_FAILURE() << "no system-volume dialog";
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            CSSheet* generators = dlg->GetSheet(D::eGenerators);
            CSSheet* consumers = dlg->GetSheet(D::eConsumers);
            // The first types offered: a plate chiller of 50 kW, a fan coil of 5 kW, ten of them.
            GridUser::ClickCell(generators, 1, 3);
            // The type is chosen by the click before, so the power is typed into a row that
            // already has a generator.
            GridUser::TypeCell(generators, D::eGenPower, 3, QStringLiteral("50000"));
            dlg->GetEditOutdoorTemp()->setText(QStringLiteral("35"));
            GridUser::ClickCell(consumers, 1, 3);
            GridUser::TypeCell(consumers, D::eConsPower, 3, QStringLiteral("5000"));
            GridUser::TypeCell(consumers, D::eConsQuantity, 3, QStringLiteral("10"));
            // Accepting closes the dialog, which lets the waiting click() return and the checks
            // below run.
            GridUser::PressOK(dlg->GetButtonOK());
        });
    });
    // Runs the whole dialog: when this line is done, the lists hold what was entered.
    m_pCooling->GetButtonWaterContent()->click();
    CColdGeneratorList* generators = m_pCooling->GetColdGeneratorList();
    CColdConsumersList* consumers = m_pCooling->GetColdConsumersList();
    ASSERT_EQ(generators->GetCount(), 1);
    ASSERT_EQ(consumers->GetCount(), 1);
    EXPECT_EQ(generators->GetItem(0)->typeID, QStringLiteral("PM_CG_CHILLER_PHE"));
    EXPECT_DOUBLE_EQ(generators->GetDesignOutdoorTemp(), 35.0);
    EXPECT_EQ(consumers->GetItem(0)->typeID, QStringLiteral("PM_C_FANCOIL"));
    EXPECT_EQ(consumers->GetItem(0)->quantity, 10);
    // The consumers' content is asked for at 6 and 12, the supply and return temperatures the
    // panel starts with.
    const double content = consumers->GetTotalContent(6.0, 12.0) + generators->GetTotalContent();
    EXPECT_GT(content, 0.0);
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditWaterContent()->m_dValue, content);
    // The chiller's 50000 W equals the ten fan coils of 5000 W together, so generators and
    // consumers are balanced.
    EXPECT_DOUBLE_EQ(m_pCooling->GetEditInstalledPower()->m_dValue, 50000.0);
    // Both come from the lists now.
    EXPECT_TRUE(m_pCooling->GetEditWaterContent()->isReadOnly());
    EXPECT_TRUE(m_pCooling->GetEditInstalledPower()->isReadOnly());

    ASSERT_TRUE(Suggest()) << BoxTexts().toStdString();
    EXPECT_TRUE(m_Boxes.empty()) << BoxTexts().toStdString();
    CPMInputUser* input = m_pDlg->GetSelectPMList()->GetpInputUser();
    // The input takes the edit's text, shown to 2 decimals of m3.
    EXPECT_NEAR(input->GetSystemVolume(), content, 0.005);
    // The lists travel with the input, so the details behind the volume are still there after the
    // suggestion.
    EXPECT_EQ(input->GetColdConsumersList()->GetCount(), 1);
    EXPECT_TRUE(input->HasSystemVolumeDetails());
}
