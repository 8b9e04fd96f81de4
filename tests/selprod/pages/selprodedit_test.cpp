/*
 * Checks what a user can do with the entries of the selected-products pages: context menu, edit,
 * delete, cut, copy, paste, tender text and documentation sheets. The pane under test replaces
 * each point where it would wait for a user, so menus and questions are answered from fields set
 * beforehand and recorded for the checks. A test stores records in the project's tables, refreshes
 * the pane, selects by object and then calls a handler, sends a right click or presses a key.
 * Results are read from the tables, or from a widget that logs messages. Objects to be listed by
 * the fixture page have to be set before the refresh.
 */
#include "selprodpages_support.h"

#include "app/selectiontab.h"
#include "catalogue/dpcontroller.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "project/dsactuator.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselradset.h"
#include "selprod/gaeb_support.h"
#include "selprod/pane/selprodedit.h"
#include "selprod/tender/tender.h"

#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <deque>

using namespace selprod_test;

namespace {

// The pane with the real pages, or the fixture page as page 2 when it lists objects; its menus,
// questions and tender dialog are answered here and recorded.
class CEditPane : public CFixturePane {
public:
    struct SItem {
        QString text;
        bool enabled;
        bool operator==(const SItem&) const = default;
    };
    bool shown = false;
    std::vector<SItem> items;
    // The command ID that the next menus are answered with. It stays in force until it is changed;
    // 0 chooses nothing as long as each item carries an ID of its own.
    int choose = 0;
    // Answers are used up from the front, one for each question. Once they run out every question
    // is answered with Yes, so a test only queues the answers up to its last No.
    std::deque<int> answers;
    std::vector<std::pair<int, QString>> asked;
    bool kindInUse = true;
    // The product shown in an object's row, which tender text and documentation sheets are looked
    // up by.
    std::map<CData*, CData*> rowData;
    // Not owned. Null means that there are no tender texts, and the menu then has no item for
    // them.
    CTender* tender = nullptr;
    // Article number, name and text of each tender dialog shown.
    std::vector<QStringList> tenderDialogs;

protected:
    // Skips the fixture pane when no objects are listed, which gives the real page 2 filled from
    // the project's tables. Otherwise the fixture page is given its settings as it is made, so a
    // later change of kindInUse or rowData waits for the next refresh.
    CSelProdPageBase* MakePage(int pageNumber) override
    {
        if (modules.empty())
            return CSelProdDockPane::MakePage(pageNumber);
        CSelProdPageBase* page = CFixturePane::MakePage(pageNumber);
        if (auto* fixture = dynamic_cast<CFixturePage*>(page)) {
            fixture->kindInUse = kindInUse;
            fixture->rowData = rowData;
        }
        return page;
    }
    CTender* Tender() const override { return tender; }
    void ShowTenderDialog(const QString& articleNumber, const QString& name, const QString& text) override
    {
        tenderDialogs.push_back({articleNumber, name, text});
    }
    // Opens no popup. It notes the items of this menu alone and returns the action whose ID is in
    // choose, or null, which stands for a menu closed without a choice.
    QAction* ExecContextMenu(QMenu& menu, const QPoint&) override
    {
        shown = true;
        items.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            items.push_back({action->text(), action->isEnabled()});
            if (action->data().toInt() == choose)
                chosen = action;
        }
        return chosen;
    }
    // The question is recorded before it is answered, so the refused ones are in the list too.
    int Ask(int textId, const QString& arg) override
    {
        asked.emplace_back(textId, arg);
        if (answers.empty())
            return IDYES;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records the window messages it is sent or posted, with the ID they carry.
class CMessageLog : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<std::pair<quint32, QString>> messages;
    // Runs parallel to messages: entry i belongs to message i.
    std::vector<quintptr> wParams;

protected:
    bool event(QEvent* e) override
    {
        // The payload comes as an untyped pointer and is read as a string, so this log is only fit
        // for messages that carry an ID or nothing. A missing payload is logged as an empty ID.
        if (CWindowMessage* m = AsWindowMessage(e)) {
            const auto* ID = static_cast<const QString*>(m->Payload().get());
            messages.emplace_back(m->Message(), ID ? *ID : QString());
            wParams.push_back(m->WParam());
            return true;
        }
        return QWidget::event(e);
    }
};

class EditTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        // These texts have two parts separated by a line break: a description and a short name.
        // The menu shows the part after the break, so 9785 appears as "Cut".
        for (auto [id, text] :
             {std::pair{9785, "Cut the selection and move it to the Clipboard\nCut"},
              std::pair{9786, "Copy the selection to the Clipboard\nCopy"}, std::pair{9787, "Insert the Clipboard content\nPaste"},
              std::pair{9788, "Jump to the quick reference sheet of the product\nQuick reference sheet"},
              std::pair{9789, "Edit references, quantity, remark, ...\nEdit"}, std::pair{9790, "Delete the selection\nDelete"},
              std::pair{9791, "Jump to the full catalogue sheet of the product\nFull catalogue sheet"},
              std::pair{9800, "Quick edit selection\nQuick edit"}, std::pair{23444, "Other insert"},
              std::pair{24498, "Show tender text\nShow tender text"},
              std::pair{21628, "Selected balancing valves"},
              std::pair{22852, "Balancing valves (from individual selection)"}})
            m_Services.SetLocalizedString(id, QString::fromUtf8(text));
        m_Valve = Valve("STAD_15", "52 851-015");
        m_Pane.resize(1000, 600);
        m_Pane.show();
    }
    // Stored valves with the row indices 1..n.
    std::vector<CDS_SSelBv*> StoredRows(int n)
    {
        // Quantity and row index both start out as i. The quantity does not change when rows move,
        // so it tells later which record is which.
        std::vector<CDS_SSelBv*> out;
        for (int i = 1; i <= n; ++i) {
            out.push_back(StoredBv(m_Valve, i));
            out.back()->GetpSelInfos()->SetRowIndex(i);
        }
        return out;
    }
    // A record of the class in the table with the ID (explicit IDs fix the table's order).
    template <class T>
    T* Record(const char* cls, const char* table, const char* ID = nullptr)
    {
        // The creation is checked with EXPECT, since a fatal assertion cannot be used in a
        // function that returns a value. If class name and T do not match, the cast returns null.
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QLatin1String(cls), ID ? QLatin1String(ID) : QString()));
        m_Project.GetTable(QLatin1String(table))->Insert(ref, true);
        return dynamic_cast<T*>(ref.MP);
    }
    // A refresh with the balancing-valve page active (the article list comes first otherwise).
    void Show()
    {
        m_Pane.Refresh(false, false, false, false);
        m_Pane.ActivatePage(2);
    }
    CSelProdPageBase* Page() { return m_Pane.GetPage(m_Pane.GetCurrentPage()); }
    // The screen point of the object's first row on the current page.
    QPoint PointOf(const CData* object)
    {
        CSelProdPageBase::CRowBlock block;
        EXPECT_TRUE(Page()->FindBlockOfObject(object, block));
        // An object that is not listed has already failed the check above; the empty point only
        // avoids reading a null sheet.
        if (!block.m_pSheet)
            return {};
        CSSheet* grid = block.m_pSheet->GetSSheetPointer();
        QRect cell;
        SSGetCellRect(grid, 2, block.m_iFirstRow, &cell);
        return grid->viewport()->mapToGlobal(cell.center());
    }
    // A right click on the object's first row, delivered to the grid as the window system does.
    void RightClick(const CData* object)
    {
        const QPoint global = PointOf(object);
        CSelProdPageBase::CRowBlock block;
        ASSERT_TRUE(Page()->FindBlockOfObject(object, block));
        QWidget* viewport = block.m_pSheet->GetSSheetPointer()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, viewport->mapFromGlobal(global), global);
        // Sent, not posted: when this returns, the menu has been shown and its choice handled, so
        // a test can look at the results at once. What a command posts in turn still needs the
        // event loop.
        QApplication::sendEvent(viewport, &event);
    }
    // Only the object selected, as a plain click does.
    void SelectOnly(const CData* object) { Page()->SelectObject(object); }
    void CtrlSelect(const CData* object)
    {
        CSelProdPageBase::CRowBlock block;
        ASSERT_TRUE(Page()->FindBlockOfObject(object, block));
        // Adds the block to the present selection, unlike SelectOnly, which replaces it.
        Page()->SelectBlock(block, 0);
    }
    CTable* Table(const char* ID) { return m_Project.GetTable(QLatin1String(ID)); }
    int Count(const char* table) { return Table(table)->GetChildren().GetCount(); }
    // The row index of every stored valve, by its quantity (each test's valves have distinct ones).
    std::map<int, int> RowsByQuantity()
    {
        // Keyed by quantity, so two records with the same quantity would hide one another. After a
        // paste of copies beside their originals another way of counting is needed.
        std::map<int, int> out;
        CTable* table = Table("REGVALV_TAB");
        for (int i = 0; i < table->GetChildren().GetCount(); ++i)
            if (auto* bv = dynamic_cast<CDS_SSelBv*>(table->GetChildren().At(i)))
                out[bv->GetpSelInfos()->GetQuantity()] = bv->GetpSelInfos()->GetRowIndex();
        return out;
    }

    CDB_KelProduct* m_Valve = nullptr;
    CEditPane m_Pane;
};

} // namespace

