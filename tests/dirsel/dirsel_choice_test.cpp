// The direct selection's article choice: clicks and Enter on the article tree, the images they
// leave and the selection list they write.
#include "dirsel/dirsel_support.h"

namespace {
const QStringList kChoiceBv = {"Balancing and control", "Balancing valves", "Manual balancing valves", "Valve family BV"};
const QStringList kChoiceCv = {"Balancing and control", "Control valves", "Two-way control valves", "Valve family CV"};
const QStringList kChoiceCvSet = {"Balancing and control", "Control valve sets", "Two-way control valves", "Valve family CV"};
const QStringList kChoiceDpc = {"Balancing and control", "Dp controller sets", "Dp controllers", "Controller family"};

// The label is a fixed "Kvs", so these two texts match the tree only while the valve-coefficient
// unit has index 0.
QString ChoiceCv15() { return QStringLiteral("Valve CV 15 - Kvs = ") + FormatPhysValue(PHYS_VALVCOEFF, 2.5, true); }
QString ChoiceCv20() { return QStringLiteral("Valve CV 20 - Kvs = ") + FormatPhysValue(PHYS_VALVCOEFF, 4.0, true); }
QStringList ChoiceBvAccessory(const char* name) { return {"Valve BV 15", "Compatible accessories", name}; }
// Puts the valve's caption before the rest of the path, since the captions below it are looked up
// from the top level.
QStringList ChoiceCvPath(QStringList rest) { return QStringList{ChoiceCv15()} + rest; }

// Image indexes as ItemImage returns them: 1 and 2 for an article unchecked and checked; 5, 6, 7
// and 8 for an accessory unchecked, checked, greyed and held by a rule. As plain numbers they do
// not follow the kImage constants, so a renumbering there shows up in this table.
enum { I1 = 1, I2 = 2, I5 = 5, I6 = 6, I7 = 7, I8 = 8 };
} // namespace

