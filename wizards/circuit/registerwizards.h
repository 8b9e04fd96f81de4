#pragma once
// The circuit wizard's one registration, called at start-up: its panels go to the wizard
// frame's panel factory. Safe to call more than once.

void RegisterWizardsLibrary();
