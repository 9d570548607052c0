#pragma once

#include "text/Line.h"

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <optional>

/// How many questions a run asks: every complete pair of the file, or a
/// whole number as the user typed it (a run starts only for 1 or more), or a
/// number that no run can ask, with a fraction (0.5, 7.5).
class QuestionCount {
public:
    static QuestionCount all() { return QuestionCount(Kind::All, 0); }
    static QuestionCount of(qint64 number) { return QuestionCount(Kind::Whole, number); }
    static QuestionCount fraction() { return QuestionCount(Kind::Fraction, 0); }
    /// The count of a number as typed: a fraction, or a whole number, held
    /// at the limits of qint64 beyond them (1e20, a count of 400 digits).
    static QuestionCount ofTyped(double typed) {
        if (std::isnan(typed) || typed != std::floor(typed))
            return fraction();
        // 2^63, the first double beyond qint64.
        constexpr double kBeyond = 9223372036854775808.0;
        if (typed >= kBeyond)
            return of(std::numeric_limits<qint64>::max());
        if (typed < -kBeyond)
            return of(std::numeric_limits<qint64>::min());
        return of(qint64(typed));
    }

    bool isAll() const { return kind == Kind::All; }
    /// Whether the number typed has a fraction.
    bool isFraction() const { return kind == Kind::Fraction; }
    /// The whole number asked for; 0 for all or a fraction.
    qint64 number() const { return count; }
    bool operator==(const QuestionCount&) const = default;

private:
    enum class Kind { All, Whole, Fraction };
    QuestionCount(Kind kind, qint64 count) : kind(kind), count(count) {}
    Kind kind;
    qint64 count;
};

/// The wait of a run in progress, on the platform's monotonic clock.
struct DrillWait {
    enum class Of {
        /// The question's time, which the pause does not hold.
        Question,
        /// The answer's time, or with answers off the moment where the
        /// answer would have come (a wait that ends where it starts).
        Answer,
    };
    Of of = Of::Question;
    qint64 startNs = 0;
    /// Fixed at the start: the pause does not move it. None for a wait at
    /// speed 0, which lasts until the teacher moves on (Drill::skipWait).
    std::optional<qint64> deadlineNs = 0;
    /// The pause holds the wait: it ends at the resume or at its deadline,
    /// whichever is later; a wait without a deadline, at the first move on
    /// after the resume.
    bool held = false;
    /// Whether the wait lasts until the teacher moves on.
    bool isManual() const { return !deadlineNs; }
    bool operator==(const DrillWait&) const = default;
};

/// The lines that a run shows after the wait in progress, for a view that
/// draws ahead or shows a teacher what comes.
struct ComingLines {
    /// A question with its number in the run and its answer.
    struct Question {
        qint64 number = 0;
        Line question;
        Line answer;
        bool operator==(const Question&) const = default;
    };
    /// During the question's wait with answers on: the question's own
    /// answer, which comes first.
    std::optional<Line> answer;
    /// During every wait of a run: the question asked after the one in hand,
    /// as the steps have left it; none after the last question.
    std::optional<Question> next;
    bool operator==(const ComingLines&) const = default;
};

/// What a drill shows and what it reads, in the drill's own terms: a header
/// for the question in hand, the question and its answer, the wait in
/// progress and what comes after it, whether pausing and loading are open
/// to the user, and the settings the user has chosen, as numbers.
///
/// The window implements it with its controls; tests implement it with a
/// recorder. The drill never learns which control shows what, where it
/// stands or in which colour, nor what the boxes hold as text. Every call
/// acts at once and never waits.
class DrillView {
public:
    /// Why a start asked for was not made.
    enum class StartProblem {
        /// The speed box holds no number.
        SpeedIsNoNumber,
        /// The speed is below 0.
        SpeedIsNegative,
        /// The count box holds neither a number nor "all".
        CountIsNoNumber,
        /// The count is below 1 or not a whole number (0, 0.5, -1, 7.5).
        CountIsNotPositiveWhole,
        /// The count is beyond Drill::kMaxQuestionCount (100000, 1e20).
        CountIsTooLarge,
        /// The file has no question with its answer line.
        NoCompletePair,
        /// A re-run of the marked questions was asked for, and none is
        /// marked.
        NoMarkedPair,
    };

    virtual ~DrillView() = default;

    /// Replaces the header with that of question `questionNo` of `total`
    /// questions.
    virtual void showHeader(qint64 questionNo, qint64 total) = 0;
    /// Lays `line` out as the question. The answer rows are blanked too, but
    /// stay shown or hidden as they are.
    virtual void showQuestion(const Line& line) = 0;
    /// Shows the answer rows in the answer colour with `line` laid out in
    /// them, behind what the question left there.
    virtual void showAnswer(const Line& line) = 0;
    /// Hides the answer rows.
    virtual void hideAnswer() = 0;
    /// Hands what the calls before it have shown to the window system at
    /// once, rather than when the event loop next gets to it, and returns the
    /// moment on the platform's clock at which the showing was done. A wait
    /// that takes time begins at that moment, so it counts from when its
    /// question or answer was shown.
    virtual qint64 present() = 0;

    /// Tells the wait in progress whenever it begins, is held or let go;
    /// none once the run has ended. A wait without a deadline (speed 0) ends
    /// when the teacher moves on.
    virtual void showWait(const std::optional<DrillWait>& wait) = 0;
    /// Tells what comes after the wait in progress whenever it changes: at
    /// every wait, and when a step moves the question asked next.
    virtual void showComing(const ComingLines& coming) = 0;

    /// Opens or closes the pause to the user.
    virtual void setPauseAvailable(bool available) = 0;
    /// Opens or closes loading a question file to the user.
    virtual void setLoadAvailable(bool available) = 0;
    /// Shows or hides the paused state: its sign, the question to resume
    /// from and the two step buttons.
    virtual void showPaused(bool paused) = 0;
    /// Tells the question with which the run goes on when it is resumed.
    virtual void showResumeFrom(qint64 questionNo) = 0;

    /// Tells the user why the drill did not start, and what to correct.
    virtual void refuseStart(StartProblem problem) = 0;

    /// The speed as it stands now: 1 is four seconds a wait, 0 a wait until
    /// the teacher moves on; none when what the user has chosen is no
    /// number.
    virtual std::optional<double> speed() const = 0;
    /// The number of questions as it stands now; none when what the user has
    /// chosen is neither a number nor "all".
    virtual std::optional<QuestionCount> count() const = 0;
    /// Whether each question's answer is to be shown.
    virtual bool answersOn() const = 0;
    /// Whether the beeps are off.
    virtual bool soundOff() const = 0;
};
