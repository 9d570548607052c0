#include "mainwindow/MainWindow.h"
#include "paint/Design.h"
#include "platform/Beep.h"
#include "platform/FakePlatform.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <io.h>
#endif

// Work off the window's thread: a slow read runs on a worker while the
// window's thread goes on handling events, and its result comes back to that
// thread from the event loop, so the window answers the exit command during
// a load from a slow share. The program ends through its event loop, and
// neither a read that never returns nor a sound device that hangs holds the
// end up; the window goes first. On the fake platform the work runs in the fake's queue, at the
// moment a test chooses, or never.
//
// The Qt platforms here have no sound unless a test says otherwise: the
// tests have no use for it, and each platform's end would wait a moment for
// the sound's warm-up.

namespace {

/// A sound whose warm-up, opening the device, never returns.
class HangingSound : public BeepSound {
public:
    void warmUp() override {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable never;
        never.wait(lock, [] { return false; });
    }
    bool play() override { return true; }
};

/// A read that never returns: from a pipe that nothing is written to.
void ReadForEver() {
    int ends[2];
#ifdef Q_OS_WIN
    if (::_pipe(ends, 256, _O_BINARY) != 0)
        return;
#else
    if (::pipe(ends) != 0)
        return;
#endif
    char byte = 0;
    [[maybe_unused]] const auto got = ::read(ends[0], &byte, 1);
}

/// The program's own platform, but for its files: each opens with a read
/// that never returns, as a file on a share that does not answer.
class HangingFilesPlatform : public QtPlatform {
public:
    explicit HangingFilesPlatform(const QString& folder) : QtPlatform(folder, nullptr) {}
    std::function<OpenedFile()> fileOpener(const QString&) const override {
        return [] {
            ReadForEver();
            return OpenedFile{nullptr, OpenProblem::CannotOpen};
        };
    }
};

/// The window on the program's platform: a load from a share that does not
/// answer, then 終了. The window must be gone at once, and the program
/// must end through its event loop; status 4 says the window stayed.
int RunWindowChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath("share.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return 5;
    file.close();
    HangingFilesPlatform platform(folder.path());
    MainWindow window(platform);
    window.show();
    auto* list = window.findChild<QListWidget*>(DesignOf(Role::FileList).objectName);
    bool hidden = false;
    bool loading = false;
    // The folder is listed off the window's thread: the load begins once
    // its file is listed.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &window, [&] {
        if (std::exchange(loading, true))
            return;
        list->item(0)->setSelected(true);
        window.findChild<QPushButton*>(DesignOf(Role::LoadButton).objectName)->click();
        platform.schedule(platform.monotonicNs() + 20'000'000, [&] {
            window.findChild<QPushButton*>(DesignOf(Role::ExitButton).objectName)->click();
            hidden = !window.isVisible() && window.isLoading();
        });
    });
    const int status = app.exec();
    return hidden ? status : 4;
}

/// What the child program does with its argument, then ends through its
/// event loop as the program does; the test sees how soon it ends.
int RunEndingChild(const QString& mode, int argc, char* argv[]) {
    if (mode == "window-load")
        return RunWindowChild(argc, argv);
    QCoreApplication app(argc, argv);
    std::unique_ptr<BeepSound> sound;
    if (mode == "hanging-sound")
        sound = std::make_unique<HangingSound>();
    else if (mode == "desktop-sound")
        sound = DesktopBeepSound();
    QtPlatform platform(QString(), std::move(sound));
    QObject context;
    if (mode == "blocked-read")
        platform.runOffThread(&context, ReadForEver,
                              [] { qFatal("the read that never returns returned"); });
    platform.schedule(platform.monotonicNs() + 20'000'000, [&] { platform.endProgram(); });
    return app.exec();
}

} // namespace

class TestLive : public QObject {
    Q_OBJECT

    /// Runs the test program in `mode` and gives its exit status; fails
    /// when it has not ended within ten seconds.
    static int runChild(const QString& mode, qint64& ms) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {"--end-with", mode});
        if (!child.waitForFinished(10'000)) {
            child.kill();
            child.waitForFinished();
            return -1;
        }
        ms = clock.elapsed();
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    }

private slots:
    // The folder is listed off the window's thread and comes back on it,
    // last with the whole list: links that lead to files count, folders and
    // links to nowhere not, and names that decode alike are told apart and
    // open by their own bytes.
