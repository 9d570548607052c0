#pragma once

#include "board/BoardView.h"
#include "board/Lesson.h"
#include "board/TeacherPhase.h"
#include "drill/DrillView.h"
#include "messages/Messages.h"
#include "platform/Platform.h"
#include "text/Line.h"

#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Commands;
class Drill;
class DrillSettings;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QuestionBank;
class RunTimeLabel;
class Stage;
class TimeBar;

/// The teacher's view: a window of its own with every control of the main
/// window (twins that work as the window's, see Twins.h), a copy of the
/// class's board as it is drawn, the answer of its question always (drawn in
/// grey in the answer rows while the class does not see it), the next
/// question with its answer, a bar of the time left, the state of the drill,
/// the marked questions, the time of the drill, and the buttons 次へ, もう一度,
/// 「もう一度」の問題だけ, しるしを消す, 「もう一度」の問題を保存 and 画面を入れかえる. The boards are drawn with the same rows and fonts as
/// the class's, smaller. It fits a 1366 × 768 laptop at 125 %.
///
/// It shows what it is told; its buttons and keys are the program's
/// commands and its boxes edit the one DrillSettings, so that the drill
/// stays the window's.
class TeacherView : public QWidget {
    Q_OBJECT
public:
    /// The view, hidden, with twins of the controls on `stage`: its buttons
    /// and keys are `commands`, its boxes edit `settings`.
    TeacherView(Platform& platform, const Stage& stage, const Commands& commands,
                DrillSettings& settings);

    /// Shows the class's board and what the teacher sees beside it.
    void showPicture(const BoardPicture& board, const TeacherPicture& teacher);
    /// Renders ahead the teacher's copy of what the class's board shows next,
    /// `classAhead`, when `coming` comes: the next question's answer in the
    /// teacher's grey, until the class sees it.
    void prepare(const BoardAhead& classAhead, const ComingLines& coming);
    /// Gives both boards the face now current (BoardView::applyFace).
    void applyFace();
    /// Shows the window's notice (a box to correct, a load that failed).
    void showNotice(const QString& text);
    /// Puts the focus in the view's box of `role`, its text selected for
    /// correcting; false when the view has no such box.
    bool focusBox(Role role);
    /// Opens or closes 画面を入れかえる.
    void setSwapAvailable(bool available);

signals:
    /// 画面を入れかえる; 次へ, もう一度 and 「もう一度」の問題だけ are commands.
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
    RunTimeLabel* runTime = nullptr;
    QListWidget* markList = nullptr;
    QLabel* marksCaption = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* markButton = nullptr;
    QPushButton* markedRunButton = nullptr;
    QPushButton* clearMarksButton = nullptr;
    QPushButton* saveMarkedButton = nullptr;
    QPushButton* swapButton = nullptr;
    /// The Speed and 問題数 boxes.
    std::array<std::pair<Role, QComboBox*>, 2> boxes{};
    TeacherPicture shown;
    bool shownOnce = false;
    /// The setting ふりがな of the class's board last shown.
    RubyShown shownRuby = RubyShown::Always;

    void build(Platform& platform, const Stage& stage, const Commands& commands,
               DrillSettings& settings);
    void showMarks(const TeacherPicture& teacher);
};
