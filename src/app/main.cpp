#include "app/Check.h"
#include "app/Startup.h"
#include "app/StartupMessages.h"
#include "app/WindowWatch.h"
#include "platform/QtPlatform.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    // The command line chooses the folder that the window lists; it is read
    // before Qt starts, so that --help and its messages need no display.
    const StartResult start = EnterStartFolder(argc, argv);
    if (start.exitStatus)
        return *start.exitStatus;
    if (!start.filesToCheck.isEmpty())
        return RunCheck(argc, argv, start.filesToCheck);
    HoldMessagesWhileStarting();
    QApplication app(argc, argv);
    StopHoldingMessages();
    // One style everywhere, so the colours of the boxes and check boxes are
    // those of the window's design and not of the desktop's theme.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The current folder, listed as "." so that a folder named in Shift-JIS
    // is found: its path as a QString would lead nowhere.
    QtPlatform platform{QString()};
    MainWindow window(platform);
    window.show();
    WindowWatch watch(&window);
    app.installNativeEventFilter(&watch);
    return app.exec();
}
