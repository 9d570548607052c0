// The values of the loop of a lesson: the file of the marked questions (its
// lines, its bytes in the loaded file's encoding and line ends, its name),
// the line end a read finds, and the time of a drill by the drill's rules.

#include "bank/AgainFile.h"
#include "bank/QuestionFile.h"
#include "bank/TextEncoding.h"
#include "drill/Drill.h"
#include "drill/DrillTime.h"
#include "messages/Messages.h"
#include "platform/FileSave.h"
#include "platform/LocalFile.h"
#include "support/Files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <set>

Q_DECLARE_METATYPE(LineEnd)
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QuestionCount>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(DrillWait::Of)

namespace {

QuestionFileText readForLoad(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadQuestionFileForLoad(buffer);
}

} // namespace

class TestAgainFile : public QObject {
    Q_OBJECT

private slots:
    // The first line end of a file is how its lines end, in every encoding
    // and wherever a read's piece is cut.
    void lineEndOfARead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LineEnd>("end");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << LineEnd::CrLf;
        QTest::newRow("LF") << QByteArray("a\nb\nc\nd\n") << LineEnd::Lf;
        QTest::newRow("CR") << QByteArray("a\rb\rc\rd\r") << LineEnd::Cr;
        QTest::newRow("the first decides") << QByteArray("a\nb\r\nc\r\nd") << LineEnd::Lf;
        QTest::newRow("Shift-JIS CR LF")
            << ShiftJis("九九\r\n７の段\r\n7*1\r\n7\r\n") << LineEnd::CrLf;
        QTest::newRow("UTF-16LE CR LF") << QByteArray("\xFF\xFE"
                                                      "a\0\r\0\n\0b\0\r\0\n\0c\0\r\0\n\0d\0",
                                                      20)
                                        << LineEnd::CrLf;
        QTest::newRow("UTF-16BE LF")
            << QByteArray("\xFE\xFF\0a\0\n\0b\0\n\0c\0\n\0d", 16) << LineEnd::Lf;
        QTest::newRow("no line end") << QByteArray("abc") << LineEnd::CrLf;
    }
    void lineEndOfARead() {
        QFETCH(QByteArray, bytes);
        QFETCH(LineEnd, end);
        QCOMPARE(readForLoad(bytes).lineEnd, end);
        for (const qsizetype chunk : {1, 2, 3}) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QCOMPARE(ReadQuestionFile(buffer, 201, chunk).lineEnd, end);
        }
    }

    // The lines of the file of the marked pairs: the title, the subtitle
    // with （もう一度）, the pairs in file order, each as the file has it.
    void againLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("pairs");
        QTest::addColumn<QStringList>("again");
        const QStringList file = {"九九", "7のだん", "&seven", "7 ", "7*2", "14", "7*3"};
        QTest::newRow("two of them")
            << file << QList<int>{2, 1}
            << QStringList{"九九", "7のだん（もう一度）", "&seven", "7 ", "7*2", "14"};
        QTest::newRow("an unpaired last question is left out")
            << file << QList<int>{3, 2} << QStringList{"九九", "7のだん（もう一度）", "7*2", "14"};
        QTest::newRow("none") << file << QList<int>{} << QStringList{};
        QTest::newRow("none held") << file << QList<int>{0, 3, 40, -1} << QStringList{};
        QTest::newRow("no subtitle line") << QStringList{"t", "", "q", "a"} << QList<int>{1}
                                          << QStringList{"t", "（もう一度）", "q", "a"};
    }
    void againLines() {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, pairs);
        QFETCH(QStringList, again);
        QCOMPARE(AgainFileLines(lines, std::set<int>(pairs.begin(), pairs.end())), again);
    }

    // Its bytes as the loaded file's: its encoding, mark and line ends, a
    // line end after every line; and they read back as those lines.
    void againBytes_data() {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<LineEnd>("end");
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("九九\r\n7のだん（もう一度）\r\nｶﾀｶﾅ①\r\n～\r\n");
        QString lf = text;
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QString cr = text;
        cr.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        QTest::newRow("Shift-JIS CR LF")
            << TextEncoding::ShiftJis << false << LineEnd::CrLf << ShiftJis(text);
        QTest::newRow("Shift-JIS LF")
            << TextEncoding::ShiftJis << false << LineEnd::Lf << ShiftJis(lf);
        QTest::newRow("Shift-JIS CR")
            << TextEncoding::ShiftJis << false << LineEnd::Cr << ShiftJis(cr);
        QTest::newRow("UTF-8 CR LF")
            << TextEncoding::Utf8 << false << LineEnd::CrLf << text.toUtf8();
        QTest::newRow("UTF-8 LF") << TextEncoding::Utf8 << false << LineEnd::Lf << lf.toUtf8();
        QTest::newRow("UTF-8 with its mark") << TextEncoding::Utf8 << true << LineEnd::CrLf
                                             << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QByteArray utf16;
        for (const QChar c : QStringLiteral("\uFEFF") + text)
            utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QTest::newRow("UTF-16LE with its mark")
            << TextEncoding::Utf16Le << true << LineEnd::CrLf << utf16;
    }
    void againBytes() {
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, mark);
        QFETCH(LineEnd, end);
        QFETCH(QByteArray, bytes);
        const QStringList lines = {"九九", "7のだん（もう一度）", "ｶﾀｶﾅ①", "～"};
        QuestionFileText like;
        like.encoding = encoding;
        like.byteOrderMark = mark;
        like.lineEnd = end;
        QCOMPARE(QuestionFileBytes(lines, like), bytes);
        const QuestionFileText read = readForLoad(bytes);
        QCOMPARE(read.lines, lines);
        QCOMPARE(read.encoding, encoding);
        QCOMPARE(read.lineEnd, end);
    }

    // A character that Shift-JIS lacks is a "?", not a byte of another
    // character; one of two codes gets the lower.
    void shiftJisWithoutTheCharacter() {
        QCOMPARE(EncodeText(QStringLiteral("a\uFFFDb😀"), TextEncoding::ShiftJis, false),
                 QByteArray("a?b??"));
        QCOMPARE(EncodeText(QStringLiteral("∵"), TextEncoding::ShiftJis, false),
                 QByteArray("\x81\xE6"));
    }

    // A new file takes no name that any entry has: not a file's, not a
    // folder's, not a link's that leads nowhere; each stays as it was.
    void newFileTakesNoNameThatIsThere() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + u'/';
        const auto name = [](int attempt) {
            return AgainFileName(QStringLiteral("a.txt"), attempt);
        };
        QVERIFY(WriteFile(folder + name(1), "kept"));
        QVERIFY(QDir().mkdir(folder + name(2)));
