#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "platform/LocalFile.h"
#include "support/Fractions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A device that hands out its bytes a few at a time and can fail after a
// given offset, as a pipe or a failing disk would. Being sequential, each
// read returns what one readData gave, so every few bytes are a chunk
// boundary for the reader.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray data, qint64 step, qint64 failAt = -1)
        : data_(std::move(data)), step_(step), failAt_(failAt) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return data_.size() - pos_ + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* out, qint64 maxSize) override {
        if (failAt_ >= 0 && pos_ >= failAt_)
            return -1;
        qint64 count = std::min({maxSize, step_, qint64(data_.size()) - pos_});
        if (failAt_ >= 0)
            count = std::min(count, failAt_ - pos_);
        std::memcpy(out, data_.constData() + pos_, size_t(count));
        pos_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 step_;
    qint64 failAt_;
    qint64 pos_ = 0;
};

QuestionFileText readBuffer(const QByteArray& bytes, int maxLines = kMaxLines) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadQuestionFile(buffer, maxLines);
}

QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

QStringList numberedLines(int count) {
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines << QStringLiteral("%1+%1").arg(k);
    return lines;
}

// Checks every fraction "[a/b]" of an expression line: it is complete and
// its parts differ in length by at most 3, so its rows stay in line.
bool fractionsWellFormed(const QString& line, QString& why) {
    const FractionScan scan = ScanFractions(line);
    if (scan.malformed) {
        why = QStringLiteral("incomplete fraction in ") + line;
        return false;
    }
    for (const FractionSpan& fraction : scan.fractions) {
        if (fraction.imbalance() > 3) {
            why = QStringLiteral("unbalanced fraction in ") + line;
            return false;
        }
    }
    return true;
}

} // namespace

