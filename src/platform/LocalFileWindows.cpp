// The local files on Windows, through the Win32 API. The promises are those
// of LocalFile.h; what differs is that Windows names files in UTF-16, so the
// "bytes" of a name are its UTF-8 (NativePath) and a name's shown form is the
// name itself. A Shift-JIS name that came in
// a zip archive is whatever Windows made of it when it was unpacked: a name
// like any other here.

#include "platform/LocalFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The path that the Win32 API takes for `path`, given as UTF-8 with either
// separator.
std::wstring widePath(const QByteArray& path) {
    return QDir::toNativeSeparators(QString::fromUtf8(path)).toStdWString();
}

// Why the open of `path` failed with the system's `error`.
OpenProblem openFailure(const std::wstring& path, DWORD error) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        // The name itself may still be there as a link whose target is gone.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return OpenProblem::DanglingLink;
        return OpenProblem::NotFound;
    case ERROR_CANT_RESOLVE_FILENAME:
        return OpenProblem::DanglingLink;
    case ERROR_ACCESS_DENIED:
        // Windows answers a folder opened as a file with "access denied".
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return OpenProblem::Folder;
        return OpenProblem::NoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return OpenProblem::NoPermission;
    default:
        return OpenProblem::CannotOpen;
    }
}

OpenedFile openPath(const QByteArray& path) {
    const std::wstring wide = widePath(path);
    // Shared for writing and deleting too: a teacher's editor that holds the
    // file open must not make it unreadable here.
    const HANDLE handle = ::CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {nullptr, openFailure(wide, ::GetLastError())};
    // Looked at through the handle, not by the name: a device name (CON,
    // a named pipe) opens as a file but is none.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        ::CloseHandle(handle);
        return {nullptr, folder ? OpenProblem::Folder : OpenProblem::NotRegularFile};
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return {nullptr, OpenProblem::CannotOpen};
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return {nullptr, OpenProblem::CannotOpen};
    }
    return {std::move(file), OpenProblem::None};
}

OpenProblem checkName(const QString& name) {
    if (name.isEmpty())
        return OpenProblem::NoName;
    // Either slash separates folders on Windows, and a colon names a drive
    // or a stream of a file: none of them is in a name the list offers.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return OpenProblem::BadName;
    return OpenProblem::None;
}

QByteArray nativeFolder(const QString& folder) {
    return NativePath(folder.isEmpty() ? QStringLiteral(".") : folder) + '/';
}

bool endsInTxt(const QString& name) {
    return name.size() > 4 && name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// Whether the entry at `path`, a link say, leads to a file that is no
// folder: opened without reading, which follows the links.
bool leadsToFile(const std::wstring& path) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool file = ::GetFileType(handle) == FILE_TYPE_DISK &&
                      ::GetFileInformationByHandle(handle, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(handle);
    return file;
}

void sortAsAFileManager(QList<ListedFile>& files) {
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        const int folded = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.shown < b.shown;
    });
}

QList<ListedFile> sorted(QList<ListedFile> files) {
    sortAsAFileManager(files);
    return files;
}

} // namespace

OpenedFile OpenLocalFile(const QString& folder, const QString& name) {
    return QuestionFolder(folder).open(name);
}

OpenedFile OpenFilePath(const QByteArray& path) {
    return openPath(path);
}

QString ShownPath(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

FolderRead ReadQuestionFolder(const QByteArray& nativeFolder,
                              const std::function<void(const FolderRead&)>& progress,
                              qint64 progressMs, qint64 lookMs, const EntryLook& look) {
    FolderRead read;
    const std::wstring folder = widePath(nativeFolder);
    WIN32_FIND_DATAW entry{};
    const HANDLE find =
        ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        read.folder = ::GetLastError() == ERROR_ACCESS_DENIED ? FolderListing::Folder::Unreadable
                                                              : FolderListing::Folder::Missing;
        return read;
    }
    // The names first, with the entries that the folder itself says are
    // plain files; links need a look each, which on a share takes its time.
    // Windows keeps the names of one folder apart (without regard to case),
    // so none needs telling apart as on Linux.
    QList<ListedFile> files;
    QList<QString> toLookAt;
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (!endsInTxt(name) || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            toLookAt.append(name);
        else
            files.append({name, name.toUtf8()});
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    const auto report = [&] {
        read.files = sorted(files);
        if (progress)
            progress(read);
    };
    if (toLookAt.isEmpty()) {
        read.files = sorted(files);
        return read;
    }
    report();
    // A link or a junction into a share that does not answer, or the
    // placeholder of a file kept in the cloud, can hold its look for as long
    // as the network takes: each is looked at with the bound of the Linux
    // listing.
    QList<QByteArray> paths;
    paths.reserve(toLookAt.size());
    for (const QString& name : toLookAt)
        paths.append(nativeFolder + name.toUtf8());
    qsizetype taken = 0;
    const auto take = [&](const QList<LookResult>& results) {
        for (; taken < results.size(); ++taken) {
            if (results[taken] != LookResult::NoFile)
                files.append({toLookAt[taken], toLookAt[taken].toUtf8(),
                              results[taken] == LookResult::File});
        }
    };
    const EntryLook leads = [](const QByteArray& path) { return leadsToFile(widePath(path)); };
    take(LookAtEntries(paths, look ? look : leads, lookMs, progressMs,
                       [&](const QList<LookResult>& soFar) {
                           take(soFar);
                           report();
                       }));
    read.files = sorted(files);
    return read;
}

QByteArray FolderIdentity(const QByteArray& nativePath) {
    const HANDLE handle = ::CreateFileW(
        widePath(nativePath).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool folder = ::GetFileInformationByHandle(handle, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(handle);
    if (!folder)
        return {};
    // The volume and the file's index on it, as a device and an inode.
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':' +
           QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

QuestionFolder::QuestionFolder(QString path)
    // The current folder taken by its path now, so that it is followed by
    // its path as on Linux.
    : native(nativeFolder(path.isEmpty() ? QDir::currentPath() : path)),
      shown(path.isEmpty() ? QDir::toNativeSeparators(QDir::currentPath()) : std::move(path)) {}

QStringList QuestionFolder::list() {
    const FolderRead read = ReadQuestionFolder(native);
    adopt(read.bytesOf());
    return read.names();
}

OpenedFile QuestionFolder::open(const QString& name) const {
    if (const OpenProblem problem = checkName(name); problem != OpenProblem::None)
        return {nullptr, problem};
    const auto found = nativeNames.constFind(name);
    const QByteArray bytes = found != nativeNames.constEnd() ? *found : NativePath(name);
    return openPath(native + bytes);
}

QByteArray NativePath(const QString& path) {
    return path.toUtf8();
}

QString PathFromNative(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}
