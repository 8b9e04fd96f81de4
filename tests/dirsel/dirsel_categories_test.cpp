// The direct selection's shell and category tree.
#include "dirsel/dirsel_support.h"

// Texts without an item lists the top level of a tree, with an item the children of that item. The
// test reads both levels, then the data behind the first node.
TEST_F(DirSelTest, CategoryTreeKeepsTheLaterOfEqualKeysAndPrunesEmptyBranches)
{
    CDlgDirSel& dlg = Open();
    // CAT_A and CAT_B share the key 1: the later one in table order; "Nothing here" has no type
    // table, the accessory sub-category is never listed, the old valves are all deleted.
    EXPECT_EQ(Texts(dlg.GetCategoryTree()), QStringList({"Balancing and control", "Actuators", "Pressure maintenance"}));
    QTreeWidgetItem* balancing = dlg.GetCategoryTree()->topLevelItem(0);
    EXPECT_EQ(Texts(dlg.GetCategoryTree(), balancing), QStringList({"Control valves", "Control valve sets", "Dp controller sets", "Balancing valves"}));
    EXPECT_EQ(CDlgDirSel::ItemData(balancing)->GetKind(), CDlgDirSel::kCategory);
    // The caption alone would not show which of the two equal keys was kept; the ID does.
    EXPECT_EQ(CDlgDirSel::ItemData(balancing)->GetCategory()->GetID(), QStringLiteral("CAT_B"));
    // A top-level node has a category and no sub-category, so code that reads the sub-category
    // from item data must expect null.
    EXPECT_EQ(CDlgDirSel::ItemData(balancing)->GetSubCategory(), nullptr);
}

// The two sub-categories sit side by side under one category and differ in the types they let
// through. A type may appear under both, as the two-way valves do.
TEST_F(DirSelTest, SetProductsAreListedOnlyUnderSetCategories)
{
    CDlgDirSel& dlg = Open();
    QTreeWidgetItem* plain = Find(dlg.GetCategoryTree(), {"Balancing and control", "Control valves"});
    QTreeWidgetItem* sets = Find(dlg.GetCategoryTree(), {"Balancing and control", "Control valve sets"});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(sets, nullptr);
    // The packaged valves (PartOfaSet 1) only in the set category; the valve sold both ways in both.
    EXPECT_EQ(Texts(dlg.GetCategoryTree(), plain), QStringList({"Two-way control valves"}));
    EXPECT_EQ(Texts(dlg.GetCategoryTree(), sets), QStringList({"Two-way control valves", "Packaged control valves"}));
    QTreeWidgetItem* family = Find(dlg.GetCategoryTree(), {"Balancing and control", "Control valve sets", "Packaged control valves", "Packaged family"});
    ASSERT_NE(family, nullptr);
    // A family node also carries the sub-category and the type above it, so its data can be used
    // without walking up the tree.
    const CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(family);
    EXPECT_EQ(data->GetKind(), CDlgDirSel::kFamily);
    EXPECT_EQ(data->GetSubCategory()->GetID(), QStringLiteral("CATEG_CVACTSET"));
    EXPECT_EQ(data->GetType()->GetID(), QStringLiteral("CVTYPE_SET"));
}

TEST_F(DirSelTest, DeletedOnlyTypeIsShownOnlyWithOldValvesShown)
{
    // The same path is looked up before and after the switch; the null here shows that the second
    // result comes from the setting.
    EXPECT_EQ(Find(Open().GetCategoryTree(), {"Balancing and control", "Old valves"}), nullptr);
    ShowOldValves();
    // The dialog is opened again after the setting has changed, so the tree is built with the old
    // valves in it.
    CDlgDirSel& dlg = Open();
    EXPECT_TRUE(dlg.IsShowDeleted());
    EXPECT_NE(Find(dlg.GetCategoryTree(), {"Balancing and control", "Old valves", "Withdrawn valves", "Old family"}), nullptr);
}

