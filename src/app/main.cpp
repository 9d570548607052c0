#include "app/StartupMessages.h"
#include "platform/QtPlatform.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    HoldMessagesWhileStarting();
    QApplication app(argc, argv);
    StopHoldingMessages();
    // One style everywhere, so the colours of the boxes and check boxes are
    // those of the window's design and not of the desktop's theme.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The window lists the question files of the folder it was started in.
    QtPlatform platform(QDir::currentPath());
    MainWindow window(platform);
    window.show();
    return app.exec();
}
