/*
 * Drives the technical-parameter dialog through its pages and checks the combos, notes and edits,
 * then what OK, Cancel and reset leave in the project's parameters and in the DialogTechParam
 * profile section. A test may first put IDs into the project's slots, then calls Open, works the
 * widgets through the page accessors, and ends with PressOk or OnCancel where saving matters.
 * Params and GeneralParams read the same project the dialog edits. Two tests hide catalogue
 * objects before opening the dialog and restore them before checking, because those flags live in
 * the catalogue and not in the dialog.
 */
#include "helpers/shippedsuite.h"
#include "dialogs_support.h"

#include "catalogue/registercatalogue.h"
#include "core/sortedlist.h"
#include "dialogs/techparam/dlgtechparam.h"
#include "dialogs/techparam/tppagehc.h"
#include "helpers/shippedcopy.h"
#include "project/prjparams.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/listfill.h"
#include "ui/xgroupbox.h"

#include "catalogue/electroactuator.h"
#include "core/table.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// The combo entry whose object has that ID; -1 for none.
int IndexOfID(const QComboBox* combo, const QString& id)
{
    // Entries without an object are skipped, and the first match wins if an ID occurs twice.
    for (int i = 0; i < combo->count(); ++i)
        if (const auto* d = static_cast<const CData*>(GetItemData(combo, i)); d && d->GetID() == id)
            return i;
    return -1;
}
// Gives an empty string when the current entry has no object, so a comparison with a real ID then
// fails instead of crashing.
QString SelectedID(const QComboBox* combo)
{
    const auto* d = static_cast<const CData*>(GetItemData(combo, combo->currentIndex()));
    return d ? d->GetID() : QString();
}

