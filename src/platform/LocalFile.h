#pragma once

#include "platform/FolderListing.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

/// Opens the file of bare name `name` in `folder` for reading, refusing what
/// is not a readable regular file (a folder named "x.txt", a link that leads
/// nowhere, a FIFO, a device), and saying why.
///
/// The file is opened first and then looked at through the opened
/// descriptor, never by its name before: a file swapped for a FIFO between a
/// look and the open could otherwise block the open for ever. The open is
/// non-blocking, and so are the reads of the device it gives, so a file that
/// would make a read wait (/proc/kmsg) fails the read instead of hanging it;
/// for a regular file on a disk or a network share non-blocking changes
/// nothing. The device closes the descriptor when it is destroyed.
OpenedFile OpenLocalFile(const QString& folder, const QString& name);

/// Opens the file at `path`, given byte for byte as the system names it, as
/// OpenLocalFile opens a file: for a path that the user typed, whose bytes
/// need not be UTF-8.
OpenedFile OpenFilePath(const QByteArray& path);

/// The bytes by which the functions here take a name or a path: UTF-8 on
/// Windows, whose names are UTF-16 (QFile::encodeName would give the ANSI
/// code page there, which loses every character that Shift-JIS lacks), and
/// QFile::encodeName elsewhere.
QByteArray NativePath(const QString& path);
/// The name or path of those bytes, as NativePath made them.
QString PathFromNative(const QByteArray& bytes);

/// A file name or a path as the user knows it, from its bytes: each part
/// between slashes as UTF-8 when its bytes are that, else as Shift-JIS when
/// they are that (a Windows archive unpacked on Linux keeps its Shift-JIS
/// names), else with a U+FFFD for each byte that is neither.
QString ShownPath(const QByteArray& bytes);

/// One question file of a folder's listing: its name as the list shows it,
/// which no other file of the listing has, and its name's bytes on the disk.
/// `answered` is false for an entry whose look did not answer in time.
struct ListedFile {
    QString shown;
    QByteArray bytes;
    bool answered = true;
    bool operator==(const ListedFile&) const = default;
};

/// A reading of a folder: what is at its path, and its question files.
struct FolderRead {
    FolderListing::Folder folder = FolderListing::Folder::Listed;
    QList<ListedFile> files;
    /// The bytes of each file's name, by its shown name.
    QHash<QString, QByteArray> bytesOf() const;
    /// The shown names, and those whose look did not answer.
    QStringList names() const;
    QStringList unanswered() const;
};

/// Tells whether the entry at `path` (its bytes) is a regular file, through
/// its links; blocking, so it may hang on a share that does not answer.
using EntryLook = std::function<bool(const QByteArray& path)>;

/// How long a listing waits for the look at one entry before it lists the
/// entry as not answering and goes on with the others.
constexpr qint64 kEntryLookMs = 1000;

/// What the look at one entry found.
enum class LookResult : qint8 { NoFile, File, NotAnswering };

/// Looks at the entries `paths` (their bytes) in order with `look`, on a
/// helper thread, and returns what each look found; the listings of both
/// systems look at their links through it. Safe on any thread.
///
/// A look that takes longer than `lookMs` gives its entry NotAnswering and
/// the others go on on a new helper; the one stuck is left to end by itself,
/// and until it has, later calls give its entry NotAnswering without a look.
/// After a few such entries the rest are NotAnswering too: the share hangs.
///
/// `progress`, when given, is called with the results of the first entries
/// so far, whose looks are over: at most every `progressMs`, and at once
/// when one does not answer; not with the whole, which is returned.
QList<LookResult> LookAtEntries(const QList<QByteArray>& paths, const EntryLook& look,
                                qint64 lookMs, qint64 progressMs,
                                const std::function<void(const QList<LookResult>&)>& progress);

/// Reads the regular files of the folder `nativeFolder` (its bytes, ending
/// in "/") whose names end in ".txt" (in any case), sorted without regard to
/// case, as a file manager sorts. Safe on any thread. A path where no folder
/// is says Missing, a folder that may not be read Unreadable.
///
/// Each name is shown as ShownPath shows it. Two names shown alike, a UTF-8
/// "問題.txt" beside a Shift-JIS one, or two with different bytes that do not
/// decode, are told apart: "問題.txt [UTF-8]" and "問題.txt [Shift-JIS]",
/// "��.txt [1]" and "��.txt [2]".
///
/// The entries that the folder says are regular files are listed at once;
/// the others (links; on Windows its reparse points: links, junctions and
/// placeholders of files kept elsewhere) are looked at through LookAtEntries,
/// by `look` (a look through the links when empty), each for at most
/// `lookMs`. An entry whose look does not answer is listed as not answering
/// (`answered` false).
///
/// `progress`, when given, is called with the files found so far: first once
/// the folder's names are read, then as the other entries have been looked
/// at, at most every `progressMs`, and at once when one does not answer.
FolderRead ReadQuestionFolder(const QByteArray& nativeFolder,
                              const std::function<void(const FolderRead&)>& progress = {},
                              qint64 progressMs = 200, qint64 lookMs = kEntryLookMs,
                              const EntryLook& look = {});

/// What tells the folder at `nativePath` (its bytes) from any other folder
/// that was or will be at that path, as long as it is there; empty where no
/// folder is. A folder moved away and made anew at its path has another.
/// Blocking, as any look at a share: meant for a worker.
QByteArray FolderIdentity(const QByteArray& nativePath);

/// The question files of one folder: lists the regular files whose names end
/// in ".txt" and opens them by the names it listed.
///
/// A name is listed as ReadQuestionFolder shows it and opened by its bytes on
/// the disk, whatever it is shown as.
///
/// An empty path is the current folder, taken by its path's bytes when the
/// object is made: a folder whose name is not UTF-8 (Shift-JIS, from a
/// Windows archive) works as any other, and the folder is followed by its
/// path, so that a folder moved away and made anew at the path is the one
/// listed. Where the current folder has no path to be had, it is ".".
class QuestionFolder {
public:
    explicit QuestionFolder(QString path);

    /// The folder as the user knows it; for the current folder, its path
    /// when the folder was made, as ShownPath shows it.
    const QString& path() const { return shown; }
    /// Lists the folder now and remembers the bytes of each name.
    QStringList list();
    /// The folder's bytes as ReadQuestionFolder takes them, for a listing on
    /// a worker.
    const QByteArray& nativePath() const { return native; }
    /// Remembers `bytes`, the bytes of each name of a listing of the folder
    /// made elsewhere (FolderRead::bytesOf), in place of those before, which
    /// it returns.
    QHash<QString, QByteArray> adopt(QHash<QString, QByteArray> bytes) {
        return std::exchange(nativeNames, std::move(bytes));
    }
    /// The bytes of the names listed last, by name.
    const QHash<QString, QByteArray>& bytes() const { return nativeNames; }
    /// Opens `name` as OpenLocalFile does, by the bytes it was listed with.
    OpenedFile open(const QString& name) const;

private:
    QByteArray native;
    QString shown;
    QHash<QString, QByteArray> nativeNames;
};
