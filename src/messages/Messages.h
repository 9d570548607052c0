#pragma once

#include "bank/QuestionFile.h"
#include "check/FileCheck.h"
#include "drill/DrillView.h"
#include "platform/Platform.h"

#include <QString>

/// Every sentence that the window shows the user, through Qt's translation
/// system (Japanese in the source, English in translations/karinam_en.ts),
/// and those that the check of a file prints, in Japanese and in English. The logic
/// layers say what happened in codes with figures (a LoadProblem, a
/// LoadNote of 12 lines, a LineNotice of lines 3 and 5); this is where they
/// become words. On QtCore alone, so that the terminal's messages use it
/// too: it knows the codes of the bank, the file check, the drill and the
/// platform that it words, and nothing of the views (their own states, such
/// as TeacherPhase, are worded beside them).

/// The language of a sentence: the window speaks that of the translator
/// installed at the program's start (Interface); the check prints each
/// sentence in Japanese and then in English, as the program's other messages
/// on a terminal do, whatever the desktop's language.
enum class Language { Interface, Japanese, English };

/// Why a file could not be opened: 「ファイルが見つかりません」.
QString OpenProblemText(OpenProblem problem, Language language = Language::Interface);
/// Why a file could not be read or is no question file.
QString LoadProblemText(LoadProblem problem, Language language = Language::Interface);
/// The sentence of a load that failed: 「NAME」を読み込めません（REASON）。
QString FailedLoadText(const QString& name, const QString& reason);
/// One sentence on what a load left out.
QString LoadNoteText(const LoadNote& note, Language language = Language::Interface);
/// What is to be said about a line, without its number: 「空の行です。…」.
QString LineNoticeText(LineNotice notice, Language language = Language::Interface);
/// The same for the notice at line `line`: of a blank line that shifts the
/// pairs after it, with the first question that it shifts (「第2問から後の
/// 問題と答えが一行ずつずれて…」).
QString LineNoticeText(LineNotice notice, int line, Language language = Language::Interface);
/// Under a card of the preview that a blank line before it shifts.
QString ShiftedCardText(int blankLine);
/// What the check says of a line with bytes that do not decode.
QString UndecodedLineText(Language language = Language::Interface);
/// A notice of a load as the window shows it, with the first line it
/// applies to and how many others: 「3行目ほか 2 行：空の行です。…」.
QString FileNoticeText(const FileNotice& notice);
/// The end of a notice that has more to say than the window shows:
/// 「ほかにも注意が 3 件あります。」
QString MoreNoticesText(qsizetype count);
/// One thing to say about line `line`: 「7行目：WHAT」.
QString AtLineText(int line, const QString& what);

// The preview of every card (問題の一覧) and the printed layouts.

/// The preview's window title, for the file `name`.
QString CardPreviewTitle(const QString& name);
/// Over a card of the preview: 「第 3問　7・8行目」, the pair and its lines.
QString CardCaptionText(int pair, int questionLine);
/// Over the card of the title and the subtitle: 「題名と副題　1・2行目」.
QString TitleCardCaptionText();
/// The head of the preview: what a red frame means, when `marked` cards
/// have one, and the keys.
QString CardPreviewLegend(int marked);
/// What Ctrl+L or Ctrl+P says before any file is loaded.
QString NothingToPreviewText();
QString NothingToPrintText();

/// What a slow load shows while it reads.
QString LoadingText(const QString& name);
/// What the load button says with no file selected.
QString ChooseFileText();
/// What a slow listing of the folder shows while it reads.
QString ListingText(const QString& folder);
/// What the window says when its folder has no question file.
QString NoQuestionFilesText(const QString& folder);
/// What the window says when no folder is at its folder's path any more.
QString FolderGoneText(const QString& folder);
/// What the window says when its folder may not be read.
QString FolderUnreadableText(const QString& folder);
/// A row of the file list whose entry does not answer (a share that hangs).
QString NotAnsweringEntryText(const QString& name);
/// Why a start was not made, and what to correct.
QString StartProblemText(DrillView::StartProblem problem);
/// What a drill at speed 0 says when it starts: the teacher moves it on.
QString ManualAdvanceText();

/// Where a paused run goes on: 「第 5問から」.
QString ResumeFromText(qint64 questionNo);
/// The words on the bar of the time left in `wait`, `leftNs` before its
/// deadline: 「あと 2.4 秒」, held 「停止中　あと 2.4 秒」 and past its deadline
/// 「停止中：再開すると次へ進みます」; at speed 0 「PageDown で次へ」. The
/// seconds are in tenths, rounded up: they change when the time left
/// crosses a whole tenth (kTenthNs).
constexpr qint64 kTenthNs = 100'000'000;
QString TimeLeftText(const DrillWait& wait, qint64 leftNs);
/// Over the teacher's copy of the class's board; `answerUnseen` while it
/// shows an answer that the class does not see.
QString ClassBoardCaption(bool answerUnseen);
/// Over the next question and its answer, or where there is none.
QString NextQuestionCaption(bool any);
/// Over the list of the marked questions, `count` of them.
QString MarksCaption(qsizetype count);
/// One marked question: 「第 3問　3+3」.
QString MarkEntryText(int pair, const QString& question);
/// The buttons of the teacher's view that a tip explains.
enum class TeacherButton { Next, Swap, Mark, MarkedRun, ClearMarks, SaveMarked };
QString TeacherButtonTip(TeacherButton button);

/// The time a start would take, in the teacher's view: 「約 4分20秒」.
QString StartTimeText(qint64 ms);
/// During a run, the time since its start and the time it has left:
/// 「経過 1分05秒　のこり 約 3分15秒」.
QString RunTimeText(qint64 passedMs, qint64 leftMs);

/// 「もう一度」の問題を保存 with no question marked: nothing is written.
QString NoMarksToSaveText();
/// The marked questions, `count` of them, saved as the new file `name`.
QString MarksSavedText(const QString& name, qsizetype count);
/// The file `name` could not be saved, with the system's error `error`;
/// the loaded questions stay.
QString MarksNotSavedText(const QString& name, int error);
