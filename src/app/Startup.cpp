/*
 * Turns the command line into a StartResult: a text to print, a folder made current, files to
 * check, or a PDF to write. EnterStartFolder gathers the raw arguments and finds the samples, then
 * StartIn has ReadArguments parse them into a StartRequest and acts on its kind. Parsing only
 * looks at the arguments and reports its errors as a request of kind Wrong; the file system is
 * touched afterwards, in StartIn and OpenDrillsFolder. The state shared with the rest of the
 * process is its current folder, so whatever depends on the old one, such as a relative program
 * path, must be resolved before StartIn runs.
 */
#include "app/Startup.h"

#include "app/Terminal.h"
#include "platform/Console.h"
#include "platform/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Follows the two lines of TwoLanguages when the command line itself is wrong. A folder that
// cannot be opened gets its message without this hint, since the usage would not help there.
const QString kUsageHint =
    QStringLiteral("使い方は karinam --help で表示します。\nSee karinam --help for the usage.\n");

// The arguments as the system gave them, from their decoded form.
QList<QByteArray> nativeArguments(const QStringList& arguments) {
    // One entry for each argument in the same order, empty ones too, because ReadArguments reads
    // the operands of --pdf by their position.
    QList<QByteArray> native;
    for (const QString& argument : arguments)
        native.append(NativePath(argument));
    return native;
}

// The system's reason for the failure that set `error`, in English.
QString systemReason(int error) {
    // strerror gives bytes in the encoding of the locale, hence the local decoding and not UTF-8.
    return QString::fromLocal8Bit(std::strerror(error));
}

// The names and values are written out by hand in both halves and not built from kPagesOption,
// kSheetPerPageChoices and the like. An option or a value changed in ReadArguments therefore has
// to be changed here twice, once in each language.
QString helpText() {
    return QStringLiteral(
        "使い方: karinam [フォルダー]\n"
        "        karinam --drills\n"
        "        karinam --check ファイル…\n"
        "        karinam --pdf cards|sheet ファイル 出力.pdf\n"
        "        karinam --pdf sheet [--pages questions|answers|both]\n"
        "                [--per-page 10|20|30] ファイル 出力.pdf\n"
        "        karinam --pdf cards|sheet --face brush|textbook|gothic ファイル 出力.pdf\n"
        "\n"
        "カリナムは、始めたフォルダーにある問題ファイル（.txt）を一覧に出します。\n"
        "\n"
        "  なし           いまのフォルダーで始めます。\n"
        "  フォルダー     そのフォルダーで始めます。\n"
        "  --drills       自分の問題フォルダー ~/カリナム で始めます。はじめてのときは\n"
        "                 このフォルダーを作って、付属の問題ファイルをコピーします。\n"
        "                 そのあとは、このフォルダーの中を書きかえることはありません。\n"
        "                 メニューから起動したときは、このフォルダーで始まります。\n"
        "  --check ファイル…\n"
        "                 問題ファイルを確かめて、気をつけるところを行の番号といっしょに\n"
        "                 表示します。画面は開きません。終了コードは、どのファイルにも\n"
        "                 注意がなければ 0、注意があれば 1、読み込めないファイルや\n"
        "                 問題ファイルでないファイルがあれば 2 です。\n"
        "  --pdf cards|sheet ファイル 出力.pdf\n"
        "                 問題ファイルを、印刷できる PDF にします。画面は開きません。\n"
        "                 cards は問題カード（A4 に 8 枚、裏に答え。用紙の長い辺で\n"
        "                 とじる両面印刷用）、sheet はプリント（名前・日付・点数の欄と\n"
        "                 20 問ずつの問題、そのあとに解答）です。終了コードは、できれば\n"
        "                 0、できなければ 2 です。\n"
        "  --pages questions|answers|both\n"
        "                 プリントの、問題だけ（questions）、解答だけ（answers）、\n"
        "                 両方（both、ふつう）を作ります。\n"
        "  --per-page 10|20|30\n"
        "                 プリントの 1 ページの問題数です（ふつうは 20）。長い問題は\n"
        "                 欄が広がるので、そのページの問題は少なくなります。\n"
        "  --ruby always|answer|never\n"
        "                 ふりがなを、いつも（always、ふつう）、答えで（answer: カードの\n"
        "                 裏と解答のページだけ）、なし（never）で印刷します。\n"
        "  --face brush|textbook|gothic\n"
        "                 PDF の問題と答えの書体です。brush は毛筆（ふつう）、textbook は\n"
        "                 教科書体、gothic は UD ゴシックです。\n"
        "  -h, --help     この説明を表示して終わります。\n"
        "\n"
        "Usage: karinam [FOLDER]\n"
        "       karinam --drills\n"
        "       karinam --check FILE...\n"
        "       karinam --pdf cards|sheet FILE OUT.pdf\n"
        "       karinam --pdf sheet [--pages questions|answers|both]\n"
        "               [--per-page 10|20|30] FILE OUT.pdf\n"
        "       karinam --pdf cards|sheet --face brush|textbook|gothic FILE OUT.pdf\n"
        "\n"
        "カリナム lists the question files (.txt) of the folder it starts in.\n"
        "\n"
        "  (none)         start in the current folder\n"
        "  FOLDER         start in FOLDER\n"
        "  --drills       start in your drills folder ~/カリナム; the first time, it is\n"
        "                 made with copies of the bundled question files, and nothing\n"
        "                 in it is written over later (the menu entry starts here)\n"
        "  --check FILE...\n"
        "                 check question files and print what to look at, with its\n"
        "                 line number, without opening the window; the exit status\n"
        "                 is 0 when no file has anything to say, 1 with notices, 2\n"
        "                 when a file cannot be read or is no question file\n"
        "  --pdf cards|sheet FILE OUT.pdf\n"
        "                 write FILE as a PDF to print, without opening the window:\n"
        "                 cards makes flash cards (8 on an A4 page, the answers on\n"
        "                 the back, for printing on both sides flipped on the long\n"
        "                 edge), sheet a worksheet (name, date and score, 20\n"
        "                 questions a page, then the answers); the exit status is\n"
        "                 0 when the PDF was written, 2 when not\n"
        "  --pages questions|answers|both\n"
        "                 a worksheet of the questions only, the answers only, or\n"
        "                 both (the default)\n"
        "  --per-page 10|20|30\n"
        "                 the questions of a worksheet page (20 unless told); a\n"
        "                 long question takes a higher cell, so its page holds fewer\n"
        "  --ruby always|answer|never\n"
        "                 print the readings of furigana always (the default), with\n"
        "                 the answer (on the backs of cards and the answer pages\n"
        "                 only) or never\n"
        "  --face brush|textbook|gothic\n"
        "                 the face of the questions and answers in the PDF: brush\n"
        "                 (the default), textbook or a universal-design gothic\n"
        "  -h, --help     show this help and end\n");
}

