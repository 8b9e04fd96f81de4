// The result view frame through the balancing-valve view: keys and TAB across sheets, the
// handlers' notifications, the buttons, titles, context menu and its document message, tips (a
// cut value's by the pointer resting on it),
// column widths with their stored version, FillInSelected and a rendered image.
#include "indsel_support.h"

#include "catalogue/accessory.h"
#include "core/xmltab.h"
#include "project/indselparameter.h"
#include "project/selectpipe.h"
#include "project/selparameter.h"
#include "project/ssel.h"
#include "project/techparam.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Notes the notifications of the view, in order: kind (1 select, 2 changed, 3 lost focus,
// 4 key) and its argument.
class Recorder : public CRViewSSelSS::INotificationHandler {
public:
    // The call carries no argument, so 0 fills the second place and a Select command is recorded
    // as the pair {1, 0}.
    void OnRViewSSelSelectProduct() override { events.push_back({1, 0}); }
    // The flag widens to int, so a selection that now exists is stored as {2, 1} and compares
    // equal to {2, true} in the tests.
    void OnRViewSSelSelectionChanged(bool selected) override { events.push_back({2, selected}); }
    void OnRViewSSelLostFocusWithTabKey(bool backward) override { events.push_back({3, backward}); }
    void OnRViewSSelKeyboardEvent(int key) override { events.push_back({4, key}); }
    // Grows in call order and is not emptied by itself. Showing a list or clicking a row can add
    // entries too, so tests clear it just before the step whose notifications they compare.
    std::vector<std::pair<int, int>> events;
};

// Keeps the payload of every 2828 it gets.
class DocumentListener : public QWidget {
public:
    using QWidget::QWidget;
    // Returning true ends the handling of a matching message here; other events go on to QWidget,
    // which still needs them for its normal work.
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_DISPLAYDOCUMENTATION) {
            // The cast is unchecked, so the sender must have put a QString in the payload. An
            // empty payload still gives an entry, with an empty string as its ID.
            const auto ID = std::static_pointer_cast<QString>(m->Payload());
            received.push_back({m->WParam(), ID ? *ID : QString()});
            return true;
        }
        return QWidget::event(e);
    }
    // One entry per message, so the size tells how often a document was asked for and not just
    // which one was last.
    std::vector<std::pair<quintptr, QString>> received;
};

// Adds a recording handler to the base fixture, plus a ready-made two-valve scene. m_Valves and
// m_List stay empty until a test or ShowTwoAndPickTheFirst fills them; tests with other needs
// build a local list instead.
class FrameViewTest : public BvViewTest {
protected:
    void SetUp() override
    {
        BvViewTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // next line could use a view that was not made.
        if (HasFatalFailure())
            return;
        m_pView->RegisterNotificationHandler(&m_Recorder, CRViewSSelSS::EventSelection);
    }
    void TearDown() override
    {
        // The view was given a plain pointer to a member of this fixture, so it is taken back
        // while both still exist and before the base tears the view down. The null check covers a
        // SetUp that stopped early.
        if (m_pView)
            m_pView->UnregisterNotificationHandler(&m_Recorder);
        BvViewTest::TearDown();
    }
    // Two valves, the first with accessories, shown; the first clicked (accessory sheet open).
    void ShowTwoAndPickTheFirst()
    {
        m_Valves = BalancingValves();
        // The size is tested first, so the index is not evaluated on an empty vector. The first
        // valve needs an accessory group, or the pick below would open no accessory sheet.
        ASSERT_TRUE(m_Valves.size() >= 2 && m_Valves[0]->GetAccessoryGroupIDPtr().MP);
        // Kept in a member because Show gets a bare pointer: the list has to outlive this helper
        // for the rest of the test.
        m_List = NewList();
        // The order of adding gives the rows: this valve lands in Row(0) and the next one in
        // Row(1).
        m_List->Add(m_Valves[0], CSelectedBase::eBest);
        m_List->Add(m_Valves[1]);
        Show(m_List.get());
        Click(0);
        ASSERT_NE(Sheet(CRViewSSelBv::kAccessorySheet), nullptr);
    }
    CDS_IndSelParameter* Parameters()
    {
        // Gives null when the project has no such object as well as when it is of another class,
        // so the caller checks the result once.
        return dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    }
    bool Received(int kind, int value) const
    {
        // Finds the pair at any position. Tests that depend on order look at the last entry or
        // compare the whole vector instead.
        return std::find(m_Recorder.events.begin(), m_Recorder.events.end(), std::make_pair(kind, value))
               != m_Recorder.events.end();
    }

