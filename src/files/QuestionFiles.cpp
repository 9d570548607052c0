#include "files/QuestionFiles.h"

#include "paint/Picture.h"

#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace {

constexpr qint64 kNsPerMs = 1'000'000;

} // namespace

QuestionFiles::QuestionFiles(Platform& platform, QObject* parent)
    : QObject(parent), platform(platform) {}

QuestionFiles::~QuestionFiles() {
    stop();
}

void QuestionFiles::start() {
    if (stopped)
        return;
    platform.watchQuestionFolder(this, [this] {
        if (stopped)
            return;
        // A change told while the folder was being looked for again is
        // listed at once; one in a folder that churns waits for its gap.
        if (std::exchange(lookingAgain, false))
            platform.cancel(std::exchange(nextListing, 0));
        listSoon(0);
    });
    list();
}

void QuestionFiles::stop() {
    stopped = true;
    platform.cancel(std::exchange(slowListing, 0));
    platform.cancel(std::exchange(nextListing, 0));
    platform.cancel(std::exchange(slowLoad, 0));
}

void QuestionFiles::listAgainSoon() {
    if (!stopped)
        listSoon(0);
}

void QuestionFiles::listSoon(qint64 gapNs) {
    // Changes that come while a listing runs make one listing after it.
    if (listing) {
        listAgain = true;
        return;
    }
    if (nextListing)
        return;
    if (gapNs <= 0) {
        list();
        return;
    }
    nextListing = platform.schedule(platform.monotonicNs() + gapNs, [this] {
        nextListing = 0;
        list();
    });
}

void QuestionFiles::list() {
    platform.cancel(std::exchange(nextListing, 0));
    lookingAgain = false;
    listing = true;
    listingStartNs = platform.monotonicNs();
    // Said only while no names are shown: once they are, a listing of a
    // large folder is slow every time, and a notice that came and went at
    // each would tell the class nothing and make the window lay out anew.
    if (state != FolderState::Files) {
        slowListing = platform.schedule(listingStartNs + kSlowMs * kNsPerMs, [this] {
            slowListing = 0;
            emit listingIsSlow();
        });
    }
    platform.listQuestionFiles(this, shown, [this](FolderListing& listed) { take(listed); });
}

void QuestionFiles::take(FolderListing& listed) {
    if (stopped)
        return;
    if (!listed.edits.isEmpty()) {
        // The names before go back with the listing, which the platform
        // lets go of off the window's thread: at 100,000 names, dropping
        // them here would hold the drill's waits up for milliseconds.
        std::swap(shown, listed.names);
        emit namesEdited(listed.edits);
    }
    showAnswering(listed.unanswered);
    if (!listed.complete)
        return;
    listing = false;
    platform.cancel(std::exchange(slowListing, 0));
    switch (listed.folder) {
    case FolderListing::Folder::Listed:
        state = shown.isEmpty() ? FolderState::NoFiles : FolderState::Files;
        break;
    case FolderListing::Folder::Missing:
        state = FolderState::Missing;
        break;
    case FolderListing::Folder::Unreadable:
        state = FolderState::Unreadable;
        break;
    }
    emit folderRead(state);
    if (stopped)
        return;
    // A folder that keeps changing is listed again after a gap twice as
    // long as the listing took, so that the worker rests two thirds of the
    // time: at 100,000 files a listing takes a quarter of a second, and the
    // list still follows the folder within a second.
    const qint64 tookNs = platform.monotonicNs() - listingStartNs;
    if (std::exchange(listAgain, false)) {
        listSoon(std::max(kRelistGapMs * kNsPerMs, 2 * tookNs));
    } else if (state == FolderState::Missing || state == FolderState::Unreadable ||
               !notAnswering.isEmpty()) {
        // No watch tells of a folder that comes at the path on every system,
        // nor of an entry that answers at last.
        listSoon(kLookAgainMs * kNsPerMs);
        lookingAgain = true;
    }
}

void QuestionFiles::showAnswering(const QStringList& now) {
    if (now == notAnswering)
        return;
    const QSet<QString> before(notAnswering.cbegin(), notAnswering.cend());
    const QSet<QString> after(now.cbegin(), now.cend());
    notAnswering = now;
    // Few: the entries of a share that hangs, at most a handful.
    for (const QString& name : before) {
        if (!after.contains(name))
            if (const qsizetype row = shown.indexOf(name); row >= 0)
                emit answeringChanged(row, true);
    }
    for (const QString& name : after) {
        if (!before.contains(name))
            if (const qsizetype row = shown.indexOf(name); row >= 0)
                emit answeringChanged(row, false);
    }
}

// What a load's worker leaves for the window's thread: its own copy, which
// the worker may write until the result is taken.
namespace {
struct LoadResult {
    OpenProblem openProblem = OpenProblem::None;
    QuestionFileText read;
};
} // namespace

bool QuestionFiles::load(const QString& name) {
    if (stopped || loadingName)
        return false;
    // The file is read on a worker thread while the window goes on handling
    // its events: a file on a slow network share, or one that reads without
    // end, never freezes it. The worker has its own opener and result, for it
    // may go on after this object is gone.
    loadingName = name;
    slowLoad = platform.schedule(platform.monotonicNs() + kSlowMs * kNsPerMs, [this, name] {
        slowLoad = 0;
        emit loadIsSlow(name);
    });
    const auto result = std::make_shared<LoadResult>();
    platform.runOffThread(
        this,
        [open = platform.fileOpener(name), folder = platform.questionFolder(), result] {
            try {
                const OpenedFile file = open();
                result->openProblem = file.problem;
                if (file.device)
                    result->read = ReadQuestionFileForLoad(*file.device);
                // The pictures of its picture lines, from the file's folder,
                // decoded here rather than on the window's thread.
                if (result->read.problem == LoadProblem::None && !result->read.lines.isEmpty())
                    ReadPictures(result->read, folder);
            } catch (const std::exception&) {
                // Memory short of a 64 MiB read, say: no bank of it.
                *result = LoadResult{OpenProblem::CannotOpen, {}};
            }
        },
        [this, name, result] {
            loadingName.reset();
            platform.cancel(std::exchange(slowLoad, 0));
            if (!stopped)
                emit loadFinished(name, result->openProblem, result->read);
        });
    return true;
}