// Makes `staging`, the hidden folder that becomes the drills folder `path`,
// and copies every file of `samplesFolder` into it. Returns the message of
// what failed, or nothing. The messages name the drills folder, which the
// user knows, and not the hidden one.
std::optional<QString> fillStaging(const QString& staging, const QString& path,
                                   const QString& samplesFolder) {
    // mkdir makes one level only, so the parent must exist already. On a failure further down the
    // half-filled folder stays where it is: removing it is the caller's part, and OpenDrillsFolder
    // does so for any message returned from here.
    if (!QDir().mkdir(staging)) {
        // Taken before the message is put together, since the calls that build the text may set
        // errno again.
        const QString reason = systemReason(errno);
        // The name and the reason go into a single arg() call. With one call after the other, a
        // folder name that itself contains "%2" would have the reason put into it.
        return TwoLanguages(QStringLiteral("問題フォルダー「%1」を作れません（%2）。")
                                .arg(TerminalName(path), reason),
                            QStringLiteral("cannot make the drills folder '%1' (%2).")
                                .arg(TerminalName(path), reason));
    }
    // The filter takes plain files that can be read. Subfolders, hidden files and files without
    // read permission are passed over without a message, so they do not make the start fail.
    const QFileInfoList samples =
        QDir(samplesFolder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& sample : samples) {
        const QString copy = QDir(staging).filePath(sample.fileName());
        QFile source(sample.filePath());
        // The first copy that fails ends the whole filling: a drills folder with some of the
        // samples would look complete to later starts, which do not copy again. QFile::copy does
        // not write over an existing file.
        if (!source.copy(copy)) {
            return TwoLanguages(QStringLiteral("問題ファイル「%1」をコピーできません（%2）。")
                                    .arg(TerminalName(sample.filePath()), source.errorString()),
                                QStringLiteral("cannot copy the question file '%1' (%2).")
                                    .arg(TerminalName(sample.filePath()), source.errorString()));
        }
        // Installed files may be read-only, and whether a copy keeps that
        // depends on how Qt copies; the user's copy is the user's to edit.
        QFile::setPermissions(copy,
                              QFile::permissions(copy) | QFile::ReadOwner | QFile::WriteOwner);
    }
    // Also reached when there was no file to copy, so an empty staging folder counts as a success.
    return std::nullopt;
}

} // namespace

