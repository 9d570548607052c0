#include "app/Pdf.h"

#include "app/Check.h"
#include "app/Offscreen.h"
#include "app/Startup.h"
#include "bank/QuestionBank.h"
#include "platform/LocalFile.h"
#include "window/Messages.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdio>

#include <sys/stat.h>

namespace {

PdfResult failure(const QString& japanese, const QString& english) {
    return {2, TwoLanguages(japanese, english)};
}

// Whether `a` and `b` name one file that is there.
bool sameFile(const QByteArray& a, const QByteArray& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

PdfResult WriteQuestionPdf(PrintKind kind, const QByteArray& path, const QByteArray& output) {
    const QString name = ShownPath(path);
    const QString outName = ShownPath(output);
    // A name that is no PDF's is more likely a slip than a wish: written
    // over, "karinam --pdf cards a.txt b.txt" would lose a question file.
    if (!outName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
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
    bank.store(file.read.lines);
    if (bank.pairCount() == 0) {
        return failure(QStringLiteral("「%1」には、答えの行のある問題がありません。").arg(name),
                       QStringLiteral("'%1' has no question with an answer line.").arg(name));
    }
    if (sameFile(path, output)) {
        return failure(
            QStringLiteral("書き出すファイルが問題ファイル「%1」と同じです。").arg(name),
            QStringLiteral("the file to write is the question file '%1' itself.").arg(name));
    }

    // Written under another name and renamed into place once whole.
    QSaveFile pdf(QFile::decodeName(output));
    const auto cannotWrite = [&] {
        const QString why = pdf.errorString();
        return failure(QStringLiteral("「%1」に書き込めません（%2）。").arg(outName, why),
                       QStringLiteral("cannot write '%1' (%2).").arg(outName, why));
    };
    if (!pdf.open(QIODevice::WriteOnly))
        return cannotWrite();
    {
        QPdfWriter writer(&pdf);
        SetPrintPage(writer);
        writer.setCreator(QStringLiteral("カリナム"));
        writer.setTitle(bank.title().text);
        QPainter painter;
        if (!painter.begin(&writer)) {
            pdf.cancelWriting();
            return cannotWrite();
        }
        PaintPages(painter, writer, bank, kind);
        painter.end();
    }
    if (!pdf.commit())
        return cannotWrite();
    // The PDF is made, and what a load would note of the file is said too.
    return {0, NoticeReport(name, file.read)};
}

int RunPdf(int argc, char* argv[], PrintKind kind, const QByteArray& path,
           const QByteArray& output) {
    // The fonts are all that a PDF needs of a display, and the offscreen
    // platform has them.
    return RunOffscreen(argc, argv, [&] {
        const PdfResult result = WriteQuestionPdf(kind, path, output);
        std::fputs(result.errors.toUtf8().constData(), stderr);
        std::fflush(stderr);
        return result.exitStatus;
    });
}
