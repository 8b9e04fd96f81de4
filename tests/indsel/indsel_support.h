#pragma once
// The real frame over the shipped catalogue (compiled once for the test program from a copy, as
// catalogue and user pipe database), with the individual selection library registered: the
// balancing-valve dialog in the Selection tab (category 0 shown) and its result view, which
// counts its resets. Flows read in m3/h. The project's fluid is water at 20 degC; the confirmation and no-device
// answers are whatever a test scripts (OK and Cancel by default).
#include "app/app_support.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/test_support.h"
#include "core/units.h"
#include "helpers/shippedcopy.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/registerindsel.h"
#include "indsel/views/rviewsselbv.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// The balancing-valve view, counting how often the dialog reset it.
class CountingBvView : public CRViewSSelBv {
public:
    using CRViewSSelBv::CRViewSSelBv;
    using CRViewSSelBv::OnProductClicked;
    using CRViewSSelBv::TabToNextSheet;
    void Reset() override
    {
        ++resets;
        CRViewSSelBv::Reset();
    }
    // SHIFT as the test holds it.
    bool IsShiftDown() const override { return shift; }
    int resets = 0;
    bool shift = false;
};

class IndSelBvTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        s_bCompiled = CompileShippedCopy(s_pDir, s_pDB);
    }
    static void TearDownTestSuite()
    {
        s_pDB.reset();
        s_pDir.reset();
    }
    void PrepareDatabases() override
    {
        ASSERT_TRUE(s_bCompiled);
        m_pPreviousCatalogue = GetCatalogueDatabase();
        m_pPreviousPipes = GetUserPipeDatabase();
        SetpKELDB(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        CreateUnitDB().ResetDefaultUnits();
        // Flows in m3/h, as the user types them.
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 1);
        RegisterIndSelLibrary();
        RegisterRightView(CRViewSSelBv::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pView = new CountingBvView(parent);
            return m_pView;
        });
        ASSERT_TRUE(m_Project.Init());
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->resize(1200, 900);
        m_Frame->show();
        QApplication::setActiveWindow(m_Frame.get());
        m_pTab = GetDlgLeftTabSelManager();
        ASSERT_NE(m_pTab, nullptr);
        m_Frame->GetLeftTabCtrl()->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        m_pTab->ChangeProductCategory(0);
        // What the program sends once its first project is there.
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        QCoreApplication::processEvents();
        m_pDlg = dynamic_cast<CDlgIndSelBv*>(m_pTab->GetDialogByKey(0));
        ASSERT_NE(m_pDlg, nullptr);
        ASSERT_TRUE(m_pDlg->isVisible());
        ASSERT_NE(m_pView, nullptr);
        ASSERT_EQ(m_pDlg->GetLinkedRView(), m_pView);
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        RegisterSelectionDialog(CDlgIndSelBv::kKind, {});
        RegisterRightView(CRViewSSelBv::kRightViewIndex, {});
        CreateUnitDB().ResetDefaultUnits();
        SetUserPipeDatabase(m_pPreviousPipes);
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }

    static CKelDatabase& DB() { return *s_pDB; }
    CDS_WaterCharacteristic* ProjectFluid() const
    {
        return dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    }
    CTable* BvTable() const { return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("REGVALV_TAB")).MP); }
    // Types the text into the edit as the user would, the edit holding the focus. A copy: the
    // formatters hand out one shared string, which the dialog's own formatting overwrites.
    static void Type(QLineEdit* edit, const QString text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList SuggestFor(const QString& flowText)
    {
        Type(m_pDlg->GetpEditFlow(), flowText);
        m_pDlg->GetpButtonSuggest()->setFocus();
        m_pDlg->GetpButtonSuggest()->click();
        return m_pView->GetNames();
    }
    // The item IDs of a criteria combo, "" for the all-entries item.
    static QStringList ItemIDs(const QComboBox* combo)
    {
        QStringList IDs;
        for (int i = 0; i < combo->count(); ++i) {
            auto* object = static_cast<CData*>(combo->itemData(i).value<void*>());
            IDs.append(object ? object->GetID() : QString());
        }
        return IDs;
    }
    // Chooses the item of the combo as the user would.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CKelDatabase> s_pDB;
    static inline bool s_bCompiled = false;

    CDlgLeftTabSelManager* m_pTab = nullptr;
    CDlgIndSelBv* m_pDlg = nullptr;
    CountingBvView* m_pView = nullptr;

private:
    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
};
