// The dialog base: the remembered placement (round trip, defaults, values that are no number, a
// place on no screen), the background behind labels but not edits, and the texts set by id.
#include "ui/dialogext.h"

#include "grid_events_support.h"

#include "platform/settings.h"
#include "platform/ui/winmessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kPlacementSection = QStringLiteral("DlgPlacementTest");

class PlacedDialog : public CDialogExt {
public:
    PlacedDialog(QWidget* owner, const QString& section, bool programColour = true) : CDialogExt(100, owner, programColour)
    {
        m_strSectionName = section;
        resize(200, 100);
    }
    bool IsInitialized() const { return m_bInitialized; }
};

int PlacementValue(const char* name)
{
    return settings::GetProfileInt(kPlacementSection, QLatin1String(name), -12345);
}

} // namespace

TEST(DialogExt, PlacementRoundTripsThroughTheProfile)
{
    QWidget owner;
    owner.setGeometry(100, 50, 400, 300);
    {
        PlacedDialog dlg(&owner, kPlacementSection);
        ASSERT_TRUE(dlg.OnInitDialog());
        // Nothing remembered yet: centred on the owner, the size it was made with.
        const QSize outer = dlg.frameGeometry().size();
        EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(300 - outer.width() / 2, 200 - outer.height() / 2));
        EXPECT_EQ(dlg.size(), QSize(200, 100));
        dlg.show();
        dlg.move(120, 90);
        dlg.resize(260, 150);
        EXPECT_EQ(PlacementValue("ScreenXPos"), dlg.frameGeometry().x());
        EXPECT_EQ(PlacementValue("ScreenYPos"), dlg.frameGeometry().y());
        EXPECT_EQ(PlacementValue("DialogWidth"), dlg.frameGeometry().width());
        EXPECT_EQ(PlacementValue("DialogHeight"), dlg.frameGeometry().height());
    }
    PlacedDialog again(&owner, kPlacementSection);
    again.OnInitDialog();
    again.show();
    EXPECT_EQ(again.frameGeometry(), QRect(PlacementValue("ScreenXPos"), PlacementValue("ScreenYPos"), PlacementValue("DialogWidth"), PlacementValue("DialogHeight")));
    EXPECT_EQ(again.size(), QSize(260, 150));
}

