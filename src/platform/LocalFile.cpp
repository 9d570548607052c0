#include "platform/LocalFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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
// their bytes.
void tellApart(QList<ListedFile>& files) {
    QHash<QString, QList<qsizetype>> alike;
    for (qsizetype i = 0; i < files.size(); ++i)
        alike[files[i].shown].append(i);
    for (QList<qsizetype>& group : alike) {
        if (group.size() < 2)
            continue;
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
}

void sortAsAFileManager(QList<ListedFile>& files) {
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        const int folded = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.shown < b.shown;
    });
}

// The files so far, as a listing shows them.
QList<ListedFile> shownListing(QList<ListedFile> files) {
    tellApart(files);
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

// The entries of every listing whose look has not answered yet, by path: a
// later listing lists them as not answering at once, rather than leave one
// more thread stuck on the same entry.
std::mutex stuckMutex;
QSet<QByteArray> stuckLooks;

bool isStuck(const QByteArray& path) {
    const std::lock_guard lock(stuckMutex);
    return stuckLooks.contains(path);
}

// The looks of one listing, which a helper thread makes in order while the
// listing waits for them. When one takes too long, the listing moves on with
// a helper of the next generation; the one stuck sees that it was left once
// its look returns, and ends.
struct Looks {
    std::mutex mutex;
    std::condition_variable moved;
    QList<QByteArray> paths;
    // 1 a regular file, 0 none, -1 not answering.
    QList<int> results;
    qsizetype done = 0;
    int generation = 0;
};

void lookAt(const std::shared_ptr<Looks>& looks, int generation, qsizetype from,
            const EntryLook& look) {
    const qsizetype count = looks->paths.size();
    for (qsizetype i = from; i < count; ++i) {
        const QByteArray& path = looks->paths[i];
        const int result = isStuck(path) ? -1 : look(path) ? 1 : 0;
        const std::lock_guard lock(looks->mutex);
        if (looks->generation != generation) {
            // Left behind: this entry answers at last, and may be looked at
            // again.
            const std::lock_guard stuck(stuckMutex);
            stuckLooks.remove(path);
            return;
        }
        looks->results[i] = result;
        looks->done = i + 1;
        // Woken now and then, and at the end: the listing reports at its own
        // pace, and sees a look that is stuck by the time it waits.
        if ((i & 63) == 0 || i + 1 == count)
            looks->moved.notify_all();
    }
}

void startLooking(const std::shared_ptr<Looks>& looks, int generation, qsizetype from,
                  const EntryLook& look) {
    try {
        std::thread([looks, generation, from, look] {
            lookAt(looks, generation, from, look);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the looks are made here, as they come.
        looks->mutex.unlock();
        lookAt(looks, generation, from, look);
        looks->mutex.lock();
    }
}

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
    auto looks = std::make_shared<Looks>();
    QList<QByteArray> toLookAt;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (!endsInTxt(bytes))
            continue;
        if (entry->d_type == DT_REG)
            files.append({ShownPath(bytes), bytes});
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
    for (const QByteArray& bytes : toLookAt)
        looks->paths.append(nativeFolder + bytes);
    looks->results.fill(0, toLookAt.size());
    const EntryLook looking = look ? look : EntryLook(isRegularThroughLinks);
    // Past this many entries that do not answer, the share is taken to hang
    // as a whole, and no more threads are left stuck on it.
    constexpr int kMostStuck = 4;
    int stuck = 0;
    qsizetype taken = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    std::unique_lock lock(looks->mutex);
    startLooking(looks, looks->generation, 0, looking);
    const auto take = [&](qsizetype upTo) {
        for (; taken < upTo; ++taken) {
            if (looks->results[taken] != 0)
                files.append(
                    {ShownPath(toLookAt[taken]), toLookAt[taken], looks->results[taken] == 1});
        }
    };
    while (looks->done < looks->paths.size()) {
        const qsizetype before = looks->done;
        const bool moved = looks->moved.wait_for(lock, std::chrono::milliseconds(lookMs),
                                                 [&] { return looks->done != before; });
        bool unanswered = false;
        if (!moved) {
            // The look at entry `done` has not answered.
            const qsizetype at = looks->done;
            ++looks->generation;
            const qsizetype upTo = ++stuck < kMostStuck ? at + 1 : looks->paths.size();
            {
                const std::lock_guard stuckLock(stuckMutex);
                stuckLooks.insert(looks->paths[at]);
            }
            for (qsizetype i = at; i < upTo; ++i)
                looks->results[i] = -1;
            looks->done = upTo;
            if (upTo < looks->paths.size())
                startLooking(looks, looks->generation, upTo, looking);
            unanswered = true;
        }
        take(looks->done);
        if (progress && (unanswered || sinceReport.hasExpired(progressMs)) &&
            looks->done < looks->paths.size()) {
            lock.unlock();
            report();
            lock.lock();
            sinceReport.start();
        }
    }
    take(looks->done);
    lock.unlock();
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