    Recorder m_Recorder;
    std::vector<CDB_KelProduct*> m_Valves;
    std::unique_ptr<FixtureList> m_List;
};

} // namespace

TEST_F(FrameViewTest, TabWalksTheSheetsAndLeavesPastTheEndsWithTheDirection)
{
    // The height of 120 is deliberately too small for both sheets, so the view has something to
    // scroll; the check on the bar's maximum below confirms it.
    m_pView->resize(900, 120);
    ShowTwoAndPickTheFirst();
    // A pick puts the focus on the accessory sheet below.
    EXPECT_EQ(m_pView->GetFocusSheet(), Sheet(CRViewSSelBv::kAccessorySheet));
    QScrollBar* bar = m_pView->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    m_Recorder.events.clear();
    // The accessory sheet is the last one, so a forward TAB leaves the view. The focus sheet
    // becomes null, handlers get {3, 0} and then {4, RV_VK_TAB}, and the view ends scrolled to the
    // bottom.
    m_pView->HandleKey(m_pView->GetFocusSheet(), RV_VK_TAB);
    EXPECT_EQ(m_pView->GetFocusSheet(), nullptr);
    EXPECT_TRUE(Received(3, false));
    EXPECT_EQ(m_Recorder.events.back(), std::make_pair(4, int(RV_VK_TAB)));
    EXPECT_EQ(bar->value(), bar->maximum());

    // Entering from the dialog in the forward direction starts at the first sheet, on the row
    // picked earlier, although the focus had left from the last sheet.
    m_pView->SetFocusFromDialog(true);
    ASSERT_EQ(m_pView->GetFocusSheet(), Sheet(CRViewSSelBv::kValveSheet));
    EXPECT_EQ(m_pView->GetFocusRow(), Row(0));
    // Forward into the accessory sheet, then backward past the first sheet.
    m_pView->HandleKey(Sheet(1), RV_VK_TAB);
    EXPECT_EQ(m_pView->GetFocusSheet(), Sheet(CRViewSSelBv::kAccessorySheet));
    // Stays set for both TABs that follow: the first goes from the accessory sheet back to the
    // valve sheet, the second leaves the view at its top with {3, 1}.
    m_pView->shift = true;
    m_pView->HandleKey(m_pView->GetFocusSheet(), RV_VK_TAB);
    EXPECT_EQ(m_pView->GetFocusSheet(), Sheet(CRViewSSelBv::kValveSheet));
    m_Recorder.events.clear();
    m_pView->HandleKey(m_pView->GetFocusSheet(), RV_VK_TAB);
    EXPECT_EQ(m_pView->GetFocusSheet(), nullptr);
    EXPECT_TRUE(Received(3, true));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FrameViewTest, ArrowsMoveByRowsAcrossSheetsButNeverSidewaysInARowSheet)
{
    std::unique_ptr<FixtureList> list = NewList();
    const std::vector<CDB_KelProduct*> bv = BalancingValves();
    for (int i = 0; i < 3; ++i)
        list->Add(bv[size_t(i)]);
    Show(list.get());
    // No click has happened yet: showing a list is enough to place the focus on its first row.
    ASSERT_EQ(m_pView->GetFocusRow(), Row(0));
    // The whole rectangle is kept, not just its row, so a sideways move to another column would
    // also be noticed.
    const CSheetRect before = m_pView->GetFocusRect();
    for (int key : {RV_VK_LEFT, RV_VK_RIGHT}) {
        m_pView->HandleKey(Sheet(1), key);
        EXPECT_EQ(m_pView->GetFocusRect(), before);
    }
    m_pView->HandleKey(Sheet(1), RV_VK_DOWN);
    EXPECT_EQ(m_pView->GetFocusRow(), Row(1));
    EXPECT_EQ(quint32(Grid()->GetBackColor(CRViewSSelBv::ColName, Row(1))), RV_COLOR_FOCUS);
    // The row left gets its own colours back.
    EXPECT_NE(quint32(Grid()->GetBackColor(CRViewSSelBv::ColName, Row(0))), RV_COLOR_FOCUS);
    // From Row(1) the first of these two presses reaches Row(2), the last valve, and the second
    // has nowhere to go and leaves the focus there. The single UP afterwards lands on Row(1), so
    // the extra press was not counted past the end.
    m_pView->HandleKey(Sheet(1), RV_VK_DOWN);
    m_pView->HandleKey(Sheet(1), RV_VK_DOWN);
    EXPECT_EQ(m_pView->GetFocusRow(), Row(2));
    m_pView->HandleKey(Sheet(1), RV_VK_UP);
    EXPECT_EQ(m_pView->GetFocusRow(), Row(1));
}

