#pragma once

class QWidget;

// A board's frames on time: what a deadline changes painted at once, so that
// the wait that follows counts from when it was shown.

/// Paints what has changed in the window `window`, if it is shown, and
/// hands it to the window system now, instead of when the event loop gets
/// to it.
void PaintNow(QWidget& window);