TEST_F(EditTest, RightClickWithNothingSelectedSelectsTheRowAndShowsTheMenuOnlyForPaste)
{
    auto rows = StoredRows(2);
    Show();
    ASSERT_EQ(m_Pane.GetCurrentPage(), 2);
    // Needed because a refresh selects the first block by itself.
    Page()->ClearSelection();
    RightClick(rows[1]);
    EXPECT_FALSE(m_Pane.shown) << "nothing to paste";
    EXPECT_EQ(Page()->GetSelection().size(), 1u);
    EXPECT_EQ(Page()->GetSelection()[0].m_pObject, rows[1]);

    // Copies the row that the first right click has just selected, which gives the second menu
    // something to paste.
    m_Pane.OnCopy();
    Page()->ClearSelection();
    RightClick(rows[0]);
    ASSERT_TRUE(m_Pane.shown);
    // The click has selected a row by the time the menu opens, and still only Paste is enabled: a
    // click without a previous selection offers no command on the row it lands on.
    const std::vector<CEditPane::SItem> expected = {
        {"Edit", false},  {"Quick edit", false}, {"Delete", false},
        {"Cut", false},   {"Copy", false},       {"Paste", true},
        {"Quick reference sheet", false},         {"Full catalogue sheet", false}};
    EXPECT_EQ(m_Pane.items, expected) << "no tender-text item without tender texts";
    EXPECT_EQ(Page()->GetSelection()[0].m_pObject, rows[0]);
}

