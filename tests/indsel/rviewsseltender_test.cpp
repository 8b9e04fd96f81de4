// The result views' "Show tender text" through the balancing-valve view: a right click on a
// valve row opens the menu, the item shows the valve's text from the program's tender archive,
// and the item is left out or disabled where no text can be shown.
#include "indsel_support.h"

#include "selprod/tender/tender.h"
#include "ui/tenderdlg.h"

#include "selprod/gaeb_support.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class TenderMenuTest : public BvViewTest {
protected:
    void SetUp() override
    {
        BvViewTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pView->SetShowContextMenu(true);
        m_Valves = BalancingValves();
        ASSERT_GE(m_Valves.size(), 2u);
        ASSERT_FALSE(m_Valves[0]->GetReference().isEmpty());
        m_List = NewList();
        m_List->Add(m_Valves[0], CSelectedBase::eBest);
        m_List->Add(m_Valves[1]);
        Show(m_List.get());
        // Only the first valve has a text.
        m_Path = m_Dir.filePath(QStringLiteral("tender.zip"));
        ASSERT_TRUE(WriteTenderZip(m_Path, {{m_Valves[0]->GetReference() + QStringLiteral(".rtf"),
                                             QByteArray("\\pard Balancing valve, bronze body.")}}));
        QORApp->GetTender().SetPath(m_Path);
        QORApp->SetTenderTextUsed(true);
    }
    void TearDown() override
    {
        if (QORApp) {
            QORApp->SetTenderTextUsed(false);
            QORApp->GetTender().SetPath(QString());
        }
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
        BvViewTest::TearDown();
    }
    // The menu a right click on the name of the valve's row opens; null when none shows.
    QMenu* RightClickValve(int index)
    {
        QRect rect;
        EXPECT_TRUE(SSGetCellRect(Grid(), CRViewSSelBv::ColName, Row(index), &rect));
        QTest::mouseClick(Grid()->viewport(), Qt::RightButton, {}, rect.center());
        QCoreApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QAction* Item(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // The menu of a right click on the valve's row and its tender-text item (null when none).
    std::pair<QMenu*, QAction*> TenderItemOf(int index)
    {
        QMenu* menu = RightClickValve(index);
        return {menu, Item(menu, QStringLiteral("Show tender text"))};
    }

    QTemporaryDir m_Dir;
    QString m_Path;
    std::vector<CDB_KelProduct*> m_Valves;
    std::unique_ptr<FixtureList> m_List;
};

} // namespace

TEST_F(TenderMenuTest, TheItemShowsTheValvesTextWithItsReferenceAndName)
{
    auto [menu, item] = TenderItemOf(0);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // The items in the menu's order, the tender text after the separator.
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2], item);

    QString caption, text;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CTenderDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        seen = true;
        caption = dialog->windowTitle();
        text = dialog->GetEdit()->toPlainText();
        QTest::mouseClick(dialog->GetCloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(seen);
    EXPECT_EQ(text, QStringLiteral("Balancing valve, bronze body."));
    EXPECT_TRUE(caption.contains(m_Valves[0]->GetReference())) << caption.toStdString();
    EXPECT_TRUE(caption.contains(m_Valves[0]->GetName())) << caption.toStdString();
}

TEST_F(TenderMenuTest, WithoutATextTheItemIsDisabledAndWithoutTenderTextsItIsLeftOut)
{
    auto [menu, item] = TenderItemOf(1);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    menu->close();

    QORApp->SetTenderTextUsed(false);
    std::tie(menu, item) = TenderItemOf(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(item, nullptr);
    EXPECT_NE(Item(menu, QStringLiteral("Quick reference sheet")), nullptr);
}
