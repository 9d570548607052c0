#pragma once

#include "layout/RowSet.h"

#include <QStringView>

/// The expression markup: lays an expression line out in one left-to-right
/// scan, appending to all four rows of `rows` pieces of equal width so that
/// their columns stay in line. Fractions "[a/b]" stand as numerator over bar
/// over denominator, "^" raises into the exponent row, "r" is a root with a
/// bar over its argument, and "+", "-", "*", "/" become "＋", "－", "×", "÷".
/// "(", ")" and "." stay half-width; every other character is widened, a
/// half-width katakana with its sound mark into one full-width character
/// ("ｶﾞ" gives "ガ"). A character is a cluster (see Clusters): an accented
/// letter, "𠮷" or an emoji sequence is laid out whole, one column wide.
///
/// Each call starts with superscript and root mode off, so nothing carries
/// over from one line to the next. The scan is linear in the length of the
/// line, also for lines such as ten thousand "[" without a "]".
///
/// Appends only; never clears, never touches fonts or visibility. Any text of
/// any length is laid out without failure: a "[" that is not followed by a
/// "/" and after that a "]" opens no fraction and is laid out as an ordinary
/// character ("［", raised or under a root bar as the modes say).
///
/// The columns of the four rows stay in line after the line as long as the
/// wide forms of every fraction's numerator and denominator differ in length
/// by at most 3 and the line holds no control character (U+0000 to U+001F,
/// U+007F), which has no full-width form and so stays half-width where a full
/// column is due. Nor may markup that shows nothing in a row ("]", "^", "[/]")
/// stand between two characters that Unicode joins into one when they meet:
/// the two letters of a flag, a zero-width joiner and the emoji after it,
/// Hangul jamo. They meet in that row and take one column there.
void LayoutExpression(RowSet& rows, QStringView text);

/// The four pieces that LayoutExpression appends for `text`, laid into an
/// empty row set: what the question rows hold after the line.
inline RowSet ExpressionPieces(QStringView text) {
    RowSet rows;
    LayoutExpression(rows, text);
    return rows;
}
