#pragma once
// The selected-products windows' one registration: right view 9 in the frame's table, installed
// before the main frame is made. Safe to call more than once.

void RegisterSelProdWindows();
