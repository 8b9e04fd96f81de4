#pragma once
// The program's start-up before its application object: the application's name (it names the
// user's folders) and every library's registration, engines first, then the shell's dialogs and
// the window libraries in their stacking order. Tarvello's main and the road suite both call it,
// so the program a test brings up is the program a user starts.

// Names the application and registers every library's classes, commands, dialogs and views.
// Call once per process, after the QApplication exists and before CQuorraApp::InitInstance.
void RegisterProgram();
