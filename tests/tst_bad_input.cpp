// Bad input through the real window on the fake platform: question files
// that people make by hand or that change under the program, odd file names,
// and whatever can be typed into the speed and count boxes. For each case the
// test states what the user sees: no crash, the old bank kept where a load
// fails, and a message in the second welcome banner where the user must act.
//
// The files lie in a temporary folder that the fake platform lists; each test
// opens its window after writing its files, since the window lists the
// folder once, when it is created.

#include "board/Board.h"
#include "board/RowLabel.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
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

// The bytes of a string literal, NUL bytes included, without its last NUL.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    return QByteArray(literal, qsizetype(N - 1));
}

} // namespace

class TestBadInput : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    QString banner() { return caption(Role::StartBanner); }

    // What the user sees after a load that worked: the banners gone, the
    // rows shown, Start and Random enabled, Pause disabled.
    void verifyLoaded() {
        QVERIFY(!shown(Role::WelcomeBanner));
        QVERIFY(!shown(Role::StartBanner));
        QVERIFY(shown(Role::QuestionMain));
        QVERIFY(shown(Role::AnswerMain));
        QVERIFY(enabled(Role::StartButton));
        QVERIFY(enabled(Role::RandomButton));
        QVERIFY(!enabled(Role::PauseButton));
        QVERIFY(enabled(Role::LoadButton));
    }
    // After a load that failed: the window as it was before (the good file
    // loaded, its questions ready to run), a notice that names the file and
    // says why, and the bank of the last load unchanged.
    void verifyFailedLoad(const QString& name, const QString& reason, const QuestionBank& before) {
        QVERIFY(shown(Role::Notice));
        QVERIFY2(caption(Role::Notice).contains(name), qPrintable(caption(Role::Notice)));
        QVERIFY2(caption(Role::Notice).contains(reason), qPrintable(caption(Role::Notice)));
        verifyLoaded();
        QCOMPARE(questionRow(0), QString("よいファイル"));
        QVERIFY(window->questionBank() == before);
    }
    // Sets the boxes (answers off, sound on, so one beep a question), then
    // clicks Start and returns when the run has ended.
    // A speed whose waits round to no time (0.4 ms): speed 0 itself waits
    // for the teacher.
    static inline const QString kNoWait = QStringLiteral("0.0001");

    void run(const QString& speed, const QString& count, bool answers = false) {
        control<QComboBox>(Role::SpeedBox)->setEditText(speed);
        control<QComboBox>(Role::CountBox)->setEditText(count);
        control<QCheckBox>(Role::AnswersCheck)->setChecked(answers);
        control<QCheckBox>(Role::MuteCheck)->setChecked(false);
        control<QPushButton>(Role::StartButton)->click();
        finishRun();
        QVERIFY(!window->runState().isRunning());
        QVERIFY(enabled(Role::LoadButton));
    }

    // Loads a good file, so that a failed load has a bank to keep.
    QuestionBank loadGoodFile() {
        load("good.txt");
        verifyLoaded();
        [&] { QCOMPARE(window->questionBank().lineCount(), 6); }();
        return window->questionBank();
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        QVERIFY(WriteFile(path("good.txt"), DrillFile("よいファイル", 2)));
    }
    void cleanup() { closeWindow(); }

    // Question files as teachers make them and files that are none. Each
    // row gives what the user sees: a file that loads, with the lines read
    // and one of them as stored, and the notice (if any) of what the load
    // left out; or a file that does not load, with the reason the notice
    // gives, the good file staying loaded.
    void questionFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lineCount"); // -1: the load is refused
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        const int refused = -1;
        const QByteArray pair = ShiftJis(QStringLiteral("問\r\n答\r\n"));
        const auto utf8 = [](const char16_t* text) { return QString::fromUtf16(text).toUtf8(); };

        // Not question files.
        QTest::newRow("empty file") << QByteArray() << refused << 0 << ""
                                    << "何も書かれていません";
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r\r\n") << refused << 0 << ""
                                        << "何も書かれていません";
        QTest::newRow("title only") << ShiftJis("題名") << refused << 0 << ""
                                    << "題名の行だけ";
        QTest::newRow("title and subtitle") << ShiftJis("題名\r\n副題\r\n") << refused << 0 << ""
                                            << "題名と副題の行だけ";
        QByteArray png = Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10");
        for (int k = 0; k < 200; ++k)
            png += char((k * 37 + 11) % 256);
        QTest::newRow("a picture renamed .txt") << png << refused << 0 << ""
                                                << "テキストファイルではありません";
        QTest::newRow("NUL bytes") << Bytes("a\0b\r\nc\r\nd\r\ne\r\n") << refused << 0 << ""
                                   << "テキストファイルではありません";

        // Encodings, decided over the whole file.
        QTest::newRow("Shift-JIS")
            << ShiftJis("漢字ドリル\r\n一年\r\n") + pair << 4 << 0 << "漢字ドリル"
            << "";
        QTest::newRow("UTF-8 of full-width forms")
            << utf8(u"分数\r\n通分\r\n［１／２］＋［１／３］\r\n［５／６］\r\n") << 4 << 2
            << "［１／２］＋［１／３］"
            << "3行目ほか 1 行：全角の";
        QTest::newRow("short UTF-8 kanji")
            << utf8(u"県庁所在地\r\n東京\r\n大阪\r\n大阪市\r\n") << 4 << 0 << "県庁所在地"
            << "";
        QByteArray asciiFirst(70 * 1024, 'a');
        asciiFirst += utf8(u"\r\n副題\r\n東京\r\n都\r\n");
        QTest::newRow("UTF-8 after 64 KiB of ASCII")
            << asciiFirst << 4 << 2 << "東京"
            << "1行目：長すぎるので、始めの 4096 文字だけを読み込みました。";
        QTest::newRow("UTF-8 with one bad byte")
            << utf8(u"県庁所在地\r\n東京\r\n") + "x\xFF\r\n" + utf8(u"大阪\r\n") << 4 << 2
            << "x\uFFFD"
            << "読めないバイトが 1 個";
        QTest::newRow("UTF-8 with byte-order mark")
            << "\xEF\xBB\xBF" + utf8(u"漢字\r\n１＋２\r\n問\r\n答\r\n") << 4 << 0 << "漢字"
            << "";
        const auto utf16 = [](const char16_t* text, bool bigEndian, bool mark) {
            QStringEncoder encoder(
                bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder(QString::fromUtf16(text)));
        };
        QTest::newRow("UTF-16 with byte-order mark")
            << utf16(u"漢字\r\nx\r\n1+1\r\n2\r\n", false, true) << 4 << 0 << "漢字"
            << "";
        QTest::newRow("UTF-16 LE without mark")
            << utf16(u"tashizan\r\nab\r\n1+1\r\n2\r\n", false, false) << 4 << 2 << "1+1"
            << "";
        QTest::newRow("UTF-16 BE without mark")
            << utf16(u"tashizan\r\nab\r\n1+1\r\n2\r\n", true, false) << 4 << 2 << "1+1"
            << "";
        QTest::newRow("invalid Shift-JIS bytes")
            << QByteArray("a\x82\x20"
                          "b\xA0"
                          "c\xFD\r\n") +
                   ShiftJis("副題です。三つの読めない文字のあとに\r\n1+1\r\n2\r\n")
            << 4 << 0 << QStringLiteral("a\uFFFD b\uFFFDc\uFFFD") << "読めないバイトが 3 個";

        // Lines.
        QTest::newRow("201 lines, the last an unpaired question")
            << numberedLines(201) << 201 << 200 << "line 201"
            << "第100問";
        QTest::newRow("250 lines")
            << numberedLines(250) << 201 << 0 << "line 1"
            << "201行目までを読み込みました。残りの 49 行は読み込んでいません。";
        QTest::newRow("a last question without its answer")
            << ShiftJis("題\r\n副\r\n1+1\r\n2\r\n2+2") << 5 << 4 << "2+2"
            << "第2問";
        QByteArray longLine(10 * 1024 * 1024, 'x');
        longLine += "\r\nsubtitle\r\n1\r\n1\r\n";
        QTest::newRow("a 10 MB line keeps 4,096 characters")
            << longLine << 4 << 0 << QString(4096, u'x')
            << "1行目：長すぎるので、始めの 4096 文字だけを読み込みました。";
    }
    void questionFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lineCount);
        QFETCH(int, slot);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QVERIFY(WriteFile(path("case.txt"), bytes));
        openWindow();
        const QuestionBank before = loadGoodFile();
        load("case.txt");
        if (lineCount < 0) {
            verifyFailedLoad("case.txt", notice, before);
        } else {
            verifyLoaded();
            QCOMPARE(window->questionBank().lineCount(), lineCount);
            QCOMPARE(BankLine(window->questionBank(), slot).text, text);
            QCOMPARE(shown(Role::Notice), !notice.isEmpty());
            if (!notice.isEmpty())
                QVERIFY2(caption(Role::Notice).contains(notice), qPrintable(caption(Role::Notice)));
        }
        QVERIFY(QFile::remove(path("case.txt")));
    }

    // Files that no question file is: huge, endless or special. None freezes
    // the window: the read stops at its bound, a special file is refused
    // through the opened descriptor, and the notice says why.
    void filesThatCannotFreezeTheWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("lineCount"); // -1: the load is refused
        QTest::addColumn<QString>("notice");
        QTest::newRow("500 MB of NUL bytes") << "nul" << -1 << "テキストファイルではありません";
        QTest::newRow("500 MB of short lines")
            << "lines" << 201 << "201行目までを読み込みました。残りの";
        QTest::newRow("20 GB without a line end") << "huge" << -1 << "";
