/*
 * Exercises the small controls one by one: image lists cut from bitmaps, a shared image list
 * lookup, a coloured label, an HTML page view, a coloured menu, a toolbar button, a picture
 * control and a tooltip registry. The painting tests give their controls distinct colours, draw or
 * grab them into a QImage and compare single pixels, so sizes and positions in the set-up are tied
 * to the coordinates checked later. Tests that load pictures by number first add them to a local
 * TestPictures object. The provider test installs a pointer shared by the whole process and has to
 * take it out again.
 */
#include "ui/smallctrls.h"

#include "grid_events_support.h"

#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"
#include "ui/syscolors.h"

#include <QFile>
#include <QPointer>

#include <functional>
#include <QPainter>
#include <QHelpEvent>
#include <QToolBar>
#include <QToolTip>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// A strip of images side by side, image i filled with colour i, its first column white.
QImage IconStrip(int side, int count)
{
    QImage strip(side * count, side, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        // The painter ends with each pass, so none is still active on the strip when it is
        // returned.
        QPainter p(&strip);
        // The red part tells the images apart: image 9 is (90, 100, 200). Count must stay at 26 or
        // less, since 10 * 26 = 260 is no valid colour part.
        p.fillRect(i * side, 0, side, side, QColor(10 * i, 100, 200));
        // Painted after the fill, which would otherwise cover the white column.
        p.fillRect(i * side, 0, 1, side, Qt::white);
    }
    return strip;
}

