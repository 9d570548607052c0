#include "platform/Beep.h"
#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

/// What a test sees of its FakeSound and controls in it. Shared with the
/// sound, because a sound left stuck on the player's worker outlives the
/// test function that made it.
struct SoundProbe {
    std::mutex mutex;
    std::condition_variable changed;
    // Set by the test before the sound is used, or changed under the mutex:
    // the sound blocks in warmUp or play while these hold, as with a device
    // that hangs on open.
    bool holdWarmUp = false;
    bool holdPlay = false;
    bool playFails = false;
    // How long the sound takes to close its device when it is destroyed.
    int closeMs = 0;
    // Seen by the test.
    std::atomic<int> warmUps{0};
    std::atomic<int> plays{0};
    std::atomic<bool> stuck{false};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> watchdogFired{false};

    std::atomic<qint64> nowMs{0};
    std::atomic<int> fallbacks{0};
    std::atomic<QThread*> fallbackThread{nullptr};

    void release() {
        const std::lock_guard lock(mutex);
        holdWarmUp = holdPlay = false;
        changed.notify_all();
    }

    /// Waits until `condition` holds, for at most ten seconds, so that a
    /// fault fails the test instead of hanging it.
    template <typename Condition> bool await(Condition condition) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), condition);
    }
};

class FakeSound : public BeepSound {
public:
    explicit FakeSound(std::shared_ptr<SoundProbe> probe) : probe(std::move(probe)) {}
    ~FakeSound() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(probe->closeMs));
        const std::lock_guard lock(probe->mutex);
        probe->destroyed = true;
        probe->changed.notify_all();
    }

    void warmUp() override {
        std::unique_lock lock(probe->mutex);
        ++probe->warmUps;
        holdWhile(lock, probe->holdWarmUp);
    }

    bool play() override {
        std::unique_lock lock(probe->mutex);
        ++probe->plays;
        holdWhile(lock, probe->holdPlay);
        return !probe->playFails;
    }

private:
    std::shared_ptr<SoundProbe> probe;

    void holdWhile(std::unique_lock<std::mutex>& lock, const bool& held) {
        probe->changed.notify_all();
        if (!held)
            return;
        probe->stuck = true;
        probe->changed.notify_all();
        probe->changed.wait(lock, [&] { return !held; });
        probe->stuck = false;
        probe->changed.notify_all();
    }
};

/// Lets a stuck sound go after ten seconds, should the code under test wait
/// for it: the test then fails on watchdogFired instead of hanging.
class Watchdog {
public:
    explicit Watchdog(std::shared_ptr<SoundProbe> probe)
        : thread([probe] {
              std::unique_lock lock(probe->mutex);
              if (probe->changed.wait_for(lock, std::chrono::seconds(10),
                                          [&] { return !probe->holdWarmUp && !probe->holdPlay; }))
                  return;
              probe->watchdogFired = true;
              probe->holdWarmUp = probe->holdPlay = false;
              probe->changed.notify_all();
          }) {}
    ~Watchdog() { thread.join(); }

private:
    std::thread thread;
};

/// A player over a FakeSound, with the probe's clock and a fallback that
/// counts, or over no sound at all.
struct Rig {
    std::shared_ptr<SoundProbe> probe = std::make_shared<SoundProbe>();
    BeepPlayer player;

    explicit Rig(bool withSound = true)
        : player(
              withSound ? std::make_unique<FakeSound>(probe) : nullptr,
              [probe = probe] {
                  ++probe->fallbacks;
                  probe->fallbackThread = QThread::currentThread();
              },
              [probe = probe] { return probe->nowMs.load(); }) {}
};

/// A probe whose sound sticks at its warm-up (opening the device) or at its
/// first beep, for the rows of stuckAt_data.
std::shared_ptr<SoundProbe> StuckProbe(bool atWarmUp) {
    auto probe = std::make_shared<SoundProbe>();
    probe->holdWarmUp = atWarmUp;
    probe->holdPlay = !atWarmUp;
    return probe;
}

