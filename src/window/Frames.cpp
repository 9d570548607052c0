#include "window/Frames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void PaintNow(QWidget& window) {
    if (!window.isVisible())
        return;
    // A widget that has just been shown (the answer rows at a run's first
    // answer) asks for its paint with an event to itself; its update then
    // joins the others.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Every change of a widget posts one update request to its window, which
    // paints the changed regions of all its widgets and flushes them.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}
