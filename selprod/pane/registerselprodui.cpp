/*
 * Registers the factory that builds a CRViewSelProd under the given parent widget.
 */
#include "selprod/pane/registerselprodui.h"

#include "app/mainframe.h"
#include "selprod/pane/rviewselprod.h"

void RegisterSelProdWindows()
{
    RegisterRightView(CRViewSelProd::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSelProd(parent); });
}
