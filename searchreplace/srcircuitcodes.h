#pragma once
// What the circuit page and the circuit replacement window read of a circuit scheme and how they
// find a module again by its ID. Scheme codes: balancing type (0 straight pipes, 1 manual, 2 Dp
// control), control-valve kind (2 pressure-independent), use (0 a module holding circuits, 2 a
// circuit without), control-valve type (0 none, 1 standard, 2 presettable, 3 combined); the
// second location code is the measuring valve's (1 primary).

#include "catalogue/circuitscheme.h"
#include "core/database.h"
#include "network/module/hydromod.h"

namespace srcircuit {

inline int BalType(const CDB_CircuitScheme& s) { return s.m_iCodeA[0]; }
inline int CvKind(const CDB_CircuitScheme& s) { return s.m_iCodeA[1]; }
inline int Use(const CDB_CircuitScheme& s) { return s.m_iCodeA[2]; }
inline int CvType(const CDB_CircuitScheme& s) { return s.m_iCodeA[3]; }
inline int MvLoc(const CDB_CircuitScheme& s) { return s.m_iCodeB[1]; }
// The function of the category's control valve: 0 two-way, 1 three-way; -1 without category.
inline int CategCircuitType(const CDB_CircuitScheme& s)
{
    const CDB_CircSchemeCateg* c = s.GetSchemeCateg();
    return c ? c->m_iCode[2] : -1;
}
// The module of the open project with the ID; null when none (a replaced circuit is gone).
inline CDS_HydroMod* ModuleByID(const QString& ID)
{
    CDataBase* project = GetProjectDatabase();
    return project && !ID.isEmpty() ? dynamic_cast<CDS_HydroMod*>(project->Get(ID).MP) : nullptr;
}

} // namespace srcircuit
