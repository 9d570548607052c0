// The drill's waits on the real Qt platform: processor time while waiting,
// how close to its deadline a wait ends, measured from the deadline and from
// the moment its question or answer was shown, and how soon a click during a
// wait is handled. Prints its figures; sets no pass mark of its own.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise,
// takes about 30 seconds, and needs an otherwise idle machine for figures
// that mean anything.

#include "drill/Drill.h"
#include "drill/DrillView.h"
#include "platform/MonotonicClock.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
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

/// The real platform, noting when it calls each scheduled function: the
/// moment a wait's deadline is met.
class TimedPlatform : public QtPlatform {
public:
    TimedPlatform() : QtPlatform(QString(), nullptr) {}
    qint64 lastCallNs = 0;

    TimerId schedule(qint64 deadlineNs, std::function<void()> callback) override {
        return QtPlatform::schedule(deadlineNs, [this, callback = std::move(callback)] {
            lastCallNs = MonotonicNs();
            callback();
        });
    }
};

/// A wait as the probe saw it: when what it showed was presented, and the
/// wait's start and deadline.
struct SeenWait {
    qint64 shownNs = 0;
    DrillWait wait;
};

/// The window as far as the drill needs it: a label on the screen that shows
/// the question or the answer and is painted when the drill presents it,
/// the speeds and the count of the measurement in hand, and for each wait
/// that the pause did not hold how late its deadline was met, from the
/// deadline and from the moment of showing.
class ProbeView : public DrillView {
public:
    std::function<double()> nextSpeed = [] { return 0.25; };
    qint64 questions = 1;
    QEventLoop* loop = nullptr;
    TimedPlatform* platform = nullptr;
    QLabel label;
    /// The deadline's call after the moment of showing plus the wait's
    /// length; the waits whose deadline is not that, and those called early.
    std::vector<double> lateMs;
    int notFromShowing = 0;
    int early = 0;

    ProbeView() {
        label.resize(400, 80);
        label.show();
    }

    void clear() {
        lateMs.clear();
        notFromShowing = 0;
        early = 0;
    }

    void showHeader(qint64, qint64) override {}
    void showQuestion(const Line& line) override { label.setText(line.text); }
    void showAnswer(const Line& line) override { label.setText(line.text); }
    void hideAnswer() override {}
    qint64 present() override {
        QCoreApplication::sendPostedEvents(&label, QEvent::UpdateRequest);
        shownNs = MonotonicNs();
        return shownNs;
    }
    void showWait(const std::optional<DrillWait>& wait) override {
        // A held wait ends at the resume; one told again, held or let go,
        // has not ended.
        if (last && !last->wait.held && last->wait.deadlineNs &&
            (!wait || wait->startNs != last->wait.startNs)) {
            const qint64 lengthNs = *last->wait.deadlineNs - last->wait.startNs;
            const double late = double(platform->lastCallNs - (last->shownNs + lengthNs)) * 1e-6;
            notFromShowing += last->wait.startNs != last->shownNs;
            early += late < 0;
            lateMs.push_back(late);
        }
        if (wait && (!last || wait->startNs != last->wait.startNs))
            last = SeenWait{shownNs, *wait};
        else if (wait)
            last->wait = *wait;
        else
            last.reset();
    }
    void showComing(const ComingLines&) override {}
    void setPauseAvailable(bool) override {}
    void setLoadAvailable(bool available) override {
        if (available && loop)
            loop->quit();
    }
    void showPaused(bool) override {}
    void showResumeFrom(qint64) override {}
    void refuseStart(StartProblem) override {}
    std::optional<double> speed() const override { return nextSpeed(); }
    std::optional<QuestionCount> count() const override { return QuestionCount::of(questions); }
    bool answersOn() const override { return true; }
    bool soundOff() const override { return true; }

private:
    qint64 shownNs = 0;
    std::optional<SeenWait> last;
};

/// Everything a measurement needs: the real platform without sound, the
/// drill and a bank of 150 pairs.
struct Rig {
    TimedPlatform platform;
    ProbeView view;
    Drill drill{platform, view};
    QuestionBank bank;

    Rig() {
        view.platform = &platform;
        QStringList lines{"title", "subtitle"};
        for (int k = 1; k <= 150; ++k)
            lines << QStringLiteral("%1+%1").arg(k) << QString::number(2 * k);
        bank.store(lines);
    }

