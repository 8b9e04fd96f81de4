#include "dialogs/registerdialogs.h"

#include "app/componentdialogs.h"
#include "app/mainframe.h"
#include "app/quorradoc.h"
#include "app/techparamdefaults.h"
#include "dialogs/project/dlgpassword.h"
#include "dialogs/project/dlgpastehm.h"
#include "dialogs/project/dlgref.h"
#include "dialogs/project/dlgribbondatetime.h"
#include "dialogs/project/dlgtip.h"
#include "dialogs/project/dlgwizcircuitframe.h"
#include "dialogs/project/dlgwblopeninginfo.h"
#include "dialogs/techparam/dlgtechparam.h"
#include "dialogs/tools/dlgaccessory.h"
#include "dialogs/tools/dlgcustpipe.h"
#include "dialogs/tools/dlgdefunits.h"
#include "dialogs/tools/dlgdiversityfactor.h"
#include "dialogs/tools/dlgferrano.h"
#include "dialogs/tools/dlghydrocalc.h"
#include "dialogs/tools/dlgkvseries.h"
#include "dialogs/tools/dlgpipedp.h"
#include "dialogs/tools/dlgselectactuator.h"
#include "dialogs/tools/dlgunitconv.h"
#include "dialogs/tools/dlgvisccorr.h"
#include "dialogs/tools/dlgwaterchar.h"

#include <QHash>
#include <QPointer>

void RegisterComponentDialogs()
{
    // One actuator pop-up per grid, made at its first opening and gone with the grid.
    RegisterActuatorPopupOpener([](CSSheet* grid, CDS_HydroMod* module, int col, int row) {
        static QHash<const CSSheet*, QPointer<CDlgSelectActuator>> popups;
        QPointer<CDlgSelectActuator>& popup = popups[grid];
        if (!popup) {
            popup = new CDlgSelectActuator(3, true, grid);
            QObject::connect(grid, &QObject::destroyed, popup.data(), [grid, p = popup.data()] {
                popups.remove(grid);
                delete p;
            });
        }
        popup->OpenAtCell(module, col, row);
    });
    RegisterAccessoryDialogOpener([](CDS_HydroMod* module, CPipes* segment, bool* changed) {
        CDlgAccessory dialog(3);
        return dialog.Display(module, segment, changed);
    });
}

void RegisterDialogsLibrary()
{
    // Command 320 and the diversity page's link: the one modeless diversity-factor window.
    RegisterModelessWindow(CDlgDiversityFactor::kDialogId, [](QWidget* parent) -> QWidget* {
        auto* dialog = new CDlgDiversityFactor(parent);
        dialog->OnInitDialog();
        return dialog;
    });
    // The ribbon's "Technical parameters" opens on the general page; the answer is not used.
    RegisterCommandLauncher(9004, [](const SCommandCall& call) {
        CDlgTechParam dialog(0, call.frame);
        return dialog.DoModal();
    });
    // Project > Fluid edits the network's fluid, Product > Fluid that of the single selections.
    RegisterCommandLauncher(9018, [](const SCommandCall& call) {
        CDlgWaterChar dialog(call.frame);
        return dialog.Display(nullptr, CDlgWaterChar::kProjectFluid);
    });
    RegisterCommandLauncher(9034, [](const SCommandCall& call) {
        CDlgWaterChar dialog(call.frame);
        return dialog.Display(nullptr, CDlgWaterChar::kSelectionFluid);
    });
    RegisterCommandLauncher(9023, [](const SCommandCall&) {
        CDlgPipeDp dialog;
        dialog.Init();
        return dialog.exec();
    });
    RegisterCommandLauncher(9022, [](const SCommandCall&) {
        CDlgViscCorr dialog;
        return dialog.Display();
    });
    RegisterCommandLauncher(9024, [](const SCommandCall&) {
        CDlgKvSeries dialog;
        return dialog.Display();
    });
    // The calculator opens without a parent; its answer is not used.
    RegisterCommandLauncher(9119, [](const SCommandCall&) {
        CDlgHydroCalc dialog;
        return dialog.exec();
    });
    RegisterCommandLauncher(319, [](const SCommandCall&) {
        CDlgFerrano dialog;
        return dialog.exec();
    });
    // The measurement period: stored in the frame on OK, which then shows it.
    RegisterCommandLauncher(9055, [](const SCommandCall& call) {
        if (!call.frame)
            return int(IDCANCEL);
        CDlgRibbonDateTime dialog(call.frame->GetMeasurementPeriodStart(), call.frame->GetMeasurementPeriodEnd(),
                                  call.frame->GetMeasurementEarliest(), call.frame->GetMeasurementLatest(), call.frame);
        if (dialog.exec() != QDialog::Accepted)
            return int(IDCANCEL);
        call.frame->SetMeasurementPeriod(dialog.GetStart(), dialog.GetEnd());
        return int(IDOK);
    });
    RegisterCommandLauncher(9014, [](const SCommandCall& call) {
        CDlgTip dialog(call.frame);
        return dialog.exec() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    RegisterCommandLauncher(9811, [](const SCommandCall& call) {
        CDlgPassword dialog(call.frame);
        return dialog.exec() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    RegisterCommandLauncher(9016, [](const SCommandCall& call) {
        CDlgRef dialog(call.frame);
        return dialog.exec() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    RegisterCommandLauncher(9058, [](const SCommandCall& call) {
        CDlgUserRef dialog(call.frame);
        return dialog.exec() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    SetPasteHMDialog(&CDlgPasteHM::Asker());
    RegisterWizCircuitFrame();
    RegisterProjectOpeningCheck([](CDataBase* project) {
        CDlgWBLOpeningInfo check;
        check.CheckSelections(project);
    });
    // The frame hands a copy of the unit table and takes it over on OK.
    RegisterCommandLauncher(9000, [](const SCommandCall& call) {
        CDlgDefUnits dialog(call.frame);
        return dialog.Display(call.units);
    });
    // Home > Pipes and the pipe series command of the product ribbon open the same editor.
    for (int id : {9060, 9031})
        RegisterCommandLauncher(id, [](const SCommandCall& call) {
            CDlgCustPipe dialog(call.frame);
            return dialog.Display();
        });
    RegisterCommandLauncher(9025, [](const SCommandCall& call) {
        CDlgUnitConv dialog(call.frame);
        return dialog.Display();
    });
    RegisterComponentDialogs();
    // New and the exit: the dialog is not shown (its pages never saved then), only its
    // general defaults are written, without building it.
    RegisterTechParamDefaultsSaver(&CDlgTechParam::SaveGeneralDefaults);
}
