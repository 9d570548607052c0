#pragma once

#include "board/Lesson.h"
#include "platform/Platform.h"

#include <QLabel>

/// The time of a drill, for the teacher, beside the bar of the time left:
/// between runs the time a start would take (「約 4分20秒」), during a run
/// the time since its start and the time it has left (「経過 1分05秒　のこり
/// 約 3分15秒」); nothing at speed 0, where the teacher sets the pace. It reads the
/// times from the teacher's picture, and the clock to move them on: once a
/// second during a run while it is shown, scheduling nothing otherwise.
class RunTimeLabel : public QLabel {
    Q_OBJECT
public:
    RunTimeLabel(Platform& platform, QWidget* parent);
    ~RunTimeLabel() override;

    /// Shows the times of `teacher`.
    void showTimes(const TeacherPicture& teacher);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Platform& platform;
    TeacherPicture times;
    Platform::TimerId nextTick = 0;

    void tick();
};
