// The Dp controllers in batch mode, on the real frame over the shipped catalogue: the options
// and the input columns they switch, the two criteria pages, Suggest giving each row a controller
// and its measuring valve, the result cells with their colours and tips, Validate, and the edit
// of a row in the result view.
#include "output_support.h"

#include "batch/selection/dlgbatchseldpc_tabs.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/product.h"
#include "core/numformat.h"
#include "core/table.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/sseldpc.h"
#include "project/techparam.h"
#include "selection/batchselectdpc.h"
#include "selection/selectdpclist.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using Base = CDlgBatchSelBase;
using DpCDlg = CDlgBatchSelDpC;

// A page that cannot be made.
class NoPageDpC : public CDlgBatchSelDpC {
public:
    using CDlgBatchSelDpC::CDlgBatchSelDpC;
    // Read when the valve page is made, so it must be set before OnInitDialog.
    bool failPage = false;

protected:
    // The null return stands for the failure; the real factory is not called at all in that case.
    CDlgBatchSelDpC_BvTab* NewBvTab() override { return failPage ? nullptr : CDlgBatchSelDpC::NewBvTab(); }
};

// Counts what the pages' cascades end in.
class CountingDpC : public CDlgBatchSelDpC {
public:
    using CDlgBatchSelDpC::CDlgBatchSelDpC;
    // Counts first and then runs the real activation, so the dialog behaves as it does without the
    // counter.
    void ActivateResultView() override
    {
        ++activations;
        CDlgBatchSelDpC::ActivateResultView();
    }
    // Making the dialog may already count, so a test sets this back to 0 just before the action it
    // measures.
    int activations = 0;
};

// The controller's characteristic with another controllable range while it lives.
class DplRangeChange {
public:
    // Works on the characteristic of the controller itself, not on a copy, so whatever reads that
    // controller sees the changed range. dpc must not be null, since it is dereferenced right
    // here.
    DplRangeChange(CDB_DpController* dpc, const QString& range) : m_pChar(dpc->GetDpCCharacteristic())
    {
        // The old limits are kept in the same "min\max" form that SetKeyValue takes, so the
        // destructor can hand them back as they are. The figures are in Pa: "10000\40000" shows up
        // in the tips as 10 and 40 kPa.
        m_Before = QStringLiteral("%1\\%2").arg(m_pChar->GetDplmin()).arg(m_pChar->GetDplmax());
        m_pChar->SetKeyValue(QStringLiteral("::DplMinMax=") + range);
    }
    // Also runs when a failed ASSERT leaves the test early, so the changed range does not reach
    // the tests that follow.
    ~DplRangeChange() { m_pChar->SetKeyValue(QStringLiteral("::DplMinMax=") + m_Before); }

private:
    CDB_DpCCharacteristic* m_pChar;
    QString m_Before;
};

} // namespace

// Adds shortcuts to the fixture. Row gives access to the dialog's live rows, while Write produces
// a single cell apart from the grid, so a test can pass in a doctored copy of a row.
class BatchDpCRowsTest : public BatchDpCTest {
protected:
    // Dp branch ticked and the rows pasted as a new user would, then Suggest.
    void SuggestBranchRows(const QString& rows)
    {
        // The box comes before the paste: without it the grid has three input columns and the
        // fourth pasted field has no Dp column to go to.
        m_pDlg->GetCheckDpBranch()->click();
        PasteAt(Base::ColRef1, 1, rows);
        m_pDlg->GetSuggestButton()->click();
    }
    // Returns the dialog's own row, so a write through it changes the dialog; tests that only want
    // to experiment copy it first. A number not in the map would be inserted as an empty row.
    BatchSelRow& Row(int number) { return m_pDlg->GetBatchSelData()->m_mapRows[number]; }
    // The ID of the combo's current item, empty without one.
    static QString CurrentID(const QComboBox* combo) { return ItemIDs(combo).value(combo->currentIndex()); }
    // Null when the project has no such record or it is of another type. Values set through it
    // stay in the project until the test puts them back.
    CDS_TechnicalParameter* Tech()
    {
        return dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
    }
    // The cell the dialog writes for the row and column into a message of its own.
    std::unique_ptr<CDlgBatchSelectionOutput::CBSMessage> Write(const BatchSelRow& row, qint32 column)
    {
        auto message = std::make_unique<CDlgBatchSelectionOutput::CBSMessage>(nullptr);
        // A column may get no cell, and FindCell then returns null. Cells belong to the message,
        // so the message has to be kept while a cell pointer is in use.
        m_pDlg->WriteResultCell(message.get(), row, column);
        return message;
    }
};

