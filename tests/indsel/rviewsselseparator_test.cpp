// The separator and shut-off valve result views over lists the tests write: the columns the
// dialog's choices hide, the marks of a flagged Dp, the tips, the lower priorities and what the
// record receives.
#include "separator_support.h"

#include "project/indselparameter.h"
#include "project/techparam.h"

#include <vector>

namespace {

// The catalogue's products of a separator or shut-off valve list, in list order.
std::vector<CDB_KelProduct*> Products(CSortedList& list)
{
    // The result holds plain pointers without ownership. The fixtures let the list go at the end
    // of SetUp and keep using the products, so these must live on in the catalogue.
    std::vector<CDB_KelProduct*> out;
    list.ForEach([&out](const QString&, double, void* data) {
        // The list hands out untyped pointers. They go back to CData first, because dynamic_cast
        // cannot start from void; an entry that is not a CDB_KelProduct is left out.
        if (auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data)))
            out.push_back(p);
    });
    return out;
}

CDS_IndSelParameter* IndSelParameters(CDataBase& project)
{
    // The result is null when the object is missing or has another type. The caller passes it on
    // unchecked, and the helper below tests it first.
    return dynamic_cast<CDS_IndSelParameter*>(project.Get(QStringLiteral("PARAM_INDSEL")).MP);
}

// The view's sheet-1 widths go to its own window of the parameters with layout version 2 and
// come back from it; a stored layout of another version leaves the defaults.
template <class View>
void ExpectWidthsKeptInWindow(View& view, CDS_IndSelParameter* p, int window)
{
    // A failing ASSERT leaves just this helper, not the calling test, so nothing in the callers
    // may rely on it having passed.
    ASSERT_NE(p, nullptr);
    view.LoadColumnWidths(p);
    const int defaultWidth = view.GetColumnWidthTable().value(1).value(View::ColName);
    ASSERT_GT(defaultWidth, 0);
    view.SaveColumnWidths(p);
    // With false no window is created by the lookup, so a non-null result proves that saving made
    // it.
    CDS_SelParameterBase::CCWWindow* stored = p->GetCWWindow(quint16(window), false);
    ASSERT_NE(stored, nullptr);
    CDS_SelParameterBase::CCWSheet* sheet = stored->GetCWSheet(1, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetLayoutVersion(), 2);
    EXPECT_EQ(sheet->GetWidths().at(View::ColName), defaultWidth);
    // The stored width is moved 21 pixels away from the default, so a load that did nothing could
    // not pass for a successful one.
    sheet->GetWidths()[View::ColName] = defaultWidth + 21;
    view.LoadColumnWidths(p);
    EXPECT_EQ(view.GetColumnWidthTable().value(1).value(View::ColName), defaultWidth + 21);
    // The changed width is still in the record. Only its version differs now, so the default
    // coming back shows that the version is checked before the widths are used.
    sheet->SetLayoutVersion(1);
    view.LoadColumnWidths(p);
    EXPECT_EQ(view.GetColumnWidthTable().value(1).value(View::ColName), defaultWidth);
}

} // namespace

// Fixture for the separator view. It keeps the catalogue's separators, so that tests can take
// products by index, and builds an empty list for each test or case to fill.
class SeparatorViewTest : public SeparatorTest {
protected:
    void SetUp() override
    {
        SeparatorTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the code below would go on with a catalogue or view that may not be there.
        if (HasFatalFailure())
            return;
        CSortedList list;
        DB().GetSepList(&list, {}, {}, {}, {}, 1, 0, INT_MAX, 0);
        m_Separators = Products(list);
        ASSERT_GE(m_Separators.size(), 3u);
    }
    std::unique_ptr<SeparatorList> NewList()
    {
        return std::make_unique<SeparatorList>(ProjectFluid()->GetpWC(), PipeSeries());
    }
    bool ColHidden(int col) { return SSIsColHidden(KindGrid(), col); }

