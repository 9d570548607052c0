#include "window/WindowWatch.h"

#include <QMetaObject>

#if KARINAM_HAVE_XCB
#include <xcb/xproto.h>
#endif

WindowWatch::WindowWatch(QWidget* window) : window(window) {}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    (void)result;
#if KARINAM_HAVE_XCB
    if (!window || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Only a window that still has its native window was destroyed from
    // outside: one that Qt destroys itself has let go of it first.
    if (!window->testAttribute(Qt::WA_WState_Created) || destroyed->window != window->winId())
        return false;
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}