TEST_F(BatchDpCRowsTest, ANewUserGetsAControllerAndItsMeasuringValvePerRow)
{
    EXPECT_EQ(m_pDlg->GetDlgCaption(), QStringLiteral("Regulating valve"));
    EXPECT_EQ(m_pDlg->GetCheckDpBranch()->text(), QStringLiteral("Dp branch"));
    EXPECT_EQ(m_pDlg->GetTabCtrl()->count(), 2);
    EXPECT_EQ(m_pDlg->GetTabCtrl()->tabText(0), QStringLiteral("DpC"));
    EXPECT_EQ(m_pDlg->GetTabCtrl()->tabText(1), QStringLiteral("Bv"));
    EXPECT_EQ(m_pDlg->GetComboDpStab()->currentIndex(), DpCDlg::DpStabBranch);
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)"}));
    // click() emits clicked and so runs the dialog's handler as a user's click does; setChecked()
    // would not.
    m_pDlg->GetCheckDpBranch()->click();
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)", "Dp branch|(kPa)"}));
    // The empty field between the two tabs is Reference 2. Row A thus reads: 800 l/h and 20 kPa
    // for the branch.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t800\t20\r\nB\t\t1500\t15\r\n"));
    m_pDlg->GetSuggestButton()->click();
    EXPECT_TRUE(m_Boxes.empty());
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        // Exact or relaxed, one pair.
        EXPECT_TRUE(Row(row).m_iStatus == 1 || Row(row).m_iStatus == 17) << Row(row).m_iStatus;
        // The icon has to follow the status: 1 is one exact pair, 17 one pair found with relaxed
        // criteria.
        EXPECT_EQ(StatusIcon(row), Row(row).m_iStatus == 1 ? Base::kIconOne : Base::kIconOneRelaxed);
        EXPECT_TRUE(DataCell(DpCDlg::ColDpCName, row).startsWith(QStringLiteral("DS ")));
        EXPECT_FALSE(DataCell(DpCDlg::ColMvName, row).isEmpty());
        EXPECT_NE(DataCell(DpCDlg::ColMvName, row), QStringLiteral("-"));
        EXPECT_EQ(DataCell(DpCDlg::ColMvLocation, row), QStringLiteral("Primary"));
    }
    // The title of each pair stands one row above the column headers, hence FirstHeaderRow() - 1.
    EXPECT_EQ(Sheet()->GetCellText(GridColumn(DpCDlg::ColDpCName), Grid()->FirstHeaderRow() - 1),
              QStringLiteral("Dp Controller valve"));
    EXPECT_EQ(Sheet()->GetCellText(GridColumn(DpCDlg::ColMvName), Grid()->FirstHeaderRow() - 1),
              QStringLiteral("Regulating valve"));
}

TEST_F(BatchDpCRowsTest, TheRenderedGridShowsThePairTitlesGreyUnderOutput)
{
    CSSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    Grid()->resize(1100, 300);
    // Lets the resize and the layout take effect before cell rectangles are read and the grid is
    // grabbed.
    QCoreApplication::processEvents();
    const int dpcName = GridColumn(DpCDlg::ColDpCName), mvName = GridColumn(DpCDlg::ColMvName);
    const int mvIn = GridColumn(DpCDlg::ColMvLocation);
    // Guards the pixel checks below: both names must be on the grid, with the controller's columns
    // left of the valve's.
    ASSERT_TRUE(dpcName > 0 && mvName > dpcName && mvIn > mvName);
    const int pairRow = Grid()->FirstHeaderRow() - 1;
    EXPECT_EQ(sheet->GetCellText(dpcName, pairRow - 1), QStringLiteral("Output"));
    EXPECT_EQ(Header(DpCDlg::ColMvLocation), QStringLiteral("In|"));
    const QImage image = Grid()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is saved for a human eye only when the variable names a directory; the test's
    // result does not depend on it.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/batch_dpc_grid.png"));
    // Cell rectangles are relative to the sheet, but the image covers the whole grid widget, so
    // they are moved by the sheet's offset within it.
    const QPoint origin = sheet->mapTo(Grid(), QPoint(0, 0));
    for (int col : {dpcName, mvName}) {
        QRect title;
        ASSERT_TRUE(SSGetCellRect(sheet, col, pairRow, &title));
        const QRect inImage = title.translated(origin);
        // Two pixels in from the corner lands on the background and not on the cell's edge. Widget
        // coordinates are used as image pixels, which fits a device pixel ratio of 1.
        EXPECT_EQ(image.pixel(inImage.left() + 2, inImage.top() + 2), qRgb(0x87, 0x87, 0x87)) << col;
    }
}

