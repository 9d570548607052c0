#include "board/Stage.h"

#include "board/Board.h"
#include "board/RowLabel.h"
#include "board/Scale.h"
#include "paint/Design.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// How long a window manager has to act on a change to or from full screen
// before the window takes its place itself, as it must where none runs.
constexpr int kWindowManagerGraceMs = 300;

// How long a window on its way back from full screen asks for its place
// before it leaves the window manager's choice be: far longer than any
// window manager takes, so that only one that never gives the place ends it.
constexpr qint64 kReturnMs = 10000;

// The smallest window the user can make by hand: a quarter of the design,
// where the captions are still legible.
constexpr qreal kSmallestScale = 0.25;

} // namespace

// The application's style with the sizes that it draws in pixels of its own
// scaled as the design is: the check boxes' indicators, the arrow button of
// the combo boxes, the file list's scroll bar and frames. Fonts and places
// are the design's and are scaled by the stage; these the style adds. At the
// factor 1 it answers exactly as the application's style does.
class StageStyle : public QProxyStyle {
public:
    StageStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void setScale(qreal s) { factor = s; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_DefaultFrameWidth:
        case PM_ComboBoxFrameWidth:
            return base > 0 ? std::max(1, qRound(base * factor)) : base;
        default:
            return base;
        }
    }

    // The arrow button of a combo box takes a fixed width in pixels at its
    // right end (19 in the Fusion style); it grows with the factor, and the
    // edit field gives way to it.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ComboBox || factor == 1)
            return rect;
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        const int grown = qRound(arrow.width() * factor) - arrow.width();
        if (part == SC_ComboBoxArrow)
            rect.setLeft(rect.left() - grown);
        else if (part == SC_ComboBoxEditField)
            rect.setRight(rect.right() - grown);
        return rect;
    }

private:
    qreal factor = 1;
};

Stage::Stage(QWidget* window) : QWidget(window) {
    Q_ASSERT_X(window && window->isWindow(), "Stage::Stage", "a stage is made in a window");
    window->installEventFilter(this);
    window->setMinimumSize(ScaledSize(kWindowSize, kSmallestScale));
    window->resize(kWindowSize);
    setGeometry(QRect(QPoint(), kWindowSize));
    // A window whose design does not fit its screen is scaled down at its
    // first show. It takes that size and scale now, before its controls are
    // made, which are then laid out once, at the scale they are shown at,
    // and not at the design's first. Where the design may not fit, the
    // native window is made now rather than at the show, for the frame that
    // the show fits with.
    const QScreen* screen = window->screen();
    if (!screen || !IsSensibleArea(screen->availableGeometry()) ||
        FitScale(screen->availableGeometry().size(), kAssumedFrame) >= 1)
        return;
    window->winId();
    const qreal s = FitScale(screen->availableGeometry().size(), frameMargins());
    if (s < 1) {
        window->resize(ScaledSize(kWindowSize, s));
        layOut();
    }
}

Stage::~Stage() {
    // The controls use the stage's style until they are gone.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Stage::enterFullScreen() {
    // A screen of no sensible size has nothing to fill.
    QWidget* top = window();
    const QScreen* screen = top->screen();
    if (isFullScreen() || (screen && !IsSensibleArea(screen->geometry())))
        return;
    noteWindowManager();
    // On its way back from full screen the window is still where the window
    // manager's steps have left it: the place it goes back to stays.
    // A maximised window (the window manager's maximise turns into full
    // screen) has no place of its own to go back to: Qt reports the
    // maximised place as the normal one, and the window system knows the
    // place before the maximise.
    if (!returning)
        normalPlace = top->isMaximized() ? QRect() : top->geometry();
    returning = false;
    top->showFullScreen();
    const int request = ++fullScreenRequests;
    // A window manager that frames the window acts on the request when it
    // gets to it, which on a busy machine may be well after any grace: the
    // window then waits for it. Taking the screen meanwhile would make the
    // window manager remember the whole screen as the window's place, and
    // put it in the corner when it leaves full screen.
    if (managed)
        return;
    // Without a window manager nobody acts on the request (and the window
    // system reports the window back as normal once it has been moved): the
    // window then takes the screen's place itself.
    QTimer::singleShot(kWindowManagerGraceMs, this, [this, request] {
        QWidget* top = window();
        const QScreen* screen = top->screen();
        if (request != fullScreenRequests || !screen || top->isMaximized() || top->isMinimized())
            return;
        if (top->geometry() == screen->geometry())
            return;
        takenFullScreen = true;
        top->setGeometry(screen->geometry());
    });
}

