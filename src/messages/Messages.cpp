#include "messages/Messages.h"

#include "drill/Drill.h"
#include "text/TextHelpers.h"

#include <QCoreApplication>

namespace {

// The sentence of `language` of the two.
QString either(Language language, const QString& japanese, const QString& english) {
    return language == Language::Japanese ? japanese : english;
}

// The same for two literals, the English one in ASCII.
QString either(Language language, const char16_t* japanese, const char* english) {
    return language == Language::Japanese ? QString::fromUtf16(japanese)
                                          : QString::fromUtf8(english);
}

} // namespace

QString OpenProblemText(OpenProblem problem, Language language) {
    switch (problem) {
    case OpenProblem::None:
        break;
    case OpenProblem::NoName:
        return either(language, u"ファイルが選ばれていません", "no file is chosen");
    case OpenProblem::BadName:
        return either(language, u"ファイル名が正しくありません", "the file name is not right");
    case OpenProblem::NotFound:
        return either(language, u"ファイルが見つかりません", "the file is not there");
    case OpenProblem::DanglingLink:
        return either(language, u"リンク先のファイルがありません", "the link leads to no file");
    case OpenProblem::NoPermission:
        return either(language, u"読み取りの権限がありません", "no permission to read it");
    case OpenProblem::Folder:
        return either(language, u"フォルダーなので読み込めません", "it is a folder");
    case OpenProblem::NotRegularFile:
        return either(language, u"普通のファイルではないので読み込めません",
                      "it is no ordinary file");
    case OpenProblem::CannotOpen:
        return either(language, u"ファイルを開けません", "it cannot be opened");
    }
    return {};
}

QString LoadProblemText(LoadProblem problem, Language language) {
    switch (problem) {
    case LoadProblem::None:
        break;
    case LoadProblem::Unreadable:
        return either(language, u"ファイルを読み取れません", "it cannot be read");
    case LoadProblem::Blank:
        return either(language, u"ファイルに何も書かれていません", "nothing is written in it");
    case LoadProblem::NotText:
        return either(language, u"テキストファイルではありません", "it is no text file");
    case LoadProblem::TitleOnly:
        return either(language, u"題名の行だけで、問題がありません",
                      "it has a title line and no question");
    case LoadProblem::TitleAndSubtitleOnly:
        return either(language, u"題名と副題の行だけで、問題がありません",
                      "it has a title and a subtitle line and no question");
    }
    return {};
}

QString FailedLoadText(const QString& name, const QString& reason) {
    return QStringLiteral("「%1」を読み込めません（%2）。").arg(name, reason);
}

QString LoadNoteText(const LoadNote& note, Language language) {
    const bool japanese = language == Language::Japanese;
    switch (note.kind) {
    case LoadNote::LinesNotRead:
        if (!japanese) {
            return QStringLiteral("lines up to line %1 were read; the %2%3 lines after them were "
                                  "not.")
                .arg(note.linesRead)
                .arg(note.count)
                .arg(note.atLeast ? QStringLiteral(" or more") : QString());
        }
        return QStringLiteral("%1行目までを読み込みました。残りの %2 行%3は読み込んでいません。")
            .arg(note.linesRead)
            .arg(note.count)
            .arg(note.atLeast ? QStringLiteral("以上") : QString());
    case LoadNote::BeyondByteBound:
        return (japanese
                    ? QStringLiteral(
                          "ファイルが大きすぎるので、始めの %1 MiB だけを読み込みました。")
                    : QStringLiteral("the file is too large; only its first %1 MiB were read."))
            .arg(note.count);
    case LoadNote::ReadStopped:
        return (japanese
                    ? QStringLiteral("%1行目までを読み込みました。その先は読み取れませんでした。")
                    : QStringLiteral("lines up to line %1 were read; the rest could not be."))
            .arg(note.linesRead);
    case LoadNote::UnpairedLastQuestion:
        return (japanese ? QStringLiteral("最後の問題（第%1問）には答えの行がありません。")
                         : QStringLiteral("the last question (question %1) has no answer line, "
                                          "and is not asked."))
            .arg(note.count);
    case LoadNote::UndecodedBytes:
        return (japanese ? QStringLiteral(
                               "文字として読めないバイトが %1 個あり、「\uFFFD」と表示します。")
                         : QStringLiteral("%1 bytes could not be read as characters, and show as "
                                          "\"\uFFFD\"."))
            .arg(note.count);
    }
    return {};
}

