#pragma once
// The network windows' one registration, called at start-up before the main frame is made.
// Safe to call more than once.

void RegisterNetworkUiLibrary();
