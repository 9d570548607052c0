#pragma once

#include "platform/LocalFile.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

/// A Platform for tests: a clock that only the test moves, one queue of the
/// calls that the program schedules and of the test's own actions ("a click
/// at 1500 ms"), run in the order of their deadlines on that clock, work off
/// the thread that runs in the same queue, counters for beeps and calls, a
/// scripted random sequence, in-memory files and a folder of its own, and an
/// end of the program that a test can see.
///
/// Nothing runs by itself: a test runs the queue with runDue, runUntil,
/// runUntilIdle or runWhile, each of which moves the clock to the deadline
/// of every call it makes. So a drill of a hundred questions of four seconds
/// each runs in milliseconds. Once the program has ended, the queue runs no
/// more, as the real event loop has returned.
class FakePlatform : public Platform {
public:
    /// The clock in milliseconds and in nanoseconds.
    qint64 nowMs() const { return clockNs / 1'000'000; }
    qint64 monotonicNs() override { return clockNs; }
    /// The clock after `displayServerNs` more, as a display server's round
    /// trip takes that long; each moment is kept in `framesShownNs`.
    qint64 frameShownNs() override {
        clockNs += displayServerNs;
        framesShownNs.push_back(clockNs);
        return clockNs;
    }
    qint64 displayServerNs = 0;
    std::vector<qint64> framesShownNs;
    /// Sets the clock forward to `ms`, far from 0 say, or inside an action
    /// as a handler that takes that long; never back.
    void setNowMs(qint64 ms);

    /// Runs `action` at `ms` on the clock, or at once when the clock has
    /// passed it; `after` counts from now.
    void at(qint64 ms, std::function<void()> action);
    void after(qint64 ms, std::function<void()> action) { at(nowMs() + ms, std::move(action)); }
    /// The calls scheduled and not yet run, the test's actions included.
    int pending() const { return int(calls.size()); }

    /// Runs every call whose deadline has come; a call scheduled meanwhile
    /// for a deadline that has come too runs after the others.
    void runDue();
    /// Runs the calls due up to `ms`, in order; the clock then reads `ms`.
    void runUntil(qint64 ms);
    /// Runs the calls in order until none is left.
    void runUntilIdle();
    /// Runs the calls in order while `condition` holds: until a run is over,
    /// say. Throws std::logic_error when none is left while it still holds,
    /// as a drill held by a pause that nothing will resume would wait for
    /// ever.
    void runWhile(const std::function<bool()>& condition);
    /// Each run function throws std::logic_error after this many calls: a
    /// program that schedules without end fails its test instead of hanging
    /// it. A run function called from inside a call throws too.
    int callLimit = 10'000'000;
    /// Calls run so far, the test's actions included.
    int callsRun = 0;
    /// Called before every call, with the clock where the last call left
    /// it, as the real event loop is about to wait for the next event: where
    /// a test looks at the window between two steps of a run.
    std::function<void()> beforeEach;

    /// Beeps so far; called at every beep.
    int beeps = 0;
    std::function<void()> onBeep;

    /// Numbers that nextRandom returns first, in order; after them a fixed
    /// pseudo-random sequence follows.
    std::vector<float> randomScript;
    int randomDraws = 0;
    int seedCalls = 0;

    /// Files that the platform lists and opens by name, in memory. They are
    /// listed with those of `folder` and found before them.
    QMap<QString, QByteArray> files;
    /// A folder whose question files the platform lists and opens too, for
    /// what memory cannot hold (a folder named "x.txt", a file without read
    /// permission); none when empty.
    QString folder;
    /// New files are saved into `folder`, or without one into `files`; with
    /// this set, each save fails with the system's error of that number
    /// (ENOSPC, a disk that is full) and nothing is written.
    int saveError = 0;
    /// How often endProgram was called.
    int endCalls = 0;

    /// How long work off the thread takes on the clock: it runs, and then
    /// its `done`, that many milliseconds after it was started. Negative:
    /// it never ends, as a read from a file system that does not answer,
    /// unless the test lets it go with releaseStuckWork.
    qint64 workMs = 0;
    /// Work started so far, and work that is stuck now.
    int worksStarted = 0;
    int stuckWorks() const { return int(stuck.size()); }
    /// Lets the stuck work go at once, as a share that answers at last.
    void releaseStuckWork();

    /// How long a listing of the folder takes on the clock; negative: it
    /// never ends, as a folder on a share that does not answer.
    qint64 listMs = 0;
    /// Names listed (of `files` or of `folder`) whose entry does not answer
    /// its look, as a link into a share that hangs: a listing lists the
    /// others first, and `lookMs` later these, as not answering.
    QSet<QString> hangingLooks;
    qint64 lookMs = kEntryLookMs;
    /// Listings started so far.
    int listingsStarted = 0;
    /// Tells the watchers of the folder that its entries have changed, as
    /// the file system does when a file is added or removed.
    void folderChanged();

    TimerId schedule(qint64 deadlineNs, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void beep() override;
    void seedRandom() override { ++seedCalls; }
    float nextRandom() override;
    void endProgram() override { ++endCalls; }
    void listQuestionFiles(QObject* context, const QStringList& shown,
                           std::function<void(FolderListing&)> listed) override;
    void watchQuestionFolder(QObject* context, std::function<void()> changed) override;
    QString questionFolder() const override { return folder; }
    std::function<OpenedFile()> fileOpener(const QString& name) const override;
    std::function<SavedFile()> newFileSaver(std::function<QString(int)> nameOf,
                                            QByteArray contents) const override;
    void runOffThread(QObject* context, std::function<void()> work,
                      std::function<void()> done) override;

private:
    struct Work {
        QPointer<QObject> context;
        std::function<void()> work;
        std::function<void()> done;
    };

    qint64 clockNs = 0;
    TimerId lastId = 0;
    // By deadline, then in the order scheduled.
    std::map<std::pair<qint64, TimerId>, std::function<void()>> calls;
    std::unordered_map<TimerId, qint64> deadlines;
    std::vector<Work> stuck;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> folderWatchers;
    bool running = false;
    quint32 generator = 12345;
    QuestionFolder listed{QString()};

    template <typename Go> void run(Go go);
    void runFirst();
    void finish(Work& work);
};
