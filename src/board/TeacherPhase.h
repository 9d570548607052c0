#pragma once

/// The state of the drill as the teacher's view tells it, and its words: a
/// state of the view, worked out from the drill where the view is made up
/// (TeacherView), not a code of a layer below, so it is declared here and
/// not with the sentences for those (Messages).

#include <QString>

enum class TeacherPhase {
    /// No run since the load, or since Esc ended the last one: 出題前.
    Ready,
    /// A run goes on: 出題中.
    Asking,
    /// A run is paused: 停止中, with the question it goes on from.
    Paused,
    /// The last run has ended and its last question is on the board: 終わり.
    Over,
};

/// 「出題前」「出題中」「停止中　第 5問から」「終わり　10問」: `number` is
/// the question a pause goes on from, or the questions a run that is over
/// asked.
QString TeacherPhaseText(TeacherPhase phase, qint64 number);
