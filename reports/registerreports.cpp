#include "reports/registerreports.h"

#include "reports/mypreviewviewex.h"
#include "reports/views/rviewsheets.h"
#include "ui/formviewex.h"

void RegisterReportsLibrary()
{
    // The form views' print preview is this library's window.
    SetPrintPreviewStarter(&StartFormViewPrintPreview);
    // The project overview: general information, network and logged-data summaries.
    RegisterOverviewViews();
}
