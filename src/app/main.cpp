#include "app/Check.h"
#include "app/FirstFrame.h"
#include "app/Language.h"
#include "app/Offscreen.h"
#include "app/Pdf.h"
#include "app/Startup.h"
#include "app/StartupMessages.h"
#include "mainwindow/MainWindow.h"
#include "platform/QtPlatform.h"
#include "window/KeptSettings.h"
#include "window/WindowWatch.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QStyleFactory>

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
        return RunPdf(argc, argv, kind, start.pdf->file, start.pdf->output, start.pdf->sheet,
                      start.pdf->face);
    }
    HoldMessagesWhileStarting();
    QApplication app(argc, argv);
    StopHoldingMessages();
    AddBundledFonts();
    // English on an English desktop, Japanese on every other; Qt's own
    // dialogs (the print preview, the printer's) speak the same language.
    const InstalledLanguage language(WindowLanguageOf(QProcessEnvironment::systemEnvironment()));
    // One style everywhere, so the colours of the boxes and check boxes are
    // those of the window's design and not of the desktop's theme.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The current folder, listed as "." so that a folder named in Shift-JIS
    // is found: its path as a QString would lead nowhere.
    QtPlatform platform{QString()};
    // Only the window keeps settings, in the user's configuration folder:
    // --check and --pdf, which end above, write none.
    platform.keepSettingsIn(KeptSettingsFile());
    MainWindow window(platform);
    window.show();
    ReportFirstFrame(window);
    // The beep's sound is opened on its worker once the window is up (the
    // later filter sees the expose first, and leaves it to the report).
    AfterFirstFrame(window, [&platform] { platform.warmUpSound(); });
    WindowWatch watch(&window);
    app.installNativeEventFilter(&watch);
    return app.exec();
}
