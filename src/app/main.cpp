#include "app/Check.h"
#include "app/Offscreen.h"
#include "app/Pdf.h"
#include "app/Startup.h"
#include "app/StartupMessages.h"
#include "mainwindow/MainWindow.h"
#include "platform/QtPlatform.h"
#include "window/WindowWatch.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

int main(int argc, char* argv[]) {
    // The command line chooses the folder that the window lists; it is read
    // before Qt starts, so that --help and its messages need no display.
    const StartResult start = EnterStartFolder(argc, argv);
    if (start.exitStatus)
        return *start.exitStatus;
    if (!start.filesToCheck.isEmpty())
        return RunCheck(argc, argv, start.filesToCheck);
    if (start.pdf) {
        const PrintKind kind =
            start.pdf->layout == PdfLayout::Cards ? PrintKind::Cards : PrintKind::Sheet;
        return RunPdf(argc, argv, kind, start.pdf->file, start.pdf->output, start.pdf->sheet);
    }
    HoldMessagesWhileStarting();
    QApplication app(argc, argv);
    StopHoldingMessages();
    AddBundledFonts();
    // Qt's own dialogs (the print preview, the printer's) in Japanese, as
    // the rest of the window is, where the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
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
