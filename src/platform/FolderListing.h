#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One change of a list of names: at `row`, `removed` names go and the
/// names of `inserted` come in their place.
struct NameEdit {
    qsizetype row = 0;
    qsizetype removed = 0;
    QStringList inserted;
    bool operator==(const NameEdit&) const = default;
};

/// One listing of the question folder, as far as the folder has answered.
///
/// It carries its names whole and the edits that turn the names of the
/// listing before it into them, worked out where the folder was read: a
/// window that shows a listing applies the edits, at a cost in proportion
/// to what changed and not to the folder. Plain values, so any system's
/// platform fills them in.
struct FolderListing {
    /// What was found at the folder's path.
    enum class Folder {
        /// A folder, whose names these are.
        Listed,
        /// Nothing, or no folder: it was moved away or deleted.
        Missing,
        /// A folder that may not be read.
        Unreadable,
    };
    Folder folder = Folder::Listed;
    /// The question files, sorted as a file manager sorts them, each told
    /// apart from the others.
    QStringList names;
    /// Those of `names` whose entry did not answer when it was looked at (a
    /// link into a share that hangs): listed, but not to be opened, until a
    /// later listing finds them answering. Sorted as `names`.
    QStringList unanswered;
    /// What turns the names of the listing before into `names`, top to
    /// bottom, each at its row in the names as the edits before it left
    /// them.
    QList<NameEdit> edits;
    /// The last listing of this reading of the folder.
    bool complete = false;
};

/// The edits that turn `from` into `to`, top to bottom: runs of names that
/// go and of names that come. Both are lists of distinct names in one order
/// (a folder's listings); where the two disagree on the order, the rest of
/// `from` is replaced whole. Linear in the names; meant for a worker.
QList<NameEdit> EditsBetween(const QStringList& from, const QStringList& to);

/// `names` with `edits` applied, as a view applies them.
QStringList AppliedEdits(QStringList names, const QList<NameEdit>& edits);