TEST_F(FrameViewTest, SpaceClicksTheFocusRowAndEveryKeyReachesTheHandlers)
{
    std::unique_ptr<FixtureList> list = NewList();
    const std::vector<CDB_KelProduct*> bv = BalancingValves();
    list->Add(bv[1]);
    list->Add(bv[2]);
    Show(list.get());
    // Moves the focus off the first row, so the tick found on row 1 proves that SPACE acts on the
    // focus row and not simply on the first.
    m_pView->HandleKey(Sheet(1), RV_VK_DOWN);
    m_Recorder.events.clear();
    m_pView->HandleKey(Sheet(1), RV_VK_SPACE);
    EXPECT_TRUE(Ticked(1));
    // The whole vector is compared: the selection change is told before the key that caused it,
    // and nothing else is told.
    EXPECT_EQ(m_Recorder.events, (std::vector<std::pair<int, int>>{{2, true}, {4, RV_VK_SPACE}}));
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
    // Without a focus sheet nothing is handled or told.
    m_pView->Reset();
    m_Recorder.events.clear();
    EXPECT_FALSE(m_pView->HandleKey(nullptr, RV_VK_SPACE));
    EXPECT_TRUE(m_Recorder.events.empty());
}

TEST_F(FrameViewTest, AHandlerRegistersOnceAndAnUnregisteredOneHearsNothing)
{
    // SetUp has already registered this handler. Registering it again with a wider event mask must
    // not add a second entry, or each notification would arrive twice.
    m_pView->RegisterNotificationHandler(&m_Recorder, CRViewSSelSS::EventSelection | 2);
    const auto handlers = m_pView->GetNotificationHandlers(CRViewSSelSS::EventSelection);
    EXPECT_EQ(std::count(handlers.begin(), handlers.end(), &m_Recorder), 1);
    // The dialog registered first.
    EXPECT_EQ(handlers.front(), static_cast<CRViewSSelSS::INotificationHandler*>(m_pDlg));
    // One call is enough although the handler was registered twice. TearDown calls this again, so
    // unregistering a handler that is no longer in the list has to be accepted.
    m_pView->UnregisterNotificationHandler(&m_Recorder);
    std::unique_ptr<FixtureList> list = NewList();
    list->Add(BalancingValves()[0]);
    Show(list.get());
    // With the handler still registered, this click and the Select after it would have recorded
    // kinds 2 and 1.
    Click(0);
    m_pView->OnSelect();
    EXPECT_TRUE(m_Recorder.events.empty());
}

TEST_F(FrameViewTest, ADoubleClickOnATitleRestoresTheDefaultWidthsAndASingleClickDoesNothing)
{
    std::unique_ptr<FixtureList> list = NewList();
    list->Add(BalancingValves()[0]);
    Show(list.get());
    const int defaultWidth = Grid()->GetColWidthInPixels(CRViewSSelBv::ColName);
    // An offset of 40 pixels makes the width differ from the default, so a reset and a click
    // without effect can be told apart.
    SSSetColWidthInPixels(Grid(), CRViewSSelBv::ColName, defaultWidth + 40);
    ClickCell(CRViewSSelBv::ColName, 2);
    EXPECT_EQ(Grid()->GetColWidthInPixels(CRViewSSelBv::ColName), defaultWidth + 40);
    // The handler is called directly with row 2, a title row. The same call with a valve row
    // further down must leave the widened column alone.
    m_pView->OnCellDblClicked(Sheet(1), CRViewSSelBv::ColName, 2);
    EXPECT_EQ(Grid()->GetColWidthInPixels(CRViewSSelBv::ColName), defaultWidth);
    // A double click on a valve row is no title.
    SSSetColWidthInPixels(Grid(), CRViewSSelBv::ColName, defaultWidth + 40);
    m_pView->OnCellDblClicked(Sheet(1), CRViewSSelBv::ColName, Row(0));
    EXPECT_EQ(Grid()->GetColWidthInPixels(CRViewSSelBv::ColName), defaultWidth + 40);
}