TEST_F(BatchDpCRowsTest, ControlValveSwapsTheBoxCaptionAndTheKvsColumnForDpBranch)
{
    m_pDlg->GetCheckDpBranch()->click();
    // The box stays ticked throughout. Only its meaning changes, and as the grid is still empty
    // the fourth column is swapped at once.
    Choose(m_pDlg->GetComboDpStab(), DpCDlg::DpStabControlValve);
    EXPECT_EQ(m_pDlg->GetCheckDpBranch()->text(), QStringLiteral("Kvs control valve"));
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)", "Kvs|(Kv)"}));
    Choose(m_pDlg->GetComboDpStab(), DpCDlg::DpStabBranch);
    EXPECT_EQ(m_pDlg->GetCheckDpBranch()->text(), QStringLiteral("Dp branch"));
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)", "Dp branch|(kPa)"}));
    // With checked input in the grid only the flags change.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t800\t20\r\n"));
    // setChecked() does not emit clicked, so the handler is called by hand on the next line.
    m_pDlg->GetCheckDpBranch()->setChecked(false);
    m_pDlg->OnBnClickedDpBranch();
    // The flag is off although the header checked next is still there: a column that holds input
    // is not taken away from under it.
    EXPECT_FALSE(m_pDlg->GetBatchSelData()->m_mapColumns[Base::ColDpBranch].m_bInAll);
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)", "Dp branch|(kPa)"}));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchDpCRowsTest, ValidateStoresTheDpToStabiliseOrTheKvsAndNoDpMaxWithoutTheBox)
{
    SuggestBranchRows(QStringLiteral("A\tX1\t800\t20\r\n"));
    ASSERT_EQ(Row(1).m_iStatus, 1);
    // The second selection of a row is the measuring valve; the first one is the controller.
    const CDB_Product* mv = dynamic_cast<CDB_Product*>(Row(1).m_pSelectedSecond->GetIDPtr().MP);
    m_pDlg->GetValidateButton()->click();
    std::vector<CDS_SSelDpC*> stored = StoredRecords<CDS_SSelDpC>(m_Project, "DPCONTR_TAB");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetDpStab(), DpCDlg::DpStabBranch);
    // Typed as 20 kPa, stored in Pa.
    EXPECT_DOUBLE_EQ(stored[0]->GetDpBranch(), 20000.0);
    // The Dp max box was not ticked, so the record holds 0 and not a limit.
    EXPECT_DOUBLE_EQ(stored[0]->GetDpMax(), 0.0);
    // 800 l/h divided by 3.6e6 is about 2.22e-4 m3/s. The tolerance absorbs the rounding of the
    // conversion.
    EXPECT_NEAR(stored[0]->GetQ(), 800.0 / 3.6e6, 1e-12);
    EXPECT_EQ(stored[0]->GetDpCIDPtr().MP, Row(1).m_pSelected->GetIDPtr().MP);
    EXPECT_EQ(stored[0]->GetProductIDPtr().MP, mv);
    EXPECT_EQ(stored[0]->GetpSelInfos()->GetReference(0), QStringLiteral("A"));

    // A new grid on the control valve's Kvs.
    BatchOutput()->OnCommand(CDlgBatchSelectionOutput::ID_CLEARALL);
    m_Boxes.clear();
    Choose(m_pDlg->GetComboDpStab(), DpCDlg::DpStabControlValve);
    // The box is still ticked from the first part, so the cleared grid shows the Kvs column
    // without another click.
    ASSERT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)", "Kvs|(Kv)"}));
    PasteAt(Base::ColRef1, 1, QStringLiteral("B\t\t800\t2.5\r\n"));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_EQ(Row(1).m_iStatus, 1) << DataCell(DpCDlg::ColDpCName, 1).toStdString();
    m_pDlg->GetValidateButton()->click();
    stored = StoredRecords<CDS_SSelDpC>(m_Project, "DPCONTR_TAB");
    // The second Validate adds a record and leaves the first in place, which is why the new one is
    // read at index 1.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->GetDpStab(), DpCDlg::DpStabControlValve);
    // Unlike the Dp above, the Kvs is stored as typed, without a change of unit.
    EXPECT_DOUBLE_EQ(stored[1]->GetKvsCv(), 2.5);
}

TEST_F(BatchDpCRowsTest, ABadDpMaxUnchecksTheBoxAndTheRunGoesOnWithoutIt)
{
    // Nothing typed, text that is no number, and zero: all three count as no usable maximum.
    for (const char* typed : {"", "abc", "0"}) {
        SCOPED_TRACE(typed);
        m_pDlg->GetCheckDpMax()->setChecked(true);
        // Called by hand after setChecked(), which does not emit clicked; this is what enables the
        // edit field.
        m_pDlg->OnBnClickedDpMax();
        EXPECT_TRUE(m_pDlg->GetEditDpMax()->isEnabled());
        m_pDlg->GetEditDpMax()->setText(QString::fromLatin1(typed));
        // No rows have been pasted yet, so this run exercises only the reading of the option. It
        // has to clear the box, the field, the value and the column flag together.
        m_pDlg->Suggest();
        EXPECT_FALSE(m_pDlg->GetCheckDpMax()->isChecked());
        EXPECT_FALSE(m_pDlg->GetEditDpMax()->isEnabled());
        EXPECT_EQ(m_pDlg->GetEditDpMax()->text(), QStringLiteral("Unknown"));
        EXPECT_EQ(m_pDlg->GetDpMax(), 0.0);
        EXPECT_FALSE(m_pDlg->GetBatchSelData()->m_mapColumns[DpCDlg::ColDpCDpMax].m_bInAll);
    }
    // Only three fields, because the Dp branch box is not ticked in this test. The row still gets
    // its pair after the three rejected entries.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t800\r\n"));
    m_pDlg->GetSuggestButton()->click();
    EXPECT_EQ(Row(1).m_iStatus, 1);
}

