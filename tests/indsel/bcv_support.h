#pragma once
// The control-valve fixture's frame with the balancing-and-control category shown: the real
// dialog of kind 3 and its result view 15. The shipped balancing-and-control valves (KB 15 to
// KB 50, one family, two-way, proportional, sold as sets only) can be changed for a test: each
// change is given back at TearDown, last first.
#include "cv_support.h"

#include "indsel/dialogs/dlgindselbcv.h"

class IndSelBcvTest : public IndSelCvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelCvTest::PrepareDatabases();
        RegisterRightView(CRViewSSelBCv::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pBcvView = new CRViewSSelBCv(parent);
            return m_pBcvView;
        });
    }
    void SetUp() override
    {
        IndSelCvTest::SetUp();
        if (HasFatalFailure())
            return;
        ShowBcv();
    }
    // The category chosen in the ribbon's gallery and the dialog restored from the project, as
    // after a change of the catalogue a test made.
    void ShowBcv()
    {
        m_Frame->SelectProductCategory(CDlgIndSelBCV::kCategory);
        QCoreApplication::processEvents();
        m_pBcv = dynamic_cast<CDlgIndSelBCV*>(m_pTab->GetDialogByKey(CDlgIndSelBCV::kKind));
        ASSERT_NE(m_pBcv, nullptr);
        ASSERT_TRUE(m_pBcv->isVisible());
        ASSERT_EQ(m_pBcv->OnNewDocument(0, 0), 0);
        ASSERT_TRUE(m_pBcv->IsInputsReady());
        ASSERT_NE(m_pBcvView, nullptr);
        ASSERT_EQ(m_pBcv->GetLinkedRView(), m_pBcvView);
    }

    // The shipped balancing-and-control valves, in table order.
    static std::vector<CDB_ControlValve*> Bcvs()
    {
        std::vector<CDB_ControlValve*> out;
        auto* table = dynamic_cast<CTable*>(DB().Get(QStringLiteral("BALCTRLVALV_TAB")).MP);
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* v = dynamic_cast<CDB_ControlValve*>(p.MP))
                out.push_back(v);
        return out;
    }
    // Changes of the catalogue, undone at TearDown.
    void SetPartOfSet(CDB_ControlValve* valve, int part)
    {
        m_Undo.push_back([valve, was = valve->GetPartOfaSet()] { valve->SetPartOfaSet(was); });
        valve->SetPartOfaSet(part);
    }
    void SetFamily(CDB_ControlValve* valve, const char* familyID)
    {
        m_Undo.push_back([valve, was = valve->GetFamilyIDPtr().ID] { valve->SetFamilyID(was); });
        valve->SetFamilyID(QString::fromLatin1(familyID));
    }
    // Without a characteristic a valve cannot be set: the selection passes it over.
    void SetCharact(CDB_ControlValve* valve, const QString& ID)
    {
        m_Undo.push_back([valve, was = valve->GetCharactID()] { valve->SetCharactID(was); });
        valve->SetCharactID(ID);
    }
    void SetHidden(CDB_ControlValve* valve, bool hidden)
    {
        m_Undo.push_back([valve, was = valve->IsHidden()] { valve->SetHidden(was); });
        valve->SetHidden(hidden);
    }
    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList BcvSuggestFor(const QString& flowText)
    {
        Type(m_pBcv->GetpEditFlow(), flowText);
        m_pBcv->GetpButtonSuggest()->setFocus();
        m_pBcv->GetpButtonSuggest()->click();
        return m_pBcvView->GetNames();
    }
    void ChooseBcvCtrlType(int type)
    {
        QComboBox* combo = m_pBcv->GetpComboCtrlType();
        const int at = combo->findData(type);
        ASSERT_GE(at, 0) << "control type " << type;
        Choose(combo, at);
    }

    CDlgIndSelBCV* m_pBcv = nullptr;
    CRViewSSelBCv* m_pBcvView = nullptr;
};
