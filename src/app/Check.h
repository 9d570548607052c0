#pragma once

/// The check of question files from the command line, karinam --check
/// FILE...: reads each file as a load reads it and prints, for every line
/// that it applies to, each notice that a load would show (see
/// FindFileNotices) and what the load leaves out (lines after the 201st, a
/// last question without its answer line, bytes that do not decode), after
/// the encoding in which the file was read. Each sentence comes in Japanese
/// and then in English, led by the file's name and the line's number as a
/// compiler leads its messages ("分数.txt:5: ..."), so that an editor can go
/// to the line. Names are shown as TerminalName shows them, so that a name
/// holding a newline cannot forge a line of the report. A report that
/// cannot be written to the standard output ends with status 2.
///
/// Opens no window and changes no file. The fonts, which say which
/// characters the rows can draw, need a QGuiApplication; RunCheck makes one
/// on the offscreen platform, so that the check needs no display.

#include "bank/QuestionFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// What a check printed, and how it ends.
struct CheckResult {
    /// 0 when no file has anything to say, 1 when a file has notices, 2 when
    /// a file cannot be read or is no question file.
    int exitStatus = 0;
    /// For the standard output: the report of every file, in order.
    QString output;
};

/// Checks the files at `paths`, given byte for byte as the command line gave
/// them. Needs a QGuiApplication.
CheckResult CheckQuestionFiles(const QList<QByteArray>& paths);

/// The lines of the check's report of `read`, a file that loads under the
/// name `name`, without its summary: each notice of a line and what the
/// load left out, in the order of the lines, in both languages; empty when
/// there is nothing to note. What a PDF made of the file prints.
QString NoticeReport(const QString& name, const QuestionFileText& read);

/// The whole check for main(): makes the application on the offscreen
/// platform, checks, prints the report and returns the exit status.
int RunCheck(int argc, char* argv[], const QList<QByteArray>& paths);
