#pragma once

#include <QtGlobal>

/// Reads the program's monotonic clock: nanoseconds since a fixed moment of
/// no meaning of its own (the machine's start, on Linux). The clock never
/// goes back and is not moved when the time of day is set.
///
/// Every reading of the clock by the platform goes through this function:
/// the tick counter of the waits, the deadline wake of the event pump and the
/// beep's timing. The tick counter and the deadline wake must read one clock:
/// were the wake armed on another, a wait for tick 5000 could be woken at
/// tick 4999 of the counter and block once more for nothing.
///
/// Does not wrap, round to milliseconds or know of the 32-bit tick counter;
/// QtPlatform::tickCount makes that out of it.
qint64 MonotonicNs();
