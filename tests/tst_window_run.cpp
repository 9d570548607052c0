// Drill runs through the real window on the fake platform: the clicks a user
// makes during a run arrive through the fake's queue at the moments a test
// chooses, so a run of many questions takes milliseconds.

#include "board/RowLabel.h"
#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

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
    // stands when the event loop first wakes after each new header.
    QStringList asked;
    QString lastHeader;
    void recordAskedQuestions() {
        platform->beforeEach = [this] {
            const QString lines = header().join('|');
            if (lines.isEmpty() || lines == lastHeader)
                return;
            lastHeader = lines;
            asked << questionRow(0);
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
    void clickAt(qint64 tick, Role role) {
        platform->at(tick, [this, role] { QTest::mouseClick(button(role), Qt::LeftButton); });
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
        control<QComboBox>(Role::SpeedBox)->setEditText("0.25"); // 1000 ms a wait
    }
    void cleanup() {
        asked.clear();
        lastHeader.clear();
        closeWindow();
    }

    void runWithAnswersShowsEachQuestionThenItsAnswer() {
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        QStringList seen;
        for (qint64 t = 500; t < 20000; t += 1000)
            platform->at(t, [this, &seen] {
                seen << header().join('|') + " " + questionRow(0) + " " +
                            (shown(Role::AnswerMain) ? answerRow(0) : QString("-"));
            });
        platform->at(1, [this] {
            QVERIFY(!button(Role::LoadButton)->isEnabled());
            QVERIFY(button(Role::PauseButton)->isEnabled());
        });
        run(Role::StartButton);

        QCOMPARE(seen.size(), 20);
        QCOMPARE(seen[0], QString("No. 1 |全 10 問 １＋１ -"));
        QCOMPARE(seen[1], QString("No. 1 |全 10 問 １＋１ \u3000２"));
        QCOMPARE(seen[19], QString("No. 10 |全 10 問 １０＋１０ \u3000２０"));
        QCOMPARE(platform->beeps, 20);
        QVERIFY(button(Role::LoadButton)->isEnabled());
        QVERIFY(!button(Role::PauseButton)->isEnabled());
        QCOMPARE(control<QWidget>(Role::AnswerMain)->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    void pauseHoldsTheAnswerAndStepsMoveTheNumber() {
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        control<QCheckBox>(Role::MuteCheck)->setChecked(true);
        clickAt(1500, Role::PauseButton); // pause during the answer of question 1
        platform->at(1600, [this] {
            QVERIFY(shown(Role::PausedLabel));
            QCOMPARE(control<QLabel>(Role::ResumeLabel)->text(), QString("第 2問から"));
        });
        clickAt(5000, Role::ForwardButton);
        clickAt(5100, Role::ForwardButton);
        platform->at(5200, [this] {
            QCOMPARE(control<QLabel>(Role::ResumeLabel)->text(), QString("第 4問から"));
            QCOMPARE(questionRow(0), QString("１＋１")); // still question 1, held
        });
        clickAt(6000, Role::PauseButton); // resume: question 4 comes next
        platform->at(6500, [this] { QCOMPARE(questionRow(0), QString("４＋４")); });
        run(Role::StartButton);
        QVERIFY(!shown(Role::PausedLabel));
        QCOMPARE(platform->beeps, 0);
    }

    void exitDuringAWaitEndsAtOnce() {
        clickAt(1500, Role::ExitButton);
        bool after = false;
        platform->at(3000, [&after] { after = true; });
        platform->onBeep = [&] { QVERIFY2(platform->endCalls == 0, "a beep after the end"); };
        run(Role::StartButton);
        QCOMPARE(platform->endCalls, 1);
        QVERIFY(!after);
        QCOMPARE(header().value(0), QString("No. 2 "));
        // The window does nothing more: no button starts a run, no load.
        run(Role::StartButton);
        QCOMPARE(header().value(0), QString("No. 2 "));
    }

    void closingTheWindowDuringARunEnds() {
        platform->at(1500, [this] { window->close(); });
        run(Role::StartButton);
        QCOMPARE(platform->endCalls, 1);
        QCOMPARE(header().value(0), QString("No. 2 "));
    }

    // A double-click on Start with answers on: the drill starts over, and
    // its answers are each question's own, never two side by side.
    void doubleClickOnStartStartsOver() {
        control<QComboBox>(Role::CountBox)->setEditText("2");
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        clickAt(1, Role::StartButton);
        QStringList answers;
        for (qint64 t = 1500; t < 5000; t += 2000)
            platform->at(t, [this, &answers] { answers << answerRow(0); });
        run(Role::StartButton);
        QCOMPARE(answers, QStringList({"\u3000２", "\u3000４"}));
        QCOMPARE(answerRow(0), QString("\u3000４"));
        QCOMPARE(platform->nowMs(), 4001);
        QVERIFY(enabled(Role::LoadButton));
        QVERIFY(!enabled(Role::PauseButton));
    }

    // Start during a run starts the drill over from question 1, with the
    // boxes as they stand then.
    void startDuringARunStartsOver() {
        control<QComboBox>(Role::CountBox)->setEditText("3");
        QStringList questions;
        for (qint64 t = 500; t < 8000; t += 1000)
            platform->at(t, [this, &questions] { questions << questionRow(0); });
        clickAt(1200, Role::StartButton); // during question 2 of the first run
        run(Role::StartButton);
        // The new run asks 1 to 3 from 1200 ms on and ends at 4200 ms; the
        // samples from 4500 ms on never run.
        QCOMPARE(questions, QStringList({"１＋１", "１＋１", "２＋２", "３＋３"}));
        QVERIFY(platform->pending());
        QCOMPARE(platform->nowMs(), 4200);
        QVERIFY(button(Role::LoadButton)->isEnabled());
    }

    // The keys of the keyboard and of a presenter's remote act as their
    // buttons, wherever the focus is, the file list included.
    void keysActAsTheirButtons_data() {
        QTest::addColumn<Role>("focus");
        QTest::newRow("focus on the board") << Role::Board;
        QTest::newRow("focus in the file list") << Role::FileList;
        QTest::newRow("focus on a check box") << Role::AnswersCheck;
    }
    void keysActAsTheirButtons() {
        QFETCH(Role, focus);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        control<QWidget>(focus)->setFocus();
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        const auto press = [this](qint64 tick, Qt::Key key,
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
            QVERIFY(shown(Role::PausedLabel));
            QCOMPARE(caption(Role::ResumeLabel), QString("第 3問から"));
        });
        press(2000, Qt::Key_Period); // resume: question 3 now
        platform->at(2100, [this] { QCOMPARE(questionRow(0), QString("３＋３")); });
        press(2200, Qt::Key_PageDown); // the class has answered: the answer now
        platform->at(2300, [this] { QCOMPARE(answerRow(0), QString("\u3000６")); });
        press(2400, Qt::Key_PageDown); // and the next question now
        platform->at(2500, [this] { QCOMPARE(questionRow(0), QString("４＋４")); });
        press(2600, Qt::Key_F5); // start over
        platform->at(2700, [this] { QCOMPARE(header().value(0), QString("No. 1 ")); });
        press(3000, Qt::Key_Escape); // end the drill
        run(Role::StartButton);
        QCOMPARE(platform->nowMs(), 3000);
        QVERIFY(enabled(Role::LoadButton));
        // A random run from the keyboard, and Ctrl+Q during it.
        press(3100, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
        finishRun();
        QCOMPARE(platform->endCalls, 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(platform->nowMs(), 3100);
        QCOMPARE(platform->randomDraws, 42);
    }

    // Esc ends the drill in progress and the window shows the loaded file
    // again, ready for another run.
    void escapeEndsTheDrill() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        clickAt(1500, Role::PauseButton); // paused during answer 1
        platform->at(2000, [this] { QTest::keyClick(window.get(), Qt::Key_Escape); });
        bool after = false;
        platform->at(9000, [&after] { after = true; });
        run(Role::StartButton);
        QVERIFY(!after);
        QCOMPARE(platform->nowMs(), 2000);
        QVERIFY(header().isEmpty());
        QCOMPARE(questionRow(0), QString("たし算"));
        QCOMPARE(answerRow(0), QString("１年生"));
        QVERIFY(shown(Role::AnswerMain));
        QCOMPARE(control<QWidget>(Role::AnswerMain)->palette().color(QPalette::WindowText),
                 QColor(0, 0, 0));
        for (Role name : {Role::StartButton, Role::RandomButton, Role::LoadButton})
            QVERIFY2(enabled(name), qPrintable(DesignOf(name).objectName));
        QVERIFY(!enabled(Role::PauseButton));
        for (Role name : kPauseDisplay)
            QVERIFY2(!shown(name), qPrintable(DesignOf(name).objectName));
        QVERIFY(!window->runState().isPaused());
    }

    // Keys typed into a box stay text: "." is a decimal point, B a letter,
    // and neither pauses the run.
    void keysTypedIntoABoxStayText() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* speed = control<QComboBox>(Role::SpeedBox);
        speed->setFocus();
        speed->lineEdit()->selectAll();
        platform->at(500, [this, speed] {
            QTest::keyClicks(speed->lineEdit(), "0.5b");
            QVERIFY(!shown(Role::PausedLabel));
        });
        control<QComboBox>(Role::CountBox)->setEditText("2");
        run(Role::StartButton);
        QCOMPARE(speed->currentText(), QString("0.5b"));
        QVERIFY(!window->runState().isPaused());
        // The second question kept the last speed that was a number.
        QCOMPARE(platform->nowMs(), 2000);
    }

    // What is typed is what counts: no completion from the lists.
    void typedNumbersAreNotCompleted() {
        auto* count = control<QComboBox>(Role::CountBox);
        auto* speed = control<QComboBox>(Role::SpeedBox);
        count->lineEdit()->clear();
        QTest::keyClicks(count->lineEdit(), "5");
        speed->lineEdit()->clear();
        QTest::keyClicks(speed->lineEdit(), "1");
        QCOMPARE(count->currentText(), QString("5"));
        QCOMPARE(speed->currentText(), QString("1"));
        run(Role::StartButton);
        QCOMPARE(header(), QStringList({"No. 5 ", "全 5 問"}));
        QCOMPARE(platform->nowMs(), 5 * 4000);
    }

    void randomRunSwapsPairsAndStartStaysInFileOrder() {
        // Ten pairs: each draw is floor(9u) + 1. The first pass swaps
        // questions 1 and 5 (u 0 and 0.5); the other twenty swap 1 with 1.
        platform->randomScript.assign(42, 0.0f);
        platform->randomScript[1] = 0.5f;
        recordAskedQuestions();
        run(Role::RandomButton);
        QCOMPARE(takeAsked(), questions({5, 2, 3, 4, 1, 6, 7, 8, 9, 10}));
        QCOMPARE(platform->randomDraws, 42);

        run(Role::StartButton);
        QCOMPARE(takeAsked(), questions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

        // A second shuffle goes on from the first one's order: swapping
        // places 1 and 2 (u 0 and 0.15) puts question 2 first.
        platform->randomScript.resize(84, 0.0f);
        platform->randomScript[43] = 0.15f;
        control<QComboBox>(Role::CountBox)->setEditText("13");
        run(Role::RandomButton);
        // Beyond the file's ten questions the shuffled order repeats.
        QCOMPARE(takeAsked(), questions({2, 5, 3, 4, 1, 6, 7, 8, 9, 10, 2, 5, 3}));
    }

    void randomRunKeepsTheLastQuestionLast() {
        recordAskedQuestions();
        for (int k = 0; k < 20; ++k) {
            run(Role::RandomButton);
            const QStringList asked = takeAsked();
            QCOMPARE(asked.size(), 10);
            QCOMPARE(asked.last(), question(10));
        }
    }
};

QTEST_MAIN(TestWindowRun)
#include "tst_window_run.moc"
