// What a new question costs to show, in the real window on the real platform
// (its deadlines met by the event loop): at the design's size (a 1008 x 700
// window) and full screen on each screen, by default Qt's offscreen platform
// with a 1920 x 1080 and a 3840 x 2160 screen. Prints, for each, the median
// and the maximum of
//
//  - deadline -> paint done: from a wait's deadline to the start of the next
//    wait, which the drill reads once the window has painted what changed
//    and handed it to the window system; in a run of the 76 questions of six
//    samples, each with its answer, waits of 40 ms, with the window drawing
//    what comes next ahead during each wait and without; and of that, the
//    part from the deadline's call on, the window's own;
//  - the work after the showing, in the wait: the rendering ahead and the
//    rest that a wait's start tells the window;
//  - the paint of the question rows alone, the first time after a change
//    and again unchanged;
//  - a repaint of the whole window, as an expose, a resize or the switch to
//    full screen asks for;
//
// and the memory that the renderings of the rows and the header take. Then
// the same run on the board alone, full screen on the largest other screen,
// with the teacher's view where the window was, and the memory of the
// renderings of all the boards. Under X11 (QT_QPA_PLATFORM=xcb) the
// program's own showing waits for the X server to have handled it, and the
// board alone fills the screen when there is only one; where the build has
// XCB's DAMAGE, an observer on a connection of its own also notes when the
// server has each frame of the class's board, and prints how long each card
// stayed up, from its first pixels to those of the next, against the wait
// of 40 ms (with KARINAM_BENCH_FROM_HANDOVER set, the waits count from the
// hand-over instead, as they did before). Sets no pass mark of its own.
//
//   bench_frame [SAMPLES_FOLDER]

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "board/Board.h"
#include "board/BoardView.h"
#include "board/RowLabel.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "layout/Layout.h"
#include "mainwindow/MainWindow.h"
#include "platform/MonotonicClock.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QWindow>

#if KARINAM_BENCH_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif
#if KARINAM_BENCH_DAMAGE
#include <xcb/damage.h>

#include <mutex>
#include <thread>
#include <utility>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Two screens side by side: a projector and a 4K television.
const char kScreens[] = R"({"screens": [
    {"name": "1920x1080", "x": 0, "y": 0, "width": 1920, "height": 1080,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "3840x2160", "x": 1920, "y": 0, "width": 3840, "height": 2160,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

const char* const kSamples[] = {"分数の計算.txt",     "累乗と平方根.txt", "小数の計算.txt",
                                "たし算とひき算.txt", "漢字の読み.txt",   "英単語.txt"};

// A speed of 0.01: waits of 40 ms, question and answer.
const char kSpeed[] = "0.01";

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    void add(Clock::duration d) { ms.push_back(Millis(d)); }
    void print(const char* what) {
        if (ms.empty()) {
            std::printf("  %-46s none\n", what);
            return;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("  %-46s median %7.3f ms  max %7.3f ms  (%zu times)\n", what, ms[ms.size() / 2],
                    ms.back(), ms.size());
    }
};

template <typename T> T* Control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Handles events until `done` holds, for at most `ms`.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Handles events for `ms`: what the window system does after a change.
void Settle(int ms = 200) {
    WaitFor([] { return false; }, ms);
}

// Waits for the X server to have handled every request sent so far: a round
// trip. Nothing on other platforms.
void RoundTrip() {
#if KARINAM_BENCH_XCB
    static xcb_connection_t* const connection = [] {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    if (connection)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

#if KARINAM_BENCH_DAMAGE
// Notes on a thread of its own the moment at which each damage to a watched
// window reaches it from the X server: after the server has drawn it.
class DamageWatch {
public:
    DamageWatch() {
        connection = xcb_connect(nullptr, nullptr);
        const xcb_query_extension_reply_t* damage =
            xcb_connection_has_error(connection)
                ? nullptr
                : xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection, xcb_damage_query_version(connection, 1, 1), nullptr));
        reader = std::thread([this] {
            while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
                if ((event->response_type & 0x7f) == damageEvent) {
                    const qint64 now = MonotonicNs();
                    const std::lock_guard lock(mutex);
                    moments.push_back(now);
                }
                std::free(event);
            }
        });
    }
    // The reader blocks in the connection until the program ends: a
    // disconnect under it would free what it reads.
    ~DamageWatch() {
        if (reader.joinable())
            reader.detach();
        else
            xcb_disconnect(connection);
    }
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    bool works() const { return reader.joinable(); }
    void watch(xcb_window_t window) {
        xcb_damage_create(connection, xcb_generate_id(connection), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    std::vector<qint64> take() {
        const std::lock_guard lock(mutex);
        return std::exchange(moments, {});
    }

private:
    xcb_connection_t* connection = nullptr;
    int damageEvent = -1;
    std::thread reader;
    std::mutex mutex;
    std::vector<qint64> moments;
};

// How long each card stayed up as the server had it: the frames are the
// bursts of damage (a pause of 5 ms parts two), and a card stays from the
// first damage of its frame to that of the next. Only the cards of the run,
// from the first wait's start to the last wait's deadline.
void printStays(const std::vector<qint64>& moments, qint64 firstNs, qint64 lastNs, double waitMs) {
    std::vector<qint64> frames;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        if (i == 0 || moments[i] - moments[i - 1] > 5'000'000)
            frames.push_back(moments[i]);
    }
    Figures stays;
    int shorter = 0;
    double shortest = 1e9;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i - 1] < firstNs - 20'000'000 || frames[i] > lastNs + 20'000'000)
            continue;
        const double ms = double(frames[i] - frames[i - 1]) * 1e-6;
        stays.add(ms);
        shortest = std::min(shortest, ms);
        if (ms < waitMs)
            ++shorter;
    }
    stays.print("a card up, as DAMAGE saw it");
    std::printf("  %-46s %d of %zu (shortest %.3f ms)\n", "  of which shorter than the wait",
                shorter, stays.ms.size(), stays.ms.empty() ? 0.0 : shortest);
}
#endif