TEST(DialogExt, BadOrLostPlacementValuesFallBack)
{
    QWidget owner;
    owner.setGeometry(100, 50, 400, 300);
    // A value that is no number takes its default (centred, the size as made); a place on no
    // screen is centred on the owner.
    const struct {
        const char* what;
        QString x, y, width;
        bool centred;
        int outerWidth; // 0: as made
    } cases[] = {
        {"no number", QStringLiteral("left"), QStringLiteral("70"), QStringLiteral("wide"), false, 0},
        {"beyond every screen", QStringLiteral("50000"), QStringLiteral("40000"), QStringLiteral("300"), true, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings::WriteProfileString(kPlacementSection, QStringLiteral("ScreenXPos"), c.x);
        settings::WriteProfileString(kPlacementSection, QStringLiteral("ScreenYPos"), c.y);
        settings::WriteProfileString(kPlacementSection, QStringLiteral("DialogWidth"), c.width);
        PlacedDialog dlg(&owner, kPlacementSection);
        dlg.OnInitDialog();
        const QRect outer = dlg.frameGeometry();
        if (c.outerWidth)
            EXPECT_EQ(outer.width(), c.outerWidth);
        else
            EXPECT_EQ(dlg.width(), 200);
        EXPECT_EQ(outer.left(), 300 - outer.width() / 2);
        EXPECT_EQ(outer.top(), c.centred ? 200 - outer.height() / 2 : 70);
    }
}

TEST(DialogExt, WithoutSectionNothingIsRestoredOrWritten)
{
    PlacedDialog dlg(nullptr, QString());
    dlg.move(40, 30);
    dlg.OnInitDialog();
    dlg.show();
    EXPECT_FALSE(dlg.IsInitialized());
    EXPECT_EQ(dlg.pos(), QPoint(40, 30));
    dlg.move(60, 70);
    EXPECT_EQ(PlacementValue("ScreenXPos"), -12345);
}

TEST(DialogExt, LabelsSitOnTheDialogColourAndEditsKeepTheirOwn)
{
    const QColor before = DialogBackgroundColor();
    SetDialogBackgroundColor(QColor(200, 220, 160));
    for (bool programColour : {true, false}) {
        SCOPED_TRACE(programColour);
        PlacedDialog dlg(nullptr, QString(), programColour);
        auto* layout = new QVBoxLayout(&dlg);
        auto* label = new QLabel(QStringLiteral(" "), &dlg);
        auto* edit = new QLineEdit(&dlg);
        layout->addWidget(label);
        layout->addWidget(edit);
        dlg.show();
        const QImage image = dlg.grab().toImage();
        const QColor expected = programColour ? QColor(200, 220, 160) : QColor(240, 240, 240);
        EXPECT_EQ(image.pixelColor(label->geometry().center()), expected);
        EXPECT_NE(image.pixelColor(edit->geometry().center()), expected);
    }
    SetDialogBackgroundColor(before);
}

TEST(DialogExt, TextsById)
{
    ShippedTextServices texts;
    PlacedDialog dlg(nullptr, QString());
    auto* label = new QLabel(&dlg);
    SetDlgCtrlID(label, 1002);
    auto* named = new QLabel(&dlg);
    named->setObjectName(QStringLiteral("1003"));
    dlg.SetDlgItemTextById(1002, 23118);
    dlg.SetDlgItemTextById(1003, 23509);
    dlg.SetDlgItemTextById(4711, 23118); // no such control: nothing
    dlg.SetTitleById(23877);
    EXPECT_EQ(label->text(), QStringLiteral("Control panel"));
    EXPECT_EQ(named->text(), QStringLiteral("Hydronic calculation output"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Batch selection"));
}

// A control found once is found again while it stays; one deleted, moved to another window or
// given another id is not, and the control that carries the id now is.
TEST(DialogExt, AControlFoundByIdIsTheOneThatCarriesItNow)
{
    PlacedDialog dlg(nullptr, QString());
    QWidget elsewhere;
    auto* group = new QWidget(&dlg);
    auto* first = new QLineEdit(group);
    SetDlgCtrlID(first, 1010);
    ASSERT_EQ(dlg.GetDlgItem(1010), first);
    EXPECT_EQ(dlg.GetDlgItem(1010), first);

    SetDlgCtrlID(first, 1011);
    auto* second = new QLabel(&dlg);
    SetDlgCtrlID(second, 1010);
    EXPECT_EQ(dlg.GetDlgItem(1010), second);
    EXPECT_EQ(dlg.GetDlgItem(1011), first);

    first->setParent(&elsewhere);
    EXPECT_EQ(dlg.GetDlgItem(1011), nullptr);
    delete second;
    EXPECT_EQ(dlg.GetDlgItem(1010), nullptr);
    auto* third = new QLabel(group);
    SetDlgCtrlID(third, 1010);
    EXPECT_EQ(dlg.GetDlgItem(1010), third);

    // A search for one id passes others: each is still found as what carries it when asked.
    auto* fourth = new QLineEdit(group);
    SetDlgCtrlID(fourth, 1020);
    auto* fifth = new QLineEdit(group);
    SetDlgCtrlID(fifth, 1021);
    EXPECT_EQ(dlg.GetDlgItem(1099), nullptr);
    SetDlgCtrlID(fourth, 1022);
    EXPECT_EQ(dlg.GetDlgItem(1020), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(1022), fourth);
    delete fifth;
    EXPECT_EQ(dlg.GetDlgItem(1021), nullptr);
    auto* sixth = new QLabel(&dlg);
    SetDlgCtrlID(sixth, 1021);
    EXPECT_EQ(dlg.GetDlgItem(1021), sixth);
}
