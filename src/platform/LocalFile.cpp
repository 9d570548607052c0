#include "platform/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString path = QDir(folder).filePath(name);
    const QFileInfo info(path);
    if (!info.exists()) {
        reason = info.isSymLink() ? QStringLiteral("リンク先のファイルがありません")
                                  : QStringLiteral("ファイルが見つかりません");
        return nullptr;
    }
    if (info.isDir()) {
        reason = QStringLiteral("フォルダーなので読み込めません");
        return nullptr;
    }
    if (!info.isFile()) {
        reason = QStringLiteral("普通のファイルではないので読み込めません");
        return nullptr;
    }
    // QFile reports a refused open as a plain OpenError, so the permission
    // is asked first to tell the user what is wrong.
    if (!info.isReadable()) {
        reason = QStringLiteral("読み取りの権限がありません");
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("ファイルを開けません");
        return nullptr;
    }
    return file;
}

QStringList ListLocalQuestionFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}
