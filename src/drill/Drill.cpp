#include "drill/Drill.h"

#include "drill/DrillView.h"
#include "drill/Steps.h"
#include "platform/Platform.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

Drill::Drill(Platform& platform, DrillView& view) : platform(platform), view(view) {}

void Drill::wait(qint32 ms, bool pausable) {
    // The loop polls the tick counter once per pump call: the tick is read
    // before the pump and tested after it, so apart from the return at the
    // first test a wait always ends right after a pump call. The elapsed
    // time is an unsigned 32-bit difference, right across the wrap of the
    // counter. The pump blocks until the next event but never past the
    // deadline, and without limit while paused, since only a click can end
    // the pause; so a wait costs no processor time and still ends on time.
    const quint32 start = platform.tickCount();
    quint32 latest = start;
    for (;;) {
        if (stopping || ended)
            return;
        const bool held = pausable && pauseFlag == 1;
        if (skipping && !held) {
            skipping = false;
            return;
        }
        const qint64 elapsed = quint32(latest - start);
        if (elapsed >= ms && !held)
            return;
        latest = platform.tickCount();
        ++pumps;
        if (held) {
            platform.pumpEvents(-1);
            continue;
        }
        const qint64 remaining = qint64(ms) - qint64(quint32(latest - start));
        platform.pumpEvents(std::max<qint64>(remaining, 0));
    }
}

void Drill::waitPlain(qint32 ms) {
    wait(ms, false);
}

void Drill::waitPausable(qint32 ms) {
    wait(ms, true);
}

void Drill::togglePause() {
    if (ended)
        return;
    if (pauseFlag != 0) {
        pauseFlag = 0;
        view.showPaused(false);
    } else {
        pauseFlag = 1;
        view.showResumeFrom(questionNo + 1);
        view.showPaused(true);
    }
    updatePauseAvailable();
}

void Drill::updatePauseAvailable() {
    // The pause cannot be switched on at the last question, which ends the
    // run; but a run held there must be resumable by the same button.
    if (running && atLastQuestion)
        view.setPauseAvailable(pauseFlag == 1);
}

void Drill::stepBack() {
    if (ended)
        return;
    questionNo = StepBack(questionNo);
    view.showResumeFrom(questionNo + 1);
}

void Drill::stepForward() {
    if (ended)
        return;
    questionNo = StepForward(questionNo, questionTotal);
    view.showResumeFrom(questionNo + 1);
}

void Drill::skipWait() {
    if (running && pauseFlag == 0)
        skipping = true;
}

void Drill::stop() {
    if (!running)
        return;
    stopping = true;
    next.reset();
    pauseFlag = 0;
}

void Drill::clearPause() {
    pauseFlag = 0;
}

void Drill::end() {
    ended = true;
}

bool Drill::settingsAreNumbers(QString& count) {
    const std::optional<double> speed = TypedNumber(view.speedText());
    if (!speed) {
        view.refuseStart(DrillView::StartProblem::SpeedIsNoNumber);
        return false;
    }
    count = view.countText();
    if (Trim(count) != QStringLiteral("すべて") && !TypedNumber(count)) {
        view.refuseStart(DrillView::StartProblem::CountIsNoNumber);
        return false;
    }
    waitMs = DurationMs(*speed);
    return true;
}

void Drill::start(QuestionBank& bank, Order order) {
    QString count;
    if (ended || !settingsAreNumbers(count))
        return;
    if (bank.pairCount() == 0) {
        view.refuseStart(DrillView::StartProblem::NoCompletePair);
        return;
    }
    if (running) {
        // The run in hand unwinds from its wait, and the loop below starts
        // this one in its place.
        next = Request{&bank, order, count};
        stopping = true;
        // Also after Esc, whose run still unwinds: nothing is loaded in
        // between.
        view.setLoadAvailable(false);
        return;
    }
    running = true;
    std::optional<Request> request = Request{&bank, order, count};
    bool restart = false;
    while (request && !ended) {
        stopping = false;
        skipping = false;
        // A run started in place of another starts afresh, not paused.
        if (restart && pauseFlag == 1) {
            pauseFlag = 0;
            view.showPaused(false);
        }
        runDrill(*request);
        request = std::exchange(next, std::nullopt);
        restart = true;
    }
    running = false;
    stopping = false;
    skipping = false;
    atLastQuestion = false;
    if (!ended)
        view.setLoadAvailable(true);
}

double Drill::readTotal(const QString& count, int pairs) {
    // Blanks around the word, which an input method easily leaves behind
    // ("すべて　"), still mean every question rather than none.
    if (Trim(count) == QStringLiteral("すべて"))
        return pairs;
    return TypedNumber(count).value_or(0);
}

qint32 Drill::speedMs() {
    if (const std::optional<double> speed = TypedNumber(view.speedText()))
        waitMs = DurationMs(*speed);
    return waitMs;
}

void Drill::askQuestion(const QuestionBank& bank, Order order) {
    atLastQuestion = questionTotal == questionNo;
    updatePauseAvailable();
    view.showHeader(questionNo, questionTotal);
    if (!view.soundOff())
        platform.beep();
    const int pair = bank.pairAsked(questionNo, order);
    view.showQuestion(bank.question(pair));
    waitPlain(speedMs());
    if (stopping || ended)
        return;
    if (!view.answersOn()) {
        // Without answers a pause holds where the answer would have come.
        waitPausable(0);
        return;
    }
    if (!view.soundOff())
        platform.beep();
    // The answer is always the question's own: a step made during the
    // question's time moves the question asked next, not this answer.
    view.showAnswer(bank.answer(pair));
    waitPausable(speedMs());
}

void Drill::runDrill(const Request& request) {
    QuestionBank& bank = *request.bank;
    const int pairs = bank.pairCount();
    if (pairs == 0)
        return;
    view.setPauseAvailable(true);
    view.setLoadAvailable(false);
    view.hideAnswer();
    atLastQuestion = false;
    if (request.order == Order::Random)
        bank.shuffle([this] { return platform.nextRandom(); });
    questionTotal = readTotal(request.count, pairs);

    // Everything below reads questionNo and the settings anew at each step:
    // a step during a pause moves the question asked next, and a change of
    // the speed box counts from the next wait. Only the end is taken once.
    const double end = questionTotal;
    int questionsWithoutPump = 0;
    questionNo = 1;
    while (questionNo <= end) {
        const quint64 pumpsBefore = pumps;
        askQuestion(bank, request.order);
        if (stopping || ended)
            return;
        // At speed 0 no wait pumps, and a count of 9999999999999 would keep
        // the window from answering any click, the exit button's too, for
        // months. Up to 10,000 questions such a run still completes inside
        // its click, as a short one does.
        questionsWithoutPump = pumps == pumpsBefore ? questionsWithoutPump + 1 : 0;
        if (questionsWithoutPump == kQuestionsBetweenPumps) {
            questionsWithoutPump = 0;
            platform.pumpEvents(0);
            if (stopping || ended)
                return;
        }
        questionNo = questionNo + 1;
    }
}
