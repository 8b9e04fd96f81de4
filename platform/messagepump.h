#pragma once
// Keeps the windows alive during long work on the GUI thread.

namespace platform {

// Handles every waiting event of the GUI thread and returns when none is left; on any other
// thread (a worker) it does nothing.
void PumpMessages();

} // namespace platform
