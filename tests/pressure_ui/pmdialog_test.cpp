// The pressure-maintenance dialog of the Selection tab on the real frame, view and shipped
// catalogue: a solar selection from Suggest to the stored record, editing it again, the choices
// the catalogue offers, the Suggest rules and the solar panel's checks.
#include "pressure_ui_support.h"

#include "ui/ribbonex.h"

#include "app/mainframe.h"
#include "catalogue/values.h"
#include "core/appservices.h"

#include <QDir>

namespace {

// Keeps the combo's order, so position i in the result is row i of the list. An empty combo gives
// an empty list, on which value(0) yields an empty string instead of failing.
QStringList ComboIDs(const QComboBox* combo)
{
    QStringList IDs;
    for (int i = 0; i < combo->count(); ++i)
        IDs.append(combo->itemData(i).toString());
    return IDs;
}

} // namespace

TEST_F(PMDialogTest, ASolarSelectionIsSuggestedSelectedAndStoredInThePressureMaintenanceTable)
{
    EXPECT_EQ(m_pDlg->GetDlgCaption(), QStringLiteral("Pressurisation - Solar"));
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Select"));
    EXPECT_FALSE(m_pDlg->GetButtonCancel()->isVisible());
    EXPECT_FALSE(m_pDlg->GetButtonSelect()->isEnabled());
    // The argument is the answer given to the confirmation: true for OK, false for Cancel. The
    // checks above have to come first, because they describe the dialog before any choice exists.
    SuggestPickSelect(true);
    EXPECT_TRUE(m_Boxes.empty()) << BoxTexts().toStdString();
    EXPECT_EQ(m_iConfirmations, 1);
    const std::vector<CDS_SSelPMaint*> stored = Stored();
    // Fatal, because stored[0] is dereferenced right below; the same pattern guards each later use
    // of Stored()[0].
    ASSERT_EQ(stored.size(), 1u);
    CPMInputUser* input = InputOf(stored[0]);
    ASSERT_NE(input, nullptr);
    // 4 is the application type of solar, the same number that selects the solar panel as the
    // current panel key.
    EXPECT_EQ(input->GetApplicationType(), 4);
    EXPECT_DOUBLE_EQ(input->GetSystemVolume(), 1.0);
    EXPECT_DOUBLE_EQ(input->GetSolarContent(), 0.1);
    EXPECT_NE(stored[0]->GetVesselIDPtr().MP, nullptr);

    // What the user sees: the dialog with its solar panel, rendered.
    const QImage image = m_pDlg->grab().toImage();
    // The checks below read the image held in memory; the saved copy in the temporary directory is
    // there to be looked at.
    image.save(QDir(m_Dir.path()).filePath(QStringLiteral("pmdialog.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.height(), m_pSolar->geometry().bottom());
    // Something is drawn on the panel: its labels and edits differ from the dialog's background
    // (where exactly depends on the font's widths).
    int drawn = 0;
    // The intersection keeps every coordinate inside the image, which pixel() needs. QRect's
    // bottom() and right() are inclusive, hence the <= in both loops.
    const QRect solar = m_pSolar->geometry() & image.rect();
    for (int y = solar.top(); y <= solar.bottom(); ++y)
        for (int x = solar.left(); x <= solar.right(); ++x)
            drawn += image.pixel(x, y) != image.pixel(2, 2) ? 1 : 0;
    // More than one pixel in fifty must differ from the background sample at (2, 2). A panel of
    // 400 by 200 pixels, for example, would need more than 1600 of them.
    EXPECT_GT(drawn, solar.width() * solar.height() / 50);
}

TEST_F(PMDialogTest, TheStoredSelectionSurvivesSaveAndReopenAndOpensAgainInEditMode)
{
    SuggestPickSelect(true);
    ASSERT_EQ(Stored().size(), 1u);
    // Remembered as an ID and not as a pointer: reopening reads the project anew, so the record is
    // fetched again before the two are compared.
    const QString vessel = Stored()[0]->GetVesselIDPtr().ID;
    const QString path = QDir(m_Dir.path()).filePath(QStringLiteral("Solar.wbl"));
    SaveAs(path);
    ASSERT_TRUE(m_Doc->OnOpenDocument(path));
    // Lets whatever the opening has queued run before the stored records and the dialog are looked
    // at.
    QCoreApplication::processEvents();
    ASSERT_EQ(Stored().size(), 1u);
    CDS_SSelPMaint* record = Stored()[0];
    EXPECT_EQ(record->GetVesselIDPtr().ID, vessel);
    ASSERT_NE(InputOf(record), nullptr);
    EXPECT_DOUBLE_EQ(InputOf(record)->GetSolarContent(), 0.1);
    Edit(record);
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Apply"));
    // The 0.1 now comes out of the file: it was saved with the record, read back, and put into the
    // panel by the edit.
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditSolarContent()->m_dValue, 0.1);
}

TEST_F(PMDialogTest, AnEditedSelectionChangesOnlyWhenItsConfirmationSaysOk)
{
    SuggestPickSelect(true);
    ASSERT_EQ(Stored().size(), 1u);
    CDS_SSelPMaint* record = Stored()[0];
    Edit(record);
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_TRUE(m_pDlg->GetButtonCancel()->isVisible());
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditWaterContent()->m_dValue, 1.0);

    // A changed input confirmed with Cancel: the record keeps what it had.
    SetSI(m_pSolar->GetEditWaterContent(), 2.0);
    // Suggest and the pick run in full with 2.0 and only the confirmation is refused. The 1.0
    // found below therefore shows that the record is written after the confirmation, not while
    // suggesting.
    SuggestPickSelect(false);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_DOUBLE_EQ(InputOf(record)->GetSystemVolume(), 1.0);
    // Refusing does not leave edit mode. The second run depends on this, since a selection made in
    // normal mode is stored as a new record.
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Apply"));

    // Confirmed with OK: the same record takes it, and the dialog is back in normal mode.
    SuggestPickSelect(true);
    ASSERT_EQ(Stored().size(), 1u);
    // The same pointer, not just the same count: the record is updated in place instead of being
    // replaced by a new one.
    EXPECT_EQ(Stored()[0], record);
    EXPECT_DOUBLE_EQ(InputOf(record)->GetSystemVolume(), 2.0);
    // A return to normal mode that goes through the event queue has to be delivered before the
    // buttons are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Select"));
    EXPECT_FALSE(m_pDlg->GetButtonCancel()->isVisible());
}

TEST_F(PMDialogTest, ResetInEditModeLeavesItAndKeepsTheThreeChoices)
{
    // Degassing and make-up are set explicitly so that the checks after the reset have known
    // values to find. The third choice, the type, is only read before the click and compared
    // afterwards.
    Tick(m_pDlg->GetCheckDegassing(), true);
    Choose(m_pDlg->GetComboWaterMakeUp(), QStringLiteral("WMUP_TYPE_STD"));
    SuggestPickSelect(true);
    ASSERT_EQ(Stored().size(), 1u);
    Edit(Stored()[0]);
    // Without this the EXPECT_FALSE after the click would also pass if editing had never started.
    ASSERT_TRUE(m_pDlg->IsEditMode());
    const QString type = m_pDlg->GetPMTypeID();
    // Clicked with the record's inputs loaded, so the reset has two things to do: drop the link to
    // the record and clear its values from the panel.
    m_pDlg->GetButtonReset()->click();
    EXPECT_FALSE(m_pDlg->IsEditMode());
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Select"));
    EXPECT_FALSE(m_pDlg->GetButtonCancel()->isVisible());
    EXPECT_EQ(m_pDlg->GetPMTypeID(), type);
    EXPECT_EQ(m_pDlg->GetWaterMakeUpID(), QStringLiteral("WMUP_TYPE_STD"));
    EXPECT_TRUE(m_pDlg->GetCheckDegassing()->isChecked());
    // The panel is back at its defaults.
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditSolarContent()->m_dValue, 0.0);
}

