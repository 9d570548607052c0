// The drill's waits on the real Qt platform: processor time while waiting,
// how close to its deadline a wait ends, and how soon a click during a wait
// is handled. Prints its figures; sets no pass mark of its own.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise,
// takes about 25 seconds, and needs an otherwise idle machine for figures
// that mean anything.

#include "drill/Drill.h"
#include "drill/DrillView.h"
#include "platform/MonotonicClock.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <time.h>

namespace {

double ProcessCpuSeconds() {
#if defined(CLOCK_PROCESS_CPUTIME_ID)
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
#else
    // Windows has no clock_gettime. By the C standard clock() is the
    // processor time of the process, but Microsoft's counts wall time, so
    // the CPU figures printed there are not to be trusted.
    return double(clock()) / CLOCKS_PER_SEC;
#endif
}

/// The window as far as the drill needs it, doing nothing.
class NullView : public DrillView {
public:
    void showHeader(double, double) override {}
    void showQuestion(const Line&) override {}
    void showAnswer(const Line&) override {}
    void hideAnswer() override {}
    void setPauseAvailable(bool) override {}
    void setLoadAvailable(bool) override {}
    void showPaused(bool) override {}
    void showResumeFrom(double) override {}
    void refuseStart(StartProblem) override {}
    QString speedText() const override { return QStringLiteral("1"); }
    QString countText() const override { return QStringLiteral("10"); }
    bool answersOn() const override { return true; }
    bool soundOff() const override { return true; }
};

/// The real platform, remembering its first tick reading after arm(): the
/// start reading of the wait that follows.
class ProbedPlatform : public QtPlatform {
public:
    ProbedPlatform() : QtPlatform(QString(), nullptr) {}
    void arm() { armed = true; }
    quint32 tickCount() override {
        const quint32 tick = QtPlatform::tickCount();
        if (armed) {
            armed = false;
            startTick = tick;
            startNs = MonotonicNs();
        }
        return tick;
    }
    /// The moment the tick counter reached the start reading plus `ms`:
    /// the earliest moment at which the wait may end.
    qint64 deadlineNs(qint32 ms) const {
        const qint64 msAtRead = startNs / 1'000'000;
        // The clock read just after the tick may have passed into the next
        // millisecond.
        const qint64 startMs = msAtRead - qint64(quint32(quint32(msAtRead) - startTick));
        return (startMs + ms) * 1'000'000;
    }

private:
    bool armed = false;
    quint32 startTick = 0;
    qint64 startNs = 0;
};

struct Stats {
    double median = 0;
    double p99 = 0;
    double max = 0;
    double min = 0;
};

Stats Summarize(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    return {values[values.size() / 2], values[values.size() * 99 / 100], values.back(),
            values.front()};
}

/// Processor time over wall time while `wait` runs, in percent of one core.
template <typename Wait> double CpuPercent(Wait wait, double& wallSeconds) {
    const double cpuBefore = ProcessCpuSeconds();
    const qint64 wallBefore = MonotonicNs();
    wait();
    wallSeconds = double(MonotonicNs() - wallBefore) * 1e-9;
    return 100.0 * (ProcessCpuSeconds() - cpuBefore) / wallSeconds;
}

void MeasureCpu(ProbedPlatform& platform, Drill& drill) {
    std::printf("CPU while waiting (process CPU time / wall time, %% of one core)\n");
    double plainWall = 0;
    const double plain = CpuPercent(
        [&] {
            for (int i = 0; i < 4; ++i)
                drill.waitPlain(1000);
        },
        plainWall);
    double pausableWall = 0;
    const double pausable = CpuPercent(
        [&] {
            for (int i = 0; i < 3; ++i)
                drill.waitPausable(1000);
        },
        pausableWall);
    double pausedWall = 0;
    const double paused = CpuPercent(
        [&] {
            drill.togglePause();
            QTimer::singleShot(3000, Qt::PreciseTimer, [&] { drill.togglePause(); });
            drill.waitPausable(0);
        },
        pausedWall);
    const double allWall = plainWall + pausableWall + pausedWall;
    const double all =
        (plain * plainWall + pausable * pausableWall + paused * pausedWall) / allWall;

    // The same wait written as a plain poll: read the tick, let the window
    // handle what is pending, test.
    double busyWall = 0;
    const double busy = CpuPercent(
        [&] {
            const quint32 start = platform.tickCount();
            quint32 latest = start;
            while (quint32(latest - start) < 2000) {
                latest = platform.tickCount();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
        },
        busyWall);

    std::printf("  WaitPlain     %5.1f s  %7.3f %%\n", plainWall, plain);
    std::printf("  WaitPausable  %5.1f s  %7.3f %%\n", pausableWall, pausable);
    std::printf("  paused        %5.1f s  %7.3f %%\n", pausedWall, paused);
    std::printf("  all waits     %5.1f s  %7.3f %%   (goal <= 1 %%)\n", allWall, all);
    std::printf("  busy polling  %5.1f s  %7.3f %%   (%.0f times the blocking waits)\n\n", busyWall,
                busy, all > 0 ? busy / all : 0.0);
}

void MeasureAccuracy(ProbedPlatform& platform, Drill& drill) {
    constexpr int kWaits = 300;
    std::mt19937 lengths(20240501);
    std::uniform_int_distribution<int> length(1, 50);
    // A wait called right after another starts just after a tick; a sleep
    // of a random part of a millisecond spreads the calls over the tick.
    std::uniform_int_distribution<int> phaseUs(0, 999);
    std::vector<double> overshoot;
    std::vector<double> sinceCall;
    int early = 0;
    for (int i = 0; i < kWaits; ++i) {
        const int ms = length(lengths);
        std::this_thread::sleep_for(std::chrono::microseconds(phaseUs(lengths)));
        const qint64 calledNs = MonotonicNs();
        platform.arm();
        if (i % 2 == 0)
            drill.waitPlain(ms);
        else
            drill.waitPausable(ms);
        const qint64 returnedNs = MonotonicNs();
        const double late = double(returnedNs - platform.deadlineNs(ms)) * 1e-6;
        if (late < 0)
            ++early;
        overshoot.push_back(late);
        sinceCall.push_back(double(returnedNs - calledNs) * 1e-6 - ms);
    }
    const Stats late = Summarize(overshoot);
    const Stats call = Summarize(sinceCall);
    std::printf("Accuracy: %d waits of 1 to 50 ms, half plain, half pausable\n", kWaits);
    std::printf("  after the deadline (the tick of start reading + ms):\n");
    std::printf("    median %.3f ms  99%% %.3f ms  max %.3f ms  min %.3f ms  early %d"
                "   (goal median <= 1, max <= 2, never early)\n",
                late.median, late.p99, late.max, late.min, early);
    std::printf("  after call + ms (the start reading lies up to 1 ms before the call):\n");
    std::printf("    median %.3f ms  99%% %.3f ms  max %.3f ms  min %.3f ms\n\n", call.median,
                call.p99, call.max, call.min);
}

void MeasureResponse(Drill& drill) {
    constexpr int kClicks = 200;
    QPushButton button(QStringLiteral("停止／再開"));
    button.resize(113, 41);
    button.show();
    QCoreApplication::processEvents();

    // Clicks are posted from another thread, as input arrives from the
    // window system's reader; the events are made here, on the GUI thread.
    const QPointF inside(50, 20);
    std::vector<QMouseEvent*> events;
    for (int i = 0; i < kClicks; ++i) {
        events.push_back(new QMouseEvent(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier));
        events.push_back(new QMouseEvent(QEvent::MouseButtonRelease, inside, inside, Qt::LeftButton,
                                         Qt::NoButton, Qt::NoModifier));
    }
    std::atomic<qint64> postedNs{0};
    std::atomic<int> handled{0};
    std::vector<double> running;
    std::vector<double> paused;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] {
        const double latency = double(MonotonicNs() - postedNs.load()) * 1e-6;
        (drill.isPaused() ? paused : running).push_back(latency);
        handled.fetch_add(1);
        // The second half of the clicks come during a paused wait; the last
        // one resumes it.
        if (handled.load() == kClicks && drill.isPaused())
            drill.togglePause();
    });

