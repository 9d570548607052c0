/*
 * Lets commands without a window load question files and use fonts. RunOffscreen sets up the
 * platform, message filter, application and bundled fonts, in that order, before it calls the
 * work. ReadQuestionFileAt reports failure through its two reason texts, which callers test before
 * using the read.
 */
#include "app/Offscreen.h"

#include "messages/Messages.h"
#include "paint/Picture.h"
#include "platform/LocalFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIODevice>

namespace {

// Set by RunOffscreen; quietHandler calls through it, so it must hold a handler before a critical
// message arrives.
QtMessageHandler previousHandler = nullptr;

// Critical and fatal messages go on; the rest says nothing of the command's
// files.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        previousHandler(type, context, text);
}

} // namespace

QuestionFileRead ReadQuestionFileAt(const QByteArray& path) {
    QuestionFileRead result;
    const OpenedFile file = OpenFilePath(path);
    if (!file.device) {
        result.reason = OpenProblemText(file.problem, Language::Japanese);
        result.reasonInEnglish = OpenProblemText(file.problem, Language::English);
        return result;
    }
    result.read = ReadQuestionFileForLoad(*file.device);
    // A refused file returns here, before any picture is read.
    if (result.read.problem != LoadProblem::None) {
        result.reason = LoadProblemText(result.read.problem, Language::Japanese);
        result.reasonInEnglish = LoadProblemText(result.read.problem, Language::English);
        return result;
    }
    // The pictures of its picture lines, from the file's own folder.
    ReadPictures(result.read, QFileInfo(PathFromNative(path)).absolutePath());
    return result;
}

int RunOffscreen(int argc, char* argv[], const std::function<int()>& work) {
    // Must precede the application, whose constructor picks the platform plugin from this
    // variable.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietHandler);
    // Lives on this stack frame, so fonts and painting are usable only until the work returns.
    const QGuiApplication app(argc, argv);
    AddBundledFonts();
    return work();
}

void AddBundledFonts() {
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QStringList faces = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                               QStringLiteral("*.ttc")};
    // A missing folder lists no entries, so the loop does nothing.
    for (const QString& name : fonts.entryList(faces, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
}
