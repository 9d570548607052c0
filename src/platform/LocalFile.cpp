#include "platform/LocalFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace {

// Why the open of `path` failed with `error`.
OpenProblem openFailure(const QByteArray& path, int error) {
    switch (error) {
    case ENOENT: {
        // The name itself may still be there as a link whose target is gone.
        struct stat link {};
        const bool dangling = ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        return dangling ? OpenProblem::DanglingLink : OpenProblem::NotFound;
    }
    case ELOOP:
        return OpenProblem::DanglingLink;
    case EACCES:
    case EPERM:
        return OpenProblem::NoPermission;
    default:
        return OpenProblem::CannotOpen;
    }
}

// Whether the opened file lies in one of the kernel's own file systems,
// whose "regular files" are no files of the disk: /proc/kmsg hands out the
// kernel's log, taking it from the system's logger, and /proc/self/pagemap
// reads for minutes. A link named like a question file may lead there.
bool inKernelFileSystem(int fd) {
#ifdef Q_OS_LINUX
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0)
        return false;
    constexpr long kProc = 0x9fa0;
    constexpr long kSys = 0x62656572;
    constexpr long kDebug = 0x64626720;
    constexpr long kTrace = 0x74726163;
    const long type = long(system.f_type);
    return type == kProc || type == kSys || type == kDebug || type == kTrace;
#else
    (void)fd;
    return false;
#endif
}

// One part of a path as the user knows it, from its bytes.
QString shownName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder shiftJis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (shiftJis.isValid()) {
        QString asShiftJis = shiftJis(bytes);
        if (!shiftJis.hasError() && !asShiftJis.contains(QChar::ReplacementCharacter))
            return asShiftJis;
    }
    return asUtf8;
}

bool endsInTxt(const QByteArray& name) {
    return name.size() > 4 && name.right(4).toLower() == ".txt";
}

OpenedFile openPath(const QByteArray& path) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {nullptr, openFailure(path, errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || inKernelFileSystem(fd)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return {nullptr, folder ? OpenProblem::Folder : OpenProblem::NotRegularFile};
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {nullptr, OpenProblem::CannotOpen};
    }
    return {std::move(file), OpenProblem::None};
}

OpenProblem checkName(const QString& name) {
    if (name.isEmpty())
        return OpenProblem::NoName;
    // The name is taken as it stands, from the folder that the file list
    // shows; a name with a path in it is not one that the list offers.
    if (name.contains(u'/'))
        return OpenProblem::BadName;
    return OpenProblem::None;
}

// The bytes of the current folder's path, or "." where it has none (a
// folder deleted under the program, a path longer than the system's limit).
QByteArray currentFolderBytes() {
    QByteArray path(4096, '\0');
    while (!::getcwd(path.data(), size_t(path.size()))) {
        if (errno != ERANGE)
            return QByteArrayLiteral(".");
        path.resize(2 * path.size());
    }
    path.truncate(qsizetype(std::strlen(path.constData())));
    return path;
}

QByteArray nativeFolder(const QString& folder) {
    QByteArray bytes = folder.isEmpty() ? currentFolderBytes() : QFile::encodeName(folder);
    if (!bytes.endsWith('/'))
        bytes += '/';
    return bytes;
}

// Which decoding a name's bytes are shown in, to tell names apart that
// are shown alike.
QString decodingOf(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return QStringLiteral("UTF-8");
    return shownName(bytes).contains(QChar::ReplacementCharacter) ? QString()
                                                                  : QStringLiteral("Shift-JIS");
}

// Names that two or more files are shown alike by get what tells them
// apart: their decoding where that differs, else a number in the order of
// their bytes. `files` is sorted as a file manager sorts, so that such names
// stand together; true when any was told apart.
bool tellApart(QList<ListedFile>& files) {
    bool toldApart = false;
    for (qsizetype start = 0; start < files.size();) {
        qsizetype end = start + 1;
        while (end < files.size() && files[end].shown == files[start].shown)
            ++end;
        if (end - start >= 2) {
            toldApart = true;
            QList<qsizetype> group;
            for (qsizetype i = start; i < end; ++i)
                group.append(i);
            std::sort(group.begin(), group.end(),
                      [&](qsizetype a, qsizetype b) { return files[a].bytes < files[b].bytes; });
            QHash<QString, int> decodings;
            for (qsizetype i : group)
                ++decodings[decodingOf(files[i].bytes)];
            QHash<QString, int> numbered;
            for (qsizetype i : group) {
                const QString decoding = decodingOf(files[i].bytes);
                const QString mark = !decoding.isEmpty() && decodings[decoding] == 1
                                         ? decoding
                                         : QString::number(++numbered[QString()]);
                files[i].shown += QStringLiteral(" [%1]").arg(mark);
            }
        }
        start = end;
    }
    return toldApart;
}

