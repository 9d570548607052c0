// Saving a whole file on Windows, with the promises of FileSave.h: the path
// is the UTF-8 of its UTF-16 name (NativePath), the contents go into a new
// hidden file beside the target and replace it only once written and
// flushed, and the file to keep is told by its volume and file index.
// Permissions are the folder's on Windows (inherited), so there are none to
// keep.

#include "platform/FileSave.h"

#include "platform/LocalFile.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <windows.h>

namespace {

std::wstring widePath(const QByteArray& path) {
    return QDir::toNativeSeparators(PathFromNative(path)).toStdWString();
}

// The errno of the system's `error`, for the messages, which take one.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

// The volume and index of the file at `path`, through any link; false when
// there is none.
bool identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    return known;
}

bool sameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

SaveResult failed(DWORD error) {
    return {SaveProblem::CannotWrite, errnoOf(error)};
}

} // namespace

bool SameFile(const QByteArray& a, const QByteArray& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return identity(widePath(a), first) && identity(widePath(b), second) &&
           sameIdentity(first, second);
}

SaveResult SaveFileAt(const QByteArray& path, const QByteArray& contents, const QByteArray& keep) {
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return {SaveProblem::Folder, EISDIR};
    const QByteArray folder = slash < 0 ? QByteArray(".") : path.left(slash + 1);
    const std::wstring target = widePath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {SaveProblem::Folder, EISDIR};
    if (!keep.isEmpty() && SameFile(path, keep))
        return {SaveProblem::KeptFile, 0};

    // A hidden name of fixed length; CREATE_NEW never takes a file that is
    // there.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const QByteArray hidden =
            ".karinam-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        temporary = widePath((slash < 0 ? QByteArray() : folder) + hidden);
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return failed(::GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return failed(ERROR_FILE_EXISTS);
    qsizetype done = 0;
    while (done < contents.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(contents.size() - done, 1 << 20));
        if (!::WriteFile(file, contents.constData() + done, chunk, &written, nullptr) ||
            written == 0) {
            const DWORD error = ::GetLastError();
            ::CloseHandle(file);
            ::DeleteFileW(temporary.c_str());
            return failed(error);
        }
        done += written;
    }
    const bool flushed = ::FlushFileBuffers(file);
    const DWORD flushError = ::GetLastError();
    if (!::CloseHandle(file) || !flushed) {
        ::DeleteFileW(temporary.c_str());
        return failed(flushed ? ::GetLastError() : flushError);
    }
    ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        return failed(error);
    }
    return {};
}

SaveResult SaveNewFileAt(const QByteArray& path, const QByteArray& contents) {
    // CREATE_NEW takes no name that is there; the empty file keeps the name
    // while SaveFileAt fills it.
    const std::wstring target = widePath(path);
    const HANDLE claim = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (claim == INVALID_HANDLE_VALUE)
        return failed(::GetLastError());
    BY_HANDLE_FILE_INFORMATION claimed{};
    const bool looked = ::GetFileInformationByHandle(claim, &claimed);
    ::CloseHandle(claim);
    const SaveResult saved = SaveFileAt(path, contents);
    BY_HANDLE_FILE_INFORMATION now{};
    if (saved.problem != SaveProblem::None && looked && identity(target, now) &&
        sameIdentity(now, claimed))
        ::DeleteFileW(target.c_str());
    return saved;
}