TEST_F(EditTest, ContextMenuOffersNoCopyOrCutForAHub)
{
    CDS_HydroMod* hub = Add(nullptr, 1, "CDS_HmHub");
    ASSERT_TRUE(dynamic_cast<CDS_HmHub*>(hub));
    hub->SetHMName(QStringLiteral("Hub"));
    CDS_HydroMod* circuit = Add(nullptr, 2);
    m_Pane.modules = {hub, circuit};
    Show();
    std::map<QString, bool> states;
    // The hub comes first and the circuit last, so the context checked after the loop is that of
    // the circuit.
    for (CData* object : std::initializer_list<CData*>{hub, circuit}) {
        SelectOnly(object);
        RightClick(object);
        ASSERT_TRUE(m_Pane.shown);
        states.clear();
        for (const auto& item : m_Pane.items)
            states[item.text] = item.enabled;
        EXPECT_EQ(states["Copy"], object != hub);
        EXPECT_EQ(states["Cut"], object != hub);
        EXPECT_TRUE(states["Delete"]);
    }
    EXPECT_EQ(m_Pane.GetContext().GetKind(), CSelProdContext::kNone) << "a plain module is no record";
}

TEST_F(EditTest, EditIsDisabledForDirectSelectionsActuatorsAndAccessories)
{
    auto* direct = StoredBv(m_Valve, 1);
    direct->SetDirectSelection(true);
    // Actuator, accessory and control valve are stored in the same table, so the menu cannot tell
    // them apart by table and has to go by the record's class.
    auto* actuator = Record<CDS_Actuator>("CDS_Actuator", "CTRLVALVE_TAB");
    auto* accessory = Record<CDS_Accessory>("CDS_Accessory", "CTRLVALVE_TAB");
    auto* cv = Record<CDS_SSelCv>("CDS_SSelCv", "CTRLVALVE_TAB");
    m_Pane.modules = {direct, actuator, accessory, cv};
    Show();
    for (CData* object : m_Pane.modules) {
        SelectOnly(object);
        RightClick(object);
        ASSERT_TRUE(m_Pane.shown);
        // Only the control valve can be edited here. The first two menu entries are Edit and Quick
        // edit, and the second stays enabled for all four objects.
        EXPECT_EQ(m_Pane.items[0], (CEditPane::SItem{"Edit", object == cv})) << object->GetClassName().toStdString();
        EXPECT_EQ(m_Pane.items[1], (CEditPane::SItem{"Quick edit", true})) << object->GetClassName().toStdString();
    }
}

TEST_F(EditTest, EditOpensTheConfirmationForRecordsWithoutDialogAndPostsTheIDOtherwise)
{
    auto* actuator = Record<CDS_Actuator>("CDS_Actuator", "CTRLVALVE_TAB");
    auto* cv = Record<CDS_SSelCv>("CDS_SSelCv", "CTRLVALVE_TAB");
    m_Pane.modules = {actuator, cv};
    Show();
    // A child of the pane, which therefore deletes it.
    auto* log = new CMessageLog(&m_Pane);
    int shownKind = -1;
    // Runs when the confirmation is shown and cancels it there, as nobody is present to close it.
    CScopedConfSelShown hook([&](CDlgConfSel& dialog) {
        shownKind = dialog.GetKind();
        dialog.GetpButtonCancel()->click();
    });
    const auto edit = [&](const QString& ID) {
        // The message carries the ID as shared text, not a pointer to the record, which is why a
        // record deleted in the meantime does no harm.
        SendWindowMessage(&m_Pane, WM_USER_SELPRODEDIT, 0, 0, std::make_shared<QString>(ID));
        QCoreApplication::processEvents();
    };
    edit(actuator->GetID());
    EXPECT_EQ(shownKind, CDlgConfSel::kActuator);
    EXPECT_TRUE(log->messages.empty());

    shownKind = -1;
    // Copied now, because the ID is sent once more after the record has been deleted.
    const QString ID = cv->GetID();
    edit(ID);
    EXPECT_EQ(shownKind, -1);
    ASSERT_EQ(log->messages.size(), 1u);
    EXPECT_EQ(log->messages[0], (std::pair<quint32, QString>{WM_USER_EDITSSELCV, ID})) << "the ID, never an address";

    // A record deleted since the message was posted is ignored.
    log->messages.clear();
    m_Project.DeleteSelection(cv);
    edit(ID);
    EXPECT_TRUE(log->messages.empty());
    EXPECT_EQ(shownKind, -1);
}

