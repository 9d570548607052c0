#include "drill/Drill.h"
#include "drill/Steps.h"
#include "platform/FakePlatform.h"
#include "platform/QtPlatform.h"
#include "support/RecordingView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <limits>

namespace {

/// A drill on the fake clock with a recording view, as every test here needs.
struct Bench {
    FakePlatform fake;
    RecordingView view;
    Drill drill{fake, view};
    Bench() { view.attach(fake); }

    void wait(bool pausable, qint32 ms) {
        if (pausable)
            drill.waitPausable(ms);
        else
            drill.waitPlain(ms);
    }
    QList<qint64> pumpLimits() const {
        QList<qint64> limits;
        for (const QString& limit : view.strip(QStringLiteral("pump ")))
            limits << limit.toLongLong();
        return limits;
    }
};

/// The real platform, counting its pump calls: a wait that blocks in the
/// dispatcher pumps a few times, one that polls pumps thousands of times.
/// Like every Qt platform of these tests it has no sound: the beep's worker
/// would otherwise be opening the desktop's sound while the short test
/// program already ends, and a library that the worker is still loading can
/// then crash the exit.
class CountingQtPlatform : public QtPlatform {
public:
    CountingQtPlatform() : QtPlatform(QString(), nullptr) {}
    int pumpCalls = 0;
    void pumpEvents(qint64 maxWaitMs) override {
        ++pumpCalls;
        QtPlatform::pumpEvents(maxWaitMs);
    }
};

/// An event that runs a function when it is delivered to a Receiver.
class CallEvent : public QEvent {
public:
    static inline const Type kType = Type(QEvent::registerEventType());
    explicit CallEvent(std::function<void()> call) : QEvent(kType), call(std::move(call)) {}
    std::function<void()> call;
};

class Receiver : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override {
        if (event->type() != CallEvent::kType)
            return QObject::event(event);
        ++handled;
        static_cast<CallEvent*>(event)->call();
        return true;
    }
};

} // namespace

class TestWaits : public QObject {
    Q_OBJECT
private slots:
    void nothingToWaitFor_data() {
        QTest::addColumn<bool>("pausable");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("ms");
        QTest::newRow("plain 0") << false << false << 0;
        QTest::newRow("plain -4000") << false << false << -4000;
        QTest::newRow("plain 0 while paused") << false << true << 0;
        QTest::newRow("pausable 0") << true << false << 0;
        QTest::newRow("pausable -4000") << true << false << -4000;
        QTest::newRow("pausable most negative")
            << true << false << std::numeric_limits<qint32>::min();
    }
    void nothingToWaitFor() {
        QFETCH(bool, pausable);
        QFETCH(bool, paused);
        QFETCH(int, ms);
        Bench b;
        if (paused)
            b.drill.togglePause();
        b.fake.now = 777;
        b.wait(pausable, ms);
        QCOMPARE(b.fake.pumpCalls, 0);
        QCOMPARE(b.fake.now, 777u);
    }

    // The pump is handed the time left to the deadline, so it blocks instead
    // of polling, and the wait ends at the tick of its deadline, never before,
    // right across the wrap of the counter and the change of its top bit.
    void waitEndsAtDeadline_data() {
        QTest::addColumn<bool>("pausable");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QList<qint64>>("limits");
        const QList<qint64> plain4000{4000, 0};
        QTest::newRow("plain") << false << 0u << 4000 << plain4000;
        QTest::newRow("pausable") << true << 0u << 4000 << plain4000;
        QTest::newRow("one ms") << false << 5u << 1 << QList<qint64>{1, 0};
        QTest::newRow("across the wrap") << false << 0xFFFFF000u << 8000 << QList<qint64>{8000, 0};
        QTest::newRow("pausable across the wrap")
            << true << 0xFFFFFFFFu << 4000 << QList<qint64>{4000, 0};
        QTest::newRow("across the top bit")
            << false << 0x7FFFF000u << 8000 << QList<qint64>{8000, 0};
        QTest::newRow("longest") << true << 0x80000000u << std::numeric_limits<qint32>::max()
                                 << QList<qint64>{std::numeric_limits<qint32>::max(), 0};
    }
    void waitEndsAtDeadline() {
        QFETCH(bool, pausable);
        QFETCH(quint32, start);
        QFETCH(int, ms);
        QFETCH(QList<qint64>, limits);
        Bench b;
        b.fake.now = start;
        b.wait(pausable, ms);
        QCOMPARE(quint32(b.fake.now - start), quint32(ms));
        QCOMPARE(b.pumpLimits(), limits);
    }