TEST(TCImageList, CutsTheBitmapIntoImagesWithTheMaskTransparent)
{
    TestPictures pictures;
    pictures.Add(3001, IconStrip(16, 10));
    pictures.Add(3002, IconStrip(24, 3));
    // A default-constructed QColor is invalid; passed as the mask it means that no colour becomes
    // transparent.
    const QColor none;
    const struct {
        const char* form;
        std::function<bool(CTCImageList&)> create;
        // Strip width divided by image width: 160 / 16 = 10, 160 / 32 = 5, 160 / 40 = 4 and 72 /
        // 24 = 3.
        int count;
        // The list reports the size asked for even where the strip is lower: 3001 is 16 high, yet
        // its 32 form gives 32 × 32 images.
        QSize size;
        // True for the forms without a mask argument, which take white as the mask. An explicit
        // mask, even an invalid one, leaves white opaque.
        bool whiteTransparent;
    } cases[] = {
        {"id", [](CTCImageList& l) { return l.CreateFromBitmap(3001); }, 10, QSize(16, 16), true},
        {"id, mask", [](CTCImageList& l) { return l.CreateFromBitmap(3001, QColor(10, 100, 200)); }, 10, QSize(16, 16), false},
        {"id, size", [](CTCImageList& l) { return l.CreateFromBitmap(3002, 24); }, 3, QSize(24, 24), true},
        {"id, size, mask", [](CTCImageList& l) { return l.CreateFromBitmap(3001, 32, QColor(1, 2, 3)); }, 5, QSize(32, 32), false},
        {"id, width, height", [](CTCImageList& l) { return l.CreateFromBitmap(3001, 40, 16); }, 4, QSize(40, 16), true},
        {"id, width, height, mask", [&none](CTCImageList& l) { return l.CreateFromBitmap(3002, 24, 24, none); }, 3, QSize(24, 24), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        CTCImageList list;
        ASSERT_TRUE(c.create(list));
        EXPECT_EQ(list.GetImageCount(), c.count);
        EXPECT_EQ(list.GetImageSize(), c.size);
        const QImage first = list.GetImage(0);
        EXPECT_EQ(first.size(), c.size);
        // Pixel (0, 0) lies in the white first column, so its alpha shows whether white was the
        // mask.
        EXPECT_EQ(qAlpha(first.pixel(0, 0)) == 0, c.whiteTransparent);
        // Image 0 is (0, 100, 200) here, which matches none of the masks in the table.
        EXPECT_EQ(qAlpha(first.pixel(5, 5)), 255);
    }
    CTCImageList list;
    ASSERT_TRUE(list.CreateFromBitmap(3001, QColor(10, 100, 200)));
    EXPECT_EQ(list.GetImage(9).pixelColor(5, 5), QColor(90, 100, 200));
    EXPECT_EQ(qAlpha(list.GetImage(1).pixel(5, 5)), 0); // the mask colour
    EXPECT_EQ(qAlpha(list.GetImage(1).pixel(0, 5)), 255); // white is kept with another mask
    // Ten images have the indexes 0 to 9; an index on either side gives a null image instead of
    // failing.
    EXPECT_TRUE(list.GetImage(10).isNull());
    EXPECT_TRUE(list.GetImage(-1).isNull());

    // A missing bitmap gives no list.
    CTCImageList missing;
    EXPECT_FALSE(missing.CreateFromBitmap(3999));
    EXPECT_FALSE(missing.CreateFromBitmap(3999, 16));
    EXPECT_EQ(missing.GetImageCount(), 0);
}

// A provider that knows list 0 and answers null for other ids. It hands out the address of its own
// member, so it must stay alive as long as it is installed.
class Lists : public IImageListProvider {
public:
    const CImageList* GetImageList(int id) const override { return id == 0 ? &List0 : nullptr; }
    CImageList List0;
};

TEST(ImageListProvider, SharedListsComeFromTheInstalledProvider)
{
    // Holds only while no provider is installed, so a test that installs one has to remove it
    // before it ends.
    EXPECT_EQ(SharedImageList(0), nullptr);
    Lists lists;
    SetImageListProvider(&lists);
    EXPECT_EQ(SharedImageList(0), &lists.List0);
    EXPECT_EQ(SharedImageList(8), nullptr);
    // The lookup goes through the installed pointer, so it must be reset before lists goes out of
    // scope.
    SetImageListProvider(nullptr);
    EXPECT_EQ(SharedImageList(0), nullptr);
}

TEST(ExtStatic, PaintsItsColoursAndTheDisabledOne)
{
    CExtStatic label;
    label.resize(120, 30);
    label.setText(QStringLiteral("WWWWWWWW"));
    label.SetBackColor(QColor(255, 255, 0));
    label.SetTextColor(QColor(200, 0, 0));
    label.SetFrame(true, QColor(0, 0, 255));
    EXPECT_EQ(label.GetDCBackColor(), QColor(255, 255, 0));
    const struct {
        bool enabled;
        // The label is shared by the cases and keeps a colour once set. The case that expects the
        // default disabled colour therefore has to run before the one that sets its own.
        QColor disabledColour; // set before painting when valid
        QColor text;
    } cases[] = {{true, {}, QColor(200, 0, 0)},
                 {false, {}, GetSysColor(COLOR_BTNFACE)},
                 {false, QColor(0, 160, 0), QColor(0, 160, 0)}};
    for (const auto& c : cases) {
        if (c.disabledColour.isValid())
            label.SetDisabledTextColor(c.disabledColour);
        label.setEnabled(c.enabled);
        const QImage image = label.grab().toImage();
        EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255)); // the frame
        // Row 28 is the last one inside the one-pixel frame of the 30-pixel label, below the text,
        // so it shows the plain background.
        EXPECT_EQ(image.pixelColor(60, 28), QColor(255, 255, 0));
        // Some text pixel has the text colour itself.
        bool found = false;
        // Glyph edges blend text and background colours, so the scan searches the area inside the
        // frame for one pure pixel instead of relying on a fixed spot.
        for (int y = 1; y < 29 && !found; ++y)
            for (int x = 1; x < 119 && !found; ++x)
                found = image.pixelColor(x, y) == c.text;
        EXPECT_TRUE(found) << c.text.name().toStdString();
    }
}