TEST_F(EditTest, DeleteQuestionsNameTheProductsOfTheRecord)
{
    IDPTR ref;
    ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_DpController"), QStringLiteral("DPC_1")));
    auto* controller = static_cast<CDB_DpController*>(ref.MP);
    controller->SetName(QStringLiteral("controller"));
    m_Valve->SetName(QStringLiteral("valve"));
    CDB_KelProduct* returnValve = Valve("RV_1", "52 000-001");
    returnValve->SetName(QStringLiteral("return"));

    // One record for each shape of name: controller with valve, controller alone, a single valve,
    // a set of two valves, and an insert without a product, which takes its name from a text.
    auto* pair = Record<CDS_SSelDpC>("CDS_SSelDpC", "DPCONTR_TAB");
    pair->SetDpCIDPtr(controller->GetIDPtr());
    pair->SetProductIDPtr(m_Valve->GetIDPtr());
    auto* alone = Record<CDS_SSelDpC>("CDS_SSelDpC", "DPCONTR_TAB");
    alone->SetDpCIDPtr(controller->GetIDPtr());
    auto* bv = StoredBv(m_Valve, 1);
    auto* set = Record<CDS_SSelRadSet>("CDS_SSelRadSet", "RADSET_TAB");
    set->SetProductIDPtr(m_Valve->GetIDPtr());
    set->SetReturnValveIDPtr(returnValve->GetIDPtr());
    auto* insert = Record<CDS_SSelRadSet>("CDS_SSelRadSet", "RADSET_TAB");
    insert->SetRadValveType(CDS_SSelRadSet::kRadValveTypeInsert);
    insert->SetInsertInKv(true);
    const std::pair<CData*, const char*> cases[] = {{pair, "controller / valve"}, {alone, "controller"},
                                                    {bv, "valve"},                {set, "valve / return"},
                                                    {insert, "Other insert"}};
    for (auto [record, name] : cases)
        EXPECT_EQ(DeleteQuestionName(record), QLatin1String(name)) << record->GetClassName().toStdString();

    // Through the pane: No keeps the record, Yes deletes it.
    m_Pane.Refresh(false, false, false, false);
    m_Pane.ActivatePage(3);
    ASSERT_EQ(m_Pane.GetCurrentPage(), 3);
    SelectOnly(pair);
    // Taken before the deletion, after which the record can no longer be asked.
    const QString ID = pair->GetID();
    // One No is queued. The second OnDelete finds no answer left and gets Yes.
    m_Pane.answers = {IDNO};
    m_Pane.OnDelete();
    // For a single entry the question 21588 contains the product names; for several entries the
    // question is 24163, without a name.
    EXPECT_EQ(m_Pane.asked, (std::vector<std::pair<int, QString>>{{21588, "controller / valve"}}));
    EXPECT_EQ(Count("DPCONTR_TAB"), 2);
    m_Pane.OnDelete();
    EXPECT_EQ(Count("DPCONTR_TAB"), 1);
    EXPECT_FALSE(Table("DPCONTR_TAB")->Get(ID));
}

TEST_F(EditTest, DeletingSeveralEntriesAsksOnceAndClosesTheRowGap)
{
    auto rows = StoredRows(4);
    Show();
    SelectOnly(rows[0]);
    CtrlSelect(rows[2]);
    m_Pane.answers = {IDNO};
    m_Pane.OnDelete();
    EXPECT_EQ(Count("REGVALV_TAB"), 4) << "No keeps them all";
    // Selected once more, so that the second attempt does not depend on what the refused one left
    // selected.
    SelectOnly(rows[0]);
    CtrlSelect(rows[2]);
    m_Pane.OnDelete();
    EXPECT_EQ(m_Pane.asked, (std::vector<std::pair<int, QString>>{{24163, ""}, {24163, ""}}));
    // Quantities 1 and 3 are gone. The valve from row 2 moves up to row 1 and the one from row 4
    // to row 2, so the indices again run without a gap.
    EXPECT_EQ(RowsByQuantity(), (std::map<int, int>{{2, 1}, {4, 2}}));
    EXPECT_TRUE(m_Project.IsUnsaved());
}