/// The real platform, noting each wait of the window's drill as its
/// deadline is scheduled: how long after the last wait's deadline, and
/// after the deadline's call, it began, and how long the window took after
/// its start before the drill scheduled its deadline; and the first wait's
/// start and the last wait's deadline of a run.
class BenchPlatform : public QtPlatform {
public:
    explicit BenchPlatform(const QString& folder) : QtPlatform(folder, nullptr) {}

    const Drill* drill = nullptr;
    // Whether a wait counts from the hand-over, as before the platform
    // waited for the X server.
    bool fromHandOver = false;
    std::optional<qint64> firstStartNs;
    qint64 lastDeadlineSeenNs = 0;
    Figures deadlineToShown;
    Figures callToShown;
    Figures afterShowing;

    void clear() {
        deadlineToShown = {};
        callToShown = {};
        afterShowing = {};
        lastDeadlineNs.reset();
        lastStartNs = -1;
        firstStartNs.reset();
        lastDeadlineSeenNs = 0;
    }

    qint64 frameShownNs() override {
        return fromHandOver ? MonotonicNs() : QtPlatform::frameShownNs();
    }
    TimerId schedule(qint64 deadlineNs, std::function<void()> callback) override {
        const std::optional<DrillWait>* wait = drill ? &drill->currentWait() : nullptr;
        if (wait && *wait && (*wait)->deadlineNs == deadlineNs && (*wait)->startNs != lastStartNs) {
            const DrillWait& begun = **wait;
            if (!firstStartNs)
                firstStartNs = begun.startNs;
            lastDeadlineSeenNs = deadlineNs;
            afterShowing.add(double(MonotonicNs() - begun.startNs) * 1e-6);
            if (lastDeadlineNs && begun.startNs > *lastDeadlineNs) {
                deadlineToShown.add(double(begun.startNs - *lastDeadlineNs) * 1e-6);
                callToShown.add(double(begun.startNs - lastCallNs) * 1e-6);
            }
            lastStartNs = begun.startNs;
            lastDeadlineNs = begun.deadlineNs;
        }
        return QtPlatform::schedule(deadlineNs, [this, callback = std::move(callback)] {
            lastCallNs = MonotonicNs();
            callback();
        });
    }

private:
    std::optional<qint64> lastDeadlineNs;
    qint64 lastStartNs = -1;
    qint64 lastCallNs = 0;
};

// The renderings of the rows and the headers of every board in `widgets`.
double CacheBytes(const QList<QWidget*>& widgets) {
    double bytes = 0;
    for (const QWidget* widget : widgets) {
        for (const RowLabel* row : widget->findChildren<RowLabel*>())
            bytes += double(row->cacheBytes());
        for (const Board* board : widget->findChildren<Board*>())
            bytes += double(board->cacheBytes());
    }
    return bytes;
}

// Repaints the whole of `window` as an expose does, and hands it to the
// window system.
Figures WholeRepaints(QWidget& window, int times) {
    // Every widget: the window's repaint() or update() alone leaves out the
    // opaque children that cover it, the board and the rows among them.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets << &window;
    Figures figures;
    for (int round = 0; round < times; ++round) {
        for (QWidget* widget : std::as_const(widgets))
            widget->update();
        const auto start = Clock::now();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        RoundTrip();
        figures.add(Clock::now() - start);
    }
    return figures;
}