TEST(ExtStatic, TooltipTakesTheTextOrTheTip)
{
    CExtStatic label;
    const QString longText = QStringLiteral("A long result value that does not fit the static at all");
    label.SetTextWithToolTip(longText);
    EXPECT_EQ(label.text(), longText);
    EXPECT_EQ(label.GetToolTipText(), longText);
    // Here text and tip are separate strings, while the call above used one string for both; both
    // values set before are replaced.
    label.SetTextAndToolTip(QStringLiteral("3.2 kPa"), QStringLiteral("Pressure drop"));
    EXPECT_EQ(label.text(), QStringLiteral("3.2 kPa"));
    EXPECT_EQ(label.GetToolTipText(), QStringLiteral("Pressure drop"));
}

TEST(HtmlViewer, SameAddressInOtherCaseDoesNotNavigateAgain)
{
    TestPictures folder; // a scratch folder
    const QString page = folder.Path() + QStringLiteral("/NewIn.htm");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body>What is new</body></html>");
    // Closing flushes the text to disk before the viewer reads the page.
    f.close();

    CHtmlViewer view;
    view.SetURL(page);
    EXPECT_EQ(view.GetNavigationCount(), 1);
    // The page is found by its own name on a case-sensitive file system.
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("What is new")));
    // The address is compared without regard to case: the count stays at 1 and GetURL keeps the
    // first spelling. On a case-sensitive file system no file has this second name.
    view.SetURL(folder.Path() + QStringLiteral("/NEWIN.HTM"));
    EXPECT_EQ(view.GetNavigationCount(), 1);
    EXPECT_EQ(view.GetURL(), page);
    // Navigates again although the address is unchanged, which takes the count from 1 to 2.
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetNavigationCount(), 2);
}

TEST(ExtMenu, ItemsPaintInTheirColoursAndUnrecordedOnesStayEmpty)
{
    CExtMenu menu;
    // The first colour is the text's and the second the background's, as the pixel checks below
    // show.
    EXPECT_TRUE(menu.AppendItem(100, QStringLiteral("Warning"), QColor(255, 255, 255), QColor(200, 0, 0)));
    // An id can be recorded once; the second call is refused and the first item keeps its colours.
    EXPECT_FALSE(menu.AppendItem(100, QStringLiteral("Again"), QColor(0, 0, 0), QColor(0, 0, 0)));
    EXPECT_EQ(menu.GetItemCount(), 1);
    ASSERT_NE(menu.FindItem(100), nullptr);

    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    {
        // The painter has to end before the pixels are read, hence the inner scope.
        QPainter p(&image);
        menu.DrawItem(p, 100, QRect(0, 0, 100, 20));
        // Id 101 was never appended, so its rectangle keeps the green fill.
        menu.DrawItem(p, 101, QRect(0, 20, 100, 20));
    }
    EXPECT_EQ(image.pixelColor(2, 10), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 30), QColor(0, 255, 0));
    // Counts white pixels from x = 5 on, each comparison adding 0 or 1. One is enough to prove
    // that the text was drawn in its own colour.
    int white = 0;
    for (int x = 5; x < 100; ++x)
        for (int y = 1; y < 20; ++y)
            white += image.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 0);

    // The menu itself paints its recorded item so.
    menu.resize(menu.sizeHint());
    const QImage shown = menu.grab().toImage();
    const QRect item = menu.actionGeometry(menu.FindItem(100));
    EXPECT_EQ(shown.pixelColor(item.left() + 2, item.center().y()), QColor(200, 0, 0));
}

