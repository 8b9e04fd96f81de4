#include "ui/xgroupbox.h"

#include "grid_events_support.h"

#include "ui/dialogext.h"
#include "ui/imagelist.h"
#include "ui/syscolors.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with group boxes, each with two edits inside it.
class GroupBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dialog.resize(600, 400);
        m_Dialog.show();
    }
    // A box at the rectangle with the title style and two edits inside, children collected.
    CXGroupBox* AddBox(int id, const QRect& r, int style, int group = 0)
    {
        auto* box = new CXGroupBox(&m_Dialog, id);
        box->setGeometry(r);
        box->SetText(QStringLiteral("Box %1").arg(id));
        box->SetGroupID(group);
        box->SetControlStyle(style);
        for (int i = 0; i < 2; ++i) {
            auto* edit = new QLineEdit(&m_Dialog);
            edit->setGeometry(r.left() + 10, r.top() + 25 + 30 * i, 80, 22);
            edit->show();
        }
        box->show();
        box->CollectChildWindows();
        return box;
    }
    static QList<bool> Enabled(const CXGroupBox* box)
    {
        QList<bool> e;
        for (const auto& w : box->GetChildWindows())
            e.append(w->isEnabled());
        return e;
    }
    QList<quintptr> Commands() const
    {
        QList<quintptr> ids;
        for (const MessageParent::Message& m : m_Dialog.Messages)
            if (m.Number == WM_COMMAND)
                ids.append(m.WParam);
        return ids;
    }
    MessageParent m_Dialog;
};

TEST_F(GroupBoxes, AutoCheckTitleSwitchesTheControlsInsideAndTellsTheDialog)
{
    CXGroupBox* box = AddBox(1201, QRect(10, 10, 200, 100), CXGroupBox::BS_AUTOCHECKBOX);
    ASSERT_EQ(box->GetChildWindows().size(), 2u);
    box->SetCheck(CXGroupBox::BST_CHECKED);
    EXPECT_EQ(Enabled(box), QList<bool>({true, true}));

    QAbstractButton* title = box->GetTitleControl();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(GetDlgCtrlID(title), 65535);
    const struct {
        int check;
        bool enabled;
    } clicks[] = {{CXGroupBox::BST_UNCHECKED, false}, {CXGroupBox::BST_CHECKED, true}, {CXGroupBox::BST_UNCHECKED, false}};
    int n = 0;
    for (const auto& c : clicks) {
        SCOPED_TRACE(n);
        title->click();
        ++n;
        EXPECT_EQ(box->GetCheck(), c.check);
        EXPECT_EQ(Enabled(box), QList<bool>({c.enabled, c.enabled}));
        EXPECT_EQ(Commands(), QList<quintptr>(n, 1201));
    }
}

TEST_F(GroupBoxes, RadioTitlesOfOneGroupExcludeEachOther)
{
    CXGroupBox* boxes[] = {AddBox(1, QRect(10, 10, 180, 100), CXGroupBox::BS_AUTORADIOBUTTON, 1),
                           AddBox(2, QRect(200, 10, 180, 100), CXGroupBox::BS_AUTORADIOBUTTON, 1),
                           AddBox(3, QRect(390, 10, 180, 100), CXGroupBox::BS_AUTORADIOBUTTON, 1)};
    // Another group is left alone.
    CXGroupBox* other = AddBox(4, QRect(10, 200, 180, 100), CXGroupBox::BS_AUTORADIOBUTTON, 2);
    other->SetCheck(CXGroupBox::BST_CHECKED);
    for (CXGroupBox* b : boxes)
        b->SetCheck(CXGroupBox::BST_CHECKED);

    for (int chosen : {1, 0, 2, 2}) {
        SCOPED_TRACE(chosen);
        boxes[chosen]->GetTitleControl()->click();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i]->GetCheck(), i == chosen ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED) << i;
            EXPECT_EQ(Enabled(boxes[i]), QList<bool>(2, i == chosen)) << i;
        }
        EXPECT_EQ(other->GetCheck(), CXGroupBox::BST_CHECKED);
        EXPECT_EQ(Enabled(other), QList<bool>({true, true}));
    }
    EXPECT_EQ(Commands(), QList<quintptr>({2, 1, 3, 3}));
}

