// The dialog rendered in both scopes: the network with two modules ticked and one circuit shown
// in orange, and the three valve kinds of the stored selections.

#include "searchreplace_support.h"

#include <QImage>

using namespace searchreplace_test;

namespace {

int CountPixels(const QImage& image, const std::function<bool(const QColor&)>& fits)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += fits(image.pixelColor(x, y));
    return n;
}

} // namespace

TEST_F(SearchReplaceTest, RendersTheNetworkScopeAndTheSelectionScope)
{
    PipeNetwork();
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelCv")));
    m_Project.GetTable(QStringLiteral("CTRLVALVE_TAB"))->Insert(ref, true);

    CDlgSearchReplace* dlg = Open(0);
    ClickItem(QStringLiteral("A"));
    ClickItem(QStringLiteral("B"));
    dlg->OnShowItem(m_pC1);
    // The page is drawn inside the dialog, not as a window of its own.
    EXPECT_FALSE(dlg->GetPage(CDlgSearchReplace::kPagePipes)->isWindow());
    EXPECT_TRUE(dlg->GetPage(CDlgSearchReplace::kPagePipes)->isVisible());
    QCoreApplication::processEvents();
    const QImage network = dlg->grab().toImage();
    network.save(QStringLiteral("searchreplace_network.png"));
    ASSERT_FALSE(network.isNull());
    EXPECT_GT(CountPixels(network, [](const QColor& c) { return c.lightness() < 80; }), 500);
    // The shown circuit's name in orange.
    EXPECT_GT(CountPixels(network, [](const QColor& c) { return c.red() > 180 && c.green() > 70 && c.green() < 150 && c.blue() < 60; }), 5);

    QWidget* radio = nullptr;
    for (QWidget* w : dlg->findChildren<QWidget*>())
        if (GetDlgCtrlID(w) == CDlgSearchReplace::IDC_RADIO_SEL)
            radio = w;
    ASSERT_TRUE(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    ASSERT_EQ(dlg->GetScope(), 1);
    QCoreApplication::processEvents();
    const QImage selections = dlg->grab().toImage();
    selections.save(QStringLiteral("searchreplace_selections.png"));
    ASSERT_FALSE(selections.isNull());
    EXPECT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Tree()->topLevelItem(2)->text(0), QStringLiteral("Press.-indep. bal. & control valve"));
    EXPECT_NE(network, selections);
    // The selection scope shows its first page, the set page, instead of the pipe page.
    EXPECT_FALSE(dlg->GetPage(CDlgSearchReplace::kPagePipes)->isVisible());
    EXPECT_TRUE(dlg->GetPage(CDlgSearchReplace::kPageSet)->isVisible());
}