    /// Runs a drill of `questions` with answers until it ends.
    void run(qint64 questions) {
        QEventLoop loop;
        view.loop = &loop;
        view.questions = questions;
        drill.start(bank, Order::File);
        if (drill.isRunning())
            loop.exec();
        view.loop = nullptr;
    }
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

/// Processor time over wall time while `work` runs, in percent of one core.
template <typename Work> double CpuPercent(Work work, double& wallSeconds) {
    const double cpuBefore = ProcessCpuSeconds();
    const qint64 wallBefore = MonotonicNs();
    work();
    wallSeconds = double(MonotonicNs() - wallBefore) * 1e-9;
    return 100.0 * (ProcessCpuSeconds() - cpuBefore) / wallSeconds;
}

void MeasureCpu(Rig& rig) {
    std::printf("CPU while waiting (process CPU time / wall time, %% of one core)\n");
    double runningWall = 0;
    rig.view.nextSpeed = [] { return 0.25; };
    const double running = CpuPercent([&] { rig.run(2); }, runningWall);
    // Waits of 40 ms: each deadline's wake comes a little ahead of it, and
    // the rest is waited out on the clock.
    double shortWall = 0;
    rig.view.nextSpeed = [] { return 0.01; };
    const double shortWaits = CpuPercent([&] { rig.run(50); }, shortWall);

    // Held at the answer: the pause goes on during the question's wait of
    // 50 ms (a pause is open only while a run is going), and a timer
    // resumes it three seconds after the start.
    double heldWall = 0;
    rig.view.nextSpeed = [] { return 0.0125; };
    const double held = CpuPercent(
        [&] {
            QTimer::singleShot(10, Qt::PreciseTimer, [&] { rig.drill.togglePause(); });
            QTimer::singleShot(3000, Qt::PreciseTimer, [&] { rig.drill.togglePause(); });
            rig.run(1);
        },
        heldWall);
    const double allWall = runningWall + heldWall;
    const double all = (running * runningWall + held * heldWall) / allWall;

    // The same wait written as a plain poll: read the clock, let the window
    // handle what is pending, test.
    double busyWall = 0;
    const double busy = CpuPercent(
        [&] {
            const qint64 deadline = MonotonicNs() + 2'000'000'000;
            while (MonotonicNs() < deadline)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        },
        busyWall);

    std::printf("  question and answer  %5.1f s  %7.3f %%\n", runningWall, running);
    std::printf("  waits of 40 ms       %5.1f s  %7.3f %%\n", shortWall, shortWaits);
    std::printf("  held by the pause    %5.1f s  %7.3f %%\n", heldWall, held);
    std::printf("  all waits            %5.1f s  %7.3f %%   (goal <= 1 %%)\n", allWall, all);
    std::printf("  busy polling         %5.1f s  %7.3f %%   (%.0f times the waits)\n\n", busyWall,
                busy, all > 0 ? busy / all : 0.0);
}

void MeasureAccuracy(Rig& rig) {
    constexpr int kQuestions = 150;
    std::mt19937 lengths(20240501);
    std::uniform_int_distribution<int> length(1, 50);
    rig.view.nextSpeed = [&] { return length(lengths) / 4000.0; };
    rig.view.clear();
    rig.run(kQuestions);
    const Stats late = Summarize(rig.view.lateMs);
    std::printf("Accuracy: %zu waits of 1 to 50 ms, half the question's, half the answer's\n",
                rig.view.lateMs.size());
    std::printf("  the deadline's call after the moment of showing + the wait's length (in "
                "nanoseconds),\n  the showing's paint done and handed over as the view "
                "measured it; %d waits counted from elsewhere:\n",
                rig.view.notFromShowing);
    std::printf("    median %.3f ms  99%% %.3f ms  max %.3f ms  min %.3f ms  early %d"
                "   (goal: never early, median <= 0.1)\n\n",
                late.median, late.p99, late.max, late.min, rig.view.early);
}

void MeasureResponse(Rig& rig) {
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
    std::vector<double> held;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] {
        const double latency = double(MonotonicNs() - postedNs.load()) * 1e-6;
        (rig.drill.state() == Drill::State::Held ? held : running).push_back(latency);
        const int count = handled.fetch_add(1) + 1;
        // Half way the pause goes on, and the run soon holds at an answer;
        // the last click ends the run.
        if (count == kClicks / 2)
            rig.drill.togglePause();
        if (count == kClicks)
            rig.drill.stop();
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
    // Waits of 40 ms, question and answer, until the clicks are done.
    rig.view.nextSpeed = [] { return 0.01; };
    rig.run(1e9);
    // A run that ended before the last click (its questions done first on a
    // loaded machine) leaves clicks to handle: the poster waits for each.
    while (handled.load() < kClicks)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    poster.join();
    if (rig.drill.isPaused())
        rig.drill.togglePause();

    const Stats run = Summarize(running);
    const Stats hold = Summarize(held);
    std::printf("Responsiveness: a click posted from another thread, to clicked()\n");
    std::printf("  during running waits  %3zu clicks  median %.3f ms  99%% %.3f ms  max %.3f ms\n",
                running.size(), run.median, run.p99, run.max);
    std::printf("  held by the pause     %3zu clicks  median %.3f ms  99%% %.3f ms  max %.3f ms"
                "   (goal <= 2 ms)\n",
                held.size(), hold.median, hold.p99, hold.max);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Rig rig;
    std::printf("bench_wait on Qt %s, platform %s, %u processors\n\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), std::thread::hardware_concurrency());
    // Let the start-up events settle before anything is measured.
    rig.view.nextSpeed = [] { return 0.05; };
    rig.run(1);
    MeasureCpu(rig);
    MeasureAccuracy(rig);
    MeasureResponse(rig);
    return 0;
}
