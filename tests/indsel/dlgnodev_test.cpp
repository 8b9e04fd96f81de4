// The no-device dialogs over a hand-made catalogue: what their lists offer, how they open on the
// caller's choice and what OK hands back.
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/registercatalogue.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/test_support.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "helpers/cataloguetext.h"
#include "helpers/criteriacombos.h"
#include "indsel/dialogs/dlgnodevctrlfound.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "indsel/dialogs/dlgnodevseparatorfound.h"
#include "indsel/dialogs/dlgnodevtrvfound.h"
#include "indsel/dialogs/dlgnodpcfound.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "selection/selecttrvlist.h"
#include "ui/extcombobox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests read a small catalogue from text into a database, turn its valves into a candidate or
// suggestion list, and hand that list to a dialog. They then read the combo boxes, change choices
// as a user would, press OK or Cancel and compare the strings that come back. The fixture installs
// the application services before a dialog exists and removes them afterwards. In the
// control-valve dialog the same strings carry the opening choice in and the result out, so dialogs
// opened one after another in a test influence each other. The other dialogs hand back catalogue
// IDs, with an empty string for an entry that stands for all values.
const char kLongFamily[] = "Family name of exactly forty characters!";

// Suggestions in the order they are added.
class OrderedSuggestions : public CSelectedProductList {
public:
    // The product is dereferenced without a check, so it must not be null. Valve() can return null
    // after a failed expectation, since that only records the failure.
    void Add(CDB_KelProduct* product)
    {
        auto* s = new CSelectedValve;
        s->Init(product->GetIDPtr());
        // The key is minus the number of entries already held. Three calls give 0, -1 and -2, so
        // the keys are distinct and each new one lies below the last.
        m_mapSelected.emplace(-double(m_mapSelected.size()), s);
    }
};

// Radiator-valve suggestions (products or not) in the order they are added.
class OrderedTrvSuggestions : public CSelectTrvList {
public:
    // Takes any catalogue object, not just a product, so that a test can slip in an entry such as
    // CONN_T and see the dialog pass over it. The object must not be null.
    void Add(CData* object)
    {
        auto* s = new CSelectedValve;
        s->Init(object->GetIDPtr());
        m_mapSelected.emplace(-double(m_mapSelected.size()), s);
    }
};

// The shipped English texts, and a catalogue of lookup entries: two types, families Alpha (1),
// Beta and Bravo (both 2) and one of a 40-character name (3), two materials, connections and
// versions, PN 6 to 25; control properties proportional, on-off and none.
class NoDevDialogs : public ::testing::Test, public CriteriaComboSteps {
protected:
    void SetUp() override
    {
        // The catalogue text names its classes, as in new:CTable, so they are registered before
        // the first Read().
        RegisterCatalogueClasses();
        CXmlRcTab texts;
        texts.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        // The texts are copied under their own numbers, so the dialogs and the tests that call
        // LoadLocalizedString() get the same wording.
        for (const auto& [id, text] : texts.GetTexts())
            m_Services.SetLocalizedString(id, text);
        // The application keeps a pointer to a member of this fixture, which is why TearDown() has
        // to clear it before the fixture dies.
        SetAppServices(&m_Services);
        CatalogueText t;
        t.Add(QStringLiteral("new:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n"));
        t.Table("DN_TAB").Entry("DN_25", "DN_TAB", "DN 25", "4");
        // A PN entry carries its pressure as its number, on the same scale as the Pmax keys of the
        // valves. A valve with Pmax=0\600000 therefore shows up as PN 6, and one with 0\1600000 as
        // PN 16.
        t.Table("PN_TAB").Entry("PN_6", "PN_TAB", "PN 6", "600000").Entry("PN_10", "PN_TAB", "PN 10", "1000000");
        t.Entry("PN_16", "PN_TAB", "PN 16", "1600000").Entry("PN_25", "PN_TAB", "PN 25", "2500000");
        t.Table("TYPE_TAB").Entry("T_GLOBE", "TYPE_TAB", "Globe", "1").Entry("T_BALL", "TYPE_TAB", "Ball", "2");
        // The number at the end decides the order in the lists. Beta and Bravo share the 2 on
        // purpose: several tests depend on how a dialog treats two families of equal number.
        t.Table("FAMILY_TAB").Entry("F_ALPHA", "FAMILY_TAB", "Alpha", "1").Entry("F_BETA", "FAMILY_TAB", "Beta", "2");
        t.Entry("F_BRAVO", "FAMILY_TAB", "Bravo", "2").Entry("F_LONG", "FAMILY_TAB", kLongFamily, "3");
        t.Table("BDY_TAB").Entry("BDY_BR", "BDY_TAB", "Bronze", "1").Entry("BDY_CI", "BDY_TAB", "Cast iron", "2");
        t.Table("CONNECT_TAB").Entry("CONN_T", "CONNECT_TAB", "Thread", "1").Entry("CONN_F", "CONNECT_TAB", "Flange", "2");
        t.Table("VERSION_TAB").Entry("VERS_STD", "VERSION_TAB", "Standard", "1").Entry("VERS_LF", "VERSION_TAB", "Low flow", "2");
        t.CtrlProps("CP_PROP", 0, 1, 2).CtrlProps("CP_ONOFF", 0, 1, 0).CtrlProps("CP_NONE", 0, 1, 3);
        // Starts out empty. Valve() files its objects under this table, so it has to exist before
        // the first valve is read.
        t.Table("CTRLVALV_TAB");
        Read(t);
    }
    void TearDown() override { SetAppServices(nullptr); }

