#pragma once

#include <QtGlobal>

/// Reads the program's monotonic clock: nanoseconds since a fixed moment of
/// no meaning of its own (the machine's start, on Linux). The clock never
/// goes back and is not moved when the time of day is set.
///
/// Every reading of the clock by the platform goes through this function:
/// the deadlines of the drill's waits, the wake that meets them and the
/// beep's timing. The deadlines and the wake must read one clock: were the
/// wake armed on another, a wait could be woken a little before its deadline
/// and be armed once more for nothing.
qint64 MonotonicNs();
