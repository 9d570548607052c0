// The file list of the window with large folders: how long the window's
// thread takes to fill its list, beside a plain QListWidget filled with the
// same names, and how late the waits of a drill end on that thread while
// another thread creates and removes files in the folder, with the CPU the
// program uses meanwhile.
//
//   bench_list [churn seconds, 2 by default] [files of each folder ...]
//
// For each folder of 100, 10,000 and 100,000 empty question files (or of the
// sizes given) it prints one line: the fill (from the list's first change to
// its rows laid out, once the window has applied the listing), the plain
// fill, and under churn the median, 99th percentile and worst lateness of
// waits of 4 ms, and the CPU in % of one core: of the program (its window's
// thread and its workers) and of the loop that churns. Then each kind of
// event (type and receiver's class) that took the window's thread over 1 ms
// under churn, how many and the longest (with its time on the CPU and how
// often the thread slept meanwhile), and the median, 90th percentile and
// worst of every paint of a window and every delivery of a listing. Runs on
// the offscreen platform unless QT_QPA_PLATFORM says another.

#include "files/QuestionFiles.h"
#include "mainwindow/MainWindow.h"
#include "platform/QtPlatform.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMetaEnum>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

constexpr qint64 kWaitNs = 4'000'000;

// The window's thread so far: its CPU time and how often it was off the CPU.
struct Thread {
    qint64 cpuNs = 0;
    long waited = 0;
    long preempted = 0;
};

Thread threadNow() {
    Thread now;
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    now.cpuNs = qint64(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    now.waited = usage.ru_nvcsw;
    now.preempted = usage.ru_nivcsw;
    return now;
}

// The application, timing each event that the window's thread handles: the
// longest one under churn says what held the thread, where the machine's
// own delays do not.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        const Thread before = threadNow();
        const int type = event->type();
        const char* kind = receiver->metaObject()->className();
        const bool handled = QApplication::notify(receiver, event);
        --depth;
        const qint64 took = timer.nsecsElapsed();
        const Thread after = threadNow();
        if (took > 2'000'000)
            ++overTwoMs;
        if (took > longestNs) {
            longestNs = took;
            longestKind = QByteArray(kind) + " event " + QByteArray::number(type);
        }
        // Every paint of the window and every delivery of a listing, long
        // or not: what a change costs the thread as a rule.
        if (type == QEvent::UpdateRequest || type == QEvent::FutureCallOut)
            everyOne[QByteArray(kind) + " " +
                     (type == QEvent::UpdateRequest ? QByteArrayLiteral("UpdateRequest")
                                                    : QByteArrayLiteral("FutureCallOut"))]
                .push_back(took);
        if (took > 1'000'000) {
            // Each kind of long event, by its type and receiver's class.
            const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            Long& kindOf = overOneMs[QByteArray(kind) + " " +
                                     (name ? QByteArray(name) : QByteArray::number(type))];
            ++kindOf.count;
            if (took > kindOf.longestNs) {
                kindOf.longestNs = took;
                kindOf.cpuNs = after.cpuNs - before.cpuNs;
                kindOf.waited = after.waited - before.waited;
                kindOf.preempted = after.preempted - before.preempted;
            }
        }
        return handled;
    }
    // The longest of a kind: its time, the part of it on the CPU, and how
    // often the thread slept meanwhile, waiting (for a lock, the system) or
    // put off the CPU by the system for another thread.
    struct Long {
        int count = 0;
        qint64 longestNs = 0;
        qint64 cpuNs = 0;
        long waited = 0;
        long preempted = 0;
    };
    int depth = 0;
    int overTwoMs = 0;
    qint64 longestNs = 0;
    QByteArray longestKind;
    std::map<QByteArray, Long> overOneMs;
    std::map<QByteArray, std::vector<qint64>> everyOne;
};

QString nameOf(int i) {
    return QStringLiteral("ドリル-%1.txt").arg(i, 6, 10, QLatin1Char('0'));
}

