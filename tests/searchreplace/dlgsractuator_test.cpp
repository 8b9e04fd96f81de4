// The actuator replacement window: the walk through the matches, the solutions it proposes for a
// control valve, the changes Apply and Apply all write into circuits and selections, its lists,
// and the working copies it leaves nowhere.

#include "searchreplace_support.h"

#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pricelist.h"
#include "catalogue/productset.h"
#include "core/binstream.h"
#include "network/components/cv.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsractuator.h"
#include "searchreplace/dlgsrpageactuator.h"
#include "searchreplace/srreplacelists.h"
#include "searchreplace/srworkingcopies.h"
#include "ui/extlistctrl.h"
#include "ui/syscolors.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>

#include <deque>

using namespace searchreplace_test;

namespace actr_test {

// Answers the message boxes that open, in turn, from inside any modal run; keeps their texts.
class BoxAnswers {
public:
    // A message box blocks the code that opened it, so the answer has to come from a timer that
    // its nested event loop keeps serving. Every 5 ms the timer looks at the active modal widget
    // and skips the tick while that is something else, such as the replacement window itself.
    // Create the object before the click that opens the box.
    explicit BoxAnswers(std::deque<QMessageBox::StandardButton> answers) : m_Answers(std::move(answers))
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || m_Answers.empty())
                return;
            // The text is taken before the click, as the box may be gone once it is answered.
            texts.push_back(box->text());
            QAbstractButton* button = box->button(m_Answers.front());
            m_Answers.pop_front();
            // The timer stops with the last answer, before the click, so a box beyond the expected
            // ones is not touched by this object.
            if (m_Answers.empty())
                m_Timer.stop();
            // A box that lacks the expected button is rejected instead, so that its modal run ends
            // and the test can go on to its comparisons.
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                box->reject();
        });
        m_Timer.start();
    }
    QStringList texts;

private:
    // One answer is used for each box, from the front; the order must be that in which the boxes
    // open.
    std::deque<QMessageBox::StandardButton> m_Answers;
    QTimer m_Timer;
};