// The switch for Cv takes away both "Control valves" and "Control valve sets", so the four
// sub-categories of the first node become two. "Pressure maintenance" goes as a whole once its
// switch is off, while entries without a switch in this list stay.
TEST_F(DirSelTest, RegionalSwitchHidesItsSubCategories)
{
    SetSwitches({QStringLiteral("Cv Used=false"), QStringLiteral("DpC Used=true"), QStringLiteral("PressMaint Used=false")});
    CDlgDirSel& dlg = Open();
    EXPECT_EQ(Texts(dlg.GetCategoryTree()), QStringList({"Balancing and control", "Actuators"}));
    EXPECT_EQ(Texts(dlg.GetCategoryTree(), dlg.GetCategoryTree()->topLevelItem(0)), QStringList({"Dp controller sets", "Balancing valves"}));
}

TEST_F(DirSelTest, CatalogueWithoutCategoriesGivesAnEmptyTree)
{
    // The table is deleted before the dialog opens: building the trees must cope with a catalogue
    // that has no category table and leave both of them empty.
    IDPTR categories = Catalogue().Get(QStringLiteral("CATEGORY_TAB"));
    ASSERT_TRUE(Catalogue().DeleteObject(categories, true));
    CDlgDirSel& dlg = Open();
    EXPECT_EQ(dlg.GetCategoryTree()->topLevelItemCount(), 0);
    EXPECT_EQ(dlg.GetArticleTree()->topLevelItemCount(), 0);
}

TEST_F(DirSelTest, ShellCarriesItsTextsAndColumns)
{
    CDlgDirSel& dlg = Open();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Direct selection"));
    EXPECT_EQ(dlg.GetSelectButton()->text(), QStringLiteral("Select"));
    EXPECT_EQ(dlg.GetCloseButton()->text(), QStringLiteral("Close"));
    // isVisibleTo asks whether the button would show if the dialog did, so it works on a dialog
    // that has not been shown. A plain isVisible would be false for every button here.
    EXPECT_FALSE(dlg.GetExportButton()->isVisibleTo(&dlg));
    // No tender texts in this catalogue: the button stays hidden.
    EXPECT_FALSE(dlg.GetTenderButton()->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.GetSelectionList()->headerItem()->text(0), QStringLiteral("Article Number"));
    EXPECT_EQ(dlg.GetSelectionList()->columnWidth(0), 93);
    EXPECT_EQ(dlg.GetSelectionList()->columnWidth(1), 236);
    // With column 0 hidden, the readable text of the info list stands in column 1, the column the
    // other tests read.
    EXPECT_TRUE(dlg.GetInfoList()->isColumnHidden(0));
    EXPECT_FALSE(dlg.GetInfoList()->isEnabled());
}

TEST_F(DirSelTest, EnterInTheCategoryTreeMovesToANonEmptyArticleTree)
{
    CDlgDirSel& dlg = Open();
    dlg.show();
    // A widget has the focus only inside the active window, so hasFocus below would be false
    // without show() and this call.
    QApplication::setActiveWindow(&dlg);
    dlg.GetCategoryTree()->setFocus();
    QTest::keyClick(dlg.GetCategoryTree(), Qt::Key_Return);
    // No family is chosen yet and the article tree is empty, so Enter must leave the focus where
    // it is.
    EXPECT_FALSE(dlg.GetArticleTree()->hasFocus());
    ChooseFamily({"Balancing and control", "Control valves", "Two-way control valves", "Valve family CV"});
    // Puts the focus back on the category tree in case choosing the family moved it; otherwise the
    // check below could pass without the key doing anything.
    dlg.GetCategoryTree()->setFocus();
    QTest::keyClick(dlg.GetCategoryTree(), Qt::Key_Return);
    EXPECT_TRUE(dlg.GetArticleTree()->hasFocus());
}

TEST_F(DirSelTest, LauncherOfTheDirectCommandIsRegistered)
{
    // Replaces any launcher already there with an empty one, so the check below speaks for
    // RegisterDirSelLibrary alone. The last line does the same to leave nothing behind for other
    // tests.
    RegisterCommandLauncher(9036, {});
    RegisterDirSelLibrary();
    EXPECT_TRUE(IsLauncherRegistered(9036));
    RegisterCommandLauncher(9036, {});
}

TEST_F(DirSelTest, TenderTextWithoutCheckedProductDoesNothing)
{
    CDlgDirSel& dlg = Open();
    // The slot is called directly because the button is hidden in this catalogue. With nothing
    // checked it must return without a dialog or a message box.
    dlg.OnBnClickedTenderText();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(m_Boxes.empty());
}