// Ends with a line break, so that messages can be joined by plain +, as StartIn does for the
// drills folder. The program's name is put once before each text; a line break inside one of them
// would start a line without it.
QString TwoLanguages(const QString& japanese, const QString& english) {
    return QStringLiteral("karinam: ") + japanese + QStringLiteral("\nkarinam: ") + english +
           QLatin1Char('\n');
}

// Works in two passes. The loop sorts the arguments into flags, option values and operands,
// without judging how they fit together; the checks after it then run in a fixed order, and the
// first that fails gives the message. This lets options stand before or after the operands, as in
// `--pdf sheet a.txt a.pdf --pages answers`.
StartRequest ReadArguments(const QList<QByteArray>& arguments) {
    StartRequest request;
    bool drills = false;
    bool check = false;
    bool pdf = false;
    bool optionsEnded = false;
    // Kept as bytes, while options are compared as text. The bytes are what later opens the file
    // or folder; the text from TerminalName is for comparing and showing.
    QList<QByteArray> operands;
    // The worksheet's options, each with its value as given.
    std::optional<QString> pagesValue;
    std::optional<QString> perPageValue;
    std::optional<QString> rubyValue;
    std::optional<QString> faceValue;
    // Holds the name of an option that stood last on the line with no value after it. As only the
    // last argument can be in that position, it is set once at most.
    std::optional<QString> missingValue;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& bytes = arguments[i];
        const QString argument = TerminalName(bytes);
        // Tries one option that takes a value, in both spellings. It returns true when the
        // argument was that option, even if its value is missing, so that the caller does not also
        // report an unknown option. An option given twice keeps the later value.
        const auto valueOption = [&](const QString& name, std::optional<QString>& value) {
            if (argument.startsWith(name + QLatin1Char('='))) {
                // For "--pages=questions" the name has 7 characters, so the value starts at
                // position 8 and is "questions". "--pages=" gives an empty value, which is set all
                // the same and is refused later as none of the choices.
                value = argument.mid(name.size() + 1);
                return true;
            }
            if (argument != name)
                return false;
            // Moves the loop's own index on, so the value is not read again as an operand.
            // Whatever follows is taken, even if it begins with "-": in `--pages --help` the value
            // is "--help", and no help is shown.
            if (i + 1 < arguments.size())
                value = TerminalName(arguments[++i]);
            else
                missingValue = name;
            return true;
        };
        // Just the first "--" is dropped. After it everything is an operand, so `karinam -- --`
        // names a folder "--".
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            // Returns at once, whatever came before, even an unknown option. Options that do not
            // go together are no obstacle either, since those checks come after the loop.
            if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
                return {StartRequest::Help, {}, {}, {}};
            if (argument == kDrillsOption) {
                drills = true;
            } else if (argument == kCheckOption) {
                check = true;
            } else if (argument == kPdfOption) {
                pdf = true;
            } else if (valueOption(kPagesOption, pagesValue) ||
                       valueOption(kPerPageOption, perPageValue) ||
                       valueOption(kRubyOption, rubyValue) || valueOption(kFaceOption, faceValue)) {
                // Read with its value.
            } else {
                // With several unknown options the message is overwritten each time, so the last
                // one is named.
                request.kind = StartRequest::Wrong;
                request.message =
                    TwoLanguages(
                        QStringLiteral("「%1」というオプションはありません。").arg(argument),
                        QStringLiteral("there is no option '%1'.").arg(argument)) +
                    kUsageHint;
                // A later --help still wins, so go on reading.
            }
        } else {
            // An empty argument lands here too, and so counts as an operand. A lone "-" does not:
            // it begins with "-" and is refused above as an unknown option.
            operands.append(bytes);
        }
    }
    // Comes before the checks of combinations: with a mistyped option on the line, those could
    // complain about something that follows from the typing error.
    if (request.kind == StartRequest::Wrong)
        return request;
    // Fills StartRequest by position: kind, folder, paths, message. The folder and the message are
    // both QString, so swapping these fields in the struct would still compile and put the text in
    // the wrong one.
    const auto wrong = [](const QString& japanese, const QString& english) {
        return StartRequest{
            StartRequest::Wrong, {}, {}, TwoLanguages(japanese, english) + kUsageHint};
    };
    if (check && drills) {
        return wrong(QStringLiteral("--check と --drills はいっしょに使えません。"),
                     QStringLiteral("--check and --drills do not go together."));
    }
    if (pdf && (check || drills)) {
        // Exactly one of the two is set here, because --check together with --drills was refused
        // just above.
        const QString other = check ? kCheckOption : kDrillsOption;
        return wrong(QStringLiteral("--pdf と %1 はいっしょに使えません。").arg(other),
                     QStringLiteral("--pdf and %1 do not go together.").arg(other));
    }
    if (missingValue) {
        return wrong(QStringLiteral("%1 のあとに値を指定してください。").arg(*missingValue),
                     QStringLiteral("%1 needs a value.").arg(*missingValue));
    }
    // These need the first operand to be "sheet", and the number of operands is not checked until
    // later, hence the isEmpty() before operands[0]. When both options are given, the message
    // names --pages.
    const bool sheetOptions = pagesValue || perPageValue;
    const QString sheetOption = pagesValue ? kPagesOption : kPerPageOption;
    if (sheetOptions &&
        (!pdf || operands.isEmpty() || TerminalName(operands[0]) != QStringLiteral("sheet"))) {
        return wrong(
            QStringLiteral("%1 は、プリント（--pdf sheet）にだけ使えます。").arg(sheetOption),
            QStringLiteral("%1 goes with --pdf sheet only.").arg(sheetOption));
    }
    // Goes with both layouts, unlike --pages and --per-page, so the operand is not looked at. For
    // cards the choice also travels in SheetOptions.
    if (rubyValue && !pdf) {
        return wrong(QStringLiteral("%1 は、--pdf にだけ使えます。").arg(kRubyOption),
                     QStringLiteral("%1 goes with --pdf only.").arg(kRubyOption));
    }
    // Starts from the defaults of SheetOptions, and an option that is not given leaves its field
    // alone. The help states these defaults, so they have to agree with it.
    SheetOptions sheet;
    if (rubyValue) {
        const std::optional<RubyShown> ruby = RubyShownNamed(*rubyValue);
        if (!ruby) {
            return wrong(QStringLiteral("--ruby に「%1」は使えません。always（いつも）、"
                                        "answer（答えで）、never（なし）のどれかです。")
                             .arg(*rubyValue),
                         QStringLiteral("--ruby cannot be '%1'; name always, answer or never.")
                             .arg(*rubyValue));
        }
        sheet.ruby = *ruby;
    }
    if (pagesValue) {
        if (*pagesValue == QStringLiteral("questions")) {
            sheet.pages = SheetPages::Questions;
        } else if (*pagesValue == QStringLiteral("answers")) {
            // "both" passes the comparison that follows and sets nothing: it rests on being the
            // value that SheetOptions starts with.
            sheet.pages = SheetPages::Answers;
        } else if (*pagesValue != QStringLiteral("both")) {
            return wrong(QStringLiteral("--pages に「%1」は使えません。questions（問題だけ）、"
                                        "answers（解答だけ）、both（両方）のどれかです。")
                             .arg(*pagesValue),
                         QStringLiteral("--pages cannot be '%1'; name questions, answers or both.")
                             .arg(*pagesValue));
        }
    }
    if (perPageValue) {
        bool number = false;
        // toInt alone would be too generous: it also reads "+20" and "020" as 20. Writing the
        // number back and comparing it with what was typed lets "20" through and refuses those
        // spellings, while the search in kSheetPerPageChoices refuses numbers such as 15.
        const int value = perPageValue->toInt(&number);
        if (!number ||
            std::find(kSheetPerPageChoices.begin(), kSheetPerPageChoices.end(), value) ==
                kSheetPerPageChoices.end() ||
            *perPageValue != QString::number(value)) {
            return wrong(
                QStringLiteral("--per-page に「%1」は使えません。10、20、30 のどれかです。")
                    .arg(*perPageValue),
                QStringLiteral("--per-page cannot be '%1'; name 10, 20 or 30.").arg(*perPageValue));
        }
        sheet.perPage = value;
    }
    if (faceValue && !pdf) {
        return wrong(QStringLiteral("%1 は、PDF（--pdf）にだけ使えます。").arg(kFaceOption),
                     QStringLiteral("%1 goes with --pdf only.").arg(kFaceOption));
    }
    // The value for a line without --face. "brush" needs no branch of its own below: it is
    // accepted and leaves this as it is.
    BoardFace face = BoardFace::Brush;
    if (faceValue) {
        // Read here by name, as the settings file names them (BoardFaceKey).
        if (*faceValue == QStringLiteral("textbook")) {
            face = BoardFace::Textbook;
        } else if (*faceValue == QStringLiteral("gothic")) {
            face = BoardFace::Gothic;
        } else if (*faceValue != QStringLiteral("brush")) {
            return wrong(QStringLiteral("--face に「%1」は使えません。brush（毛筆）、"
                                        "textbook（教科書体）、gothic（UDゴシック）のどれかです。")
                             .arg(*faceValue),
                         QStringLiteral("--face cannot be '%1'; name brush, textbook or gothic.")
                             .arg(*faceValue));
        }
    }
    // Layout, question file and output, in this order. The count must be settled before
    // operands[0] to operands[2] are used below.
    if (pdf && operands.size() != 3) {
        return wrong(QStringLiteral("--pdf には、形と問題ファイルと書き出す PDF を指定してください"
                                    "（karinam --pdf cards|sheet ファイル 出力.pdf）。"),
                     QStringLiteral("--pdf takes a layout, a question file and the PDF to write "
                                    "(karinam --pdf cards|sheet FILE OUT.pdf)."));
    }
    if (pdf) {
        const QString layout = TerminalName(operands[0]);
        if (layout != QStringLiteral("cards") && layout != QStringLiteral("sheet")) {
            return wrong(
                QStringLiteral("「%1」という形はありません。cards（問題カード）か "
                               "sheet（プリント）を指定してください。")
                    .arg(layout),
                QStringLiteral("there is no layout '%1'; name cards or sheet.").arg(layout));
        }
        // A request of its own, which hides the one of the loop. The file and the output go in as
        // bytes, not in the form made for messages.
        StartRequest request{StartRequest::Pdf, {}, {}, {}};
        request.pdf = {layout == QStringLiteral("cards") ? PdfLayout::Cards : PdfLayout::Sheet,
                       operands[1], operands[2], sheet, face};
        return request;
    }
    if (check && operands.isEmpty()) {
        return wrong(QStringLiteral("確かめる問題ファイルを指定してください"
                                    "（karinam --check ファイル…）。"),
                     QStringLiteral("name the question files to check (karinam --check FILE...)."));
    }
    if (check)
        return {StartRequest::Check, {}, operands, {}};
    // --drills counts as a folder, so it may not stand beside a named one: `karinam a b` and
    // `karinam --drills a` are both refused.
    if (operands.size() > 1 || (drills && !operands.isEmpty())) {
        return wrong(QStringLiteral(
                         "始めるフォルダーは一つだけ指定してください（--drills もその一つです）。"),
                     QStringLiteral("name one folder to start in at most (--drills is one)."));
    }
    if (drills)
        return {StartRequest::DrillsFolder, {}, {}, {}};
    // The same operand in two forms: the text for messages and the bytes with which StartIn opens
    // the folder.
    if (!operands.isEmpty())
        return {StartRequest::Folder, TerminalName(operands.first()), operands, {}};
    // No argument chose anything, so the kind is still CurrentFolder, its default. A line with
    // nothing but "--" ends here too.
    return request;
}

