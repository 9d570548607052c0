#include "window/Form1.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // One style everywhere, so the colours of the boxes and check boxes are
    // those of the window's design and not of the desktop's theme.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Form1 window;
    window.show();
    return app.exec();
}
