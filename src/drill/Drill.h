#pragma once

#include "bank/QuestionBank.h"

#include <QtGlobal>

class DrillView;
class Platform;

/// The drill: the timed waits that keep the window live, the pause and step
/// commands, and the runs over the question bank in file order or in random
/// order.
///
/// It reaches the clock, the event pump, the beep and the random numbers
/// through a Platform, and shows what it does through a DrillView in its own
/// terms (a header, a question, an answer). It owns no bank and lays nothing
/// out; a run works on the bank it is given.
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

    Drill(Platform& platform, DrillView& view);

    /// The Start command: a run over the file-order copy of `bank`.
    void start(QuestionBank& bank);
    /// The Random command: a shuffle of the random-order copy of `bank` with
    /// the platform's generator, then a run over that copy.
    void startRandom(QuestionBank& bank);
    /// The pause command: toggles the pause and its display.
    void togglePause();
    /// The step commands of a paused run: the question asked after the
    /// resume moves one back or one forward.
    void stepBack();
    void stepForward();
    /// Switches the pause off without showing anything, as a load does
    /// before it shows the window in its reset state.
    void clearPause();
    /// The program ends: every run in progress stops where it is, and no
    /// command acts any more.
    void end();

    /// Returns once at least `ms` milliseconds of the tick counter have
    /// passed since the call; returns at once, without pumping, for ms <= 0.
    /// Between its polls the pump handles the window's events, blocking until
    /// the next event or the deadline.
    void WaitPlain(qint32 ms);
    /// As WaitPlain, but also holds while the pause is on, even for ms <= 0;
    /// time spent paused counts against the wait.
    void WaitPausable(qint32 ms);

    bool isPaused() const { return pauseFlag == 1; }
    /// The question number of the run in hand: the question being asked, or
    /// during a pause the one before the question asked after the resume.
    double questionNumber() const { return questionNo; }
    /// The number of questions of the run started last; may be fractional.
    double questionCount() const { return questionTotal; }
    /// The number of runs in progress: 0 outside a run, 2 inside a run that
    /// was started from a wait of another.
    int runDepth() const { return depth; }

private:
    /// One of the two copies of the bank, as a run reads and fills it.
    struct Copy {
        TextTable& text;
        ClassTable& classes;
        int lineCount;
    };

    Platform& platform;
    DrillView& view;
    /// 0 running, 1 paused.
    qint16 pauseFlag = 0;
    /// The run loop's own counter: the step commands change it directly.
    double questionNo = 0;
    double questionTotal = 0;
    int depth = 0;
    bool ended = false;
    // Pump calls made by the waits so far; a run compares it across a
    // question to see whether the window got to handle its events.
    quint64 pumps = 0;

    bool PrepareRun();
    void RunDrill(const Copy& copy);
    void fill(const Copy& copy);
    double readTotal(int lineCount) const;
    void askQuestion(const Copy& copy);
    void Wait(qint32 ms, bool pausable);
};
