#include "platform/MonotonicClock.h"

#if KARINAM_HAVE_TIMERFD
#include <time.h>
#else
#include <chrono>
#endif

qint64 MonotonicNs() {
#if KARINAM_HAVE_TIMERFD
    // CLOCK_MONOTONIC, because the deadlines' timerfd is armed on it: a deadline
    // computed from this reading is then one the timerfd understands.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + qint64(now.tv_nsec);
#else
    // Without the timerfd the deadline wake is a relative QTimer, so any
    // steady clock serves.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count());
#endif
}
