#pragma once
// The project's technical parameters as the pressure-maintenance engine reads them: fetched at
// every call, so a change takes effect at the next computation.
//
// Invariant: without a project or its parameter record a value is the parameter's default.

#include "project/techparam.h"

// The number of the field in the current project (CDS_TechnicalParameter::GetValue); its
// default without one.
double PMTechValue(CDS_TechnicalParameter::Field field);
// The individual selections' temperature difference of the project's application type, K.
double PMDefaultISDT();