TEST_F(PMDialogTest, EditingIsIgnoredForARecordWhoseApplicationTypeIsNotOffered)
{
    SuggestPickSelect(true);
    ASSERT_EQ(Stored().size(), 1u);
    // The parameter is a bit mask of the offered application types. 1 | 2 is 3, which lacks the
    // bit 4 of the solar record, so the edit request must have no effect.
    Tech()->SetValue(CDS_TechnicalParameter::ePMAppTypes, 1 | 2);
    Edit(Stored()[0]);
    EXPECT_FALSE(m_pDlg->IsEditMode());
    EXPECT_EQ(m_pDlg->GetButtonSelect()->text(), QStringLiteral("Select"));
    // 7 is 1 | 2 | 4, which offers solar again along with the other two types.
    Tech()->SetValue(CDS_TechnicalParameter::ePMAppTypes, 7);
}

TEST_F(PMDialogTest, WithoutPressureMaintenanceSuggestNeedsMakeUpOrDegassingAndBothForCombinedFunctions)
{
    // Without the combined wish one function is enough; with it both are needed. Make-up alone
    // enables Suggest in the second row and no longer does in the fourth, where only the combined
    // flag differs.
    const struct {
        bool makeUp;
        bool degassing;
        bool combined;
        bool enabled;
    } cases[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
        {true, false, true, false},   {false, true, true, false}, {true, true, true, true},
    };
    ASSERT_TRUE(m_pDlg->IsPMTypeInCombo(QStringLiteral("PMT_NONE_TAB")));
    for (const auto& c : cases) {
        Choose(m_pDlg->GetComboWaterMakeUp(),
               c.makeUp ? QStringLiteral("WMUP_TYPE_STD") : QStringLiteral("WMUP_TYPE_NONE"));
        Tick(m_pDlg->GetCheckDegassing(), c.degassing);
        Choose(m_pDlg->GetComboPMType(), QStringLiteral("PMT_NONE_TAB"));
        // The wish as the ribbon states it (the catalogue may offer no such device).
        m_pDlg->GetPrefs().SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, c.combined);
        // The preference is written straight into the dialog's set and no message is sent, so the
        // button has to be re-evaluated by hand. The next test takes the way through the message
        // instead.
        m_pDlg->UpdateSuggestButton();
        // Key 5 is the panel shown without pressure maintenance; it stays current whether or not
        // Suggest is enabled.
        EXPECT_EQ(m_pDlg->GetCurrentPanelKey(), 5);
        EXPECT_EQ(m_pDlg->GetButtonSuggest()->isEnabled(), c.enabled) << c.makeUp << c.degassing << c.combined;
    }
    // Any type with pressure maintenance: the solar panel again, Suggest enabled.
    Choose(m_pDlg->GetComboPMType(), QStringLiteral("PMT_ALL_TAB"));
    EXPECT_EQ(m_pDlg->GetCurrentPanelKey(), 4);
    EXPECT_TRUE(m_pDlg->GetButtonSuggest()->isEnabled());
}

