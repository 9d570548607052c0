#include "window/TimeBar.h"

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
        setFormat(wait->held ? QStringLiteral("停止中") : QStringLiteral("PageDown で次へ"));
        return;
    }
    const qint64 now = platform.monotonicNs();
    const qint64 length = *wait->deadlineNs - wait->startNs;
    const qint64 left = std::max<qint64>(*wait->deadlineNs - now, 0);
    setValue(length > 0 ? int(left * kFull / length) : 0);
    if (left == 0) {
        // Held past its deadline, the run goes on at the resume; a wait
        // that is over otherwise is about to be followed by the next.
        setFormat(wait->held ? QStringLiteral("停止中：再開すると次へ進みます") : QString());
        return;
    }
    const QString seconds = QString::number(double(left) / 1e9, 'f', 1);
    setFormat(wait->held ? QStringLiteral("停止中　あと %1 秒").arg(seconds)
                         : QStringLiteral("あと %1 秒").arg(seconds));
    if (!isVisible())
        return;
    // The next step, or the deadline itself when it comes sooner.
    const qint64 at = std::min(now + kStepMs * 1'000'000, *wait->deadlineNs);
    nextStep = platform.schedule(at, [this] {
        nextStep = 0;
        step();
    });
}
