#pragma once

#include "layout/Line.h"
#include "layout/RowSet.h"

/// The two entry points of the layout and the text-line layout. They lay one
/// line into a row set by replacing or appending to its captions, choosing
/// the expression markup or the text-line layout by the line's class. They
/// know nothing of labels, fonts, colours or visibility; the window does that.

/// Blanks both row sets (the question rows empty, each answer row one
/// full-width column of blanks) and lays `line` into the question rows. A
/// text line's trimmed text is written back into `line`.
void LayoutQuestion(RowSet& questionRows, RowSet& answerRows, Line& line);

/// Lays `line` into the answer rows after what they already hold: the
/// blanking that the LayoutQuestion before it left there.
void LayoutAnswer(RowSet& answerRows, Line& line);

/// The text-line layout for wide and marked text lines: trims the text and
/// writes it back, then either splits it at its first ideographic space into
/// the upper and lower rows, or puts a short line into the main row, or wraps
/// a long one after WrapLimit - 1 characters (a wide line of 15 characters
/// wraps after 14), counted in code units as the width rule counts them; a
/// surrogate pair that the wrap would cut goes whole to the lower row. The
/// exponent row is never written.
void LayoutTextLine(RowSet& rows, Line& line);
