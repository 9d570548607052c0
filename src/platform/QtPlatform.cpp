#include "platform/QtPlatform.h"

#include "platform/LocalFile.h"
#include "platform/MonotonicClock.h"

#include <QApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

#if KARINAM_HAVE_TIMERFD
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

// Wakes the event dispatcher when the tick counter reaches `ms` ticks past
// its present reading, so a pump blocked in the dispatcher returns at the
// deadline of the wait that called it.
//
// Where the build has timerfd (Linux), a timerfd on the clock that the tick
// counter reads (MonotonicNs), armed for the exact start of the deadline's
// millisecond. A timer of the dispatcher's own is due `ms` whole
// milliseconds after the call, which is anywhere up to a millisecond past
// the tick at which the wait may end, so waits would overshoot by half a
// millisecond on average. Elsewhere (Windows, macOS, a build without
// timerfd), or when no timerfd can be had, a precise single-shot QTimer does.
//
// One per pump call: a click handled inside the pump may start a nested
// wait, whose pump arms its own wake and leaves this one armed.
class DeadlineWake {
public:
    explicit DeadlineWake(qint64 ms) {
        ms = std::min<qint64>(ms, std::numeric_limits<int>::max());
#if KARINAM_HAVE_TIMERFD
        if (armTimerFd(ms))
            return;
#endif
        timer.emplace();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        timer->start(int(ms));
    }
    ~DeadlineWake() {
#if KARINAM_HAVE_TIMERFD
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
#endif
    }
    DeadlineWake(const DeadlineWake&) = delete;
    DeadlineWake& operator=(const DeadlineWake&) = delete;

private:
    std::optional<QTimer> timer;
#if KARINAM_HAVE_TIMERFD
    int fd = -1;
    std::optional<QSocketNotifier> notifier;

    bool armTimerFd(qint64 ms) {
        // CLOCK_MONOTONIC is the clock that MonotonicNs reads in a build
        // with timerfd, so the deadline below is one on the timerfd's clock.
        fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return false;
        const qint64 deadlineMs = MonotonicNs() / 1'000'000 + ms;
        itimerspec expiry{};
        expiry.it_value.tv_sec = time_t(deadlineMs / 1000);
        expiry.it_value.tv_nsec = long(deadlineMs % 1000) * 1'000'000;
        if (::timerfd_settime(fd, TFD_TIMER_ABSTIME, &expiry, nullptr) != 0) {
            ::close(fd);
            fd = -1;
            return false;
        }
        notifier.emplace(fd, QSocketNotifier::Read);
        // Read the expiry off at once: a descriptor left readable would wake
        // every pump nested below this one over and over.
        QObject::connect(&*notifier, &QSocketNotifier::activated, &*notifier, [this] {
            quint64 expirations = 0;
            [[maybe_unused]] const auto got = ::read(fd, &expirations, sizeof expirations);
        });
        return true;
    }
#endif
};

} // namespace

QtPlatform::QtPlatform(QString folder) : QtPlatform(std::move(folder), DesktopBeepSound()) {}

QtPlatform::QtPlatform(QString folder, std::unique_ptr<BeepSound> sound)
    : folder(std::move(folder)), beeper(std::move(sound)) {
    beeper.warmUp();
}

quint32 QtPlatform::tickCount() {
    // The clock on which DeadlineWake arms its deadlines, cut to 32 bits.
    return quint32(quint64(MonotonicNs()) / 1'000'000u);
}

void QtPlatform::pumpEvents(qint64 maxWaitMs) {
    if (!QCoreApplication::instance()) {
        // No window, so no event can come: only the time limit is left.
        if (maxWaitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
        return;
    }
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // With WaitForMoreEvents the dispatcher handles what is pending and
    // blocks only when nothing was: until a window event, a posted event or
    // a timer arrives. The wake ends the block at the deadline.
    std::optional<DeadlineWake> wake;
    if (maxWaitMs > 0)
        wake.emplace(maxWaitMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
    std::fflush(nullptr);
    std::_Exit(0);
}

QStringList QtPlatform::listQuestionFiles() {
    return folder.list();
}

OpenedFile QtPlatform::openFile(const QString& name) {
    return folder.open(name);
}

void QtPlatform::runLive(const std::function<void()>& work) {
    std::exception_ptr failure;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (!QCoreApplication::instance()) {
        // No window, so no event to handle meanwhile.
        guarded();
    } else {
        // The worker's quit is queued to the loop's thread and so handled
        // inside exec(), also when the work ends before exec() begins. A
        // handler that runs meanwhile may start a nested loop; the quit then
        // ends this loop as soon as the nested one returns to it.
        QEventLoop loop;
        std::thread worker([&] {
            guarded();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    if (failure)
        std::rethrow_exception(failure);
}
