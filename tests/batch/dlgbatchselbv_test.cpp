// The balancing valves in batch mode, on the real frame over the shipped catalogue: the dialog's
// criteria of both size ranges and their cascade, the grid it sets up in the tools pane, the
// change of units over typed inputs, and what the project keeps of both.
#include "output_support.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/sortedlist.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "core/table.h"
#include "indsel/views/rviewsselbv.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "catalogue/thing.h"
#include "selection/batchselectbv.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"
#include "ui/ribbonex.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using Base = CDlgBatchSelBase;

// A kind whose layout holds the size-range frames but answers none, as the kinds without
// size-range criteria do.
class NoRangeKind : public CDlgBatchSelBase {
public:
    // The size-range boxes are put into the dialog under their IDs before BindControls runs, while
    // the two getters below answer null for them. So GetDlgItem still finds both frames although
    // the kind itself does not own up to them, which is the combination the test of the missing
    // texts and icons needs.
    NoRangeKind() : CDlgBatchSelBase(12, 0, nullptr)
    {
        for (int id : {IDC_GROUPFLOWPOWER, IDC_GROUPBELOW65, IDC_GROUPABOVE50})
            new CXGroupBox(this, id);
        BindControls();
    }
    CXGroupBox* GetGroupBelow65() const override { return nullptr; }
    CXGroupBox* GetGroupAbove50() const override { return nullptr; }
    // The comma operator binds weaker than the assignment, so the new BatchSelData is stored first
    // and the function then returns true.
    bool CreateBatchSelData() override { return m_pBatchSelData = std::make_unique<BatchSelData>(), true; }
};

// Gives the project's own batch record, so a member written through it is changed in the project
// at once. The cast yields null for an entry of another class or without an object. The tests use
// the result unchecked and therefore call this only while the record is still in the project.
CDS_BatchSelParameter* BatchParameters(CDataBase& project)
{
    return dynamic_cast<CDS_BatchSelParameter*>(project.Get(QStringLiteral("PARAM_BATCHSEL")).MP);
}

// The size keys of the balancing valves of a type and family, over every size.
std::vector<int> SizeKeysOf(const CKelDatabase& db, const QString& type, const QString& family)
{
    // The bounds 0 and INT_MAX leave the size open. The list hands its entries out as void
    // pointers, so each is first cast back to CData and then tested for CDB_KelProduct; other
    // entries are skipped. Valves of equal size give the same key several times, which does no
    // harm because the caller only asks whether some key lies in a range.
    CSortedList valves;
    db.GetBvList(&valves, type, family, QString(), QString(), QString(), 3, 0, INT_MAX, 0, false);
    std::vector<int> keys;
    QString text;
    void* data = nullptr;
    for (bool more = valves.GetFirst(text, data); more; more = valves.GetNext(text, data))
        if (auto* product = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data)))
            keys.push_back(product->GetSizeKey());
    return keys;
}

} // namespace

// CriteriaID returns a reference, so the test writes through it and reads the record's member
// directly. Each of the 2 x 6 places gets its own text, for example "ID13" for level 3 of the
// large range, so a level mapped to the wrong member or the wrong range is seen at once.
TEST_F(BatchBvTest, CriteriaIDsMapTheTwelveCombosOntoTheRangeRecords)
{
    BatchSelCriteria c;
    using S = BatchSelCriteria::SizeCriteria;
    // The order of this table is the order of the cascade levels, from type at 0 to PN at 5. It is
    // indexed by level up to kLevels, so a level that is added or moved must be added or moved
    // here too.
    const QString S::*fields[] = {&S::TypeID, &S::FamilyID, &S::BodyMaterialID, &S::ConnectID, &S::VersionID, &S::PNID};
    for (bool above : {false, true})
        for (int level = 0; level < Base::kLevels; ++level) {
            Base::CriteriaID(c, above, level) = QStringLiteral("ID%1%2").arg(above).arg(level);
            EXPECT_EQ((above ? c.Above50 : c.Below65).*fields[level], QStringLiteral("ID%1%2").arg(above).arg(level));
        }
}

TEST_F(BatchBvTest, ANewUserSeesBothFramesAndTheInputGridAndTypingAddsARow)
{
    EXPECT_EQ(m_pDlg->GetDlgCaption(), QStringLiteral("Regulating valve"));
    EXPECT_EQ(m_pDlg->GetGroupBelow65()->GetWindowText(), QStringLiteral("DN 50 and below"));
    EXPECT_EQ(m_pDlg->GetGroupAbove50()->GetWindowText(), QStringLiteral("DN 65 and above"));
    // Every criterion offered; a combo without a choice stays disabled.
    for (bool above : {false, true})
        for (int level = 0; level < Base::kLevels; ++level) {
            const QComboBox* combo = m_pDlg->GetCombo(above, level);
            EXPECT_GT(combo->count(), 0) << above << level;
            EXPECT_EQ(combo->isEnabled(), combo->count() > 1) << above << level;
        }
    // There are no rows yet, so there is neither an input to suggest for nor a result to validate.
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_FALSE(m_pDlg->GetValidateButton()->isEnabled());
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(BatchOutput()->GetCurrentOutput(), CDlgBatchSelBv::kKind);
    EXPECT_TRUE(m_pDlg->GetBatchSelData()->m_bOutputReady);
    // A header is read as its two lines joined by a bar, the title and then the unit in brackets.
    // The reference columns have no unit, so their second line is empty and the text ends with the
    // bar.
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)"}));

    // GetRowCount counts the rows with data, GridRows those of the whole grid. Typing turns the
    // empty input row into data row 1 and a new empty row follows it, so the first count goes from
    // 0 to 1 and the second grows by one. The row kind is a set of bits, hence the test with a
    // mask.
    const int rowsBefore = Grid()->GridRows();
    TypeInEmptyRow(Base::ColFlow, QStringLiteral("3000"));
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_EQ(DataCell(Base::ColFlow, 1), QStringLiteral("3000"));
    EXPECT_EQ(Grid()->GridRows(), rowsBefore + 1);
    EXPECT_TRUE(Grid()->RowKind(Grid()->GridRows()) & RK_EMPTY_INPUT);
    EXPECT_TRUE(m_Boxes.empty());
}

// The grid must stay empty here, because the flow and power choice is locked as soon as the grid
// holds input. The clicks add up: going back to Flow does not clear the Dp box, so the last step
// has to click the box a second time to lose the Dp column.
TEST_F(BatchBvTest, PowerDTAndTheDpBoxSwitchTheInputColumnsOfAnEmptyGrid)
{
    m_pDlg->GetRadioPowerDT()->click();
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Power|(W)", "DT|(K)"}));
    m_pDlg->GetCheckDp()->click();
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Power|(W)", "DT|(K)", "Dp|(kPa)"}));
    m_pDlg->GetRadioFlow()->click();
    m_pDlg->GetCheckDp()->click();
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)"}));
}

TEST_F(BatchBvTest, TheTypeCombosNeverListTheFixedOrifice)
{
    CSortedList all;
    DB().GetChoiceList(&all, EChoiceLevel::Type, {.kind = EProductKind::BalancingValve, .context = 3, .excludeMeasuringValve = true});
    // The list is searched by its shown text, so the type's ID is first turned into its string
    // through the catalogue. Were the orifice not among the choices at all, the check of the
    // combos below would pass without proving that they leave it out.
    ASSERT_TRUE(all.FindText(DB().Get(QStringLiteral("RVTYPE_FO")).MP
                                 ? dynamic_cast<CDB_StringID*>(DB().Get(QStringLiteral("RVTYPE_FO")).MP)->GetString()
                                 : QString()))
        << "the catalogue must offer fixed orifices for the test to mean anything";
    for (bool above : {false, true}) {
        // The combos are checked by the IDs behind their items, so the outcome does not depend on
        // the language of the texts.
        const QStringList IDs = ItemIDs(m_pDlg->GetCombo(above, Base::LevelType));
        EXPECT_FALSE(IDs.isEmpty());
        EXPECT_FALSE(IDs.contains(QStringLiteral("RVTYPE_FO"))) << above;
    }
}

TEST_F(BatchBvTest, EachRangeListsOnlyFamiliesWithValvesOfItsSizes)
{
    // The two keys are the edges of the ranges, and both edges belong to their range: the small
    // one takes keys up to dn50, the large one keys from dn65. The assertion that dn65 is greater
    // keeps the two from overlapping.
    const int dn50 = m_pDlg->GetDN50(), dn65 = m_pDlg->GetDN65();
    ASSERT_GT(dn50, 0);
    ASSERT_GT(dn65, dn50);
    for (bool above : {false, true}) {
        QComboBox* types = m_pDlg->GetCombo(above, Base::LevelType);
        for (int t = 0; t < types->count(); ++t) {
            // Choosing the type refills the family combo, so the families must be read after this
            // call. No results are shown, so the change raises no question on the way.
            Choose(types, t);
            const QString type = ItemIDs(types).at(t);
            const QStringList families = ItemIDs(m_pDlg->GetCombo(above, Base::LevelFamily));
            EXPECT_FALSE(families.isEmpty()) << type.toStdString();
            for (const QString& family : families) {
                const std::vector<int> keys = SizeKeysOf(DB(), type, family);
                // One valve within the range is enough for a family to be listed. A family with
                // sizes on both sides of the border may therefore stand in both ranges, and its
                // other sizes do not count against it.
                const bool inRange = std::any_of(keys.begin(), keys.end(), [&](int k) { return above ? k >= dn65 : k <= dn50; });
                EXPECT_TRUE(inRange) << type.toStdString() << " " << family.toStdString() << " above " << above;
            }
        }
    }
}

