#pragma once
// The balancing-valve fixture's frame with the separator category (8, "AirVSep Used" on) or the
// shut-off valve category (11, "ShutOffV Used" on) shown: the kind's dialog of the Selection tab
// and its result view, which counts its resets. FlowList is a selection list whose suggestions a
// test writes.
#include "indsel_support.h"

#include "catalogue/product.h"
#include "core/test_support.h"
#include "helpers/cataloguetext.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "indsel/dialogs/dlgnodevseparatorfound.h"
#include "project/ssel.h"
#include "selection/selectseparatorlist.h"
#include "selection/selectshutofflist.h"

#include <QTimer>

#include <climits>
#include <functional>

template <class View>
class CountingView : public View {
public:
    using View::View;
    using View::OnTextTipFetch;
    void Reset() override
    {
        ++resets;
        View::Reset();
    }
    int resets = 0;
};

// The category's dialog (Dlg) and its view, over the balancing-valve fixture.
template <class Dlg, class View>
class FlowKindTest : public IndSelBvTest {
protected:
    // Beside the shipped ranges, so that a type offers a family with nothing at most flows: a
    // compact dirt family of the DN 20 alone, and a ball family of one PN 16 DN 25 valve whose
    // characteristic has no open position (in the size window, never suggested).
    static void SetUpTestSuite()
    {
        IndSelBvTest::SetUpTestSuite();
        if (!s_bCompiled)
            return;
        CatalogueText t;
        t.Entry("FAM_SEPD_FIX", "FAMILY_TAB", "Compact dirt", "64", "SEPTYPE_DIRT");
        t.Add(QStringLiteral("new:CDB_Separator(SEPD_FIX_20)->SEPARATOR_TAB\nInherited(SEPD_20)\n{\n"
                             "CDB_Product::Name=\"SEPD-C 20\"\nCDB_Product::FamilyID=FAM_SEPD_FIX\n}\n}\n"));
        t.Entry("FAM_SVB_FIX", "FAMILY_TAB", "Ball PN 16", "42", "SHUTTYPE_BALL");
        t.ValveChar("VC_SVB_FIX", {"0\\0"});
        t.Add(QStringLiteral("new:CDB_ShutoffValve(SVB_FIX_25)->SHUTOFF_TAB\nInherited(SVB_25)\n{\n"
                             "CDB_Product::Name=\"SVB-16 25\"\nCDB_Product::FamilyID=FAM_SVB_FIX\n"
                             "CDB_HydroThing::Pmax=0\\1600000\nCDB_ShutoffValve::ValveCurveID=VC_SVB_FIX\n}\n}\n"));
        CBinIStream in = Utf16Stream(t.Get());
        int counter = 0;
        s_bCompiled = s_pDB->ReadTextObjects(in, counter).isNull();
    }
    void PrepareDatabases() override
    {
        IndSelBvTest::PrepareDatabases();
        m_App->SetAirVSepUsed(true);
        m_App->SetShutOffVUsed(true);
        RegisterRightView(View::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pKindView = new CountingView<View>(parent);
            return m_pKindView;
        });
    }
    void SetUp() override
    {
        IndSelBvTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->SelectProductCategory(Dlg::kCategory);
        QCoreApplication::processEvents();
        m_pKind = dynamic_cast<Dlg*>(m_pTab->GetDialogByKey(Dlg::kKind));
        ASSERT_NE(m_pKind, nullptr);
        ASSERT_TRUE(m_pKind->isVisible());
        ASSERT_TRUE(m_pKind->IsInputsReady());
        // The kind is chosen by flow alone.
        ASSERT_EQ(m_pKind->GetpEditDp(), nullptr);
        ASSERT_NE(m_pKindView, nullptr);
        ASSERT_EQ(m_pKind->GetLinkedRView(), m_pKindView);
        m_pKindView->SetShowContextMenu(false);
        m_pKindView->resize(900, 600);
    }

    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList KindSuggestFor(const QString& flowText)
    {
        Type(m_pKind->GetpEditFlow(), flowText);
        m_pKind->GetpButtonSuggest()->setFocus();
        m_pKind->GetpButtonSuggest()->click();
        return m_pKindView->GetNames();
    }
    // The names of the products of a catalogue list.
    static QStringList Names(CSortedList& list)
    {
        QStringList names;
        list.ForEach([&names](const QString&, double, void* data) {
            if (auto* p = dynamic_cast<CDB_Product*>(static_cast<CData*>(data)))
                names.append(p->GetName());
        });
        return names;
    }
    // The catalogue IDs of a list, in key order.
    static QStringList ListIDs(CSortedList& list)
    {
        QStringList IDs;
        list.ForEach([&IDs](const QString&, double, void* data) { IDs.append(static_cast<CData*>(data)->GetID()); });
        return IDs;
    }
    // The IDs a filled combo should carry for the list: the all-entries item first with two or
    // more entries.
    static QStringList Expected(CSortedList& list)
    {
        QStringList IDs = ListIDs(list);
        if (IDs.size() > 1)
            IDs.prepend(QString());
        return IDs;
    }
    static void ChooseID(QComboBox* combo, const QString& ID)
    {
        const int at = int(ItemIDs(combo).indexOf(ID));
        ASSERT_GE(at, 0) << ID.toStdString();
        Choose(combo, at);
    }
    CSheetDescription* KindSheet(int id = 1) { return m_pKindView->Sheets().GetSheetDescription(id); }
    CSSheet* KindGrid(int id = 1)
    {
        CSheetDescription* s = KindSheet(id);
        return s ? s->GetSSheetPointer() : nullptr;
    }
    CTable* PipeSeries() const { return dynamic_cast<CTable*>(m_pKind->GetPipeSeriesIDPtr().MP); }

    Dlg* m_pKind = nullptr;
    CountingView<View>* m_pKindView = nullptr;
};

using SeparatorTest = FlowKindTest<CDlgIndSelSeparator, CRViewSSelSeparator>;
using SvTest = FlowKindTest<CDlgIndSelSv, CRViewSSelSv>;

// A selection list whose suggestions the test writes, in the order added, over the pipes of the
// series at 1 m3/h.
template <class List, class Suggestion>
class FlowList : public List {
public:
    FlowList(const CWaterChar* fluid, CTable* series) : List(fluid, 1)
    {
        this->SelectPipes(series, nullptr, 1.0 / 3600.0);
    }
    Suggestion* Add(CDB_KelProduct* product, quint32 flags = 0, double dp = 3000.0)
    {
        auto* s = new Suggestion;
        s->Init(product->GetIDPtr());
        for (quint32 bit = 1; bit <= 0x200; bit <<= 1)
            if (flags & bit)
                s->SetFlag(int(bit), true);
        s->SetDp(dp);
        // Descending keys keep the order of adding.
        this->m_mapSelected.emplace(1000.0 - double(this->m_mapSelected.size()), s);
        return s;
    }
};
using SeparatorList = FlowList<CSelectSeparatorList, CSelectedSeparator>;
using SvList = FlowList<CSelectShutoffList, CSelectedValve>;

