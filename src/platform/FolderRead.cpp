// What a reading of the question folder found, the same on every system;
// the reading itself is the system's (LocalFile.cpp, LocalFileWindows.cpp).
// Here too the looks at the entries that need one, bounded in time alike.

#include "platform/FileSave.h"
#include "platform/LocalFile.h"

#include <QElapsedTimer>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

QHash<QString, QByteArray> FolderRead::bytesOf() const {
    QHash<QString, QByteArray> bytes;
    bytes.reserve(files.size());
    for (const ListedFile& file : files)
        bytes.insert(file.shown, file.bytes);
    return bytes;
}

QStringList FolderRead::names() const {
    QStringList names;
    names.reserve(files.size());
    for (const ListedFile& file : files)
        names.append(file.shown);
    return names;
}

QStringList FolderRead::unanswered() const {
    QStringList names;
    for (const ListedFile& file : files) {
        if (!file.answered)
            names.append(file.shown);
    }
    return names;
}

namespace {

// The entries whose look has not answered yet, by path, of every call: a
// later call gives them NotAnswering at once, rather than leave one more
// thread stuck on the same entry.
std::mutex stuckMutex;
QSet<QByteArray> stuckLooks;

bool isStuck(const QByteArray& path) {
    const std::lock_guard lock(stuckMutex);
    return stuckLooks.contains(path);
}

// The looks of one call, which a helper thread makes in order while the
// caller waits for them. When one takes too long, the caller moves on with
// a helper of the next generation; the one stuck sees that it was left once
// its look returns, and ends.
struct Looks {
    std::mutex mutex;
    std::condition_variable moved;
    QList<QByteArray> paths;
    QList<LookResult> results;
    qsizetype done = 0;
    int generation = 0;
};

void lookAt(const std::shared_ptr<Looks>& looks, int generation, qsizetype from,
            const EntryLook& look) {
    const qsizetype count = looks->paths.size();
    for (qsizetype i = from; i < count; ++i) {
        const QByteArray& path = looks->paths[i];
        const LookResult result = isStuck(path) ? LookResult::NotAnswering
                                  : look(path)  ? LookResult::File
                                                : LookResult::NoFile;
        const std::lock_guard lock(looks->mutex);
        if (looks->generation != generation) {
            // Left behind: this entry answers at last, and may be looked at
            // again.
            const std::lock_guard stuck(stuckMutex);
            stuckLooks.remove(path);
            return;
        }
        looks->results[i] = result;
        looks->done = i + 1;
        // Woken now and then, and at the end: the caller reports at its own
        // pace, and sees a look that is stuck by the time it waits.
        if ((i & 63) == 0 || i + 1 == count)
            looks->moved.notify_all();
    }
}

// Called with the looks' mutex held.
void startLooking(const std::shared_ptr<Looks>& looks, int generation, qsizetype from,
                  const EntryLook& look) {
    try {
        std::thread([looks, generation, from, look] {
            lookAt(looks, generation, from, look);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the looks are made here, as they come.
        looks->mutex.unlock();
        lookAt(looks, generation, from, look);
        looks->mutex.lock();
    }
}

} // namespace

QList<LookResult> LookAtEntries(const QList<QByteArray>& paths, const EntryLook& look,
                                qint64 lookMs, qint64 progressMs,
                                const std::function<void(const QList<LookResult>&)>& progress) {
    if (paths.isEmpty())
        return {};
    auto looks = std::make_shared<Looks>();
    looks->paths = paths;
    looks->results.fill(LookResult::NoFile, paths.size());
    // Past this many entries that do not answer, the share is taken to hang
    // as a whole, and no more threads are left stuck on it.
    constexpr int kMostStuck = 4;
    int stuck = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    std::unique_lock lock(looks->mutex);
    startLooking(looks, looks->generation, 0, look);
    while (looks->done < looks->paths.size()) {
        const qsizetype before = looks->done;
        const bool moved = looks->moved.wait_for(lock, std::chrono::milliseconds(lookMs),
                                                 [&] { return looks->done != before; });
        bool unanswered = false;
        if (!moved) {
            // The look at entry `done` has not answered.
            const qsizetype at = looks->done;
            ++looks->generation;
            const qsizetype upTo = ++stuck < kMostStuck ? at + 1 : looks->paths.size();
            {
                const std::lock_guard stuckLock(stuckMutex);
                stuckLooks.insert(looks->paths[at]);
            }
            for (qsizetype i = at; i < upTo; ++i)
                looks->results[i] = LookResult::NotAnswering;
            looks->done = upTo;
            if (upTo < looks->paths.size())
                startLooking(looks, looks->generation, upTo, look);
            unanswered = true;
        }
        if (progress && (unanswered || sinceReport.hasExpired(progressMs)) &&
            looks->done < looks->paths.size()) {
            const QList<LookResult> soFar = looks->results.first(looks->done);
            lock.unlock();
            progress(soFar);
            lock.lock();
            sinceReport.start();
        }
    }
    return looks->results;
}

NewFileResult SaveNewFileIn(const QByteArray& folder,
                            const std::function<QByteArray(int)>& nameBytesOf,
                            const QByteArray& contents) {
    NewFileResult saved;
    for (saved.attempt = 1; saved.attempt <= 999; ++saved.attempt) {
        saved.result = SaveNewFileAt(folder + nameBytesOf(saved.attempt), contents);
        if (saved.result.problem != SaveProblem::CannotWrite || saved.result.error != EEXIST)
            return saved;
    }
    saved.attempt = 999;
    return saved;
}