// The technical parameters over the shipped catalogue (also the user pipe database) and a new
// project made on it; the dialog is the real one, shown without its own event loop.
class HCPagesTest : public ShippedSuite<DialogsTest> {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        ASSERT_TRUE(s_bCompiled);
        SetpKELDB(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        ASSERT_TRUE(m_Shipped.Init());
        SetProjectDatabase(&m_Shipped);
        // Setting up the project may itself mark it changed; clearing the flags here lets a later
        // IsChanged speak only of what the test did.
        m_Shipped.ResetChanged();
        m_Shipped.ClearUnsaved();
    }
    void TearDown() override
    {
        // The dialog goes first, while the project database it was opened on is still registered.
        m_pDialog.reset();
        SetProjectDatabase(nullptr);
        DialogsTest::TearDown();
    }
    // A second call builds the new dialog before the old one is destroyed, since the assignment
    // releases the old one last. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    CDlgTechParam& Open(int page = 11)
    {
        m_pDialog = std::make_unique<CDlgTechParam>(page, &m_MainWindow);
        EXPECT_TRUE(m_pDialog->OnInitDialog());
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    // Null when the page of that number is of another class; the callers dereference the result
    // directly.
    CDlgTPPageHC* Products(int number) const { return dynamic_cast<CDlgTPPageHC*>(m_pDialog->GetPage(number)); }
    void PressOk()
    {
        // Moving the focus first lets an edit that was being typed in lose it before the click is
        // handled.
        m_pDialog->GetOkButton()->setFocus();
        QTest::mouseClick(m_pDialog->GetOkButton(), Qt::LeftButton);
    }
    // Looked up anew on each call; null when the project has no GENERAL_PARAMS object of the
    // expected class.
    CPrjParams* Params() const
    {
        auto* p = dynamic_cast<CDS_ProjectParams*>(m_Shipped.Get(QStringLiteral("GENERAL_PARAMS")).MP);
        return p ? p->GetpPrjParams() : nullptr;
    }
    CDS_ProjectParams* GeneralParams() const
    {
        return dynamic_cast<CDS_ProjectParams*>(m_Shipped.Get(QStringLiteral("GENERAL_PARAMS")).MP);
    }

    CKelDatastruct m_Shipped;
    MessageCounter m_MainWindow;
    // Declared after its parent window so that it is destroyed before it. A Qt parent deletes the
    // children it still has, which would clash with the ownership here.
    std::unique_ptr<CDlgTechParam> m_pDialog;
};

// Selects the entry of that ID as the user does, through the combo's own notification.
void Choose(QComboBox* combo, const QString& id)
{
    const int index = IndexOfID(combo, id);
    // A failed ASSERT leaves only this function; the calling test goes on with the old selection.
    ASSERT_GE(index, 0) << qPrintable(id);
    // Qt emits the change signal only if the index differs, so choosing the entry already selected
    // notifies nobody.
    combo->setCurrentIndex(index);
}

TEST_F(HCPagesTest, ListOfOneEntryIsShownSelectedButNotSelectable)
{
    // The dialog opens on its default page 11 while the lists of pages 13 and 15 are read, so the
    // test also relies on pages being filled without having been shown.
    Open();
    // The shipped catalogue has one pressure-independent type and two control-valve types.
    QComboBox* single = Products(15)->GetCombo(0, CDlgTPPageHC::kType);
    EXPECT_EQ(single->count(), 1);
    EXPECT_EQ(SelectedID(single), QStringLiteral("PICVTYPE_STD"));
    EXPECT_FALSE(single->isEnabled());
    QComboBox* two = Products(13)->GetCombo(0, CDlgTPPageHC::kType);
    EXPECT_EQ(two->count(), 2);
    EXPECT_TRUE(two->isEnabled());
}

TEST_F(HCPagesTest, ControlValveTypeOfOneConstructionSaysSoBesideItsRange)
{
    // The visibility checks below need page 13 in front: isVisible is false for a widget whose
    // parent page is hidden.
    Open(13);
    CDlgTPPageHC* page = Products(13);
    const QString priorities = m_Services.LoadLocalizedString(22969);
    struct Case {
        const char* type;
        int textId;
    };
    for (int range : {0, 1}) {
        // Two different types in a row make at least the second Choose a real change, so the note
        // has to be replaced and not merely left from opening.
        for (const Case& c : {Case{"CVTYPE_3W", 22971}, Case{"CVTYPE_2W", 22970}}) {
            Choose(page->GetCombo(range, CDlgTPPageHC::kType), QString::fromLatin1(c.type));
            const QString note = m_Services.LoadLocalizedString(c.textId);
            EXPECT_TRUE(page->IsNoteShown(range, CDlgTPPageHC::kConstructionNote)) << range << c.type;
            EXPECT_EQ(page->GetNoteText(range, CDlgTPPageHC::kConstructionNote), note);
            EXPECT_TRUE(page->GetNoteEdit(range)->isVisible());
            // Tested with contains, so other notes of the same range may stand in this edit beside
            // the construction note.
            EXPECT_TRUE(page->GetNoteEdit(range)->toPlainText().contains(note));
            EXPECT_TRUE(page->GetNoteMarker(range)->isVisible());
            EXPECT_EQ(page->GetNoteMarker(range)->text(), range == 0 ? QStringLiteral("1") : QStringLiteral("2"));
            EXPECT_TRUE(page->GetPrioritiesEdit()->isVisible());
            EXPECT_EQ(page->GetPrioritiesEdit()->toPlainText(), priorities);
        }
    }
    // Only the control valves speak of constructions.
    for (int n : {12, 14, 17})
        for (int range : {0, 1})
            EXPECT_FALSE(Products(n)->IsNoteShown(range, CDlgTPPageHC::kConstructionNote)) << n;
}

TEST_F(HCPagesTest, SizeNoteNamesTheSizesTheChoiceCovers)
{
    Open(12);
    CDlgTPPageHC* page = Products(12);
    // Return valves of the shipped catalogue exist in DN 15 and DN 20 only; the standard
    // balancing valves cover the whole range.
    Choose(page->GetCombo(0, CDlgTPPageHC::kType), QStringLiteral("RVTYPE_RV"));
    EXPECT_TRUE(page->IsNoteShown(0, CDlgTPPageHC::kSizeNote));
    EXPECT_EQ(page->GetNoteText(0, CDlgTPPageHC::kSizeNote),
              QStringLiteral("Valves as defined above exist only from DN 15 to DN 20."));
    Choose(page->GetCombo(0, CDlgTPPageHC::kType), QStringLiteral("RVTYPE_BV"));
    EXPECT_FALSE(page->IsNoteShown(0, CDlgTPPageHC::kSizeNote));
    // The edit disappears along with its last note: page 12 has no construction note, so nothing
    // is left to show once the size note goes.
    EXPECT_FALSE(page->GetNoteEdit(0)->isVisible());
    EXPECT_TRUE(page->GetNoteEdit(0)->toPlainText().isEmpty());
}

TEST_F(HCPagesTest, CombinedValvesStartAboveDN50EmptyOnEveryInitAndStillWriteTheirKeys)
{
    Open(18);
    CDlgTPPageHC* page = Products(18);
    // The first pass sees the state after opening, the second the state after a reset; range 1 is
    // the one above DN 50.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(page->GetGroup(1)->isEnabled()) << pass;
        EXPECT_FALSE(page->GetCombo(1, CDlgTPPageHC::kType)->isEnabled());
        for (int c = 0; c < CDlgTPPageHC::kCriterionCount; ++c)
            EXPECT_TRUE(page->GetIDString(1, c).isEmpty()) << pass << " " << c;
        EXPECT_EQ(page->GetIDString(0, CDlgTPPageHC::kType), QStringLiteral("DPCBCVTYPE_STD"));
        m_pDialog->OnResetToDefault();
    }
    PressOk();
    // Tests that the keys exist, not what they hold: the IDs of this range are empty, and a plain
    // value comparison could not tell an empty entry from a missing one.
    for (const char* key : {"DpCBCValveAbv50TypeID", "DpCBCValveAbv50FamilyID", "DpCBCValveAbv50BdyMatID",
                            "DpCBCValveAbv50ConnectID", "DpCBCValveAbv50VersionID", "DpCBCValveAbv50PNID"})
        EXPECT_TRUE(settings::HasProfileValue(QStringLiteral("DialogTechParam"), QString::fromLatin1(key))) << key;
}

