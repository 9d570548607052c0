#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

/// Ends the program as its close box does when another program of the
/// desktop destroys its window (a window manager's "destroy", xkill's
/// gentler cousins, a test tool): Qt would otherwise go on running a drill
/// with no window to show it in, until the user killed the process.
///
/// Watches the X11 window of `window` for its destruction by someone else;
/// does nothing on other window systems or in a build without the XCB
/// headers. Install it with QCoreApplication::installNativeEventFilter.
class WindowWatch : public QAbstractNativeEventFilter {
public:
    explicit WindowWatch(QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window;
};
