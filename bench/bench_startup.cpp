// The start of the program to its first frame, beside a Qt window with one
// label (bench_startup_label), both started the same way: a fresh process,
// in the samples folder, with a configuration folder of its own that is
// empty, the error output read for the moment that the program reports
// (KARINAM_REPORT_FIRST_FRAME). The two are started in turn, after one
// start of each that is not counted (the files then come from the disk).
//
// On a private Xvfb of 1920 x 1080 (where it is installed and the build has
// XCB's DAMAGE) an observer of its own connection also watches every
// top-level window as it is created and takes the first damage to any of
// them, the first pixels that the X server has, as the frame seen from
// outside; then the same on Qt's offscreen platform, where only the
// program's report tells. Prints the median, the lowest and the highest, in
// ms from just before the fork; sets no pass mark of its own.
//
// A second program, another build of karinam kept from before a change,
// is started in the same turns when it is given, so that the two builds
// are compared under the same load of the machine.
//
//   bench_startup [RUNS [OTHER_KARINAM]]   (30 of each unless given)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#if KARINAM_BENCH_DAMAGE
#include <xcb/damage.h>
#include <xcb/xcb.h>
#endif

namespace {

long long nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Figures {
    std::vector<double> ms;
    int failed = 0;
    void print(const char* what) {
        if (ms.empty()) {
            std::printf("  %-34s none (%d failed)\n", what, failed);
            return;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("  %-34s median %6.1f ms  lowest %6.1f  highest %6.1f  (%zu runs", what,
                    ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
        if (failed)
            std::printf(", %d failed", failed);
        std::printf(")\n");
    }
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
};

#if KARINAM_BENCH_DAMAGE
// Watches the X server for the first pixels of any new top-level window.
class Observer {
public:
    explicit Observer(const std::string& display) {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            std::exit((std::fprintf(stderr, "cannot reach %s\n", display.c_str()), 1));
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            std::exit((std::fprintf(stderr, "the X server has no DAMAGE\n"), 1));
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection, xcb_damage_query_version(connection, 1, 1), nullptr));
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    ~Observer() { xcb_disconnect(connection); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    int fd() const { return xcb_get_file_descriptor(connection); }
    // Handles what has come; returns the moment of the first damage since
    // the last reset, once there is one.
    std::optional<long long> handle() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
            } else if (type == damageEvent && !first) {
                first = nowNs();
            }
            std::free(event);
        }
        return first;
    }
    void reset() {
        handle();
        first.reset();
    }

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int damageEvent = 0;
    std::optional<long long> first;
};

// Whether the abstract socket of display `number` exists: Xvfb picks its
// number by the lock files in /tmp, which other containers do not share.
bool displayTaken(int number) {
    if (::access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
        return true;
    std::FILE* sockets = std::fopen("/proc/net/unix", "r");
    if (!sockets)
        return false;
    const std::string name = "@/tmp/.X11-unix/X" + std::to_string(number) + "\n";
    char line[512];
    bool taken = false;
    while (!taken && std::fgets(line, sizeof line, sockets)) {
        const size_t length = std::strlen(line);
        taken = length >= name.size() && name == line + length - name.size();
    }
    std::fclose(sockets);
    return taken;
}

// Starts Xvfb on a display number of its own; sets `display`.
pid_t startXvfb(std::string& display) {
    std::srand(unsigned(nowNs()));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = 100 + std::rand() % 900;
        if (displayTaken(number))
            continue;
        int ready[2];
        if (::pipe(ready) != 0)
            return -1;
        const pid_t server = ::fork();
        if (server == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const std::string name = ":" + std::to_string(number);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                     "1920x1080x24", "-nolisten", "tcp", nullptr);
            ::_exit(127);
        }
        ::close(ready[1]);
        char got[16] = {};
        pollfd wait{ready[0], POLLIN, 0};
        if (::poll(&wait, 1, 10000) == 1 && ::read(ready[0], got, sizeof got - 1) > 0 &&
            std::atoi(got) == number) {
            ::close(ready[0]);
            display = ":" + std::to_string(number);
            return server;
        }
        ::close(ready[0]);
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    }
    return -1;
}
#else
class Observer {
public:
    int fd() const { return -1; }
    std::optional<long long> handle() { return std::nullopt; }
    void reset() {}
};
#endif

