#include "app/Pdf.h"

#include "app/Check.h"
#include "app/Offscreen.h"
#include "app/Startup.h"
#include "app/Terminal.h"
#include "bank/QuestionBank.h"
#include "messages/Messages.h"
#include "paint/Fonts.h"
#include "platform/FileSave.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstring>

namespace {

PdfResult failure(const QString& japanese, const QString& english) {
    return {2, TwoLanguages(japanese, english)};
}

PdfResult itself(const QString& name) {
    return failure(QStringLiteral("書き出すファイルが問題ファイル「%1」と同じです。").arg(name),
                   QStringLiteral("the file to write is the question file '%1' itself.").arg(name));
}

PdfResult cannotWrite(const QString& outName, int error) {
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    return failure(QStringLiteral("「%1」に書き込めません（%2）。").arg(outName, why),
                   QStringLiteral("cannot write '%1' (%2).").arg(outName, why));
}

} // namespace

PdfResult WriteQuestionPdf(PrintKind kind, const QByteArray& path, const QByteArray& output,
                           const SheetOptions& sheet, BoardFace face) {
    const QString name = TerminalName(path);
    const QString outName = TerminalName(output);
    // A name that is no PDF's is more likely a slip than a wish: written
    // over, "karinam --pdf cards a.txt b.txt" would lose a question file.
    // Its bytes decide, not its decoded form.
    if (!output.toLower().endsWith(".pdf")) {
        return failure(
            QStringLiteral("書き出すファイルの名前は「.pdf」で終わるようにしてください（「%1」）。")
                .arg(outName),
            QStringLiteral("the file to write must have a name that ends in \".pdf\" ('%1').")
                .arg(outName));
    }
    const QuestionFileRead file = ReadQuestionFileAt(path);
    if (!file.reason.isEmpty()) {
        return failure(FailedLoadText(name, file.reason),
                       QStringLiteral("cannot load '%1' (%2).").arg(name, file.reasonInEnglish));
    }
    QuestionBank bank;
    bank.store(file.read.lines, file.read.pictures);
    if (bank.pairCount() == 0) {
        return failure(QStringLiteral("「%1」には、答えの行のある問題がありません。").arg(name),
                       QStringLiteral("'%1' has no question with an answer line.").arg(name));
    }
    // Told before the pages are made; SaveFileAt looks again at the end.
    if (SameFile(path, output))
        return itself(name);

    // The rows of the cards and the worksheet are drawn in the face asked
    // for, a substitute where it is not installed.
    RegisterFontSubstitutes();
    SetBoardFace(face);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        SetPrintPage(writer);
        writer.setCreator(QStringLiteral("カリナム"));
        writer.setTitle(bank.title().text);
        QPainter painter;
        if (!painter.begin(&writer))
            return cannotWrite(outName, EIO);
        PaintPages(painter, writer, bank, kind, sheet);
        painter.end();
    }
    switch (const SaveResult saved = SaveFileAt(output, pdf.data(), path); saved.problem) {
    case SaveProblem::None:
        // The PDF is made, and what a load would note of the file is said
        // too.
        return {0, NoticeReport(name, file.read)};
    case SaveProblem::KeptFile:
        return itself(name);
    case SaveProblem::Folder:
    case SaveProblem::CannotWrite:
        return cannotWrite(outName, saved.error);
    }
    return cannotWrite(outName, EIO);
}

int RunPdf(int argc, char* argv[], PrintKind kind, const QByteArray& path, const QByteArray& output,
           const SheetOptions& sheet, BoardFace face) {
    // The fonts are all that a PDF needs of a display, and the offscreen
    // platform has them.
    return RunOffscreen(argc, argv, [&] {
        const PdfResult result = WriteQuestionPdf(kind, path, output, sheet, face);
        std::fputs(result.errors.toUtf8().constData(), stderr);
        std::fflush(stderr);
        return result.exitStatus;
    });
}