TEST_F(PMDialogTest, TheRibbonsCombinedFunctionsToggleReevaluatesSuggest)
{
    Choose(m_pDlg->GetComboWaterMakeUp(), QStringLiteral("WMUP_TYPE_NONE"));
    Tick(m_pDlg->GetCheckDegassing(), true);
    Choose(m_pDlg->GetComboPMType(), QStringLiteral("PMT_NONE_TAB"));
    // Degassing alone is enough while the combined wish is off. Starting from an enabled button
    // makes the toggle the only cause of the change that follows.
    ASSERT_TRUE(m_pDlg->GetButtonSuggest()->isEnabled());
    // As the ribbon does it: the tab's preferences toggled, then every window told (2873).
    IPMWQPrefs* prefs = m_pTab->GetPMPrefs();
    // The tab hands out the dialog itself as its preferences, so a value set through this pointer
    // is read back through m_pDlg below.
    ASSERT_EQ(prefs, static_cast<IPMWQPrefs*>(m_pDlg));
    prefs->SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, true);
    // The last argument repeats the new state of the toggle, 1 for on and 0 for off. The button is
    // checked after the message has been sent, when the dialog has had its chance to react.
    SendMessageToDescendants(m_Frame.get(), WM_USER_PMPREFCHANGE, 0, 1);
    EXPECT_TRUE(m_pDlg->GetPrefValue(CPMWQPrefs::ePrefCombinedFunctions));
    EXPECT_FALSE(m_pDlg->GetButtonSuggest()->isEnabled());
    prefs->SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, false);
    SendMessageToDescendants(m_Frame.get(), WM_USER_PMPREFCHANGE, 0, 0);
    EXPECT_TRUE(m_pDlg->GetButtonSuggest()->isEnabled());
    // Getting Suggest back makes no choice by itself, so there is still nothing to select.
    EXPECT_FALSE(m_pDlg->GetButtonSelect()->isEnabled());
}