StartRequest ReadArguments(const QStringList& arguments) {
    return ReadArguments(nativeArguments(arguments));
}

// The result is an absolute, cleaned path or empty, and callers test for empty before they use it.
// It does not check that the folder exists.
QString HomeFolder() {
#ifdef Q_OS_WIN
    // The user's profile folder; Windows has no account entry to fall back to.
    QString home = QDir::fromNativeSeparators(qEnvironmentVariable("USERPROFILE"));
#else
    QString home = qEnvironmentVariable("HOME");
#endif
#ifndef Q_OS_WIN
    // The account entry is asked when HOME is unset or empty. A HOME that is set but unusable,
    // such as a relative path, does not lead here; it gives an empty result below.
    if (home.isEmpty()) {
        if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
            home = QFile::decodeName(account->pw_dir);
    }
#endif
    // Cleaned before the test for the root, so that "/home/.." is seen as "/" and refused.
    home = QDir::cleanPath(home);
    if (home.isEmpty() || !QDir::isAbsolutePath(home) || QDir(home).isRoot())
        return {};
    return home;
}

namespace {

// Where the drills folder is made: in Documents on Windows, in the home
// folder elsewhere.
QString drillsFolderParent() {
#ifdef Q_OS_WIN
    // Documents, wherever the user or the school moved it (the known folder,
    // which QStandardPaths asks for); not the profile, which Windows users
    // do not browse.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An unusable Documents folder is no error: the drills folder then goes into the profile
    // folder, through HomeFolder.
    if (!documents.isEmpty() && QDir::isAbsolutePath(documents) && !QDir(documents).isRoot())
        return QDir::cleanPath(documents);
#endif
    return HomeFolder();
}

} // namespace

