#include "classroom/Classroom.h"

#include "board/Frames.h"
#include "board/Scale.h"
#include "board/Stage.h"
#include "classroom/BoardWindow.h"
#include "window/Commands.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The margins of `window`'s frame, or the assumed ones while it is hidden:
// a hidden window's are those it had before, or none yet.
QMargins frameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle && window.isVisible() ? handle->frameMargins() : QMargins();
    return frame.isNull() ? kAssumedFrame : frame;
}

// Whether the program may place its windows. On Wayland it may not: a
// window picks its screen only by going full screen there, so the board
// alone can move, but the teacher's view stays where the compositor put it,
// and a swap would cover it with the board.
bool windowsCanBePlaced() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The screen for the class, other than `home`: the one named `preferred`
// where it is there, else the largest, as a projector mostly is; `home`
// itself where there is no other.
QScreen* classScreen(QScreen* home, const QString& preferred) {
    QScreen* chosen = nullptr;
    qint64 largest = 0;
    for (QScreen* screen : SensibleScreens()) {
        if (screen != home && !preferred.isEmpty() && screen->name() == preferred)
            return screen;
        const qint64 area = qint64(screen->geometry().width()) * screen->geometry().height();
        if (screen != home && area > largest) {
            largest = area;
            chosen = screen;
        }
    }
    return chosen ? chosen : home;
}

// Moves `window` wholly onto the screen that holds most of it, shrunk to it
// where it is too large: after a screen has gone, say.
void keepOnAScreen(QWidget& window) {
    if (!window.isVisible() || window.isFullScreen())
        return;
    const QList<QScreen*> screens = SensibleScreens();
    QList<QRect> areas;
    for (const QScreen* screen : screens)
        areas << screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    bool wholly = false;
    const int most = AreaHoldingMost(frame, areas, &wholly);
    if (wholly || areas.isEmpty())
        return;
    const QRect area = areas[most >= 0 ? most : 0];
    const QMargins margins = frameOf(window);
    const QSize outer = frame.size().boundedTo(area.size());
    window.resize(outer.shrunkBy(margins));
    window.move(PlacedInside(QRect(frame.topLeft(), outer), area));
}

} // namespace

Classroom::Classroom(Platform& platform, QWidget& window, Stage& stage, const Commands& commands,
                     DrillSettings& settings)
    : QObject(&window), platform(platform), window(window), stage(stage), commands(commands),
      settings(settings) {
    connect(qApp, &QGuiApplication::screenRemoved, this, &Classroom::onScreenRemoved);
}

Classroom::~Classroom() = default;

bool Classroom::isTeacherOpen() const {
    return teacher && teacher->isVisible();
}

BoardWindow& Classroom::boardWindowMade() {
    if (!board) {
        board = std::make_unique<BoardWindow>(platform);
        commands.addTo(*board);
        // A click on the board is the teacher moving on.
        connect(board.get(), &BoardWindow::clicked, commands.next, &QAction::trigger);
        connect(board.get(), &BoardWindow::closed, this, &Classroom::leaveBoardAlone);
        emit windowMade(board.get());
    }
    return *board;
}

TeacherView& Classroom::teacherViewMade() {
    if (!teacher) {
        teacher = std::make_unique<TeacherView>(platform, stage, commands, settings);
        teacher->installEventFilter(this);
        teacher->showNotice(notice);
        connect(teacher.get(), &TeacherView::swapClicked, this, &Classroom::swapScreens);
        connect(teacher.get(), &TeacherView::closed, this, [this] {
            // Closed while the board alone shows: the one window comes back.
            teacherCameWithBoard = true;
            leaveBoardAlone();
        });
        emit windowMade(teacher.get());
    }
    return *teacher;
}

void Classroom::showBoardAlone() {
    if (boardAlone)
        return;
    QScreen* home = window.screen();
    // Where the window's frame is, or in full screen where it goes back to.
    const QPoint place =
        stage.isFullScreen()
            ? stage.normalGeometry().topLeft() - QPoint(kAssumedFrame.left(), kAssumedFrame.top())
            : window.frameGeometry().topLeft();
    if (stage.isFullScreen())
        stage.leaveFullScreen();
    QScreen* target = classScreen(home, preferredBoard);
    boardAlone = true;
    boardWindowMade().showOn(target);
    if (target)
        emit boardScreenChosen(target->name());
    if (target != home && home) {
        // The teacher's view takes the window's place on the teacher's screen.
        teacherCameWithBoard = !isTeacherOpen();
        if (!teacherCameWithBoard)
            teacherPlaceBefore = teacher->geometry();
        placeTeacher(home, place);
    } else {
        // Alone on the screen, the board takes the keys of the remote.
        board->activateWindow();
    }
    window.hide();
    updateSwap();
}

void Classroom::leaveBoardAlone() {
    if (!boardAlone)
        return;
    boardAlone = false;
    if (board)
        board->hide();
    // The teacher's view first: where it still holds the window's place, a
    // window manager puts the window that comes back somewhere else.
    if (isTeacherOpen()) {
        if (teacherCameWithBoard)
            closeTeacher();
        else if (teacherPlaceBefore.isValid())
            teacher->setGeometry(teacherPlaceBefore);
    }
    window.show();
    window.raise();
    window.activateWindow();
    teacherCameWithBoard = false;
    teacherPlaceBefore = QRect();
    updateSwap();
}