    // Can be called repeatedly: each call adds to the same m_DB, which is how Valve() puts one
    // object at a time on top of the basic catalogue. A null string from the reader means that it
    // took the whole text; anything else fails the test but does not stop it.
    void Read(const CatalogueText& t)
    {
        CBinIStream in = Utf16Stream(t.Get());
        int counter = 0;
        EXPECT_TRUE(m_DB.ReadTextObjects(in, counter).isNull()) << "a line the reader does not take";
    }
    // A control valve: globe, Alpha, bronze, threaded, standard, PN 16, proportional; the
    // key lines given after win.
    CDB_KelProduct* Valve(const char* ID, std::initializer_list<const char*> keys = {},
                          const char* className = "CDB_ControlValve")
    {
        std::vector<QByteArray> lines = {"CDB_Product::TypeID=T_GLOBE",        "CDB_Product::FamilyID=F_ALPHA",
                                         "CDB_Product::VersionID=VERS_STD",    "CDB_KelProduct::ConnectID=CONN_T",
                                         "CDB_KelProduct::BodyMaterialID=BDY_BR", "CDB_KelProduct::SizeID=DN_25",
                                         "CDB_HydroThing::Pmax=0\\1600000",   "CDB_ControlValve::CtrlPropID=CP_PROP"};
        for (const char* k : keys)
            lines.emplace_back(k);
        Read(CatalogueText().Object(className, ID, "CTRLVALV_TAB", lines));
        // The lookup gives null if the ID was not read or the object is not a product. The caller
        // gets a plain pointer to an object held through m_DB and must not delete it.
        auto* p = dynamic_cast<CDB_KelProduct*>(m_DB.Get(QString::fromLatin1(ID)).MP);
        EXPECT_NE(p, nullptr) << ID;
        return p;
    }
    // The candidate list of the control-valve dialog, in the order given.
    void Candidates(std::initializer_list<CDB_KelProduct*> products)
    {
        // The keys start again at 1 on each call and the list is not emptied here. A test that
        // calls this a second time purges m_Candidates first, otherwise old and new products would
        // stand under the same keys.
        double key = 0;
        for (CDB_KelProduct* p : products)
            m_Candidates.Add(p->GetName(), ++key, p);
    }
    // Includes the entry for all values where the list has one, so expected lists have to name it
    // too.
    static QStringList Texts(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    static void PressOK(CDlgNoDevBase& dlg)
    {
        // The focus has to come first. A click on OK without it neither closes the dialog nor
        // hands anything back, as OkTakesEffectOnlyWithItsFocusAndEnterInAListClosesNothing
        // checks.
        dlg.GetpButtonOK()->setFocus();
        dlg.GetpButtonOK()->click();
    }
    // The control-valve dialog on the candidates with the caller's texts.
    void Open(CDlgNoDevCtrlFound& dlg, bool onOff = false)
    {
        // The pointers lead into m_Texts in the order of the list numbers. The dialog takes its
        // opening choice from these strings and writes the result of OK to them, so a second
        // dialog in the same test opens on what the first one returned.
        QString* t = m_Texts;
        dlg.SetParams(&m_Candidates, 0, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], onOff);
    }

