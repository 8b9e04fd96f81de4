#pragma once
// The weight of a vessel filled with the project's fluid, for the confirmation's vessel rows.
// Stands in for the pressure-maintenance layer's own computation, which will replace it.
//
// Method: empty weight + V x rho(T), rho from the fluid of the project's "PARAM_WC" record at T
// (its own property tables, CWaterChar::UpdateFluidProps).

class CDataBase;

// kg, from kg, m3 and degC; the empty weight alone without a project or a fluid, or when the
// fluid has no properties at T.
double ComputeWeightWhenFilled(const CDataBase* project, double weight, double volume, double temperature);
