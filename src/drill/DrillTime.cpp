/*
 * Reckons a run's length in milliseconds from equal waits, one per question and a second for its
 * answer when answers are on.
 */
#include "drill/DrillTime.h"

#include "drill/Drill.h"
#include "text/TextHelpers.h"

#include <algorithm>

qint64 RunMs(qint32 waitMs, qint64 questions, bool answersOn) {
    // Widened before multiplying: 99999 questions at 30000 ms with answers come to 5,999,940,000
    // ms, beyond 32 bits.
    const qint64 each = qint64(std::max<qint32>(waitMs, 0)) * (answersOn ? 2 : 1);
    return std::max<qint64>(questions, 0) * each;
}

std::optional<qint64> StartMs(std::optional<double> speed, std::optional<QuestionCount> count,
                              qint64 pairs, bool answersOn) {
    // Written as !(> 0) so that NaN gives no time either, like speed 0, whose waits have no set
    // length.
    if (!speed || !(*speed > 0) || !count || count->isFraction() || pairs < 1)
        return std::nullopt;
    const qint64 questions = count->isAll() ? pairs : count->number();
    // The same limits as in Drill::begin, so a count refused there gets no time here.
    if (questions < 1 || questions > Drill::kMaxQuestionCount)
        return std::nullopt;
    return RunMs(DurationMs(*speed), questions, answersOn);
}

qint64 TimeAfterWaitMs(qint32 waitMs, bool answersOn, qint64 questionNo, qint64 total,
                       DrillWait::Of of) {
    // At question 3 of 10, waits of 2000 ms and answers on, the question's wait leaves 2000 + 7 ×
    // 4000 = 30000 ms; the answer's wait leaves 28000.
    const qint64 answer =
        of == DrillWait::Of::Question && answersOn ? std::max<qint32>(waitMs, 0) : 0;
    return answer + RunMs(waitMs, total - questionNo, answersOn);
}
