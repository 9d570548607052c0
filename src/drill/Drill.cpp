#include "drill/Drill.h"

#include "bank/Shuffle.h"
#include "drill/DrillView.h"
#include "drill/Steps.h"
#include "platform/Platform.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// The last slot that the cyclic fill writes; slots 202 and 203 stay as the
// load left them (never written, so empty).
constexpr int kLastFilledSlot = 201;

// The line in slot `slot` of a copy, or an empty expression line for a slot
// that the tables do not have. A run reads slot 2 * questionNo + 1, and a
// count of 150, or a nested run that left questionNo at 120, puts that far
// beyond slot 203; such a question reads as empty, like slots 202 and 203.
Line SlotLine(const TextTable& text, const ClassTable& classes, double slot) {
    if (!(slot >= 0 && slot < kSlots) || slot != std::floor(slot))
        return {};
    const auto index = std::size_t(slot);
    return {text[index], classes[index]};
}

// Keeps the count of runs in progress right however a run is left.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth;
};

} // namespace

Drill::Drill(Platform& platform, DrillView& view) : platform(platform), view(view) {}

void Drill::Wait(qint32 ms, bool pausable) {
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
        if (ended)
            return;
        const qint64 elapsed = quint32(latest - start);
        const bool held = pausable && pauseFlag == 1;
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

void Drill::WaitPlain(qint32 ms) {
    Wait(ms, false);
}

void Drill::WaitPausable(qint32 ms) {
    Wait(ms, true);
}

void Drill::togglePause() {
    if (ended)
        return;
    if (pauseFlag != 0) {
        pauseFlag = 0;
        view.showPaused(false);
        return;
    }
    pauseFlag = 1;
    view.showResumeFrom(questionNo + 1);
    view.showPaused(true);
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

void Drill::clearPause() {
    pauseFlag = 0;
}

void Drill::end() {
    ended = true;
}

bool Drill::PrepareRun() {
    if (ended || depth >= kMaxDepth)
        return false;
    view.setPauseAvailable(true);
    view.setLoadAvailable(false);
    view.hideAnswer();
    return true;
}

void Drill::start(QuestionBank& bank) {
    if (!PrepareRun())
        return;
    RunDrill({bank.lineText, bank.lineClass, bank.lineCount});
}

void Drill::startRandom(QuestionBank& bank) {
    if (!PrepareRun())
        return;
    ShuffleMix(bank, [this] { return platform.nextRandom(); });
    RunDrill({bank.mixText, bank.mixClass, bank.lineCount});
}

void Drill::fill(const Copy& copy) {
    // Slots from lineCount on repeat the questions from slot 2 on, so a count
    // larger than the file's repeats question 1 onward. For 0 to 2 lines j
    // never comes back to 2 and runs up to 203 at most.
    int j = 2;
    for (int i = copy.lineCount; i <= kLastFilledSlot; ++i) {
        Q_ASSERT_X(j < kSlots, "Drill::fill", "the cyclic fill reads inside the tables");
        copy.text[std::size_t(i)] = copy.text[std::size_t(j)];
        copy.classes[std::size_t(i)] = copy.classes[std::size_t(j)];
        j = j + 1;
        if (j == copy.lineCount)
            j = 2;
    }
}

double Drill::readTotal(int lineCount) const {
    // Blanks around the word, which an input method easily leaves behind
    // ("すべて　"), still mean every question rather than none.
    const QString count = view.countText();
    if (Trim(count) == QStringLiteral("すべて"))
        return std::floor(lineCount / 2.0) - 1;
    return NumberEntry(count);
}

void Drill::askQuestion(const Copy& copy) {
    if (questionTotal == questionNo)
        view.setPauseAvailable(false);
    view.showHeader(questionNo, questionTotal);
    if (!view.soundOff())
        platform.beep();
    view.showQuestion(SlotLine(copy.text, copy.classes, 2 * questionNo));
    WaitPlain(DurationMs(NumberEntry(view.speedText())));
    if (ended || !view.answersOn())
        return;
    if (!view.soundOff())
        platform.beep();
    view.showAnswer(SlotLine(copy.text, copy.classes, 2 * questionNo + 1));
    WaitPausable(DurationMs(NumberEntry(view.speedText())));
}

void Drill::RunDrill(const Copy& copy) {
    const DepthGuard guard(depth);
    Q_ASSERT_X(copy.lineCount >= 0 && copy.lineCount <= kMaxLines, "Drill::RunDrill",
               "the bank holds at most 201 lines");
    fill(copy);
    questionTotal = readTotal(copy.lineCount);

    // Everything below reads questionNo, questionTotal and the settings anew
    // at each step: a step click during the question wait already changes
    // which answer is laid out, and a nested run leaves both numbers as it
    // ended them. Only the end is taken once.
    const double end = questionTotal;
    int questionsWithoutPump = 0;
    questionNo = 1;
    while (questionNo <= end) {
        const quint64 pumpsBefore = pumps;
        askQuestion(copy);
        if (ended)
            return;
        // At speed 0 no wait pumps, and a count of 9999999999999 would keep
        // the window from answering any click, the exit button's too, for
        // months. Up to 10,000 questions such a run still completes inside
        // its click, as a short one does.
        questionsWithoutPump = pumps == pumpsBefore ? questionsWithoutPump + 1 : 0;
        if (questionsWithoutPump == kQuestionsBetweenPumps) {
            questionsWithoutPump = 0;
            platform.pumpEvents(0);
            if (ended)
                return;
        }
        questionNo = questionNo + 1;
    }
    view.setLoadAvailable(true);
}