TEST_F(HCPagesTest, OkWritesEveryDefaultProductKeyAndThePipeKeys)
{
    Open();
    Choose(Products(13)->GetCombo(0, CDlgTPPageHC::kType), QStringLiteral("CVTYPE_3W"));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    // The network takes the chosen type for its new circuits from the project's slot.
    EXPECT_EQ(Params()->GetIDStr(CPrjParams::CvBlw65TypeID), QStringLiteral("CVTYPE_3W"));

    // Six prefixes, two ranges and six criteria give 6 * 2 * 6 = 72 names, for example
    // "cvblw65typeid". Both lists are lowered, so the spelling of the keys in upper or lower case
    // does not matter.
    QStringList expected;
    for (const char* prefix : {"Bv", "Cv", "BCv", "PICv", "DpC", "DpCBCValve"})
        for (const char* range : {"Blw65", "Abv50"})
            for (const char* criterion : {"Type", "Family", "BdyMat", "Connect", "Version", "PN"})
                expected << QStringLiteral("%1%2%3ID").arg(prefix, range, criterion).toLower();
    // Picks the product keys out of a section that also holds others, such as the pipe keys. The
    // anchors demand a whole name; a misspelt key is dropped here and shows up as a missing one
    // below.
    const QRegularExpression productKey(QStringLiteral("^(bv|cv|bcv|picv|dpc|dpcbcvalve)(blw65|abv50)"
                                                       "(type|family|bdymat|connect|version|pn)id$"));
    QStringList written;
    for (const QString& name : settings::ProfileValueNames(QStringLiteral("DialogTechParam")))
        if (productKey.match(name.toLower()).hasMatch())
            written << name.toLower();
    // The lists are compared position by position, while the expected one was built in loop order,
    // so both need the same sorting.
    written.sort();
    expected.sort();
    EXPECT_EQ(written.size(), 72);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Profile("CvBlw65TypeID"), QStringLiteral("CVTYPE_3W"));
    // The pipe page was never shown; its keys come from the project's slots.
    for (const auto& [key, slot] : {std::pair{"PipeCircSerieID", CPrjParams::PipeCircSerieID},
                                    std::pair{"PipeDistSupplySerieID", CPrjParams::PipeDistSupplySerieID},
                                    std::pair{"PipeDistReturnSerieID", CPrjParams::PipeDistReturnSerieID}}) {
        // Without this, two empty strings would pass as equal in the next check.
        EXPECT_FALSE(Params()->GetIDStr(slot).isEmpty()) << key;
        EXPECT_EQ(Profile(key), Params()->GetIDStr(slot)) << key;
    }
}

