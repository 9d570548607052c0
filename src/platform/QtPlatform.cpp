#include "platform/QtPlatform.h"

#include "platform/DisplaySync.h"
#include "platform/LocalFile.h"
#include "platform/MonotonicClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QIODevice>
#include <QPromise>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#if KARINAM_HAVE_TIMERFD
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <QWinEventNotifier>

#include <windows.h>

#include <mmsystem.h>
// Windows 10 1803 and later; older headers lack the name.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
#endif

// Wakes the event loop when the monotonic clock reaches a deadline, to call
// what is due then. One for all the deadlines, armed for the earliest.
//
// Where the build has timerfd (Linux), a timerfd on the clock that
// MonotonicNs reads, armed a little before the deadline: the thread wakes
// from it some 0.08 ms late, and the event loop takes another 0.05 ms to
// get to the call, so armed for the deadline itself the call would come a
// median of 0.13 ms after it. Armed kLeadNs before, the call waits out what
// is left on the clock, a tenth of a millisecond or so of the processor at
// each deadline. A timer of the event loop counts whole milliseconds from
// when it is started, so it is armed for the milliseconds up to the deadline
// rounded up, and may overshoot by up to one; that is the path elsewhere
// (macOS, a build without timerfd) or when no timerfd can be had.
//
// On Windows a waitable timer, of high resolution where the system has it
// (Windows 10 1803 on), armed kWindowsLeadNs before the deadline: its wake
// comes through a wait of the thread pool and an event posted to the loop.
// Where only the ordinary waitable timer exists, the system's timer period
// is set to 1 ms while a deadline is armed, and back when none is, so the
// machine's other programs pay for it only while a drill runs. A QTimer
// would not do: Windows wakes it on its 15.6 ms tick.
class QtPlatform::Wake {
public:
    explicit Wake(std::function<void()> onWake) : onWake(std::move(onWake)) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            armedAt.reset();
            this->onWake();
        });
#if KARINAM_HAVE_TIMERFD
        fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return;
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
            // Read the expiry off, or the descriptor stays readable and
            // wakes the event loop over and over.
            quint64 expirations = 0;
            [[maybe_unused]] const auto got = ::read(fd, &expirations, sizeof expirations);
            armedAt.reset();
            this->onWake();
        });
#endif
#ifdef Q_OS_WIN
        handle = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
        if (!handle) {
            handle = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            coarse = true;
        }
        if (!handle)
            return;
        notifier = std::make_unique<QWinEventNotifier>(handle);
        QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(), [this] {
            armedAt.reset();
            this->onWake();
        });
#endif
    }
    ~Wake() {
#if KARINAM_HAVE_TIMERFD
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
#endif
#ifdef Q_OS_WIN
        notifier.reset();
        endPeriod();
        if (handle)
            ::CloseHandle(handle);
#endif
    }
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;

    /// How long before a deadline the wake may come.
    qint64 leadNs() const {
#if KARINAM_HAVE_TIMERFD
        if (fd >= 0)
            return kLeadNs;
#endif
#ifdef Q_OS_WIN
        if (handle)
            return kWindowsLeadNs;
#endif
        return 0;
    }

    /// Arms for `deadlineNs`, ahead of it by the lead where `lead`. Nothing
    /// when it is armed for that already: a step that schedules the next
    /// costs one call of the system, not one for each change of the calls.
    void arm(qint64 deadlineNs, bool lead = true) {
        const std::pair wanted(deadlineNs, lead);
        if (armedAt == wanted)
            return;
        armedAt = wanted;
        setTimer(deadlineNs, lead);
    }

    /// Disarms; nothing to undo once it has woken.
    void disarm() {
        if (armedAt) {
            armedAt.reset();
            timer.stop();
#if KARINAM_HAVE_TIMERFD
            if (fd >= 0) {
                const itimerspec never{};
                ::timerfd_settime(fd, 0, &never, nullptr);
            }
#endif
#ifdef Q_OS_WIN
            if (handle)
                ::CancelWaitableTimer(handle);
#endif
        }
#ifdef Q_OS_WIN
        endPeriod();
#endif
    }