TEST_F(FrameViewTest, TitlesAlternateOrangeAndGreyOrRedAndBlueWhileEditing)
{
    ShowTwoAndPickTheFirst();
    qintptr first = 0, second = 0;
    Sheet(1)->GetUserVariable(SV_TITLE_BACK_COLOR, &first);
    Sheet(2)->GetUserVariable(SV_TITLE_BACK_COLOR, &second);
    // The colours are held with red in the lowest byte: 0x0073DC is red 0xDC = 220, green 0x73 =
    // 115 and blue 0, an orange. The rendered image test looks for the same colour as qRgb(220,
    // 115, 0).
    EXPECT_EQ(quint32(first), 0x0073DCu);
    EXPECT_EQ(quint32(second), 0x878787u);
    // The sheet's variable holds the colour as a plain value; this checks that the title cells
    // were really painted with it.
    EXPECT_EQ(quint32(Grid()->GetBackColor(CRViewSSelBv::ColCheck, 2)), 0x0073DCu);

    // A stored selection of the second valve with an accessory, edited: its row is picked again,
    // the accessory ticked, the titles red and blue.
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
    auto* record = dynamic_cast<CDS_SSelBv*>(ref.MP);
    ASSERT_NE(record, nullptr);
    // The second valve borrows the first one's accessory group, so the accessory stored below is
    // on offer for it as well. The valve belongs to the catalogue and not to this test, so its own
    // group is saved here and put back at the end.
    const QString group = m_Valves[1]->GetAccessGroupID();
    m_Valves[1]->SetAccessGroupID(m_Valves[0]->GetAccessGroupID());
    record->SetProductIDPtr(m_Valves[1]->GetIDPtr());
    // The accessory is remembered rather than its checkbox, because the boxes are fetched again
    // after Suggest has filled the view anew.
    CDB_Accessory* stored = m_pView->GetCheckboxes().back()->GetAccessory();
    record->GetAccessoryList().Add(stored->GetIDPtr(), 0);
    m_pView->Suggest(m_List.get(), record, true, false);
    EXPECT_EQ(m_pView->GetSelectedRow(), Row(1));
    ASSERT_NE(Sheet(2), nullptr);
    EXPECT_TRUE(m_pView->GetCheckboxes().back()->IsChecked());
    Sheet(1)->GetUserVariable(SV_TITLE_BACK_COLOR, &first);
    Sheet(2)->GetUserVariable(SV_TITLE_BACK_COLOR, &second);
    // Read lowest byte first, 0x4141B4 is red 180, green 65, blue 65, and 0x78502D is red 45,
    // green 80, blue 120.
    EXPECT_EQ(quint32(first), 0x4141B4u);
    EXPECT_EQ(quint32(second), 0x78502Du);
    // The view is emptied before the group is put back and the record deleted, so it does not go
    // on showing data that is changing beneath it.
    m_pView->Reset();
    m_Valves[1]->SetAccessGroupID(group);
    m_Project.DeleteObject(ref, true);
}

