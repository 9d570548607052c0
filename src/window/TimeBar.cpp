/*
 * Runs the bar down by a chain of single timers, each step() cancelling the pending one and
 * scheduling at most one successor, its id kept in nextStep. A changed wait or a show event starts
 * the chain afresh, and hiding breaks it. Each value is computed from the clock, so late steps add
 * up to no drift.
 */
#include "window/TimeBar.h"

#include "window/Messages.h"

#include <algorithm>
#include <utility>

TimeBar::TimeBar(Platform& platform, QWidget* parent) : QProgressBar(parent), platform(platform) {
    setRange(0, kFull);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setFormat(QString());
}

TimeBar::~TimeBar() {
    // The scheduled callback holds this, so it must not outlive the bar.
    platform.cancel(nextStep);
}

void TimeBar::showWait(const std::optional<DrillWait>& shown) {
    if (shown == wait)
        return;
    wait = shown;
    step();
}

void TimeBar::showEvent(QShowEvent* event) {
    QProgressBar::showEvent(event);
    step();
}

void TimeBar::hideEvent(QHideEvent* event) {
    QProgressBar::hideEvent(event);
    platform.cancel(std::exchange(nextStep, 0));
}

void TimeBar::step() {
    platform.cancel(std::exchange(nextStep, 0));
    if (!wait) {
        setValue(0);
        setFormat(QString());
        return;
    }
    if (wait->isManual()) {
        setValue(kFull);
        setFormat(TimeLeftText(*wait, 0));
        return;
    }
    const qint64 now = platform.monotonicNs();
    const qint64 length = *wait->deadlineNs - wait->startNs;
    const qint64 left = std::max<qint64>(*wait->deadlineNs - now, 0);
    // Multiplying first keeps the fraction: 2.4 s left of 3 s gives 800. A wait of no length shows
    // 0 instead of dividing by zero.
    setValue(length > 0 ? int(left * kFull / length) : 0);
    setFormat(TimeLeftText(*wait, left));
    // Nothing moves once the deadline has passed, nor in a bar not shown.
    if (left == 0 || !isVisible())
        return;
    // The next step, or the deadline itself when it comes sooner.
    const qint64 at = std::min(now + kStepMs * 1'000'000, *wait->deadlineNs);
    nextStep = platform.schedule(at, [this] {
        // This timer has fired, so its id is dropped before step() would cancel it.
        nextStep = 0;
        step();
    });
}