    // Clicks during the wait wake the pump early; each next pump call gets
    // what is left, and the wait still ends at its deadline.
    void eventsDuringWait_data() {
        QTest::addColumn<bool>("pausable");
        QTest::addColumn<quint32>("pumpCost");
        QTest::addColumn<QList<qint64>>("limits");
        QTest::addColumn<quint32>("end");
        QTest::newRow("plain") << false << 0u << QList<qint64>{4000, 3300, 2600, 500, 0} << 4000u;
        QTest::newRow("pausable") << true << 0u << QList<qint64>{4000, 3300, 2600, 500, 0} << 4000u;
        // Handling events takes 10 ms per pump call here, the last one too.
        QTest::newRow("slow pump")
            << false << 10u << QList<qint64>{4000, 3300, 2600, 500, 0} << 4020u;
    }
    void eventsDuringWait() {
        QFETCH(bool, pausable);
        QFETCH(quint32, pumpCost);
        QFETCH(QList<qint64>, limits);
        QFETCH(quint32, end);
        Bench b;
        b.fake.pumpCost = pumpCost;
        int clicks = 0;
        for (quint32 at : {700u, 1400u, 3500u})
            b.fake.at(at, [&] { ++clicks; });
        b.wait(pausable, 4000);
        QCOMPARE(clicks, 3);
        QCOMPARE(b.fake.now, end);
        QCOMPARE(b.pumpLimits(), limits);
    }

    // While paused the pump has no limit: only a click can end the pause.
    // The time paused counts against the wait.
    void pauseInsideWait_data() {
        QTest::addColumn<bool>("pausable");
        QTest::addColumn<int>("ms");
        QTest::addColumn<quint32>("pauseAt");
        QTest::addColumn<quint32>("resumeAt");
        QTest::addColumn<quint32>("end");
        QTest::newRow("pause of 1000 from 500") << true << 4000 << 500u << 1500u << 4000u;
        QTest::newRow("pause past the deadline") << true << 4000 << 500u << 6000u << 6000u;
        QTest::newRow("pause from the deadline's tick") << true << 4000 << 4000u << 4500u << 4500u;
        QTest::newRow("plain wait ignores the pause") << false << 4000 << 500u << 6000u << 4000u;
    }
    void pauseInsideWait() {
        QFETCH(bool, pausable);
        QFETCH(int, ms);
        QFETCH(quint32, pauseAt);
        QFETCH(quint32, resumeAt);
        QFETCH(quint32, end);
        Bench b;
        b.fake.at(pauseAt, [&] { b.drill.togglePause(); });
        b.fake.at(resumeAt, [&] { b.drill.togglePause(); });
        b.wait(pausable, ms);
        QCOMPARE(b.fake.now, end);
        if (pausable) {
            QVERIFY(b.pumpLimits().contains(-1));
            QVERIFY(!b.drill.isPaused());
        }
    }