void sortAsAFileManager(QList<ListedFile>& files) {
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        const int folded = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.shown < b.shown;
    });
}

// The files so far, as a listing shows them. Names shown alike are found
// side by side once sorted, without a table of all the names; those told
// apart then take their places.
QList<ListedFile> shownListing(QList<ListedFile> files) {
    sortAsAFileManager(files);
    if (tellApart(files))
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
    QStringList parts;
    for (const QByteArray& part : bytes.split('/'))
        parts.append(shownName(part));
    return parts.join(u'/');
}

namespace {

bool isRegularThroughLinks(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

FolderListing::Folder folderProblem(int error) {
    return error == EACCES || error == EPERM ? FolderListing::Folder::Unreadable
                                             : FolderListing::Folder::Missing;
}

} // namespace

FolderRead ReadQuestionFolder(const QByteArray& nativeFolder,
                              const std::function<void(const FolderRead&)>& progress,
                              qint64 progressMs, qint64 lookMs, const EntryLook& look) {
    FolderRead read;
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir) {
        read.folder = folderProblem(errno);
        return read;
    }
    // The names first, with the entries that the folder itself says are
    // regular files; the others need a look each, through their links.
    QList<ListedFile> files;
    QList<QByteArray> toLookAt;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (!endsInTxt(bytes))
            continue;
        // A name of the folder holds no '/': shown as a name, not a path.
        if (entry->d_type == DT_REG)
            files.append({shownName(bytes), bytes});
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            toLookAt.append(bytes);
    }
    ::closedir(dir);
    const auto report = [&] {
        read.files = shownListing(files);
        if (progress)
            progress(read);
    };
    if (toLookAt.isEmpty()) {
        read.files = shownListing(files);
        return read;
    }
    report();
    QList<QByteArray> paths;
    paths.reserve(toLookAt.size());
    for (const QByteArray& bytes : toLookAt)
        paths.append(nativeFolder + bytes);
    qsizetype taken = 0;
    const auto take = [&](const QList<LookResult>& results) {
        for (; taken < results.size(); ++taken) {
            if (results[taken] != LookResult::NoFile)
                files.append({shownName(toLookAt[taken]), toLookAt[taken],
                              results[taken] == LookResult::File});
        }
    };
    take(LookAtEntries(paths, look ? look : EntryLook(isRegularThroughLinks), lookMs, progressMs,
                       [&](const QList<LookResult>& soFar) {
                           take(soFar);
                           report();
                       }));
    read.files = shownListing(files);
    return read;
}

QByteArray FolderIdentity(const QByteArray& nativePath) {
    struct stat info {};
    if (::stat(nativePath.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return QByteArray::number(quint64(info.st_dev)) + ':' +
           QByteArray::number(quint64(info.st_ino));
}

QuestionFolder::QuestionFolder(QString path)
    : native(nativeFolder(path)),
      shown(path.isEmpty() ? ShownPath(native.size() > 1 ? native.chopped(1) : native)
                           : std::move(path)) {}

QStringList QuestionFolder::list() {
    const FolderRead read = ReadQuestionFolder(native);
    adopt(read.bytesOf());
    return read.names();
}

OpenedFile QuestionFolder::open(const QString& name) const {
    if (const OpenProblem problem = checkName(name); problem != OpenProblem::None)
        return {nullptr, problem};
    const auto found = nativeNames.constFind(name);
    const QByteArray bytes = found != nativeNames.constEnd() ? *found : QFile::encodeName(name);
    return openPath(native + bytes);
}

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

QString PathFromNative(const QByteArray& bytes) {
    return QFile::decodeName(bytes);
}