TEST_F(EditTest, CutOfAMixedSelectionOfTheControlTableTakesEveryRecord)
{
    auto* cv = Record<CDS_SSelCv>("CDS_SSelCv", "CTRLVALVE_TAB");
    auto* actuator = Record<CDS_Actuator>("CDS_Actuator", "CTRLVALVE_TAB");
    auto* accessory = Record<CDS_Accessory>("CDS_Accessory", "CTRLVALVE_TAB");
    m_Pane.modules = {cv, actuator, accessory};
    Show();
    SelectOnly(cv);
    CtrlSelect(actuator);
    CtrlSelect(accessory);
    m_Pane.OnCopy();
    // Without the refresh of a cut: the fixture page would list the deleted records again.
    m_Pane.DeleteSelected(false);
    // The list still points to the deleted records, so it is emptied before any later refresh
    // could use it.
    m_Pane.modules.clear();
    EXPECT_EQ(Count("CTRLVALVE_TAB"), 0) << "each record by its own class, not the first one's";
    CTable* clipboard = Table("CLIPBOARD_TABLE");
    QStringList classes;
    for (int i = 0; i < clipboard->GetChildren().GetCount(); ++i)
        classes << clipboard->GetChildren().At(i)->GetClassName();
    // Sorted, because only the classes matter here, not the order the clipboard table keeps.
    classes.sort();
    EXPECT_EQ(classes, (QStringList{"CDS_Accessory", "CDS_Actuator", "CDS_SSelCv"}));
}

TEST_F(EditTest, CopyWithNothingSelectedEmptiesTheClipboardAndCopyLeavesTheProjectUnmodified)
{
    auto rows = StoredRows(2);
    Show();
    // Creating the records has marked the project as unsaved; without clearing that, the checks
    // below could not show that copying leaves it alone.
    m_Project.ClearUnsaved();
    SelectOnly(rows[0]);
    CtrlSelect(rows[1]);
    m_Pane.OnCopy();
    CTable* clipboard = Table("CLIPBOARD_TABLE");
    ASSERT_EQ(clipboard->GetChildren().GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* copy = dynamic_cast<CDS_SSelBv*>(clipboard->GetChildren().At(i));
        ASSERT_TRUE(copy);
        // A copy is a record of its own with a new ID, but it refers to the same catalogue
        // product.
        EXPECT_NE(copy->GetID(), rows[0]->GetID());
        EXPECT_NE(copy->GetID(), rows[1]->GetID());
        EXPECT_EQ(copy->GetProductIDPtr().MP, m_Valve);
    }
    EXPECT_FALSE(m_Project.IsUnsaved());

    Page()->ClearSelection();
    // Copying an empty selection does not leave the previous contents in place: the clipboard ends
    // up empty and Paste is disabled again.
    m_Pane.OnCopy();
    EXPECT_EQ(clipboard->GetChildren().GetCount(), 0);
    EXPECT_FALSE(m_Project.IsUnsaved());
    EXPECT_FALSE(m_Pane.OnUpdatePaste().enabled);
}

TEST_F(EditTest, PasteInsertsTheCopiesAtTheAnchorsRowAndMovesTheOthersDown)
{
    auto rows = StoredRows(6);
    Show();
    SelectOnly(rows[1]);
    CtrlSelect(rows[4]);
    m_Pane.OnCopy();
    // Cleared after the copy, so that the unsaved mark checked at the end can only come from the
    // paste.
    m_Project.ClearUnsaved();
    // The anchor: its row 4 is where the first copy goes.
    SelectOnly(rows[3]);
    ASSERT_TRUE(m_Pane.OnUpdatePaste().enabled);
    m_Pane.OnPaste();
    // The copies keep the quantities 2 and 5 of their originals; map quantity -> rows.
    std::map<int, std::vector<int>> byQuantity;
    CTable* table = Table("REGVALV_TAB");
    for (int i = 0; i < table->GetChildren().GetCount(); ++i) {
        auto* bv = static_cast<CDS_SSelBv*>(table->GetChildren().At(i));
        byQuantity[bv->GetpSelInfos()->GetQuantity()].push_back(bv->GetpSelInfos()->GetRowIndex());
    }
    for (auto& [quantity, indices] : byQuantity)
        std::sort(indices.begin(), indices.end());
    // The copies of quantities 2 and 5 take rows 4 and 5. The old rows 4, 5 and 6 move by two to
    // 6, 7 and 8, while rows 1 to 3 stay. That gives quantity 2 the rows 2 and 4, and quantity 5
    // the rows 5 and 7.
    const std::map<int, std::vector<int>> expected = {{1, {1}}, {2, {2, 4}}, {3, {3}}, {4, {6}}, {5, {5, 7}}, {6, {8}}};
    EXPECT_EQ(byQuantity, expected) << "the copies take 4 and 5 in their order, the rows from 4 on move down";
    EXPECT_TRUE(m_Project.IsUnsaved());
    EXPECT_EQ(Count("CLIPBOARD_TABLE"), 2) << "the clipboard keeps its records";
}

