// Drill runs through the real window on the fake platform: the clicks a user
// makes during a run arrive through the fake pump at the moments a test
// chooses, so a run of many questions takes milliseconds.

#include "support/WindowDriver.h"
#include "text/TextHelpers.h"
#include "window/RowLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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

    void startInsideAWaitRunsANestedDrill() {
        control<QComboBox>("Combo2")->setEditText("3");
        QStringList questions;
        for (quint32 t = 500; t < 8000; t += 1000)
            platform->at(t, [this, &questions] { questions << row("mon", 0); });
        clickAt(1200, "Command1"); // during question 2 of the first run
        button("Command1")->click();
        // The inner run asks 1 to 3 from 1200 ms on; the outer one, left with
        // question number 4 when it ends at 4200 ms, advances past its own
        // end at once, so the samples from 4500 ms on never run.
        QCOMPARE(questions, QStringList({"１＋１", "１＋１", "２＋２", "３＋３"}));
        QVERIFY(platform->pending());
        QCOMPARE(platform->now, 4200u);
        QVERIFY(button("Command6")->isEnabled());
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
