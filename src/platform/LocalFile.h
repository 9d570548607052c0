#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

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

/// A file name or a path as the user knows it, from its bytes: each part
/// between slashes as UTF-8 when its bytes are that, else as Shift-JIS when
/// they are that (a Windows archive unpacked on Linux keeps its Shift-JIS
/// names), else with a U+FFFD for each byte that is neither.
QString ShownPath(const QByteArray& bytes);

/// The question files of one folder: lists the regular files whose names end
/// in ".txt" (in any case) and opens them by the names it listed.
///
/// A name is listed as ShownPath shows it and opened by its bytes on the
/// disk, whatever it is shown as. The list is sorted without regard to
/// case, as a file manager sorts.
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
    /// Opens `name` as OpenLocalFile does, by the bytes it was listed with.
    OpenedFile open(const QString& name) const;

private:
    QString folder;
    QString shown;
    QHash<QString, QByteArray> nativeNames;
};
