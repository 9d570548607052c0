#pragma once

/// Waits until the display server has handled every request that the
/// program's connection to it has sent, where the window system is one that
/// queues what a window hands it: on X11 (Qt's platform "xcb") a round trip,
/// one request and its reply, some 0.1 to 0.3 ms, after which the server has
/// every frame flushed before it. Returns whether it waited: false at once
/// on every other platform (offscreen, Wayland, Windows), in a build without
/// XCB, and without a QGuiApplication.
///
/// It does not flush frames itself: the paint hands them over first.
bool WaitForDisplayServer();