TEST_F(BatchDpCRowsTest, TheTipsOfTheControllerColumnsSayWhatIsOutOfRange)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    // Brings in the optional columns, so that the controller cells written below exist.
    m_pDlg->OnAddColumn(-1);
    auto* tech = Tech();
    ASSERT_NE(tech, nullptr);
    using TP = CDS_TechnicalParameter;
    auto* dpc = dynamic_cast<CDB_DpController*>(DB().Get(QStringLiteral("DPC_DS15_A")).MP);
    ASSERT_NE(dpc, nullptr);
    // Sets limits of 10 and 40 kPa that the tips below quote, whatever the catalogue holds for
    // this controller.
    const DplRangeChange range(dpc, QStringLiteral("10000\\40000"));
    CSelectedValve s;
    s.Init(DB().Get(dpc->GetID()));
    // A copy, because it is about to point at the local selection s, and that pointer must not end
    // up in the dialog's own map.
    BatchSelRow row = Row(1);
    row.m_pSelected = &s;
    row.m_pSelectedSecond = nullptr;

    // 17: the Dp fully open below the technical parameters' minimum.
    const double minDp = tech->GetValue(TP::eDpCMinDp);
    // With the minimum at 3000 Pa and the selection's value at 2000 Pa, the tip has to read 2 < 3
    // kPa.
    tech->SetValue(TP::eDpCMinDp, 3000);
    s.SetValue1(2000);
    auto cell = Write(row, DpCDlg::ColDpCDpMin);
    // Can be restored before the checks, since the colour and the tip are already fixed in the
    // written cell.
    tech->SetValue(TP::eDpCMinDp, minDp);
    EXPECT_EQ(CellTextColour(cell->FindCell(DpCDlg::ColDpCDpMin)), kResultOrange);
    EXPECT_EQ(cell->FindCell(DpCDlg::ColDpCDpMin)->m_strTextTip,
              QStringLiteral("DpMin is below the minimal DpC pressure drop defined in technical parameters ( 2 < 3 kPa )"));

    // 18: above and below the controllable range.
    s.SetFlag(CSelectDpCList::eDplHigh, true);
    // The flag selects the warning, while the figures come from the row and the characteristic:
    // 45000 and 40000 Pa become 45 > 40 kPa.
    row.m_dDpBranch = 45000;
    cell = Write(row, DpCDlg::ColDpCDplRange);
    EXPECT_EQ(CellTextColour(cell->FindCell(DpCDlg::ColDpCDplRange)), kResultRed);
    EXPECT_EQ(cell->FindCell(DpCDlg::ColDpCDplRange)->m_strTextTip,
              QStringLiteral("Dp to stabilize is above the current Dp controller DpL range ( 45 > 40 kPa )"));
    // The high flag is taken off before the low one is set, so that just one of the two warnings
    // can apply.
    s.SetFlag(CSelectDpCList::eDplHigh, false);
    s.SetFlag(CSelectDpCList::eDplLow, true);
    row.m_dDpBranch = 5000;
    cell = Write(row, DpCDlg::ColDpCDplRange);
    EXPECT_EQ(cell->FindCell(DpCDlg::ColDpCDplRange)->m_strTextTip,
              QStringLiteral("Dp to stabilize is below the current Dp controller DpL range ( 5 < 10 kPa )"));
    s.SetFlag(CSelectDpCList::eDplLow, false);
    // The row still holds 5000 Pa, below the range, yet the cell has no colour: the flags decide,
    // not a fresh comparison of the numbers.
    cell = Write(row, DpCDlg::ColDpCDplRange);
    EXPECT_EQ(CellTextColour(cell->FindCell(DpCDlg::ColDpCDplRange)), kNoCellColour);

    // 19: the Dp max given above the product's.
    // The box is locked while results are shown: ticked as the dialog does it.
    m_pDlg->GetCheckDpMax()->setChecked(true);
    m_pDlg->OnBnClickedDpMax();
    m_pDlg->GetEditDpMax()->setText(QStringLiteral("300"));
    // The typed 300 must have been accepted first, as the cell written below compares the dialog's
    // value with the product's limit.
    ASSERT_EQ(m_pDlg->ReadDpMax(), PARSE_VALID);
    // Added separately and only now, because this column is offered only while the Dp max box is
    // ticked.
    m_pDlg->OnAddColumn(DpCDlg::ColDpCDpMax);
    cell = Write(row, DpCDlg::ColDpCDpMax);
    ASSERT_NE(cell->FindCell(DpCDlg::ColDpCDpMax), nullptr);
    EXPECT_EQ(CellTextColour(cell->FindCell(DpCDlg::ColDpCDpMax)), kResultRed);
    EXPECT_EQ(cell->FindCell(DpCDlg::ColDpCDpMax)->m_strTextTip,
              QStringLiteral("The maximum differential pressure is above the limit of this product (300 kPa > 250 kPa)."));
}

TEST_F(BatchDpCRowsTest, ARangeWithoutUpperEndAndADpAboveItIsRedWithAnEmptyTip)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    m_pDlg->OnAddColumn(DpCDlg::ColDpCDplRange);
    auto* dpc = dynamic_cast<CDB_DpController*>(Row(1).m_pSelected->GetIDPtr().MP);
    ASSERT_NE(dpc, nullptr);
    // An upper end of -1 means that the range has none.
    const DplRangeChange range(dpc, QStringLiteral("10000\\-1"));
    // Set on the dialog's own selection and not on a copy, because this test reads the grid
    // itself.
    Row(1).m_pSelected->SetFlag(CSelectDpCList::eDplHigh, true);
    // Removing and adding the column makes the grid write its cells again; the ones already shown
    // predate the new range and flag.
    m_pDlg->OnRemoveColumn(DpCDlg::ColDpCDplRange);
    m_pDlg->OnAddColumn(DpCDlg::ColDpCDplRange);
    // The lower end is converted to 10 kPa and the missing upper end is shown as x. The blank
    // after the bracket is part of the text.
    EXPECT_EQ(DataCell(DpCDlg::ColDpCDplRange, 1), QStringLiteral("[10-x] "));
    EXPECT_EQ(Sheet()->GetForeColor(GridColumn(DpCDlg::ColDpCDplRange), Grid()->LastHeaderRow() + 1), kResultRed);
    // The tip would have to quote the upper limit. As there is none, the cell is red but its tip
    // stays empty.
    EXPECT_EQ(TipOf(DpCDlg::ColDpCDplRange, 1), QString());
}