TEST_F(GroupBoxes, PlainCheckBoxTitleLeavesStateAndChildrenToTheDialog)
{
    CXGroupBox* box = AddBox(7, QRect(10, 10, 200, 100), CXGroupBox::BS_CHECKBOX);
    box->GetTitleControl()->click();
    EXPECT_EQ(box->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(Commands(), QList<quintptr>({7}));
    box->SetCheck(CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(Enabled(box), QList<bool>({true, true}));
    box->SetCheck(CXGroupBox::BST_CHECKED);
    EXPECT_EQ(box->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_EQ(Enabled(box), QList<bool>({true, true}));

    // Without a title control nothing reads or changes.
    CXGroupBox* bare = AddBox(8, QRect(300, 10, 200, 100), 0);
    EXPECT_EQ(bare->GetTitleControl(), nullptr);
    bare->SetCheck(CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(bare->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(Enabled(bare), QList<bool>({true, true}));
}

TEST_F(GroupBoxes, CollectsControlsWhollyInsideEdgesIncluded)
{
    auto* box = new CXGroupBox(&m_Dialog, 1);
    box->setGeometry(100, 100, 200, 100); // x 100..299, y 100..199
    const struct {
        QRect r;
        bool inside;
    } cases[] = {
        {QRect(100, 100, 200, 100), true}, // the box's own rectangle
        {QRect(250, 150, 50, 50), true},   // touching right and bottom
        {QRect(251, 150, 50, 50), false},  // one pixel out at the right
        {QRect(150, 99, 20, 20), false},   // one pixel out at the top
        {QRect(99, 150, 20, 20), false},   // one pixel out at the left
        {QRect(150, 181, 20, 20), false},  // one pixel out at the bottom
    };
    std::vector<QWidget*> controls;
    for (const auto& c : cases) {
        controls.push_back(new QWidget(&m_Dialog));
        controls.back()->setGeometry(c.r);
    }
    box->CollectChildWindows();
    std::vector<QWidget*> expected;
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].inside)
            expected.push_back(controls[i]);
    std::vector<QWidget*> got;
    for (const auto& w : box->GetChildWindows())
        got.push_back(w.data());
    EXPECT_EQ(got, expected);
}

TEST_F(GroupBoxes, MoveBoxTakesItsChildrenOrStaysWithoutThem)
{
    auto* lone = new CXGroupBox(&m_Dialog, 1);
    lone->setGeometry(300, 200, 100, 80);
    lone->MoveBox(20, 30);
    EXPECT_EQ(lone->geometry(), QRect(300, 200, 100, 80));

    CXGroupBox* box = AddBox(2, QRect(10, 10, 200, 100), 0);
    const QPoint edit = box->GetChildWindows().front()->pos();
    box->MoveBox(50, 70);
    EXPECT_EQ(box->geometry(), QRect(50, 70, 200, 100));
    EXPECT_EQ(box->GetChildWindows().front()->pos(), edit + QPoint(40, 60));
}

TEST_F(GroupBoxes, EnableAndShowGroupActOnBoxTitleAndChildren)
{
    CXGroupBox* box = AddBox(3, QRect(10, 10, 200, 100), CXGroupBox::BS_AUTOCHECKBOX);
    EXPECT_FALSE(box->EnableBox(false, true));
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->GetTitleControl()->isEnabled());
    EXPECT_EQ(Enabled(box), QList<bool>({false, false}));
    EXPECT_TRUE(box->EnableBox(true, false));
    EXPECT_EQ(Enabled(box), QList<bool>({false, false})); // the children were not asked

    EXPECT_TRUE(box->ShowGroup(CXGroupBox::SW_HIDE, true));
    EXPECT_TRUE(box->isHidden());
    for (const auto& w : box->GetChildWindows())
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(box->ShowGroup(CXGroupBox::SW_SHOWNORMAL, true));
    for (const auto& w : box->GetChildWindows())
        EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(box->EnableChildren(true, false), 2);
    EXPECT_EQ(box->EnableChildren(true, false), 0);
}

TEST(GroupBox, CollapsedHeightIsTheTallerOfIconAndCaptionPlusOne)
{
    QWidget dialog;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    CXGroupBox empty(&dialog);
    empty.SetIcon(icon, 0, 16);
    EXPECT_EQ(empty.GetCollapsedHeight(), 17);

    CXGroupBox captioned(&dialog);
    captioned.SetText(QStringLiteral("Heating"));
    EXPECT_EQ(captioned.GetCollapsedHeight(), QFontMetrics(captioned.GetLogFont()).height() + 1);

    CXGroupBox bare(&dialog);
    EXPECT_EQ(bare.GetCollapsedHeight(), 1);
}

// Bad input: an image-list index outside the list or a missing picture clears the icon; a long
// face name is cut.
TEST(GroupBox, OutOfRangeIconClearsAndLongFaceIsCut)
{
    QWidget dialog;
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, CImageList::ILC_COLOR32, 2, 1));
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(Qt::blue);
    ASSERT_EQ(list.Add(strip), 0);
    CXGroupBox box(&dialog);
    const struct {
        const CImageList* list;
        int index;
        int size;
    } cases[] = {{&list, 1, 16}, {&list, 2, 0}, {&list, 0, 16}, {&list, -1, 0}, {nullptr, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        box.SetImageListIcon(c.list, c.index, 0);
        EXPECT_EQ(box.GetIconSize(), c.size);
        EXPECT_EQ(box.GetIcon(0).isNull(), c.size == 0);
    }

    // A program picture is taken at the size asked; a missing one gives no icon.
    TestPictures pictures;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    pictures.Add(5001, picture);
    box.SetIconResource(5001, 0, 16);
    EXPECT_EQ(box.GetIconSize(), 16);
    EXPECT_EQ(box.GetIcon(0).size(), QSize(16, 16));
    box.SetIconResource(5999, 0, 16);
    EXPECT_EQ(box.GetIconSize(), 0);
    EXPECT_TRUE(box.GetIcon(0).isNull());

    const QString longFace = QStringLiteral("An Extraordinarily Long Font Face Name");
    box.SetFontFaceAndSize(longFace, 11);
    EXPECT_EQ(box.GetFontFaceName(), longFace.left(31));
    EXPECT_EQ(box.GetFontPointSize(), 11);
    box.SetFontFaceAndSize(QString(), 9);
    EXPECT_EQ(box.GetFontFaceName(), longFace.left(31));
    box.SetBold(true);
    EXPECT_TRUE(box.IsBold());
}

// What a person sees: counts the caption strip's pixels near a colour.
int PixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// A 260 x 150 box at (10, 10) of a shown dialog, with the caption and a 16-pixel icon of the colour
// whose top-left pixel is white.
CXGroupBox* IconBox(QWidget& dialog, const char* caption, const QColor& iconColour)
{
    dialog.resize(300, 200);
    auto* box = new CXGroupBox(&dialog);
    box->setGeometry(10, 10, 260, 150);
    box->SetText(QString::fromLatin1(caption));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(iconColour);
    icon.setPixelColor(0, 0, Qt::white);
    box->SetIcon(QPixmap::fromImage(icon), 0, 16);
    dialog.show();
    return box;
}

TEST(GroupBox, DisabledBoxPaintsCaptionAndIconGrey)
{
    QWidget dialog;
    CXGroupBox* box = IconBox(dialog, "Pressure maintenance", QColor(0, 0, 255));
    const QColor red(220, 0, 0);
    box->SetTextColor(red);

    const QRect strip(10, 10, 260, 18);
    const QColor blue(0, 0, 255);
    QImage shown = dialog.grab().toImage();
    EXPECT_GT(PixelsNear(shown, strip, red, 60), 5);
    EXPECT_EQ(PixelsNear(shown, strip, blue, 0), 16 * 16 - 1);

    box->EnableBox(false, false);
    shown = dialog.grab().toImage();
    EXPECT_EQ(PixelsNear(shown, strip, red, 60), 0);
    EXPECT_GT(PixelsNear(shown, strip, GetSysColor(COLOR_GRAYTEXT), 40), 5);
    // The grey copy: blue becomes the grey of its mean, pure white 254.
    EXPECT_EQ(PixelsNear(shown, strip, blue, 0), 0);
    EXPECT_EQ(PixelsNear(shown, strip, QColor(85, 85, 85), 0), 16 * 16 - 1);
    const QPoint corner = box->GetIconRect().topLeft() + box->pos();
    EXPECT_EQ(shown.pixelColor(corner), QColor(254, 254, 254));

    box->EnableBox(true, false);
    shown = dialog.grab().toImage();
    EXPECT_GT(PixelsNear(shown, strip, red, 60), 5);
}

class Handler : public CXGroupBox::INotificationHandler {
public:
    void OnExpandCollapse(CXGroupBox* box) override { Heard.append(box); }
    QList<CXGroupBox*> Heard;
};

TEST(GroupBox, ClickOnTheIconOfACollapsibleBoxCollapsesAndExpands)
{
    QWidget dialog;
    CXGroupBox* box = IconBox(dialog, "Results", Qt::darkGreen);
    box->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    Handler handler;
    box->m_pNotificationHandler = &handler;
    (void)dialog.grab(); // paints once: the icon rectangle is known
    const QPoint onIcon = box->GetIconRect().center();
    ASSERT_FALSE(box->GetIconRect().isEmpty());

    // Not collapsible: the click does nothing.
    QTest::mouseClick(box, Qt::LeftButton, {}, onIcon);
    EXPECT_EQ(box->size(), QSize(260, 150));
    EXPECT_TRUE(handler.Heard.isEmpty());

    box->m_bCollapsible = true;
    QTest::mouseClick(box, Qt::LeftButton, {}, onIcon);
    EXPECT_TRUE(box->IsCollapsed());
    EXPECT_EQ(box->size(), QSize(260, box->GetCollapsedHeight()));
    EXPECT_TRUE(box->GetTitleControl()->isHidden());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->GetIconRect().center());
    EXPECT_FALSE(box->IsCollapsed());
    EXPECT_EQ(box->size(), QSize(260, 150));
    EXPECT_FALSE(box->GetTitleControl()->isHidden());
    EXPECT_EQ(handler.Heard, QList<CXGroupBox*>({box, box}));
}

} // namespace

