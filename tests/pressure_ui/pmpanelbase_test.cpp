/*
 * Checks what the panels share: collecting errors, marking fields, laying out the groups, moving
 * by keyboard and coping with absent data. Most tests set fields on the heating panel and call the
 * host's Suggest(), which fills the host's input and has the panel verify it. The outcome is then
 * read in three places that must agree: the panel's error map, the tip and red frame of the field,
 * and the one message box recorded in m_Boxes. The current project database is global state, so a
 * test that swaps it has to put the fixture's project back.
 */
#include "pressure_ui/pressure_ui_support.h"

namespace {

// Starts each message in the error map. Joined behind the heading, the messages form the list in
// the box.
const QString kLine = QStringLiteral("\r\n - ");

} // namespace

TEST_F(PMPanelTest, MissingWaterContentIsBoxedFirstAndMarkedUntilCorrected)
{
    CExtEdit* water = Panel()->GetEditWaterContent();
    Type(water, QStringLiteral("0"));
    m_Host->Suggest();

    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].text.startsWith(Text(24164) + kLine + QStringLiteral("Water content must be defined.")))
        << qPrintable(m_Boxes[0].text);
    EXPECT_FALSE(m_Host->verified);
    EXPECT_TRUE(Framed(water));
    EXPECT_EQ(Tip(water), QStringLiteral("Water content must be defined."));

    Type(water, QStringLiteral("2"));
    m_Host->Suggest();
    // The count is still the one box from the first Suggest: a sound input opens none.
    EXPECT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Host->verified);
    EXPECT_FALSE(water->IsWarningFrameShown());
    EXPECT_TRUE(Tip(water).isEmpty());
}

TEST_F(PMPanelTest, ErrorsAreBoxedInKeyOrderWithTheLaterMessageOfAKey)
{
    TestHeatingPanel* p = Panel();
    // Found in the order 7, 8 (temperatures), 4, 11, 1 (the input's check), 13, then 1 again
    // (the unreadable text).
    p->SetEditValue(p->GetEditWaterContent(), 0);
    // The text changes but the held value stays 0, so key 1 is hit twice: first for the zero
    // content, then for the unreadable text.
    p->GetEditWaterContent()->setText(QStringLiteral("abc"));
    // A supply of 60 below a return of 70 is reported on both fields, under keys 7 and 8.
    p->SetEditValue(p->GetEditSupplyTemp(), 60);
    p->SetEditValue(p->GetEditReturnTemp(), 70);
    p->SetEditValue(p->GetEditSafetyValve(), 100000);
    // The pump head is demanded only at setting 1, so the zero head below would otherwise raise no
    // error.
    p->SetPressurisationOn(1);
    p->SetEditValue(p->GetEditPumpHead(), 0);
    m_Host->makeUp = true;
    p->SetEditValue(p->GetEditNetworkPressure(), 0);
    m_Host->Suggest();

    std::vector<int> keys;
    QString listed;
    // The map runs through its keys in ascending order, not in the order the errors were found.
    // The box must list them in the same way.
    for (const auto& [key, message] : p->GetErrorMap()) {
        keys.push_back(key);
        listed += message;
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 4, 7, 8, 11, 13}));
    EXPECT_EQ(p->GetErrorMap().at(1), kLine + QStringLiteral("Water content [Vs]: \"abc\" is not a number."));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, Text(24164) + listed);
    // The message about the zero content must be gone, replaced by the later one and not followed
    // by it.
    EXPECT_EQ(m_Boxes[0].text.count(QStringLiteral("Water content")), 1);
}

TEST_F(PMPanelTest, UntickedDegassingNeitherChecksNorWritesTheDegasserTemperature)
{
    CExtEdit* degasser = Panel()->GetEditDegasserTemp();
    // Far above what the water table covers.
    Panel()->SetEditValue(degasser, 500);
    m_Host->Suggest();
    EXPECT_TRUE(m_Host->verified);
    EXPECT_EQ(Panel()->GetErrorMap().count(CDlgIndSelPMPanelBase::eKeyDegasserTemp), 0u);
    // With degassing off the input keeps the value of a fresh one: the 500 is neither checked nor
    // handed on.
    EXPECT_EQ(m_Host->input.GetDegasserMaxTemp(), CPMInputUser().GetDegasserMaxTemp());

    m_Host->degassing = true;
    m_Host->Suggest();
    EXPECT_FALSE(m_Host->verified);
    ASSERT_EQ(Panel()->GetErrorMap().count(CDlgIndSelPMPanelBase::eKeyDegasserTemp), 1u);
    EXPECT_TRUE(Tip(degasser).startsWith(QStringLiteral("Max temp. at connection point of the vacuum degasser is too high")))
        << qPrintable(Tip(degasser));
    // The 500 is in the input although it was refused, because the input is filled before it is
    // verified. A filled input is therefore not yet a valid one.
    EXPECT_EQ(m_Host->input.GetDegasserMaxTemp(), 500);
}

