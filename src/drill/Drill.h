#pragma once

#include "bank/QuestionBank.h"
#include "drill/DrillView.h"
#include "platform/Platform.h"

#include <QtGlobal>

#include <optional>
#include <set>
#include <vector>

/// The drill: a state machine of the run over the question bank, in file
/// order, in random order or over the questions marked to be asked again,
/// with its timed waits, the pause, the step commands and the marks.
///
/// Every command returns at once. A wait is one deadline on the Platform's
/// clock; when it comes the run goes on to its next wait from the event
/// loop, so the window handles every click between two steps of a run. At
/// speed 0 a wait has no deadline: it lasts until the teacher moves on
/// (skipWait). The drill shows what it does through a DrillView in its own
/// terms (a header, a question, an answer, the wait in progress) and reads
/// the settings there as numbers. A wait that takes time begins once the
/// view has presented what it shows: it counts from that moment, never from
/// before.
/// It owns no bank and lays nothing out; a run works on the bank it is
/// given, which must outlive the run.
///
/// There is never more than one run: a start during a run begins again from
/// question 1.
class Drill {
public:
    /// A run whose waits take no time (a speed below 0.000125) asks up to this many
    /// questions in one go; then the event loop handles what is pending
    /// before the next, so that a count typed far too large can still be
    /// stopped. A shorter run completes inside its click, and the window is
    /// not drawn between its questions.
    static constexpr int kQuestionsInOneGo = 10000;
    /// The largest count a run asks: five digits fit the board's header,
    /// and no lesson asks more. Beyond the file's pairs the questions
    /// repeat; "all" asks the file's pairs, however many.
    static constexpr qint64 kMaxQuestionCount = 99999;

    enum class State {
        /// No run: before the first, after a run's end and after a stop.
        Idle,
        /// The question is shown and its time runs; the pause does not
        /// hold it.
        Question,
        /// The answer is shown, or with answers off the run is where the
        /// answer would have come, and the answer's time runs.
        Answer,
        /// The answer's time is over and the pause holds the run until the
        /// resume.
        Held,
        /// The program has ended: nothing more is shown, no command acts.
        Ended,
    };

    Drill(Platform& platform, DrillView& view);
    ~Drill();
    Drill(const Drill&) = delete;
    Drill& operator=(const Drill&) = delete;

    /// The Start and Random commands: a run over the file-order copy of
    /// `bank`, or a shuffle of its random-order copy and a run over that.
    /// During a run the drill begins again from question 1, with the
    /// settings as they stand now and the pause off. A speed or count that
    /// is no number, or a bank without a complete pair, starts nothing (the
    /// view is told why), and a running drill then goes on.
    void start(QuestionBank& bank, Order order);
    /// The re-run of the marked questions, when no run goes on: a run over
    /// the marked pairs of `bank` only, in file order, with the settings as
    /// they stand; a count of all asks each marked pair once, and a larger
    /// count asks them again from the first. With none marked it starts
    /// nothing and the view is told why; during a run it does nothing.
    void startMarked(QuestionBank& bank);
    /// The pause command: toggles the pause and its display. A paused run
    /// holds after the question's time, at its answer or, with answers off,
    /// where the answer would have come. Time spent paused counts against
    /// the answer's wait: a resume before its deadline lets it run to the
    /// deadline, a later one ends it at once.
    void togglePause();
    /// The step commands of a paused run: the question asked after the
    /// resume moves one back or one forward.
    void stepBack();
    void stepForward();
    /// Ends the wait in progress of a run that is not paused at once: the
    /// answer or the next question comes now. This is also how a wait at
    /// speed 0 ends.
    void skipWait();
    /// The answers have been switched on or off: during the question's wait
    /// what comes after it is told anew, its answer or the next question.
    /// Whether the answer is shown is decided when the question's time is
    /// over, as ever.
    void answersChanged();
    /// The mark command, during a run: marks the pair whose question is on
    /// the board to be asked again, or takes its mark off. A mark names the
    /// pair, whatever its place in the run: in random order the pair shown.
    void toggleMark();
    /// Ends the run in progress at once; nothing more of it is shown.
    void stop();
    /// The marks of the loaded bank as an earlier start left them: `pairs`,
    /// of which those the bank does not hold complete are left out.
    void restoreMarks(const QuestionBank& bank, const std::set<int>& pairs);
    /// しるしを消す: no pair is marked any more. A re-run in progress goes on
    /// with the pairs it asks.
    void clearMarks();
    /// A bank has been loaded in place of the one the marks and the board
    /// were of: the marks go, and no question is on the board. Outside a run.
    void forgetBank();
    /// The program ends: the run in progress stops where it is, and no
    /// command acts any more.
    void end();

