#include "reports/registerreports.h"

#include "reports/mypreviewviewex.h"
#include "ui/formviewex.h"

void RegisterReportsLibrary()
{
    // The form views' print preview is this library's window.
    SetPrintPreviewStarter(&StartFormViewPrintPreview);
}