TEST_F(EditTest, PasteStaysDisabledOnAnotherPagesTableAndTakesOnlyRecordsOfThePagesTable)
{
    auto rows = StoredRows(1);
    Show();
    SelectOnly(rows[0]);
    m_Pane.OnCopy();
    // Gives the pipe list something to show; without content it would have no tab to activate.
    PipedCircuit(nullptr, 1, "STEEL_GEN_20", 4, "A");
    Show();
    m_Pane.ActivatePage(10);
    ASSERT_EQ(m_Pane.GetCurrentPage(), 10);
    EXPECT_FALSE(m_Pane.OnUpdatePaste().enabled) << "the pipe list's table holds no valve";
    const int modules = Count("PIPING_TAB");
    // Called although its update handler says disabled: the handler has to refuse by itself and
    // leave the table as it is.
    m_Pane.OnPaste();
    EXPECT_EQ(Count("PIPING_TAB"), modules);

    // A clipboard whose first record belongs to the page: only such records are pasted.
    m_Pane.ActivatePage(2);
    CTable* clipboard = Table("CLIPBOARD_TABLE");
    Record<CDS_SSelCv>("CDS_SSelCv", "CLIPBOARD_TABLE"); // a later generated ID: after the valve
    ASSERT_TRUE(dynamic_cast<CDS_SSelBv*>(clipboard->GetChildren().At(0)));
    // Whether Paste is enabled is seen from the first record, while the paste itself looks at each
    // one. The control valve is therefore left out and does not go to its own table either.
    ASSERT_TRUE(m_Pane.OnUpdatePaste().enabled);
    m_Pane.OnPaste();
    EXPECT_EQ(Count("REGVALV_TAB"), 2);
    EXPECT_EQ(Count("CTRLVALVE_TAB"), 0);
}

TEST_F(EditTest, CutThenPasteRestoresTheRecordWithANewID)
{
    auto rows = StoredRows(2);
    // Set before the cut, to show that entered data makes the whole way through the clipboard and
    // back.
    rows[1]->GetpSelInfos()->SetReference(0, QStringLiteral("Room 12"));
    Show();
    SelectOnly(rows[1]);
    m_Pane.OnCut();
    EXPECT_TRUE(m_Pane.asked.empty()) << "cut asks nothing";
    ASSERT_EQ(Count("REGVALV_TAB"), 1);
    ASSERT_EQ(Count("CLIPBOARD_TABLE"), 1);
    const QString clipboardID = Table("CLIPBOARD_TABLE")->GetChildren().At(0)->GetID();
    m_Pane.OnPaste();
    ASSERT_EQ(Count("REGVALV_TAB"), 2);
    CDS_SSelBv* restored = nullptr;
    CTable* table = Table("REGVALV_TAB");
    // The record that was not cut is known by its address, so the other one has to be the pasted
    // one.
    for (int i = 0; i < 2; ++i)
        if (table->GetChildren().At(i) != rows[0])
            restored = dynamic_cast<CDS_SSelBv*>(table->GetChildren().At(i));
    ASSERT_TRUE(restored);
    EXPECT_NE(restored->GetID(), clipboardID) << "a record of its own, generated anew";
    EXPECT_EQ(Count("CLIPBOARD_TABLE"), 1);
    EXPECT_EQ(restored->GetpSelInfos()->GetReference(0), QStringLiteral("Room 12"));
    EXPECT_EQ(restored->GetProductIDPtr().MP, m_Valve);
}

TEST_F(EditTest, MainWindowCopyCutAndPasteKeysFollowTheUpdateHandlers)
{
    auto rows = StoredRows(3);
    Show();
    m_Pane.activateWindow();
    // Key presses reach the grid as a user's would only when the window is active, so the test
    // cannot go on without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_Pane));
    CSSheet* grid = Page()->GetFirstSSheet();
    grid->setFocus();
    Page()->ClearSelection();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Count("CLIPBOARD_TABLE"), 0);
    EXPECT_FALSE(m_Pane.OnUpdateCopy().enabled);

    SelectOnly(rows[2]);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Count("REGVALV_TAB"), 2);
    EXPECT_EQ(Count("CLIPBOARD_TABLE"), 1);
    SelectOnly(rows[0]);
    // The grid is fetched again because the cut refreshed the pane, and the earlier pointer may
    // belong to a page that no longer exists.
    QTest::keyClick(Page()->GetFirstSSheet(), Qt::Key_V, Qt::ControlModifier);
    // The cut valve of quantity 3 comes back at row 1, the row of the selected anchor, and pushes
    // quantities 1 and 2 down to rows 2 and 3.
    EXPECT_EQ(RowsByQuantity(), (std::map<int, int>{{1, 2}, {2, 3}, {3, 1}}));
}

