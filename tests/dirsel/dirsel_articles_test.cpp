// The direct selection's article tree: products in order with their compatible articles, and
// what the caret shows.
#include "dirsel/dirsel_support.h"

#include "catalogue/productset.h"

namespace {
// Captions from the top of the category tree down to a family, in the form ChooseFamily takes.
const QStringList kCvFamily = {"Balancing and control", "Control valves", "Two-way control valves", "Valve family CV"};
// Same type and family captions as kCvFamily, with the set sub-category as second step. Tests that
// use both paths therefore compare the same valve CV_15 in a plain and in a set category.
const QStringList kCvSetFamily = {"Balancing and control", "Control valve sets", "Two-way control valves", "Valve family CV"};
// The article text of CV_15 in the first valve-coefficient unit.
QString ValveCv15() { return QStringLiteral("Valve CV 15 - Kvs = ") + FormatPhysValue(PHYS_VALVCOEFF, 2.5, true); }
} // namespace

// The default unit of PHYS_VALVCOEFF decides the label: index 0 gives "Kvs", index 1 gives "Cv".
// The unit is switched before the dialog opens and the family is chosen, so the article texts are
// built under it.
TEST_F(DirSelTest, ControlValvesShowTheirKvsOnlyForThePlainClass)
{
    const struct {
        int unit;
        const char* label;
    } cases[] = {{0, "Kvs"}, {1, "Cv"}};
    for (const auto& c : cases) {
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, c.unit);
        Open();
        ChooseFamily(kCvFamily);
        // Formatted after the switch of unit, so the number expected in the tree follows the unit
        // of the same round.
        const QString kvs = QString(FormatPhysValue(PHYS_VALVCOEFF, 2.5, true));
        const QStringList texts = Texts(m_pDlg->GetArticleTree());
        EXPECT_TRUE(texts.contains(QStringLiteral("Valve CV 15 - %1 = %2").arg(QLatin1String(c.label), kvs))) << texts.join(u'|').toStdString();
        // A valve of a derived class by its name alone.
        EXPECT_TRUE(texts.contains(QStringLiteral("Valve PI 15"))) << c.label;
        // The three are CV 15, CV 20 and PI 15. An exact count also catches a valve listed twice,
        // which contains() would let pass.
        EXPECT_EQ(texts.size(), 3) << c.label;
    }
}

TEST_F(DirSelTest, VesselsOfOneTypeAndPressureGoByVolume)
{
    Open();
    ChooseFamily({"Pressure maintenance", "Vessels", "Expansion vessels", "Vessel family"});
    // The expected order B, C, A is not that of the names, so a tree sorted by caption would fail
    // here.
    EXPECT_EQ(Texts(m_pDlg->GetArticleTree()), QStringList({"Vessel V_B", "Vessel V_C", "Vessel V_A"}));
}

// The titles stand in a fixed order, accessories, adapters, actuators, and the checks below reach
// them by the indexes 0, 1 and 2. A change to that order moves every child index used here.
TEST_F(DirSelTest, ValveListsItsShownAccessoriesAdaptersAndActuatorsUnderTitles)
{
    Open();
    ChooseFamily(kCvFamily);
    QTreeWidgetItem* valve = Article({ValveCv15()});
    ASSERT_NE(valve, nullptr);
    CExtTreeCtrl* tree = m_pDlg->GetArticleTree();
    EXPECT_EQ(Texts(tree, valve), QStringList({"Compatible accessories", "Compatible adapters", "Compatible actuators"}));
    // By name; the hidden ring is not offered.
    EXPECT_EQ(Texts(tree, valve->child(0)), QStringList({"Attached handle", "Loose cap"}));
    EXPECT_EQ(Texts(tree, valve->child(1)), QStringList({"Adapter M30"}));
    // QTreeWidgetItem::child gives null for an index out of range, so the test ends here if the
    // third title is missing instead of passing null on to Texts.
    ASSERT_EQ(valve->childCount(), 3);
    // Actuators do not go by name as the accessories do: F stands before E, the same order the
    // actuator family shows at its top level.
    EXPECT_EQ(Texts(tree, valve->child(2)), QStringList({"Motor F [ACT-F]", "Motor E [ACT-E]"}));
    EXPECT_EQ(CDlgDirSel::ItemImage(valve), CDlgDirSel::kImageArticle);
    // A title has no image, which reads as -1, yet it carries item data whose kind tells it from
    // an article.
    EXPECT_EQ(CDlgDirSel::ItemImage(valve->child(0)), -1);
    EXPECT_EQ(CDlgDirSel::ItemData(valve->child(0))->GetKind(), CDlgDirSel::kTitle);
    // Valves without groups get no titles.
    EXPECT_EQ(Article({"Valve PI 15"})->childCount(), 0);
}

