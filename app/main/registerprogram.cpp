#include "app/main/registerprogram.h"

#include "app/shelldialogs.h"
#include "batch/registerbatch.h"
#include "dialogs/registerdialogs.h"
#include "dirsel/registerdirsel.h"
#include "indsel/registerindsel.h"
#include "network_ui/dialogs/registermoduledialogs.h"
#include "network_ui/registernetworkui.h"
#include "pressure/model/registerpressure.h"
#include "pressure/ui/dlgindselpressuremaintenance.h"
#include "reports/registerreports.h"
#include "searchreplace/registersearchreplace.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/pane/registerselprodui.h"
#include "wizards/circuit/registerwizards.h"

#include <QCoreApplication>

void RegisterProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvello"));
    // The engines' implementations of the shell's interfaces, the shell's own dialogs, then the
    // window libraries above it install their commands, dialogs and views first.
    RegisterPressureEngine();
    RegisterShellDialogs();
    RegisterDialogsLibrary();
    RegisterIndSelLibrary();
    RegisterPressureUiLibrary();
    RegisterDirSelLibrary();
    RegisterSelProdLibrary();
    RegisterBatchLibrary();
    RegisterModuleDialogs();
    RegisterNetworkUiLibrary();
    RegisterReportsLibrary();
    RegisterSelProdWindows();
    RegisterWizardsLibrary();
    RegisterSearchReplaceLibrary();
}
