#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QComboBox;
class QKeyEvent;
class QWidget;

/// Tells whether the user is typing into one of the window's boxes, and
/// keeps the keys of a presenter's remote commands while nobody is.
///
/// A remote sends B, ".", PageUp, PageDown, F5 and Shift+F5, and M marks the
/// question on the board. In a box that holds the focus without being typed
/// in (after a pick from its list, after Tab, after Enter) these keys reach
/// their shortcuts, as anywhere else in the window; only while the user
/// types in the box are B, "." and M its text ("0.5" in the speed box), and
/// the others do nothing. A box is typed in from a key press or a click into its
/// text until Enter, Tab, Esc, a click elsewhere or stopTyping(). A pick
/// from the list is no typing.
///
/// In the windows that take the commands' keys (watchWindow), a command key
/// that no open command takes does nothing either, wherever the focus is:
/// B with no run does not jump the file list to a "b" file, PageUp does not
/// page it.
///
/// Knows nothing of what the keys do: the commands do that.
class TypingGuard : public QObject {
    Q_OBJECT
public:
    /// Watches `boxes`, whose command keys are `commandKeys`.
    TypingGuard(const QList<QComboBox*>& boxes, const QList<QKeySequence>& commandKeys,
                QObject* parent);

    /// Watches `box` too, until it is destroyed: a box of another window
    /// that holds what one of the window's holds (the teacher's view).
    void watch(QComboBox* box);

    /// Watches `window` too, a window of the program whose keys are the
    /// commands', until it is destroyed.
    void watchWindow(QWidget* window);

    /// Whether a box is being typed in now.
    bool typing() const { return typedIn != nullptr; }
    /// Ends the typing, as a start of a drill does.
    void stopTyping() { typedIn = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QComboBox*> watched;
    QList<QWidget*> windows;
    QList<QKeySequence> commands;
    QComboBox* typedIn = nullptr;

    QComboBox* boxOf(QObject* object) const;

    bool isCommand(const QKeyEvent& key) const;
};
