#include "drill/Drill.h"
#include "platform/FakePlatform.h"
#include "support/RecordingView.h"
#include "text/TextHelpers.h"

#include <QTest>

namespace {

/// The text that the test bank holds in slot `slot`: "L7" for slot 7.
QString SlotText(int slot) {
    return QStringLiteral("L%1").arg(slot);
}

/// The log entry of a question or answer laid out from the original slot
/// `slot` of the test bank, an expression line; -1 for an empty line.
QString Laid(const char* kind, int slot) {
    if (slot < 0)
        return QStringLiteral("%1  0").arg(QLatin1String(kind));
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kind), SlotText(slot))
        .arg(int(LineClass::Expression));
}

/// from, from + step, ... up to `to` inclusive.
QList<int> Slots(int from, int to, int step = 2) {
    QList<int> list;
    for (int slot = from; slot <= to; slot += step)
        list << slot;
    return list;
}

/// A speed whose waits round to no time: 0.4 µs.
constexpr double kNoTime = 0.0000001;

/// The count of a table row: "all", or a number.
QuestionCount CountOf(const QString& count) {
    return count == QStringLiteral("all") ? QuestionCount::all()
                                          : QuestionCount::ofTyped(count.toDouble());
}

/// A drill on the fake clock over a bank of `lines` lines "L0", "L1", ...
/// with a recording view in the state after a load.
struct Run {
    FakePlatform fake;
    RecordingView view{fake};
    Drill drill{fake, view};
    QuestionBank bank;

    explicit Run(int lines, const QString& count = QStringLiteral("all")) {
        view.attach(fake);
        view.chosenCount = CountOf(count);
        QStringList texts;
        for (int slot = 0; slot < lines; ++slot)
            texts << SlotText(slot);
        bank.store(texts);
    }

    /// The Start command, as a click makes it: it returns at once.
    void start() { drill.start(bank, Order::File); }
    /// The re-run of the marked questions (Shift+M).
    void startMarked() { drill.startMarked(bank); }

    /// Schedules the commands of `script`, items "ms command" separated by
    /// commas: p the pause, f and b the steps, s PageDown, S a start, R a
    /// start in random order, M the re-run of the marks, m the mark, x Esc,
    /// z the speed 0, q the speed 0.25, a and o answers switched on and
    /// off; ms -1 is at once.
    void schedule(const QString& script) {
        for (const QString& item : script.split(u',', Qt::SkipEmptyParts)) {
            const QStringList parts = item.trimmed().split(u' ');
            const qint64 at = parts[0].toLongLong();
            const char command = parts[1].front().toLatin1();
            const auto act = [this, command] {
                switch (command) {
                case 'p':
                    drill.togglePause();
                    break;
                case 'f':
                    drill.stepForward();
                    break;
                case 'b':
                    drill.stepBack();
                    break;
                case 's':
                    drill.skipWait();
                    break;
                case 'S':
                    start();
                    break;
                case 'R':
                    drill.start(bank, Order::Random);
                    break;
                case 'M':
                    startMarked();
                    break;
                case 'm':
                    drill.toggleMark();
                    break;
                case 'x':
                    drill.stop();
                    break;
                case 'z':
                    view.chosenSpeed = 0;
                    break;
                case 'q':
                    view.chosenSpeed = 0.25;
                    break;
                case 'a':
                case 'o':
                    view.answers = command == 'a';
                    drill.answersChanged();
                    break;
                default:
                    QFAIL("no such command");
                }
            };
            if (at < 0)
                act();
            else
                fake.at(at, act);
        }
    }
    /// The Start command, and the clock run on until the run is over.
    void go() {
        start();
        finish();
    }
    void finish() {
        fake.runWhile([this] { return drill.isRunning(); });
    }

    /// The questions and answers laid out, as log entries.
    QStringList laid() const {
        return view.only({QStringLiteral("question "), QStringLiteral("answer ")});
    }
    QStringList questions() const { return view.only({QStringLiteral("question ")}); }
    QStringList answers() const { return view.only({QStringLiteral("answer ")}); }
    /// The header lines drawn, in order.
    QStringList headers() const { return view.strip(QStringLiteral("header ")); }
};

QStringList Expected(const char* kind, const QList<int>& slotList) {
    QStringList entries;
    for (int slot : slotList)
        entries << Laid(kind, slot);
    return entries;
}

} // namespace

