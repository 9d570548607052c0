#include "classroom/BoardWindow.h"

#include "board/BoardView.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

BoardWindow::BoardWindow(Platform& platform) : QWidget(nullptr), platform(platform) {
    setObjectName(QStringLiteral("BoardWindow"));
    setWindowTitle(tr("カリナム（クラスの画面）"));
    // Leaving the board alone gives the window back; the program ends only
    // by the window's own ways.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    board = new BoardView(1, this, BoardView::Fit::Screen);
    layout->addWidget(board);
    setMouseTracking(true);
}

BoardWindow::~BoardWindow() {
    platform.cancel(pointerCheck);
}

void BoardWindow::showOn(QScreen* screen) {
    if (!screen)
        return;
    target = screen;
    // A window that is shown keeps its screen on Wayland; hidden, it takes
    // the one it is given when it goes full screen.
    if (isVisible() && this->screen() != screen)
        hide();
    setScreen(screen);
    // Where no window manager acts on the request, the window is already
    // where full screen puts it.
    setGeometry(screen->geometry());
    showFullScreen();
}

void BoardWindow::mousePressEvent(QMouseEvent* event) {
    showPointer();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void BoardWindow::mouseMoveEvent(QMouseEvent* event) {
    (void)event;
    showPointer();
}

void BoardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showPointer();
}

void BoardWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    platform.cancel(pointerCheck);
    pointerCheck = 0;
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void BoardWindow::showPointer() {
    lastMoveNs = platform.monotonicNs();
    unsetCursor();
    // One check at a time, however often the mouse moves; it looks again
    // when the rest is not over yet.
    if (pointerCheck == 0)
        pointerCheck =
            platform.schedule(lastMoveNs + kPointerRestMs * 1'000'000, [this] { checkPointer(); });
}

void BoardWindow::checkPointer() {
    pointerCheck = 0;
    const qint64 restEndNs = lastMoveNs + kPointerRestMs * 1'000'000;
    if (platform.monotonicNs() >= restEndNs) {
        setCursor(Qt::BlankCursor);
        return;
    }
    pointerCheck = platform.schedule(restEndNs, [this] { checkPointer(); });
}
