#pragma once

// The fractions of an expression line as the markup's scan takes them,
// found independently of the layout, for the tests and fuzz targets that
// check the layout's columns against them.

#include "text/TextHelpers.h"

#include <QList>
#include <QStringView>

/// One fraction: its "[", its "/" and its "]", as positions in the line, and
/// the widths of its parts in columns, measured widened as the layout
/// measures them ("ｶﾞ" is one column).
struct FractionSpan {
    qsizetype open = 0;
    qsizetype slash = 0;
    qsizetype close = 0;
    qsizetype numeratorWidth = 0;
    qsizetype denominatorWidth = 0;
    qsizetype numerator() const { return numeratorWidth; }
    qsizetype denominator() const { return denominatorWidth; }
    /// By how many characters the two parts differ.
    qsizetype imbalance() const {
        const qsizetype difference = numerator() - denominator();
        return difference < 0 ? -difference : difference;
    }
};

struct FractionScan {
    QList<FractionSpan> fractions;
    /// Whether the scan reached a "[" that opens no fraction (no "/" after
    /// it, or its first "]" before its first "/").
    bool malformed = false;
};

/// Scans `line` as the markup does: a "[" that the scan reaches opens a
/// fraction up to the first "/" and the first "]" after that "[", and the
/// scan goes on after the "]"; any other "[" is an ordinary character.
inline FractionScan ScanFractions(QStringView line) {
    FractionScan scan;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'[')
            continue;
        const qsizetype slash = line.indexOf(u'/', i);
        const qsizetype close = line.indexOf(u']', i);
        if (slash < 0 || close < slash) {
            scan.malformed = true;
            continue;
        }
        scan.fractions.append({i, slash, close, WideForm(line.sliced(i + 1, slash - i - 1)).size(),
                               WideForm(line.sliced(slash + 1, close - slash - 1)).size()});
        i = close;
    }
    return scan;
}
