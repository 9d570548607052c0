#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

/// Opens the file of bare name `name` in `folder` for reading, refusing what
/// is not a readable regular file (a folder named "x.txt", a link that leads
/// nowhere). On failure returns null and sets `reason` to a Japanese text for
/// the user.
std::unique_ptr<QIODevice> OpenLocalFile(const QString& folder, const QString& name,
                                         QString& reason);

/// The names of the "*.txt" files in `folder`, sorted without regard to case.
QStringList ListLocalQuestionFiles(const QString& folder);
