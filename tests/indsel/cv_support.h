#pragma once
// The balancing-valve fixture's frame with the control-valve category shown: the control-valve
// dialog of the Selection tab ("Cv Used" on) and its result view, which counts its resets. A
// test may give the admitted valves Kvs values of its own (SetKvsOfAdmitted); they get theirs
// back afterwards.
#include "indsel_support.h"

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "indsel/dialogs/dlgnodevctrlfound.h"
#include "project/sselctrl.h"

#include <QTimer>

#include <functional>
#include <vector>

class CountingCvView : public CRViewSSelCv {
public:
    using CRViewSSelCv::CRViewSSelCv;
    void Reset() override
    {
        ++resets;
        CRViewSSelCv::Reset();
    }
    int resets = 0;
};

class IndSelCvTest : public IndSelBvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelBvTest::PrepareDatabases();
        m_App->SetCvUsed(true);
        RegisterRightView(CRViewSSelCv::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pCvView = new CountingCvView(parent);
            return m_pCvView;
        });
    }
    void SetUp() override
    {
        IndSelBvTest::SetUp();
        if (HasFatalFailure())
            return;
        // As the ribbon's gallery chooses it.
        m_Frame->SelectProductCategory(4);
        QCoreApplication::processEvents();
        m_pCv = dynamic_cast<CDlgIndSelCv*>(m_pTab->GetDialogByKey(CDlgIndSelCv::kKind));
        ASSERT_NE(m_pCv, nullptr);
        ASSERT_TRUE(m_pCv->isVisible());
        ASSERT_TRUE(m_pCv->IsInputsReady());
        ASSERT_NE(m_pCvView, nullptr);
        ASSERT_EQ(m_pCv->GetLinkedRView(), m_pCvView);
        ASSERT_TRUE(m_pCvView->isVisible());
    }
    void TearDown() override
    {
        IndSelBvTest::TearDown();
        UndoCatalogueChanges();
    }
    // The shared catalogue as it was, last change first.
    void UndoCatalogueChanges()
    {
        for (auto it = m_Undo.rbegin(); it != m_Undo.rend(); ++it)
            (*it)();
        m_Undo.clear();
    }
    // The changes made since the undo list had this size given back, last first.
    void UndoTo(std::size_t size)
    {
        while (m_Undo.size() > size) {
            m_Undo.back()();
            m_Undo.pop_back();
        }
    }
    // Suggest (run by suggest) answered No at the question of the valve-to-pipe size criterion:
    // nothing suggested, 23034 the only box, no no-device dialog.
    template <class Suggest>
    void ExpectOnlyTheSizeQuestion(Suggest&& suggest);

    // The valves the dialog's criteria admit (every type when asked), in list order.
    std::vector<CDB_ControlValve*> Admitted(bool anyType = false) const
    {
        CSortedList list;
        const QString typeID = anyType ? QString() : CurrentID(m_pCv->GetpComboType());
        DB().GetCvList(&list, 0, false, false, m_pCv->Get2w3w(), typeID, CurrentID(m_pCv->GetpComboFamily()),
                       CurrentID(m_pCv->GetpComboMaterial()), CurrentID(m_pCv->GetpComboConnect()),
                       CurrentID(m_pCv->GetpComboVersion()), CurrentID(m_pCv->GetpComboPN()), 4,
                       m_pCv->GetSelCtrlType(), 1, 0, INT_MAX, 0, 0, false);
        std::vector<CDB_ControlValve*> out;
        list.ForEach([&out](const QString&, double, void* data) {
            if (auto* v = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data)))
                out.push_back(v);
        });
        return out;
    }
    // The admitted valves take the values in turn (the first ones each one, the rest repeat
    // the last), each remembered for TearDown.
    void SetKvsOfAdmitted(const std::vector<double>& values)
    {
        const std::vector<CDB_ControlValve*> valves = Admitted(true);
        ASSERT_GE(valves.size(), values.size());
        for (std::size_t i = 0; i < valves.size(); ++i) {
            m_Undo.push_back([v = valves[i], kvs = valves[i]->GetStoredKvs()] { v->SetKvs(kvs); });
            valves[i]->SetKvs(values[std::min(i, values.size() - 1)]);
        }
    }
    // The control code of a catalogue control-property record (0 on-off only, 2 modulating).
    void SetCtrlCode(const char* propsID, int code)
    {
        auto* props = dynamic_cast<CDB_ControlProperties*>(DB().Get(QString::fromLatin1(propsID)).MP);
        ASSERT_NE(props, nullptr);
        m_Undo.push_back([props, was = props->GetCtrlCode()] { props->SetValue(2, was); });
        props->SetValue(2, code);
    }
    // The control properties of every valve allow modulating control only, each remembered for
    // TearDown.
    void AllowModulatingControlOnly(const std::vector<CDB_ControlValve*>& valves)
    {
        for (CDB_ControlValve* v : valves)
            if (auto* props = dynamic_cast<CDB_ControlProperties*>(v->GetCtrlPropIDPtr().MP))
                if (props->GetCtrlCode() != 2)
                    SetCtrlCode(props->GetID().toLatin1().constData(), 2);
    }
    void SetCtrlProps(CDB_ControlValve* valve, const char* propsID)
    {
        m_Undo.push_back([valve, was = valve->GetCtrlPropID()] { valve->SetCtrlPropID(was); });
        valve->SetCtrlPropID(QString::fromLatin1(propsID));
    }
    // In set mode a valve sold as a set is chosen completely only with its actuator: the first one
    // is clicked as the user would when the valve did not bring its only one.
    void CompleteWithActuator()
    {
        if (m_pCvView->IsProductSelected() || m_pCvView->GetActuatorRow(0) < 0)
            return;
        m_pCvView->OnCellClicked(m_pCvView->Sheets().GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                                 CRViewSSelCtrl::ActColName, m_pCvView->GetActuatorRow(0));
    }
    static QString CurrentID(const CExtComboBox* combo) { return combo->GetCBCurSelIDPtr().ID; }
    // The Kvs combo's items as numbers.
    QList<double> KvsItems() const
    {
        QList<double> out;
        for (int i = 0; i < m_pCv->GetpComboKvs()->count(); ++i)
            out.append(m_pCv->GetpComboKvs()->itemText(i).toDouble());
        return out;
    }
    // Chooses the control type of the item data.
    void ChooseCtrlType(int type)
    {
        QComboBox* combo = m_pCv->GetpComboCtrlType();
        const int at = combo->findData(type);
        ASSERT_GE(at, 0) << "control type " << type;
        Choose(combo, at);
    }
    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList CvSuggestFor(const QString& flowText)
    {
        Type(m_pCv->GetpEditFlow(), flowText);
        m_pCv->GetpButtonSuggest()->setFocus();
        m_pCv->GetpButtonSuggest()->click();
        return m_pCvView->GetNames();
    }
    // Clicks the check box in the title of group 1026, as the user would.
    void ClickKvsDpGroup() { m_pCv->GetpGroupKvsDp()->GetTitleControl()->click(); }
    // Checks group 1026 and picks the radio.
    void KnownKvs()
    {
        if (m_pCv->GetpGroupKvsDp()->GetCheck() != CXGroupBox::BST_CHECKED)
            ClickKvsDpGroup();
        m_pCv->GetpRadioKvs()->click();
    }
    void KnownDp()
    {
        if (m_pCv->GetpGroupKvsDp()->GetCheck() != CXGroupBox::BST_CHECKED)
            ClickKvsDpGroup();
        m_pCv->GetpRadioDp()->click();
    }
    CTable* CvTable() const { return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("CTRLVALVE_TAB")).MP); }

    CDlgIndSelCv* m_pCv = nullptr;
    CountingCvView* m_pCvView = nullptr;
    std::vector<std::function<void()>> m_Undo;
};

// Answers the control-valve no-device dialog once it is up.
using NoDevCtrlAnswer = NoDevAnswerer<CDlgNoDevCtrlFound>;

template <class Suggest>
void IndSelCvTest::ExpectOnlyTheSizeQuestion(Suggest&& suggest)
{
    m_Boxes.clear();
    NoDevCtrlAnswer none;
    none.Arm();
    m_Answers = {IDNO};
    EXPECT_TRUE(suggest().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(AskedIds(), QList<int>{23034});
    EXPECT_EQ(none.seen, 0);
}