#ifndef Q_OS_WIN
        // The kernel's files and FIFOs of Linux.
        QTest::newRow("a link to /proc/self/pagemap")
            << "pagemap" << -1 << "普通のファイルではない";
        QTest::newRow("a link to /proc/kmsg") << "kmsg" << -1 << "普通のファイルではない";
        QTest::newRow("a FIFO in place of a listed file")
            << "fifo" << -1 << "普通のファイルではない";
#endif
    }
    void filesThatCannotFreezeTheWindow() {
        QFETCH(QString, kind);
        QFETCH(int, lineCount);
        QFETCH(QString, notice);
        const QString name = path("x.txt");
        if (kind == "nul")
            QVERIFY(writeSparseFile(name, {}, kHugeFile));
        else if (kind == "lines")
            QVERIFY(writeSparseFile(name, numberedLines(100000), kHugeFile));
        else if (kind == "huge")
            QVERIFY(writeSparseFile(name, "title", 20LL * 1024 * 1024 * 1024));
        else if (kind == "pagemap")
            QVERIFY(QFile::link("/proc/self/pagemap", name));
        else if (kind == "kmsg")
            QVERIFY(QFile::link("/proc/kmsg", name));
        else
            QVERIFY(WriteFile(name, DrillFile("まだふつう", 1)));
        openWindow();
        if (kind == "fifo" || kind == "kmsg") {
            // Listed as a file; swapped for a special one before the load.
            // (/proc/kmsg is listed only where it reads as a regular file.)
#ifndef Q_OS_WIN
            if (kind == "fifo") {
                QVERIFY(QFile::remove(name));
                QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
            }
#endif
        }
        const QuestionBank before = loadGoodFile();
        if (!listed().contains("x.txt")) {
            QVERIFY(kind == "kmsg");
            QVERIFY(QFile::remove(name));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        load("x.txt");
        qInfo("%s: loaded or refused in %lld ms", qPrintable(kind), clock.elapsed());
        if (lineCount < 0)
            verifyFailedLoad("x.txt", notice, before);
        else
            QCOMPARE(window->questionBank().lineCount(), lineCount);
        if (lineCount >= 0 && !notice.isEmpty())
            QVERIFY2(caption(Role::Notice).contains(notice), qPrintable(caption(Role::Notice)));
        QVERIFY(QFile::remove(name));
    }

    // A slow load keeps the window live: the work runs off the window's
    // thread, Start, Random and Load do nothing meanwhile and leave the
    // focus where it is, a notice says that it is loading, and the result
    // comes in when the read is done.
    void slowLoad() {
        QVERIFY(WriteFile(path("slow.txt"), DrillFile("おそいファイル", 3)));
        openWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QuestionBank before = loadGoodFile();
        platform->workMs = 2000;
        select("slow.txt");
        auto* load = button(Role::LoadButton);
        load->setFocus();
        QTest::keyClick(load, Qt::Key_Space);
        QVERIFY(window->isLoading());
        platform->at(500, [this] {
            button(Role::StartButton)->click();
            button(Role::RandomButton)->click();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            button(Role::LoadButton)->click();
        });
        platform->runUntil(1000);
        QVERIFY(header().isEmpty());
        QCOMPARE(platform->beeps, 0);
        QCOMPARE(platform->worksStarted, 2);
        QVERIFY(window->questionBank() == before);
        QVERIFY(caption(Role::Notice).contains("slow.txt"));
        QCOMPARE(QApplication::focusWidget(), load);
        for (Role role : {Role::StartButton, Role::RandomButton, Role::LoadButton})
            QVERIFY(enabled(role));
        platform->runUntilIdle();
        QVERIFY(!window->isLoading());
        QCOMPARE(questionRow(0), QString("おそいファイル"));
        QVERIFY(!shown(Role::Notice));
        QCOMPARE(QApplication::focusWidget(), load);
        QVERIFY(QFile::remove(path("slow.txt")));
    }

    // The exit button acts at once during a load from a share that does not
    // answer: the window goes, and the program ends without the read. A
    // read that answers after all brings nothing back.
    void exitDuringALoadThatHangs_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("the exit button") << false;
        QTest::newRow("the close box") << true;
    }
    void exitDuringALoadThatHangs() {
        QFETCH(bool, closeBox);
        openWindow();
        const QuestionBank before = loadGoodFile();
        platform->workMs = -1;
        load("good.txt");
        QVERIFY(window->isLoading());
        platform->at(60'000, [&] {
            if (closeBox)
                window->close();
            else
                button(Role::ExitButton)->click();
        });
        platform->runUntilIdle();
        QCOMPARE(platform->endCalls, 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(platform->stuckWorks(), 1);
        platform->releaseStuckWork();
        QVERIFY(window->questionBank() == before);
        QVERIFY(caption(Role::Notice).contains("good.txt"));
    }

