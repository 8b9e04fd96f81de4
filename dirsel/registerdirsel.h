#pragma once
// The direct selection library's one registration: the launcher of command 9036 ("Direct"),
// which runs the direct selection dialog modally without parent. Safe to call more than once (a
// later registration replaces an earlier one).

void RegisterDirSelLibrary();
