// Stand-ins of the ribbon value operations until they land.
#include "app/mainframe.h"

void CMainFrame::FillDefaultPipeSeriesCombo() {}
void CMainFrame::FillIndSelPipeSizes() {}
void CMainFrame::UpdateRibbonHomeTechParams() {}
void CMainFrame::UpdateRibbonProjectFluid() {}
void CMainFrame::UpdateRibbonTechParams() {}
void CMainFrame::SetApplicationType(int) {}
void CMainFrame::FillProductGallery() {}
