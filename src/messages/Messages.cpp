/*
 * Turns the program's problem codes, notices, counts and times into sentences for the user,
 * written in Japanese and looked up by Qt under the context "Messages". Functions that take a
 * Language mark their sentences with QT_TRANSLATE_NOOP and go through words(); the others use tr()
 * or translate() and so follow the interface's language. The lookup puts in %n first, and the
 * caller then fills %1 and %2 with arg(). The Japanese text is itself the key, so a sentence
 * changed here needs its catalogue entry changed too, or the Japanese shows. No state is kept
 * here.
 */
#include "messages/Messages.h"

#include "drill/Drill.h"
#include "messages/Catalogue.h"
#include "text/TextHelpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>

// The context of the program's sentences in the translation catalogue.
class Messages {
    // Gives the class a static tr() whose context is the class's name. That name must stay equal
    // to the "Messages" written out in words(), in the QT_TRANSLATE_NOOP marks and in the direct
    // translate() calls, or their entries would lie under different contexts.
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

#include <QCoreApplication>

namespace {

// The words of a sentence marked with QT_TRANSLATE_NOOP for `language`: the
// source is the Japanese; the interface's words come through the translator
// that the program installed, the English from the catalogue itself.
QString words(Language language, const char* source, int n = -1) {
    // Whichever way is taken, %1 and %2 are still in the sentence that comes back, for the caller
    // to fill.
    switch (language) {
    case Language::Interface:
        break;
    case Language::Japanese: {
        QString text = QString::fromUtf8(source);
        // No translator runs on this way, so the count is put in by hand. A negative n means the
        // sentence has no count.
        return n >= 0 ? text.replace(QStringLiteral("%n"), QString::number(n)) : text;
    }
    case Language::English:
        // EnglishText puts in %n itself and gives back the Japanese source where the catalogue has
        // no entry, so the result is not blank for want of a translation.
        return EnglishText("Messages", source, nullptr, n);
    }
    // Here n also chooses the plural form, where the installed translation has several; -1 is Qt's
    // own value for no number.
    return QCoreApplication::translate("Messages", source, nullptr, n);
}

} // namespace

// None leaves the switch and gives an empty string. The switch has no default, so a compiler can
// warn when a new problem is added without a sentence.
QString OpenProblemText(OpenProblem problem, Language language) {
    switch (problem) {
    case OpenProblem::None:
        break;
    case OpenProblem::NoName:
        // The mark expands to the bare string. It is there for lupdate, which collects marked
        // literals and could not find them through the variable that words() passes on.
        return words(language, QT_TRANSLATE_NOOP("Messages", "ファイルが選ばれていません"));
    case OpenProblem::BadName:
        return words(language, QT_TRANSLATE_NOOP("Messages", "ファイル名が正しくありません"));
    case OpenProblem::NotFound:
        return words(language, QT_TRANSLATE_NOOP("Messages", "ファイルが見つかりません"));
    case OpenProblem::DanglingLink:
        return words(language, QT_TRANSLATE_NOOP("Messages", "リンク先のファイルがありません"));
    case OpenProblem::NoPermission:
        return words(language, QT_TRANSLATE_NOOP("Messages", "読み取りの権限がありません"));
    case OpenProblem::Folder:
        return words(language, QT_TRANSLATE_NOOP("Messages", "フォルダーなので読み込めません"));
    case OpenProblem::NotRegularFile:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages", "普通のファイルではないので読み込めません"));
    case OpenProblem::CannotOpen:
        return words(language, QT_TRANSLATE_NOOP("Messages", "ファイルを開けません"));
    }
    return {};
}

// Like OpenProblemText, but for a file that was opened and whose contents gave no questions; None
// again gives an empty string.
QString LoadProblemText(LoadProblem problem, Language language) {
    switch (problem) {
    case LoadProblem::None:
        break;
    case LoadProblem::Unreadable:
        return words(language, QT_TRANSLATE_NOOP("Messages", "ファイルを読み取れません"));
    case LoadProblem::Blank:
        return words(language, QT_TRANSLATE_NOOP("Messages", "ファイルに何も書かれていません"));
    case LoadProblem::NotText:
        return words(language, QT_TRANSLATE_NOOP("Messages", "テキストファイルではありません"));
    case LoadProblem::TitleOnly:
        return words(language, QT_TRANSLATE_NOOP("Messages", "題名の行だけで、問題がありません"));
    case LoadProblem::TitleAndSubtitleOnly:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages", "題名と副題の行だけで、問題がありません"));
    }
    return {};
}

QString FailedLoadText(const QString& name, const QString& reason) {
    // Both values go in by one arg() call, which fills the places in a single pass. With two
    // chained calls, a file name that holds "%2" would have the reason put into it.
    return Messages::tr("「%1」を読み込めません（%2）。").arg(name, reason);
}

// What note.count means depends on the kind: lines left unread, a size in MiB, the number of the
// last question, or a number of bytes. A new kind has to settle this together with whoever fills
// the note.
QString LoadNoteText(const LoadNote& note, Language language) {
    const QString linesRead = QString::number(note.linesRead);
    switch (note.kind) {
    case LoadNote::LinesNotRead:
        // With atLeast the count is a lower bound, and the sentence says 以上. For 5000 lines read
        // and a count of 120 it says that 120 lines or more were not read; without atLeast,
        // exactly 120.
        if (note.atLeast) {
            return words(language,
                         QT_TRANSLATE_N_NOOP("Messages", "%1行目までを読み込みました。残りの %n "
                                                         "行以上は読み込んでいません。"),
                         int(note.count))
                .arg(linesRead);
        }
        return words(language,
                     QT_TRANSLATE_N_NOOP("Messages", "%1行目までを読み込みました。残りの %n "
                                                     "行は読み込んでいません。"),
                     int(note.count))
            .arg(linesRead);
    case LoadNote::BeyondByteBound:
        // The count is a size here and not a plural, so it goes in as %1 and the mark is the one
        // without N.
        return words(language,
                     QT_TRANSLATE_NOOP("Messages", "ファイルが大きすぎるので、始めの %1 MiB "
                                                   "だけを読み込みました。"))
            .arg(note.count);
    case LoadNote::ReadStopped:
        return words(language, QT_TRANSLATE_NOOP("Messages", "%1行目までを読み込みました。"
                                                             "その先は読み取れませんでした。"))
            .arg(linesRead);
    case LoadNote::UnpairedLastQuestion:
        return words(language, QT_TRANSLATE_NOOP("Messages",
                                                 "最後の問題（第%1問）には答えの行がありません。"))
            .arg(note.count);
    case LoadNote::UndecodedBytes:
        // The mark goes in as an argument: a translation file holds it badly.
        return words(language,
                     QT_TRANSLATE_N_NOOP("Messages", "文字として読めないバイトが %n "
                                                     "個あり、「%1」と表示します。"),
                     int(note.count))
            .arg(QChar(QChar::ReplacementCharacter));
    }
    return {};
}

// This overload is for a notice shown at its own line, so a shifted pair is described as "from
// here on" and needs no number.
QString LineNoticeText(LineNotice notice, Language language) {
    switch (notice) {
    case LineNotice::ShiftedPairs:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages",
                                       "空の行です。空の行も一行に数えるので、ここから後の問題と"
                                       "答えが一行ずつずれて、問題が答えとして出ます。"
                                       "まちがいなら、この行を消してください。"));
    case LineNotice::EmptyLine:
        return words(language, QT_TRANSLATE_NOOP(
                                   "Messages", "空の行です。空の行も問題か答えの一行に数えます。"));
    case LineNotice::CutOff:
        // The sentence promises that the line is wrapped or made smaller to fit the board, not
        // that part of it is lost.
        return words(language, QT_TRANSLATE_NOOP(
                                   "Messages",
                                   "長すぎて黒板に入らないので、折り返すか小さくして表示します。"));
    case LineNotice::MissingGlyph:
        return words(
            language,
            QT_TRANSLATE_NOOP("Messages", "フォントにない文字があり、その文字は表示できません。"));
    case LineNotice::FullWidthMarkup:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages",
                                       "全角の ［ ］ ／ ＾ ｒ は分数・累乗・平方根になりません。"
                                       "半角で [1/2] のように書いてください。"));
    case LineNotice::UnclosedBracket:
        return words(language, QT_TRANSLATE_NOOP(
                                   "Messages", "「[」を閉じる「]」がないので、分数になりません。"));
    case LineNotice::MixedNumber:
        // The example shows the effect of a slash outside the brackets: it appears as ÷, so a
        // fraction part written as 1/3 comes out as 1÷3, while 2[1/3] gives the mixed number.
        return words(language, QT_TRANSLATE_NOOP(
                                   "Messages", "帯分数は、[ ] の外の「/」が「÷」になり「2と1÷3」と"
                                               "出ます。2[1/3] のように書いてください。"));
    case LineNotice::UnmarkedWord:
        return words(language,
                     QT_TRANSLATE_NOOP(
                         "Messages", "英語の単語は、行の始めに & をつけてください。& がないと、"
                                     "小文字の r が平方根の記号になります（orange が o√ange）。"));
    case LineNotice::RubyUnclosed:
        return words(language,
                     QT_TRANSLATE_NOOP(
                         "Messages",
                         "ふりがなの「《」を閉じる「》」がないので、書いたとおりに表示します。"));
    case LineNotice::RubyEmptyReading:
        return words(language, QT_TRANSLATE_NOOP(
                                   "Messages",
                                   "ふりがなの「《》」の中が空なので、書いたとおりに表示します。"));
    case LineNotice::RubyNoBase:
        return words(
            language,
            QT_TRANSLATE_NOOP("Messages",
                              "ふりがなをつける漢字が「《」の前にありません。かなにつけるときは、"
                              "｜かな《よみ》 のように書いてください。"));
    case LineNotice::RubyLongReading:
        // The limit of 20 is part of the text, as are the 50 million pixels and the 4096
        // characters further down. Another limit needs a new sentence and a new catalogue entry.
        return words(language,
                     QT_TRANSLATE_NOOP(
                         "Messages", "ふりがなが 20 文字より長いので、書いたとおりに表示します。"));
    case LineNotice::RubyInMarkup:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages",
                                       "分数・累乗・平方根の中には、ふりがなをつけられません。"));
    case LineNotice::PictureMissing:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages",
                                       "絵のファイルが、問題ファイルのフォルダーにありません。"
                                       "絵の名前のわくだけを出します。"));
    case LineNotice::PictureUnreadable:
        return words(language, QT_TRANSLATE_NOOP("Messages", "絵のファイルを読み取れません。"
                                                             "絵の名前のわくだけを出します。"));
    case LineNotice::PictureLeavesFolder:
        // One sentence covers both ways out of the folder, a path with ".." and a link that points
        // outside; folders inside the question file's folder are allowed.
        return words(language,
                     QT_TRANSLATE_NOOP("Messages",
                                       "絵は、問題ファイルのフォルダーか、その中のフォルダーに"
                                       "置いてください（「..」や外を指すリンクは使えません）。"));
    case LineNotice::PictureTooLarge:
        return words(language, QT_TRANSLATE_NOOP("Messages", "絵が大きすぎます（5000 万画素まで）。"
                                                             "絵の名前のわくだけを出します。"));
    case LineNotice::PictureWrongType:
        return words(language,
                     QT_TRANSLATE_NOOP("Messages",
                                       "ファイルの中身が、名前の拡張子の形式の絵ではありません。"
                                       "絵の名前のわくだけを出します。"));
    case LineNotice::PictureDoesNotDecode:
        return words(language, QT_TRANSLATE_NOOP("Messages", "絵のファイルがこわれていて、"
                                                             "絵を出せません。"
                                                             "絵の名前のわくだけを出します。"));
    case LineNotice::PictureKindNotInBuild:
        // Kept apart from PictureDoesNotDecode so that the user does not take a good file for a
        // broken one: the cure is to convert the picture, not to replace it.
        return words(language, QT_TRANSLATE_NOOP("Messages",
                                                 "このカリナムは、この拡張子の形式の絵を出せません"
                                                 "（ファイルがこわれているのではありません）。"
                                                 "PNG か JPEG にすると出せます。"
                                                 "絵の名前のわくだけを出します。"));
    case LineNotice::ControlCharacters:
        return words(language,
                     QT_TRANSLATE_NOOP(
                         "Messages", "タブなどの見えない制御文字は、表示せずに取りのぞきました。"));
    case LineNotice::LongLine:
        return words(
            language,
            QT_TRANSLATE_NOOP("Messages", "長すぎるので、始めの 4096 文字だけを読み込みました。"));
    }
    return {};
}