TEST_F(HCPagesTest, CancelLeavesSlotsAndProfileAsTheyWere)
{
    const QString before = Params()->GetIDStr(CPrjParams::CvBlw65TypeID);
    // "Reset to default" sets the actuator switches too; Cancel gives them back.
    Params()->SetActuatorAutomaticallySelected(false);
    // The switch set above may count as a change of its own; the flag is cleared so that the last
    // check judges the dialog alone.
    m_Shipped.ResetChanged();
    Open(13);
    Choose(Products(13)->GetCombo(0, CDlgTPPageHC::kType), QStringLiteral("CVTYPE_3W"));
    m_pDialog->OnResetToDefault();
    // Chosen again because the reset may have put the default type back; Cancel then has both a
    // reset and a later edit to undo.
    Choose(Products(13)->GetCombo(0, CDlgTPPageHC::kType), QStringLiteral("CVTYPE_3W"));
    m_pDialog->OnCancel();
    EXPECT_EQ(Params()->GetIDStr(CPrjParams::CvBlw65TypeID), before);
    EXPECT_FALSE(Params()->IsActuatorAutomaticallySelected());
    EXPECT_TRUE(settings::ProfileValueNames(QStringLiteral("DialogTechParam")).isEmpty());
    EXPECT_FALSE(m_Shipped.IsChanged());
}

// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList s_Logged;
void CollectLog(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // The category is a C string, so it is wrapped to compare the text and not the pointers.
    // Messages of other categories are dropped while this handler is installed.
    if (QByteArray(context.category) == "tarvello.techparam")
        s_Logged << text;
}

TEST_F(HCPagesTest, ReplacedDefaultIsLoggedWithItsOldIDAndSaved)
{
    // A default the control-valve lists do not offer: a balancing and control valve type.
    Params()->SetID(CPrjParams::CvBlw65TypeID, QStringLiteral("BCVTYPE_STD"));
    // Makes sure the slot really holds the foreign ID before the dialog opens; otherwise there
    // would be nothing to replace.
    ASSERT_EQ(Params()->GetIDStr(CPrjParams::CvBlw65TypeID), QStringLiteral("BCVTYPE_STD"));
    s_Logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectLog);
    Open();
    // Restored right after opening, so only the messages from filling the dialog are collected.
    qInstallMessageHandler(previous);
    const auto line = std::find_if(s_Logged.begin(), s_Logged.end(), [](const QString& l) {
        return l.contains(QStringLiteral("CvBlw65Type")) && l.contains(QStringLiteral("BCVTYPE_STD"));
    });
    // Stops before the end iterator would be dereferenced, and prints the collected lines to show
    // what was logged instead.
    ASSERT_NE(line, s_Logged.end()) << qPrintable(s_Logged.join(u'\n'));
    EXPECT_TRUE(line->contains(QStringLiteral("CVTYPE_2W")));
    PressOk();
    EXPECT_EQ(Params()->GetIDStr(CPrjParams::CvBlw65TypeID), QStringLiteral("CVTYPE_2W"));
}

// ---- Actuators -------------------------------------------------------------------------------

CDlgTPPageHCActuators* Actuators(const CDlgTechParam& dialog)
{
    return dynamic_cast<CDlgTPPageHCActuators*>(dialog.GetPage(16));
}

TEST_F(HCPagesTest, SinglePowerSupplyIsShownButNotSelectable)
{
    // Only the 24 V AC actuators stay visible for this test.
    std::vector<CData*> hidden;
    auto* table = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("ACTUATOR_TAB")).MP);
    ASSERT_TRUE(table);
    const CData* ac24 = s_pDB->Get(QStringLiteral("POW_24VAC")).MP;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        auto* a = dynamic_cast<CDB_ElectroActuator*>(p.MP);
        // An actuator with both 24 V AC and another supply has a count of 2 and is hidden too, as
        // its second supply would add an entry to the list. Objects already hidden are not
        // recorded, so the restoring loop leaves them hidden.
        if (a && !a->IsHidden() && (!a->HasPowerSupply(ac24) || a->GetPowerSupplyCount() != 1)) {
            a->SetHidden(true);
            hidden.push_back(a);
        }
    }
    Open(16);
    QComboBox* power = Actuators(*m_pDialog)->GetCombo(CDlgTPPageHCActuators::IDC_COMBO_POWER);
    // The results are copied so that the catalogue can be restored before they are checked.
    const int count = power->count();
    const QString shown = SelectedID(power);
    const bool enabled = power->isEnabled();
    for (CData* a : hidden)
        a->SetHidden(false);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(shown, QStringLiteral("POW_24VAC"));
    EXPECT_FALSE(enabled);
}

