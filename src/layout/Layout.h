#pragma once

#include "layout/RowSet.h"

#include <QString>
#include <QtGlobal>

/// The two entry points of the layout and the text-line layout. They lay one
/// line (its text and its class: 0 expression, 1 wide text, 2 marked text)
/// into a row set by replacing or appending to its captions. They know
/// nothing of labels, fonts or visibility; the window does that.

/// Blanks both row sets (the question rows empty, each answer row one
/// full-width column of blanks) and lays the line into the question rows.
/// A text line's trimmed text is written back into `curText`.
void LayoutQuestion(RowSet& mon, RowSet& kota, QString& curText, qint16 curClass);

/// Lays the line into the answer rows after what they already hold: the
/// blanking that the LayoutQuestion before it left there.
void LayoutAnswer(RowSet& kota, QString& curText, qint16 curClass);

/// The text-line layout for class 1 and 2 lines: trims `curText` and writes
/// it back, then either splits it at its first ideographic space into the
/// upper and lower rows, or puts a short line into the main row, or wraps a
/// long one after 15 * curClass - 1 characters (a wide line of 15 characters
/// wraps after 14), counted in code units as the width rule counts them; a
/// surrogate pair that the wrap would cut goes whole to the lower row. The
/// exponent row is never written.
void LayoutTextLine(RowSet& rows, QString& curText, qint16 curClass);
