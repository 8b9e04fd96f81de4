/*
 * Ties the selection library to the application by handing factories to its tables: dialogs are
 * keyed by their kind, result views by their right-view index. No window is made here; a factory
 * builds its object when it is called with a parent. Dialogs and views are entered in pairs, and
 * the combined DpCBCV selection adds a factory for its info window.
 */
#include "indsel/registerindsel.h"

#include "app/mainframe.h"
#include "app/selectiontab.h"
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
#include "indsel/dialogs/dlginfosseldpcbcv.h"
#include "indsel/views/rviewsselbcv.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsselcv.h"
#include "indsel/views/rviewsseldpc.h"
#include "indsel/views/rviewsseldpcbcv.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "indsel/views/rviewsselpicv.h"
#include "indsel/views/rviewsselseparator.h"
#include "indsel/views/rviewsselsv.h"
#include "indsel/views/rviewsseltrv.h"

// As a later registration replaces an earlier one, two dialogs must not share a kind and two views
// must not share an index, or the first of them would be lost.
void RegisterIndSelLibrary()
{
    // The lambda states its return type because it would otherwise return the derived pointer type
    // and not the CDialogExt pointer that the dialog factories have in common.
    RegisterSelectionDialog(CDlgIndSelBv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelBv(parent); });
    RegisterRightView(CRViewSSelBv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelBv(parent); });
    RegisterSelectionDialog(CDlgIndSelTrv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelTrv(parent); });
    RegisterRightView(CRViewSSelTrv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelTrv(parent); });
    RegisterSelectionDialog(CDlgIndSelCv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelCv(parent); });
    RegisterRightView(CRViewSSelCv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelCv(parent); });
    RegisterSelectionDialog(CDlgIndSelPICv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelPICv(parent); });
    RegisterRightView(CRViewSSelPICv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelPICv(parent); });
    RegisterSelectionDialog(CDlgIndSelBCV::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelBCV(parent); });
    RegisterRightView(CRViewSSelBCv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelBCv(parent); });
    RegisterSelectionDialog(CDlgIndSelDpC::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelDpC(parent); });
    RegisterRightView(CRViewSSelDpC::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelDpC(parent); });
    RegisterSelectionDialog(CDlgIndSelDpCBCV::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelDpCBCV(parent); });
    RegisterRightView(CRViewSSelDpCBCV::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelDpCBCV(parent); });
    // This factory has no key and takes the owning dialog by its own type. It returns a
    // unique_ptr, so the caller owns the info window and destroys it, whereas the factories around
    // it return plain pointers to objects made with a parent argument.
    RegisterDpCBCVInfoWindow([](CDlgIndSelDpCBCV* owner) -> std::unique_ptr<IDpCBCVInfoWindow> {
        return std::make_unique<CDlgInfoSSelDpCBCV>(owner);
    });
    RegisterSelectionDialog(CDlgIndSelSeparator::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelSeparator(parent); });
    RegisterRightView(CRViewSSelSeparator::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelSeparator(parent); });
    RegisterSelectionDialog(CDlgIndSelSv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelSv(parent); });
    RegisterRightView(CRViewSSelSv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelSv(parent); });
    // In this last pair the class names differ: the hub dialog stands beside the
    // pressure-maintenance view CRViewSSelPM.
    RegisterSelectionDialog(CDlgIndSelHub::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelHub(parent); });
    RegisterRightView(CRViewSSelPM::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelPM(parent); });
}
