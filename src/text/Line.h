#pragma once

#include <QString>
#include <QtGlobal>

/// What a line of a question file is for the layout, decided once when the
/// file is loaded.
enum class LineClass : qint8 {
    /// Holds a half-width character and does not begin with "&": laid out
    /// by the expression markup ("3+4", "[1/2]", "x^2").
    Expression,
    /// Holds no half-width character: shown as text ("漢字　かんじ").
    WideText,
    /// Began with a half-width "&", which is not kept: shown as text,
    /// although it holds half-width characters ("&apple").
    MarkedText,
};

/// One line as the bank stores it and the layout takes it: its text and its
/// class.
struct Line {
    QString text;
    LineClass lineClass = LineClass::Expression;
    bool operator==(const Line&) const = default;
};