TEST_F(EditTest, TheClipboardIsSavedAndReadBackWithTheProject)
{
    auto rows = StoredRows(1);
    Show();
    SelectOnly(rows[0]);
    m_Pane.OnCopy();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.wbl"));
    ASSERT_TRUE(m_Project.SaveFile(path));
    // Read into a second project, so that the clipboard found there can only come from the file.
    CKelDatastruct loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    CTable* clipboard = loaded.GetTable(QStringLiteral("CLIPBOARD_TABLE"));
    ASSERT_TRUE(clipboard);
    ASSERT_EQ(clipboard->GetChildren().GetCount(), 1);
    auto* copy = dynamic_cast<CDS_SSelBv*>(clipboard->GetChildren().At(0));
    ASSERT_TRUE(copy);
    // The reference in the file leads back to the very product in the catalogue, not to a copy of
    // it.
    EXPECT_EQ(copy->GetProductIDPtr().MP, m_Valve);
}

TEST_F(EditTest, TenderTextOfTheClickedProductIsOfferedWhenTheArchiveKnowsIt)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("tender.zip"));
    // The entry is named by the digits of the article number: 52 851-015 is looked for as
    // 52851015.rtf.
    ASSERT_TRUE(WriteTenderZip(zip, {{QStringLiteral("52851015.rtf"), QByteArray("\\pard Valve text.")}}));
    CTender tender;
    tender.SetPath(zip);
    m_Pane.tender = &tender;
    CDB_KelProduct* unknown = Valve("STAD_20", "52 851-020");
    auto* known = StoredBv(m_Valve, 1);
    auto* other = StoredBv(unknown, 2);
    m_Pane.modules = {known, other};
    m_Pane.rowData = {{known, m_Valve}, {other, unknown}};
    Show();
    // A missing item is reported as a failure of its own, so that it is not mistaken for a
    // disabled one.
    const auto tenderItem = [&] {
        for (const auto& item : m_Pane.items)
            if (item.text == QStringLiteral("Show tender text"))
                return item.enabled;
        ADD_FAILURE() << "no tender-text item";
        return false;
    };
    SelectOnly(other);
    RightClick(other);
    EXPECT_FALSE(tenderItem()) << "the archive has no text for it";
    SelectOnly(known);
    // Set only after the first menu, which therefore just shows its items. The next right click
    // runs the command and fills tenderDialogs.
    m_Pane.choose = ID_SSELP_TENDERTEXT;
    RightClick(known);
    EXPECT_TRUE(tenderItem());
    ASSERT_EQ(m_Pane.tenderDialogs.size(), 1u);
    EXPECT_EQ(m_Pane.tenderDialogs[0], (QStringList{"52 851-015", "STAD_15", "Valve text."}));
}

TEST_F(EditTest, DocumentationSheetsAskForTheClickedProductByID)
{
    IDPTR ref;
    ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_Actuator"), QStringLiteral("ACT_1")));
    auto* bv = StoredBv(m_Valve, 1);
    auto* actuator = Record<CDS_Actuator>("CDS_Actuator", "CTRLVALVE_TAB");
    m_Pane.modules = {bv, actuator};
    m_Pane.rowData = {{bv, m_Valve}, {actuator, ref.MP}};
    Show();
    auto* log = new CMessageLog(&m_Pane);
    for (CData* object : m_Pane.modules) {
        SelectOnly(object);
        RightClick(object);
        m_Pane.OnQuickReferenceSheet();
        m_Pane.OnFullCatalogueSheet();
    }
    // The documentation messages are posted, so they reach the log only now, in the order of the
    // calls.
    QCoreApplication::processEvents();
    const std::vector<std::pair<quint32, QString>> messages = {
        {WM_USER_DISPLAYDOCUMENTATION, "STAD_15"}, {WM_USER_DISPLAYDOCUMENTATION, "STAD_15"},
        {WM_USER_DISPLAYDOCUMENTATION, "ACT_1"},   {WM_USER_DISPLAYDOCUMENTATION, "ACT_1"}};
    EXPECT_EQ(log->messages, messages);
    // The low bit is 0 for the quick reference sheet and 1 for the full catalogue sheet, and
    // 0x10000 is added for an actuator. The valve gives 0 and 1, the actuator 0x10000 and 0x10001.
    EXPECT_EQ(log->wParams, (std::vector<quintptr>{0, 1, 0x10000, 0x10001})) << "sheet kind, actuator bit";
}

