#pragma once

// The fractions of an expression line as the markup's scan takes them,
// found independently of the layout, for the tests and fuzz targets that
// check the layout's columns against them.

#include "text/TextHelpers.h"

#include <QList>
#include <QStringView>

/// One fraction: its "[", its "/" and its "]", as positions in the line's
/// characters (its clusters, see Clusters), and the widths of its parts in
/// columns, measured widened as the layout measures them ("ｶﾞ" is one
/// column, "𠮷" one).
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
/// scan goes on after the "]"; any other "[" is an ordinary character. A
/// character is a cluster, and only a cluster of the one character "[", "/"
/// or "]" counts as that character.
inline FractionScan ScanFractions(QStringView line) {
    const QList<QStringView> clusters = Clusters(line);
    const auto find = [&](QChar c, qsizetype from) {
        for (qsizetype k = from; k < clusters.size(); ++k) {
            if (clusters[k] == QStringView(&c, 1))
                return k;
        }
        return qsizetype(-1);
    };
    const auto widened = [&](qsizetype first, qsizetype last) {
        QString part;
        for (qsizetype k = first; k < last; ++k)
            part += clusters[k];
        return Clusters(WideForm(part)).size();
    };
    FractionScan scan;
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        if (clusters[i] != u"[")
            continue;
        const qsizetype slash = find(u'/', i);
        const qsizetype close = find(u']', i);
        if (slash < 0 || close < slash) {
            scan.malformed = true;
            continue;
        }
        scan.fractions.append({i, slash, close, widened(i + 1, slash), widened(slash + 1, close)});
        i = close;
    }
    return scan;
}
