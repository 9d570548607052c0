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
/// `slot` of the test bank, whose class is slot % 3; -1 for an empty line.
QString Laid(const char* kind, int slot) {
    if (slot < 0)
        return QStringLiteral("%1  0").arg(QLatin1String(kind));
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kind), SlotText(slot)).arg(slot % 3);
}

/// from, from + step, ... up to `to` inclusive.
QList<int> Slots(int from, int to, int step = 2) {
    QList<int> list;
    for (int slot = from; slot <= to; slot += step)
        list << slot;
    return list;
}

/// A drill on the fake clock over a bank of `lines` lines "L0", "L1", ...
/// of class slot % 3, with a recording view in the state after a load.
struct Run {
    FakePlatform fake;
    RecordingView view;
    Drill drill{fake, view};
    QuestionBank bank;

    explicit Run(int lines, const QString& count = QStringLiteral("すべて")) {
        view.attach(fake);
        view.count = count;
        for (int slot = 0; slot < lines; ++slot) {
            bank.lineText[std::size_t(slot)] = SlotText(slot);
            bank.lineClass[std::size_t(slot)] = LineClass(slot % 3);
        }
        bank.lineCount = lines;
    }

    void start() { drill.start(bank); }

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
    // Which lines a run lays out: the count box, the cyclic fill and the
    // shift of a file that ends on a question line. Slots are those of the
    // file; -1 is an empty line.
    void questionsAsked_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<int>>("questionSlots");
        QTest::addColumn<QList<int>>("answerSlots");
        QTest::newRow("22 lines, all") << 22 << "すべて" << Slots(2, 20) << Slots(3, 21);
        QTest::newRow("22 lines, 10") << 22 << "10" << Slots(2, 20) << Slots(3, 21);
        QTest::newRow("22 lines, 25 repeats from question 1")
            << 22 << "25" << Slots(2, 20) + Slots(2, 20) + Slots(2, 10)
            << Slots(3, 21) + Slots(3, 21) + Slots(3, 11);
        QTest::newRow("21 lines, all leaves the last line")
            << 21 << "すべて" << Slots(2, 18) << Slots(3, 19);
        // Question 10 is the last line with question 1 as its answer; from
        // question 11 on question and answer are one slot off.
        QTest::newRow("21 lines, 20 shifts by one slot")
            << 21 << "20" << Slots(2, 20) + Slots(3, 19) + QList<int>{2}
            << Slots(3, 19) + QList<int>{2} + Slots(4, 20) + QList<int>{3};
        QTest::newRow("3 lines, 3 repeats the one line")
            << 3 << "3" << QList<int>{2, 2, 2} << QList<int>{2, 2, 2};
        QTest::newRow("7.5 asks 7") << 22 << "7.5" << Slots(2, 14) << Slots(3, 15);
        QTest::newRow("leading blank") << 22 << " 2" << Slots(2, 4) << Slots(3, 5);
        QTest::newRow("0") << 22 << "0" << QList<int>{} << QList<int>{};
        QTest::newRow("empty") << 22 << "" << QList<int>{} << QList<int>{};
        QTest::newRow("not a number") << 22 << "abc" << QList<int>{} << QList<int>{};
        QTest::newRow("negative") << 22 << "-3" << QList<int>{} << QList<int>{};
        QTest::newRow("3 lines, all") << 3 << "すべて" << QList<int>{} << QList<int>{};
        QTest::newRow("1 line, all") << 1 << "すべて" << QList<int>{} << QList<int>{};
        QTest::newRow("no lines, 1 reads the empty table")
            << 0 << "1" << QList<int>{-1} << QList<int>{-1};
    }
    void questionsAsked() {
        QFETCH(int, lines);
        QFETCH(QString, count);
        QFETCH(QList<int>, questionSlots);
        QFETCH(QList<int>, answerSlots);
        Run run(lines, count);
        run.view.answers = true;
        run.start();
        QCOMPARE(run.questions(), Expected("question", questionSlots));
        QCOMPARE(run.answers(), Expected("answer", answerSlots));
        // Questions and answers alternate.
        const QStringList laid = run.laid();
        for (qsizetype i = 0; i < laid.size(); ++i)
            QVERIFY(laid[i].startsWith(i % 2 == 0 ? "question " : "answer "));
        QVERIFY(run.view.loadAvailable);
        QCOMPARE(run.drill.runDepth(), 0);
    }

    void headers_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("questions");
        QTest::newRow("22 lines, all") << 22 << "すべて"
                                       << "10/10" << 10;
        QTest::newRow("7.5") << 22 << "7.5"
                             << "7/7.5" << 7;
        QTest::newRow("201 lines, 100") << 201 << "100"
                                        << "100/100" << 100;
    }
    void headers() {
        QFETCH(int, lines);
        QFETCH(QString, count);
        QFETCH(QString, last);
        QFETCH(int, questions);
        Run run(lines, count);
        run.start();
        const QStringList headers = run.headers();
        QCOMPARE(headers.size(), questions);
        for (int k = 1; k <= questions; ++k)
            QCOMPARE(headers[k - 1].section(u'/', 0, 0), QString::number(k));
        QCOMPARE(headers.last(), last);
        QCOMPARE(run.view.header, last);
    }

    // One question step by step: header, beep, question, wait, beep, answer
    // rows, answer, pausable wait, each control read where its step runs.
    void orderOfOneQuestion() {
        Run run(22, QStringLiteral("1"));
        run.view.answers = true;
        run.start();
        const QStringList expected{
            "pause open",  "load closed", "hide answer",  "read count",    "pause closed",
            "header 1/1",  "read sound",  "beep",         "question L2 2", "read speed",
            "pump 4000",   "pump 0",      "read answers", "read sound",    "beep",
            "answer L3 0", "read speed",  "pump 4000",    "pump 0",        "load open",
        };
        QCOMPARE(run.view.log, expected);
        QCOMPARE(run.view.timeOf("answer L3 0"), 4000);
        QCOMPARE(run.fake.now, 8000u);
    }

    // The last lines of a file of 201 and the fill from slot 201: question
    // 100 is the last line with a copy of slot 2 as its answer.
    void fullFileOf100() {
        Run run(201, QStringLiteral("100"));
        run.view.answers = true;
        run.start();
        QCOMPARE(run.questions().size(), 100);
        QCOMPARE(run.questions().last(), Laid("question", 200));
        QCOMPARE(run.answers().last(), Laid("answer", 2));
        QCOMPARE(run.bank.lineText[201], SlotText(2));
        QCOMPARE(run.fake.now, 800'000u);
    }

    // The fill rewrites slots lineCount to 201 of the copy run, and only
    // those; for 0 to 2 lines it applies the rule as written, over what an
    // earlier load left in the tables.
    void cyclicFill_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("probes");
        QTest::addColumn<QList<int>>("holds");
        QTest::newRow("22 lines") << 22 << QList<int>{21, 22, 41, 42, 201, 202, 203}
                                  << QList<int>{21, 2, 21, 2, 21, 202, 203};
        QTest::newRow("3 lines") << 3 << QList<int>{2, 3, 201, 202} << QList<int>{2, 2, 2, 202};
        QTest::newRow("2 lines") << 2 << QList<int>{1, 2, 201, 202} << QList<int>{1, 2, 201, 202};
        QTest::newRow("1 line") << 1 << QList<int>{0, 1, 200, 201, 202}
                                << QList<int>{0, 2, 201, 202, 202};
        QTest::newRow("0 lines") << 0 << QList<int>{0, 1, 199, 200, 201, 202, 203}
                                 << QList<int>{2, 3, 201, 202, 203, 202, 203};
    }
    void cyclicFill() {
        QFETCH(int, lines);
        QFETCH(QList<int>, probes);
        QFETCH(QList<int>, holds);
        Run run(kSlots, QStringLiteral("0"));
        run.bank.lineCount = lines;
        run.start();
        for (qsizetype i = 0; i < probes.size(); ++i) {
            const auto slot = std::size_t(probes[i]);
            QCOMPARE(run.bank.lineText[slot], SlotText(holds[i]));
            QCOMPARE(run.bank.lineClass[slot], LineClass(holds[i] % 3));
        }
        // The random-order copy is not the one run.
        QCOMPARE(run.bank.mixText[22], QString());
    }

    // Beyond question 101 the slots lie outside the tables: such questions
    // read as empty lines of class 0. Question 101 reads slots 202 and 203,
    // which only a load could have written.
    void countsBeyondTheTables_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("questions");
        QTest::newRow("101") << "101" << 101;
        QTest::newRow("150") << "150" << 150;
    }
    void countsBeyondTheTables() {
        QFETCH(QString, count);
        QFETCH(int, questions);
        Run run(201, count);
        run.bank.lineText[202] = QStringLiteral("X202");
        run.bank.lineClass[202] = LineClass::WideText;
        run.bank.lineText[203] = QStringLiteral("X203");
        run.bank.lineClass[203] = LineClass::MarkedText;
        run.view.answers = true;
        run.start();
        const QStringList q = run.questions();
        const QStringList a = run.answers();
        QCOMPARE(q.size(), questions);
        QCOMPARE(a.size(), questions);
        QCOMPARE(q[99], Laid("question", 200));
        QCOMPARE(q[100], QStringLiteral("question X202 1"));
        QCOMPARE(a[100], QStringLiteral("answer X203 2"));
        for (int k = 102; k <= questions; ++k) {
            QCOMPARE(q[k - 1], Laid("question", -1));
            QCOMPARE(a[k - 1], Laid("answer", -1));
        }
        QCOMPARE(run.headers().last(), QStringLiteral("%1/%1").arg(questions));
    }

    // Speeds that end every wait at its first test: the run completes inside
    // the click without handling any event, even with the pause on.
    void noWaiting_data() {
        QTest::addColumn<QString>("speed");
        QTest::newRow("0") << "0";
        QTest::newRow("negative") << "-1";
        QTest::newRow("not a number") << "fast";
        QTest::newRow("a tenth of a ms") << "0.0000001";
    }
    void noWaiting() {
        QFETCH(QString, speed);
        Run run(22);
        run.view.speed = speed;
        run.view.answers = true;
        run.fake.after(0, [] { QFAIL("an event was handled during the run"); });
        run.start();
        QCOMPARE(run.fake.pumpCalls, 0);
        QCOMPARE(run.questions().size(), 10);
        QCOMPARE(run.answers().size(), 10);
    }

    // A count far beyond any file at speed 0 still lets the window answer a
    // click now and then: an exit clicked during such a run ends it.
    void longRunWithoutWaitsHandlesEvents() {
        Run run(22, QStringLiteral("25000"));
        run.view.speed = QStringLiteral("0");
        run.start();
        QCOMPARE(run.fake.pumpCalls, 2);

        Run endless(22, QStringLiteral("9999999999999"));
        endless.view.speed = QStringLiteral("0");
        endless.fake.after(0, [&endless] { endless.drill.end(); });
        endless.start();
        QCOMPARE(endless.drill.questionNumber(), double(Drill::kQuestionsBetweenPumps));
    }

    void waitLengths_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<quint32>("ms");
        QTest::newRow("0.2") << "0.2" << 800u;
        QTest::newRow(" 5") << " 5" << 20'000u;
        QTest::newRow("half down to even") << "0.015625" << 62u;
        QTest::newRow("half up to even") << "0.046875" << 188u;
    }
    void waitLengths() {
        QFETCH(QString, speed);
        QFETCH(quint32, ms);
        Run run(22, QStringLiteral("2"));
        run.view.speed = speed;
        run.view.answers = true;
        run.start();
        QCOMPARE(run.view.timeOf(Laid("answer", 3)), qint64(ms));
        QCOMPARE(run.view.timeOf(Laid("question", 4)), qint64(2 * ms));
        QCOMPARE(run.fake.now, 4 * ms);
    }

    // With answers off the answer rows stay hidden and the pausable wait is
    // never called: even a pause left on does not hold the run (a held wait
    // would ask the fake pump to block for ever, which it refuses).
    void answersOff() {
        Run run(22);
        run.drill.togglePause();
        run.start();
        QCOMPARE(run.questions().size(), 10);
        QVERIFY(run.answers().isEmpty());
        QVERIFY(run.view.only({"answer "}).isEmpty());
        QVERIFY(!run.view.answerShown);
        QVERIFY(!run.view.log.contains("pump -1"));
        QCOMPARE(run.fake.now, 40'000u);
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
        run.start();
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
            run.view.count = QStringLiteral("1");
            run.view.speed = QStringLiteral("0.5");
        });
        // During question 2's answer wait: sound off from question 3 on.
        run.fake.at(9000, [&] { run.view.silent = true; });
        run.start();
        QCOMPARE(run.questions().size(), 3);
        QCOMPARE(run.answers().size(), 3);
        QCOMPARE(run.view.timeOf(Laid("answer", 3)), 4000);
        QCOMPARE(run.view.timeOf(Laid("question", 4)), 6000);
        QCOMPARE(run.fake.beeps, 4);
        QCOMPARE(run.fake.now, 14'000u);
    }

    // A step during the question wait already changes which answer the same
    // question lays out; the header keeps the number it showed.
    void stepDuringQuestionWait_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("answerSlot");
        QTest::addColumn<int>("nextQuestionSlot");
        QTest::newRow("forward") << 1 << 7 << 8;
        QTest::newRow("back") << 0 << 3 << 4;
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
        run.start();
        const QStringList laid = run.laid();
        QCOMPARE(laid[2], Laid("question", 4));
        QCOMPARE(laid[3], Laid("answer", answerSlot));
        QCOMPARE(laid[4], Laid("question", nextQuestionSlot));
        QCOMPARE(run.headers()[1], QStringLiteral("2/10"));
        QCOMPARE(run.view.resumeFrom, double(answerSlot / 2 + 1));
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
        run.start();
        QCOMPARE(run.view.timeOf(Laid("question", 8)), 30'000);
        QCOMPARE(run.questions().size(), 8);
        QCOMPARE(run.questions()[1], Laid("question", 8));
    }

    // Start clicked during the question wait of question 3 of a 10-question
    // run: the inner run asks 1 to 10; then the outer one lays out the answer
    // of slot 23 (questionNo 11, a copy of slot 3), waits, advances to 12 and
    // ends.
    void startInsideAWait() {
        Run run(22, QStringLiteral("10"));
        run.view.answers = true;
        int depthInside = 0;
        run.fake.at(17'000, [&] {
            run.start();
            depthInside = run.drill.runDepth();
        });
        run.start();
        QCOMPARE(depthInside, 1);
        const QStringList laid = run.laid();
        const QStringList inner = Expected("question", Slots(2, 20));
        QCOMPARE(laid.size(), 2 * 2 + 1 + 20 + 1);
        QCOMPARE(laid[4], Laid("question", 6));
        QCOMPARE(laid[5], Laid("question", 2));
        QCOMPARE(laid[laid.size() - 2], Laid("answer", 21));
        QCOMPARE(laid.last(), Laid("answer", 3));
        QCOMPARE(run.drill.questionNumber(), 12.0);
        QCOMPARE(run.view.only({"load open"}).size(), 2);
        // Loading is opened at the inner run's end and stays so.
        QCOMPARE(run.view.log.last(), QStringLiteral("load open"));
        const qsizetype innerEnd = run.view.log.indexOf("load open");
        QVERIFY(!run.view.log.mid(innerEnd).contains("load closed"));
        QVERIFY(!run.view.pauseAvailable);
        // Inner run: 17000 + 10 * 8000; then the outer answer wait.
        QCOMPARE(run.view.timeOf("load open"), 97'000);
        QCOMPARE(run.fake.now, 101'000u);
        QCOMPARE(run.drill.runDepth(), 0);
    }

    // The inner run of a different count leaves its own total: the outer run
    // keeps its end of 10, shows the inner total in its headers and never
    // meets its last-question test.
    void nestedRunOfAnotherCount() {
        Run run(22, QStringLiteral("10"));
        run.view.answers = true;
        run.fake.at(17'000, [&] {
            run.view.count = QStringLiteral("2");
            run.start();
        });
        run.start();
        const QStringList laid = run.laid();
        // Outer 1, 2, 3 (question only), inner 1, 2, outer answer 3, then 4 to 10.
        QCOMPARE(laid.mid(5, 4), (Expected("question", {2}) + Expected("answer", {3}) +
                                  Expected("question", {4}) + Expected("answer", {5})));
        QCOMPARE(laid[9], Laid("answer", 7));
        QCOMPARE(laid.mid(10),
                 (QStringList{Laid("question", 8), Laid("answer", 9), Laid("question", 10),
                              Laid("answer", 11), Laid("question", 12), Laid("answer", 13),
                              Laid("question", 14), Laid("answer", 15), Laid("question", 16),
                              Laid("answer", 17), Laid("question", 18), Laid("answer", 19),
                              Laid("question", 20), Laid("answer", 21)}));
        QCOMPARE(run.headers().last(), QStringLiteral("10/2"));
        QCOMPARE(run.drill.questionNumber(), 11.0);
        QCOMPARE(run.drill.questionCount(), 2.0);
        // Disabled by the inner run's last question, and by nothing after.
        QCOMPARE(run.view.only({"pause closed"}).size(), 1);
    }

    // Each run starts another inside its question wait: 32 runs are in
    // progress at once, and the click at that depth does nothing.
    void nestingBound() {
        Run run(22, QStringLiteral("1"));
        int deepest = 0;
        int clicks = 0;
        run.view.onEntry = [&](const QString& entry) {
            if (!entry.startsWith("question "))
                return;
            deepest = std::max(deepest, run.drill.runDepth());
            run.fake.after(1, [&] {
                ++clicks;
                run.start();
            });
        };
        run.start();
        QCOMPARE(deepest, Drill::kMaxDepth);
        QCOMPARE(clicks, Drill::kMaxDepth);
        QCOMPARE(run.view.only({"load closed"}).size(), Drill::kMaxDepth);
        QCOMPARE(run.view.only({"load open"}).size(), Drill::kMaxDepth);
        QCOMPARE(run.drill.runDepth(), 0);
        QVERIFY(!run.fake.pending());
        // Below the bound a Start click runs again.
        run.view.onEntry = nullptr;
        run.start();
        QCOMPARE(run.view.only({"load closed"}).size(), Drill::kMaxDepth + 1);
    }

    // The program ended from inside a wait: nothing of the run goes on, and
    // the depth count stays right.
    void endedInsideAWait() {
        Run run(22);
        run.fake.at(5000, [&] { run.drill.end(); });
        bool after = false;
        run.fake.at(6000, [&] { after = true; });
        run.start();
        QVERIFY(!after);
        QCOMPARE(run.fake.beeps, 2);
        // Nor does a command act after the end.
        run.drill.start(run.bank);
        run.drill.togglePause();
        QCOMPARE(run.questions().size(), 2);
        QVERIFY(!run.view.pausedShown);
        QCOMPARE(run.questions().size(), 2);
        QVERIFY(!run.view.loadAvailable);
        QCOMPARE(run.drill.runDepth(), 0);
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
        QTest::newRow("after a run of 7.5")
            << "7.5" << qint64(-1) << true << true << true << true << "7/7.5";
        QTest::newRow("after a run of none")
            << "0" << qint64(-1) << true << true << false << false << "";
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
            run.fake.at(quint32(at), look);
        run.start();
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

    // A pause on when the last question comes stays on after the run, with
    // its display shown and the pause button disabled.
    void pauseLeftOnAtTheLastQuestion() {
        Run run(22, QStringLiteral("3"));
        run.fake.at(1000, [&] { run.drill.togglePause(); });
        run.start();
        QCOMPARE(run.questions().size(), 3);
        QVERIFY(run.drill.isPaused());
        QVERIFY(run.view.pausedShown);
        QVERIFY(!run.view.pauseAvailable);
        QCOMPARE(run.view.resumeFrom, 2.0);
        QCOMPARE(run.view.log.last(), QStringLiteral("load open"));
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
