// Bad input through the real window on the fake platform: question files
// that people make by hand or that change under the program, odd file names,
// and whatever can be typed into the speed and count boxes. For each case the
// test states what the user sees: no crash, the old bank kept where a load
// fails, and a message in the second welcome banner where the user must act.
//
// The files lie in a temporary folder that the fake platform lists; each test
// opens its window after writing its files, since the window lists the
// folder once, when it is created.

#include "support/WindowDriver.h"
#include "window/RowLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

#include <unistd.h>

namespace {

const QString W = QStringLiteral("\u3000");
constexpr QChar kReplacement = QChar::ReplacementCharacter;

// `count` lines "line 1", "line 2" and so on, CR LF ended.
QByteArray numberedLines(int count) {
    QByteArray bytes;
    for (int k = 1; k <= count; ++k)
        bytes += "line " + QByteArray::number(k) + "\r\n";
    return bytes;
}

// A file of `size` bytes that begins with `head` and goes on with NUL bytes
// that take no room on disk: the file system keeps the rest as a hole.
bool writeSparseFile(const QString& name, const QByteArray& head, qint64 size) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size);
}

constexpr qint64 kHugeFile = 500LL * 1024 * 1024;

} // namespace

class TestBadInput : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    QString banner() { return caption("Label2(1)"); }

    // What the user sees after a load that worked: the banners gone, the
    // rows shown, Start and Random enabled, Pause disabled.
    void verifyLoaded() {
        QVERIFY(!shown("Label2(0)"));
        QVERIFY(!shown("Label2(1)"));
        QVERIFY(shown("mon(0)"));
        QVERIFY(shown("kota(0)"));
        QVERIFY(enabled("Command1"));
        QVERIFY(enabled("Command4"));
        QVERIFY(!enabled("Command3"));
        QVERIFY(enabled("Command6"));
    }
    // After a load that failed: the reset state, a banner that names the
    // file and says why, the bank of the last load unchanged, and the load
    // button ready for another choice.
    void verifyFailedLoad(const QString& name, const QString& reason, const QuestionBank& before) {
        QVERIFY(shown("Label2(1)"));
        QVERIFY2(banner().contains(name), qPrintable(banner()));
        QVERIFY2(banner().contains(reason), qPrintable(banner()));
        QVERIFY(!shown("mon(0)"));
        QVERIFY(!enabled("Command1"));
        QVERIFY(!enabled("Command4"));
        QVERIFY(enabled("Command6"));
        QCOMPARE(window->questionBank().lineCount, before.lineCount);
        QCOMPARE(window->questionBank().lineText, before.lineText);
        QCOMPARE(window->questionBank().lineClass, before.lineClass);
        QCOMPARE(window->questionBank().mixText, before.mixText);
    }
    // Sets the boxes (answers off, sound on, so one beep a question), then
    // clicks Start and returns when the run has ended.
    void run(const QString& speed, const QString& count, bool answers = false) {
        control<QComboBox>("Combo1")->setEditText(speed);
        control<QComboBox>("Combo2")->setEditText(count);
        control<QCheckBox>("Check1")->setChecked(answers);
        control<QCheckBox>("Check2")->setChecked(false);
        control<QPushButton>("Command1")->click();
        QVERIFY(!window->runState().isRunning());
        QVERIFY(enabled("Command6"));
    }

    // Loads a good file, so that a failed load has a bank to keep.
    QuestionBank loadGoodFile() {
        load("good.txt");
        verifyLoaded();
        [&] { QCOMPARE(window->questionBank().lineCount, 6); }();
        return window->questionBank();
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        QVERIFY(WriteFile(path("good.txt"), DrillFile("よいファイル", 2)));
    }
    void cleanup() { closeWindow(); }

    // Files that load, each with the number of lines read and the title as
    // stored in slot 0.
    void filesThatLoad_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("title");

        QTest::newRow("empty file") << QByteArray() << 0 << QString();
        QTest::newRow("only CR LF line ends") << QByteArray("\r\n\r\n\r\n") << 3 << QString();
        QTest::newRow("only LF line ends") << QByteArray("\n\n") << 2 << QString();
        QTest::newRow("only CR line ends") << QByteArray("\r\r\r\r") << 4 << QString();
        QTest::newRow("201 lines") << numberedLines(201) << 201 << "line 1";
        QTest::newRow("250 lines") << numberedLines(250) << 201 << "line 1";
        QTest::newRow("invalid Shift-JIS bytes")
            << QByteArray("a\x82\x20"
                          "b\xA0"
                          "c\xFD\r\n\x81")
            << 2 << QStringLiteral("a") + kReplacement + " b" + kReplacement + "c" + kReplacement;
        QTest::newRow("UTF-8 without byte-order mark")
            << QStringLiteral("漢字ドリル\r\n１＋２").toUtf8() << 2 << "漢字ドリル";
        QTest::newRow("UTF-8 with byte-order mark")
            << "\xEF\xBB\xBF" + QStringLiteral("漢字ドリル\r\n１＋２").toUtf8() << 2
            << "漢字ドリル";
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(u"漢字\r\nx"), 2 * 5)
            << 2 << "漢字";
        QTest::newRow("NUL bytes")
            << QByteArray("a\0b\r\n\0", 6) << 2 << QStringLiteral("a") + QChar(0) + "b";
    }
    void filesThatLoad() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lineCount);
        QFETCH(QString, title);
        QVERIFY(WriteFile(path("case.txt"), bytes));
        openWindow();
        load("case.txt");
        verifyLoaded();
        QCOMPARE(window->questionBank().lineCount, lineCount);
        QCOMPARE(window->questionBank().lineText[0], title);
        // Nothing beyond the 201 lines is stored: slot 201 is still empty.
        QCOMPARE(window->questionBank().lineText[201], QString());
        QVERIFY(QFile::remove(path("case.txt")));
    }

    // A UTF-16 file without byte-order mark is not recognised: its bytes are
    // read as Shift-JIS, the zero bytes as U+0000. It loads, shows the text
    // with those characters in it, and nothing breaks.
    void utf16WithoutMarkLoads() {
        const QByteArray bytes(reinterpret_cast<const char*>(u"漢字ab\r\ncd"), 2 * 8);
        QVERIFY(WriteFile(path("utf16.txt"), bytes));
        openWindow();
        load("utf16.txt");
        verifyLoaded();
        QVERIFY(window->questionBank().lineCount >= 1);
        QVERIFY(window->questionBank().lineText[0].contains(u'a'));
        QVERIFY(QFile::remove(path("utf16.txt")));
    }

    // A line of 10 MB keeps its first 4,096 characters, and the lines after
    // it are read as usual.
    void tenMegabyteLine() {
        QByteArray bytes(10 * 1024 * 1024, 'x');
        bytes += "\r\nsubtitle\r\n";
        QVERIFY(WriteFile(path("long.txt"), bytes));
        openWindow();
        load("long.txt");
        verifyLoaded();
        QCOMPARE(window->questionBank().lineCount, 2);
        QCOMPARE(window->questionBank().lineText[0], QString(4096, u'x'));
        QCOMPARE(window->questionBank().lineText[1], QString("subtitle"));
        QVERIFY(QFile::remove(path("long.txt")));
    }

    // 500 MB of NUL bytes without a line end: one line, kept to 4,096
    // characters. The file is sparse, so it costs no disk space.
    void hugeFileWithoutLineEnd() {
        QVERIFY(writeSparseFile(path("huge.txt"), {}, kHugeFile));
        openWindow();
        load("huge.txt");
        verifyLoaded();
        QCOMPARE(window->questionBank().lineCount, 1);
        QCOMPARE(window->questionBank().lineText[0], QString(4096, QChar(0)));
        QVERIFY(QFile::remove(path("huge.txt")));
    }

    // 500 MB that begin with many short lines: the first 201 are read and
    // the rest of the file is not.
    void hugeFileOfShortLines() {
        QVERIFY(writeSparseFile(path("many.txt"), numberedLines(100000), kHugeFile));
        openWindow();
        load("many.txt");
        verifyLoaded();
        QCOMPARE(window->questionBank().lineCount, 201);
        QCOMPARE(window->questionBank().lineText[200], QString("line 201"));
        QVERIFY(QFile::remove(path("many.txt")));
    }

    // A file listed at start-up that is gone, or no longer readable, when the
    // user loads it.
    void fileRemovedBeforeLoad() {
        QVERIFY(WriteFile(path("gone.txt"), DrillFile("消える", 1)));
        openWindow();
        const QuestionBank before = loadGoodFile();
        QVERIFY(QFile::remove(path("gone.txt")));
        load("gone.txt");
        verifyFailedLoad("gone.txt", "見つかりません", before);
        // The user chooses another file and goes on.
        load("good.txt");
        verifyLoaded();
        QCOMPARE(row("mon", 0), QString("よいファイル"));
    }
    void fileMadeUnreadableBeforeLoad() {
        if (geteuid() == 0)
            QSKIP("root reads every file, whatever its permissions");
        QVERIFY(WriteFile(path("locked.txt"), DrillFile("読めない", 1)));
        openWindow();
        const QuestionBank before = loadGoodFile();
        QVERIFY(QFile::setPermissions(path("locked.txt"), QFileDevice::Permissions()));
        load("locked.txt");
        verifyFailedLoad("locked.txt", "権限", before);
        QVERIFY(QFile::setPermissions(path("locked.txt"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(QFile::remove(path("locked.txt")));
    }

    // A folder named x.txt and a link y.txt that leads round in a loop are
    // not listed. Should either appear under a listed name (the file was
    // replaced after the listing), the load says what it found.
    void folderAndLinkLoopAreNotListed() {
        QVERIFY(QDir(folder).mkdir("x.txt"));
        QVERIFY(QFile::link("y.txt", path("y.txt")));
        openWindow();
        QCOMPARE(listed(), QStringList({"good.txt"}));
        QVERIFY(QDir(folder).rmdir("x.txt"));
        QVERIFY(QFile::remove(path("y.txt")));
    }
    void folderReplacesListedFile() {
        QVERIFY(WriteFile(path("x.txt"), DrillFile("ファイル", 1)));
        openWindow();
        const QuestionBank before = loadGoodFile();
        QVERIFY(QFile::remove(path("x.txt")));
        QVERIFY(QDir(folder).mkdir("x.txt"));
        load("x.txt");
        verifyFailedLoad("x.txt", "フォルダー", before);
        QVERIFY(QDir(folder).rmdir("x.txt"));
    }
    void linkLoopReplacesListedFile() {
        QVERIFY(WriteFile(path("y.txt"), DrillFile("ファイル", 1)));
        openWindow();
        const QuestionBank before = loadGoodFile();
        QVERIFY(QFile::remove(path("y.txt")));
        QVERIFY(QFile::link("z.txt", path("y.txt")));
        QVERIFY(QFile::link("y.txt", path("z.txt")));
        load("y.txt");
        verifyFailedLoad("y.txt", "リンク先", before);
        QVERIFY(QFile::remove(path("y.txt")));
        QVERIFY(QFile::remove(path("z.txt")));
    }

    // Names that a shell would trip over are listed and load as any other.
    void unusualFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "my  drill 1.txt";
        QTest::newRow("Japanese characters") << "算数ドリル　一年.txt";
        QTest::newRow("leading dash") << "-n.txt";
        QTest::newRow("leading double dash") << "--help.txt";
    }
    void unusualFileNames() {
        QFETCH(QString, name);
        QVERIFY(WriteFile(path(name), DrillFile("名前のテスト", 3)));
        openWindow();
        QVERIFY(listed().contains(name));
        load(name);
        verifyLoaded();
        QCOMPARE(window->questionBank().lineCount, 8);
        QCOMPARE(row("mon", 0), QString("名前のテスト"));
        QVERIFY(QFile::remove(path(name)));
    }

    // Speeds typed into the speed box: every run ends, with waits of the
    // speed times 4000 ms, none for a speed of 0 or less, and at most
    // 2^31 - 1 ms (24.8 days) for a speed too large for that. A text that is
    // no number starts nothing, and the notice says which box to correct.
    void speeds_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<qint64>("waitMs");
        const qint64 longest = std::numeric_limits<qint32>::max();
        const qint64 refused = -1;
        QTest::newRow("-1: no wait") << "-1" << qint64(0);
        QTest::newRow("9999999999999: the longest wait") << "9999999999999" << longest;
        QTest::newRow("0.0000001: no wait") << "0.0000001" << qint64(0);
        QTest::newRow("full-width ０．５: 2 s") << "０．５" << qint64(2000);
        QTest::newRow("full-width １ with blanks: 4 s") << "\u3000１ " << qint64(4000);
        QTest::newRow("1e9: no number") << "1e9" << refused;
        QTest::newRow("abc: no number") << "abc" << refused;
        QTest::newRow("empty: no number") << "" << refused;
        QTest::newRow("1.5.2: no number") << "1.5.2" << refused;
    }
    void speeds() {
        QFETCH(QString, speed);
        QFETCH(qint64, waitMs);
        openWindow();
        load("good.txt");
        run(speed, "2", true);
        if (waitMs < 0) {
            QCOMPARE(platform->beeps, 0);
            QVERIFY(header().isEmpty());
            QVERIFY(shown("Notice"));
            QVERIFY(caption("Notice").contains("「Speed」"));
            // What is to be corrected is selected, ready to be typed over.
            QCOMPARE(control<QComboBox>("Combo1")->lineEdit()->selectedText(), speed);
            // The next start that works clears the notice.
            run("0", "2", true);
            QVERIFY(!shown("Notice"));
            return;
        }
        // Two questions with answers: four waits.
        QCOMPARE(platform->beeps, 4);
        QCOMPARE(platform->now, quint32(4 * waitMs));
        if (waitMs == 0)
            QCOMPARE(platform->pumpCalls, 0);
        QCOMPARE(header(), QStringList({"No. 2 ", "全 2 問"}));
    }

    // Counts typed into the count box, run at speed 0 so that no wait
    // holds: the number of questions asked, the header of the last one, and
    // whether the pause button was disabled by a last question. Beyond the
    // file's ten questions the questions repeat from the first, each with its
    // own answer, for any count.
    void counts_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("lastHeader");
        QTest::addColumn<bool>("pauseEnabledAfter");
        QTest::addColumn<QString>("lastQuestion");
        QTest::newRow("-5: no question") << "-5" << 0 << QStringList() << true << "十問";
        QTest::newRow("101: question 1 again")
            << "101" << 101 << QStringList({"No. 101 ", "全 101 問"}) << false << "もんだい１";
        QTest::newRow("150: question 10 again")
            << "150" << 150 << QStringList({"No. 150 ", "全 150 問"}) << false << "もんだい１０";
        QTest::newRow("7.5: seven, and no last question")
            << "7.5" << 7 << QStringList({"No. 7 ", "全 7.5 問"}) << true << "もんだい７";
        QTest::newRow("full-width １２")
            << "１２" << 12 << QStringList({"No. 12 ", "全 12 問"}) << false << "もんだい２";
        // Blanks around the word are an input slip, not a number: all ten.
        QTest::newRow("すべて with a trailing blank: all")
            << "すべて " << 10 << QStringList({"No. 10 ", "全 10 問"}) << false << "もんだい１０";
        QTest::newRow("すべて with a trailing ideographic space: all")
            << "すべて\u3000" << 10 << QStringList({"No. 10 ", "全 10 問"}) << false
            << "もんだい１０";
    }
    void counts() {
        QFETCH(QString, count);
        QFETCH(int, asked);
        QFETCH(QStringList, lastHeader);
        QFETCH(bool, pauseEnabledAfter);
        QFETCH(QString, lastQuestion);
        QVERIFY(WriteFile(path("ten.txt"), DrillFile("十問", 10)));
        openWindow();
        load("ten.txt");
        run("0", count);
        QCOMPARE(platform->beeps, asked);
        QCOMPARE(header(), lastHeader);
        QCOMPARE(enabled("Command3"), pauseEnabledAfter);
        QCOMPARE(row("mon", 0), lastQuestion);
        QVERIFY(QFile::remove(path("ten.txt")));
    }

    // A count that is neither a number nor すべて starts nothing; the notice
    // says which box to correct.
    void countsThatAreNoNumber_data() {
        QTest::addColumn<QString>("count");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("a number and a word") << "10問";
        QTest::newRow("an exponent") << "1e2";
        QTest::newRow("a lone point") << ".";
    }
    void countsThatAreNoNumber() {
        QFETCH(QString, count);
        openWindow();
        load("good.txt");
        run("0", count);
        QCOMPARE(platform->beeps, 0);
        QVERIFY(header().isEmpty());
        QCOMPARE(caption("Notice"), QString("「問題数」には数字か「すべて」を入れてください。"));
        QVERIFY(shown("Notice"));
        QCOMPARE(row("mon", 0), QString("よいファイル"));
    }

    // A count of 100000 at speed 0 asks every question inside the click
    // and ends; the figure shows how long that takes.
    void hundredThousandQuestions() {
        openWindow();
        load("good.txt");
        QElapsedTimer clock;
        clock.start();
        run("0", "100000");
        qInfo("100000 questions at speed 0 in %lld ms", clock.elapsed());
        QCOMPARE(platform->beeps, 100000);
        QCOMPARE(header(), QStringList({"No. 100000 ", "全 100000 問"}));
        QVERIFY(!enabled("Command3"));
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
