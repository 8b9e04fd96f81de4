#pragma once
// The general defaults of the technical-parameters dialog, which lives in a library above the
// shell: the document's New command (before the project is emptied) and the exit (before the
// default units are written) have them written to "DialogTechParam" through the one saver that
// library registers at start-up. Without a saver nothing is written. GUI thread only.

#include <functional>

using TechParamDefaultsSaver = std::function<void()>;

// A later registration replaces an earlier one; an empty function removes it.
void RegisterTechParamDefaultsSaver(TechParamDefaultsSaver saver);
// Runs the registered saver, if any.
void SaveTechParamDefaults();
