#include "platform/LocalFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

QByteArray nativeFolder(const QString& folder) {
    return QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder) + '/';
}

// The path of the current folder as the user knows it.
QString shownCurrentFolder() {
    QByteArray path(4096, '\0');
    while (!::getcwd(path.data(), size_t(path.size()))) {
        if (errno != ERANGE)
            return QStringLiteral(".");
        path.resize(2 * path.size());
    }
    path.truncate(qsizetype(std::strlen(path.constData())));
    return ShownPath(path);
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

QList<ListedFile> ListQuestionFiles(const QByteArray& nativeFolder,
                                    const std::function<void(const QList<ListedFile>&)>& progress,
                                    qint64 progressMs) {
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir)
        return {};
    // The names first, with the entries that the folder itself says are
    // regular files; the others need a look each, through their links.
    QList<ListedFile> files;
    QList<QByteArray> toLookAt;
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
    QElapsedTimer sinceReport;
    if (progress) {
        progress(shownListing(files));
        sinceReport.start();
    }
    for (const QByteArray& bytes : toLookAt) {
        // Links to regular files count, folders and links to nowhere not.
        struct stat info {};
        if (::stat((nativeFolder + bytes).constData(), &info) == 0 && S_ISREG(info.st_mode))
            files.append({ShownPath(bytes), bytes});
        if (progress && sinceReport.hasExpired(progressMs)) {
            progress(shownListing(files));
            sinceReport.start();
        }
    }
    return shownListing(files);
}

QuestionFolder::QuestionFolder(QString path)
    : folder(std::move(path)), shown(folder.isEmpty() ? shownCurrentFolder() : folder) {}

QStringList QuestionFolder::list() {
    return take(ListQuestionFiles(nativePath()));
}

QByteArray QuestionFolder::nativePath() const {
    return nativeFolder(folder);
}

QStringList QuestionFolder::take(const QList<ListedFile>& files) {
    nativeNames.clear();
    QStringList names;
    for (const ListedFile& file : files) {
        nativeNames.insert(file.shown, file.bytes);
        names << file.shown;
    }
    return names;
}

OpenedFile QuestionFolder::open(const QString& name) const {
    if (const OpenProblem problem = checkName(name); problem != OpenProblem::None)
        return {nullptr, problem};
    const auto found = nativeNames.constFind(name);
    const QByteArray bytes = found != nativeNames.constEnd() ? *found : QFile::encodeName(name);
    return openPath(nativeFolder(folder) + bytes);
}

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

QString PathFromNative(const QByteArray& bytes) {
    return QFile::decodeName(bytes);
}
