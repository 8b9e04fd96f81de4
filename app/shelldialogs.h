#pragma once
// The shell's own dialogs behind ribbon commands: update properties (9029), product
// documentation update (9062) and the about box (9015). Registered at start-up like the window
// libraries' launchers.

void RegisterShellDialogs();
