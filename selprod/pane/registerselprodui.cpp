#include "selprod/pane/registerselprodui.h"

#include "app/mainframe.h"
#include "selprod/pane/rviewselprodstandin.h"

void RegisterSelProdWindows()
{
    RegisterRightView(CRViewSelProdStandIn::kRightViewIndex,
                      [](QWidget* parent) -> QWidget* { return new CRViewSelProdStandIn(parent); });
}