void StuckAtData() {
    QTest::addColumn<bool>("atWarmUp");
    QTest::newRow("stuck opening the device") << true;
    QTest::newRow("stuck playing a beep") << false;
}

} // namespace

// A sound device that blocks on open froze the window for good at its first
// beep, 終了 included. The beep and the platform's end must not wait for it.
class TestBeep : public QObject {
    Q_OBJECT
private slots:
    void beepReturnsWhileSoundIsStuck_data() { StuckAtData(); }
    void beepReturnsWhileSoundIsStuck() {
        QFETCH(bool, atWarmUp);
        const auto probe = StuckProbe(atWarmUp);
        const Watchdog watchdog(probe);
        QtPlatform platform(QString(), std::make_unique<FakeSound>(probe));
        if (!atWarmUp)
            platform.beep();
        QVERIFY(probe->await([&] { return probe->stuck.load(); }));
        for (int i = 0; i < 10; ++i)
            platform.beep();
        // Every call returned while the sound was still held.
        QVERIFY(!probe->watchdogFired);
        QVERIFY(probe->stuck);
        probe->release();
    }

    // At most one beep waits while the sound is busy, and only for a short
    // time: the beeps asked for behind a stuck one are not played when the
    // sound comes free, and once it has been stuck for long, the fallback
    // sounds them at once.
    void beepsBehindStuckOneAreDropped_data() {
        QTest::addColumn<bool>("atWarmUp");
        QTest::addColumn<qint64>("askAgainAt");
        QTest::addColumn<qint64>("releaseAt");
        QTest::addColumn<int>("plays");
        QTest::addColumn<int>("fallbacks");
        QTest::newRow("asked again soon, freed soon")
            << false << qint64(10) << qint64(20) << 2 << 0;
        QTest::newRow("asked again soon, freed late")
            << false << qint64(10) << qint64(1000) << 1 << 0;
        QTest::newRow("asked again when long stuck")
            << false << qint64(1000) << qint64(1000) << 1 << 5;
        QTest::newRow("behind a warm-up freed soon") << true << qint64(10) << qint64(20) << 1 << 0;
        QTest::newRow("behind a warm-up long stuck")
            << true << qint64(1000) << qint64(1000) << 0 << 5;
    }
    void beepsBehindStuckOneAreDropped() {
        QFETCH(bool, atWarmUp);
        QFETCH(qint64, askAgainAt);
        QFETCH(qint64, releaseAt);
        QFETCH(int, plays);
        QFETCH(int, fallbacks);
        Rig rig;
        rig.probe->holdWarmUp = atWarmUp;
        rig.probe->holdPlay = !atWarmUp;
        const Watchdog watchdog(rig.probe);
        if (atWarmUp)
            rig.player.warmUp();
        else
            rig.player.beep();
        QVERIFY(rig.probe->await([&] { return rig.probe->stuck.load(); }));
        rig.probe->nowMs = askAgainAt;
        for (int i = 0; i < 5; ++i)
            rig.player.beep();
        QCOMPARE(rig.probe->fallbacks.load(), fallbacks);
        rig.probe->nowMs = releaseAt;
        rig.probe->release();
        QTRY_VERIFY(!rig.player.busy());
        QCOMPARE(rig.probe->plays.load(), plays);
        QCOMPARE(rig.probe->fallbacks.load(), fallbacks);
        QVERIFY(!rig.probe->watchdogFired);
    }

