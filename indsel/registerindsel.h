#pragma once
// The individual selection library's one registration: its selection dialogs in the selection
// tab's table and its result views in the frame's, installed before the main frame is made.
// Safe to call more than once (a later registration replaces an earlier one).

void RegisterIndSelLibrary();
