// What a reading of the question folder found, the same on every system;
// the reading itself is the system's (LocalFile.cpp, LocalFileWindows.cpp).

#include "platform/LocalFile.h"

QHash<QString, QByteArray> FolderRead::bytesOf() const {
    QHash<QString, QByteArray> bytes;
    bytes.reserve(files.size());
    for (const ListedFile& file : files)
        bytes.insert(file.shown, file.bytes);
    return bytes;
}

QStringList FolderRead::names() const {
    QStringList names;
    names.reserve(files.size());
    for (const ListedFile& file : files)
        names.append(file.shown);
    return names;
}

QStringList FolderRead::unanswered() const {
    QStringList names;
    for (const ListedFile& file : files) {
        if (!file.answered)
            names.append(file.shown);
    }
    return names;
}