namespace {

TEST(GroupBox, CollapsedLookKeepsTheSizeAndDrawsOneLine)
{
    QWidget dialog;
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    dialog.setPalette(palette);
    CXGroupBox* box = IconBox(dialog, "Technical parameters", Qt::blue);
    box->SetBackgroundColor(QColor(250, 250, 200));
    box->SetBorderColor(QColor(200, 0, 200));
    const QColor frame(200, 0, 200);
    const QRect lowerPart(12, 40, 250, 100); // well below the caption strip
    // Expanded: the frame runs round the box and the parent shows inside it.
    QImage shown = dialog.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 100), frame);
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(0, 200, 0));

    box->SetCollapsed(true);
    shown = dialog.grab().toImage();
    EXPECT_EQ(box->size(), QSize(260, 150));
    EXPECT_EQ(PixelsNear(shown, lowerPart, QColor(250, 250, 200), 0), lowerPart.width() * lowerPart.height());
    // One line in the frame colour, right of the caption, and nothing of the frame below it.
    int rows = 0;
    for (int y = 10; y < 160; ++y)
        rows += shown.pixelColor(250, y) == frame;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(shown.pixelColor(10, 100), QColor(250, 250, 200));

    // With the dialog background switch the box takes the program's dialog colour instead.
    const QColor before = DialogBackgroundColor();
    SetDialogBackgroundColor(QColor(210, 220, 255));
    box->m_bUseDialogBackground = true;
    shown = dialog.grab().toImage();
    SetDialogBackgroundColor(before);
    EXPECT_EQ(PixelsNear(shown, lowerPart, QColor(210, 220, 255), 0), lowerPart.width() * lowerPart.height());
}

} // namespace
