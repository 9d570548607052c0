#include "platform/LocalFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

std::unique_ptr<QIODevice> OpenLocalFile(const QString& folder, const QString& name,
                                         QString& reason) {
    if (name.isEmpty()) {
        reason = QStringLiteral("ファイルが選ばれていません");
        return nullptr;
    }
    // The name is taken as it stands, from the folder that the file list
    // shows; a name with a path in it is not one that the list offers.
    if (name.contains(u'/')) {
        reason = QStringLiteral("ファイル名が正しくありません");
        return nullptr;
    }
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = openFailure(path, errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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

QStringList ListLocalQuestionFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}