TEST_F(BatchBvTest, ACriteriaChangeWithoutResultsAsksNothingAndEndsInTheResultView)
{
    // A dialog of its own that counts how often it activates the result view and how often it
    // suggests. OnNewDocument has to succeed first, since it fills the combos the test changes.
    CountingBatch<CDlgBatchSelBv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    QComboBox* types = dlg.GetCombo(Base::kBelow65, Base::LevelType);
    ASSERT_GT(types->count(), 1);
    // Opening the document may already have activated the view, so the counter is reset to see the
    // change of type alone.
    dlg.activations = 0;
    Choose(types, 1);
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(dlg.activations, 1);
    EXPECT_EQ(dlg.suggestions, 0);
    const BatchSelCriteria& c = dlg.GetBatchSelData()->m_Criteria;
    EXPECT_EQ(c.Below65.TypeID, ItemIDs(types).at(1));
    // Family to PN refilled for the new type, each criterion its combo's item.
    for (int level = Base::LevelFamily; level <= Base::LevelPN; ++level) {
        const CExtComboBox* combo = dlg.GetCombo(Base::kBelow65, level);
        // CriteriaID hands out a writable reference and therefore needs a criteria object that is
        // not const, hence the copy. A combo left without items must leave an empty ID in its
        // criterion, not the ID of the former type.
        BatchSelCriteria copy = c;
        EXPECT_EQ(Base::CriteriaID(copy, false, level), combo->count() ? combo->GetCBCurSelIDPtr().ID : QString()) << level;
    }
}

TEST_F(BatchBvTest, WithResultsNoToTheQuestionRestoresTheComboAndKeepsTheResults)
{
    CountingBatch<CDlgBatchSelBv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    QComboBox* types = dlg.GetCombo(Base::kBelow65, Base::LevelType);
    ASSERT_GT(types->count(), 1);
    const QString before = dlg.GetBatchSelData()->m_Criteria.Below65.TypeID;
    const QString familyBefore = dlg.GetBatchSelData()->m_Criteria.Below65.FamilyID;
    // Setting the flag is enough to make the dialog believe that results are shown, so the
    // question comes without any sizing being done first.
    dlg.GetBatchSelData()->m_iResults = 1;
    // The answer has to wait in the queue before the choice is made, because the message box is
    // raised and answered inside Choose.
    m_Answers.push_back(IDNO);
    // Takes an index other than the current one, so that there is a real change to refuse.
    Choose(types, types->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    // The index must agree with the text shown, and the next line compares the ID behind it.
    // Together with the criteria below this proves that "No" restores combo and data alike, the
    // family included, so the refused type has not already run through the cascade.
    EXPECT_EQ(types->currentIndex(), types->findText(types->currentText()));
    EXPECT_EQ(ItemIDs(types).at(types->currentIndex()), before);
    EXPECT_EQ(dlg.GetBatchSelData()->m_Criteria.Below65.TypeID, before);
    EXPECT_EQ(dlg.GetBatchSelData()->m_Criteria.Below65.FamilyID, familyBefore);
    EXPECT_EQ(dlg.GetBatchSelData()->m_iResults, 1);
    EXPECT_EQ(dlg.suggestions, 0);
}

TEST_F(BatchBvTest, WithResultsYesIsAskedOnceForTheWholeCascadeAndSuggestsAgain)
{
    CountingBatch<CDlgBatchSelBv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    QComboBox* types = dlg.GetCombo(Base::kBelow65, Base::LevelType);
    ASSERT_GT(types->count(), 1);
    // The first round goes to item 1 and the second back to item 0, so both are real changes.
    // "Yes" puts the results flag back to 0, so each round must set it again and queue a new
    // answer. The counts of boxes and suggestions then both stand at 1 after the first round and
    // at 2 after the second, although a change of type refills the combos below it as well.
    for (int round = 0; round < 2; ++round) {
        dlg.GetBatchSelData()->m_iResults = 1;
        m_Answers.push_back(IDYES);
        Choose(types, round == 0 ? 1 : 0);
        // One question per change, the next change asks again.
        EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), round + 1);
        EXPECT_EQ(dlg.GetBatchSelData()->m_iResults, 0);
        EXPECT_EQ(dlg.suggestions, round + 1);
        EXPECT_EQ(dlg.GetBatchSelData()->m_Criteria.Below65.TypeID, ItemIDs(types).at(round == 0 ? 1 : 0));
    }
}

TEST_F(BatchBvTest, AKindWithoutSizeRangeFramesGivesThemNoTextNorIcon)
{
    NoRangeKind kind;
    ASSERT_TRUE(kind.OnInitDialog());
    // The frames are fetched by their IDs because this kind's getters return null. They must
    // exist, otherwise the missing text and icon would prove nothing.
    for (int id : {Base::IDC_GROUPBELOW65, Base::IDC_GROUPABOVE50}) {
        auto* box = qobject_cast<CXGroupBox*>(kind.GetDlgItem(id));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetWindowText().isEmpty()) << id;
        EXPECT_TRUE(box->GetIcon(0).isNull()) << id;
    }
    // The flow and power frame does get its icon in the same initialisation. This shows that icons
    // can be loaded here and that the two empty frames are empty on purpose.
    EXPECT_FALSE(kind.GetGroupFlowPower()->GetIcon(0).isNull());
}

TEST_F(BatchBvTest, AChangeOfUnitsKeepsTheTypedValuesAndTheBracketedHeader)
{
    // The flow fills the empty row and makes it row 1; a new empty row follows, so the reference
    // typed next lands in row 2. That row has a reference without a flow, which the change of
    // units must leave as it is.
    TypeInEmptyRow(Base::ColFlow, QStringLiteral("3000"));
    TypeInEmptyRow(Base::ColRef1, QStringLiteral("A-1"));
    // The default unit has to be changed before the message goes out, because the message is what
    // makes the grid show its values and header again. 3000 l/h divided by 1000 gives the 3 m3/h
    // expected below.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kUnitCubicMetresPerHour);
    SendMessageToDescendants(m_Frame.get(), WM_USER_UNITCHANGE, 0, 0);
    EXPECT_EQ(DataCell(Base::ColFlow, 1), QStringLiteral("3"));
    EXPECT_EQ(DataCell(Base::ColRef1, 2), QStringLiteral("A-1"));
    EXPECT_EQ(Header(Base::ColFlow), QStringLiteral("Flow|(m3/h)"));
    // Back again: the same value in the first unit.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kUnitLitresPerHour);
    SendMessageToDescendants(m_Frame.get(), WM_USER_UNITCHANGE, 0, 0);
    EXPECT_EQ(DataCell(Base::ColFlow, 1), QStringLiteral("3000"));
}

TEST_F(BatchBvTest, CriteriaRadiosAndDpComeBackWithTheProject)
{
    QComboBox* small = m_pDlg->GetCombo(Base::kBelow65, Base::LevelType);
    ASSERT_GT(small->count(), 1);
    Choose(small, 1);
    const QString smallType = ItemIDs(small).at(1);
    m_pDlg->GetRadioPowerDT()->click();
    m_pDlg->GetCheckDp()->click();
    // The pointer is read again after the project has been opened, so the test also relies on the
    // dialog keeping the same data object and refilling it.
    BatchSelData* data = m_pDlg->GetBatchSelData();
    // Moves the state of the dialog into the project's records. Without this call the file written
    // next would not hold the choices just made.
    m_pTab->SaveAllSelectionParameters();
    const QString path = m_Dir.path() + QStringLiteral("/batch.wbl");
    ASSERT_TRUE(m_Doc->WriteProjectFile(path, false));

    // Everything is turned away from what was saved. If the type, the radio and the box show the
    // saved state afterwards, it can only have come from the file.
    m_pDlg->GetRadioFlow()->click();
    m_pDlg->GetCheckDp()->click();
    Choose(small, 0);
    ASSERT_TRUE(m_Doc->OnOpenDocument(path));
    // Messages still queued by the opening are handled first, so that the tab and the dialog have
    // caught up with the new project before they are read.
    QCoreApplication::processEvents();
    m_pTab->ChangeProductCategory(0);

    EXPECT_EQ(data->m_Criteria.Below65.TypeID, smallType);
    EXPECT_EQ(ItemIDs(small).at(small->currentIndex()), smallType);
    EXPECT_TRUE(m_pDlg->GetRadioPowerDT()->isChecked());
    EXPECT_TRUE(m_pDlg->GetCheckDp()->isChecked());
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Power|(W)", "DT|(K)", "Dp|(kPa)"}));
}

TEST_F(BatchBvTest, ANewProjectTakesTheColumnWidthsOfTheProfile)
{
    BatchSelData* data = m_pDlg->GetBatchSelData();
    // A width is kept per column and kind, so the same pair has to be used to read it back. It is
    // saved before the new project is made, since the new project must find it in the profile.
    ASSERT_TRUE(data->SetColumnWidthInPixels(Base::ColRef1, 140, CDlgBatchSelBv::kKind));
    m_pTab->SaveAllSelectionParameters();
    m_Doc->OnFileNew();
    QCoreApplication::processEvents();
    // Starts at 0 so that a getter that reports success without writing the width still fails the
    // comparison.
    int pixels = 0;
    ASSERT_TRUE(data->GetColumnWidthInPixels(Base::ColRef1, &pixels, CDlgBatchSelBv::kKind));
    EXPECT_EQ(pixels, 140);
}