class Bench {
public:
    Bench(MainWindow& window, BenchPlatform& platform)
        : window(window), platform(platform), board(Control<Board>(window, "Picture1")) {
#if KARINAM_BENCH_DAMAGE
        if (QGuiApplication::platformName() == QLatin1String("xcb") && damage.works())
            watched = &window;
#endif
        for (int i = 0; i < 4; ++i)
            questionRows[std::size_t(i)] =
                Control<RowLabel>(window, qPrintable(QStringLiteral("mon(%1)").arg(i)));
    }

    std::vector<RowSet> questions;

    // The window as it is now.
    void run(const QString& name) {
        Settle();
        std::printf("%s: window %dx%d, design scale %.3f\n", qPrintable(name), window.width(),
                    window.height(), window.designScale());
        runs();
        rowPaints();
        WholeRepaints(window, 600).print("whole-window repaint");
        std::printf("  %-46s %7.2f MB\n", "memory of the renderings kept",
                    CacheBytes({&window}) / 1e6);
    }

    // The board alone and the teacher's view, as they are now.
    void runClassroom() {
        Settle();
        BoardWindow* alone = window.boardAloneWindow();
#if KARINAM_BENCH_DAMAGE
        if (watched)
            watched = alone;
#endif
        TeacherView* teacher = window.teacherView();
        const bool withTeacher = teacher && teacher->isVisible();
        std::printf("board alone: %dx%d at %.3f on %s%s\n", alone->width(), alone->height(),
                    alone->boardView().scale(), qPrintable(alone->screen()->name()),
                    withTeacher ? qPrintable(QStringLiteral(", the teacher's view on ") +
                                             teacher->screen()->name())
                                : "");
        runs();
        WholeRepaints(*alone, 200).print("whole repaint of the board alone");
        QList<QWidget*> views{alone};
        if (withTeacher)
            views << teacher;
        std::printf("  %-46s %7.2f MB\n", "memory of the renderings, all boards",
                    CacheBytes(views) / 1e6);
    }

private:
    MainWindow& window;
    BenchPlatform& platform;
    Board* board;
    std::array<RowLabel*, 4> questionRows{};
    int asked = 0;
#if KARINAM_BENCH_DAMAGE
    DamageWatch damage;
    // The window whose frames the observer notes, the class's board.
    QWidget* watched = nullptr;
    QWidget* watching = nullptr;
#endif