#ifdef Q_OS_WIN
    // Windows names files in UTF-16: every name is listed as it is, also one
    // that Shift-JIS cannot write, and opened by it; folders are not listed.
    void folderListedOffTheThread() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        for (const QString& name :
             {QStringLiteral("a.txt"), QStringLiteral("B.TXT"), QStringLiteral("notes.md"),
              QStringLiteral("問題.txt"), QStringLiteral("한국어 😀.txt")}) {
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(name.toUtf8());
        }
        QVERIFY(dir.mkdir("folder.txt"));

        QtPlatform platform{folder.path(), nullptr};
        QObject context;
        QStringList names;
        bool complete = false;
        QStringList edited;
        platform.listQuestionFiles(&context, {}, [&](const FolderListing& listing) {
            QVERIFY(QThread::currentThread() == context.thread());
            names = listing.names;
            edited = AppliedEdits(edited, listing.edits);
            complete = listing.complete;
        });
        QTRY_VERIFY(complete);
        QCOMPARE(names, QStringList({"a.txt", "B.TXT", "問題.txt", "한국어 😀.txt"}));
        QCOMPARE(edited, names);
        const OpenedFile opened = platform.fileOpener("한국어 😀.txt")();
        QVERIFY(opened.device);
        QCOMPARE(QString::fromUtf8(opened.device->readAll()), QStringLiteral("한국어 😀.txt"));
    }
#else
    void folderListedOffTheThread() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path()) + '/';
        // By the bytes of the name, which need not be UTF-8.
        const auto write = [&](const QByteArray& name, const QByteArray& text) {
            const int fd = ::open((base + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) ==
                                                ssize_t(text.size());
            return ::close(fd) == 0 && written;
        };
        QVERIFY(write("a.txt", "a") && write("B.TXT", "b") && write("notes.md", "no"));
        QVERIFY(write("\xE5\x95\x8F\xE9\xA1\x8C.txt", "utf-8")); // 問題.txt in UTF-8
        QVERIFY(write("\x96\xE2\x91\xE8.txt", "shift-jis"));     // 問題.txt in Shift-JIS
        QVERIFY(write("\xFF\xFE.txt", "first") && write("\xFF\xFD.txt", "second"));
        // QTemporaryDir cannot remove names that are no UTF-8.
        const auto removeRaw = qScopeGuard([&] {
            for (const char* name : {"\x96\xE2\x91\xE8.txt", "\xFF\xFE.txt", "\xFF\xFD.txt"})
                ::unlink((base + name).constData());
        });
        QCOMPARE(::symlink("a.txt", (base + "link.txt").constData()), 0);
        QCOMPARE(::symlink("nowhere", (base + "gone.txt").constData()), 0);
        QVERIFY(QDir(folder.path()).mkdir("folder.txt"));

        QtPlatform platform{folder.path(), nullptr};
        QObject context;
        QStringList names;
        int calls = 0;
        bool complete = false;
        QStringList edited;
        platform.listQuestionFiles(&context, {}, [&](const FolderListing& listing) {
            QVERIFY(QThread::currentThread() == context.thread());
            names = listing.names;
            edited = AppliedEdits(edited, listing.edits);
            ++calls;
            complete = listing.complete;
        });
        QCOMPARE(calls, 0);
        QTRY_VERIFY(complete);
        const QString bad = QStringLiteral("\uFFFD\uFFFD.txt");
        QCOMPARE(names, QStringList({"a.txt", "B.TXT", "link.txt", "問題.txt [Shift-JIS]",
                                     "問題.txt [UTF-8]", bad + " [1]", bad + " [2]"}));
        // Each listing's edits lead from the one before to its names.
        QCOMPARE(edited, names);
        const auto contents = [&](const QString& name) {
            const OpenedFile opened = platform.fileOpener(name)();
            return opened.device ? opened.device->readAll() : QByteArray("not opened");
        };
        QCOMPARE(contents("問題.txt [Shift-JIS]"), "shift-jis");
        QCOMPARE(contents("問題.txt [UTF-8]"), "utf-8");
        QCOMPARE(contents(bad + " [1]"), "second");
        QCOMPARE(contents("link.txt"), "a");
    }