TEST_F(BatchBvTest, AFreshStartSizesWithTheSeriesHomeShowsAndRemembersIt)
{
    // A fresh profile remembers the record's own default series, which the catalogue does not
    // hold, and so does a series that has gone since. Home shows the project's default series,
    // here one that is not the first by name.
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_NE(tech, nullptr);
    // The parameter is changed behind the ribbon's back, so the ribbon has to be told to take over
    // the new default before its Home combo can be compared.
    tech->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, QStringLiteral("STEEL_GEN"));
    m_Frame->UpdateRibbonPipeSeries();
    for (const char* remembered : {"STEEL_GEN_PIPES", "SERIES_GONE"}) {
        // The remembered series is written straight into the record. The message after it makes
        // the dialog read the record as for a new document, and there it has to replace the
        // unknown key.
        BatchParameters(m_Project)->m_PipeSeriesID = QString::fromLatin1(remembered);
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        const CMFCRibbonComboBoxEx* home = m_Frame->GetRibbonKeyedCombo(9061);
        const CMFCRibbonComboBoxEx* selection = m_Frame->GetRibbonKeyedCombo(9032);
        ASSERT_TRUE(home && selection);
        // The Home series must not stand first in the list. Otherwise a dialog that simply falls
        // back on the first series would pass as well.
        ASSERT_GT(home->GetCurSel(), 0);
        ASSERT_GE(selection->GetCurSel(), 0);
        // Three places must agree on the series: the selection combo, the table the dialog sizes
        // with and, after saving, the record. The first two are compared by name and the record by
        // key, because the record stores the key.
        EXPECT_EQ(selection->GetItem(selection->GetCurSel()), home->GetItem(home->GetCurSel())) << remembered;
        auto* used = dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP);
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(used->GetName(), home->GetItem(home->GetCurSel())) << remembered;
        m_pTab->SaveAllSelectionParameters();
        EXPECT_EQ(BatchParameters(m_Project)->m_PipeSeriesID, home->GetKey(home->GetCurSel())) << remembered;
    }
}

TEST_F(BatchBvTest, AStoredIDNoLongerOfferedTakesTheFirstItem)
{
    // An ID the family combo cannot offer, as if the family had gone from the catalogue since the
    // project was saved. The message makes the dialog load the record again.
    BatchParameters(m_Project)->m_BvFamilyBelow65ID = QStringLiteral("FAM_GONE");
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    const CExtComboBox* family = m_pDlg->GetCombo(Base::kBelow65, Base::LevelFamily);
    ASSERT_GT(family->count(), 0);
    EXPECT_EQ(family->currentIndex(), 0);
    // The criterion must follow the combo to the first item. If the old ID stayed in the data, the
    // dialog would show one family and search for another.
    EXPECT_EQ(m_pDlg->GetBatchSelData()->m_Criteria.Below65.FamilyID, family->GetCBCurSelIDPtr().ID);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchBvTest, AProjectWithoutBatchParametersGetsNoGridAndNoError)
{
    // The record is removed before the dialog is made, so OnNewDocument finds nothing to load and
    // answers -1 where the other tests get 0.
    IDPTR record = m_Project.Get(QStringLiteral("PARAM_BATCHSEL"));
    ASSERT_TRUE(m_Project.DeleteObject(record, true));
    CountingBatch<CDlgBatchSelBv> dlg;
    EXPECT_EQ(dlg.OnNewDocument(0, 0), -1);
    // The caption update can still be called on a dialog whose setup has stopped early. It must
    // neither set up the output nor fill in columns afterwards, and no message may appear.
    dlg.UpdateLeftPaneCaption();
    EXPECT_FALSE(dlg.GetBatchSelData()->m_bOutputReady);
    EXPECT_TRUE(dlg.GetBatchSelData()->m_mapColumns.empty());
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchBvTest, TheRenderedGridShowsTheTitlesInTheirColoursOverFrozenHeaderRows)
{
    CSSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    // The grid gets a fixed size wide enough for the first input and the first result column, and
    // the events are handled so that the layout is done before cells are measured and painted.
    Grid()->resize(900, 300);
    QCoreApplication::processEvents();
    // The header takes two rows, title and unit, so the last row is one below the first. The
    // frozen count equals the number of the last header row, which means that the title row above
    // the headers is frozen with them.
    const int first = Grid()->FirstHeaderRow(), last = Grid()->LastHeaderRow();
    EXPECT_EQ(last - first, 1);
    int frozenCols = 0, frozenRows = 0;
    ASSERT_TRUE(SSGetFreeze(sheet, &frozenCols, &frozenRows));
    EXPECT_EQ(frozenRows, last);
    // The title row holds "Input" over the input columns and "Output" over the result column.
    const int ref1 = GridColumn(Base::ColRef1);
    const int name = GridColumn(Base::ColFirstResult);
    ASSERT_GT(name, 0);
    // Rows count from 1, so 0 can mean that the title was not found. The search covers the rows
    // above the first header row.
    int titleRow = 0;
    for (int row = 1; row < first; ++row)
        if (sheet->GetCellText(ref1, row) == QStringLiteral("Input"))
            titleRow = row;
    ASSERT_GT(titleRow, 0);
    EXPECT_EQ(sheet->GetCellText(name, titleRow), QStringLiteral("Output"));
    EXPECT_EQ(Header(Base::ColFirstResult), QStringLiteral("Name|"));

    const QImage image = Grid()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // For looking at the result by eye: the picture is written only when the environment variable
    // names a folder, and the test does not depend on it.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/batch_bv_grid.png"));
    // The picture is of the whole grid widget while the cell rectangles are relative to the sheet
    // inside it, so each rectangle has to be moved by the sheet's origin.
    const QPoint origin = sheet->mapTo(Grid(), QPoint(0, 0));
    for (int col : {ref1, name}) {
        QRect title;
        ASSERT_TRUE(SSGetCellRect(sheet, col, titleRow, &title));
        const QRect inImage = title.translated(origin);
        // Orange behind, white letters in it.
        EXPECT_EQ(image.pixel(inImage.left() + 2, inImage.top() + 2), qRgb(220, 115, 0)) << col;
        // The letters are smoothed at their edges, so the search runs over the title cell until it
        // meets one pixel of pure white.
        bool white = false;
        for (int x = inImage.left(); x < inImage.right() && !white; ++x)
            for (int y = inImage.top(); y < inImage.bottom() && !white; ++y)
                white = image.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_TRUE(white) << col;
    }
    // The header rows stay when the data rows scroll.
    for (int i = 0; i < 40; ++i)
        TypeInEmptyRow(Base::ColRef1, QStringLiteral("R%1").arg(i));
    // 40 rows are more than a height of 300 pixels can show, so bringing the last one into view
    // has to scroll the data.
    SSShowCell(sheet, ref1, Grid()->GridRows(), 0);
    QCoreApplication::processEvents();
    int topCol = 0, topRow = 0;
    ASSERT_TRUE(SSGetTopLeftCell(sheet, &topCol, &topRow));
    // Row last + 1 is the first data row. A top row greater than that shows that data has really
    // moved out of view; without it the check of the header below would prove nothing.
    EXPECT_GT(topRow, last + 1) << "the data rows scrolled";
    QRect header;
    ASSERT_TRUE(SSGetCellRect(sheet, ref1, first, &header));
    const QImage scrolled = Grid()->grab().toImage();
    // The header text is looked for as a pixel darker than half grey, since smoothed letters need
    // not reach pure black.
    bool text = false;
    const QRect h = header.translated(origin);
    for (int x = h.left(); x < h.right() && !text; ++x)
        for (int y = h.top(); y < h.bottom() && !text; ++y)
            text = qGray(scrolled.pixel(x, y)) < 128;
    EXPECT_TRUE(text) << "the first header line is still painted";
}

TEST_F(BatchBvTest, DeletedRowsTakeTheirRecordsAndTheOthersAreNumberedAgain)
{
    for (int i = 1; i <= 5; ++i)
        TypeInEmptyRow(Base::ColRef1, QStringLiteral("R%1").arg(i));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    // A click on a row makes its record, and the flow then carries the row's old number from 1 to
    // 5. After the deletion the records can be told apart by it, although their keys have changed.
    for (int row = 1; row <= 5; ++row) {
        m_pDlg->OnCellClicked(CDlgBatchSelBv::kKind, Base::ColRef1, row);
        data->m_mapRows[row].m_dFlow = row; // marks the record
    }
    // A row the grid does not know gets no record.
    m_pDlg->OnCellClicked(CDlgBatchSelBv::kKind, Base::ColRef1, 9);
    ASSERT_EQ(data->m_mapRows.size(), 5u);
    // The call takes away the records marked 2 and 3. Those marked 1, 4 and 5 remain and move up
    // to the keys 1, 2 and 3, and the row number kept inside each record has to follow its key.
    m_pDlg->OnRowsDeleted(3, 2);
    ASSERT_EQ(data->m_mapRows.size(), 3u);
    const double former[] = {1, 4, 5};
    int key = 1;
    for (const auto& [row, record] : data->m_mapRows) {
        EXPECT_EQ(row, key);
        EXPECT_EQ(record.m_iRow, key);
        EXPECT_EQ(record.m_dFlow, former[key - 1]);
        ++key;
    }
    // A range beyond the records changes nothing.
    m_pDlg->OnRowsDeleted(4, 5);
    EXPECT_EQ(data->m_mapRows.size(), 3u);
}