TEST(ToolBarMenuButtonEx, ReplacesAPlainButtonAndDrawsWithoutArrow)
{
    QToolBar toolbar;
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    auto* plain = new QToolButton;
    plain->setText(QStringLiteral("Units"));
    plain->setMenu(&menu);
    plain->setPopupMode(QToolButton::MenuButtonPopup);
    QAction* placed = toolbar.addWidget(plain);
    // The id belongs to the action that places the button in the toolbar, not to the button
    // widget.
    SetDlgCtrlID(placed, 9200);
    // Becomes null when the button is deleted, which shows that the replacement destroys the old
    // widget before it returns.
    QPointer<QToolButton> old = plain;

    EXPECT_FALSE(CMFCToolBarMenuButtonEx::ReplaceButtonValue(&toolbar, 9201, 5));
    EXPECT_TRUE(CMFCToolBarMenuButtonEx::ReplaceButtonValue(&toolbar, 9200, 5));
    EXPECT_TRUE(old.isNull());
    auto* ex = qobject_cast<CMFCToolBarMenuButtonEx*>(CMFCToolBarMenuButtonEx::FindButton(&toolbar, 9200));
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->text(), QStringLiteral("Units"));
    EXPECT_EQ(ex->menu(), &menu);
    // The new button takes over the place of the old one, so the toolbar still has one action.
    EXPECT_EQ(toolbar.actions().size(), 1);
    // A button that already is one keeps its place and value, and takes the colour.
    EXPECT_TRUE(CMFCToolBarMenuButtonEx::ReplaceButtonColor(&toolbar, 9200, QColor(1, 2, 3)));
    EXPECT_EQ(CMFCToolBarMenuButtonEx::FindButton(&toolbar, 9200), ex);
    const CMFCToolBarMenuButtonEx::CustomInfo info = ex->GetCustomInfo();
    EXPECT_TRUE(info.CustomLook);
    // Setting a colour leaves the value 5 from the earlier replacement alone.
    EXPECT_EQ(info.Value, 5);
    EXPECT_EQ(info.Colour, QColor(1, 2, 3));

    // The toolbar's own button of an action gives way too; the action lives on behind the new one.
    QAction* colour = toolbar.addAction(QStringLiteral("Colour"));
    SetDlgCtrlID(colour, 9300);
    int triggered = 0;
    QObject::connect(colour, &QAction::triggered, [&triggered] { ++triggered; });
    EXPECT_TRUE(CMFCToolBarMenuButtonEx::ReplaceButtonColor(&toolbar, 9300, QColor(0, 0, 255)));
    auto* replaced = qobject_cast<CMFCToolBarMenuButtonEx*>(CMFCToolBarMenuButtonEx::FindButton(&toolbar, 9300));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->text(), QStringLiteral("Colour"));
    EXPECT_EQ(replaced->GetCustomInfo().Colour, QColor(0, 0, 255));
    EXPECT_EQ(replaced->GetCustomInfo().Value, 0);
    EXPECT_EQ(toolbar.actions().size(), 2);
    // Clicking the new button triggers the original action once; a count of 2 would mean it was
    // connected twice.
    replaced->click();
    EXPECT_EQ(triggered, 1);

    // Drawn in its custom look, the button with a menu looks like one without menu or border.
    CMFCToolBarMenuButtonEx withMenu, without;
    for (CMFCToolBarMenuButtonEx* b : {&withMenu, &without}) {
        b->setText(QStringLiteral("Units"));
        b->resize(60, 24);
        // Setting a value switches on the custom look, the state in which the two buttons have to
        // paint alike.
        b->SetCustomValue(1);
    }
    withMenu.setMenu(&menu);
    withMenu.setPopupMode(QToolButton::MenuButtonPopup);
    EXPECT_EQ(withMenu.grab().toImage(), without.grab().toImage());
    // The counterpart without a custom value: it looks different, so the equality above comes from
    // the custom look and not from the style ignoring menus.
    CMFCToolBarMenuButtonEx base;
    base.setText(QStringLiteral("Units"));
    base.resize(60, 24);
    base.setMenu(&menu);
    base.setPopupMode(QToolButton::MenuButtonPopup);
    EXPECT_NE(base.grab().toImage(), without.grab().toImage());
}

