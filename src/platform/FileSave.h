#pragma once

/// Writes a whole file at a path given byte for byte, as the system names
/// it, never by a decoded name: a path whose bytes are Shift-JIS, or no
/// encoding at all, is written at exactly those bytes, in a folder that is
/// entered by its bytes too. A decoded name would turn every byte that does
/// not decode into U+FFFD, so that "q\xFF.pdf" named the file
/// "q\xEF\xBF\xBD.pdf", and two Shift-JIS names the same file.
///
/// The contents go into a new file beside the target, under a hidden name
/// made for the purpose (never one that is there), and replace the target
/// only once they are written, synced and closed without an error: on any
/// failure the target stays as it was and the new file is removed. Returns
/// a code and the system's error, never a sentence.

#include <QByteArray>

#include <functional>

/// Why a file could not be saved.
enum class SaveProblem {
    None,
    /// The path names a folder, or ends in "/".
    Folder,
    /// The path is the file that was to be kept: the same file by its
    /// device and inode, whatever name leads to it (a hard link, a symbolic
    /// link, "./q.txt" for "q.txt").
    KeptFile,
    /// The folder is not there, cannot be written, the disk is full, ...:
    /// the system's error says which.
    CannotWrite,
};

struct SaveResult {
    SaveProblem problem = SaveProblem::None;
    /// The errno of the failure, for CannotWrite.
    int error = 0;
};

/// Whether `a` and `b` name one file that is there, by device and inode.
bool SameFile(const QByteArray& a, const QByteArray& b);

/// Saves `contents` as the whole file at `path`, in place of any file that
/// is there, unless that file is the one at `keep` (when given). A file that
/// is replaced keeps its permissions; a new one gets those of any new file
/// (0666 less the umask).
SaveResult SaveFileAt(const QByteArray& path, const QByteArray& contents,
                      const QByteArray& keep = {});

/// Saves `contents` as a new file at `path`, never over anything that is
/// there: the name is taken first by a file made only where none is (any
/// entry at the path, a link that leads nowhere too, refuses it), and then
/// filled as SaveFileAt fills a file. A name that is taken fails with
/// CannotWrite and EEXIST, so that the caller tries another; any other
/// failure leaves nothing at the path.
SaveResult SaveNewFileAt(const QByteArray& path, const QByteArray& contents);

/// A new file saved by SaveNewFileIn: the try of its name, from 1, and the
/// result.
struct NewFileResult {
    int attempt = 0;
    SaveResult result;
};

/// Saves `contents` by SaveNewFileAt in the folder `folder` (its bytes,
/// ending in "/") under the first of nameBytesOf(1), nameBytesOf(2), ...
/// that no entry has; after 999 names taken it gives up, with EEXIST.
NewFileResult SaveNewFileIn(const QByteArray& folder,
                            const std::function<QByteArray(int)>& nameBytesOf,
                            const QByteArray& contents);
