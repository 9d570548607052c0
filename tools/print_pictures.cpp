// Takes the picture of 問題の一覧 for the documentation: the window loads a
// bundled sample and opens the preview of its cards, drawn on Qt's
// offscreen platform with the fake platform, so that the picture is the
// same on every machine. The pictures of the printed pages come from the
// program's --pdf and pdftoppm (scripts/screenshots.sh).
//
//   karinam_print_pictures SAMPLES_FOLDER SAMPLE OUTPUT.png

#include "platform/FakePlatform.h"
#include "window/CardPreview.h"
#include "window/Design.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KARINAM_SOURCE_DIR
                                   "/tools/screen-1920x1080.json");
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SAMPLES_FOLDER SAMPLE OUTPUT.png\n", argv[0]);
        return 2;
    }
    FakePlatform platform;
    platform.folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    MainWindow window(platform);
    window.show();
    platform.runDue();
    auto* list = window.findChild<QListWidget*>(DesignOf(Role::FileList).objectName);
    const auto items = list->findItems(QString::fromLocal8Bit(argv[2]), Qt::MatchExactly);
    if (items.isEmpty()) {
        std::fprintf(stderr, "sample %s not found\n", argv[2]);
        return 1;
    }
    items.first()->setSelected(true);
    window.findChild<QPushButton*>(DesignOf(Role::LoadButton).objectName)->click();
    platform.runDue();
    window.openCardPreview();
    CardPreview* preview = window.cardPreview();
    QCoreApplication::processEvents();
    const QString path = QString::fromLocal8Bit(argv[3]);
    if (!preview || !preview->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
