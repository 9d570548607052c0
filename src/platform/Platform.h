#pragma once

#include "platform/FileSave.h"
#include "platform/FolderListing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;
class QObject;

/// Why a question file could not be opened.
enum class OpenProblem {
    None,
    /// No name was given: nothing is selected.
    NoName,
    /// The name holds a folder separator; the list offers no such name.
    BadName,
    NotFound,
    /// The name is a link whose target is gone, or a loop of links.
    DanglingLink,
    NoPermission,
    /// The name is a folder.
    Folder,
    /// A FIFO, a device, or a file of the kernel's own file systems.
    NotRegularFile,
    /// Any other failure of the open.
    CannotOpen,
};

/// An opened question file, or why there is none.
struct OpenedFile {
    std::unique_ptr<QIODevice> device;
    OpenProblem problem = OpenProblem::None;
};

/// A file saved as new, or why it is not: its name, and the result.
struct SavedFile {
    QString name;
    SaveResult result;
};

/// The program's one door to the outside world: the monotonic clock, timers
/// on it, the beep, the random generator, the folder of question files, work
/// off the window's thread and the end of the program.
///
/// The window and the drill reach the machine only through this class (the
/// bank and the layout do not reach it at all), so a test can put a fake in
/// its place whose clock, timers, work and files it controls (see
/// FakePlatform). It holds no program state of its own. Everything but the
/// functions handed to a worker is called on the window's thread only.
class Platform {
public:
    /// Names a scheduled call, for cancel; 0 names none.
    using TimerId = quint64;

    virtual ~Platform() = default;

    /// Nanoseconds of the monotonic clock: never goes back, is not moved
    /// when the time of day is set, and starts at a moment of no meaning of
    /// its own.
    virtual qint64 monotonicNs() = 0;

    /// The moment on the monotonic clock at which the window system has the
    /// frames that the windows have handed to it so far. Where handing a
    /// frame over only queues it for a display server (X11), after waiting
    /// for the server to have handled it; elsewhere the clock as it stands.
    /// A wait that begins with a frame counts from this moment.
    virtual qint64 frameShownNs() { return monotonicNs(); }

    /// Calls `callback` once, from the window's event loop, as soon as the
    /// monotonic clock has reached `deadlineNs`, never before. A deadline
    /// that has already come is called when the event loop next gets to it,
    /// after what was pending, never inside schedule. Calls with one
    /// deadline come in the order in which they were scheduled.
    virtual TimerId schedule(qint64 deadlineNs, std::function<void()> callback) = 0;
    /// As schedule, for a call that may come a fraction of a millisecond
    /// after its deadline (never before it), where waiting out the last of
    /// the time on the clock would cost the processor: a display's steps,
    /// not the drill's deadlines. The same as schedule unless a platform
    /// says otherwise.
    virtual TimerId scheduleRelaxed(qint64 deadlineNs, std::function<void()> callback) {
        return schedule(deadlineNs, std::move(callback));
    }
    /// Cancels the call `id`: it does not come. Nothing for one that has
    /// come or has been cancelled already, or for 0.
    virtual void cancel(TimerId id) = 0;

    /// Sounds the beep without blocking; never fails.
    virtual void beep() = 0;

    /// Seeds the random generator from the local time of day, taken to the
    /// whole second.
    virtual void seedRandom() = 0;

    /// The next number of the generator's sequence, 0 <= u < 1 strictly.
    virtual float nextRandom() = 0;

    /// Ends the program: the window's event loop returns once the handler
    /// in hand does, and the program ends through its destructors. Work on a
    /// worker that is stuck (a read from a share that does not answer) does
    /// not hold the end up. The caller hides its windows first and does
    /// nothing more of what it was doing.
    virtual void endProgram() = 0;

    /// The settings file that the window keeps its settings in from one
    /// start to the next; none (empty, the default) keeps nothing. Only the
    /// window's start names one, so that nothing else writes settings.
    void keepSettingsIn(const QString& file) { settingsPath = file; }
    const QString& settingsFile() const { return settingsPath; }

    /// Lists the question files ("*.txt") of the folder that the program
    /// lists on a worker and returns at once: a folder on a share that is
    /// slow, or a link into one that hangs, never holds the window up.
    /// `listed` runs on the window's thread, from its event loop, with the
    /// listing as far as the folder has answered (see FolderListing): first
    /// once the folder's names are read, again as entries that take a look
    /// each (links) come in or fail to answer, and last with the whole list
    /// and `complete` set. The first listing's edits start from `shown`, the
    /// names that the caller shows now, and each later one's from the one
    /// before. From then on fileOpener knows those names. Nothing comes once
    /// `context` has gone. What `listed` leaves in the listing (the names it
    /// showed before, swapped in) is freed off the window's thread, so that
    /// letting go of 100,000 names costs the window nothing.
    virtual void listQuestionFiles(QObject* context, const QStringList& shown,
                                   std::function<void(FolderListing&)> listed) = 0;
    /// Calls `changed` from the window's event loop whenever the entries of
    /// that folder change (a file added, removed or renamed), until `context`
    /// has gone. The watch follows the folder's path: when the folder goes
    /// (moved away, deleted) that is a change, and so is a folder that comes
    /// at the path again, whose entries are watched from then on. The caller
    /// lists the folder anew.
    virtual void watchQuestionFolder(QObject* context, std::function<void()> changed) = 0;
    /// That folder, as the user knows it: for telling the user where the
    /// program looks.
    virtual QString questionFolder() const = 0;

    /// A function that opens the file of bare name `name` in the listed
    /// folder for reading, by the name as the list showed it. It holds
    /// copies of all it needs, so that a worker may call it, also once the
    /// platform is gone.
    virtual std::function<OpenedFile()> fileOpener(const QString& name) const = 0;

    /// A function that saves `contents` as a new question file in the listed
    /// folder under the first of nameOf(1), nameOf(2), ... that no entry
    /// has, never over one (SaveNewFileAt), and returns the name with the
    /// result; after 999 names taken it gives up with the last. It holds
    /// copies of all it needs, so that a worker may call it.
    virtual std::function<SavedFile()> newFileSaver(std::function<QString(int)> nameOf,
                                                    QByteArray contents) const = 0;

    /// Runs `work` on a worker thread and returns at once; once the work is
    /// done, `done` runs on the window's thread, from its event loop, unless
    /// `context` has been destroyed by then. So a read from a slow share
    /// leaves the window live.
    ///
    /// `work` must hold copies of all it uses and touch nothing of the
    /// window's thread, the platform included: it may go on after they are
    /// gone, and a stuck one for ever. It should not throw; what it throws
    /// is dropped, and `done` still runs.
    virtual void runOffThread(QObject* context, std::function<void()> work,
                              std::function<void()> done) = 0;

private:
    QString settingsPath;
};