QString LineNoticeText(LineNotice notice, int line, Language language) {
    // Only the shifted pairs have a wording that depends on the line; any other notice gets the
    // same sentence as without one.
    if (notice != LineNotice::ShiftedPairs)
        return LineNoticeText(notice, language);
    // The place takes the number of the first question that is out of step, worked out from the
    // blank line, and not the line number itself.
    return words(language, QT_TRANSLATE_NOOP("Messages",
                                             "空の行です。空の行も一行に数えるので、第%1問から後の"
                                             "問題と答えが一行ずつずれて、問題が答えとして出ます。"
                                             "まちがいなら、この行を消してください。"))
        .arg(FirstShiftedQuestion(line));
}

QString ShiftedCardText(int blankLine) {
    return Messages::tr("%1行目の空の行のため、問題と答えが一行ずれています。").arg(blankLine);
}

QString UndecodedLineText(Language language) {
    return words(language, QT_TRANSLATE_NOOP(
                               "Messages", "文字として読めないバイトがあり、「%1」と表示します。"))
        .arg(QChar(QChar::ReplacementCharacter));
}

QString FileNoticeText(const FileNotice& notice) {
    const QString first = QString::number(notice.lines.value(0));
    // The second argument is an int, which does not convert to Language, so this picks the
    // overload that names the first shifted question. value(0) gives 0 for an empty list instead
    // of reading past its end.
    const QString what = LineNoticeText(notice.kind, notice.lines.value(0));
    const qsizetype others = notice.lines.size() - 1;
    if (others > 0)
        return Messages::tr("%1行目ほか %n 行：%2", nullptr, int(others)).arg(first, what);
    return AtLineText(notice.lines.value(0), what);
}