TEST_F(PMDialogTest, AMakeUpEntryWhoseSortNumberIsNoNumberIsNotOffered)
{
    auto* table = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("WATERMAKEUPTYPECB_TAB")).MP);
    ASSERT_NE(table, nullptr);
    IDPTR ref;
    ASSERT_TRUE(s_pDB->CreateObject(ref, QStringLiteral("CDB_StringID"), QStringLiteral("WMUP_TYPE_XTEST")));
    // The sort number is kept as text in ID1. With a text that is not a number the entry has no
    // place in the order, and the combo must leave it out.
    static_cast<CDB_StringID*>(ref.MP)->SetID1(QStringLiteral("x"));
    table->Insert(ref);
    m_pDlg->FillWaterMakeUpCombo(QStringLiteral("WMUP_TYPE_XTEST"));
    // The IDs are copied out before the cleanup, so the checks further down no longer need the
    // test entry.
    const QStringList IDs = ComboIDs(m_pDlg->GetComboWaterMakeUp());
    // Taken out of the table before the object is deleted, so that the table does not keep a
    // reference to a deleted object. Both happen before the checks, which leaves the catalogue as
    // it was whatever they find.
    table->Remove(ref);
    s_pDB->DeleteObject(ref, true);
    EXPECT_FALSE(IDs.contains(QStringLiteral("WMUP_TYPE_XTEST")));
    // Ordered by the sort number; the wanted entry being absent selects the first.
    EXPECT_EQ(IDs.value(0), QStringLiteral("WMUP_TYPE_NONE"));
    EXPECT_EQ(m_pDlg->GetComboWaterMakeUp()->currentIndex(), 0);
}

TEST_F(PMDialogTest, TheSolarPanelTakesTheHeatingDefaultsWithItsOwnMinimumAndFollowsTheFluid)
{
    using T = CDS_TechnicalParameter;
    // The two minima are deliberately different, 10 and 5, so that the check of the minimum
    // temperature can tell which one the panel took.
    Tech()->SetValue(T::ePMSolarMinT, 10);
    Tech()->SetValue(T::ePMHeatingMinT, 5);
    m_pSolar->ResetToDefaults();
    // Read from the technical parameters instead of being written as numbers, so the checks hold
    // for whatever defaults the catalogue has. Return and degasser temperature are both the supply
    // less dt.
    const double supply = Tech()->GetValue(T::eDefaultISHeatingTps);
    const double dt = Tech()->GetDefaultISDT();
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditSafetyTempLimiter()->m_dValue, Tech()->GetValue(T::ePMSafetyTempLimiter));
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditSupplyTemp()->m_dValue, supply);
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditReturnTemp()->m_dValue, supply - dt);
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditDegasserTemp()->m_dValue, supply - dt);
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditMinTemp()->m_dValue, 10) << "the solar minimum, not the heating one";
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditSolarContent()->m_dValue, 0);

    // The user types 60 degC into the ribbon's fluid temperature of the selection and leaves it.
    CMFCRibbonEditEx* temperature = m_Frame->GetRibbonValueEdit(9035);
    ASSERT_NE(temperature, nullptr);
    QLineEdit* typed = temperature->GetEditCtrl();
    ASSERT_NE(typed, nullptr);
    typed->setFocus();
    // Selected first so that the typed digits replace the present text and are not added to it.
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("60"));
    // Return completes the entry, as a user would; the events it causes are processed before the
    // project is read.
    QTest::keyClick(typed, Qt::Key_Return);
    QCoreApplication::processEvents();
    auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    ASSERT_NE(fluid, nullptr);
    // Fatal and checked first: if the 60 had not reached the project's fluid, the panel's values
    // below would say nothing about following it.
    ASSERT_DOUBLE_EQ(fluid->GetpWC()->GetTemp(), 60);
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditSupplyTemp()->m_dValue, 60);
    // The new supply keeps the default difference: with a dt of 20, for instance, return and
    // degasser temperature would both become 40.
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditReturnTemp()->m_dValue, 60 - dt);
    EXPECT_DOUBLE_EQ(m_pSolar->GetEditDegasserTemp()->m_dValue, 60 - dt);
}