// A hub stored by the hub selection is edited from its page as every other selection: Edit hands
// it back to the hub selection, where "Apply modifications" stores it again; Quick edit opens its
// confirmation. While the installation offers no hubs both stay greyed.
TEST_F(EditTest, AStoredHubIsEditedAndQuickEditedFromItsPage)
{
    // Stored as the hub selection stores it, then the project saved.
    auto* hub = dynamic_cast<CDS_HmHub*>(Add(Table("TMPHUB_TAB"), 1, "CDS_HmHub"));
    ASSERT_TRUE(hub);
    hub->SetHMName(QStringLiteral("Hub A"));
    CHubPicture picture;
    // The picture is pointed at the hub by its ID and then moves it from the temporary table to
    // that of the selected hubs, which page 8 lists.
    picture.FindHub(hub->GetID());
    ASSERT_TRUE(picture.MoveToSelected());
    m_Project.ClearUnsaved();
    m_Pane.Refresh(false, false, false, false);
    m_Pane.ActivatePage(8);
    ASSERT_EQ(m_Pane.GetCurrentPage(), 8);
    SelectOnly(hub);
    EXPECT_FALSE(m_Project.IsUnsaved()) << "showing a stored hub changes nothing to save";
    auto* log = new CMessageLog(&m_Pane);
    auto states = [this] {
        std::map<QString, bool> out;
        for (const auto& item : m_Pane.items)
            out[item.text] = item.enabled;
        return out;
    };
    for (quint8 offered : {1, 0}) {
        m_Services.SetProductCategorySwitch(ProductCategory::Hub, offered);
        SelectOnly(hub);
        // Reset in each round, so that the assertion below cannot be satisfied by the menu of the
        // round before.
        m_Pane.shown = false;
        m_Pane.choose = 0;
        RightClick(hub);
        ASSERT_TRUE(m_Pane.shown);
        EXPECT_EQ(states()["Edit"], offered == 1) << int(offered);
        EXPECT_EQ(states()["Quick edit"], offered == 1) << int(offered);
        EXPECT_TRUE(states()["Delete"]);
    }
    // Switched on again, as the loop ended with hubs not offered and Edit would stay greyed.
    m_Services.SetProductCategorySwitch(ProductCategory::Hub, 1);

    // The hub selection is made first when a project is edited before it was ever shown.
    struct CRecordingTab : ISelectionTab {
        int ShowProductCategory(int) override { return -1; }
        void SetApplicationType(int) override {}
        // Only the key is noted. Key 6 is the one that PageOfDialogKey maps to page 8, the hub
        // page.
        void MakeDialogOf(int key) override { made.push_back(key); }
        std::vector<int> made;
    } tab;
    SetSelectionTab(&tab);
    m_Pane.choose = ID_SSELP_EDIT;
    RightClick(hub);
    QCoreApplication::processEvents();
    // The tab is a local object, so the global pointer is taken back before it can outlive it. The
    // events are processed first, while the tab is still registered.
    SetSelectionTab(nullptr);
    EXPECT_EQ(tab.made, std::vector<int>{6});
    ASSERT_EQ(log->messages.size(), 1u);
    EXPECT_EQ(log->messages[0], (std::pair<quint32, QString>{WM_USER_EDITSSELHUB, hub->GetID()}));

    int shownKind = -1;
    CScopedConfSelShown hook([&](CDlgConfSel& dialog) {
        shownKind = dialog.GetKind();
        dialog.GetpButtonCancel()->click();
    });
    m_Pane.choose = ID_SSELP_QUICKEDIT;
    RightClick(hub);
    EXPECT_EQ(shownKind, CDlgConfSel::kHub);

    // OK keeps what was typed, on the same stored hub.
    CScopedConfSelShown typed([&](CDlgConfSel& dialog) {
        // Selecting everything makes the typed text replace what the field held instead of adding
        // to it.
        dialog.GetpEditRef1()->selectAll();
        QTest::keyClicks(dialog.GetpEditRef1(), QStringLiteral("Flat 3"));
        // Moves the focus out of the edit field before the click, as it would move when a user
        // goes on to the button.
        dialog.GetpButtonOK()->setFocus();
        dialog.GetpButtonOK()->click();
    });
    RightClick(hub);
    ASSERT_EQ(Table("SELHUB_TAB")->GetItemCount(), 1);
    // The same object, not only an equal one: quick edit changes the stored hub in place and
    // leaves nothing in the temporary table.
    EXPECT_EQ(Table("SELHUB_TAB")->GetFirst().MP, hub);
    EXPECT_EQ(hub->GetSelectedInfos()->GetReference(0), QStringLiteral("Flat 3"));
    EXPECT_TRUE(Table("TMPHUB_TAB")->GetItemCount() == 0);

    // "Apply modifications" replaces the stored hub by its edited copy: the pane, which had the
    // old one selected, refreshes without reading it.
    SelectOnly(hub);
    // Makes sure that the pane really holds the hub in its selection; otherwise the refresh after
    // the deletion would prove nothing.
    ASSERT_EQ(Page()->GetSelection().size(), 1u);
    // From here on the pane's selection refers to a deleted object, so the refresh has to drop it
    // without looking inside.
    m_Project.DeleteHydroMod(hub);
    m_Pane.Refresh(false, false, false, false);
    EXPECT_EQ(m_Pane.GetTabs()->count(), 0) << "no hub left to list";
}
