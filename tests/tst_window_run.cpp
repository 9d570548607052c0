// Drill runs through the real window on the fake platform: the clicks a user
// makes during a run arrive through the fake pump at the moments a test
// chooses, so a run of many questions takes milliseconds.

#include "support/WindowDriver.h"
#include "text/TextHelpers.h"
#include "window/RowLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

class TestWindowRun : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    // The questions asked by the runs to come, in order: the main row as it
    // stands at the first pump call after each new header.
    QStringList asked;
    QString lastHeader;
    void recordAskedQuestions() {
        platform->onPump = [this](qint64) {
            const QString lines = header().join('|');
            if (lines.isEmpty() || lines == lastHeader)
                return;
            lastHeader = lines;
            asked << row("mon", 0);
        };
    }
    QStringList takeAsked() { return std::exchange(asked, {}); }

    // Question k of the fixture, "k+k", as the main row shows it.
    static QString question(int k) {
        const QString wide = WideForm(QString::number(k));
        return wide + QStringLiteral("＋") + wide;
    }
    static QStringList questions(std::initializer_list<int> numbers) {
        QStringList list;
        for (int k : numbers)
            list << question(k);
        return list;
    }

    // A click as the user makes it: through the mouse, so a hidden or
    // disabled button ignores it.
    void clickAt(quint32 tick, const QString& name) {
        platform->at(tick, [this, name] { QTest::mouseClick(button(name), Qt::LeftButton); });
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        QString text = QStringLiteral("たし算\r\n１年生\r\n");
        for (int k = 1; k <= 10; ++k)
            text += QStringLiteral("%1+%2\r\n%3\r\n").arg(k).arg(k).arg(2 * k);
        QFile file(path("tashizan.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ShiftJis(text));
    }
    void init() {
        openWindow();
        load("tashizan.txt");
        control<QComboBox>("Combo1")->setEditText("0.25"); // 1000 ms a wait
    }
    void cleanup() {
        asked.clear();
        lastHeader.clear();
        closeWindow();
    }

    void runWithAnswersShowsEachQuestionThenItsAnswer() {
        control<QCheckBox>("Check1")->setChecked(true);
        QStringList seen;
        for (quint32 t = 500; t < 20000; t += 1000)
            platform->at(t, [this, &seen] {
                seen << header().join('|') + " " + row("mon", 0) + " " +
                            (shown("kota(0)") ? row("kota", 0) : QString("-"));
            });
        platform->at(1, [this] {
            QVERIFY(!button("Command6")->isEnabled());
            QVERIFY(button("Command3")->isEnabled());
        });
        button("Command1")->click();

        QCOMPARE(seen.size(), 20);
        QCOMPARE(seen[0], QString("No. 1 |全 10 問 １＋１ -"));
        QCOMPARE(seen[1], QString("No. 1 |全 10 問 １＋１ \u3000２"));
        QCOMPARE(seen[19], QString("No. 10 |全 10 問 １０＋１０ \u3000２０"));
        QCOMPARE(platform->beeps, 20);
        QVERIFY(button("Command6")->isEnabled());
        QVERIFY(!button("Command3")->isEnabled());
        QCOMPARE(control<QWidget>("kota(0)")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    void pauseHoldsTheAnswerAndStepsMoveTheNumber() {
        control<QCheckBox>("Check1")->setChecked(true);
        control<QCheckBox>("Check2")->setChecked(true);
        clickAt(1500, "Command3"); // pause during the answer of question 1
        platform->at(1600, [this] {
            QVERIFY(shown("Label6"));
            QCOMPARE(control<QLabel>("Label7")->text(), QString("第 2問から"));
        });
        clickAt(5000, "Command5(1)");
        clickAt(5100, "Command5(1)");
        platform->at(5200, [this] {
            QCOMPARE(control<QLabel>("Label7")->text(), QString("第 4問から"));
            QCOMPARE(row("mon", 0), QString("１＋１")); // still question 1, held
        });
        clickAt(6000, "Command3"); // resume: question 4 comes next
        platform->at(6500, [this] { QCOMPARE(row("mon", 0), QString("４＋４")); });
        button("Command1")->click();
        QVERIFY(!shown("Label6"));
        QCOMPARE(platform->beeps, 0);
    }

    void exitDuringAWaitEndsAtOnce() {
        clickAt(1500, "Command2");
        bool after = false;
        platform->at(3000, [&after] { after = true; });
        platform->onBeep = [&] { QVERIFY2(platform->endCalls == 0, "a beep after the end"); };
        button("Command1")->click();
        QCOMPARE(platform->endCalls, 1);
        QVERIFY(!after);
        QCOMPARE(header().value(0), QString("No. 2 "));
        // The window does nothing more: no button starts a run, no load.
        button("Command1")->click();
        QCOMPARE(header().value(0), QString("No. 2 "));
    }

    void closingTheWindowDuringARunEnds() {
        platform->at(1500, [this] { window->close(); });
        button("Command1")->click();
        QCOMPARE(platform->endCalls, 1);
        QCOMPARE(header().value(0), QString("No. 2 "));
    }

    // A double-click on Start with answers on: the drill starts over, and
    // its answers are each question's own, never two side by side.
    void doubleClickOnStartStartsOver() {
        control<QComboBox>("Combo2")->setEditText("2");
        control<QCheckBox>("Check1")->setChecked(true);
        clickAt(1, "Command1");
        QStringList answers;
        for (quint32 t = 1500; t < 5000; t += 2000)
            platform->at(t, [this, &answers] { answers << row("kota", 0); });
        button("Command1")->click();
        QCOMPARE(answers, QStringList({"\u3000２", "\u3000４"}));
        QCOMPARE(row("kota", 0), QString("\u3000４"));
        QCOMPARE(platform->now, 4001u);
        QVERIFY(enabled("Command6"));
        QVERIFY(!enabled("Command3"));
    }

    // Start during a run starts the drill over from question 1, with the
    // boxes as they stand then.
    void startDuringARunStartsOver() {
        control<QComboBox>("Combo2")->setEditText("3");
        QStringList questions;
        for (quint32 t = 500; t < 8000; t += 1000)
            platform->at(t, [this, &questions] { questions << row("mon", 0); });
        clickAt(1200, "Command1"); // during question 2 of the first run
        button("Command1")->click();
        // The new run asks 1 to 3 from 1200 ms on and ends at 4200 ms; the
        // samples from 4500 ms on never run.
        QCOMPARE(questions, QStringList({"１＋１", "１＋１", "２＋２", "３＋３"}));
        QVERIFY(platform->pending());
        QCOMPARE(platform->now, 4200u);
        QVERIFY(button("Command6")->isEnabled());
    }

    // The keys of the keyboard and of a presenter's remote act as their
    // buttons, wherever the focus is, the file list included.
    void keysActAsTheirButtons_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("focus on the board") << "Picture1";
        QTest::newRow("focus in the file list") << "File1";
        QTest::newRow("focus on a check box") << "Check1";
    }
    void keysActAsTheirButtons() {
        QFETCH(QString, focus);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        control<QWidget>(focus)->setFocus();
        control<QCheckBox>("Check1")->setChecked(true);
        const auto press = [this](quint32 tick, Qt::Key key,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            platform->at(tick, [this, key, modifiers] {
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            });
        };
        press(1500, Qt::Key_B); // pause during answer 1
        press(1600, Qt::Key_PageDown);
        press(1700, Qt::Key_PageDown);
        press(1800, Qt::Key_PageUp);
        platform->at(1900, [this] {
            QVERIFY(shown("Label6"));
            QCOMPARE(caption("Label7"), QString("第 3問から"));
        });
        press(2000, Qt::Key_Period); // resume: question 3 now
        platform->at(2100, [this] { QCOMPARE(row("mon", 0), QString("３＋３")); });
        press(2200, Qt::Key_PageDown); // the class has answered: the answer now
        platform->at(2300, [this] { QCOMPARE(row("kota", 0), QString("\u3000６")); });
        press(2400, Qt::Key_PageDown); // and the next question now
        platform->at(2500, [this] { QCOMPARE(row("mon", 0), QString("４＋４")); });
        press(2600, Qt::Key_F5); // start over
        platform->at(2700, [this] { QCOMPARE(header().value(0), QString("No. 1 ")); });
        press(3000, Qt::Key_Escape); // end the drill
        button("Command1")->click();
        QCOMPARE(platform->now, 3000u);
        QVERIFY(enabled("Command6"));
        // A random run from the keyboard, and Ctrl+Q during it.
        press(3100, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(platform->endCalls, 1);
        QCOMPARE(platform->now, 3100u);
        QCOMPARE(platform->randomDraws, 42);
    }

    // Esc ends the drill in progress and the window shows the loaded file
    // again, ready for another run.
    void escapeEndsTheDrill() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        control<QCheckBox>("Check1")->setChecked(true);
        clickAt(1500, "Command3"); // paused during answer 1
        platform->at(2000, [this] { QTest::keyClick(window.get(), Qt::Key_Escape); });
        bool after = false;
        platform->at(9000, [&after] { after = true; });
        button("Command1")->click();
        QVERIFY(!after);
        QCOMPARE(platform->now, 2000u);
        QVERIFY(header().isEmpty());
        QCOMPARE(row("mon", 0), QString("たし算"));
        QCOMPARE(row("kota", 0), QString("１年生"));
        QVERIFY(shown("kota(0)"));
        QCOMPARE(control<QWidget>("kota(0)")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 0));
        for (const char* name : {"Command1", "Command4", "Command6"})
            QVERIFY2(enabled(name), name);
        QVERIFY(!enabled("Command3"));
        for (const char* name : {"Label6", "Label7", "Command5(0)", "Command5(1)"})
            QVERIFY2(!shown(name), name);
        QVERIFY(!window->runState().isPaused());
    }

    // Keys typed into a box stay text: "." is a decimal point, B a letter,
    // and neither pauses the run.
    void keysTypedIntoABoxStayText() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* speed = control<QComboBox>("Combo1");
        speed->setFocus();
        speed->lineEdit()->selectAll();
        platform->at(500, [this, speed] {
            QTest::keyClicks(speed->lineEdit(), "0.5b");
            QVERIFY(!shown("Label6"));
        });
        control<QComboBox>("Combo2")->setEditText("2");
        button("Command1")->click();
        QCOMPARE(speed->currentText(), QString("0.5b"));
        QVERIFY(!window->runState().isPaused());
        // The second question kept the last speed that was a number.
        QCOMPARE(platform->now, 2000u);
    }

    // What is typed is what counts: no completion from the lists.
    void typedNumbersAreNotCompleted() {
        auto* count = control<QComboBox>("Combo2");
        auto* speed = control<QComboBox>("Combo1");
        count->lineEdit()->clear();
        QTest::keyClicks(count->lineEdit(), "5");
        speed->lineEdit()->clear();
        QTest::keyClicks(speed->lineEdit(), "1");
        QCOMPARE(count->currentText(), QString("5"));
        QCOMPARE(speed->currentText(), QString("1"));
        button("Command1")->click();
        QCOMPARE(header(), QStringList({"No. 5 ", "全 5 問"}));
        QCOMPARE(platform->now, 5u * 4000u);
    }

    void randomRunSwapsPairsAndStartStaysInFileOrder() {
        // Ten pairs: each draw is floor(9u) + 1. The first pass swaps
        // questions 1 and 5 (u 0 and 0.5); the other twenty swap 1 with 1.
        platform->randomScript.assign(42, 0.0f);
        platform->randomScript[1] = 0.5f;
        recordAskedQuestions();
        button("Command4")->click();
        QCOMPARE(takeAsked(), questions({5, 2, 3, 4, 1, 6, 7, 8, 9, 10}));
        QCOMPARE(platform->randomDraws, 42);

        button("Command1")->click();
        QCOMPARE(takeAsked(), questions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

        // A second shuffle goes on from the first one's order: swapping
        // places 1 and 2 (u 0 and 0.15) puts question 2 first.
        platform->randomScript.resize(84, 0.0f);
        platform->randomScript[43] = 0.15f;
        control<QComboBox>("Combo2")->setEditText("13");
        button("Command4")->click();
        // Beyond the file's ten questions the shuffled order repeats.
        QCOMPARE(takeAsked(), questions({2, 5, 3, 4, 1, 6, 7, 8, 9, 10, 2, 5, 3}));
    }

    void randomRunKeepsTheLastQuestionLast() {
        recordAskedQuestions();
        for (int run = 0; run < 20; ++run) {
            button("Command4")->click();
            const QStringList asked = takeAsked();
            QCOMPARE(asked.size(), 10);
            QCOMPARE(asked.last(), question(10));
        }
    }
};

QTEST_MAIN(TestWindowRun)
#include "tst_window_run.moc"