TEST_F(PMDialogTest, DegassingForCoolingIsTickedInCoolingAndOffAndDisabledInSolar)
{
    Choose(m_pDlg->GetComboPMType(), QStringLiteral("PMT_ALL_TAB"));
    Tick(m_pDlg->GetCheckDegassing(), true);
    // In solar the preference is off and locked even though degassing is ticked. The two calls are
    // checked separately because value and lock are separate states.
    EXPECT_FALSE(m_pDlg->GetPrefValue(CPMWQPrefs::ePrefDegassingCooling));
    EXPECT_TRUE(m_pDlg->IsPrefDisabled(CPMWQPrefs::ePrefDegassingCooling));
    // The parameter is changed before the dialog is told, so code that reads it during the change
    // already finds 2, which stands for cooling.
    Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 2);
    m_pDlg->OnApplicationTypeChange(2);
    EXPECT_TRUE(m_pDlg->GetPrefValue(CPMWQPrefs::ePrefDegassingCooling));
    EXPECT_FALSE(m_pDlg->IsPrefDisabled(CPMWQPrefs::ePrefDegassingCooling));
    // Without degassing the ribbon may not change it.
    Tick(m_pDlg->GetCheckDegassing(), false);
    EXPECT_TRUE(m_pDlg->IsPrefDisabled(CPMWQPrefs::ePrefDegassingCooling));
    // Back to solar, the type the tests of this fixture start with.
    Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 4);
}

TEST_F(PMDialogTest, ASavedTypeNoLongerOfferedSelectsTheFirst)
{
    auto* parameters = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(parameters, nullptr);
    // An offered type goes first. It proves that the message makes the dialog read the parameter,
    // so that the fallback below is a real answer to the unknown ID.
    parameters->m_PMPressureMaintenanceTypeID = QStringLiteral("PMT_WITHPUMP_TAB");
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    ASSERT_EQ(m_pDlg->GetPMTypeID(), QStringLiteral("PMT_WITHPUMP_TAB"));
    parameters->m_PMPressureMaintenanceTypeID = QStringLiteral("PMT_GONE_TAB");
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(m_pDlg->GetComboPMType()->currentIndex(), 0);
    // Saving writes the choices back.
    Choose(m_pDlg->GetComboPMType(), QStringLiteral("PMT_EXPVSSL_TAB"));
    // Replaces the unknown ID assigned above. The application type is written along with it, 4 for
    // solar.
    m_pDlg->SaveSelectionParameters();
    EXPECT_EQ(parameters->m_PMPressureMaintenanceTypeID, QStringLiteral("PMT_EXPVSSL_TAB"));
    EXPECT_EQ(parameters->m_iPMApplicationType, 4);
}

TEST_F(PMDialogTest, TheSameApplicationTypeAgainKeepsThePanelAndTheResults)
{
    ASSERT_TRUE(Suggest());
    // Solar is already current, so nothing may be rebuilt. The vessel sheet made by Suggest serves
    // as the witness: a cleared view would no longer have it.
    m_pDlg->OnApplicationTypeChange(4);
    EXPECT_EQ(m_pDlg->GetCurrentPanelKey(), 4);
    EXPECT_TRUE(m_pSolar->isVisible());
    EXPECT_NE(m_pView->GetSheet(CRViewSSelPM::kVesselSheet), nullptr);
}