QString LineNoticeText(LineNotice notice, Language language) {
    switch (notice) {
    case LineNotice::ShiftedPairs:
        return either(language,
                      u"空の行です。空の行も一行に数えるので、ここから後の問題と答えが一行ずつ"
                      u"ずれて、問題が答えとして出ます。まちがいなら、この行を消してください。",
                      "an empty line; it counts as a line, so every question and answer after "
                      "it moves one line on, and questions show as answers. If it is a slip, "
                      "remove it.");
    case LineNotice::EmptyLine:
        return either(language, u"空の行です。空の行も問題か答えの一行に数えます。",
                      "an empty line; it still counts as a question or an answer line.");
    case LineNotice::CutOff:
        return either(language, u"長すぎて、黒板からはみ出したところが表示されません。",
                      "too long for the board; what runs past its edge is not shown.");
    case LineNotice::MissingGlyph:
        return either(language, u"フォントにない文字があり、その文字は表示できません。",
                      "holds a character that no font has, which cannot be shown.");
    case LineNotice::FullWidthMarkup:
        return either(language,
                      u"全角の ［ ］ ／ ＾ ｒ は分数・累乗・平方根になりません。"
                      u"半角で [1/2] のように書いてください。",
                      "full-width ［ ］ ／ ＾ ｒ make no fraction, power or root; write them "
                      "half-width, as in [1/2].");
    case LineNotice::UnclosedBracket:
        return either(language, u"「[」を閉じる「]」がないので、分数になりません。",
                      "a \"[\" without its \"]\" makes no fraction.");
    case LineNotice::MixedNumber:
        return either(language,
                      u"帯分数は、[ ] の外の「/」が「÷」になり「2と1÷3」と出ます。"
                      u"2[1/3] のように書いてください。",
                      "a mixed number: outside brackets \"/\" shows as \"÷\" (\"2と1÷3\"); "
                      "write it as 2[1/3].");
    case LineNotice::UnmarkedWord:
        return either(language,
                      u"英語の単語は、行の始めに & をつけてください。& がないと、小文字の r が"
                      u"平方根の記号になります（orange が o√ange）。",
                      "English words need & at the start of the line; without it a lowercase r "
                      "becomes a root sign (orange shows as o√ange).");
    case LineNotice::RubyUnclosed:
        return either(language,
                      u"ふりがなの「《」を閉じる「》」がないので、書いたとおりに表示します。",
                      "furigana: a \"《\" without its \"》\"; the line shows as written.");
    case LineNotice::RubyEmptyReading:
        return either(language, u"ふりがなの「《》」の中が空なので、書いたとおりに表示します。",
                      "furigana: \"《》\" holds no reading; the line shows as written.");
    case LineNotice::RubyNoBase:
        return either(language,
                      u"ふりがなをつける漢字が「《」の前にありません。かなにつけるときは、"
                      u"｜かな《よみ》 のように書いてください。",
                      "furigana: no kanji before the \"《\" to put it over; for other "
                      "characters write ｜かな《よみ》.");
    case LineNotice::RubyLongReading:
        return either(language, u"ふりがなが 20 文字より長いので、書いたとおりに表示します。",
                      "furigana longer than 20 characters; the line shows as written.");
    case LineNotice::RubyInMarkup:
        return either(language, u"分数・累乗・平方根の中には、ふりがなをつけられません。",
                      "furigana cannot stand inside a fraction, a power or a root.");
    case LineNotice::ControlCharacters:
        return either(language, u"タブなどの見えない制御文字は、表示せずに取りのぞきました。",
                      "invisible control characters, such as tabs, were left out.");
    case LineNotice::LongLine:
        return either(language, u"長すぎるので、始めの 4096 文字だけを読み込みました。",
                      "too long; only its first 4,096 characters were read.");
    }
    return {};
}

