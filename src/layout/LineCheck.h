#pragma once

#include "layout/RowSet.h"
#include "text/Line.h"

#include <array>

/// What the layout of a line says about how the board will show it, where
/// that may differ from what its writer meant: rows that the board cuts off,
/// and markup written so that the layout does not take it as markup. Pure
/// functions of rows and lines; they know the board only as the room of
/// each row in quarters, which the window derives from its design, and say
/// nothing in words.

/// The quarters (see Quarters) that each of the four rows of a set shows
/// before the board cuts it off, by RowSet index; the exponent row's are
/// quarters of the main rows too, as Quarters counts them.
using RowRoom = std::array<int, 4>;

/// Whether any row of `rows` is wider than `room` lets it be.
bool RowsCut(const RowSet& rows, const RowRoom& room);

/// Markup that the layout will not take for markup.
struct MarkupSlips {
    /// The full-width ［ ］ ／ ＾ ｒ written where the markup's [ ] / ^ r
    /// would make a fraction, a power or a root: "［１／２］", "[1／2]",
    /// "ｘ＾２", "ｒ２". The layout shows them as they are. Looked for in
    /// wide text lines and expression lines; a marked text line ("&") shows
    /// no markup in either width.
    bool fullWidth = false;
    /// In an expression line, a "[" that the markup reaches and that opens
    /// no fraction because no "]" follows it, or none follows the "/" after
    /// it: "[1/2", "[1]/2". It shows as "［". A "[" closed without a "/"
    /// ("[12]") is taken for brackets meant as such.
    bool unclosedBracket = false;
};

/// The slips of the markup in `line`.
MarkupSlips FindMarkupSlips(const Line& line);
