// Emptying the balancing-valve batch grid as the user does it (the "Clear all" button, the grid's
// context menu, a change of units over shown results): the empty grid takes typing and pasting
// again and offers nothing to clear or validate; and a row edited in the result view leaves the
// view with the rows, so that nothing reads the suggestions that went with them.
#include "output_support.h"

#include "core/units.h"
#include "indsel/views/rviewsselbv.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using Base = CDlgBatchSelBase;

// How the user empties the grid of shown results.
enum class EClear { Button, Menu, Units };

struct SClearCase {
    const char* name;
    EClear how;
    const char* flow; // 1500 l/h in the flow unit after the clearing
};

// A batch kind's fixture with the tools pane made once the frame shows, as the program does, so
// that the batch grid is on screen under the user's mouse.
template <class KindTest>
class OnScreen : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        if (this->HasFatalFailure())
            return;
        ASSERT_TRUE(this->m_Frame->CreateToolsPane());
        this->m_pTab->ChangeProductCategory(KindTest::kCategory);
        QCoreApplication::processEvents();
        ASSERT_TRUE(this->Sheet()->isVisible());
    }
};
using BatchOnScreenTest = OnScreen<BatchBvTest>;

class BatchClearTest : public BatchOnScreenTest, public ::testing::WithParamInterface<SClearCase> {
protected:
    // Two rows pasted through the context menu and suggested with the dialog's button.
    void PasteAndSuggest()
    {
        PasteByMenu(Base::ColRef1, 0, QStringLiteral("A\t\t1000\r\nB\t\t2000\r\n"));
        ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
        ASSERT_EQ(m_pDlg->GetBatchSelData()->m_iResults, 1);
        ASSERT_FALSE(DataCell(Base::ColFirstResult, 1).isEmpty());
    }
    void Clear(EClear how)
    {
        switch (how) {
        case EClear::Button: ASSERT_TRUE(ClickButton(BatchOutput(), QStringLiteral("Clear all"))); break;
        case EClear::Menu: {
            QMenu* menu = RightClickCell(Base::ColRef1, 1);
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(ChooseItem(menu, QStringLiteral("Clear all"))) << EnabledItems(menu).join(u',').toStdString();
            break;
        }
        case EClear::Units:
            // What the units dialog sends once the user has chosen another flow unit.
            CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kUnitCubicMetresPerHour);
            SendMessageToDescendants(m_Frame.get(), WM_USER_UNITCHANGE, 0, 0);
            break;
        }
        QCoreApplication::processEvents();
    }
    bool ButtonEnabled(QWidget* root, const char* text) const
    {
        QAbstractButton* button = ButtonOf(root, QLatin1String(text));
        return button && button->isEnabled();
    }
};

} // namespace

TEST_P(BatchClearTest, TheEmptiedGridTakesTypingAndPastingAgainAndOffersNoResults)
{
    PasteAndSuggest();
    Clear(GetParam().how);

    EXPECT_EQ(Grid()->GetRowCount(), 0);
    EXPECT_TRUE(m_pDlg->GetBatchSelData()->m_mapRows.empty());
    EXPECT_FALSE(ButtonEnabled(BatchOutput(), "Clear results"));
    EXPECT_FALSE(ButtonEnabled(m_pDlg, "Suggest"));
    EXPECT_FALSE(ButtonEnabled(m_pDlg, "Validate"));
    EXPECT_TRUE(m_pDlg->GetRadioPowerDT()->isEnabled());
    EXPECT_TRUE(m_pDlg->GetCombo(Base::kBelow65, Base::LevelType)->isEnabled());

    // The empty row's menu offers Paste again, and nothing of results.
    QGuiApplication::clipboard()->setText(QStringLiteral("C\t\t1500\r\n"));
    QMenu* menu = RightClickCell(Base::ColRef1, 0);
    ASSERT_NE(menu, nullptr);
    const QStringList items = EnabledItems(menu);
    EXPECT_TRUE(items.contains(QStringLiteral("Paste"))) << items.join(u',').toStdString();
    for (const char* gone : {"Clear results", "Edit result", "Validate"})
        EXPECT_FALSE(items.contains(QLatin1String(gone))) << gone;
    menu->close();

    // Typed values are taken, checked and suggested again.
    const QString flow = QLatin1String(GetParam().flow);
    TypeAt(Base::ColFlow, 0, flow);
    EXPECT_EQ(DataCell(Base::ColFlow, 1), flow);
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_iInputState, 1);
    EXPECT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_iResults, 1);
    EXPECT_FALSE(DataCell(Base::ColFirstResult, 1).isEmpty());
    EXPECT_TRUE(ButtonEnabled(BatchOutput(), "Clear results"));

    // The typed cell can be deleted once the results are cleared.
    ASSERT_TRUE(ClickButton(BatchOutput(), QStringLiteral("Clear results")));
    ClickCell(Base::ColFlow, 1);
    menu = RightClickCell(Base::ColFlow, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(EnabledItems(menu).contains(QStringLiteral("Delete"))) << EnabledItems(menu).join(u',').toStdString();
    menu->close();
}

