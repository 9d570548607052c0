#include "drill/Drill.h"

#include "drill/DrillTime.h"
#include "drill/Steps.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Speed 0 is the teacher's: each wait lasts until the teacher moves on.
std::optional<qint32> waitOf(double speed) {
    if (speed == 0)
        return std::nullopt;
    return DurationMs(speed);
}

} // namespace

Drill::Drill(Platform& platform, DrillView& view) : platform(platform), view(view) {}

Drill::~Drill() {
    cancelDeadline();
}

void Drill::start(QuestionBank& newBank, Order newOrder) {
    begin(newBank, newOrder, false);
}

void Drill::startMarked(QuestionBank& newBank) {
    if (isRunning())
        return;
    begin(newBank, Order::File, true);
}

void Drill::begin(QuestionBank& newBank, Order newOrder, bool marked) {
    if (phase == State::Ended)
        return;
    const std::optional<double> speed = view.speed();
    if (!speed) {
        view.refuseStart(DrillView::StartProblem::SpeedIsNoNumber);
        return;
    }
    if (*speed < 0) {
        view.refuseStart(DrillView::StartProblem::SpeedIsNegative);
        return;
    }
    const std::optional<QuestionCount> count = view.count();
    if (!count) {
        view.refuseStart(DrillView::StartProblem::CountIsNoNumber);
        return;
    }
    // A count of 0 or -1 asks nothing, and no run asks 7.5 questions.
    if (count->isFraction() || (!count->isAll() && count->number() < 1)) {
        view.refuseStart(DrillView::StartProblem::CountIsNotPositiveWhole);
        return;
    }
    if (!count->isAll() && count->number() > kMaxQuestionCount) {
        view.refuseStart(DrillView::StartProblem::CountIsTooLarge);
        return;
    }
    if (newBank.pairCount() == 0) {
        view.refuseStart(DrillView::StartProblem::NoCompletePair);
        return;
    }
    std::vector<int> pairs;
    if (marked) {
        pairs = newBank.pairsHeld(marks);
        if (pairs.empty()) {
            view.refuseStart(DrillView::StartProblem::NoMarkedPair);
            return;
        }
    }
    waitMs = waitOf(*speed);
    if (isRunning()) {
        // The run in hand ends here, and this one starts afresh, not paused.
        cancelDeadline();
        if (pauseFlag) {
            pauseFlag = false;
            view.showPaused(false);
        }
    }
    bank = &newBank;
    order = newOrder;
    runPairs = std::move(pairs);
    view.setPauseAvailable(true);
    view.setLoadAvailable(false);
    view.hideAnswer();
    if (order == Order::Random)
        bank->shuffle([this] { return platform.nextRandom(); });
    const int pairsOfRun = runPairs.empty() ? bank->pairCount() : int(runPairs.size());
    questionTotal = count->isAll() ? pairsOfRun : count->number();

    // Everything below reads questionNo and the settings anew at each step:
    // a step during a pause moves the question asked next, and a change of
    // the speed box counts from the next wait.
    questionNo = 1;
    questionsInOneGo = 0;
    startNs = platform.monotonicNs();
    if (askQuestion())
        goOn();
}

std::optional<qint32> Drill::speedMs() {
    if (const std::optional<double> speed = view.speed())
        waitMs = waitOf(*speed);
    return waitMs;
}

int Drill::pairAt(qint64 questionNo) const {
    return runPairs.empty() ? bank->pairAsked(questionNo, order)
                            : bank->pairAsked(questionNo, runPairs);
}

bool Drill::askQuestion() {
    phase = State::Question;
    ++questionsInOneGo;
    atLastQuestion = questionTotal == questionNo;
    updatePauseAvailable();
    view.showHeader(questionNo, questionTotal);
    if (!view.soundOff())
        platform.beep();
    pair = pairAt(questionNo);
    onBoard = true;
    view.showQuestion(bank->question(pair));
    // Read here and at a change of the box only to tell what comes; the box
    // as it stands when the question's time is over decides.
    answerComing = view.answersOn();
    return beginWait(DrillWait::Of::Question, speedMs());
}

bool Drill::answerQuestion() {
    if (!view.answersOn()) {
        // Without answers a pause holds where the answer would have come.
        return beginWait(DrillWait::Of::Answer, 0);
    }
    if (!view.soundOff())
        platform.beep();
    // The answer is always the question's own: a step made during the
    // question's time moves the question asked next, not this answer.
    view.showAnswer(bank->answer(pair));
    return beginWait(DrillWait::Of::Answer, speedMs());
}

bool Drill::nextQuestion() {
    questionNo = questionNo + 1;
    if (questionNo > questionTotal) {
        finishRun();
        return false;
    }
    return askQuestion();
}