bool makeFolder(const QString& path, int count) {
    for (int i = 0; i < count; ++i) {
        QFile file(QDir(path).filePath(nameOf(i)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until `done` holds, waiting for events between: the
// loop itself is to cost nothing that the program does not.
template <typename Done> void runUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double percentile(std::vector<qint64> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(share * double(values.size() - 1));
    return double(values[at]) / 1e6;
}

// The plain QListWidget of the same size, filled with the names at once and
// laid out: the reference of a fill.
double plainFillMs(const QStringList& names) {
    QListWidget plain;
    plain.resize(257, 102);
    plain.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    plain.addItems(names);
    // Laid out now, as the view would before its next paint.
    (void)plain.visualItemRect(plain.item(plain.count() - 1));
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    double fillMs = 0;
    double plainMs = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
    double cpuPercent = 0;
    double churnCpuPercent = 0;
    double longestEventMs = 0;
    QByteArray longestEvent;
    int eventsOverTwoMs = 0;
    std::map<QByteArray, TimedApplication::Long> overOneMs;
    std::map<QByteArray, std::vector<qint64>> everyOne;
    int waits = 0;
};

Figures measure(int count, double churnSeconds) {
    Figures figures;
    QTemporaryDir folder;
    if (!folder.isValid() || !makeFolder(folder.path(), count)) {
        std::fprintf(stderr, "cannot make the folder of %d files\n", count);
        return figures;
    }
    QtPlatform platform(folder.path(), nullptr);
    MainWindow window(platform);
    auto* list = window.findChild<QListWidget*>(QStringLiteral("File1"));
    QElapsedTimer fill;
    bool filled = false;
    const auto started = [&] {
        if (!fill.isValid())
            fill.start();
    };
    QAbstractItemModel* model = list->model();
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &window, started);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, &window, started);
    // Ended as the plain fill is, with the rows laid out, once the window
    // has applied the edits: connected after the window's own slot, so
    // called right after it. Not from the event loop, where the window's
    // first paint (2.5 to 11 ms, before a listing of 100 files is in) would
    // be counted with the list.
    auto* files = window.findChild<QuestionFiles*>();
    QObject::connect(files, &QuestionFiles::namesEdited, &window, [&] {
        if (filled || model->rowCount() < count)
            return;
        (void)list->visualItemRect(list->item(list->count() - 1));
        figures.fillMs = double(fill.nsecsElapsed()) / 1e6;
        filled = true;
    });
    window.show();
    runUntil([&] { return filled; });
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << nameOf(i);
    figures.plainMs = plainFillMs(names);

    // The churn: a bounded loop that creates a file and removes the one
    // before, every millisecond, while the drill's waits run on the window's
    // thread.
    std::atomic<bool> churning = true;
    double churnCpu = 0;
    const QByteArray base = QFile::encodeName(folder.path()) + "/churn-";
    std::thread churn([&] {
        QElapsedTimer since;
        since.start();
        for (int i = 0; since.nsecsElapsed() < qint64(churnSeconds * 1e9); ++i) {
            const QByteArray made = base + QByteArray::number(i) + ".txt";
            if (FILE* file = std::fopen(made.constData(), "w"))
                std::fclose(file);
            if (i > 0)
                std::remove((base + QByteArray::number(i - 1) + ".txt").constData());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        churnCpu = double(used.tv_sec) + double(used.tv_nsec) / 1e9;
        churning = false;
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    std::vector<qint64> lateness;
    std::function<void()> wait;
    qint64 deadline = 0;
    wait = [&] {
        lateness.push_back(platform.monotonicNs() - deadline);
        if (!churning)
            return;
        deadline = platform.monotonicNs() + kWaitNs;
        platform.schedule(deadline, wait);
    };
    auto* app = static_cast<TimedApplication*>(qApp);
    app->longestNs = 0;
    app->overTwoMs = 0;
    app->overOneMs.clear();
    app->everyOne.clear();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    deadline = platform.monotonicNs() + kWaitNs;
    platform.schedule(deadline, wait);
    runUntil([&] { return !churning.load(); });
    churn.join();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    // The program's CPU: the process's but for the loop that makes the churn.
    figures.churnCpuPercent = 100.0 * churnCpu / seconds;
    figures.cpuPercent = 100.0 * (cpuSeconds() - cpuBefore - churnCpu) / seconds;
    figures.longestEventMs = double(app->longestNs) / 1e6;
    figures.longestEvent = app->longestKind;
    figures.eventsOverTwoMs = app->overTwoMs;
    figures.overOneMs = app->overOneMs;
    figures.everyOne = app->everyOne;
    figures.waits = int(lateness.size());
    figures.medianMs = percentile(lateness, 0.5);
    figures.p99Ms = percentile(lateness, 0.99);
    figures.worstMs = percentile(lateness, 1.0);
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const double churnSeconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 2.0;
    // The folders' sizes: those given after the seconds, or the three.
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(QByteArray(argv[i]).toInt());
    if (counts.empty())
        counts = {100, 10'000, 100'000};
    // A first window, not counted: the fonts and styles that the first one
    // loads.
    measure(100, 0.1);
    std::printf("%9s %10s %10s %8s | %s\n", "files", "fill ms", "plain ms", "ratio",
                "waits of 4 ms under churn: median / p99 / worst ms late; CPU % of a core, "
                "the program's and the churn loop's");
    for (const int count : counts) {
        const Figures f = measure(count, churnSeconds);
        std::printf(
            "%9d %10.2f %10.2f %8.2f | %d waits: %.3f / %.3f / %.3f; CPU %.1f %% + %.1f %%\n",
            count, f.fillMs, f.plainMs, f.plainMs > 0 ? f.fillMs / f.plainMs : 0.0, f.waits,
            f.medianMs, f.p99Ms, f.worstMs, f.cpuPercent, f.churnCpuPercent);
        std::printf("%9s events of the window's thread under churn: longest %.3f ms (%s), "
                    "%d over 2 ms\n",
                    "", f.longestEventMs, f.longestEvent.constData(), f.eventsOverTwoMs);
        for (const auto& [kind, times] : f.overOneMs)
            std::printf("%9s   over 1 ms: %d of %s, longest %.3f ms (%.3f ms on the CPU, "
                        "slept %ld times waiting and %ld put off)\n",
                        "", times.count, kind.constData(), double(times.longestNs) / 1e6,
                        double(times.cpuNs) / 1e6, times.waited, times.preempted);
        for (const auto& [kind, times] : f.everyOne)
            std::printf("%9s   all %d of %s: median / 90 %% / worst %.3f / %.3f / %.3f ms\n", "",
                        int(times.size()), kind.constData(), percentile(times, 0.5),
                        percentile(times, 0.9), percentile(times, 1.0));
        std::fflush(stdout);
    }
    return 0;
}