#endif

    // The folder's watch tells of a file added within a moment, from the
    // event loop; nothing once its context has gone.
    void folderWatched() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QtPlatform platform{folder.path(), nullptr};
        int changes = 0;
        {
            auto context = std::make_unique<QObject>();
            platform.watchQuestionFolder(context.get(), [&] { ++changes; });
            QFile added(QDir(folder.path()).filePath("new.txt"));
            QVERIFY(added.open(QIODevice::WriteOnly));
            added.close();
            QTRY_VERIFY_WITH_TIMEOUT(changes > 0, 1000);
        }
        const int before = changes;
        QVERIFY(QFile::remove(QDir(folder.path()).filePath("new.txt")));
        QTest::qWait(200);
        QCOMPARE(changes, before);
    }

    // The work waits for an event that only the window's thread can handle;
    // it ends only if that thread handles events while the work runs. Its
    // result comes back on the window's thread.
    void eventsAreHandledWhileTheWorkRuns() {
        QtPlatform platform{QString(), nullptr};
        QObject context;
        auto handled = std::make_shared<std::promise<void>>();
        QTimer::singleShot(0, [handled] { handled->set_value(); });
        auto seen = std::make_shared<bool>(false);
        auto worker = std::make_shared<std::thread::id>();
        QEventLoop loop;
        std::thread::id doneOn;
        platform.runOffThread(
            &context,
            [handled, seen, worker] {
                *worker = std::this_thread::get_id();
                *seen = handled->get_future().wait_for(std::chrono::seconds(20)) ==
                        std::future_status::ready;
            },
            [&] {
                doneOn = std::this_thread::get_id();
                loop.quit();
            });
        loop.exec();
        QVERIFY(*seen);
        QVERIFY(*worker != std::this_thread::get_id());
        QCOMPARE(doneOn, std::this_thread::get_id());
    }

    // Work that ends at once still reports from the event loop, never
    // inside the call that started it, each work once.
    void workThatEndsAtOnce() {
        QtPlatform platform{QString(), nullptr};
        QObject context;
        auto runs = std::make_shared<std::atomic<int>>(0);
        int done = 0;
        QEventLoop loop;
        for (int k = 0; k < 100; ++k) {
            platform.runOffThread(
                &context, [runs] { ++*runs; },
                [&] {
                    if (++done == 100)
                        loop.quit();
                });
        }
        QCOMPARE(done, 0);
        loop.exec();
        QCOMPARE(runs->load(), 100);
        QCOMPARE(done, 100);
    }

    // What the work throws stays on the worker; the result still comes.
    void workThatThrows() {
        QtPlatform platform{QString(), nullptr};
        QObject context;
        QEventLoop loop;
        bool done = false;
        platform.runOffThread(
            &context, [] { throw std::runtime_error("read failed"); },
            [&] {
                done = true;
                loop.quit();
            });
        loop.exec();
        QVERIFY(done);
    }

    // A context gone before the work ends (the window closed during a load)
    // never hears of it; the work still runs to its end on what it holds.
    void contextGoneBeforeTheWorkEnds() {
        QtPlatform platform{QString(), nullptr};
        auto release = std::make_shared<std::promise<void>>();
        auto finished = std::make_shared<std::promise<void>>();
        bool done = false;
        {
            QObject context;
            platform.runOffThread(
                &context,
                [release, finished] {
                    release->get_future().wait();
                    finished->set_value();
                },
                [&done] { done = true; });
        }
        release->set_value();
        QCOMPARE(finished->get_future().wait_for(std::chrono::seconds(20)),
                 std::future_status::ready);
        QTest::qWait(20);
        QVERIFY(!done);
    }

    // The fake runs the work and its result in its queue, after the events
    // that come before the work's end.
    void fakeRunsTheWorkAtItsTime() {
        FakePlatform fake;
        fake.workMs = 500;
        QObject context;
        QStringList order;
        fake.at(200, [&] { order << "click"; });
        fake.runOffThread(
            &context, [&] { order << "work"; }, [&] { order << "done"; });
        fake.at(700, [&] { order << "later"; });
        QVERIFY(order.isEmpty());
        fake.runUntilIdle();
        QCOMPARE(order, QStringList({"click", "work", "done", "later"}));
        QCOMPARE(fake.worksStarted, 1);
    }

    // A read that blocks for ever on the fake: the work never ends, and the
    // program still goes on and ends. Let go after the end, the work runs
    // but its result reaches nobody.
    void fakeWorkThatNeverEnds() {
        FakePlatform fake;
        fake.workMs = -1;
        QObject context;
        bool worked = false;
        bool done = false;
        fake.runOffThread(
            &context, [&] { worked = true; }, [&] { done = true; });
        bool clicked = false;
        fake.at(1000, [&] { clicked = true; });
        fake.at(2000, [&] { fake.endProgram(); });
        fake.at(3000, [] { QFAIL("a call after the end"); });
        fake.runUntilIdle();
        QVERIFY(clicked);
        QCOMPARE(fake.stuckWorks(), 1);
        fake.releaseStuckWork();
        QVERIFY(worked);
        QVERIFY(!done);
    }

    // The program ends through its event loop while a worker is stuck in a
    // read that never returns, or the beep's worker in a sound device that
    // hangs, or while the desktop's sound is still being opened: the
    // process ends at once all the same, cleanly.
    void programEndsWithWorkersBehind_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("a read that never returns") << "blocked-read";
        QTest::newRow("a sound device that hangs") << "hanging-sound";
        QTest::newRow("the desktop's sound being opened") << "desktop-sound";
        QTest::newRow("the window's 終了 during a load that never returns") << "window-load";
    }
    void programEndsWithWorkersBehind() {
        QFETCH(QString, mode);
        qint64 ms = 0;
        const int runs = mode == "desktop-sound" ? 10 : 1;
        for (int run = 0; run < runs; ++run) {
            const int status = runChild(mode, ms);
            QCOMPARE(status, 0);
            qInfo("%s: ended after %lld ms", qPrintable(mode), ms);
        }
    }
};

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--end-with")
        return RunEndingChild(QString::fromLocal8Bit(argv[2]), argc, argv);
    QCoreApplication app(argc, argv);
    TestLive test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live.moc"
