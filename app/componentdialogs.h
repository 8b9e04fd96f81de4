#pragma once
// The two component dialogs the network windows open without linking to the dialogs library:
// the actuator pop-up under a grid cell and the accessory dialog of one pipe segment. The
// dialogs library installs the openers at start-up; the network sheet, the views and the circuit
// wizard call Open*. Without an installed opener the user is told that the function is not
// available in this version. GUI thread only.

#include <functional>

class CDS_HydroMod;
class CPipes;
class CSSheet;

// Opens (or, when open, closes) the grid's actuator pop-up for the module's control valve under
// the cell; the grid hears the closing through CSSheet::OnSpreadComboClosed.
using ActuatorPopupOpener = std::function<void(CSSheet* grid, CDS_HydroMod* module, int col, int row)>;
// Runs the accessory dialog on the module's segment: IDOK or IDCANCEL; on OK *changed (when
// given) tells whether the segment differs from what it was at opening.
using AccessoryDialogOpener = std::function<int(CDS_HydroMod* module, CPipes* segment, bool* changed)>;

// An empty opener unregisters.
void RegisterActuatorPopupOpener(ActuatorPopupOpener opener);
void RegisterAccessoryDialogOpener(AccessoryDialogOpener opener);

// False, after the "not available" message, without an opener or without grid or module.
bool OpenActuatorPopup(CSSheet* grid, CDS_HydroMod* module, int col, int row);
// IDCANCEL and *changed false without an opener (after the message), module or segment.
int OpenAccessoryDialog(CDS_HydroMod* module, CPipes* segment, bool* changed);