// Each case opens the dialog, clicks its paths in order and checks the images left at the end. One
// click on "Drain A" turns the valve to 2, the drain to 6, Seal and Insulation to 8, Extension and
// Plug B to 7. A second click returns Insulation, Extension and Plug B to 5, but the valve stays
// checked and so Seal stays at 8.
TEST_F(DirSelTest, ClicksLeaveTheImagesTheRulesGive)
{
    // The valve, title and article captions are the same under the plain and the set category, so
    // these paths serve the cases of both.
    const auto cvAdapter = ChoiceCvPath({"Compatible adapters", "Adapter M30"});
    const auto motorE = ChoiceCvPath({"Compatible actuators", "Motor E [ACT-E]"});
    const auto motorF = ChoiceCvPath({"Compatible actuators", "Motor F [ACT-F]"});
    const auto motorECable = ChoiceCvPath({"Compatible actuators", "Motor E [ACT-E]", "Compatible accessories", "Actuator cable"});
    const struct {
        const char* name;
        QStringList family;
        // Clicks toggle, so order and repeats count. For Motor E, Motor F, Motor E the last click
        // checks E again, because the click on F had unchecked it; if both could be checked at
        // once, the third click would leave E at 1.
        std::vector<QStringList> clicks;
        // What is expected after the last click. Items not named here are not checked, nor are the
        // images between two clicks.
        std::vector<std::pair<QStringList, int>> images;
    } cases[] = {
        {"an accessory under an unchecked valve checks the valve, the built-in, the implied; greys the excluded and the other series",
         kChoiceBv,
         {ChoiceBvAccessory("Drain A")},
         {{{"Valve BV 15"}, I2},
          {ChoiceBvAccessory("Drain A"), I6},
          {ChoiceBvAccessory("Seal"), I8},
          {ChoiceBvAccessory("Insulation"), I8},
          {ChoiceBvAccessory("Extension"), I7},
          {ChoiceBvAccessory("Plug B"), I7},
          {ChoiceBvAccessory("Handwheel"), I5}}},
        {"unchecking the accessory frees what its rules held", kChoiceBv,
         {ChoiceBvAccessory("Drain A"), ChoiceBvAccessory("Drain A")},
         {{{"Valve BV 15"}, I2},
          {ChoiceBvAccessory("Drain A"), I5},
          {ChoiceBvAccessory("Seal"), I8},
          {ChoiceBvAccessory("Insulation"), I5},
          {ChoiceBvAccessory("Extension"), I5},
          {ChoiceBvAccessory("Plug B"), I5}}},
        {"an implied or built-in accessory ignores clicks", kChoiceBv,
         {ChoiceBvAccessory("Drain A"), ChoiceBvAccessory("Insulation"), ChoiceBvAccessory("Seal"), ChoiceBvAccessory("Extension")},
         {{ChoiceBvAccessory("Insulation"), I8}, {ChoiceBvAccessory("Seal"), I8}, {ChoiceBvAccessory("Extension"), I7}}},
        {"unchecking the valve drops its accessories", kChoiceBv,
         {ChoiceBvAccessory("Drain A"), {"Valve BV 15"}},
         {{{"Valve BV 15"}, I1}, {ChoiceBvAccessory("Drain A"), I5}, {ChoiceBvAccessory("Seal"), I5}, {ChoiceBvAccessory("Plug B"), I5}}},
        {"an actuator without common adapter greys every adapter", kChoiceCv,
         {motorF},
         {{motorF, I2}, {cvAdapter, I7}}},
        {"an actuator with a common adapter checks it; a second actuator moves the choice", kChoiceCv,
         {motorE, motorF, motorE},
         {{motorE, I2}, {motorF, I1}, {cvAdapter, I6}}},
        {"a set valve comes with its first actuator and the locked adapter", kChoiceCvSet,
         {{ChoiceCv15()}},
         {{{ChoiceCv15()}, I2}, {motorE, I2}, {cvAdapter, I8}}},
        {"a set valve's actuator click unchecks the valve with it", kChoiceCvSet,
         {motorE, motorE},
         {{{ChoiceCv15()}, I1}, {motorE, I1}, {cvAdapter, I7}}},
        {"an actuator accessory under an unchecked actuator checks the actuator and its valve's adapter", kChoiceCv,
         {motorECable},
         {{motorE, I2}, {motorECable, I6}, {cvAdapter, I6}}},
        {"the measuring valve checks its Dp controller", kChoiceDpc,
         {{"Controller A", "Compatible measuring valve", "Measuring A"}},
         {{{"Controller A"}, I2}, {{"Controller A", "Compatible measuring valve", "Measuring A"}, I2}}},
        {"the Dp controller checks its first measuring valve, either unchecks both", kChoiceDpc,
         {{"Controller A"}, {"Controller A", "Compatible measuring valve", "Measuring A"}},
         {{{"Controller A"}, I1}, {{"Controller A", "Compatible measuring valve", "Measuring A"}, I1}}},
        {"a second product drops the first with its choices", kChoiceCv,
         {motorE, ChoiceCvPath({"Compatible accessories", "Loose cap"}), {ChoiceCv20()}},
         {{{ChoiceCv15()}, I1}, {{ChoiceCv20()}, I2}, {motorE, I1}, {cvAdapter, I5}, {ChoiceCvPath({"Compatible accessories", "Loose cap"}), I5}}},
    };
    for (const auto& c : cases) {
        Open();
        ChooseFamily(c.family);
        for (const QStringList& click : c.clicks)
            ClickPath(click);
        for (const auto& [path, image] : c.images) {
            QTreeWidgetItem* item = Article(path);
            // A path that is not found ends the whole test, not just this case, while a wrong
            // image lets the remaining cases run.
            ASSERT_NE(item, nullptr) << c.name;
            EXPECT_EQ(CDlgDirSel::ItemImage(item), image) << c.name << ": " << path.join(u'>').toStdString();
        }
    }
}

