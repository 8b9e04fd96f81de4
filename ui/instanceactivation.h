#pragma once
// What the running instance does when a second start asks for it.

class QWidget;

// Brings the program forward: the open modal dialog when there is one, else the main
// window. While there is no main window yet, only beeps. Returns the window brought
// forward, null when it beeped.
QWidget* BringInstanceForward(QWidget* mainWindow);
