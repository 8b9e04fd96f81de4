#include "indsel/registerindsel.h"

#include "app/mainframe.h"
#include "app/selectiontab.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/dialogs/dlgindseldpc.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsseldpc.h"

void RegisterIndSelLibrary()
{
    RegisterSelectionDialog(CDlgIndSelBv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelBv(parent); });
    RegisterRightView(CRViewSSelBv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelBv(parent); });
    RegisterSelectionDialog(CDlgIndSelDpC::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelDpC(parent); });
    RegisterRightView(CRViewSSelDpC::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelDpC(parent); });
}
