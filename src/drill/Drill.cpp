#include "drill/Drill.h"

#include "bank/Shuffle.h"
#include "drill/DrillHost.h"
#include "platform/Platform.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// The last slot that the cyclic fill writes; slots 202 and 203 stay as the
// load left them (never written, so empty).
constexpr int kLastFilledSlot = 201;

// The line in slot `slot` of a copy, or an empty line of class 0 for a slot
// that the tables do not have. A run reads slot 2 * questionNo + 1, and a
// count of 150, or a nested run that left questionNo at 120, puts that far
// beyond slot 203; such a question reads as empty, like slots 202 and 203.
ClassifiedLine SlotLine(const TextTable& text, const ClassTable& lineClasses, double slot) {
    if (!(slot >= 0 && slot < kSlots) || slot != std::floor(slot))
        return {};
    const auto index = std::size_t(slot);
    return {text[index], lineClasses[index]};
}

// Keeps the count of runs in progress right also when a run is left by an
// exception (a test's fake ending the program from inside a wait).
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

Drill::Drill(Platform& platform, DrillHost& host) : platform(platform), host(host) {}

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

QString Drill::FromQuestionCaption() const {
    return QStringLiteral("第") + NumberText(questionNo + 1) + QStringLiteral("問から");
}

void Drill::PauseCommand() {
    if (pauseFlag != 0) {
        pauseFlag = 0;
        host.setPauseDisplayShown(false);
        return;
    }
    pauseFlag = 1;
    host.setLabel7Caption(FromQuestionCaption());
    host.setPauseDisplayShown(true);
}

void Drill::StepCommand(int index) {
    // The forward limit tests for equality: with a total of 7.5 it never
    // applies, questionNo may pass the total and the run ends at its next
    // advance.
    if (index == 0) {
        questionNo = questionNo - 1;
        if (questionNo < 0)
            questionNo = 0;
        host.setLabel7Caption(FromQuestionCaption());
    }
    if (index == 1) {
        questionNo = questionNo + 1;
        if (questionNo == questionTotal)
            questionNo = questionTotal - 1;
        host.setLabel7Caption(FromQuestionCaption());
    }
}

bool Drill::PrepareRun() {
    if (depth >= kMaxDepth)
        return false;
    host.setCommand3Enabled(true);
    host.setCommand6Enabled(false);
    host.hideAnswerRows();
    return true;
}

void Drill::StartCommand(QuestionBank& bank) {
    if (!PrepareRun())
        return;
    RunDrill(bank.lineText, bank.lineClass, bank.lineCount);
}

void Drill::RandomCommand(QuestionBank& bank) {
    if (!PrepareRun())
        return;
    ShuffleMix(bank, [this] { return platform.nextRandom(); });
    RunDrill(bank.mixText, bank.mixClass, bank.lineCount);
}

void Drill::RunDrill(TextTable& text, ClassTable& lineClasses, int lineCount) {
    if (depth >= kMaxDepth)
        return;
    const DepthGuard guard(depth);
    // The bank reads at most 201 lines; a count from elsewhere is held to
    // that so the fill never writes outside the tables.
    lineCount = std::clamp(lineCount, 0, kMaxLines);

    // Slots from lineCount on repeat the questions from slot 2 on, so a count
    // larger than the file's repeats question 1 onward. For 0 to 2 lines j
    // never comes back to 2 and runs up to 203 at most.
    int j = 2;
    for (int i = lineCount; i <= kLastFilledSlot; ++i) {
        Q_ASSERT_X(j < kSlots, "Drill::RunDrill", "the cyclic fill reads inside the tables");
        text[std::size_t(i)] = text[std::size_t(j)];
        lineClasses[std::size_t(i)] = lineClasses[std::size_t(j)];
        j = j + 1;
        if (j == lineCount)
            j = 2;
    }

    // Blanks around the word, which an input method easily leaves behind
    // ("すべて　"), still mean every question rather than none.
    const QString count = host.countText();
    if (Trim(count) == QStringLiteral("すべて"))
        questionTotal = std::floor(lineCount / 2.0) - 1;
    else
        questionTotal = NumberEntry(count);

    // Everything below reads questionNo, questionTotal and the controls anew
    // at each step: a step click during the question wait already changes
    // which answer is laid out, and a nested run leaves both numbers as it
    // ended them. Only the end is taken once.
    const double end = questionTotal;
    int questionsWithoutPump = 0;
    questionNo = 1;
    while (questionNo <= end) {
        const quint64 pumpsBefore = pumps;
        if (questionTotal == questionNo)
            host.setCommand3Enabled(false);
        host.clearPicture();
        host.drawPictureLine(55, 50, 5,
                             QStringLiteral("No.") + NumberText(questionNo) + QLatin1Char(' '));
        host.drawPictureLine(25, 800, 35,
                             QStringLiteral("全") + NumberText(questionTotal) + QLatin1Char(' ') +
                                 QStringLiteral("問"));
        if (!host.soundOff())
            platform.beep();
        const ClassifiedLine question = SlotLine(text, lineClasses, 2 * questionNo);
        host.layoutQuestion(question.text, question.lineClass);
        WaitPlain(DurationMs(NumberEntry(host.speedText())));
        if (host.answersOn()) {
            if (!host.soundOff())
                platform.beep();
            host.showAnswerRowsBlue();
            const ClassifiedLine answer = SlotLine(text, lineClasses, 2 * questionNo + 1);
            host.layoutAnswer(answer.text, answer.lineClass);
            WaitPausable(DurationMs(NumberEntry(host.speedText())));
        }
        // At speed 0 no wait pumps, and a count of 9999999999999 would keep
        // the window from answering any click, the exit button's too, for
        // months. Up to 10,000 questions such a run still completes inside
        // its click, as a short one does.
        questionsWithoutPump = pumps == pumpsBefore ? questionsWithoutPump + 1 : 0;
        if (questionsWithoutPump == kQuestionsBetweenPumps) {
            questionsWithoutPump = 0;
            platform.pumpEvents(0);
        }
        questionNo = questionNo + 1;
    }
    host.setCommand6Enabled(true);
}
