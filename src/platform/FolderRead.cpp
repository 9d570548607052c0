// What a reading of the question folder found, the same on every system;
// the reading itself is the system's (LocalFile.cpp, LocalFileWindows.cpp).

#include "platform/FileSave.h"
#include "platform/LocalFile.h"

#include <cerrno>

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

NewFileResult SaveNewFileIn(const QByteArray& folder,
                            const std::function<QByteArray(int)>& nameBytesOf,
                            const QByteArray& contents) {
    NewFileResult saved;
    for (saved.attempt = 1; saved.attempt <= 999; ++saved.attempt) {
        saved.result = SaveNewFileAt(folder + nameBytesOf(saved.attempt), contents);
        if (saved.result.problem != SaveProblem::CannotWrite || saved.result.error != EEXIST)
            return saved;
    }
    saved.attempt = 999;
    return saved;
}
