#pragma once

/// The two step commands of a paused run, on the run's question number: the
/// run goes on with the question after the number they leave. They know
/// nothing of the run itself.

/// One question back, never below 0, so that the next question is at most
/// question 1.
double StepBack(double questionNo);

/// One question forward, held at total - 1 when it reaches the total, so that
/// the next question is at most the last one. The test is for equality: with
/// a fractional total of 7.5 the number may pass the total, and the run then
/// ends at its next advance.
double StepForward(double questionNo, double total);