void Stage::leaveFullScreen() {
    QWidget* top = window();
    ++fullScreenRequests;
    if (takenFullScreen) {
        takenFullScreen = false;
        if (top->isFullScreen())
            top->showNormal();
        if (normalPlace.isValid())
            top->setGeometry(normalPlace);
        settleOnAScreen();
        return;
    }
    if (!top->isFullScreen())
        return;
    top->showNormal();
    if (managed) {
        beginReturn();
        return;
    }
    // Without a window manager nobody gives the window its place back.
    const int request = fullScreenRequests;
    QTimer::singleShot(kWindowManagerGraceMs, this, [this, request] {
        QWidget* top = window();
        if (request != fullScreenRequests || top->isFullScreen() || top->isMaximized() ||
            !normalPlace.isValid() || top->geometry() == normalPlace)
            return;
        top->setGeometry(normalPlace);
        settleOnAScreen();
    });
}

void Stage::noteWindowManager() {
    // Only a window manager frames a window; a full-screen window has no
    // frame, so the frame counts only when it is there.
    if (const QWindow* handle = window()->windowHandle();
        handle && !handle->frameMargins().isNull())
        managed = true;
}

void Stage::beginReturn() {
    // A place that no screen holds any more (its screen has gone) is left
    // to the window manager, and then the window is kept on a screen.
    const QList<QScreen*> screens = SensibleScreens();
    QList<QRect> areas;
    for (const QScreen* screen : screens)
        areas << screen->geometry();
    bool wholly = false;
    AreaHoldingMost(normalPlace, areas, &wholly);
    if (!normalPlace.isValid() || !wholly) {
        settleOnAScreen();
        return;
    }
    returning = true;
    returnStarted.start();
    QMetaObject::invokeMethod(this, &Stage::returnToNormalPlace, Qt::QueuedConnection);
}

