#pragma once

#include "platform/LocalFile.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QMap>

#include <functional>
#include <map>
#include <vector>

/// A Platform for tests: a clock that only the pump moves, a pump that runs
/// scheduled actions (a click at 1500 ms, a pause at 500 ms), counters for
/// beeps and pump calls, a scripted random sequence, in-memory files and a
/// folder of its own, live work that runs inline on the caller's thread, and
/// an end of the program that a test can see.
///
/// A pump call runs the actions that are due. When none is due it moves the
/// clock to the next action or to the call's wait limit, whichever comes
/// first, as the real pump blocks until an event or the deadline. So a drill
/// of a hundred questions of four seconds each runs in milliseconds.
class FakePlatform : public Platform {
public:
    /// The fake clock in milliseconds; a test may set it (near 2^32, say).
    quint32 now = 0;
    /// Counters of calls to the pump and to the beep.
    int pumpCalls = 0;
    int beeps = 0;
    /// How far the clock moves at every pump call on top of the waiting, to
    /// model the time that handling events takes; 0 by default.
    quint32 pumpCost = 0;
    /// A pump call that would block for ever with nothing scheduled throws
    /// std::logic_error; so does the pump call after this many.
    int pumpLimit = 10'000'000;
    /// Called at the start of every pump call with its wait limit, and at
    /// every beep, so a test can see them in order among other calls.
    std::function<void(qint64 maxWaitMs)> onPump;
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
    /// How often endProgram was called. The fake does not end the process:
    /// it records the end, and the program is expected to stop.
    int endCalls = 0;

    /// Calls of runLive so far.
    int liveRuns = 0;
    /// Called inside runLive just before the work runs, in place of the
    /// window events that the real platform handles while the work runs on
    /// its worker thread: a test clicks here what the user clicks during a
    /// slow load. If it ends the program (the exit command), the work does
    /// not run, as the real program ends without waiting for it.
    std::function<void()> whileLive;

    /// Runs `action` from the first pump call at or after tick `tick`.
    void at(quint32 tick, std::function<void()> action);
    /// Runs `action` `ms` milliseconds from now.
    void after(quint32 ms, std::function<void()> action) { at(now + ms, std::move(action)); }
    /// True while actions remain scheduled.
    bool pending() const { return !actions.empty(); }

    quint32 tickCount() override { return now; }
    void pumpEvents(qint64 maxWaitMs) override;
    void beep() override;
    void seedRandom() override { ++seedCalls; }
    float nextRandom() override;
    void endProgram() override { ++endCalls; }
    QStringList listQuestionFiles() override;
    QString questionFolder() const override { return folder; }
    OpenedFile openFile(const QString& name) override;
    void runLive(const std::function<void()>& work) override;

private:
    // Keyed by the elapsed time since the fake was made, so that a clock set
    // near 2^32 keeps its actions in order across the wrap.
    std::multimap<quint64, std::function<void()>> actions;
    quint64 elapsed = 0;
    quint32 seen = 0;
    quint32 generator = 12345;
    QuestionFolder listed{QString()};

    quint64 elapsedNow();
    bool runDueAction();
};
