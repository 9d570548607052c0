/*
 * Turns the last TeacherPicture given into one line of text and keeps that line moving. showTimes
 * and showEvent both go through tick(), which drops the pending timer before it sets a new one, so
 * at most one is due at a time.
 */
#include "classroom/RunTime.h"

#include "messages/Messages.h"

#include <algorithm>
#include <utility>

namespace {

constexpr qint64 kNsPerMs = 1'000'000;
constexpr qint64 kNsPerSecond = 1'000'000'000;

bool isRunning(const TeacherPicture& teacher) {
    return teacher.phase == TeacherPhase::Asking || teacher.phase == TeacherPhase::Paused;
}

} // namespace

RunTimeLabel::RunTimeLabel(Platform& platform, QWidget* parent)
    : QLabel(parent), platform(platform) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

RunTimeLabel::~RunTimeLabel() {
    // The scheduled call holds `this`, so it must not outlive the label.
    platform.cancel(nextTick);
}

void RunTimeLabel::showTimes(const TeacherPicture& teacher) {
    times = teacher;
    tick();
}

void RunTimeLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    tick();
}

void RunTimeLabel::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    platform.cancel(std::exchange(nextTick, 0));
}

void RunTimeLabel::tick() {
    platform.cancel(std::exchange(nextTick, 0));
    if (!isRunning(times)) {
        setText(times.startMs ? StartTimeText(*times.startMs) : QString());
        return;
    }
    // At speed 0 the teacher sets the pace: no time is told, and nothing
    // is scheduled.
    if (!times.afterWaitMs || !times.wait || !times.wait->deadlineNs) {
        setText(QString());
        return;
    }
    const qint64 now = platform.monotonicNs();
    const qint64 passedNs = std::max<qint64>(now - times.runStartNs, 0);
    // A wait past its deadline counts as 0 here, never as negative time.
    const qint64 leftMs =
        *times.afterWaitMs + std::max<qint64>(*times.wait->deadlineNs - now, 0) / kNsPerMs;
    setText(RunTimeText(passedNs / kNsPerMs, leftMs));
    if (!isVisible())
        return;
    // At the next whole second of the time passed.
    const qint64 next = times.runStartNs + (passedNs / kNsPerSecond + 1) * kNsPerSecond;
    // With 3.4 s passed, `next` is the start plus 4 s. Counted from the start, not from now, late
    // ticks do not add up.
    nextTick = platform.scheduleRelaxed(next, [this] {
        nextTick = 0;
        tick();
    });
}