TEST_F(PMPanelTest, HidingTheGroupsMovesTheMakeUpGroupUpAndShortensThePanel)
{
    TestHeatingPanel* p = Panel();
    const int degassingTop = p->GetDegassingGroup()->y();
    const int makeUpTop = p->GetWaterMakeUpGroup()->y();
    const int fullHeight = p->height();
    const int networkTop = p->GetEditNetworkPressure()->y();
    ASSERT_GT(makeUpTop, degassingTop);

    // The make-up group takes the place of the hidden one and its edits move by the same distance.
    // With tops at 400 and 500 and a height of 600, the group goes to 400 and the panel shrinks to
    // 500.
    p->ShowDegassingGroup(false, true);
    EXPECT_FALSE(p->GetDegassingGroup()->isVisible());
    EXPECT_FALSE(p->GetEditDegasserTemp()->isVisible());
    EXPECT_EQ(p->GetWaterMakeUpGroup()->y(), degassingTop);
    EXPECT_EQ(p->GetEditNetworkPressure()->y(), networkTop - (makeUpTop - degassingTop));
    EXPECT_EQ(p->height(), fullHeight - (makeUpTop - degassingTop));

    // With both groups hidden the panel ends where the degassing group began, at 400 in that
    // example.
    p->ShowWaterMakeUpGroup(false, false);
    EXPECT_FALSE(p->GetWaterMakeUpGroup()->isVisible());
    EXPECT_EQ(p->height(), degassingTop);

    // Both are shown again to prove that the positions return exactly and do not drift with each
    // change.
    p->ShowDegassingGroup(true, false);
    p->ShowWaterMakeUpGroup(true, true);
    EXPECT_EQ(p->GetWaterMakeUpGroup()->y(), makeUpTop);
    EXPECT_EQ(p->height(), fullHeight);
}

TEST_F(PMPanelTest, TheNoPMPanelOnlyGreysItsGroups)
{
    // A local panel with a parent is sound here because it is destroyed before the fixture's host,
    // and its destructor takes it off the host's list of children.
    TestBasePanel panel(5, m_Host.get());
    panel.OnInitDialog();
    panel.show();
    const QRect makeUp = panel.GetWaterMakeUpGroup()->geometry();
    const QSize size = panel.size();

    panel.ShowDegassingGroup(false, true);
    panel.ShowWaterMakeUpGroup(false, false);
    EXPECT_TRUE(panel.GetDegassingGroup()->isVisible());
    EXPECT_FALSE(panel.GetEditDegasserTemp()->isEnabled());
    EXPECT_FALSE(panel.GetEditMakeUpTemp()->isEnabled());
    EXPECT_EQ(panel.GetWaterMakeUpGroup()->geometry(), makeUp);
    EXPECT_EQ(panel.size(), size);
}

TEST_F(PMPanelTest, ArrowKeysMoveBetweenRowsWithoutWrappingAround)
{
    TestHeatingPanel* p = Panel();
    CExtEdit* first = p->GetEditWaterContent();
    first->setFocus();
    // There is no row above the water content, so the focus must stay and not jump to the bottom
    // of the panel.
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);

    p->GetEditInstalledPower()->setFocus();
    QTest::keyClick(p->GetEditInstalledPower(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), p->GetEditStaticHeight());

    CExtEdit* last = p->GetEditMakeUpTemp();
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), last);
}

TEST_F(PMPanelTest, EnterFocusesSuggestAndPostsTheSuggest)
{
    CExtEdit* water = Panel()->GetEditWaterContent();
    water->setFocus();
    QTest::keyClick(water, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_Host->SuggestButton());
    // Enter only posts the request: the focus has already moved, but the count rises only when the
    // event loop runs. A field left by Enter can thus finish its own handling first.
    EXPECT_EQ(m_Host->suggests, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Host->suggests, 1);
}

TEST_F(PMPanelTest, TabFromTheLastStopGoesToTheOwnersFirstStop)
{
    CExtEdit* last = Panel()->GetEditMakeUpTemp();
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    // The panel does not cycle within itself; the owner's Suggest button is the next stop.
    EXPECT_EQ(QApplication::focusWidget(), m_Host->SuggestButton());
}

TEST_F(PMPanelTest, AnUnreadableTextIsKeptMarkedAndBlocksSuggest)
{
    struct Case {
        const char* text;
        const char* tip;
    };
    const Case cases[] = {
        {"abc", "Static height [Hst]: \"abc\" is not a number."},
        // Below the edit's limit: the edit kept its previous value, which the input must not take.
        {"-3", "Static height [Hst]: \"-3\" is below the lowest allowed value."},
    };
    CExtEdit* height = Panel()->GetEditStaticHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_Boxes.clear();
        // setText puts in the whole text at once, without key presses, so even a text that typing
        // might refuse gets into the field.
        height->setText(QString::fromLatin1(c.text));
        m_Host->Suggest();

        EXPECT_FALSE(m_Host->verified);
        // Suggest must not replace the text by the last valid number, or the user would lose sight
        // of what was wrong.
        EXPECT_EQ(height->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(Framed(height));
        EXPECT_EQ(Tip(height), QString::fromLatin1(c.tip));
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_TRUE(m_Boxes[0].text.contains(kLine + Tip(height)));
    }
}

