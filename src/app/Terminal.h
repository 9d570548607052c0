#pragma once

/// What the commands give the terminal: names that cannot act on it, and
/// standard output whose loss is told.
///
/// A file name may hold any byte but "/" and NUL: a newline that would start
/// a line of its own in a report ("evil.txt: read as UTF-8; 3 questions;
/// nothing to note."), an ESC that colours the terminal, a right-to-left
/// override that turns the rest of the line around. TerminalName shows such
/// characters as C writes them in a string (\n, \t, \x1b, \u202e), and a
/// backslash as "\\", so that what the terminal shows is one line and tells
/// the names apart. It changes nothing else: 問題.txt stays 問題.txt.

#include <QByteArray>
#include <QString>

/// `name`, decoded, with its control characters written out.
QString TerminalName(const QString& name);
/// The path `bytes` as ShownPath shows it, with its control characters
/// written out.
QString TerminalName(const QByteArray& bytes);

/// Writes `text` to the standard output, in UTF-8, and flushes it. When that
/// fails (a full disk, "> /dev/full", a closed output) says so in both
/// languages on the standard error output and returns false: a report that
/// was lost is no success.
bool PrintToStandardOutput(const QString& text);
