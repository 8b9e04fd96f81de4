// The accessory dialog of a pipe segment: adding, modifying and removing accessories with their
// pressure drops at the segment's flow, the connection fitting, the frozen project, Cancel's
// restore and OK's changed flag, the equivalent lengths on the segment's own pipe.

#include "dialogs_support.h"

#include "catalogue/pipe.h"
#include "catalogue/registercatalogue.h"
#include "core/test_support.h"
#include "dialogs/tools/dlgaccessory.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/registernetwork.h"
#include "project/pipetable.h"
#include "project/prjparams.h"
#include "project/waterchar.h"
#include "ui/extlistctrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// 1 m3/h in m3/s at full precision. The unit table's own factor has fewer digits, so pressure
// drops are compared with a tolerance.
constexpr double kAccM3h = 1.0 / 3600.0;

// The shipped pipe series as user pipe database, the fittings "SINGUL_NONE" and "ELBOW_90"
// (zeta 0.5) in the catalogue, water of 998.2 kg/m3 and flows in m3/h; a circuit whose circuit
// pipe is STEEL_GEN_20 carrying 1 m3/h.
class AccessoryDlgTest : public DialogsTest {
protected:
    // Builds everything the dialog reads, in order of dependence: classes, pipes, fittings, water,
    // flow unit, and last the circuit with its segment. The objects are created by class name, so
    // the registration has to come before the reading.
    void SetUp() override
    {
        DialogsTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        RegisterCatalogueClasses();
        RegisterNetworkClasses();
        QFile file(QStringLiteral(TARVELLO_DATA_DIR "/DATA/Pipedb.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBinIStream pipes(file.readAll());
        int line = 0;
        m_Pipes.ReadTextObjects(pipes, line);
        ResolvePipeTable(&m_Pipes);
        // The pipe is dereferenced further down, so a series without it stops the set-up here.
        ASSERT_TRUE(Pipe("STEEL_GEN_20"));
        QString fittings = QStringLiteral("new:CTable(SINGULAR_TAB)->ROOT_TABLE\n{\n\"Fittings\"\n}\n");
        // Each fitting gets two points, at 0 and 10, with the same value, so its coefficient does
        // not depend on where between them it is read.
        for (auto [id, points] : {std::pair{"SINGUL_NONE", "0\\0\n10\\0"}, std::pair{"ELBOW_90", "0\\0.5\n10\\0.5"}})
            fittings += QStringLiteral("new:CDB_Singularity(%1)->SINGULAR_TAB\n{\n\"%1\"\n0\n%2\n}\n").arg(QLatin1String(id), QLatin1String(points));
        CBinIStream in = Utf16Stream(fittings);
        line = 0;
        // A null string from ReadTextObjects means that the text was read without an error.
        EXPECT_TRUE(m_Catalogue.ReadTextObjects(in, line).isNull());
        auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(wc);
        // The density enters the expected pressure drops: a Kv entry is scaled by 998.2 / 1000.
        wc->SetDens(998.2);
        wc->SetKinVisc(1.004e-6);
        // The unit table is global, so the index found here is remembered for TearDown. The unit
        // is then searched by name, which keeps the tests independent of its position in the
        // table.
        m_iFlowUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_FLOW);
        for (int i = 0; i < CreateUnitDB().GetUnitCount(PHYS_FLOW); ++i)
            if (CreateUnitDB().GetUnit(PHYS_FLOW, i).GetName() == QStringLiteral("m3/h"))
                CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, i);
        ASSERT_EQ(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW), QStringLiteral("m3/h"));

        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        m_Project.GetTable(QStringLiteral("PIPING_TAB"))->Insert(ref, true);
        m_pHM = static_cast<CDS_HydroMod*>(ref.MP);
        m_pHM->SetModule(false);
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
        // Creates the circuit pipe and both distribution pipes; the test of the captions opens the
        // dialog on each of the three.
        m_pHM->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR);
        m_pSegment = m_pHM->GetpCircuitPipe();
        m_pSegment->SetIDPtr(Pipe("STEEL_GEN_20")->GetIDPtr(), false);
        m_pSegment->SetRealQ(1 * kAccM3h);
    }
    // The dialog goes first because it was given pointers to the module, the segment and
    // m_bChanged. The flow unit is put back before the base class clears up.
    void TearDown() override
    {
        m_pDialog.reset();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, m_iFlowUnit);
        DialogsTest::TearDown();
    }
    // Gives null both for an unknown ID and for an object that is not a pipe.
    CDB_Pipe* Pipe(const char* ID) { return dynamic_cast<CDB_Pipe*>(m_Pipes.Get(QLatin1String(ID)).MP); }

    // The dialog on the segment, shown without its own event loop.
    void Open(CPipes* segment = nullptr)
    {
        m_pDialog = std::make_unique<CDlgAccessory>(3);
        m_pDialog->Prepare(m_pHM, segment ? segment : m_pSegment, &m_bChanged);
        // OnInitDialog is called by hand because the dialog is shown without exec(). It needs the
        // module and segment that Prepare has just set.
        ASSERT_TRUE(m_pDialog->OnInitDialog());
        m_pDialog->show();
        m_pDialog->activateWindow();
        // Focus only works in an active window, and the test of the OK button depends on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    }
    // Types the text into the edit and leaves it.
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->setText(QLatin1String(text));
        emit edit->editingFinished();
    }
    // The kind comes first, so that the values go into the edits as set up for it. Without dpref
    // the reference pressure edit is left as it is. The count is set on each call, so one from an
    // earlier call cannot linger.
    void Add(int kind, const char* value, int count = 1, const char* dpref = nullptr)
    {
        m_pDialog->SelectType(kind);
        m_pDialog->OnTypeChange();
        Type(m_pDialog->GetValueEdit(), value);
        if (dpref)
            Type(m_pDialog->GetDprefEdit(), dpref);
        m_pDialog->GetCountSpin()->setValue(count);
        m_pDialog->GetAddButton()->click();
    }
    // A missing row gives a marker text instead of a null access, so a wrong row count shows up as
    // a readable mismatch.
    QString Cell(int row, int col) const
    {
        QTreeWidgetItem* item = m_pDialog->GetList()->topLevelItem(row);
        return item ? item->text(col) : QStringLiteral("<no row>");
    }
    int Rows() const { return m_pDialog->GetList()->topLevelItemCount(); }
    // A click on the row, or below the rows for -1.
    void Click(int row)
    {
        CExtListCtrl* list = m_pDialog->GetList();
        // Item rectangles are in viewport coordinates, which is why the click goes to the viewport
        // and not to the list. The point for -1 lies 3 pixels above the lower edge, so the rows
        // must not fill the list.
        const QPoint at = row >= 0 ? list->visualItemRect(list->topLevelItem(row)).center()
                                   : QPoint(5, list->viewport()->height() - 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    CDS_HydroMod* m_pHM = nullptr;
    CPipes* m_pSegment = nullptr;
    std::unique_ptr<CDlgAccessory> m_pDialog;
    bool m_bChanged = false;
    int m_iFlowUnit = 0;
};

TEST_F(AccessoryDlgTest, NumberToAddThreeGivesThreeZetaEntriesNumberedOn)
{
    Open();
    // Number 3 gives three separate entries of 0.5, not one of 1.5. They are numbered from 1 in
    // the first column.
    Add(eSingZeta, "0.5", 3);
    ASSERT_EQ(Rows(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(Cell(row, 2), QStringLiteral("z=0.5"));
    }
    // The segment already has the entries while the dialog is open; OK is not needed to store
    // them.
    EXPECT_EQ(m_pSegment->GetSingularityCount(), 3);
}

TEST_F(AccessoryDlgTest, ModifyWithNumberTwoReplacesTheEntryByTwoAndKeepsItSelected)
{
    Open();
    Add(eSingKv, "4");
    Add(eSingZeta, "0.5");
    // Selecting the row loads its kind and value into the edits and enables Modify.
    Click(1);
    ASSERT_TRUE(m_pDialog->GetModifyButton()->isEnabled());
    EXPECT_EQ(m_pDialog->GetTypeCombo()->currentText(), QStringLiteral("Singularity Dp coefficient (Zeta)"));
    EXPECT_EQ(m_pDialog->GetValueEdit()->text(), QStringLiteral("0.5")) << "the entry loaded";
    Type(m_pDialog->GetValueEdit(), "0.8");
    // One of the two entries is replaced by two, so 2 - 1 + 2 = 3 rows remain, and the Kv entry
    // above them keeps its place.
    m_pDialog->GetCountSpin()->setValue(2);
    m_pDialog->GetModifyButton()->click();
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Kv=4"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("z=0.8"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("z=0.8"));
    EXPECT_EQ(m_pDialog->GetSelectedRow(), 1) << "the row of the kept key";
    Click(-1);
    EXPECT_EQ(m_pDialog->GetSelectedRow(), -1);
    EXPECT_FALSE(m_pDialog->GetModifyButton()->isEnabled()) << "a click below the rows selects nothing";
}

TEST_F(AccessoryDlgTest, EachEntryShowsItsDpAtTheSegmentsFlowAndTheTotalFollows)
{
    // Traced for the first case: (1 / 4)^2 = 0.0625 bar, or 6250 Pa, times 0.9982 gives 6238.75
    // Pa, shown as 6.24 kPa. For the second, half the reference flow gives a quarter of 10 kPa.
    const struct {
        double flow; // m3/h
        int kind;
        const char* value;
        const char* dpref;
        const char* dp; // kPa
    } cases[] = {
        {1.0, eSingKv, "4", nullptr, "6.24"},   // (1 / 4)^2 bar at 998.2 kg/m3: 6.2388 kPa, 3 digits of kPa
        {0.5, eSingRefPoint, "1", "10", "2.5"}, // 10 kPa x (0.5 / 1)^2
    };
    for (const auto& c : cases) {
        // Without this the entry of the previous case would still be listed, and the total would
        // no longer equal the single row.
        m_pSegment->ClearSingularities();
        m_pSegment->SetRealQ(c.flow * kAccM3h);
        Open();
        Add(c.kind, c.value, 1, c.dpref);
        ASSERT_EQ(Rows(), 1) << c.value;
        // The segment's own result is in Pa, while the list and the total show kPa.
        EXPECT_NEAR(m_pSegment->GetSingularityDp(true), c.kind == eSingKv ? 6250 * 0.9982 : 2500, 1e-3) << "m3/h is held to its factor's digits";
        EXPECT_EQ(Cell(0, 3), QLatin1String(c.dp));
        EXPECT_EQ(m_pDialog->GetTotalLabel()->text(), QStringLiteral("Total Dp : %1 kPa").arg(QLatin1String(c.dp)));
    }
    // The dialog of the last case is still open here, so this row is the reference point entry.
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Dpref=10 kPa; Qref=1 m3/h"));
}

TEST_F(AccessoryDlgTest, TheConnectionFittingIsListedButNeitherModifiedNorRemoved)
{
    // Set on the segment before opening, since the dialog offers no such entry itself. It is
    // listed like an accessory and has a pressure drop of its own.
    m_pSegment->SetConnectionSingularity(QStringLiteral("ELBOW_90"));
    Open();
    ASSERT_EQ(Rows(), 1);
    EXPECT_TRUE(Cell(0, 1).endsWith(QStringLiteral(" for connection"))) << Cell(0, 1).toStdString();
    EXPECT_FALSE(Cell(0, 3).isEmpty());
    Click(0);
    EXPECT_FALSE(m_pDialog->GetModifyButton()->isEnabled());
    EXPECT_FALSE(m_pDialog->GetRemoveButton()->isEnabled());

    // This ID stands for having no fitting: it gives no row, and with no rows the total stays
    // blank.
    m_pSegment->SetConnectionSingularity(QStringLiteral("SINGUL_NONE"));
    Open();
    EXPECT_EQ(Rows(), 0) << "no fitting, nothing listed";
    EXPECT_TRUE(m_pDialog->GetTotalLabel()->text().isEmpty());
}

TEST_F(AccessoryDlgTest, AFrozenProjectOnlyShowsTheList)
{
    // Put on the segment directly, because the dialog hides its Add button once the project is
    // frozen.
    m_pSegment->AddSingularity(QStringLiteral("Meter"), eSingZeta, 2, 0);
    // The flag has to be set before the dialog opens for the buttons to be hidden.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    Open();
    EXPECT_EQ(Rows(), 1);
    for (QPushButton* b : {m_pDialog->GetAddButton(), m_pDialog->GetModifyButton(), m_pDialog->GetRemoveButton()})
        EXPECT_FALSE(b->isVisible());
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
}

TEST_F(AccessoryDlgTest, CancelAfterThreeAdditionsRestoresTheSegmentExactly)
{
    m_pSegment->AddSingularity(QStringLiteral("Strainer"), eSingKv, 6, 0);
    // A separate pipe of the same module holds the state before opening, and IsEqual compares
    // against it later.
    CPipes before(m_pHM, ePipePrim);
    m_pSegment->CopyTo(&before, true);
    Open();
    Add(eSingZeta, "1.5");
    Add(eSingKv, "2.5");
    // Row 0 is the Strainer that was there from the start. Its removal means that taking the
    // additions back is not enough; the lost entry has to return too.
    Click(0);
    m_pDialog->GetRemoveButton()->click();
    Add(eSingCv, "3");
    // Makes sure that the edits did change the segment; otherwise the comparison after Cancel
    // would prove nothing.
    ASSERT_FALSE(m_pSegment->IsEqual(&before));
    // Escape rejects a QDialog, so this takes the same way as Cancel.
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    EXPECT_TRUE(m_pSegment->IsEqual(&before));
    EXPECT_EQ(m_pSegment->GetSingularityCount(), 1);
}

TEST_F(AccessoryDlgTest, OkTellsWhetherTheSegmentChangedOnlyWhenItHasTheFocus)
{
    Open();
    Add(eSingZeta, "0.5");
    m_pDialog->GetDescriptionEdit()->setFocus();
    // The handler is called directly while the description has the focus, and it must leave the
    // dialog open.
    m_pDialog->OnOkButton();
    EXPECT_TRUE(m_pDialog->isVisible()) << "Enter in another control does not close";
    // A click from code does not move the focus, so the button is given it first.
    m_pDialog->GetOkButton()->setFocus();
    m_pDialog->GetOkButton()->click();
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_bChanged);
    EXPECT_EQ(m_pSegment->GetSingularityCount(), 1) << "OK keeps the addition";

    // The second run starts from the segment with its one entry. Nothing is edited, so the flag,
    // still true from the first run, has to be written back to false.
    Open();
    m_pDialog->GetOkButton()->setFocus();
    m_pDialog->GetOkButton()->click();
    EXPECT_FALSE(m_bChanged);
}

TEST_F(AccessoryDlgTest, InvalidNegativeOrZeroValuesAddNothing)
{
    Open();
    for (const char* text : {"abc", "-2"}) {
        // Emptied for each text, so that exactly one message is expected for it.
        m_Services.Asked.clear();
        Add(eSingKv, text);
        EXPECT_EQ(m_Services.Asked, std::vector<int>{21468}) << text;
        EXPECT_EQ(Rows(), 0) << text;
    }
    Add(eSingKv, "0");
    // At 0 the button is disabled and the click inside Add does nothing. OnAdd is then called
    // directly to show that the handler adds nothing either.
    EXPECT_FALSE(m_pDialog->GetAddButton()->isEnabled());
    m_pDialog->OnAdd();
    EXPECT_EQ(Rows(), 0) << "0 adds nothing";
    // Qref/Dpref needs both.
    Add(eSingRefPoint, "1", 1, "0");
    EXPECT_EQ(Rows(), 0);
}

TEST_F(AccessoryDlgTest, AValueOutsideTheKindsRangeIsRefusedAsAPastedOneWouldBe)
{
    // Typed, clicked: each value whose pressure drop would overflow, or that no fitting has, is
    // told and adds nothing; the ends of the ranges are accepted. Flows in m3/h, lengths in m,
    // Dp in Pa as the default units stand.
    Open();
    // Chooses the kind by keyboard, from the first entry downwards. The loop is bounded by the
    // number of entries, so a kind that is not in the list ends in the failed check and not in an
    // endless loop.
    const auto chooseKind = [this](int kind) {
        QComboBox* type = m_pDialog->GetTypeCombo();
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Home);
        for (int i = 0; i < type->count() && type->currentData().toInt() != kind; ++i)
            QTest::keyClick(type, Qt::Key_Down);
        ASSERT_EQ(type->currentData().toInt(), kind);
    };
    // Real key events go through whatever the edit does with typed input, which setText would
    // bypass. Selecting all first replaces the previous text, and Return finishes the edit.
    const auto typeInto = [](QLineEdit* edit, const char* text) {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    // The readers refuse a magnitude beyond 1e100 either way (21468, "not valid"); within it
    // the kind's range answers.
    const struct {
        int kind;
        const char* value;
        const char* dpref;
        int refusal; // 0: added
    } cases[] = {
        {eSingCv, "2.59e-319", nullptr, 21468}, {eSingKv, "0.001", nullptr, 31741},
        {eSingKv, "1e9", nullptr, 31741},       {eSingZeta, "100000", nullptr, 31741},
        {eSingPipeLength, "20000", nullptr, 31741}, {eSingRefPoint, "1e-12", "10000", 31741},
        {eSingRefPoint, "1", "1e90", 31741},    {eSingKv, "0.01", nullptr, 0},
        {eSingCv, "100000", nullptr, 0},        {eSingZeta, "0.5", nullptr, 0},
    };
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.dpref ? std::string(" / ") + c.dpref : std::string()));
        m_Services.Asked.clear();
        chooseKind(c.kind);
        if (c.dpref)
            typeInto(m_pDialog->GetDprefEdit(), c.dpref);
        typeInto(m_pDialog->GetValueEdit(), c.value);
        QTest::mouseClick(m_pDialog->GetAddButton(), Qt::LeftButton);
        // Only an accepted value adds to the expected count, so a refused one that slipped in
        // would show at once.
        rows += c.refusal ? 0 : 1;
        EXPECT_EQ(Rows(), rows);
        if (!c.refusal) {
            EXPECT_TRUE(m_Services.Asked.empty());
        } else {
            ASSERT_FALSE(m_Services.Asked.empty());
            // Only the first message is compared, so a further one after it does not fail the
            // test.
            EXPECT_EQ(m_Services.Asked.front(), c.refusal);
        }
    }
    EXPECT_EQ(m_pSegment->GetSingularityCount(), rows);
    // Each accepted value has to give a finite pressure drop in the list, also at the ends of the
    // ranges.
    for (int row = 0; row < rows; ++row)
        EXPECT_FALSE(Cell(row, 3).contains(QLatin1String("inf"))) << row;
}

