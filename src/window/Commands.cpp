/*
 * Builds one QAction per command and lets keys and buttons reach it by the same path, its
 * triggered() signal. A key works in a window once addTo has given it the actions, and BindButton
 * ties a button both ways: state flows to the button, clicks flow back. The constructor puts a
 * filter on every action that sets byKey around a key's trigger, so triggeredByKey() is true only
 * while that trigger's slots run.
 */
#include "window/Commands.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QWidget>

namespace {

// `parent` owns the action. Without keys it gets an empty list and answers to no key, as Load and
// StepForward do.
QAction* made(QObject* parent, const char* name, const QList<QKeySequence>& keys = {}) {
    auto* action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // The window's keys, in whichever of the program's windows is active.
    action->setShortcutContext(Qt::WindowShortcut);
    // Repeats of a held key would start, pause and resume by turns.
    action->setAutoRepeat(false);
    return action;
}

} // namespace

Commands::Commands(QObject* parent)
    : QObject(parent), start(made(this, "Start", {Qt::Key_F5})),
      random(made(this, "Random", {Qt::SHIFT | Qt::Key_F5})),
      pause(made(this, "Pause", {Qt::Key_B, Qt::Key_Period})),
      stepBack(made(this, "StepBack", {Qt::Key_PageUp})), stepForward(made(this, "StepForward")),
      next(made(this, "Next", {Qt::Key_PageDown})), mark(made(this, "Mark", {Qt::Key_M})),
      markedRun(made(this, "MarkedRun", {Qt::SHIFT | Qt::Key_M})),
      stop(made(this, "Stop", {Qt::Key_Escape})), load(made(this, "Load")),
      fullScreen(made(this, "FullScreen", {Qt::Key_F11})),
      boardAlone(made(this, "BoardAlone", {Qt::SHIFT | Qt::Key_F11})),
      teacherView(made(this, "TeacherView", {Qt::CTRL | Qt::Key_T})),
      preview(made(this, "Preview", {Qt::CTRL | Qt::Key_L})),
      print(made(this, "Print", {Qt::CTRL | Qt::Key_P})),
      quit(made(this, "Quit", {Qt::CTRL | Qt::Key_Q})),
      clearMarks(made(this, "ClearMarks", {Qt::CTRL | Qt::SHIFT | Qt::Key_M})),
      saveMarked(made(this, "SaveMarked", {Qt::CTRL | Qt::Key_S})) {
    for (QAction* action : all())
        action->installEventFilter(this);
}

bool Commands::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches its action as a shortcut event, which triggers it.
    if (event->type() != QEvent::Shortcut)
        return false;
    // event() runs the directly connected slots before it returns, so they see true. The call goes
    // through QObject because QAction's own event() is protected.
    byKey = true;
    const bool handled = static_cast<QObject*>(watched)->event(event);
    byKey = false;
    return handled;
}

QList<QAction*> Commands::all() const {
    return {start,       random,    pause, stepBack, stepForward, next,
            mark,        markedRun, stop,  load,     fullScreen,  boardAlone,
            teacherView, preview,   print, quit,     clearMarks,  saveMarked};
}

QList<QKeySequence> Commands::boxKeys() const {
    QList<QKeySequence> keys;
    // StepForward is left out because it has no key; Pause gives two, so six actions yield seven
    // keys.
    for (const QAction* action : {start, random, pause, stepBack, next, mark})
        keys << action->shortcuts();
    return keys;
}

void Commands::addTo(QWidget& window) const {
    window.addActions(all());
}

void BindButton(QPushButton& button, QAction& action) {
    const auto follow = [&button, &action] {
        button.setEnabled(action.isEnabled());
        button.setVisible(action.isVisible());
    };
    // Called once by hand, since changed() tells only of later changes. The button needs its
    // parent by now: showing a widget without one opens it as a window.
    follow();
    QObject::connect(&action, &QAction::changed, &button, follow);
    QObject::connect(&button, &QPushButton::clicked, &action, &QAction::trigger);
}
