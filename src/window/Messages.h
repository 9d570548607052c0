#pragma once

#include "bank/QuestionFile.h"
#include "drill/DrillView.h"
#include "platform/Platform.h"

#include <QString>

/// Every sentence that the window shows the user, in Japanese. The logic
/// layers say what happened in codes with figures (a LoadProblem, a
/// LoadNote of 12 lines); this is where they become words. Needs no widgets,
/// so that messages outside the window can use it too.

/// Why a file could not be opened: 「ファイルが見つかりません」.
QString OpenProblemText(OpenProblem problem);
/// Why a file could not be read or is no question file.
QString LoadProblemText(LoadProblem problem);
/// The sentence of a load that failed: 「NAME」を読み込めません（REASON）。
QString FailedLoadText(const QString& name, const QString& reason);
/// One sentence on what a load left out.
QString LoadNoteText(const LoadNote& note);
/// What a slow load shows while it reads.
QString LoadingText(const QString& name);
/// What the load button says with no file selected.
QString ChooseFileText();
/// What the window says when its folder has no question file.
QString NoQuestionFilesText(const QString& folder);
/// Why a start was not made, and what to correct.
QString StartProblemText(DrillView::StartProblem problem);
/// What a drill at speed 0 says when it starts: the teacher moves it on.
QString ManualAdvanceText();
