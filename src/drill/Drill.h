#pragma once

#include "bank/QuestionBank.h"

#include <QString>
#include <QtGlobal>

class DrillHost;
class Platform;

/// The drill: the timed waits that keep the window live, the pause and step
/// commands, and the run over one copy of the question bank.
///
/// It holds the run state (`pauseFlag`, `questionNo`, `questionTotal`) and
/// reaches the clock, the event pump and the beep through a Platform and the
/// window's controls through a DrillHost. It draws nothing itself, lays
/// nothing out and owns no bank; a run works on the tables it is given.
///
/// Everything runs on the window's thread. Other clicks are handled inside
/// the event pump of a wait, so the pause and step commands, and even a
/// further run, execute nested inside a running wait.
class Drill {
public:
    /// Runs in progress at once (a Start clicked inside a wait of a run that
    /// was itself started inside a wait, and so on) are limited to this many;
    /// a Start or Random click at the limit does nothing.
    static constexpr int kMaxDepth = 32;
    /// A run whose waits all end at once (speed 0) lets the window handle
    /// its pending events after every this many questions, so that a count
    /// typed far too large can still be stopped with the exit button.
    static constexpr int kQuestionsBetweenPumps = 10000;

    Drill(Platform& platform, DrillHost& host);

    /// 0 running, 1 paused.
    qint16 pauseFlag = 0;
    /// The run loop's own counter: the step commands change it directly.
    double questionNo = 0;
    /// The number of questions of the current run; may be fractional.
    double questionTotal = 0;

    /// Returns once at least `ms` milliseconds of the tick counter have
    /// passed since the call; returns at once, without pumping, for ms <= 0.
    /// Between its polls the pump handles the window's events, blocking until
    /// the next event or the deadline.
    void WaitPlain(qint32 ms);
    /// As WaitPlain, but also holds while the pause is on, even for ms <= 0;
    /// time spent paused counts against the wait.
    void WaitPausable(qint32 ms);

    /// The pause button (Command3): toggles the pause and its display.
    void PauseCommand();
    /// The step buttons (Command5): index 0 one question back, index 1 one
    /// forward; any other index does nothing.
    void StepCommand(int index);

    /// The Start command: the run preparation, then a run over the
    /// file-order copy. Does nothing at the nesting limit.
    void StartCommand(QuestionBank& bank);
    /// The Random command: the run preparation, a shuffle of the random-order
    /// copy with the platform's generator, then a run over that copy. Does
    /// nothing at the nesting limit.
    void RandomCommand(QuestionBank& bank);
    /// The run preparation shared by the Start and Random commands: enables
    /// Command3, disables Command6 and hides the answer rows. Returns false,
    /// having done nothing, when kMaxDepth runs are already in progress; the
    /// caller then gives up its command.
    bool PrepareRun();
    /// A run over one bank copy: the cyclic fill of slots `lineCount` to 201,
    /// the question total and the loop over the questions. Returns when the
    /// run has ended. Does nothing at the nesting limit.
    void RunDrill(TextTable& text, ClassTable& lineClasses, int lineCount);
    /// The number of runs in progress: 0 outside a run, 2 inside a run that
    /// was started from a wait of another.
    int RunDepth() const { return depth; }

    /// The caption of Label7 for the present `questionNo`: the question with
    /// which a resumed run goes on, "第 5問から" for questionNo 4.
    QString FromQuestionCaption() const;

private:
    Platform& platform;
    DrillHost& host;
    int depth = 0;
    // Pump calls made by the waits so far; a run compares it across a
    // question to see whether the window got to handle its events.
    quint64 pumps = 0;

    void Wait(qint32 ms, bool pausable);
};
