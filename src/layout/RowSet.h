#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "text/Line.h"
#include "text/PictureLine.h"

#include <array>
#include <memory>
#include <optional>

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
    /// A reading over a base of one row: the base's code units in the row's
    /// text, which never holds the marks of furigana ("図書館" of
    /// "｜図書館《としょかん》").
    struct Ruby {
        qsizetype start = 0;
        qsizetype length = 0;
        QString reading;
        bool operator==(const Ruby&) const = default;
    };
    /// The readings of each row, by RowSet index, in the order of their
    /// bases; empty for a line without furigana, so that its rows are what
    /// they were before furigana.
    std::array<QList<Ruby>, 4> ruby;
    /// For a picture line, the picture in the rows' place: its name and
    /// caption, and its pixels once the load has them (none: a plain frame
    /// with its name). None for every other line.
    std::optional<PictureLine> picture;
    std::shared_ptr<const PictureImage> image;

    QString& operator[](int i) { return row[std::size_t(i)]; }
    const QString& operator[](int i) const { return row[std::size_t(i)]; }
    bool operator==(const RowSet&) const = default;
};

/// The bar of fractions and the bar over a root's argument, one full-width
/// character a column ("―", U+2015).
inline constexpr QChar kBar = u'\u2015';

/// The width rule: the width of one character as a reader counts it (a
/// cluster, see Clusters) in quarters of a full-width character of rows 0
/// to 2. A cluster whose first character is half-width (IsHalfWidth) takes
/// 2, any other 4: "a", "(" and "ｶ" take 2; "あ", "√", "が" written as か
/// with a combining mark, "𠮷" and an emoji with its skin tone take 4.
int ClusterQuarters(QStringView cluster);

/// The width of a text in quarters, its clusters counted by ClusterQuarters
/// in rows 0 to 2 and half that in the exponent row, whose type is half the
/// size.
int Quarters(QStringView text, bool exponentRow);
