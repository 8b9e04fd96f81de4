// The selection dialogs' common base on the real frame: Enter and Escape close nothing, TAB on
// a boundary stop enters the result view, the view is reset once per suggestion, the change
// notifications reach hidden dialogs, the caption shows "&" literally, deferred clicks, and the
// edit messages that name their record by ID.
#include "app/app_support.h"

#include "app/lefttabselmanager.h"
#include "core/table.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A result view that counts its resets and notes where the dialog gave it the focus.
class FakeResultView : public CRViewSSelSS {
public:
    explicit FakeResultView(QWidget* parent) : CRViewSSelSS(10, parent) {}
    void Suggest(CSelectedProductList*, CDS_SSel*, bool, bool) override {}
    void FillInSelected(CDS_SSel*) override {}
    bool IsProductSelected() override { return false; }
    bool OnProductClicked(CSheetDescription*, CCellDescriptionProduct*, int, int) override { return false; }
    bool InitColumnWidths(int) override { return false; }
    void Reset() override { ++resets; }
    bool IsEmpty() const override { return empty; }
    void SetFocusFromDialog(bool forward) override { focusCalls.push_back(forward); }
    int resets = 0;
    bool empty = false;
    std::vector<bool> focusCalls;
};

// A dialog of kind 0 with two edits and a Suggest button, linked to the fake view.
class TestSelDialog : public CDlgSelectionBase {
public:
    explicit TestSelDialog(QWidget* parent) : CDlgSelectionBase(0, 322, parent)
    {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** edit : {&first, &last}) {
            *edit = new QLineEdit(this);
            layout->addWidget(*edit);
        }
        suggest = new QPushButton(QStringLiteral("Suggest"), this);
        suggest->setFocusPolicy(Qt::NoFocus);
        SetDlgCtrlID(suggest, 1070);
        layout->addWidget(suggest);
    }
    QString GetDlgCaption() const override { return caption; }
    CRViewSSelSS* GetLinkedRView() const override { return view; }
    // What a successful Suggest leaves: the view shows suggestions.
    void Suggested() { m_bRViewEmpty = false; }
    void Edit()
    {
        m_bEditMode = true;
        m_bInputsReady = true;
    }

    QLineEdit* first = nullptr;
    QLineEdit* last = nullptr;
    QPushButton* suggest = nullptr;
    CRViewSSelSS* view = nullptr;
    QString caption = QStringLiteral("A&B");
};

// Notes the record each edit message named, as found on receipt.
class EditListener : public QWidget {
public:
    using QWidget::QWidget;
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELBV) {
            received.push_back(ResolveEditedRecord(*m));
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<CData*> received;
};

class SelectionDialogTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->resize(1000, 800);
        m_Frame->show();
        m_pHost = new QWidget(m_Frame->GetLeftPane());
        m_pDialog = new TestSelDialog(m_pHost);
        m_pView = new FakeResultView(m_Frame.get());
        m_pDialog->view = m_pView;
        m_pHost->setGeometry(0, 0, 250, 300);
        m_pDialog->resize(250, 300);
        m_pHost->show();
        m_pView->setGeometry(300, 100, 200, 200);
        m_pView->show();
        QApplication::setActiveWindow(m_Frame.get());
    }
    void TearDown() override
    {
        delete m_pHost;
        FrameTest::TearDown();
    }

    QWidget* m_pHost = nullptr;
    TestSelDialog* m_pDialog = nullptr;
    FakeResultView* m_pView = nullptr;
};

} // namespace

TEST_F(SelectionDialogTest, EnterAndEscapeCloseNothing)
{
    QSignalSpy accepted(m_pDialog, &QDialog::accepted);
    QSignalSpy rejected(m_pDialog, &QDialog::rejected);
    m_pDialog->first->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(m_pDialog->first, key);
    // The commands themselves, without their control holding the focus, do nothing either.
    for (int id : {1, 2})
        SendWindowMessage(m_pDialog, WM_COMMAND, quintptr(id), 0);
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(rejected.count(), 0);
}