TEST_F(BatchDpCRowsTest, WithoutTheDpMaxBoxColumnNineteenIsNeverRed)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    // A reference on purpose: the flags set below have to reach the dialog's column, or no cell
    // would be written.
    auto& column = m_pDlg->GetBatchSelData()->m_mapColumns[DpCDlg::ColDpCDpMax];
    EXPECT_FALSE(column.m_bInAll);
    // Shown anyway, it stays black whatever the product allows.
    column.m_bInAll = true;
    column.m_bShown = true;
    auto cell = Write(Row(1), DpCDlg::ColDpCDpMax);
    EXPECT_EQ(CellTextColour(cell->FindCell(DpCDlg::ColDpCDpMax)), kNoCellColour);
    // Both flags go back before the menu is asked for, so that it is built from the dialog's real
    // state.
    column.m_bInAll = false;
    column.m_bShown = false;
    // The menu offers it only with the box.
    CDlgBatchSelectionOutput::ColumnMenuList menu;
    m_pDlg->GetOptionalColumns(&menu);
    // Searched by column ID, so the test does not depend on the key under which the menu files the
    // entry.
    const auto entry = std::find_if(menu.begin(), menu.end(),
                                    [](const auto& e) { return e.second.iColumnId == DpCDlg::ColDpCDpMax; });
    // The entry is listed even without the box, only disabled. It must be found before it is
    // dereferenced.
    ASSERT_NE(entry, menu.end());
    EXPECT_FALSE(entry->second.bEnabled);
}

TEST_F(BatchDpCRowsTest, TheTipsOfThePipeAndMeasuringValveColumnsSayWhatIsOutOfRange)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    ASSERT_TRUE(AddAllColumnsByMenu(DpCDlg::ColDpCName, 1));
    ASSERT_NE(Row(1).m_pSelectedSecond, nullptr);
    auto* tech = Tech();
    using TP = CDS_TechnicalParameter;
    // A copy again, since its second selection is replaced by the local valve mv.
    BatchSelRow row = Row(1);
    CSelectedValve mv;
    // A fixed valve, so that the minimum setting of 1.0 quoted in the presetting tip does not
    // depend on what Suggest picked.
    mv.Init(DB().Get(QStringLiteral("MV_DS15")));
    row.m_pSelectedSecond = &mv;

    struct SLimit {
        TP::Field field;
        double value;
    };
    // Read before the first SetValue below, since the loop at the end of the test writes these
    // values back.
    const SLimit saved[] = {{TP::ePipeMaxDp, tech->GetValue(TP::ePipeMaxDp)},
                            {TP::ePipeMinDp, tech->GetValue(TP::ePipeMinDp)},
                            {TP::ePipeMaxVel, tech->GetValue(TP::ePipeMaxVel)},
                            {TP::ePipeMinVel, tech->GetValue(TP::ePipeMinVel)},
                            {TP::eValvMinDp, tech->GetValue(TP::eValvMinDp)}};
    // Limits no pipe meets: every pipe value is outside.
    tech->SetValue(TP::ePipeMinDp, 900);
    tech->SetValue(TP::ePipeMaxDp, 1000);
    tech->SetValue(TP::ePipeMinVel, 90);
    tech->SetValue(TP::ePipeMaxVel, 100);
    // In Pa: the tips for the two valve pressure drops show it as 3 kPa.
    tech->SetValue(TP::eValvMinDp, 3000);
    // Half of the minimum setting of 1.0. Each of the three figures gets its flag along with it,
    // as the selection would have marked it.
    mv.SetSetting(0.5);
    mv.SetFlag(CSelectedBase::eSetting, true);
    mv.SetDpFullOpen(2000);
    mv.SetFlag(CSelectedBase::eDpFullOpen, true);
    mv.SetDpHalfOpen(1000);
    mv.SetFlag(CSelectedBase::eDpHalfOpen, true);
    struct SCase {
        qint32 column;
        const char* tip;
    };
    // The pipe limits appear in the tips just as they were set, [900 - 1000], whereas the valve's
    // pressure drops are converted: 2000 Pa reads as 2 kPa and 1000 Pa as 1 kPa.
    const SCase cases[] = {
        {DpCDlg::ColDpCPipeLinDp,
         "Pipe linear pressure drop is outside the range of values defined in technical parameters ( [900 - 1000] )"},
        {DpCDlg::ColDpCPipeV, "Pipe velocity is outside the range of values defined in technical parameters ( [90 - 100] )"},
        {DpCDlg::ColMvPipeLinDp,
         "Pipe linear pressure drop is outside the range of values defined in technical parameters ( [900 - 1000] )"},
        {DpCDlg::ColMvSetting, "Presetting is below the minimum recommended valve setting  ( 0.50 < 1.0 )"},
        {DpCDlg::ColMvDpFullOpen,
         "Pressure drop on valve fully open is below the minimum value defined in technical parameters ( 2 < 3 kPa )"},
        {DpCDlg::ColMvDpHalfOpen,
         "Pressure drop on valve at half opening is below the minimum value defined in technical parameters ( 1 < 3 kPa )"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.column);
        auto message = Write(row, c.column);
        const DlgOutputHelper::CCellBase* cell = message->FindCell(c.column);
        ASSERT_NE(cell, nullptr);
        // Leaving the technical parameters' limits gives orange; red is what the controller's own
        // DpL range and Dp max give.
        EXPECT_EQ(CellTextColour(cell), kResultOrange);
        EXPECT_EQ(cell->m_strTextTip, QString::fromUtf8(c.tip)) << cell->m_strTextTip.toStdString();
    }
    // Above the valve's maximum at half opening.
    mv.SetDpHalfOpen(tech->GetValveMaxDp(static_cast<CDB_KelProduct*>(mv.GetIDPtr().MP)) + 1000);
    // The half-open flag is unchanged, so it is the value that switches the text from below to
    // above. The tip is copied because the message is gone at the end of the statement.
    const QString high = Write(row, DpCDlg::ColMvDpHalfOpen)->FindCell(DpCDlg::ColMvDpHalfOpen)->m_strTextTip;
    // Only the start is compared, because the figures after it depend on the maximum found for
    // this valve.
    EXPECT_TRUE(high.startsWith(
        QStringLiteral("Pressure drop on valve at half opening is above the maximum value defined in technical parameters ( ")))
        << high.toStdString();
    // The parameters belong to the project, so each of the five limits is put back.
    for (const SLimit& l : saved)
        tech->SetValue(l.field, l.value);
}

