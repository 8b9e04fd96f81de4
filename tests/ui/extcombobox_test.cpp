#include "grid_events_support.h"

#include "core/sortedlist.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kAllEntries = 21001;

// Catalogue objects standing for the candidates, and the sorted list of them.
struct Candidates {
    explicit Candidates(std::initializer_list<const char*> ids)
    {
        double key = 0;
        for (const char* id : ids) {
            Objects.push_back(std::make_unique<CData>(nullptr, QString::fromLatin1(id)));
            List.Add(QStringLiteral("Item ") + QString::fromLatin1(id), key++, Objects.back().get());
        }
    }
    std::vector<std::unique_ptr<CData>> Objects;
    CSortedList List;
};

TEST(ExtComboBox, FillsFromTheCandidatesWithAnAllEntriesItem)
{
    ControlServices services;
    services.SetLocalizedString(kAllEntries, QStringLiteral("All"));
    CExtComboBox combo;

    Candidates one({"BV_DN15"});
    combo.FillInCombo(one.List, QString(), kAllEntries);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.GetCBCurSelIDPtr().ID, QStringLiteral("BV_DN15"));

    Candidates three({"BV_DN15", "BV_DN20", "BV_DN25"});
    combo.FillInCombo(three.List, QStringLiteral("BV_DN20"), kAllEntries);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.itemText(0), QStringLiteral("All"));
    EXPECT_EQ(GetItemData(&combo, 0), nullptr);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.GetCBCurSelIDPtr().MP, three.Objects[1].get());
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.GetCBCurSelIDPtr(), _NULL_IDPTR);

    // An ID not in the list selects index 0; no all-entries text id, no all-entries item.
    combo.FillInCombo(three.List, QStringLiteral("BV_DN99"), 0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 0);

    CSortedList none;
    combo.FillInCombo(none, QStringLiteral("BV_DN15"), kAllEntries);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.GetCBCurSelIDPtr(), _NULL_IDPTR);
}

TEST(ExtComboBox, FindsItemsByWholeIDAndByData)
{
    ControlServices services;
    Candidates three({"BV_DN15", "BV_DN20", "BV_DN25"});
    CExtComboBox combo;
    combo.FillInCombo(three.List, QString(), kAllEntries);
    const struct {
        QString id;
        int index;
    } cases[] = {
        {QStringLiteral("BV_DN25"), 3},  {QStringLiteral("bv_dn25"), -1},
        {QStringLiteral("BV_DN2"), -1},  {QString(), -1},
        {QString(30, u'B'), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(combo.FindItemByID(c.id), c.index);
    }
    EXPECT_EQ(combo.FindItemByData(three.Objects[0].get()), 1);
    EXPECT_EQ(combo.FindItemByData(nullptr), 0);
    EXPECT_EQ(combo.FindItemByData(&combo), -1);
}

TEST(ExtComboBox, EnterNotifiesTheParentOncePerPress)
{
    NotifyParent parent;
    auto* combo = new CExtComboBox(&parent);
    SetDlgCtrlID(combo, 77);
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_EQ(parent.Headers.size(), 1);
    EXPECT_EQ(parent.Headers[0].code, NM_ENTERKEY);
    EXPECT_EQ(parent.Headers[0].idFrom, 77u);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(parent.Headers.size(), 2);
}

TEST(ExtComboBox, DropDownIsAsWideAsTheLongestItem)
{
    CExtComboBox combo;
    combo.resize(60, 24);
    combo.addItem(QStringLiteral("short"));
    const QString longest = QStringLiteral("A much longer item text than the combo is wide");
    combo.addItem(longest);
    combo.showPopup();
    EXPECT_GE(combo.view()->width(), QFontMetrics(combo.font()).horizontalAdvance(longest));
    EXPECT_EQ(combo.view()->minimumWidth(), combo.DropDownWidth());
    combo.hidePopup();
}

// In a dialog laid out by a layout the combo is as wide as its longest item, also when a longer
// one comes after the dialog was shown; a combo placed by hand stays where it was put.
TEST(ExtComboBox, ALayoutShowsTheLongestItemWholeAndAPlacedComboKeepsItsPlace)
{
    QWidget dialog;
    auto* row = new QHBoxLayout(&dialog);
    auto* laidOut = new CExtComboBox(&dialog);
    row->addWidget(laidOut);
    auto* placed = new CExtComboBox(&dialog);
    placed->setGeometry(10, 40, 80, 22);
    laidOut->addItem(QStringLiteral("short"));
    placed->addItem(QStringLiteral("short"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString longest = QStringLiteral("A much longer item text than the combo was");
    laidOut->addItem(longest);
    placed->addItem(longest);
    dialog.adjustSize();
    QCoreApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(laidOut);
    const QRect field = laidOut->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, laidOut);
    EXPECT_GE(field.width(), QFontMetrics(laidOut->font()).horizontalAdvance(longest));
    EXPECT_EQ(placed->geometry(), QRect(10, 40, 80, 22));
    // Where there is no room the layout may make it narrow: a few characters beside the arrow.
    EXPECT_LT(laidOut->minimumSizeHint().width(), laidOut->sizeHint().width() / 2);
}

// What a person sees: each item with the picture of the combo's state, the data still the object.
TEST(ExtComboBoxEx, DrawsItemsWithTheImagesOfItsState)
{
    const auto square = [](QColor c) {
        QPixmap p(24, 24);
        p.fill(c);
        return p;
    };
    const QList<QPixmap> enabledImages = {square(Qt::red), square(Qt::green)};
    const QList<QPixmap> disabledImages = {square(Qt::blue), square(Qt::blue)};
    CData valve(nullptr, QStringLiteral("BV_TYPE"));
    CExtComboBoxEx combo;
    combo.resize(200, 32);
    combo.SetImageList(&enabledImages, true);
    combo.SetImageList(&disabledImages, false);
    combo.InsertItem(0, QStringLiteral("Balancing valve"), 0, 1, &valve);
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.GetCBCurSelIDPtr().MP, &valve);

    const auto iconColour = [&combo] {
        QImage image(combo.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        combo.render(&image);
        // The picture sits left in the box, vertically centred.
        return image.pixelColor(12, combo.height() / 2);
    };
    EXPECT_EQ(iconColour(), QColor(Qt::red));
    EXPECT_FALSE(combo.Enable(false));
    EXPECT_EQ(iconColour(), QColor(Qt::blue));
    EXPECT_TRUE(combo.Enable(true));
    EXPECT_EQ(iconColour(), QColor(Qt::red));
    // Enabled or disabled by the fill, the pictures follow the state as well.
    combo.setEnabled(false);
    EXPECT_EQ(iconColour(), QColor(Qt::blue));
}

} // namespace
