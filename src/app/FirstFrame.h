#pragma once

#include <functional>

class QWidget;

/// For measuring the start: when the environment variable
/// KARINAM_REPORT_FIRST_FRAME is set, writes "first frame NS" to the error
/// output once the window `window`, just shown, has painted its first frame
/// and handed it to the window system, NS being that moment on the
/// monotonic clock (MonotonicNs, CLOCK_MONOTONIC on Linux). Nothing without
/// the variable. It changes nothing of the paint: the window's first expose
/// is handled as it would be, and the moment written after it.
void ReportFirstFrame(QWidget& window);

/// Calls `then` once the window `window`, just shown, has painted its first
/// frame and handed it over: from the event loop, after the expose has been
/// handled as it would be. For work that the first frame need not wait for.
/// A window that is not shown or already exposed has it called from the
/// event loop at once.
void AfterFirstFrame(QWidget& window, std::function<void()> then);
