#pragma once

#include <QString>

#include <cstdio>

/// Writes `text` to the standard output or error (`stream` is stdout or
/// stderr) and flushes it, so that a message reads the same wherever it is
/// shown: UTF-8 into a file or a pipe, and on Windows the text itself into a
/// console, whatever its code page. A Windows program of the window
/// subsystem has no console of its own; started from one it writes to that
/// console. Where there is none at all the text goes nowhere.
///
/// Only writes: it neither reads the console nor changes its settings.
void PrintText(std::FILE* stream, const QString& text);