QString MoreNoticesText(qsizetype count) {
    return Messages::tr("ほかにも注意が %n 件あります。", nullptr, int(count));
}

QString AtLineText(int line, const QString& what) {
    // The number is made a string because the arg() that fills several places at once takes
    // strings. It also keeps a "%1" inside `what` from being taken for a place.
    return Messages::tr("%1行目：%2").arg(QString::number(line), what);
}

QString CardPreviewTitle(const QString& name) {
    return Messages::tr("問題の一覧　「%1」").arg(name);
}

QString CardCaptionText(int pair, int questionLine) {
    return Messages::tr("第 %1問　%2・%3行目")
        .arg(QString::number(pair), QString::number(questionLine),
             QString::number(questionLine + 1));
}

QString TitleCardCaptionText() {
    return Messages::tr("題名と副題　1・2行目");
}

QString CardPreviewLegend(int marked) {
    if (marked == 0)
        return Messages::tr("どのカードも、書いたとおりに表示されます。"
                            "Ctrl+P で印刷、Esc で閉じます。");
    return Messages::tr("赤い枠の %n 枚のカードには、書いたとおりに表示されない行があります。"
                        "カードの下に、その行の番号とわけがあります。"
                        "Ctrl+P で印刷、Esc で閉じます。",
                        nullptr, marked);
}

