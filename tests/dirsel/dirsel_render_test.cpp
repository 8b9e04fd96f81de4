// The direct selection rendered with a family chosen and an article described.
#include "dirsel/dirsel_support.h"

TEST_F(DirSelTest, RendersTheTreesAndListsOfAChosenFamily)
{
    CDlgDirSel& dlg = Open();
    dlg.resize(1000, 560);
    dlg.show();
    ChooseFamily({"Balancing and control", "Control valves", "Two-way control valves", "Valve family CV"});
    dlg.GetCategoryTree()->expandAll();
    dlg.GetArticleTree()->expandAll();
    QTreeWidgetItem* valve = Find(dlg.GetArticleTree(), {QStringLiteral("Valve CV 15 - Kvs = ") + FormatPhysValue(PHYS_VALVCOEFF, 2.5, true)});
    ASSERT_NE(valve, nullptr);
    dlg.GetArticleTree()->setCurrentItem(valve);
    dlg.WriteProductRows(Object<CDB_Product>("CV_15"), dlg.GetSelectionList());
    QCoreApplication::processEvents();
    const QImage image = dlg.grab().toImage();
    image.save(QStringLiteral("dirsel_dialog.png"));
    ASSERT_FALSE(image.isNull());
    // The article tree's icons come from our own strip: the valve item carries one.
    EXPECT_FALSE(valve->icon(0).isNull());
    // The valve names a picture the installation does not have: the picture stays empty.
    EXPECT_TRUE(dlg.GetPictureImage().isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 500);
}

TEST_F(DirSelTest, RendersACheckedProductWithImpliedAndExcludedAccessories)
{
    CDlgDirSel& dlg = Open();
    dlg.resize(1000, 560);
    dlg.show();
    ChooseFamily({"Balancing and control", "Balancing valves", "Manual balancing valves", "Valve family BV"});
    QTreeWidgetItem* drain = Article({"Valve BV 15", "Compatible accessories", "Drain A"});
    Click(drain);
    QCoreApplication::processEvents();
    const QImage image = dlg.grab().toImage();
    image.save(QStringLiteral("dirsel_choice.png"));
    ASSERT_FALSE(image.isNull());
    // The checked, implied and excluded items carry different icons.
    const auto iconOf = [this](const char* name) {
        return Article({"Valve BV 15", "Compatible accessories", name})->icon(0).pixmap(16, 16).toImage();
    };
    EXPECT_NE(iconOf("Drain A"), iconOf("Insulation"));
    EXPECT_NE(iconOf("Insulation"), iconOf("Extension"));
    EXPECT_NE(iconOf("Extension"), iconOf("Handwheel"));
    EXPECT_FALSE(dlg.GetSelectionList()->topLevelItemCount() == 0);
}