QString LineNoticeText(LineNotice notice, int line, Language language) {
    if (notice != LineNotice::ShiftedPairs)
        return LineNoticeText(notice, language);
    const int question = FirstShiftedQuestion(line);
    if (language == Language::English) {
        return QStringLiteral("an empty line; it counts as a line, so from question %1 on every "
                              "question and answer moves one line on, and questions show as "
                              "answers. If it is a slip, remove it.")
            .arg(question);
    }
    return QStringLiteral("空の行です。空の行も一行に数えるので、第%1問から後の問題と答えが"
                          "一行ずつずれて、問題が答えとして出ます。まちがいなら、この行を消して"
                          "ください。")
        .arg(question);
}

QString ShiftedCardText(int blankLine) {
    return QStringLiteral("%1行目の空の行のため、問題と答えが一行ずれています。").arg(blankLine);
}

QString UndecodedLineText(Language language) {
    return either(language,
                  QStringLiteral("文字として読めないバイトがあり、「\uFFFD」と表示します。"),
                  QStringLiteral("holds bytes that could not be read as characters, shown as "
                                 "\"\uFFFD\"."));
}

QString FileNoticeText(const FileNotice& notice) {
    const qsizetype others = notice.lines.size() - 1;
    QString lines = QStringLiteral("%1行目").arg(notice.lines.value(0));
    if (others > 0)
        lines += QStringLiteral("ほか %1 行").arg(others);
    return lines + QStringLiteral("：") + LineNoticeText(notice.kind, notice.lines.value(0));
}

QString MoreNoticesText(qsizetype count) {
    return QStringLiteral("ほかにも注意が %1 件あります。").arg(count);
}

QString AtLineText(int line, const QString& what) {
    return QStringLiteral("%1行目：").arg(line) + what;
}

QString CardPreviewTitle(const QString& name) {
    return QStringLiteral("問題の一覧　「%1」").arg(name);
}

QString CardCaptionText(int pair, int questionLine) {
    return QStringLiteral("第 %1問　%2・%3行目").arg(pair).arg(questionLine).arg(questionLine + 1);
}

QString TitleCardCaptionText() {
    return QStringLiteral("題名と副題　1・2行目");
}

QString CardPreviewLegend(int marked) {
    const QString keys = QStringLiteral("Ctrl+P で印刷、Esc で閉じます。");
    if (marked == 0)
        return QStringLiteral("どのカードも、書いたとおりに表示されます。") + keys;
    return QStringLiteral("赤い枠の %1 枚のカードには、書いたとおりに表示されない行があります。"
                          "カードの下に、その行の番号とわけがあります。")
               .arg(marked) +
           keys;
}

QString NothingToPreviewText() {
    return QStringLiteral("問題ファイルを読み込んでから、Ctrl+L で問題の一覧を開いてください。");
}

QString NothingToPrintText() {
    return QStringLiteral("問題ファイルを読み込んでから、Ctrl+P で印刷してください。");
}

QString LoadingText(const QString& name) {
    return QStringLiteral("「%1」を読み込んでいます…").arg(name);
}

QString ChooseFileText() {
    return QStringLiteral("問題ファイルを一覧から選んで、「問題読込」を押してください。");
}

QString ListingText(const QString& folder) {
    return QStringLiteral("フォルダー「%1」を読んでいます…").arg(folder);
}

QString NoQuestionFilesText(const QString& folder) {
    return QStringLiteral("フォルダー「%1」には問題ファイル（.txt）がありません。"
                          "問題ファイルを入れると、一覧に出ます。")
        .arg(folder);
}

QString FolderGoneText(const QString& folder) {
    return QCoreApplication::translate(
               "Messages", "フォルダー「%1」が見つかりません。移動か削除をされたようです。"
                           "同じ場所にフォルダーができると、一覧に出ます。")
        .arg(folder);
}

