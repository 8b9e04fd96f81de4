// The tree on a dialog of a dark colour: the texts beside the tree turn light, the tree's own
// marks of items that open stay readable on its light base.
#include "ui/exttreectrl.h"

#include "ui/dialogext.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The darkest pixel of the rectangle, by lightness.
int DarkestLightness(const QImage& image, const QRect& r)
{
    int darkest = 255;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), image.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), image.width() - 1); ++x)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}

} // namespace

TEST(ExtTreeCtrl, TheMarkOfAnItemThatOpensShowsOnADarkDialog)
{
    CDialogExt dialog(100, nullptr, false);
    dialog.SetBackgroundColor(QColor(110, 112, 118));
    auto* tree = new CExtTreeCtrl(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree);
    tree->setHeaderHidden(true);
    auto* closed = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Balancing valves")));
    new QTreeWidgetItem(closed, QStringList(QStringLiteral("BVT 20")));
    auto* open = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Control valves")));
    new QTreeWidgetItem(open, QStringList(QStringLiteral("KB 15")));
    open->setExpanded(true);
    auto* chosen = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Actuators")));
    tree->setCurrentItem(chosen);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const QImage image = tree->viewport()->grab().toImage();
    for (QTreeWidgetItem* item : {closed, open}) {
        const QRect row = tree->visualItemRect(item);
        // The mark stands in the indentation left of the text.
        const QRect mark(0, row.top(), row.left(), row.height());
        ASSERT_GT(mark.width(), 0);
        EXPECT_LT(DarkestLightness(image, mark), 160) << item->text(0).toStdString();
    }
    // The light text of the dialog is not the tree's.
    EXPECT_LT(tree->palette().color(QPalette::WindowText).lightness(), 128);
}