    // A run of every question with its answer, without drawing ahead and
    // with it.
    void runs() {
        for (const bool ahead : {false, true}) {
            window.setDrawingAhead(ahead);
            platform.clear();
#if KARINAM_BENCH_DAMAGE
            if (watched && watched != watching) {
                damage.watch(xcb_window_t(watched->winId()));
                watching = watched;
            }
            RoundTrip();
            Settle(50);
            damage.take();
#endif
            Control<QPushButton>(window, "Command1")->click();
            // Blocked in the event loop between the waits' deadlines, as
            // the program is.
            while (window.runState().isRunning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (ahead) {
                platform.deadlineToShown.print("deadline -> paint done, drawing ahead");
                platform.callToShown.print("  of which the window's, from the call");
                platform.afterShowing.print("after the showing, in the wait");
#if KARINAM_BENCH_DAMAGE
                if (watched) {
                    Settle(50);
                    printStays(damage.take(), platform.firstStartNs.value_or(0),
                               platform.lastDeadlineSeenNs, 40.0);
                }
#endif
            } else {
                platform.deadlineToShown.print("deadline -> paint done, not drawing ahead");
                platform.callToShown.print("  of which the window's, from the call");
            }
        }
    }

    // Every paint that is due, now: the window's posted update request.
    void paintNow() {
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    }

    static void setCaptions(const std::array<RowLabel*, 4>& rows, const RowSet& set) {
        for (std::size_t i = 0; i < 4; ++i)
            rows[i]->setCaption(set[int(i)]);
    }

    // The paint of the four question rows into an image of the board, the
    // first time after a change of caption and once more unchanged.
    void rowPaints() {
        Figures first;
        Figures again;
        QImage image(board->size() * board->devicePixelRatioF(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(board->devicePixelRatioF());
        const auto paintRows = [&] {
            for (RowLabel* row : questionRows)
                row->render(&image, row->pos(), QRegion(), QWidget::DrawChildren);
        };
        for (int round = 0; round < 3 * int(questions.size()); ++round) {
            setCaptions(questionRows, questions[std::size_t(asked++) % questions.size()]);
            paintNow();
            image.fill(Qt::transparent);
            // A new question the rows have not drawn yet: the next one.
            setCaptions(questionRows, questions[std::size_t(asked) % questions.size()]);
            auto start = Clock::now();
            paintRows();
            first.add(Clock::now() - start);
            start = Clock::now();
            paintRows();
            again.add(Clock::now() - start);
        }
        first.print("question rows, first paint after a change");
        again.print("question rows, painted again unchanged");
    }
};

// One question file of the pairs of all the samples, for a run of all of
// them; their questions as the rows show them go to `questions`.
QString AllSamples(const QString& samples, const QString& folder, std::vector<RowSet>& questions) {
    QStringList lines{QStringLiteral("全部"), QStringLiteral("六つの問題ファイル")};
    for (const char* sample : kSamples) {
        QFile file(QDir(samples).filePath(QString::fromUtf8(sample)));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no sample %s", sample);
        const QuestionFileText read = ReadQuestionFileForLoad(file);
        QuestionBank bank;
        bank.store(read.lines);
        for (int pair = 1; pair <= bank.pairCount(); ++pair) {
            lines << read.lines[2 * pair] << read.lines[2 * pair + 1];
            questions.push_back(LayoutQuestion(bank.question(pair)));
        }
    }
    const QString name = QStringLiteral("all.txt");
    QFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join(u'\n').toUtf8() + '\n') <= 0)
        qFatal("cannot write the question file");
    return name;
}

void Load(MainWindow& window, const QString& file) {
    auto* list = Control<QListWidget>(window, "File1");
    if (!WaitFor([&] { return !list->findItems(file, Qt::MatchExactly).isEmpty(); }))
        qFatal("the question file is not listed");
    list->clearSelection();
    list->findItems(file, Qt::MatchExactly).first()->setSelected(true);
    Control<QPushButton>(window, "Command6")->click();
    if (!WaitFor([&] { return !window.isLoading(); }))
        qFatal("the load did not end");
}

// The window at its normal size on `screen`.
void NormalOn(MainWindow& window, QScreen* screen) {
    window.leaveFullScreen();
    WaitFor([&] { return window.designScale() <= 1.0; }, 2000);
    window.setScreen(screen);
    window.move(screen->availableGeometry().topLeft());
    Settle();
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/bench_frame-XXXXXX.json"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!screens.open() || screens.write(kScreens) != qint64(sizeof kScreens - 1))
            qFatal("cannot write the screens' configuration");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    const QString samples =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KARINAM_SOURCE_DIR "/samples");
    QTemporaryDir folder;
    std::vector<RowSet> questions;
    const QString file = AllSamples(samples, folder.path(), questions);

    BenchPlatform platform(folder.path());
    MainWindow window(platform);
    platform.drill = &window.runState();
    const QList<QScreen*> screenList = QGuiApplication::screens();
    window.setScreen(screenList[0]);
    window.move(screenList[0]->availableGeometry().topLeft());
    window.show();
    if (!WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }))
        qFatal("the window is not shown");
    Load(window, file);
    Control<QComboBox>(window, "Combo1")->setEditText(QString::fromLatin1(kSpeed));
    Control<QCheckBox>(window, "Check1")->setChecked(true);
    Control<QCheckBox>(window, "Check2")->setChecked(true);
    platform.fromHandOver = !qEnvironmentVariableIsEmpty("KARINAM_BENCH_FROM_HANDOVER");
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");

    std::printf("bench_frame on Qt %s, platform %s%s\n", qVersion(),
                qPrintable(QGuiApplication::platformName()),
                !x11                    ? ""
                : platform.fromHandOver ? ", waits counted from the hand-over to the X library"
                                        : ", waits counted from the X server's answer");
    std::printf("%zu questions of %zu samples, each with its answer, waits of 40 ms\n\n",
                questions.size(), std::size(kSamples));

    Bench bench(window, platform);
    bench.questions = questions;
    bench.run(QStringLiteral("1x"));
    for (QScreen* screen : screenList) {
        NormalOn(window, screen);
        window.enterFullScreen();
        WaitFor([&] { return window.size() == screen->geometry().size(); });
        bench.run(screen->name() + QStringLiteral(" full screen"));
    }

    // The board alone on the largest other screen, the teacher's view where
    // the window was.
    NormalOn(window, screenList[0]);
    window.toggleBoardAlone();
    QScreen* target = screenList.size() > 1 ? screenList.back() : screenList[0];
    if (!WaitFor([&] {
            const BoardWindow* alone = window.boardAloneWindow();
            return alone && alone->isVisible() && alone->size() == target->geometry().size();
        }))
        qFatal("the board alone is not shown");
    bench.runClassroom();
    return 0;
}
