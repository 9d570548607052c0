#pragma once

#include "drill/DrillView.h"

#include <QtGlobal>

#include <optional>

/// How long a run takes by the drill's own rules, as values: each question
/// waits the speed's time, and its answer as long again with answers on;
/// with answers off the answer's wait takes no time. At speed 0 every wait
/// lasts until the teacher moves on, and no time can be told. It reads no
/// clock and knows no view.

/// The time in milliseconds of a run of `questions` questions whose waits
/// take `waitMs` each.
qint64 RunMs(qint32 waitMs, qint64 questions, bool answersOn);

/// The time that a start would take with the settings `speed` and `count`
/// over a file of `pairs` complete pairs: none for speed 0, for settings
/// that would start nothing (no number, a negative speed, a count of 0 or
/// beyond Drill::kMaxQuestionCount) and for a file without a pair.
std::optional<qint64> StartMs(std::optional<double> speed, std::optional<QuestionCount> count,
                              qint64 pairs, bool answersOn);

/// The time a run has left after the wait in progress has ended: the
/// answer's wait of question `questionNo` when the wait in progress is its
/// question's and answers are on, and the questions after it of `total`,
/// each with its waits of `waitMs`.
qint64 TimeAfterWaitMs(qint32 waitMs, bool answersOn, qint64 questionNo, qint64 total,
                       DrillWait::Of of);
