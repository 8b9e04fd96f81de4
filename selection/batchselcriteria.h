#pragma once
// The criteria of one batch selection dialog: what the user chose above the grid, applied to
// every row. The dialog's batch data owns the record and fills it; each row's batch list keeps a
// pointer to it while it runs and reads it, never writes it.
//
// Invariant: the IDs are catalogue IDs of at most 23 characters, empty when nothing is chosen.
// Plain record: copyable, no behaviour.

#include <QString>

struct BatchSelCriteria {
    // The lookups a product is matched against, for one size group.
    struct SizeCriteria {
        QString TypeID;
        QString FamilyID;
        QString BodyMaterialID;
        QString ConnectID;
        QString VersionID;
        QString PNID;
    };

    int DpStab = 0;      // Dp controllers: what the Dp is stabilised on (0 branch, 1 control valve)
    int DpCLoc = 0;      // Dp controllers: the controller's location
    int MvLoc = 0;       // Dp controllers: the measuring valve (0 primary, 1 secondary)
    int CvFunc = 3;      // BCV: valve function (0 two-way, 1 three-way, 3 any)
    int CtrlType = -1;   // BCV, PICV: control (0 proportional, 1 on-off, 2 three-point, -1 any)
    SizeCriteria Below65; // sizes up to DN 50
    SizeCriteria Above50; // sizes above DN 50
    QString ActPowerSupplyID;
    QString ActInputSignalID;
    int ActFailSafe = -1; // the actuator's fail-safe function code, -1 none chosen
    int Further = 0;      // kept for the dialogs; the lists do not read it
};
