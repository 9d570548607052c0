// The keys of a presenter's remote (F5, Shift+F5, B, ".", PageUp, PageDown)
// act as commands wherever the focus is, also in a box, until the user types
// in the box: then they are its text. Driven with real clicks and keys, as a
// teacher's hand and remote make them, on the fake clock.

#include "support/WindowDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

class TestRemoteKeys : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;

    // A key as the remote sends it: to whichever control has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    }
    QComboBox* box(Role role) const { return control<QComboBox>(role); }
    // A click as the window system delivers it, to whatever window and
    // control lie under `point` of `widget`: a drop-down list takes it so.
    static void clickOn(QWidget* widget, QPoint point) {
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(top, point));
    }
    // Picks `item` from the drop-down list of `role` with the mouse.
    void pick(Role role, const QString& item) {
        QComboBox* combo = box(role);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, combo);
        clickOn(combo, arrow.center());
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QModelIndex index = list->model()->index(combo->findText(item), 0);
        QVERIFY(index.isValid());
        clickOn(list->viewport(), list->visualRect(index).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentText(), item);
    }
    // A click into the text of the box `role`, where typing begins.
    void clickInto(Role role) {
        QLineEdit* edit = box(role)->lineEdit();
        clickOn(edit, edit->rect().center());
        QCOMPARE(QApplication::focusWidget(), box(role));
    }
    bool paused() const { return window->runState().isPaused(); }

private slots:
    void initTestCase() {
        // A drop-down list ignores a release of the mouse for a double
        // click's time after it opened; the test clicks at once.
        QApplication::setDoubleClickInterval(0);
        QVERIFY(files.isValid());
        folder = files.path();
        QVERIFY(WriteFile(path("drill.txt"), DrillFile("ドリル", 10)));
    }
    void init() {
        openWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { closeWindow(); }

    // Select a file, click 問題読込, then the remote: F5 starts and takes the
    // focus to スタート, B pauses, and the count box keeps すべて, so that the
    // next F5 starts over.
    void remoteAfterAClickOnLoad() {
        select("drill.txt");
        QTest::mouseClick(button(Role::LoadButton), Qt::LeftButton);
        platform->runDue();
        QCOMPARE(questionRow(0), QString("ドリル"));
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));

        press(Qt::Key_F5);
        QVERIFY(window->runState().isRunning());
        QCOMPARE(QApplication::focusWidget(), button(Role::StartButton));
        press(Qt::Key_B);
        QVERIFY(paused());
        QCOMPARE(box(Role::CountBox)->currentText(), QString("すべて"));
        press(Qt::Key_B);
        QVERIFY(!paused());
        platform->runUntil(9000);
        press(Qt::Key_F5);
        QCOMPARE(header().value(0), QString("No. 1 "));
        QVERIFY(!shown(Role::Notice));

        // Shift+F5 starts in random order, and so takes the focus too.
        box(Role::SpeedBox)->setFocus();
        press(Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), button(Role::StartButton));
        QCOMPARE(platform->randomDraws, 42);
    }

    // A remote's key whose command is closed does nothing wherever the
    // focus is: B, "." and PageUp with no run, F5 before a load. The file
    // list keeps the file chosen and its place, as it does when the command
    // acts.
    void closedCommandsTakeTheirKeys_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("B") << Qt::Key_B << true;
        QTest::newRow(".") << Qt::Key_Period << true;
        QTest::newRow("PageUp") << Qt::Key_PageUp << true;
        QTest::newRow("F5 before a load") << Qt::Key_F5 << false;
    }
    void closedCommandsTakeTheirKeys() {
        QFETCH(Qt::Key, key);
        QFETCH(bool, loaded);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            QVERIFY(WriteFile(path(name), DrillFile(QString::fromLatin1(name), 2)));
        openWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        if (loaded)
            load("drill.txt");
        auto* list = control<QListWidget>(Role::FileList);
        list->setFocus();
        // Chosen as a click chooses it: current and selected.
        list->setCurrentItem(list->findItems("c.txt", Qt::MatchExactly).value(0));
        press(key);
        QCOMPARE(list->currentItem()->text(), QString("c.txt"));
        QCOMPARE(list->selectedItems().value(0)->text(), QString("c.txt"));
        QVERIFY(!window->runState().isRunning());
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            QVERIFY(QFile::remove(path(name)));
    }

    // A speed picked from the list is no typing: "." and B pause and resume
    // the drill, and the box keeps what was picked; PageUp and PageDown
    // step while paused.
    void remoteAfterAPickFromTheList() {
        load("drill.txt");
        press(Qt::Key_F5);
        pick(Role::SpeedBox, "0.5");
        QCOMPARE(QApplication::focusWidget(), box(Role::SpeedBox));
        press(Qt::Key_Period);
        QVERIFY(paused());
        press(Qt::Key_PageDown);
        press(Qt::Key_PageDown);
        press(Qt::Key_PageUp);
        QCOMPARE(caption(Role::ResumeLabel), QString("第 3問から"));
        press(Qt::Key_B);
        QVERIFY(!paused());
        QCOMPARE(box(Role::SpeedBox)->currentText(), QString("0.5"));
        pick(Role::CountBox, "20");
        press(Qt::Key_F5);
        QCOMPARE(header(), QStringList({"No. 1 ", "全 20 問"}));
    }

    // Typing in a box, the remote's keys are its text; the typing ends at
    // Enter, Tab, Esc or a click elsewhere, and then they are commands
    // again. A start ends it too.
    void typingEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Tab") << "tab";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("a click on the board") << "board";
        QTest::newRow("a click on a label") << "label";
        QTest::newRow("a start") << "start";
    }
    void typingEnds() {
        QFETCH(QString, end);
        load("drill.txt");
        box(Role::SpeedBox)->setEditText("1");
        press(Qt::Key_F5);
        clickInto(Role::SpeedBox);
        QLineEdit* speed = box(Role::SpeedBox)->lineEdit();
        speed->selectAll();
        for (const Qt::Key key : {Qt::Key_0, Qt::Key_Period, Qt::Key_5, Qt::Key_B})
            press(key);
        press(Qt::Key_PageDown);
        press(Qt::Key_F5);
        QCOMPARE(speed->text(), QString("0.5b"));
        QVERIFY(!paused());
        QCOMPARE(header().value(0), QString("No. 1 "));
        press(Qt::Key_Backspace);
        if (end == "enter") {
            press(Qt::Key_Return);
        } else if (end == "tab") {
            press(Qt::Key_Tab);
        } else if (end == "esc") {
            press(Qt::Key_Escape); // also ends the drill
            QVERIFY(!window->runState().isRunning());
            press(Qt::Key_Period);
            QCOMPARE(speed->text(), QString("0.5"));
            QVERIFY(!paused());
            return;
        } else if (end == "board") {
            clickOn(control<QWidget>(Role::Board), QPoint(900, 20));
        } else if (end == "label") {
            clickOn(control<QWidget>(Role::CountLabel), QPoint(5, 5));
            QCOMPARE(QApplication::focusWidget(), box(Role::SpeedBox));
        } else {
            clickOn(button(Role::StartButton), QPoint(10, 10));
            box(Role::SpeedBox)->setFocus();
        }
        press(Qt::Key_Period);
        QVERIFY(paused());
        QCOMPARE(speed->text(), QString("0.5"));
    }
};

QTEST_MAIN(TestRemoteKeys)
#include "tst_remote_keys.moc"