void Stage::returnToNormalPlace() {
    // The window manager gives the window back in steps (its frame, then its
    // size and place, which some put at the top left), each reported as it
    // comes: the window asks for its place after each until the window
    // manager reports it there with its frame. The requests go in order, so
    // the window's own is the last. A window manager that never gives the
    // place is not fought for ever.
    QWidget* top = window();
    if (!returning)
        return;
    if (returnStarted.hasExpired(kReturnMs)) {
        returning = false;
        settleOnAScreen();
        return;
    }
    if (!top->isVisible() || top->isFullScreen() ||
        (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    const QWindow* handle = top->windowHandle();
    const bool framedAgain = handle && !handle->frameMargins().isNull();
    if (top->geometry() != normalPlace) {
        top->setGeometry(normalPlace);
        return;
    }
    if (framedAgain) {
        returning = false;
        settleOnAScreen();
    }
}

bool Stage::isFullScreen() const {
    return window()->isFullScreen() || takenFullScreen;
}

QRect Stage::normalGeometry() const {
    return isFullScreen() && normalPlace.isValid() ? normalPlace : window()->geometry();
}

bool Stage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window())
        return false;
    QWidget* top = window();
    switch (event->type()) {
    case QEvent::Resize:
        layOut();
        [[fallthrough]];
    case QEvent::Move:
        noteWindowManager();
        if (returning)
            QMetaObject::invokeMethod(this, &Stage::returnToNormalPlace, Qt::QueuedConnection);
        else if (settling.isValid() && !settling.hasExpired(kSettlingMs))
            QMetaObject::invokeMethod(this, &Stage::keepOnAScreen, Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        // Shown again, the window goes back where it was, not where the
        // window manager would place a new window (the top left, while the
        // board alone still covers the screen).
        if (!returning && !isFullScreen() &&
            !(top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            normalPlace = top->geometry();
        break;
    case QEvent::Show:
        if (shownOnce) {
            if (managed)
                beginReturn();
            else
                // Its screen may have gone while it was hidden.
                settleOnAScreen();
            break;
        }
        shownOnce = true;
        if (QWindow* handle = top->windowHandle())
            connect(handle, &QWindow::screenChanged, this, &Stage::onScreenChanged);
        connect(qApp, &QGuiApplication::screenRemoved, this, &Stage::settleOnAScreen);
        fitWindow(top->screen(), true);
        break;
    case QEvent::WindowActivate:
        // By the first activation the window manager has framed the window:
        // fit it again with its real frame in place of the assumed one,
        // unless the user has already resized it.
        noteWindowManager();
        if (framed)
            break;
        framed = true;
        if (top->size() == fittedSize)
            fitWindow(top->screen(), true);
        break;
    case QEvent::WindowStateChange:
        // The window manager's maximise means full screen: the design is
        // scaled up in either case, and full screen hides the panels and the
        // title bar that would only take room from it. Only the window
        // system's own report counts (a spontaneous event): the window's
        // echo of a state it has asked for itself may be overtaken by the
        // window system's report of the state before, and going full screen
        // on that echo would be undone by the report. Queued, since the
        // window system is still changing the state it reports.
        if (event->spontaneous() && (top->windowState() & Qt::WindowMaximized) &&
            !top->isFullScreen())
            QMetaObject::invokeMethod(this, &Stage::enterFullScreen, Qt::QueuedConnection);
        // Back from full screen the window gets its normal place of before,
        // which lies off every screen when that screen has gone meanwhile.
        if (returning)
            QMetaObject::invokeMethod(this, &Stage::returnToNormalPlace, Qt::QueuedConnection);
        else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen)
            settleOnAScreen();
        break;
    default:
        break;
    }
    return false;
}

void Stage::layOut() {
    // A window as large as an absurd screen (2^31 pixels) keeps the design
    // at its own size; its size() would overflow.
    if (!IsSensibleArea(window()->geometry()))
        return;
    const QSize area = window()->size();
    const qreal s = FillScale(area);
    const QSize size = ScaledSize(kWindowSize, s);
    setGeometry(QRect(
        QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size));
    if (s == factor)
        return;
    factor = s;
    scaleControls();
    emit scaled();
}

void ApplyDesign(QWidget& control, const ControlDesign& design, qreal s, const QFont& windowFont) {
    if (auto* board = qobject_cast<Board*>(&control))
        board->setScale(s);
    if (auto* button = qobject_cast<QPushButton*>(&control))
        button->setStyleSheet(ButtonStyleSheet(design.back, s));
    control.setFont(ScaledFont(DesignFont(design, windowFont), design.points, s));
    // A row places its own box, and the room of its readings above it.
    if (auto* row = qobject_cast<RowLabel*>(&control)) {
        row->setRowGeometry(ScaledRect(design.place, s));
    } else if (design.sizing == Sizing::FitsText && qobject_cast<QLabel*>(&control)) {
        control.move(ScaledRect(design.place, s).topLeft());
        control.adjustSize();
    } else {
        control.setGeometry(ScaledRect(design.place, s));
    }
}

void Stage::addControl(const ControlDesign& design, QWidget* control) {
    controls[design.role] = control;
    ApplyDesign(*control, design, factor, window()->font());
    if (scaledStyle)
        restyle(control);
}

QWidget* Stage::control(Role role) const {
    const auto found = controls.find(role);
    return found == controls.end() ? nullptr : found->second;
}

void Stage::scaleControls() {
    // The controls take the stage's style at the first scale other than the
    // design's, so that until then they are drawn exactly as before.
    if (!scaledStyle)
        scaledStyle = std::make_unique<StageStyle>();
    scaledStyle->setScale(factor);
    const QFont windowFont = window()->font();
    for (const auto& [role, control] : controls) {
        const ControlDesign& design = DesignOf(role);
        restyle(control);
        ApplyDesign(*control, design, factor, windowFont);
    }
}

void Stage::restyle(QWidget* control) {
    // Only what the style draws in pixels of its own grows with the factor.
    if (!qobject_cast<QCheckBox*>(control) && !qobject_cast<QComboBox*>(control) &&
        !qobject_cast<QAbstractScrollArea*>(control))
        return;
    // A widget asks its style for some of its sizes only when the style
    // changes (the file list keeps its frame's width), and setting the same
    // style again would not tell it that the factor did.
    QList<QWidget*> parts = control->findChildren<QWidget*>();
    parts.prepend(control);
    for (QWidget* part : parts) {
        if (part->style() != scaledStyle.get()) {
            part->setStyle(scaledStyle.get());
            continue;
        }
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(part, &changed);
        part->updateGeometry();
        part->update();
    }
}

QList<QScreen*> SensibleScreens() {
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.removeIf(
        [](const QScreen* screen) { return !IsSensibleArea(screen->availableGeometry()); });
    return screens;
}

QMargins Stage::frameMargins() const {
    const QWindow* handle = window()->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    return frame.isNull() ? kAssumedFrame : frame;
}

void Stage::fitWindow(QScreen* screen, bool centre) {
    QWidget* top = window();
    if (!screen || isFullScreen() ||
        (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    const QMargins margins = frameMargins();
    const QRect available = screen->availableGeometry();
    if (!IsSensibleArea(available)) {
        // Nothing to fit into: the design at its own size.
        fittedSize = kWindowSize;
        top->resize(fittedSize);
        return;
    }
    const qreal s = FitScale(available.size(), margins);
    fittedSize = ScaledSize(kWindowSize, s);
    // A window that fits is placed by the window manager, as any other; one
    // scaled down to fit is centred on the available area, where it fits.
    if (!centre || s >= 1) {
        // The window manager keeps the top left: a window that grows back to
        // the design's size on a screen that holds it may now reach past it.
        top->resize(fittedSize);
        // Unless the window has been resized meanwhile, by its user or a
        // program: that size is theirs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (window()->size() == fittedSize)
                    keepOnAScreen();
            },
            Qt::QueuedConnection);
        return;
    }
    QRect outer(QPoint(), fittedSize.grownBy(margins));
    outer.moveCenter(available.center());
    top->setGeometry(QRect(outer.topLeft() + QPoint(margins.left(), margins.top()), fittedSize));
}

void Stage::settleOnAScreen() {
    // The window system gives the window its place of before in steps, a
    // move and a resize that may come well after the change of state (Qt
    // restores the size in the pixels of the screen that has gone): each of
    // them is checked for a while.
    settling.start();
    QMetaObject::invokeMethod(this, &Stage::keepOnAScreen, Qt::QueuedConnection);
}

void Stage::keepOnAScreen() {
    QWidget* top = window();
    if (returning || !top->isVisible() || isFullScreen() ||
        (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    const QRect frame = top->frameGeometry();
    if (!IsSensibleArea(frame))
        return;
    const QList<QScreen*> screens = SensibleScreens();
    QList<QRect> areas;
    for (const QScreen* screen : screens)
        areas << screen->availableGeometry();
    // The screen that holds most of the window, else the one it is on.
    bool wholly = false;
    const int most = AreaHoldingMost(frame, areas, &wholly);
    if (wholly)
        return;
    QScreen* target = most >= 0 ? screens[most] : top->screen();
    if (!target || !IsSensibleArea(target->availableGeometry()))
        return;
    const QRect available = target->availableGeometry();
    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        top->move(PlacedInside(frame, available));
        return;
    }
    fitWindow(target, true);
}

void Stage::onScreenChanged(QScreen* screen) {
    // On another screen the window takes the normal size for that screen,
    // unless the user has resized it by hand and it still fits.
    QWidget* top = window();
    if (!screen)
        return;
    const QSize outer = top->frameGeometry().size();
    const QSize available = screen->availableGeometry().size();
    const bool tooLarge = outer.width() > available.width() || outer.height() > available.height();
    if (top->size() == fittedSize || tooLarge)
        fitWindow(screen, tooLarge);
}
