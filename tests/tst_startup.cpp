// The start of the program: the command line, the folder it starts in and
// the drills folder ~/カリナム, with a temporary folder as the home folder.

#include "app/Startup.h"
#include "app/Terminal.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Lists names in name order, so two folders can be compared with one QCOMPARE. Hidden entries
// count, and so do System ones, which is how Qt lists a link whose target is gone. A folder that
// does not exist gives an empty list, the same as an empty folder.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Both languages are there: some Japanese and the same message's English.
bool inBothLanguages(const QString& message) {
    // Only hiragana and katakana count as Japanese (U+3040 to U+30FF, such as フ at U+30D5). Kanji
    // alone would not do, so an expected message needs at least one kana.
    bool japanese = false;
    for (const QChar c : message)
        japanese = japanese || (c.unicode() >= 0x3040 && c.unicode() <= 0x30FF);
    // The program's prefix has to appear twice or more, once for each language, so a single line
    // that mixes both languages fails.
    return japanese && message.count(QStringLiteral("karinam: ")) >= 2;
}

} // namespace

// The drills folder of these tests is made in HOME, a temporary folder. On
// Windows it is made in Documents, which no variable moves, and a test
// must not touch the user's own: there scripts/windows/try-program.sh
// starts the program in a wine prefix of its own and looks at it.
#ifdef Q_OS_WIN
#define SKIP_ON_WINDOWS_DOCUMENTS() QSKIP("the drills folder is in Documents on Windows")
#else
#define SKIP_ON_WINDOWS_DOCUMENTS()
#endif

// Both types are used as columns of the test tables. QTest keeps such values by metatype, which is
// what addColumn and QFETCH look up.
Q_DECLARE_METATYPE(StartRequest::Kind)
Q_DECLARE_METATYPE(PdfLayout)

class TestStartup : public QObject {
    Q_OBJECT

    QByteArray savedHome;
    // The current folder and HOME belong to the whole process, so what one test changes would leak
    // into the next unless it is put back.
    QString savedFolder;
    // Held by pointer so that each test, and each row of a table, gets new folders and the old
    // ones are deleted at a known moment in cleanup().
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> samples;