TEST_F(BatchBvTest, APastedInvalidFlowIsRedUntilCorrectedAndOnlyThenSuggestIsOffered)
{
    QString text;
    // Each line has a reference, an empty second reference and a flow, parted by tabs as a
    // spreadsheet copies them. The flows run from 100 to 1000 in steps of 100, except for row 4,
    // which holds letters.
    for (int i = 1; i <= 10; ++i)
        text += QStringLiteral("R%1\t\t%2\r\n").arg(i).arg(i == 4 ? QStringLiteral("abc") : QString::number(i * 100));
    PasteAt(Base::ColRef1, 1, text);
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(Grid()->GetRowCount(), 10);
    EXPECT_EQ(data->m_mapRows.size(), 10u);
    // The input state is 1 for valid input, 2 as soon as one cell is invalid and 3 when there is
    // no input. One bad row in ten is enough for 2.
    EXPECT_EQ(data->m_iInputState, 2);
    // The colour value has red in its lowest byte, so 0x0000FF is pure red. Row 3 stays white, so
    // the mark belongs to the cell and not to the paste as a whole.
    EXPECT_EQ(BackColour(Base::ColFlow, 4), 0x0000FF);
    EXPECT_EQ(BackColour(Base::ColFlow, 3), 0xFFFFFF);
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
    // With input in the grid the choice between flow and power is locked, because a change would
    // exchange the columns the values stand in.
    EXPECT_FALSE(data->m_bFlowPowerEnabled);
    // Both start with the opposite of what is expected, so GetInputState has to write both for the
    // test to pass.
    bool input = false, valid = true;
    m_pDlg->GetInputState(&input, &valid);
    EXPECT_TRUE(input);
    EXPECT_FALSE(valid);

    // The one invalid cell corrected: the whole grid is valid again.
    TypeInCell(Base::ColFlow, 4, QStringLiteral("400"));
    EXPECT_EQ(DataCell(Base::ColFlow, 4), QStringLiteral("400"));
    EXPECT_EQ(BackColour(Base::ColFlow, 4), 0xFFFFFF);
    EXPECT_EQ(data->m_iInputState, 1);
    EXPECT_TRUE(m_pDlg->GetSuggestButton()->isEnabled());
    // A new invalid edit turns it back.
    TypeInCell(Base::ColFlow, 7, QStringLiteral("12x"));
    EXPECT_EQ(BackColour(Base::ColFlow, 7), 0x0000FF);
    EXPECT_EQ(data->m_iInputState, 2);
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchBvTest, ClearingTheFlowsLeavesNoInputWhileClearedReferencesChangeNothing)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t100\r\nB\t\t200\r\nC\t\t300\r\n"));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iInputState, 1);
    ASSERT_TRUE(m_pDlg->GetSuggestButton()->isEnabled());
    const int k = CDlgBatchSelBv::kKind;

    // The block covers both reference columns over the three rows. References do not count as
    // input, so deleting them leaves the state at 1 and Suggest enabled.
    ASSERT_TRUE(data->SetSelection(Base::ColRef1, 1, Base::ColRef2, 3, k));
    BatchOutput()->OnCommand(CDlgBatchSelectionOutput::ID_DELETE);
    EXPECT_EQ(DataCell(Base::ColRef1, 2), QString());
    EXPECT_EQ(data->m_iInputState, 1);
    EXPECT_TRUE(m_pDlg->GetSuggestButton()->isEnabled());

    // Now the flows go. The rows are still there but hold no value to size with, so the state
    // becomes 3 and the choice of flow, power and Dp is open again.
    ASSERT_TRUE(data->SetSelection(Base::ColFlow, 1, Base::ColFlow, 3, k));
    BatchOutput()->OnCommand(CDlgBatchSelectionOutput::ID_DELETE);
    EXPECT_EQ(data->m_iInputState, 3);
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_FALSE(m_pDlg->GetDlgItem(Base::IDC_BUTTONCANCEL)->isVisible());
    EXPECT_TRUE(data->m_bFlowPowerEnabled);
    EXPECT_TRUE(m_pDlg->GetCheckDp()->isEnabled());
    // With no input the columns follow the radios again.
    m_pDlg->GetRadioPowerDT()->click();
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Power|(W)", "DT|(K)"}));
}

TEST_F(BatchBvTest, SuggestGivesEachRowItsValveOrTheRedCrossWithTheirTips)
{
    // A usual flow, a flow of 0 and one left empty.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t0\r\nC\t\t\r\n"));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iInputState, 1);
    m_pDlg->GetSuggestButton()->click();

    const BatchSelRow& found = data->m_mapRows[1];
    // Status 1 is one valve found, 17 one valve found under relaxed conditions. Which of the two
    // comes depends on the valves in the catalogue, so both are accepted, and icon and tip are
    // then checked against the one that came.
    ASSERT_TRUE(found.m_iStatus == 1 || found.m_iStatus == 17) << found.m_iStatus;
    ASSERT_NE(found.m_pSelected, nullptr);
    const bool relaxed = found.m_iStatus == 17;
    EXPECT_EQ(StatusIcon(1), relaxed ? CDlgBatchSelBv::kIconOneRelaxed : CDlgBatchSelBv::kIconOne);
    EXPECT_EQ(TipOf(Base::ColStatus, 1),
              AppServices().LoadLocalizedString(relaxed ? CDlgBatchSelBv::kIdsTipOneRelaxed : CDlgBatchSelBv::kIdsTipOne));
    auto* product = dynamic_cast<CDB_KelProduct*>(found.m_pSelected->GetIDPtr().MP);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(DataCell(Base::ColFirstResult, 1), product->GetName());
    EXPECT_FALSE(product->GetName().isEmpty());
    // One m3/s is 1000 x 3600 = 3.6e6 l/h, so 1000 l/h is about 2.78e-4 m3/s. The record keeps the
    // flow in m3/s whatever unit the grid shows.
    EXPECT_NEAR(found.m_dFlow, 1000.0 / 3.6e6, 1e-12); // l/h to m3/s

    for (int row : {2, 3}) {
        EXPECT_EQ(data->m_mapRows[row].m_iStatus, 3) << row;
        EXPECT_EQ(StatusIcon(row), CDlgBatchSelBv::kIconNone) << row;
        EXPECT_EQ(TipOf(Base::ColFirstResult, row), QStringLiteral("There is no solution with the chosen selection parameters."));
        EXPECT_EQ(DataCell(Base::ColFirstResult, row), QString());
    }
    // Both flags are set because the rows are mixed: row 1 has a valve, rows 2 and 3 have none.
    EXPECT_TRUE(data->m_bSomeFound);
    EXPECT_TRUE(data->m_bSomeNone);
    // Results shown: nothing to suggest, Validate and Clear results offered, cells not edited.
    EXPECT_EQ(data->m_iResults, 1);
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
    EXPECT_TRUE(BatchOutput()->FindButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS)->IsEnabled());
    EXPECT_FALSE(data->IsCellEditEnabled(CDlgBatchSelBv::kKind));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchBvTest, ClearResultsEmptiesTheResultCellsAndOffersSuggestAgain)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iResults, 1);
    ASSERT_FALSE(DataCell(Base::ColFirstResult, 1).isEmpty());
    // The command is sent to the output directly instead of through a click. It has to drop the
    // results of the row, with its list of solutions, and keep the typed flow, so that the same
    // input can be suggested again.
    BatchOutput()->OnButtonClicked(CDlgBatchSelectionOutput::BN_CLEARRESULTS, 0);
    EXPECT_EQ(data->m_iResults, 0);
    EXPECT_EQ(data->m_iInputState, 1);
    EXPECT_EQ(data->m_mapRows[1].m_iStatus, 0);
    EXPECT_EQ(data->m_mapRows[1].m_pSelectList, nullptr);
    EXPECT_EQ(DataCell(Base::ColFirstResult, 1), QString());
    EXPECT_EQ(DataCell(Base::ColFlow, 1), QStringLiteral("1000"));
    EXPECT_NE(StatusIcon(1), CDlgBatchSelBv::kIconOne);
    EXPECT_EQ(TipOf(Base::ColStatus, 1), QString());
    EXPECT_TRUE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_TRUE(data->IsCellEditEnabled(CDlgBatchSelBv::kKind));
}

TEST_F(BatchBvTest, SuggestOverAnInvalidCellWarnsAndTouchesNoRow)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\tabc\r\nB\t\t200\r\n"));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iInputState, 2);
    // Called directly because the button is disabled in this state, and a disabled button ignores
    // a click. The message comes before any sizing: row 2 is valid on its own and still keeps
    // status 0.
    m_pDlg->Suggest();
    EXPECT_EQ(CountBoxes(CDlgBatchSelBv::kIdsInvalidInput), 1);
    EXPECT_EQ(data->m_iResults, 0);
    EXPECT_EQ(data->m_mapRows[2].m_iStatus, 0);
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
}

TEST_F(BatchBvTest, WithoutTheProjectFluidSuggestChangesNothing)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    // The record of the fluid is taken away only after the paste, so the input is valid and the
    // button enabled. The sizing needs the fluid's density and viscosity; without them the rows
    // must stay as they were, with Suggest still on offer.
    IDPTR fluid = m_Project.Get(QStringLiteral("PARAM_WC"));
    ASSERT_TRUE(m_Project.DeleteObject(fluid, true));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    EXPECT_EQ(data->m_iResults, 0);
    EXPECT_EQ(data->m_mapRows[1].m_iStatus, 0);
    EXPECT_EQ(DataCell(Base::ColFirstResult, 1), QString());
    EXPECT_TRUE(m_pDlg->GetSuggestButton()->isEnabled());
}