// Handwheel is clicked once and gives two rows, as an accessory needed in pairs. Insulation and
// Seal are never clicked: they come in through the rules of the drain and the valve and must be
// listed like chosen articles.
TEST_F(DirSelTest, SelectionListNamesTheCheckedArticlesWithAPairAccessoryTwice)
{
    Open();
    ChooseFamily(kChoiceBv);
    ClickPath(ChoiceBvAccessory("Handwheel"));
    ClickPath(ChoiceBvAccessory("Drain A"));
    const QStringList texts = Column(m_pDlg->GetSelectionList(), 1);
    EXPECT_EQ(texts.value(0), QStringLiteral("Valve BV 15"));
    // By name: Drain A, Handwheel twice, Insulation, Seal.
    QStringList accessories;
    // Keeps the accessory rows in the order of the list and passes over the rest. Extension and
    // Plug B are excluded by the drain; they are in the filter so that either would show up if it
    // were listed wrongly.
    for (const QString& t : texts)
        if (QStringList({"Drain A", "Handwheel", "Insulation", "Seal", "Extension", "Plug B"}).contains(t))
            accessories.append(t);
    EXPECT_EQ(accessories, QStringList({"Drain A", "Handwheel", "Handwheel", "Insulation", "Seal"}));
}

TEST_F(DirSelTest, EnterTogglesTheCaretArticleAsAClickDoes)
{
    Open();
    ChooseFamily(kChoiceBv);
    // Without this the visibility check at the end could not hold.
    m_pDlg->show();
    // The pointer is used again after each key press, so a choice has to change the images in
    // place and not rebuild the tree.
    QTreeWidgetItem* drain = Article(ChoiceBvAccessory("Drain A"));
    PressEnter(drain);
    EXPECT_EQ(CDlgDirSel::ItemImage(drain), CDlgDirSel::kImageAccessoryChecked);
    EXPECT_EQ(CDlgDirSel::ItemImage(Article({"Valve BV 15"})), CDlgDirSel::kImageArticleChecked);
    // A ruled accessory ignores Enter as it ignores clicks.
    QTreeWidgetItem* seal = Article(ChoiceBvAccessory("Seal"));
    PressEnter(seal);
    EXPECT_EQ(CDlgDirSel::ItemImage(seal), CDlgDirSel::kImageAccessoryRuled);
    PressEnter(drain);
    EXPECT_EQ(CDlgDirSel::ItemImage(drain), CDlgDirSel::kImageAccessory);
    // Enter is used up by the tree and must not close the dialog.
    EXPECT_TRUE(m_pDlg->isVisible());
}

TEST_F(DirSelTest, AnItemHeldByTwoEntriesStaysGreyedUntilBothGo)
{
    // The built-in seal and the drain both belong to the series that excludes the plug's: when
    // the drain goes, the seal's entries still hold the plug greyed.
    auto* seal = Object<CDB_Accessory>("ACC_BV_SEAL");
    ASSERT_NE(seal, nullptr);
    // Set before the dialog opens, so the seal already belongs to the series when the valve is
    // clicked.
    seal->SetAccessorySeriesID(QStringLiteral("SER_A"));
    Open();
    ChooseFamily(kChoiceBv);
    // Checking the valve brings in its built-in seal, and the seal's series alone already greys
    // the plug.
    ClickPath({"Valve BV 15"});
    QTreeWidgetItem* plug = Article(ChoiceBvAccessory("Plug B"));
    EXPECT_EQ(CDlgDirSel::ItemImage(plug), CDlgDirSel::kImageAccessoryGreyed);
    // The first click adds the drain as a second holder of the plug, the next one takes it away
    // again. Without the series on the seal, the same two clicks return the plug to unchecked, as
    // the table of clicks above expects; a plain flag in place of separate entries would free it
    // here too.
    ClickPath(ChoiceBvAccessory("Drain A"));
    ClickPath(ChoiceBvAccessory("Drain A"));
    EXPECT_EQ(CDlgDirSel::ItemImage(plug), CDlgDirSel::kImageAccessoryGreyed);
    seal->SetAccessorySeriesID(QString());
}
