#pragma once

#include "board/BoardView.h"
#include "classroom/TeacherView.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class BoardWindow;
class Commands;
class DrillSettings;
class QScreen;
class QWidget;
class Stage;

/// The screens of a classroom: besides the window (normal or full screen),
/// the board alone for the class (BoardWindow) and the teacher's view
/// (TeacherView), where each goes and when they come and go.
///
/// - The board alone goes full screen on a screen the window is not on (the
///   largest other one) and the teacher's view where the window was; with
///   one screen it fills that screen. The window hides meanwhile, and
///   leaving the board alone gives it back where it was.
/// - The teacher's view opened by itself goes beside the window, which moves
///   over where the two fit side by side only so; closing the view while the
///   board alone shows gives the one window back.
/// - 画面を入れかえる swaps the board alone and the teacher's view between
///   their screens; not on Wayland, where the program cannot move the
///   teacher's view.
/// - A screen that goes while the board alone shows on it, or the teacher's
///   view beside it, gives the one window back; windows land wholly on a
///   screen that is left.
///
/// It shows what the window tells it and passes the teacher's buttons and
/// the board's clicks on as signals; it holds nothing of the drill.
class Classroom : public QObject {
    Q_OBJECT
public:
    /// The classroom of `window`, whose design `stage` draws; its windows
    /// take `commands` and edit `settings`.
    Classroom(Platform& platform, QWidget& window, Stage& stage, const Commands& commands,
              DrillSettings& settings);
    ~Classroom() override;

    bool isBoardAlone() const { return boardAlone; }
    bool isTeacherOpen() const;
    /// Whether a window of the classroom is shown, so that the window works
    /// out what to show in them only then.
    bool isShowing() const { return boardAlone || isTeacherOpen(); }
    /// The two windows once made, null before.
    BoardWindow* boardWindow() const { return board.get(); }
    TeacherView* teacherView() const { return teacher.get(); }

    /// Shift+F11: the board alone, and with two screens the teacher's view.
    void showBoardAlone();
    /// Back to the one window; nothing when the board alone is not shown.
    void leaveBoardAlone();
    /// Ctrl+T: the teacher's view beside the window, or closed again.
    void toggleTeacher();
    /// 画面を入れかえる.
    void swapScreens();

    /// Shows the pictures of the class's board and of the teacher's side.
    void showPictures(const BoardPicture& board, const TeacherPicture& teacher);
    /// Shows the picture of the class's board in the board alone only.
    void showBoardPicture(const BoardPicture& board);
    /// Renders ahead in the windows shown what the class's board shows
    /// next, `ahead`, when `coming` comes.
    void prepare(const BoardAhead& ahead, const ComingLines& coming);
    /// Paints at once what has changed in the board alone, and in the
    /// teacher's view, when they are shown.
    void paintBoardNow();
    void paintTeacherNow();
    /// Shows the window's notice in the teacher's view.
    void showNotice(const QString& text);
    /// The program ends: every window of the classroom goes at once.
    void hideAll();
    /// The screen of that name, when it is there and the window is not on
    /// it, takes the board alone instead of the largest other screen.
    void preferBoardScreen(const QString& name) { preferredBoard = name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// The board alone went to the screen `name` (Shift+F11, a swap).
    void boardScreenChosen(const QString& name);
    /// A window was made, with the commands' keys: the window watches its
    /// boxes being typed in.
    void windowMade(QWidget* window);

private:
    Platform& platform;
    QWidget& window;
    Stage& stage;
    const Commands& commands;
    DrillSettings& settings;
    std::unique_ptr<BoardWindow> board;
    std::unique_ptr<TeacherView> teacher;
    bool boardAlone = false;
    QString preferredBoard;
    /// Whether the board alone opened the teacher's view, which then closes
    /// with it; else the place the view had before, which it gets back.
    bool teacherCameWithBoard = false;
    QRect teacherPlaceBefore;
    QString notice;
    /// Since a screen went: the window system moves and resizes the teacher's
    /// view onto another in steps, each of which is checked for a while.
    QElapsedTimer settling;

    BoardWindow& boardWindowMade();
    TeacherView& teacherViewMade();
    void openTeacherBeside();
    void placeTeacher(QScreen* screen, QPoint frameTopLeft);
    void closeTeacher();
    void updateSwap();
    void onScreenRemoved(QScreen* screen);
};
