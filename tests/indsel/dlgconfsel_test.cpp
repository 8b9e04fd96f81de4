// The selection confirmation, shown and driven headless: the quantity rules, the glossary,
// the summary rows of the kinds over the shipped catalogue, the hub's storage and the picture.
#include "indsel_support.h"

#include "app/dpcschemepicture.h"
#include "catalogue/controlvalve.h"
#include "catalogue/actuator.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/hub.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "project/pminputuser.h"
#include "catalogue/vessel.h"
#include "core/numformat.h"
#include "indsel/pmweight.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/registerpressure.h"
#include "ui/extcombobox.h"
#include "ui/extlistctrl.h"
#include "ui/numedit.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// The summary rows, a bold row marked by a leading "*".
using ConfSelRows = std::vector<std::string>;

// Reads the top-level rows in display order, and only column 0 of each, so neither child items nor
// further columns reach a test. Bold headings are told apart from plain rows by the cell's font,
// not by their text. A blank separator row comes back as an empty string and counts in the
// comparison.
ConfSelRows ConfSelSummary(const CDlgConfSel& dlg)
{
    ConfSelRows rows;
    CExtListCtrl* list = dlg.GetpList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back((list->IsCellBold(i, 0) ? "*" : "") + list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

// Runs its function when it goes: what a test changed in the shared catalogue is put back even
// when an assertion ends the test early.
struct ConfSelAtExit {
    // Must hold a callable, because the destructor calls it unconditionally and an empty
    // std::function would throw there. Whatever it captures by reference has to be declared before
    // the guard, since locals are destroyed in reverse order.
    std::function<void()> f;
    // A failing ASSERT_ macro returns from the test body, so code at the end of the body would be
    // skipped, while a destructor still runs.
    ~ConfSelAtExit() { f(); }
};

} // namespace

// Fixture for the dialog tests. It puts its own user database with an empty glossary in place of
// the current one for the length of a test, and offers helpers that make project records, look up
// catalogue products and drive the modal dialog from a callback. The project, the catalogue access
// and the recorded message boxes come from the base class.
class ConfSelTest : public IndSelBvTest {
protected:
    // Runs the base preparation first and then installs the glossary database. The order in here
    // matters: the glossary table is created and hung below the root before SetUserDatabase makes
    // the database visible to the dialog. The ASSERT_ macros leave only this function when they
    // fail.
    void PrepareDatabases() override
    {
        IndSelBvTest::PrepareDatabases();
        // Kept so that TearDown can hand back exactly the database that was current before this
        // test.
        m_pPreviousUser = GetUserDatabase();
        ASSERT_TRUE(m_User.Init());
        IDPTR ref;
        ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("GLOSSARY_TAB")));
        m_User.GetpRootTable()->Insert(ref, true);
        SetUserDatabase(&m_User);
        // The catalogue's own texts (types, fail-safe names) as the program shows them.
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    }
    // Undoes PrepareDatabases. m_User is a member and dies with the fixture object after TearDown,
    // so the global user database has to point elsewhere by then, or the next user of it would
    // follow a dangling pointer.
    void TearDown() override
    {
        IndSelBvTest::TearDown();
        SetUserDatabase(m_pPreviousUser);
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/none.xml"), QStringLiteral("en"));
    }
    // Looked up again on each call. The cast gives null when the object is no table; the callers
    // use the result unchecked and rely on the creation asserted in PrepareDatabases.
    CTable* Glossary() const { return dynamic_cast<CTable*>(m_User.Get(QStringLiteral("GLOSSARY_TAB")).MP); }
    // Adds a glossary entry as a string pair, the name first and the remark text second. It
    // bypasses the dialog, so neither its length limit nor its check for existing names applies.
    // Call it before the dialog runs, so that the entry is there when the list of names is filled.
    void AddGlossary(const QString& name, const QString& text)
    {
        IDPTR ref;
        ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CDB_DblString")));
        static_cast<CDB_DblString*>(ref.MP)->SetFirstText(name);
        static_cast<CDB_DblString*>(ref.MP)->SetSecondText(text);
        Glossary()->Insert(ref);
    }
    // A new project record of the class, not yet in a table.
    template <class T>
    T* NewRecord(const QString& className)
    {
        // An EXPECT_, because the ASSERT_ macros need a function returning void. The class name
        // and T must agree: the cast yields null when the created object is not a T, and many
        // callers use the result without a check.
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, className));
        return dynamic_cast<T*>(ref.MP);
    }
    // The first product of the catalogue table with the type; _NULL_IDPTR when there is none.
    static IDPTR FirstProductOf(const QString& tableID, const QString& typeID)
    {
        // A missing table gives a null cast and thus the same result as a table without a match.
        // The product is chosen by table order, so tests that rely on it expect the texts of the
        // first such product in the shipped catalogue.
        auto* table = dynamic_cast<CTable*>(DB().Get(tableID).MP);
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* product = dynamic_cast<CDB_Product*>(p.MP); product && product->GetTypeIDPtr().ID == typeID)
                return p;
        return _NULL_IDPTR;
    }
    // The first catalogue object of the class below the root (depth first) that passes the test.
    template <class T>
    static T* FirstOf(const std::function<bool(const T*)>& test = {})
    {
        // The recursive descent behind FirstOf. An object is tested before its own content is
        // entered, so a matching table wins over anything inside it, and a subtable is searched
        // completely before the next sibling is looked at.
        std::function<T*(CTable*)> walk = [&](CTable* table) -> T* {
            // GetNext takes no argument, so the table itself keeps the position of the walk.
            // Copying the children out first finishes that walk before the test function or the
            // descent runs, and neither can then disturb it.
            std::vector<IDPTR> children;
            for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
                children.push_back(p);
            for (const IDPTR& p : children) {
                if (auto* t = dynamic_cast<T*>(p.MP); t && (!test || test(t)))
                    return t;
                if (auto* sub = dynamic_cast<CTable*>(p.MP))
                    if (T* found = walk(sub))
                        return found;
            }
            return nullptr;
        };
        // The root table itself is never offered to the test, only what lies below it. The result
        // is null when nothing matches, which some callers turn into _NULL_IDPTR and others assert
        // against.
        return walk(DB().GetpRootTable());
    }
    // A by-pair and a plain accessory of the shipped catalogue into the list.
    static void AddTwoAccessories(CAccessoryList& list, int category = 0)
    {
        // The category is given twice, as the key of the list and inside the entry, and both must
        // agree. The first flag marks the by-pair accessory. How a pair is shown depends on the
        // list it is in: a valve's list gives one row with "2x", the actuator list of a balancing
        // and control valve gives the same row twice.
        list.AddEntry(category, {DB().Get(QStringLiteral("ACC_MP_PAIR")), category, true, false});
        list.AddEntry(category, {DB().Get(QStringLiteral("ACC_INSUL_S")), category, false, false});
    }
    // The summary of the record as the shown dialog has it.
    ConfSelRows RowsOf(CData* record)
    {
        // Opens the dialog on the record, copies the rows while it is shown and leaves by Cancel,
        // so that reading the summary does not confirm the record. The rows are taken inside the
        // callback because that is when the dialog is up; the local vector outlives the modal
        // call.
        CDlgConfSel dlg;
        dlg.SetSelection(record);
        if (auto* hub = dynamic_cast<CDS_HmHub*>(record))
            dlg.SetHub(hub);
        ConfSelRows rows;
        Run(dlg, [&rows](CDlgConfSel& d) {
            rows = ConfSelSummary(d);
            d.GetpButtonCancel()->click();
        });
        return rows;
    }
    // A balancing-valve record of a shipped valve.
    CDS_SSelBv* BvRecord()
    {
        // The first RVTYPE_BV product of the shipped catalogue is the flanged BVF 100, as the
        // expected rows of the balancing-valve case show. Another order of the products in the
        // catalogue would change those rows.
        auto* record = NewRecord<CDS_SSelBv>(QStringLiteral("CDS_SSelBv"));
        record->SetProductIDPtr(FirstProductOf(QStringLiteral("REGVALV_TAB"), QStringLiteral("RVTYPE_BV")));
        return record;
    }
    // Runs the dialog with the driver once it is shown; its answer.
    static int Run(CDlgConfSel& dlg, const std::function<void(CDlgConfSel&)>& drive)
    {
        // The hook has to be in place before DoModal and stay until it returns, which the scope
        // ensures. The driver must end the dialog itself by clicking OK or Cancel, since DoModal
        // blocks until then.
        CScopedConfSelShown hook(drive);
        return dlg.DoModal();
    }
    // Replaces the quantity the way a user does, by deleting the old text and pressing keys one by
    // one. Deleting already makes the dialog write 1 back, yet typing 3 afterwards has to give 3
    // and not 13 or 31. An empty text stops after the deletion.
    static void TypeQuantity(CDlgConfSel& dlg, const QString& text)
    {
        dlg.GetpEditQuantity()->selectAll();
        dlg.GetpEditQuantity()->del();
        if (!text.isEmpty())
            QTest::keyClicks(dlg.GetpEditQuantity(), text);
    }
    // Types into the edit part of the combo box, after whatever it already holds, so callers start
    // from an empty name. Real key events are sent instead of setting the text, so the dialog sees
    // a name typed by the user and not an entry chosen from the list.
    static void TypeGlossaryName(CDlgConfSel& dlg, const QString& name)
    {
        QTest::keyClicks(dlg.GetpComboGlossary()->lineEdit(), name);
    }

    // Owned by the fixture while the global user database points to it, hence it must stay alive
    // until TearDown has put the previous one back.
    CUserDatabase m_User;
    CDataBase* m_pPreviousUser = nullptr;
};

