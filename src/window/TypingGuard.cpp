#include "window/TypingGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

TypingGuard::TypingGuard(const QList<QComboBox*>& boxes, const QList<QKeySequence>& commandKeys,
                         QObject* parent)
    : QObject(parent), watched(boxes), commands(commandKeys) {
    // Every event of the program, before its object's own filters: the keys
    // that a box gets (it hands them on to its line edit itself), the clicks
    // that go to its line edit, and a click anywhere else, also one on a
    // label, which takes no focus from the box but ends the typing.
    qApp->installEventFilter(this);
}

void TypingGuard::watch(QComboBox* box) {
    watched << box;
    connect(box, &QObject::destroyed, this, [this, box] {
        watched.removeAll(box);
        if (typedIn == box)
            typedIn = nullptr;
    });
}

void TypingGuard::watchWindow(QWidget* window) {
    windows << window;
    connect(window, &QObject::destroyed, this, [this, window] { windows.removeAll(window); });
}

QComboBox* TypingGuard::boxOf(QObject* object) const {
    for (QComboBox* box : watched) {
        if (object == box || object == box->lineEdit())
            return box;
    }
    return nullptr;
}

namespace {

// Whether a key press types or edits text: a character, or a key that
// moves through or deletes it. Shift alone, held for Shift+F5, is none, nor
// is F11.
bool editsText(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return !key.text().isEmpty();
    }
}

} // namespace

bool TypingGuard::isCommand(const QKeyEvent& key) const {
    return commands.contains(QKeySequence(key.keyCombination()));
}

bool TypingGuard::eventFilter(QObject* object, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        // A press into the text begins typing; one on the box's arrow opens
        // its list, and a pick from it is no typing.
        if (!object->isWidgetType())
            return false;
        QComboBox* box = boxOf(object);
        if (box && object == box->lineEdit())
            typedIn = box;
        else if (box != typedIn)
            typedIn = nullptr;
        return false;
    }
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::FocusOut)
        return false;
    QComboBox* box = qobject_cast<QComboBox*>(object);
    if (!box || !watched.contains(box)) {
        // A command key that its command did not take, in a control of the
        // program's windows other than a box: the command is closed, and
        // the key does nothing there.
        if (type != QEvent::KeyPress || !object->isWidgetType() || boxOf(object) ||
            !windows.contains(static_cast<QWidget*>(object)->window()))
            return false;
        return isCommand(*static_cast<QKeyEvent*>(event));
    }
    switch (type) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc is the window's shortcut, and never reaches the box as a key.
        if (key->key() == Qt::Key_Escape)
            typedIn = nullptr;
        if (!isCommand(*key))
            return false;
        // Typing, the box takes the key as text; else the shortcut does.
        if (typedIn == box)
            key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Escape ||
            code == Qt::Key_Tab || code == Qt::Key_Backtab) {
            typedIn = nullptr;
            return false;
        }
        if (!isCommand(*key)) {
            if (editsText(*key))
                typedIn = box;
            return false;
        }
        // A command key while typing: B, "." and M are text; PageUp,
        // PageDown and F5 do nothing, rather than put an item of the list in
        // place of what is being typed, as a box does with PageDown. Not
        // typing, the key is its command's, which takes it when open; a
        // command closed (B with no run) does nothing either.
        return typedIn != box || key->text().isEmpty();
    }
    case QEvent::FocusOut:
        if (typedIn == box)
            typedIn = nullptr;
        return false;
    default:
        return false;
    }
}