TEST_F(FrameViewTest, TheContextMenuOffersSelectOnlyOnThePickedRowAndOpensTheDocumentsByID)
{
    // The frame owns the listener as its Qt parent, so nothing here deletes it.
    auto* listener = new DocumentListener(m_Frame.get());
    ShowTwoAndPickTheFirst();
    // Looks the menu up anew at each call, so the same lambda serves after the second right click.
    // It returns null for a command the menu does not offer, as with the tender text.
    auto action = [&](int id) -> QAction* {
        for (QAction* a : m_pView->GetContextMenu()->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    };
    // The right click hits the second valve while the first is the picked one, so Select is shown
    // but disabled. The two document commands follow the valve under the pointer, not the picked
    // one.
    m_pView->OnRightClick(Sheet(1), CRViewSSelBv::ColName, Row(1), 5, 5);
    ASSERT_NE(m_pView->GetContextMenu(), nullptr);
    ASSERT_NE(action(ID_SSEL_SELECT), nullptr);
    EXPECT_EQ(action(ID_SSEL_SELECT)->text(), QStringLiteral("Select"));
    EXPECT_FALSE(action(ID_SSEL_SELECT)->isEnabled());
    EXPECT_EQ(action(ID_SSEL_TENDERTEXT), nullptr);
    EXPECT_EQ(action(ID_SSEL_FULLCAT)->isEnabled(), m_Valves[1]->HasDocumentation());
    EXPECT_EQ(action(ID_SSEL_QUICKREF)->isEnabled(), m_Valves[1]->IsQrsAvailable());
    EXPECT_EQ(action(ID_SSEL_QUICKREF)->text(), QStringLiteral("Quick reference sheet"));

    m_pView->OnRightClick(Sheet(1), CRViewSSelBv::ColName, Row(0), 5, 5);
    EXPECT_TRUE(action(ID_SSEL_SELECT)->isEnabled());
    // The full catalogue sheet: kind 0 in the high word, 1 in the low one, the ID whole.
    m_pView->OnGetFullCatSheet();
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0].first, quintptr(1));
    EXPECT_EQ(listener->received[0].second, m_Valves[0]->GetID());
    // Sent once: the document is forgotten.
    m_pView->OnGetQuickRefSheet();
    EXPECT_EQ(listener->received.size(), 1u);
    // Select runs the dialog's Select.
    m_Recorder.events.clear();
    m_pView->OnSelect();
    EXPECT_EQ(m_Recorder.events.back(), std::make_pair(1, 0));
}

TEST_F(FrameViewTest, TipsNameTheButtonsStateAndTheLimitOfAMarkedValue)
{
    std::unique_ptr<FixtureList> list = NewList();
    const std::vector<CDB_KelProduct*> bv = BalancingValves();
    const double maxDp = list->GetpTechParam()->GetValveMaxDp(bv[0]);
    // Twice the permitted Dp puts the value clearly over the limit, and the eDp flag marks it,
    // which is what the tip has to explain.
    CSelectedValve* high = list->Add(bv[0], CSelectedBase::eBest | CSelectedBase::eDp, maxDp * 2);
    high->SetFlag(CSelectedBase::eDp, true, 1);
    // The two valves of lower priority come after a separator row carrying a button. That row lies
    // directly above the first of them, so the tip is asked for at Row(1) - 1.
    list->Add(bv[1], CSelectedBase::eNotBestPriority);
    list->Add(bv[2], CSelectedBase::eNotBestPriority);
    list->Add(bv[3]);
    Show(list.get());
    // Checks two rules at each call: the return value is true exactly when a text was set, and a
    // width is given exactly when there is a tip.
    auto tip = [&](int col, int row) {
        qint16 mode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        const bool shown = m_pView->OnTextTipFetch(Sheet(1), col, row, &mode, &width, &text, request);
        EXPECT_EQ(shown, !text.isEmpty());
        EXPECT_EQ(width > 0, shown);
        return text;
    };
    EXPECT_EQ(tip(CRViewSSelBv::ColButton, Row(1) - 1), QStringLiteral("Show other available valves"));
    // The wording depends on where the limit comes from: the valve's own maximum if it has one
    // above 0, otherwise the technical parameters. Just the start is compared, since more text may
    // follow.
    EXPECT_TRUE(tip(CRViewSSelBv::ColDp, Row(0)).startsWith(
        bv[0]->GetDpmax() > 0 ? QStringLiteral("Dp is above the maximum value defined for this valve")
                              : QStringLiteral("Dp is above the maximum value defined in technical parameters")));
    EXPECT_EQ(tip(CRViewSSelBv::ColDp, Row(3)), QString());
    Click(0);
    EXPECT_EQ(tip(CRViewSSelBv::ColButton, Row(0)), QStringLiteral("Hide other results"));
    // The same button now gets another tip, as its click has hidden the other results and the next
    // one would bring them back.
    ClickCell(CRViewSSelBv::ColButton, Row(0));
    EXPECT_EQ(tip(CRViewSSelBv::ColButton, Row(0)), QStringLiteral("Show all results"));
}