    std::thread poster([&] {
        std::mt19937 gaps(7);
        std::uniform_int_distribution<int> gapUs(3'000, 30'000);
        for (int i = 0; i < kClicks; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(gapUs(gaps)));
            postedNs.store(MonotonicNs());
            QCoreApplication::postEvent(&button, events[std::size_t(2 * i)]);
            QCoreApplication::postEvent(&button, events[std::size_t(2 * i + 1)]);
            while (handled.load() <= i)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // First half during running waits, plain and pausable; second half
    // during a paused wait.
    while (handled.load() < kClicks / 2) {
        drill.waitPlain(40);
        drill.waitPausable(40);
    }
    drill.togglePause();
    drill.waitPausable(0);
    poster.join();

    const Stats run = Summarize(running);
    const Stats hold = Summarize(paused);
    std::printf("Responsiveness: a click posted from another thread, to clicked()\n");
    std::printf("  during running waits  %3zu clicks  median %.3f ms  99%% %.3f ms  max %.3f ms\n",
                running.size(), run.median, run.p99, run.max);
    std::printf("  during a paused wait  %3zu clicks  median %.3f ms  99%% %.3f ms  max %.3f ms"
                "   (goal <= 2 ms)\n",
                paused.size(), hold.median, hold.p99, hold.max);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProbedPlatform platform;
    NullView view;
    Drill drill(platform, view);
    std::printf("bench_wait on Qt %s, platform %s, %u processors\n\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), std::thread::hardware_concurrency());
    // Let the start-up events settle before anything is measured.
    drill.waitPlain(200);
    MeasureCpu(platform, drill);
    MeasureAccuracy(platform, drill);
    MeasureResponse(drill);
    return 0;
}