// A row edited in the result view, then the grid emptied: the view shows none of the row's
// suggestions any more, and resting the mouse where they were reads nothing of them.
TEST_P(BatchClearTest, ClearingWhileARowIsEditedEmptiesTheViewFirst)
{
    PasteAndSuggest();
    DoubleClickCell(Base::ColFirstResult, 1);
    auto* view = qobject_cast<CRViewSSelBv*>(m_Frame->GetExistingRightView(CRViewSSelBv::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetNames().isEmpty()) << "the double click shows the row's suggestions";
    ASSERT_TRUE(ButtonOf(m_pDlg, QStringLiteral("Cancel")));
    CSSheet* grid = view->GetValveSheet()->GetSSheetPointer();
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(grid, CRViewSSelBv::ColName, view->GetValveRow(0), &cell));
    const QPoint where = grid->viewport()->mapToGlobal(cell.center());

    Clear(GetParam().how);

    EXPECT_TRUE(view->GetNames().isEmpty());
    EXPECT_EQ(ButtonOf(m_pDlg, QStringLiteral("Cancel")), nullptr);
    EXPECT_NE(ButtonOf(m_pDlg, QStringLiteral("Validate")), nullptr);
    // The mouse rests where the first suggestion was, longer than the grids wait for a tip.
    QTest::mouseMove(view, view->mapFromGlobal(where));
    QTest::mouseMove(view, view->mapFromGlobal(where + QPoint(1, 0)));
    QTest::qWait(400);
    EXPECT_TRUE(view->GetNames().isEmpty());
}

// Clear results over an edited row: the view lets go of the row's suggestions, the edit ends
// and the grid takes the pane's whole room again, its inputs kept for the next Suggest.
TEST_F(BatchOnScreenTest, ClearResultsWhileARowIsEditedEndsTheEditAndEmptiesTheView)
{
    PasteByMenu(Base::ColRef1, 0, QStringLiteral("A\t\t1000\r\n"));
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    DoubleClickCell(Base::ColFirstResult, 1);
    auto* view = qobject_cast<CRViewSSelBv*>(m_Frame->GetExistingRightView(CRViewSSelBv::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetNames().isEmpty());
    ASSERT_FALSE(m_Frame->GetToolsPane()->IsMaximized()) << "the edit shows the view beside the grid";

    ASSERT_TRUE(ClickButton(BatchOutput(), QStringLiteral("Clear results")));
    EXPECT_TRUE(view->GetNames().isEmpty());
    EXPECT_EQ(ButtonOf(m_pDlg, QStringLiteral("Cancel")), nullptr);
    EXPECT_TRUE(m_Frame->GetToolsPane()->IsMaximized());
    EXPECT_EQ(DataCell(Base::ColFlow, 1), QStringLiteral("1000"));
    EXPECT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
}

INSTANTIATE_TEST_SUITE_P(Ways, BatchClearTest,
                         ::testing::Values(SClearCase{"ClearAllButton", EClear::Button, "1500"},
                                           SClearCase{"ContextMenu", EClear::Menu, "1500"},
                                           SClearCase{"UnitChange", EClear::Units, "1.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other kinds whose rows are edited in a result view of their own: Clear all empties the
// view before the rows' suggestions go.
template <class KindTest>
class EditedRowClearTest : public OnScreen<KindTest> {};
using EditedKinds = ::testing::Types<BatchSepTest, BatchBCvTest, BatchPICvTest>;
TYPED_TEST_SUITE(EditedRowClearTest, EditedKinds);

TYPED_TEST(EditedRowClearTest, ClearAllWhileARowIsEditedEmptiesTheKindsViewFirst)
{
    this->PasteByMenu(Base::ColRef1, 0, QStringLiteral("A\t\t1500\r\n"));
    ASSERT_TRUE(this->ClickButton(this->m_pDlg, QStringLiteral("Suggest")));
    const int status = this->m_pDlg->GetBatchSelData()->m_mapRows[1].m_iStatus;
    ASSERT_TRUE(status == 1 || status == 2 || status == 17 || status == 18) << status;
    this->DoubleClickCell(Base::ColStatus, 1);
    auto* view = qobject_cast<typename TypeParam::ViewType*>(
        this->m_Frame->GetExistingRightView(TypeParam::ViewType::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetNames().isEmpty()) << "the double click shows the row's suggestions";

    ASSERT_TRUE(this->ClickButton(this->BatchOutput(), QStringLiteral("Clear all")));
    EXPECT_TRUE(view->GetNames().isEmpty());
    EXPECT_TRUE(this->m_pDlg->GetBatchSelData()->m_mapRows.empty());
    EXPECT_EQ(this->ButtonOf(this->m_pDlg, QStringLiteral("Cancel")), nullptr);
}