TEST_F(SelectionDialogTest, TabOnTheBoundaryStopEntersTheView)
{
    m_pDialog->last->setFocus();
    QTest::keyClick(m_pDialog->last, Qt::Key_Tab);
    EXPECT_EQ(m_pView->focusCalls, std::vector<bool>{true});
    m_pDialog->first->setFocus();
    QTest::keyClick(m_pDialog->first, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(m_pView->focusCalls, (std::vector<bool>{true, true}));
    // Elsewhere TAB moves on within the dialog.
    m_pDialog->first->setFocus();
    QTest::keyClick(m_pDialog->first, Qt::Key_Tab);
    EXPECT_EQ(m_pView->focusCalls.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), m_pDialog->last);
    // An empty view is not entered.
    m_pView->empty = true;
    QTest::keyClick(m_pDialog->last, Qt::Key_Tab);
    EXPECT_EQ(m_pView->focusCalls.size(), 2u);
}

TEST_F(SelectionDialogTest, TheFocusComesBackFromTheViewToTheBoundaryItLeftBy)
{
    m_pView->setFocus();
    m_pDialog->OnRViewSSelLostFocusWithTabKey(true);
    EXPECT_EQ(QApplication::focusWidget(), m_pDialog->last);
    m_pView->setFocus();
    m_pDialog->OnRViewSSelLostFocusWithTabKey(false);
    EXPECT_EQ(QApplication::focusWidget(), m_pDialog->first);
    // A hidden dialog does not take it.
    m_pHost->hide();
    m_pView->setFocus();
    m_pDialog->OnRViewSSelLostFocusWithTabKey(false);
    EXPECT_EQ(QApplication::focusWidget(), m_pView);
}

TEST_F(SelectionDialogTest, TwoInputChangesResetTheViewOnce)
{
    m_pDialog->Suggested();
    m_pDialog->ClearResults();
    m_pDialog->ClearResults();
    EXPECT_EQ(m_pView->resets, 1);
    EXPECT_TRUE(m_pDialog->IsRViewEmpty());
    EXPECT_EQ(m_pView->GetNotificationHandlers(1).size(), 1u);
    // Without a view nothing is reset and nothing registered.
    m_pDialog->view = nullptr;
    EXPECT_FALSE(m_pDialog->ClearResultView());
}

TEST_F(SelectionDialogTest, ANewDocumentReachesAHiddenDialog)
{
    m_pHost->hide();
    m_pDialog->Suggested();
    m_pDialog->Edit();
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_FALSE(m_pDialog->IsEditMode());
    EXPECT_FALSE(m_pDialog->IsInputsReady());
    EXPECT_TRUE(m_pDialog->IsRViewEmpty());
    EXPECT_EQ(m_pView->resets, 1);
}

TEST_F(SelectionDialogTest, TheCaptionShowsTheAmpersandLiterallyAndTheFirstEditTakesTheFocus)
{
    // The pane's title follows a selection dialog while the Selection tab is the one shown.
    QTabBar* tabs = m_Frame->GetLeftTabCtrl()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(CDlgLeftTabSelManager::kTabIndex).center());
    m_pDialog->last->setFocus();
    m_pDialog->UpdateLeftPaneCaption();
    // The pane's title has no mnemonic: the one character stands as it is.
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("A&B"));
    EXPECT_EQ(QApplication::focusWidget(), m_pDialog->first);
}

TEST_F(SelectionDialogTest, PostCommandClicksOnceTheCurrentMessageIsDone)
{
    QSignalSpy clicked(m_pDialog->suggest, &QPushButton::clicked);
    m_pDialog->PostCommand(m_pDialog->suggest);
    m_pDialog->PostCommand(nullptr);
    EXPECT_EQ(clicked.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SelectionDialogTest, AnEditMessageFindsItsRecordOnReceiptAndNothingWhenItHasGone)
{
    CTable* root = m_Project.GetpRootTable();
    ASSERT_NE(root, nullptr);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("SSEL_TEST_1")));
    root->Insert(ref);
    CData* record = ref.MP;
    auto* listener = new EditListener(m_Frame.get());
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELBV, record->GetID());
    QCoreApplication::processEvents();
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0], record);
    // Gone between posting and receipt: the message is ignored.
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELBV, record->GetID());
    ASSERT_TRUE(m_Project.DeleteObject(ref, true));
    QCoreApplication::processEvents();
    ASSERT_EQ(listener->received.size(), 2u);
    EXPECT_EQ(listener->received[1], nullptr);
    delete listener;
}