TEST_F(AccessoryDlgTest, AnEquivalentLengthOnTheCurrentPipeFollowsTheSegmentAndAChosenPipeStays)
{
    Open();
    // Added with the box for the current pipe as it stands on opening, so the entry is tied to
    // whatever pipe the segment has.
    Add(eSingPipeLength, "5");
    m_pDialog->SelectType(eSingPipeLength);
    m_pDialog->OnTypeChange();
    // This click switches the box off, which enables the choice of another pipe size.
    m_pDialog->GetCurrentPipeCheck()->click();
    ASSERT_TRUE(m_pDialog->GetSizeCombo()->isEnabled());
    const int size = m_pDialog->GetSizeCombo()->findText(Pipe("STEEL_GEN_25")->GetName());
    // findText returns -1 if the name is not in the list, and that must not reach setCurrentIndex.
    ASSERT_GE(size, 0);
    m_pDialog->GetSizeCombo()->setCurrentIndex(size);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so it
    // is emitted by hand.
    emit m_pDialog->GetSizeCombo()->activated(size);
    Type(m_pDialog->GetValueEdit(), "3");
    m_pDialog->GetAddButton()->click();
    ASSERT_EQ(Rows(), 2);

    // The pipe is changed behind the open dialog, so the list has to be filled again. The first
    // entry then names the new size, 32, and the second still names 25.
    m_pSegment->SetIDPtr(Pipe("STEEL_GEN_32")->GetIDPtr(), false);
    m_pDialog->FillAccessoryList();
    EXPECT_TRUE(Cell(0, 2).contains(Pipe("STEEL_GEN_32")->GetName())) << Cell(0, 2).toStdString();
    EXPECT_TRUE(Cell(1, 2).contains(Pipe("STEEL_GEN_25")->GetName())) << Cell(1, 2).toStdString();
}