TEST_F(ConfSelTest, QuantityTextsGiveTheseQuantitiesAndMessages)
{
    struct Case {
        const char* typed;
        int stored;
        bool refused;
    };
    // Each row gives the text, the quantity stored after OK and whether message 21468 appears.
    // 60000 is cut to the upper limit 50000 with the message, while 50000 itself passes silently.
    // -5 and abc both end as 1 with the message. An empty text and 0 also become 1, but without
    // one.
    const Case cases[] = {{"", 1, false},    {"abc", 1, true},  {"60000", 50000, true}, {"-5", 1, true},
                          {"0", 1, false},  {"50000", 50000, false}, {"7", 7, false}};
    for (const Case& c : cases) {
        // A fresh record and an emptied box list for each case, so that neither a quantity stored
        // earlier nor a message raised earlier can make a later case pass.
        CDS_SSelBv* record = BvRecord();
        m_Boxes.clear();
        CDlgConfSel dlg;
        dlg.SetSSelBv(record);
        Run(dlg, [&c](CDlgConfSel& d) {
            // The edit is set whole, as a paste would: the rules judge the full text.
            d.GetpEditQuantity()->setText(QString::fromLatin1(c.typed));
            d.GetpButtonOK()->click();
        });
        EXPECT_EQ(record->GetpSelInfos()->GetQuantity(), c.stored) << c.typed;
        EXPECT_EQ(AskedIds().count(21468), c.refused ? 1 : 0) << c.typed;
    }
}