// Goes through the states of the path in turn: a folder is used, anything else of that name is
// refused, and only a free name leads to the making. A result with an empty path has a message
// saying why; one with a path can have a message as well.
DrillsFolderResult OpenDrillsFolder(const QString& samplesFolder) {
    const QString homePath = drillsFolderParent();
    if (homePath.isEmpty()) {
        return {
            {},
            false,
            TwoLanguages(
                QStringLiteral("ホームフォルダーがわからないので、問題フォルダーを作れません。"),
                QStringLiteral("there is no home folder, so there is no drills folder."))};
    }
    const QDir home(homePath);
    const QString path = home.filePath(kDrillsFolderName);
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder elsewhere serves as the drills folder. For a
    // folder, isExecutable means the permission to enter it.
    if (info.isDir()) {
        // A folder that cannot be read would show an empty list with no
        // word of why.
        if (info.isReadable() && info.isExecutable())
            return {path, false, {}};
        // No system call has failed at this point, so errno says nothing about the folder; the
        // reason is named outright.
        const QString reason = systemReason(EACCES);
        return {{},
                false,
                TwoLanguages(QStringLiteral("問題フォルダー「%1」を開けません（%2）。")
                                 .arg(TerminalName(path), reason),
                             QStringLiteral("cannot open the drills folder '%1' (%2).")
                                 .arg(TerminalName(path), reason))};
    }
    // A file of that name, or a link to nowhere: nothing to list and
    // nothing that may be replaced.
    if (info.exists() || info.isSymLink()) {
        return {{},
                false,
                TwoLanguages(
                    QStringLiteral("「%1」はフォルダーではないので、問題フォルダーにできません。")
                        .arg(TerminalName(path)),
                    QStringLiteral("'%1' is not a folder, so it cannot be the drills folder.")
                        .arg(TerminalName(path)))};
    }

    // Lies in the same parent as the final folder, so the rename stays within one directory and
    // does not have to move files between file systems. The random part, written in base 36 (35 is
    // "z", 36 is "10"), keeps two starts at the same moment from filling the same folder.
    const QString staging =
        home.filePath(QStringLiteral(".%1-%2")
                          .arg(kDrillsFolderName)
                          .arg(QRandomGenerator::global()->generate64(), 0, 36));
    if (const std::optional<QString> failure = fillStaging(staging, path, samplesFolder)) {
        // Takes away the copies made so far. When the mkdir itself failed there is nothing to
        // remove, and the call does no harm.
        QDir(staging).removeRecursively();
        return {{}, false, *failure};
    }
    // The step that makes the folder visible under its real name. It must come after all the
    // copying, since from then on another start uses the folder as it finds it.
    if (!QDir().rename(staging, path)) {
        QDir(staging).removeRecursively();
        // Another start, begun at the same moment, may have won the race:
        // its folder is as good as ours.
        if (QFileInfo(path).isDir())
            return {path, false, {}};
        return {{},
                false,
                TwoLanguages(
                    QStringLiteral("問題フォルダー「%1」を作れません。").arg(TerminalName(path)),
                    QStringLiteral("cannot make the drills folder '%1'.").arg(TerminalName(path)))};
    }
    if (samplesFolder.isEmpty() || !QFileInfo(samplesFolder).isDir()) {
        return {
            path, true,
            TwoLanguages(QStringLiteral(
                             "付属の問題ファイルが見つからないので、問題フォルダー「%1」は空です。")
                             .arg(TerminalName(path)),
                         QStringLiteral("the bundled question files are missing, so the drills "
                                        "folder '%1' is empty.")
                             .arg(TerminalName(path)))};
    }
    return {path, true, {}};
}

