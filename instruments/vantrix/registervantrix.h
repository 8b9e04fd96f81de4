#pragma once
// The newer instrument's wizard's one registration, called at start-up: the launcher of
// Communication > "Vantrix communication" (9026). Safe to call more than once.

void RegisterVantrixWizard();
