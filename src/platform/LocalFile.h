#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

/// Opens the file of bare name `name` in `folder` for reading, refusing what
/// is not a readable regular file (a folder named "x.txt", a link that leads
/// nowhere, a FIFO, a device). On failure returns null and sets `reason` to a
/// Japanese text for the user.
///
/// The file is opened first and then looked at through the opened
/// descriptor, never by its name before: a file swapped for a FIFO between a
/// look and the open could otherwise block the open for ever. The open is
/// non-blocking, and so are the reads of the device it gives, so a file that
/// would make a read wait (/proc/kmsg) fails the read instead of hanging it;
/// for a regular file on a disk or a network share non-blocking changes
/// nothing. The device closes the descriptor when it is destroyed.
std::unique_ptr<QIODevice> OpenLocalFile(const QString& folder, const QString& name,
                                         QString& reason);

/// The names of the "*.txt" files in `folder`, sorted without regard to case.
QStringList ListLocalQuestionFiles(const QString& folder);