    // Works out the path only and creates nothing. It matches what the program uses as long as
    // HOME still names the temporary home folder.
    QString drills() const { return QDir(home->path()).filePath(QStringLiteral("カリナム")); }
    // Links are resolved on both sides of a comparison, because the temporary folder may itself be
    // reached through a link and the system reports the resolved path.
    QString current() const { return QDir::current().canonicalPath(); }
    // Gives an empty string for a path that does not exist, so call it only once the folder should
    // be there.
    QString canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

private slots:
    // QTest runs this before each test function and again before each data row. The old values are
    // saved first, before anything below changes them.
    void init() {
        savedHome = qgetenv("HOME");
        savedFolder = QDir::currentPath();
        home = std::make_unique<QTemporaryDir>();
        samples = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid() && samples->isValid());
        // From here on a start with --drills works inside the temporary home folder instead of the
        // home of whoever runs the tests.
        qputenv("HOME", QFile::encodeName(home->path()));
        // Two samples with Japanese names. The tests tell them apart: this one gets deleted from
        // the drills folder, the other one gets edited there.
        QVERIFY(WriteFile(samples->filePath(QStringLiteral("たし算.txt")), "tashizan\r\n"));
        QVERIFY(WriteFile(samples->filePath(QStringLiteral("分数.txt")), "bunsuu\r\n"));
        // Installed files are often read-only; the user's copies must not be.
        QVERIFY(QFile::setPermissions(samples->filePath(QStringLiteral("分数.txt")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Runs after a failed test too. A test may have left the process inside the temporary home
    // folder, so the current folder is set back before that folder is deleted.
    void cleanup() {
        QDir::setCurrent(savedFolder);
        qputenv("HOME", savedHome);
        home.reset();
        samples.reset();
    }

    // The last column is a piece of text that the message must contain. It is looked at only in
    // rows whose kind is Wrong; other rows must have no message at all.
    void readsArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StartRequest::Kind>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("inMessage");
        // A null QString compares equal to an empty one. The rows for no argument and for an empty
        // folder name therefore differ only in their kind: CurrentFolder against Folder.
        const QString none;
        QTest::newRow("nothing") << QStringList{} << StartRequest::CurrentFolder << none << none;
        QTest::newRow("a folder") << QStringList{"drills"} << StartRequest::Folder << "drills"
                                  << none;
        QTest::newRow("a folder with blanks and Japanese")
            << QStringList{"問題 ファイル"} << StartRequest::Folder << "問題 ファイル" << none;
        QTest::newRow("an empty folder name")
            << QStringList{""} << StartRequest::Folder << "" << none;
        QTest::newRow("--drills") << QStringList{"--drills"} << StartRequest::DrillsFolder << none
                                  << none;
        QTest::newRow("--help") << QStringList{"--help"} << StartRequest::Help << none << none;
        QTest::newRow("-h") << QStringList{"-h"} << StartRequest::Help << none << none;
        // Help wins over an error even when the wrong option comes first, so the arguments cannot
        // be judged one by one with a return at the first bad one.
        QTest::newRow("--help after a wrong option")
            << QStringList{"--nonsense", "--help"} << StartRequest::Help << none << none;
        QTest::newRow("--help with a folder")
            << QStringList{"drills", "--help"} << StartRequest::Help << none << none;
        QTest::newRow("-- before a folder that begins with a dash")
            << QStringList{"--", "-drills-"} << StartRequest::Folder << "-drills-" << none;
        // After "--" even the exact spelling of an option is a folder name.
        QTest::newRow("-- before --drills")
            << QStringList{"--", "--drills"} << StartRequest::Folder << "--drills" << none;
        QTest::newRow("a mistyped option")
            << QStringList{"--drill"} << StartRequest::Wrong << none << "--drill";
        QTest::newRow("one dash") << QStringList{"-drills"} << StartRequest::Wrong << none
                                  << "-drills";
        // The message for surplus folders has to mention --drills, though the user did not type
        // it.
        QTest::newRow("two folders")
            << QStringList{"a", "b"} << StartRequest::Wrong << none << "--drills";
        QTest::newRow("--check without a file")
            << QStringList{"--check"} << StartRequest::Wrong << none << "--check";
        QTest::newRow("--check and --drills") << QStringList{"--check", "a.txt", "--drills"}
                                              << StartRequest::Wrong << none << "--drills";
        QTest::newRow("--drills and a folder")
            << QStringList{"--drills", "a"} << StartRequest::Wrong << none << "--drills";
        QTest::newRow("--pdf") << QStringList{"--pdf", "sheet", "a.txt", "a.pdf"}
                               << StartRequest::Pdf << none << none;
        // With an operand missing, the message must show the layouts to choose from; with an
        // unknown layout, as in the next row, it must quote the word that was typed.
        QTest::newRow("--pdf without the PDF") << QStringList{"--pdf", "cards", "a.txt"}
                                               << StartRequest::Wrong << none << "cards|sheet";
        QTest::newRow("--pdf with a layout it does not have")
            << QStringList{"--pdf", "posters", "a.txt", "a.pdf"} << StartRequest::Wrong << none
            << "posters";
        QTest::newRow("--pdf and --check")
            << QStringList{"--pdf", "cards", "a.txt", "a.pdf", "--check"} << StartRequest::Wrong
            << none << "--check";
        QTest::newRow("--pdf and --drills")
            << QStringList{"--drills", "--pdf", "cards", "a.txt", "a.pdf"} << StartRequest::Wrong
            << none << "--drills";
    }
    void readsArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(StartRequest::Kind, kind);
        QFETCH(QString, folder);
        QFETCH(QString, inMessage);
        const StartRequest request = ReadArguments(arguments);
        QCOMPARE(request.kind, kind);
        QCOMPARE(request.folder, folder);
        // Every kind but Wrong ends here. The checks below are for messages, and an empty message
        // would fail them.
        if (kind != StartRequest::Wrong) {
            QVERIFY(request.message.isEmpty());
            return;
        }
        QVERIFY2(request.message.contains(inMessage), qPrintable(request.message));
        QVERIFY2(inBothLanguages(request.message), qPrintable(request.message));
        QVERIFY(request.message.contains(QStringLiteral("--help")));
    }

    // A name given to the terminal shows its control characters written
    // out, as C writes them, and a backslash doubled, so that it is one line
    // that no other name is shown as; every other character stays as it is.
    void terminalNameWritesOutControls_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a plain name") << QByteArray("問題.txt") << "問題.txt";
#ifndef Q_OS_WIN
        // Windows gives names in UTF-16, taken as UTF-8 bytes: a Shift-JIS
        // name is only had from a POSIX folder.
        QTest::newRow("Shift-JIS") << QByteArray("\x96\xe2\x91\xe8.txt") << "問題.txt";
#endif
        QTest::newRow("a newline that would start a report line")
            << QByteArray("e\nevil.txt: nothing to note.") << "e\\nevil.txt: nothing to note.";
        QTest::newRow("an escape that colours the terminal")
            << QByteArray("\x1b[31mred.txt") << "\\x1b[31mred.txt";
        QTest::newRow("a carriage return, a tab, DEL")
            << QByteArray("a\rb\tc\x7f.txt") << "a\\rb\\tc\\x7f.txt";
        QTest::newRow("a C1 control") << QByteArray("a\xc2\x9b.txt") << "a\\x9b.txt";
        QTest::newRow("a right-to-left override") << QByteArray("a\xe2\x80\xae"
                                                                "txt.exe")
                                                  << "a\\u202etxt.exe";
        QTest::newRow("a line separator") << QByteArray("a\xe2\x80\xa8"
                                                        "b")
                                          << "a\\u2028b";
        QTest::newRow("a backslash, as a written-out newline would be")
            << QByteArray("a\\nb.txt") << "a\\\\nb.txt";
        QTest::newRow("bytes that do not decode") << QByteArray("q\xff.pdf") << "q\ufffd.pdf";
    }
    void terminalNameWritesOutControls() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(TerminalName(bytes), shown);
    }

    // A name with a newline or an ESC in the messages of the start: one
    // line each, without the control characters.
    void messagesWriteOutControls() {
        const StartResult result =
            StartIn(QList<QByteArray>{"no\nkarinam: there is no folder.\x1b[2J"}, samples->path());
        QCOMPARE(result.exitStatus, 2);
        QCOMPARE(result.errors.count(u'\n'), 2);
        QVERIFY(!result.errors.contains(QChar(0x1b)));
        QVERIFY2(
            result.errors.contains(QStringLiteral("no\\nkarinam: there is no folder.\\x1b[2J")),
            qPrintable(result.errors));
        const StartRequest option = ReadArguments(QList<QByteArray>{"--\x1b[31m"});
        QCOMPARE(option.kind, StartRequest::Wrong);
        QVERIFY(!option.message.contains(QChar(0x1b)));
        QVERIFY(option.message.contains(QStringLiteral("--\\x1b[31m")));
    }

    // With --check every other argument is a file to check, byte for byte,
    // one that begins with a dash too once "--" has ended the options.
    void readsFilesToCheck() {
        // These bytes are not valid UTF-8 (0x8E cannot begin a character), so a detour through
        // QString would not bring them back. That is why the arguments are passed as byte arrays
        // here.
        const QByteArray shiftJisName = "\x8E\x5A\x90\x94.txt"; // 算数.txt
        // Six arguments give four files: the first --check is the option and "--" ends the
        // options, while the second --check, coming after it, is a file name. A file named before
        // the option counts as well.
        const StartRequest request = ReadArguments(
            QList<QByteArray>{"a.txt", "--check", shiftJisName, "--", "-n.txt", "--check"});
        QCOMPARE(request.kind, StartRequest::Check);
        QCOMPARE(request.paths, (QList<QByteArray>{"a.txt", shiftJisName, "-n.txt", "--check"}));
        const StartResult result = StartIn(QStringList{"--check", "x.txt"}, samples->path());
        // exitStatus is an optional: without a value the program goes on, and with one it ends.
        // The test is for the missing value, so a status of 0 would fail here as well.
        QVERIFY(!result.exitStatus);
        QVERIFY(result.output.isEmpty() && result.errors.isEmpty());
        QCOMPARE(result.filesToCheck, QList<QByteArray>{"x.txt"});
    }

    // With --pdf the layout, the question file and the PDF, byte for byte,
    // a file that begins with a dash too once "--" has ended the options;
    // the start goes nowhere and leaves the PDF to the program.
    void readsThePdfToWrite_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<PdfLayout>("layout");
        QTest::addColumn<QByteArray>("file");
        // The values of the QByteArray columns are wrapped explicitly in the rows, because QTest
        // stores a bare string literal as a QString, which would not match the column's type.
        QTest::addColumn<QByteArray>("output");
        const QByteArray shiftJisName = "\x8E\x5A\x90\x94.txt"; // 算数.txt
        QTest::newRow("cards") << QList<QByteArray>{"--pdf", "cards", shiftJisName, "out.pdf"}
                               << PdfLayout::Cards << shiftJisName << QByteArray("out.pdf");
        // The option may stand anywhere. The three other arguments are taken in their own order:
        // layout, question file, PDF.
        QTest::newRow("a sheet, the option last")
            << QList<QByteArray>{"sheet", "q.txt", "q.pdf", "--pdf"} << PdfLayout::Sheet
            << QByteArray("q.txt") << QByteArray("q.pdf");
        QTest::newRow("a file with a dash")
            << QList<QByteArray>{"--pdf", "--", "cards", "-q.txt", "-q.pdf"} << PdfLayout::Cards
            << QByteArray("-q.txt") << QByteArray("-q.pdf");
    }
    void readsThePdfToWrite() {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(PdfLayout, layout);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, output);
        const StartRequest request = ReadArguments(arguments);
        QCOMPARE(request.kind, StartRequest::Pdf);
        QCOMPARE(request.pdf, (PdfRequest{layout, file, output}));
        const QString before = current();
        // The same arguments go through the whole start, which must hand the request on unchanged
        // and without an exit status.
        const StartResult result = StartIn(arguments, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY(result.output.isEmpty() && result.errors.isEmpty());
        QCOMPARE(result.pdf, std::optional<PdfRequest>(PdfRequest{layout, file, output}));
        QCOMPARE(current(), before);
    }

    // The worksheet's options, with their values as the next argument or
    // after "=", anywhere on the line.
    void readsTheSheetOptions_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("perPage");
        QTest::newRow("none") << QList<QByteArray>{"--pdf", "sheet", "q.txt", "q.pdf"}
                              << int(SheetPages::Both) << 20;
        QTest::newRow("questions only")
            << QList<QByteArray>{"--pdf", "sheet", "--pages", "questions", "q.txt", "q.pdf"}
            << int(SheetPages::Questions) << 20;
        QTest::newRow("answers only, with =")
            << QList<QByteArray>{"--pages=answers", "--pdf", "sheet", "q.txt", "q.pdf"}
            << int(SheetPages::Answers) << 20;
        QTest::newRow("both, 10 a page")
            << QList<QByteArray>{"--pdf",   "sheet", "q.txt",      "q.pdf",
                                 "--pages", "both",  "--per-page", "10"}
            << int(SheetPages::Both) << 10;
        QTest::newRow("30 a page, with =")
            << QList<QByteArray>{"--pdf", "sheet", "--per-page=30", "q.txt", "q.pdf"}
            << int(SheetPages::Both) << 30;
    }
    void readsTheSheetOptions() {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(int, pages);
        QFETCH(int, perPage);
        const StartRequest request = ReadArguments(arguments);
        QCOMPARE(request.kind, StartRequest::Pdf);
        const SheetOptions sheet{SheetPages(pages), perPage};
        QCOMPARE(request.pdf,
                 (PdfRequest{PdfLayout::Sheet, QByteArray("q.txt"), QByteArray("q.pdf"), sheet}));
    }

    // --ruby, with cards and with a worksheet: always unless told.
    void readsTheRubyOption_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("ruby");
        QTest::newRow("cards, none") << QList<QByteArray>{"--pdf", "cards", "q.txt", "q.pdf"}
                                     << int(PdfLayout::Cards) << int(RubyShown::Always);
        QTest::newRow("cards, answer")
            << QList<QByteArray>{"--pdf", "cards", "--ruby", "answer", "q.txt", "q.pdf"}
            << int(PdfLayout::Cards) << int(RubyShown::WithAnswer);
        QTest::newRow("sheet, never, with =")
            << QList<QByteArray>{"--ruby=never", "--pdf", "sheet", "q.txt", "q.pdf"}
            << int(PdfLayout::Sheet) << int(RubyShown::Never);
        QTest::newRow("sheet, always")
            << QList<QByteArray>{"--pdf", "sheet", "q.txt", "q.pdf", "--ruby", "always"}
            << int(PdfLayout::Sheet) << int(RubyShown::Always);
    }
    void readsTheRubyOption() {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(int, layout);
        QFETCH(int, ruby);
        const StartRequest request = ReadArguments(arguments);
        QCOMPARE(request.kind, StartRequest::Pdf);
        SheetOptions sheet;
        sheet.ruby = RubyShown(ruby);
        QCOMPARE(request.pdf,
                 (PdfRequest{PdfLayout(layout), QByteArray("q.txt"), QByteArray("q.pdf"), sheet}));
    }

    // A worksheet option with a value it does not have, without its value,
    // or away from --pdf sheet: a message in both languages and status 2,
    // as any wrong command line.
    void wrongSheetOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("inMessage");
        const QStringList sheet{"--pdf", "sheet", "q.txt", "q.pdf"};
        QTest::newRow("pages of no kind")
            << (sheet + QStringList{"--pages", "cards"}) << "--pages cannot be 'cards'";
        QTest::newRow("pages empty") << (sheet + QStringList{"--pages="}) << "--pages cannot be ''";
        QTest::newRow("pages in capitals")
            << (sheet + QStringList{"--pages", "Questions"}) << "--pages cannot be 'Questions'";
        QTest::newRow("15 a page")
            << (sheet + QStringList{"--per-page", "15"}) << "--per-page cannot be '15'";
        QTest::newRow("no number a page")
            << (sheet + QStringList{"--per-page=ten"}) << "--per-page cannot be 'ten'";
        QTest::newRow("20 with a sign")
            << (sheet + QStringList{"--per-page", "+20"}) << "--per-page cannot be '+20'";
        QTest::newRow("a value missing")
            << (sheet + QStringList{"--per-page"}) << "--per-page needs a value";
        QTest::newRow("with cards")
            << QStringList{"--pdf", "cards", "q.txt", "q.pdf", "--pages", "questions"}
            << "--pages goes with --pdf sheet only";
        QTest::newRow("without --pdf")
            << QStringList{"--per-page", "10"} << "--per-page goes with --pdf sheet only";
        QTest::newRow("ruby of no choice")
            << (sheet + QStringList{"--ruby", "sometimes"}) << "--ruby cannot be 'sometimes'";
        QTest::newRow("ruby in capitals")
            << (sheet + QStringList{"--ruby=Never"}) << "--ruby cannot be 'Never'";
        QTest::newRow("ruby without its value")
            << (sheet + QStringList{"--ruby"}) << "--ruby needs a value";
        QTest::newRow("ruby without --pdf")
            << QStringList{"--ruby", "never"} << "--ruby goes with --pdf only";
    }
    void wrongSheetOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, inMessage);
        const QString before = current();
        const StartResult result = StartIn(arguments, samples->path());
        QCOMPARE(result.exitStatus, std::optional<int>(2));
        QVERIFY(!result.pdf);
        QVERIFY(result.output.isEmpty());
        QVERIFY2(result.errors.contains(inMessage), qPrintable(result.errors));
        QVERIFY2(inBothLanguages(result.errors), qPrintable(result.errors));
        QCOMPARE(current(), before);
    }

    void helpSaysHowInBothLanguages() {
        const QString before = current();
        const StartResult result = StartIn({QStringLiteral("--help")}, samples->path());
        // Asking for help is a success: the program ends with status 0 and the text goes to the
        // output, not to the errors.
        QCOMPARE(result.exitStatus, std::optional<int>(0));
        QVERIFY(result.errors.isEmpty());
        // The literals are UTF-8 and are decoded before the search. The piece itself serves as the
        // failure text, so a failing run names what the help lacks.
        for (const char* part :
             {"使い方", "Usage", "フォルダー", "FOLDER", "--drills", "~/カリナム", "--check",
              "FILE...", "ファイル…", "--pdf cards|sheet", "OUT.pdf", "出力.pdf"})
            QVERIFY2(result.output.contains(QString::fromUtf8(part)), part);
        QCOMPARE(current(), before);
        // Help and plain starts must not create the drills folder as a side effect; only --drills
        // may.
        QVERIFY(!QFileInfo::exists(drills()));
    }

    // The start has nothing to say and nowhere to go: no status, no text, the same current folder
    // and no drills folder.
    void noArgumentStaysInTheCurrentFolder() {
        const QString before = current();
        const StartResult result = StartIn(QStringList(), samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY(result.output.isEmpty() && result.errors.isEmpty());
        QCOMPARE(current(), before);
        QVERIFY(!QFileInfo::exists(drills()));
    }

    void startsInTheFolderNamed() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const StartResult result = StartIn({folder.path()}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY(result.errors.isEmpty());
        QCOMPARE(current(), canonical(folder.path()));
    }

#ifdef Q_OS_WIN
    // Windows names folders in UTF-16: one with characters that Shift-JIS
    // lacks is entered by its name, and named in messages as it is.
    void folderNamedBeyondShiftJis() {
        const QString folder = home->filePath(QStringLiteral("한국어 😀 ドリル"));
        QVERIFY(QDir().mkdir(folder));
        const StartResult result = StartIn(QStringList{folder}, samples->path());
        QVERIFY2(!result.exitStatus, qPrintable(result.errors));
        QVERIFY(result.errors.isEmpty());
        QCOMPARE(current(), canonical(folder));
        QVERIFY(QDir::setCurrent(savedFolder));

        const QString missing = home->filePath(QStringLiteral("한국어 분수"));
        const StartResult gone = StartIn(QStringList{missing}, samples->path());
        QCOMPARE(gone.exitStatus, std::optional<int>(2));
        QVERIFY2(
            gone.errors.contains(QStringLiteral("フォルダー「%1」がありません。").arg(missing)),
            qPrintable(gone.errors));
    }
#else
    // A folder from a Windows archive keeps its Shift-JIS name: found by its
    // bytes, and named in messages as the file list names it.
    void folderNamedInShiftJis() {
        const QByteArray home = QFile::encodeName(this->home->path());
        const QByteArray folder = home + "/\x8E\x5A\x90\x94\x83\x68\x83\x8A\x83\x8B"; // 算数ドリル
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const StartResult result = StartIn(QList<QByteArray>{folder}, samples->path());
        QVERIFY2(!result.exitStatus, qPrintable(result.errors));
        QVERIFY(result.errors.isEmpty());
        QByteArray entered(4096, '\0');
        QVERIFY(::getcwd(entered.data(), size_t(entered.size())));
        QCOMPARE(QByteArray(entered.constData()),
                 QFile::encodeName(canonical(this->home->path())) + folder.mid(home.size()));

        // QTemporaryDir removes by names that a Shift-JIS name does not fit.
        QVERIFY(QDir::setCurrent(savedFolder));
        QCOMPARE(::rmdir(folder.constData()), 0);

        const QByteArray missing = home + "/\x95\xAA\x90\x94"; // 分数
        const StartResult gone = StartIn(QList<QByteArray>{missing}, samples->path());
        QCOMPARE(gone.exitStatus, std::optional<int>(2));
        QVERIFY2(gone.errors.contains(
                     QStringLiteral("フォルダー「%1/分数」がありません。").arg(this->home->path())),
                 qPrintable(gone.errors));
    }
#endif

    // The expected pieces are from the English half of each message; inBothLanguages() covers the
    // Japanese half. An empty name counts as a missing folder, not as the current one.
    void wrongCommandLineEndsWithAMessage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("missing") << "no such folder"
                                 << "no folder";
        QTest::newRow("a file") << "notes.txt"
                                << "not a folder";
        QTest::newRow("empty name") << ""
                                    << "no folder";
        QTest::newRow("an option no one knows") << "--drils"
                                                << "no option";
    }
    void wrongCommandLineEndsWithAMessage() {
        QFETCH(QString, name);
        QFETCH(QString, inMessage);
        // The relative name notes.txt is meant to be found, so the process first moves to where
        // the file is written. It also gives a known place for the check below that a failed start
        // moves nowhere.
        QVERIFY(QDir::setCurrent(home->path()));
        QVERIFY(WriteFile(QStringLiteral("notes.txt"), "a question file, not a folder"));
        const StartResult result = StartIn({name}, samples->path());
        // A wrong command line ends with status 2, and its text goes to the errors, leaving the
        // output empty.
        QCOMPARE(result.exitStatus, std::optional<int>(2));
        QVERIFY(result.output.isEmpty());
        QVERIFY2(result.errors.contains(inMessage), qPrintable(result.errors));
        QVERIFY2(inBothLanguages(result.errors), qPrintable(result.errors));
        QCOMPARE(current(), canonical(home->path()));
        QVERIFY(!QFileInfo::exists(drills()));
    }

    void drillsFolderIsMadeWithTheSamples() {
        SKIP_ON_WINDOWS_DOCUMENTS();
        const StartResult result = StartIn({QStringLiteral("--drills")}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors));
        QCOMPARE(current(), canonical(drills()));
        QCOMPARE(entries(drills()), entries(samples->path()));
        for (const QString& name : entries(samples->path())) {
            const QString copy = QDir(drills()).filePath(name);
            QCOMPARE(ReadFile(copy), ReadFile(samples->filePath(name)));
            QVERIFY2(QFile::permissions(copy) & QFile::WriteOwner, qPrintable(name));
        }
        // Nothing is left of the hidden folder the samples were copied into.
        QCOMPARE(entries(home->path()), QStringList{QStringLiteral("カリナム")});
    }

    // Once the drills folder exists it is the user's: edits, deletions and
    // the user's own files stay, and samples of a newer version are not
    // added, also when the folder was made by the user, not by a start.
    void drillsFolderIsNeverWrittenOver_data() {
        QTest::addColumn<bool>("madeByUser");
        QTest::newRow("made by the first start") << false;
        QTest::newRow("made by the user") << true;
    }
    void drillsFolderIsNeverWrittenOver() {
        SKIP_ON_WINDOWS_DOCUMENTS();
        QFETCH(bool, madeByUser);
        if (madeByUser) {
            QVERIFY(QDir().mkdir(drills()));
        } else {
            QVERIFY(!StartIn({QStringLiteral("--drills")}, samples->path()).exitStatus);
            QVERIFY(QFile::remove(QDir(drills()).filePath(QStringLiteral("たし算.txt"))));
            QVERIFY(WriteFile(QDir(drills()).filePath(QStringLiteral("分数.txt")), "edited"));
        }
        QVERIFY(WriteFile(QDir(drills()).filePath(QStringLiteral("自分の.txt")), "mine"));
        const QStringList before = entries(drills());
        QVERIFY(WriteFile(samples->filePath(QStringLiteral("新しい.txt")), "new sample"));
        QVERIFY(QDir::setCurrent(savedFolder));

        const StartResult result = StartIn({QStringLiteral("--drills")}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY(result.errors.isEmpty());
        QCOMPARE(current(), canonical(drills()));
        QCOMPARE(entries(drills()), before);
        QCOMPARE(ReadFile(QDir(drills()).filePath(QStringLiteral("自分の.txt"))), "mine");
        if (!madeByUser)
            QCOMPARE(ReadFile(QDir(drills()).filePath(QStringLiteral("分数.txt"))), "edited");
    }

    // Something that is not a folder under the drills folder's name is left
    // alone; the program says so and starts in the home folder.
    void drillsNameTakenStartsAtHome_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("a file") << false;
        QTest::newRow("a link to nowhere") << true;
    }
    void drillsNameTakenStartsAtHome() {
        SKIP_ON_WINDOWS_DOCUMENTS();
        QFETCH(bool, link);
        if (link)
            QVERIFY(QFile::link(home->filePath(QStringLiteral("gone")), drills()));
        else
            QVERIFY(WriteFile(drills(), "a file"));
        const StartResult result = StartIn({QStringLiteral("--drills")}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY2(result.errors.contains(QStringLiteral("not a folder")), qPrintable(result.errors));
        QVERIFY2(result.errors.contains(QStringLiteral("home folder")), qPrintable(result.errors));
        QVERIFY(inBothLanguages(result.errors));
        QCOMPARE(current(), canonical(home->path()));
        QCOMPARE(entries(home->path()), QStringList{QStringLiteral("カリナム")});
        if (!link)
            QCOMPARE(ReadFile(drills()), "a file");
    }

    // A home folder that is not there (HOME names a folder that was
    // removed): no drills folder can be made, and the program starts where
    // it was started.
    void drillsFolderCannotBeMade() {
        SKIP_ON_WINDOWS_DOCUMENTS();
        const QString before = current();
        qputenv("HOME", QFile::encodeName(home->filePath(QStringLiteral("removed"))));
        const StartResult result = StartIn({QStringLiteral("--drills")}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY2(result.errors.contains(QStringLiteral("cannot make the drills folder")),
                 qPrintable(result.errors));
        QVERIFY2(result.errors.contains(QStringLiteral("current folder")),
                 qPrintable(result.errors));
        QVERIFY(inBothLanguages(result.errors));
        QCOMPARE(current(), before);
        QVERIFY(entries(home->path()).isEmpty());
    }

    // With HOME unset or empty the home folder is the account's; nothing is
    // ever made at the root of the file system, as root's start with an
    // empty HOME made /カリナム.
#ifndef Q_OS_WIN
    // HOME, the account entry and permissions of POSIX.
    void homeFolderWithoutHome_data() {
        QTest::addColumn<bool>("unset");
        QTest::newRow("HOME unset") << true;
        QTest::newRow("HOME empty") << false;
    }
    void homeFolderWithoutHome() {
        QFETCH(bool, unset);
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", QByteArray());
        const passwd* account = ::getpwuid(::getuid());
        QVERIFY(account && account->pw_dir);
        const QString accountHome = QDir::cleanPath(QFile::decodeName(account->pw_dir));
        QCOMPARE(HomeFolder(), QDir(accountHome).isRoot() ? QString() : accountHome);
        qputenv("HOME", "/");
        QCOMPARE(HomeFolder(), QString());
        const StartResult result = StartIn({QStringLiteral("--drills")}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY2(result.errors.contains(QStringLiteral("no home folder")),
                 qPrintable(result.errors));
        QVERIFY(inBothLanguages(result.errors));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/カリナム")));
    }

    // A drills folder that is there but cannot be read says why, and the
    // program starts in the home folder. (Root reads it anyway; CTest runs
    // this as an unprivileged user too.)
    void unreadableDrillsFolder() {
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        QVERIFY(QDir().mkpath(drills()));
        QVERIFY(QFile::setPermissions(drills(), QFileDevice::WriteOwner));
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(drills(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
        });
        const StartResult result = StartIn({QStringLiteral("--drills")}, samples->path());
        QVERIFY(!result.exitStatus);
        QVERIFY2(result.errors.contains(QStringLiteral("cannot open the drills folder")),
                 qPrintable(result.errors));
        QVERIFY2(result.errors.contains(QStringLiteral("home folder")), qPrintable(result.errors));
        QVERIFY(inBothLanguages(result.errors));
        QCOMPARE(current(), canonical(home->path()));
    }
#endif

    // Without samples (a broken installation) the folder is still made, for
    // the user's own files, and the program says why it is empty.
    void drillsFolderWithoutSamples() {
        SKIP_ON_WINDOWS_DOCUMENTS();
        const StartResult result =
            StartIn({QStringLiteral("--drills")}, home->filePath(QStringLiteral("missing")));
        QVERIFY(!result.exitStatus);
        QVERIFY2(result.errors.contains(QStringLiteral("empty")), qPrintable(result.errors));
        QCOMPARE(current(), canonical(drills()));
        QVERIFY(entries(drills()).isEmpty());
    }

    // The samples are found beside an installed program and, for one run
    // from its build folder, in the source tree.
    void findsTheBundledSamples() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QCOMPARE(BundledSamples(bin), QStringLiteral(KARINAM_SOURCE_DIR "/samples"));
#ifdef Q_OS_WIN
        // The zip and the installer keep them in the program's folder.
        QVERIFY(QDir(bin).mkpath(QStringLiteral("samples")));
        QCOMPARE(BundledSamples(bin), QDir(bin).filePath(QStringLiteral("samples")));
#else
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/karinam/samples")));
        QCOMPARE(BundledSamples(bin), prefix.filePath(QStringLiteral("share/karinam/samples")));
#endif
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