// Each kind but Folder returns from within the switch; the rest of the function deals with a
// folder that was named. An empty exitStatus lets the program go on, to its window, the check or
// the PDF.
StartResult StartIn(const QList<QByteArray>& arguments, const QString& samplesFolder) {
    const StartRequest request = ReadArguments(arguments);
    switch (request.kind) {
    case StartRequest::CurrentFolder:
        return {};
    case StartRequest::Help:
        return {0, helpText(), {}, {}};
    case StartRequest::Wrong:
        return {2, {}, request.message, {}};
    case StartRequest::Check:
        // The files are handed on without being opened, and the current folder stays as it is, so
        // that relative names keep their meaning. The same holds for the file and the output of
        // --pdf.
        return {std::nullopt, {}, {}, request.paths};
    case StartRequest::Pdf: {
        StartResult result;
        result.pdf = request.pdf;
        return result;
    }
    case StartRequest::DrillsFolder: {
        const DrillsFolderResult drills = OpenDrillsFolder(samplesFolder);
        // The message is passed on even when the folder was entered, since a new drills folder can
        // come with a word about its samples.
        if (!drills.path.isEmpty() && QDir::setCurrent(drills.path))
            return {std::nullopt, {}, drills.message, {}};
        // Second choice, when the drills folder could not be had or not entered. If the home
        // folder fails too, the program stays in the folder it was started in. Both ways leave the
        // exit status empty, so the window still opens.
        if (const QString home = HomeFolder(); !home.isEmpty() && QDir::setCurrent(home)) {
            return {std::nullopt,
                    {},
                    drills.message +
                        TwoLanguages(QStringLiteral("かわりにホームフォルダーで始めます。"),
                                     QStringLiteral("starting in the home folder instead.")),
                    {}};
        }
        return {std::nullopt,
                {},
                drills.message +
                    TwoLanguages(QStringLiteral("かわりにいまのフォルダーで始めます。"),
                                 QStringLiteral("starting in the current folder instead.")),
                {}};
    }
    case StartRequest::Folder:
        break;
    }

    // The folder by its bytes: its name need not be UTF-8.
    const QByteArray& path = request.paths.first();
    // Refers into `request`, as `path` does; both are good as long as that local lives, which is
    // to the end of the function.
    const QString& folder = request.folder;
    // Takes the error number as an argument, so errno is read at the call, before the building of
    // the text can change it.
    const auto cannotOpen = [&folder](int error) {
        const QString reason = systemReason(error);
        return StartResult{
            2,
            {},
            TwoLanguages(QStringLiteral("フォルダー「%1」を開けません（%2）。").arg(folder, reason),
                         QStringLiteral("cannot open the folder '%1' (%2).").arg(folder, reason)),
            {}};
    };
#ifdef Q_OS_WIN
    // Names are UTF-16 on Windows; the path's bytes are its UTF-8.
    const QFileInfo info(PathFromNative(path));
    const bool exists = info.exists();
    const bool isFolder = info.isDir();
#else
    struct stat info {};
    const bool exists = ::stat(path.constData(), &info) == 0;
    // ENOENT and ENOTDIR (as for "notes.txt/x", where notes.txt is a file) mean that there is no
    // such folder, and get that message below. Any other error, such as EACCES on a parent folder,
    // leaves open whether it exists, so the system's reason is shown instead.
    if (!exists && errno != ENOENT && errno != ENOTDIR)
        return cannotOpen(errno);
    // stat follows links, so a link to a folder passes as a folder.
    const bool isFolder = exists && S_ISDIR(info.st_mode);
#endif
    if (!exists) {
        return {2,
                {},
                TwoLanguages(QStringLiteral("フォルダー「%1」がありません。").arg(folder),
                             QStringLiteral("there is no folder '%1'.").arg(folder)),
                {}};
    }
    if (!isFolder) {
        return {2,
                {},
                TwoLanguages(QStringLiteral("「%1」はフォルダーではありません。問題ファイルの入った"
                                            "フォルダーを指定してください。")
                                 .arg(folder),
                             QStringLiteral("'%1' is not a folder; name the folder that holds "
                                            "the question files.")
                                 .arg(folder)),
                {}};
    }
    // A folder that can be entered but not read would show an empty list
    // with no word of why.
#ifdef Q_OS_WIN
    if (!info.isReadable() || !QDir::setCurrent(info.filePath()))
        return cannotOpen(EACCES);
#else
    // chdir alone needs just the permission to enter, so access asks for reading as well. The ||
    // stops at the first call that fails, and errno is then from that call. When both succeed, the
    // folder is already current.
    if (::access(path.constData(), R_OK | X_OK) != 0 || ::chdir(path.constData()) != 0)
        return cannotOpen(errno);
#endif
    return {};
}