private:
    static constexpr qint64 kLeadNs = 200'000;
    std::function<void()> onWake;
    QTimer timer;
    // What the timer is armed for, the deadline and whether ahead of it;
    // none once it has woken or been disarmed.
    std::optional<std::pair<qint64, bool>> armedAt;

    void setTimer(qint64 deadlineNs, [[maybe_unused]] bool lead) {
#if KARINAM_HAVE_TIMERFD
        if (fd >= 0) {
            // A time of 0 would disarm the timerfd; any time past wakes at
            // once.
            deadlineNs = std::max<qint64>(deadlineNs - (lead ? kLeadNs : 0), 1);
            itimerspec expiry{};
            expiry.it_value.tv_sec = time_t(deadlineNs / 1'000'000'000);
            expiry.it_value.tv_nsec = long(deadlineNs % 1'000'000'000);
            if (::timerfd_settime(fd, TFD_TIMER_ABSTIME, &expiry, nullptr) == 0)
                return;
        }
#else
        // The Qt timer wakes late rather than early: no lead to take.
        Q_UNUSED(lead);
#endif
#ifdef Q_OS_WIN
        if (handle) {
            if (coarse && !periodBegun)
                periodBegun = ::timeBeginPeriod(1) == TIMERR_NOERROR;
            // Relative, in units of 100 ns: an absolute time would be one of
            // the wall clock, which the user may set. At least one unit, as
            // 0 would not be taken as "now" by every system.
            const qint64 leftNs = deadlineNs - (lead ? kWindowsLeadNs : 0) - MonotonicNs();
            LARGE_INTEGER due{};
            due.QuadPart = -std::max<qint64>(leftNs / 100, 1);
            if (::SetWaitableTimer(handle, &due, 0, nullptr, nullptr, FALSE))
                return;
        }
#endif
        const qint64 leftNs = std::max<qint64>(deadlineNs - MonotonicNs(), 0);
        const qint64 ms =
            std::min<qint64>((leftNs + 999'999) / 1'000'000, std::numeric_limits<int>::max());
        timer.start(int(ms));
    }
#if KARINAM_HAVE_TIMERFD
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
#endif
#ifdef Q_OS_WIN
    static constexpr qint64 kWindowsLeadNs = 1'000'000;
    HANDLE handle = nullptr;
    bool coarse = false;
    bool periodBegun = false;
    std::unique_ptr<QWinEventNotifier> notifier;

    void endPeriod() {
        if (periodBegun)
            ::timeEndPeriod(1);
        periodBegun = false;
    }
#endif
};

// The workers that run work off the thread, counted so that the platform's
// end can wait a moment for them.
struct QtPlatform::Workers {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;

    void leave() {
        {
            const std::lock_guard lock(mutex);
            --running;
        }
        idle.notify_all();
    }
};

QtPlatform::QtPlatform(QString folder) : QtPlatform(std::move(folder), DesktopBeepSound(), false) {}

QtPlatform::QtPlatform(QString folder, std::unique_ptr<BeepSound> sound)
    : QtPlatform(std::move(folder), std::move(sound), true) {}

QtPlatform::QtPlatform(QString folder, std::unique_ptr<BeepSound> sound, bool warmUp)
    : folder(std::move(folder)), beeper(std::move(sound)), workers(std::make_shared<Workers>()) {
    if (warmUp)
        warmUpSound();
}

void QtPlatform::warmUpSound() {
    beeper.warmUp();
#ifdef __GLIBC__
    // No fast bins in the C library's allocator. A worker that lists a
    // folder of 100,000 files frees some 200,000 small blocks, which the
    // fast bins keep unmerged in the worker's arena until some thread next
    // asks that arena for a larger block and merges them all: 10 to 20 ms.
    // The window's thread gets blocks of the workers' arenas back through
    // its own cache (names and results it let go of), so that thread was
    // often the one, in the middle of a paint, while a drill was waiting.
    // Without fast bins each block is merged as it is freed, at a cost that
    // no measurement here tells from the other.
    mallopt(M_MXFAST, 0);
#endif
}

QtPlatform::~QtPlatform() {
    // A worker that is still reading or decoding finishes before the
    // program's libraries are torn down; one that is stuck is left behind.
    std::unique_lock lock(workers->mutex);
    workers->idle.wait_for(lock, std::chrono::milliseconds(kEndWaitMs),
                           [this] { return workers->running == 0; });
}

qint64 QtPlatform::monotonicNs() {
    return MonotonicNs();
}

qint64 QtPlatform::frameShownNs() {
    WaitForDisplayServer();
    return MonotonicNs();
}

Platform::TimerId QtPlatform::schedule(qint64 deadlineNs, std::function<void()> callback) {
    return add(deadlineNs, std::move(callback), false);
}

Platform::TimerId QtPlatform::scheduleRelaxed(qint64 deadlineNs, std::function<void()> callback) {
    return add(deadlineNs, std::move(callback), true);
}

Platform::TimerId QtPlatform::add(qint64 deadlineNs, std::function<void()> callback,
                                  bool isRelaxed) {
    const TimerId id = ++lastId;
    calls.emplace(std::pair(deadlineNs, id), std::move(callback));
    deadlines.emplace(id, deadlineNs);
    if (isRelaxed)
        relaxed.insert(id);
    arm();
    return id;
}

void QtPlatform::cancel(TimerId id) {
    const auto found = deadlines.find(id);
    if (found == deadlines.end())
        return;
    calls.erase(std::pair(found->second, id));
    deadlines.erase(found);
    relaxed.erase(id);
    arm();
}

void QtPlatform::arm() {
    if (calls.empty()) {
        if (wake)
            wake->disarm();
        return;
    }
    if (!wake)
        wake = std::make_unique<Wake>([this] { runDue(); });
    // A relaxed call first is woken for at its deadline, not ahead of it.
    const auto& [deadline, id] = calls.begin()->first;
    wake->arm(deadline, !relaxed.contains(id));
}

void QtPlatform::runDue() {
    // Only what was scheduled before this wake: a call that schedules
    // another for a deadline that has come (a run of no time now and then)
    // lets the event loop handle what is pending first.
    const TimerId newest = lastId;
    if (!calls.empty() && wake) {
        // Woken ahead of the earliest deadline: the rest of the way on the
        // clock, never early.
        const qint64 earliest = calls.begin()->first.first;
        const qint64 now = MonotonicNs();
        if (earliest > now && earliest - now <= wake->leadNs() &&
            !relaxed.contains(calls.begin()->first.second)) {
            while (MonotonicNs() < earliest) {
            }
        }
    }
    for (;;) {
        const qint64 now = MonotonicNs();
        const auto due = std::find_if(calls.begin(), calls.end(), [&](const auto& entry) {
            return entry.first.first > now || entry.first.second <= newest;
        });
        if (due == calls.end() || due->first.first > now)
            break;
        auto call = std::move(due->second);
        deadlines.erase(due->first.second);
        relaxed.erase(due->first.second);
        calls.erase(due);
        call();
    }
    arm();
}

void QtPlatform::beep() {
    beeper.beep();
}

void QtPlatform::seedRandom() {
    generator.seed(std::mt19937::result_type(QTime::currentTime().msecsSinceStartOfDay() / 1000));
}

float QtPlatform::nextRandom() {
    // 24 random bits over 2^24: exactly representable in a float and always
    // below 1, which std::generate_canonical<float> does not promise.
    return float(generator() >> 8) / 16777216.0f;
}

void QtPlatform::endProgram() {
    QCoreApplication::exit(0);
}

void QtPlatform::listQuestionFiles(QObject* context, const QStringList& shown,
                                   std::function<void(FolderListing&)> listed) {
    // Each result is the listing so far, with its edits from the one before
    // and the bytes of its names, all made on the worker: the window's
    // thread only applies what changed. A name that a listing before had
    // shares its text with it, so that the window's thread, dropping the
    // listing before, only lets go of references; what is left to free, it
    // hands to a worker. The worker fulfils the promise at its pace, also
    // once the watcher and the platform are gone.
    struct Result {
        FolderListing listing;
        QHash<QString, QByteArray> bytes;
    };
    auto* watcher = new QFutureWatcher<Result>(context);
    // Every result in its order: each one's edits start from the one before.
    QObject::connect(watcher, &QFutureWatcher<Result>::resultReadyAt, context,
                     [this, watcher, listed](int index) {
                         Result result = watcher->resultAt(index);
                         result.bytes = folder.adopt(std::move(result.bytes));
                         listed(result.listing);
                         // The bytes of the names before, and what the
                         // caller left in the listing (the names it showed
                         // before), whose last references these may be: on
                         // one worker.
                         releaseOffThread(std::move(result));
                     });
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher, [this, watcher] {
        releaseOffThread(watcher->future());
        watcher->setFuture(QFuture<Result>());
        watcher->deleteLater();
    });
    struct Job {
        QPromise<Result> promise;
        QByteArray path;
        QStringList before;
        QHash<QString, QByteArray> known;
        std::shared_ptr<Workers> workers;
        void add(const FolderRead& read, bool complete) {
            Result result;
            result.listing.folder = read.folder;
            result.listing.names.reserve(read.files.size());
            result.bytes.reserve(read.files.size());
            for (const ListedFile& file : read.files) {
                const auto found = known.constFind(file.shown);
                const bool same = found != known.constEnd() && found.value() == file.bytes;
                const QString& name = same ? found.key() : file.shown;
                result.listing.names.append(name);
                result.bytes.insert(name, same ? found.value() : file.bytes);
                if (!file.answered)
                    result.listing.unanswered.append(name);
            }
            result.listing.edits = EditsBetween(before, result.listing.names);
            result.listing.complete = complete;
            before = result.listing.names;
            known = result.bytes;
            promise.addResult(std::move(result));
        }
        void run() {
            const FolderRead read =
                ReadQuestionFolder(path, [this](const FolderRead& soFar) { add(soFar, false); });
            add(read, true);
            promise.finish();
            workers->leave();
        }
    };
    auto job = std::make_shared<Job>(
        Job{QPromise<Result>(), folder.nativePath(), shown, folder.bytes(), workers});
    watcher->setFuture(job->promise.future());
    job->promise.start();
    startWorker([job] { job->run(); });
}

template <typename T> void QtPlatform::releaseOffThread(T value) {
    // Moved out on the worker, so that it is freed there whichever copy of
    // the function goes last.
    auto held = std::make_shared<T>(std::move(value));
    startWorker([held, workers = workers] {
        { [[maybe_unused]] const T freed = std::move(*held); }
        workers->leave();
    });
}

void QtPlatform::watchQuestionFolder(QObject* context, std::function<void()> changed) {
    // The system's watch of a folder follows the folder, not its path: a
    // folder moved away is still watched where it went, and one made anew
    // at the path is not. So the folder's parent is watched too, and each
    // change there (a folder moved, made or deleted beside ours) has a
    // worker tell which folder is at the path now; when it is another, or
    // none, the watch moves to it and that is a change. A path that cannot
    // be watched yet is tried again now and then. A path whose bytes are no
    // name of the locale (Shift-JIS) is watched as the current folder alone,
    // and is followed only by the listings that the caller makes.
    QByteArray bytes = folder.nativePath();
    if (bytes.size() > 1)
        bytes.chop(1);
    const QString path = PathFromNative(bytes);
    const bool byPath = NativePath(path) == bytes && !bytes.isEmpty() && bytes != ".";
    const QString watched = byPath ? path : QStringLiteral(".");
    const qsizetype slash = bytes.lastIndexOf('/');
    const QString parent =
        byPath && slash >= 0 ? PathFromNative(slash > 0 ? bytes.left(slash) : "/") : QString();
    auto* watcher = new QFileSystemWatcher(context);
    auto* again = new QTimer(watcher);
    again->setInterval(int(kWatchAgainMs));
    struct Follow {
        QByteArray identity;
        bool known = false;
        bool checking = false;
        bool checkAgain = false;
    };
    auto follow = std::make_shared<Follow>();
    const auto watch = [watcher, again, watched, parent] {
        bool all = watcher->directories().contains(watched) || watcher->addPath(watched);
        if (!parent.isEmpty() && parent != watched)
            all = (watcher->directories().contains(parent) || watcher->addPath(parent)) && all;
        if (all)
            again->stop();
        else
            again->start();
    };
    // Which folder is at the path: asked on a worker, one question at a time.
    auto check = std::make_shared<std::function<void()>>();
    *check = [this, context, watcher, watched, bytes, follow, watch, changed,
              weakCheck = std::weak_ptr(check)] {
        if (follow->checking) {
            follow->checkAgain = true;
            return;
        }
        follow->checking = true;
        auto found = std::make_shared<QByteArray>();
        runOffThread(
            context, [bytes, found] { *found = FolderIdentity(bytes); },
            [watcher, watched, follow, found, watch, changed, weakCheck] {
                follow->checking = false;
                const bool moved = follow->known && *found != follow->identity;
                follow->identity = *found;
                follow->known = true;
                if (moved) {
                    watcher->removePath(watched);
                    watch();
                    changed();
                }
                if (std::exchange(follow->checkAgain, false))
                    if (const auto again = weakCheck.lock())
                        (*again)();
            });
    };
    watch();
    if (byPath)
        (*check)();
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, context,
                     [watched, watch, changed, check](const QString& which) {
                         if (which != watched) {
                             (*check)();
                             return;
                         }
                         watch();
                         changed();
                     });
    QObject::connect(again, &QTimer::timeout, context, [watch, check, byPath] {
        watch();
        if (byPath)
            (*check)();
    });
}

std::function<OpenedFile()> QtPlatform::fileOpener(const QString& name) const {
    return [opener = folder, name] { return opener.open(name); };
}

std::function<SavedFile()> QtPlatform::newFileSaver(std::function<QString(int)> nameOf,
                                                    QByteArray contents) const {
    return
        [native = folder.nativePath(), nameOf = std::move(nameOf), contents = std::move(contents)] {
            const NewFileResult saved = SaveNewFileIn(
                native, [&nameOf](int attempt) { return NativePath(nameOf(attempt)); }, contents);
            return SavedFile{nameOf(saved.attempt), saved.result};
        };
}

void QtPlatform::runOffThread(QObject* context, std::function<void()> work,
                              std::function<void()> done) {
    // The watcher is the context's, so `done` dies with the context; the
    // worker only holds the promise, which it may fulfil at any time, also
    // once the watcher and the platform are gone.
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done();
                     });
    struct Job {
        QPromise<void> promise;
        std::function<void()> work;
        std::shared_ptr<Workers> workers;
        void run() {
            try {
                work();
            } catch (...) {
                // Nothing of it may reach the window's thread; done says
                // what the work left.
            }
            promise.finish();
            workers->leave();
        }
    };
    auto job = std::make_shared<Job>(Job{QPromise<void>(), std::move(work), workers});
    watcher->setFuture(job->promise.future());
    job->promise.start();
    startWorker([job] { job->run(); });
}

