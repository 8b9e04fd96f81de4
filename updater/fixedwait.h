#pragma once
// The updater's fixed pauses (after a service pack, before an end, between polls): one place,
// so that tests can shorten every one of them at once.

// Sleeps the calling thread for ms milliseconds times the scale in force.
void FixedWait(int ms);
// The factor for every later FixedWait; 1 at start, 0 makes them no wait at all.
void SetFixedWaitScale(double scale);
