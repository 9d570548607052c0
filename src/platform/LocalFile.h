#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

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
struct ListedFile {
    QString shown;
    QByteArray bytes;
    bool operator==(const ListedFile&) const = default;
};

/// Lists the regular files of the folder `nativeFolder` (its bytes, ending
/// in "/") whose names end in ".txt" (in any case), sorted without regard to
/// case, as a file manager sorts. Safe on any thread.
///
/// Each name is shown as ShownPath shows it. Two names shown alike, a UTF-8
/// "問題.txt" beside a Shift-JIS one, or two with different bytes that do not
/// decode, are told apart: "問題.txt [UTF-8]" and "問題.txt [Shift-JIS]",
/// "��.txt [1]" and "��.txt [2]".
///
/// `progress`, when given, is called with the files found so far: first once
/// the folder's names are read (with the entries that the folder says are
/// regular files), then as each other entry, a link say, has been looked at,
/// which on a slow share takes its time; at most every `progressMs`.
QList<ListedFile>
ListQuestionFiles(const QByteArray& nativeFolder,
                  const std::function<void(const QList<ListedFile>&)>& progress = {},
                  qint64 progressMs = 200);

/// The question files of one folder: lists the regular files whose names end
/// in ".txt" and opens them by the names it listed.
///
/// A name is listed as ListQuestionFiles shows it and opened by its bytes on
/// the disk, whatever it is shown as.
///
/// An empty path is the current folder, listed and opened as "." so that a
/// folder whose name is not UTF-8 (Shift-JIS, from a Windows archive) works
/// as any other: its QString path would lead nowhere.
class QuestionFolder {
public:
    explicit QuestionFolder(QString path);

    /// The folder as the user knows it; for the current folder, its path
    /// when the folder was made, as ShownPath shows it.
    const QString& path() const { return shown; }
    /// Lists the folder now and remembers the bytes of each name.
    QStringList list();
    /// The folder's bytes as ListQuestionFiles takes them, for a listing on
    /// a worker.
    QByteArray nativePath() const;
    /// Remembers the bytes of the names of `files`, a listing of the folder
    /// made elsewhere, in place of those listed before, and returns the
    /// names as shown.
    QStringList take(const QList<ListedFile>& files);
    /// Opens `name` as OpenLocalFile does, by the bytes it was listed with.
    OpenedFile open(const QString& name) const;

private:
    QString folder;
    QString shown;
    QHash<QString, QByteArray> nativeNames;
};
