#pragma once

#include <QList>
#include <QObject>

class QAction;
class QKeySequence;
class QWidget;

/// The program's commands, each one QAction with its keys, whose enabled
/// and visible state lives on the action: every window's buttons show it
/// (BindButton) and every window that takes the keys adds the same actions
/// (addTo), so that a presenter's remote acts in whichever window is active.
/// A disabled or hidden action does nothing, from a button or a key.
///
/// It holds no state of the drill and knows no window: the main window
/// connects each action's triggered() to what it does, and opens or closes
/// the actions as the drill goes.
class Commands : public QObject {
    Q_OBJECT
public:
    explicit Commands(QObject* parent = nullptr);

    /// スタート (F5), ランダム (Shift+F5), 一時停止 (B, "."), the steps while
    /// paused (PageUp, and forward), PageDown (the step forward while paused,
    /// else the end of the wait), M (mark the question on the board),
    /// Shift+M (run the marked questions), Esc (end the drill, or full
    /// screen), 読み込み, F11, Shift+F11 (the board alone), Ctrl+T (the
    /// teacher's view), Ctrl+L (the card preview), Ctrl+P (print), the
    /// exit button (Ctrl+Q), しるしを消す (Ctrl+Shift+M) and 「もう一度」の問題を
    /// 保存 (Ctrl+S).
    QAction* const start;
    QAction* const random;
    QAction* const pause;
    QAction* const stepBack;
    QAction* const stepForward;
    QAction* const next;
    QAction* const mark;
    QAction* const markedRun;
    QAction* const stop;
    QAction* const load;
    QAction* const fullScreen;
    QAction* const boardAlone;
    QAction* const teacherView;
    QAction* const preview;
    QAction* const print;
    QAction* const quit;
    /// しるしを消す (Ctrl+Shift+M): the marks of the loaded file go.
    QAction* const clearMarks;
    /// 「もう一度」の問題を保存 (Ctrl+S): the marked pairs as a new file.
    QAction* const saveMarked;

    /// Every action, in the order above.
    QList<QAction*> all() const;
    /// The keys that act as commands in a box unless it is being typed in
    /// (B, ".", M, PageUp, PageDown, F5, Shift+F5), where they are text or
    /// nothing (see TypingGuard).
    QList<QKeySequence> boxKeys() const;
    /// Adds every action to `window`, whose keys they then take while it is
    /// active.
    void addTo(QWidget& window) const;
    /// Whether the action now being triggered was triggered by its key
    /// rather than by a button: a start from the keyboard takes the focus to
    /// スタート, as a click on it does.
    bool triggeredByKey() const { return byKey; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool byKey = false;
};

class QPushButton;

/// Makes `button` show `action`'s enabled and visible state from now on and
/// trigger it when clicked. Its caption stays its own.
void BindButton(QPushButton& button, QAction& action);
