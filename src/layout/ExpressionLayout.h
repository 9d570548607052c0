#pragma once

#include "layout/RowSet.h"

#include <QStringView>

/// The expression markup: lays an expression line out in one left-to-right
/// scan, appending to all four rows of `rows` pieces of equal width so that
/// their columns stay in line. Fractions "[a/b]" stand as numerator over bar
/// over denominator, "^" raises into the exponent row, "r" is a root with a
/// bar over its argument, and "+", "-", "*", "/" become "＋", "－", "×", "÷".
///
/// Appends only; never clears. Any text of any length is laid out without
/// failure: a "[" that opens no well-formed fraction is an ordinary character.
void LayoutExpression(RowSet& rows, QStringView text);
