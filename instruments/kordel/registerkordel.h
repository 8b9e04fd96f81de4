#pragma once
// The older instrument's wizard behind command 9027 (the main frame's and the project tree's).

// Registers the launcher of command 9027; called once at start-up and by tests.
void RegisterKordelWizard();
