/*
 * Drives the dialog that creates and edits modules and circuits on a small project network. A
 * setup, mostly from Insert, is adjusted for the mode under test, and Open turns it into a dialog
 * whose widgets are then worked as a user would. Results are read from the dialog's getters,
 * mostly after OnOK has run. Refusals show up as message IDs from AskedIds, so m_Boxes is cleared
 * just before the step being judged. The last tests start from the Project tab instead, where
 * prepared answers operate each dialog while the call that opened it is still waiting.
 */
#include "network_ui/moduledialogs_support.h"

#include "dialogs/tools/dlgextkvcvinput.h"

// Automatic names follow the place: root modules by letters (bijective base 26), modules below
// a parent by the parent's name with exactly one '*', a user's name never.
TEST_F(ModuleDialogTest, AutomaticNamesFollowParentAndPosition)
{
    CDS_HydroMod* a = Add(Piping(), "*A", 1);
    CDS_HydroMod* boiler = Add(Piping(), "Boiler", 2);
    // Bijective base 26 has no zero digit, so position 26 is Z and 27 = 1 * 26 + 1 is AA, with 28
    // following as AB. The star of *A is not doubled in *A.2, while Boiler has none and gets one
    // in front. Kitchen has no star, counts as the user's own name and is left alone.
    struct Case {
        CDS_HydroMod* parent;
        const char* name;
        int position;
        const char* expected;
    } cases[] = {
        {nullptr, "*", 1, "*A"},          {nullptr, "*", 2, "*B"},
        {nullptr, "*", 27, "*AA"},        {nullptr, "*", 28, "*AB"},
        {a, "*", 2, "*A.2"},              {boiler, "*", 2, "*Boiler.2"},
        {boiler, "Kitchen", 2, "Kitchen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The dialog opens at position 30, which is none of the positions tested. Setting the spin
        // box is thus a real change each time, and its range still admits 28.
        auto dialog = Open(Insert(c.parent, 30, 30, c.name));
        dialog->PositionSpin()->setValue(c.position);
        EXPECT_EQ(dialog->NameEdit()->text(), QLatin1String(c.expected));
    }
}

TEST_F(ModuleDialogTest, RootListsEveryModuleWithDisabledNetworkEntry)
{
    // *B is added before *A on purpose: the list has to follow the positions and not the order of
    // creation.
    CDS_HydroMod* b = Add(Piping(), "*B", 2);
    Add(Piping(), "*A", 1);
    Add(b, "*B.1", 1);
    // The last argument makes this a circuit. A circuit cannot be a parent, so it must be missing
    // from the list.
    Add(b, "Pump", 2, false);
    auto dialog = Open(Insert(nullptr, 3, 3));
    CExtComboBox* list = dialog->ParentList();
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    // Each module is followed directly by the modules below it, and the entry for the network
    // itself comes last.
    EXPECT_EQ(texts, (QStringList{"*A", "*B", "*B.1", "Hydraulic Network"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("Hydraulic Network"));
    EXPECT_FALSE(list->isEnabled());
}

// Picking another parent puts the module last there and tells the owner.
TEST_F(ModuleDialogTest, ParentChangeGoesLastAndNotifies)
{
    CDS_HydroMod* first = Add(Piping(), "*A", 1);
    CDS_HydroMod* target = Add(Piping(), "*B", 2);
    // The second child is a circuit and the others are modules. All three take a position, so the
    // next free one is 4.
    for (int i = 1; i <= 3; ++i)
        Add(target, "x", i, i != 2);
    auto dialog = Open(Insert(first, 1, 1));
    dialog->ParentList()->setCurrentIndex(dialog->ParentList()->findText(QStringLiteral("*B")));
    EXPECT_EQ(dialog->GetParent(), target);
    EXPECT_EQ(dialog->PositionSpin()->value(), 4);
    EXPECT_EQ(dialog->PositionSpin()->maximum(), 4);
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("*B.4"));
    // The comparison is with the whole list, so a second notification for the same change would
    // fail as well.
    EXPECT_EQ(m_Recorder.parents, std::vector<CDS_HydroMod*>{target});
}

TEST_F(ModuleDialogTest, OverlongAutomaticNameBecomesUniqueNamed)
{
    InstrumentNames();
    // The name by the usual rule would be *Basement12.3, which is 13 characters long and exceeds
    // the limit of 10.
    CDS_HydroMod* parent = Add(Piping(), "Basement12", 1);
    // This takes the plain replacement name, so the dialog has to vary it to keep names unique.
    Add(Piping(), "*Named", 2);
    auto dialog = Open(Insert(parent, 1, 5));
    dialog->PositionSpin()->setValue(3);
    const QString name = dialog->NameEdit()->text();
    EXPECT_TRUE(name.startsWith(u'*')) << name.toStdString();
    EXPECT_LE(name.size(), 10);
    EXPECT_NE(name, QStringLiteral("*Named"));
    // Only the beginning can be expected, since the end is what changes to make the name unique.
    EXPECT_TRUE(name.startsWith(QStringLiteral("*Nam"))) << name.toStdString();
}

// Typing the design flow (the last character typed onto the rest): partial numbers pass
// silently, anything else not a positive number is refused with 21468 and selected; a valid
// value is stored in SI.
TEST_F(ModuleDialogTest, DesignFlowTyping)
{
    CDS_HydroMod* parent = Add(Piping(), "*A", 1);
    CDlgCreateModule::SSetup setup = Insert(parent, 1, 1);
    setup.mode = CDlgCreateModule::CreateCircuit;
    auto dialog = Open(setup);
    struct Case {
        const char* text;
        bool refused;
    } cases[] = {{"1e", false}, {"1e+", false}, {"1e-", false}, {".", false}, {",", false},
                 {"-1", true},  {"abc", true},  {"2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QLatin1String(c.text);
        // The text is set without its last character, which then arrives as a real key press. For
        // "1e+" the field holds "1e" and the plus sign is typed; for "." it starts empty.
        dialog->FlowEdit()->setText(text.chopped(1));
        // The cursor goes to the end with nothing selected, so the key is appended and does not
        // replace the text.
        dialog->FlowEdit()->end(false);
        // Cleared after the text is set, so that only a message caused by the key press is
        // counted.
        m_Boxes.clear();
        QTest::keyClick(dialog->FlowEdit(), text.back().toLatin1());
        EXPECT_EQ(AskedIds(), c.refused ? QList<int>{21468} : QList<int>{});
        if (c.refused) {
            // The whole refused text is selected, so that the next typing replaces it.
            EXPECT_EQ(dialog->FlowEdit()->selectedText(), QLatin1String(c.text));
        }
    }
    // The last value typed, 2 in the user's unit.
    dialog->OnOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog->GetFlow(), ConvertUserToSI(PHYS_FLOW, 2.0));
}

// At OK a valve needs a positive flow (an empty field counts as 0 and passes); a module's
// flow is returned as 0.
TEST_F(ModuleDialogTest, OkValidatesTheFlowByMode)
{
    CDS_HydroMod* parent = Add(Piping(), "*A", 1);
    // A circuit with "0" is refused but one with an empty field passes. CreateModule with "5"
    // passes too, yet its flow comes back as 0, so both accepted cases can share one check.
    struct Case {
        int mode;
        const char* text;
        bool accepted;
    } cases[] = {{CDlgCreateModule::CreateCircuit, "0", false}, {CDlgCreateModule::CreateCircuit, "", true},
                 {CDlgCreateModule::EditCircuit, "-3", false}, {CDlgCreateModule::CreateModule, "5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDlgCreateModule::SSetup setup = Insert(parent, 1, 1);
        setup.mode = c.mode;
        auto dialog = Open(setup);
        dialog->FlowEdit()->setText(QLatin1String(c.text));
        // Here the text is set in one go and judged only at OK, so messages from setting it must
        // not count.
        m_Boxes.clear();
        dialog->OnOK();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(AskedIds(), c.accepted ? QList<int>{} : QList<int>{21468});
        if (c.accepted) {
            EXPECT_EQ(dialog->GetFlow(), 0.0);
        }
    }
}

TEST_F(ModuleDialogTest, PositionHiddenForZero)
{
    // Position 0 means that no position can be chosen. It must come back unchanged from OnOK, even
    // though the highest position given is 4.
    auto dialog = Open(Insert(nullptr, 0, 4));
    EXPECT_TRUE(dialog->PositionSpin()->isHidden());
    dialog->OnOK();
    EXPECT_EQ(dialog->GetPosition(), 0);
}

// The partner-valve text by description kind; unchecking keeps the product's ID.
TEST_F(ModuleDialogTest, PartnerValveTextAndCheckBox)
{
    CDS_HydroMod* parent = Add(Piping(), "*A", 1);
    CDS_HydroMod* circuit = Add(parent, "*A.1", 1, false);
    circuit->SetVDescrType(CDS_HydroMod::edt_KvCv);
    // The coefficient is stored in SI and shown in the user's unit with two decimals, so 2.5 reads
    // as 2.50.
    circuit->SetKvCv(ConvertUserToSI(PHYS_VALVCOEFF, 2.5));
    CDlgCreateModule::SSetup setup;
    setup.mode = CDlgCreateModule::EditModule;
    setup.module = circuit;
    setup.highestPosition = 1;
    auto dialog = Open(setup);
    EXPECT_TRUE(dialog->PartnerCheck()->isChecked());
    EXPECT_EQ(dialog->ValveText()->text(), QStringLiteral("Kv = 2.50"));
    // Opening the dialog on an existing Kv is not a change, so no new valve is reported.
    EXPECT_FALSE(dialog->IsNewKordelValve());

    CDlgCreateModule::SSetup kel = Insert(parent, 1, 1);
    kel.vDescrType = CDS_HydroMod::edt_KELDBValve;
    kel.kordelValveID = QStringLiteral("NO_SUCH_VALVE");
    kel.presetting = 3.0;
    auto unknown = Open(kel);
    // A product the catalogue does not hold: checked, no text.
    EXPECT_TRUE(unknown->PartnerCheck()->isChecked());
    EXPECT_EQ(unknown->ValveText()->text(), QString());
    // Unchecking switches the select button off and drops the presetting from 3 to 0, while the ID
    // and the kind of description stay. It still counts as a valve change, so the caller learns of
    // it.
    QTest::mouseClick(unknown->PartnerCheck(), Qt::LeftButton);
    EXPECT_FALSE(unknown->SelectButton()->isEnabled());
    unknown->OnOK();
    EXPECT_EQ(unknown->GetKordelValveID(), QStringLiteral("NO_SUCH_VALVE"));
    EXPECT_EQ(unknown->GetVDescrType(), int(CDS_HydroMod::edt_KELDBValve));
    EXPECT_EQ(unknown->GetPresetting(), 0.0);
    EXPECT_TRUE(unknown->IsNewKordelValve());
}

// A module opened without partner valve reports no valve change when nothing was touched, so
// its caller keeps its valves.
TEST_F(ModuleDialogTest, UntouchedModuleReportsNoValveChange)
{
    CDS_HydroMod* module = Add(Piping(), "*A", 1);
    CDlgCreateModule::SSetup setup;
    setup.mode = CDlgCreateModule::EditModule;
    setup.module = module;
    setup.highestPosition = 1;
    auto dialog = Open(setup);
    EXPECT_FALSE(dialog->PartnerCheck()->isChecked());
    dialog->OnOK();
    EXPECT_FALSE(dialog->IsNewKordelValve());
}

TEST_F(ModuleDialogTest, PlacementRestoredAndStoredAfterInitialisation)
{
    const QString section = QStringLiteral("DialogCreateModule");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The offset is taken from the corner of the primary screen, which need not be at 0, 0. The
    // position must be stored before Open, because the dialog reads it while it is being set up.
    const QPoint saved = screen.topLeft() + QPoint(37, 41);
    settings::WriteProfileInt(section, QStringLiteral("ScreenXPos"), saved.x());
    settings::WriteProfileInt(section, QStringLiteral("ScreenYPos"), saved.y());
    auto dialog = Open(Insert(nullptr, 1, 1));
    EXPECT_EQ(dialog->frameGeometry().topLeft(), saved);
    // A move by the user is remembered.
    dialog->show();
    // Moves reach the dialog as events. The first round finishes showing it, and the second, after
    // the move, lets the new position be stored.
    QCoreApplication::processEvents();
    dialog->move(saved + QPoint(5, 6));
    QCoreApplication::processEvents();
    EXPECT_EQ(settings::GetProfileInt(section, QStringLiteral("ScreenXPos"), 0), saved.x() + 5);
    EXPECT_EQ(settings::GetProfileInt(section, QStringLiteral("ScreenYPos"), 0), saved.y() + 6);
}

// The registered factory makes this dialog; Input Kv sets kind, text and clears the product.
TEST_F(ModuleDialogTest, FactoryAndKvInput)
{
    std::unique_ptr<CDlgCreateModule> made = NewCreateModuleDialog(m_Frame.get(), &m_Recorder);
    // The factory returns the base type, so the cast is what shows that the right dialog was made.
    ASSERT_NE(dynamic_cast<CDlgCreateModuleHM*>(made.get()), nullptr);

    CDS_HydroMod* parent = Add(Piping(), "*A", 1);
    CDlgCreateModule::SSetup setup = Insert(parent, 1, 1);
    setup.mode = CDlgCreateModule::CreateCircuit;
    // The setup starts with a product ID so that its removal by the Kv input can be seen at the
    // end.
    setup.kordelValveID = QStringLiteral("SOME");
    auto dialog = Open(setup);
    EXPECT_EQ(dialog->InputKvButton()->text(), QStringLiteral("Input Kv"));
    // The answer has to be registered first, since OnInputKv does not return until the input
    // dialog is closed.
    OnNextModal([](QDialog* input) {
        auto* kv = dynamic_cast<CDlgExtKvCvInput*>(input);
        ASSERT_NE(kv, nullptr);
        kv->GetpEditKv()->setText(QStringLiteral("4.2"));
        kv->GetpButtonOK()->click();
    });
    dialog->OnInputKv();
    EXPECT_EQ(dialog->GetVDescrType(), int(CDS_HydroMod::edt_KvCv));
    EXPECT_DOUBLE_EQ(dialog->GetKvCv(), ConvertUserToSI(PHYS_VALVCOEFF, 4.2));
    EXPECT_EQ(dialog->GetKordelValveID(), QString());
    EXPECT_EQ(dialog->ValveText()->text(), QStringLiteral("Kv = 4.20"));
    EXPECT_TRUE(dialog->IsNewKordelValve());
}

using Answer = CModalAnswerer<CDlgCreateModuleHM>;

// Through the Project tab as a user: modules added at the root are *A, *B; circuits added to
// *A one after the other are *A.1, *A.2.
TEST_F(ModuleDialogTest, ProjectTabInsertsWithAutomaticNames)
{
    Show();
    Click(Tab()->GetNetworkRoot());
    {
        // The dialog comes back after each insertion. Button 1 confirms and button 2 cancels, so
        // three answers end the round with two modules. Counting the answers shows that no dialog
        // was missing.
        CModalAnswerer<CDlgCreateModuleHM> answers({Answer::Press("1"), Answer::Press("1"), Answer::Press("2")});
        Tab()->CreateModule(-1);
        EXPECT_EQ(answers.answered, 3);
    }
    EXPECT_EQ(ChildrenByPos(Piping()), (QStringList{"*A@1", "*B@2"}));
    Tree()->expandAll();
    QTreeWidgetItem* itemA = Tab()->FindItemByText(QStringLiteral("*A"), Tab()->GetProjectRoot());
    ASSERT_NE(itemA, nullptr);
    // The new circuits go below the item selected in the tree, so *A has to be clicked before
    // AddValve.
    Click(itemA);
    {
        CModalAnswerer<CDlgCreateModuleHM> answers({Answer::Press("1"), Answer::Press("1"), Answer::Press("2")});
        Tab()->AddValve(-1);
        EXPECT_EQ(answers.answered, 3);
    }
    CDS_HydroMod* a = nullptr;
    // The tab created the module, so the test holds no pointer to it and has to find it by name
    // among the children.
    for (int i = 0; i < Piping()->GetChildren().GetCount(); ++i)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(Piping()->GetChildren().At(i)); hm && hm->GetHMName() == u"*A")
            a = hm;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ChildrenByPos(a), (QStringList{"*A.1@1", "*A.2@2"}));
}

// Another parent picked in the dialog takes the new valve, last, and the tab selects it.
TEST_F(ModuleDialogTest, ProjectTabInsertsIntoTheParentPicked)
{
    CDS_HydroMod* a = Add(Piping(), "*A", 1);
    CDS_HydroMod* b = Add(Piping(), "*B", 2);
    // *B already has a circuit at position 1, so the new one must become *B.2 at position 2.
    Add(b, "*B.1", 1, false);
    Show();
    Click(Tab()->FindItemByText(QStringLiteral("*A"), Tab()->GetProjectRoot()));
    {
        // The first answer changes the parent and confirms in the same dialog. The second cancels
        // the dialog that follows the insertion.
        Answer answers({[](CDlgCreateModuleHM* dialog) {
                            dialog->ParentList()->setCurrentIndex(dialog->ParentList()->findText(QStringLiteral("*B")));
                            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
                        },
                        Answer::Press("2")});
        Tab()->AddValve(-1);
    }
    EXPECT_TRUE(ChildrenByPos(a).isEmpty());
    EXPECT_EQ(ChildrenByPos(b), (QStringList{"*B.1@1", "*B.2@2"}));
}
