/*
 * Simulates time, threads, randomness and files for a program under test, all on one thread.
 * Scheduled calls, test actions, folder listings and off-thread work with a delay that is not
 * negative go into one queue ordered by deadline, then by id. The run functions share one loop
 * that takes the earliest call out, moves the clock up to its deadline and makes it. That loop
 * stops for good once the program's end has been counted. Callbacks tied to a QObject check that
 * it still exists before they reach it.
 */
#include "platform/FakePlatform.h"

#include "platform/LocalFile.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <utility>

// Moves the clock only. Calls whose deadlines it passes stay queued until a run function is used,
// and then run without setting the clock back.
void FakePlatform::setNowMs(qint64 ms) {
    const qint64 ns = ms * 1'000'000;
    if (ns < clockNs)
        throw std::logic_error("FakePlatform: the clock cannot go back");
    clockNs = ns;
}

void FakePlatform::at(qint64 ms, std::function<void()> action) {
    schedule(ms * 1'000'000, std::move(action));
}

// Ids only grow, so they break ties: of two calls for the same deadline, the one scheduled first
// has the smaller key and runs first. Both maps must change together, as cancel finds the queue
// key through `deadlines`.
Platform::TimerId FakePlatform::schedule(qint64 deadlineNs, std::function<void()> callback) {
    const TimerId id = ++lastId;
    calls.emplace(std::pair(deadlineNs, id), std::move(callback));
    deadlines.emplace(id, deadlineNs);
    return id;
}

// An id that has already run, or was cancelled before, is ignored. That includes a call cancelling
// itself, as runFirst forgets the id before it makes the call.
void FakePlatform::cancel(TimerId id) {
    const auto found = deadlines.find(id);
    if (found == deadlines.end())
        return;
    calls.erase(std::pair(found->second, id));
    deadlines.erase(found);
}

template <typename Go> void FakePlatform::run(Go go) {
    if (running)
        throw std::logic_error("FakePlatform: the queue was run from inside one of its calls");
    running = true;
    // Clears the flag also when a call throws, so that the platform can be run again afterwards.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running};
    int made = 0;
    // The end is tested before `go`, so a runWhile whose condition still holds returns quietly
    // after the program's end instead of throwing over an empty queue.
    while (endCalls == 0 && go()) {
        if (++made > callLimit)
            throw std::logic_error("FakePlatform: the call limit was reached");
        runFirst();
    }
}

void FakePlatform::runFirst() {
    if (beforeEach) {
        beforeEach();
        // The hook may have cancelled the last call, so the queue is looked at again and its first
        // entry is taken only now.
        if (calls.empty())
            return;
    }
    // Taken out before it runs: a call may schedule and cancel others.
    const auto first = calls.begin();
    const auto [deadlineNs, id] = first->first;
    auto call = std::move(first->second);
    calls.erase(first);
    deadlines.erase(id);
    // An overdue call must not turn the clock back: with the clock at 2000 ms, a call due at 1500
    // ms runs at 2000.
    clockNs = std::max(clockNs, deadlineNs);
    ++callsRun;
    call();
}

void FakePlatform::runDue() {
    run([this] { return !calls.empty() && calls.begin()->first.first <= clockNs; });
}

void FakePlatform::runUntil(qint64 ms) {
    const qint64 limitNs = ms * 1'000'000;
    run([this, limitNs] { return !calls.empty() && calls.begin()->first.first <= limitNs; });
    // After the program's end the clock stays where the last call left it, so a test can read when
    // the end came.
    if (endCalls == 0)
        clockNs = std::max(clockNs, limitNs);
}

void FakePlatform::runUntilIdle() {
    run([this] { return !calls.empty(); });
}

void FakePlatform::runWhile(const std::function<bool()>& condition) {
    run([this, &condition] {
        if (!condition())
            return false;
        if (calls.empty())
            throw std::logic_error("FakePlatform: nothing is left to run, and it would wait for "
                                   "ever");
        return true;
    });
}

void FakePlatform::beep() {
    ++beeps;
    if (onBeep)
        onBeep();
}

float FakePlatform::nextRandom() {
    const int index = randomDraws++;
    if (index < int(randomScript.size()))
        return randomScript[std::size_t(index)];
    // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every run. The
    // upper 24 bits fit a float exactly, so the result is at least 0 and at most
    // 16777215/16777216, never 1.
    generator = generator * 1664525u + 1013904223u;
    return float(generator >> 8) / 16777216.0f;
}