// A name wider than the widest a column grows is cut; the pointer resting on it brings the whole
// name in the grid's tip, and moving off it takes the tip away. (A catalogue name holds at most
// 31 characters, but one that is a key of the catalogue's text table shows its text, of any
// length.)
TEST_F(FrameViewTest, APointerRestingOnACutValueShowsItWholeInItsTip)
{
    const std::vector<CDB_KelProduct*> bv = BalancingValves();
    ASSERT_GE(bv.size(), 2u);
    const QString name = QStringLiteral("Balancing valve with a name far longer than any column of the view shows, "
                                        "so that only its tip shows it whole");
    QTemporaryDir dir;
    const QString texts = dir.filePath(QStringLiteral("texts.xml"));
    QFile file(texts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Utf16File(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root>\n<string><IDS>"
                                        "IDS_LONG_VALVE_NAME</IDS><en>%1</en></string>\n</root>\n")
                             .arg(name)));
    file.close();
    const QString saved = bv[0]->GetName();
    ASSERT_GT(GetIdsTab().Load(texts, QStringLiteral("en")), 0);
    bv[0]->SetName(QStringLiteral("IDS_LONG_VALVE_NAME"));
    // A shared_ptr made from a null pointer still runs its deleter, so the name and the text table
    // are put back even when an ASSERT leaves the test early. It is declared before the list and
    // therefore runs after the list is gone.
    const std::shared_ptr<void> restore(nullptr, [&](void*) {
        bv[0]->SetName(saved);
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/none.xml"), QStringLiteral("en"));
    });
    std::unique_ptr<FixtureList> list = NewList();
    list->Add(bv[0], CSelectedBase::eBest);
    list->Add(bv[1]);
    Show(list.get());
    m_pView->resize(1100, 500);
    // Lets the resize and the layout take effect before cell texts and rectangles are read.
    QCoreApplication::processEvents();
    CSSheet* grid = Grid();
    ASSERT_NE(grid, nullptr);
    const QString shown = grid->GetCellText(CRViewSSelBv::ColName, Row(0));
    ASSERT_TRUE(shown.contains(name)) << shown.toStdString();
    // A precondition rather than the result: if the name fitted the column, no tip would be due
    // and the wait below would fail for the wrong reason.
    ASSERT_TRUE(grid->IsCellTextCut(CRViewSSelBv::ColName, Row(0))) << "the fixture needs a cut name";
    const auto shownTip = [grid]() -> QLabel* {
        // Qt::ToolTip is made of several bits that other window types share, so the masked flags
        // must equal the whole value; a test for nonzero would also accept other kinds of window.
        for (QLabel* label : grid->findChildren<QLabel*>())
            if (label->isVisible() && (label->windowFlags() & Qt::ToolTip) == Qt::ToolTip)
                return label;
        return nullptr;
    };
    QRect cell, other;
    ASSERT_TRUE(SSGetCellRect(grid, CRViewSSelBv::ColName, Row(0), &cell));
    ASSERT_TRUE(SSGetCellRect(grid, CRViewSSelBv::ColName, Row(1), &other));

    // The move goes to the viewport, since that is the widget that receives the mouse in a scroll
    // area and the cell rectangles are used in its coordinates.
    QTest::mouseMove(grid->viewport(), cell.center());
    // The tip appears after a delay, so the wait keeps the event loop running and ends as soon as
    // the label is there, or fails after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTip() != nullptr; }, 5000)) << "no tip came";
    EXPECT_EQ(shownTip()->text(), shown);
    // A name that fits has no tip: off the cut cell, the tip goes.
    QTest::mouseMove(grid->viewport(), other.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip() == nullptr; }, 5000));
}