TEST_F(BatchBvTest, ValidateStoresTheRowsOfOneValveWithTheValvesChoiceAndTheRowsReferences)
{
    // The flow of 0 in row D finds no valve, which gives the test a row that Validate has to leave
    // out. Rows A and B have both references filled, so that their order in the stored record can
    // be checked.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\tX1\t1000\r\nB\tX2\t2000\r\nC\t\t3000\r\nD\t\t0\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    for (int row : {1, 2, 3})
        ASSERT_NE(data->m_mapRows[row].m_pSelected, nullptr) << row;
    ASSERT_EQ(data->m_mapRows[4].m_iStatus, 3);
    // The statuses a Suggest gives for relaxed and for several solutions.
    data->m_mapRows[2].m_iStatus = 17;
    data->m_mapRows[3].m_iStatus = 2;
    data->m_bSomeSeveral = true;
    // The combos name another type than the valves': the records must not take it.
    data->m_Criteria.Below65.TypeID = QStringLiteral("RVTYPE_NONE");

    // Rows 3 and 4 have no settled valve, so Validate asks first. Cancel stores nothing and leaves
    // the grid unvalidated, which allows the second try below.
    m_Answers.push_back(IDCANCEL);
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmPartialValidate), 1);
    EXPECT_TRUE(StoredRecords<CDS_SSelBv>(m_Project, "REGVALV_TAB").empty());
    EXPECT_EQ(data->m_iValidated, 0);

    m_Answers.push_back(IDOK);
    m_pDlg->GetValidateButton()->click();
    const std::vector<CDS_SSelBv*> stored = StoredRecords<CDS_SSelBv>(m_Project, "REGVALV_TAB");
    // Two of the four rows are stored, A with status 1 or 17 and B with 17. The records come in
    // the order of the rows, so record i belongs to row i + 1.
    ASSERT_EQ(stored.size(), 2u);
    const char* refs[][2] = {{"A", "X1"}, {"B", "X2"}};
    for (int i = 0; i < 2; ++i) {
        const CDS_SSelBv& record = *stored[i];
        const BatchSelRow& row = data->m_mapRows[i + 1];
        auto* valve = dynamic_cast<CDB_KelProduct*>(row.m_pSelected->GetIDPtr().MP);
        ASSERT_NE(valve, nullptr);
        EXPECT_EQ(record.GetProductIDPtr().ID, valve->GetID());
        // Type, family and PN are compared with the valve itself. The criterion was set to another
        // type above, so a record filled from the combos would differ here.
        EXPECT_EQ(record.GetTypeIDPtr().ID, valve->GetTypeIDPtr().ID);
        EXPECT_EQ(record.GetFamilyIDPtr().ID, valve->GetFamilyIDPtr().ID);
        EXPECT_EQ(record.GetPNIDPtr().ID, dynamic_cast<CDB_HydroThing*>(valve)->GetPNIDPtr(true).ID);
        EXPECT_DOUBLE_EQ(record.GetQ(), row.m_dFlow);
        // 0 stands for a row given by its flow; a row given by power and DT is stored with 1.
        EXPECT_EQ(record.GetFlowDef(), 0);
        EXPECT_EQ(record.GetpSelInfos()->GetQuantity(), 1);
        EXPECT_EQ(record.GetpSelInfos()->GetReference(0), QLatin1String(refs[i][0]));
        EXPECT_EQ(record.GetpSelInfos()->GetReference(1), QLatin1String(refs[i][1]));
    }
    EXPECT_EQ(CountBoxes(Base::kIdsValidated), 1);
    // Once validated, the button and the criteria are locked, so the same rows cannot be stored a
    // second time from this state.
    EXPECT_EQ(data->m_iValidated, 1);
    EXPECT_FALSE(m_pDlg->GetValidateButton()->isEnabled());
    EXPECT_FALSE(m_pDlg->GetCombo(Base::kBelow65, Base::LevelType)->isEnabled());
}

TEST_F(BatchBvTest, ValidateInPowerModeStoresThePowerAndTheDT)
{
    // The mode must be chosen while the grid is empty. It exchanges the flow column for Power and
    // DT, so the third and fourth fields of the pasted line are 5000 W and 10 K.
    m_pDlg->GetRadioPowerDT()->click();
    PasteAt(Base::ColRef1, 1, QStringLiteral("P\t\t5000\t10\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_NE(data->m_mapRows[1].m_pSelected, nullptr);
    // The flow is worked out from power and DT. With plain water, 5000 W over 10 K is about 5000 /
    // (1000 x 4190 x 10) = 1.2e-4 m3/s, some 430 l/h; the exact figure depends on the project's
    // fluid, so the test asks only for a positive one.
    EXPECT_GT(data->m_mapRows[1].m_dFlow, 0.0);
    m_pDlg->GetValidateButton()->click();
    const std::vector<CDS_SSelBv*> stored = StoredRecords<CDS_SSelBv>(m_Project, "REGVALV_TAB");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetFlowDef(), 1);
    // The record keeps what was typed as well as the flow derived from it, so power and DT need
    // not be worked back from a rounded flow.
    EXPECT_DOUBLE_EQ(stored[0]->GetPower(), 5000.0);
    EXPECT_DOUBLE_EQ(stored[0]->GetDT(), 10.0);
    EXPECT_DOUBLE_EQ(stored[0]->GetQ(), data->m_mapRows[1].m_dFlow);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmPartialValidate), 0);
}

TEST_F(BatchBvTest, ADoubleClickedRowTakesTheValveChosenInTheResultView)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_NE(data->m_mapRows[1].m_pSelected, nullptr);
    auto* view = qobject_cast<CRViewSSelBv*>(m_pDlg->GetLinkedRView());
    ASSERT_NE(view, nullptr);

    // The double click starts the editing of a row: m_pCurrentRow points at its record, the
    // Validate button becomes Apply and Cancel appears. Until one of the two is pressed, the
    // button no longer stores anything in the project.
    m_pDlg->OnCellDblClicked(CDlgBatchSelBv::kKind, Base::ColFirstResult, 1);
    EXPECT_EQ(data->m_pCurrentRow, &data->m_mapRows[1]);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    EXPECT_TRUE(m_pDlg->GetDlgItem(Base::IDC_BUTTONCANCEL)->isVisible());
    const QStringList names = view->GetNames();
    ASSERT_FALSE(names.isEmpty());
    // The view preselects the row's valve; the user takes the first one offered instead.
    ASSERT_NE(view->GetSelectedBv(), nullptr);
    // The selection is cleared first, so that taking row 0 is a new choice even when that row was
    // the one preselected.
    view->SelectRow(-1);
    view->SelectRow(0);
    CDB_KelProduct* chosen = view->GetSelectedBv();
    ASSERT_NE(chosen, nullptr);
    m_pDlg->GetValidateButton()->click();

    const BatchSelRow& row = data->m_mapRows[1];
    // The user has settled on the valve, so the status is 1 afterwards, also when Suggest had
    // marked the row as relaxed.
    EXPECT_EQ(row.m_iStatus, 1);
    EXPECT_EQ(row.m_pSelected->GetIDPtr().MP, chosen);
    EXPECT_EQ(DataCell(Base::ColFirstResult, 1), chosen->GetName());
    EXPECT_EQ(StatusIcon(1), CDlgBatchSelBv::kIconOne);
    // Apply leaves the row with a selection record of its own that already holds the chosen valve.
    // Leaving the edit mode clears the current row and gives the button its first meaning back.
    ASSERT_NE(row.m_pSSel, nullptr);
    EXPECT_EQ(row.m_pSSel->GetProductIDPtr().MP, chosen);
    EXPECT_EQ(data->m_pCurrentRow, nullptr);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Validate"));
    EXPECT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
    // Validate then stores the edited record itself.
    m_pDlg->GetValidateButton()->click();
    const std::vector<CDS_SSelBv*> stored = StoredRecords<CDS_SSelBv>(m_Project, "REGVALV_TAB");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetProductIDPtr().MP, chosen);
}

TEST_F(BatchBvTest, ARowOfSeveralValvesIsResolvedThroughTheResultView)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    BatchSelRow& row = data->m_mapRows[1];
    ASSERT_NE(row.m_pSelectList, nullptr);
    // As a Suggest leaves a row of several valves: no valve chosen.
    row.m_iStatus = 2;
    row.m_pSelected = nullptr;
    data->m_bSomeFound = false;
    data->m_bSomeSeveral = true;
    auto* view = qobject_cast<CRViewSSelBv*>(m_pDlg->GetLinkedRView());
    ASSERT_NE(view, nullptr);

    m_pDlg->OnCellDblClicked(CDlgBatchSelBv::kKind, Base::ColFirstResult, 1);
    ASSERT_FALSE(view->GetNames().isEmpty());
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    view->SelectRow(0);
    // The view's choice is reported to the dialog by hand here, with whether a valve is selected.
    // Apply becomes available through this report.
    m_pDlg->OnRViewSSelSelectionChanged(view->GetSelectedBv() != nullptr);
    ASSERT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(row.m_iStatus, 1);
    EXPECT_EQ(row.m_pSelected->GetIDPtr().MP, view->GetSelectedBv());
    EXPECT_EQ(StatusIcon(1), CDlgBatchSelBv::kIconOne);
    // Applying the choice has to work the flag out again from the rows. If it stayed set, the
    // Validate below would still ask about rows without a valve.
    EXPECT_FALSE(data->m_bSomeSeveral);
    // Nothing left without a valve: Validate asks nothing.
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmPartialValidate), 0);
    EXPECT_EQ(StoredRecords<CDS_SSelBv>(m_Project, "REGVALV_TAB").size(), 1u);
}

TEST_F(BatchBvTest, CancelLeavesTheEditedRowAsItWas)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    // The pointer is kept to compare identity: after Cancel the row must hold the same selected
    // object, not an equal one made anew.
    const CSelectedBase* before = data->m_mapRows[1].m_pSelected;
    m_pDlg->OnCellDblClicked(CDlgBatchSelBv::kKind, Base::ColFirstResult, 1);
    ASSERT_NE(data->m_pCurrentRow, nullptr);
    qobject_cast<QPushButton*>(m_pDlg->GetDlgItem(Base::IDC_BUTTONCANCEL))->click();
    EXPECT_EQ(data->m_pCurrentRow, nullptr);
    EXPECT_FALSE(m_pDlg->GetDlgItem(Base::IDC_BUTTONCANCEL)->isVisible());
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Validate"));
    EXPECT_EQ(data->m_mapRows[1].m_pSelected, before);
    EXPECT_EQ(data->m_mapRows[1].m_iStatus == 1 || data->m_mapRows[1].m_iStatus == 17, true);
}