TEST_F(AccessoryDlgTest, TheCaptionsNameTheSegmentsPlace)
{
    // The same supply pipe has two captions: with return type 0 it is simply the distribution
    // pipe, with 1 it is named as the supply side.
    const struct {
        CPipes* segment;
        int returnType;
        const char* title;
    } cases[] = {
        {m_pHM->GetpCircuitPipe(), 0, "Accessories on circuit pipe"},
        {m_pHM->GetpDistrSupplyPipe(), 0, "Accessories on distribution pipe"},
        {m_pHM->GetpDistrSupplyPipe(), 1, "Accessories on distribution supply pipe"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.segment);
        // Set before opening, because the caption depends on the return type as well as on the
        // pipe.
        m_pHM->SetReturnType(c.returnType);
        Open(c.segment);
        EXPECT_EQ(m_pDialog->windowTitle(), QLatin1String(c.title));
    }
    ASSERT_TRUE(m_pHM->GetpDistrReturnPipe());
    // The return type is still 1 from the last case of the loop.
    Open(m_pHM->GetpDistrReturnPipe());
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("Accessories on distribution return pipe"));
}

TEST_F(AccessoryDlgTest, RendersFourEntriesAndTheirTotal)
{
    m_pSegment->SetConnectionSingularity(QStringLiteral("ELBOW_90"));
    Open();
    Add(eSingKv, "4");
    Add(eSingZeta, "1.5");
    Add(eSingRefPoint, "1", 1, "10");
    // The connection fitting counts as a row, so three additions make four.
    ASSERT_EQ(Rows(), 4);
    EXPECT_FALSE(m_pDialog->GetTotalLabel()->text().isEmpty());
    m_pDialog->resize(760, 560);
    const QImage image = m_pDialog->grab().toImage();
    // The image has the width of the dialog in device pixels, so 760 holds at a pixel ratio of 1.
    EXPECT_EQ(image.width(), 760);
    // The picture is saved for viewing only if the variable names a folder; without it the test
    // checks just the size.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/accessorydlg.png"));
}

} // namespace