TEST_F(FrameViewTest, TheGroupButtonHidesBothRowsOfEveryAccessoryItem)
{
    ShowTwoAndPickTheFirst();
    CCDButtonExpandCollapseGroup* group = m_pView->GetGroupButton();
    ASSERT_NE(group, nullptr);
    CSSheet* accessories = Grid(CRViewSSelBv::kAccessorySheet);
    const int last = SSGetMaxRows(accessories);
    // Row 2 holds the group button. Its click hides everything from row 3 to the last row, while
    // row 2 stays visible so that the same cell can be clicked again to open the group.
    ClickCell(1, 2, CRViewSSelBv::kAccessorySheet);
    for (int r = 3; r <= last; ++r)
        EXPECT_TRUE(SSIsRowHidden(accessories, r)) << r;
    EXPECT_FALSE(SSIsRowHidden(accessories, 2));
    ClickCell(1, 2, CRViewSSelBv::kAccessorySheet);
    for (int r = 3; r <= last; ++r)
        EXPECT_FALSE(SSIsRowHidden(accessories, r)) << r;
}

TEST_F(FrameViewTest, AnAccessoryClickTicksItsBoxAndFillInSelectedWritesValveAccessoryAndPipe)
{
    ShowTwoAndPickTheFirst();
    CCDBCheckboxAccessory* box = m_pView->GetCheckboxes().front();
    ClickCell(box->GetCol(), box->GetRow(), CRViewSSelBv::kAccessorySheet);
    EXPECT_TRUE(box->IsChecked());
    // The cell mirrors the box: a ticked accessory shows as the text 1 in the grid.
    EXPECT_EQ(Grid(CRViewSSelBv::kAccessorySheet)->GetCellText(box->GetCol(), box->GetRow()), QStringLiteral("1"));
    // A disabled box does not change.
    CCDBCheckboxAccessory* other = m_pView->GetCheckboxes().back();
    other->SetEnabled(false);
    ClickCell(other->GetCol(), other->GetRow(), CRViewSSelBv::kAccessorySheet);
    EXPECT_FALSE(other->IsChecked());

    IDPTR ref, dpcRef;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
    ASSERT_TRUE(m_Project.CreateObject(dpcRef, QStringLiteral("CDS_SSelDpC")));
    auto* record = static_cast<CDS_SSelBv*>(ref.MP);
    auto* dpc = dynamic_cast<CDS_SSel*>(dpcRef.MP);
    ASSERT_NE(dpc, nullptr);
    // A record of another product kind is left untouched by the balancing-valve view, so its
    // product reference is still null afterwards.
    m_pView->FillInSelected(dpc);
    EXPECT_EQ(dpc->GetProductIDPtr().MP, nullptr);
    m_pView->FillInSelected(record);
    EXPECT_EQ(record->GetProductIDPtr().MP, m_Valves[0]);
    EXPECT_EQ(record->GetSetting(), 2.5);
    // Just the ticked box is written; the disabled one, whose click had no effect, adds nothing.
    EXPECT_EQ(record->GetAccessoryList().GetCount(), 1);
    EXPECT_EQ(record->GetAccessoryList().GetFirst().IDPtr.MP, static_cast<CData*>(box->GetAccessory()));
    CSelectPipe pipe;
    // The pipe written to the record must be the one the list gives for the size of the picked
    // valve, so both are compared by the object they refer to.
    m_List->GetPipe(m_Valves[0]->GetSizeKey(), pipe);
    EXPECT_EQ(record->GetpSelPipe()->PipeIDPtr.MP, pipe.PipeIDPtr.MP);
    // Without a picked valve only the accessories go.
    Click(0);
    m_pView->FillInSelected(record);
    EXPECT_EQ(record->GetAccessoryList().GetCount(), 0);
    EXPECT_EQ(record->GetProductIDPtr().MP, m_Valves[0]);
    m_Project.DeleteObject(ref, true);
    m_Project.DeleteObject(dpcRef, true);
}

