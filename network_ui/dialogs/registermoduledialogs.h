#pragma once
// Installs the module dialogs with the shell at start-up (and in tests): the module and valve
// dialog behind NewCreateModuleDialog, and the circuit import behind the commands 9118 and
// 9066. Calling it again replaces the same registrations.

void RegisterModuleDialogs();