StartResult StartIn(const QStringList& arguments, const QString& samplesFolder) {
    return StartIn(nativeArguments(arguments), samplesFolder);
}

// An installed set wins over the source tree. On Linux, a program in /usr/bin looks at
// /usr/bin/../share/karinam/samples, which is returned cleaned as /usr/share/karinam/samples.
QString BundledSamples(const QString& programFolder) {
#ifdef Q_OS_WIN
    // The zip and the installer keep everything in the program's folder.
    const QString installed = QDir(programFolder).absoluteFilePath(QStringLiteral("samples"));
#else
    const QString installed =
        QDir(programFolder).absoluteFilePath(QStringLiteral("../share/karinam/samples"));
#endif
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
#ifdef KARINAM_SOURCE_DIR
    QString source = QStringLiteral(KARINAM_SOURCE_DIR "/samples");
    if (QFileInfo(source).isDir())
        return source;
#endif
    return {};
}

StartResult EnterStartFolder(int argc, char* argv[]) {
    QList<QByteArray> arguments;
#ifdef Q_OS_WIN
    // The command line as Windows keeps it, in UTF-16: argv has it in the
    // ANSI code page, which loses every character that Shift-JIS lacks.
    (void)argc;
    (void)argv;
    // The first entry is the program's name, so the loop starts at 1. The list is one block of
    // memory, freed by a single LocalFree once its texts are copied.
    int count = 0;
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.append(NativePath(QString::fromWCharArray(wide[i])));
        ::LocalFree(wide);
    }
    std::wstring module(MAX_PATH, L'\0');
    DWORD length = 0;
    // A path that does not fit is cut off, and the call then returns the full size of the buffer.
    // The loop doubles the buffer until the result is shorter: 260, 520, 1040 characters. A failed
    // call returns 0, which ends the loop as well and leaves the path empty.
    while ((length = ::GetModuleFileNameW(nullptr, module.data(), DWORD(module.size()))) ==
           module.size())
        module.resize(2 * module.size());
    // Cuts the unused zeros off the end, which would otherwise become part of the path.
    module.resize(length);
    const QString program = QDir::fromNativeSeparators(QString::fromStdWString(module));
    // Started from Explorer or the Start menu, not from a terminal: with no
    // folder named, the program starts in the drills folder, as the menu
    // entry of Linux does, and not in whatever folder Explorer made current.
    if (arguments.isEmpty())
        arguments.append(QByteArrayLiteral("--drills"));
#else
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    // The program's own file, through the kernel's link to it: argv[0] is
    // only a path when the program was started by one.
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Without /proc the path comes from argv[0]. absoluteFilePath resolves a relative one against
    // the current folder, so this has to happen before StartIn changes it.
    if (program.isEmpty() && argc > 0)
        program = QFileInfo(QFile::decodeName(argv[0])).absoluteFilePath();
#endif
    StartResult result = StartIn(arguments, BundledSamples(QFileInfo(program).path()));
    PrintText(stderr, result.errors);
    // Sets the status to 2 whatever StartIn decided. Help that could not be written then does not
    // end with 0, as a script reading the status would otherwise take it.
    if (!PrintToStandardOutput(result.output))
        result.exitStatus = 2;
    return result;
}
