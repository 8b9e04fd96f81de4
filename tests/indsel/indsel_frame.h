#pragma once
// The base of the individual selection suites: the real frame over a shipped catalogue copy with
// the Selection tab shown at 1200 x 900. A suite's PrepareDatabases puts the copy in place
// (ShippedCatalogueFrameTest's), then its units, the library and its view; after each test every
// dialog and view the library registered goes too. The shown confirmation is confirmed as it
// stands.
#include "helpers/criteriacombos.h"
#include "helpers/shippedframe.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "catalogue/registercatalogue.h"
#include "core/units.h"
#include "helpers/shippedcopy.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgindselbcv.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/dialogs/dlgindselcv.h"
#include "indsel/dialogs/dlgindseldpc.h"
#include "indsel/dialogs/dlgindseldpcbcv.h"
#include "indsel/dialogs/dlgindselhub.h"
#include "indsel/dialogs/dlgindselpicv.h"
#include "indsel/dialogs/dlgindselseparator.h"
#include "indsel/dialogs/dlgindselsv.h"
#include "indsel/dialogs/dlgindseltrv.h"
#include "indsel/registerindsel.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "indsel/views/rviewsselbcv.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsselcv.h"
#include "indsel/views/rviewsseldpc.h"
#include "indsel/views/rviewsselpicv.h"
#include "indsel/views/rviewsselseparator.h"
#include "indsel/views/rviewsselsv.h"
#include "indsel/views/rviewsseltrv.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class IndSelFrameTest : public ShippedCatalogueFrameTest, public CriteriaComboSteps {
protected:
    // The library registered, the suite's own view made as View at the index (kept in view),
    // then the project made.
    template <class View, class Kept>
    void RegisterLibraryWithView(int index, Kept*& view)
    {
        RegisterIndSelLibrary();
        RegisterRightView(index, [&view](QWidget* parent) -> QWidget* {
            view = new View(parent);
            return view;
        });
        ASSERT_TRUE(m_Project.Init());
    }
    // The frame set up, shown and active with the Selection tab in front.
    void OpenSelectionTab()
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
    }
    void TearDown() override
    {
        ShippedCatalogueFrameTest::TearDown();
        UnregisterIndSelLibrary();
    }
    // Every dialog and view RegisterIndSelLibrary registered.
    static void UnregisterIndSelLibrary()
    {
        RegisterSelectionDialog(CDlgIndSelBv::kKind, {});
        RegisterRightView(CRViewSSelBv::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelTrv::kKind, {});
        RegisterRightView(CRViewSSelTrv::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelCv::kKind, {});
        RegisterRightView(CRViewSSelCv::kRightViewIndex, {});
        RegisterRightView(CRViewSSelPICv::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelPICv::kKind, {});
        RegisterSelectionDialog(CDlgIndSelBCV::kKind, {});
        RegisterRightView(CRViewSSelBCv::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelDpC::kKind, {});
        RegisterRightView(CRViewSSelDpC::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelDpCBCV::kKind, {});
        RegisterRightView(CDlgIndSelDpCBCV::kRightViewIndex, {});
        RegisterDpCBCVInfoWindow({});
        RegisterSelectionDialog(CDlgIndSelSeparator::kKind, {});
        RegisterRightView(CRViewSSelSeparator::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelSv::kKind, {});
        RegisterRightView(CRViewSSelSv::kRightViewIndex, {});
        RegisterSelectionDialog(CDlgIndSelHub::kKind, {});
        RegisterRightView(CDlgIndSelHub::kRightViewIndex, {});
        RegisterRightView(CRViewSSelPM::kRightViewIndex, {});
    }

    CDS_WaterCharacteristic* ProjectFluid() const
    {
        return dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    }
    // Types the text into the edit (or an editable combo's) as the user would, the edit holding
    // the focus. A copy: the formatters hand out one shared string, which the dialog's own
    // formatting overwrites.
    static void Type(QWidget* edit, const QString text)
    {
        edit->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        QTest::keyClicks(edit, text);
    }

    CDlgLeftTabSelManager* m_pTab = nullptr;
    CScopedConfSelShown m_ConfirmAsShown{[](CDlgConfSel& dlg) { dlg.GetpButtonOK()->click(); }};
};
