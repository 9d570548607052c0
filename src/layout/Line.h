#pragma once

#include <QString>
#include <QtGlobal>

/// What a line of a question file is for the layout, decided once when the
/// file is loaded. The value is the factor of a text line's wrap limit, and
/// a slot of the bank that was never written reads as an expression line.
enum class LineClass : qint16 {
    /// Holds a half-width character and does not begin with "&": laid out
    /// by the expression markup ("3+4", "[1/2]", "x^2").
    Expression = 0,
    /// Holds no half-width character: shown as text ("漢字　かんじ").
    WideText = 1,
    /// Began with a half-width "&", which is not kept: shown as text,
    /// although it holds half-width characters ("&apple").
    MarkedText = 2,
};

/// The number of characters from which a text line of class `lineClass`
/// wraps: a wide line of 15 characters wraps after 14, a marked line of 30
/// (its characters mostly half-width) after 29. Not used for expressions.
constexpr qsizetype WrapLimit(LineClass lineClass) {
    return 15 * qsizetype(lineClass);
}

/// One line as the bank stores it and the layout takes it: its text and its
/// class.
struct Line {
    QString text;
    LineClass lineClass = LineClass::Expression;
    bool operator==(const Line&) const = default;
};