// The grid's "Edit result" command edits the row as a double click does; the grid losing its
// selection then gives the row up and empties the view of its suggestions.
TEST_F(BatchBvTest, EditResultEntersEditModeAndALostSelectionLeavesIt)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    // Before a Suggest there is nothing to edit, so the command must leave the dialog without a
    // current row and without a selection in the output.
    m_pDlg->OnEditResult(1);
    EXPECT_EQ(data->m_pCurrentRow, nullptr) << "no results shown yet";
    EXPECT_FALSE(m_pDlg->HasOutputSelection());

    m_pDlg->GetSuggestButton()->click();
    auto* view = qobject_cast<CRViewSSelBv*>(m_pDlg->GetLinkedRView());
    ASSERT_NE(view, nullptr);
    m_pDlg->OnEditResult(1);
    EXPECT_EQ(data->m_pCurrentRow, &data->m_mapRows[1]);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    EXPECT_FALSE(view->GetNames().isEmpty());
    EXPECT_TRUE(m_pDlg->HasOutputSelection());

    // Losing the selection ends the editing as Cancel does, but it also empties the result view.
    // The row's own result is not touched and keeps its status.
    m_pDlg->OnOutputSelectionLost(true);
    EXPECT_EQ(data->m_pCurrentRow, nullptr);
    EXPECT_FALSE(m_pDlg->HasOutputSelection());
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Validate"));
    EXPECT_FALSE(m_pDlg->GetDlgItem(Base::IDC_BUTTONCANCEL)->isVisible());
    EXPECT_TRUE(view->GetNames().isEmpty());
    EXPECT_EQ(data->m_mapRows[1].m_iStatus == 1 || data->m_mapRows[1].m_iStatus == 17, true);
}

namespace {

// Both have red in the lowest byte: 0x0066FF is red FF with green 66, an orange for values outside
// a recommended limit, and 0x0000FF is the red for a temperature the valve is not made for.
constexpr quint32 kWarning = 0x0066FF;
constexpr quint32 kError = 0x0000FF;

// The first balancing valve of a type that is of the class C and passes the test.
template <class C>
C* FirstValveOf(const CKelDatabase& db, const QString& type, bool (*wanted)(const C&) = nullptr)
{
    // The valve returned outlives this list, so it has to belong to the catalogue and must not be
    // deleted by the caller. Without a test the first valve of the class C will do; null means
    // that the catalogue holds none that fits.
    CSortedList valves;
    db.GetBvList(&valves, type, QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0, false);
    QString text;
    void* data = nullptr;
    for (bool more = valves.GetFirst(text, data); more; more = valves.GetNext(text, data))
        if (auto* valve = dynamic_cast<C*>(static_cast<CData*>(data)); valve && (!wanted || wanted(*valve)))
            return valve;
    return nullptr;
}

} // namespace

TEST_F(BatchBvTest, ResultCellsAreOrangeOutsideTheTechnicalLimitsAndRedOutsideTheTemperatureRange)
{
    // A real row gives the pipe list; each case puts its own valve values on it.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_NE(data->m_mapRows[1].m_pSelectList, nullptr);
    // The cases need a valve with a characteristic and a known highest setting, because the lowest
    // recommended setting and the quarter opening are taken from it. A highest setting of -1 means
    // that there is none.
    auto* bv = FirstValveOf<CDB_RegulatingValve>(DB(), QStringLiteral("RVTYPE_BV"), [](const CDB_RegulatingValve& v) {
        return v.GetValveCharacteristic() && v.GetValveCharacteristic()->GetMaxSetting() != -1.0;
    });
    auto* venturi = FirstValveOf<CDB_VenturiValve>(DB(), QStringLiteral("RVTYPE_VV"));
    auto* orifice = FirstValveOf<CDB_FixedOrifice>(DB(), QStringLiteral("RVTYPE_FO"));
    ASSERT_TRUE(bv && venturi && orifice) << "the catalogue must hold the three kinds of valve";
    auto* tech = dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
    auto* water = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    ASSERT_TRUE(tech && water);
    const CWaterChar* fluid = water->GetpWC();
    using F = CDS_TechnicalParameter;
    const double dpMin = tech->GetValue(F::eValvMinDp);
    const double bvMax = tech->GetValveMaxDp(bv), vvMax = tech->GetValveMaxDp(venturi);
    const double vvMin = tech->GetValveMinDp(QStringLiteral("RVTYPE_VV"));
    const double minRec = bv->GetValveCharacteristic()->GetMinRecSetting();
    // Halfway between the two limits, so cases that test something else can use it as a Dp that
    // brings no colour of its own.
    const double mid = (dpMin + bvMax) / 2; // a Dp within the balancing valves' limits
    const double flow = 1000.0 / 3.6e6;
    // The quarter-opening Dp at the row's flow must reach the minimum for the case that tests
    // the range without a given Dp.
    double dpQuarter = 0;
    // Without a given Dp, the valve's range is judged from its Dp at a quarter of the highest
    // setting. That value must reach the minimum, or the case "Dp within" would be coloured for a
    // reason it does not test.
    ASSERT_TRUE(bv->GetValveCharacteristic()->GetDp(flow, &dpQuarter, bv->GetValveCharacteristic()->GetMaxSetting() / 4,
                                                    fluid->GetDens(), fluid->GetKinVisc(), 0));
    ASSERT_GE(dpQuarter, dpMin);
    CSelectPipe pipe;
    // The pipe is taken for the valve's own size. Its real Dp and velocity give the limits of the
    // pipe cases, so these hold whatever figures the catalogue has.
    data->m_mapRows[1].m_pSelectList->CSelectPipeList::GetPipe(bv->GetSizeKey(), pipe);
    ASSERT_NE(pipe.GetpPipe(), nullptr);

    // One result cell with the values it is made from and the colour it must get. A setting or a
    // given Dp of -1 means that there is none.
    struct SCase {
        const char* what;
        CDB_KelProduct* product;
        bool dpGiven;
        qint32 column;
        double setting, dp, dpFull, dpHalf, signal, rowDp;
        double temp;     // fluid temperature, NaN to keep the project's
        F::Field limit;  // a technical parameter set for the case, eFurtherValue1 none
        double limitValue;
        const char* dash; // "-" expected, else a value
        qint64 colour;
    };
    // NaN cannot be mistaken for a temperature, so it can mean "leave the project's fluid as it
    // is". It is unequal even to itself, hence the test with isnan further down.
    const double keep = std::numeric_limits<double>::quiet_NaN();
    const F::Field none = F::eFurtherValue1;
    using V = CDlgBatchSelBv;
    // Each limit is tried from outside and mostly also on it or within, as a value equal to the
    // limit gets no colour. The pipe cases move the limit instead of the value: a maximum of 0.9
    // times the pipe's Dp puts the real Dp about 11 % above it, while a maximum of exactly that Dp
    // leaves it uncoloured.
    const SCase cases[] = {
        {"setting below the lowest recommended", bv, false, V::ColSetting,
         minRec * 0.5, mid, 0, mid, 0, -1, keep, none, 0, nullptr, kWarning},
        {"setting at the lowest recommended", bv, false, V::ColSetting,
         minRec, mid, 0, mid, 0, -1, keep, none, 0, nullptr, kNoCellColour},
        {"no setting", bv, false, V::ColSetting,
         -1, mid, 0, mid, 0, -1, keep, none, 0, nullptr, kNoCellColour},
        {"signal below the type's minimum", venturi, false, V::ColDpSignal,
         1, mid, 0, 0, vvMin - 1, -1, keep, none, 0, nullptr, kWarning},
        {"signal above the product's maximum", venturi, false, V::ColDpSignal,
         1, mid, 0, 0, vvMax + 1, -1, keep, none, 0, nullptr, kWarning},
        {"signal within", venturi, false, V::ColDpSignal,
         1, mid, 0, 0, (vvMin + vvMax) / 2, -1, keep, none, 0, nullptr, kNoCellColour},
        {"no signal valve", bv, false, V::ColDpSignal,
         1, mid, 0, mid, 0, -1, keep, none, 0, "-", kNoCellColour},
        {"venturi Dp without Dp given", venturi, false, V::ColDpValve,
         1, mid, 0, 0, 0, -1, keep, none, 0, "-", kNoCellColour},
        {"venturi Dp with Dp given", venturi, true, V::ColDpValve,
         1, mid, 0, 0, 0, mid, keep, none, 0, nullptr, kNoCellColour},
        {"given Dp below Dp 100%", bv, true, V::ColDpValve,
         1, mid, mid + 1, 0, 0, mid, keep, none, 0, nullptr, kWarning},
        {"given Dp reaching Dp 100%, Dp within", bv, true, V::ColDpValve,
         1, mid, mid, 0, 0, mid, keep, none, 0, nullptr, kNoCellColour},
        {"given Dp reaching Dp 100%, Dp above", bv, true, V::ColDpValve,
         1, bvMax + 1, mid, 0, 0, bvMax + 1, keep, none, 0, nullptr, kWarning},
        {"no Dp, full opening above the minimum", bv, false, V::ColDpValve,
         1, mid, dpMin + 1, mid, 0, -1, keep, none, 0, nullptr, kWarning},
        {"no Dp, range test, Dp within", bv, false, V::ColDpValve,
         1, mid, dpMin - 1, mid, 0, -1, keep, none, 0, nullptr, kNoCellColour},
        {"no Dp, range test, Dp below", bv, false, V::ColDpValve,
         1, dpMin - 1, dpMin - 1, mid, 0, -1, keep, none, 0, nullptr, kWarning},
        {"fixed orifice Dp 100%", orifice, false, V::ColDpFullOpen,
         1, mid, mid, mid, 0, -1, keep, none, 0, "-", kNoCellColour},
        {"Dp 100% below the minimum", bv, false, V::ColDpFullOpen,
         1, mid, dpMin - 1, mid, 0, -1, keep, none, 0, nullptr, kWarning},
        {"Dp 100% below the minimum, Dp given", bv, true, V::ColDpFullOpen,
         1, mid, dpMin - 1, mid, 0, mid, keep, none, 0, nullptr, kNoCellColour},
        {"Dp 50% of a signal valve", venturi, false, V::ColDpHalfOpen,
         1, mid, mid, mid, mid, -1, keep, none, 0, "-", kNoCellColour},
        {"Dp 50% with Dp given", bv, true, V::ColDpHalfOpen,
         1, mid, mid, mid, 0, mid, keep, none, 0, "-", kNoCellColour},
        {"Dp 50% above the maximum", bv, false, V::ColDpHalfOpen,
         1, mid, mid, bvMax + 1, 0, -1, keep, none, 0, nullptr, kWarning},
        {"Dp 50% below the minimum", bv, false, V::ColDpHalfOpen,
         1, mid, mid, dpMin - 1, 0, -1, keep, none, 0, nullptr, kWarning},
        {"Dp 50% within", bv, false, V::ColDpHalfOpen,
         1, mid, mid, mid, 0, -1, keep, none, 0, nullptr, kNoCellColour},
        {"temperature at the maximum", bv, false, V::ColTempRange,
         1, mid, mid, mid, 0, -1, bv->GetTmax(), none, 0, nullptr, kNoCellColour},
        {"temperature at the minimum", bv, false, V::ColTempRange,
         1, mid, mid, mid, 0, -1, bv->GetTmin(), none, 0, nullptr, kNoCellColour},
        {"temperature above the maximum", bv, false, V::ColTempRange,
         1, mid, mid, mid, 0, -1, bv->GetTmax() + 1, none, 0, nullptr, kError},
        {"temperature below the minimum", bv, false, V::ColTempRange,
         1, mid, mid, mid, 0, -1, bv->GetTmin() - 1, none, 0, nullptr, kError},
        {"pipe Dp above the maximum", bv, false, V::ColPipeLinDp,
         1, mid, mid, mid, 0, -1, keep, F::ePipeMaxDp, pipe.LinDp * 0.9, nullptr, kWarning},
        {"pipe Dp below the minimum", bv, false, V::ColPipeLinDp,
         1, mid, mid, mid, 0, -1, keep, F::ePipeMinDp, pipe.LinDp * 1.1, nullptr, kWarning},
        {"pipe Dp at the maximum", bv, false, V::ColPipeLinDp,
         1, mid, mid, mid, 0, -1, keep, F::ePipeMaxDp, pipe.LinDp, nullptr, kNoCellColour},
        {"pipe velocity above the maximum", bv, false, V::ColPipeV,
         1, mid, mid, mid, 0, -1, keep, F::ePipeMaxVel, pipe.U * 0.9, nullptr, kWarning},
        {"pipe velocity below the minimum", bv, false, V::ColPipeV,
         1, mid, mid, mid, 0, -1, keep, F::ePipeMinVel, pipe.U * 1.1, nullptr, kWarning},
    };
    const double temp = fluid->GetTemp();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSelectedValve valve;
        valve.Init(DB().Get(c.product->GetID()));
        valve.SetSetting(c.setting);
        valve.SetDp(c.dp);
        valve.SetDpFullOpen(c.dpFull);
        valve.SetDpHalfOpen(c.dpHalf);
        valve.SetDpSignal(c.signal);
        // The row is copied, so the made-up valve and flows do not reach the dialog's own records.
        // The copy points at the valve declared in this pass of the loop and must not be used
        // after it.
        BatchSelRow row = data->m_mapRows[1];
        row.m_pSelected = &valve;
        row.m_dFlow = flow;
        row.m_dDp = c.rowDp;
        data->m_bDpColumn = c.dpGiven;
        water->SetTemp(std::isnan(c.temp) ? temp : c.temp);
        // The limit is changed for the one call that writes the cell and put back right after it,
        // before any assertion can leave the loop. The next case thus starts from the project's
        // own limits again.
        const double before = c.limit == none ? 0 : tech->GetValue(c.limit);
        if (c.limit != none)
            tech->SetValue(c.limit, c.limitValue);
        // The cell is written into a message without a grid behind it, so its kind, text and
        // colour can be read directly.
        CDlgBatchSelectionOutput::CBSMessage message(nullptr);
        m_pDlg->WriteResultCell(&message, row, c.column);
        if (c.limit != none)
            tech->SetValue(c.limit, before);
        const DlgOutputHelper::CCellBase* cell = message.FindCell(c.column);
        ASSERT_NE(cell, nullptr);
        // The temperature range is a text and not a number, so for that column only the colour is
        // compared.
        if (c.column != V::ColTempRange) {
            ASSERT_EQ(cell->m_eKind, DlgOutputHelper::CK_NUMBER);
            const QString shown = static_cast<const DlgOutputHelper::CCellNumber*>(cell)->GetNumberText();
            EXPECT_EQ(shown == QStringLiteral("-"), c.dash != nullptr) << shown.toStdString();
        }
        EXPECT_EQ(CellTextColour(cell), c.colour);
    }
    water->SetTemp(temp);
    data->m_bDpColumn = false;
}