// Finds a control by both its class and its id among all descendants, null when there is none.
// Most callers use the result directly, so a wrong id or class shows as a crash and not as a
// failed check.
template <class W>
W* ActrControl(QWidget* in, int id)
{
    for (W* w : in->findChildren<W*>())
        if (GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

// Packs a colour with red in the lowest byte, the layout the list control reports. The pale red
// (196, 158, 154), in hex C4, 9E, 9A, becomes 0x9A9EC4, and pure red becomes 0x0000FF.
quint32 ColorRefOf(const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

struct ActrRow {
    QString col0, col1;
};

} // namespace actr_test

using namespace actr_test;
using Dlg = CDlgSearchAndReplaceActuator;

// Fixture for the window's tests. Store and Circuit make the project records to be matched, Params
// packs them as the page would, and Run opens the window on them and lets a test act in its modal
// run. The list helpers then read what the window shows, while the tests check the records
// themselves after Run returns.
class ActuatorReplacementTest : public SearchReplaceTest {
protected:
    void SetUp() override
    {
        SearchReplaceTest::SetUp();
        // This has to come before the lookups below, because the FIX_ objects come from the
        // fixture text. If the reading fails, its own ASSERT returns just from that function, and
        // the null pointers are then caught by the ASSERT_TRUE below.
        ReadFixtures();
        m_pValve = dynamic_cast<CDB_ControlValve*>(Ref("CV_KV2_15_04").MP);
        m_pFixValve = dynamic_cast<CDB_ControlValve*>(Ref("FIX_CV_2ADP").MP);
        m_pFixActuator = dynamic_cast<CDB_ElectroActuator*>(Ref("FIX_ACT_24P").MP);
        m_pSet = dynamic_cast<CDB_Set*>(Ref("CS_KV2_15_04_S3P").MP);
        ASSERT_TRUE(m_pValve && m_pFixValve && m_pFixActuator && m_pSet);
        // The set tests rely on this property of the catalogue valve, so a changed catalogue fails
        // here and not somewhere inside a window.
        ASSERT_EQ(m_pValve->GetPartOfaSet(), 1);
    }

    // The fixture catalogue objects, read once over the shipped catalogue of the suite.
    static void ReadFixtures()
    {
        // The catalogue is shared by the suite while SetUp runs for each test; without this check
        // the same objects would be read in again every time.
        if (Ref("FIX_CV_2ADP").MP)
            return;
        QFile file(QStringLiteral(TARVELLO_FIXTURES_DIR "/searchreplace/actuator_fixtures.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        // The reader gets its text as UTF-16 with a byte order mark and CR LF line ends, so the
        // UTF-8 file is converted in memory first.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        CBinOStream bytes;
        bytes.WriteU16(0xFEFF);
        // The appended END line gives the reader a defined stop. It returns the word it stopped
        // at, so the comparison with END below shows that the reading got through the whole file.
        bytes.WriteUtf16(text + QStringLiteral("END\r\n"));
        CBinIStream in(bytes.TakeData());
        int counter = 0;
        ASSERT_EQ(s_pDB->ReadTextObjects(in, counter), QStringLiteral("END"));
        ASSERT_TRUE(Ref("FIX_CV_2ADP").MP);
    }

    // Adds a selection to the project's control-valve table and returns it; the project keeps the
    // object. The static_cast requires that cls names a class derived from CDS_SSelCtrl. The
    // checks are EXPECT because a GoogleTest ASSERT cannot be used in a function that returns a
    // value.
    CDS_SSelCtrl* Store(const CData* valve, const CData* actuator = nullptr, bool package = false,
                        const char* cls = "CDS_SSelCv")
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QLatin1String(cls)));
        m_Project.GetTable(QStringLiteral("CTRLVALVE_TAB"))->Insert(ref, true);
        auto* sel = static_cast<CDS_SSelCtrl*>(ref.MP);
        sel->SetProductIDPtr(valve->GetIDPtr());
        // Without an actuator the new selection's actuator reference is left as it was created,
        // which is how the tests get a valve to add one to.
        if (actuator)
            sel->SetActrIDPtr(actuator->GetIDPtr());
        sel->SetSelectedAsAPackage(package);
        return sel;
    }
    CDS_HydroMod* Circuit(CTable* parent, int pos, const char* name, const CData* valve, const CData* actuator,
                          bool asSet)
    {
        CDS_HydroMod* hm = Make(parent, pos, name, false, "STEEL_GEN_20");
        // A scheme with a control valve, so that the window's copy of the circuit has one too.
        hm->SetSchemeIDPtr(Ref("2WD_BV1"), true);
        // A valve is created just when the scheme did not bring one. The pointer is fetched again
        // afterwards, so both ways lead to the same object.
        EXPECT_TRUE(hm->GetpCV() || hm->CreateCv(1));
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        cv->SetKelCv(true);
        cv->SetCvIDPtr(valve->GetIDPtr());
        cv->SetActrIDPtr(actuator ? actuator->GetIDPtr() : IDPTR());
        cv->SetCvActrSetChoice(asSet ? 1 : 0);
        return hm;
    }

    // The parameters the actuator page hands over: remove (2 items) or add (7 items).
    std::vector<quintptr> Params(int scope, void* matches, bool remove, const char* signal = nullptr,
                                 bool higher = false, bool forceSet = false)
    {
        // The window takes its input as a plain list of integers in which position carries the
        // meaning: scope, matches, power, signal, a number, higher functionality, forced set.
        // Pointers travel as integers, so no type is checked; scope 0 needs a vector of circuits
        // and scope 1 a vector of selections, which must outlive the window.
        std::vector<quintptr> p{quintptr(scope), reinterpret_cast<quintptr>(matches)};
        if (remove)
            return p;
        // Members and not locals, because the list holds their addresses and is read after this
        // function has returned. The next call for adding overwrites them, so one list should be
        // used up before another is made.
        m_Power = IDPTR();
        m_Signal = signal ? Ref(signal) : IDPTR();
        p.push_back(reinterpret_cast<quintptr>(&m_Power));
        p.push_back(reinterpret_cast<quintptr>(&m_Signal));
        p.push_back(3);
        p.push_back(higher ? 1 : 0);
        p.push_back(forceSet ? 1 : 0);
        return p;
    }
    // Opens the window on the matches as the page does (its parent the page), runs act inside its
    // modal run, then closes it by its Close button when act left it open.
    void Run(const std::vector<quintptr>& params, bool remove, const std::function<void(Dlg&)>& act)
    {
        // An already open dialog is used again in whatever scope it has. A test that changes from
        // selections to circuits must reset m_pDialog first, so that a new one opens in the scope
        // of params[0].
        if (!m_pDialog)
            Open(params[0] != 0 ? 1 : 0);
        auto* page = m_pDialog->GetPage(CDlgSearchReplace::kPageActuator);
        Dlg dialog(page, remove);
        ASSERT_TRUE(dialog.Init(params));
        bool ran = false;
        // Queued before exec, which does not return until the window closes; the timer fires as
        // soon as the modal loop runs. Capturing by reference is fine because this function stays
        // blocked in exec meanwhile.
        QTimer::singleShot(0, &dialog, [&] {
            ran = true;
            act(dialog);
            // An ASSERT that fails inside act leaves just act, so this still closes the window and
            // exec can return. It is skipped when act closed the window itself, as the Escape test
            // does.
            if (dialog.isVisible())
                Click(&dialog, SRText(21688));
        });
        dialog.exec();
        // Guards against an empty success: if the modal run ended before the timer fired, none of
        // the checks in act would have been made.
        EXPECT_TRUE(ran);
    }

    static QPushButton* Btn(Dlg& d, int id) { return ActrControl<QPushButton>(&d, id); }
    static CExtListCtrl* List(Dlg& d, int id) { return ActrControl<CExtListCtrl>(&d, id); }
    static QString Label(Dlg& d, int id) { return ActrControl<QLabel>(&d, id)->text(); }
    static std::vector<ActrRow> Rows(CExtListCtrl* list)
    {
        std::vector<ActrRow> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back({list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)});
        return rows;
    }
    // Gives the first row whose text in the column is exactly this, or -1. Tests use -1 to state
    // that a product is not listed.
    static int RowOf(CExtListCtrl* list, int column, const QString& text)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(column) == text)
                return i;
        return -1;
    }
    // Like RowOf but by prefix, for rows that hold a caption followed by \" : \" and a value the
    // test does not want to fix.
    static int RowStarting(CExtListCtrl* list, int column, const QString& text)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(column).startsWith(text))
                return i;
        return -1;
    }
    static QStringList History(Dlg& d)
    {
        QStringList out;
        for (const ActrRow& r : Rows(List(d, Dlg::IDC_LIST_HISTORY)))
            out << r.col0;
        return out;
    }
    // Text and visibility are both required, since a hidden label may still hold the text of an
    // earlier match.
    static bool MessageShown(Dlg& d, int textId)
    {
        auto* label = ActrControl<QLabel>(&d, Dlg::IDC_STATIC_MESSAGE);
        return label->isVisible() && label->text() == SRText(textId);
    }
    // Goes through the project's whole index and not one table, so working copies of the same
    // class are counted as well. That is what lets a test notice copies left behind.
    int CountOfClass(const char* cls) const
    {
        int n = 0;
        const CDataIndex& index = m_Project.GetIndex();
        for (int i = 0; i < index.GetCount(); ++i)
            n += index.At(i)->GetClassName() == QLatin1String(cls) ? 1 : 0;
        return n;
    }

    CDB_ControlValve* m_pValve = nullptr;
    CDB_ControlValve* m_pFixValve = nullptr;
    CDB_ElectroActuator* m_pFixActuator = nullptr;
    CDB_Set* m_pSet = nullptr;
    // Targets of the addresses that Params puts into the list; they have to stay in place while a
    // window uses it.
    IDPTR m_Power, m_Signal;
};