// `shown` is kept as it was at the call, while the folder, the files and the hanging names are
// read when the listing comes due, so a test can change them in between. With a negative `listMs`
// the listing is counted but `listed` is never called.
void FakePlatform::listQuestionFiles(QObject* context, const QStringList& shown,
                                     std::function<void(FolderListing&)> listed) {
    ++listingsStarted;
    if (listMs < 0)
        return;
    after(listMs, [this, guard = QPointer<QObject>(context), shown, listed = std::move(listed)] {
        if (!guard)
            return;
        FolderListing listing;
        if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
            listing.folder = FolderListing::Folder::Missing;
        } else {
            listing.names = files.keys();
            if (!folder.isEmpty()) {
                this->listed = QuestionFolder(folder);
                for (const QString& name : this->listed.list()) {
                    // A name held in memory too is listed once, and fileOpener then serves the
                    // bytes in memory.
                    if (!files.contains(name))
                        listing.names << name;
                }
            }
        }
        std::sort(listing.names.begin(), listing.names.end(),
                  [](const QString& a, const QString& b) {
                      // Names that differ only in case compare equal here, so the exact comparison
                      // decides and the order is always the same: "B.txt" comes before "b.txt".
                      const int folded = a.compare(b, Qt::CaseInsensitive);
                      return folded != 0 ? folded < 0 : a < b;
                  });
        for (const QString& name : std::as_const(listing.names)) {
            if (hangingLooks.contains(name))
                listing.unanswered << name;
        }
        listing.complete = true;
        listing.edits = EditsBetween(shown, listing.names);
        if (listing.unanswered.isEmpty()) {
            listed(listing);
            return;
        }
        // The names that answer first; those that do not once their looks
        // are given up.
        FolderListing first = listing;
        first.complete = false;
        first.unanswered.clear();
        first.names.removeIf([this](const QString& name) { return hangingLooks.contains(name); });
        first.edits = EditsBetween(shown, first.names);
        // The second answer's edits start from the first answer's names, which have replaced
        // `shown` by then. With a shown, a, b and c listed and b hanging, the first edits lead
        // from a to a, c and the second from a, c to a, b, c.
        listing.edits = EditsBetween(first.names, listing.names);
        listed(first);
        after(lookMs, [guard, listing, listed]() mutable {
            if (guard)
                listed(listing);
        });
    });
}

void FakePlatform::watchQuestionFolder(QObject* context, std::function<void()> changed) {
    folderWatchers.emplace_back(context, std::move(changed));
}

void FakePlatform::folderChanged() {
    for (const auto& [context, changed] : folderWatchers) {
        // Watchers are told through the queue, not from inside this function. The context is
        // checked again when the call runs, as it may be destroyed in between.
        if (context)
            after(0, [guard = context, changed = changed] {
                if (guard)
                    changed();
            });
    }
}

// The contents of a file in memory are captured here, so a later change to `files` does not reach
// an opener already made.
std::function<OpenedFile()> FakePlatform::fileOpener(const QString& name) const {
    const auto found = files.constFind(name);
    if (found != files.constEnd()) {
        return [bytes = *found] {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            return OpenedFile{std::move(buffer), OpenProblem::None};
        };
    }
    if (folder.isEmpty())
        return [] { return OpenedFile{nullptr, OpenProblem::NotFound}; };
    // Opened by the bytes the name was listed with, as the program does.
    const QuestionFolder opener = listed.path() == folder ? listed : QuestionFolder(folder);
    return [opener, name] { return opener.open(name); };
}

std::function<SavedFile()> FakePlatform::newFileSaver(std::function<QString(int)> nameOf,
                                                      QByteArray contents) const {
    // The test's platform outlives what it runs.
    auto* self = const_cast<FakePlatform*>(this);
    return [self, nameOf = std::move(nameOf), contents = std::move(contents)] {
        // Read when the saver runs, not when it is made, so a test can set the error in between.
        if (self->saveError != 0)
            return SavedFile{nameOf(1), {SaveProblem::CannotWrite, self->saveError}};
        if (self->folder.isEmpty()) {
            int attempt = 1;
            // Attempts count from 1 and the first free name wins: with the names of 1 and 2 taken,
            // the file is saved under that of 3.
            while (self->files.contains(nameOf(attempt)))
                ++attempt;
            self->files.insert(nameOf(attempt), contents);
            return SavedFile{nameOf(attempt), {}};
        }
        const NewFileResult saved = SaveNewFileIn(
            QuestionFolder(self->folder).nativePath(),
            [&nameOf](int attempt) { return NativePath(nameOf(attempt)); }, contents);
        return SavedFile{nameOf(saved.attempt), saved.result};
    };
}

void FakePlatform::runOffThread(QObject* context, std::function<void()> work,
                                std::function<void()> done) {
    ++worksStarted;
    Work started{context, std::move(work), std::move(done)};
    if (workMs < 0) {
        // Stuck work stays out of the queue, so it does not count as pending, and runWhile throws
        // if nothing else is left to run.
        stuck.push_back(std::move(started));
        return;
    }
    after(workMs, [this, started]() mutable { finish(started); });
}

void FakePlatform::releaseStuckWork() {
    // The list is emptied first because a `done` may start work that gets stuck again; that goes
    // into the fresh list and waits for the next release.
    std::vector<Work> released = std::exchange(stuck, {});
    for (Work& work : released)
        finish(work);
}

void FakePlatform::finish(Work& work) {
    // The work runs whatever happened meanwhile, as a worker thread does;
    // its result comes back only to a program that goes on.
    work.work();
    if (work.context && endCalls == 0)
        work.done();
}
