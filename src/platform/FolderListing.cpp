#include "platform/FolderListing.h"

#include <QSet>

#include <algorithm>

QList<NameEdit> EditsBetween(const QStringList& from, const QStringList& to) {
    QList<NameEdit> edits;
    if (from == to)
        return edits;
    // The names that both lists begin and end with stand where they are; a
    // folder that churns changes a few names of 100,000, so the sets below
    // hold those few rather than the whole folder.
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype first = 0;
    while (first < shorter && from[first] == to[first])
        ++first;
    qsizetype last = 0;
    while (last < shorter - first && from[from.size() - 1 - last] == to[to.size() - 1 - last])
        ++last;
    const qsizetype fromEnd = from.size() - last;
    const qsizetype toEnd = to.size() - last;
    // Names are distinct in each list, so a name between the two ends of
    // one list is not at the ends of the other.
    const QSet<QString> staying(to.cbegin() + first, to.cbegin() + toEnd);
    const QSet<QString> before(from.cbegin() + first, from.cbegin() + fromEnd);
    // Walks both lists at once: a name of `from` that `to` lacks goes, one
    // of `to` that `from` lacks comes, and one that both hold stands where
    // it is. Neighbouring changes make one edit.
    qsizetype i = first;
    qsizetype j = first;
    qsizetype row = first;
    const auto edit = [&]() -> NameEdit& {
        if (edits.isEmpty() || edits.last().row + edits.last().inserted.size() != row)
            edits.append(NameEdit{row, 0, {}});
        return edits.last();
    };
    while (i < fromEnd || j < toEnd) {
        if (i < fromEnd && !staying.contains(from[i])) {
            ++edit().removed;
            ++i;
        } else if (j < toEnd && !before.contains(to[j])) {
            edit().inserted.append(to[j]);
            ++j;
            ++row;
        } else if (i < fromEnd && j < toEnd && from[i] == to[j]) {
            ++i;
            ++j;
            ++row;
        } else {
            // The same names in another order: the rest up to the common
            // end is replaced.
            NameEdit& rest = edit();
            rest.removed += fromEnd - i;
            rest.inserted.append(to.mid(j, toEnd - j));
            break;
        }
    }
    return edits;
}

QStringList AppliedEdits(QStringList names, const QList<NameEdit>& edits) {
    for (const NameEdit& edit : edits) {
        names.remove(edit.row, edit.removed);
        for (qsizetype k = 0; k < edit.inserted.size(); ++k)
            names.insert(edit.row + k, edit.inserted[k]);
    }
    return names;
}
