#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;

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

/// The program's one door to the outside world: the millisecond clock, the
/// window's event pump, the beep, the random generator, the folder of
/// question files, running slow work off the window's thread and ending the
/// process.
///
/// The window and the drill reach the machine only through this class (the
/// bank and the layout do not reach it at all), so a test can put a fake in
/// its place whose clock, pump and files it controls (see FakePlatform). It
/// holds no program state of its own.
class Platform {
public:
    virtual ~Platform() = default;

    /// Milliseconds of a monotonic clock as an unsigned 32-bit count that
    /// wraps to 0 after 2^32 ms.
    virtual quint32 tickCount() = 0;

    /// Handles every pending window event. When none is pending it blocks
    /// until the next one arrives, but for at most `maxWaitMs` milliseconds;
    /// a negative `maxWaitMs` sets no limit, and 0 never blocks.
    virtual void pumpEvents(qint64 maxWaitMs) = 0;

    /// Sounds the beep without blocking; never fails.
    virtual void beep() = 0;

    /// Seeds the random generator from the local time of day, taken to the
    /// whole second.
    virtual void seedRandom() = 0;

    /// The next number of the generator's sequence, 0 <= u < 1 strictly.
    virtual float nextRandom() = 0;

    /// Ends the process with status 0, also from inside a nested event loop.
    /// The program's own platform never returns from it. A test's fake
    /// records the end and returns, so the caller must do nothing more of
    /// what it was doing; the window and the drill stop there.
    virtual void endProgram() = 0;

    /// The names of the question files ("*.txt") in the folder that the
    /// program lists, sorted as a file manager sorts them.
    virtual QStringList listQuestionFiles() = 0;
    /// That folder, as the user knows it: for telling the user where the
    /// program looks.
    virtual QString questionFolder() const = 0;

    /// Opens the file of bare name `name` in the listed folder for reading, by
    /// the name as the list showed it. Safe to call from a worker thread.
    virtual OpenedFile openFile(const QString& name) = 0;

    /// Runs `work` on a worker thread and handles the window's events until
    /// it is done, then returns; an exception thrown by `work` is thrown
    /// again here. So a read of a file on a slow share leaves the window
    /// live: its handlers run meanwhile, the exit command ends the program at
    /// once, and the caller decides what the other commands do until then.
    /// `work` must touch nothing that the window's thread uses meanwhile.
    virtual void runLive(const std::function<void()>& work) = 0;
};
