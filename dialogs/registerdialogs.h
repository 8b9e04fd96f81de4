#pragma once
// The dialogs library's one registration: its command launchers and the technical parameters'
// defaults saver, installed in the shell's tables before the main frame is made. Safe to call more than once (a later registration
// replaces an earlier one).

void RegisterDialogsLibrary();
// The shell's openers of the actuator pop-up (one per grid, gone with its grid) and of the pipe
// accessory dialog; part of RegisterDialogsLibrary.
void RegisterComponentDialogs();