TEST_F(BatchBvTest, AColumnAddedAfterSuggestIsFilledForEveryRowAndOneAddedBeforeStaysEmpty)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t2000\r\n"));
    // This column comes before there are results, so its cells are empty until Suggest fills them.
    // The two added afterwards have to be filled at once from the results already there, without
    // another Suggest.
    m_pDlg->OnAddColumn(CDlgBatchSelBv::ColSize);
    EXPECT_EQ(DataCell(CDlgBatchSelBv::ColSize, 1), QString());
    m_pDlg->GetSuggestButton()->click();
    m_pDlg->OnAddColumn(CDlgBatchSelBv::ColPipeName);
    m_pDlg->OnAddColumn(CDlgBatchSelBv::ColDpFullOpen);
    BatchSelData* data = m_pDlg->GetBatchSelData();
    for (int row : {1, 2}) {
        auto* product = dynamic_cast<CDB_KelProduct*>(data->m_mapRows[row].m_pSelected->GetIDPtr().MP);
        ASSERT_NE(product, nullptr) << row;
        EXPECT_EQ(DataCell(CDlgBatchSelBv::ColSize, row), product->GetSize()) << row;
        EXPECT_FALSE(DataCell(CDlgBatchSelBv::ColPipeName, row).isEmpty()) << row;
        EXPECT_FALSE(DataCell(CDlgBatchSelBv::ColDpFullOpen, row).isEmpty()) << row;
    }
    EXPECT_EQ(Header(CDlgBatchSelBv::ColDpFullOpen), QStringLiteral("Dp 100%|(kPa)"));
    // The setting column was not added, and a column that is not in the grid has no header text.
    EXPECT_EQ(Header(CDlgBatchSelBv::ColSetting), QString());
}

// A Suggest makes a product's texts once for all its rows: each row still shows its own valve's
// PN and temperature range, and the next Suggest shows what the valves say then.
TEST_F(BatchBvTest, EveryRowShowsItsOwnValvesPNAndTemperatureRangeAndTheNextSuggestTheirNewOnes)
{
    using V = CDlgBatchSelBv;
    // Rows 1 and 3 have the same flow and so share a valve, while row 2 needs a larger one between
    // them. A text kept from the row before would then show up in row 2 or row 3.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t9000\r\nC\t\t1000\r\n"));
    ASSERT_TRUE(AddAllColumnsByMenu(Base::ColRef1, 1));
    ASSERT_FALSE(Header(V::ColPN).isEmpty());
    ASSERT_FALSE(Header(V::ColTempRange).isEmpty());
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    auto product = [&](int row) {
        const CSelectedBase* s = data->m_mapRows[row].m_pSelected;
        return s ? dynamic_cast<CDB_KelProduct*>(s->GetIDPtr().MP) : nullptr;
    };
    ASSERT_TRUE(product(1) && product(2) && product(3));
    ASSERT_NE(product(1), product(2)) << "the rows need valves of two sizes";
    ASSERT_EQ(product(1), product(3));
    CDB_KelProduct* small = product(1);
    const double tmax = small->GetTmax();
    // Changes the valve in the catalogue itself, so its range text is different from the one the
    // first Suggest made. The old value is put back at the end, because the object is not the
    // test's own.
    small->SetTmax(tmax - 7);
    // Clear results as the output bar's button sends it (in this fixture the button takes no click).
    BatchOutput()->OnButtonClicked(CDlgBatchSelectionOutput::BN_CLEARRESULTS, 0);
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    ASSERT_EQ(product(1), small);
    // The two valves must have different ranges; otherwise a row with the other valve's text could
    // not be told from a correct one.
    ASSERT_NE(product(1)->GetTempRange(false), product(2)->GetTempRange(false));
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(DataCell(V::ColPN, row), product(row)->GetPN());
        EXPECT_EQ(DataCell(V::ColTempRange, row), product(row)->GetTempRange(false));
    }
    small->SetTmax(tmax);
}