TEST_F(PMDialogTest, EnterInTheViewPostsSuggestThenSelectOnceAChoiceIsMade)
{
    // 13 is the code of the Enter key. The request is posted and not carried out at once, so the
    // events must be processed before a sheet can be expected.
    m_pDlg->OnRViewSSelKeyboardEvent(13);
    QCoreApplication::processEvents();
    ASSERT_NE(m_pView->GetSheet(CRViewSSelPM::kVesselSheet), nullptr);
    // Choosing the vessel enables Select, and from then on the same key means Select instead of
    // Suggest.
    m_pView->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    ASSERT_TRUE(m_pDlg->GetButtonSelect()->isEnabled());
    m_pDlg->OnRViewSSelKeyboardEvent(13);
    QCoreApplication::processEvents();
    // One confirmation for two Enter keys: the first only suggested, the second selected and
    // stored.
    EXPECT_EQ(m_iConfirmations, 1);
    EXPECT_EQ(Stored().size(), 1u);
}

// ---- The solar panel ------------------------------------------------------------------------

TEST_F(PMDialogTest, ASolarContentEqualToTheWaterContentIsAWarningAndSuggestStillRuns)
{
    // The boundary case: 1.0 against a water content of 1.0. Equal already counts as too much,
    // which is why the tip is checked for >= further down.
    SetSI(m_pSolar->GetEditSolarContent(), 1.0);
    EXPECT_TRUE(Suggest());
    EXPECT_TRUE(m_Boxes.empty()) << BoxTexts().toStdString();
    CExtEdit* edit = m_pSolar->GetEditSolarContent();
    EXPECT_TRUE(edit->IsWarningFrameShown());
    EXPECT_TRUE(m_pSolar->GetTipText(edit).startsWith(
        QStringLiteral("Water content of the solar panels can be higher than the total volume")))
        << m_pSolar->GetTipText(edit).toStdString();
    EXPECT_TRUE(m_pSolar->GetTipText(edit).contains(QStringLiteral(" >= ")));
    // A correct value, the edit left: the help tip is back.
    SetSI(edit, 0.2);
    // The focus goes into the field and out again because it is leaving the field that brings the
    // help tip back.
    edit->setFocus();
    m_pDlg->GetButtonSuggest()->setFocus();
    EXPECT_FALSE(edit->IsWarningFrameShown());
    EXPECT_EQ(m_pSolar->GetTipText(edit), QStringLiteral("The water content in the solar panel of the installation"));
}

TEST_F(PMDialogTest, AMissingSolarContentOrTemperaturesOutOfOrderStopSuggestWithOneBox)
{
    // Zero counts as not defined. Unlike the too large content of the previous test, this stops
    // Suggest.
    SetSI(m_pSolar->GetEditSolarContent(), 0.0);
    EXPECT_FALSE(Suggest());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("Solar content must be defined."))) << BoxTexts().toStdString();
    EXPECT_FALSE(m_pDlg->GetButtonSelect()->isEnabled());

    // Supply below return: reported before anything is selected, the view stays cleared.
    m_Boxes.clear();
    // The content is made valid again so that the order of the temperatures is the only thing left
    // to report, and the single box can be put down to it.
    SetSI(m_pSolar->GetEditSolarContent(), 0.1);
    SetSI(m_pSolar->GetEditSupplyTemp(), 40.0);
    SetSI(m_pSolar->GetEditReturnTemp(), 60.0);
    EXPECT_FALSE(Suggest());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("can't be lower than"))) << BoxTexts().toStdString();
    // An empty list shows that the check came before any product was looked for.
    EXPECT_TRUE(m_pDlg->GetSelectPMList()->GetFirstProduct(0) == nullptr);
}

