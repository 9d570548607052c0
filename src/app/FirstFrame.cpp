#include "app/FirstFrame.h"

#include "platform/MonotonicClock.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <utility>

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

// Queues its call once the window's first expose has been handled, and
// leaves the expose to the window.
class AfterExpose : public QObject {
public:
    AfterExpose(QObject* parent, std::function<void()> then)
        : QObject(parent), then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || event->type() != QEvent::Expose || !window->isExposed())
            return false;
        window->removeEventFilter(this);
        // Queued: it runs once the expose, which paints and flushes the
        // window at once, is over.
        QMetaObject::invokeMethod(
            window, [then = std::move(then)] { then(); }, Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    std::function<void()> then;
};

} // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> then) {
    QWindow* handle = window.windowHandle();
    if (handle && !handle->isExposed())
        handle->installEventFilter(new AfterExpose(handle, std::move(then)));
    else
        QMetaObject::invokeMethod(&window, std::move(then), Qt::QueuedConnection);
}

void ReportFirstFrame(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("KARINAM_REPORT_FIRST_FRAME"))
        return;
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(new FirstExpose(handle));
}