struct Start {
    std::optional<double> reportedMs;
    std::optional<double> seenMs;
};

// Starts `program` once on `platform` and waits for its first frame.
Start startOnce(const char* program, const std::string& platform, const std::string& display,
                Observer* observer) {
    char config[] = "/tmp/bench-startup.XXXXXX";
    if (!::mkdtemp(config))
        return {};
    if (observer)
        observer->reset();
    int errors[2];
    if (::pipe(errors) != 0)
        return {};
    const long long started = nowNs();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(errors[0]);
        ::dup2(errors[1], 2);
        ::setenv("XDG_CONFIG_HOME", config, 1);
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        ::setenv("KARINAM_REPORT_FIRST_FRAME", "1", 1);
        if (!display.empty())
            ::setenv("DISPLAY", display.c_str(), 1);
        if (::chdir(KARINAM_SOURCE_DIR "/samples") != 0)
            ::_exit(126);
        ::execl(program, program, nullptr);
        ::_exit(127);
    }
    ::close(errors[1]);
    Start start;
    std::string text;
    const long long giveUp = started + 10'000'000'000LL;
    while (nowNs() < giveUp && (!start.reportedMs || (observer && !start.seenMs))) {
        pollfd fds[2] = {{errors[0], POLLIN, 0}, {observer ? observer->fd() : -1, POLLIN, 0}};
        ::poll(fds, 2, 100);
        if (observer) {
            if (const std::optional<long long> seen = observer->handle(); seen && !start.seenMs)
                start.seenMs = double(*seen - started) * 1e-6;
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t got = ::read(errors[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
            const size_t at = text.find("first frame ");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                start.reportedMs = double(std::atoll(text.c_str() + at + 12) - started) * 1e-6;
        }
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    ::close(errors[0]);
    std::system(("rm -rf '" + std::string(config) + "'").c_str());
    return start;
}

void measure(const std::string& platform, const std::string& display, Observer* observer, int runs,
             const char* other) {
    const char* const programs[] = {KARINAM_LABEL, KARINAM_PROGRAM, other};
    const char* const names[] = {"one label", "karinam", "other"};
    const int count = other ? 3 : 2;
    Figures reported[3];
    Figures seen[3];
    for (int run = -1; run < runs; ++run) {
        for (int which = 0; which < count; ++which) {
            const Start start = startOnce(programs[which], platform, display, observer);
            if (run < 0)
                continue;
            if (start.reportedMs)
                reported[which].ms.push_back(*start.reportedMs);
            else
                ++reported[which].failed;
            if (observer) {
                if (start.seenMs)
                    seen[which].ms.push_back(*start.seenMs);
                else
                    ++seen[which].failed;
            }
        }
    }
    std::printf("%s%s\n", platform.c_str(), display.empty() ? "" : (" " + display).c_str());
    for (int which = 0; which < count; ++which) {
        std::string what = std::string(names[which]) + ", reported by itself";
        reported[which].print(what.c_str());
        if (observer) {
            what = std::string(names[which]) + ", seen by DAMAGE";
            seen[which].print(what.c_str());
        }
    }
    std::printf("  karinam / one label: reported %.2f",
                reported[1].median() / reported[0].median());
    if (observer)
        std::printf(", seen %.2f", seen[1].median() / seen[0].median());
    std::printf("\n");
    if (!other)
        return;
    std::printf("  other / one label: reported %.2f", reported[2].median() / reported[0].median());
    if (observer)
        std::printf(", seen %.2f", seen[2].median() / seen[0].median());
    std::printf("\n  other: %s\n", other);
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const char* const other = argc > 2 ? argv[2] : nullptr;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#if KARINAM_BENCH_DAMAGE
    std::string display;
    const pid_t server = startXvfb(display);
    if (server > 0) {
        {
            Observer observer(display);
            measure("xcb", display, &observer, runs, other);
        }
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    } else {
        std::printf("xcb: no Xvfb started\n");
    }
#endif
    measure("offscreen", std::string(), nullptr, runs, other);
    return 0;
}