// Both rounds look at the same valve and the same two accessories; only the sub-category on the
// way to the family differs. The attached handle turns grey under the set category, while the
// loose cap stays open to choice in both.
TEST_F(DirSelTest, AttachedAccessoryIsGreyedOnlyInASetCategory)
{
    const struct {
        QStringList family;
        int attachedImage;
    } cases[] = {{kCvFamily, CDlgDirSel::kImageAccessory}, {kCvSetFamily, CDlgDirSel::kImageAccessoryGreyed}};
    for (const auto& c : cases) {
        Open();
        ChooseFamily(c.family);
        QTreeWidgetItem* accessories = Find(m_pDlg->GetArticleTree(), {ValveCv15(), "Compatible accessories"});
        ASSERT_NE(accessories, nullptr);
        // Accessories stand by name, so child 0 is "Attached handle" and child 1 is "Loose cap".
        EXPECT_EQ(CDlgDirSel::ItemImage(accessories->child(0)), c.attachedImage) << c.family.join(u'>').toStdString();
        EXPECT_EQ(CDlgDirSel::ItemImage(accessories->child(1)), CDlgDirSel::kImageAccessory);
    }
}

// SET_1 and SET_2 both pair CV_15 with ACT_E. The motor must appear once, with its own accessory
// first and then those of the two sets, all under a single title.
TEST_F(DirSelTest, ActuatorInTwoSetsGivesBothSetsAccessoriesUnderOneTitle)
{
    Open();
    ChooseFamily(kCvSetFamily);
    ASSERT_TRUE(m_pDlg->IsCvSetCategory());
    QTreeWidgetItem* valve = Article({ValveCv15()});
    ASSERT_NE(valve, nullptr);
    // In a set category the valve's actuators are those of its sets, once each.
    QTreeWidgetItem* actuators = Find(m_pDlg->GetArticleTree(), {valve->text(0), "Compatible actuators"});
    ASSERT_NE(actuators, nullptr);
    // Motor F, which the same valve offers in the plain category, is missing here.
    ASSERT_EQ(Texts(m_pDlg->GetArticleTree(), actuators), QStringList({"Motor E [ACT-E]"}));
    QTreeWidgetItem* actuator = actuators->child(0);
    ASSERT_EQ(Texts(m_pDlg->GetArticleTree(), actuator), QStringList({"Compatible accessories"}));
    QTreeWidgetItem* title = actuator->child(0);
    EXPECT_EQ(Texts(m_pDlg->GetArticleTree(), title), QStringList({"Actuator cable", "Set bracket", "Set cover"}));
    // The cast is unchecked and holds only for entries below an accessories title. Index 0 is the
    // actuator's own cable, index 2 the cover that comes from the second set.
    const auto* own = static_cast<CDlgDirSel::CTreeItemAccessory*>(CDlgDirSel::ItemData(title->child(0)));
    const auto* ofSet = static_cast<CDlgDirSel::CTreeItemAccessory*>(CDlgDirSel::ItemData(title->child(2)));
    // Under the shared title the category still tells the sources apart: 0 for the actuator's own
    // accessory, 2 for one brought by a set.
    EXPECT_EQ(own->GetAccessoryCategory(), 0);
    EXPECT_EQ(ofSet->GetAccessoryCategory(), 2);
    EXPECT_EQ(ofSet->GetRuledTable()->GetID(), QStringLiteral("SETACC_2"));
}

