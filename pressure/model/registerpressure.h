#pragma once
// The pressure-maintenance engine's start-up registration.

// Installs the input model (CPMInputUser) as the stored pressure-maintenance selection's input.
void RegisterPressureEngine();
