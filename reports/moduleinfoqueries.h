#pragma once
// What the circuit information block asks of the network model that CDS_HydroMod does not answer
// itself yet: a module's balancing index and where the Dp sensor of a variable-speed pump sits.
// The program registers the network model's answers at start-up; while none is registered, no
// module has a balancing index and no pump a sensor, so the block shows "-" and no sensor line.
// GUI thread only.

class CDS_HydroMod;

class IModuleInfoQueries {
public:
    virtual ~IModuleInfoQueries() = default;
    // CDS_HydroMod::GetBalancingIndex: false when none can be computed; else the index as a
    // fraction (0.95 is 95 %).
    virtual bool GetBalancingIndex(CDS_HydroMod* module, double* index) = 0;
    // CDS_HydroMod::FindVspDpSensor on the pump module: true when its variable-speed pump has its
    // Dp sensor on a circuit below it, with that circuit and the minimum Dp setting (Pa).
    virtual bool FindVspDpSensor(CDS_HydroMod* pumpModule, CDS_HydroMod** sensor, double* minDpSetting) = 0;
};

// The registered answers (not owned; null unregisters) and the ones registered now or null.
void RegisterModuleInfoQueries(IModuleInfoQueries* queries);
IModuleInfoQueries* GetModuleInfoQueries();
