#pragma once

/// What the commands that open no window share (karinam --check, --pdf): a
/// question file read from the path that the command line gave, with the
/// reason in both languages when it cannot be, and the application that
/// the fonts need, made on the offscreen platform so that no display is
/// needed. Prints nothing itself.

#include "bank/QuestionFile.h"

#include <QByteArray>
#include <QString>

#include <functional>

/// A question file read as a load reads it.
struct QuestionFileRead {
    QuestionFileText read;
    /// Why the file could not be opened or is no question file, in Japanese
    /// and in English; empty when it was read.
    QString reason;
    QString reasonInEnglish;
};

/// Opens the file at `path`, byte for byte as the command line gave it, and
/// reads it, with the pictures of its picture lines from its folder.
QuestionFileRead ReadQuestionFileAt(const QByteArray& path);

/// Makes a QGuiApplication on the offscreen platform, with Qt's own
/// warnings (a missing runtime folder, font warnings) left out, and returns
/// what `work` returns.
int RunOffscreen(int argc, char* argv[], const std::function<int()>& work);

/// Registers the fonts in the "fonts" folder beside the program, where the
/// Windows build ships the faces that it draws with, so that nothing needs
/// installing in the system. Nothing where there is no such folder, as in
/// the Linux package, whose fonts come from the system's packages. Needs a
/// QGuiApplication.
void AddBundledFonts();