TEST_F(HCPagesTest, ListsFollowTheAutomaticSelectionAndAreSavedEitherWay)
{
    Open(16);
    CDlgTPPageHCActuators* page = Actuators(*m_pDialog);
    QComboBox* power = page->GetCombo(CDlgTPPageHCActuators::IDC_COMBO_POWER);
    QComboBox* input = page->GetCombo(CDlgTPPageHCActuators::IDC_COMBO_INPUT);
    QComboBox* failSafe = page->GetCombo(CDlgTPPageHCActuators::IDC_COMBO_FAILSAFE);
    // The lists are enabled while the automatic selection is on, so this also establishes the
    // starting state. The three clicks below then run on to off, to on, to off.
    ASSERT_TRUE(power->isEnabled());
    Choose(power, QStringLiteral("POW_230VAC"));
    EXPECT_GT(input->count(), 0);
    // Read after the supply is chosen, so that it is the signal the combo holds from then on;
    // disabling the lists must not lose it.
    const QString signal = SelectedID(input);
    page->GetAutoCheck()->click();
    for (QComboBox* c : {power, input, failSafe})
        EXPECT_FALSE(c->isEnabled());
    page->GetAutoCheck()->click();
    EXPECT_TRUE(power->isEnabled());
    page->GetAutoCheck()->click();
    PressOk();
    EXPECT_FALSE(Params()->IsActuatorAutomaticallySelected());
    EXPECT_EQ(Params()->GetIDStr(CPrjParams::ActuatorPowerSupplyID), QStringLiteral("POW_230VAC"));
    EXPECT_EQ(Params()->GetIDStr(CPrjParams::ActuatorInputSignalID), signal);
    // The fallback is 1, so a key that was never written fails the check just as a wrong value
    // does.
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogTechParam"), QStringLiteral("ActuatorAutomaticallySelect"), 1), 0);
    EXPECT_EQ(Profile("ActuatorPowerSupplyID"), QStringLiteral("POW_230VAC"));
    EXPECT_EQ(Profile("ActuatorInputSignalID"), signal);
}

TEST_F(HCPagesTest, ResetOnEitherCalculationPageResetsEveryDefaultProduct)
{
    // The expected values are taken from the new project before the loop overwrites both slots.
    const QString bv = Params()->GetIDStr(CPrjParams::BvBlw65TypeID);
    const QString power = Params()->GetIDStr(CPrjParams::ActuatorPowerSupplyID);
    for (int number : {11, 16}) {
        Params()->SetID(CPrjParams::BvBlw65TypeID, QStringLiteral("RVTYPE_RV"));
        Params()->SetID(CPrjParams::ActuatorPowerSupplyID, QStringLiteral("POW_230VAC"));
        Open(number);
        // Init(true) acts on the project's slots at once, without OK. Either page must restore the
        // slots of both, which is why the balancing valve and the power supply are checked in each
        // pass.
        m_pDialog->GetPage(number)->Init(true);
        EXPECT_EQ(Params()->GetIDStr(CPrjParams::BvBlw65TypeID), bv) << number;
        EXPECT_EQ(Params()->GetIDStr(CPrjParams::ActuatorPowerSupplyID), power) << number;
        m_pDialog->OnCancel();
    }
}

// ---- Pipes -----------------------------------------------------------------------------------

CDlgTPPageHCPipes* Pipes(const CDlgTechParam& dialog) { return dynamic_cast<CDlgTPPageHCPipes*>(dialog.GetPage(19)); }

