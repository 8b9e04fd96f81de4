#pragma once
// The values of a circuit scheme and its category that the network reads, named by their role.
// Each answers a neutral value (0, or -1 where 0 is a meaningful mode) for a missing object.

#include "catalogue/circuitscheme.h"

namespace schemerole {
// First group of the scheme: stabilisation code (2 stabilised), Dp-control kind (1 controller,
// 2 pressure-independent valve, 3 combined valve), a third value, control-valve function code.
inline int StabilisationCode(const CDB_CircuitScheme* s) { return s ? s->m_iCodeA[0] : 0; }
inline int DpControlKind(const CDB_CircuitScheme* s) { return s ? s->m_iCodeA[1] : 0; }
inline int FirstGroupThird(const CDB_CircuitScheme* s) { return s ? s->m_iCodeA[2] : 0; }
inline int CvFunctionCode(const CDB_CircuitScheme* s) { return s ? s->m_iCodeA[3] : 0; }
// Second group: Dp-stabilisation mode (0 whole branch, 1 the control valve), balancing-valve
// placement flag (1: the primary valve, the controller's measuring valve, on the secondary side),
// a third value, control-valve location code (1 primary side); then the shut-off-valve side value.
inline int DpStabilisationMode(const CDB_CircuitScheme* s) { return s ? s->m_iCodeB[0] : -1; }
inline int BvPlacementFlag(const CDB_CircuitScheme* s) { return s ? s->m_iCodeB[1] : 0; }
inline int CvLocationCode(const CDB_CircuitScheme* s) { return s ? s->m_iCodeB[3] : 0; }
inline int SvSide(const CDB_CircuitScheme* s) { return s ? s->m_iCodeB[4] : -1; }
// Category: injection supply mode and injection control mode.
inline int InjectionSupplyMode(const CDB_CircSchemeCateg* c) { return c ? c->m_iCode[2] : -1; }
inline int InjectionControlMode(const CDB_CircSchemeCateg* c) { return c ? c->m_iCode[3] : -1; }
inline bool CategIs(const CDB_CircSchemeCateg* c, const char* ID) { return c && c->GetID() == QLatin1String(ID); }
} // namespace schemerole