TEST_F(BatchDpCRowsTest, ARowWithoutMeasuringValveShowsDashesAndAMovedValveIsSecondaryInOrange)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    m_pDlg->OnAddColumn(-1);
    BatchSelRow row = Row(1);
    row.m_pSelectedSecond = nullptr;
    // Relies on the valve's column IDs being consecutive up to ColLastResult.
    for (qint32 id = DpCDlg::ColMvName; id <= DpCDlg::ColLastResult; ++id) {
        SCOPED_TRACE(id);
        const auto message = Write(row, id);
        const DlgOutputHelper::CCellBase* cell = message->FindCell(id);
        // Without a valve the columns from name to size and the pipe name show a dash; the
        // remaining ones get no cell at all.
        const bool dash = id <= DpCDlg::ColMvSize || id == DpCDlg::ColMvPipeName;
        ASSERT_EQ(cell != nullptr, dash);
        if (dash) {
            EXPECT_EQ(cell->GetText(), QStringLiteral("-"));
        }
    }
    // Copying the row again brings back the valve that was set to null in the copy above.
    row = Row(1);
    ASSERT_NE(row.m_pSelectedSecond, nullptr);
    // The row is a copy but its pointer is not: this marks the dialog's own controller, so the
    // flag is cleared as soon as the cell is written.
    row.m_pSelected->SetFlag(CSelectedBase::eBatchDpC, true);
    const auto message = Write(row, DpCDlg::ColMvLocation);
    const DlgOutputHelper::CCellBase* cell = message->FindCell(DpCDlg::ColMvLocation);
    row.m_pSelected->SetFlag(CSelectedBase::eBatchDpC, false);
    // The location option was not touched, so the flag alone turns Primary into Secondary.
    EXPECT_EQ(cell->GetText(), QStringLiteral("Secondary"));
    EXPECT_EQ(CellTextColour(cell), kResultOrange);
    // The 20 kPa is the Dp pasted for this row.
    EXPECT_EQ(cell->m_strTextTip,
              QStringLiteral("No valid Dp controller could be found for the selected flow with your specified 20 kPa to "
                             "stabilize.\r\n\r\nAppropriate Dp controllers are available for the selected flow when the "
                             "measuring valve becomes part of the differential pressure to stabilize."));
}

TEST_F(BatchDpCRowsTest, TheColumnMenuHasTwoTitledPartsWithoutTheFixedColumns)
{
    CDlgBatchSelectionOutput::ColumnMenuList menu;
    m_pDlg->GetOptionalColumns(&menu);
    QStringList texts;
    for (const auto& [key, entry] : menu) {
        EXPECT_NE(entry.iColumnId, DpCDlg::ColDpCName);
        EXPECT_NE(entry.iColumnId, DpCDlg::ColMvName);
        EXPECT_NE(entry.iColumnId, DpCDlg::ColMvLocation);
        // Titles and separators carry -1 instead of a column ID, so this keeps the frame of the
        // menu and skips the columns.
        if (entry.iColumnId == -1)
            texts.append(entry.bSeparator ? QStringLiteral("---") : entry.strText);
    }
    // Each part is a title, its columns and a closing separator.
    EXPECT_EQ(texts, QStringList({"Dp Controller output", "---", "Regulating valve output", "---"}));
    EXPECT_EQ(menu.begin()->second.strText, QStringLiteral("Dp Controller output"));
    // A title is disabled, so it cannot be chosen like a column.
    EXPECT_FALSE(menu.begin()->second.bEnabled);
}

TEST_F(BatchDpCRowsTest, TheProductSheetsAreTheControllersAndTheMeasuringValves)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    struct SCase {
        qint32 column;
        const CSelectedBase* owner;
    };
    // The owner is the selection whose product the column must lead to; null means that the column
    // has no product sheet, as with the controller's pipe name.
    const SCase cases[] = {{DpCDlg::ColDpCName, Row(1).m_pSelected},
                           {DpCDlg::ColDpCTempRange, Row(1).m_pSelected},
                           {DpCDlg::ColDpCPipeName, nullptr},
                           {DpCDlg::ColMvName, Row(1).m_pSelectedSecond},
                           {DpCDlg::ColMvPipeV, Row(1).m_pSelectedSecond}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.column);
        bool quick = false, full = false;
        CData* product = nullptr;
        qint32 kind = -1;
        // Only the product is checked; the other three outputs are there because the call needs
        // them.
        m_pDlg->GetProductSheetInfo(c.column, 1, &quick, &full, &product, &kind);
        EXPECT_EQ(product, c.owner ? c.owner->GetIDPtr().MP : nullptr);
    }
}