TEST(StaticImg, ShowsThePictureAtTheTopLeftUnscaled)
{
    TestPictures pictures;
    QImage red(10, 8, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    pictures.Add(4001, red);
    pictures.Add(4002, blue);

    QWidget parent;
    parent.resize(60, 60);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 0));
    parent.setPalette(pal);
    auto* image = new CStaticImg(&parent);
    // The 10 × 8 picture at (5, 5) covers x 5 to 14 and y 5 to 12 of the parent. (14, 12) is its
    // last pixel, (15, 12) and (14, 13) lie just outside, and (44, 44) is the last pixel of the
    // control.
    image->setGeometry(5, 5, 40, 40);
    ASSERT_TRUE(image->SetImage(4001));
    QImage shown = parent.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(14, 12), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(15, 12), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(14, 13), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(44, 44), QColor(0, 255, 0));

    // A second picture replaces the first; a missing one leaves none.
    ASSERT_TRUE(image->SetImage(4002));
    EXPECT_EQ(image->GetImage().size(), QSize(6, 6));
    shown = parent.grab().toImage();
    // The 6 × 6 picture ends at 5 + 6 - 1 = 10. Pixel (12, 12) was red before, so green there
    // shows that nothing of the first picture stays.
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(0, 255, 0));
    // A failed load also drops the picture shown before, so the parent shows through at (7, 7).
    EXPECT_FALSE(image->SetImage(4999));
    EXPECT_TRUE(image->GetImage().isNull());
    shown = parent.grab().toImage();
    EXPECT_EQ(shown.pixelColor(7, 7), QColor(0, 255, 0));
}

TEST(MyToolTipCtrl, EveryRegistrationIsOneToolOwnedByTheParent)
{
    QWidget dialog;
    auto* button = new QWidget(&dialog);
    QWidget lone;
    CMyToolTipCtrl tips;
    EXPECT_TRUE(tips.AddToolForWindow(button, QStringLiteral("Select all")));
    EXPECT_TRUE(tips.AddToolForWindow(button, QStringLiteral("Again")));
    EXPECT_TRUE(tips.AddToolForWindow(&lone, QStringLiteral("Alone")));
    EXPECT_FALSE(tips.AddToolForWindow(nullptr, QStringLiteral("Nothing")));
    // Registering a window twice gives two tools and the null window gives none: two for the
    // button plus one for lone.
    ASSERT_EQ(tips.GetToolCount(), 3);
    EXPECT_EQ(tips.GetTools()[0].Window, button);
    EXPECT_EQ(tips.GetTools()[1].Window, button);
    EXPECT_EQ(tips.GetTools()[0].Owner, &dialog);
    // The owner is the window's parent, so a top-level window has none.
    EXPECT_EQ(tips.GetTools()[2].Owner, nullptr);
    EXPECT_EQ(tips.GetToolText(button), QStringLiteral("Select all"));

    // Resting on the window shows the text of its first tool.
    dialog.show();
    QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    // Sent directly, the event is handled before the call returns, with no waiting for the hover
    // delay.
    QApplication::sendEvent(button, &rest);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Select all"));
    // The tip is shared by the whole process and would otherwise outlast this test.
    QToolTip::hideText();
}

TEST(MyToolTipCtrl, ANewTextGoesToTheWindowsFirstToolOnly)
{
    QWidget dialog;
    auto* button = new QWidget(&dialog);
    CMyToolTipCtrl tips;
    tips.AddToolForWindow(button, QStringLiteral("Select all"));
    tips.AddToolForWindow(button, QStringLiteral("Again"));
    EXPECT_TRUE(tips.UpdateTipText(button, QStringLiteral("Select every entry")));
    EXPECT_EQ(tips.GetToolText(button), QStringLiteral("Select every entry"));
    EXPECT_EQ(tips.GetTools()[1].Text, QStringLiteral("Again"));
    // A window without tool gets none.
    EXPECT_FALSE(tips.UpdateTipText(&dialog, QStringLiteral("None")));
    EXPECT_EQ(tips.GetToolCount(), 2);
}

} // namespace