TEST_F(PMPanelTest, AFluidWithoutPropertyDataBlocksTheSelection)
{
    // Family and additive are both changed to IDs for which no properties are found, so the
    // temperatures cannot be judged at all.
    ProjectFluid()->SetAdditFamID(QStringLiteral("OTHER_ADDIT"));
    ProjectFluid()->SetAdditID(QStringLiteral("OTHER_ADDIT"));
    m_Host->Suggest();

    EXPECT_FALSE(m_Host->verified);
    const QString message = QStringLiteral("The fluid has no property data; choose another fluid.");
    // The fluid has no edit of its own on the panel, so the message is attached to the supply
    // temperature.
    EXPECT_EQ(Tip(Panel()->GetEditSupplyTemp()), message);
    EXPECT_TRUE(Framed(Panel()->GetEditSupplyTemp()));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].text.contains(kLine + message));
}

TEST_F(PMPanelTest, ANullInputIsRefusedAndChangesNothing)
{
    TestHeatingPanel* p = Panel();
    const QString water = p->GetEditWaterContent()->text();
    EXPECT_FALSE(p->FillInputUser(nullptr));
    EXPECT_FALSE(p->LoadFromInputUser(nullptr));
    EXPECT_FALSE(p->VerifyInputs(nullptr));
    EXPECT_EQ(p->GetEditWaterContent()->text(), water);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(PMPanelTest, WithoutProjectParametersNewDocumentAndResetKeepTheContents)
{
    // Holds no parameters. It is a local object, so it must stop being the current project before
    // the test ends, or the global pointer would outlive it.
    CKelDatastruct bare;
    SetProjectDatabase(&bare);
    TestHeatingPanel panel(m_Host.get());
    panel.OnInitDialog();
    panel.SetEditValue(panel.GetEditSafetyValve(), 123000);
    panel.SetEditValue(panel.GetEditMakeUpTemp(), 33);
    panel.ResetToDefaults();
    EXPECT_EQ(panel.GetEditSafetyValve()->m_dValue, 123000);
    EXPECT_EQ(panel.GetEditMakeUpTemp()->m_dValue, 33);

    const QString water = Panel()->GetEditWaterContent()->text();
    // Without parameters the call returns -1 and leaves the fields alone; with a full project it
    // returns 0.
    EXPECT_EQ(Panel()->OnNewDocument(), -1);
    EXPECT_EQ(Panel()->GetEditWaterContent()->text(), water);
    SetProjectDatabase(&m_Project);
    // Run again once the fixture's project is current, so that the panel is tied to it as before.
    Panel()->OnNewDocument();
}

TEST_F(PMPanelTest, TheRenderedHostShowsTwoRedFrames)
{
    TestHeatingPanel* p = Panel();
    Type(p->GetEditWaterContent(), QStringLiteral("0"));
    p->GetEditStaticHeight()->setText(QStringLiteral("abc"));
    m_Host->Suggest();
    ASSERT_TRUE(Framed(p->GetEditWaterContent()));
    ASSERT_TRUE(Framed(p->GetEditStaticHeight()));

    const QImage image = m_Host->grab().toImage();
    // Red pixels along each marked edit's outline, none along an unmarked one.
    const auto redOnOutline = [&](const CExtEdit* edit) {
        // The edit's rectangle is moved into the host's coordinates to match the image. Widget and
        // image pixels coincide only at a device pixel ratio of 1.
        const QRect r(edit->mapTo(m_Host.get(), QPoint(0, 0)), edit->size());
        int red = 0;
        // Counts the two top and two bottom pixel rows over the full width. An edit 100 wide can
        // give up to 400, and the checks below ask for more than 100, so a single red line is not
        // enough.
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y : {r.top(), r.top() + 1, r.bottom() - 1, r.bottom()})
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    };
    EXPECT_GT(redOnOutline(p->GetEditWaterContent()), p->GetEditWaterContent()->width());
    EXPECT_GT(redOnOutline(p->GetEditStaticHeight()), p->GetEditStaticHeight()->width());
    EXPECT_EQ(redOnOutline(p->GetEditInstalledPower()), 0);
    // Labels and frames drawn: far more than the background colour.
    QSet<QRgb> colours;
    const QRect panel(p->mapTo(m_Host.get(), QPoint(0, 0)), p->size());
    // Every second pixel in both directions is enough to tell a drawn panel from an empty area.
    for (int y = panel.top(); y < panel.bottom(); y += 2)
        for (int x = panel.left(); x < panel.right(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10);
}