void Classroom::toggleTeacher() {
    if (isTeacherOpen()) {
        if (boardAlone)
            leaveBoardAlone();
        closeTeacher();
        return;
    }
    // The board alone that fills the one screen would hide the view.
    if (boardAlone && board && board->screen() == window.screen())
        leaveBoardAlone();
    openTeacherBeside();
}

void Classroom::openTeacherBeside() {
    TeacherView& view = teacherViewMade();
    QScreen* screen = window.screen();
    if (!screen)
        return;
    const QMargins margins = frameOf(view);
    const QRect available = screen->availableGeometry();
    const QSize outer = view.sizeHint().grownBy(margins).boundedTo(available.size());
    QRect windowFrame = window.frameGeometry();
    const int roomRight = available.right() - windowFrame.right();
    const int roomLeft = windowFrame.left() - available.left();
    if (windowsCanBePlaced() && !stage.isFullScreen() && roomRight < outer.width() &&
        roomLeft < outer.width() && windowFrame.width() + outer.width() <= available.width()) {
        // Both fit side by side, but not where the window is (a window
        // centred on a 1920 × 1080 screen): it moves over as little as it
        // must.
        windowFrame.translate(roomRight - outer.width(), 0);
        window.move(windowFrame.topLeft());
    }
    const QRect frame = PlacedBeside(windowFrame, outer, available);
    view.resize(outer.shrunkBy(margins));
    view.move(frame.topLeft());
    view.show();
    updateSwap();
}

void Classroom::placeTeacher(QScreen* screen, QPoint frameTopLeft) {
    TeacherView& view = teacherViewMade();
    const QMargins margins = frameOf(view);
    const QRect available = screen->availableGeometry();
    const QSize outer = view.sizeHint().grownBy(margins).boundedTo(available.size());
    const QRect frame(frameTopLeft, outer);
    // A move alone stays on the screen's own desktop where each screen has
    // one: an X server of two screens, :0.0 and :0.1. There the view is made
    // anew on the other screen, and shown only if it was hidden first.
    if (view.isVisible() && view.screen() != screen)
        view.hide();
    view.setScreen(screen);
    view.resize(outer.shrunkBy(margins));
    view.move(PlacedInside(frame, available));
    view.show();
    view.raise();
    view.activateWindow();
}

void Classroom::closeTeacher() {
    if (teacher)
        teacher->hide();
    updateSwap();
}

void Classroom::swapScreens() {
    if (!windowsCanBePlaced() || !boardAlone || !board || !isTeacherOpen())
        return;
    QScreen* boardScreen = board->targetScreen();
    QScreen* teacherScreen = teacher->screen();
    if (!boardScreen || !teacherScreen || boardScreen == teacherScreen)
        return;
    board->showOn(teacherScreen);
    emit boardScreenChosen(teacherScreen->name());
    const QRect available = boardScreen->availableGeometry();
    QRect frame(QPoint(), teacher->frameGeometry().size().boundedTo(available.size()));
    frame.moveCenter(available.center());
    placeTeacher(boardScreen, frame.topLeft());
    updateSwap();
}

void Classroom::updateSwap() {
    if (!teacher)
        return;
    teacher->setSwapAvailable(windowsCanBePlaced() && boardAlone && board && isTeacherOpen() &&
                              board->targetScreen() != teacher->screen());
}

void Classroom::showPictures(const BoardPicture& boardPicture,
                             const TeacherPicture& teacherPicture) {
    showBoardPicture(boardPicture);
    if (isTeacherOpen())
        teacher->showPicture(boardPicture, teacherPicture);
}

void Classroom::showBoardPicture(const BoardPicture& boardPicture) {
    if (board && boardAlone)
        board->boardView().showPicture(boardPicture);
}

void Classroom::prepare(const BoardAhead& ahead, const ComingLines& coming) {
    if (board && boardAlone)
        board->boardView().prepare(ahead);
    if (isTeacherOpen())
        teacher->prepare(ahead, coming);
}

void Classroom::paintBoardNow() {
    if (board && boardAlone)
        PaintNow(*board);
}

void Classroom::paintTeacherNow() {
    if (isTeacherOpen())
        PaintNow(*teacher);
}

void Classroom::showNotice(const QString& text) {
    notice = text;
    if (teacher)
        teacher->showNotice(text);
}

void Classroom::hideAll() {
    boardAlone = false;
    if (board)
        board->hide();
    if (teacher)
        teacher->hide();
}

bool Classroom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == teacher.get() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) && settling.isValid() &&
        !settling.hasExpired(kSettlingMs)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (teacher)
                    keepOnAScreen(*teacher);
            },
            Qt::QueuedConnection);
    }
    return false;
}

void Classroom::onScreenRemoved(QScreen* screen) {
    // Qt moves the windows of a screen that goes onto another; once it has,
    // the class's board and the teacher's view would share a screen.
    const bool classLost = boardAlone && board && board->targetScreen() == screen;
    const bool teacherLost = isTeacherOpen() && teacher->screen() == screen;
    settling.start();
    QMetaObject::invokeMethod(
        this,
        [this, classLost, teacherLost] {
            if (classLost || (teacherLost && boardAlone))
                leaveBoardAlone();
            if (teacher)
                keepOnAScreen(*teacher);
            updateSwap();
        },
        Qt::QueuedConnection);
}
