#include "dialogs_support.h"

#include "dialogs/proppages/dlgctrlproppage.h"
#include "dialogs/proppages/dlgctrlproptree.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "ui/extedit.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A page whose Verify answers as the test says, with an edit and an own OK button.
class ScriptedPage : public CDlgCtrlPropPage {
public:
    ScriptedPage(const QString& title, const QString& heading) : m_pEdit(new QLineEdit(this)), m_pOwnOk(new QPushButton(this))
    {
        SetTitle(title);
        SetHeading(heading);
        SetDlgCtrlID(m_pOwnOk, 1);
        m_pEdit->move(10, 60);
        m_pOwnOk->move(10, 100);
        QObject::connect(m_pOwnOk, &QPushButton::clicked, [this] { ++OwnOkClicks; });
    }
    bool Verify() override
    {
        ++Verifies;
        return Accept;
    }

    QLineEdit* m_pEdit;
    QPushButton* m_pOwnOk;
    bool Accept = true;
    int Verifies = 0;
    int OwnOkClicks = 0;
};

// A tree host with a root and two children, shown on the root.
class PropTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (ScriptedPage* p : {&m_Root, &m_First, &m_Second})
            ASSERT_TRUE(p->Create(&m_Host));
        ASSERT_TRUE(m_Host.OnInitDialog());
        ASSERT_TRUE(m_Host.AddPage(&m_Root, &m_RootItem));
        ASSERT_TRUE(m_Host.AddChildPage(&m_Root, &m_First, &m_FirstItem));
        ASSERT_TRUE(m_Host.AddChildPage(&m_Root, &m_Second, &m_SecondItem));
        m_RootItem->setExpanded(true);
        m_Host.SelectItem(m_FirstItem);
        m_Host.ShowPage(&m_First);
        m_Host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Host));
    }
    void Click(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = m_Host.GetTree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    CDlgCtrlPropTree m_Host;
    ScriptedPage m_Root{QStringLiteral("Root"), QStringLiteral("Root heading")};
    ScriptedPage m_First{QStringLiteral("First"), QStringLiteral("First heading")};
    ScriptedPage m_Second{QStringLiteral("Second"), QString()};
    QTreeWidgetItem* m_RootItem = nullptr;
    QTreeWidgetItem* m_FirstItem = nullptr;
    QTreeWidgetItem* m_SecondItem = nullptr;
};

