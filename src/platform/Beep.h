#pragma once

/// The beep of the running program: the desktop's own "bell" event sound,
/// played through libcanberra, so that a drill paced by beeps is heard also
/// where the X bell is muted or missing, as it is on many Linux desktops.
///
/// Where no sound can be played (no sound server, no sound device, no sound
/// theme) the toolkit's beep sounds instead. A beep never fails and never
/// waits for the sound: the sound plays on while the caller goes on.
///
/// These functions keep one sound context for the whole process and are to
/// be called from the window's thread only. They draw nothing and know
/// nothing of the drill.

/// Opens the sound context now, so that the first beep of a drill costs no
/// more than the later ones. Does nothing once the context is open or while
/// an earlier failure is being waited out.
void WarmUpDesktopBeep();

/// Starts the bell sound and returns at once; falls back to the toolkit's
/// beep, and to silence where there is not even a toolkit.
void DesktopBeep();
