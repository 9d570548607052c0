#pragma once

#include "drill/DrillView.h"
#include "platform/Platform.h"
#include "text/Line.h"
#include "window/BoardView.h"
#include "window/Messages.h"
#include "window/TeacherPhase.h"

#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Drill;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QuestionBank;
class Stage;
class TimeBar;

/// What the teacher's view shows besides a copy of the board, in its own
/// terms: the state of the drill, the question on the board with its answer,
/// the question that comes next with its answer, the wait in progress and
/// the marked questions.
struct TeacherPicture {
    TeacherPhase phase = TeacherPhase::Ready;
    /// While paused, the question the run goes on from.
    double resumeFrom = 0;
    /// The answer of the question on the board, shown or not.
    std::optional<Line> answer;
    /// The question asked after the one on the board.
    std::optional<ComingLines::Question> next;
    std::optional<DrillWait> wait;
    /// The marked pairs in file order, each with its question.
    std::vector<std::pair<int, Line>> marks;
    /// The pair whose question is on the board, and whether it is marked.
    std::optional<int> pairOnBoard;
    bool markedNow = false;
    bool operator==(const TeacherPicture&) const = default;
};

/// The teacher's picture of `drill` over `bank`.
TeacherPicture TeacherPictureOf(const Drill& drill, const QuestionBank& bank);

/// The teacher's view: a window of its own with every control of the main
/// window (twins that work as the window's, see Twins.h), a copy of the
/// class's board as it is drawn, the answer of its question always (drawn in
/// grey in the answer rows while the class does not see it), the next
/// question with its answer, a bar of the time left, the state of the drill,
/// the marked questions, and the buttons 次へ, もう一度, 「もう一度」の問題だけ
/// and 画面を入れかえる. The boards are drawn with the same rows and fonts as
/// the class's, smaller. It fits a 1366 × 768 laptop at 125 %.
///
/// It shows what it is told and passes its own buttons on as signals; the
/// window's commands and the drill stay the window's.
class TeacherView : public QWidget {
    Q_OBJECT
public:
    /// The view, hidden, with twins of the controls on `stage`.
    TeacherView(Platform& platform, const Stage& stage);

    /// Shows the class's board and what the teacher sees beside it.
    void showPicture(const BoardPicture& board, const TeacherPicture& teacher);
    /// Renders ahead the teacher's copy of what the class's board shows next,
    /// `classAhead`, when `coming` comes: the next question's answer in the
    /// teacher's grey, until the class sees it.
    void prepare(const BoardAhead& classAhead, const ComingLines& coming);
    /// Shows the window's notice (a box to correct, a load that failed).
    void showNotice(const QString& text);
    /// Puts the focus in the twin of the window's box `source`, its text
    /// selected for correcting; false when the view has no twin of it.
    bool focusTwinOf(const QComboBox* source);
    /// Opens or closes 画面を入れかえる.
    void setSwapAvailable(bool available);

signals:
    /// 次へ, もう一度, 「もう一度」の問題だけ and 画面を入れかえる.
    void nextClicked();
    void markClicked();
    void markedRunClicked();
    void swapClicked();
    /// The view was closed from its frame.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BoardView* classBoard = nullptr;
    BoardView* nextBoard = nullptr;
    QLabel* boardCaption = nullptr;
    QLabel* nextCaption = nullptr;
    QLabel* state = nullptr;
    QLabel* notice = nullptr;
    TimeBar* bar = nullptr;
    QListWidget* markList = nullptr;
    QLabel* marksCaption = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* markButton = nullptr;
    QPushButton* markedRunButton = nullptr;
    QPushButton* swapButton = nullptr;
    /// The window's Speed and 問題数 boxes, each with its twin here.
    std::array<std::pair<const QComboBox*, QComboBox*>, 2> boxTwins{};
    TeacherPicture shown;
    bool shownOnce = false;

    void build(Platform& platform, const Stage& stage);
    void showMarks(const TeacherPicture& teacher);
};