    std::vector<CDB_KelProduct*> m_Separators;
};

// The same arrangement for shut-off valves. SetUp guarantees at least two of them, and the base
// SetUp has to succeed before the catalogue is read.
class SvViewTest : public SvTest {
protected:
    void SetUp() override
    {
        SvTest::SetUp();
        if (HasFatalFailure())
            return;
        CSortedList list;
        DB().GetSvList(&list, {}, {}, {}, {}, {}, 1, 0, INT_MAX, 0);
        m_Valves = Products(list);
        ASSERT_GE(m_Valves.size(), 2u);
    }
    std::unique_ptr<SvList> NewList() { return std::make_unique<SvList>(ProjectFluid()->GetpWC(), PipeSeries()); }
    // The colour is converted to quint32 so that it compares with the RV_COLOR values without a
    // mix of signed and unsigned types.
    quint32 Fore(int col, int row) { return quint32(KindGrid()->GetForeColor(col, row)); }

    std::vector<CDB_KelProduct*> m_Valves;
};

TEST_F(SeparatorViewTest, TheTypeConnectionAndVersionColumnsShowOnlyWhileTheDialogListsThemAll)
{
    using V = CRViewSSelSeparator;
    // Position 1 or more is a specific entry; a combo with one entry gets a second to choose.
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        for (QComboBox* combo : {static_cast<QComboBox*>(m_pKind->GetpComboType()),
                                 static_cast<QComboBox*>(m_pKind->GetpComboConnect()),
                                 static_cast<QComboBox*>(m_pKind->GetpComboVersion())}) {
            if (chosen && combo->count() < 2)
                combo->addItem(QStringLiteral("other"));
            // The combos must be set before Suggest, which decides from them which columns to
            // hide. In the second pass index 0 stands for the entry that lists them all, whether
            // or not an entry was added in the first.
            combo->setCurrentIndex(chosen ? 1 : 0);
        }
        std::unique_ptr<SeparatorList> list = NewList();
        list->Add(m_Separators[0], CSelectedBase::eBest);
        m_pKindView->Suggest(list.get(), nullptr, false, false);
        for (int col : {V::ColType, V::ColConnection, V::ColVersion})
            EXPECT_EQ(ColHidden(col), chosen) << col;
        // These columns stay visible in both passes, so a specific choice hides its own column and
        // no others.
        for (int col : {V::ColName, V::ColMaterial, V::ColPN, V::ColSize, V::ColDp})
            EXPECT_FALSE(ColHidden(col)) << col;
    }
}

