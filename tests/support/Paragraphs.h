#pragma once

// What a row set's rows hold as a reader sees it: its characters without
// the blanks, and the lines of a paragraph wrapped in one row, for the
// tests that check that a wrap keeps every character and breaks where the
// rules allow.

#include "layout/RowSet.h"
#include "text/TextHelpers.h"

#include <QString>
#include <QStringList>

#include <array>

/// The characters of `rows` that are not blank, row by row in `order`.
inline QString inkOf(const RowSet& rows, const std::array<int, 4>& order = {0, 1, 2, 3}) {
    QString ink;
    for (const int i : order) {
        for (const QStringView cluster : Clusters(rows[i])) {
            if (!IsBlankCluster(cluster))
                ink += cluster;
        }
    }
    return ink;
}

/// The lines of a paragraph in an upper row that wraps at `wrap` quarters,
/// trimmed.
inline QStringList paragraphLines(const QString& upper, int wrap) {
    QStringList lines;
    QString current;
    int quarters = 0;
    for (const QStringView cluster : Clusters(upper)) {
        const int width = ClusterQuarters(cluster);
        if (quarters > 0 && quarters + width > wrap) {
            lines << Trim(current);
            current.clear();
            quarters = 0;
        }
        current += cluster;
        quarters += width;
    }
    if (!Trim(current).isEmpty())
        lines << Trim(current);
    return lines;
}
