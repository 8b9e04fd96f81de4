// The older instrument's logged-data panel: the received loggings ticked, renamed in place and
// moved into the project on Finish, by clicks and keys on the visible list.

#include "kordel/kordel_support.h"

#include "instruments/kordel/panelkordellog.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {

class KordelLogPanelTest : public KordelWizardTest {
protected:
    // Collects the loggings of the fixture store (or of none) and goes on to the log panel, the
    // wizard at the size given (its own when none).
    void ReachLogPanel(bool withStore, QSize size = QSize())
    {
        Compatibility("1", "STD");
        QStringList arguments;
        if (withStore) {
            const QString store = FixtureStore(m_Dir);
            ASSERT_FALSE(store.isEmpty());
            arguments << QStringLiteral("--store") << store;
        }
        StartEmulator(arguments);
        Open();
        ASSERT_NO_FATAL_FAILURE(RunJobs({2}));
        ASSERT_TRUE(WaitCompleted());
        if (size.isValid()) {
            m_pWizard->resize(size);
            Settle();
        }
        Next();
        // The plant panel passes on at once: no plants were asked for.
        ASSERT_EQ(m_pWizard->GetCurrentIndex(), 4);
    }
    QTreeWidget* List() { return m_pWizard->GetLogPanel()->GetList(); }
    QRect CheckBox(QTreeWidgetItem* item)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(List());
        opt.rect = List()->visualItemRect(item);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, List());
    }
    void ClickAt(QPoint at)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }
    CTable* Table(const char* id) { return Project().GetTable(QLatin1String(id)); }
    QStringList Names(CTable* table)
    {
        QStringList names;
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
            if (auto* log = dynamic_cast<CLog*>(p.MP))
                names << log->GetName();
        }
        return names;
    }
    // Renames the item as the user does: F2 on it, the text typed, Enter.
    void Rename(QTreeWidgetItem* item, const QString& name)
    {
        List()->setFocus();
        List()->setCurrentItem(item);
        QTest::keyClick(List()->viewport(), Qt::Key_F2);
        Settle();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }
};

TEST_F(KordelLogPanelTest, NoLoggingReceivedAndFinishCloses)
{
    ASSERT_NO_FATAL_FAILURE(ReachLogPanel(false));
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_TRUE(Control<QPlainTextEdit>(m_pWizard->GetLogPanel(), CPanelKordelLog::IDC_INFO_LOG)
                    ->toPlainText()
                    .startsWith(QStringLiteral("There is no logged data available")));
    QPushButton* finish = m_pWizard->GetFinishButton();
    EXPECT_EQ(finish->text(), QStringLiteral("Finish"));
    Click(finish);
    EXPECT_FALSE(m_pWizard->isVisible());
}

