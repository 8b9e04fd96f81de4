#pragma once
// The real frame over the shipped catalogue with the Dp-controller dialog shown in the Selection
// tab (category 1) and its result view; three fixture controllers widen the return side's
// family, version and PN lists. Every controller characteristic of the suite's copy holds
// Dpl 10 to 60 kPa with a relative band of 0.2, so the Kvs bounds of any choice of controllers
// are known; the project's fluid has a density of 1000 kg/m3; flows read in m3/h and
// differential pressures in kPa. The shown confirmation is confirmed with OK.
#include "indsel_frame.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/registercatalogue.h"
#include "core/binstream.h"
#include "core/table.h"
#include "core/units.h"
#include "helpers/shippedcopy.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/dialogs/dlgindseldpc.h"
#include "indsel/dialogs/dlgindselhub.h"
#include "dialogs/tools/dlginfosseldpc.h"
#include "indsel/dialogs/dlgindselseparator.h"
#include "indsel/dialogs/dlgindselsv.h"
#include "indsel/registerindsel.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "indsel/views/rviewsselbcv.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsseldpc.h"
#include "indsel/views/rviewsselpicv.h"
#include "indsel/views/rviewsselseparator.h"
#include "indsel/views/rviewsselsv.h"
#include "platform/ui/winmessage.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// A DN 20 return-side controller of the text database, of the family, version and pressure class
// (Pa) given, with the characteristic of the DS 20.
inline QString DpCFixtureControllerText(const char* id, const char* family, const char* version, int pressure)
{
    return QStringLiteral("new:CDB_DpController(%1)->DPCONTR_TAB\n{\n{\n{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n%4\\%4\nNO_ID\n"
                          "120\n-10\n}\n\"%1\"\n\"%1\"\nDPCTYPE_STD\n%2\n%3\nNO_ID\nNO_ID\n0\n\"\"\n\"\"\nNO_ID\n0\n0\n}\n"
                          "BDY_DZR\nDN_20\nCONN_ISO7_34F\nNO_ID\nNO_ID\n\"\"\n\"\"\n\"\"\n0\n\"\"\n250000\n0\n0\n}\n"
                          "DPCCH_DS20_A\n0\n}\n")
        .arg(QLatin1String(id), QLatin1String(family), QLatin1String(version))
        .arg(pressure);
}

// Objects of the text database read into the database; true when all of them were read.
inline bool ReadDpCFixtureObjects(CDataBase& db, QString text)
{
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CBinOStream bytes;
    bytes.WriteU16(0xFEFF);
    bytes.WriteUtf16(text + QStringLiteral("END\r\n"));
    CBinIStream in(bytes.TakeData());
    int counter = 0;
    return db.ReadTextObjects(in, counter) == QStringLiteral("END");
}

