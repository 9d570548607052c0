#pragma once

#include "platform/Platform.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

class BoardView;

/// The board alone, for the class: a window of its own that shows a
/// BoardView full screen and nothing else, no buttons, no file list, no
/// notice, and no mouse pointer once the mouse has not moved for two
/// seconds. A click on it is the teacher moving on, as PageDown is.
///
/// It is put on its screen before it goes full screen: on Wayland a window
/// picks its screen only that way. The keys of a presenter's remote reach
/// the program's commands, which the classroom adds to it. It knows nothing of the drill; what it
/// shows it is told.
class BoardWindow : public QWidget {
    Q_OBJECT
public:
    /// How long the mouse may rest before its pointer goes.
    static constexpr qint64 kPointerRestMs = 2000;

    /// The window, hidden; `platform`'s clock times the pointer's rest.
    explicit BoardWindow(Platform& platform);
    ~BoardWindow() override;

    BoardView& boardView() const { return *board; }
    /// Shows the board full screen on `screen`, moving it there first.
    void showOn(QScreen* screen);
    /// The screen it was last put on; null once that screen has gone.
    QScreen* targetScreen() const { return target; }

signals:
    /// A click on the board.
    void clicked();
    /// The window system closed the window (its close box, Alt+F4).
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Platform& platform;
    BoardView* board = nullptr;
    QPointer<QScreen> target;
    /// When the mouse last moved, and the check due at its rest's end.
    qint64 lastMoveNs = 0;
    Platform::TimerId pointerCheck = 0;

    void showPointer();
    void checkPointer();
};
