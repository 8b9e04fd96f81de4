#pragma once
// The balancing-and-control fixture's frame with the pressure-independent valve category shown
// ("PICv Used" on): the real dialog of kind 5 over the shipped PICVs and its result view 14.
// Changes of the catalogue a test makes (m_Undo) are given back at TearDown.
#include "bcv_support.h"

#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgindselpicv.h"
#include "indsel/dialogs/dlgselcombohelper.h"

#include <algorithm>

class IndSelPicvTest : public IndSelBcvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelBcvTest::PrepareDatabases();
        m_App->SetPICvUsed(true);
        RegisterRightView(CRViewSSelPICv::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pPicvView = new CRViewSSelPICv(parent);
            return m_pPicvView;
        });
    }
    void SetUp() override
    {
        IndSelBcvTest::SetUp();
        if (HasFatalFailure())
            return;
        ShowPicv();
    }
    // The category chosen in the ribbon's gallery and the dialog restored from the project (the
    // cascade reads the catalogue as it stands).
    void ShowPicv()
    {
        m_Frame->SelectProductCategory(CDlgIndSelPICv::kCategory);
        QCoreApplication::processEvents();
        m_pPicv = dynamic_cast<CDlgIndSelPICv*>(m_pTab->GetDialogByKey(CDlgIndSelPICv::kKind));
        ASSERT_NE(m_pPicv, nullptr);
        ASSERT_TRUE(m_pPicv->isVisible());
        ASSERT_EQ(m_pPicv->OnNewDocument(0, 0), 0);
        ASSERT_TRUE(m_pPicv->IsInputsReady());
        ASSERT_NE(m_pPicvView, nullptr);
        ASSERT_EQ(m_pPicv->GetLinkedRView(), m_pPicvView);
    }
    // The shipped PICVs, in table order.
    static std::vector<CDB_ControlValve*> Picvs()
    {
        std::vector<CDB_ControlValve*> out;
        auto* table = dynamic_cast<CTable*>(DB().Get(QStringLiteral("PICTRLVALV_TAB")).MP);
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* v = dynamic_cast<CDB_ControlValve*>(p.MP))
                out.push_back(v);
        return out;
    }
    void SetType(CDB_ControlValve* valve, const char* typeID)
    {
        m_Undo.push_back([valve, was = valve->GetTypeIDPtr().ID] { valve->SetTypeID(was); });
        valve->SetTypeID(QString::fromLatin1(typeID));
    }
    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList PicvSuggestFor(const QString& flowText)
    {
        Type(m_pPicv->GetpEditFlow(), flowText);
        m_pPicv->GetpButtonSuggest()->setFocus();
        m_pPicv->GetpButtonSuggest()->click();
        return m_pPicvView->GetNames();
    }
    // Chooses the item of the text in a criteria combo, as the user would.
    void ChooseText(QComboBox* combo, const QString& text)
    {
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        Choose(combo, at);
    }
    // Every shipped PICV hidden but those of the list.
    void OnlyVisible(const std::vector<CDB_ControlValve*>& kept)
    {
        for (CDB_ControlValve* v : Picvs())
            if (std::find(kept.begin(), kept.end(), v) == kept.end())
                SetHidden(v, true);
    }
    CDB_ControlValve* FirstSuggested()
    {
        m_pPicvView->SelectRow(0);
        return dynamic_cast<CDB_ControlValve*>(m_pPicvView->GetSelectedProduct());
    }
    void ChoosePicvCtrlType(int type)
    {
        CCriteriaComboBox* combo = m_pPicv->GetpComboCtrlType();
        const int at = m_pPicv->GetComboHelper()->SelectItemByData(combo, type);
        ASSERT_GE(at, 0) << "control type " << type;
        Choose(combo, at);
    }
    CDlgIndSelPICv* m_pPicv = nullptr;
    CRViewSSelPICv* m_pPicvView = nullptr;
};
