#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

/// The beep of the running program and the thread that plays it.
///
/// The sound is made by a BeepSound: the desktop's own "bell" event sound
/// through libcanberra where the program is built with it, so that a drill
/// paced by beeps is heard also where the X bell is muted or missing, as it
/// is on many Linux desktops. Opening a sound device can block for seconds,
/// or for ever with a device that hangs on open; so a BeepPlayer plays the
/// sound on a worker thread of its own and the window's thread never waits
/// for it when it beeps, and only a moment when the player is destroyed.
///
/// A beep that cannot start in time is dropped, never queued behind a stuck
/// one: a stuck device costs one stuck beep, and the window's thread sounds
/// the toolkit's beep in place of the later ones. Where no sound can be
/// played at all (no sound server, no device, a build without libcanberra)
/// the toolkit's beep sounds instead.
///
/// Draws nothing and knows nothing of the drill.

/// One way of making the beep's sound. A BeepPlayer calls it from its worker
/// thread only, one call at a time, and destroys it there; its calls may
/// block as long as they must.
class BeepSound {
public:
    virtual ~BeepSound() = default;

    /// Prepares the sound, say by opening the sound device, so that the
    /// first beep of a drill starts as quickly as the later ones.
    virtual void warmUp() {}

    /// Starts the sound and returns; false when no sound could be played,
    /// and then the player sounds its fallback.
    virtual bool play() = 0;
};

/// The desktop's "bell" event sound through libcanberra; on Windows the
/// program's beep.wav, beside the program, played by the system's sound; or
/// null in a build with neither, where the toolkit's beep is the only one.
std::unique_ptr<BeepSound> DesktopBeepSound();

/// The toolkit's beep (QApplication::beep); silence where no
/// QGuiApplication exists. To be called on the application's thread.
void ToolkitBeep();

/// Plays beeps with a BeepSound on a worker thread, at most one beep waiting
/// while the sound is busy with another, and falls back to another beep
/// where the sound fails or is stuck.
///
/// beep and warmUp return at once, whatever the sound does; they are to be
/// called from the application's thread, and the fallback runs there too.
class BeepPlayer {
public:
    /// How long after it was asked for a beep may still start. A beep asked
    /// for while the sound has been busy for longer than this is the
    /// fallback's; one left waiting for longer is dropped. A beep marks a
    /// question coming up, and one heard later than this lags behind it.
    static constexpr qint64 kStartWithinMs = 250;
    /// How long the player's destruction waits for the worker to let go of
    /// the sound.
    static constexpr qint64 kEndWaitMs = 40;

    /// Starts the worker thread, unless `sound` is null: then there is no
    /// sound of the player's own and every beep is `fallback`, at once.
    /// `clockMs` reads milliseconds of a monotonic clock (by default the
    /// program's, from MonotonicNs); a test gives a clock of its own. Both
    /// functions are called from the worker thread as well.
    explicit BeepPlayer(std::unique_ptr<BeepSound> sound,
                        std::function<void()> fallback = ToolkitBeep,
                        std::function<qint64()> clockMs = {});
    /// Tells the worker to end and waits until it has destroyed the sound,
    /// for at most kEndWaitMs: at the program's end the sound's library must
    /// not be torn down while the worker is inside it. A worker stuck in the
    /// sound for longer ends, and destroys the sound, once the sound lets it
    /// go, or never, when the process ends first.
    ~BeepPlayer();
    BeepPlayer(const BeepPlayer&) = delete;
    BeepPlayer& operator=(const BeepPlayer&) = delete;

    /// Has the worker warm up the sound before its next beep.
    void warmUp();

    /// Asks for one beep and returns at once. With the worker idle, or busy
    /// for less than kStartWithinMs, the beep waits for it, in place of any
    /// beep already waiting; with the worker busy for longer, the fallback
    /// sounds now and nothing waits.
    void beep();

    /// True while the worker warms up or plays, or a beep or the warm-up
    /// waits for it.
    bool busy() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::function<void()> fallback;
};