    // The fallback (the toolkit's beep) sounds on the application's thread
    // whenever the sound cannot play, and only then.
    void fallbackWhenNoSoundPlays_data() {
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<bool>("playFails");
        QTest::addColumn<int>("plays");
        QTest::addColumn<int>("fallbacks");
        QTest::newRow("built without a sound") << false << false << 0 << 1;
        QTest::newRow("the sound fails") << true << true << 1 << 1;
        QTest::newRow("the sound plays") << true << false << 1 << 0;
    }
    void fallbackWhenNoSoundPlays() {
        QFETCH(bool, withSound);
        QFETCH(bool, playFails);
        QFETCH(int, plays);
        QFETCH(int, fallbacks);
        Rig rig(withSound);
        rig.probe->playFails = playFails;
        rig.player.beep();
        QTRY_VERIFY(!rig.player.busy());
        // A fallback posted by the worker is on its way once it is idle.
        QCoreApplication::processEvents();
        QCOMPARE(rig.probe->plays.load(), plays);
        QCOMPARE(rig.probe->fallbacks.load(), fallbacks);
        if (fallbacks > 0)
            QCOMPARE(rig.probe->fallbackThread.load(), QCoreApplication::instance()->thread());
    }

    // A test's platform is destroyed normally, the program's at its end
    // when the window is closed: neither may wait for a stuck sound longer
    // than a moment. The worker cleans up by itself once the sound lets it
    // go.
    void destroyingPlatformWithStuckSoundReturns_data() { StuckAtData(); }
    void destroyingPlatformWithStuckSoundReturns() {
        QFETCH(bool, atWarmUp);
        const auto probe = StuckProbe(atWarmUp);
        const Watchdog watchdog(probe);
        {
            QtPlatform platform(QString(), std::make_unique<FakeSound>(probe));
            if (!atWarmUp)
                platform.beep();
            QVERIFY(probe->await([&] { return probe->stuck.load(); }));
        }
        QVERIFY(!probe->watchdogFired);
        QVERIFY(probe->stuck);
        QVERIFY(!probe->destroyed);
        probe->release();
        QVERIFY(probe->await([&] { return probe->destroyed.load(); }));
    }

    // A worker that is not stuck has let go of its sound once the player's
    // destruction returns: at the program's end no library of the sound is
    // torn down under it.
    void destroyedPlayerHasLetGoOfItsSound_data() {
        QTest::addColumn<bool>("beeped");
        QTest::newRow("after its warm-up") << false;
        QTest::newRow("after a beep") << true;
    }
    void destroyedPlayerHasLetGoOfItsSound() {
        QFETCH(bool, beeped);
        auto probe = std::make_shared<SoundProbe>();
        probe->closeMs = 5;
        {
            BeepPlayer player(std::make_unique<FakeSound>(probe), [] {});
            player.warmUp();
            if (beeped)
                player.beep();
            QTRY_VERIFY(!player.busy());
        }
        QVERIFY(probe->destroyed);
    }

    // libcanberra is loaded on the player's worker when the desktop's sound
    // is first opened, not with the program: a start loads none of it.
    void desktopSoundLoadsItsLibraryWhenOpened() {
#ifdef Q_OS_LINUX
        const auto loaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcanberra.so");
        };
        auto sound = DesktopBeepSound();
        if (!sound)
            QSKIP("Built without libcanberra: the toolkit's beep is the only one");
        QVERIFY(!loaded());
        BeepPlayer player(std::move(sound), []{});
        QVERIFY(!loaded());
        player.warmUp();
        QTRY_VERIFY_WITH_TIMEOUT(!player.busy(), 10'000);
        QVERIFY(loaded());
#else
        QSKIP("The desktop's sound is libcanberra's on Linux only");
#endif
    }

    // The desktop's own sound, on this machine, played on the worker: it
    // comes back, whether there is a sound server or not.
    void desktopSoundComesBack() {
        auto sound = DesktopBeepSound();
        if (!sound)
            QSKIP("Built without libcanberra: the toolkit's beep is the only one");
        int fallbacks = 0;
        BeepPlayer player(std::move(sound), [&] { ++fallbacks; });
        player.warmUp();
        player.beep();
        QTRY_VERIFY_WITH_TIMEOUT(!player.busy(), 10'000);
        QCoreApplication::processEvents();
        QVERIFY(fallbacks <= 1);
    }
};

QTEST_MAIN(TestBeep)
#include "tst_beep.moc"