    State state() const { return phase; }
    /// From a start until the run ends, is stopped or the program ends.
    bool isRunning() const {
        return phase == State::Question || phase == State::Answer || phase == State::Held;
    }
    bool hasEnded() const { return phase == State::Ended; }
    bool isPaused() const { return pauseFlag; }
    /// The question number of the run in hand: the question being asked, or
    /// during a pause the one before the question asked after the resume.
    qint64 questionNumber() const { return questionNo; }
    /// The number of questions of the run started last.
    qint64 questionCount() const { return questionTotal; }
    /// The wait in progress, as the view was last told it.
    const std::optional<DrillWait>& currentWait() const { return wait; }
    /// What comes after the wait in progress, as the view was last told it.
    const ComingLines& comingLines() const { return coming; }
    /// The pair whose question is on the board: from a run's first question
    /// on, also after the run has ended, until a stop or a new bank.
    std::optional<int> pairOnBoard() const { return onBoard ? std::optional(pair) : std::nullopt; }
    /// The pairs marked to be asked again, in file order.
    const std::set<int>& markedPairs() const { return marks; }
    /// Whether the run started last asks the marked questions again; until
    /// the next start or a new bank.
    bool isMarkedRun() const { return !runPairs.empty(); }
    /// When the run in hand began, on the platform's clock.
    qint64 runStartNs() const { return startNs; }
    /// The time that a start would take with the settings as they stand
    /// over `bank` (see StartMs); none at speed 0.
    std::optional<qint64> startMs(const QuestionBank& bank) const;
    /// During a run that is not at speed 0, the time it has left after the
    /// wait in progress (see TimeAfterWaitMs), with the speed of its waits.
    std::optional<qint64> timeAfterWaitMs() const;

private:
    Platform& platform;
    DrillView& view;
    State phase = State::Idle;
    bool pauseFlag = false;
    /// The question in hand; the step commands change it.
    qint64 questionNo = 0;
    qint64 questionTotal = 0;
    qint64 startNs = 0;
    QuestionBank* bank = nullptr;
    Order order = Order::File;
    /// The pairs that a re-run of the marked questions asks, in file order;
    /// empty for a run in the order's own.
    std::vector<int> runPairs;
    std::set<int> marks;
    /// The pair that the question in hand asks: its answer is always its
    /// own, whatever a step does to the number.
    int pair = 0;
    /// Whether the question of `pair` is on the board.
    bool onBoard = false;
    bool atLastQuestion = false;
    /// Whether answers were on when the question's wait began or were last
    /// switched, so that the answer is what comes after it.
    bool answerComing = false;
    /// The wait of the last speed that was a number, none for speed 0: a
    /// speed box being retyped during a run ("" on the way from "1" to
    /// "0.5") keeps it.
    std::optional<qint32> waitMs = 0;
    /// Questions asked since the run last went through the event loop.
    int questionsInOneGo = 0;
    std::optional<DrillWait> wait;
    /// The wait's call on the platform; 0 while none is scheduled.
    Platform::TimerId deadline = 0;
    /// What the view was last told comes next.
    ComingLines coming;

    void begin(QuestionBank& newBank, Order newOrder, bool marked);
    std::optional<qint32> speedMs();
    int pairAt(qint64 questionNo) const;
    bool askQuestion();
    bool answerQuestion();
    bool nextQuestion();
    bool beginWait(DrillWait::Of of, std::optional<qint32> ms);
    void onDeadline();
    void goOn();
    void finishRun();
    void cancelDeadline();
    void updatePauseAvailable();
    void updateComing();
};