TEST_F(HCPagesTest, MarginIsStoredAsAFactorAndAnUnchangedOneMarksNothing)
{
    Open(19);
    EXPECT_EQ(Pipes(*m_pDialog)->GetMarginEdit()->text(), QStringLiteral("5"));
    Pipes(*m_pDialog)->GetMarginEdit()->setText(QStringLiteral("12.5"));
    PressOk();
    // The edit holds a percentage and the project a factor: 12.5 becomes 1 + 12.5 / 100 = 1.125,
    // as the initial 5 stands for 1.05.
    EXPECT_DOUBLE_EQ(GeneralParams()->GetSafetyFactor(), 1.125);
    EXPECT_TRUE(m_Shipped.IsChanged());

    // Clears the mark left by the first OK, so the final check covers only the second one, which
    // saves the same margin again.
    m_Shipped.ResetChanged();
    Open(19);
    EXPECT_EQ(Pipes(*m_pDialog)->GetMarginEdit()->text(), QStringLiteral("12.5"));
    PressOk();
    EXPECT_DOUBLE_EQ(GeneralParams()->GetSafetyFactor(), 1.125);
    EXPECT_FALSE(m_Shipped.IsChanged());
}

TEST_F(HCPagesTest, SinglePipeSeriesIsShownInAllThreeButNotSelectable)
{
    // Only the general steel series stays visible for this test.
    std::vector<CData*> hidden;
    auto* pipes = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("PIPE_TAB")).MP);
    ASSERT_TRUE(pipes);
    // The entries of the pipe table are tables themselves, one for a series; entries of another
    // kind are passed over.
    for (IDPTR p = pipes->GetFirst(); p.MP; p = pipes->GetNext())
        if (auto* series = dynamic_cast<CTable*>(p.MP); series && !series->IsHidden() && p.ID != QStringLiteral("STEEL_GEN")) {
            series->SetHidden(true);
            hidden.push_back(series);
        }
    Open(19);
    QStringList shown;
    std::vector<int> counts;
    std::vector<bool> enabled;
    for (int id : {CDlgTPPageHCPipes::IDC_COMBO_CIRC, CDlgTPPageHCPipes::IDC_COMBO_DISTSUPPLY,
                   CDlgTPPageHCPipes::IDC_COMBO_DISTRETURN}) {
        QComboBox* combo = Pipes(*m_pDialog)->GetCombo(id);
        shown << SelectedID(combo);
        counts.push_back(combo->count());
        enabled.push_back(combo->isEnabled());
    }
    for (CData* series : hidden)
        series->SetHidden(false);
    // Shows that the catalogue offered further series and that the single entry comes from hiding
    // them.
    EXPECT_FALSE(hidden.empty());
    EXPECT_EQ(shown, QStringList(3, QStringLiteral("STEEL_GEN")));
    EXPECT_EQ(counts, std::vector<int>(3, 1));
    EXPECT_EQ(enabled, std::vector<bool>(3, false));
}

TEST_F(HCPagesTest, MarginOutsideItsLimitKeepsTheDialogOnThePage)
{
    struct Case {
        const char* text;
        std::vector<int> messages;
    };
    // Both texts are refused, but differently: 150 without a message, the empty text with message
    // 21468.
    for (const Case& c : {Case{"150", {}}, Case{"", {21468}}}) {
        // Emptied in each pass, so a message from the case before is not counted again.
        m_Services.Asked.clear();
        Open(11);
        // The dialog is opened on another page and then switched, so the page that must stay in
        // front is one reached by changing pages.
        m_pDialog->ShowPage(m_pDialog->GetPage(19));
        Pipes(*m_pDialog)->GetMarginEdit()->setText(QString::fromLatin1(c.text));
        PressOk();
        EXPECT_TRUE(m_pDialog->isVisible()) << c.text;
        EXPECT_EQ(m_pDialog->GetCurrentPage(), m_pDialog->GetPage(19)) << c.text;
        EXPECT_EQ(m_Services.Asked, c.messages) << c.text;
        // Still the factor of the initial 5 percent: the refused text has not reached the project.
        EXPECT_DOUBLE_EQ(GeneralParams()->GetSafetyFactor(), 1.05);
        m_pDialog->OnCancel();
    }
}

} // namespace
