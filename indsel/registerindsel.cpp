#include "indsel/registerindsel.h"

#include "app/mainframe.h"
#include "app/selectiontab.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/dialogs/dlgindselcv.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsselcv.h"

void RegisterIndSelLibrary()
{
    RegisterSelectionDialog(CDlgIndSelBv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelBv(parent); });
    RegisterRightView(CRViewSSelBv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelBv(parent); });
    RegisterSelectionDialog(CDlgIndSelCv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgIndSelCv(parent); });
    RegisterRightView(CRViewSSelCv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelCv(parent); });
}
