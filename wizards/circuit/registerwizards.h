#pragma once
// The circuit wizard's one registration, called at start-up: its panels go to the wizard
// frame's panel factory and its component sheet to the project print view. Safe to call more
// than once.

void RegisterWizardsLibrary();
