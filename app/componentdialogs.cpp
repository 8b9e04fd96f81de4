/*
 * Passes requests for two dialogs on to callbacks kept in function-local statics. These are made
 * at first use, so registering works even during static initialisation. Both Open functions test
 * for the callback first and for null arguments second.
 */
#include "app/componentdialogs.h"

#include "app/mainframe.h"
#include "core/appservices.h"

#include <QString>

namespace {

ActuatorPopupOpener& ActuatorOpener()
{
    static ActuatorPopupOpener opener;
    return opener;
}

AccessoryDialogOpener& AccessoryOpener()
{
    static AccessoryDialogOpener opener;
    return opener;
}

} // namespace

void RegisterActuatorPopupOpener(ActuatorPopupOpener opener) { ActuatorOpener() = std::move(opener); }

void RegisterAccessoryDialogOpener(AccessoryDialogOpener opener) { AccessoryOpener() = std::move(opener); }

bool OpenActuatorPopup(CSSheet* grid, CDS_HydroMod* module, int col, int row)
{
    if (!ActuatorOpener()) {
        ShowNotInThisVersion(QString());
        return false;
    }
    // Null arguments fail silently; the message is for a missing opener.
    if (!grid || !module)
        return false;
    ActuatorOpener()(grid, module, col, row);
    return true;
}

int OpenAccessoryDialog(CDS_HydroMod* module, CPipes* segment, bool* changed)
{
    // Cleared first, so the early returns below leave a defined answer.
    if (changed)
        *changed = false;
    if (!AccessoryOpener()) {
        ShowNotInThisVersion(QString());
        return IDCANCEL;
    }
    if (!module || !segment)
        return IDCANCEL;
    // The pointer may still be null here, and the opener has to allow for that.
    return AccessoryOpener()(module, segment, changed);
}
