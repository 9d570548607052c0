// The drill's waits: a wait is one deadline on the platform's clock, fixed
// at its start; the question's wait ignores the pause, the answer's wait
// (with answers off, the moment where the answer would have come) is held by
// it, time spent paused counting against it. On the fake platform, through
// the drill's commands; then the real Qt platform's deadlines, which must
// never come early and must not keep the processor busy while waiting.

#include "drill/Drill.h"
#include "drill/Steps.h"
#include "platform/FakePlatform.h"
#include "platform/MonotonicClock.h"
#include "platform/QtPlatform.h"
#include "support/RecordingView.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <limits>
#include <optional>

namespace {

constexpr qint64 kLongest = std::numeric_limits<qint32>::max();

/// A drill on the fake clock over a bank of ten pairs "L2" / "L3" and so on,
/// asking one question with its answer, silent; each wait lasts the `ms` of
/// the run's start. A wait of 0 ms is that of a speed that rounds to no time
/// (0.0000001): speed 0 itself waits until the teacher moves on.
struct Bench {
    FakePlatform fake;
    RecordingView view{fake};
    Drill drill{fake, view};
    QuestionBank bank;

    Bench() {
        view.attach(fake);
        view.chosenCount = QuestionCount::of(1);
        view.answers = true;
        view.silent = true;
        QStringList lines;
        for (int slot = 0; slot < 22; ++slot)
            lines << QStringLiteral("L%1").arg(slot);
        bank.store(lines);
    }

    void start(qint64 ms) {
        view.chosenSpeed = ms == 0 ? 0.0000001 : double(ms) / 4000;
        drill.start(bank, Order::File);
    }
    void finish() {
        fake.runWhile([this] { return drill.isRunning(); });
    }
    /// When the answer came, and when the run ended.
    qint64 answerAt() const { return view.timeOf(QStringLiteral("answer L3 0")); }
    qint64 endAt() const { return view.timeOf(QStringLiteral("load open")); }
};

/// The real platform without sound, which the tests have no use for: each
/// platform's end would wait a moment for the sound's warm-up.
class SilentQtPlatform : public QtPlatform {
public:
    SilentQtPlatform() : QtPlatform(QString(), nullptr) {}
};

/// A recording view that ends an event loop when the run ends.
class QuittingView : public RecordingView {
public:
    using RecordingView::RecordingView;
    QEventLoop* loop = nullptr;
    void setLoadAvailable(bool available) override {
        RecordingView::setLoadAvailable(available);
        if (available && loop)
            loop->quit();
    }
};

/// Counts the times the event loop is about to block: once for every wait
/// that blocks, thousands of times for one that polls.
class BlockCounter {
public:
    BlockCounter() {
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &receiver, [this] { ++blocks; });
    }
    int blocks = 0;

private:
    QObject receiver;
};