TEST_F(ActuatorReplacementTest, AddsToThreeStoredValvesOneByOneThenAllAtOnceAndLeavesNoCopy)
{
    std::vector<CDS_SSelCtrl*> sels{Store(m_pValve), Store(m_pValve), Store(m_pValve)};
    Open(1);
    Choose(m_pDialog.get(), CDlgSearchReplace::IDC_COMBO_PAGES, m_pDialog->GetPage(CDlgSearchReplace::kPageActuator)->GetTitle());
    auto* page = static_cast<CDlgSRPageActuator*>(m_pDialog->GetPage(CDlgSearchReplace::kPageActuator));
    auto* add = ActrControl<QAbstractButton>(page, CDlgSRPageActuator::IDC_ADD);
    // The click goes close to the left edge and not to the centre, since with a wide Qt check or
    // radio button the centre can lie outside the area that reacts.
    QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(6, add->height() / 2));
    Choose(page, CDlgSRPageActuator::IDC_POWER, SRText(23670));
    ClickItem(SRText(23776));
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    // Cleared before Start, so that the changed flag checked at the end can be put down to the
    // replacement run and not to storing the selections.
    m_Project.ResetChanged();
    bool shown = false;
    QStringList boxes;
    // Must be queued before Start is clicked: that click does not return until the modal window is
    // closed. If another widget is modal, the ASSERT leaves the lambda and shown stays false,
    // which fails the test below.
    QTimer::singleShot(0, m_pDialog.get(), [&] {
        auto* d = qobject_cast<Dlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        shown = true;
        EXPECT_EQ(d->windowTitle(), SRText(23809));
        EXPECT_EQ(Label(*d, Dlg::IDC_STATIC_LEFT), QStringLiteral("Individual selection (1/3)"));
        EXPECT_TRUE(Label(*d, Dlg::IDC_STATIC_RIGHT).startsWith(QStringLiteral("Corresponding control valve with actuator (Solution 1/")));
        // The match as it was: the valve alone; the solution: the valve with an actuator.
        CExtListCtrl* left = List(*d, Dlg::IDC_LIST_LEFT);
        CExtListCtrl* right = List(*d, Dlg::IDC_LIST_RIGHT);
        EXPECT_EQ(left->topLevelItem(0)->text(0), m_pValve->GetArtNum());
        EXPECT_TRUE(left->IsCellBold(0, 0));
        EXPECT_EQ(RowStarting(left, 1, SRText(23827)), -1);
        EXPECT_GE(RowStarting(right, 1, SRText(23827) + QStringLiteral(" : ")), 0);
        EXPECT_FALSE(Btn(*d, Dlg::IDC_PREVIOUS)->isEnabled());
        EXPECT_TRUE(Btn(*d, Dlg::IDC_NEXT)->isEnabled());
        EXPECT_TRUE(Btn(*d, Dlg::IDC_APPLYALL)->isEnabled());

        // Apply writes to the current match and moves on to the next, so the index goes from 0 to
        // 1 and the label from 1/3 to 2/3, while the second selection is still without an
        // actuator.
        Click(d, SRText(23840));
        EXPECT_EQ(d->GetCurrentMatch(), 1);
        EXPECT_EQ(Label(*d, Dlg::IDC_STATIC_LEFT), QStringLiteral("Individual selection (2/3)"));
        EXPECT_TRUE(sels[0]->GetActuatorIDPtr().MP);
        EXPECT_FALSE(sels[1]->GetActuatorIDPtr().MP);
        ASSERT_EQ(History(*d).size(), 1);
        EXPECT_TRUE(History(*d)[0].startsWith(QStringLiteral("Ind. sel. 1 : [") + m_pValve->GetReference()));

        // Made before the click, because the total's message box opens and is answered inside it.
        // The texts are copied out while the object still exists.
        BoxAnswers answers({QMessageBox::Ok});
        Click(d, SRText(23841));
        boxes = answers.texts;
        // One line from the single Apply and two from Apply all. The total in the message box is 3
        // for the same reason: it includes the match applied before.
        EXPECT_EQ(History(*d).size(), 3);
        for (int id : {Dlg::IDC_APPLY, Dlg::IDC_APPLYALL, Dlg::IDC_NEXT})
            EXPECT_FALSE(Btn(*d, id)->isEnabled()) << id;
        EXPECT_EQ(Label(*d, Dlg::IDC_STATIC_RIGHT), SRText(23849));
        // The last match on show, applied: its result in grey on the button face.
        CExtListCtrl* result = List(*d, Dlg::IDC_LIST_RIGHT);
        EXPECT_EQ(result->GetCellBackground(0, 0), qint64(ColorRefOf(GetSysColor(COLOR_MENU))));
        EXPECT_EQ(result->GetCellTextColor(0, 0, false), ColorRefOf(GetSysColor(COLOR_GRAYTEXT)));
        Click(d, SRText(21688));
    });
    QTest::mouseClick(m_pDialog->GetStartButton(), Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Total of actuators added to control valve = 3.")});
    for (CDS_SSelCtrl* sel : sels)
        EXPECT_TRUE(dynamic_cast<CDB_ElectroActuator*>(sel->GetActuatorIDPtr().MP));
    // The pictures went with their table: only the three selections are left.
    EXPECT_FALSE(m_Project.Get(QString::fromLatin1(Dlg::kSelCopyTable)).MP);
    // The window's copies are of the same class as the originals, so a copy that outlived its
    // table would raise this count above 3.
    EXPECT_EQ(CountOfClass("CDS_SSelCv"), 3);
    EXPECT_TRUE(m_Project.IsChanged());
}

TEST_F(ActuatorReplacementTest, WrongItemCountsOpenNothingAndNoMatchDisablesTheWalk)
{
    std::vector<CDS_SSelCtrl*> none;
    Open(1);
    auto* page = m_pDialog->GetPage(CDlgSearchReplace::kPageActuator);
    struct Case {
        bool remove;
        size_t items;
    };
    // The remove window accepts 2 items and the add window 7. The cases give each of them the
    // other's count and one item too few.
    for (const Case c : {Case{true, 7}, Case{false, 2}, Case{true, 1}, Case{false, 6}}) {
        SCOPED_TRACE(c.items);
        std::vector<quintptr> params = Params(1, &none, false);
        // The list starts with the 7 items for adding and is cut to size, so the remaining entries
        // are valid and the count alone is the reason for the refusal.
        params.resize(c.items);
        Dlg dialog(page, c.remove);
        EXPECT_FALSE(dialog.Init(params));
    }
    // A refused Init must not leave its table of copies in the project.
    EXPECT_FALSE(m_Project.Get(QString::fromLatin1(Dlg::kSelCopyTable)).MP);

    // No match at all: nothing to apply or to walk to, Close still closes.
    Run(Params(1, &none, false), false, [&](Dlg& d) {
        for (int id : {Dlg::IDC_APPLY, Dlg::IDC_APPLYALL, Dlg::IDC_PREVIOUS, Dlg::IDC_NEXT})
            EXPECT_FALSE(Btn(d, id)->isEnabled()) << id;
        EXPECT_TRUE(Btn(d, Dlg::IDC_CLOSE)->isEnabled());
        EXPECT_EQ(List(d, Dlg::IDC_LIST_LEFT)->topLevelItemCount(), 0);
        EXPECT_EQ(List(d, Dlg::IDC_LIST_RIGHT)->topLevelItemCount(), 0);
    });
}

