#include "platform/Beep.h"

#include <QApplication>

#include <canberra.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// After a failure the event sound rests this long before it is tried again,
// and the toolkit's beep serves meanwhile. A machine without sound (a test
// machine, a remote session) then costs one failed attempt a minute, not
// one a beep, while a sound server started later is found within a minute.
constexpr auto kRestAfterFailure = std::chrono::minutes(1);

ca_context* context = nullptr;
Clock::time_point restUntil{};

void RestAfterFailure() {
    if (context)
        ca_context_destroy(context);
    context = nullptr;
    restUntil = Clock::now() + kRestAfterFailure;
}

bool Resting() {
    return Clock::now() < restUntil;
}

bool OpenContext() {
    if (context)
        return true;
    if (Resting())
        return false;
    if (ca_context_create(&context) != CA_SUCCESS || !context) {
        context = nullptr;
        RestAfterFailure();
        return false;
    }
    // The name under which the desktop's sound settings list the program;
    // a failure here costs only that.
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "カリナム", nullptr);
    // Opening loads the sound driver and connects to the sound server, the
    // slow part of a first beep; with no server it fails here or at play.
    if (ca_context_open(context) != CA_SUCCESS) {
        RestAfterFailure();
        return false;
    }
    return true;
}

void ToolkitBeep() {
    // QApplication::beep asks the platform integration, which exists only
    // once a QGuiApplication does (a test without one, say).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QApplication::beep();
}

} // namespace

void WarmUpDesktopBeep() {
    OpenContext();
}

void DesktopBeep() {
    if (!OpenContext()) {
        ToolkitBeep();
        return;
    }
    // Playing only starts the sound: libcanberra plays it on its own thread
    // or in the sound server. It fails at once where the driver cannot play
    // (ALSA without a sound card answers "not found").
    const int played = ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell",
                                       CA_PROP_EVENT_DESCRIPTION, "出題の合図", nullptr);
    if (played == CA_SUCCESS)
        return;
    RestAfterFailure();
    ToolkitBeep();
}