TEST_F(BatchDpCRowsTest, TheTwentyFourCriteriaKeysComeBackWithTheProject)
{
    // This order fixes the indexes used below: controller page first, on each page the small range
    // before the large one, then the levels.
    CDlgBatchSelDpC_CriteriaTab* pages[] = {m_pDlg->GetDpCTab(), m_pDlg->GetBvTab()};
    // The last item of every combo, so that the stored choice is no default.
    for (CDlgBatchSelDpC_CriteriaTab* page : pages)
        for (bool above : {false, true})
            for (int level = 0; level < Base::kLevels; ++level) {
                // Levels are walked from the type downwards, because choosing a type refills the
                // levels under it and would undo choices made there earlier.
                QComboBox* combo = page->GetCombo(above, level);
                if (combo->count() > 1)
                    Choose(combo, combo->count() - 1);
            }
    // Gathered in a second pass, once no further choice can refill a combo.
    QStringList chosen;
    for (CDlgBatchSelDpC_CriteriaTab* page : pages)
        for (bool above : {false, true})
            for (int level = 0; level < Base::kLevels; ++level)
                chosen.append(CurrentID(page->GetCombo(above, level)));
    // Moves the choices from the pages into the project's parameter record, which is what gets
    // written to the file.
    m_pTab->SaveAllSelectionParameters();
    auto* parameters = dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get(QStringLiteral("PARAM_BATCHSEL")).MP);
    ASSERT_NE(parameters, nullptr);
    // Two pages with two ranges of six levels make 24 IDs. Index 0 is the controller page's
    // small-range type, index 23 the valve page's large-range PN.
    EXPECT_EQ(parameters->m_DpCTypeBelow65ID, chosen[0]);
    EXPECT_EQ(parameters->m_DpCBvPNAbove50ID, chosen[23]);
    const QString path = m_Dir.path() + QStringLiteral("/dpc.wbl");
    ASSERT_TRUE(m_Doc->WriteProjectFile(path, false));

    // Moves the types away from the saved choice, so that a match after reopening has to come from
    // the file and not from combos left as they were.
    for (CDlgBatchSelDpC_CriteriaTab* page : pages)
        for (bool above : {false, true})
            Choose(page->GetCombo(above, Base::LevelType), 0);
    ASSERT_TRUE(m_Doc->OnOpenDocument(path));
    QCoreApplication::processEvents();
    QStringList reopened;
    for (CDlgBatchSelDpC_CriteriaTab* page : pages)
        for (bool above : {false, true})
            for (int level = 0; level < Base::kLevels; ++level) {
                reopened.append(CurrentID(page->GetCombo(above, level)));
                BatchSelCriteria copy = page->GetCriteria();
                // The combo and the page's criteria are two places for the same choice, and
                // loading must bring both in line.
                EXPECT_EQ(Base::CriteriaID(copy, above, level), reopened.last());
            }
    EXPECT_EQ(reopened, chosen);
}

TEST_F(BatchDpCRowsTest, TheMeasuringValvePageNeverListsFixedOrificesOrMeasuringOnlyValves)
{
    CDlgBatchSelDpC_BvTab* page = m_pDlg->GetBvTab();
    for (bool above : {false, true}) {
        const QStringList IDs = ItemIDs(page->GetCombo(above, Base::LevelType));
        // An empty list would pass the two checks below without proving anything.
        EXPECT_FALSE(IDs.isEmpty()) << above;
        EXPECT_FALSE(IDs.contains(QStringLiteral("RVTYPE_FO"))) << above;
        EXPECT_FALSE(IDs.contains(QStringLiteral("RVTYPE_MV"))) << above;
    }
    // The controller page offers the same types in both ranges.
    EXPECT_EQ(ItemIDs(m_pDlg->GetDpCTab()->GetCombo(false, Base::LevelType)),
              ItemIDs(m_pDlg->GetDpCTab()->GetCombo(true, Base::LevelType)));
}

TEST_F(BatchDpCRowsTest, ASmallRangeTypeChangeRefillsThatRangeOnlyAndCallsTheOwnerOnce)
{
    // A dialog of its own, because the fixture's does not count activations.
    CountingDpC dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    CDlgBatchSelDpC_BvTab* page = dlg.GetBvTab();
    QComboBox* types = page->GetCombo(false, Base::LevelType);
    ASSERT_GT(types->count(), 1);
    // The contents of the large range's lists are noted as joined IDs, so that any refill with
    // other items shows up at the end.
    QStringList large;
    for (int level = 0; level < Base::kLevels; ++level)
        large.append(ItemIDs(page->GetCombo(true, level)).join(u','));
    const BatchSelCriteria before = page->GetCriteria();
    // Drops the calls made while the dialog was being set up.
    dlg.activations = 0;
    Choose(types, 1);
    // Several levels are refilled by this one choice, but the owner hears of it once, after the
    // cascade and not per level.
    EXPECT_EQ(dlg.activations, 1);
    EXPECT_TRUE(m_Boxes.empty());
    BatchSelCriteria after = page->GetCriteria();
    EXPECT_EQ(after.Below65.TypeID, ItemIDs(types).at(1));
    // Each level under the type falls back to its first item, or to no selection and an empty ID
    // when its new list is empty. Combo and criteria must agree in both cases.
    for (int level = Base::LevelFamily; level <= Base::LevelPN; ++level) {
        const CExtComboBox* combo = page->GetCombo(false, level);
        EXPECT_EQ(Base::CriteriaID(after, false, level), combo->count() ? combo->GetCBCurSelIDPtr().ID : QString())
            << level;
        EXPECT_EQ(combo->currentIndex(), combo->count() ? 0 : -1) << level;
    }
    for (int level = 0; level < Base::kLevels; ++level)
        EXPECT_EQ(ItemIDs(page->GetCombo(true, level)).join(u','), large.at(level)) << level;
    EXPECT_EQ(after.Above50.TypeID, before.Above50.TypeID);
    EXPECT_EQ(after.Above50.PNID, before.Above50.PNID);
}

