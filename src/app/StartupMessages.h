#pragma once

/// Qt's messages while the application is being made. Started without a
/// display, Qt aborts after three lines in English only; while these hold
/// the messages, such a start ends instead with one Japanese and one English
/// line on stderr and status 1. After a start that succeeds, the held
/// messages go on, in order, to the handler that was there before.

/// Holds Qt's messages from now on; call right before creating the
/// QApplication.
void HoldMessagesWhileStarting();

/// Passes the held messages on and stops holding; call right after the
/// QApplication was made.
void StopHoldingMessages();
