// The yardstick of bench_startup: a Qt window with one label, shown as the
// program shows its window, reporting its first frame the same way.

#include "app/FirstFrame.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("カリナム"));
    label.show();
    ReportFirstFrame(label);
    return app.exec();
}
