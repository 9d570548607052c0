#pragma once

#include "layout/RowSet.h"
#include "text/Line.h"

/// The rows of a question and of an answer: one line laid into a row set,
/// by the expression markup or the text-line layout as the line's class
/// says. Pure functions of the line; they know nothing of labels, fonts,
/// colours or visibility.

/// The number of characters from which a text line wraps: a wide line of 15
/// characters wraps after 14, a marked line of 30 (its characters mostly
/// half-width) after 29. An expression line never wraps, and has none (0).
constexpr qsizetype WrapLimit(LineClass lineClass) {
    switch (lineClass) {
    case LineClass::WideText:
        return 15;
    case LineClass::MarkedText:
        return 30;
    case LineClass::Expression:
        break;
    }
    return 0;
}

/// The question rows of `line`.
RowSet LayoutQuestion(const Line& line);

/// The answer rows while no answer is laid out: each row one full-width
/// column of blanks, which every answer begins with.
RowSet BlankAnswer();

/// The answer rows of `line`: the line laid out behind the blank column of
/// BlankAnswer, so that the answer rows begin one column further right than
/// the question rows.
RowSet LayoutAnswer(const Line& line);

/// The text-line layout for wide and marked text lines, into `rows`: trims
/// the text, then either splits it at its first ideographic space into the
/// upper and lower rows, or puts a short line into the main row, or wraps a
/// long one after WrapLimit - 1 characters (a wide line of 15 characters
/// wraps after 14). Characters are counted as clusters (see Clusters), so
/// the wrap never parts a character from its marks, and "𠮷" or an emoji
/// counts one. Rows it does not write keep what they hold; the exponent row
/// is never written.
void LayoutTextLine(RowSet& rows, const Line& line);
