#pragma once
// The reports library's one registration, called at start-up before the main frame is made.
// Safe to call more than once.

void RegisterReportsLibrary();
