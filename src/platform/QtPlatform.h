#pragma once

#include "platform/Beep.h"
#include "platform/LocalFile.h"
#include "platform/Platform.h"

#include <QString>

#include <map>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>

/// The Platform of the running program, on Qt and the C++ library: the
/// monotonic clock of MonotonicNs, deadlines that Qt's event loop calls, the
/// desktop's beep played on a thread of its own (see BeepPlayer), a Mersenne
/// twister, the files of one folder, detached threads for work off the
/// window's thread, and an end through the event loop.
///
/// All the deadlines share one wake of the event loop, armed for the
/// earliest: a Linux timerfd on the clock itself where the build has it, so
/// a deadline is met to the nanosecond it names, else a precise QTimer for
/// the whole milliseconds up to it, woken again should it come early. While
/// nothing is due the event loop blocks, so a drill's waits use no processor
/// time. Needs a QCoreApplication, whose event loop makes the calls.
///
/// Its destruction, at the program's end, waits a moment for the beep's
/// worker and for work off the thread, so that no library is torn down
/// under them while they finish; a worker stuck in a sound device or a read
/// is left behind after that moment, and the program ends without it.
class QtPlatform : public Platform {
public:
    /// How long the destruction waits for each kind of worker.
    static constexpr qint64 kEndWaitMs = 40;
    /// How often the watch of a folder that has gone looks for one at its
    /// path again.
    static constexpr qint64 kWatchAgainMs = 1000;

    /// Lists and opens the question files of `folder`, and beeps with the
    /// desktop's sound, which warmUpSound() opens.
    explicit QtPlatform(QString folder);
    /// The same with `sound` in place of the desktop's sound, opened at once;
    /// null leaves only the toolkit's beep. A test gives a sound that blocks.
    QtPlatform(QString folder, std::unique_ptr<BeepSound> sound);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    qint64 monotonicNs() override;
    /// Under X11 after a round trip to the X server (WaitForDisplayServer).
    qint64 frameShownNs() override;
    TimerId schedule(qint64 deadlineNs, std::function<void()> callback) override;
    /// Wakes at the deadline itself, with no lead to wait out: some 0.1 ms
    /// late, for no processor time.
    TimerId scheduleRelaxed(qint64 deadlineNs, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void beep() override;
    /// Has the beep's worker open the sound, so that the first question's
    /// beep does not wait for the sound server's connection. The program
    /// calls it once its window has been painted: loading the sound's
    /// library and connecting to the sound server would otherwise take
    /// from the first frame. Returns at once.
    void warmUpSound();
    void seedRandom() override;
    float nextRandom() override;
    void endProgram() override;
    void listQuestionFiles(QObject* context, const QStringList& shown,
                           std::function<void(FolderListing&)> listed) override;
    void watchQuestionFolder(QObject* context, std::function<void()> changed) override;
    QString questionFolder() const override { return folder.path(); }
    std::function<OpenedFile()> fileOpener(const QString& name) const override;
    std::function<SavedFile()> newFileSaver(std::function<QString(int)> nameOf,
                                            QByteArray contents) const override;
    void runOffThread(QObject* context, std::function<void()> work,
                      std::function<void()> done) override;

private:
    class Wake;
    struct Workers;
    QtPlatform(QString folder, std::unique_ptr<BeepSound> sound, bool warmUp);

    QuestionFolder folder;
    std::mt19937 generator;
    BeepPlayer beeper;
    std::shared_ptr<Workers> workers;
    TimerId lastId = 0;
    // By deadline, then in the order scheduled.
    std::map<std::pair<qint64, TimerId>, std::function<void()>> calls;
    std::unordered_map<TimerId, qint64> deadlines;
    // The calls of scheduleRelaxed.
    std::unordered_set<TimerId> relaxed;
    std::unique_ptr<Wake> wake;

    void runDue();
    TimerId add(qint64 deadlineNs, std::function<void()> callback, bool isRelaxed);
    void arm();
    /// Runs `run` on a worker thread counted among the workers, which
    /// `run` leaves when it is done.
    void startWorker(const std::function<void()>& run);
    /// Frees `value` on a worker: a listing of 100,000 names takes
    /// milliseconds to free, which the window's thread is not to spend.
    template <typename T> void releaseOffThread(T value);
};
