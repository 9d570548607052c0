#include "platform/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace {

// Why the open of `path` failed with `error`, in the user's words.
QString openFailure(const QByteArray& path, int error) {
    switch (error) {
    case ENOENT: {
        // The name itself may still be there as a link whose target is gone.
        struct stat link {};
        const bool dangling = ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        return dangling ? QStringLiteral("リンク先のファイルがありません")
                        : QStringLiteral("ファイルが見つかりません");
    }
    case ELOOP:
        return QStringLiteral("リンク先のファイルがありません");
    case EACCES:
    case EPERM:
        return QStringLiteral("読み取りの権限がありません");
    default:
        return QStringLiteral("ファイルを開けません");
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

// The name of a file as the list shows it, from its bytes on the disk.
QString shownName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder shiftJis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (shiftJis.isValid()) {
        const QString asShiftJis = shiftJis(bytes);
        if (!shiftJis.hasError() && !asShiftJis.contains(QChar::ReplacementCharacter))
            return asShiftJis;
    }
    return asUtf8;
}

bool endsInTxt(const QByteArray& name) {
    return name.size() > 4 && name.right(4).toLower() == ".txt";
}

std::unique_ptr<QIODevice> openPath(const QByteArray& path, QString& reason) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = openFailure(path, errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || inKernelFileSystem(fd)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        reason = folder ? QStringLiteral("フォルダーなので読み込めません")
                        : QStringLiteral("普通のファイルではないので読み込めません");
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = QStringLiteral("ファイルを開けません");
        return nullptr;
    }
    return file;
}

bool checkName(const QString& name, QString& reason) {
    if (name.isEmpty()) {
        reason = QStringLiteral("ファイルが選ばれていません");
        return false;
    }
    // The name is taken as it stands, from the folder that the file list
    // shows; a name with a path in it is not one that the list offers.
    if (name.contains(u'/')) {
        reason = QStringLiteral("ファイル名が正しくありません");
        return false;
    }
    return true;
}

QByteArray nativeFolder(const QString& folder) {
    return QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder) + '/';
}

} // namespace

std::unique_ptr<QIODevice> OpenLocalFile(const QString& folder, const QString& name,
                                         QString& reason) {
    return QuestionFolder(folder).open(name, reason);
}

QuestionFolder::QuestionFolder(QString path) : folder(std::move(path)) {}

QStringList QuestionFolder::list() {
    nativeNames.clear();
    const QByteArray base = nativeFolder(folder);
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (!endsInTxt(bytes))
            continue;
        // Links to regular files count, folders and links to nowhere not.
        struct stat info {};
        if (::stat((base + bytes).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        nativeNames.insert(shownName(bytes), bytes);
    }
    ::closedir(dir);
    QStringList names = nativeNames.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

std::unique_ptr<QIODevice> QuestionFolder::open(const QString& name, QString& reason) const {
    if (!checkName(name, reason))
        return nullptr;
    const auto found = nativeNames.constFind(name);
    const QByteArray bytes = found != nativeNames.constEnd() ? *found : QFile::encodeName(name);
    return openPath(nativeFolder(folder) + bytes, reason);
}