bool Drill::beginWait(DrillWait::Of of, std::optional<qint32> ms) {
    phase = of == DrillWait::Of::Question ? State::Question : State::Answer;
    // The wait counts from the moment its question or answer was handed to
    // the window system: a paint that takes 3 ms at 3840 x 2160 does not
    // shorten it. A wait of no time shows nothing for long, and a run of
    // them is drawn when it next goes through the event loop.
    const qint64 now = !ms || *ms > 0 ? view.present() : platform.monotonicNs();
    const bool held = of == DrillWait::Of::Answer && pauseFlag;
    if (!ms) {
        // Until the teacher moves on: nothing is scheduled, and skipWait
        // ends the wait.
        questionsInOneGo = 0;
        wait = DrillWait{of, now, std::nullopt, held};
        view.showWait(wait);
        updateComing();
        return false;
    }
    const qint64 deadlineNs = now + qint64(std::max<qint32>(*ms, 0)) * 1'000'000;
    wait = DrillWait{of, now, deadlineNs, held};
    view.showWait(wait);
    updateComing();
    if (deadlineNs > now || (!held && questionsInOneGo >= kQuestionsInOneGo)) {
        // A wait of no time goes through the event loop too, now and then:
        // at a speed of no time a count of 9999999999999 would otherwise
        // keep the window from answering any click, the exit button's too,
        // for months.
        questionsInOneGo = 0;
        deadline = platform.schedule(deadlineNs, [this] { onDeadline(); });
        return false;
    }
    if (held) {
        questionsInOneGo = 0;
        phase = State::Held;
        return false;
    }
    return true;
}

void Drill::onDeadline() {
    deadline = 0;
    if (phase == State::Answer && pauseFlag) {
        // The pause holds past the deadline: the resume ends the wait.
        phase = State::Held;
        return;
    }
    goOn();
}

void Drill::goOn() {
    // From the end of the wait in progress through the steps of the run, up
    // to the next wait that takes time, the hold or the end of the run. A
    // loop and not a call from each step to the next: with waits of no time
    // a run of 10,000 questions goes through here in one go.
    for (;;) {
        bool waitIsOver = false;
        if (phase == State::Question)
            waitIsOver = answerQuestion();
        else if (phase == State::Answer || phase == State::Held)
            waitIsOver = nextQuestion();
        if (!waitIsOver)
            return;
    }
}

void Drill::finishRun() {
    phase = State::Idle;
    atLastQuestion = false;
    // No pause outlives the run it held.
    if (pauseFlag) {
        pauseFlag = false;
        view.showPaused(false);
    }
    view.setPauseAvailable(false);
    if (wait) {
        wait.reset();
        view.showWait(wait);
    }
    updateComing();
    view.setLoadAvailable(true);
}

void Drill::cancelDeadline() {
    platform.cancel(deadline);
    deadline = 0;
}

void Drill::togglePause() {
    // The pause holds a run: outside one there is nothing to hold.
    if (!isRunning())
        return;
    if (pauseFlag) {
        pauseFlag = false;
        view.showPaused(false);
        updatePauseAvailable();
        if (phase == State::Held) {
            // The answer's time ran out during the pause.
            goOn();
        } else if (phase == State::Answer) {
            wait->held = false;
            view.showWait(wait);
        }
        return;
    }
    pauseFlag = true;
    view.showResumeFrom(questionNo + 1);
    view.showPaused(true);
    updatePauseAvailable();
    if (phase == State::Answer) {
        wait->held = true;
        view.showWait(wait);
    }
}

void Drill::updatePauseAvailable() {
    // The pause cannot be switched on at the last question, which ends the
    // run; but a run held there must be resumable by the same button.
    if (isRunning() && atLastQuestion)
        view.setPauseAvailable(pauseFlag);
}

void Drill::stepBack() {
    if (phase == State::Ended)
        return;
    questionNo = StepBack(questionNo);
    view.showResumeFrom(questionNo + 1);
    updateComing();
}

void Drill::stepForward() {
    if (phase == State::Ended)
        return;
    questionNo = StepForward(questionNo, questionTotal);
    view.showResumeFrom(questionNo + 1);
    updateComing();
}

void Drill::skipWait() {
    if (pauseFlag || (phase != State::Question && phase != State::Answer))
        return;
    cancelDeadline();
    goOn();
}

void Drill::answersChanged() {
    if (phase != State::Question)
        return;
    answerComing = view.answersOn();
    updateComing();
}

void Drill::toggleMark() {
    if (!isRunning() || !onBoard)
        return;
    if (marks.erase(pair) == 0)
        marks.insert(pair);
}

void Drill::stop() {
    if (!isRunning())
        return;
    cancelDeadline();
    pauseFlag = false;
    // The window shows the loaded bank again, not the question.
    onBoard = false;
    finishRun();
}

void Drill::restoreMarks(const QuestionBank& held, const std::set<int>& pairs) {
    const std::vector<int> complete = held.pairsHeld(pairs);
    marks = std::set<int>(complete.begin(), complete.end());
}

void Drill::clearMarks() {
    marks.clear();
}

std::optional<qint64> Drill::startMs(const QuestionBank& held) const {
    return StartMs(view.speed(), view.count(), held.pairCount(), view.answersOn());
}

std::optional<qint64> Drill::timeAfterWaitMs() const {
    if (!isRunning() || !wait || !waitMs)
        return std::nullopt;
    return TimeAfterWaitMs(*waitMs, view.answersOn(), questionNo, questionTotal, wait->of);
}

void Drill::forgetBank() {
    Q_ASSERT_X(!isRunning(), "Drill::forgetBank", "a new bank during a run");
    marks.clear();
    runPairs.clear();
    onBoard = false;
}

void Drill::end() {
    cancelDeadline();
    phase = State::Ended;
}

void Drill::updateComing() {
    ComingLines lines;
    if (isRunning()) {
        if (phase == State::Question && answerComing)
            lines.answer = bank->answer(pair);
        if (const qint64 next = questionNo + 1; next <= questionTotal) {
            const int nextPair = pairAt(next);
            lines.next =
                ComingLines::Question{next, bank->question(nextPair), bank->answer(nextPair)};
        }
    }
    if (lines == coming)
        return;
    coming = lines;
    view.showComing(coming);
}