TEST_F(SvViewTest, AFlaggedDpAboveTheValvesMaximumMakesTheRowFaulty)
{
    using V = CRViewSSelSv;
    CDB_KelProduct* valve = m_Valves[0];
    // This list serves just to ask the technical parameters for the valve's maximum; no product is
    // added to it.
    std::unique_ptr<SvList> probe = NewList();
    const double maxDp = probe->GetpTechParam()->GetValveMaxDp(valve);
    // Twice and half the maximum are used as test values. With a maximum of zero both would be
    // zero and the cases could not differ.
    ASSERT_GT(maxDp, 0.0);
    struct Case {
        const char* name;
        quint32 flags;
        double dp; // Pa
        quint32 dpColour, nameColour, catalogueColour;
    };
    // The colour depends on the flag and the value together. Flagged at twice the maximum, Dp and
    // name turn to the error colour and the catalogue columns lose the best colour. Flagged at
    // half of it, Dp is merely a warning and the row stays best. Without the flag the value is not
    // judged, so even twice the maximum leaves Dp black.
    const Case cases[] = {
        {"above the maximum", CSelectedBase::eBest | CSelectedBase::eDp, maxDp * 2, RV_COLOR_ERROR, RV_COLOR_ERROR,
         RV_COLOR_BLACK},
        {"within it", CSelectedBase::eBest | CSelectedBase::eDp, maxDp / 2, RV_COLOR_WARNING, RV_COLOR_BEST,
         RV_COLOR_BEST},
        {"not flagged, above it", CSelectedBase::eBest, maxDp * 2, RV_COLOR_BLACK, RV_COLOR_BEST, RV_COLOR_BEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SvList> list = NewList();
        list->Add(valve, c.flags, c.dp);
        m_pKindView->Suggest(list.get(), nullptr, false, false);
        const int row = m_pKindView->GetProductRow(0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(Fore(V::ColDp, row), c.dpColour);
        EXPECT_EQ(Fore(V::ColName, row), c.nameColour);
        for (int col : {V::ColMaterial, V::ColConnection, V::ColVersion, V::ColPN, V::ColSize})
            EXPECT_EQ(Fore(col, row), c.catalogueColour) << col;
    }
}

TEST_F(SvViewTest, AFlaggedDpHasNoTipWhereTheTemperatureRangeHasOne)
{
    using V = CRViewSSelSv;
    std::unique_ptr<SvList> list = NewList();
    // Both flags sit on one row, so the same request function is shown to answer for one column
    // and stay silent for the other.
    list->Add(m_Valves[0], CSelectedBase::eDp | CSelectedBase::eTemperature, 1.0e7);
    m_pKindView->Suggest(list.get(), nullptr, false, false);
    const int row = m_pKindView->GetProductRow(0);
    // The tip comes back through the output parameters. The text starts empty, so an untouched
    // string means that the column has no tip.
    auto tip = [&](int col) {
        qint16 mode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        m_pKindView->OnTextTipFetch(KindSheet(), col, row, &mode, &width, &text, request);
        return text;
    };
    EXPECT_TRUE(tip(V::ColDp).isEmpty());
    EXPECT_TRUE(tip(V::ColTemp).startsWith(QStringLiteral("Temperature range of this device doesn't match")));
}

TEST_F(SeparatorViewTest, OnlyLowerPrioritiesHideTheSeparatorRowWithoutButton)
{
    using V = CRViewSSelSeparator;
    std::unique_ptr<SeparatorList> list = NewList();
    list->Add(m_Separators[0], CSelectedBase::eNotBestPriority);
    list->Add(m_Separators[1], CSelectedBase::eNotBestPriority);
    m_pKindView->Suggest(list.get(), nullptr, false, false);
    // The separator takes the row directly above the first product. That holds even when it is
    // hidden, so product rows are found by GetProductRow and not counted from the first row.
    const int separator = m_pKindView->GetProductRow(0) - 1;
    ASSERT_EQ(separator, CRViewSSelFlowProduct::kFirstRow);
    EXPECT_TRUE(SSIsRowHidden(KindGrid(), separator));
    // The cast gives null both for a cell without description and for one of another kind, so
    // either way there is no button to show the lower priorities.
    EXPECT_EQ(dynamic_cast<CCDButtonShowAllPriorities*>(KindSheet()->GetCellDescription(V::ColButton, separator)),
              nullptr);
    for (int i : {0, 1})
        EXPECT_FALSE(SSIsRowHidden(KindGrid(), m_pKindView->GetProductRow(i))) << i;
}

TEST_F(SeparatorViewTest, TheRecordTakesTheSuggestionsDpOnlyWhenItDiffers)
{
    CDB_KelProduct* separator = m_Separators[0];
    std::unique_ptr<SeparatorList> list = NewList();
    list->Add(separator, CSelectedBase::eBest, 2500.0);
    m_pKindView->Suggest(list.get(), nullptr, false, false);
    m_pKindView->SelectRow(0);
    ASSERT_EQ(m_pKindView->GetSelectedSeparator(), separator);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelAirVentSeparator")));
    auto* record = dynamic_cast<CDS_SSelAirVentSeparator*>(ref.MP);
    ASSERT_NE(record, nullptr);
    struct Case {
        double storedDp; // Pa
        bool modified;
    };
    // The suggestion carries 2500 Pa. A stored 1000 Pa is replaced and marks the project as
    // changed; a stored 2500 Pa is equal, so the project must stay unchanged and the user is not
    // left with a modification that is none.
    const Case cases[] = {{1000.0, true}, {2500.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDp);
        // The record already refers to the chosen separator, so the Dp is the one value here that
        // can differ.
        record->SetProductIDPtr(separator->GetIDPtr());
        record->SetDp(c.storedDp);
        // The setters above may mark the project as changed themselves, so the mark is reset after
        // them and before the call under test.
        m_Project.ResetChanged();
        m_pKindView->FillInSelected(record);
        EXPECT_EQ(m_Project.IsChanged(), c.modified);
        EXPECT_EQ(record->GetDp(), 2500.0);
    }
}

TEST_F(SeparatorViewTest, ARecordOfAnotherKindIsLeftAlone)
{
    std::unique_ptr<SeparatorList> list = NewList();
    list->Add(m_Separators[0], CSelectedBase::eBest);
    m_pKindView->Suggest(list.get(), nullptr, false, false);
    m_pKindView->SelectRow(0);
    // A separator must really be chosen here; with nothing selected the record would stay empty
    // for the wrong reason.
    ASSERT_NE(m_pKindView->GetSelectedSeparator(), nullptr);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelSv")));
    auto* other = dynamic_cast<CDS_SSelSv*>(ref.MP);
    ASSERT_NE(other, nullptr);
    // The view is given a shut-off valve record while it holds a separator. It must recognise the
    // type and write nothing, since otherwise the valve record would refer to a product of another
    // kind.
    m_pKindView->FillInSelected(other);
    EXPECT_EQ(other->GetProductIDPtr().MP, nullptr);
}

TEST_F(SvViewTest, TheMaterialConnectionVersionAndPNColumnsShowOnlyWhileTheDialogListsThemAll)
{
    using V = CRViewSSelSv;
    using L = CDlgIndSelSv;
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        // Each level has its own combo and its own column, and the four are switched together. A
        // combo with a single entry gets a second one, because index 1 has to exist to stand for a
        // specific choice.
        for (L::Level level : {L::eMaterial, L::eConnect, L::eVersion, L::ePN}) {
            QComboBox* combo = m_pKind->GetpCombo(level);
            if (chosen && combo->count() < 2)
                combo->addItem(QStringLiteral("other"));
            combo->setCurrentIndex(chosen ? 1 : 0);
        }
        std::unique_ptr<SvList> list = NewList();
        list->Add(m_Valves[0], CSelectedBase::eBest);
        m_pKindView->Suggest(list.get(), nullptr, false, false);
        // Hidden equals chosen: with a specific entry the column would repeat the same value in
        // each row, so it is shown only for the entry that lists them all.
        for (int col : {V::ColMaterial, V::ColConnection, V::ColVersion, V::ColPN})
            EXPECT_EQ(SSIsColHidden(KindGrid(), col), chosen) << col;
        for (int col : {V::ColName, V::ColSize, V::ColDp, V::ColTemp})
            EXPECT_FALSE(SSIsColHidden(KindGrid(), col)) << col;
    }
}

TEST_F(SeparatorViewTest, TheWidthsAreKeptInWindowSixOfTheParameters)
{
    // Separator and valve views share the helper but not the window: 6 here and 8 below. With a
    // common number one view's widths would overwrite the other's, as both use sheet 1.
    ExpectWidthsKeptInWindow(*m_pKindView, IndSelParameters(m_Project), 6);
}

TEST_F(SvViewTest, TheWidthsAreKeptInWindowEightOfTheParameters)
{
    ExpectWidthsKeptInWindow(*m_pKindView, IndSelParameters(m_Project), 8);
}
