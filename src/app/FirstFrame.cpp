#include "app/FirstFrame.h"

#include "platform/MonotonicClock.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

// Handles the window's first expose itself, which paints and flushes the
// window at once, and then writes the moment.
class FirstExpose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || event->type() != QEvent::Expose || !window->isExposed())
            return false;
        window->removeEventFilter(this);
        // QObject::event is public; the call reaches the window's own.
        static_cast<QObject*>(window)->event(event);
        std::fprintf(stderr, "first frame %lld\n", static_cast<long long>(MonotonicNs()));
        std::fflush(stderr);
        deleteLater();
        return true;
    }
};

} // namespace

void ReportFirstFrame(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("KARINAM_REPORT_FIRST_FRAME"))
        return;
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(new FirstExpose(handle));
}