    // A pause that began before the call holds the wait from its first test,
    // even for ms <= 0; once resumed the wait returns without further waiting
    // when its time has run out meanwhile.
    void pauseBeforeCall_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<quint32>("resumeAt");
        QTest::addColumn<quint32>("end");
        QTest::addColumn<QList<qint64>>("limits");
        QTest::newRow("0") << 0 << 1500u << 1500u << QList<qint64>{-1};
        QTest::newRow("-4000") << -4000 << 1500u << 1500u << QList<qint64>{-1};
        QTest::newRow("4000 resumed after it ran out")
            << 4000 << 6000u << 6000u << QList<qint64>{-1, 0};
        QTest::newRow("4000 resumed early") << 4000 << 1500u << 4000u << QList<qint64>{-1, 2500, 0};
        // Elapsed times of 2^31 ms and more are unsigned too.
        QTest::newRow("4000 resumed after 2^31 ms")
            << 4000 << 0x90000000u << 0x90000000u << QList<qint64>{-1, 0};
    }
    void pauseBeforeCall() {
        QFETCH(int, ms);
        QFETCH(quint32, resumeAt);
        QFETCH(quint32, end);
        QFETCH(QList<qint64>, limits);
        Bench b;
        b.drill.togglePause();
        b.fake.at(resumeAt, [&] { b.drill.togglePause(); });
        b.drill.waitPausable(ms);
        QCOMPARE(b.fake.now, end);
        QCOMPARE(b.pumpLimits(), limits);
    }

    // A handler that waits holds the outer wait; the outer one then makes its
    // next test with its own start and ms: it returns at once, or after one
    // more poll, when its time ran out meanwhile.
    void nestedWaits_data() {
        QTest::addColumn<int>("innerMs");
        QTest::addColumn<quint32>("innerEnd");
        QTest::addColumn<quint32>("outerEnd");
        QTest::newRow("inner ends first") << 500 << 1500u << 4000u;
        QTest::newRow("inner outlasts outer") << 5000 << 6000u << 6000u;
    }
    void nestedWaits() {
        QFETCH(int, innerMs);
        QFETCH(quint32, innerEnd);
        QFETCH(quint32, outerEnd);
        Bench b;
        quint32 innerReturned = 0;
        b.fake.at(1000, [&] {
            b.drill.waitPlain(innerMs);
            innerReturned = b.fake.now;
        });
        b.drill.waitPausable(4000);
        QCOMPARE(innerReturned, innerEnd);
        QCOMPARE(b.fake.now, outerEnd);
    }

    void pauseAndResume() {
        Bench b;
        b.drill.togglePause();
        QVERIFY(b.drill.isPaused());
        QVERIFY(b.view.pausedShown);
        QCOMPARE(b.view.log, (QStringList{"resume 1", "paused"}));

        // Resuming at once hides the paused state and leaves the question to
        // resume from as it was.
        b.view.log.clear();
        b.drill.togglePause();
        QVERIFY(!b.drill.isPaused());
        QVERIFY(!b.view.pausedShown);
        QCOMPARE(b.view.resumeFrom, 1.0);
        QCOMPARE(b.view.log, QStringList{"running"});
        QCOMPARE(b.fake.pumpCalls, 0);
    }

    // The steps move the question number; the run goes on with the number
    // after it.
    void steps_data() {
        QTest::addColumn<double>("questionNo");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("after");
        QTest::newRow("back") << 5.0 << 10.0 << false << 4.0;
        QTest::newRow("back from 0 stays") << 0.0 << 10.0 << false << 0.0;
        QTest::newRow("back from 1 to 0") << 1.0 << 10.0 << false << 0.0;
        QTest::newRow("forward") << 3.0 << 10.0 << true << 4.0;
        QTest::newRow("forward to the total is held") << 9.0 << 10.0 << true << 9.0;
        QTest::newRow("forward past the total is not") << 10.0 << 10.0 << true << 11.0;
        QTest::newRow("fractional total never limits") << 7.0 << 7.5 << true << 8.0;
        QTest::newRow("forward with a total of 1") << 0.0 << 1.0 << true << 0.0;
    }
    void steps() {
        QFETCH(double, questionNo);
        QFETCH(double, total);
        QFETCH(bool, forward);
        QFETCH(double, after);
        QCOMPARE(forward ? StepForward(questionNo, total) : StepBack(questionNo), after);
    }

    // The pump of the program: it handles what is pending without blocking,
    // and blocks in the dispatcher, woken by its deadline or by an event.
    void realPumpHandlesPending_data() {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("no block") << qint64(0);
        QTest::newRow("limit") << qint64(60'000);
        QTest::newRow("no limit") << qint64(-1);
    }
    void realPumpHandlesPending() {
        QFETCH(qint64, limit);
        QtPlatform platform{QString(), nullptr};
        Receiver receiver;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::postEvent(&receiver, new CallEvent([] {}));
        const quint32 start = platform.tickCount();
        platform.pumpEvents(limit);
        QCOMPARE(receiver.handled, 3);
        // Events were pending, so it did not block for its limit.
        QVERIFY(quint32(platform.tickCount() - start) < 30'000);
    }

    void realPumpWokenByEvent() {
        QtPlatform platform{QString(), nullptr};
        Receiver receiver;
        QTimer::singleShot(5, &receiver,
                           [&] { QCoreApplication::postEvent(&receiver, new CallEvent([] {})); });
        while (receiver.handled == 0)
            platform.pumpEvents(-1);
        QCOMPARE(receiver.handled, 1);
    }

    void realWaitBlocks_data() {
        QTest::addColumn<bool>("pausable");
        QTest::newRow("plain") << false;
        QTest::newRow("pausable") << true;
    }
    void realWaitBlocks() {
        QFETCH(bool, pausable);
        CountingQtPlatform platform;
        RecordingView view;
        Drill drill(platform, view);
        const quint32 start = platform.tickCount();
        if (pausable)
            drill.waitPausable(30);
        else
            drill.waitPlain(30);
        QVERIFY(quint32(platform.tickCount() - start) >= 30);
        // A polling wait would pump tens of thousands of times in 30 ms.
        QVERIFY2(platform.pumpCalls < 20, qPrintable(QString::number(platform.pumpCalls)));
    }

    // A wait started by a click handled inside an outer pump: the outer
    // pump's deadline passes while the inner wait blocks, and must neither
    // spin the inner pump nor be lost.
    void realNestedWaits() {
        CountingQtPlatform platform;
        RecordingView view;
        Drill drill(platform, view);
        Receiver receiver;
        int innerPumps = -1;
        QTimer::singleShot(2, &receiver, [&] {
            QCoreApplication::postEvent(&receiver, new CallEvent([&] {
                const int before = platform.pumpCalls;
                drill.waitPlain(40);
                innerPumps = platform.pumpCalls - before;
            }));
        });
        const quint32 start = platform.tickCount();
        drill.waitPlain(10);
        QCOMPARE(receiver.handled, 1);
        QVERIFY(innerPumps > 0);
        QVERIFY2(innerPumps < 20, qPrintable(QString::number(innerPumps)));
        QVERIFY(quint32(platform.tickCount() - start) >= 40);
    }

    void realPausedWaitEndsOnResume() {
        CountingQtPlatform platform;
        RecordingView view;
        Drill drill(platform, view);
        drill.togglePause();
        QTimer timer;
        timer.setInterval(15);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] { drill.togglePause(); });
        timer.setSingleShot(true);
        timer.start();
        drill.waitPausable(0);
        QVERIFY(!drill.isPaused());
        QVERIFY2(platform.pumpCalls < 20, qPrintable(QString::number(platform.pumpCalls)));
    }
};

QTEST_MAIN(TestWaits)
#include "tst_waits.moc"