TEST_F(ActuatorReplacementTest, ASelectionOfAnotherClassGetsNoCopyAndLaterChangesLandOnTheirOwnRecords)
{
    // The first match is of a kind the window keeps no picture of; the two after it must still
    // show and change their own valve.
    CDS_SSelCtrl* other = Store(m_pValve, nullptr, false, "CDS_SSelDpCBCV");
    CDS_SSelCtrl* first = Store(m_pFixValve);
    CDS_SSelCtrl* second = Store(m_pValve);
    std::vector<CDS_SSelCtrl*> matches{other, first, second};
    Run(Params(1, &matches, false), false, [&](Dlg& d) {
        // The copies are found by match position. The missing first one must leave a gap, not
        // shift the others, or the second match would show and change the third one's valve.
        EXPECT_FALSE(d.GetCopy(0));
        ASSERT_TRUE(d.GetCopy(1) && d.GetCopy(2));
        EXPECT_TRUE(MessageShown(d, 23859));
        EXPECT_EQ(ActrControl<QLabel>(&d, Dlg::IDC_STATIC_MESSAGE)->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_FALSE(Btn(d, Dlg::IDC_APPLY)->isEnabled());
        Click(&d, SRText(23838));
        EXPECT_FALSE(ActrControl<QLabel>(&d, Dlg::IDC_STATIC_MESSAGE)->isVisible());
        // This valve has two article numbers joined by \"&\"; the list gives each its own row, so
        // the first row holds just the part before the sign.
        EXPECT_EQ(List(d, Dlg::IDC_LIST_LEFT)->topLevelItem(0)->text(0), m_pFixValve->GetArtNum().split(u'&').front());
        Click(&d, SRText(23840));
        EXPECT_EQ(List(d, Dlg::IDC_LIST_LEFT)->topLevelItem(0)->text(0), m_pValve->GetArtNum());
        // Applying the last match has no next one to go to, so the window stays at index 2 and two
        // steps back reach index 0.
        Click(&d, SRText(23840));
        // Back to the first: still nothing to do there.
        Click(&d, SRText(23839));
        Click(&d, SRText(23839));
        EXPECT_TRUE(MessageShown(d, 23859));
        // The first match does not count as applied; its record is checked below to be still
        // without an actuator.
        EXPECT_EQ(d.GetAppliedCount(), 2);
    });
    EXPECT_FALSE(other->GetActuatorIDPtr().MP);
    EXPECT_EQ(first->GetActuatorIDPtr().MP, m_pFixActuator);
    auto* added = dynamic_cast<CDB_Actuator*>(second->GetActuatorIDPtr().MP);
    ASSERT_TRUE(added);
    // The actuator is tested against the second selection's own valve, which would show up a
    // solution that had been worked out for the neighbouring match.
    EXPECT_TRUE(m_pValve->IsActuatorFitting(added));
}

TEST_F(ActuatorReplacementTest, AForcedSetIsProposedAloneAndSeveralSolutionsAreScrolled)
{
    CDS_SSelCtrl* sel = Store(m_pValve);
    std::vector<CDS_SSelCtrl*> matches{sel};
    struct Case {
        const char* what;
        bool forceSet;
    };
    for (const Case c : {Case{"sets forced: the one set of a 0-10 V actuator", true}, Case{"single actuators", false}}) {
        SCOPED_TRACE(c.what);
        Run(Params(1, &matches, false, nullptr, false, c.forceSet), false, [&](Dlg& d) {
            // The solutions are either sets or single actuators, not a mixture; the list of the
            // other sort stays empty.
            EXPECT_EQ(d.AreSetSolutions(), c.forceSet);
            if (c.forceSet)
                EXPECT_TRUE(d.GetActuatorSolutions().empty());
            else
                EXPECT_TRUE(d.GetSetSolutions().empty());
            const int count = d.GetSolutionCount();
            ASSERT_GE(count, 1);
            // One match: neither walk nor Apply all.
            for (int id : {Dlg::IDC_APPLYALL, Dlg::IDC_PREVIOUS, Dlg::IDC_NEXT})
                EXPECT_FALSE(Btn(d, id)->isEnabled()) << id;
            // The bar steps through several solutions only.
            QScrollBar* bar = ActrControl<QScrollBar>(&d, Dlg::IDC_SCROLL);
            EXPECT_EQ(bar->isEnabled(), count > 1);
            CExtListCtrl* right = List(d, Dlg::IDC_LIST_RIGHT);
            if (c.forceSet) {
                // A set: its reference first, "Set" below its name, a "-" beside the valve.
                EXPECT_EQ(right->topLevelItem(0)->text(0), d.GetSetSolutions()[0]->GetReference());
                EXPECT_EQ(right->topLevelItem(1)->text(1), SRText(23814));
                EXPECT_GE(RowOf(right, 0, QStringLiteral("-")), 0);
            }
            if (count > 1 && !c.forceSet) {
                EXPECT_EQ(bar->minimum(), 0);
                // The bar counts from 0 and the label from 1: with the bar at value 1 the label
                // reads \"Solution 2/n\", and the largest value is n - 1.
                EXPECT_EQ(bar->maximum(), count - 1);
                const int actuatorRow = RowOf(right, 1, d.GetActuatorSolutions()[0]->GetName());
                EXPECT_GE(actuatorRow, 0);
                // The bar's lower arrow shows the next solution.
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
                EXPECT_EQ(d.GetCurrentSolution(), 1);
                EXPECT_EQ(bar->value(), 1);
                EXPECT_TRUE(Label(d, Dlg::IDC_STATIC_RIGHT).contains(QStringLiteral("(Solution 2/%1)").arg(count)));
                EXPECT_GE(RowOf(right, 1, d.GetActuatorSolutions()[1]->GetName()), 0);
            }
            Click(&d, SRText(23840));
        });
        // Apply takes over the solution on show. With sets forced the selection becomes a package,
        // and its actuator must be the very one the stored set has as its second product.
        EXPECT_EQ(sel->IsSelectedAsAPackage(false), c.forceSet);
        auto* actuator = dynamic_cast<CDB_Actuator*>(sel->GetActuatorIDPtr().MP);
        ASSERT_TRUE(actuator);
        if (c.forceSet) {
            auto* set = dynamic_cast<CDB_Set*>(sel->GetActrSetIDPtr().MP);
            ASSERT_TRUE(set);
            EXPECT_EQ(set->GetSecondIDPtr().MP, actuator);
        }
        // Both cases use the same selection, so the actuator, the package mark and the set are all
        // taken back; the second case would otherwise start from a valve that already has an
        // actuator.
        sel->SetActrIDPtr(IDPTR());
        sel->SetSelectedAsAPackage(false);
        sel->ClearActrSetIDPtr();
    }
}

TEST_F(ActuatorReplacementTest, HigherFunctionalityIsAskedForInASecondPassOnlyAndMarked)
{
    CDS_SSelCtrl* sel = Store(m_pFixValve);
    std::vector<CDS_SSelCtrl*> matches{sel};
    // Without higher functionality a 3-point signal finds nothing for the proportional actuator.
    Run(Params(1, &matches, false, "SIG_3POINT", false), false, [&](Dlg& d) {
        EXPECT_TRUE(MessageShown(d, 23848));
        EXPECT_EQ(d.GetSolutionCount(), 0);
        EXPECT_FALSE(Btn(d, Dlg::IDC_APPLY)->isEnabled());
        EXPECT_EQ(List(d, Dlg::IDC_LIST_RIGHT)->topLevelItemCount(), 0);
        // Apply is disabled here, so the click must have no effect; the selection is checked for
        // that after the window has closed.
        Click(&d, SRText(23840));
    });
    EXPECT_FALSE(sel->GetActuatorIDPtr().MP);
    Run(Params(1, &matches, false, "SIG_3POINT", true), false, [&](Dlg& d) {
        // The same request with higher functionality allowed now finds the proportional actuator,
        // and nothing else.
        ASSERT_EQ(d.GetSolutionCount(), 1);
        EXPECT_EQ(d.GetActuatorSolutions()[0], m_pFixActuator);
        EXPECT_FALSE(ActrControl<QScrollBar>(&d, Dlg::IDC_SCROLL)->isEnabled());
        CExtListCtrl* right = List(d, Dlg::IDC_LIST_RIGHT);
        const int mark = RowOf(right, 1, SRText(23837));
        ASSERT_GE(mark, 0);
        EXPECT_TRUE(right->IsCellBold(mark, 1));
        EXPECT_EQ(right->GetCellTextColor(mark, 1, false), CSRReplaceListWriter::kRed);
        const int signal = RowStarting(right, 1, SRText(23828));
        ASSERT_GE(signal, 0);
        // The mark stands below the input signal it refers to, and both are bold and red because
        // the signal is what differs from the request.
        EXPECT_LT(signal, mark);
        EXPECT_TRUE(right->IsCellBold(signal, 1));
        EXPECT_EQ(right->GetCellTextColor(signal, 1, false), CSRReplaceListWriter::kRed);
        // Its power supply line is plain.
        const int power = RowStarting(right, 1, SRText(23827));
        EXPECT_FALSE(right->IsCellBold(power, 1));
    });
}

TEST_F(ActuatorReplacementTest, AdaptersAStoredOneStaysTwoFoundNoneIsAdded)
{
    CDS_SSelCtrl* bare = Store(m_pFixValve);
    CDS_SSelCtrl* withAdapter = Store(m_pFixValve);
    withAdapter->GetAccessoryList().Add(Ref("FIX_ADP_B"), 1);
    std::vector<CDS_SSelCtrl*> matches{bare, withAdapter};
    Run(Params(1, &matches, false), false, [&](Dlg& d) {
        // The actuator joins the valve by either of two adapters: none is chosen.
        ASSERT_EQ(d.GetSolutionCount(), 1);
        EXPECT_FALSE(d.GetAdapter());
        // Besides applying the first match this moves on to the second, whose stored adapter is
        // then the one the window reports.
        Click(&d, SRText(23840));
        EXPECT_EQ(d.GetAdapter(), Ref("FIX_ADP_B").MP);
        CExtListCtrl* right = List(d, Dlg::IDC_LIST_RIGHT);
        EXPECT_GE(RowOf(right, 0, QStringLiteral("16 902")), 0);
        Click(&d, SRText(23840));
    });
    EXPECT_EQ(bare->GetActuatorIDPtr().MP, m_pFixActuator);
    // The actuator was added without an adapter, because two would fit and the window does not
    // pick one for the user.
    EXPECT_EQ(bare->GetAccessoryList().GetCount(1), 0);
    EXPECT_EQ(withAdapter->GetAccessoryList().GetCount(1), 1);
    EXPECT_EQ(withAdapter->GetAccessoryList().GetFirst(1).IDPtr.MP, Ref("FIX_ADP_B").MP);

    // Removing from a selection keeps its adapter; from a circuit the adapter goes with the actuator.
    std::vector<CDS_SSelCtrl*> again{withAdapter};
    // Continues with the selection the first run has just changed: it now has an actuator to
    // remove and still has its own adapter.
    Run(Params(1, &again, true), true, [&](Dlg& d) {
        EXPECT_EQ(d.windowTitle(), SRText(23808));
        EXPECT_EQ(Label(d, Dlg::IDC_STATIC_RIGHT), SRText(23810));
        Click(&d, SRText(23840));
        EXPECT_EQ(Label(d, Dlg::IDC_STATIC_RIGHT), SRText(23850));
        ASSERT_EQ(History(d).size(), 1);
        // A history line reads from left to right as what was there, products parted by
        // semicolons, then an arrow and what is left. The adapter that stays in the selection is
        // not mentioned.
        EXPECT_EQ(History(d)[0], QStringLiteral("Ind. sel. 1 : ") + SRProductText(m_pFixValve) + QStringLiteral("; ") +
                                     SRProductText(m_pFixActuator) + QStringLiteral(" -> ") + SRProductText(m_pFixValve));
    });
    EXPECT_FALSE(withAdapter->GetActuatorIDPtr().MP);
    EXPECT_EQ(withAdapter->GetFailSafe(), -1);
    EXPECT_EQ(withAdapter->GetAccessoryList().GetCount(1), 1);

    m_pRoot = static_cast<ComputeCountingHM*>(Make(nullptr, 1, "Net", true, "STEEL_GEN_20", "ComputeCountingHM"));
    CDS_HydroMod* hm = Circuit(m_pRoot, 1, "C1", m_pFixValve, m_pFixActuator, false);
    hm->GetpCV()->SetAdapterIDPtr(Ref("FIX_ADP_B"));
    // Run would go on using the open dialog, which is in the selection scope; after the reset it
    // opens a new one in scope 0 for the circuits.
    m_pDialog.reset();
    std::vector<CDS_HydroMod*> circuits{hm};
    Run(Params(0, &circuits, true), true, [&](Dlg& d) {
        EXPECT_EQ(Label(d, Dlg::IDC_STATIC_LEFT), QStringLiteral("Hydronic circuit C1 (1/1)"));
        // The match as it was: valve, adapter, actuator.
        CExtListCtrl* left = List(d, Dlg::IDC_LIST_LEFT);
        EXPECT_GE(RowOf(left, 0, QStringLiteral("16 902")), 0);
        EXPECT_GE(RowOf(left, 0, m_pFixActuator->GetReference()), 0);
        Click(&d, SRText(23840));
        ASSERT_EQ(History(d).size(), 1);
        EXPECT_TRUE(History(d)[0].startsWith(QStringLiteral("C1 : ")));
        // The left list keeps the picture; the right one shows the circuit as it now is.
        EXPECT_GE(RowOf(List(d, Dlg::IDC_LIST_LEFT), 0, m_pFixActuator->GetReference()), 0);
        EXPECT_EQ(RowOf(List(d, Dlg::IDC_LIST_RIGHT), 0, m_pFixActuator->GetReference()), -1);
    });
    EXPECT_FALSE(hm->GetpCV()->GetActrIDPtr().MP);
    EXPECT_FALSE(hm->GetpCV()->GetAdapterIDPtr().MP);
    EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 0);
    // Circuits have a table of copies of their own, apart from that of the selections, and it must
    // be gone after closing as well.
    EXPECT_FALSE(m_Project.Get(QString::fromLatin1(Dlg::kHMCopyTable)).MP);
}