TEST_F(ConfSelTest, ClearingTheQuantityRewritesOneAndAStoredZeroOpensAsOne)
{
    CDS_SSelBv* record = BvRecord();
    // A stored 0 is shown as 1, but only in the edit. As the dialog is cancelled, the record must
    // still hold 0 at the end, which proves that opening alone does not correct the stored value.
    record->GetpSelInfos()->SetQuantity(0);
    CDlgConfSel dlg;
    dlg.SetSSelBv(record);
    Run(dlg, [](CDlgConfSel& d) {
        EXPECT_EQ(d.GetpEditQuantity()->text(), QStringLiteral("1"));
        // The empty text only deletes. The edit must show 1 again at once, without waiting for OK
        // or a change of focus.
        TypeQuantity(d, QString());
        EXPECT_EQ(d.GetpEditQuantity()->text(), QStringLiteral("1"));
        EXPECT_EQ(d.GetQuantity(), 1);
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(record->GetpSelInfos()->GetQuantity(), 0);
}

TEST_F(ConfSelTest, ReferencesAndTheRemarkTakeNoMoreThanTheirLimits)
{
    CDS_SSelBv* record = BvRecord();
    CDlgConfSel dlg;
    dlg.SetSSelBv(record);
    const QString longText(200, u'x');
    Run(dlg, [&longText](CDlgConfSel& d) {
        // 45 keys are pressed and the text must have exactly the limit's length, so the surplus
        // keys are dropped and the first ones kept. The test needs a limit below 45 for this, and
        // one below 200 for the remark.
        QTest::keyClicks(d.GetpEditRef1(), longText.left(45));
        EXPECT_EQ(d.GetpEditRef1()->text().size(), CDlgConfSel::kMaxReference);
        // QPlainTextEdit has no length limit of its own, so the dialog must cut the text itself.
        // Setting the whole text at once checks that this also works for a change that does not
        // come from single key presses.
        d.GetpEditRemark()->setPlainText(longText);
        EXPECT_EQ(d.GetpEditRemark()->toPlainText().size(), CDlgConfSel::kMaxRemark);
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(record->GetpSelInfos()->GetReference(0).size(), CDlgConfSel::kMaxReference);
    EXPECT_EQ(record->GetpSelInfos()->GetRemark().size(), CDlgConfSel::kMaxRemark);
}

TEST_F(ConfSelTest, ChoosingAGlossaryEntryReplacesTheRemarkAndEditingItClearsTheChoice)
{
    // Inserted in the order Cellar, Attic, but the list is expected to start with Attic: the names
    // are sorted for display. Cellar is therefore index 1 below, although it was added first.
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    AddGlossary(QStringLiteral("Attic"), QStringLiteral("Mounted in the attic"));
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    Run(dlg, [](CDlgConfSel& d) {
        CExtComboBox* combo = d.GetpComboGlossary();
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Attic"));
        d.GetpEditRemark()->setPlainText(QStringLiteral("typed"));
        Choose(combo, 1);
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Mounted in the cellar"));
        EXPECT_EQ(combo->currentIndex(), 1);
        // The same text again keeps the choice; another one drops it.
        d.GetpEditRemark()->setPlainText(QStringLiteral("Mounted in the cellar"));
        EXPECT_EQ(combo->currentIndex(), 1);
        // One added character makes the remark differ from the entry's text. The choice then has
        // to go completely, index and visible name, or the dialog would show a name whose text is
        // no longer the one in the remark.
        QTest::keyClicks(d.GetpEditRemark(), QStringLiteral("!"));
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_TRUE(combo->currentText().isEmpty());
        d.GetpButtonCancel()->click();
    });
}

TEST_F(ConfSelTest, ATypedNameLeftUnsavedIsAskedForAndAnEmptyRemarkStillEndsWithOk)
{
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    // The first box, 21687, asks about the typed but unsaved name and gets Yes. Storing then fails
    // because the remark is empty, which raises 21558. The dialog still ends with IDOK and the
    // glossary stays empty, so a failed glossary entry does not hold up the confirmation.
    m_Answers = {IDYES};
    const int answer = Run(dlg, [](CDlgConfSel& d) {
        TypeGlossaryName(d, QStringLiteral("Boiler room"));
        EXPECT_TRUE(d.IsGlossaryNameTyped());
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(AskedIds(), (QList<int>{21687, 21558}));
    EXPECT_TRUE(m_Boxes.front().text.contains(QStringLiteral("'Boiler room'")));
    EXPECT_EQ(Glossary()->GetItemCount(), 0);
}

TEST_F(ConfSelTest, StoringUnderAnExistingNameWithAnotherTextIsRefused)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    Run(dlg, [](CDlgConfSel& d) {
        // The remark differs from the text stored under Cellar, so adding would have to overwrite
        // that entry. Message 21559 appears instead, the name field is emptied and the table keeps
        // its single entry.
        d.GetpEditRemark()->setPlainText(QStringLiteral("Somewhere else"));
        TypeGlossaryName(d, QStringLiteral("Cellar"));
        d.GetpButtonAddGlossary()->click();
        EXPECT_TRUE(d.GetpComboGlossary()->currentText().isEmpty());
        // Still typed: OK asks again, with the emptied name, and stores nothing.
        EXPECT_TRUE(d.IsGlossaryNameTyped());
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(AskedIds(), QList<int>{21559});
    EXPECT_TRUE(m_Boxes.front().text.contains(QStringLiteral("'Cellar'")));
    ASSERT_EQ(Glossary()->GetItemCount(), 1);
}

TEST_F(ConfSelTest, AnAddedEntryIsSelectedAndSurvivesCancel)
{
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    // Exactly as long as the limit allows. Three more characters are typed behind it, and the name
    // shown and stored must be this one without xyz, so the cut happens at the end.
    const QString name(CDlgConfSel::kMaxGlossaryName, u'n');
    const int answer = Run(dlg, [&name](CDlgConfSel& d) {
        d.GetpEditRemark()->setPlainText(QStringLiteral("Near the pump"));
        TypeGlossaryName(d, name + QStringLiteral("xyz"));
        d.GetpButtonAddGlossary()->click();
        EXPECT_EQ(d.GetpComboGlossary()->currentText(), name);
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Near the pump"));
        EXPECT_FALSE(d.IsGlossaryNameTyped());
        d.GetpButtonCancel()->click();
    });
    // Cancel discards the confirmation but not the glossary: an entry is written when the add
    // button is clicked, not when the dialog ends. The name, now a chosen entry, no longer counts
    // as typed.
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(Glossary()->GetItemCount(), 1);
    auto* entry = dynamic_cast<CDB_DblString*>(Glossary()->GetFirst().MP);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetFirstText(), name);
    EXPECT_EQ(entry->GetSecondText(), QStringLiteral("Near the pump"));
}

TEST_F(ConfSelTest, DeletingWithATypedNameAsksAndDeletesNothingWhileAChosenEntryGoes)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    Run(dlg, [this](CDlgConfSel& d) {
        // Attic is typed but is no entry. The delete button asks about it by name, and the only
        // entry, Cellar, must survive. The second click, after Cellar was chosen from the list,
        // raises the same question 21550 and does remove it, so the log holds the number twice.
        TypeGlossaryName(d, QStringLiteral("Attic"));
        d.GetpButtonDelGlossary()->click();
        EXPECT_EQ(Glossary()->GetItemCount(), 1);
        Choose(d.GetpComboGlossary(), 0);
        d.GetpButtonDelGlossary()->click();
        EXPECT_EQ(Glossary()->GetItemCount(), 0);
        // The remark stays as it was.
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Mounted in the cellar"));
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(AskedIds(), (QList<int>{21550, 21550}));
    EXPECT_TRUE(m_Boxes.front().text.contains(QStringLiteral("'Attic'")));
}

TEST_F(ConfSelTest, SelectingABalancingValveShowsItsRowsAndStoresWhatWasTyped)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    ConfSelRows rows;
    bool shown = false;
    // The hook is set directly and not through Run, because here the selection dialog opens the
    // confirmation itself. It must live until the click on the select button has returned.
    CScopedConfSelShown hook([&](CDlgConfSel& d) {
        shown = true;
        rows = ConfSelSummary(d);
        d.GetpEditRef1()->setText(QStringLiteral("A1"));
        d.GetpEditRef2()->setText(QStringLiteral("B2"));
        TypeQuantity(d, QStringLiteral("3"));
        Choose(d.GetpComboGlossary(), 0);
        d.GetpButtonOK()->click();
    });
    ASSERT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    m_pView->SelectRow(0);
    m_pDlg->GetpButtonSelect()->click();
    // Were the confirmation never opened, the callback would not run and rows would be empty.
    // Checking the flag first tells that apart from a wrong summary.
    ASSERT_TRUE(shown);
    ASSERT_EQ(BvTable()->GetItemCount(), 1);
    auto* record = dynamic_cast<CDS_SSelBv*>(BvTable()->GetFirst().MP);
    ASSERT_NE(record, nullptr);
    CDB_Product* product = record->GetProduct();
    ASSERT_NE(product, nullptr);
    // The measuring-point row appears although the test adds no accessory to the record, so here
    // it belongs to what the selected valve brings along.
    EXPECT_EQ(rows, (ConfSelRows{"*Balancing valve", "BVT 25", "Body material : Dezincification-resistant brass",
                          "Connection : Thread/Female thread (ISO 7-1)", "Version : Standard", "PN 20", "",
                          "*Valve accessories",
                          "Measuring points : Two self-sealing measuring points, fitted at the factory"}));
    EXPECT_EQ(product->GetName(), QStringLiteral("BVT 25"));
    const CSelectedInfos* infos = record->GetpSelInfos();
    EXPECT_EQ(infos->GetReference(0), QStringLiteral("A1"));
    EXPECT_EQ(infos->GetReference(1), QStringLiteral("B2"));
    EXPECT_EQ(infos->GetQuantity(), 3);
    EXPECT_EQ(infos->GetRemark(), QStringLiteral("Mounted in the cellar"));
    // Back in the selection dialog, on its first edit.
    EXPECT_EQ(m_Frame->focusWidget(), m_pDlg->GetpEditFlow());
}

TEST_F(ConfSelTest, TheProductCommentFillsOnlyAnEmptyRemark)
{
    // No shipped valve has a comment: one gets one for the test.
    auto* valve
        = dynamic_cast<CDB_Product*>(FirstProductOf(QStringLiteral("REGVALV_TAB"), QStringLiteral("RVTYPE_BV")).MP);
    ASSERT_NE(valve, nullptr);
    const QString previous = valve->GetRawComment();
    // Set up before the comment is changed, so that no path leaves the shared catalogue altered.
    // Pointer and text are captured by value, which makes the guard independent of later changes
    // to the locals.
    ConfSelAtExit restore{[valve, previous] { valve->SetComment(previous); }};
    valve->SetComment(QStringLiteral("Mount with the flow arrow"));
    // Two passes: with an empty stored remark the product comment is shown as a proposal, with
    // "Mine" stored the user's own text wins.
    for (const QString& stored : {QString(), QStringLiteral("Mine")}) {
        auto* record = NewRecord<CDS_SSelBv>(QStringLiteral("CDS_SSelBv"));
        record->SetProductIDPtr(valve->GetIDPtr());
        record->GetpSelInfos()->SetRemark(stored);
        CDlgConfSel dlg;
        dlg.SetSSelBv(record);
        QString shown;
        Run(dlg, [&shown](CDlgConfSel& d) {
            shown = d.GetpEditRemark()->toPlainText();
            d.GetpButtonCancel()->click();
        });
        EXPECT_EQ(shown, stored.isEmpty() ? QStringLiteral("Mount with the flow arrow") : stored);
    }
}

TEST_F(ConfSelTest, ARecordOfNoListedClassShowsNothingAndOkOnlyMarksTheProject)
{
    CDlgConfSel dlg;
    // A project object that is none of the selectable records. Neither this call nor the null
    // valve after it may give the dialog a kind, so both ways of setting nothing end at kNone.
    dlg.SetSelection(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    dlg.SetSSelBv(nullptr);
    EXPECT_EQ(dlg.GetKind(), CDlgConfSel::kNone);
    // Cleared after the setup, so the flag seen at the end can only come from running the dialog.
    // The typed reference has no record to go to, yet OK still marks the project as changed.
    m_Project.ResetChanged();
    const int answer = Run(dlg, [](CDlgConfSel& d) {
        EXPECT_EQ(d.GetpList()->topLevelItemCount(), 0);
        d.GetpEditRef1()->setText(QStringLiteral("lost"));
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(m_Project.IsChanged());
}

TEST_F(ConfSelTest, APressureMaintenanceWithoutVesselShowsNoRowsAndKeepsItsInformation)
{
    // The record has no vessel, so the summary has nothing to list, but its kind is still
    // recognised and its information loaded. OK writes the fields back, and each value must come
    // through that round trip unchanged.
    auto* record = NewRecord<CDS_SSelPMaint>(QStringLiteral("CDS_SSelPMaint"));
    ASSERT_NE(record, nullptr);
    CSelectedInfos* infos = record->GetpSelInfos();
    infos->SetReference(0, QStringLiteral("PM-1"));
    infos->SetReference(1, QStringLiteral("Plant"));
    infos->SetQuantity(2);
    infos->SetRemark(QStringLiteral("Roof"));
    CDlgConfSel dlg;
    dlg.SetSelection(record);
    EXPECT_EQ(dlg.GetKind(), CDlgConfSel::kSSelPMaint);
    Run(dlg, [](CDlgConfSel& d) {
        EXPECT_EQ(d.GetpList()->topLevelItemCount(), 0);
        EXPECT_EQ(d.GetpEditRef1()->text(), QStringLiteral("PM-1"));
        EXPECT_EQ(d.GetpEditQuantity()->text(), QStringLiteral("2"));
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Roof"));
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(infos->GetReference(0), QStringLiteral("PM-1"));
    EXPECT_EQ(infos->GetReference(1), QStringLiteral("Plant"));
    EXPECT_EQ(infos->GetQuantity(), 2);
    EXPECT_EQ(infos->GetRemark(), QStringLiteral("Roof"));
}

// Calls the static fitting function directly, so it needs neither dialog nor databases and uses no
// fixture. The arguments after the picture are its type, its orientation, the frame size and the
// colour that replaces white.
TEST(ConfSelPicture, ATypeOnePictureTurnsAndShrinksAndASmallOneIsNeverEnlarged)
{
    const QColor face(212, 208, 200);
    QImage wide(200, 50, QImage::Format_ARGB32);
    wide.fill(Qt::white);
    // Marks one corner so that the picture is not uniform. A quarter turn moves (199, 49) to (0,
    // 199) or (49, 0), depending on the direction, so the pixel tested at (0, 0) comes from a
    // white corner either way.
    wide.setPixel(199, 49, qRgb(255, 0, 0));
    // The factor is 1 - 106 / 200 = 0.47. The height becomes 200 x 0.47 = 94 and the width 50 x
    // 0.47 = 23.5, expected as 24. The long side thus ends 6 pixels short of the 100 pixel frame,
    // and the proportions stay.
    const QImage turned = CDlgConfSel::FitProductPicture(wide, 1, 0, QSize(100, 100), face);
    // Turned to 50 x 200, then shrunk by the overflowing height: 1 - 106 / 200.
    EXPECT_EQ(turned.size(), QSize(24, 94));
    EXPECT_EQ(turned.pixelColor(0, 0).rgb(), face.rgb());
    // Orientation 2 keeps it lying: only the width overflows.
    EXPECT_EQ(CDlgConfSel::FitProductPicture(wide, 1, 2, QSize(100, 100), face).size(), QSize(94, 24));
    QImage small(20, 10, QImage::Format_ARGB32);
    small.fill(Qt::white);
    EXPECT_EQ(CDlgConfSel::FitProductPicture(small, 0, 0, QSize(100, 100), face).size(), QSize(20, 10));
    // Type 0 keeps its white background, while the type 1 picture above had it replaced by the
    // face colour. Only the type argument decides this; the colour is passed in both cases.
    EXPECT_EQ(CDlgConfSel::FitProductPicture(small, 0, 0, QSize(100, 100), face).pixelColor(0, 0).rgb(),
        QColor(Qt::white).rgb());
    // A null picture has to come back as null, without a division by its zero size.
    EXPECT_TRUE(CDlgConfSel::FitProductPicture(QImage(), 1, 0, QSize(100, 100), face).isNull());
}

TEST_F(ConfSelTest, AnUnknownPictureLeavesTheFrameEmptyAndTheDialogRendersItsRows)
{
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    QImage shot;
    Run(dlg, [&shot](CDlgConfSel& d) {
        EXPECT_TRUE(d.GetPicture().isNull());
        EXPECT_TRUE(d.GetpPicture()->pixmap().isNull());
        // Renders the dialog with its children into an image, which needs no visible screen. The
        // size comparison below expects one image pixel for each widget unit, that is a device
        // pixel ratio of 1.
        shot = d.grab().toImage();
        d.GetpButtonCancel()->click();
    });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), dlg.size());
    // Not one plain colour: frames, texts and rows were painted.
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to tell a painted dialog from a blank one and
    // keeps the loop short. The set counts distinct colours, and at least four are required, since
    // a frame and a plain background alone would give fewer.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
}

TEST_F(ConfSelTest, AControlValveWithAnActuatorAndNoAccessoriesShowsValveBlankAndActuatorRows)
{
    struct Case {
        int valveUnit; // 0 Kv, 1 Cv
        ConfSelRows rows;
    };
    // The unit changes the extra row only: the leakage percentage is never converted.
    const ConfSelRows actuator = {"", "*Actuator", "EML S 24 V 3-point", "Close-off Dp : 1.061e+6 Pa",
                           "Actuating time : 66*; 33 s", "IP auto(man.) : IP54", "Power Supply : 24 V AC",
                           "Input Signal : 3-point", "Output Signal :    -", "Fail Safe : None"};
    // Builds the full expected list from the one row that depends on the unit. With Kv the
    // coefficient shows as 1, with Cv as 1 x 1.16 = 1.16. The actuator rows start with the blank
    // separator, so appending them gives the complete summary.
    auto valve = [&actuator](const char* extra) {
        ConfSelRows rows
            = {"*Two-way control valve", "KV2 15", extra, "Rangeability : >100", "Leakage : 0.01 % of Kvs"};
        rows.insert(rows.end(), actuator.begin(), actuator.end());
        return rows;
    };
    const Case cases[] = {
        {0, valve("Kvs : 1")},
        {1, valve("Cv : 1.16")},
    };
    for (const Case& c : cases) {
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, c.valveUnit);
        auto* record = NewRecord<CDS_SSelCv>(QStringLiteral("CDS_SSelCv"));
        record->SetProductIDPtr(DB().Get(QStringLiteral("CV_KV2_15_1")));
        record->SetActrIDPtr(DB().Get(QStringLiteral("EML_S24_3P")));
        CDlgConfSel dlg;
        dlg.SetSelection(record);
        ASSERT_EQ(dlg.GetKind(), CDlgConfSel::kSSelCv);
        ConfSelRows rows;
        Run(dlg, [&rows](CDlgConfSel& d) {
            rows = ConfSelSummary(d);
            d.GetpButtonCancel()->click();
        });
        EXPECT_EQ(rows, c.rows) ;
    }
}

TEST_F(ConfSelTest, ConfirmingAHubMovesItToTheSelectedHubsAndKeepsAnUntouchedPriceAndRemark)
{
    // TMPHUB_TAB holds the hub being worked on, SELHUB_TAB the confirmed ones. Confirming moves
    // the hub object itself to the second table and leaves a copy with the same stations in the
    // first, so that work can go on from there.
    auto* temporary = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP);
    auto* selected = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("SELHUB_TAB")).MP);
    ASSERT_TRUE(temporary && selected);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub")));
    temporary->Insert(ref, true);
    auto* hub = static_cast<CDS_HmHub*>(ref.MP);
    for (int i = 0; i < 3; ++i) {
        IDPTR station;
        ASSERT_TRUE(m_Project.CreateObject(station, QStringLiteral("CDS_HmHubStation")));
        hub->Insert(station, true);
    }
    CSelectedInfos* infos = hub->GetSelectedInfos();
    ASSERT_NE(infos, nullptr);
    // Price and remark are set beforehand and not touched in the dialog, only the first reference
    // is typed. OK must not replace either with a default or a rounded value; the price is
    // compared exactly.
    infos->SetPrice(1234.56);
    infos->SetRemark(QStringLiteral("Keep me"));
    CDlgConfSel dlg;
    dlg.SetHub(hub);
    const int answer = Run(dlg, [](CDlgConfSel& d) {
        // The quantity is locked for a hub, unlike for the other kinds, whose quantity the tests
        // type or set.
        EXPECT_FALSE(d.GetpEditQuantity()->isEnabled());
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Keep me"));
        EXPECT_EQ(d.GetpEditPrice()->text(), QStringLiteral("1234.56"));
        d.GetpEditRef1()->setText(QStringLiteral("H1"));
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(answer, IDOK);
    // Compares the owner of the original pointer, so the hub has to be moved and not replaced by a
    // duplicate. References held elsewhere keep pointing to the confirmed hub.
    EXPECT_EQ(hub->GetOwnerTable(), selected);
    EXPECT_EQ(infos->GetReference(0), QStringLiteral("H1"));
    EXPECT_EQ(infos->GetPrice(), 1234.56);
    EXPECT_EQ(infos->GetRemark(), QStringLiteral("Keep me"));
    ASSERT_EQ(temporary->GetItemCount(), 1);
    auto* copy = dynamic_cast<CDS_HmHub*>(temporary->GetFirst().MP);
    ASSERT_NE(copy, nullptr);
    // A different object with the same three stations: later edits of the temporary hub then leave
    // the confirmed one alone.
    EXPECT_NE(copy, hub);
    EXPECT_EQ(copy->GetItemCount(), 3);
}

TEST_F(ConfSelTest, EachKindShowsTheRowsOfItsRecord)
{
    // Looks the head up again on each use instead of keeping a pointer. The cast is unchecked,
    // hence the assertion right after it.
    auto Head = [] { return static_cast<CDB_ThermostaticActuator*>(DB().Get(QStringLiteral("THD_REMOTE")).MP); };
    ASSERT_NE(Head(), nullptr);
    // The guard refers to Head by reference, which is valid because Head is declared first and so
    // destroyed last.
    ConfSelAtExit restore{[&Head] { Head()->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::MinSetting=8")); }};
    struct Case {
        const char* kind;
        // A function and not a finished record, so that each record is made only when its turn
        // comes. This matters for the radiator case, which alters a shared catalogue head: the
        // cases before it still see the shipped value.
        std::function<CData*()> make;
        ConfSelRows rows;
    };
    const Case cases[] = {
        {"accessory",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_Accessory>(QStringLiteral("CDS_Accessory"));
                r->SetIDPtr(DB().Get(QStringLiteral("ACC_INSUL_S")));
                return r;
            },
            {"*Accessory", "Insulation shell DN 15-20 : Insulation shell, heating and cooling"}},
        {"actuator with a by-pair accessory",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_Actuator>(QStringLiteral("CDS_Actuator"));
                r->SetIDPtr(DB().Get(QStringLiteral("EML_M24_P")));
                // The second value marks a by-pair accessory. Cable 5 m is entered with true and
                // shows with "2x" in front, Cable 10 m with false and shows without it.
                r->AddAccessoryEntry({DB().Get(QStringLiteral("ACC_CABLE5")), true});
                r->AddAccessoryEntry({DB().Get(QStringLiteral("ACC_CABLE10")), false});
                return r;
            },
            {"*Actuator", "EML M 24 V 0-10 V", "Max Force : 1000 N", "Actuating time : 6*; 3 s/mm", "IP auto(man.) : IP54",
                "Power Supply : 24 V AC; 24 V DC", "Input Signal : 0-10 V(2); 4-20 mA", "Output Signal : 0-10 V",
                "Fail Safe : None", "", "*Actuator accessories", "2x Cable 5 m : Connection cable, 5 m",
                "Cable 10 m : Connection cable, 10 m"}},
        {"balancing valve with accessories",
            [this]() -> CData* {
                CDS_SSelBv* r = BvRecord();
                AddTwoAccessories(r->GetAccessoryList());
                return r;
            },
            {"*Balancing valve", "BVF 100", "Body material : Ductile iron", "Connection : Flange/Flanges PN 16 (EN 1092)",
                "Version : Standard", "PN 16", "", "*Valve accessories",
                "2x Measuring points, pair : Two self-sealing measuring points",
                "Insulation shell DN 15-20 : Insulation shell, heating and cooling"}},
        {"balancing and control valve",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_SSelBCv>(QStringLiteral("CDS_SSelBCv"));
                auto* valve = FirstOf<CDB_ControlValve>(
                    [](const CDB_ControlValve* v) { return v->GetCvTableType() == CDB_ControlValve::eCvTableBCv; });
                // When the catalogue holds no such valve the record gets the null reference
                // instead of a null pointer being followed. The case then fails in the comparison
                // of the rows, with its name in the message.
                r->SetProductIDPtr(valve ? valve->GetIDPtr() : _NULL_IDPTR);
                // The pair is put into the actuator's accessory list here, not the valve's. It is
                // expected as two equal rows without "2x", and under the heading of the actuator
                // accessories.
                AddTwoAccessories(r->GetActrAccessoryList());
                r->SetActrIDPtr(DB().Get(QStringLiteral("EML_S24_P")));
                return r;
            },
            {"*Balancing and control valve", "KB 15", "Rangeability : >100", "Leakage : 0.01 % of Kvs", "", "*Actuator",
                "EML S 24 V 0-10 V", "Close-off Dp : 1.061e+6 Pa", "Actuating time : 48*; 24 s", "IP auto(man.) : IP54",
                "Power Supply : 24 V AC; 24 V DC", "Input Signal : 0-10 V(2)", "Output Signal : 0-10 V",
                "Fail Safe : None", "", "*Actuator accessories",
                "Measuring points, pair : Two self-sealing measuring points",
                "Measuring points, pair : Two self-sealing measuring points",
                "Insulation shell DN 15-20 : Insulation shell, heating and cooling"}},
        {"pressure-independent valve",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_SSelPICv>(QStringLiteral("CDS_SSelPICv"));
                r->SetProductIDPtr(DB().Get(QStringLiteral("PICV_PI_15")));
                // Entered under category 1 instead of 0, and expected under the heading "Adapter"
                // instead of among the valve accessories.
                r->GetAccessoryList().AddEntry(1, {DB().Get(QStringLiteral("ADP_CV_M30")), 1, false, false});
                return r;
            },
            {"*Pressure-independent control valve", "PI 15", "Fc : 15000 Pa", "Rangeability : >100",
                "Leakage : 0.01 % of Kvs", "", "*Adapter", "Adapter M30 x 1.5 : For KV and PI valves"}},
        {"DpC with its measuring valve",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_SSelDpC>(QStringLiteral("CDS_SSelDpC"));
                auto* dpc = FirstOf<CDB_DpController>();
                // The record refers to two products. The controller's rows come first and those of
                // the measuring valve follow under a heading of their own, whatever the order in
                // which they are set here.
                r->SetDpCIDPtr(dpc ? dpc->GetIDPtr() : _NULL_IDPTR);
                r->SetProductIDPtr(FirstProductOf(QStringLiteral("REGVALV_TAB"), QStringLiteral("RVTYPE_MV")));
                return r;
            },
            {"*Differential-pressure controller", "DF 100", "Body material : Ductile iron",
                "Connection : Flange/Flanges PN 16 (EN 1092)", "Version : Standard", "PN 16", "", "*Measuring valve",
                "MV-DS 15", "Body material : Dezincification-resistant brass", "Connection : Thread/Rp 1/2 (ISO 7-1, female)",
                "Version : Standard", "PN 16"}},
        {"radiator set with a head of minimum setting 0",
            [this, &Head]() -> CData* {
                // The shipped heads all start at 8 degC: one starts at 0 for this case (put back below).
                Head()->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::MinSetting=0"));
                auto* r = NewRecord<CDS_SSelRadSet>(QStringLiteral("CDS_SSelRadSet"));
                r->SetProductIDPtr(DB().Get(QStringLiteral("TRV_TV_15_STR")));
                r->SetActuatorIDPtr(DB().Get(QStringLiteral("THD_REMOTE")));
                return r;
            },
            {"*Presettable thermostatic valve", "TV 15", "Body material : Bronze",
                "Connection : Thread/Rp 1/2 (ISO 7-1, female)", "Version : Standard", "PN 10", "", "*Actuator",
                "THD remote sensor", "Capil. length: 2 m", "Hysteresis: 0.5 °C", "Frost protection: 6 °C", ""}},
        {"air vent",
            [this]() -> CData* {
                // The expected list ends with an empty row, as in the radiator case, whereas the
                // other kinds end with text. The comparison is exact, so these trailing separators
                // are part of what is checked.
                auto* r = NewRecord<CDS_SSelAirVentSeparator>(QStringLiteral("CDS_SSelAirVentSeparator"));
                r->SetProductIDPtr(DB().Get(QStringLiteral("AVA_15")));
                return r;
            },
            {"*Automatic air vent", "AVA 15", "Dpp : 1e+6 Pa", "Body material : Brass",
                "Connection : Thread/R 1/2 (ISO 7-1, male)", "Version : Standard", "PN 10", ""}},
        {"shut-off valve",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_SSelSv>(QStringLiteral("CDS_SSelSv"));
                r->SetProductIDPtr(DB().Get(QStringLiteral("HUBSV_15")));
                return r;
            },
            {"*Ball valve", "Hub ball valve DN 15", "Body material : Dezincification-resistant brass",
                "Connection : Thread/R 3/4 (ISO 7-1, male)", "Version : Standard", "PN 10"}},
        {"DpC and BCV with its shut-off valve",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_SSelDpCBCV>(QStringLiteral("CDS_SSelDpCBCV"));
                auto* valve = FirstOf<CDB_ControlValve>(
                    [](const CDB_ControlValve* v) { return v->GetCvTableType() == CDB_ControlValve::eCvTableDpCBCv; });
                r->SetProductIDPtr(valve ? valve->GetIDPtr() : _NULL_IDPTR);
                r->SetSVIDPtr(DB().Get(QStringLiteral("HUBSV_15")));
                // The shut-off valve has its own accessory list, separate from that of the control
                // valve, and its rows follow directly after the shut-off valve they belong to.
                r->GetSVAccessoryList().AddEntry(0, {DB().Get(QStringLiteral("ACC_INSUL_S")), 0, false, false});
                return r;
            },
            {"*Combined DpC and bal. & ctrl. valve", "KD 15", "Rangeability : >100", "Leakage : 0.01 % of Kvs", "",
                "*Ball valve", "Hub ball valve DN 15", "Body material : Dezincification-resistant brass",
                "Connection : Thread/R 3/4 (ISO 7-1, male)", "Version : Standard", "PN 10", "",
                "*Shut-off valve accessories", "Insulation shell DN 15-20 : Insulation shell, heating and cooling"}},
        {"water make-up set of two",
            [this]() -> CData* {
                auto* r = NewRecord<CDS_SSelPMaint>(QStringLiteral("CDS_SSelPMaint"));
                // Without pressurisation the summary holds the make-up part alone. The one set
                // yields two sections, the filling unit and the cartridge, each with its own
                // quantity of 1, and the accessories follow once after both.
                r->SetPMType(CDS_SSelPMaint::eNoPressurisation);
                r->SetWaterMakeUpNumber(1);
                r->SetWaterMakeUpSetIDPtr(DB().Get(QStringLiteral("WTSET_FILL_SOFT12")));
                r->GetWaterMakeUpAccessoryList().AddEntry(
                    0, {DB().Get(QStringLiteral("ACC_INSUL_S")), 0, false, false});
                return r;
            },
            {"*Dromel - Brumo", "BRUMO FILL", "PS : 1e+6 Pa", "Power : 10 W", "Supply voltage : 230 V single phase",
                "Quantity: 1", "", "*Dromel - Brumo", "CART SOFT 12", "PS : 1e+6 Pa", "Power : 0 W",
                "Supply voltage : ", "Quantity: 1", "", "*Dromel - Brumo accessories",
                "Insulation shell DN 15-20 : Insulation shell, heating and cooling"}},
    };
    for (const Case& c : cases) {
        // Made and shown within the same pass, so a change to the shared catalogue made by one
        // case is still in force while its rows are read. A null record ends the whole loop, since
        // it would be dereferenced next.
        CData* record = c.make();
        ASSERT_NE(record, nullptr) << c.kind;
        EXPECT_EQ(RowsOf(record), c.rows) << c.kind;
    }
}

namespace {
// The sizing input of the pressure-maintenance layer, reduced to what a stored record needs.
class ConfSelPMInput : public IPMInputUser {
public:
    // The stubs keep no state. Read reports success without taking anything from the stream, which
    // matches Write putting nothing into it, so a record using this input stays consistent when
    // stored and read back.
    void CopyFrom(const IPMInputUser&) override {}
    void Write(CBinOStream&) const override {}
    bool Read(CBinIStream&) override { return true; }
    void SetFluid(const CWaterChar&) override {}
};
} // namespace

TEST_F(ConfSelTest, APumpUnitSplitsTheVesselAccessoriesBetweenItsTwoVessels)
{
    // Installed only while the record is made: it keeps its own input.
    SetPMInputUserFactory([]() -> std::unique_ptr<IPMInputUser> { return std::make_unique<ConfSelPMInput>(); });
    auto* r = NewRecord<CDS_SSelPMaint>(QStringLiteral("CDS_SSelPMaint"));
    SetPMInputUserFactory(nullptr);
    ASSERT_NE(r, nullptr);
    // Proves that the record obtained its input from the factory while it was installed; clearing
    // the factory afterwards does not take it away.
    ASSERT_NE(r->GetpInputUser(), nullptr);
    r->SetPMType(CDS_SSelPMaint::ePump);
    r->SetDromelIDPtr(DB().Get(QStringLiteral("MELTIRO_T_4_1")));
    r->SetDromelNumber(1);
    r->SetVesselIDPtr(DB().Get(QStringLiteral("PRIM_P200_6")));
    r->SetVesselNumber(1);
    r->SetSecondaryVesselNumber(1);
    r->SetIntermVesselIDPtr(DB().Get(QStringLiteral("SEC_P200_6")));
    // The last flag decides where the accessory is listed. With true, the DN 15-20 shell appears
    // under the primary and again under the secondary vessel; with false, the DN 25-32 shell
    // appears once, under the heading common to both. The list itself is one and the same.
    r->GetVesselAccessoryList().AddEntry(0, {DB().Get(QStringLiteral("ACC_INSUL_S")), 0, false, true});
    r->GetVesselAccessoryList().AddEntry(0, {DB().Get(QStringLiteral("ACC_INSUL_M")), 0, false, false});
    // Filled weight: 42 kg + 0.2 m3 of water at 20 degC.
    EXPECT_EQ(RowsOf(r),
        (ConfSelRows{"*Dromel - Meltiro", "MELTIRO T 4 1", "PS : 1e+6 Pa", "Power : 750 W",
            "Supply voltage : 230 V single phase", "Quantity: 1", "", "*Primary vessel", "Primary P 200",
            "Nominal volume : 0.2 m3", "Max. pressure : 600000 Pa", "Temp. range : -10/70 °C", "Weight : 42 kg",
            "Max. weight : 242 kg", "Quantity: 1", "", "*Primary vessel accessories",
            "Insulation shell DN 15-20 : Insulation shell, heating and cooling", "", "*Secondary vessel",
            "Secondary P 200", "Nominal volume : 0.2 m3", "Max. pressure : 600000 Pa", "Temp. range : -10/70 °C",
            "Weight : 42 kg", "Max. weight : 242 kg", "Quantity: 1", "", "*Secondary vessel accessories",
            "Insulation shell DN 15-20 : Insulation shell, heating and cooling", "", "*Prim. & sec. vessel accessories",
            "Insulation shell DN 25-32 : Insulation shell, heating and cooling"}));
}

TEST_F(ConfSelTest, TheVesselsMaxWeightIsFilledAtTheInputsMinimumTemperatureAsTheListShowsIt)
{
    // Used here instead of the stub above, because the test needs a real CPMInputUser whose
    // minimum temperature can be set. The factory is cleared again once the record exists, so that
    // records made in other tests do not pick it up.
    RegisterPressureEngine();
    auto* r = NewRecord<CDS_SSelPMaint>(QStringLiteral("CDS_SSelPMaint"));
    SetPMInputUserFactory(nullptr);
    ASSERT_NE(r, nullptr);
    auto* input = dynamic_cast<CPMInputUser*>(r->GetpInputUser());
    ASSERT_NE(input, nullptr);
    r->SetPMType(CDS_SSelPMaint::ePump);
    r->SetDromelIDPtr(DB().Get(QStringLiteral("MELTIRO_T_4_1")));
    r->SetDromelNumber(1);
    r->SetVesselIDPtr(DB().Get(QStringLiteral("PRIM_P200_6")));
    r->SetVesselNumber(1);
    auto* vessel = dynamic_cast<CDB_Vessel*>(DB().Get(QStringLiteral("PRIM_P200_6")).MP);
    ASSERT_NE(vessel, nullptr);
    // Far from the fluid's 20 degC, where water is lighter: the figure must follow the input.
    input->SetMinTemperature(90);
    // For water at about 965 kg/m3 the 0.2 m3 weigh some 193 kg, which with the 42 kg of the
    // vessel gives about 235 kg, against 242 kg at 20 degC. The expected text is computed and
    // formatted by the program's own functions, so the test checks agreement with them and not a
    // fixed figure.
    const double filled = ComputeWeightWhenFilled(&m_Project, vessel->m_dWeight, vessel->m_dNominalVolume, 90);
    ASSERT_GT(filled, 0);
    const std::string expected = "Max. weight : " + QString(FormatPhysValue(PHYS_MASS, filled, true)).toStdString();
    // Guards the test itself: if both temperatures gave the same text, a dialog that ignored the
    // input would pass as well.
    ASSERT_NE(expected, "Max. weight : 242 kg");
    const ConfSelRows rows = RowsOf(r);
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
}

TEST_F(ConfSelTest, AHubWithEverythingFillsItsEightLinesAndTheStoredRemarkStays)
{
    // Hub valves of a Dp-controlled hub: the shipped catalogue has none, so two stand here for
    // the test (taken out again below).
    auto* dpc = FirstOf<CDB_DpController>();
    ASSERT_NE(dpc, nullptr);
    IDPTR dpcValve, mvValve;
    ASSERT_TRUE(DB().CreateObject(dpcValve, QStringLiteral("CDB_HubValv"), QStringLiteral("CONFSEL_HV_DPC")));
    ASSERT_TRUE(DB().CreateObject(mvValve, QStringLiteral("CDB_HubValv"), QStringLiteral("CONFSEL_HV_MV")));
    // A hub valve only names the catalogue valve it stands for. The summary has to follow that ID,
    // which is why the rows below show DF 100 and MV-DS 15 and not the IDs created here.
    static_cast<CDB_HubValv*>(dpcValve.MP)->SetValveID(dpc->GetID());
    // Takes both objects out of the shared catalogue on every way out of the test from here on.
    // The references are captured by reference and declared earlier, so they are still alive when
    // the guard runs.
    ConfSelAtExit remove{[&dpcValve, &mvValve] {
        DB().DeleteObject(dpcValve, true);
        DB().DeleteObject(mvValve, true);
    }};
    static_cast<CDB_HubValv*>(mvValve.MP)
        ->SetValveID(FirstProductOf(QStringLiteral("REGVALV_TAB"), QStringLiteral("RVTYPE_MV")).ID);
    auto* temporary = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub")));
    temporary->Insert(ref, true);
    auto* hub = static_cast<CDS_HmHub*>(ref.MP);
    for (int i = 0; i < 4; ++i) {
        IDPTR station;
        ASSERT_TRUE(m_Project.CreateObject(station, QStringLiteral("CDS_HmHubStation")));
        hub->Insert(station, true);
        // As the hub builder makes them: a station is a circuit, not a module.
        static_cast<CDS_HmHubStation*>(station.MP)->SetBalType(QStringLiteral("RVTYPE_BV"), 1);
        ASSERT_FALSE(static_cast<CDS_HmHubStation*>(station.MP)->IsaModule());
    }
    hub->SetHMName(QStringLiteral("HUB-1"));
    hub->SetDescription(QStringLiteral("Flat 3"));
    // Flows are stored in m3/s: 0.5 m3/h is divided by 3600 here and must reappear as 0.5 m3/h in
    // the summary.
    hub->SetQ(0.5 / 3600.0);
    hub->SetMainPipesSide(1);
    hub->SetBalTypeIDPtr(QStringLiteral("DPCTYPE_STD"));
    // The return valve is the source of the Dp controller row and the supply valve that of the
    // measuring valve row. The first is set by its ID and the second by a reference; both must
    // lead to the catalogue object.
    hub->SetReturnValveID(QStringLiteral("CONFSEL_HV_DPC"));
    hub->SetSupplyValveIDPtr(DB().Get(QStringLiteral("CONFSEL_HV_MV")));
    hub->SetConnectIDPtr(DB().Get(QStringLiteral("CONN_ISO7_1F")));
    hub->SetStationConnectIDPtr(DB().Get(QStringLiteral("HUBCONN_EXT34")));
    hub->GetSelectedInfos()->SetRemark(QStringLiteral("Keep me"));
    ConfSelRows rows;
    QString title, remark;
    CDlgConfSel dlg;
    dlg.SetHub(hub);
    Run(dlg, [&](CDlgConfSel& d) {
        rows = ConfSelSummary(d);
        // The hub's name appears in the header of the list and not as a row, so it is read
        // separately. None of the eight rows is bold, hence no asterisk in the expected texts.
        title = d.GetpList()->headerItem()->text(0);
        remark = d.GetpEditRemark()->toPlainText();
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(title, QStringLiteral("Sorvane Label ID : HUB-1"));
    EXPECT_EQ(rows, (ConfSelRows{"Flat 3", "4 Stations", "Total flow = 0.5 m3/h", "Main supply on the right",
                          "Dp controller DF 100 [30000-150000] Pa", "Measuring valve: MV-DS 15",
                          "Sorvane connection : Rp 1 female", "Station connection : G 3/4 male, 40 mm extension"}));
    EXPECT_EQ(remark, QStringLiteral("Keep me"));
}

TEST_F(ConfSelTest, ConfirmingAnAlreadySelectedHubAddsNoTemporaryHub)
{
    auto* temporary = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP);
    auto* selected = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("SELHUB_TAB")).MP);
    ASSERT_TRUE(temporary && selected);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub")));
    selected->Insert(ref, true);
    // Counted just before the dialog runs instead of assuming an empty table. Since the hub
    // already lies in the selected table, OK has nothing to move and must not add a working copy
    // either.
    const int before = temporary->GetItemCount();
    CDlgConfSel dlg;
    dlg.SetHub(static_cast<CDS_HmHub*>(ref.MP));
    EXPECT_EQ(Run(dlg, [](CDlgConfSel& d) { d.GetpButtonOK()->click(); }), IDOK);
    EXPECT_EQ(ref.MP->GetOwnerTable(), selected);
    EXPECT_EQ(temporary->GetItemCount(), before);
}

namespace {
// A scheme picture of one colour, 300 x 100, that notes the arrangement it was asked for.
class ConfSelSchemePicture : public IDpCSchemePicture {
public:
    // Writes into a vector owned by the test, because the dialog makes and drops the picture
    // itself and the test cannot query it afterwards. The vector must outlive every picture the
    // factory makes.
    explicit ConfSelSchemePicture(std::vector<int>* asked) : m_pAsked(asked) {}
    bool BuildDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn, const IDPTR&, const IDPTR&) override
    {
        *m_pAsked = {mvLocation, dpcLocation, dpStabilisedOn};
        m_Image = QImage(300, 100, QImage::Format_RGB32);
        m_Image.fill(QColor(200, 30, 30));
        return true;
    }
    // Reports that no component is found, so the caller gets no position in the picture to place
    // anything at.
    std::optional<QPoint> FindComponent(int) const override { return std::nullopt; }
    // Puts the old picture at the given offset on a larger canvas. The margin has the same colour,
    // so the later check of the centre pixel does not depend on where the old picture ends up.
    void EnlargeCanvas(int w, int h, int dx, int dy) override
    {
        QImage larger(w, h, QImage::Format_RGB32);
        larger.fill(QColor(200, 30, 30));
        // The painter is a temporary and is destroyed at the end of this statement, so painting on
        // the image has finished before it is assigned to the member.
        QPainter(&larger).drawImage(dx, dy, m_Image);
        m_Image = larger;
    }
    void DrawText(const QString&, int, int, int, unsigned int, const QFont&) override {}
    void DrawDimensionLine(QPoint, QPoint) override {}
    void StackPictures(const QString&, unsigned int, const QString&, unsigned int, int) override {}
    // Returns a reference to the member, valid as long as the picture object lives and changed by
    // a later build or enlargement.
    const QImage& GetImage() const override { return m_Image; }

private:
    std::vector<int>* m_pAsked;
    QImage m_Image;
};
} // namespace