#ifdef Q_OS_WIN
    // Windows names files in UTF-16: a name with characters that Shift-JIS
    // lacks is listed and loads as any other.
    void nameBeyondShiftJis() {
        const QString name = QStringLiteral("한국어 😀 ß.txt");
        QVERIFY(WriteFile(path(name), DrillFile("名前はユニコード", 2)));
        openWindow();
        QVERIFY2(listed().contains(name), qPrintable(listed().join(", ")));
        load(name);
        verifyLoaded();
        QCOMPARE(questionRow(0), QString("名前はユニコード"));
        QVERIFY(QFile::remove(path(name)));
    }
#else
    // Names that are not UTF-8, such as Shift-JIS names from a Windows
    // archive, are listed decoded and load by their bytes.
    void shiftJisFileName() {
        const QByteArray native = QFile::encodeName(folder) + '/' + ShiftJis("算数ドリル.txt");
        {
            const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            const QByteArray bytes = DrillFile("名前はシフトJIS", 2);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        openWindow();
        QVERIFY2(listed().contains("算数ドリル.txt"), qPrintable(listed().join(", ")));
        load("算数ドリル.txt");
        verifyLoaded();
        QCOMPARE(questionRow(0), QString("名前はシフトＪＩＳ"));
        QCOMPARE(::unlink(native.constData()), 0);
    }
#endif

    // A folder without question files says so, naming the folder.
    void emptyFolder() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QString previous = folder;
        folder = empty.path();
        openWindow();
        folder = previous;
        QVERIFY(listed().isEmpty());
        QVERIFY(shown(Role::Notice));
        QVERIFY(caption(Role::Notice).contains(QDir::toNativeSeparators(empty.path())));
        QVERIFY(caption(Role::Notice).contains("問題ファイル"));
    }

    // The list follows its folder: a file added or removed while the program
    // runs shows or goes, the file chosen stays chosen, and a folder that
    // empties says so until a file comes again.
    void listFollowsTheFolder() {
        QTemporaryDir changing;
        QVERIFY(changing.isValid());
        const QString previous = folder;
        folder = changing.path();
        const auto back = qScopeGuard([&] { folder = previous; });
        QVERIFY(WriteFile(path("b.txt"), DrillFile("ビー", 1)));
        openWindow();
        QCOMPARE(listed(), QStringList{"b.txt"});
        select("b.txt");

        QVERIFY(WriteFile(path("a.txt"), DrillFile("エー", 1)));
        QVERIFY(WriteFile(path("c.txt"), DrillFile("シー", 1)));
        platform->folderChanged();
        platform->runDue();
        QCOMPARE(listed(), QStringList({"a.txt", "b.txt", "c.txt"}));
        const QList<QListWidgetItem*> chosen =
            control<QListWidget>(Role::FileList)->selectedItems();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first()->text(), QString("b.txt"));

        // Changes that come while a listing runs make one listing after it.
        platform->listMs = 100;
        const int listings = platform->listingsStarted;
        QVERIFY(QFile::remove(path("b.txt")));
        platform->folderChanged();
        platform->runUntil(platform->nowMs() + 50);
        QVERIFY(QFile::remove(path("a.txt")));
        platform->folderChanged();
        platform->folderChanged();
        platform->runUntilIdle();
        QCOMPARE(listed(), QStringList{"c.txt"});
        QVERIFY(control<QListWidget>(Role::FileList)->selectedItems().isEmpty());
        QCOMPARE(platform->listingsStarted, listings + 2);

        QVERIFY(QFile::remove(path("c.txt")));
        platform->folderChanged();
        platform->runUntilIdle();
        QVERIFY(listed().isEmpty());
        QVERIFY(caption(Role::Notice).contains("一覧に出ます"));
        QVERIFY(WriteFile(path("d.txt"), DrillFile("ディー", 1)));
        platform->folderChanged();
        platform->runUntilIdle();
        QCOMPARE(listed(), QStringList{"d.txt"});
        QVERIFY(!shown(Role::Notice));
    }

    // A folder that does not answer (a share that hangs) holds nothing up:
    // the window opens at once, says that it reads the folder, and works.
    void folderThatDoesNotAnswer() {
        openWindow([](FakePlatform& fake) { fake.listMs = -1; });
        QVERIFY(window->isVisible());
        QVERIFY(listed().isEmpty());
        platform->runUntil(500);
        QVERIFY(shown(Role::Notice));
        QVERIFY(caption(Role::Notice).contains("読んでいます"));
        button(Role::LoadButton)->click();
        QVERIFY(caption(Role::Notice).contains("選んで"));
    }

    // Lines that the board would show otherwise than their writer meant, as
    // a teacher writes them in an editor: what the load mends, and what its
    // notice says. Each row gives the question file's lines (UTF-8, CR LF
    // ended), what the question rows show of line 3 (the first question) or
    // of the title, and the notice, or none.
    void linesAsWritten_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("rowShows");
        QTest::addColumn<QString>("notice");
        const int title = -1;
        QTest::newRow("kana with combining marks, from a Mac")
            << "か\u3099っこう\r\nサブ\r\n1\r\n1" << title << "がっこう"
            << "";
        QTest::newRow("an accent and its letter")
            << "cafe\u0301 au lait\r\nサブ\r\n1\r\n1" << title << "ｃａｆé　ａｕ　ｌａｉｔ"
            << "";
        QTest::newRow("a superscript two typed with an input method")
            << "題\r\n副\r\nx\u00B2+2x+1\r\n(x+1)\u00B2" << 0 << "ｘ\u00B2＋２ｘ＋１"
            << "";
        QTest::newRow("a tab and an escape, left out")
            << "題\r\n副\r\n3\t+4\x1B\r\n7" << 0 << "３＋４"
            << "3行目：タブなどの見えない制御文字は、表示せずに取りのぞきました。";
        QTest::newRow("the end-of-file mark of old editors, without a word")
            << "題\r\n副\r\n3+4\r\n7\r\n\x1A" << 0 << "３＋４"
            << "";
        QTest::newRow("an expression past the board's right edge")
            << "題\r\n副\r\n123+456+789+1011\r\n2379" << 0 << "１２３＋４５６＋７８９＋１０１１"
            << "3行目：長すぎて黒板に入らないので、折り返すか小さくして表示します。";
        QTest::newRow("a marked line past its rows")
            << "題\r\n副\r\n&Please read this long sentence aloud in class, slowly and "
               "clearly.\r\nはい"
            // wrapped on into a paragraph of lines no longer than its first,
            // each filled out with blanks to the widest
            << 1
            << "Please read this long"
               " sentence aloud in   "
               " class, slowly and   "
               " clearly.            "
            << "3行目：長すぎて黒板に入らないので、折り返すか小さくして表示します。";
        QTest::newRow("a character that no face draws")
            << "題\r\n副\r\n\U000F0000\r\n?" << 0 << "\U000F0000"
            << "3行目：フォントにない文字があり、その文字は表示できません。";
        QTest::newRow("fractions typed in full-width mode")
            << "分数\r\n副\r\n［１／２］＋［１／３］\r\n［５／６］" << 0 << "［１／２］＋［１／３］"
            << "3行目ほか 1 行：全角の ［ ］ ／ ＾ ｒ は分数・累乗・平方根になりません。"
               "半角で [1/2] のように書いてください。";
        QTest::newRow("a power typed in full-width mode")
            << "題\r\n副\r\nx＾2\r\n4" << 0 << "ｘ＾２"
            << "半角で [1/2] のように書いてください。";
        QTest::newRow("an open bracket without its close")
            << "題\r\n副\r\n[1/2\r\n[1/2]" << 0 << "［１÷２"
            << "3行目：「[」を閉じる「]」がないので、分数になりません。";
        QTest::newRow("an empty line between two questions")
            << "題\r\n副\r\n1+1\r\n2\r\n\r\n2+2\r\n4" << 0 << "１＋１"
            << "5行目：空の行です。空の行も一行に数えるので、第2問から後の問題と答えが一行ずつ"
               "ずれて、問題が答えとして出ます。";
    }
    void linesAsWritten() {
        QFETCH(QString, lines);
        QFETCH(int, row);
        QFETCH(QString, rowShows);
        QFETCH(QString, notice);
        QVERIFY(WriteFile(path("lines.txt"), lines.toUtf8()));
        openWindow();
        load("lines.txt");
        verifyLoaded();
        if (row >= 0) {
            control<QComboBox>(Role::SpeedBox)->setEditText(kNoWait);
            control<QComboBox>(Role::CountBox)->setEditText("1");
            button(Role::StartButton)->click();
        }
        QCOMPARE(questionRow(row >= 0 ? row : 0), rowShows);
        if (row >= 0)
            load("lines.txt");
        QCOMPARE(shown(Role::Notice), !notice.isEmpty());
        QVERIFY2(caption(Role::Notice).contains(notice), qPrintable(caption(Role::Notice)));
        QVERIFY(QFile::remove(path("lines.txt")));
    }

    // Blank lines at the end of a file are no questions: a drill of all
    // questions asks the two there are, and no blank card after them.
    void blankLinesAtTheEndAreNoQuestions() {
        QVERIFY(
            WriteFile(path("two.txt"), ShiftJis("題\r\n副\r\n1+1\r\n2\r\n2+2\r\n4\r\n\r\n　\r\n")));
        openWindow();
        load("two.txt");
        QVERIFY(!shown(Role::Notice));
        QCOMPARE(window->questionBank().pairCount(), 2);
        run(kNoWait, "すべて", true);
        QCOMPARE(header(), QStringList({"No. 2 ", "全 2 問"}));
        QCOMPARE(questionRow(0), QString("２＋２"));
        QVERIFY(QFile::remove(path("two.txt")));
    }

    // With a question line after the last complete pair, and no answer for
    // it, the last pair is still asked last in random order, every time.
    void randomOrderKeepsTheLastPairLast() {
        QByteArray file = ShiftJis("十問\r\n副\r\n");
        for (int k = 1; k <= 10; ++k)
            file += QByteArray::number(k) + "+0\r\n" + QByteArray::number(k) + "\r\n";
        file += "11+0\r\n";
        QVERIFY(WriteFile(path("odd.txt"), file));
        openWindow();
        load("odd.txt");
        QVERIFY(caption(Role::Notice).contains("第11問"));
        control<QComboBox>(Role::SpeedBox)->setEditText(kNoWait);
        control<QComboBox>(Role::CountBox)->setEditText("すべて");
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        QStringList lastAnswers;
        for (int shuffle = 0; shuffle < 8; ++shuffle) {
            button(Role::RandomButton)->click();
            QVERIFY(!window->runState().isRunning());
            lastAnswers << answerRow(0);
        }
        QCOMPARE(lastAnswers, QStringList(8, W + "１０"));
        QVERIFY(QFile::remove(path("odd.txt")));
    }

    // The notice keeps to its two lines: what does not fit is counted, and
    // a long file name is shortened in its middle, never cut at the edge.
    void noticeKeepsToTwoLines() {
        QString lines = QStringLiteral("題\r\n副\r\n");
        for (int k = 0; k < 8; ++k)
            lines += QStringLiteral("[1/2\r\n\r\nｘ＾２\r\n123+456+789+1011\r\n");
        lines += QStringLiteral("\t1\r\n1\r\n");
        QVERIFY(WriteFile(path("many.txt"), lines.toUtf8()));
        const QString longName =
            QStringLiteral("二年一組の算数のたし算とひき算のくり上がりの練習問題その十二（九月）の"
                           "復習用のとても長い名前のファイル.txt");
        QVERIFY(WriteFile(path(longName), ShiftJis("題名だけ\r\n")));
        openWindow();
        const auto lineCount = [this] {
            const QLabel* label = control<QLabel>(Role::Notice);
            const QFontMetrics metrics(label->font());
            const QRect bounds = metrics.boundingRect(QRect(0, 0, label->width(), 10000),
                                                      Qt::TextWordWrap, label->text());
            return bounds.height() / metrics.lineSpacing();
        };
        load("many.txt");
        QVERIFY2(lineCount() <= 2, qPrintable(caption(Role::Notice)));
        QVERIFY2(caption(Role::Notice).startsWith("3行目ほか 7 行：「[」を閉じる「]」がない"),
                 qPrintable(caption(Role::Notice)));
        QVERIFY2(caption(Role::Notice).endsWith("件あります。"), qPrintable(caption(Role::Notice)));

        load(longName);
        const QString failed = caption(Role::Notice);
        QVERIFY2(lineCount() <= 2, qPrintable(failed));
        QVERIFY2(failed.contains(QStringLiteral("「二年一組")) &&
                     failed.contains(QStringLiteral("ファイル.txt」を読み込めません")) &&
                     failed.contains(QStringLiteral("…")) &&
                     failed.endsWith(QStringLiteral("（題名の行だけで、問題がありません）。")),
                 qPrintable(failed));
        QVERIFY(QFile::remove(path("many.txt")));
        QVERIFY(QFile::remove(path(longName)));
    }

    // Half-width katakana with their sound marks show as one character each;
    // a character beyond the basic plane counts one at the wrap point, and is
    // never cut.
    void katakanaAndSurrogatePairs() {
        const QString pairChar = QStringLiteral("\U00020BB7"); // 𠮷
        const QString wide13 = QStringLiteral("あいうえおかきくけこさしす");
        QVERIFY(WriteFile(path("kana.txt"), QString(QStringLiteral("ｶﾞｯｺｳ ﾊﾟﾝ\r\n") + wide13 +
                                                    pairChar + QStringLiteral("せそ\r\n1\r\n1\r\n"))
                                                .toUtf8()));
        openWindow();
        load("kana.txt");
        QCOMPARE(questionRow(0), QString("ガッコウ　パン"));
        QCOMPARE(answerRow(1), wide13 + pairChar);
        QCOMPARE(answerRow(2), QStringLiteral(" せそ"));
        QVERIFY(QFile::remove(path("kana.txt")));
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
        QCOMPARE(questionRow(0), QString("よいファイル"));
    }