/// Runs `loop` until it is quit, for at most ten seconds.
bool Exec(QEventLoop& loop) {
    bool timedOut = false;
    QTimer::singleShot(10'000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

} // namespace

class TestWaits : public QObject {
    Q_OBJECT
private slots:
    // Waits of no time end at once, inside the start: no deadline is
    // scheduled and the clock does not move. A negative speed starts nothing
    // at all, and a pause outside a run has nothing to hold: it stays off.
    void waitsOfNoTime() {
        Bench b;
        b.fake.setNowMs(777);
        b.drill.togglePause();
        QVERIFY(!b.drill.isPaused());
        b.start(0);
        QCOMPARE(b.answerAt(), 777);
        QCOMPARE(b.fake.pending(), 0);
        QCOMPARE(b.fake.nowMs(), 777);
        QVERIFY(!b.drill.isRunning());

        b.view.log.clear();
        b.start(-4000);
        QCOMPARE(b.view.log.filter("refused"), QStringList{"refused negative speed"});
        QVERIFY(!b.drill.isRunning());
        QCOMPARE(b.fake.pending(), 0);
    }

    // A wait ends at its deadline, the start plus its length to the
    // nanosecond, never before, wherever the clock stands: far beyond 2^32
    // ms as well, and for the longest wait a speed can give.
    void waitEndsAtItsDeadline_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("four seconds") << qint64(0) << qint64(4000);
        QTest::newRow("one ms") << qint64(5) << qint64(1);
        QTest::newRow("across 2^31 ms") << qint64(0x7FFFF000) << qint64(8000);
        QTest::newRow("across 2^32 ms") << qint64(0xFFFFF000) << qint64(8000);
        QTest::newRow("at 2^40 ms") << (qint64(1) << 40) << qint64(4000);
        QTest::newRow("longest") << qint64(0x80000000) << kLongest;
    }
    void waitEndsAtItsDeadline() {
        QFETCH(qint64, start);
        QFETCH(qint64, ms);
        Bench b;
        b.fake.setNowMs(start);
        b.start(ms);
        const qint64 startNs = start * 1'000'000;
        QCOMPARE(b.view.wait,
                 (DrillWait{DrillWait::Of::Question, startNs, startNs + ms * 1'000'000, false}));
        b.fake.runUntil(start + ms - 1);
        QCOMPARE(b.answerAt(), -1);
        b.fake.runUntil(start + ms);
        QCOMPARE(b.answerAt(), start + ms);
        b.finish();
        QCOMPARE(b.endAt(), start + 2 * ms);
    }

    // Clicks during a wait do not move its deadline. A handler that takes
    // its time delays what falls due meanwhile until it returns, never
    // bringing it forward.
    void eventsDuringAWait_data() {
        QTest::addColumn<qint64>("handlerMs");
        QTest::addColumn<qint64>("answer");
        QTest::newRow("quick handlers") << qint64(0) << qint64(4000);
        QTest::newRow("a handler of 10 ms over the deadline") << qint64(10) << qint64(4005);
    }
    void eventsDuringAWait() {
        QFETCH(qint64, handlerMs);
        QFETCH(qint64, answer);
        Bench b;
        int clicks = 0;
        for (qint64 at : {700, 1400, 3995}) {
            b.fake.at(at, [&] {
                ++clicks;
                b.fake.setNowMs(b.fake.nowMs() + handlerMs);
            });
        }
        b.start(4000);
        b.finish();
        QCOMPARE(clicks, 3);
        QCOMPARE(b.answerAt(), answer);
        QCOMPARE(b.endAt(), answer + 4000);
    }

    // The answer's wait of 4000 ms runs from 4000 to 8000. The time paused
    // counts against it: a resume before its deadline lets it run to the
    // deadline, a later one ends it at once. The question's wait ignores the
    // pause.
    void pauseInsideAWait_data() {
        QTest::addColumn<qint64>("pauseAt");
        QTest::addColumn<qint64>("resumeAt");
        QTest::addColumn<qint64>("end");
        QTest::newRow("a pause of 1000 from 4500") << qint64(4500) << qint64(5500) << qint64(8000);
        QTest::newRow("past the deadline") << qint64(4500) << qint64(10'000) << qint64(10'000);
        QTest::newRow("from the deadline's moment") << qint64(8000) << qint64(8500) << qint64(8500);
        QTest::newRow("the question's wait ignores it")
            << qint64(500) << qint64(6000) << qint64(8000);
    }
    void pauseInsideAWait() {
        QFETCH(qint64, pauseAt);
        QFETCH(qint64, resumeAt);
        QFETCH(qint64, end);
        Bench b;
        b.fake.at(pauseAt, [&] { b.drill.togglePause(); });
        b.fake.at(resumeAt, [&] { b.drill.togglePause(); });
        b.start(4000);
        b.finish();
        QCOMPARE(b.answerAt(), 4000);
        QCOMPARE(b.endAt(), end);
        QVERIFY(!b.drill.isPaused());
        QVERIFY(b.view.log.contains("wait answer 4000-8000 held"));
    }

    // A pause made during the question's wait holds the answer's wait from
    // its start; with answers off it holds where the answer would have come,
    // for a wait of no time.
    void pauseBeforeTheWait_data() {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("resumeAt");
        QTest::addColumn<qint64>("end");
        QTest::newRow("answers off, resumed later")
            << false << qint64(4000) << qint64(6000) << qint64(6000);
        QTest::newRow("resumed after it ran out")
            << true << qint64(4000) << qint64(10'000) << qint64(10'000);
        QTest::newRow("resumed early") << true << qint64(4000) << qint64(6000) << qint64(8000);
        QTest::newRow("resumed after 2^31 ms")
            << true << qint64(4000) << qint64(0x90000000) << qint64(0x90000000);
    }
    void pauseBeforeTheWait() {
        QFETCH(bool, answers);
        QFETCH(qint64, ms);
        QFETCH(qint64, resumeAt);
        QFETCH(qint64, end);
        Bench b;
        b.view.answers = answers;
        b.fake.at(1000, [&] { b.drill.togglePause(); });
        b.fake.at(resumeAt, [&] { b.drill.togglePause(); });
        b.start(ms);
        b.finish();
        QCOMPARE(b.endAt(), end);
        const QStringList held = b.view.only({"wait answer"}).filter("held");
        QCOMPARE(held.size(), 1);
    }

    void pauseAndResume() {
        Bench b;
        b.view.chosenCount = QuestionCount::of(3);
        b.start(4000);
        b.view.log.clear();
        b.drill.togglePause();
        QVERIFY(b.drill.isPaused());
        QVERIFY(b.view.pausedShown);
        QCOMPARE(b.view.log, (QStringList{"resume 2", "paused"}));

        // Resuming at once hides the paused state and leaves the question to
        // resume from as it was.
        b.view.log.clear();
        b.drill.togglePause();
        QVERIFY(!b.drill.isPaused());
        QVERIFY(!b.view.pausedShown);
        QCOMPARE(b.view.resumeFrom, qint64(2));
        QCOMPARE(b.view.log, QStringList{"running"});
        QCOMPARE(b.fake.pending(), 1);
    }

    // The steps move the question number; the run goes on with the number
    // after it.
    void steps_data() {
        QTest::addColumn<qint64>("questionNo");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("after");
        const auto row = [](const char* name, qint64 questionNo, qint64 total, bool forward,
                            qint64 after) {
            QTest::newRow(name) << questionNo << total << forward << after;
        };
        row("back", 5, 10, false, 4);
        row("back from 0 stays", 0, 10, false, 0);
        row("back from 1 to 0", 1, 10, false, 0);
        row("forward", 3, 10, true, 4);
        row("forward to the total is held", 9, 10, true, 9);
        row("forward past the total is not", 10, 10, true, 11);
        row("forward with a total of 1", 0, 1, true, 0);
        row("forward near the largest count", 99997, 99999, true, 99998);
    }
    void steps() {
        QFETCH(qint64, questionNo);
        QFETCH(qint64, total);
        QFETCH(bool, forward);
        QFETCH(qint64, after);
        QCOMPARE(forward ? StepForward(questionNo, total) : StepBack(questionNo), after);
    }

    // The program's deadlines: each called once from the event loop, never
    // before its deadline, in the order of their deadlines and, for one
    // deadline, of their scheduling; one that has come already is called by
    // the event loop, not inside schedule; a cancelled one never.
    void realDeadlines() {
        SilentQtPlatform platform;
        QEventLoop loop;
        QStringList called;
        QList<qint64> lateNs;
        const qint64 now = platform.monotonicNs();
        const auto at = [&](const QString& name, qint64 deadlineNs) {
            return platform.schedule(deadlineNs, [&, name, deadlineNs] {
                lateNs << MonotonicNs() - deadlineNs;
                called << name;
                if (name == "last")
                    loop.quit();
            });
        };
        at("last", now + 40'000'000);
        at("20 ms", now + 20'000'000);
        // Closer to the one before than the wake may come ahead of either.
        at("20.1 ms", now + 20'100'000);
        const Platform::TimerId cancelled = at("cancelled", now + 10'000'000);
        at("1 ms", now + 1'000'000);
        at("past", now - 5'000'000);
        at("past too", now - 5'000'000);
        platform.cancel(cancelled);
        platform.cancel(cancelled);
        platform.cancel(0);
        QVERIFY(called.isEmpty());
        QVERIFY(Exec(loop));
        QCOMPARE(called, (QStringList{"past", "past too", "1 ms", "20 ms", "20.1 ms", "last"}));
        for (qint64 late : lateNs)
            QVERIFY2(late >= 0, qPrintable(QString::number(late)));
    }

    // Relaxed calls among precise ones: each in the order of its deadline,
    // never before it, a cancelled one never, also where a precise deadline
    // follows a relaxed one closer than the wake may come late.
    void realRelaxedDeadlines() {
        SilentQtPlatform platform;
        QEventLoop loop;
        QStringList called;
        QList<qint64> lateNs;
        const qint64 now = platform.monotonicNs();
        const auto at = [&](const QString& name, qint64 deadlineNs, bool relaxed) {
            const auto call = [&, name, deadlineNs] {
                lateNs << MonotonicNs() - deadlineNs;
                called << name;
                if (name == "last")
                    loop.quit();
            };
            return relaxed ? platform.scheduleRelaxed(deadlineNs, call)
                           : platform.schedule(deadlineNs, call);
        };
        at("last", now + 30'000'000, false);
        at("relaxed 10 ms", now + 10'000'000, true);
        at("precise 10.05 ms", now + 10'050'000, false);
        const Platform::TimerId cancelled = at("cancelled", now + 5'000'000, true);
        at("relaxed 20 ms", now + 20'000'000, true);
        at("relaxed past", now - 1'000'000, true);
        platform.cancel(cancelled);
        QVERIFY(Exec(loop));
        QCOMPARE(called, (QStringList{"relaxed past", "relaxed 10 ms", "precise 10.05 ms",
                                      "relaxed 20 ms", "last"}));
        for (qint64 late : lateNs)
            QVERIFY2(late >= 0, qPrintable(QString::number(late)));
    }

    // A deadline that a call schedules for a moment that has come is not
    // called inside the same wake: a run of no time lets the event loop
    // handle what is pending now and then.
    void realDeadlineFromACallWaitsForTheEventLoop() {
        SilentQtPlatform platform;
        QEventLoop loop;
        bool insideFirst = false;
        bool secondInsideFirst = true;
        platform.schedule(platform.monotonicNs(), [&] {
            insideFirst = true;
            platform.schedule(platform.monotonicNs() - 1, [&] {
                secondInsideFirst = insideFirst;
                loop.quit();
            });
            insideFirst = false;
        });
        QVERIFY(Exec(loop));
        QVERIFY(!secondInsideFirst);
    }

    // A run on the real platform: its waits block in the event loop until
    // their deadlines and end on time, never early.
    void realWaitBlocks_data() {
        QTest::addColumn<bool>("answers");
        QTest::newRow("question and answer") << true;
        QTest::newRow("question, answers off") << false;
    }
    void realWaitBlocks() {
        QFETCH(bool, answers);
        SilentQtPlatform platform;
        QuittingView view(platform);
        view.chosenCount = QuestionCount::of(2);
        view.chosenSpeed = 0.0075; // 30 ms a wait
        view.answers = answers;
        view.silent = true;
        QuestionBank bank;
        bank.store({"t", "s", "1+1", "2", "2+2", "4"});
        Drill drill(platform, view);
        QEventLoop loop;
        view.loop = &loop;
        const BlockCounter counter;
        const qint64 startNs = MonotonicNs();
        drill.start(bank, Order::File);
        QVERIFY(Exec(loop));
        const int waits = answers ? 4 : 2;
        QVERIFY(MonotonicNs() - startNs >= waits * 30'000'000);
        // A polling wait would come back to the event loop tens of
        // thousands of times in 30 ms.
        QVERIFY2(counter.blocks < 10 * waits, qPrintable(QString::number(counter.blocks)));
    }

    // A run held by the pause blocks until the resume, and then ends. The
    // pause goes on during the question's wait, as a pause is open only
    // while a run goes.
    void realHeldRunEndsOnResume() {
        SilentQtPlatform platform;
        QuittingView view(platform);
        view.chosenCount = QuestionCount::of(1);
        view.chosenSpeed = 0.0025; // 10 ms
        view.silent = true;
        QuestionBank bank;
        bank.store({"t", "s", "1+1", "2"});
        Drill drill(platform, view);
        QEventLoop loop;
        view.loop = &loop;
        QTimer::singleShot(3, Qt::PreciseTimer, &loop, [&] { drill.togglePause(); });
        std::optional<Drill::State> atResume;
        QTimer::singleShot(40, Qt::PreciseTimer, &loop, [&] {
            atResume = drill.state();
            drill.togglePause();
        });
        const BlockCounter counter;
        drill.start(bank, Order::File);
        QVERIFY(Exec(loop));
        QCOMPARE(atResume, std::optional(Drill::State::Held));
        QVERIFY(!drill.isPaused());
        QVERIFY(!drill.isRunning());
        QVERIFY2(counter.blocks < 20, qPrintable(QString::number(counter.blocks)));
    }
};

QTEST_GUILESS_MAIN(TestWaits)
#include "tst_waits.moc"