TEST_F(BatchBvTest, TheDpBoxTakesDp50OutOfTheGridAndItsMenuAndBringsBackTheDpColumnsTheUserAdded)
{
    using V = CDlgBatchSelBv;
    // The three Dp columns are added while the box is off, because Dp 50% can only be taken in
    // then. The box must later remember that the user had asked for it.
    for (qint32 id : {V::ColDpValve, V::ColDpFullOpen, V::ColDpHalfOpen})
        m_pDlg->OnAddColumn(id);
    BatchSelData* data = m_pDlg->GetBatchSelData();
    auto menuEnabled = [this](qint32 id) {
        // The list is filled anew on each call, so it shows the menu as it would open now. The
        // count is tested first because the index operator would add a missing column to the list.
        CDlgBatchSelectionOutput::ColumnMenuList list;
        m_pDlg->GetOptionalColumns(&list);
        return list.count(id) && list[id].bEnabled;
    };
    m_pDlg->GetCheckDp()->click();
    // Dp 50% only makes sense as long as no Dp is given, so it leaves the grid, the menu and the
    // "add all" choice together, while the other two Dp columns stay.
    EXPECT_FALSE(data->m_mapColumns[V::ColDpHalfOpen].m_bShown);
    EXPECT_FALSE(data->m_mapColumns[V::ColDpHalfOpen].m_bInAll);
    EXPECT_EQ(GridColumn(V::ColDpHalfOpen), 0);
    EXPECT_FALSE(menuEnabled(V::ColDpHalfOpen));
    EXPECT_NE(GridColumn(V::ColDpValve), 0);
    EXPECT_NE(GridColumn(V::ColDpFullOpen), 0);
    // "Add all" leaves it out while the Dp is given.
    m_pDlg->OnAddColumn(-1);
    EXPECT_EQ(GridColumn(V::ColDpHalfOpen), 0);

    m_pDlg->GetCheckDp()->click();
    EXPECT_TRUE(data->m_mapColumns[V::ColDpHalfOpen].m_bInAll);
    // The column comes back by itself when the box is cleared, since it was the box and not the
    // user that took it out.
    EXPECT_NE(GridColumn(V::ColDpHalfOpen), 0);
    EXPECT_TRUE(menuEnabled(V::ColDpHalfOpen));
}

TEST_F(BatchBvTest, TheDocumentationOfAResultCellIsTheChosenValveButNoneForThePipeColumns)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t0\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    auto* chosen = dynamic_cast<CDB_Product*>(data->m_mapRows[1].m_pSelected->GetIDPtr().MP);
    ASSERT_NE(chosen, nullptr);
    using V = CDlgBatchSelBv;
    // Runs through the result columns by their IDs. Up to ColTempRange they describe the valve,
    // those after it the pipe, so only the former lead to a product sheet, and only in row 1: row
    // 2 has a flow of 0 and no valve.
    for (qint32 id = V::ColName; id <= V::ColPipeV; ++id)
        for (int row : {1, 2}) {
            // The flags start as true and the kind as -1, so a cell without documentation must
            // have them written, not just left alone.
            bool quick = true, full = true;
            CData* product = nullptr;
            qint32 kind = -1;
            m_pDlg->GetProductSheetInfo(id, row, &quick, &full, &product, &kind);
            const bool valve = row == 1 && id <= V::ColTempRange;
            EXPECT_EQ(product, valve ? chosen : nullptr) << id << " " << row;
            EXPECT_EQ(kind, valve ? 0 : CDlgBatchSelectionOutput::kNoSheet) << id << " " << row;
            EXPECT_EQ(quick, valve && chosen->IsQrsAvailable()) << id << " " << row;
            EXPECT_EQ(full, valve && chosen->HasDocumentation()) << id << " " << row;
        }
}

namespace {

// Every shown data row as the user reads it: each column's text with its colour where it has one
// (text/background), then every shown column's width.
QString ShownGrid(CSSheet* sheet, int firstRow, int lastRow)
{
    QStringList lines;
    const int columns = SSGetMaxCols(sheet);
    for (int row = firstRow; row <= lastRow; ++row) {
        QStringList cells;
        for (int col = 1; col <= columns; ++col) {
            // A column of width 0 is hidden, so neither its cells nor its width are listed.
            // Showing one more column therefore changes every line of the text.
            if (sheet->GetColWidthInPixels(col) <= 0)
                continue;
            QString cell = sheet->GetCellText(col, row);
            const qint64 fore = sheet->GetForeColor(col, row);
            const qint64 back = sheet->GetBackColor(col, row);
            // The colours are added in hexadecimal only where they differ from the usual look, so
            // "3{66ff/ffffff}" is a 3 in orange on white. Black or unset letters on white stay
            // without a suffix.
            if (fore > 0 || back != 0xFFFFFF)
                cell += QStringLiteral("{%1/%2}").arg(fore, 0, 16).arg(back, 0, 16);
            cells.append(cell);
        }
        lines.append(cells.join(u'|'));
    }
    QStringList widths;
    for (int col = 1; col <= columns; ++col)
        if (const int w = sheet->GetColWidthInPixels(col); w > 0)
            widths.append(QString::number(w));
    lines.append(widths.join(u' '));
    return lines.join(u'\n');
}

} // namespace

// Flows over the whole range, small and large valves of different types, rows with and without a
// Dp, a flow no valve takes and one of 0: every result text, colour, icon and column width is
// what this grid showed when it was first written down.
TEST_F(BatchBvTest, AMixedPasteIsSuggestedIntoTheSameTextsColoursAndWidths)
{
    // The small range on another type than the large one, so that both ranges' choices show.
    QComboBox* smallType = m_pDlg->GetCombo(false, 0);
    ASSERT_GT(smallType->count(), 1);
    Choose(smallType, smallType->count() - 1);
    // Different types in the two ranges make it visible in the expected text which range a row was
    // sized from: the small valves and the large ones have different names.
    ASSERT_NE(ItemIDs(smallType).value(smallType->currentIndex()), ItemIDs(m_pDlg->GetCombo(true, 0)).value(0));
    m_pDlg->GetCheckDp()->click();
    ASSERT_TRUE(m_pDlg->GetCheckDp()->isChecked());
    // The lines hold two references, the flow and the Dp, so a line ending in a tab has no Dp.
    // Flows run from 12.5 to 900000 l/h and one is 0, to pass through both size ranges and beyond
    // them.
    PasteAt(Base::ColRef1, 1,
            QStringLiteral("A\tone\t40\t\r\nB\t\t250\t10\r\nC\t\t1000\t\r\nD\t\t3000\t25\r\nE\t\t8000\t\r\n"
                           "F\t\t20000\t5\r\nG\t\t60000\t\r\nH\t\t150000\t30\r\nI\t\t900000\t\r\nJ\t\t0\t\r\n"
                           "K\t\t1500\t200\r\nL\t\t12.5\t\r\n"));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iInputState, 1);
    ASSERT_TRUE(AddAllColumnsByMenu(Base::ColRef1, 1));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_EQ(data->m_iResults, 1);
    QStringList icons;
    for (int row = 1; row <= 12; ++row)
        icons.append(QString::number(StatusIcon(row)));
    // Icons are asked for by data row, 1 to 12, while the sheet counts its title and header rows
    // too, so its rows begin after the last header row.
    const QString shown = icons.join(u' ') + u'\n'
        + ShownGrid(Sheet(), Grid()->LastHeaderRow() + 1, Grid()->LastHeaderRow() + 12);
    const char* expected = R"(2077 2077 2077 2063 2063 2077 2077 2077 2077 2063 2077 2077
||1|A|one|40|||RLV 10|IDS_BDY_BRASS|IDS_CONN_FEMALE|IDS_VERS_STD|10|DN 10|1.75|-|3{66ff/ffffff}|0.109|-20/120|IDS_STEEL_GEN_10|10.7|0.089{66ff/ffffff}
||1|B||250|10||RLV 10|IDS_BDY_BRASS|IDS_CONN_FEMALE|IDS_VERS_STD|10|DN 10|3.87|-|10|4.24|-20/120|IDS_STEEL_GEN_15|117|0.341
||1|C||1000|||RLV 20|IDS_BDY_BRASS|IDS_CONN_FEMALE|IDS_VERS_STD|10|DN 20|5|-|15.6{66ff/ffffff}|15.6|-20/120|IDS_STEEL_GEN_25|110|0.475
||1|D||3000|25|||||||||||||||
||1|E||8000||||||||||||||||
||1|F||20000|5||BVF 80|IDS_BDY_DUCTILE|IDS_CONN_FLANGE_PN16|IDS_VERS_STD|16|DN 80|6.74|-|5|2.72|-10/120|IDS_STEEL_GEN_80|134|1.08
||1|G||60000|||BVF 125|IDS_BDY_DUCTILE|IDS_CONN_FLANGE_PN16|IDS_VERS_STD|16|DN 125|8|-|3.91{66ff/ffffff}|3.91|-10/120|IDS_STEEL_GEN_125|101|1.26
||1|H||150000|30||BVF 150|IDS_BDY_DUCTILE|IDS_CONN_FLANGE_PN16|IDS_VERS_STD|16|DN 150|6.25|-|30|12.5|-10/120|IDS_STEEL_GEN_150|241{66ff/ffffff}|2.21{66ff/ffffff}
||1|I||900000|||BVF 150|IDS_BDY_DUCTILE|IDS_CONN_FLANGE_PN16|IDS_VERS_STD|16|DN 150|8|-|449{66ff/ffffff}|449|-10/120|IDS_STEEL_GEN_150|8270{66ff/ffffff}|13.2{66ff/ffffff}
||1|J||0||||||||||||||||
||1|K||1500|200||RLV 20|IDS_BDY_BRASS|IDS_CONN_FEMALE|IDS_VERS_STD|10|DN 20|2.94|-|200{66ff/ffffff}|35.2|-20/120|IDS_STEEL_GEN_32|58.8|0.409
||1|L||12.5|||RLV 10|IDS_BDY_BRASS|IDS_CONN_FEMALE|IDS_VERS_STD|10|DN 10|0.74|-|3{66ff/ffffff}|0.011|-20/120|IDS_STEEL_GEN_10|2.26{66ff/ffffff}|0.028{66ff/ffffff}
63 14 70 70 70 70 70 14 70 106 146 88 70 70 70 70 70 70 70 119 70 70)";
    EXPECT_EQ(shown.toStdString(), expected);
}