// The sets of one valve and actuator give their accessories in the set table's order, whatever
// the order of the sets in memory: eight more sets of the same pair, read in a shuffled order,
// each with a table of its own.
TEST_F(DirSelTest, SetsOfOneActuatorGiveTheirAccessoriesInTheSetTablesOrder)
{
    QString text;
    // Each round writes an accessory table and then the set that names it; arg() fills every %1,
    // so 7 gives SETACC_Z7 and SET_Z7. The numbers neither rise nor fall steadily, so objects
    // allocated one after another are unlikely to lie in table order.
    for (const int k : {7, 3, 5, 1, 6, 2, 4, 0})
        text += QStringLiteral("new:CDB_RuledTable(SETACC_Z%1)->ROOT_TABLE\n{\n\"Set Z%1 accessories\"\nADP_1\n}\n"
                               "new:CDB_Set(SET_Z%1)->CVACTSET_TAB\n{\n{\n0\n1\n0\n0\n0\n0\n}\n\"SET-Z%1\"\n\"Set Z%1\"\n"
                               "CV_15\nACT_E\nSETACC_Z%1\n\"\"\n}\n")
                    .arg(k);
    CBinIStream in = Utf16Stream(text);
    int line = 0;
    Catalogue().ReadTextObjects(in, line);
    // The Z sets are expected from Z0 to Z7 although Z7 is read first: reading order does not
    // count either.
    QStringList inTableOrder{"SET_1", "SET_2"};
    for (int k = 0; k < 8; ++k)
        inTableOrder << QStringLiteral("SET_Z%1").arg(k);
    std::vector<std::pair<const CDB_Set*, QString>> inMemoryOrder;
    for (const QString& id : inTableOrder) {
        const auto* set = Object<CDB_Set>(id.toLatin1().constData());
        ASSERT_NE(set, nullptr) << id.toStdString();
        inMemoryOrder.emplace_back(set, id);
    }
    // Pairs compare by their first member, here the pointer, so this sorts the sets by address.
    std::sort(inMemoryOrder.begin(), inMemoryOrder.end());
    QStringList byAddress;
    for (const auto& [set, id] : inMemoryOrder)
        byAddress << id;
    // Were both orders equal, code that walks the sets by address would pass as well. The test
    // then fails as not set up rather than proving nothing.
    ASSERT_NE(byAddress, inTableOrder) << "the sets lie in memory as in their table: the case is not made";

    Open();
    ChooseFamily(kCvSetFamily);
    QTreeWidgetItem* valve = Article({ValveCv15()});
    ASSERT_NE(valve, nullptr);
    QTreeWidgetItem* title = Find(m_pDlg->GetArticleTree(), {valve->text(0), "Compatible actuators", "Motor E [ACT-E]", "Compatible accessories"});
    ASSERT_NE(title, nullptr);
    // The new tables all hold the same ADP_1, so captions could not tell their entries apart; the
    // ID of the ruled table can.
    QStringList tables;
    for (int i = 0; i < title->childCount(); ++i)
        tables << static_cast<CDlgDirSel::CTreeItemAccessory*>(CDlgDirSel::ItemData(title->child(i)))->GetRuledTable()->GetID();
    // The actuator's own group comes first, then one table for each set: SET_1 becomes SETACC_1,
    // SET_Z0 becomes SETACC_Z0, eleven entries in all.
    QStringList expected{"ACCGRP_ACT"};
    for (const QString& id : inTableOrder)
        expected << QString(id).replace(QLatin1String("SET_"), QLatin1String("SETACC_"));
    EXPECT_EQ(tables, expected);
}

