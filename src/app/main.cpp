#include "window/Form1.h"

#include "app/Startup.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    // The command line chooses the folder that the window lists; it is read
    // before Qt starts, so that --help and its messages need no display.
    if (const std::optional<int> status = EnterStartFolder(argc, argv))
        return *status;
    QApplication app(argc, argv);
    // One style everywhere, so the colours of the boxes and check boxes are
    // those of the window's design and not of the desktop's theme.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Form1 window;
    window.show();
    return app.exec();
}