TEST_F(FrameViewTest, WidthsTravelThroughTheParametersAndAnOlderLayoutIsIgnored)
{
    CDS_IndSelParameter* p = Parameters();
    ASSERT_NE(p, nullptr);
    m_pView->LoadColumnWidths(p);
    // A missing sheet or column would read as 0 here, which the check below rules out before the
    // width is used as the reference.
    const int defaultWidth = m_pView->GetColumnWidthTable().value(1).value(CRViewSSelBv::ColName);
    ASSERT_GT(defaultWidth, 0);
    m_pView->SaveColumnWidths(p);
    CDS_SelParameterBase::CCWSheet* stored = p->GetCWWindow(1, false)->GetCWSheet(1, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetLayoutVersion(), 2);
    EXPECT_EQ(stored->GetWidths().at(CRViewSSelBv::ColName), defaultWidth);

    // Changes the stored width in place, so the next load has to bring the default plus 33, first
    // into the table and then into the grid once a list is shown.
    stored->GetWidths()[CRViewSSelBv::ColName] = defaultWidth + 33;
    m_pView->LoadColumnWidths(p);
    EXPECT_EQ(m_pView->GetColumnWidthTable().value(1).value(CRViewSSelBv::ColName), defaultWidth + 33);
    std::unique_ptr<FixtureList> list = NewList();
    list->Add(BalancingValves()[0]);
    Show(list.get());
    EXPECT_EQ(Grid()->GetColWidthInPixels(CRViewSSelBv::ColName), defaultWidth + 33);

    // The stored width still holds the extra 33 pixels. Lowering the version from 2 to 1 alone
    // makes the load pass over it and return to the default.
    stored->SetLayoutVersion(1);
    m_pView->LoadColumnWidths(p);
    EXPECT_EQ(m_pView->GetColumnWidthTable().value(1).value(CRViewSSelBv::ColName), defaultWidth);
}

TEST_F(FrameViewTest, TenSuggestionsWithTheAccessorySheetRenderTheTitleAndSelectionColours)
{
    m_Valves = BalancingValves();
    ASSERT_GE(m_Valves.size(), 5u);
    m_List = NewList();
    // The index wraps around, so with five valves the sixth suggestion is the first valve again;
    // the view has to accept the same product in several rows.
    for (size_t i = 0; i < 10; ++i)
        m_List->Add(m_Valves[i % m_Valves.size()], i == 0 ? quint32(CSelectedBase::eBest) : 0u);
    Show(m_List.get());
    Click(0);
    ASSERT_NE(Sheet(CRViewSSelBv::kAccessorySheet), nullptr);
    m_pView->resize(1100, 700);
    m_pView->show();
    // Gives the newly shown and resized view the chance to lay itself out before it is grabbed.
    QCoreApplication::processEvents();
    const QImage image = m_pView->grab().toImage();
    if (qEnvironmentVariableIsSet("TARVELLO_SAVE_IMAGES"))
        image.save(QStringLiteral("/tmp/rviewsselbv.png"));
    bool title = false, selected = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // One exact match anywhere in the image is enough. qRgb sets full opacity, so the
            // compared pixel has to be opaque as well.
            title = title || c == qRgb(220, 115, 0);
            selected = selected || c == qRgb(249, 203, 153);
        }
    EXPECT_TRUE(title);
    EXPECT_TRUE(selected);
}

TEST_F(FrameViewTest, AStoredValveBelowTheSeparatorOpensTheLowerPrioritiesAndShowingTheViewReturnsTheFocus)
{
    const std::vector<CDB_KelProduct*> bv = BalancingValves();
    std::unique_ptr<FixtureList> list = NewList();
    list->Add(bv[0], CSelectedBase::eBest);
    list->Add(bv[1], CSelectedBase::eNotBestPriority);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
    auto* record = static_cast<CDS_SSelBv*>(ref.MP);
    // The stored valve is the one of lower priority, whose row would otherwise be hidden. Suggest
    // must pick it and open the lower priorities, or the selection would be out of sight.
    record->SetProductIDPtr(bv[1]->GetIDPtr());
    m_pView->Suggest(list.get(), record, true, false);
    EXPECT_EQ(m_pView->GetSelectedRow(), Row(1));
    EXPECT_FALSE(Hidden(Row(1)));
    EXPECT_TRUE(m_pView->IsShowAllPriorities());
    m_pView->Reset();
    m_Project.DeleteObject(ref, true);

    m_pView->hide();
    // Cleared between hiding and showing, so the single {3, 0} expected below comes from the show
    // alone and no key event goes with it.
    m_Recorder.events.clear();
    m_pView->show();
    EXPECT_EQ(m_Recorder.events, (std::vector<std::pair<int, int>>{{3, false}}));
}
