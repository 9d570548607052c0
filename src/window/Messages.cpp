/*
 * Turns result codes, and the figures that come with them, into the Japanese text the user reads.
 * Each function builds its string from its arguments alone, so there is no shared state and no
 * order of calls to keep. OpenProblemText and LoadProblemText give bare reasons without a closing
 * 「。」, the form that fits the brackets of FailedLoadText.
 */
#include "window/Messages.h"

QString OpenProblemText(OpenProblem problem) {
    switch (problem) {
    case OpenProblem::None:
        // No problem means no text: control leaves the switch and the null QString below is
        // returned.
        break;
    case OpenProblem::NoName:
        return QStringLiteral("ファイルが選ばれていません");
    case OpenProblem::BadName:
        return QStringLiteral("ファイル名が正しくありません");
    case OpenProblem::NotFound:
        return QStringLiteral("ファイルが見つかりません");
    case OpenProblem::DanglingLink:
        return QStringLiteral("リンク先のファイルがありません");
    case OpenProblem::NoPermission:
        return QStringLiteral("読み取りの権限がありません");
    case OpenProblem::Folder:
        return QStringLiteral("フォルダーなので読み込めません");
    case OpenProblem::NotRegularFile:
        return QStringLiteral("普通のファイルではないので読み込めません");
    case OpenProblem::CannotOpen:
        return QStringLiteral("ファイルを開けません");
    }
    return {};
}

QString LoadProblemText(LoadProblem problem) {
    switch (problem) {
    case LoadProblem::None:
        break;
    case LoadProblem::Unreadable:
        return QStringLiteral("ファイルを読み取れません");
    case LoadProblem::Blank:
        return QStringLiteral("ファイルに何も書かれていません");
    case LoadProblem::NotText:
        return QStringLiteral("テキストファイルではありません");
    case LoadProblem::TitleOnly:
        return QStringLiteral("題名の行だけで、問題がありません");
    case LoadProblem::TitleAndSubtitleOnly:
        return QStringLiteral("題名と副題の行だけで、問題がありません");
    }
    return {};
}

QString FailedLoadText(const QString& name, const QString& reason) {
    // One arg() call with both strings fills the markers in a single pass. Chained calls would let
    // a file name containing "%2" swallow the reason.
    return QStringLiteral("「%1」を読み込めません（%2）。").arg(name, reason);
}

// The meaning of note.count depends on the kind: lines left over, MiB read, the number of the last
// question, or undecodable bytes.
QString LoadNoteText(const LoadNote& note) {
    switch (note.kind) {
    case LoadNote::LinesNotRead:
        // With linesRead 500, count 12 and atLeast set, this reads 「500行目まで…残りの 12 行以上は…」. Without
        // atLeast, the empty string removes %3.
        return QStringLiteral("%1行目までを読み込みました。残りの %2 行%3は読み込んでいません。")
            .arg(note.linesRead)
            .arg(note.count)
            .arg(note.atLeast ? QStringLiteral("以上") : QString());
    case LoadNote::BeyondByteBound:
        return QStringLiteral("ファイルが大きすぎるので、始めの %1 MiB だけを読み込みました。")
            .arg(note.count);
    case LoadNote::ReadStopped:
        return QStringLiteral("%1行目までを読み込みました。その先は読み取れませんでした。")
            .arg(note.linesRead);
    case LoadNote::UnpairedLastQuestion:
        return QStringLiteral("最後の問題（第%1問）には答えの行がありません。").arg(note.count);
    case LoadNote::UndecodedBytes:
        return QStringLiteral("文字として読めないバイトが %1 個あり、「\uFFFD」と表示します。")
            .arg(note.count);
    }
    return {};
}

QString LoadingText(const QString& name) {
    return QStringLiteral("「%1」を読み込んでいます…").arg(name);
}

QString ChooseFileText() {
    return QStringLiteral("問題ファイルを一覧から選んで、「問題読込」を押してください。");
}

QString NoQuestionFilesText(const QString& folder) {
    return QStringLiteral("フォルダー「%1」には問題ファイル（.txt）がありません。"
                          "問題ファイルを入れてから、カリナムを起動し直してください。")
        .arg(folder);
}

QString StartProblemText(DrillView::StartProblem problem) {
    switch (problem) {
    case DrillView::StartProblem::SpeedIsNoNumber:
        // The examples show a linear scale of four seconds per unit of speed.
        return QStringLiteral("「Speed」には数字を入れてください（1 で4秒、0.5 で2秒）。");
    case DrillView::StartProblem::SpeedIsNegative:
        return QStringLiteral("「Speed」には0以上の数を入れてください。");
    case DrillView::StartProblem::CountIsNoNumber:
        return QStringLiteral("「問題数」には数字か「すべて」を入れてください。");
    case DrillView::StartProblem::CountIsNotPositiveWhole:
        return QStringLiteral("「問題数」には1以上の整数か「すべて」を入れてください。");
    case DrillView::StartProblem::NoCompletePair:
        return QStringLiteral("この問題ファイルには、答えの行のある問題がありません。");
    }
    // Reached only by a value that has no case above, since each case returns.
    return {};
}
