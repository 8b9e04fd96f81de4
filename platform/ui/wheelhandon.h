#pragma once
// A wheel turn that a widget took but did not use, offered to the windows it lies in, nearest
// first, until one takes it (scrolls). Qt hands an unused turn on by itself only when the window
// system sent it and nobody consumed it; a turn a filter consumed or a program sent needs this.
// GUI thread.

class QWheelEvent;
class QWidget;

// Offers `turn` (its position in `from`'s coordinates) to `from`'s parent, then to the parent's,
// up to the top-level window; true when one of them accepted it.
bool HandOnWheel(QWidget* from, const QWheelEvent& turn);
