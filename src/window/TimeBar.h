#pragma once

#include "drill/DrillView.h"
#include "platform/Platform.h"

#include <QProgressBar>

#include <optional>

/// The time left in the wait in progress, for the teacher: a bar that
/// empties towards the wait's deadline, with a few words on it ("あと 2.4
/// 秒", "停止中", "PageDown で次へ"). It moves on the platform's clock, a step
/// every tenth of a second while the wait has time left and the bar is
/// shown, and schedules nothing otherwise: not for a wait that lasts until
/// the teacher moves on, nor once the deadline has passed.
class TimeBar : public QProgressBar {
    Q_OBJECT
public:
    /// The bar's steps: its value runs from kFull at the wait's start to 0
    /// at its deadline.
    static constexpr int kFull = 1000;
    static constexpr qint64 kStepMs = 100;

    TimeBar(Platform& platform, QWidget* parent);
    ~TimeBar() override;

    /// Shows `wait`; none empties the bar.
    void showWait(const std::optional<DrillWait>& wait);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Platform& platform;
    std::optional<DrillWait> wait;
    Platform::TimerId nextStep = 0;

    void step();
};
