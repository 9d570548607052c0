#include "platform/DisplaySync.h"

#if KARINAM_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#endif

#if KARINAM_HAVE_XCB
namespace {

// The connection of Qt's X11 platform, looked up at the first call; none on
// another platform. Qt keeps one connection for the program's life.
xcb_connection_t* qtConnection() {
    static xcb_connection_t* const connection = []() -> xcb_connection_t* {
        auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!gui || QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    return connection;
}

} // namespace
#endif

bool WaitForDisplayServer() {
#if KARINAM_HAVE_XCB
    xcb_connection_t* connection = qtConnection();
    if (!connection || xcb_connection_has_error(connection))
        return false;
    // The server answers requests in order: its reply to this one comes once
    // it has drawn every frame sent before it. The cheapest request with a
    // reply.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return true;
#else
    return false;
#endif
}