TEST_F(ConfSelTest, ADpCSelectionShowsTheInstallationSchemeOfItsArrangement)
{
    std::vector<int> asked;
    RegisterDpCSchemePicture([&asked] { return std::make_unique<ConfSelSchemePicture>(&asked); });
    // Declared after the vector and therefore destroyed before it, so the registered factory never
    // refers to a vector that is gone.
    ConfSelAtExit unregister{[] { RegisterDpCSchemePicture({}); }};
    auto* r = NewRecord<CDS_SSelDpC>(QStringLiteral("CDS_SSelDpC"));
    auto* dpc = FirstOf<CDB_DpController>();
    ASSERT_NE(dpc, nullptr);
    r->SetDpCIDPtr(dpc->GetIDPtr());
    r->SetProductIDPtr(FirstProductOf(QStringLiteral("REGVALV_TAB"), QStringLiteral("RVTYPE_MV")));
    // Stabilisation and measuring valve location are set on the record, whereas the controller's
    // location comes from the catalogue product. The dialog has to gather the arrangement from
    // both sources.
    r->SetDpStab(CDS_SSelDpC::eDpStabOnCv);
    r->SetMvLoc(CDS_SSelDpC::eMvLocInside);
    r->SetKvsCv(2.5);
    r->SetQ(0.2 / 3600.0);
    CDlgConfSel dlg;
    dlg.SetSelection(r);
    QImage shown;
    Run(dlg, [&shown](CDlgConfSel& d) {
        // Copied while the dialog is up. QImage shares its data by reference count, so the copy
        // stays valid after the dialog has dropped its own.
        shown = d.GetPicture();
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(asked, std::vector<int>({CDS_SSelDpC::eMvLocInside, dpc->GetDpCLoc(), CDS_SSelDpC::eDpStabOnCv}));
    // The 400 x 100 picture (margins added) turned a quarter: taller than wide, in its colour.
    ASSERT_FALSE(shown.isNull());
    // Only the proportions are checked: 400 x 100 turned is 100 x 400, and shrinking to the frame
    // keeps it taller than wide whatever the size of the frame. The centre pixel then shows that
    // the picture comes from the registered class.
    EXPECT_GT(shown.height(), shown.width());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(200, 30, 30));
}
