/*
 * Tests two dialogs: one that shows a read-only text with a copy button, and a tree of checkable
 * entries that leaves the chosen ones behind. The tree tests share a fixture with three entries,
 * two of them with the same name. A modal run blocks its caller, so the clicks are queued
 * beforehand and carried out from within the dialog's own event loop. One test installs a provider
 * of shared icons, which must be in place before the dialog is shown.
 */
#include "ui/dlgtreelist.h"
#include "ui/tenderdlg.h"

#include "grid_events_support.h"

#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(TenderDlg, CaptionTextsAndCopyToClipboard)
{
    ShippedTextServices texts;
    // Holds \r\n pairs and an empty line. A Qt text edit gives its content back with plain \n, so
    // the clipboard can match this string only if the copy does not come from the edit's plain
    // text.
    const QString tender = QStringLiteral("Balancing valve DN 20\r\nBody of dezincification-resistant brass.\r\n\r\nEnd.");
    const struct {
        const char* reference;
        // Reference and name are joined by " - "; with an empty reference the name stands alone,
        // without the separator.
        const char* caption;
    } cases[] = {{"52 851-020", "52 851-020 - Balancing valve"}, {"", "Balancing valve"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        CTenderDlg dlg;
        dlg.SetTexts(QString::fromLatin1(c.reference), QStringLiteral("Balancing valve"), tender);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(dlg.GetEdit()->isReadOnly());
        EXPECT_EQ(dlg.GetCloseButton()->text(), QStringLiteral("Close"));
        EXPECT_EQ(dlg.GetCopyButton()->text(), QStringLiteral("Copy to Clipboard"));

        // Both passes copy the same text, so without clearing, the second could pass on what the
        // first left behind.
        QGuiApplication::clipboard()->clear();
        dlg.GetCopyButton()->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), tender);
        dlg.GetCloseButton()->click();
        EXPECT_FALSE(dlg.isVisible());
    }
}

// Runs the dialog modally; act runs inside it once it is shown.
int RunModal(CDlgTreeList& dlg, const std::function<void()>& act)
{
    // Must be queued before the modal call, which returns only when the dialog closes. With dlg as
    // context the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dlg, act);
    return dlg.DoModalWithCaption(QStringLiteral("Plants to delete"));
}

void Check(CDlgTreeList& dlg, int item, bool on)
{
    dlg.GetTree()->topLevelItem(item)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    Deliver();
}

QStringList Entries(const CDlgTreeList& dlg)
{
    QStringList e;
    // Text and value together keep the two entries named B apart, for example "B=b2.plt".
    for (const CDlgTreeList::CStrData& d : dlg.GetEntries())
        e.append(d.GetText() + u'=' + d.GetValue());
    return e;
}

class TreeList : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dlg.AddEntry(QStringLiteral("A"), QStringLiteral("a.plt"));
        m_Dlg.AddEntry(QStringLiteral("B"), QStringLiteral("b1.plt"));
        m_Dlg.AddEntry(QStringLiteral("B"), QStringLiteral("b2.plt"));
    }
    // Declared before the dialog, so the texts are constructed before it and destroyed after it.
    ShippedTextServices m_Texts;
    CDlgTreeList m_Dlg;
};

