#pragma once

#include "bank/QuestionBank.h"

#include <QtGlobal>

#include <optional>

class DrillView;
class Platform;

/// The drill: the timed waits that keep the window live, the pause and step
/// commands, and the run over the question bank in file order or in random
/// order.
///
/// It reaches the clock, the event pump, the beep and the random numbers
/// through a Platform, and shows what it does through a DrillView in its own
/// terms (a header, a question, an answer). It owns no bank and lays nothing
/// out; a run works on the bank it is given.
///
/// Everything runs on the window's thread. Other clicks are handled inside
/// the event pump of a wait, so the pause, the steps, a stop and a new start
/// arrive while a run waits. There is never more than one run: a start
/// during a run ends it, and the new run begins from question 1 once the
/// old one has unwound.
class Drill {
public:
    /// A run whose waits all end at once (speed 0) lets the window handle
    /// its pending events after every this many questions, so that a count
    /// typed far too large can still be stopped.
    static constexpr int kQuestionsBetweenPumps = 10000;

    Drill(Platform& platform, DrillView& view);

    /// The Start and Random commands: a run over the file-order copy of
    /// `bank`, or a shuffle of its random-order copy and a run over that.
    /// During a run, the running drill ends and the new one starts from
    /// question 1, with the settings as they stand then and the pause off.
    /// A speed or count that is no number starts nothing (the view is told
    /// why), and a running drill then goes on.
    void start(QuestionBank& bank, Order order);
    /// The pause command: toggles the pause and its display. A paused run
    /// holds after the question's time, at its answer or, with answers off,
    /// where the answer would have come.
    void togglePause();
    /// The step commands of a paused run: the question asked after the
    /// resume moves one back or one forward.
    void stepBack();
    void stepForward();
    /// Ends the current wait of a run that is not paused at once: the answer
    /// or the next question comes now.
    void skipWait();
    /// Ends the drill in progress at once; nothing more of it is shown.
    void stop();
    /// Switches the pause off without showing anything, as a load does
    /// before it shows the window in its reset state.
    void clearPause();
    /// The program ends: the run in progress stops where it is, and no
    /// command acts any more.
    void end();

    /// Returns once at least `ms` milliseconds of the tick counter have
    /// passed since the call; returns at once, without pumping, for ms <= 0.
    /// Between its polls the pump handles the window's events, blocking until
    /// the next event or the deadline.
    void waitPlain(qint32 ms);
    /// As waitPlain, but also holds while the pause is on, even for ms <= 0;
    /// time spent paused counts against the wait.
    void waitPausable(qint32 ms);

    /// Whether a drill goes on: from a start until the run ends, and not
    /// after a stop or the end of the program, even while the stopped run
    /// still unwinds from its wait.
    bool isRunning() const { return running && !ended && !(stopping && !next); }
    bool isPaused() const { return pauseFlag == 1; }
    /// The question number of the run in hand: the question being asked, or
    /// during a pause the one before the question asked after the resume.
    double questionNumber() const { return questionNo; }
    /// The number of questions of the run started last; may be fractional.
    double questionCount() const { return questionTotal; }

private:
    /// A start as it was asked for: its bank, its order and the count box
    /// as it stood at the click.
    struct Request {
        QuestionBank* bank;
        Order order;
        QString count;
    };

    Platform& platform;
    DrillView& view;
    /// 0 running, 1 paused.
    qint16 pauseFlag = 0;
    /// The run loop's own counter: the step commands change it directly.
    double questionNo = 0;
    double questionTotal = 0;
    bool running = false;
    bool atLastQuestion = false;
    /// Set to end the run in hand: by a stop, by a start during the run, or
    /// by the end of the program. The waits return at once while it is set.
    bool stopping = false;
    bool skipping = false;
    bool ended = false;
    /// The run that a start during a run asked for.
    std::optional<Request> next;
    /// The wait of the last speed that was a number: a speed box being
    /// retyped during a run ("" on the way from "1" to "0.5") keeps it.
    qint32 waitMs = 0;
    // Pump calls made by the waits so far; a run compares it across a
    // question to see whether the window got to handle its events.
    quint64 pumps = 0;

    bool settingsAreNumbers(QString& count);
    void runDrill(const Request& request);
    static double readTotal(const QString& count, int pairs);
    void askQuestion(const QuestionBank& bank, Order order);
    void updatePauseAvailable();
    qint32 speedMs();
    void wait(qint32 ms, bool pausable);
};