TEST_F(KordelLogPanelTest, AllTickedTheLastOnTopAndOnlyTheBoxToggles)
{
    ASSERT_NO_FATAL_FAILURE(ReachLogPanel(true));
    ASSERT_EQ(List()->topLevelItemCount(), 3);
    EXPECT_EQ(List()->topLevelItem(0)->text(0), QStringLiteral("Log 3"));
    EXPECT_EQ(List()->topLevelItem(2)->text(0), QStringLiteral("Log 1"));
    EXPECT_EQ(List()->topLevelItem(2)->text(2), QStringLiteral("Boiler house"));
    EXPECT_EQ(List()->topLevelItem(2)->text(5), QStringLiteral("4"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(List()->topLevelItem(i)->checkState(0), Qt::Checked);
    QTreeWidgetItem* top = List()->topLevelItem(0);
    const QRect box = CheckBox(top);
    ClickAt(QPoint(box.right() + 30, box.center().y())); // on the label
    EXPECT_EQ(top->checkState(0), Qt::Checked);
    ClickAt(box.center());
    EXPECT_EQ(top->checkState(0), Qt::Unchecked);
    Click(Control<QPushButton>(m_pWizard->GetLogPanel(), CPanelKordelLog::IDC_SELECTALL));
    EXPECT_EQ(top->checkState(0), Qt::Checked);
}

TEST_F(KordelLogPanelTest, ATakenNameStopsTheImportUntilUnticked)
{
    ASSERT_NO_FATAL_FAILURE(ReachLogPanel(true));
    auto* existing = static_cast<CLog*>(MakeObject(Project(), Table("LOGDATA_TAB"), QStringLiteral("CDS_LoggedData"), QString()));
    existing->SetName(QStringLiteral("Commissioning"));
    QTreeWidgetItem* top = List()->topLevelItem(0);
    ASSERT_NO_FATAL_FAILURE(Rename(top, QStringLiteral("Commissioning")));
    EXPECT_EQ(top->text(0), QStringLiteral("Commissioning"));
    Click(m_pWizard->GetFinishButton());
    EXPECT_EQ(AskedIds(), QList<int>{22084});
    EXPECT_TRUE(m_Boxes.back().text.contains(QStringLiteral("'Commissioning'"))) << m_Boxes.back().text.toStdString();
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_EQ(Names(Table("TMPLOGDATA_TAB")).size(), 3); // nothing moved
    ClickAt(CheckBox(top).center());
    Click(m_pWizard->GetFinishButton());
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(Names(Table("TMPLOGDATA_TAB")), QStringList{"Commissioning"});
    QStringList moved = Names(Table("LOGDATA_TAB"));
    moved.sort();
    EXPECT_EQ(moved, (QStringList{"Commissioning", "Log 1", "Log 2"}));
}

TEST_F(KordelLogPanelTest, TwoTickedOfOneNameAndALongName)
{
    ASSERT_NO_FATAL_FAILURE(ReachLogPanel(true));
    QTreeWidgetItem* top = List()->topLevelItem(0);
    ASSERT_NO_FATAL_FAILURE(Rename(top, QString(40, u'N')));
    // The object holds 31 characters, and the list shows the name as stored.
    EXPECT_EQ(top->text(0), QString(31, u'N'));
    EXPECT_EQ(Names(Table("TMPLOGDATA_TAB")).count(QString(31, u'N')), 1);
    ASSERT_NO_FATAL_FAILURE(Rename(List()->topLevelItem(1), QStringLiteral("Log 1")));
    Click(m_pWizard->GetFinishButton());
    EXPECT_EQ(AskedIds(), QList<int>{22084});
    EXPECT_TRUE(Names(Table("LOGDATA_TAB")).isEmpty());
}

TEST_F(KordelLogPanelTest, EveryColumnShowsItsTitleAndValuesWhole)
{
    const QList<int> percents{20, 20, 20, 15, 15, 10};
    // The job panels' smallest size, at which a desktop opens the wizard.
    ASSERT_NO_FATAL_FAILURE(ReachLogPanel(true, QSize(420, 300)));
    // The window widened for the list to show every column.
    ASSERT_TRUE(WaitUntil([this] { return !List()->horizontalScrollBar()->isVisible(); }, 10000));
    EXPECT_GT(m_pWizard->width(), 420);
    ASSERT_FALSE(m_pWizard->grab().isNull());
    ASSERT_NO_FATAL_FAILURE(ExpectColumnsWholeAndShared(List(), percents));
    int sum = 0;
    for (int i = 0; i < List()->columnCount(); ++i)
        sum += List()->columnWidth(i);
    EXPECT_EQ(sum, List()->viewport()->width());
    EXPECT_FALSE(List()->topLevelItem(0)->text(1).isEmpty());
    // A column the user drags wider keeps its width, the sideways scroll bar coming with it.
    QHeaderView* header = List()->header();
    const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
    const int plantWidth = List()->columnWidth(2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, header->height() / 2));
    QTest::mouseMove(header->viewport(), QPoint(edge + 120, header->height() / 2));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 120, header->height() / 2));
    Settle();
    EXPECT_EQ(List()->columnWidth(2), plantWidth + 120);
    EXPECT_TRUE(List()->horizontalScrollBar()->isVisible());
    // A longer name widens its column at once; the others share what is left.
    const int nameWidth = List()->columnWidth(0);
    ASSERT_NO_FATAL_FAILURE(Rename(List()->topLevelItem(0), QString(31, u'W')));
    EXPECT_GT(List()->columnWidth(0), nameWidth);
    ASSERT_NO_FATAL_FAILURE(ExpectColumnsWholeAndShared(List(), percents));
    // The smallest window: the texts stay whole and the list scrolls sideways.
    m_pWizard->resize(400, 400);
    Settle();
    ASSERT_FALSE(m_pWizard->grab().isNull());
    ASSERT_NO_FATAL_FAILURE(ExpectColumnsWholeAndShared(List(), percents));
    EXPECT_TRUE(List()->horizontalScrollBar()->isVisible());
}

} // namespace
