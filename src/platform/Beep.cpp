#include "platform/Beep.h"

#include "platform/MonotonicClock.h"

#include <QApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#if KARINAM_HAVE_CANBERRA
#include <canberra.h>
#include <dlfcn.h>
#endif

#ifdef Q_OS_WIN
#include <QFile>

#include <windows.h>

#include <mmsystem.h>
#endif

namespace {

qint64 monotonicMs() {
    return MonotonicNs() / 1'000'000;
}

#if KARINAM_HAVE_CANBERRA

// libcanberra's functions, from the library loaded when the sound is first
// opened, on the player's worker: linked into the program, the library and
// the codecs and databases that it brings would be loaded before the
// window's first frame, at a millisecond or more of every start.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;

    // The functions, or null where the library or one of them is missing.
    // Looked for once; the library stays loaded to the end of the program,
    // with the threads it may have started.
    static const Canberra* get() {
        static const std::optional<Canberra> loaded = [] {
            std::optional<Canberra> found;
            void* library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return found;
            Canberra functions;
            const auto resolve = [library](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    ::dlsym(library, name));
                return function != nullptr;
            };
            if (resolve(functions.create, "ca_context_create") &&
                resolve(functions.changeProps, "ca_context_change_props") &&
                resolve(functions.open, "ca_context_open") &&
                resolve(functions.play, "ca_context_play") &&
                resolve(functions.destroy, "ca_context_destroy"))
                found = functions;
            return found;
        }();
        return loaded ? &*loaded : nullptr;
    }
};

// The desktop's "bell" event sound through one libcanberra context.
class CanberraSound : public BeepSound {
public:
    ~CanberraSound() override { close(); }

    void warmUp() override { open(); }

    bool play() override {
        if (!open())
            return false;
        // Playing only starts the sound: libcanberra plays it on its own
        // thread or in the sound server. It fails at once where the driver
        // cannot play (ALSA without a sound card answers "not found").
        const int played = canberra->play(context, 0, CA_PROP_EVENT_ID, "bell",
                                          CA_PROP_EVENT_DESCRIPTION, "出題の合図", nullptr);
        if (played == CA_SUCCESS)
            return true;
        restAfterFailure();
        return false;
    }

private:
    // After a failure the event sound rests this long before it is tried
    // again, and the fallback serves meanwhile. A machine without sound (a
    // test machine, a remote session) then costs one failed attempt a
    // minute, not one a beep, while a sound server started later is found
    // within a minute.
    static constexpr qint64 kRestAfterFailureMs = 60'000;

    const Canberra* canberra = nullptr;
    ca_context* context = nullptr;
    std::optional<qint64> restUntil;

    void close() {
        if (context)
            canberra->destroy(context);
        context = nullptr;
    }

    void restAfterFailure() {
        close();
        restUntil = monotonicMs() + kRestAfterFailureMs;
    }

    bool open() {
        if (context)
            return true;
        if (restUntil && monotonicMs() < *restUntil)
            return false;
        // Without the library there is no event sound: the fallback serves.
        if (!canberra)
            canberra = Canberra::get();
        if (!canberra) {
            restAfterFailure();
            return false;
        }
        if (canberra->create(&context) != CA_SUCCESS || !context) {
            context = nullptr;
            restAfterFailure();
            return false;
        }
        // The name under which the desktop's sound settings list the
        // program; a failure here costs only that.
        canberra->changeProps(context, CA_PROP_APPLICATION_NAME, "カリナム", nullptr);
        // Opening loads the sound driver and connects to the sound server,
        // the slow part of a first beep, and the part that blocks with a
        // device that hangs; with no server it fails here or at play.
        if (canberra->open(context) != CA_SUCCESS) {
            restAfterFailure();
            return false;
        }
        return true;
    }
};

#endif

#ifdef Q_OS_WIN

// The WAV file shipped beside the program, played by the system's sound.
// The file is read once, at the warm-up, and played from memory: a beep
// then never waits for the disk, and a file that is gone costs one look.
class WindowsSound : public BeepSound {
public:
    explicit WindowsSound(QString path) : path(std::move(path)) {}
    ~WindowsSound() override {
        // Stops a sound still playing from `wave`, before it is freed.
        if (!wave.isEmpty())
            ::PlaySoundW(nullptr, nullptr, 0);
    }

    void warmUp() override { load(); }