class IndSelDpCTest : public IndSelFrameTest {
protected:
    static void SetUpTestSuite()
    {
        IndSelFrameTest::SetUpTestSuite();
        // Beside the shipped DS 20 on the return side: one of another version, one of PN 25 and
        // one of the flanged family, so that the lower criteria offer choices.
        s_bCompiled = s_bCompiled
                      && ReadDpCFixtureObjects(*s_pDB, DpCFixtureControllerText("DPC_FIX_LF", "FAM_DPC_DS", "VERS_LF", 1600000)
                                                        + DpCFixtureControllerText("DPC_FIX_PN25", "FAM_DPC_DS", "VERS_STD", 2500000)
                                                        + DpCFixtureControllerText("DPC_FIX_DF", "FAM_DPC_DF", "VERS_STD", 1600000));
        auto* table = s_bCompiled ? dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("DPCCHAR_TAB")).MP) : nullptr;
        s_bCompiled = table != nullptr;
        if (table)
            for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
                if (auto* ch = dynamic_cast<CDB_DpCCharacteristic*>(p.MP)) {
                    ch->SetKeyValue(QStringLiteral("::DplMinMax=10000\\60000"));
                    ch->SetKeyValue(QStringLiteral("::PBType=0"));
                    ch->SetKeyValue(QStringLiteral("::PB=0.2"));
                }
    }
    void PrepareDatabases() override
    {
        IndSelFrameTest::PrepareDatabases();
        if (HasFatalFailure())
            return;
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 1);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
        RegisterLibraryWithView<CRViewSSelDpC>(CRViewSSelDpC::kRightViewIndex, m_pView);
    }
    void SetUp() override
    {
        OpenSelectionTab();
        if (HasFatalFailure())
            return;
        // As the Selection tab does: the dialog and its result view shown.
        m_Frame->ActivateRightView(m_pTab->ChangeProductCategory(CDlgIndSelDpC::kCategory));
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        QCoreApplication::processEvents();
        ProjectFluid()->SetDens(1000.0);
        m_pDlg = dynamic_cast<CDlgIndSelDpC*>(m_pTab->GetDialogByKey(CDlgIndSelDpC::kKind));
        ASSERT_NE(m_pDlg, nullptr);
        ASSERT_TRUE(m_pDlg->isVisible());
        ASSERT_NE(m_pView, nullptr);
        ASSERT_EQ(m_pDlg->GetLinkedRView(), m_pView);
        ASSERT_TRUE(m_pView->isVisible());
    }
    CDS_TechnicalParameter* Tech() { return CKelDatastruct::GetpTechParams(&m_Project); }
    CTable* DpCTable() const { return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("DPCONTR_TAB")).MP); }
    // Clicks a group box's check-box title and lets its command arrive.
    static void Tick(CXGroupBox* box)
    {
        box->ClickTitle();
        QCoreApplication::processEvents();
    }
    // Stabilised on the control valve with the Kvs group ticked and the flow typed (m3/h).
    void ControlValveWithFlow(const QString& flow)
    {
        Choose(m_pDlg->GetpComboDpStab(), 1);
        Type(m_pDlg->GetpEditFlow(), flow);
        Tick(m_pDlg->GetpGroupDpKvs());
    }
    // Stabilised on the branch with the Dp typed (kPa) and the flow (m3/h).
    void BranchWithDp(const QString& flow, const QString& dp)
    {
        Choose(m_pDlg->GetpComboDpStab(), 0);
        Tick(m_pDlg->GetpGroupDpKvs());
        Type(m_pDlg->GetpEditDp(), dp);
        Type(m_pDlg->GetpEditFlow(), flow);
    }
    // Suggest pressed, and what it posts handled; the controllers shown.
    QStringList Suggest()
    {
        m_pDlg->GetpButtonSuggest()->setFocus();
        m_pDlg->GetpButtonSuggest()->click();
        QCoreApplication::processEvents();
        return m_pView->GetNames();
    }
    // Presses Select as the user would.
    void Select()
    {
        m_pDlg->GetpButtonSelect()->setFocus();
        m_pDlg->GetpButtonSelect()->click();
        QCoreApplication::processEvents();
    }
    CDlgIndSelDpC* m_pDlg = nullptr;
    CRViewSSelDpC* m_pView = nullptr;
};

// The index of the combo's item of the ID; -1 for none.
inline int DpCTestItemIndex(const QComboBox* combo, const QString& ID)
{
    for (int i = 0; i < combo->count(); ++i)
        if (auto* object = static_cast<CData*>(combo->itemData(i).value<void*>()); object && object->GetID() == ID)
            return i;
    return -1;
}

// Answers the next modal dialog of the class once it is up: the script says whether to press OK
// (else Cancel); counts the dialogs seen. Any other modal window is closed.
template <class Dlg>
struct DpCModalAnswer {
    std::function<bool(Dlg&)> script;
    int seen = 0;

    void Arm()
    {
        QTimer::singleShot(0, [this] {
            auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
            if (!dlg) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            ++seen;
            QPushButton* button = !script || script(*dlg) ? dlg->GetpButtonOK() : dlg->GetpButtonCancel();
            button->setFocus();
            button->click();
        });
    }
};
