#pragma once

#include "bank/QuestionBank.h"

#include <QtGlobal>

class DrillHost;
class Platform;

/// The drill: the timed waits that keep the window live, the pause and step
/// commands, and the run over one copy of the question bank.
///
/// It holds the run state (`pauseFlag`, `questionNo`, `questionTotal`) and
/// reaches the clock, the event pump and the beep through a Platform and the
/// window's controls through a DrillHost. It draws nothing itself and owns no
/// bank; a run works on the tables it is given.
///
/// Everything runs on the window's thread. Other clicks are handled inside
/// the event pump of a wait, so the pause and step commands, and even a
/// further run, execute nested inside a running wait.
class Drill {
public:
    Drill(Platform& platform, DrillHost& host);

    /// 0 running, 1 paused.
    qint16 pauseFlag = 0;
    /// The run loop's own counter: the step commands change it directly.
    double questionNo = 0;
    /// The number of questions of the current run; may be fractional.
    double questionTotal = 0;

    /// Returns once at least `ms` milliseconds of the tick counter have
    /// passed since the call; returns at once for ms <= 0.
    void WaitPlain(qint32 ms);
    /// As WaitPlain, but also holds while the pause is on; time spent paused
    /// counts against the wait.
    void WaitPausable(qint32 ms);

    /// The pause button: toggles the pause and its display.
    void PauseCommand();
    /// The step buttons: index 0 one question back, index 1 one forward.
    void StepCommand(int index);

    /// The Start command: run preparation, then a run over the file-order copy.
    void StartCommand(QuestionBank& bank);
    /// A run over one bank copy: the cyclic fill, the total and the loop.
    void RunDrill(TextTable& text, ClassTable& lineClasses, int lineCount);

private:
    Platform& platform;
    DrillHost& host;
};
