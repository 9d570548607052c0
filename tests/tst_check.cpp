// The check of question files from the command line: its report of a table
// of files as a teacher writes them, every line of it, and its exit status;
// and the bundled samples, which must all pass clean.

#include "app/Check.h"
#include "platform/LocalFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// `count` lines "k+k", CR LF ended.
QByteArray numberedLines(int count) {
    QByteArray bytes;
    for (int k = 1; k <= count; ++k)
        bytes += QByteArray::number(k) + "+" + QByteArray::number(k) + "\r\n";
    return bytes;
}

} // namespace

// All tests share the one temporary folder. The report and severalFiles tests make it the current
// folder of the whole process and pass bare file names, so the report lines begin with just that
// name.
class TestCheck : public QObject {
    Q_OBJECT

    QTemporaryDir files;

private slots:
    // When this check fails, Qt Test runs none of the test functions, so none of them writes into
    // a folder that does not exist.
    void initTestCase() { QVERIFY(files.isValid()); }

    // One file a row, checked under the name "q.txt" from its folder: the
    // whole report, and the exit status.
    void report_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("status");
        // After the two heading lines, 3+4 with 7 and [1/2] with [2/4] make the 2 questions. The
        // empty line at the end brings no notice, unlike the empty lines in a later row that have
        // text after them.
        QTest::newRow("nothing to say")
            << ShiftJis("たし算\r\n１年\r\n3+4\r\n7\r\n[1/2]\r\n[2/4]\r\n\r\n")
            << "q.txt: Shift-JIS で読みました。問題は 2 問です。注意することはありません。\n"
               "q.txt: read as Shift-JIS; 2 questions; nothing to note.\n"
            << 0;
        QTest::newRow("a notice on each of two lines, in the order of the lines")
            << QStringLiteral("題\r\n副\r\n［１／２］\r\n123+456+789+1011\r\n").toUtf8()
            << "q.txt: UTF-8 で読みました。問題は 1 問です。\n"
               "q.txt: read as UTF-8; 1 question.\n"
               "q.txt:3: 全角の ［ ］ ／ ＾ ｒ は分数・累乗・平方根になりません。"
               "半角で [1/2] のように書いてください。\n"
               "q.txt:3: full-width ［ ］ ／ ＾ ｒ make no fraction, power or root; write them "
               "half-width, as in [1/2].\n"
               "q.txt:4: 長すぎて黒板に入らないので、折り返すか小さくして表示します。\n"
               "q.txt:4: too long for the board; it is shown wrapped or smaller.\n"
            << 1;
        QTest::newRow("two notices on one line, every line of a notice")
            << QByteArray("t\r\ns\r\n\t[1\r\n\r\n\r\nx\r\n")
            << "q.txt: UTF-8 で読みました。問題は 2 問です。\n"
               "q.txt: read as UTF-8; 2 questions.\n"
               "q.txt:3: 「[」を閉じる「]」がないので、分数になりません。\n"
               "q.txt:3: a \"[\" without its \"]\" makes no fraction.\n"
               "q.txt:3: タブなどの見えない制御文字は、表示せずに取りのぞきました。\n"
               "q.txt:3: invisible control characters, such as tabs, were left out.\n"
               "q.txt:4: 空の行です。空の行も問題か答えの一行に数えます。\n"
               "q.txt:4: an empty line; it still counts as a question or an answer line.\n"
               "q.txt:5: 空の行です。空の行も問題か答えの一行に数えます。\n"
               "q.txt:5: an empty line; it still counts as a question or an answer line.\n"
            << 1;
        QTest::newRow("lines beyond 201")
            << numberedLines(203)
            << "q.txt: UTF-8 で読みました。問題は 99 問です。\n"
               "q.txt: read as UTF-8; 99 questions.\n"
               "q.txt:202: 201行目までを読み込みました。残りの 2 行は読み込んでいません。\n"
               "q.txt:202: lines up to line 201 were read; the 2 lines after them were not.\n"
            << 1;
        QTest::newRow("a last question without its answer line")
            << QByteArray("t\r\ns\r\n1+1\r\n2\r\n2+2\r\n")
            << "q.txt: UTF-8 で読みました。問題は 1 問です。\n"
               "q.txt: read as UTF-8; 1 question.\n"
               "q.txt:5: 最後の問題（第2問）には答えの行がありません。\n"
               "q.txt:5: the last question (question 2) has no answer line, and is not asked.\n"
            << 1;
        // A high surrogate without its low one in line 3.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The encoder keeps its state between calls: this first call writes the byte-order mark,
        // and the next one adds none in the middle of the text.
        QByteArray halfPair = utf16(QStringLiteral("t\r\ns\r\n"));
        halfPair += QByteArray("\x3D\xD8") + utf16(QStringLiteral("1\r\n1"));
        QTest::newRow("bytes that do not decode, and UTF-16")
            << halfPair
            << "q.txt: UTF-16LE（BOM つき）で読みました。問題は 1 問です。\n"
               "q.txt: read as UTF-16LE with a byte-order mark; 1 question.\n"
               "q.txt:3: 文字として読めないバイトがあり、「\uFFFD」と表示します。\n"
               "q.txt:3: holds bytes that could not be read as characters, shown as "
               "\"\uFFFD\".\n"
            << 1;
        // Status 2 stands for a file that cannot be loaded, against 1 for one that loads with
        // notices. The empty third line does not count as a question here.
        QTest::newRow("no question file")
            << QByteArray("title\r\nsubtitle\r\n\r\n")
            << "q.txt: 読み込めません（題名と副題の行だけで、問題がありません）。\n"
               "q.txt: cannot be loaded (it has a title and a subtitle line and no question).\n"
            << 2;
    }
    void report() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, report);
        QFETCH(int, status);
        QVERIFY(QDir::setCurrent(files.path()));
        QVERIFY(WriteFile("q.txt", bytes));
        const CheckResult result = CheckQuestionFiles({"q.txt"});
        QCOMPARE(result.output, report);
        QCOMPARE(result.exitStatus, status);
    }

    // Several files: each one's report in turn, and the worst status. A file
    // that cannot be opened, and a name in Shift-JIS, as the list shows it.
    void severalFiles() {
        // Set again here because Qt Test can run this function by itself, without the rows of
        // report before it.
        QVERIFY(QDir::setCurrent(files.path()));
        QVERIFY(WriteFile("good.txt", "t\r\ns\r\n1\r\n1\r\n"));
        QVERIFY(WriteFile("odd.txt", "t\r\ns\r\n1\r\n1\r\n1\r\n"));
#ifndef Q_OS_WIN
        // Windows names files in UTF-16: no name there is in Shift-JIS.
        const QByteArray named = ShiftJis("算数.txt");
        {
            // The name goes to the system call as raw bytes; QFile would take a QString and encode
            // the name its own way.
            const int fd = ::open(named.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            // Four lines of one character with CR LF make 4 x 3 = 12 bytes. The cast is there
            // because QCOMPARE wants both sides of one type.
            QCOMPARE(::write(fd, "t\r\ns\r\n1\r\n1\r\n", 12), ssize_t(12));
            ::close(fd);
        }
#endif
        // A folder whose name ends like a question file's, so that only opening it can tell the
        // difference.
        QVERIFY(QDir().mkdir("folder.txt"));

        const CheckResult twoGood = CheckQuestionFiles({"good.txt", "odd.txt"});
        QCOMPARE(twoGood.exitStatus, 1);
        QVERIFY(twoGood.output.startsWith("good.txt: UTF-8 で読みました。"));
        // The leading line break shows that the second file's notice starts a line of its own.
        QVERIFY(twoGood.output.contains("\nodd.txt:5: 最後の問題（第2問）"));

        // The files that fail stand in the middle and one with a mere notice comes last: the
        // status must be the worst, not the last, and the check must go on after a failure.
        const CheckResult withBad =
            CheckQuestionFiles({"good.txt", "gone.txt", "folder.txt", "odd.txt"});
        QCOMPARE(withBad.exitStatus, 2);
        QVERIFY(withBad.output.contains("gone.txt: 読み込めません（ファイルが見つかりません）。\n"
                                        "gone.txt: cannot be loaded (the file is not there).\n"));
        QVERIFY(withBad.output.contains(
            "folder.txt: 読み込めません（フォルダーなので読み込めません）。"));
        QVERIFY(withBad.output.contains("odd.txt:5:"));

#ifndef Q_OS_WIN
        // The name is passed as Shift-JIS bytes, and the report must show it as readable
        // characters.
        QVERIFY(
            CheckQuestionFiles({named}).output.startsWith(QStringLiteral("算数.txt: UTF-8 で")));
        // QTemporaryDir removes by names that a Shift-JIS name does not fit.
        QCOMPARE(::unlink(named.constData()), 0);
#endif
    }

    // The bundled samples have nothing to say.
    void samplesPassClean_data() {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(KARINAM_SOURCE_DIR "/samples"));
        const QStringList names = folder.entryList({"*.txt"}, QDir::Files, QDir::Name);
        // A missing folder gives an empty list, not an error; without this check the test would
        // have no samples to look at.
        QVERIFY(names.size() >= 7);
        for (const QString& name : names)
            QTest::newRow(name.toUtf8()) << folder.filePath(name);
    }
    void samplesPassClean() {
        QFETCH(QString, path);
        const CheckResult result = CheckQuestionFiles({NativePath(path)});
        QCOMPARE(result.exitStatus, 0);
        // Two lines are the summary in Japanese and in English; a notice would add two more.
        QCOMPARE(result.output.count(u'\n'), 2);
        QVERIFY2(result.output.contains("注意することはありません。"), qPrintable(result.output));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestCheck)
#include "tst_check.moc"
