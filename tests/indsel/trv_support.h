#pragma once
// The radiator-set dialog in the real frame over the shipped catalogue (the balancing-valve
// fixture's copy and helpers), category 2 shown in the Selection tab with its list view. Flows
// read in m3/h, Dps in kPa typed as the user would.
#include "indsel_support.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/valves.h"
#include "indsel/dialogs/dlgindseltrv.h"
#include "dialogs/tools/dlgsizerad.h"
#include "indsel/views/rviewsseltrv.h"
#include "project/sselradset.h"
#include "selection/selecttrvlist.h"

#include "core/numformat.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>

class IndSelTrvTest : public IndSelBvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelBvTest::PrepareDatabases();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
        // The radiator sizing reads its nominal conditions from the user database: the
        // catalogue's, as a new user's database has them.
        m_pPreviousUser = GetUserDatabase();
        ASSERT_TRUE(m_User.Init());
        auto* conditions = static_cast<CTable*>(m_User.MakeObject(QStringLiteral("CTable"), QStringLiteral("RADNOMCOND_TAB")));
        ASSERT_NE(conditions, nullptr);
        m_User.GetpRootTable()->Insert(conditions->GetIDPtr(), true);
        auto* shipped = dynamic_cast<CTable*>(DB().Get(QStringLiteral("RADNOMCOND_TAB")).MP);
        ASSERT_NE(shipped, nullptr);
        for (const IDPTR* p = &shipped->GetFirst(); p->MP; p = &shipped->GetNext()) {
            IDPTR ref;
            ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CDB_RadNomCond"), p->ID));
            conditions->Insert(ref, true);
            static_cast<CDB_RadNomCond*>(p->MP)->CopyValues(static_cast<CDB_RadNomCond*>(ref.MP));
        }
        SetUserDatabase(&m_User);
    }
    void TearDown() override
    {
        IndSelBvTest::TearDown();
        SetUserDatabase(m_pPreviousUser);
    }
    void SetUp() override
    {
        OpenSelectionTab();
        if (HasFatalFailure())
            return;
        m_pTab->ChangeProductCategory(CDlgIndSelTrv::kKind);
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        QCoreApplication::processEvents();
        m_pTrv = dynamic_cast<CDlgIndSelTrv*>(m_pTab->GetDialogByKey(CDlgIndSelTrv::kKind));
        ASSERT_NE(m_pTrv, nullptr);
        ASSERT_TRUE(m_pTrv->isVisible());
        m_pTrvView = qobject_cast<CRViewSSelTrv*>(m_pTrv->GetLinkedRView());
        ASSERT_NE(m_pTrvView, nullptr);
    }

    CExtComboBox* Combo(int id) const { return m_pTrv->GetpCombo(id); }
    bool Shown(int id) const { return m_pTrv->GetDlgItem(id) && m_pTrv->GetDlgItem(id)->isVisible(); }
    CTable* RadSetTable() const { return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("RADSET_TAB")).MP); }
    // The valve type chosen as the user would.
    void ChooseType(int type)
    {
        m_pTrv->GetpComboValveType()->setCurrentIndex(type);
        emit m_pTrv->GetpComboValveType()->activated(type);
    }
    // The item of the combo whose ID is given, chosen as the user would; false when absent.
    bool ChooseID(int comboId, const QString& ID)
    {
        const int at = int(ItemIDs(Combo(comboId)).indexOf(ID));
        if (at < 0)
            return false;
        Choose(Combo(comboId), at);
        return true;
    }
    // Presettable valves of one known family (TV).
    void ChoosePresettableTV()
    {
        ChooseType(CDlgIndSelTrv::kTypePresettable);
        ASSERT_TRUE(ChooseID(CDlgIndSelTrv::IDC_COMBOFAMILY, QStringLiteral("FAM_TRV_TV")));
    }
    // The first return valve family (not "Nothing") chosen; its ID, empty when none.
    QString ChooseReturnFamily()
    {
        for (const QString& ID : ItemIDs(Combo(CDlgIndSelTrv::IDC_COMBORVFAMILY)))
            if (!ID.isEmpty() && ID != QLatin1String("NOTHING_ID")) {
                ChooseID(CDlgIndSelTrv::IDC_COMBORVFAMILY, ID);
                return ID;
            }
        return QString();
    }
    // The Dp check set as the user clicks it.
    void CheckDp(bool on)
    {
        CXGroupBox* box = m_pTrv->GetpGroupDp();
        if ((box->GetCheck() == CXGroupBox::BST_CHECKED) != on) {
            box->SetCheck(on ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
            m_pTrv->OnBnClickedDp();
        }
    }
    // Flow (m3/h) and, when not empty, the Dp (kPa) typed; then Suggest pressed.
    void SuggestWith(const QString& flow, const QString& dpKPa = QString())
    {
        Type(m_pTrv->GetpEditFlow(), flow);
        if (!dpKPa.isEmpty()) {
            CheckDp(true);
            Type(m_pTrv->GetpEditDp(), dpKPa);
        }
        m_pTrv->GetpButtonSuggest()->setFocus();
        m_pTrv->GetpButtonSuggest()->click();
    }
    std::vector<CDS_SSelRadSet*> RadSets() const
    {
        std::vector<CDS_SSelRadSet*> out;
        for (IDPTR p = RadSetTable()->GetFirst(); p.MP; p = RadSetTable()->GetNext())
            if (auto* r = dynamic_cast<CDS_SSelRadSet*>(p.MP))
                out.push_back(r);
        return out;
    }

    // Types into an edit of the sizing window and leaves it, as the user does with Tab.
    static void TypeInSizing(CDlgSizeRad* sizing, int editId, const QString& text)
    {
        QApplication::setActiveWindow(sizing);
        QLineEdit* edit = sizing->GetpEdit(editId);
        Type(edit, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }
    // 1000 W at Ti 20 degC and Ts 70 degC against 75/65/20, then 1500 W installed: both steps run.
    static void SizeTheExampleRadiator(CDlgSizeRad* sizing)
    {
        TypeInSizing(sizing, CDlgSizeRad::IDC_EDIT_PREQ, QStringLiteral("1000"));
        TypeInSizing(sizing, CDlgSizeRad::IDC_EDIT_TI, QStringLiteral("20"));
        TypeInSizing(sizing, CDlgSizeRad::IDC_EDIT_TS, QStringLiteral("70"));
        CExtComboBox* conditions = sizing->GetpComboNomCond();
        Choose(conditions, conditions->findText(QStringLiteral("75/65/20")));
        sizing->GetpButton(CDlgSizeRad::IDC_BUTTON_CALCPOWER)->click();
        TypeInSizing(sizing, CDlgSizeRad::IDC_EDIT_PINST, QStringLiteral("1500"));
        sizing->GetpButton(CDlgSizeRad::IDC_BUTTON_CALCFLOW)->click();
    }

    CDlgIndSelTrv* m_pTrv = nullptr;
    CRViewSSelTrv* m_pTrvView = nullptr;
    CDataBase m_User;
    CDataBase* m_pPreviousUser = nullptr;
};