QString FolderUnreadableText(const QString& folder) {
    return QCoreApplication::translate("Messages",
                                       "フォルダー「%1」を読む許可がないため、一覧を出せません。")
        .arg(folder);
}

QString NotAnsweringEntryText(const QString& name) {
    return QCoreApplication::translate("Messages", "%1（応答がありません）").arg(name);
}

QString StartProblemText(DrillView::StartProblem problem) {
    switch (problem) {
    case DrillView::StartProblem::SpeedIsNoNumber:
        return QStringLiteral("「Speed」には数字を入れてください（1 で4秒、0.5 で2秒）。");
    case DrillView::StartProblem::SpeedIsNegative:
        return QStringLiteral("「Speed」には0以上の数を入れてください。");
    case DrillView::StartProblem::CountIsNoNumber:
        return QStringLiteral("「問題数」には数字か「すべて」を入れてください。");
    case DrillView::StartProblem::CountIsNotPositiveWhole:
        return QStringLiteral("「問題数」には1以上の整数か「すべて」を入れてください。");
    case DrillView::StartProblem::CountIsTooLarge:
        return QCoreApplication::translate(
                   "StartProblem", "「問題数」には%1以下の整数か「すべて」を入れてください。")
            .arg(Drill::kMaxQuestionCount);
    case DrillView::StartProblem::NoCompletePair:
        return QStringLiteral("この問題ファイルには、答えの行のある問題がありません。");
    case DrillView::StartProblem::NoMarkedPair:
        return QStringLiteral("「もう一度」の問題がありません。出題中に M を押すと、"
                              "そのとき出ている問題に「もう一度」の印がつきます。");
    }
    return {};
}

QString ManualAdvanceText() {
    return QStringLiteral("Speed 0：PageDown で次へ進みます");
}

QString ResumeFromText(qint64 questionNo) {
    return QStringLiteral("第") + NumberText(questionNo) + QStringLiteral("問から");
}

QString TimeLeftText(const DrillWait& wait, qint64 leftNs) {
    if (wait.isManual())
        return wait.held ? QStringLiteral("停止中") : QStringLiteral("PageDown で次へ");
    if (leftNs <= 0) {
        // Held past its deadline, the run goes on at the resume; a wait
        // that is over otherwise is followed by the next at once.
        return wait.held ? QStringLiteral("停止中：再開すると次へ進みます") : QString();
    }
    const QString seconds = QString::number(double(leftNs) / 1e9, 'f', 1);
    return wait.held ? QStringLiteral("停止中　あと %1 秒").arg(seconds)
                     : QStringLiteral("あと %1 秒").arg(seconds);
}

QString ClassBoardCaption(bool answerUnseen) {
    return answerUnseen ? QStringLiteral("黒板（灰色の答えは、まだクラスに見えていません）")
                        : QStringLiteral("黒板（クラスに見えているもの）");
}

QString NextQuestionCaption(bool any) {
    return any ? QStringLiteral("次の問題と答え") : QStringLiteral("次の問題はありません");
}

QString MarksCaption(qsizetype count) {
    if (count == 0)
        return QStringLiteral("「もう一度」の問題（M で印をつけます）");
    return QStringLiteral("「もう一度」の問題（%1問）").arg(count);
}

QString MarkEntryText(int pair, const QString& question) {
    return QStringLiteral("第") + NumberText(pair) + QStringLiteral("問　") + question;
}

QString TeacherButtonTip(TeacherButton button) {
    switch (button) {
    case TeacherButton::Next:
        return QStringLiteral("PageDown と同じです");
    case TeacherButton::Swap:
        return QStringLiteral("クラスの画面と先生の画面を入れかえます（画面が二つあって、"
                              "黒板だけを表示しているとき）");
    case TeacherButton::Mark:
        return QStringLiteral("M と同じです。黒板の問題に「もう一度」の印をつけます"
                              "（もう一度押すと外します）");
    case TeacherButton::MarkedRun:
        return QStringLiteral("Shift+M と同じです");
    }
    return {};
}
