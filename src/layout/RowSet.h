#pragma once

#include <QString>
#include <QStringView>

#include <array>

/// The captions of one row set: four stacked rows of text that the window
/// shows in four labels. Index 0 is the main row, 1 the upper row
/// (numerators, root bars, the first part of a split text line), 2 the lower
/// row (denominators, the second part) and 3 the half-size exponent row.
///
/// The layout works on these texts only; the window copies them into and out
/// of its labels. Column alignment rests on the width rule below.
struct RowSet {
    enum Index { Main = 0, Upper = 1, Lower = 2, Exponent = 3 };
    std::array<QString, 4> row;

    QString& operator[](int i) { return row[std::size_t(i)]; }
    const QString& operator[](int i) const { return row[std::size_t(i)]; }
    bool operator==(const RowSet&) const = default;
};

/// The bar of fractions and the bar over a root's argument, one full-width
/// character a column ("―", U+2015).
inline constexpr QChar kBar = u'\u2015';

/// The width of a text in quarters of a full-width character of rows 0 to 2:
/// a full-width character counts 4 and a half-width one 2 in rows 0 to 2, and
/// half that in the exponent row, whose type is half the size.
int Quarters(QStringView text, bool exponentRow);