TEST_F(BatchDpCRowsTest, APageThatCannotBeMadeLeavesTheDialogUnmade)
{
    NoPageDpC dlg;
    // Has to precede OnInitDialog, where the pages are made.
    dlg.failPage = true;
    EXPECT_FALSE(dlg.OnInitDialog());
    // Only the valve page fails, yet the controller page must not be left behind either: the
    // dialog has both pages or none.
    EXPECT_EQ(dlg.GetDpCTab(), nullptr);
    EXPECT_EQ(dlg.GetBvTab(), nullptr);
    EXPECT_EQ(dlg.GetTabCtrl()->count(), 0);
    // Without pages there are no criteria to select by, so the run reports failure.
    EXPECT_FALSE(dlg.SuggestAllRows());
}

TEST_F(BatchDpCRowsTest, DoubleClickingARowOfSeveralAfterAnotherWasEditedShowsItsOwnSuggestions)
{
    // Row 3 gets 25 kPa while the others have 20, so that a value left over from row 1 can be told
    // apart.
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\nB\t\t1000\t20\r\nC\t\t1200\t25\r\n"));
    for (int row = 1; row <= 3; ++row)
        ASSERT_TRUE(Row(row).m_iStatus == 1 || Row(row).m_iStatus == 17) << row;
    auto* view = qobject_cast<CRViewSSelDpC*>(m_pDlg->GetLinkedRView());
    ASSERT_NE(view, nullptr);
    // Row 1 edited and applied as it was.
    m_pDlg->OnCellDblClicked(DpCDlg::kKind, DpCDlg::ColDpCName, 1);
    ASSERT_FALSE(view->GetNames().isEmpty());
    // During the edit of a row the same button applies the choice to that row instead of storing
    // the results.
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(Row(1).m_iStatus, 1);

    // Row 3 as a Suggest leaves a row of several controllers.
    BatchSelRow& three = Row(3);
    // Kept as a string, because the selection it is read from is detached from the row just below.
    const QString ownController = static_cast<CDB_Product*>(three.m_pSelected->GetIDPtr().MP)->GetName();
    three.m_iStatus = 2;
    three.m_pSelected = nullptr;
    three.m_pSelectedSecond = nullptr;
    m_pDlg->OnCellDblClicked(DpCDlg::kKind, DpCDlg::ColDpCName, 3);
    const QStringList names = view->GetNames();
    ASSERT_FALSE(names.isEmpty());
    // Compared by its start, as the name listed in the view may go on after the controller's own
    // name.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.startsWith(ownController); }))
        << names.join(u';').toStdString();
    auto* individual = dynamic_cast<CSelectDpCList*>(m_pDlg->GetSelectList());
    ASSERT_NE(individual, nullptr);
    // Row 3's Dp, not that of row 1 edited before.
    EXPECT_DOUBLE_EQ(individual->GetDpl(), 25000.0);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    view->SelectRow(0);
    // Tells the dialog about the selection by hand; the flag says whether a controller is
    // selected, and the button must be enabled after it.
    m_pDlg->OnRViewSSelSelectionChanged(view->GetSelectedDpC() != nullptr);
    ASSERT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
    m_pDlg->GetValidateButton()->click();
    // three refers to the dialog's live row, so it shows what Apply wrote: status 2 has become 1.
    EXPECT_EQ(three.m_iStatus, 1);
    ASSERT_NE(three.m_pSelected, nullptr);
    // The row takes the controller selected in the view, which need not be the one it had before.
    EXPECT_EQ(three.m_pSelected->GetIDPtr().MP, view->GetSelectedDpC());
    EXPECT_EQ(StatusIcon(3), Base::kIconOne);
}

TEST_F(BatchDpCRowsTest, WithResultsNoToTheQuestionKeepsTheOptionAndTheResults)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    ASSERT_EQ(m_pDlg->GetBatchSelData()->m_iResults, 1);
    // The answer is queued first, because the question comes up within the Choose call.
    m_Answers.push_back(IDNO);
    Choose(m_pDlg->GetComboDpStab(), DpCDlg::DpStabControlValve);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    // The choice is held in the combo, the dialog's value and the criteria. After a No all three
    // have to be back on the branch, or the next run would differ from what is shown.
    EXPECT_EQ(m_pDlg->GetComboDpStab()->currentIndex(), DpCDlg::DpStabBranch);
    EXPECT_EQ(m_pDlg->GetDpStab(), DpCDlg::DpStabBranch);
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_Criteria.DpStab, DpCDlg::DpStabBranch);
    EXPECT_EQ(m_pDlg->GetCheckDpBranch()->text(), QStringLiteral("Dp branch"));
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_iResults, 1);
    EXPECT_NE(Row(1).m_pSelected, nullptr);
}

TEST_F(BatchDpCRowsTest, WithResultsYesIsAskedOnceAndTheRowsAreSuggestedAgain)
{
    SuggestBranchRows(QStringLiteral("A\t\t800\t20\r\n"));
    m_Answers.push_back(IDYES);
    Choose(m_pDlg->GetComboMvLoc(), 1);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    EXPECT_EQ(m_pDlg->GetMvLoc(), 1);
    // Suggest is not pressed again: after the Yes the old results are deleted and the row is
    // suggested anew by the change itself.
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_iResults, 1);
    EXPECT_EQ(DataCell(DpCDlg::ColMvLocation, 1), QStringLiteral("Secondary"));
    // A page's cascade asks once for all its levels.
    m_Answers.push_back(IDYES);
    QComboBox* types = m_pDlg->GetBvTab()->GetCombo(false, Base::LevelType);
    ASSERT_GT(types->count(), 1);
    Choose(types, 1);
    // The count runs on from the first question, so 2 means that the whole cascade asked just
    // once.
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 2);
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_iResults, 1);
}
