#pragma once

#include "bank/QuestionFile.h"
#include "check/FileCheck.h"

#include <QFont>
#include <QString>
#include <QStringList>

/// What the window's notice says after a load, and how a notice fits its
/// label: the notes of what a load left out and the notices of the file's
/// lines as sentences, kept to the label's two lines, and long names
/// shortened in their middle. Knows the design for the room of the rows;
/// the sentences themselves are worded in Messages.

/// The room of the board's rows, in quarters, from the design: how far each
/// row reaches before the board's right edge, and a fixed row no further
/// than its width, past which it goes on in a line of its own that the
/// rows below hide.
BoardRoom DesignBoardRoom();

/// The sentences of a load's notice, in the order of the lines: what the
/// load left out (a last question without its answer with its line), and
/// one for each kind of notice of the file's lines, with the first line it
/// applies to and how many others. `canDraw` says which characters the rows
/// draw.
QStringList LoadNoticeSentences(const QuestionFileText& read, const CanDraw& canDraw);

/// The lines of the window's notice.
inline constexpr int kNoticeLines = 2;

/// `sentences` as a label `width` pixels wide in `font`, which wraps its
/// text, shows them in at most `lines` lines: all of them one after another
/// where they fit, else as many as fit and after them how many more there
/// are (MoreNoticesText).
QString FitNotice(const QStringList& sentences, const QFont& font, int width, int lines);

/// `name` shortened in its middle, with "…", to at most `width` pixels in
/// `font`, so that the start and the end of a long file name stay in view.
QString ElidedName(const QString& name, const QFont& font, int width);