TEST_F(ActuatorReplacementTest, AnInseparableSetShowsWhyYetApplyAllRemovesItsActuator)
{
    // Both selections hold the same valve and the same actuator; they differ just in being chosen
    // as separate products or as a package. The different treatment below therefore comes from the
    // package mark alone.
    CDS_SSelCtrl* apart = Store(m_pValve, m_pSet->GetSecondIDPtr().MP, false);
    CDS_SSelCtrl* set = Store(m_pValve, m_pSet->GetSecondIDPtr().MP, true);
    std::vector<CDS_SSelCtrl*> matches{apart, set};
    QStringList boxes;
    Run(Params(1, &matches, true), true, [&](Dlg& d) {
        Click(&d, SRText(23838));
        EXPECT_TRUE(MessageShown(d, 23856));
        // This message is an explanation and is shown in black, unlike the red one for a selection
        // the window cannot handle.
        EXPECT_EQ(ActrControl<QLabel>(&d, Dlg::IDC_STATIC_MESSAGE)->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_FALSE(Btn(d, Dlg::IDC_APPLY)->isEnabled());
        // The set is listed with its products inside it.
        CExtListCtrl* left = List(d, Dlg::IDC_LIST_LEFT);
        EXPECT_EQ(left->topLevelItem(0)->text(0), m_pSet->GetReference());
        EXPECT_EQ(RowOf(left, 0, m_pValve->GetArtNum()), -1);
        // Going back to the first match lets Apply all start from the beginning, so no question
        // about earlier matches comes up and one answer is enough for the total.
        Click(&d, SRText(23839));
        EXPECT_TRUE(Btn(d, Dlg::IDC_APPLYALL)->isEnabled());
        BoxAnswers answers({QMessageBox::Ok});
        Click(&d, SRText(23841));
        boxes = answers.texts;
        EXPECT_EQ(History(d).size(), 2);
        // The history names the set itself, not its two products, as the left list does too.
        EXPECT_TRUE(History(d)[1].startsWith(QStringLiteral("Ind. sel. 2 : ") + SRProductText(m_pSet, false)));
    });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Total of actuators removed from control valve = 2.")});
    for (CDS_SSelCtrl* sel : matches) {
        EXPECT_FALSE(sel->GetActuatorIDPtr().MP);
        EXPECT_FALSE(sel->IsSelectedAsAPackage(false));
    }
}

TEST_F(ActuatorReplacementTest, ApplyAllAsksToWrapOnlyWhenStartedLaterWithAnEarlierMatchLeft)
{
    std::vector<CDS_SSelCtrl*> matches{Store(m_pFixValve), Store(m_pFixValve), Store(m_pFixValve)};
    struct Case {
        const char* what;
        int nexts;
        QMessageBox::StandardButton answer;
        int applied;
        int boxes;
    };
    // Both cases start at the second of three matches. After No the second and third are applied,
    // which makes 2; after Yes the run wraps round to the first, which makes 3. Each shows two
    // boxes, the question and then the total.
    const Case cases[] = {
        {"from the second, No: the first is left", 1, QMessageBox::No, 2, 2},
        {"from the second again, Yes: the first too", 1, QMessageBox::Yes, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same three selections serve both cases, so the actuators added by the case before
        // are removed first.
        for (CDS_SSelCtrl* sel : matches)
            sel->SetActrIDPtr(IDPTR());
        QStringList boxes;
        Run(Params(1, &matches, false), false, [&](Dlg& d) {
            for (int i = 0; i < c.nexts; ++i)
                Click(&d, SRText(23838));
            // The first answer is for the wrap question and the second for the total that follows
            // it.
            BoxAnswers answers({c.answer, QMessageBox::Ok});
            Click(&d, SRText(23841));
            boxes = answers.texts;
            EXPECT_EQ(d.GetAppliedCount(), c.applied);
        });
        // An ASSERT, because the next lines read the first and the last text and would fail on an
        // empty list.
        ASSERT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(boxes[0], SRText(26601));
        EXPECT_EQ(boxes.back(), QStringLiteral("Total of actuators added to control valve = %1.").arg(c.applied));
        // The first selection shows which answer was obeyed: it has an actuator when all three
        // were applied and none when the question was answered with No.
        EXPECT_EQ(matches[0]->GetActuatorIDPtr().MP != nullptr, c.applied == 3);
    }
    // From the first match: never asked.
    for (CDS_SSelCtrl* sel : matches)
        sel->SetActrIDPtr(IDPTR());
    QStringList boxes;
    Run(Params(1, &matches, false), false, [&](Dlg& d) {
        // With a single answer prepared, an unexpected question would use it up and its text would
        // be the one kept, so the comparison below would fail.
        BoxAnswers answers({QMessageBox::Ok});
        Click(&d, SRText(23841));
        boxes = answers.texts;
    });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Total of actuators added to control valve = 3.")});
}

TEST_F(ActuatorReplacementTest, EscapeClosesAsCloseDoes)
{
    std::vector<CDS_SSelCtrl*> matches{Store(m_pFixValve)};
    Run(Params(1, &matches, false), false, [&](Dlg& d) {
        // Cleared when the window is already open, after its copies have been made. Nothing is
        // applied here, so the changed flag found afterwards comes from closing.
        m_Project.ResetChanged();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(m_Project.IsChanged());
    EXPECT_FALSE(m_Project.Get(QString::fromLatin1(Dlg::kSelCopyTable)).MP);
}

// ---- The list writers --------------------------------------------------------------------------

TEST_F(ActuatorReplacementTest, ArticleNumbersFollowTheLocalNumberSettings)
{
    const QString art = QStringLiteral("36 901");
    auto* map = dynamic_cast<CDB_MapStrStr*>(s_pDB->Get(QStringLiteral("LOCALARTNUM")).MP);
    // The map of local numbers is created just when the catalogue has none; it is inserted into
    // the root table under the name by which it is looked up.
    if (!map) {
        IDPTR ref;
        ASSERT_TRUE(s_pDB->CreateObject(ref, QStringLiteral("CDB_MapStrStr"), QStringLiteral("LOCALARTNUM")));
        static_cast<CTable*>(s_pDB->Get(QStringLiteral("ROOT_TABLE")).MP)->Insert(ref, true);
        map = static_cast<CDB_MapStrStr*>(ref.MP);
    }
    // The blanks around 777 are deliberate: the expected \"L-777\" shows that the number is
    // trimmed before the prefix is put in front.
    map->SetValue(art, QStringLiteral(" 777 "));
    struct Case {
        SArtNumDisplay display;
        QString article;
        QStringList lines;
    };
    // Switched off, the article number stands alone. Mode 0 lists both numbers, mode 1 puts the
    // local one in its place and falls back to the article number if there is none, and mode 2
    // gives no line at all without a local number, as for \"99 999\".
    const Case cases[] = {
        {{false, 0, "L-"}, art, {art}},
        {{true, 0, "L-"}, art, {art, "L-777"}},
        {{true, 1, "L-"}, art, {"L-777"}},
        {{true, 2, "L-"}, art, {"L-777"}},
        {{true, 1, "L-"}, "99 999", {"99 999"}},
        {{true, 2, "L-"}, "99 999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.article + QString::number(c.display.iMode)));
        EXPECT_EQ(CSRReplaceListWriter::ArticleLines(c.article, c.display, false), c.lines);
    }
    // The valve's article of two numbers joined by "&": one row each, the first bold, then the
    // local number.
    CExtListCtrl list;
    CSRReplaceListWriter::SetupList(&list);
    CSRReplaceListWriter writer(&list, false, SSRListOptions(), SArtNumDisplay{true, 0, "L-"});
    writer.WriteProductArticleRows(m_pFixValve);
    writer.WriteValveRows(m_pFixValve);
    ASSERT_EQ(m_pFixValve->GetArtNum(), QStringLiteral("36 901&36 911"));
    // Both article numbers come first and the local one after them. There are three rows and not
    // four because just the first number was given a local one.
    EXPECT_EQ(list.topLevelItem(0)->text(0), art);
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("36 911"));
    EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("L-777"));
    EXPECT_TRUE(list.IsCellBold(0, 0));
    EXPECT_FALSE(list.IsCellBold(1, 0));
    EXPECT_FALSE(list.IsCellBold(2, 0));
    EXPECT_EQ(list.topLevelItem(0)->text(1), m_pFixValve->GetName());
    EXPECT_GE(RowStarting(&list, 1, SRText(23846) + QStringLiteral(" : ")), 0);
    // The block ends with one empty separator row.
    const int last = list.topLevelItemCount() - 1;
    // The row before the separator must hold text, so the two checks together exclude a second
    // empty row.
    EXPECT_TRUE(list.topLevelItem(last)->text(0).isEmpty() && list.topLevelItem(last)->text(1).isEmpty());
    EXPECT_FALSE(list.topLevelItem(last - 1)->text(1).isEmpty());
    // The history's product text puts the local number inside the brackets.
    EXPECT_EQ(SRProductText(art, QStringLiteral("KV")), QStringLiteral("[36 901(777)] KV"));
    // Without a local number the round brackets are left out altogether. Where there is one, it
    // appears here without the \"L-\" prefix of the lists.
    EXPECT_EQ(SRProductText(QStringLiteral("99 999"), QStringLiteral("KV")), QStringLiteral("[99 999] KV"));

    // The set window leaves the control type out.
    CExtListCtrl setList;
    CSRReplaceListWriter setWriter(&setList, false, SSRListOptions{false, false, true}, SArtNumDisplay{});
    setWriter.WriteProductArticleRows(m_pFixValve);
    setWriter.WriteValveRows(m_pFixValve);
    EXPECT_EQ(RowStarting(&setList, 1, SRText(23846)), -1);
}

TEST_F(ActuatorReplacementTest, GreyedAndAppliedProductsTakeTheirColours)
{
    CData* adapter = Ref("FIX_ADP_B").MP;
    // The adapter belongs to the catalogue shared by the suite, so the mark is taken back after
    // the loop; other tests use the same adapter.
    adapter->SetDeleted(true);
    struct Case {
        const char* what;
        bool applied;
        quint32 text;
        qint64 back;
    };
    // The numbers have red in the lowest byte: 0x0000FF is pure red, and 0x9A9EC4 is red 196,
    // green 158, blue 154.
    const Case cases[] = {
        {"deleted, not applied: red on white", false, 0x0000FF, 0xFFFFFF},
        {"deleted, applied: pale red on the button face", true, 0x9A9EC4, qint64(ColorRefOf(GetSysColor(COLOR_BTNFACE)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExtListCtrl list;
        CSRReplaceListWriter writer(&list, c.applied, SSRListOptions(), SArtNumDisplay{});
        writer.WriteAdapterRows(adapter, false);
        ASSERT_GE(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("16 902"));
        EXPECT_EQ(list.topLevelItem(1)->text(0), SRText(21701));
        EXPECT_TRUE(list.IsCellBold(1, 0));
        // The number and the state below it take the same colours, so both rows of the first
        // column are checked.
        for (int row : {0, 1}) {
            EXPECT_EQ(list.GetCellTextColor(row, 0, false), c.text);
            EXPECT_EQ(list.GetCellBackground(row, 0), c.back);
        }
        // Inside a set: a single "-" instead of the numbers and the state.
        CExtListCtrl inSet;
        CSRReplaceListWriter setWriter(&inSet, c.applied, SSRListOptions(), SArtNumDisplay{});
        setWriter.WriteAccessoryRows(adapter, true, true);
        EXPECT_EQ(inSet.topLevelItem(0)->text(0), QStringLiteral("-"));
        EXPECT_TRUE(inSet.topLevelItem(0)->text(1).startsWith(QStringLiteral("2x ")));
        EXPECT_EQ(RowOf(&inSet, 0, SRText(21701)), -1);
    }
    adapter->SetDeleted(false);
    // A selection's quantity block.
    CExtListCtrl list;
    CSRReplaceListWriter writer(&list, false, SSRListOptions(), SArtNumDisplay{});
    writer.WriteQuantityRows(4);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("Quantity"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("4"));
    EXPECT_TRUE(list.IsCellBold(0, 0));
}

TEST_F(ActuatorReplacementTest, WorkingCopiesAreKeyedByMatchAndLeaveWithTheirTable)
{
    CDS_SSelCtrl* a = Store(m_pValve);
    CDS_SSelCtrl* b = Store(m_pFixValve);
    // Counted after the two selections were stored, so any difference from here on comes from the
    // working copies and their table.
    const int before = m_Project.GetObjectCount();
    {
        // The inner block ends the life of both objects before the last two checks, which look at
        // what their destructors have left.
        CSRWorkingCopies copies(&m_Project, QStringLiteral("DLGSRACTR_SELCTRLCOPY"));
        ASSERT_TRUE(copies.Open());
        CData* copyB = copies.CopyRecord(b);
        ASSERT_TRUE(copyB);
        EXPECT_NE(copyB, b);
        EXPECT_EQ(copies.Find(b), copyB);
        EXPECT_FALSE(copies.Find(a));
        EXPECT_EQ(static_cast<CDS_SSelCtrl*>(copyB)->GetProductIDPtr().MP, m_pFixValve);
        // A table left behind by an earlier run is emptied, copies and all.
        CSRWorkingCopies again(&m_Project, QStringLiteral("DLGSRACTR_SELCTRLCOPY"));
        ASSERT_TRUE(again.Open());
        // Both objects work on the table of the same name. Opening it a second time removed the
        // copy of b, so the first object must report none and not hand out a pointer to a deleted
        // record.
        EXPECT_FALSE(copies.Find(b));
        EXPECT_TRUE(again.CopyRecord(a));
        // The two extra objects are the table and the copy of a. The copy of b would make it three
        // if emptying the table had left it in the project.
        EXPECT_EQ(m_Project.GetObjectCount(), before + 2);
    }
    // The objects go in reverse order, the second taking the table with it; the first then has to
    // cope with a table that is already gone.
    EXPECT_EQ(m_Project.GetObjectCount(), before);
    EXPECT_FALSE(m_Project.Get(QStringLiteral("DLGSRACTR_SELCTRLCOPY")).MP);
}

TEST_F(ActuatorReplacementTest, RendersTheSolutionInAddModeAndTheResultAfterApply)
{
    std::vector<CDS_SSelCtrl*> matches{Store(m_pFixValve)};
    // Counts the pixels that meet a condition. The checks compare such counts with loose limits,
    // because the exact number depends on fonts and smoothing.
    auto count = [](const QImage& image, const std::function<bool(const QColor&)>& fits) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += fits(image.pixelColor(x, y));
        return n;
    };
    Run(Params(1, &matches, false, "SIG_3POINT", true), false, [&](Dlg& d) {
        // Lets pending layout and paint events run first, so that the picture shows the finished
        // lists.
        QCoreApplication::processEvents();
        const QImage solution = d.grab().toImage();
        solution.save(QStringLiteral("searchreplace_actuator_add.png"));
        // The higher-functionality mark and the input signal in red.
        EXPECT_GT(count(solution, [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 40);
        // The single match stays on show after Apply, so the right list now holds the same
        // products as an applied result, which the second picture records.
        Click(&d, SRText(23840));
        QCoreApplication::processEvents();
        const QImage result = d.grab().toImage();
        result.save(QStringLiteral("searchreplace_actuator_applied.png"));
        const QColor face = GetSysColor(COLOR_BTNFACE);
        // The same pale red as 0x9A9EC4 above, written out as red, green and blue.
        const QColor pale(196, 158, 154);
        // The applied rows on the button face, the former red ones pale.
        EXPECT_GT(count(result, [&](const QColor& c) { return c == face; }),
                  count(solution, [&](const QColor& c) { return c == face; }) + 2000);
        // Each channel may differ by up to 19, since the smoothed edges of letters mix the text
        // colour with the background.
        EXPECT_GT(count(result, [&](const QColor& c) { return std::abs(c.red() - pale.red()) < 20 && std::abs(c.green() - pale.green()) < 20 && std::abs(c.blue() - pale.blue()) < 20; }), 20);
        // The pale red does not count as strong red, its red part being 196 and the limit 200, so
        // zero means that no row kept its former colour.
        EXPECT_EQ(count(result, [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 0);
    });
}