    CAppServices m_Services;
    // Declared before m_Candidates and so destroyed after it: the list of product pointers never
    // outlives the database the products come from.
    CKelDatabase m_DB;
    CSortedList m_Candidates;
    // Indexed by the dialog's list numbers. GoogleTest builds a new fixture for each test, so the
    // strings start out empty, which means no choice by the caller.
    QString m_Texts[CDlgNoDevCtrlFound::kListCount];
};

using NoDevList = CDlgNoDevCtrlFound;

} // namespace

TEST_F(NoDevDialogs, OneTypeAndOneCtrlTypeGreyBothListsAndFamilyHasItsAllEntryOnlyFromTwo)
{
    CDB_KelProduct* a = Valve("A");
    CDB_KelProduct* b = Valve("B", {"CDB_Product::FamilyID=F_BETA"});
    // Neither a plain regulating valve nor a control valve without control properties takes part.
    CDB_KelProduct* plain = Valve("PLAIN", {"CDB_Product::TypeID=T_BALL"}, "CDB_RegulatingValve");
    // Both valves that must not take part are of type Ball. If either were counted, the type list
    // would gain a second type and would no longer be a single grey entry.
    CDB_KelProduct* bare = Valve("BARE", {"CDB_Product::TypeID=T_BALL", "CDB_ControlValve::CtrlPropID=NO_ID"});
    Candidates({a, b, plain, bare});
    {
        // The block ends this dialog before the candidate list it was given is purged below.
        CDlgNoDevCtrlFound dlg;
        Open(dlg);
        for (int list : {NoDevList::eType, NoDevList::eCtrlType}) {
            EXPECT_EQ(dlg.GetpCombo(list)->count(), 1) << list;
            EXPECT_FALSE(dlg.GetpCombo(list)->isEnabled()) << list;
        }
        EXPECT_EQ(dlg.GetpCombo(NoDevList::eType)->currentText(), QStringLiteral("Globe"));
        // Two different values bring in the heading entry for all of them. That shifts the real
        // ones by one, so index 2 below is Beta.
        EXPECT_EQ(Texts(dlg.GetpCombo(NoDevList::eFamily)), (QStringList{"** All Families **", "Alpha", "Beta"}));
        EXPECT_TRUE(dlg.GetpCombo(NoDevList::eFamily)->isEnabled());
        // One family chosen: one material, connection, version left, each alone and grey.
        Choose(dlg.GetpCombo(NoDevList::eFamily), 2);
        for (int list : {NoDevList::eMaterial, NoDevList::eConnect, NoDevList::eVersion}) {
            EXPECT_EQ(dlg.GetpCombo(list)->count(), 1) << list;
            EXPECT_FALSE(dlg.GetpCombo(list)->isEnabled()) << list;
        }
    }
    // Empties the list but leaves the products alive, since a and plain go straight back in.
    m_Candidates.PurgeAll();
    Candidates({a, plain});
    CDlgNoDevCtrlFound dlg;
    Open(dlg);
    EXPECT_EQ(Texts(dlg.GetpCombo(NoDevList::eFamily)), QStringList{"Alpha"});
    EXPECT_FALSE(dlg.GetpCombo(NoDevList::eFamily)->isEnabled());
}

