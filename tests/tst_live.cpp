#include "platform/FakePlatform.h"
#include "platform/QtPlatform.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

// Live work: a slow read runs on a worker thread while the window's thread
// goes on handling events, so the window answers the exit command during a
// load from a slow share. On the fake platform it runs inline, with the
// events that a test wants in between.
//
// The Qt platforms here have no sound: the beep's worker would otherwise be
// opening the desktop's sound while the short test program already ends, and
// a library that the worker is still loading then can crash the exit.
class TestLive : public QObject {
    Q_OBJECT
private slots:
    // The work waits for an event that only the window's thread can handle;
    // it ends only if that thread handles events while the work runs.
    void eventsAreHandledWhileTheWorkRuns() {
        QtPlatform platform{QString(), nullptr};
        std::promise<void> handled;
        QTimer::singleShot(0, [&] { handled.set_value(); });
        std::thread::id worker;
        bool sawEvent = false;
        platform.runLive([&] {
            worker = std::this_thread::get_id();
            sawEvent = handled.get_future().wait_for(std::chrono::seconds(20)) ==
                       std::future_status::ready;
        });
        QVERIFY(sawEvent);
        QVERIFY(worker != std::this_thread::get_id());
    }

    // An event handled during the work may run live work of its own; both
    // end, the inner one first.
    void nestedWork() {
        QtPlatform platform{QString(), nullptr};
        std::promise<void> innerDone;
        QStringList order;
        QTimer::singleShot(0, [&] {
            platform.runLive([&] { order << "inner"; });
            innerDone.set_value();
        });
        platform.runLive([&] {
            innerDone.get_future().wait_for(std::chrono::seconds(20));
            order << "outer";
        });
        QCOMPARE(order, QStringList({"inner", "outer"}));
    }

    void workThatEndsAtOnce() {
        QtPlatform platform{QString(), nullptr};
        int runs = 0;
        for (int k = 0; k < 100; ++k)
            platform.runLive([&] { ++runs; });
        QCOMPARE(runs, 100);
    }

    void exceptionComesBackToTheCaller() {
        QtPlatform platform{QString(), nullptr};
        bool caught = false;
        try {
            platform.runLive([] { throw std::runtime_error("read failed"); });
        } catch (const std::runtime_error& error) {
            caught = QByteArray(error.what()) == "read failed";
        }
        QVERIFY(caught);
    }

    void fakeRunsInlineAfterTheScheduledEvents() {
        FakePlatform fake;
        QStringList order;
        fake.whileLive = [&] { order << "click"; };
        fake.runLive([&] { order << "work"; });
        QCOMPARE(order, QStringList({"click", "work"}));
        QCOMPARE(fake.liveRuns, 1);
    }

    // The exit command clicked during the work ends the program without
    // waiting for the work, as the real program does.
    void fakeExitDuringTheWork() {
        FakePlatform fake;
        fake.whileLive = [&] { fake.endProgram(); };
        bool worked = false;
        fake.runLive([&] { worked = true; });
        QCOMPARE(fake.endCalls, 1);
        QVERIFY(!worked);
    }
};

QTEST_GUILESS_MAIN(TestLive)
#include "tst_live.moc"