class TestRun : public QObject {
    Q_OBJECT
private slots:
    // Which lines a run lays out: the count box, and beyond the file the
    // file's complete pairs again from the first, each question with its own
    // answer. Slots are those of the file.
    void questionsAsked_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<int>>("questionSlots");
        QTest::newRow("22 lines, all") << 22 << "all" << Slots(2, 20);
        QTest::newRow("22 lines, 10") << 22 << "10" << Slots(2, 20);
        QTest::newRow("22 lines, 25 repeats from question 1")
            << 22 << "25" << Slots(2, 20) + Slots(2, 20) + Slots(2, 10);
        QTest::newRow("21 lines, all leaves the unpaired last line") << 21 << "all" << Slots(2, 18);
        QTest::newRow("21 lines, 20 repeats the nine pairs")
            << 21 << "20" << Slots(2, 18) + Slots(2, 18) + Slots(2, 4);
        QTest::newRow("4 lines, 3 repeats the one pair") << 4 << "3" << QList<int>{2, 2, 2};
        QTest::newRow("201 lines, 250 beyond any table")
            << 201 << "250" << Slots(2, 198) + Slots(2, 198) + Slots(2, 104);
    }
    void questionsAsked() {
        QFETCH(int, lines);
        QFETCH(QString, count);
        QFETCH(QList<int>, questionSlots);
        Run run(lines, count);
        run.view.answers = true;
        run.go();
        QCOMPARE(run.questions(), Expected("question", questionSlots));
        QList<int> answerSlots;
        for (int slot : questionSlots)
            answerSlots << slot + 1;
        QCOMPARE(run.answers(), Expected("answer", answerSlots));
        // Questions and answers alternate.
        const QStringList laid = run.laid();
        for (qsizetype i = 0; i < laid.size(); ++i)
            QVERIFY(laid[i].startsWith(i % 2 == 0 ? "question " : "answer "));
        QVERIFY(run.view.loadAvailable);
        QVERIFY(!run.drill.isRunning());
    }

    // A speed or a count that is no number starts nothing, nor does a
    // negative speed, a count below 1 or one that is not whole (no run asks
    // 7.5 questions), nor a bank without a
    // complete pair: the view is told why, and no question is asked.
    void settingsThatStartNothing_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QVariant>("speed"); // invalid: no number
        QTest::addColumn<QVariant>("count"); // invalid: no number
        QTest::addColumn<QString>("refusal");
        const QVariant none;
        QTest::newRow("no count") << 22 << QVariant(1.0) << none << "refused count";
        QTest::newRow("no speed") << 22 << none << QVariant(5.0) << "refused speed";
        QTest::newRow("neither: the speed is told") << 22 << none << none << "refused speed";
        QTest::newRow("negative speed")
            << 22 << QVariant(-1.0) << QVariant(5.0) << "refused negative speed";
        QTest::newRow("the smallest negative speed")
            << 22 << QVariant(-0.0000001) << QVariant(5.0) << "refused negative speed";
        const QString notWhole = QStringLiteral("refused count below 1 or not whole");
        QTest::newRow("count 0") << 22 << QVariant(1.0) << QVariant(0.0) << notWhole;
        QTest::newRow("count 0.5") << 22 << QVariant(1.0) << QVariant(0.5) << notWhole;
        QTest::newRow("count -1") << 22 << QVariant(1.0) << QVariant(-1.0) << notWhole;
        QTest::newRow("count 7.5") << 22 << QVariant(1.0) << QVariant(7.5) << notWhole;
        QTest::newRow("count 1 and a little")
            << 22 << QVariant(1.0) << QVariant(1.0000001) << notWhole;
        const QString tooLarge = QStringLiteral("refused count too large");
        QTest::newRow("count 100000") << 22 << QVariant(1.0) << QVariant(100000.0) << tooLarge;
        QTest::newRow("count 2^53 + 1")
            << 22 << QVariant(1.0) << QVariant(9007199254740993.0) << tooLarge;
        QTest::newRow("count 1e20") << 22 << QVariant(1.0) << QVariant(1e20) << tooLarge;
        QTest::newRow("count beyond every double")
            << 22 << QVariant(1.0) << QVariant(std::numeric_limits<double>::infinity()) << tooLarge;
        QTest::newRow("no complete pair") << 3 << QVariant(1.0) << QVariant(5.0) << "refused pairs";
        QTest::newRow("title alone") << 1 << QVariant(1.0) << QVariant(5.0) << "refused pairs";
    }
    void settingsThatStartNothing() {
        QFETCH(int, lines);
        QFETCH(QVariant, speed);
        QFETCH(QVariant, count);
        QFETCH(QString, refusal);
        Run run(lines, QStringLiteral("5"));
        run.view.chosenSpeed.reset();
        if (speed.isValid())
            run.view.chosenSpeed = speed.toDouble();
        run.view.chosenCount.reset();
        if (count.isValid())
            run.view.chosenCount = QuestionCount::ofTyped(count.toDouble());
        run.start();
        QVERIFY(run.laid().isEmpty());
        QCOMPARE(run.view.only({"refused "}), QStringList{refusal});
        QVERIFY(!run.view.log.contains("load closed"));
        QVERIFY(!run.drill.isRunning());
        QCOMPARE(run.fake.pending(), 0);
    }

    void headers_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("questions");
        QTest::newRow("22 lines, all") << 22 << "all"
                                       << "10/10" << 10;
        QTest::newRow("201 lines, 100") << 201 << "100"
                                        << "100/100" << 100;
    }
    void headers() {
        QFETCH(int, lines);
        QFETCH(QString, count);
        QFETCH(QString, last);
        QFETCH(int, questions);
        Run run(lines, count);
        run.go();
        const QStringList headers = run.headers();
        QCOMPARE(headers.size(), questions);
        for (int k = 1; k <= questions; ++k)
            QCOMPARE(headers[k - 1].section(u'/', 0, 0), QString::number(k));
        QCOMPARE(headers.last(), last);
        QCOMPARE(run.view.header, last);
    }

    // One question step by step: header, beep, question, its wait, beep,
    // answer rows, answer, its wait, each control read where its step runs,
    // each wait begun once what it shows is presented and told with what
    // comes after it.
    void orderOfOneQuestion() {
        Run run(22, QStringLiteral("1"));
        run.view.answers = true;
        run.go();
        const QStringList expected{
            "read speed",
            "read count",
            "pause open",
            "load closed",
            "hide answer",
            "pause closed",
            "header 1/1",
            "read sound",
            "beep",
            "question L2 0",
            "read answers",
            "read speed",
            "present",
            "wait question 0-4000",
            "coming answer L3",
            "read answers",
            "read sound",
            "beep",
            "answer L3 0",
            "read speed",
            "present",
            "wait answer 4000-8000",
            "coming none",
            "pause closed",
            "wait none",
            "load open",
        };
        QCOMPARE(run.view.log, expected);
        QCOMPARE(run.view.timeOf("answer L3 0"), 4000);
        QCOMPARE(run.fake.nowMs(), 8000);
    }

    // A file of 201 lines holds 99 pairs and an unpaired last line: question
    // 100 is question 1 again, with its own answer.
    void fullFileOf100() {
        Run run(201, QStringLiteral("100"));
        run.view.answers = true;
        run.go();
        QCOMPARE(run.questions().size(), 100);
        QCOMPARE(run.questions()[98], Laid("question", 198));
        QCOMPARE(run.answers()[98], Laid("answer", 199));
        QCOMPARE(run.questions().last(), Laid("question", 2));
        QCOMPARE(run.answers().last(), Laid("answer", 3));
        QVERIFY(!run.laid().contains(Laid("question", 200)));
        QCOMPARE(run.fake.nowMs(), 800'000);
    }

    // Speeds that end every wait at once: the run completes inside the
    // click, no call goes through the event loop and nothing is handled
    // between two questions. (Speed 0 is the teacher's: see manualAdvance.)
    void noWaiting_data() {
        QTest::addColumn<double>("speed");
        QTest::newRow("0.4 ms, which rounds to none") << 0.0001;
        QTest::newRow("a tenth of a ms") << 0.0000001;
    }
    void noWaiting() {
        QFETCH(double, speed);
        Run run(22);
        run.view.chosenSpeed = speed;
        run.view.answers = true;
        run.fake.after(0, [] { QFAIL("an event was handled during the run"); });
        run.start();
        QVERIFY(!run.drill.isRunning());
        QCOMPARE(run.fake.callsRun, 0);
        QCOMPARE(run.questions().size(), 10);
        QCOMPARE(run.answers().size(), 10);
    }

    // A count far beyond any file at a speed of no time still lets the window answer a
    // click now and then: an exit clicked during such a run ends it.
    void longRunWithoutWaitsHandlesEvents() {
        Run run(22, QStringLiteral("25000"));
        run.view.chosenSpeed = kNoTime;
        run.start();
        QVERIFY(run.drill.isRunning());
        QCOMPARE(run.drill.questionNumber(), qint64(Drill::kQuestionsInOneGo));
        run.finish();
        QCOMPARE(run.fake.callsRun, 2);
        QCOMPARE(run.headers().size(), 25000);
        QCOMPARE(run.fake.nowMs(), 0);

        Run endless(22, QString::number(Drill::kMaxQuestionCount));
        endless.view.chosenSpeed = kNoTime;
        endless.fake.after(0, [&endless] { endless.drill.end(); });
        endless.go();
        QCOMPARE(endless.drill.questionNumber(), qint64(Drill::kQuestionsInOneGo));
        QCOMPARE(endless.fake.pending(), 0);
    }

    void waitLengths_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("0.2") << 0.2 << qint64(800);
        QTest::newRow("5") << 5.0 << qint64(20'000);
        QTest::newRow("half down to even") << 0.015625 << qint64(62);
        QTest::newRow("half up to even") << 0.046875 << qint64(188);
    }
    void waitLengths() {
        QFETCH(double, speed);
        QFETCH(qint64, ms);
        Run run(22, QStringLiteral("2"));
        run.view.chosenSpeed = speed;
        run.view.answers = true;
        run.go();
        QCOMPARE(run.view.timeOf(Laid("answer", 3)), ms);
        QCOMPARE(run.view.timeOf(Laid("question", 4)), 2 * ms);
        QCOMPARE(run.fake.nowMs(), 4 * ms);
    }

    // With answers off the answer rows stay hidden and a run that is not
    // paused never holds.
    void answersOff() {
        Run run(22);
        run.go();
        QCOMPARE(run.questions().size(), 10);
        QVERIFY(run.answers().isEmpty());
        QVERIFY(!run.view.answerShown);
        QVERIFY(run.view.only({"wait "}).filter("held").isEmpty());
        QCOMPARE(run.fake.nowMs(), 40'000);
    }

    // With answers off a pause holds too, where the answer would have come:
    // after the question's time. The steps and the resume work as with
    // answers on.
    void pauseHoldsWithAnswersOff() {
        Run run(22);
        run.fake.at(1000, [&] { run.drill.togglePause(); }); // during question 1
        run.fake.at(6000, [&] {
            // Held at question 1 since 4000: nothing new was asked.
            QCOMPARE(run.questions().size(), 1);
            QVERIFY(run.view.pausedShown);
            run.drill.stepForward();
            run.drill.stepForward();
        });
        run.fake.at(9000, [&] { run.drill.togglePause(); });
        run.go();
        QCOMPARE(run.view.timeOf(Laid("question", 8)), 9000);
        QCOMPARE(run.questions().size(), 8);
        QCOMPARE(run.questions()[1], Laid("question", 8));
        QVERIFY(run.view.log.contains("wait answer 4000-4000 held"));
        QVERIFY(!run.drill.isPaused());
        QVERIFY(!run.view.pausedShown);
    }

    void beeps_data() {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("beeps");
        QTest::newRow("answers on") << true << false << 20;
        QTest::newRow("answers off") << false << false << 10;
        QTest::newRow("sound off") << true << true << 0;
        QTest::newRow("sound off, answers off") << false << true << 0;
    }
    void beeps() {
        QFETCH(bool, answers);
        QFETCH(bool, silent);
        QFETCH(int, beeps);
        Run run(22);
        run.view.answers = answers;
        run.view.silent = silent;
        run.go();
        QCOMPARE(run.fake.beeps, beeps);
        // Each beep comes right before the question or the answer rows.
        const QStringList log = run.view.only({"beep", "question ", "answer "});
        for (qsizetype i = 0; i + 1 < log.size(); ++i) {
            if (log[i] == "beep")
                QVERIFY(log[i + 1] != "beep");
        }
    }

    // Every control is read when its step runs: the sound box at each beep,
    // the speed box at each wait, the answers box after the question wait,
    // the count box once, at the start.
    void controlsReadAtTheirStep() {
        Run run(22, QStringLiteral("3"));
        run.view.answers = false;
        // During question 1's wait: answers on for question 1 already, a
        // count that no longer matters, and half the speed from the answer
        // wait on.
        run.fake.at(1000, [&] {
            run.view.answers = true;
            run.view.chosenCount = QuestionCount::of(1);
            run.view.chosenSpeed = 0.5;
        });
        // During question 2's answer wait: sound off from question 3 on.
        run.fake.at(9000, [&] { run.view.silent = true; });
        run.go();
        QCOMPARE(run.questions().size(), 3);
        QCOMPARE(run.answers().size(), 3);
        QCOMPARE(run.view.timeOf(Laid("answer", 3)), 4000);
        QCOMPARE(run.view.timeOf(Laid("question", 4)), 6000);
        QCOMPARE(run.fake.beeps, 4);
        QCOMPARE(run.fake.nowMs(), 14'000);
    }

    // A step during the question wait moves the question asked next; the
    // question in hand keeps its own answer and its header.
    void stepDuringQuestionWait_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("answerSlot");
        QTest::addColumn<int>("nextQuestionSlot");
        QTest::newRow("forward") << 1 << 5 << 8;
        QTest::newRow("back") << 0 << 5 << 4;
    }
    void stepDuringQuestionWait() {
        QFETCH(int, index);
        QFETCH(int, answerSlot);
        QFETCH(int, nextQuestionSlot);
        Run run(22);
        run.view.answers = true;
        // Question 2's question wait runs from 8000 to 12000.
        run.fake.at(9000, [&] {
            run.drill.togglePause();
            if (index == 1)
                run.drill.stepForward();
            else
                run.drill.stepBack();
            run.drill.togglePause();
        });
        run.go();
        const QStringList laid = run.laid();
        QCOMPARE(laid[2], Laid("question", 4));
        QCOMPARE(laid[3], Laid("answer", answerSlot));
        QCOMPARE(laid[4], Laid("question", nextQuestionSlot));
        QCOMPARE(run.headers()[1], QStringLiteral("2/10"));
        QCOMPARE(run.view.resumeFrom, qint64(nextQuestionSlot / 2));
    }

    // A pause during the answer wait holds the run at that answer; the steps
    // pick the question asked after the resume.
    void pauseHoldsAtTheAnswer() {
        Run run(22);
        run.view.answers = true;
        run.fake.at(5000, [&] { run.drill.togglePause(); });
        run.fake.at(20'000, [&] {
            run.drill.stepForward();
            run.drill.stepForward();
        });
        run.fake.at(30'000, [&] { run.drill.togglePause(); });
        run.go();
        QCOMPARE(run.view.timeOf(Laid("question", 8)), 30'000);
        QCOMPARE(run.questions().size(), 8);
        QCOMPARE(run.questions()[1], Laid("question", 8));
    }

    // Start during a run ends the running drill and starts the new one from
    // question 1; the old one lays out nothing more, not even the answer
    // that was due.
    void startDuringARunStartsOver() {
        Run run(22, QStringLiteral("10"));
        run.view.answers = true;
        bool runningInside = false;
        run.fake.at(17'000, [&] { // question 3's question wait
            run.start();
            runningInside = run.drill.isRunning();
        });
        run.go();
        QVERIFY(runningInside);
        const QStringList laid = run.laid();
        QCOMPARE(laid.mid(0, 5),
                 (QStringList{Laid("question", 2), Laid("answer", 3), Laid("question", 4),
                              Laid("answer", 5), Laid("question", 6)}));
        QStringList again;
        for (int slot = 2; slot <= 20; slot += 2)
            again << Laid("question", slot) << Laid("answer", slot + 1);
        QCOMPARE(laid.mid(5), again);
        QCOMPARE(run.headers().mid(3, 1), QStringList{"1/10"});
        QCOMPARE(run.view.only({"load open"}).size(), 1);
        QCOMPARE(run.view.log.last(), QStringLiteral("load open"));
        QCOMPARE(run.fake.nowMs(), 17'000 + 80'000);
    }

    // The new run takes the settings as they stand at the click.
    void startOverWithAnotherCount() {
        Run run(22, QStringLiteral("10"));
        run.view.answers = true;
        run.fake.at(17'000, [&] {
            run.view.chosenCount = QuestionCount::of(2);
            run.start();
        });
        run.go();
        QCOMPARE(run.headers().last(), QStringLiteral("2/2"));
        QCOMPARE(run.drill.questionCount(), qint64(2));
        QCOMPARE(run.laid().mid(5), (QStringList{Laid("question", 2), Laid("answer", 3),
                                                 Laid("question", 4), Laid("answer", 5)}));
    }

    // Forty quick clicks on Start make forty restarts of one run: the drill
    // ends after one whole run, with each question's own answer, and beeps
    // once for each restart and then as one run does.
    void manyQuickStarts() {
        Run run(22, QStringLiteral("2"));
        run.view.answers = true;
        run.view.chosenSpeed = 0.25;
        for (qint64 t = 1; t <= 40; ++t)
            run.fake.at(t, [&] { run.start(); });
        run.go();
        QCOMPARE(run.fake.beeps, 41 + 3);
        QCOMPARE(run.fake.nowMs(), 40 + 4000);
        QCOMPARE(run.laid().mid(run.laid().size() - 4),
                 (QStringList{Laid("question", 2), Laid("answer", 3), Laid("question", 4),
                              Laid("answer", 5)}));
        QCOMPARE(run.view.answerText, SlotText(5));
    }

    // A start during a paused run switches the pause off.
    void startOverClearsThePause() {
        Run run(22, QStringLiteral("3"));
        run.view.answers = true;
        run.fake.at(5000, [&] { run.drill.togglePause(); });
        run.fake.at(9000, [&] { run.start(); });
        run.go();
        QVERIFY(!run.drill.isPaused());
        QVERIFY(!run.view.pausedShown);
        QCOMPARE(run.questions().size(), 1 + 3);
        QCOMPARE(run.fake.nowMs(), 9000 + 24'000);
    }

    // A count or speed that is no number, typed during a run, starts nothing
    // and the running drill goes on.
    void startOverRefusedKeepsTheRun() {
        Run run(22, QStringLiteral("3"));
        run.fake.at(1000, [&] {
            run.view.chosenCount.reset();
            run.start();
        });
        run.go();
        QCOMPARE(run.questions().size(), 3);
        QCOMPARE(run.view.only({"refused "}), QStringList{"refused count"});
    }

    // A speed box being retyped during a run ("" on the way from "1" to
    // "0.5") keeps the last speed that was a number.
    void speedRetypedDuringARun() {
        Run run(22, QStringLiteral("3"));
        run.fake.at(1000, [&] { run.view.chosenSpeed.reset(); });
        run.fake.at(6000, [&] { run.view.chosenSpeed = 0.5; });
        run.go();
        // Question 2 waits 4000 ms still; question 3, read at 8000, 2000 ms.
        QCOMPARE(run.view.timeOf(Laid("question", 6)), 8000);
        QCOMPARE(run.fake.nowMs(), 10'000);
    }

    // PageDown during a running wait: the answer or the next question comes
    // now; while paused it does nothing to the wait.
    void skipEndsTheWait() {
        Run run(22, QStringLiteral("2"));
        run.view.answers = true;
        run.fake.at(1000, [&] { run.drill.skipWait(); }); // question 1: answer now
        run.fake.at(1500, [&] { run.drill.skipWait(); }); // answer 1: question 2 now
        run.fake.at(2000, [&] {
            run.drill.togglePause();
            run.drill.skipWait();
        });
        run.fake.at(7000, [&] { run.drill.togglePause(); });
        run.go();
        QCOMPARE(run.view.timeOf(Laid("answer", 3)), 1000);
        QCOMPARE(run.view.timeOf(Laid("question", 4)), 1500);
        // The skip while paused did nothing: question 2 had its whole time,
        // and its answer its whole time too, the pause ending within it.
        QCOMPARE(run.view.timeOf(Laid("answer", 5)), 5500);
        QCOMPARE(run.fake.nowMs(), 9500);
    }

    // Stop ends the drill at once: nothing more is laid out or beeped.
    void stopEndsTheDrill() {
        Run run(22);
        run.view.answers = true;
        run.fake.at(5000, [&] {
            run.drill.togglePause();
            run.drill.stop();
        });
        bool after = false;
        run.fake.at(30'000, [&] { after = true; });
        run.go();
        QCOMPARE(run.fake.nowMs(), 5000);
        QCOMPARE(run.laid().size(), 2);
        QCOMPARE(run.fake.beeps, 2);
        QVERIFY(!run.drill.isRunning());
        QVERIFY(!run.drill.isPaused());
        QVERIFY(run.view.loadAvailable);
        QVERIFY(!after);
    }

    // The program ended from inside a wait: nothing of the run goes on, and
    // no command acts after it.
    void endedInsideAWait() {
        Run run(22);
        run.fake.at(5000, [&] { run.drill.end(); });
        bool after = false;
        run.fake.at(6000, [&] { after = true; });
        run.go();
        QVERIFY(!after);
        QCOMPARE(run.fake.beeps, 2);
        // Nor does a command act after the end.
        run.start();
        run.drill.togglePause();
        QCOMPARE(run.questions().size(), 2);
        QVERIFY(!run.view.pausedShown);
        QVERIFY(!run.view.loadAvailable);
        QVERIFY(!run.drill.isRunning());
    }

    // The controls of the phase table before, during, at the last question
    // and after a run of 3 questions with answers on (4000 ms per wait).
    void phases_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("answerRows");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<QString>("header");
        QTest::newRow("during the first question")
            << "3" << qint64(1000) << true << false << false << false << "1/3";
        QTest::newRow("during the first answer")
            << "3" << qint64(5000) << true << false << true << true << "1/3";
        QTest::newRow("at the last question")
            << "3" << qint64(17'000) << false << false << true << true << "3/3";
        QTest::newRow("after a run") << "3" << qint64(-1) << false << true << true << true << "3/3";
    }
    void phases() {
        QFETCH(QString, count);
        QFETCH(qint64, at);
        QFETCH(bool, pause);
        QFETCH(bool, load);
        QFETCH(bool, answerRows);
        QFETCH(bool, blue);
        QFETCH(QString, header);
        Run run(22, count);
        run.view.answers = true;
        // Before a run, as a load leaves the controls.
        QVERIFY(!run.view.pauseAvailable);
        QVERIFY(run.view.loadAvailable);
        QVERIFY(run.view.answerShown);
        struct State {
            bool pause, load, answerRows, blue;
            QString header;
        } seen{};
        const auto look = [&] {
            seen = {run.view.pauseAvailable, run.view.loadAvailable, run.view.answerShown,
                    run.view.answerInColour, run.view.header};
        };
        if (at >= 0)
            run.fake.at(at, look);
        run.go();
        if (at < 0)
            look();
        QCOMPARE(seen.pause, pause);
        QCOMPARE(seen.load, load);
        QCOMPARE(seen.answerRows, answerRows);
        QCOMPARE(seen.blue, blue);
        QCOMPARE(seen.header, header);
        // The run leaves the pause as it found it.
        QVERIFY(!run.drill.isPaused());
    }

    // The pause button closes at the last question; but a pause that holds
    // the run there (one made at once, before the button closed) keeps it
    // open, so that the run can be resumed, and the run's end closes it.
    void pauseOnAtTheLastQuestion() {
        Run run(22, QStringLiteral("1"));
        run.fake.at(1000, [&] {
            QVERIFY(!run.view.pauseAvailable);
            run.drill.togglePause();
        });
        run.fake.at(6000, [&] {
            QVERIFY(run.view.pauseAvailable);
            run.drill.togglePause();
        });
        run.go();
        QCOMPARE(run.fake.nowMs(), 6000);
        QVERIFY(!run.drill.isPaused());
        QVERIFY(!run.view.pauseAvailable);

        // Resumed while the last question is still asked, the pause closes
        // again at once, and the run goes on to its end.
        Run resumed(22, QStringLiteral("1"));
        resumed.fake.at(1000, [&] {
            resumed.drill.togglePause();
            QVERIFY(resumed.drill.isPaused());
            QVERIFY(resumed.view.pauseAvailable);
        });
        resumed.fake.at(2000, [&] {
            resumed.drill.togglePause();
            QVERIFY(!resumed.drill.isPaused());
            QVERIFY(!resumed.view.pauseAvailable);
            QVERIFY(resumed.drill.isRunning());
        });
        resumed.go();
        QVERIFY(resumed.fake.nowMs() >= 4000);
        QVERIFY(!resumed.drill.isRunning());
        QVERIFY(!resumed.view.pauseAvailable);
    }

    // What the view is told of the wait in progress and of the lines that
    // come after it, for a teacher's view and a drawing ahead: each wait with
    // its start and deadline and whether the pause holds it; during the
    // question's wait with answers on its own answer; during every wait the
    // next question with its number and answer, none after the last; anew at
    // a step, a hold, a start over and answers switched during the
    // question's wait. The script is Run::schedule's.
    void waitsAndComingLines_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("answers on") << 22 << "2" << true << ""
                                    << QStringList{"wait question 0-4000",
                                                   "coming answer L3, 2 L4 L5",
                                                   "wait answer 4000-8000",
                                                   "coming 2 L4 L5",
                                                   "wait question 8000-12000",
                                                   "coming answer L5",
                                                   "wait answer 12000-16000",
                                                   "coming none",
                                                   "wait none"};
        // The moment where the answer would have come is a wait of no time.
        QTest::newRow("answers off") << 22 << "2" << false << ""
                                     << QStringList{"wait question 0-4000",
                                                    "coming 2 L4 L5",
                                                    "wait answer 4000-4000",
                                                    "wait question 4000-8000",
                                                    "coming none",
                                                    "wait answer 8000-8000",
                                                    "wait none"};
        QTest::newRow("beyond the file the pairs repeat")
            << 6 << "3" << false << ""
            << QStringList{"wait question 0-4000",     "coming 2 L4 L5",
                           "wait answer 4000-4000",    "wait question 4000-8000",
                           "coming 3 L2 L3",           "wait answer 8000-8000",
                           "wait question 8000-12000", "coming none",
                           "wait answer 12000-12000",  "wait none"};
        QTest::newRow("a pause and a step during the answer's wait")
            << 22 << "3" << true << "5000 p, 6000 f, 7000 p"
            << QStringList{"wait question 0-4000",
                           "coming answer L3, 2 L4 L5",
                           "wait answer 4000-8000",
                           "coming 2 L4 L5",
                           "wait answer 4000-8000 held",
                           "coming 3 L6 L7",
                           "wait answer 4000-8000",
                           "wait question 8000-12000",
                           "coming answer L7",
                           "wait answer 12000-16000",
                           "coming none",
                           "wait none"};
        // The deadline stays where it was; the resume ends the wait.
        QTest::newRow("held past the deadline") << 22 << "2" << true << "5000 p, 10000 p"
                                                << QStringList{"wait question 0-4000",
                                                               "coming answer L3, 2 L4 L5",
                                                               "wait answer 4000-8000",
                                                               "coming 2 L4 L5",
                                                               "wait answer 4000-8000 held",
                                                               "wait question 10000-14000",
                                                               "coming answer L5",
                                                               "wait answer 14000-18000",
                                                               "coming none",
                                                               "wait none"};
        QTest::newRow("paused during the question, answers off")
            << 22 << "1" << false << "1000 p, 5000 p"
            << QStringList{"wait question 0-4000", "wait answer 4000-4000 held", "wait none"};
        // A step during the question's wait with answers on moves the
        // question asked next, not the answer: that is the question's own.
        QTest::newRow("a step during the question's wait")
            << 22 << "3" << true << "1000 p, 1500 f, 2000 p"
            << QStringList{"wait question 0-4000",
                           "coming answer L3, 2 L4 L5",
                           "coming answer L3, 3 L6 L7",
                           "wait answer 4000-8000",
                           "coming 3 L6 L7",
                           "wait question 8000-12000",
                           "coming answer L7",
                           "wait answer 12000-16000",
                           "coming none",
                           "wait none"};
        QTest::newRow("answers switched on during the question's wait")
            << 22 << "2" << false << "1000 a"
            << QStringList{"wait question 0-4000",
                           "coming 2 L4 L5",
                           "coming answer L3, 2 L4 L5",
                           "wait answer 4000-8000",
                           "coming 2 L4 L5",
                           "wait question 8000-12000",
                           "coming answer L5",
                           "wait answer 12000-16000",
                           "coming none",
                           "wait none"};
        QTest::newRow("answers switched off during the question's wait")
            << 22 << "2" << true << "1000 o"
            << QStringList{"wait question 0-4000",    "coming answer L3, 2 L4 L5",
                           "coming 2 L4 L5",          "wait answer 4000-4000",
                           "wait question 4000-8000", "coming none",
                           "wait answer 8000-8000",   "wait none"};
        // The answer is shown already; the next question's wait reads the
        // box anew.
        QTest::newRow("answers switched off during the answer's wait")
            << 22 << "2" << true << "5000 o"
            << QStringList{"wait question 0-4000",     "coming answer L3, 2 L4 L5",
                           "wait answer 4000-8000",    "coming 2 L4 L5",
                           "wait question 8000-12000", "coming none",
                           "wait answer 12000-12000",  "wait none"};
        QTest::newRow("PageDown") << 22 << "2" << true << "1000 s"
                                  << QStringList{"wait question 0-4000",
                                                 "coming answer L3, 2 L4 L5",
                                                 "wait answer 1000-5000",
                                                 "coming 2 L4 L5",
                                                 "wait question 5000-9000",
                                                 "coming answer L5",
                                                 "wait answer 9000-13000",
                                                 "coming none",
                                                 "wait none"};
        QTest::newRow("a start over the run") << 22 << "2" << true << "5000 S"
                                              << QStringList{"wait question 0-4000",
                                                             "coming answer L3, 2 L4 L5",
                                                             "wait answer 4000-8000",
                                                             "coming 2 L4 L5",
                                                             "wait question 5000-9000",
                                                             "coming answer L3, 2 L4 L5",
                                                             "wait answer 9000-13000",
                                                             "coming 2 L4 L5",
                                                             "wait question 13000-17000",
                                                             "coming answer L5",
                                                             "wait answer 17000-21000",
                                                             "coming none",
                                                             "wait none"};
    }
    void waitsAndComingLines() {
        QFETCH(int, lines);
        QFETCH(QString, count);
        QFETCH(bool, answers);
        QFETCH(QString, script);
        QFETCH(QStringList, told);
        Run run(lines, count);
        run.view.answers = answers;
        run.schedule(script);
        run.go();
        QCOMPARE(run.view.only({"wait ", "coming "}), told);
        QVERIFY(!run.drill.currentWait());
    }

    // Speed 0: each question and each answer waits until the teacher moves
    // on (PageDown, a click on the board alone, 次へ); nothing is scheduled
    // meanwhile. The beeps come as in a timed run, the pause holds (PageDown
    // then moves nothing on) and the steps move the question asked next.
    // The speed is read at each wait, so a run can change between the two.
    // The script is Run::schedule's; the log keeps the questions, answers
    // and waits.
    void manualAdvance_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<qint64>("end");
        QTest::newRow("answers on") << "2" << true << 0.0 << "1000 s, 3000 s, 3500 s, 9000 s"
                                    << QStringList{"question L2 0", "wait question 0-teacher",
                                                   "answer L3 0",   "wait answer 1000-teacher",
                                                   "question L4 0", "wait question 3000-teacher",
                                                   "answer L5 0",   "wait answer 3500-teacher",
                                                   "wait none"}
                                    << 4 << qint64(9000);
        // Without answers the moment where the answer would have come takes
        // no time: one move on a question.
        QTest::newRow("answers off")
            << "2" << false << 0.0 << "1000 s, 2000 s"
            << QStringList{"question L2 0", "wait question 0-teacher",    "wait answer 1000-1000",
                           "question L4 0", "wait question 1000-teacher", "wait answer 2000-2000",
                           "wait none"}
            << 2 << qint64(2000);
        QTest::newRow("the pause holds the answer, the steps move")
            << "4" << true << 0.0
            << "1000 s, 1500 p, 2000 s, 2500 f, 3000 p, 4000 s, 5000 s, 6000 s"
            << QStringList{"question L2 0",
                           "wait question 0-teacher",
                           "answer L3 0",
                           "wait answer 1000-teacher",
                           "wait answer 1000-teacher held",
                           "wait answer 1000-teacher",
                           "question L6 0",
                           "wait question 4000-teacher",
                           "answer L7 0",
                           "wait answer 5000-teacher",
                           "question L8 0",
                           "wait question 6000-teacher"}
            << 5 << qint64(-1);
        // A pause in the question's wait holds it too: a move on needs the
        // resume first.
        QTest::newRow("the pause holds the question")
            << "1" << true << 0.0 << "1000 p, 2000 s, 3000 p, 4000 s, 5000 s"
            << QStringList{"question L2 0", "wait question 0-teacher", "answer L3 0",
                           "wait answer 4000-teacher", "wait none"}
            << 2 << qint64(5000);
        QTest::newRow("timed, then speed 0 from the next wait")
            << "2" << true << 1.0 << "1000 z, 6000 s"
            << QStringList{"question L2 0", "wait question 0-4000",
                           "answer L3 0",   "wait answer 4000-teacher",
                           "question L4 0", "wait question 6000-teacher"}
            << 3 << qint64(-1);
        QTest::newRow("speed 0, then timed from the next wait")
            << "2" << true << 0.0 << "1000 q, 3000 s"
            << QStringList{"question L2 0", "wait question 0-teacher",
                           "answer L3 0",   "wait answer 3000-4000",
                           "question L4 0", "wait question 4000-5000",
                           "answer L5 0",   "wait answer 5000-6000",
                           "wait none"}
            << 4 << qint64(6000);
    }
    void manualAdvance() {
        QFETCH(QString, count);
        QFETCH(bool, answers);
        QFETCH(double, speed);
        QFETCH(QString, script);
        QFETCH(QStringList, told);
        QFETCH(int, beeps);
        QFETCH(qint64, end);
        Run run(22, count);
        run.view.answers = answers;
        run.view.chosenSpeed = speed;
        run.schedule(script);
        run.start();
        run.fake.runUntilIdle();
        QCOMPARE(run.view.only({"question ", "answer ", "wait "}), told);
        QCOMPARE(run.fake.beeps, beeps);
        // A run still waiting for the teacher has nothing scheduled: it
        // costs nothing while the class thinks.
        QCOMPARE(run.drill.isRunning(), end < 0);
        QCOMPARE(run.fake.pending(), 0);
        if (end >= 0)
            QCOMPARE(run.view.timeOf("wait none"), end);
    }

    // The marks name the pair whose question is on the board, whatever the
    // run's order, its steps or its pause; M again takes a mark off. The
    // re-run asks the marked pairs in file order, as many as the count says:
    // all of them once, a larger count again from the first. Ten pairs,
    // answers on, four seconds a wait: question k is asked from 8000 (k - 1)
    // ms, its answer from 4000 ms later. The script is Run::schedule's.
    void marksAndTheReRun_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("rerunCount");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("in file order, one taken off again")
            << "9000 m, 21000 m, 41000 m, 42000 m, 70000 m"
            << "all" << QList<int>{2, 3, 9} << QList<int>{2, 3, 9};
        QTest::newRow("marked out of order, asked in file order")
            << "70000 m, 9000 m, 30000 m"
            << "all" << QList<int>{2, 4, 9} << QList<int>{2, 4, 9};
        // Held after question 7's answer, stepped on to question 9: the
        // board still shows question 7, and the mark is its.
        QTest::newRow("while held after a step") << "53000 p, 54000 f, 57000 m, 58000 p"
                                                 << "all" << QList<int>{7} << QList<int>{7};
        QTest::newRow("a count beyond the marks repeats them")
            << "9000 m, 21000 m"
            << "5" << QList<int>{2, 3} << QList<int>{2, 3, 2, 3, 2};
        QTest::newRow("a count below the marks") << "9000 m, 21000 m, 30000 m"
                                                 << "2" << QList<int>{2, 3, 4} << QList<int>{2, 3};
        // Question 1 of a random run whose first swap put pair 5 first.
        QTest::newRow("random order: the pair shown") << "-1 R, 1000 m"
                                                      << "all" << QList<int>{5} << QList<int>{5};
    }
    void marksAndTheReRun() {
        QFETCH(QString, script);
        QFETCH(QString, rerunCount);
        QFETCH(QList<int>, marked);
        QFETCH(QList<int>, asked);
        Run run(22);
        run.view.answers = true;
        // Ten pairs: a draw is floor(9u) + 1, and u 0 and 0.5 swap places 1
        // and 5; the other twenty passes swap 1 with 1.
        run.fake.randomScript.assign(42, 0.0f);
        run.fake.randomScript[1] = 0.5f;
        run.schedule(script);
        if (!script.startsWith(QStringLiteral("-1 R")))
            run.start();
        run.finish();
        QCOMPARE(QList<int>(run.drill.markedPairs().begin(), run.drill.markedPairs().end()),
                 marked);

        run.view.log.clear();
        run.view.chosenCount = CountOf(rerunCount);
        run.startMarked();
        run.finish();
        QStringList expected;
        for (int pair : asked)
            expected << Laid("question", 2 * pair) << Laid("answer", 2 * pair + 1);
        QCOMPARE(run.laid(), expected);
        QCOMPARE(run.headers().last(),
                 QStringLiteral("%1/%2")
                     .arg(asked.size())
                     .arg(rerunCount == "all" ? QString::number(marked.size()) : rerunCount));
        // The re-run leaves the marks as they were.
        QCOMPARE(int(run.drill.markedPairs().size()), int(marked.size()));
    }

    // What the marks and the re-run do outside their drill: M does nothing
    // outside a run; the re-run with nothing marked is refused, and does
    // nothing during a run; a mark during the re-run names its pair; a new
    // bank forgets the marks; a stop leaves no question on the board.
    void marksOutsideTheirRun() {
        Run run(22, QStringLiteral("3"));
        run.drill.toggleMark();
        QVERIFY(run.drill.markedPairs().empty());
        run.startMarked();
        QCOMPARE(run.view.only({"refused "}), QStringList{"refused marks"});
        QVERIFY(!run.drill.isRunning());
        QCOMPARE(run.drill.pairOnBoard(), std::nullopt);

        // Marks 1 and 3 (four seconds a question), and a re-run asked for
        // during the run does nothing. During the re-run (questions 1 and 3,
        // the first again) question 3 loses its mark.
        run.schedule("1000 m, 5000 M, 9000 m, 17000 m");
        run.go();
        QCOMPARE(run.drill.pairOnBoard(), std::optional(3));
        QCOMPARE(run.headers().size(), 3);
        run.view.log.clear();
        run.startMarked();
        run.finish();
        QCOMPARE(run.questions(),
                 (QStringList{Laid("question", 2), Laid("question", 6), Laid("question", 2)}));
        QCOMPARE(QList<int>(run.drill.markedPairs().begin(), run.drill.markedPairs().end()),
                 QList<int>{1});
        QCOMPARE(run.drill.pairOnBoard(), std::optional(1));

        run.drill.forgetBank();
        QVERIFY(run.drill.markedPairs().empty());
        QCOMPARE(run.drill.pairOnBoard(), std::nullopt);

        run.schedule("1000 x");
        run.go();
        QCOMPARE(run.drill.pairOnBoard(), std::nullopt);
    }

    // A bank of fewer pairs than were marked asks only the pairs it holds;
    // the bank says which they are.
    void marksBeyondTheBank() {
        QuestionBank bank;
        bank.store({"t", "s", "q1", "a1", "q2", "a2", "q3"});
        QCOMPARE(bank.pairsHeld({0, 1, 2, 3, 7}), (std::vector<int>{1, 2}));
        QCOMPARE(bank.pairAsked(4, std::vector<int>{2, 5, 9}), 2);
        QCOMPARE(bank.pairAsked(3, std::vector<int>{2, 5, 9}), 9);
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