// A hidden partner takes away the title as well, so no empty title is left, but the controller
// itself stays in the list.
TEST_F(DirSelTest, HiddenSetPartnersGiveNoMeasuringValveTitle)
{
    Open();
    ChooseFamily({"Balancing and control", "Dp controller sets", "Dp controllers", "Controller family"});
    ASSERT_TRUE(m_pDlg->IsDpCSetCategory());
    CExtTreeCtrl* tree = m_pDlg->GetArticleTree();
    ASSERT_EQ(Texts(tree).size(), 2);
    QTreeWidgetItem* withPartner = Article({"Controller A"});
    QTreeWidgetItem* hiddenPartner = Article({"Controller B"});
    ASSERT_NE(withPartner, nullptr);
    ASSERT_NE(hiddenPartner, nullptr);
    EXPECT_EQ(Texts(tree, withPartner), QStringList({"Compatible measuring valve"}));
    EXPECT_EQ(Texts(tree, withPartner->child(0)), QStringList({"Measuring A"}));
    EXPECT_EQ(hiddenPartner->childCount(), 0);
}

TEST_F(DirSelTest, ActuatorFamilyListsActuatorsByForceWithTheirAccessories)
{
    Open();
    ChooseFamily({"Actuators", "Actuators", "Electric actuators", "Actuator family"});
    CExtTreeCtrl* tree = m_pDlg->GetArticleTree();
    EXPECT_EQ(Texts(tree), QStringList({"Motor F [ACT-F]", "Motor E [ACT-E]"}));
    // No title between an actuator and its accessories here.
    EXPECT_EQ(Texts(tree, tree->topLevelItem(1)), QStringList({"Actuator cable"}));
    EXPECT_EQ(CDlgDirSel::ItemImage(tree->topLevelItem(1)->child(0)), CDlgDirSel::kImageAccessory);
}

TEST_F(DirSelTest, CaretOnAnArticleDescribesItInTheInfoList)
{
    Open();
    ChooseFamily({"Actuators", "Actuators", "Electric actuators", "Actuator family"});
    CExtTreeCtrl* tree = m_pDlg->GetArticleTree();
    tree->setCurrentItem(tree->topLevelItem(1));
    const QStringList described = Column(m_pDlg->GetInfoList(), 1);
    // value(0) gives an empty string for an empty list, so a missing description fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(described.value(0), QStringLiteral("Motor E"));
    EXPECT_TRUE(described.contains(QStringLiteral("Output Signal :    -"))) << described.join(u'|').toStdString();
    // A title changes nothing; losing the focus empties the list.
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(Column(m_pDlg->GetInfoList(), 1).value(0), QStringLiteral("Motor F"));
    // The handler is called directly, so the check needs neither a shown window nor real focus.
    m_pDlg->OnArticleTreeKillFocus();
    EXPECT_EQ(m_pDlg->GetInfoList()->topLevelItemCount(), 0);
}

TEST_F(DirSelTest, ChangingTheCategoryDiscardsTheArticleSide)
{
    Open();
    ChooseFamily(kCvSetFamily);
    // Makes sure there is something to discard; the caret set next gives the info list an article
    // to describe.
    ASSERT_GT(m_pDlg->GetArticleTree()->topLevelItemCount(), 0);
    m_pDlg->GetArticleTree()->setCurrentItem(m_pDlg->GetArticleTree()->topLevelItem(0));
    // The path stops at the sub-category, so no family is chosen any more.
    ChooseFamily({"Balancing and control", "Control valve sets"});
    EXPECT_EQ(m_pDlg->GetArticleTree()->topLevelItemCount(), 0);
    EXPECT_EQ(m_pDlg->GetInfoList()->topLevelItemCount(), 0);
    // False even though the caret now stands on the set sub-category itself: with the family gone,
    // the flag has gone too.
    EXPECT_FALSE(m_pDlg->IsCvSetCategory());
    EXPECT_TRUE(m_pDlg->GetPictureImage().isNull());
}