TEST_F(PMDialogTest, WithoutPressureMaintenanceTheDegassersAndMakeUpDevicesAreSuggested)
{
    Choose(m_pDlg->GetComboPMType(), QStringLiteral("PMT_NONE_TAB"));
    Tick(m_pDlg->GetCheckDegassing(), true);
    Choose(m_pDlg->GetComboWaterMakeUp(), QStringLiteral("WMUP_TYPE_WITHSOFT"));
    ASSERT_EQ(m_pDlg->GetCurrentPanelKey(), 5);
    auto* panel = dynamic_cast<CDlgIndSelPMNo*>(m_pDlg->GetPanel(5));
    ASSERT_NE(panel, nullptr);
    // Degassing needs a water content, as the second half of the test shows, so the first run gets
    // a valid one.
    SetSI(panel->GetEditWaterContent(), 2.0);
    ASSERT_TRUE(m_pDlg->GetButtonSuggest()->isEnabled());
    m_pDlg->GetButtonSuggest()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Boxes.empty()) << BoxTexts().toStdString();
    EXPECT_NE(m_pView->GetSheet(CRViewSSelPM::kSkeloSheet), nullptr);
    EXPECT_NE(m_pView->GetSheet(CRViewSSelPM::kBrumoSheet), nullptr);
    // Each of the two functions brings a sheet of its own, while the type without pressure
    // maintenance gives no vessels.
    EXPECT_EQ(m_pView->GetSheet(CRViewSSelPM::kVesselSheet), nullptr);

    // No water content with degassing: one box, the field framed.
    SetSI(panel->GetEditWaterContent(), 0.0);
    m_pDlg->GetButtonSuggest()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("Water content must be defined.")));
    EXPECT_TRUE(panel->GetEditWaterContent()->IsWarningFrameShown());

    // Neither function left: nothing to suggest.
    Tick(m_pDlg->GetCheckDegassing(), false);
    Choose(m_pDlg->GetComboWaterMakeUp(), QStringLiteral("WMUP_TYPE_NONE"));
    EXPECT_FALSE(m_pDlg->GetButtonSuggest()->isEnabled());
}

// Rows 17 and 18 of the calculated data give the expansion pipe of the chosen unit only: a
// unit clicked again is given up and leaves its column empty.
TEST_F(PMDialogTest, TheExpansionPipeRowsFollowTheChosenUnit)
{
    ASSERT_TRUE(Suggest());
    ASSERT_NE(m_pView->GetSheet(CRViewSSelPM::kDravanoSheet), nullptr);
    ASSERT_NE(m_pView->GetSheet(CRViewSSelPM::kMeltiroSheet), nullptr);
    // The first unit row of a sheet, clicked on its name.
    const auto clickFirstUnit = [&](int id) {
        CSheetDescription* sheet = m_pView->GetSheet(id);
        QList<CCellDescription*> cells;
        sheet->GetCellDescriptions(cells, CD_PRODUCT);
        ASSERT_FALSE(cells.isEmpty());
        // The cells are not assumed to come in row order, so the smallest row among them is looked
        // for.
        int row = cells.front()->GetRow();
        for (CCellDescription* c : cells)
            row = std::min(row, c->GetRow());
        CSSheet* grid = sheet->GetSSheetPointer();
        // Scrolled to, as the user would, then clicked.
        const QRect cell = GridUser::CellRect(grid, 6, row);
        // The rectangle is used for scrolling only. The click below is given column and row again,
        // because the cell may have moved on the screen.
        m_pView->EnsureVisible(MS_SHOW_RECT, sheet, CSheetRect{cell.left(), cell.top(), cell.right(), cell.bottom()}, false, row);
        QCoreApplication::processEvents();
        GridUser::ClickCell(grid, 6, row);
        QCoreApplication::processEvents();
    };
    // Fetches the sheet and its grid on each call, so no pointer from before a click is used after
    // the click.
    const auto pipes = [&](int col) {
        CSSheet* grid = m_pView->GetSheet(CRViewSSelPM::kCalculatedSheet)->GetSSheetPointer();
        return QStringList{grid->GetCellText(col, 17), grid->GetCellText(col, 18)};
    };
    // The empty starting state; without it the texts found after the click could have been there
    // all along.
    EXPECT_EQ(pipes(5), (QStringList{QString(), QString()}));
    clickFirstUnit(CRViewSSelPM::kDravanoSheet);
    ASSERT_FALSE(pipes(5).first().isEmpty());
    EXPECT_TRUE(pipes(5).first().startsWith(QLatin1String("DN"))) << pipes(5).join(u',').toStdString();
    // Column 6 must stay empty, since a unit was chosen from the first of the two sheets only.
    EXPECT_EQ(pipes(6), (QStringList{QString(), QString()}));
    // Clicked again, the unit is given up, and its sizes with it.
    clickFirstUnit(CRViewSSelPM::kDravanoSheet);
    EXPECT_EQ(pipes(5), (QStringList{QString(), QString()}));
}
