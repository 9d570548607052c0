#pragma once

/// The printed layouts without the window, karinam --pdf cards|sheet FILE
/// OUT.pdf: reads FILE as a load reads it and writes its cards or its
/// worksheet (see PrintLayout) as a PDF to OUT.pdf. Says in Japanese and in
/// English what went wrong: a file that cannot be read or is no question
/// file, one without a question that has its answer, an output that is no
/// ".pdf" name, that would be the question file itself or that cannot be
/// written. Both names are taken by their bytes, never decoded, and the
/// question file is told apart from OUT.pdf by its device and inode, so no
/// name leads the PDF over it (see SaveFileAt). A PDF that cannot be written
/// whole leaves no file behind, ends with status 2 and says why, and an
/// OUT.pdf that was there before stays as it was.
///
/// The fonts need a QGuiApplication; RunPdf makes one on the offscreen
/// platform, so that the PDF needs no display and no printer.

#include "paint/BoardFace.h"
#include "print/PrintLayout.h"

#include <QByteArray>
#include <QString>

/// What writing a PDF did.
struct PdfResult {
    /// 0 when the PDF was written, 2 when it was not.
    int exitStatus = 0;
    /// For the standard error output: why not, in both languages; or, for
    /// a PDF made of a file with notices, the lines of the check's report
    /// (NoticeReport).
    QString errors;
};

/// Writes the pages of `kind` of the question file at `path` to `output`,
/// both byte for byte as the command line gave them. Needs a
/// QGuiApplication.
PdfResult WriteQuestionPdf(PrintKind kind, const QByteArray& path, const QByteArray& output,
                           const SheetOptions& sheet = {}, BoardFace face = BoardFace::Brush);

/// The whole of --pdf for main(): makes the application on the offscreen
/// platform, writes, prints what went wrong and returns the exit status.
int RunPdf(int argc, char* argv[], PrintKind kind, const QByteArray& path, const QByteArray& output,
           const SheetOptions& sheet = {}, BoardFace face = BoardFace::Brush);