namespace {

// The threads that run the workers' jobs, kept once started. With a thread
// started for each job, the window's thread, which starts them while it
// takes a listing, was now and then seen asleep for milliseconds waiting
// for a lock (the C library's threads and their stacks and arenas share
// some); with threads kept it starts none once a few run. A job waits for
// no other: when no thread is idle, one more is started, so that a worker
// stuck on a share that hangs holds up only itself. The threads are
// detached and the pool is never freed: nothing waits for them at the
// program's end.
struct WorkerThreads {
    std::mutex mutex;
    std::condition_variable work;
    std::deque<std::function<void()>> jobs;
    int idle = 0;

    void serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            work.wait(lock, [this] { return !jobs.empty(); });
            --idle;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            // What the job holds is let go of here, on this thread.
            job = nullptr;
            lock.lock();
        }
    }

    // False when there is no thread to be had and no thread took the job:
    // the caller runs it then.
    bool start(const std::function<void()>& run) {
        // Run once, by a thread or, when none can be started, by the caller.
        auto taken = std::make_shared<std::atomic<bool>>(false);
        std::unique_lock lock(mutex);
        jobs.emplace_back([taken, run] {
            if (!taken->exchange(true))
                run();
        });
        const bool waiting = idle >= static_cast<qsizetype>(jobs.size());
        lock.unlock();
        if (waiting) {
            work.notify_one();
            return true;
        }
        try {
            std::thread([this] { serve(); }).detach();
            return true;
        } catch (const std::system_error&) {
            return taken->exchange(true);
        }
    }
};

WorkerThreads& workerThreads() {
    static auto* threads = new WorkerThreads; // NOLINT(cppcoreguidelines-owning-memory)
    return *threads;
}

} // namespace

void QtPlatform::startWorker(const std::function<void()>& run) {
    {
        const std::lock_guard lock(workers->mutex);
        ++workers->running;
    }
    // Nothing waits for a worker but the platform's end, for a moment, and
    // a stuck one must not hold the program's end up.
    if (!workerThreads().start(run)) {
        // No thread to be had (a process at its limit of threads): the work
        // runs here, and the window waits for it.
        run();
    }
}