class TestBank : public QObject {
    Q_OBJECT
private slots:
    void classify_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        QTest::newRow("marked") << "&abc"
                                << "abc" << 2;
        QTest::newRow("two ampersands") << "&&x"
                                        << "&x" << 2;
        QTest::newRow("ampersand alone") << "&"
                                         << "" << 2;
        QTest::newRow("marked keeps blanks") << "& a "
                                             << " a " << 2;
        QTest::newRow("marked wide rest") << "&りんご"
                                          << "りんご" << 2;
        QTest::newRow("marker only first") << " &x"
                                           << " &x" << 0;
        QTest::newRow("full-width ampersand") << "＆ａｂｃ"
                                              << "＆ａｂｃ" << 1;
        QTest::newRow("wide with trailing blank") << "かんじ "
                                                  << "かんじ " << 0;
        QTest::newRow("wide without blank") << "かんじ"
                                            << "かんじ" << 1;
        QTest::newRow("full-width arithmetic") << "３＋４"
                                               << "３＋４" << 1;
        QTest::newRow("expression") << "3+4"
                                    << "3+4" << 0;
        QTest::newRow("half-width katakana") << "ｶﾅ"
                                             << "ｶﾅ" << 0;
        QTest::newRow("ideographic space") << "漢字　かんじ"
                                           << "漢字　かんじ" << 1;
        QTest::newRow("empty") << ""
                               << "" << 1;
    }
    void classify() {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        const Line stored = Classify(line);
        QCOMPARE(stored.text, text);
        QCOMPARE(int(stored.lineClass), lineClass);
    }

    void storeFillsBothCopies() {
        QuestionBank bank;
        QStringList lines = numberedLines(22);
        lines[0] = QStringLiteral("たし算");
        lines[5] = QStringLiteral("&apple");
        bank.Store(lines);
        QCOMPARE(bank.lineCount, 22);
        for (int slot = 0; slot < 22; ++slot) {
            const Line expected = Classify(lines[slot]);
            QCOMPARE(bank.lineText[slot], expected.text);
            QCOMPARE(bank.lineClass[slot], expected.lineClass);
            QCOMPARE(bank.mixText[slot], expected.text);
            QCOMPARE(bank.mixClass[slot], expected.lineClass);
        }
        QCOMPARE(bank.lineText[5], QStringLiteral("apple"));
        QCOMPARE(bank.lineClass[0], LineClass::WideText);
        QCOMPARE(bank.lineText[22], QString());
        QCOMPARE(bank.lineClass[22], LineClass::Expression);
    }

    void storeLimit_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("201 lines") << 201;
        QTest::newRow("250 lines") << 250;
    }
    void storeLimit() {
        QFETCH(int, count);
        QuestionBank bank;
        bank.lineText[201] = QStringLiteral("earlier");
        bank.lineClass[201] = LineClass::MarkedText;
        bank.Store(numberedLines(count));
        QCOMPARE(bank.lineCount, 201);
        QCOMPARE(bank.lineText[200], QStringLiteral("201+201"));
        QCOMPARE(bank.mixText[200], QStringLiteral("201+201"));
        QCOMPARE(bank.lineText[201], QStringLiteral("earlier"));
        QCOMPARE(bank.lineClass[201], LineClass::MarkedText);
        QCOMPARE(bank.mixText[201], QString());
    }

    void storeShortFileKeepsLaterSlots() {
        QuestionBank bank;
        const QStringList first = numberedLines(22);
        bank.Store(first);
        bank.Store({QStringLiteral("あたらしい")});
        QCOMPARE(bank.lineCount, 1);
        QCOMPARE(bank.lineText[0], QStringLiteral("あたらしい"));
        QCOMPARE(bank.mixText[0], QStringLiteral("あたらしい"));
        for (int slot = 1; slot < 22; ++slot) {
            QCOMPARE(bank.lineText[slot], first[slot]);
            QCOMPARE(bank.mixText[slot], first[slot]);
        }
        bank.Store({});
        QCOMPARE(bank.lineCount, 0);
        QCOMPARE(bank.lineText[0], QStringLiteral("あたらしい"));
    }

    void readLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n\r\n") << QStringList{"", "", ""};
        QTest::newRow("empty lines count")
            << QByteArray("t\r\n\r\nq\r\n") << QStringList{"t", "", "q"};
        QTest::newRow("blanks kept") << QByteArray(" a \r\n") << QStringList{" a "};
        QTest::newRow("shift-jis")
            << QByteArray("\x8A\xBF\x8E\x9A\x81\x40\x82\xA9\x82\xF1\x82\xB6\r\n")
            << QStringList{"漢字　かんじ"};
        QTest::newRow("shift-jis dash and wave")
            << QByteArray("\x81\x5C\x81\x60") << QStringList{"\u2015\uFF5E"};
        QTest::newRow("shift-jis nec and ibm")
            << QByteArray("\x87\x40\x87\x54\xED\x40\xFA\x40\xFA\x5C")
            << QStringList{"\u2460\u2160\u7E8A\u2170\u7E8A"};
        QTest::newRow("shift-jis half-width kana")
            << QByteArray("\xB6\xC5\r\n") << QStringList{"ｶﾅ"};
        QTest::newRow("shift-jis ampersand line")
            << QByteArray("&apple\r\n\x82\xE8\x82\xF1\x82\xB2") << QStringList{"&apple", "りんご"};
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                       "abc\r\n\xE3\x81\x82")
                                         << QStringList{"abc", "あ"};
        QTest::newRow("utf-8 mark only once") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                            "a")
                                              << QStringList{QStringLiteral("\uFEFFa")};
        QTest::newRow("utf-8 without mark")
            << QByteArray("\xE6\xBC\xA2\xE5\xAD\x97\xE3\x80\x80\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x98"
                          "\r\n3+4\r\n")
            << QStringList{"漢字　かんじ", "3+4"};
        QTest::newRow("utf-8 with a bad byte") << QByteArray("\xEF\xBB\xBF"
                                                             "a\xFF"
                                                             "b\r\nc")
                                               << QStringList{"a\uFFFD"
                                                              "b",
                                                              "c"};
        QTest::newRow("ascii either way") << QByteArray("3+4\r\n7") << QStringList{"3+4", "7"};
        QTest::newRow("bad shift-jis bytes") << QByteArray("a\x80"
                                                           "b\xA0"
                                                           "c\xFD\r\nd")
                                             << QStringList{"a\uFFFD"
                                                            "b\uFFFD"
                                                            "c\uFFFD",
                                                            "d"};
        QTest::newRow("lead byte before line end")
            << QByteArray("\x82\xA0\x82\r\nx") << QStringList{"あ\uFFFD", "x"};
        QTest::newRow("lead byte at end of file")
            << QByteArray("\x82\xA0\x82") << QStringList{"あ\uFFFD"};
        QTest::newRow("lead byte with bad trail") << QByteArray("\x82"
                                                                "1\x82\xA0")
                                                  << QStringList{"\uFFFD"
                                                                 "1あ"};
        QTest::newRow("unmapped pair") << QByteArray("\x85\x40"
                                                     "a")
                                       << QStringList{"\uFFFD"
                                                      "a"};
        QTest::newRow("nul bytes")
            << QByteArray("a\0b\r\n\0\r\nc", 9)
            << QStringList{QStringLiteral("a\u0000b"), QString(QChar(0)), "c"};
        QTest::newRow("utf-16le with mark")
            << utf16("上\r\nb\r\n下", QStringConverter::Utf16LE) << QStringList{"上", "b", "下"};
        QTest::newRow("utf-16be with mark")
            << utf16("上\rx", QStringConverter::Utf16BE) << QStringList{"上", "x"};
        QTest::newRow("utf-16 surrogate pair")
            << utf16("\U0001F600\n", QStringConverter::Utf16LE) << QStringList{"\U0001F600"};
        QTest::newRow("utf-16 half pair at the end")
            << utf16("a", QStringConverter::Utf16LE) + "\x3D\xD8" << QStringList{"a\uFFFD"};
        QTest::newRow("utf-16 odd byte at the end")
            << utf16("a\r\nb", QStringConverter::Utf16LE) + "c" << QStringList{"a", "b\uFFFD"};
    }
    void readLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.lines, lines);
        // The same file taken one, two and three bytes at a time: every line
        // end and every character is cut by some chunk boundary.
        for (qsizetype chunkSize : {1, 2, 3}) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const QuestionFileText chunked = ReadQuestionFile(buffer, kMaxLines, chunkSize);
            QCOMPARE(chunked.error, QString());
            QCOMPARE(chunked.lines, lines);
        }
        // A device that hands out three bytes per read.
        TrickleDevice trickle(bytes, 3);
        const QuestionFileText trickled = ReadQuestionFile(trickle, kMaxLines, 5);
        QCOMPARE(trickled.error, QString());
        QCOMPARE(trickled.lines, lines);
    }

    void utf16WithoutMarkDoesNotCrash() {
        QByteArray bytes = utf16("漢字\r\n3+4\r\n", QStringConverter::Utf16LE).sliced(2);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.error, QString());
        QVERIFY(!read.lines.isEmpty());
        for (const QString& line : read.lines)
            QVERIFY(line.size() <= kMaxLineLength);
    }

    void lineLimit_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("expected");
        QTest::newRow("200 lines") << 200 << 201 << 200;
        QTest::newRow("201 lines") << 201 << 201 << 201;
        QTest::newRow("250 lines") << 250 << 201 << 201;
        QTest::newRow("no lines wanted") << 5 << 0 << 0;
    }
    void lineLimit() {
        QFETCH(int, count);
        QFETCH(int, maxLines);
        QFETCH(int, expected);
        const QStringList lines = numberedLines(count);
        const QuestionFileText read = readBuffer(lines.join("\r\n").toLatin1(), maxLines);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.lines, lines.first(expected));
    }

    void readingStopsAtTheLimit() {
        // The device fails as soon as anything beyond line 201 is asked for
        // (each read hands out 100 bytes); a reader that stops at line 201
        // never sees the failure. The first line is longer than the first
        // chunk, which is read whole to decide the encoding.
        QStringList lines = numberedLines(201);
        lines[0] = QString(kReadChunkSize + 5000, u'a');
        QByteArray bytes = lines.join("\r\n").toLatin1() + "\r\n";
        const qint64 failAt = (bytes.size() + 99) / 100 * 100;
        bytes += QByteArray(1000, 'x');
        TrickleDevice device(bytes, 100, failAt);
        const QuestionFileText read = ReadQuestionFile(device, kMaxLines);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.lines.size(), 201);
    }

    void longLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        const QByteArray a(100000, 'a');
        QTest::newRow("ascii") << a + "\r\nnext" << QString(kMaxLineLength, u'a');
        QTest::newRow("exactly the limit")
            << QByteArray(kMaxLineLength, 'a') + "\nnext" << QString(kMaxLineLength, u'a');
        QByteArray kana;
        for (int k = 0; k < 5000; ++k)
            kana += "\x82\xA0";
        QTest::newRow("shift-jis") << kana + "\rnext" << QString(kMaxLineLength, u'あ');
        QByteArray kana8 = "\xEF\xBB\xBF";
        for (int k = 0; k < 5000; ++k)
            kana8 += "\xE3\x81\x82";
        QTest::newRow("utf-8") << kana8 + "\nnext" << QString(kMaxLineLength, u'あ');
        // A surrogate pair at characters 4096 and 4097 is dropped whole.
        const QByteArray pair =
            "\xEF\xBB\xBF" + QByteArray(kMaxLineLength - 1, 'a') + "\xF0\x9F\x98\x80" + "bbb\nnext";
        QTest::newRow("pair at the cut") << pair << QString(kMaxLineLength - 1, u'a');
    }
    void longLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.lines, QStringList({first, "next"}));
    }

    void chunkBoundary_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString cut(kMaxLineLength, u'a');
        // Each row puts its interesting bytes at the end of the first chunk.
        QTest::newRow("shift-jis character")
            << QByteArray(kReadChunkSize - 3, 'a') + "\r\n\x82\xA0\r\nend"
            << QStringList{cut, "あ", "end"};
        QTest::newRow("cr lf") << QByteArray(kReadChunkSize - 1, 'a') + "\r\nb"
                               << QStringList{cut, "b"};
        QTest::newRow("cr then text")
            << QByteArray(kReadChunkSize - 1, 'a') + "\rb" << QStringList{cut, "b"};
        QTest::newRow("cr at the very end")
            << QByteArray(kReadChunkSize - 1, 'a') + "\r" << QStringList{cut};
        // "あ\r" is not Shift-JIS, so the file is UTF-8; its second "あ"
        // begins one byte before the boundary.
        QTest::newRow("utf-8 character")
            << QByteArray("\xE3\x81\x82\r") + QByteArray(kReadChunkSize - 6, 'a') + "\n" +
                   "\xE3\x81\x82\n"
            << QStringList{"あ", cut, "あ"};
        QTest::newRow("utf-16 character")
            << utf16(QString(kReadChunkSize / 2 - 2, u'a') + "\n上\n", QStringConverter::Utf16LE)
            << QStringList{cut, "上"};
    }
    void chunkBoundary() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.lines, lines);
    }

    void readError_data() {
        QTest::addColumn<qint64>("failAt");
        QTest::newRow("at once") << qint64(0);
        QTest::newRow("in the first chunk") << qint64(1000);
        QTest::newRow("after the first chunk") << qint64(kReadChunkSize + 1000);
    }
    void readError() {
        QFETCH(qint64, failAt);
        TrickleDevice device(numberedLines(200).join("\r\n").toLatin1() + QByteArray(200000, 'x'),
                             4096, failAt);
        const QuestionFileText read = ReadQuestionFile(device, kMaxLines);
        QCOMPARE(read.error, QStringLiteral("ファイルを読み取れません"));
        QVERIFY(read.lines.isEmpty());
    }

    void openLocalFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("plain") << "q.txt"
                               << "";
        QTest::newRow("blanks") << "a b c.txt"
                                << "";
        QTest::newRow("japanese") << "漢字 ドリル.txt"
                                  << "";
        QTest::newRow("leading dash") << "-n.txt"
                                      << "";
        QTest::newRow("no name") << ""
                                 << "ファイルが選ばれていません";
        QTest::newRow("path") << "sub/q.txt"
                              << "ファイル名が正しくありません";
        QTest::newRow("missing") << "none.txt"
                                 << "ファイルが見つかりません";
        QTest::newRow("folder") << "x.txt"
                                << "フォルダーなので読み込めません";
        QTest::newRow("link loop") << "y.txt"
                                   << "リンク先のファイルがありません";
        QTest::newRow("dangling link") << "z.txt"
                                       << "リンク先のファイルがありません";
        QTest::newRow("fifo") << "f.txt"
                              << "普通のファイルではないので読み込めません";
        QTest::newRow("unreadable") << "locked.txt"
                                    << "読み取りの権限がありません";
    }
    void openLocalFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        if (name == QStringLiteral("locked.txt") && ::geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

        for (const char* file : {"q.txt", "a b c.txt", "漢字 ドリル.txt", "-n.txt", "locked.txt"}) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("3+4\r\n7\r\n");
        }
        QVERIFY(QDir().mkdir("x.txt"));
        QVERIFY(QDir().mkdir("sub"));
        QVERIFY(QFile::copy("q.txt", "sub/q.txt"));
        QVERIFY(QFile::link("y.txt", "y.txt"));
        QVERIFY(QFile::link("nowhere.txt", "z.txt"));
        QCOMPARE(::mkfifo("f.txt", 0600), 0);
        QVERIFY(QFile::setPermissions("locked.txt", QFileDevice::Permissions()));
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions("locked.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });

        QString why;
        const std::unique_ptr<QIODevice> device = OpenLocalFile(QDir::currentPath(), name, why);
        QCOMPARE(why, reason);
        QCOMPARE(device == nullptr, !reason.isEmpty());
        if (!device)
            return;
        const QuestionFileText read = ReadQuestionFile(*device, kMaxLines);
        QCOMPARE(read.lines, QStringList({"3+4", "7"}));
    }

    void samples_data() {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(KARINAM_SOURCE_DIR "/samples"));
        const QStringList names = folder.entryList({"*.txt"}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 7);
        for (const QString& name : names)
            QTest::newRow(name.toUtf8()) << folder.filePath(name);
    }
    void samples() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QuestionFileText read = ReadQuestionFile(file, kMaxLines);
        QCOMPARE(read.error, QString());
        // Title, subtitle and 10 to 20 pairs; nothing that failed to decode.
        const qsizetype count = read.lines.size();
        QVERIFY2(count % 2 == 0 && count >= 22 && count <= 42, qPrintable(QString::number(count)));
        QVERIFY(!read.lines[0].isEmpty());
        QuestionBank bank;
        bank.Store(read.lines);
        for (int slot = 0; slot < bank.lineCount; ++slot) {
            const QString& line = bank.lineText[slot];
            QVERIFY2(!line.contains(QChar::ReplacementCharacter), qPrintable(line));
            QString why;
            if (bank.lineClass[slot] == LineClass::Expression)
                QVERIFY2(fractionsWellFormed(line, why), qPrintable(why));
        }
        // A Shift-JIS sample reads as the codec decodes it whole; the UTF-8
        // one is recognised as UTF-8.
        file.seek(0);
        const QByteArray bytes = file.readAll();
        QString whole = path.contains(QStringLiteral("utf8"))
                            ? QString(QStringDecoder(QStringDecoder::Utf8).decode(bytes))
                            : QString(QStringDecoder("Shift_JIS").decode(bytes));
        if (whole.endsWith(QStringLiteral("\r\n")))
            whole.chop(2);
        QCOMPARE(read.lines, whole.split(QStringLiteral("\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestBank)
#include "tst_bank.moc"
