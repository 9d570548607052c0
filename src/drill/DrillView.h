#pragma once

#include "text/Line.h"

#include <QString>

/// What a drill shows and what it reads, in the drill's own terms: a header
/// for the question in hand, the question and its answer, whether pausing
/// and loading are open to the user, and the settings the user has chosen.
///
/// The window implements it with its controls; tests implement it with a
/// recorder. The drill never learns which control shows what, where it
/// stands or in which colour. Every call acts at once and never waits.
class DrillView {
public:
    /// Why a start asked for was not made.
    enum class StartProblem {
        /// The speed box holds no number.
        SpeedIsNoNumber,
        /// The count box holds neither a number nor "すべて".
        CountIsNoNumber,
        /// The file has no question with its answer line.
        NoCompletePair,
    };

    virtual ~DrillView() = default;

    /// Replaces the header with that of question `questionNo` of `total`
    /// questions. The total may be fractional (a count of 7.5 was typed).
    virtual void showHeader(double questionNo, double total) = 0;
    /// Lays `line` out as the question. The answer rows are blanked too, but
    /// stay shown or hidden as they are.
    virtual void showQuestion(const Line& line) = 0;
    /// Shows the answer rows in the answer colour with `line` laid out in
    /// them, behind what the question left there.
    virtual void showAnswer(const Line& line) = 0;
    /// Hides the answer rows.
    virtual void hideAnswer() = 0;

    /// Opens or closes the pause to the user.
    virtual void setPauseAvailable(bool available) = 0;
    /// Opens or closes loading a question file to the user.
    virtual void setLoadAvailable(bool available) = 0;
    /// Shows or hides the paused state: its sign, the question to resume
    /// from and the two step buttons.
    virtual void showPaused(bool paused) = 0;
    /// Tells the question with which the run goes on when it is resumed.
    virtual void showResumeFrom(double questionNo) = 0;

    /// Tells the user why the drill did not start, and what to correct.
    virtual void refuseStart(StartProblem problem) = 0;

    /// The text of the speed box as it stands now.
    virtual QString speedText() const = 0;
    /// The text of the count box as it stands now.
    virtual QString countText() const = 0;
    /// Whether each question's answer is to be shown.
    virtual bool answersOn() const = 0;
    /// Whether the beeps are off.
    virtual bool soundOff() const = 0;
};