#ifdef Q_OS_WIN
        // Windows makes shortcuts, not links: a file takes the name.
        QVERIFY(WriteFile(folder + name(3), "kept"));
#else
        QVERIFY(QFile::link(folder + QStringLiteral("gone.txt"), folder + name(3)));
#endif
        const NewFileResult saved = SaveNewFileIn(
            NativePath(folder), [&name](int attempt) { return NativePath(name(attempt)); }, "new");
        QCOMPARE(saved.result.problem, SaveProblem::None);
        QCOMPARE(saved.attempt, 4);
        QCOMPARE(ReadFile(folder + name(4)), QByteArray("new"));
        QCOMPARE(ReadFile(folder + name(1)), QByteArray("kept"));
        QVERIFY(QFileInfo(folder + name(2)).isDir());
#ifndef Q_OS_WIN
        QVERIFY(QFileInfo(folder + name(3)).isSymLink());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("gone.txt")));
#endif
        // A folder that is not there: nothing is made, and the error says so.
        const NewFileResult missing = SaveNewFileIn(
            NativePath(folder + QStringLiteral("none/")),
            [&name](int attempt) { return NativePath(name(attempt)); }, "new");
        QCOMPARE(missing.result.problem, SaveProblem::CannotWrite);
        QCOMPARE(missing.result.error, ENOENT);
        QCOMPARE(missing.attempt, 1);
    }

    // The name beside the loaded file's, numbered from the second.
    void againName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("again");
        QTest::newRow("first") << "九九.txt" << 1 << "九九-もう一度.txt";
        QTest::newRow("second") << "九九.txt" << 2 << "九九-もう一度2.txt";
        QTest::newRow("tenth") << "九九.txt" << 10 << "九九-もう一度10.txt";
        QTest::newRow("upper case") << "KUKU.TXT" << 1 << "KUKU-もう一度.txt";
        QTest::newRow("told apart") << "九九.txt [UTF-8]" << 1 << "九九-もう一度.txt";
        QTest::newRow("dots in the name") << "a.b.txt" << 2 << "a.b-もう一度2.txt";
        QTest::newRow("again of again") << "九九-もう一度.txt" << 1 << "九九-もう一度-もう一度.txt";
    }
    void againName() {
        QFETCH(QString, name);
        QFETCH(int, attempt);
        QFETCH(QString, again);
        QCOMPARE(AgainFileName(name, attempt), again);
    }

    // The time a start would take: 問題数 × the wait, with the answer's
    // wait as long again when 答えあり is on; none at speed 0 and where the
    // drill would start nothing.
    void startTime_data() {
        QTest::addColumn<std::optional<double>>("speed");
        QTest::addColumn<std::optional<QuestionCount>>("count");
        QTest::addColumn<qint64>("pairs");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<std::optional<qint64>>("ms");
        const auto all = std::optional(QuestionCount::all());
        const auto of = [](qint64 n) { return std::optional(QuestionCount::of(n)); };
        const auto ms = [](qint64 n) { return std::optional<qint64>(n); };
        const std::optional<qint64> none;
        QTest::newRow("65 at 0.5 with answers")
            << std::optional(0.5) << of(65) << 10LL << true << ms(260'000);
        QTest::newRow("65 at 0.5 without")
            << std::optional(0.5) << of(65) << 10LL << false << ms(130'000);
        QTest::newRow("all the pairs") << std::optional(1.0) << all << 12LL << true << ms(96'000);
        QTest::newRow("beyond the pairs")
            << std::optional(1.0) << of(30) << 12LL << false << ms(120'000);
        // Three questions of two waits of 62 ms each, as the drill rounds.
        QTest::newRow("a wait rounded")
            << std::optional(0.015625) << of(3) << 5LL << true << ms(372);
        QTest::newRow("the most questions") << std::optional(1.0) << of(Drill::kMaxQuestionCount)
                                            << 5LL << false << ms(Drill::kMaxQuestionCount * 4000);
        QTest::newRow("speed 0") << std::optional(0.0) << of(10) << 5LL << true << none;
        QTest::newRow("speed no number")
            << std::optional<double>() << of(10) << 5LL << true << none;
        QTest::newRow("negative speed") << std::optional(-1.0) << of(10) << 5LL << true << none;
        QTest::newRow("count no number")
            << std::optional(1.0) << std::optional<QuestionCount>() << 5LL << true << none;
        QTest::newRow("count 0") << std::optional(1.0) << of(0) << 5LL << true << none;
        QTest::newRow("count fraction")
            << std::optional(1.0) << std::optional(QuestionCount::fraction()) << 5LL << true
            << none;
        QTest::newRow("count too large")
            << std::optional(1.0) << of(Drill::kMaxQuestionCount + 1) << 5LL << true << none;
        QTest::newRow("no pair") << std::optional(1.0) << all << 0LL << true << none;
    }
    void startTime() {
        QFETCH(std::optional<double>, speed);
        QFETCH(std::optional<QuestionCount>, count);
        QFETCH(qint64, pairs);
        QFETCH(bool, answers);
        QFETCH(std::optional<qint64>, ms);
        QCOMPARE(StartMs(speed, count, pairs, answers), ms);
    }

    // The time a run has left after the wait in progress.
    void timeAfterWait_data() {
        QTest::addColumn<qint32>("waitMs");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<qint64>("questionNo");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<DrillWait::Of>("of");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("first question, answers")
            << 1000 << true << 1LL << 4LL << DrillWait::Of::Question << 7000LL;
        QTest::newRow("first answer")
            << 1000 << true << 1LL << 4LL << DrillWait::Of::Answer << 6000LL;
        QTest::newRow("first question, no answers")
            << 1000 << false << 1LL << 4LL << DrillWait::Of::Question << 3000LL;
        QTest::newRow("last question")
            << 1000 << true << 4LL << 4LL << DrillWait::Of::Question << 1000LL;
        QTest::newRow("last answer") << 1000 << true << 4LL << 4LL << DrillWait::Of::Answer << 0LL;
        QTest::newRow("stepped past the last")
            << 1000 << true << 5LL << 4LL << DrillWait::Of::Answer << 0LL;
    }
    void timeAfterWait() {
        QFETCH(qint32, waitMs);
        QFETCH(bool, answers);
        QFETCH(qint64, questionNo);
        QFETCH(qint64, total);
        QFETCH(DrillWait::Of, of);
        QFETCH(qint64, ms);
        QCOMPARE(TimeAfterWaitMs(waitMs, answers, questionNo, total, of), ms);
    }

    // The words of the times.
    void timeWords_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("estimate");
        QTest::newRow("4分20秒") << 260'000LL << "約 4分20秒";
        QTest::newRow("a minute and a little") << 61'000LL << "約 1分01秒";
        QTest::newRow("under a minute") << 40'000LL << "約 40秒";
        QTest::newRow("to the nearest second") << 2'499LL << "約 2秒";
        QTest::newRow("half a second up") << 2'500LL << "約 3秒";
        QTest::newRow("hours") << 3'840'000LL << "約 1時間04分";
    }
    void timeWords() {
        QFETCH(qint64, ms);
        QFETCH(QString, estimate);
        QCOMPARE(StartTimeText(ms), estimate);
    }
    void runTimeWords() {
        // The time passed to the whole second, the time left up to one.
        QCOMPARE(RunTimeText(1'999, 3'001), QStringLiteral("経過 1秒　のこり 約 4秒"));
        QCOMPARE(RunTimeText(65'000, 195'000), QStringLiteral("経過 1分05秒　のこり 約 3分15秒"));
        QCOMPARE(RunTimeText(0, 0), QStringLiteral("経過 0秒　のこり 約 0秒"));
    }
};

QTEST_GUILESS_MAIN(TestAgainFile)
#include "tst_again_file.moc"
