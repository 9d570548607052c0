#pragma once

#include <QtGlobal>

/// The two step commands of a paused run, on the run's question number: the
/// run goes on with the question after the number they leave. They know
/// nothing of the run itself.

/// One question back, never below 0, so that the next question is at most
/// question 1.
qint64 StepBack(qint64 questionNo);

/// One question forward, held at total - 1 when it reaches the total, so that
/// the next question is at most the last one. From the last question itself
/// (a run paused there) it goes past the total, and the run ends at the
/// resume.
qint64 StepForward(qint64 questionNo, qint64 total);