QString NothingToPreviewText() {
    return Messages::tr("問題ファイルを読み込んでから、Ctrl+L で問題の一覧を開いてください。");
}

QString NothingToPrintText() {
    return Messages::tr("問題ファイルを読み込んでから、Ctrl+P で印刷してください。");
}

QString LoadingText(const QString& name) {
    return Messages::tr("「%1」を読み込んでいます…").arg(name);
}

QString ChooseFileText() {
    return Messages::tr("問題ファイルを一覧から選んで、「問題読込」を押してください。");
}

QString ListingText(const QString& folder) {
    return Messages::tr("フォルダー「%1」を読んでいます…").arg(folder);
}

QString NoQuestionFilesText(const QString& folder) {
    return Messages::tr("フォルダー「%1」には問題ファイル（.txt）がありません。"
                        "問題ファイルを入れると、一覧に出ます。")
        .arg(folder);
}

QString FolderGoneText(const QString& folder) {
    // Spells out the context that tr() would supply, so the entry is found in the same place as
    // the others.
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

// These are the reasons for refusing a start; each sentence names the box to correct or what the
// file or the marks lack.
QString StartProblemText(DrillView::StartProblem problem) {
    switch (problem) {
    case DrillView::StartProblem::SpeedIsNoNumber:
        // The two examples fix the scale for the user: the wait is 4 seconds times the speed, so 1
        // gives 4 seconds and 0.5 gives 2.
        return Messages::tr("「Speed」には数字を入れてください（1 で4秒、0.5 で2秒）。");
    case DrillView::StartProblem::SpeedIsNegative:
        // Zero is a valid speed, hence "0 or more": it stands for going on by hand, which
        // ManualAdvanceText announces.
        return Messages::tr("「Speed」には0以上の数を入れてください。");
    case DrillView::StartProblem::CountIsNoNumber:
        return Messages::tr("「問題数」には数字か「すべて」を入れてください。");
    case DrillView::StartProblem::CountIsNotPositiveWhole:
        return Messages::tr("「問題数」には1以上の整数か「すべて」を入れてください。");
    case DrillView::StartProblem::CountIsTooLarge:
        // The bound is taken from Drill, so the sentence follows when the constant changes.
        return Messages::tr("「問題数」には%1以下の整数か「すべて」を入れてください。")
            .arg(Drill::kMaxQuestionCount);
    case DrillView::StartProblem::NoCompletePair:
        return Messages::tr("この問題ファイルには、答えの行のある問題がありません。");
    case DrillView::StartProblem::NoMarkedPair:
        return Messages::tr("「もう一度」の問題がありません。出題中に M を押すと、"
                            "そのとき出ている問題に「もう一度」の印がつきます。");
    }
    return {};
}

QString ManualAdvanceText() {
    return Messages::tr("Speed 0：PageDown で次へ進みます");
}

QString ResumeFromText(qint64 questionNo) {
    // The number without the space that leads it for a sign, which the
    // Japanese puts in its place and the English elsewhere.
    return Messages::tr("第 %1問から").arg(NumberText(questionNo).trimmed());
}

QString TimeLeftText(const DrillWait& wait, qint64 leftNs) {
    // A manual wait has no countdown, so it is answered before leftNs is looked at.
    if (wait.isManual())
        return wait.held ? Messages::tr("停止中") : Messages::tr("PageDown で次へ");
    if (leftNs <= 0) {
        // Held past its deadline, the run goes on at the resume; a wait
        // that is over otherwise is followed by the next at once.
        return wait.held ? Messages::tr("停止中：再開すると次へ進みます") : QString();
    }
    // In tenths, rounded up as a countdown is: "0.1" to the last moment,
    // never "0.0" while time is left.
    const qint64 tenths = (leftNs + kTenthNs - 1) / kTenthNs;
    // With 1,230,000,000 ns left, tenths is 13 and this gives "1.3"; a single nanosecond left
    // gives "0.1". QString::number writes a point whatever the locale.
    const QString seconds = QString::number(double(tenths) / 10, 'f', 1);
    return wait.held ? Messages::tr("停止中　あと %1 秒").arg(seconds)
                     : Messages::tr("あと %1 秒").arg(seconds);
}

QString ClassBoardCaption(bool answerUnseen) {
    // The teacher's picture can hold an answer the class has yet to see; the caption then explains
    // its grey colour.
    return answerUnseen ? Messages::tr("黒板（灰色の答えは、まだクラスに見えていません）")
                        : Messages::tr("黒板（クラスに見えているもの）");
}

QString NextQuestionCaption(bool any) {
    return any ? Messages::tr("次の問題と答え") : Messages::tr("次の問題はありません");
}

QString MarksCaption(qsizetype count) {
    // An empty list shows how to set a mark instead of a count of zero.
    if (count == 0)
        return Messages::tr("「もう一度」の問題（M で印をつけます）");
    return Messages::tr("「もう一度」の問題（%n問）", nullptr, int(count));
}

QString MarkEntryText(int pair, const QString& question) {
    // The question is text from the file and may hold a percent sign with a digit; filling both
    // places in one call leaves it as written.
    return Messages::tr("第 %1問　%2").arg(NumberText(pair).trimmed(), question);
}

QString TeacherButtonTip(TeacherButton button) {
    // The keys are written out in the tips, so a command whose key changes needs its tip and the
    // translation changed as well.
    switch (button) {
    case TeacherButton::Next:
        return Messages::tr("PageDown と同じです");
    case TeacherButton::Swap:
        return Messages::tr("クラスの画面と先生の画面を入れかえます（画面が二つあって、"
                            "黒板だけを表示しているとき）");
    case TeacherButton::Mark:
        return Messages::tr("M と同じです。黒板の問題に「もう一度」の印をつけます"
                            "（もう一度押すと外します）");
    case TeacherButton::MarkedRun:
        return Messages::tr("Shift+M と同じです");
    case TeacherButton::ClearMarks:
        return Messages::tr("Ctrl+Shift+M と同じです。読み込んだファイルの「もう一度」の印を"
                            "すべて外します");
    case TeacherButton::SaveMarked:
        return Messages::tr("Ctrl+S と同じです。印をつけた問題だけの問題ファイルを、読み込んだ"
                            "ファイルと同じフォルダーに新しく作ります");
    }
    return {};
}

namespace {

// A time to the second: 「40秒」, 「4分20秒」, 「1時間05分」.
QString durationText(qint64 seconds) {
    // A negative time is shown as 0秒.
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / 3600;
    // The second step takes off the whole hours: 3900 seconds are 65 minutes, which leaves 5
    // beside the 1 hour.
    const qint64 minutes = seconds / 60 % 60;
    const qint64 rest = seconds % 60;
    // From an hour on the seconds are dropped, so 3900 and 3959 both read 「1時間05分」. The smaller
    // unit is padded to two digits, as in 「4分05秒」. Chained arg() calls do no harm here, as the
    // values are numbers.
    if (hours > 0)
        return Messages::tr("%1時間%2分").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
    if (minutes > 0)
        return Messages::tr("%1分%2秒").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    return Messages::tr("%1秒").arg(rest);
}

} // namespace

// Adding half a second before the division rounds: 1499 ms gives 1 second and 1500 ms gives 2.
QString StartTimeText(qint64 ms) {
    // To the nearest second: an estimate.
    return Messages::tr("約 %1").arg(durationText((ms + 500) / 1000));
}

// The time passed is rounded down and the time left up: 10,400 ms passed and 29,600 ms left read
// 10 and 30 seconds, and 1 ms left still reads 1秒.
QString RunTimeText(qint64 passedMs, qint64 leftMs) {
    // The time left rounded up: 「のこり 約 0秒」 does not show while a wait
    // has time left.
    return Messages::tr("経過 %1　のこり 約 %2")
        .arg(durationText(passedMs / 1000), durationText((leftMs + 999) / 1000));
}

QString NoMarksToSaveText() {
    return Messages::tr("「もう一度」の印がついた問題がないので、保存しませんでした。"
                        "出題中に M で印をつけてください。");
}

QString MarksSavedText(const QString& name, qsizetype count) {
    // The count goes in during the lookup, before the name, so a file name that holds "%n" stays
    // as it is.
    return Messages::tr("「もう一度」の問題 %n問を「%1」に保存しました。", nullptr, int(count))
        .arg(name);
}

QString MarksNotSavedText(const QString& name, int error) {
    QString why;
    // `error` is compared with errno values. The causes are grouped by what the user can do about
    // them: make room, or choose a folder that can be written to.
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota counts as a full disk. Not every platform defines EDQUOT, so the case is
    // compiled only where it exists.
    case EDQUOT:
#endif
        why = Messages::tr("ディスクがいっぱいです");
        break;
    case EACCES:
    case EPERM:
    // A file system mounted read-only gets the same sentence as a missing permission.
    case EROFS:
        why = Messages::tr("このフォルダーには書き込めません");
        break;
    // Any other value, 0 included, gets the general reason, so the brackets in the sentence below
    // are not left empty.
    default:
        why = Messages::tr("書き込めませんでした");
        break;
    }
    return Messages::tr("「%1」を保存できませんでした（%2）。読み込んだ問題はそのままです。")
        .arg(name, why);
}