TEST_F(NoDevDialogs, CtrlFoundOrdersBySortNumberTheLaterFirstAndCtrlTypesByRank)
{
    // Beta and Bravo share number 2: the one added later stands first.
    CDB_KelProduct* onOff = Valve("ONOFF", {"CDB_Product::FamilyID=F_BETA", "CDB_ControlValve::CtrlPropID=CP_ONOFF"});
    CDB_KelProduct* none = Valve("NONE", {"CDB_Product::FamilyID=F_BETA", "CDB_ControlValve::CtrlPropID=CP_NONE"});
    CDB_KelProduct* prop = Valve("PROP", {"CDB_Product::FamilyID=F_BRAVO"});
    CDB_KelProduct* alpha = Valve("ALPHA");
    Candidates({onOff, none, prop, alpha});
    CDlgNoDevCtrlFound dlg;
    Open(dlg);
    // On-off ranks last; "none" and proportional share the first rank, and "none" came first.
    QComboBox* ctrl = dlg.GetpCombo(NoDevList::eCtrlType);
    // Three kinds of control properties give two entries. The two kinds of equal rank merge into
    // one, which keeps the code of the one that came first, here eCtrlTypeAny from NONE.
    ASSERT_EQ(ctrl->count(), 2);
    EXPECT_EQ(ctrl->itemData(0).toInt(), eCtrlTypeAny);
    EXPECT_EQ(ctrl->itemData(1).toInt(), eCtrlTypeOnOff);
    EXPECT_TRUE(ctrl->isEnabled());
    // Only valves of the chosen code: "none" alone is of family Beta.
    EXPECT_EQ(Texts(dlg.GetpCombo(NoDevList::eFamily)), QStringList{"Beta"});
    // The family list reads the same before and after this choice, but now Beta comes from ONOFF
    // instead of NONE.
    Choose(ctrl, 1);
    EXPECT_EQ(Texts(dlg.GetpCombo(NoDevList::eFamily)), QStringList{"Beta"});

    m_Candidates.PurgeAll();
    // Without NONE the dialog opens on proportional, which leaves PROP, ALPHA and PROPBETA. Bravo
    // arrives before Beta, so the expected Beta before Bravo proves that the later of two equal
    // numbers goes first. ONOFF is also of Beta but belongs to the other control type.
    Candidates({onOff, prop, alpha, Valve("PROPBETA", {"CDB_Product::FamilyID=F_BETA"})});
    CDlgNoDevCtrlFound second;
    Open(second);
    EXPECT_EQ(Texts(second.GetpCombo(NoDevList::eFamily)), (QStringList{"** All Families **", "Alpha", "Beta", "Bravo"}));
}

TEST_F(NoDevDialogs, CtrlFoundOpensOnTheCallersWholeTextsLetterCaseIgnored)
{
    Candidates({Valve("A"), Valve("B", {"CDB_Product::FamilyID=F_BETA", "CDB_KelProduct::ConnectID=CONN_F"}),
                Valve("C", {"CDB_Product::FamilyID=F_BETA", "CDB_KelProduct::BodyMaterialID=BDY_CI"})});
    struct Case {
        const char* family;
        const char* material;
        const char* shownFamily;
        const char* shownMaterial;
    } cases[] = {
        {"BETA", "cast IRON", "Beta", "Cast iron"},
        // A text that only begins an entry, or none at all, leaves the list on its first entry.
        {"Bet", "Cast iron", "** All Families **", "Cast iron"},
        {"", "", "** All Families **", "** All Body Materials **"},
    };
    // A new dialog is needed for each row because the caller's texts take effect on opening. OK is
    // not pressed, so the strings of the other lists stay empty throughout.
    for (const Case& c : cases) {
        m_Texts[NoDevList::eFamily] = QString::fromUtf8(c.family);
        m_Texts[NoDevList::eMaterial] = QString::fromUtf8(c.material);
        CDlgNoDevCtrlFound dlg;
        Open(dlg);
        EXPECT_EQ(dlg.GetpCombo(NoDevList::eFamily)->currentText(), QString::fromUtf8(c.shownFamily)) << c.family;
        EXPECT_EQ(dlg.GetpCombo(NoDevList::eMaterial)->currentText(), QString::fromUtf8(c.shownMaterial)) << c.family;
    }
    // Beta chosen by the caller: its two connections are what the list below offers.
    m_Texts[NoDevList::eFamily] = QStringLiteral("beta");
    // An empty material leaves that list on its entry for all, so both Beta valves count: B with
    // its flange and C with its thread.
    m_Texts[NoDevList::eMaterial].clear();
    CDlgNoDevCtrlFound dlg;
    Open(dlg);
    // Thread leads because of its number 1, although the flanged valve B is the earlier candidate.
    EXPECT_EQ(Texts(dlg.GetpCombo(NoDevList::eConnect)), (QStringList{"** All Connections **", "Thread", "Flange"}));
}