TEST_F(TreeList, OkLeavesTheCheckedEntriesNamesakesApart)
{
    // Starts as true so that the check for false also fails if the queued step never ran.
    bool okAtStart = true;
    const int result = RunModal(m_Dlg, [&] {
        okAtStart = m_Dlg.GetOkButton()->isEnabled();
        Check(m_Dlg, 2, true);
        m_Dlg.GetOkButton()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(okAtStart);
    // Item 2 is the second B. After OK the unchecked entries are gone from the list, including the
    // one of the same name.
    EXPECT_EQ(Entries(m_Dlg), QStringList({QStringLiteral("B=b2.plt")}));
    EXPECT_EQ(m_Dlg.windowTitle(), QStringLiteral("Plants to delete"));
}

TEST_F(TreeList, CancelLeavesNoEntry)
{
    const int result = RunModal(m_Dlg, [&] {
        Check(m_Dlg, 0, true);
        m_Dlg.GetCancelButton()->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The entry was checked before the cancel, yet the list ends up empty instead of keeping its
    // three entries.
    EXPECT_TRUE(m_Dlg.GetEntries().isEmpty());
}

TEST_F(TreeList, OkFollowsWhetherAnEntryIsCheckedByABoxOrAButton)
{
    m_Dlg.show();
    QTreeWidget* tree = m_Dlg.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(m_Dlg.GetOkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(m_Dlg.GetCancelButton()->text(), QStringLiteral("Cancel"));
    const struct {
        const char* step;
        std::function<void()> act;
        QList<bool> checked;
        bool ok;
    } steps[] = {
        {"select all", [&] { m_Dlg.GetSelectAllButton()->click(); }, {true, true, true}, true},
        {"unselect all", [&] { m_Dlg.GetUnselectAllButton()->click(); }, {false, false, false}, false},
        {"check the first", [&] { Check(m_Dlg, 0, true); }, {true, false, false}, true},
        {"check the second", [&] { Check(m_Dlg, 1, true); }, {true, true, false}, true},
        {"uncheck the first", [&] { Check(m_Dlg, 0, false); }, {false, true, false}, true},
        {"unselect all after checks", [&] { m_Dlg.GetUnselectAllButton()->click(); }, {false, false, false}, false},
        {"check the third", [&] { Check(m_Dlg, 2, true); }, {false, false, true}, true},
        {"uncheck the last checked", [&] { Check(m_Dlg, 2, false); }, {false, false, false}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        // Check delivers by itself; the button steps need it here, before the states are read.
        Deliver();
        QList<bool> checked;
        for (int i = 0; i < 3; ++i)
            checked.append(tree->topLevelItem(i)->checkState(0) == Qt::Checked);
        EXPECT_EQ(checked, s.checked);
        EXPECT_EQ(m_Dlg.GetOkButton()->isEnabled(), s.ok);
    }
}

// Installs itself for its lifetime with a list of 15 images, image i having the red value 10 * i.
// The destructor removes it again, so the shared pointer does not outlive the object.
class SharedLists : public IImageListProvider {
public:
    SharedLists()
    {
        List0.Create(16, 16, CImageList::ILC_COLOR32, 31, 1);
        QImage strip(16 * 15, 16, QImage::Format_ARGB32);
        for (int i = 0; i < 15; ++i)
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    strip.setPixelColor(i * 16 + x, y, QColor(i * 10, 0, 0));
        List0.Add(strip);
        SetImageListProvider(this);
    }
    ~SharedLists() override { SetImageListProvider(nullptr); }
    const CImageList* GetImageList(int id) const override { return id == 0 ? &List0 : nullptr; }
    CImageList List0;
};

TEST_F(TreeList, SelectButtonsTakeSharedIconsAndTips)
{
    {
        // Shown before a provider is installed, the button simply has no icon.
        CDlgTreeList bare;
        bare.show();
        EXPECT_TRUE(bare.GetSelectAllButton()->icon().isNull());
    }
    // The fixture built m_Dlg before this provider existed, so the icons below show that they are
    // fetched after construction.
    SharedLists lists;
    m_Dlg.show();
    const QImage selectAll = m_Dlg.GetSelectAllButton()->icon().pixmap(16, 16).toImage();
    const QImage unselectAll = m_Dlg.GetUnselectAllButton()->icon().pixmap(16, 16).toImage();
    // Red 130 is image 13 and red 140 is image 14, the last of the strip.
    EXPECT_EQ(selectAll.pixelColor(3, 3), QColor(130, 0, 0));
    EXPECT_EQ(unselectAll.pixelColor(3, 3), QColor(140, 0, 0));
    const CMyToolTipCtrl* tips = m_Dlg.GetToolTip();
    EXPECT_EQ(tips->GetToolText(m_Dlg.GetSelectAllButton()), QStringLiteral("Select all"));
    EXPECT_EQ(tips->GetToolText(m_Dlg.GetUnselectAllButton()), QStringLiteral("Unselect all"));
}

} // namespace