    bool play() override {
        if (!load())
            return false;
        // Asynchronous: the call starts the sound and returns; it fails at
        // once where there is no sound device.
        return ::PlaySoundW(reinterpret_cast<LPCWSTR>(wave.constData()), nullptr,
                            SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

private:
    const QString path;
    QByteArray wave;
    bool tried = false;

    bool load() {
        if (!tried) {
            tried = true;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                wave = file.readAll();
        }
        return !wave.isEmpty();
    }
};

#endif

} // namespace

std::unique_ptr<BeepSound> DesktopBeepSound() {
#if KARINAM_HAVE_CANBERRA
    return std::make_unique<CanberraSound>();
#elif defined(Q_OS_WIN)
    if (!QCoreApplication::instance())
        return nullptr;
    return std::make_unique<WindowsSound>(QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/beep.wav"));
#else
    return nullptr;
#endif
}

void ToolkitBeep() {
    // QApplication::beep asks the platform integration, which exists only
    // once a QGuiApplication does (a test without one, say).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QApplication::beep();
}

// What the player and its worker share; the mutex guards every member but
// the two functions, which are only read. Whoever lets go of it last, the
// player or a worker that was stuck, destroys it.
struct BeepPlayer::Shared {
    Shared(std::function<void()> fallback, std::function<qint64()> clockMs)
        : fallback(std::move(fallback)), clockMs(std::move(clockMs)) {}

    const std::function<void()> fallback;
    const std::function<qint64()> clockMs;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool warmUpWanted = false;
    // When the beep that waits for the worker was asked for.
    std::optional<qint64> waitingSince;
    // When the worker began the warm-up or beep it is busy with.
    std::optional<qint64> busySince;
    bool ending = false;
    // Set by the worker once it has let go of the sound, at its end.
    bool finished = false;
    std::condition_variable ended;

    // The worker's loop. The mutex is never held while the sound runs, so
    // the application's thread takes it only for the moment that the
    // worker needs to look at the requests.
    void work(std::unique_ptr<BeepSound> sound) {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return ending || warmUpWanted || waitingSince; });
            if (ending)
                break;
            const qint64 now = clockMs();
            const bool warmingUp = std::exchange(warmUpWanted, false);
            if (!warmingUp) {
                // A beep that waited behind a slow one for too long would
                // sound well into the question it was meant to announce.
                const qint64 askedAt = *std::exchange(waitingSince, std::nullopt);
                if (now - askedAt > kStartWithinMs)
                    continue;
            }
            busySince = now;
            lock.unlock();
            bool played = true;
            if (warmingUp)
                sound->warmUp();
            else
                played = sound->play();
            lock.lock();
            busySince.reset();
            // Posted while the mutex is held, so that none is posted once the
            // player's destructor has returned: the application may go next.
            if (!played && !ending)
                if (auto* application = QCoreApplication::instance())
                    QMetaObject::invokeMethod(application, fallback, Qt::QueuedConnection);
        }
        lock.unlock();
        // The sound was made and used on this thread; it ends here too.
        sound.reset();
        lock.lock();
        finished = true;
        ended.notify_all();
    }
};

BeepPlayer::BeepPlayer(std::unique_ptr<BeepSound> sound, std::function<void()> fallback,
                       std::function<qint64()> clockMs)
    : fallback(fallback) {
    Q_ASSERT_X(this->fallback, "BeepPlayer", "a player needs a fallback beep");
    if (!sound)
        return;
    shared =
        std::make_shared<Shared>(std::move(fallback), clockMs ? std::move(clockMs) : monotonicMs);
    // Detached at once: the player's end waits for the worker a moment at
    // most, and a stuck one must not hold it up longer.
    try {
        std::thread([shared = shared, sound = std::move(sound)]() mutable {
            shared->work(std::move(sound));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit of threads): the
        // sound is given up, and every beep is the fallback's.
        shared.reset();
    }
}

BeepPlayer::~BeepPlayer() {
    if (!shared)
        return;
    std::unique_lock lock(shared->mutex);
    shared->ending = true;
    shared->wake.notify_one();
    // A worker inside the sound's library as the program ends (loading the
    // sound server's module at the warm-up, say) would have that library
    // torn down under it by the end's destructors, and crash the end; an
    // idle one ends at once. A stuck one is left behind.
    shared->ended.wait_for(lock, std::chrono::milliseconds(kEndWaitMs),
                           [this] { return shared->finished; });
}

void BeepPlayer::warmUp() {
    if (!shared)
        return;
    {
        const std::lock_guard lock(shared->mutex);
        shared->warmUpWanted = true;
    }
    shared->wake.notify_one();
}

void BeepPlayer::beep() {
    if (!shared) {
        fallback();
        return;
    }
    std::unique_lock lock(shared->mutex);
    const qint64 now = shared->clockMs();
    if (shared->busySince && now - *shared->busySince > kStartWithinMs) {
        // The sound is stuck (a device that hangs on open, say): this beep
        // could not start in time, and neither could one that waits.
        shared->waitingSince.reset();
        lock.unlock();
        fallback();
        return;
    }
    shared->waitingSince = now;
    lock.unlock();
    shared->wake.notify_one();
}

bool BeepPlayer::busy() const {
    if (!shared)
        return false;
    const std::lock_guard lock(shared->mutex);
    return shared->busySince || shared->waitingSince || shared->warmUpWanted;
}