#ifndef Q_OS_WIN
    // Permissions and links of POSIX: Windows has neither a file without
    // read permission for its owner nor links that Qt makes.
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
#endif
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
#ifndef Q_OS_WIN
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
#endif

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
        QCOMPARE(window->questionBank().lineCount(), 8);
        QCOMPARE(questionRow(0), QString("名前のテスト"));
        QVERIFY(QFile::remove(path(name)));
    }

    // Speeds typed into the speed box: every run ends, with waits of the
    // speed times 4000 ms, none for a speed of 0, and at most 2^31 - 1 ms
    // (24.8 days) for a speed too large for that. A text that is no number,
    // or a negative speed, starts nothing, and the notice says which box to
    // correct and how.
    void speeds_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<qint64>("waitMs");
        const qint64 longest = std::numeric_limits<qint32>::max();
        const qint64 refused = -1;
        const qint64 negative = -2;
        QTest::newRow("-1: negative") << "-1" << negative;
        QTest::newRow("full-width －０．５: negative") << "－０．５" << negative;
        QTest::newRow("9999999999999: the longest wait") << "9999999999999" << longest;
        QTest::newRow("0.0000001: no wait") << "0.0000001" << qint64(0);
        QTest::newRow("full-width ０．５: 2 s") << "０．５" << qint64(2000);
        QTest::newRow("full-width １ with blanks: 4 s") << "\u3000１ " << qint64(4000);
        QTest::newRow("1e9: no number") << "1e9" << refused;
        QTest::newRow("abc: no number") << "abc" << refused;
        QTest::newRow("empty: no number") << "" << refused;
        QTest::newRow("1.5.2: no number") << "1.5.2" << refused;
        QTest::newRow("a lone point: no number") << "." << refused;
    }
    void speeds() {
        QFETCH(QString, speed);
        QFETCH(qint64, waitMs);
        openWindow();
        load("good.txt");
        const int callsBefore = platform->callsRun;
        run(speed, "2", true);
        if (waitMs < 0) {
            QCOMPARE(platform->beeps, 0);
            QVERIFY(header().isEmpty());
            QVERIFY(shown(Role::Notice));
            QCOMPARE(caption(Role::Notice),
                     waitMs == -1
                         ? QString("「Speed」には数字を入れてください（1 で4秒、0.5 で2秒）。")
                         : QString("「Speed」には0以上の数を入れてください。"));
            // What is to be corrected is selected, ready to be typed over.
            QCOMPARE(control<QComboBox>(Role::SpeedBox)->lineEdit()->selectedText(), speed);
            // The next start that works clears the notice.
            run(kNoWait, "2", true);
            QVERIFY(!shown(Role::Notice));
            return;
        }
        // Two questions with answers: four waits.
        QCOMPARE(platform->beeps, 4);
        QCOMPARE(platform->nowMs(), 4 * waitMs);
        if (waitMs == 0)
            QCOMPARE(platform->callsRun, callsBefore);
        QCOMPARE(header(), QStringList({"No. 2 ", "全 2 問"}));
    }

    // Counts typed into the count box, run at a speed of no time so that
    // no wait holds: the number of questions asked, the header of the last one, and
    // whether the pause button was disabled by a last question. Beyond the
    // file's ten questions the questions repeat from the first, each with its
    // own answer, for any count.
    void counts_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("lastHeader");
        QTest::addColumn<bool>("pauseEnabledAfter");
        QTest::addColumn<QString>("lastQuestion");
        QTest::newRow("101: question 1 again")
            << "101" << 101 << QStringList({"No. 101 ", "全 101 問"}) << false << "もんだい１";
        QTest::newRow("150: question 10 again")
            << "150" << 150 << QStringList({"No. 150 ", "全 150 問"}) << false << "もんだい１０";
        QTest::newRow("blanks around the number")
            << " 2\u3000" << 2 << QStringList({"No. 2 ", "全 2 問"}) << false << "もんだい２";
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
        run(kNoWait, count);
        QCOMPARE(platform->beeps, asked);
        QCOMPARE(header(), lastHeader);
        QCOMPARE(enabled(Role::PauseButton), pauseEnabledAfter);
        QCOMPARE(questionRow(0), lastQuestion);
        QVERIFY(QFile::remove(path("ten.txt")));
    }

    // A count that is neither a number nor すべて starts nothing, nor does
    // one below 1 or not whole, which would ask nothing or never meet its
    // last question; the notice says which box to correct and how, and the
    // pause stays closed.
    void countsThatStartNothing_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("notice");
        const QString noNumber = QStringLiteral("「問題数」には数字か「すべて」を入れてください。");
        const QString notWhole =
            QStringLiteral("「問題数」には1以上の整数か「すべて」を入れてください。");
        QTest::newRow("empty") << "" << noNumber;
        QTest::newRow("letters") << "abc" << noNumber;
        QTest::newRow("a number and a word") << "10問" << noNumber;
        QTest::newRow("an exponent") << "1e2" << noNumber;
        QTest::newRow("a lone point") << "." << noNumber;
        QTest::newRow("0") << "0" << notWhole;
        QTest::newRow("0.5") << "0.5" << notWhole;
        QTest::newRow("-1") << "-1" << notWhole;
        QTest::newRow("-5") << "-5" << notWhole;
        QTest::newRow("7.5") << "7.5" << notWhole;
        QTest::newRow("full-width ７．５") << "７．５" << notWhole;
        // Beyond the largest count, however it is written: no header of
        // 「全 ∞ 問」 or 「9.00719…」.
        const QString tooLarge =
            QStringLiteral("「問題数」には99999以下の整数か「すべて」を入れてください。");
        QTest::newRow("100000") << "100000" << tooLarge;
        QTest::newRow("full-width １０００００") << "１０００００" << tooLarge;
        QTest::newRow("2^53 + 1") << "9007199254740993" << tooLarge;
        QTest::newRow("20 digits") << "100000000000000000000" << tooLarge;
        QTest::newRow("400 digits") << QString(400, u'9') << tooLarge;
        QTest::newRow("1e20, an exponent") << "1e20" << noNumber;
        QTest::newRow("-100000") << "-100000" << notWhole;
    }
    void countsThatStartNothing() {
        QFETCH(QString, count);
        QFETCH(QString, notice);
        openWindow();
        load("good.txt");
        run(kNoWait, count);
        QCOMPARE(platform->beeps, 0);
        QVERIFY(header().isEmpty());
        QCOMPARE(caption(Role::Notice), notice);
        QVERIFY(shown(Role::Notice));
        QCOMPARE(questionRow(0), QString("よいファイル"));
        QVERIFY(!enabled(Role::PauseButton));
    }

    // The largest count, 99999, at a speed of no time asks every question
    // inside the click and ends; the figure shows how long that takes. Its
    // header is in plain digits, and each of its lines lies inside the board
    // at the design's size, 問 too.
    void largestCountFitsTheHeader() {
        openWindow();
        load("good.txt");
        QElapsedTimer clock;
        clock.start();
        run(kNoWait, "99999");
        qInfo("99999 questions of no time in %lld ms", clock.elapsed());
        QCOMPARE(platform->beeps, 99999);
        QCOMPARE(header(), QStringList({"No. 99999 ", "全 99999 問"}));
        QVERIFY(!enabled(Role::PauseButton));
        // Drawn at the design's size, where the board is 977 x 505: the
        // total's ink ends inside the board, with its 問 whole.
        Board design(nullptr);
        design.setFont(control<Board>(Role::Board)->font());
        design.resize(DesignOf(Role::Board).place.size());
        design.setScale(1);
        design.setLines(control<Board>(Role::Board)->lines());
        const QImage image = design.grab().toImage();
        int right = -1;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    right = std::max(right, x);
            }
        }
        QVERIFY2(right > 900 && right < image.width() - 4, qPrintable(QString::number(right)));
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
