#pragma once

#include <QString>

#include <memory>

class QIODevice;

/// Opens a file of the current folder for reading by its bare name, refusing
/// what is not a readable regular file (a folder named "x.txt", a link that
/// leads nowhere). On failure returns null and sets `reason` to a Japanese
/// text for the user.
std::unique_ptr<QIODevice> OpenLocalFile(const QString& name, QString& reason);
