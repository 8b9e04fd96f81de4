#include "app/main/registerprogram.h"

#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "app/shelldialogs.h"
#include "batch/registerbatch.h"
#include "dialogs/registerdialogs.h"
#include "dirsel/registerdirsel.h"
#include "indsel/registerindsel.h"
#include "network_ui/dialogs/registermoduledialogs.h"
#include "network_ui/registernetworkui.h"
#include "pressure/model/registerpressure.h"
#include "project/logdata.h"
#include "pressure/ui/dlgindselpressuremaintenance.h"
#include "reports/registerreports.h"
#include "searchreplace/registersearchreplace.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/pane/registerselprodui.h"
#include "wizards/circuit/registerwizards.h"
#include "instruments/exchange/networkexchange.h"
#include "instruments/exchange/registerexchange.h"
#include "instruments/vantrix/registervantrix.h"
#include "instruments/kordel/registerkordel.h"

#include <QCoreApplication>

void RegisterProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvello"));
    // The engines' implementations of the shell's interfaces, the shell's own dialogs, then the
    // window libraries above it install their commands, dialogs and views first.
    RegisterPressureEngine();
    RegisterExchangeClasses();
    // The project tree names and renames a logging through its own record.
    CDlgLeftTabProject::SetLoggedDataNamer([](const CData* d) {
        const CLog* log = AsLog(d);
        return log ? log->GetName() : d->GetID();
    });
    // The ribbon's measurement period: instrument time stamps are calendar fields taken as UTC
    // and shown as they are, so the date value is built from the UTC fields.
    const auto asDays = [](qint64 seconds) { return SMeasurementDate{MeasurementDateDays(seconds), true}; };
    const auto range = [asDays](bool (*find)(CTable&, qint64&, qint64&)) {
        return [asDays, find](CTable* table, SMeasurementDate& earliest, SMeasurementDate& latest) {
            qint64 first = 0, last = 0;
            if (!table || !find(*table, first, last))
                return false;
            earliest = asDays(first);
            latest = asDays(last);
            return true;
        };
    };
    RegisterMeasurementDateRanges(range(&GetProjectMeasDateRange), range(&GetQuickMeasDateRange));
    CDlgLeftTabProject::SetLoggedDataRenamer([](CData* d, const QString& name) {
        if (auto* log = dynamic_cast<CLog*>(d))
            log->SetName(name);
    });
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
    RegisterVantrixWizard();
    RegisterKordelWizard();
    RegisterSearchReplaceLibrary();
}