TEST_F(NoDevDialogs, CtrlFoundHandsBackWholeTextsAndEmptyForAllVersionsAndPN)
{
    Candidates({Valve("A"), Valve("LONG", {"CDB_Product::FamilyID=F_LONG", "CDB_Product::VersionID=VERS_LF",
                                           "CDB_HydroThing::Pmax=0\\600000"})});
    CDlgNoDevCtrlFound dlg;
    Open(dlg);
    // Sorted by text: PN 6 after PN 16.
    EXPECT_EQ(Texts(dlg.GetpCombo(NoDevList::ePN)), (QStringList{"**All**", "PN 16", "PN 6"}));
    PressOK(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Lists with a single value return its text. Family, version and PN all stand on their entry
    // for all values, but only family returns the text of that entry; the other two return an
    // empty string.
    const QString all[] = {"Globe", CDB_ControlProperties::GetCtrlTypeStr(0, true), "** All Families **",
                           "Bronze", "Thread", "", ""};
    for (int i = 0; i < NoDevList::kListCount; ++i)
        EXPECT_EQ(m_Texts[i], all[i]) << i;

    // m_Texts now holds what the first dialog returned, so this one opens on those texts, with the
    // family on its entry for all.
    CDlgNoDevCtrlFound chosen;
    Open(chosen);
    Choose(chosen.GetpCombo(NoDevList::eFamily), chosen.GetpCombo(NoDevList::eFamily)->findText(QString::fromUtf8(kLongFamily)));
    PressOK(chosen);
    EXPECT_EQ(m_Texts[NoDevList::eFamily], QString::fromUtf8(kLongFamily));
    // Guards against a long name being cut on its way through the combo box to the caller.
    EXPECT_EQ(m_Texts[NoDevList::eFamily].size(), 40);
    // Nobody chose the version or the PN. LONG is the one valve of its family, so both lists
    // shrank to a single selected entry, whose text comes back.
    EXPECT_EQ(m_Texts[NoDevList::eVersion], QStringLiteral("Low flow"));
    EXPECT_EQ(m_Texts[NoDevList::ePN], QStringLiteral("PN 6")) << "the one PN of the family";
}

TEST_F(NoDevDialogs, OkTakesEffectOnlyWithItsFocusAndEnterInAListClosesNothing)
{
    Candidates({Valve("A"), Valve("B", {"CDB_Product::FamilyID=F_BETA"})});
    CDlgNoDevCtrlFound dlg;
    Open(dlg);
    // Qt gives a widget the focus only in a visible, active window, so the dialog is shown and
    // activated before the focus is set.
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QComboBox* family = dlg.GetpCombo(NoDevList::eFamily);
    family->setFocus();
    // Stops the test if the list has no focus, because the two attempts below would then prove
    // nothing about OK lacking it.
    ASSERT_TRUE(family->hasFocus());
    QTest::keyClick(family, Qt::Key_Return);
    dlg.GetpButtonOK()->click();
    EXPECT_TRUE(dlg.isVisible());
    // The type list has the single entry Globe, so an OK that took effect would have filled this
    // string.
    EXPECT_EQ(m_Texts[NoDevList::eType], QString()) << "nothing handed back";
    dlg.GetpButtonOK()->setFocus();
    QTest::keyClick(dlg.GetpButtonOK(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_Texts[NoDevList::eType], QStringLiteral("Globe"));
}

TEST_F(NoDevDialogs, TheOnOffFlagExplainsTheCharacterisedAlternative)
{
    Candidates({Valve("A")});
    for (bool onOff : {false, true}) {
        CDlgNoDevCtrlFound dlg;
        Open(dlg, onOff);
        QStringList lines;
        // Searches the labels by their text, so the test does not depend on which label shows
        // which line.
        for (const QLabel* l : dlg.findChildren<QLabel*>())
            lines << l->text();
        EXPECT_EQ(lines.contains(m_Services.LoadLocalizedString(onOff ? 23016 : 21799)), true) << onOff;
        EXPECT_EQ(lines.contains(m_Services.LoadLocalizedString(onOff ? 23017 : 23032)), true) << onOff;
    }
}

TEST_F(NoDevDialogs, DevFoundListsOnePerSortKeyAndTheTypeNarrowsNothing)
{
    OrderedSuggestions list;
    list.Add(Valve("A", {"CDB_Product::FamilyID=F_BETA"}));
    list.Add(Valve("B", {"CDB_Product::FamilyID=F_BRAVO"}));
    list.Add(Valve("C", {"CDB_Product::TypeID=T_BALL"}));
    // The filler differs from any ID and from the empty string, so an empty result below shows
    // that the dialog wrote it.
    QString IDs[6] = {"x", "x", "x", "x", "x", "x"};
    CDlgNoDevFound dlg;
    dlg.SetParams(&list, &IDs[0], &IDs[1], &IDs[2], &IDs[3], &IDs[4], &IDs[5]);
    EXPECT_EQ(Texts(dlg.GetpCombo(0)), (QStringList{"** All types **", "Globe", "Ball"}));
    // Bravo shares Beta's number and came later: dropped.
    const QStringList families{"** All Families **", "Alpha", "Beta"};
    QComboBox* family = dlg.GetpCombo(1);
    EXPECT_EQ(Texts(family), families);
    Choose(family, 2);
    EXPECT_EQ(Texts(dlg.GetpCombo(2)), QStringList{"Bronze"});
    // Ball belongs to valve C alone, which is of family Alpha, yet the family list keeps Beta as
    // well. Choosing a type does put the family back on its first entry, undoing the Beta chosen
    // above.
    Choose(dlg.GetpCombo(0), 2);
    EXPECT_EQ(Texts(family), families);
    EXPECT_EQ(family->currentIndex(), 0);
    // Ball chosen, the family left on all: the IDs of the entries, empty for all-values ones.
    PressOK(dlg);
    const QString expected[6] = {"T_BALL", "", "BDY_BR", "CONN_T", "VERS_STD", "PN_16"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IDs[i], expected[i]) << i;
}

TEST_F(NoDevDialogs, DevFoundShowsEachHighestPNSortedByText)
{
    OrderedSuggestions list;
    list.Add(Valve("A", {"CDB_HydroThing::Pmax=0\\600000"}));
    list.Add(Valve("B"));
    list.Add(Valve("C", {"CDB_HydroThing::Pmax=0\\2500000"}));
    list.Add(Valve("D", {"CDB_Product::FamilyID=F_BETA", "CDB_HydroThing::Pmax=0\\600000"}));
    QString IDs[6];
    CDlgNoDevFound dlg;
    dlg.SetParams(&list, &IDs[0], &IDs[1], &IDs[2], &IDs[3], &IDs[4], &IDs[5]);
    QComboBox* PN = dlg.GetpCombo(5);
    // PN 10 is in the catalogue and lies within the pressure ranges of B and C, yet it is not
    // listed: a valve contributes its highest level alone. The order compares characters, so PN 25
    // comes before PN 6.
    EXPECT_EQ(Texts(PN), (QStringList{"**All**", "PN 16", "PN 25", "PN 6"}));
    // Of the four valves only D is of family Beta, so its PN 6 is the single level left.
    Choose(dlg.GetpCombo(1), 2);
    EXPECT_EQ(Texts(PN), QStringList{"PN 6"});
    EXPECT_FALSE(PN->isEnabled());
    PressOK(dlg);
    EXPECT_EQ(IDs[1], QStringLiteral("F_BETA"));
    EXPECT_EQ(IDs[5], QStringLiteral("PN_6"));
}

TEST_F(NoDevDialogs, SeparatorFoundNarrowsConnectionsByFamilyAndVersionsByFamilyAndConnection)
{
    OrderedSuggestions list;
    list.Add(Valve("A"));
    list.Add(Valve("B", {"CDB_Product::FamilyID=F_BETA", "CDB_KelProduct::ConnectID=CONN_F"}));
    // Bravo shares Beta's number and comes later: not listed, and not taken for Beta below.
    list.Add(Valve("C", {"CDB_Product::FamilyID=F_BRAVO"}));
    list.Add(Valve("D", {"CDB_Product::FamilyID=F_BETA", "CDB_Product::VersionID=VERS_LF"}));
    CDlgNoDevSeparatorFound dlg;
    // The null pointers stand for the four results. This test never presses OK, so nothing is to
    // be handed back.
    dlg.SetData(&list, nullptr, nullptr, nullptr, nullptr);
    // One type: alone and grey.
    EXPECT_EQ(Texts(dlg.GetpComboType()), QStringList{"Globe"});
    EXPECT_FALSE(dlg.GetpComboType()->isEnabled());
    QComboBox* family = dlg.GetpComboFamily();
    EXPECT_EQ(Texts(family), (QStringList{"** All Families **", "Alpha", "Beta"}));
    EXPECT_EQ(Texts(dlg.GetpComboConnect()), (QStringList{"** All Connections **", "Thread", "Flange"}));
    EXPECT_EQ(Texts(dlg.GetpComboVersion()), (QStringList{"** All Versions **", "Standard", "Low flow"}));
    // Beta: its two connections; Beta threaded: only D's version (C of Bravo is not Beta).
    Choose(family, 2);
    EXPECT_EQ(Texts(dlg.GetpComboConnect()), (QStringList{"** All Connections **", "Thread", "Flange"}));
    // Index 1 is Thread, after the entry for all connections. B is of Beta but flanged, which
    // leaves D with its low-flow version. Had C counted as Beta, Standard would be offered too.
    Choose(dlg.GetpComboConnect(), 1);
    EXPECT_EQ(Texts(dlg.GetpComboVersion()), QStringList{"Low flow"});
    EXPECT_FALSE(dlg.GetpComboVersion()->isEnabled());
    // Alpha: one connection and one version left.
    Choose(family, 1);
    EXPECT_EQ(Texts(dlg.GetpComboConnect()), QStringList{"Thread"});
    EXPECT_EQ(Texts(dlg.GetpComboVersion()), QStringList{"Standard"});
}

TEST_F(NoDevDialogs, SeparatorFoundHandsBackTheFourIDsOnlyFromOk)
{
    OrderedSuggestions list;
    list.Add(Valve("A"));
    list.Add(Valve("B", {"CDB_Product::TypeID=T_BALL", "CDB_Product::FamilyID=F_BETA"}));
    // The filler shows whether a string was touched: it must survive the cancelled dialog and be
    // replaced by the accepted one.
    QString IDs[4] = {"x", "x", "x", "x"};
    {
        CDlgNoDevSeparatorFound dlg;
        dlg.SetData(&list, &IDs[0], &IDs[1], &IDs[2], &IDs[3]);
        EXPECT_EQ(Texts(dlg.GetpComboType()), (QStringList{"** All types **", "Globe", "Ball"}));
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        dlg.GetpComboFamily()->setFocus();
        QTest::keyClick(dlg.GetpComboFamily(), Qt::Key_Return);
        // The focus is still in the family list, so this click must have no effect and leave the
        // dialog open for Cancel.
        dlg.GetpButtonOK()->click();
        EXPECT_TRUE(dlg.isVisible()) << "OK without its focus closes nothing";
        dlg.GetpButtonCancel()->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    for (const QString& ID : IDs)
        EXPECT_EQ(ID, QStringLiteral("x")) << "Cancel hands nothing back";
    CDlgNoDevSeparatorFound dlg;
    dlg.SetData(&list, &IDs[0], &IDs[1], &IDs[2], &IDs[3]);
    // The type narrows nothing: both families stay offered.
    Choose(dlg.GetpComboType(), 2);
    EXPECT_EQ(Texts(dlg.GetpComboFamily()), (QStringList{"** All Families **", "Alpha", "Beta"}));
    Choose(dlg.GetpComboFamily(), 2);
    PressOK(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The order is type, family, connection, version. The last two were never chosen: both valves
    // are threaded and standard, so those lists hold one entry each, whose ID is returned.
    const QString expected[4] = {"T_BALL", "F_BETA", "CONN_T", "VERS_STD"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IDs[i], expected[i]) << i;
}

TEST_F(NoDevDialogs, NoDpCFoundNamesTheDpInTheUsersUnitAndTheOtherSideOfTheValve)
{
    CUnitDatabase& units = CreateUnitDB();
    // The unit choice is kept outside the fixture, so the old index is remembered and put back at
    // the end for the tests that follow.
    const int previous = units.GetDefaultUnitIndex(PHYS_DIFFPRESS);
    units.SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    // The expected sentence below is written in kPa, so the test stops here if index 1 is another
    // unit.
    ASSERT_EQ(units.GetDefaultUnitName(PHYS_DIFFPRESS), QStringLiteral("kPa"));
    for (int inDp : {0, 1}) {
        CDlgNoDpCFound dlg;
        // The pressure is passed in pascals whatever unit the user has chosen: 25000 Pa has to
        // appear as 25 kPa. The flag has no influence on this sentence; it selects the proposal
        // text, 21938 when set and 21937 when not.
        dlg.Prepare(25000.0, inDp);
        EXPECT_EQ(dlg.GetpDpText()->text(), QStringLiteral("No valid Dp controller could be found for the selected flow "
                                                           "with your specified 25 kPa to stabilize."));
        EXPECT_EQ(dlg.GetpProposalText()->text(), m_Services.LoadLocalizedString(inDp ? 21938 : 21937));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("No Dp Controller Found"));
    }
    units.SetDefaultUnitIndex(PHYS_DIFFPRESS, previous);
}

// ---- The radiator-valve no-device dialog ----------------------------------------------------

TEST_F(NoDevDialogs, TrvFoundGreysASingleFamilyAndHeadsTwoWithAllTypes)
{
    CDB_KelProduct* a = Valve("A");
    CDB_KelProduct* b = Valve("B", {"CDB_Product::FamilyID=F_BETA", "CDB_KelProduct::ConnectID=CONN_F"});
    {
        OrderedTrvSuggestions one;
        one.Add(a);
        // Same family as the first valve but another connection. The family list therefore stays
        // at one grey entry while the connection list grows to two plus its heading.
        one.Add(Valve("A2", {"CDB_KelProduct::ConnectID=CONN_F"}));
        CDlgNoDevTrvFound dlg;
        // The null pointers stand for the three IDs to be returned; OK is not pressed on this
        // dialog.
        dlg.Init(&one, nullptr, nullptr, nullptr);
        EXPECT_EQ(Texts(dlg.GetpComboFamily()), QStringList{"Alpha"});
        EXPECT_FALSE(dlg.GetpComboFamily()->isEnabled());
        // The connections of every valve of the family.
        EXPECT_EQ(Texts(dlg.GetpComboConnect()), (QStringList{"** All Connections **", "Thread", "Flange"}));
    }
    OrderedTrvSuggestions two;
    two.Add(a);
    two.Add(b);
    CDlgNoDevTrvFound dlg;
    dlg.Init(&two, nullptr, nullptr, nullptr);
    // This dialog heads its family list with the wording for all types, unlike the others, which
    // say all families.
    EXPECT_EQ(Texts(dlg.GetpComboFamily()), (QStringList{"** All types **", "Alpha", "Beta"}));
    EXPECT_TRUE(dlg.GetpComboFamily()->isEnabled());
    EXPECT_EQ(Texts(dlg.GetpComboConnect()), (QStringList{"** All Connections **", "Thread", "Flange"}));
    // Beta is valve B alone, so its flange is the one connection left and the list turns grey.
    Choose(dlg.GetpComboFamily(), 2);
    EXPECT_EQ(Texts(dlg.GetpComboConnect()), QStringList{"Flange"});
    EXPECT_FALSE(dlg.GetpComboConnect()->isEnabled());
}

TEST_F(NoDevDialogs, TrvFoundClosesOnlyFromOkAndHandsBackEmptyIDsForAllEntries)
{
    OrderedTrvSuggestions list;
    list.Add(Valve("A"));
    list.Add(Valve("B", {"CDB_Product::FamilyID=F_BETA", "CDB_KelProduct::ConnectID=CONN_F"}));
    // Not a product: skipped.
    list.Add(m_DB.Get(QStringLiteral("CONN_T")).MP);
    // Three separate strings with the same starting text, so a result that was never written can
    // be told from an empty one.
    QString family = QStringLiteral("before"), connect = family, version = family;
    CDlgNoDevTrvFound dlg;
    dlg.Init(&list, &family, &connect, &version);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QComboBox* families = dlg.GetpComboFamily();
    families->setFocus();
    ASSERT_TRUE(families->hasFocus());
    QTest::keyClick(families, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(family, QStringLiteral("before")) << "nothing handed back";
    // Makes sure that index 0, chosen next, really is the entry for all connections and not a
    // single remaining value.
    ASSERT_EQ(dlg.GetpComboConnect()->itemText(0), QStringLiteral("** All Connections **"));
    Choose(dlg.GetpComboConnect(), 0);
    PressOK(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The family was never changed and still stands on its entry for all, so it comes back empty
    // like the connection. The version has one value, and its ID is returned even though nobody
    // chose it.
    EXPECT_EQ(family, QString());
    EXPECT_EQ(connect, QString());
    EXPECT_EQ(version, QStringLiteral("VERS_STD"));
}
