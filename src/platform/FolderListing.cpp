#include "platform/FolderListing.h"

#include <QSet>

QList<NameEdit> EditsBetween(const QStringList& from, const QStringList& to) {
    QList<NameEdit> edits;
    if (from == to)
        return edits;
    const QSet<QString> staying(to.cbegin(), to.cend());
    const QSet<QString> before(from.cbegin(), from.cend());
    // Walks both lists at once: a name of `from` that `to` lacks goes, one
    // of `to` that `from` lacks comes, and one that both hold stands where
    // it is. Neighbouring changes make one edit.
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype row = 0;
    const auto edit = [&]() -> NameEdit& {
        if (edits.isEmpty() || edits.last().row + edits.last().inserted.size() != row)
            edits.append(NameEdit{row, 0, {}});
        return edits.last();
    };
    while (i < from.size() || j < to.size()) {
        if (i < from.size() && !staying.contains(from[i])) {
            ++edit().removed;
            ++i;
        } else if (j < to.size() && !before.contains(to[j])) {
            edit().inserted.append(to[j]);
            ++j;
            ++row;
        } else if (i < from.size() && j < to.size() && from[i] == to[j]) {
            ++i;
            ++j;
            ++row;
        } else {
            // The same names in another order: the rest is replaced.
            NameEdit& rest = edit();
            rest.removed += from.size() - i;
            rest.inserted.append(to.mid(j));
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