TEST_F(PropTreeTest, PageWithoutHeadingFillsTheAreaAndNoBandIsDrawn)
{
    const QRect area = m_Host.GetPageArea();
    ASSERT_GT(area.height(), CDlgCtrlPropPageMng::kBandHeight * 2);
    EXPECT_EQ(m_First.geometry(), area.adjusted(0, CDlgCtrlPropPageMng::kBandHeight, 0, 0));
    // The colours of the band's rectangle as rendered.
    auto bandColours = [&] {
        const QImage image = m_Host.grab().toImage();
        QSet<QRgb> colours;
        for (int y = area.top(); y < area.top() + CDlgCtrlPropPageMng::kBandHeight; ++y)
            for (int x = area.left(); x < area.left() + 150; ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    // The band in the dialog colour, with the heading's pixels on it.
    QSet<QRgb> colours = bandColours();
    EXPECT_TRUE(colours.contains(DialogBackgroundColor().rgb()));
    EXPECT_GT(colours.size(), 1);
    EXPECT_FALSE(colours.contains(CDlgCtrlPropPage::PageColor().rgb()));

    m_Host.ShowPage(&m_Second);
    EXPECT_EQ(m_Second.geometry(), area);
    EXPECT_FALSE(m_First.isVisible());
    // The page itself covers the rectangle.
    EXPECT_EQ(bandColours(), QSet<QRgb>{CDlgCtrlPropPage::PageColor().rgb()});
}

TEST_F(PropTreeTest, FailingVerifyKeepsTheOldItemAndKeysFollowTheLastClick)
{
    m_First.Accept = false;
    Click(m_SecondItem);
    EXPECT_EQ(m_First.Verifies, 1);
    EXPECT_EQ(m_Host.GetTree()->currentItem(), m_FirstItem);
    EXPECT_EQ(m_Host.GetCurrentPage(), &m_First);
    // The keyboard calls no Verify: it follows the refused click.
    QTest::keyClick(m_Host.GetTree(), Qt::Key_Down);
    EXPECT_EQ(m_Host.GetTree()->currentItem(), m_FirstItem);
    EXPECT_EQ(m_First.Verifies, 1);

    m_First.Accept = true;
    Click(m_SecondItem);
    EXPECT_EQ(m_Host.GetTree()->currentItem(), m_SecondItem);
    EXPECT_EQ(m_Host.GetCurrentPage(), &m_Second);
    QTest::keyClick(m_Host.GetTree(), Qt::Key_Up);
    EXPECT_EQ(m_Host.GetCurrentPage(), &m_First);
}

TEST_F(PropTreeTest, ChildOfAHiddenParentIsNotInserted)
{
    ScriptedPage orphan(QStringLiteral("Orphan"), QString());
    ScriptedPage grandChild(QStringLiteral("Grandchild"), QString());
    ASSERT_TRUE(m_Host.AddChildPage(&m_First, &orphan));
    // The first child is collapsed: its child is not visible, nothing goes below it.
    QTreeWidgetItem* item = reinterpret_cast<QTreeWidgetItem*>(1);
    EXPECT_FALSE(m_Host.AddChildPage(&orphan, &grandChild, &item));
    EXPECT_EQ(item, nullptr);
    EXPECT_FALSE(m_Host.AddChildPage(&grandChild, &orphan));
}

TEST_F(PropTreeTest, EnterAndEscapeInAPageCloseNothing)
{
    m_Host.activateWindow();
    m_First.m_pEdit->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(m_First.m_pEdit, key);
        EXPECT_TRUE(m_Host.isVisible()) << key;
        EXPECT_TRUE(m_First.isVisible()) << key;
        EXPECT_EQ(m_Host.result(), 0) << key;
    }
    EXPECT_EQ(m_First.OwnOkClicks, 0);
    // The page's own OK button with the focus takes Enter.
    m_First.m_pOwnOk->setFocus();
    QTest::keyClick(m_First.m_pOwnOk, Qt::Key_Return);
    EXPECT_EQ(m_First.OwnOkClicks, 1);
    EXPECT_TRUE(m_Host.isVisible());
}

TEST(CheckMinMaxEdits, RedWhileTheMinimumExceedsTheMaximum)
{
    CreateUnitDB();
    QWidget parent;
    CExtEdit low(&parent);
    CExtEdit high(&parent);
    const QColor red(255, 0, 0);
    const QColor window = QApplication::palette().color(QPalette::Base);
    low.setText(QStringLiteral("20"));
    high.setText(QStringLiteral("10"));
    CheckMinMaxEdits(&low, &high, false);
    EXPECT_EQ(low.GetDCBackColor(), red);
    EXPECT_EQ(high.GetDCBackColor(), red);
    // A gain with the fault still there keeps both red; once corrected, the window colour.
    CheckMinMaxEdits(&low, &high, true);
    EXPECT_EQ(high.GetDCBackColor(), red);
    low.setText(QStringLiteral("10"));
    CheckMinMaxEdits(&low, &high, true);
    EXPECT_EQ(low.GetDCBackColor(), window);
    EXPECT_EQ(high.GetDCBackColor(), window);
}

// A search page that drives the pop-up: it answers 2845 with the next of its items.
class ReplacingPage : public CDlgCtrlPropPage {
public:
    bool event(QEvent* e) override
    {
        const CWindowMessage* m = AsWindowMessage(e);
        if (!m)
            return CDlgCtrlPropPage::event(e);
        Received.append(m->Message());
        CDlgReplacePopup* popup = GetReplacePopup();
        if (m->Message() == WM_USER_REPLACEPOPUP_FINDNEXT && popup) {
            ++m_iNext;
            popup->m_strItem = QStringLiteral("Pipe %1").arg(m_iNext);
            popup->m_strReplacement = QStringLiteral("Steel");
            // The first answer comes while the pop-up opens, which shows the texts itself.
            if (m_iNext > 1)
                popup->SetTexts();
            if (m_iNext == 2)
                popup->DisableFindNext();
        }
        return true;
    }
    QList<quint32> Received;

private:
    int m_iNext = 0;
};

struct PopupRun {
    QList<quint32> received;
    QString firstItem;
    QString afterFindNext;
    bool findNextEnabled = true;
    int result = -1;
};

PopupRun RunPopup(const std::function<void(CDlgReplacePopup&)>& act)
{
    ReplacingPage page;
    CDlgReplacePopup popup(&page);
    popup.m_strFirstCaption = QStringLiteral("Next pipe:");
    page.SetReplacePopup(&popup);
    PopupRun run;
    QTimer::singleShot(0, &popup, [&] {
        run.firstItem = popup.GetItemLabel()->text();
        QTest::mouseClick(popup.GetFindNextButton(), Qt::LeftButton);
        run.afterFindNext = popup.GetItemLabel()->text();
        run.findNextEnabled = popup.GetFindNextButton()->isEnabled();
        act(popup);
    });
    run.result = popup.exec();
    page.SetReplacePopup(nullptr);
    run.received = page.Received;
    return run;
}

TEST(ReplacePopup, OpensOnTheFirstItemAndOnlyCloseSays2862)
{
    RecordingServices services;
    const PopupRun closed = RunPopup([](CDlgReplacePopup& p) {
        QTest::mouseClick(p.GetReplaceButton(), Qt::LeftButton);
        QTest::mouseClick(p.GetReplaceAllButton(), Qt::LeftButton);
        QTest::mouseClick(p.GetCloseButton(), Qt::LeftButton);
    });
    EXPECT_EQ(closed.firstItem, QStringLiteral("Pipe 1"));
    EXPECT_EQ(closed.afterFindNext, QStringLiteral("Pipe 2"));
    EXPECT_FALSE(closed.findNextEnabled);
    EXPECT_EQ(closed.received, (QList<quint32>{2845, 2845, 2846, 2847, 2862}));
    EXPECT_EQ(closed.result, IDOK);

    const PopupRun escaped = RunPopup([](CDlgReplacePopup& p) { QTest::keyClick(&p, Qt::Key_Escape); });
    EXPECT_EQ(escaped.received, (QList<quint32>{2845, 2845}));
    EXPECT_NE(escaped.result, IDOK);
}

} // namespace
