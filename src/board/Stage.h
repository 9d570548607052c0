#pragma once

#include "paint/Design.h"

#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class QFont;
class QScreen;
class StageStyle;

/// Gives `control` what the row `design` sets that grows with the design, at
/// factor `s`: its font, its place (a label that fits its text keeps its top
/// left and takes the size of its caption), a button's face and the board's
/// scale. Building the window and scaling it both go through here.
void ApplyDesign(QWidget& control, const ControlDesign& design, qreal s, const QFont& windowFont);

/// The frame that a window is assumed to get before the window manager has
/// framed it, when its real frame is not known yet: a title bar of 40 px
/// and thin borders, a little more than the usual desktops give. On a
/// 1366 × 768 laptop at 125 % with a panel, an unframed guess of no title bar
/// at all would leave the bottom strip of buttons under the panel.
inline const QMargins kAssumedFrame(4, 40, 4, 4);

/// How long after leaving full screen, or after a screen has gone, a move or
/// a resize of a window by the window system is checked to leave it on a
/// screen.
inline constexpr qint64 kSettlingMs = 1000;

/// The screens whose available area is one to place a window on
/// (IsSensibleArea).
QList<QScreen*> SensibleScreens();

/// The area of the window on which the design is drawn, and the window's
/// size on its screen. The stage lies centred in its window at the largest
/// scale at which the 1008 × 700 design fits the window, and it lays every
/// control of the design out at that scale: its place, its size, its font,
/// a button's borders and the board's header. The window's green shows in
/// the margins beside or above and below the stage.
///
/// The stage also keeps the window on its screen: at first show, once more
/// when the window manager has framed the window, and on a move to another
/// screen it gives the window its normal size (the design, or the design
/// scaled down where it and the window's frame do not fit the screen's
/// available area, then centred on that area), and it turns the window
/// manager's maximise into full screen, in which the design fills the
/// screen. A window that the user resizes by hand shows the design scaled
/// to its new size, and a window shown again after it was hidden (while the
/// board alone showed) lands on a screen that is there. Leaving full screen
/// or shown again, the window goes back to its place of before: under a
/// window manager it asks for it after each of the window manager's steps,
/// however late they come, until the window manager reports it there.
///
/// The controls are real widgets at scaled places, so clicks, typing, the
/// drop-down lists and the file list work where they are drawn, and text is
/// drawn at its scaled size. Nothing here starts an event loop or waits: a
/// switch to full screen in the middle of a drill is a resize like any other.
/// The stage knows the controls by their roles and their rows of the design
/// table: what they show and what they do is the window's business.
class Stage : public QWidget {
    Q_OBJECT
public:
    /// Makes the stage in `window`, which it fills at the design's size
    /// until the window is shown.
    explicit Stage(QWidget* window);
    ~Stage() override;

    /// The factor at which the design is drawn now: 1 in a window of the
    /// design's size, more in full screen on a large screen.
    qreal scale() const { return factor; }

    /// Takes `control`, a child of the stage or of a control on it, as the
    /// control of the row `design`, and lays it out at the present factor.
    void addControl(const ControlDesign& design, QWidget* control);
    /// The control of `role`; null for a role not added.
    QWidget* control(Role role) const;

    /// Shows the window full screen on the screen it is on.
    void enterFullScreen();
    /// Returns the window from full screen to its normal size; nothing when
    /// it is not full screen.
    void leaveFullScreen();
    /// Whether the window is full screen: in the window system's full-screen
    /// state, or, where no window manager gave it that state, on the place
    /// of the whole screen, which it took itself.
    bool isFullScreen() const;
    /// The window's place when it is not full screen: where it is now, or in
    /// full screen where it goes back to.
    QRect normalGeometry() const;

signals:
    /// The design has been laid out at a new factor.
    void scaled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal factor = 1;
    /// The normal size last given to the window, so that a window the user
    /// has resized by hand keeps its size.
    QSize fittedSize;
    bool shownOnce = false;
    bool framed = false;
    QElapsedTimer settling;
    /// The window's place before it went full screen or was hidden.
    QRect normalPlace;
    /// Counts the requests to enter and leave full screen, so that a check
    /// due after one is dropped once another was made.
    int fullScreenRequests = 0;
    bool takenFullScreen = false;
    /// A window manager frames the window: it acts on full screen, however
    /// late, and the window never takes the screen itself.
    bool managed = false;
    /// The window is on its way back to normalPlace, after leaving full
    /// screen or being shown again.
    bool returning = false;
    QElapsedTimer returnStarted;
    std::unique_ptr<StageStyle> scaledStyle;
    std::map<Role, QWidget*> controls;

    void layOut();
    void scaleControls();
    void restyle(QWidget* control);
    void fitWindow(QScreen* screen, bool centre);
    /// Moves a window that lies off every screen (its screen gone, say) onto
    /// the screen that holds most of it, fitted there where it is too large.
    void keepOnAScreen();
    /// Keeps the window on a screen now and while the window system settles
    /// its place, after leaving full screen or losing a screen.
    void settleOnAScreen();
    void onScreenChanged(QScreen* screen);
    /// Notes whether a window manager frames the window.
    void noteWindowManager();
    /// Sends the window back to normalPlace, asking again after each step
    /// of the window manager until it is there (returnToNormalPlace).
    void beginReturn();
    void returnToNormalPlace();
    QMargins frameMargins() const;
};
