// What the batch kinds of control valves with an actuator (balancing-and-control valves,
// pressure-independent control valves) do alike, on the real frame over the shipped catalogue:
// the documentation behind a valve or actuator cell, and a row of several valves resolved
// through the result view with the view's actuator. Each kind gives its dialog, view, record and
// the pasted rows that lead there.
#include "output_support.h"

#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "project/sselctrl.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

struct BCvKind {
    using Fixture = BatchBCvTest;
    using Dlg = CDlgBatchSelBCv;
    using View = CRViewSSelBCv;
    using Record = CDS_SSelBCv;
    using Valve = CDB_ControlValve;
    // Pasted rows the kind solves with a valve and an actuator: for the documentation, and for
    // the row left with several valves.
    static constexpr const char* kOneValveRow = "A\t\t1500\r\n";
    static constexpr const char* kSeveralValvesRow = "A\t\t1500\r\n";
};

struct PICvKind {
    using Fixture = BatchPICvTest;
    using Dlg = CDlgBatchSelPICv;
    using View = CRViewSSelPICv;
    using Record = CDS_SSelPICv;
    using Valve = CDB_PIControlValve;
    static constexpr const char* kOneValveRow = "A\t\t900\r\n";
    static constexpr const char* kSeveralValvesRow = "A\t\t400\r\n";
};

} // namespace

template <class Kind>
class BatchCtrlKindTest : public Kind::Fixture {
protected:
    using Dlg = typename Kind::Dlg;
    typename Kind::Valve* Valve(int dataRow) { return this->template ChosenAs<typename Kind::Valve>(dataRow); }
    // The row pasted in the first reference column and Suggest clicked.
    void PasteAndSuggest(const char* row)
    {
        this->PasteAt(CDlgBatchSelBase::ColRef1, 1, QString::fromLatin1(row));
        this->m_pDlg->GetSuggestButton()->click();
    }
};

using CtrlKinds = ::testing::Types<BCvKind, PICvKind>;

class CtrlKindNames {
public:
    template <class Kind> static std::string GetName(int)
    {
        return std::is_same_v<Kind, BCvKind> ? "BCv" : "PICv";
    }
};

TYPED_TEST_SUITE(BatchCtrlKindTest, CtrlKinds, CtrlKindNames);

TYPED_TEST(BatchCtrlKindTest, TheDocumentationOfACellIsTheValveOrItsActuatorButNoneForThePipeColumns)
{
    using Dlg = typename TestFixture::Dlg;
    this->PasteAndSuggest(TypeParam::kOneValveRow);
    ASSERT_NE(this->Valve(1), nullptr);
    CData* actuator = this->Row(1).m_pActuator;
    ASSERT_NE(actuator, nullptr);
    struct SCase {
        qint32 column;
        CData* product;
        qint32 kind;
    };
    const SCase cases[] = {
        {Dlg::ColName, this->Valve(1), 0},
        {Dlg::ColTempRange, this->Valve(1), 0},
        {Dlg::ColPipeName, nullptr, CDlgBatchSelectionOutput::kNoSheet},
        {Dlg::ColPipeV, nullptr, CDlgBatchSelectionOutput::kNoSheet},
        {Dlg::ColActName, actuator, 1},
        {Dlg::ColActFailSafe, actuator, 1},
    };
    for (const SCase& c : cases) {
        bool quick = false, full = false;
        CData* product = nullptr;
        qint32 kind = -5;
        this->m_pDlg->GetProductSheetInfo(c.column, 1, &quick, &full, &product, &kind);
        EXPECT_EQ(product, c.product) << c.column;
        EXPECT_EQ(kind, c.kind) << c.column;
    }
}

TYPED_TEST(BatchCtrlKindTest, ARowOfSeveralValvesIsResolvedThroughTheResultViewWithTheViewsActuator)
{
    using Dlg = typename TestFixture::Dlg;
    this->PasteAndSuggest(TypeParam::kSeveralValvesRow);
    BatchSelRow& row = this->Row(1);
    ASSERT_NE(row.m_pSelectList, nullptr);
    this->LeaveSeveralValves(row);
    auto* view = qobject_cast<typename TypeParam::View*>(this->m_pDlg->GetLinkedRView());
    ASSERT_NE(view, nullptr);

    this->m_pDlg->OnCellDblClicked(Dlg::kKind, Dlg::ColName, 1);
    EXPECT_EQ(this->Data()->m_pCurrentRow, &row);
    ASSERT_FALSE(view->GetNames().isEmpty());
    EXPECT_EQ(this->m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    CDB_Actuator* actuator = nullptr;
    this->ChooseFirstValveAndActuatorAndApply(*view, actuator);
    if (this->HasFatalFailure())
        return;
    this->template ExpectAppliedAndStored<typename TypeParam::Record>(row, *view, actuator, Dlg::ColActName,
                                                                      Dlg::kIconOne);
}
