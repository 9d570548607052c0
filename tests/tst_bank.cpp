/*
 * Checks the way from a question file's bytes to stored and classified lines, using Qt Test:
 * opening by name, telling the encoding, decoding, splitting into lines, mending them for a load,
 * wording what was left out, and saving a file by its bytes. Many tests come in pairs, where a
 * slot ending in _data fills a table and the slot of the same name then runs once per row,
 * fetching the columns by their names. The helpers at the top supply devices that read badly,
 * encoded bytes and a temporary current folder. Several read tests take the whole input at once
 * and then again in small pieces, and expect equal results. The tests that open files by bare name
 * change the current folder of the whole process while they run.
 */
#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "bank/TextEncoding.h"
#include "check/FileCheck.h"
#include "messages/Messages.h"
#include "platform/FileSave.h"
#include "platform/LocalFile.h"
#include "support/Files.h"
#include "support/Fractions.h"
#include "text/TextHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A device that hands out its bytes a few at a time and can fail after a
// given offset, as a pipe or a failing disk would. Being sequential, each
// read returns what one readData gave, so every few bytes are a chunk
// boundary for the reader.
class TrickleDevice : public QIODevice {
public:
    // The device opens itself, so a test can hand it straight to the reader. Unbuffered keeps
    // QIODevice from collecting several small reads into a large one, which would hide the chunk
    // boundaries. With failAt left at -1 the device does not fail.
    TrickleDevice(QByteArray data, qint64 step, qint64 failAt = -1)
        : data_(std::move(data)), step_(step), failAt_(failAt) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // Sequential devices have no size to compare a position with, so the end is seen by this count
    // reaching zero. The base class adds what it holds in its own buffer.
    qint64 bytesAvailable() const override {
        return data_.size() - pos_ + QIODevice::bytesAvailable();
    }

protected:
    // Checking for the failure first lets failAt 0 fail on the very first read. With a step of 100
    // and failAt 250 the reads give 100, 100 and 50 bytes and then -1.
    qint64 readData(char* out, qint64 maxSize) override {
        if (failAt_ >= 0 && pos_ >= failAt_)
            return -1;
        // The smallest of the room offered, the step and what is left. Ten bytes with a step of 3
        // come as 3, 3, 3 and 1, and after that as 0.
        qint64 count = std::min({maxSize, step_, qint64(data_.size()) - pos_});
        // Trims the last good read so that the position lands exactly on failAt, and the bytes
        // before it are still delivered. If failAt lies beyond the data, the position cannot reach
        // it and the device ends normally.
        if (failAt_ >= 0)
            count = std::min(count, failAt_ - pos_);
        std::memcpy(out, data_.constData() + pos_, size_t(count));
        pos_ += count;
        return count;
    }
    // QIODevice leaves this pure virtual, so it has to be defined even for a device that is only
    // read; a write reports failure.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 step_;
    // An offset into data_, counted from its start; a negative value switches the failure off.
    qint64 failAt_;
    // The offset of the next byte to hand out, advanced by readData alone, and so also the count
    // of bytes already given.
    qint64 pos_ = 0;
};

// A fresh temporary folder as the current folder while it lives, since
// OpenLocalFile takes bare names as the window's file list gives them.
struct CurrentFolder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    // Members are initialised in the order they are declared, so the old folder is noted before
    // this one changes it. Tests check entered before they create files, or the files would land
    // in whatever folder the run started from.
    bool entered = dir.isValid() && QDir::setCurrent(dir.path());
    // The destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder by the time QTemporaryDir removes it. A system such as Windows refuses to
    // remove a folder that is still current.
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

// Reads from memory, leaving the chunk size and the byte bound to ReadQuestionFile; tests that
// care about those make the QBuffer themselves.
QuestionFileText readBuffer(const QByteArray& bytes, int maxLines = kMaxLines) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadQuestionFile(buffer, maxLines);
}

// QStringEncoder writes a byte-order mark only when asked by this flag. The encoding passed in
// should name its byte order, so that the bytes are the same on every machine.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Leaves out the flag that utf16 sets, so the text starts with its first character and the reader
// has to tell the encoding from the bytes alone.
QByteArray withoutMark(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding);
    return encoder(text);
}

// The bytes of a string literal, NUL bytes in it included.
template <std::size_t N> QByteArray literal(const char (&text)[N]) {
    // N counts the NUL that ends the literal, hence N - 1. Building a QByteArray from the bare
    // pointer would stop at the first NUL: of "a\0b" it would keep one byte, while this keeps
    // three.
    return QByteArray(text, qsizetype(N - 1));
}

// Line k reads "k+k" and stands at index k - 1, so a misplaced or lost line shows by its text. The
// text is plain ASCII, which lets callers use toLatin1 for its bytes.
QStringList numberedLines(int count) {
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines << QStringLiteral("%1+%1").arg(k);
    return lines;
}

// Checks every fraction "[a/b]" of an expression line: it is complete and
// its parts, widened, differ in length by at most 3, so its rows stay in line.
bool fractionsWellFormed(const QString& line, QString& why) {
    // The scan reports broken markup for the line as a whole, so that is settled before the single
    // fractions are measured. The reason is written to why only when the result is false.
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

// The notes of a read as the window words them.
QStringList NoteTexts(const QuestionFileText& read) {
    QStringList texts;
    for (const LoadNote& note : LoadNotes(read))
        texts << LoadNoteText(note);
    return texts;
}

} // namespace

// Let these types travel in the QVariants behind the test tables: readForLoad has a column of
// LoadProblem and fileNotices one of QList<FileNotice>. The macro has to stand outside any
// namespace, which is why it comes after the unnamed one has closed.
Q_DECLARE_METATYPE(LoadProblem)
Q_DECLARE_METATYPE(FileNotice)

class TestBank : public QObject {
    Q_OBJECT
private slots:
    // The class column holds the number behind LineClass: 2 for a line starting with the
    // half-width marker, 1 for one starting with a wide character and for an empty one, 0 for the
    // others. Trailing blanks go in all classes, leading ones stay.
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
        QTest::newRow("marked keeps leading blanks") << "& a "
                                                     << " a" << 2;
        QTest::newRow("marked wide rest") << "&りんご"
                                          << "りんご" << 2;
        // The marker counts only as the very first character. After a blank it is ordinary text,
        // so it stays in the stored line and the class is 0.
        QTest::newRow("marker only first") << " &x"
                                           << " &x" << 0;
        QTest::newRow("full-width ampersand") << "＆ａｂｃ"
                                              << "＆ａｂｃ" << 1;
        QTest::newRow("wide with trailing blank") << "かんじ "
                                                  << "かんじ" << 1;
        QTest::newRow("split line with trailing blanks") << "試験　しけん  "
                                                         << "試験　しけん" << 1;
        QTest::newRow("expression with trailing blank") << "3+4 "
                                                        << "3+4" << 0;
        // The leading half-width blank is kept and decides the class: the line is 0 although
        // everything after it is wide.
        QTest::newRow("wide with leading blank") << " かんじ"
                                                 << " かんじ" << 0;
        // The blanks are removed before the class is chosen, so this must come out the same as the
        // empty line in the last row.
        QTest::newRow("blanks only") << "   "
                                     << "" << 1;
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

    // Fixes the layout of a stored file: index 0 is the title, index 1 the subtitle, and pair p
    // has its question at index 2p and its answer at 2p + 1. Twenty-two lines therefore give (22 -
    // 2) / 2 = 10 pairs.
    void storeClassifiesEveryLine() {
        QuestionBank bank;
        QStringList lines = numberedLines(22);
        lines[0] = QStringLiteral("たし算");
        lines[5] = QStringLiteral("&apple");
        bank.store(lines);
        QCOMPARE(bank.lineCount(), 22);
        QCOMPARE(bank.pairCount(), 10);
        QCOMPARE(bank.title(), Classify(lines[0]));
        QCOMPARE(bank.subtitle(), Classify(lines[1]));
        for (int pair = 1; pair <= 10; ++pair) {
            QCOMPARE(bank.question(pair), Classify(lines[2 * pair]));
            QCOMPARE(bank.answer(pair), Classify(lines[2 * pair + 1]));
        }
        // Index 5 is 2 * 2 + 1, the answer of pair 2. It is spelled out here because the loop
        // compares with Classify itself and would not notice if both were wrong in the same way.
        QCOMPARE(bank.answer(2), (Line{QStringLiteral("apple"), LineClass::MarkedText}));
        QCOMPARE(bank.title().lineClass, LineClass::WideText);
    }

    // The pairs a run asks: the complete ones, and beyond them the same again
    // from the first; a last question without its answer is never asked.
    void pairs_data() {
        // Pairs are (lines - 2) / 2 rounded down, so 21 lines give 9. Question number n asks pair
        // (n - 1) mod pairs + 1: with 10 pairs number 25 asks 24 mod 10 + 1 = 5, and with 99 pairs
        // number 250 asks 249 mod 99 + 1 = 52.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QList<double>>("questionNos");
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("22 lines") << 22 << 10 << QList<double>{1, 10, 11, 25}
                                  << QList<int>{1, 10, 1, 5};
        QTest::newRow("21 lines, an unpaired last line")
            << 21 << 9 << QList<double>{9, 10, 20} << QList<int>{9, 1, 2};
        QTest::newRow("one pair") << 4 << 1 << QList<double>{1, 2, 3} << QList<int>{1, 1, 1};
        QTest::newRow("one pair and a lone question")
            << 5 << 1 << QList<double>{1, 2} << QList<int>{1, 1};
        QTest::newRow("201 lines")
            << 201 << 99 << QList<double>{99, 100, 250} << QList<int>{99, 1, 52};
        // With no complete pair there is nothing that pairAsked could name, so the row lists no
        // question numbers and the loop in pairs() does not run.
        QTest::newRow("three lines") << 3 << 0 << QList<double>{} << QList<int>{};
    }
    void pairs() {
        QFETCH(int, lines);
        QFETCH(int, pairs);
        QFETCH(QList<double>, questionNos);
        QFETCH(QList<int>, asked);
        QuestionBank bank;
        bank.store(numberedLines(lines));
        QCOMPARE(bank.pairCount(), pairs);
        for (qsizetype i = 0; i < questionNos.size(); ++i) {
            // The test makes no call between the store and these questions, and in that state both
            // orders are expected to name the same pair.
            QCOMPARE(bank.pairAsked(questionNos[i], Order::File), asked[i]);
            QCOMPARE(bank.pairAsked(questionNos[i], Order::Random), asked[i]);
        }
    }

    void storeLimit_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("201 lines") << 201;
        QTest::newRow("250 lines") << 250;
    }
    void storeLimit() {
        QFETCH(int, count);
        QuestionBank bank;
        bank.store(numberedLines(count));
        // A bank holds 201 lines and drops the rest without an error. That is an odd number: after
        // title and subtitle, 199 lines remain, which make 99 pairs and one question alone.
        QCOMPARE(bank.lineCount(), 201);
        QCOMPARE(bank.pairCount(), 99);
        // Question 100 lies beyond pairCount but can still be fetched, as its line is stored. Its
        // index is 2 * 100 = 200, the 201st and last line kept.
        QCOMPARE(bank.question(100).text, QStringLiteral("201+201"));
    }

    // A new store replaces every line: nothing of an earlier file is left.
    void storeReplacesTheEarlierFile() {
        QuestionBank bank;
        bank.store(numberedLines(22));
        // One line after twenty-two: the subtitle must fall back to a default Line instead of
        // keeping "2+2" from the earlier store, and the pair count must drop to zero.
        bank.store({QStringLiteral("あたらしい")});
        QCOMPARE(bank.lineCount(), 1);
        QCOMPARE(bank.title().text, QStringLiteral("あたらしい"));
        QCOMPARE(bank.subtitle(), Line{});
        QCOMPARE(bank.pairCount(), 0);
        // An empty list clears the title too, so a bank can be emptied by storing nothing.
        bank.store({});
        QCOMPARE(bank.lineCount(), 0);
        QCOMPARE(bank.title(), Line{});
    }

    void readLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        // Only CR followed by LF is one line end. In this order LF closes "a" and the CR after it
        // closes an empty line, which gives three lines.
        QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // Every line end closes a line, even an empty one, but nothing is added after the last:
        // three ends make three lines, and a file without a byte makes none.
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n\r\n") << QStringList{"", "", ""};
        QTest::newRow("empty lines count")
            << QByteArray("t\r\n\r\nq\r\n") << QStringList{"t", "", "q"};
        QTest::newRow("blanks kept") << QByteArray(" a \r\n") << QStringList{" a "};
        QTest::newRow("shift-jis")
            << QByteArray("\x8A\xBF\x8E\x9A\x81\x40\x82\xA9\x82\xF1\x82\xB6\r\n")
            << QStringList{"漢字　かんじ"};
        // These are the mappings of Windows code page 932. Other Shift-JIS tables give U+301C for
        // 81 60, so a change of codec would show here. The second byte 5C is also the ASCII
        // backslash and must not be taken for one.
        QTest::newRow("shift-jis dash and wave")
            << QByteArray("\x81\x5C\x81\x60") << QStringList{"\u2015\uFF5E"};
        // ED 40 and FA 5C decode to the same character, U+7E8A, so decoded text does not tell
        // which bytes it came from.
        QTest::newRow("shift-jis nec and ibm")
            << QByteArray("\x87\x40\x87\x54\xED\x40\xFA\x40\xFA\x5C")
            << QStringList{"\u2460\u2160\u7E8A\u2170\u7E8A"};
        QTest::newRow("shift-jis half-width kana")
            << QByteArray("\xB6\xC5\r\n") << QStringList{"ｶﾅ"};
        QTest::newRow("shift-jis ampersand line")
            << QByteArray("&apple\r\n\x82\xE8\x82\xF1\x82\xB2") << QStringList{"&apple", "りんご"};
        // The literal is broken after BF because a hexadecimal escape takes every hex digit that
        // follows: without the break the letters a, b and c would be read as part of the number.
        // The other split literals in these tables have the same reason.
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                       "abc\r\n\xE3\x81\x82")
                                         << QStringList{"abc", "あ"};
        // The mark is taken off once, at the start of the file. A second one is an ordinary U+FEFF
        // in the first line.
        QTest::newRow("utf-8 mark only once") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                            "a")
                                              << QStringList{QStringLiteral("\uFEFFa")};
        QTest::newRow("utf-8 without mark")
            << QByteArray("\xE6\xBC\xA2\xE5\xAD\x97\xE3\x80\x80\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x98"
                          "\r\n3+4\r\n")
            << QStringList{"漢字　かんじ", "3+4"};
        // With a mark the encoding is settled, so the stray FF cannot turn the file into
        // Shift-JIS; it becomes one U+FFFD and its neighbours survive.
        QTest::newRow("utf-8 with a bad byte") << QByteArray("\xEF\xBB\xBF"
                                                             "a\xFF"
                                                             "b\r\nc")
                                               << QStringList{"a\uFFFD"
                                                              "b",
                                                              "c"};
        // UTF-8 without a mark is told by its well-formed sequences over the
        // whole file, also where its bytes are well-formed Shift-JIS too.
        QTest::newRow("utf-8 full-width forms")
            << QStringLiteral("［１／２］＋［１／３］\r\n［５／６］").toUtf8()
            << QStringList{"［１／２］＋［１／３］", "［５／６］"};
        QTest::newRow("utf-8 short lines")
            << QStringLiteral("県庁所在地\r\n東京\r\n大阪\r\n").toUtf8()
            << QStringList{"県庁所在地", "東京", "大阪"};
        // Nine characters make 27 well-formed bytes against one stray FF, which is enough for
        // UTF-8 without a mark.
        QTest::newRow("utf-8 with a stray byte, no mark")
            << QByteArray("\xE7\x9C\x8C\xE5\xBA\x81\xE6\x89\x80\xE5\x9C\xA8\xE5\x9C\xB0\r\n"
                          "\xE6\x9D\xB1\xE4\xBA\xAC\r\n\xE5\xA4\xA7\xFF\xE9\x98\xAA")
            << QStringList{"県庁所在地", "東京", "大\uFFFD阪"};
        // Six characters give 18 good bytes against the two bad ones, E3 and 81, so the file still
        // passes as UTF-8 at one bad byte for eight good. The two bytes began one character and
        // therefore share a single U+FFFD.
        QTest::newRow("utf-8 cut sequence is one replacement")
            << QStringLiteral("漢字とかなの").toUtf8() + "\xE3\x81" + "a"
            << QStringList{"漢字とかなの\uFFFDa"};
        QTest::newRow("ascii either way") << QByteArray("3+4\r\n7") << QStringList{"3+4", "7"};
        QTest::newRow("bad shift-jis bytes") << QByteArray("a\x80"
                                                           "b\xA0"
                                                           "c\xFD\r\nd")
                                             << QStringList{"a\uFFFD"
                                                            "b\uFFFD"
                                                            "c\uFFFD",
                                                            "d"};
        // The lead byte must not swallow the CR as its second half. It becomes U+FFFD by itself
        // and the CR LF after it still ends the line.
        QTest::newRow("lead byte before line end")
            << QByteArray("\x82\xA0\x82\r\nx") << QStringList{"あ\uFFFD", "x"};
        QTest::newRow("lead byte at end of file")
            << QByteArray("\x82\xA0\x82") << QStringList{"あ\uFFFD"};
        // The digit 1 cannot be a second byte, so only the lead byte is replaced and the digit is
        // read as itself.
        QTest::newRow("lead byte with bad trail") << QByteArray("\x82"
                                                                "1\x82\xA0")
                                                  << QStringList{"\uFFFD"
                                                                 "1あ"};
        // Here both bytes are of the right form but the pair stands for no character, so the two
        // together become one U+FFFD, unlike a lead byte with a wrong second byte.
        QTest::newRow("unmapped pair") << QByteArray("\x85\x40"
                                                     "a")
                                       << QStringList{"\uFFFD"
                                                      "a"};
        // The length 9 is passed because the constructor would otherwise stop at the first NUL.
        // This read keeps NUL characters in the lines; refusing them is left to
        // ReadQuestionFileForLoad, as readForLoad checks.
        QTest::newRow("nul bytes")
            << QByteArray("a\0b\r\n\0\r\nc", 9)
            << QStringList{QStringLiteral("a\u0000b"), QString(QChar(0)), "c"};
        // The character 上 is U+4E0A, so one of its two bytes equals LF. Splitting on bytes instead
        // of 16-bit units would cut the line in the middle of it.
        QTest::newRow("utf-16le with mark")
            << utf16("上\r\nb\r\n下", QStringConverter::Utf16LE) << QStringList{"上", "b", "下"};
        QTest::newRow("utf-16be with mark")
            << utf16("上\rx", QStringConverter::Utf16BE) << QStringList{"上", "x"};
        QTest::newRow("utf-16 surrogate pair")
            << utf16("\U0001F600\n", QStringConverter::Utf16LE) << QStringList{"\U0001F600"};
        QTest::newRow("utf-16 half pair at the end")
            << utf16("a", QStringConverter::Utf16LE) + "\x3D\xD8" << QStringList{"a\uFFFD"};
        // A last byte without its partner cannot form a unit and is shown as one U+FFFD at the end
        // of the last line.
        QTest::newRow("utf-16 odd byte at the end")
            << utf16("a\r\nb", QStringConverter::Utf16LE) + "c" << QStringList{"a", "b\uFFFD"};
        // Without a mark UTF-16 is told by its NUL bytes.
        QTest::newRow("utf-16le without mark")
            << withoutMark("3+4\r\n7\r\n", QStringConverter::Utf16LE) << QStringList{"3+4", "7"};
        QTest::newRow("utf-16be without mark")
            << withoutMark("漢字\r\nab", QStringConverter::Utf16BE) << QStringList{"漢字", "ab"};
        // Kanji and kana have no NUL byte here, so the line ends are what gives the encoding away.
        // The last character again holds a byte equal to LF.
        QTest::newRow("utf-16le without mark, japanese lines")
            << withoutMark("県庁所在地\r\n東京\n大阪\r上", QStringConverter::Utf16LE)
            << QStringList{"県庁所在地", "東京", "大阪", "上"};
    }
    void readLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines, lines);
        // The same file taken one, two and three bytes at a time: every line
        // end and every character is cut by some chunk boundary.
        for (qsizetype chunkSize : {1, 2, 3}) {
            // The buffer is made anew for each size, as the read before has used up the last one.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const QuestionFileText chunked = ReadQuestionFile(buffer, kMaxLines, chunkSize);
            QCOMPARE(chunked.problem, LoadProblem::None);
            QCOMPARE(chunked.lines, lines);
        }
        // A device that hands out three bytes per read.
        TrickleDevice trickle(bytes, 3);
        // The reader asks for five bytes and gets three. A short read must be taken as less data
        // for now, not as the end of the file.
        const QuestionFileText trickled = ReadQuestionFile(trickle, kMaxLines, 5);
        QCOMPARE(trickled.problem, LoadProblem::None);
        QCOMPARE(trickled.lines, lines);
    }

    void detectEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("markLength");
        // The bytes after the mark are Shift-JIS and no valid UTF-8, yet the mark decides.
        // markLength is the number of bytes to skip before the text, 0 where the encoding was only
        // inferred.
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF\x82\xA0") << "UTF-8" << 3;
        QTest::newRow("utf-16le mark") << literal("\xFF\xFE"
                                                  "a")
                                       << "UTF-16LE" << 2;
        QTest::newRow("utf-16be mark") << literal("\xFE\xFF") << "UTF-16BE" << 2;
        // Pure ASCII and an empty file read alike as UTF-8 and as Shift-JIS; UTF-8 is the answer
        // agreed on for both.
        QTest::newRow("ascii") << QByteArray("3+4\r\n7\r\n") << "UTF-8" << 0;
        QTest::newRow("empty") << QByteArray() << "UTF-8" << 0;
        // Valid Shift-JIS byte for byte, but well-formed UTF-8.
        QTest::newRow("full-width utf-8") << QStringLiteral("［１／２］").toUtf8() << "UTF-8" << 0;
        QTest::newRow("shift-jis") << ShiftJis("東京\r\n大阪\r\n") << "Shift-JIS" << 0;
        QTest::newRow("shift-jis half-width katakana")
            << ShiftJis("ｶﾞｯｺｳ\r\nﾊﾟﾝ\r\n") << "Shift-JIS" << 0;
        // At most one bad byte for every eight good ones.
        QTest::newRow("stray byte among three characters")
            << QStringLiteral("あいう").toUtf8() + "\xFF"
            << "UTF-8" << 0;
        // Two characters are six good bytes, fewer than the eight needed for one bad byte. A third
        // character in the row above brings nine and turns the choice.
        QTest::newRow("stray byte among two characters") << QStringLiteral("あい").toUtf8() + "\xFF"
                                                         << "Shift-JIS" << 0;
        // The only bytes that tell anything come after 70,000 plain ones, so looking at just the
        // first 64 KiB would miss them here and in the Shift-JIS row that follows.
        QTest::newRow("utf-8 after 64 KiB of ascii")
            << QByteArray(70000, 'a') + QStringLiteral("\r\n漢字").toUtf8() << "UTF-8" << 0;
        QTest::newRow("shift-jis after 64 KiB of ascii")
            << QByteArray(70000, 'a') + ShiftJis("\r\n漢字") << "Shift-JIS" << 0;
        QTest::newRow("utf-16le without mark")
            << withoutMark("3+4\r\n", QStringConverter::Utf16LE) << "UTF-16LE" << 0;
        QTest::newRow("utf-16be without mark")
            << withoutMark("3+4\r\n", QStringConverter::Utf16BE) << "UTF-16BE" << 0;
        QTest::newRow("utf-16le without mark, mostly kanji")
            << withoutMark("県庁所在地\r\n東京", QStringConverter::Utf16LE) << "UTF-16LE" << 0;
        // A CR LF pair in one-byte text has a byte at each parity, so NUL
        // bytes in such a file do not make it UTF-16.
        QTest::newRow("nul bytes in one-byte text") << literal("a\0b\r\n\0") << "UTF-8" << 0;
        // Without a line end nothing shows which byte of a pair is the high one, so a run of NUL
        // bytes stays one-byte text.
        QTest::newRow("nothing but nul bytes") << QByteArray(64, '\0') << "UTF-8" << 0;
        // The choice is made over every byte, however late.
        QTest::newRow("one bad byte after 1 MiB of utf-8")
            << QString(350000, QChar(0x3042)).toUtf8() + "\xFF"
            << "UTF-8" << 0;
        // Three kana give nine good bytes. The megabyte of ASCII must not count as good, or it
        // would outvote the few Shift-JIS bytes at the end.
        QTest::newRow("shift-jis after a little utf-8 and 1 MiB of ascii")
            << QString(3, QChar(0x3042)).toUtf8() + QByteArray(1 << 20, 'a') +
                   ShiftJis("\r\n東京大阪名古屋")
            << "Shift-JIS" << 0;
        // The text before is 80,000 bytes, so the added LF lies at offset 80,001. In UTF-16LE the
        // LF byte of a line end lies at an even offset, so this one rules the encoding out and the
        // whole is taken as one-byte text.
        QTest::newRow("utf-16le without mark, a one-byte line end late")
            << withoutMark(QString(40000, u'a'), QStringConverter::Utf16LE) + "a\n"
            << "UTF-8" << 0;
        // The closing bracket 」 is U+300D, whose low byte equals CR but is followed by 30 and not
        // by NUL. It must not be counted as a one-byte line end that speaks against UTF-16.
        QTest::newRow("utf-16le without mark, a closing bracket")
            << withoutMark("「東京」\r\n", QStringConverter::Utf16LE) << "UTF-16LE" << 0;
        // One LF and late NUL bytes at the other parity make UTF-16.
        QTest::newRow("nul bytes after 64 KiB of one line")
            << QByteArray(70000, 'a') + literal("\n\0b\0") << "UTF-16LE" << 0;
        // All three bytes belong to a character that never completes. With no good sequence to set
        // against them the file is not UTF-8, even though it simply ends too early.
        QTest::newRow("four-byte sequence cut at the end")
            << QByteArray("abc\xF0\x9F\x98") << "Shift-JIS" << 0;
        QTest::newRow("four bytes among kana")
            << QStringLiteral("あ\U0001F600い").toUtf8() << "UTF-8" << 0;
        // Two of the three bytes are no mark, and as text they are a cut sequence, so nothing
        // speaks for UTF-8.
        QTest::newRow("utf-8 mark cut short") << QByteArray("\xEF\xBB") << "Shift-JIS" << 0;
        QTest::newRow("utf-16le mark alone") << QByteArray("\xFF\xFE") << "UTF-16LE" << 2;
        QTest::newRow("a lone lead byte") << QByteArray("\xFF") << "Shift-JIS" << 0;
        QTest::newRow("1 MiB of shift-jis")
            << ShiftJis(QString(500000, QChar(0x6F22))) << "Shift-JIS" << 0;
        // The eight Shift-JIS bytes come first, but the 350,000 kana after them bring 1,050,000
        // good bytes. A detector that settled on its first impression would choose wrongly.
        QTest::newRow("shift-jis, then 1 MiB of utf-8")
            << ShiftJis(QStringLiteral("東京大阪")) + QString(350000, QChar(0x3042)).toUtf8()
            << "UTF-8" << 0;
    }
    void detectEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(int, markLength);
        const EncodingChoice choice = DetectEncoding(bytes);
        QCOMPARE(QString::fromLatin1(EncodingName(choice.encoding)), encoding);
        QCOMPARE(choice.markLength, markLength);
        // The same bytes fed in pieces, so that marks, characters and line
        // ends are cut, decide alike.
        for (qsizetype piece : {1, 2, 3, 5, 7, 4096, 65536}) {
            // For the empty row the loop feeds nothing at all, and choice() must still agree with
            // DetectEncoding on no bytes.
            EncodingDetector detector;
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                detector.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            QCOMPARE(detector.choice(), choice);
        }
        // Told how many bytes come, the detector may end the UTF-8 test
        // early, and decides alike.
        for (qsizetype piece : {1, 7, 4096}) {
            EncodingDetector detector;
            // The exact size is given as the upper limit. It allows an early verdict only when the
            // bytes still to come could not change it, which the comparison with the full result
            // checks.
            detector.setMostBytes(bytes.size());
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                detector.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            QCOMPARE(detector.choice(), choice);
        }
    }

    // Long runs of UTF-8 are judged many bytes at a time, and bytes fed in
    // pieces of a few a character at a time: both count the same good and
    // bad bytes. Each row puts its bytes after ASCII at every place of the
    // first blocks, before a run of kana, and again four times after ASCII
    // and a run of kana that ends at every place of a block; the kana are
    // as many as make the choice turn from Shift-JIS to UTF-8 at some count,
    // and ASCII fills the last block: a byte miscounted anywhere would move
    // where it turns.
    void detectEncodingInRuns_data() {
        QTest::addColumn<QByteArray>("among");
        QTest::newRow("a lone lead byte") << QByteArray("\xE3");
        QTest::newRow("a character cut short") << QByteArray("\xE3\x81");
        QTest::newRow("a stray continuation byte") << QByteArray("\x81");
        QTest::newRow("a lead byte and a character") << QByteArray("\xE3\xE3\x81\x82");
        QTest::newRow("a character and a stray byte") << QByteArray("\xE3\x81\x82\x81");
        // C0 80 and C1 BF would spell U+0000 and U+007F in two bytes although one is enough. UTF-8
        // forbids such longer spellings, so all four bytes are bad.
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\x80\xC1\xBF");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80");
        // The smallest valid character of three bytes, U+0800. It stands beside the overlong row
        // because after E0 the second byte must be at least A0.
        QTest::newRow("the first of three bytes after E0") << QByteArray("\xE0\xA0\x80");
        QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80");
        // This is U+D7FF, valid, while ED A0 80 in the row above would be U+D800. After ED the
        // second byte may not pass 9F.
        QTest::newRow("the last before the surrogates") << QByteArray("\xED\x9F\xBF");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\x80");
        // F4 90 would lead to U+110000, just beyond the last code point, and F5 cannot begin a
        // character at all. These six bytes are the largest number of bad ones in a row of this
        // table.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\x80");
        // The second character, U+07FF, is the last that fits in two bytes.
        QTest::newRow("two bytes") << QByteArray("\xC3\xA9\xDF\xBF");
        QTest::newRow("a two-byte lead before ascii") << QByteArray("\xDF"
                                                                    "a");
        QTest::newRow("bytes that are never utf-8") << QByteArray("\xF8\xFF\xFE");
        QTest::newRow("shift-jis") << ShiftJis("東京");
    }
    void detectEncodingInRuns() {
        QFETCH(QByteArray, among);
        const QByteArray kana = QStringLiteral("あ").toUtf8();
        // Seven is no multiple of three, so the pieces cut the kana at changing places and the
        // runs are too short to be judged in bulk. The result is the slow reference for
        // DetectEncoding on the whole array.
        const auto inPieces = [](const QByteArray& bytes) {
            EncodingDetector detector;
            for (qsizetype at = 0; at < bytes.size(); at += 7)
                detector.feed(
                    QByteArrayView(bytes).sliced(at, std::min<qsizetype>(7, bytes.size() - at)));
            return detector.choice();
        };
        // ASCII counts neither as good nor as bad, so 70 bytes of it fill up the end without
        // moving the point where the choice turns.
        const QByteArray fill(70, 'a');
        // Moves the tested bytes through 67 starting offsets, so that they also fall across the
        // border between two blocks.
        for (int before = 0; before <= 66; ++before) {
            const QByteArray ascii(before, 'a');
            bool turnedAfter = false;
            bool turnedBefore = false;
            // Seventy-two kana are 216 good bytes and can outweigh 27 bad ones. The worst row has
            // six bad bytes, repeated four times in the second arrangement: 24 need 192 good
            // bytes, which is 64 kana.
            for (int count = 0; count <= 72; ++count) {
                const QByteArray kanaRun = kana.repeated(count);
                for (const QByteArray& bytes :
                     {ascii + among + kanaRun + fill, ascii + kanaRun + among.repeated(4) + fill}) {
                    const EncodingChoice choice = DetectEncoding(bytes);
                    // Both ways of feeding must agree at every count, not just far from the
                    // turning point. The message gives the bytes in hex, as the row name alone
                    // does not tell the offset or the count.
                    if (choice != inPieces(bytes))
                        QFAIL(
                            qPrintable(QStringLiteral("%1 bytes of ascii, %2 kana: %3 %4")
                                           .arg(before)
                                           .arg(count)
                                           .arg(QString::fromLatin1(EncodingName(choice.encoding)),
                                                QString::fromLatin1(bytes.toHex(' ')))));
                }
                turnedAfter =
                    turnedAfter ||
                    DetectEncoding(ascii + among + kanaRun + fill).encoding == TextEncoding::Utf8;
                turnedBefore =
                    turnedBefore ||
                    DetectEncoding(ascii + kanaRun + among.repeated(4) + fill).encoding ==
                        TextEncoding::Utf8;
            }
            // Makes sure that UTF-8 was reached within the counts tried. Otherwise the comparisons
            // might all have been made on the Shift-JIS side, where a miscount would not show. For
            // well-formed bytes this holds from count 0.
            QVERIFY(turnedAfter);
            QVERIFY(turnedBefore);
        }
    }

    // A read in small pieces reads what one read of the whole file reads:
    // the lines, what was left out and the encoding, where the pieces cut
    // line ends, characters and the byte-order mark.
    void readInPieces_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<qint64>("linesNotRead");
        QTest::addColumn<qint64>("blankLinesAtEnd");
        QTest::addColumn<QList<int>>("cutLines");
        const QList<int> none;
        const QByteArray lines201 = numberedLines(201).join("\r\n").toLatin1();
        QTest::newRow("empty") << QByteArray() << "UTF-8" << 0 << qint64(0) << qint64(0) << none;
        QTest::newRow("250 lines, blank lines at the end")
            << numberedLines(250).join("\r\n").toLatin1() + "\r\n\r\n \r\n\t"
            << "UTF-8" << 201 << qint64(49) << qint64(3) << none;
        QTest::newRow("blank lines among lines after 201")
            << lines201 + "\r\n\r\nx\r\n\r\n\r\ny\n\n\r"
            << "UTF-8" << 201 << qint64(5) << qint64(2) << none;
        // A CR as the last byte might still be half of a CR LF, so the reader has to settle it
        // when the data ends. It closes x and opens no further line.
        QTest::newRow("a CR at the very end after 201 lines")
            << lines201 + "\r\nx\r"
            << "UTF-8" << 201 << qint64(1) << qint64(0) << none;
        // NUL bytes after the wanted lines count as blank, so the whole hole is one blank line at
        // the end and not a line left unread.
        QTest::newRow("201 lines, then a hole of nul bytes")
            << lines201 + "\r\n" + QByteArray(100000, '\0') << "UTF-8" << 201 << qint64(0)
            << qint64(1) << none;
        // The lines kept are plain ASCII, but the encoding is judged over the whole file and so
        // comes from the one line that is not kept.
        QTest::newRow("shift-jis after 201 lines of ascii")
            << lines201 + "\r\n" + ShiftJis("東京\r\n") << "Shift-JIS" << 201 << qint64(1)
            << qint64(0) << none;
        QTest::newRow("250 lines of utf-16le without mark, blank lines at the end")
            << withoutMark(numberedLines(250).join("\r\n") + "\r\n \r\n\r\n",
                           QStringConverter::Utf16LE)
            << "UTF-16LE" << 201 << qint64(49) << qint64(2) << none;
        QTest::newRow("utf-16be with mark, an odd byte after 201 lines")
            << utf16(numberedLines(201).join("\n") + "\n\n", QStringConverter::Utf16BE) + "x"
            << "UTF-16BE" << 201 << qint64(2) << qint64(0) << none;
        QTest::newRow("utf-16le without mark, closing brackets")
            << withoutMark("「東京」\r\n「大阪」\r\n」", QStringConverter::Utf16LE) << "UTF-16LE"
            << 3 << qint64(0) << qint64(0) << none;
        const QString kanji(5000, QChar(0x6F22));
        // The line is longer than the 4,096 characters kept. cutLines gives its number counted
        // from 1, so the second line is 2. The rows after it repeat this in other encodings, where
        // the same characters take fewer bytes.
        QTest::newRow("a line of 5,000 kanji in utf-8")
            << (QStringLiteral("t\r\n") + kanji + QStringLiteral("\r\nq")).toUtf8() << "UTF-8" << 3
            << qint64(0) << qint64(0) << QList<int>{2};
        QTest::newRow("a line of 5,000 kanji in shift-jis")
            << ShiftJis(QStringLiteral("t\r\n") + kanji + QStringLiteral("\r\nq")) << "Shift-JIS"
            << 3 << qint64(0) << qint64(0) << QList<int>{2};
        QTest::newRow("a line of 5,000 kanji in utf-16be")
            << utf16(QStringLiteral("t\r\n") + kanji + QStringLiteral("\r\nq"),
                     QStringConverter::Utf16BE)
            << "UTF-16BE" << 3 << qint64(0) << qint64(0) << QList<int>{2};
        QTest::newRow("a line of 100,000 bytes of ascii")
            << "t\r\n" + QByteArray(100000, 'a') + "\r\nq"
            << "UTF-8" << 3 << qint64(0) << qint64(0) << QList<int>{2};
    }
    void readInPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(int, lineCount);
        QFETCH(qint64, linesNotRead);
        QFETCH(qint64, blankLinesAtEnd);
        QFETCH(QList<int>, cutLines);
        // This single read is checked field by field against the row. It then serves as the
        // reference for the reads in pieces below.
        const QuestionFileText whole = readBuffer(bytes);
        QCOMPARE(whole.problem, LoadProblem::None);
        QCOMPARE(QString::fromLatin1(EncodingName(whole.encoding)), encoding);
        QCOMPARE(whole.lines.size(), lineCount);
        QCOMPARE(whole.linesNotRead, linesNotRead);
        QCOMPARE(whole.blankLinesAtEnd, blankLinesAtEnd);
        QCOMPARE(whole.cutLines, cutLines);
        // Small odd sizes cut characters of two, three and four bytes at every position; 8, 9 and
        // 17 lie around powers of two; 4096 is a size where most characters stay whole. The
        // results are compared as complete structures.
        for (qsizetype chunkSize : {1, 2, 3, 5, 8, 9, 17, 4096}) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QCOMPARE(ReadQuestionFile(buffer, kMaxLines, chunkSize), whole);
        }
        TrickleDevice trickle(bytes, 3);
        QCOMPARE(ReadQuestionFile(trickle, kMaxLines, 5), whole);
    }

    void decode_data() {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxUnits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("badBytes");
        const int utf8 = int(TextEncoding::Utf8);
        const int sjis = int(TextEncoding::ShiftJis);
        const int le = int(TextEncoding::Utf16Le);
        const int be = int(TextEncoding::Utf16Be);
        // badBytes counts the bytes and not the replacement characters: the cut sequence shows as
        // one U+FFFD but counts as two.
        QTest::newRow("utf-8 cut sequence before ascii") << utf8
                                                         << QByteArray("\xE3\x81"
                                                                       "a")
                                                         << 10 << "\uFFFDa" << 2;
        // A continuation byte without a lead byte does not belong to anything, so each one gets
        // its own U+FFFD. The invalid sequences in the next rows are likewise replaced byte by
        // byte.
        QTest::newRow("utf-8 stray continuation bytes")
            << utf8 << QByteArray("\x80\xBF") << 10 << "\uFFFD\uFFFD" << 2;
        QTest::newRow("utf-8 overlong")
            << utf8 << QByteArray("\xC0\xAF") << 10 << "\uFFFD\uFFFD" << 2;
        QTest::newRow("utf-8 encoded surrogate")
            << utf8 << QByteArray("\xED\xA0\x80") << 10 << "\uFFFD\uFFFD\uFFFD" << 3;
        QTest::newRow("utf-8 beyond U+10FFFF")
            << utf8 << QByteArray("\xF4\x90\x80\x80") << 10 << QString(4, QChar(0xFFFD)) << 4;
        QTest::newRow("utf-8 four bytes")
            << utf8 << QByteArray("\xF0\x9F\x98\x80") << 10 << "\U0001F600" << 0;
        QTest::newRow("utf-8 nul kept")
            << utf8 << literal("a\0") << 10 << QStringLiteral("a") + QChar(0) << 0;
        QTest::newRow("utf-8 stops at the limit")
            << utf8 << QStringLiteral("あいう").toUtf8() << 2 << "あい" << 0;
        // The limit counts UTF-16 units, and this character needs two. After the letter one place
        // is left, so it is left out whole rather than leaving half a pair at the end.
        QTest::newRow("utf-8 pair across the limit left out")
            << utf8 << QByteArray("a\xF0\x9F\x98\x80") << 2 << "a" << 0;
        // Decoding stops when the limit is reached, so the FF after it is not looked at. The count
        // of bad bytes thus matches the text that is kept.
        QTest::newRow("utf-8 bad bytes past the limit not counted")
            << utf8 << QByteArray("ab\xFF") << 2 << "ab" << 0;
        QTest::newRow("shift-jis bad single byte") << sjis
                                                   << QByteArray("\x80"
                                                                 "a")
                                                   << 10 << "\uFFFDa" << 1;
        // One replacement character but two bad bytes, while the bad single byte in the row before
        // counts as one.
        QTest::newRow("shift-jis pair without mapping")
            << sjis << QByteArray("\x85\x40") << 10 << "\uFFFD" << 2;
        QTest::newRow("shift-jis stops at the limit")
            << sjis << QByteArray("\x82\xA0\x82\xA2\xFF") << 2 << "あい" << 0;
        // The high surrogate lacks its low half, and the unit after it is an ordinary letter that
        // must not be swallowed. A unit lost in UTF-16 counts as two bad bytes.
        QTest::newRow("utf-16le lone high surrogate") << le
                                                      << literal("\x3D\xD8"
                                                                 "a\0")
                                                      << 10 << "\uFFFDa" << 2;
        QTest::newRow("utf-16le lone low surrogate")
            << le << literal("\0\xDC") << 10 << "\uFFFD" << 2;
        QTest::newRow("utf-16le odd last byte") << le << literal("a\0b") << 10 << "a\uFFFD" << 1;
        QTest::newRow("utf-16be pair")
            << be << literal("\xD8\x3D\xDE\x00") << 10 << "\U0001F600" << 0;
        QTest::newRow("utf-16le pair across the limit left out")
            << le << literal("a\0\x3D\xD8\x00\xDE") << 2 << "a" << 0;
    }
    void decode() {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxUnits);
        QFETCH(QString, text);
        QFETCH(int, badBytes);
        // The braces matter: with round brackets the line would be read as the declaration of a
        // function that takes a parameter called encoding.
        TextDecoder decoder{TextEncoding(encoding)};
        const DecodedText decoded = decoder.decode(bytes, maxUnits);
        QCOMPARE(decoded.text, text);
        QCOMPARE(int(decoded.badBytes), badBytes);
    }

    void lineLimit_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("expected");
        QTest::newRow("200 lines") << 200 << 201 << 200;
        QTest::newRow("201 lines") << 201 << 201 << 201;
        QTest::newRow("250 lines") << 250 << 201 << 201;
        // Asking for no lines is allowed and is no error; it gives an empty list.
        QTest::newRow("no lines wanted") << 5 << 0 << 0;
    }
    void lineLimit() {
        QFETCH(int, count);
        QFETCH(int, maxLines);
        QFETCH(int, expected);
        const QStringList lines = numberedLines(count);
        const QuestionFileText read = readBuffer(lines.join("\r\n").toLatin1(), maxLines);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines, lines.first(expected));
    }

    // A read that fails after the 201st line's end keeps the lines: only the
    // count of the rest is cut short. The device fails at the first read
    // past the end of line 201 (each read hands out 100 bytes).
    void failureAfterTheWantedLinesKeepsThem() {
        QStringList lines = numberedLines(201);
        // Makes the first line longer than one chunk, so the wanted lines end, and the failure
        // comes, after the first chunk has already been handled.
        lines[0] = QString(kReadChunkSize + 5000, u'a');
        QByteArray bytes = lines.join("\r\n").toLatin1() + "\r\n";
        const qint64 failAt = (bytes.size() + 99) / 100 * 100;
        bytes += QByteArray(1000, 'x') + "\r\nmore\r\n";
        TrickleDevice device(bytes, 100, failAt);
        const QuestionFileText read = ReadQuestionFile(device, kMaxLines);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines.size(), 201);
        QCOMPARE(read.lines[200], QStringLiteral("201+201"));
        // The failure is reported in end while problem stays None, so a caller that looks at
        // problem alone takes the read as usable.
        QCOMPARE(read.end, ReadEnd::ReadError);
        QCOMPARE(read.linesNotRead, qint64(1));
        QCOMPARE(
            NoteTexts(read).first(),
            QStringLiteral("201行目までを読み込みました。残りの 1 行以上は読み込んでいません。"));
    }

    void longLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        const QByteArray a(100000, 'a');
        // The rest of a line that is too long is dropped up to its line end, not carried over:
        // "next" must be the second line.
        QTest::newRow("ascii") << a + "\r\nnext" << QString(kMaxLineLength, u'a');
        // At exactly the limit nothing is lost; this guards against a cut that comes one character
        // early.
        QTest::newRow("exactly the limit")
            << QByteArray(kMaxLineLength, 'a') + "\nnext" << QString(kMaxLineLength, u'a');
        // Five thousand kana of two bytes are 10,000 bytes. The limit counts characters, so 4,096
        // of them stay, as in the UTF-8 row with three bytes each.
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
        // The pair would need two places where one is left. The letters after it must not move up
        // into that place, so the line ends one character short of the limit.
        QTest::newRow("pair at the cut") << pair << QString(kMaxLineLength - 1, u'a');
    }
    void longLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines, QStringList({first, "next"}));
    }

    void chunkBoundary_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // The rows open with far more letters than a line may keep, since they have to fill a
        // chunk. That line therefore comes back cut to the limit.
        const QString cut(kMaxLineLength, u'a');
        // Each row puts its interesting bytes at the end of the first chunk.
        QTest::newRow("shift-jis character")
            << QByteArray(kReadChunkSize - 3, 'a') + "\r\n\x82\xA0\r\nend"
            << QStringList{cut, "あ", "end"};
        // CR is the last byte of the first chunk and LF the first of the second. Forgetting the CR
        // between the chunks would give an empty line between the two.
        QTest::newRow("cr lf") << QByteArray(kReadChunkSize - 1, 'a') + "\r\nb"
                               << QStringList{cut, "b"};
        // The same border, but no LF follows: the reader must not drop the first byte of the new
        // chunk when it checks for one.
        QTest::newRow("cr then text")
            << QByteArray(kReadChunkSize - 1, 'a') + "\rb" << QStringList{cut, "b"};
        // Here the file ends on the border, so the reader learns that no LF comes only from the
        // end of the data.
        QTest::newRow("cr at the very end")
            << QByteArray(kReadChunkSize - 1, 'a') + "\r" << QStringList{cut};
        // A UTF-8 file whose second "あ" begins one byte before the end of
        // the first read.
        QTest::newRow("utf-8 character")
            << QByteArray("\xE3\x81\x82\r") + QByteArray(kReadChunkSize - 6, 'a') + "\n" +
                   "\xE3\x81\x82\n"
            << QStringList{"あ", cut, "あ"};
        // The mark takes 2 bytes, the letters kReadChunkSize - 4 and the LF 2, so the first chunk
        // ends just behind the LF. The next one starts with the byte of 上 that equals LF, which
        // must not pass for a line end.
        QTest::newRow("utf-16 character")
            << utf16(QString(kReadChunkSize / 2 - 2, u'a') + "\n上\n", QStringConverter::Utf16LE)
            << QStringList{cut, "上"};
    }
    void chunkBoundary() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QuestionFileText read = readBuffer(bytes);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines, lines);
    }

    void readError_data() {
        QTest::addColumn<qint64>("failAt");
        QTest::newRow("at once") << qint64(0);
        QTest::newRow("in the first chunk") << qint64(1000);
        QTest::newRow("after the first chunk") << qint64(kReadChunkSize + 1000);
        QTest::newRow("before the last wanted line ends") << qint64(150000);
    }
    void readError() {
        QFETCH(qint64, failAt);
        // Line 201 is 200,000 bytes long, so every failure here comes before
        // the last line wanted has ended.
        TrickleDevice device(numberedLines(201).join("\r\n").toLatin1() + QByteArray(200000, 'x') +
                                 "\r\nmore",
                             4096, failAt);
        const QuestionFileText read = ReadQuestionFile(device, kMaxLines);
        // A failure before the last wanted line has ended refuses the whole file. No partial list
        // is returned, unlike in failureAfterTheWantedLinesKeepsThem, where everything wanted was
        // already there.
        QCOMPARE(read.problem, LoadProblem::Unreadable);
        QVERIFY(read.lines.isEmpty());
    }

    // What a read left out: the lines after the 201st, counted up to where
    // the read stopped, where it stopped, and the bytes of the lines read
    // that did not decode.
    void leftOut_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<qint64>("linesNotRead");
        QTest::addColumn<int>("end");
        QTest::addColumn<qint64>("undecodedBytes");
        const QByteArray lines250 = numberedLines(250).join("\r\n").toLatin1();
        const int whole = int(ReadEnd::WholeFile);
        const int bound = int(ReadEnd::ByteBound);
        QTest::newRow("201 lines") << numberedLines(201).join("\r\n").toLatin1() + "\r\n"
                                   << kMaxReadBytes << 201 << qint64(0) << whole << qint64(0);
        QTest::newRow("250 lines")
            << lines250 << kMaxReadBytes << 201 << qint64(49) << whole << qint64(0);
        QTest::newRow("250 lines, the last ended")
            << lines250 + "\r\n"
            << kMaxReadBytes << 201 << qint64(49) << whole << qint64(0);
        QTest::newRow("250 lines ended by LF")
            << numberedLines(250).join("\n").toLatin1() << kMaxReadBytes << 201 << qint64(49)
            << whole << qint64(0);
        QTest::newRow("250 lines of utf-16")
            << utf16(numberedLines(250).join("\r"), QStringConverter::Utf16BE) << kMaxReadBytes
            << 201 << qint64(49) << whole << qint64(0);
        // Blank lines at the end of the file are no lines left unread; those
        // that a line follows are.
        QTest::newRow("empty lines after 201 are the end of the file")
            << numberedLines(201).join("\r\n").toLatin1() + "\r\n\r\n \t\r\n\x1A" << kMaxReadBytes
            << 201 << qint64(0) << whole << qint64(0);
        QTest::newRow("empty lines after 201, then a line")
            << numberedLines(201).join("\r\n").toLatin1() + "\r\n\r\n \r\nx\r\n\r\n"
            << kMaxReadBytes << 201 << qint64(3) << whole << qint64(0);
        QTest::newRow("an ideographic space after 201 is a line")
            << numberedLines(201).join("\r\n").toLatin1() + "\r\n\x81\x40" << kMaxReadBytes << 201
            << qint64(1) << whole << qint64(0);
        QTest::newRow("empty lines of utf-16 after 201")
            << utf16(numberedLines(201).join("\n") + "\n\n \n", QStringConverter::Utf16LE)
            << kMaxReadBytes << 201 << qint64(0) << whole << qint64(0);
        // The bound falls right after the end of line 220: 19 lines beyond
        // line 201 are seen, and the file goes on.
        const qsizetype end220 = lines250.indexOf("221+221");
        QTest::newRow("bound after line 220")
            << lines250 << qint64(end220) << 201 << qint64(19) << bound << qint64(0);
        // Three more bytes show the "221" of the next line. A line counts as soon as some of it is
        // seen, so the count is one higher.
        QTest::newRow("bound in line 221 counts it")
            << lines250 << qint64(end220 + 3) << 201 << qint64(20) << bound << qint64(0);
        // When bound and size are equal the reader has to find out that nothing follows. It must
        // report the whole file, not the bound.
        QTest::newRow("file of exactly the bound")
            << lines250 << qint64(lines250.size()) << 201 << qint64(49) << whole << qint64(0);
        QTest::newRow("bound inside line 5") << lines250 << qint64(lines250.indexOf("5+5") + 1) << 5
                                             << qint64(0) << bound << qint64(0);
        // One byte of the first line is bad by itself and two of the second form a pair without a
        // character: 1 + 2 = 3.
        QTest::newRow("bad bytes in the lines read")
            << QByteArray("a\x80"
                          "b\r\n\x85\x40")
            << kMaxReadBytes << 2 << qint64(0) << whole << qint64(3);
        // The count covers the lines returned, because it tells how many U+FFFD signs to expect on
        // the board; what is not kept is not counted.
        QTest::newRow("bad bytes after line 201 are not counted")
            << numberedLines(201).join("\r\n").toLatin1() + "\r\n\x80\x80" << kMaxReadBytes << 201
            << qint64(1) << whole << qint64(0);
        QTest::newRow("bad bytes past 4,096 characters are not counted")
            << QByteArray(kMaxLineLength, 'a') + "\x80\r\nb" << kMaxReadBytes << 2 << qint64(0)
            << whole << qint64(0);
    }
    void leftOut() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxBytes);
        QFETCH(int, lineCount);
        QFETCH(qint64, linesNotRead);
        QFETCH(int, end);
        QFETCH(qint64, undecodedBytes);
        // Read in chunks of 7 bytes, so that the bound falls inside a chunk.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QuestionFileText read = ReadQuestionFile(buffer, kMaxLines, 7, maxBytes);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines.size(), lineCount);
        QCOMPARE(read.linesNotRead, linesNotRead);
        QCOMPARE(int(read.end), end);
        QCOMPARE(read.undecodedBytes, undecodedBytes);
    }

    // What the load's read mends in the lines of a file that it takes: the
    // lines it keeps, and the numbers of those from which it left control
    // characters out, of those cut to 4,096 characters and of those with
    // bytes that did not decode; and how many blank lines it left off the
    // end. Each row is a file as an editor writes it.
    void loadMends_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("controlLines");
        QTest::addColumn<QList<int>>("cutLines");
        QTest::addColumn<QList<int>>("undecodedLines");
        QTest::addColumn<int>("blankLinesAtEnd");
        const QList<int> none;
        // The characters are removed without a blank in their place, so "a", tab, "b" becomes
        // "ab". Lines are numbered from 1 as an editor shows them.
        QTest::newRow("tab, VT, FF and ESC left out")
            << QByteArray("t\r\ns\r\na\tb\r\nc\x0B\x0C\x1B"
                          "d\r\n")
            << QStringList{"t", "s", "ab", "cd"} << QList<int>{3, 4} << none << none << 0;
        // C2 85 is U+0085 in UTF-8. It is found after decoding, as a character; the byte 85 alone
        // means something else in Shift-JIS.
        QTest::newRow("DEL and a C1 control of UTF-8 left out")
            << QByteArray("t\r\ns\r\n1\x7F+1\r\n\xC2\x85"
                          "2")
            << QStringList{"t", "s", "1+1", "2"} << QList<int>{3, 4} << none << none << 0;
        // The mark stands behind the last line end and so forms a line of its own. Once it is
        // dropped that line is blank and counts as one at the end, but controlLines does not
        // mention it.
        QTest::newRow("end-of-file mark dropped without a word")
            << ShiftJis("題\r\n副\r\n3+4\r\n7\r\n") + "\x1A" << QStringList{"題", "副", "3+4", "7"}
            << none << none << none << 1;
        // Attached to a line with text the mark disappears in the same way, and as the line stays
        // there is no blank line to count.
        QTest::newRow("end-of-file mark at the end of the last line")
            << QByteArray("t\r\ns\r\n3+4\r\n7\x1A") << QStringList{"t", "s", "3+4", "7"} << none
            << none << none << 0;
        // A base letter with a separate sound mark becomes the single composed character, so later
        // steps see one character for each one drawn.
        QTest::newRow("kana and combining marks of a Mac composed")
            << QStringLiteral("か\u3099っこう\r\nハ\u309Aン\r\ncafe\u0301\r\nx").toUtf8()
            << QStringList{"がっこう", "パン", "café", "x"} << none << none << none << 0;
        // U+FA10 is a character that full Unicode normalisation would exchange for the ordinary
        // ideograph U+585A. It must stay as typed, so composing marks cannot simply mean
        // normalising the whole line.
        QTest::newRow("compatibility ideographs of Shift-JIS kept")
            << QByteArray("\xED\x80\r\ns\r\nq\r\na")
            << QStringList{QStringLiteral("\uFA10"), "s", "q", "a"} << none << none << none << 0;
        QTest::newRow("two empty lines at the end")
            << QByteArray("t\r\ns\r\nq1\r\na1\r\nq2\r\na2\r\n\r\n\r\n")
            << QStringList{"t", "s", "q1", "a1", "q2", "a2"} << none << none << none << 2;
        QTest::newRow("blank lines of either width and a tab at the end")
            << ShiftJis("t\r\ns\r\nq1\r\na1\r\n  \r\n　\r\n\t\r\n")
            << QStringList{"t", "s", "q1", "a1"} << none << none << none << 3;
        QTest::newRow("the empty answer of the last question stays")
            << QByteArray("t\r\ns\r\nq1\r\n\r\nq2\r\n\r\n\r\n")
            << QStringList{"t", "s", "q1", "", "q2", ""} << none << none << none << 1;
        QTest::newRow("an empty line among the questions stays")
            << QByteArray("t\r\ns\r\n\r\nq1\r\na1\r\n") << QStringList{"t", "s", "", "q1", "a1"}
            << none << none << none << 0;
        QTest::newRow("an empty subtitle stays")
            << QByteArray("t\r\n\r\nq1\r\na1") << QStringList{"t", "", "q1", "a1"} << none << none
            << none << 0;
        const QByteArray lines201 = numberedLines(201).join("\r\n").toLatin1();
        QStringList kept201 = numberedLines(199);
        kept201 << ""
                << "";
        // The two empty lines are numbers 200 and 201, the last that are kept. They look like the
        // end of the file, but "more" follows, so they are not removed.
        QTest::newRow("blank lines stay where a line follows the 201st")
            << numberedLines(199).join("\r\n").toLatin1() + "\r\n\r\n\r\nmore" << kept201 << none
            << none << none << 0;
        QTest::newRow("201 lines and empty lines after them")
            << lines201 + "\r\n\r\n\r\n"
            << numberedLines(201) << none << none << none << 2;
        QTest::newRow("a line cut to 4,096 characters")
            << QByteArray("t\r\ns\r\n") + QByteArray(5000, 'x') + "\r\n1"
            << QStringList{"t", "s", QString(kMaxLineLength, u'x'), "1"} << none << QList<int>{3}
            << none << 0;
        QTest::newRow("bytes that do not decode")
            << QByteArray("t\r\ns\xFF\r\nq\r\n\xFF"
                          "a")
            << QStringList{"t", "s\uFFFD", "q", "\uFFFDa"} << none << none << QList<int>{2, 4} << 0;
        QTest::newRow("notes of lines left off the end go with them")
            << QByteArray("t\r\ns\r\nq\r\na\r\n\t\r\n") + QByteArray(5000, ' ')
            << QStringList{"t", "s", "q", "a"} << none << none << none << 2;
    }
    void loadMends() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, controlLines);
        QFETCH(QList<int>, cutLines);
        QFETCH(QList<int>, undecodedLines);
        QFETCH(int, blankLinesAtEnd);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QuestionFileText read = ReadQuestionFileForLoad(buffer);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines, lines);
        QCOMPARE(read.controlLines, controlLines);
        QCOMPARE(read.cutLines, cutLines);
        QCOMPARE(read.undecodedLines, undecodedLines);
        // The result is 64 bits wide and the column an int; QCOMPARE wants both sides of one type.
        QCOMPARE(read.blankLinesAtEnd, qint64(blankLinesAtEnd));
    }

    // The notices of a file's lines, each kind with the lines it applies to.
    // The board's room is that of the window's rows; the faces draw every
    // character but "𠮷" and the private-use U+E000.
    void fileNotices_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<FileNotice>>("notices");
        const auto file = [](const QString& text) { return text.toUtf8(); };
        using N = LineNotice;
        QTest::newRow("nothing to say")
            << file("たし算\r\n１年\r\n3+4\r\n7\r\n[1/2]\r\n[2/4]") << QList<FileNotice>{};
        QTest::newRow("empty lines among the questions: the first shifts, the second ends it")
            << file("題\r\n副\r\n\r\n3+4\r\n7\r\n\u3000 \r\nq")
            << QList<FileNotice>{{N::ShiftedPairs, {3}}, {N::EmptyLine, {6}}};
        QTest::newRow("an empty pair shifts nothing")
            << file("題\r\n副\r\n1\r\n1\r\n\r\n\r\n2\r\n2")
            << QList<FileNotice>{{N::EmptyLine, {5, 6}}};
        QTest::newRow("an empty last answer shifts nothing")
            << file("題\r\n副\r\n1\r\n1\r\n2\r\n\r\n") << QList<FileNotice>{{N::EmptyLine, {6}}};
        QTest::newRow("mixed numbers, and a division meant as one")
            << file("題\r\n副\r\n2と1/3+1と1/3\r\n3と2/3\r\n6/2\r\n3\r\n2 1/2\r\n2[1/2]")
            << QList<FileNotice>{{N::MixedNumber, {3, 4, 7}}};
        QTest::newRow("a mixed number in brackets is a fraction")
            << file("題\r\n副\r\n2と[1/3]\r\n[7/3]\r\n１と１／３\r\nx") << QList<FileNotice>{};
        QTest::newRow("English words without &")
            << file("題\r\n副\r\norange\r\nオレンジ\r\nI'm from Tokyo.\r\n&from\r\napple\r\nりんご")
            << QList<FileNotice>{{N::UnmarkedWord, {3, 5}}};
        // The opposite case: here r stands before a number, a bracket or a variable, so nothing is
        // reported, not even for the letters of "rxy".
        QTest::newRow("roots of an expression are no word")
            << file("題\r\n副\r\nr2*r8\r\n4\r\n3r12+xr2\r\n2πr\r\nr(x+1)\r\nrxy")
            << QList<FileNotice>{};
        QTest::newRow("an empty subtitle is no question")
            << file("題\r\n\r\n3+4\r\n7") << QList<FileNotice>{};
        QTest::newRow("an expression past the right edge")
            << file("題\r\n副\r\n123+456+789+1011\r\n2379") << QList<FileNotice>{{N::CutOff, {3}}};
        QTest::newRow("an answer stands one column further right")
            << file("題\r\n副\r\n1\r\n123+456+789+10\r\n123+456+789+10\r\n1")
            << QList<FileNotice>{{N::CutOff, {4}}};
        QTest::newRow("a long subtitle stands in the answer rows")
            << file("題\r\n123+456+789+10\r\n1\r\n1") << QList<FileNotice>{{N::CutOff, {2}}};
        QTest::newRow("a marked line past its two rows")
            << file("題\r\n副\r\n&This is a sentence that we read aloud in class every "
                    "morning.\r\na")
            << QList<FileNotice>{{N::CutOff, {3}}};
        // The first of these characters lies outside the 16-bit range and takes two units. It must
        // reach the drawing check as one piece, not as two halves.
        QTest::newRow("a character that no face draws")
            << file("題\r\n副\r\n𠮷野家\r\nよしのや\r\n\uE000\r\nx")
            << QList<FileNotice>{{N::MissingGlyph, {3, 5}}};
        QTest::newRow("full-width markup")
            << file("分数\r\n副\r\n［１／２］＋［１／３］\r\n［５／６］\r\nｘ＾２\r\nx^2")
            << QList<FileNotice>{{N::FullWidthMarkup, {3, 4, 5}}};
        QTest::newRow("every fault of furigana, each by its line")
            << file("題\r\n副\r\n海《うみ\r\n海《》\r\n《うみ》\r\n海《" + QString(21, u'う') +
                    "》\r\nr海《うみ》\r\n[1/海《うみ》]\r\n｜海《うみ》\r\n人々《ひとびと》")
            << QList<FileNotice>{{N::RubyUnclosed, {3}},
                                 {N::RubyEmptyReading, {4}},
                                 {N::RubyNoBase, {5}},
                                 {N::RubyLongReading, {6}},
                                 {N::RubyInMarkup, {7, 8}}};
        QTest::newRow("an open bracket without its close")
            << file("題\r\n副\r\n[1/2\r\n[1/2]") << QList<FileNotice>{{N::UnclosedBracket, {3}}};
        // The tab and the escape character are reported by line; the end-of-file mark behind the
        // last line is not, in agreement with loadMends.
        QTest::newRow("control characters left out")
            << QByteArray("t\r\ns\r\n3\t+4\r\n7\r\n1+1\x1B\r\n2\x1A")
            << QList<FileNotice>{{N::ControlCharacters, {3, 5}}};
        // One line can have several notices: what remains after the cut to 4,096 characters is
        // still far too wide for the board.
        QTest::newRow("a line kept to 4,096 characters")
            << QByteArray("t\r\ns\r\n") + QByteArray(5000, '1') + "\r\n1"
            << QList<FileNotice>{{N::CutOff, {3}}, {N::LongLine, {3}}};
        QTest::newRow("several, in the order of their lines")
            << file("題\r\n副\r\n[1/2\r\n\r\n［１／２］\r\n123+456+789+1011\r\n\t𠮷")
            << QList<FileNotice>{{N::UnclosedBracket, {3}}, {N::ShiftedPairs, {4}},
                                 {N::FullWidthMarkup, {5}}, {N::CutOff, {6}},
                                 {N::MissingGlyph, {7}},    {N::ControlCharacters, {7}}};
    }
    void fileNotices() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<FileNotice>, notices);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QuestionFileText read = ReadQuestionFileForLoad(buffer);
        QCOMPARE(read.problem, LoadProblem::None);
        const BoardRoom room{{59, 60, 60, 60}, {59, 60, 60, 59}};
        QStringList asked;
        // Stands in for the fonts, so the test needs no screen. It also records each cluster it is
        // asked about for the check on blanks below.
        const auto canDraw = [&](QStringView cluster) {
            asked << cluster.toString();
            return cluster != u"𠮷" && cluster != u"\uE000";
        };
        QCOMPARE(FindFileNotices(read, room, canDraw), notices);
        // Blanks of either width leave nothing to draw, so the search must not ask the faces about
        // them; a face without such a glyph would otherwise cause a false notice.
        QVERIFY(!asked.contains(QStringLiteral(" ")) && !asked.contains(QStringLiteral("\u3000")));
    }

    // The load's own read refuses what is no question file, with a reason
    // that the window puts after the file's name, and keeps nothing of it.
    void readForLoad_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LoadProblem>("problem");
        QTest::addColumn<int>("lineCount");
        const LoadProblem nothing = LoadProblem::Blank;
        const LoadProblem notText = LoadProblem::NotText;
        const LoadProblem none = LoadProblem::None;
        QTest::newRow("empty file") << QByteArray() << nothing << 0;
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n\r\n\r\n") << nothing << 0;
        QTest::newRow("only blanks") << ShiftJis(" \r\n　\r\n \r\n") << nothing << 0;
        // lineCount is 0 although a title was read: a refused file gives back no lines, so the
        // window cannot show part of it by mistake.
        QTest::newRow("title only") << ShiftJis("たし算\r\n") << LoadProblem::TitleOnly << 0;
        QTest::newRow("title and subtitle")
            << ShiftJis("たし算\r\n1けた") << LoadProblem::TitleAndSubtitleOnly << 0;
        // Blank lines at the end are no questions.
        QTest::newRow("title and empty lines")
            << ShiftJis("たし算\r\n\r\n\r\n") << LoadProblem::TitleOnly << 0;
        QTest::newRow("title, subtitle and blank lines")
            << ShiftJis("たし算\r\n1けた\r\n　\r\n\r\n") << LoadProblem::TitleAndSubtitleOnly << 0;
        QTest::newRow("only blanks and end-of-file marks")
            << QByteArray(" \r\n\x1A\r\n\t\r\n\x1A") << nothing << 0;
        // The bytes hold many NULs, so literal is used; an ordinary conversion would end at the
        // first one and test only the start of the header.
        QTest::newRow("picture renamed")
            << literal("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0"
                       "\x5C\x72\xA8\x66\0\0\0\x01sRGB\0\xAE\xCE\x1C\xE9\r\n")
            << notText << 0;
        // A single NUL is enough to refuse the file here, while ReadQuestionFile by itself would
        // return the line with the NUL in it.
        QTest::newRow("nul in a line") << literal("3+4\r\n7\0\r\n1+1\r\n2") << notText << 0;
        // Six control bytes stand against two letters. There is no NUL, so the refusal has to come
        // from their share in the text.
        QTest::newRow("mostly control bytes")
            << QByteArray("\x01\x02\x03\r\n\x04\x05\r\nab\x06") << notText << 0;
        QTest::newRow("mostly undecodable bytes")
            << QByteArray("\x80\xFF\xFD\r\n\xA0\x80\r\n\xFE\xFF") << notText << 0;
        // The shortest file accepted: title, subtitle and one question, even though its answer is
        // missing. That is left to a note.
        QTest::newRow("three lines") << QByteArray("t\r\ns\r\n3+4") << none << 3;
        QTest::newRow("end-of-file mark of old editors")
            << QByteArray("t\r\ns\r\n3+4\r\n7\r\n\x1A") << none << 4;
        QTest::newRow("utf-16 without mark")
            << withoutMark("たし算\r\n1けた\r\n3+4\r\n7", QStringConverter::Utf16LE) << none << 4;
        // One bad byte among readable lines does not make the file binary. It is the counterpart
        // to the row of mostly undecodable bytes.
        QTest::newRow("a stray bad byte") << QByteArray("t\r\ns\r\n3+4\x80\r\n7") << none << 4;
        // The two blank lines take the places of title and subtitle. Only blank lines at the end
        // are removed, so all four lines stay.
        QTest::newRow("blank lines, then a question")
            << QByteArray("\r\n\r\n3+4\r\n7") << none << 4;
    }
    void readForLoad() {
        QFETCH(QByteArray, bytes);
        QFETCH(LoadProblem, problem);
        QFETCH(int, lineCount);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QuestionFileText read = ReadQuestionFileForLoad(buffer);
        QCOMPARE(read.problem, problem);
        QCOMPARE(read.lines.size(), lineCount);
        if (problem != LoadProblem::None)
            QVERIFY(LoadNotes(read).isEmpty());
    }

    // Binary bytes without a NUL, as some picture and archive formats hold
    // for a while, are no text either.
    void randomBytesAreNoText() {
        // The fixed seed gives the same bytes on every run with the same library, so a failure can
        // be repeated.
        std::mt19937 random(5);
        // Starts at 1 because a NUL would lead to a refusal on its own, and the test would then
        // say nothing about the other signs of binary data.
        std::uniform_int_distribution<int> byte(1, 255);
        for (int n = 0; n < 200; ++n) {
            QByteArray bytes;
            for (int k = 0; k < 512; ++k)
                bytes += char(byte(random));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QCOMPARE(ReadQuestionFileForLoad(buffer).problem, LoadProblem::NotText);
        }
    }

    void loadNotes_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<qint64>("linesNotRead");
        QTest::addColumn<int>("end");
        QTest::addColumn<qint64>("undecodedBytes");
        QTest::addColumn<QStringList>("notes");
        const int whole = int(ReadEnd::WholeFile);
        const int bound = int(ReadEnd::ByteBound);
        const int failed = int(ReadEnd::ReadError);
        QTest::newRow("nothing left out") << 22 << qint64(0) << whole << qint64(0) << QStringList();
        QTest::newRow("lines not read")
            << 201 << qint64(49) << whole << qint64(0)
            << QStringList{"201行目までを読み込みました。残りの 49 行は読み込んでいません。"};
        // Where the reading stopped early, 19 is just what was seen, so the wording says "or
        // more".
        QTest::newRow("lines not read, bound reached")
            << 201 << qint64(19) << bound << qint64(0)
            << QStringList{"201行目までを読み込みました。残りの 19 行以上は読み込んでいません。"};
        QTest::newRow("bound reached in the lines")
            << 2 << qint64(0) << bound << qint64(0)
            << QStringList{"ファイルが大きすぎるので、始めの 64 MiB だけを読み込みました。"};
        // No further line was seen, so no number can be given. Whether an answer follows is
        // unknown too, and the note about a missing one is left out.
        QTest::newRow("failure after the lines")
            << 201 << qint64(0) << failed << qint64(0)
            << QStringList{"201行目までを読み込みました。その先は読み取れませんでした。"};
        // The number in the note is (lines - 1) / 2: 23 lines give question 11, and 201 lines give
        // question 100.
        QTest::newRow("last question without answer")
            << 23 << qint64(0) << whole << qint64(0)
            << QStringList{"最後の問題（第11問）には答えの行がありません。"};
        QTest::newRow("file of 201 lines")
            << 201 << qint64(0) << whole << qint64(0)
            << QStringList{"最後の問題（第100問）には答えの行がありません。"};
        QTest::newRow("undecodable bytes")
            << 22 << qint64(0) << whole << qint64(3)
            << QStringList{"文字として読めないバイトが 3 個あり、「\uFFFD」と表示します。"};
        QTest::newRow("lines not read and undecodable bytes")
            << 201 << qint64(1) << whole << qint64(1)
            << QStringList{"201行目までを読み込みました。残りの 1 行は読み込んでいません。",
                           "文字として読めないバイトが 1 個あり、「\uFFFD」と表示します。"};
    }
    void loadNotes() {
        QFETCH(int, lineCount);
        QFETCH(qint64, linesNotRead);
        QFETCH(int, end);
        QFETCH(qint64, undecodedBytes);
        QFETCH(QStringList, notes);
        // The result is filled in by hand, which allows combinations that would take a huge file
        // or a failing disk to produce.
        QuestionFileText read;
        read.lines = numberedLines(lineCount);
        read.linesNotRead = linesNotRead;
        read.end = ReadEnd(end);
        read.undecodedBytes = undecodedBytes;
        QCOMPARE(NoteTexts(read), notes);
        // A lone last question is certain only if the number of lines is odd, none was left unread
        // and the read reached the end of the file. With any of these missing the answer may
        // exist.
        QCOMPARE(LastQuestionWithoutAnswer(read),
                 lineCount % 2 == 1 && linesNotRead == 0 && end == int(ReadEnd::WholeFile));
        // The counts are still set from above; the problem alone must silence the notes, since a
        // refused file is reported by its reason.
        read.problem = LoadProblem::Unreadable;
        QVERIFY(LoadNotes(read).isEmpty());
    }

    // The table of a Qt without a Shift_JIS codec (Windows) decodes every
    // code as the codec does, alone and in one run with all the others.
    void shiftJisTableAsTheCodec() {
        // Stateless makes each call stand alone. Otherwise a lead byte left over from one code
        // could join the first byte of the next.
        QStringDecoder codec("Shift_JIS", QStringDecoder::Flag::Stateless);
        if (!codec.isValid())
            QSKIP("this Qt has no Shift_JIS codec to compare the table with");
        QByteArray all;
        for (int b = 0; b < 256; ++b) {
            // The single-byte codes: ASCII and the half-width katakana, 128 + 63 = 191 in all. The
            // other bytes are lead bytes or stand for nothing alone.
            if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF)) {
                const QByteArray one(1, char(b));
                QCOMPARE(DecodeShiftJisByTable(one), codec(one));
                all += one;
            }
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            // The bytes A0 to DF between the two groups of lead bytes are not the start of a pair.
            // That leaves 31 + 29 = 60 lead bytes.
            if (lead > 0x9F && lead < 0xE0)
                continue;
            // Second bytes run from 40 to FC without 7F, 188 of them, which makes 60 * 188 =
            // 11,280 pairs. Pairs without a character are compared too, so the table must replace
            // them just as the codec does.
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const QByteArray pair = QByteArray(1, char(lead)) + char(trail);
                QCOMPARE(DecodeShiftJisByTable(pair), codec(pair));
                all += pair;
            }
        }
        // In one run of 191 + 22,560 bytes a code taken with the wrong length would shift all that
        // follow, which the single comparisons cannot show.
        QCOMPARE(DecodeShiftJisByTable(all), codec(all));
    }

#ifndef Q_OS_WIN
    // POSIX names by their bytes, links and modes.
    // A file saved by its bytes: at exactly those bytes, in place of one
    // that was there with its permissions kept, never over the file to
    // keep whatever name leads to it, and with nothing left beside it when
    // it cannot be made.
    void saveFileAt_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("before"); // what is at the target first
        QTest::addColumn<int>("problem");
        QTest::newRow("a new Shift-JIS name")
            << QByteArray("\x96\xe2\x91\xe8.pdf") << "" << int(SaveProblem::None);
        QTest::newRow("bytes that do not decode")
            << QByteArray("q\xff.pdf") << "" << int(SaveProblem::None);
        QTest::newRow("a file replaced")
            << QByteArray("out.pdf") << "file" << int(SaveProblem::None);
        // Both names lead to the same file without either being the original, so comparing paths
        // cannot find it out; the files themselves have to be compared.
        QTest::newRow("the kept file by a hard link")
            << QByteArray("out.pdf") << "hard link" << int(SaveProblem::KeptFile);
        QTest::newRow("the kept file by a symbolic link")
            << QByteArray("out.pdf") << "symbolic link" << int(SaveProblem::KeptFile);
        QTest::newRow("the kept file through ./")
            << QByteArray("./keep.txt") << "" << int(SaveProblem::KeptFile);
        QTest::newRow("a folder") << QByteArray("out.pdf") << "folder" << int(SaveProblem::Folder);
        // Nothing called "sub" is made for this row, so the refusal rests on the slash at the end
        // alone.
        QTest::newRow("a path ending in /") << QByteArray("sub/") << "" << int(SaveProblem::Folder);
        QTest::newRow("no folder")
            << QByteArray("none/out.pdf") << "" << int(SaveProblem::CannotWrite);
    }
    void saveFileAt() {
        QFETCH(QByteArray, target);
        QFETCH(QString, before);
        QFETCH(int, problem);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The path is put together as bytes, since some of the targets would not survive a
        // conversion to QString and back.
        const QByteArray base = QFile::encodeName(folder.path()) + '/';
        QVERIFY(WriteFile(folder.filePath("keep.txt"), "kept"));
        const QByteArray path = base + target;
        if (before == QStringLiteral("file")) {
            QVERIFY(WriteFile(QFile::decodeName(path), "old"));
            // The mode is set explicitly, as the comparison at the end needs a known one: a newly
            // made file would get its mode from the process's mask.
            QVERIFY(::chmod(path.constData(), 0640) == 0);
        } else if (before == QStringLiteral("hard link")) {
            QVERIFY(::link((base + "keep.txt").constData(), path.constData()) == 0);
        } else if (before == QStringLiteral("symbolic link")) {
            // A relative link target is resolved from the folder that holds the link, so the bare
            // name is enough.
            QVERIFY(::symlink("keep.txt", path.constData()) == 0);
        } else if (before == QStringLiteral("folder")) {
            QVERIFY(::mkdir(path.constData(), 0755) == 0);
        }
        const SaveResult result = SaveFileAt(path, "%PDF-1.4 new", base + "keep.txt");
        QCOMPARE(int(result.problem), problem);
        // Holds for every row, refused or saved: the file to keep must not be changed.
        QCOMPARE(ReadFile(folder.filePath("keep.txt")), QByteArray("kept"));
        // Nothing but what was there and, when saved, the target.
        QStringList names =
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        // With the kept file taken out of the list, at most the target may remain. Hidden entries
        // are listed as well, because a temporary file left behind could have a name starting with
        // a dot.
        names.removeOne(QStringLiteral("keep.txt"));
        QVERIFY2(names.size() <= 1, qPrintable(names.join(u' ')));
        if (problem != int(SaveProblem::None))
            return;
        QCOMPARE(result.error, 0);
        // Opened with the system call and the same bytes, because QFile would need the name as a
        // QString, which a name that does not decode does not have.
        int fd = ::open(path.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        char bytes[64] = {};
        const ssize_t read = ::read(fd, bytes, sizeof bytes);
        struct stat info {};
        ::fstat(fd, &info);
        ::close(fd);
        QCOMPARE(QByteArray(bytes, int(read)), QByteArray("%PDF-1.4 new"));
        // The new content must have taken over the 0640 of the file it replaced. For a new file
        // the mode is not checked.
        if (before == QStringLiteral("file"))
            QCOMPARE(info.st_mode & 0777, mode_t(0640));
    }
#else
    // The same on Windows, whose names are UTF-16 and given as UTF-8 bytes:
    // a name that Shift-JIS lacks, a file replaced, the kept file by a hard
    // link or through .\, a folder, a path ending in either slash.
    void saveFileAt_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("before"); // what is at the target first
        QTest::addColumn<int>("problem");
        QTest::newRow("a new name beyond Shift-JIS")
            << QStringLiteral("한국어 😀.pdf").toUtf8() << "" << int(SaveProblem::None);
        QTest::newRow("a file replaced")
            << QByteArray("out.pdf") << "file" << int(SaveProblem::None);
        QTest::newRow("the kept file by a hard link")
            << QByteArray("out.pdf") << "hard link" << int(SaveProblem::KeptFile);
        QTest::newRow("the kept file through .\\")
            << QByteArray(".\\keep.txt") << "" << int(SaveProblem::KeptFile);
        // Usual Windows file systems ignore case, so this names the kept file although the two
        // spellings differ.
        QTest::newRow("the kept file in other case")
            << QByteArray("KEEP.TXT") << "" << int(SaveProblem::KeptFile);
        QTest::newRow("a folder") << QByteArray("out.pdf") << "folder" << int(SaveProblem::Folder);
        QTest::newRow("a path ending in /") << QByteArray("sub/") << "" << int(SaveProblem::Folder);
        QTest::newRow("a path ending in \\")
            << QByteArray("sub\\") << "" << int(SaveProblem::Folder);
        QTest::newRow("no folder")
            << QByteArray("none/out.pdf") << "" << int(SaveProblem::CannotWrite);
    }
    void saveFileAt() {
        QFETCH(QByteArray, target);
        QFETCH(QString, before);
        QFETCH(int, problem);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = folder.path().toUtf8() + '/';
        QVERIFY(WriteFile(folder.filePath("keep.txt"), "kept"));
        // The bytes are UTF-8 here, and the same path is also kept as a QString for the calls that
        // prepare and check the target.
        const QByteArray path = base + target;
        const QString name = QString::fromUtf8(path);
        if (before == QStringLiteral("file")) {
            QVERIFY(WriteFile(name, "old"));
        } else if (before == QStringLiteral("hard link")) {
            // The first argument is the new name and the second the existing file, the other way
            // round from link() in the POSIX test.
            QVERIFY(::CreateHardLinkW(
                reinterpret_cast<const wchar_t*>(name.utf16()),
                reinterpret_cast<const wchar_t*>(folder.filePath("keep.txt").utf16()), nullptr));
        } else if (before == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(name));
        }
        const SaveResult result = SaveFileAt(path, "%PDF-1.4 new", base + "keep.txt");
        QCOMPARE(int(result.problem), problem);
        QCOMPARE(ReadFile(folder.filePath("keep.txt")), QByteArray("kept"));
        // Nothing but what was there and, when saved, the target.
        QStringList names =
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        names.removeOne(QStringLiteral("keep.txt"));
        QVERIFY2(names.size() <= 1, qPrintable(names.join(u' ')));
        if (problem != int(SaveProblem::None))
            return;
        QCOMPARE(result.error, 0);
        QCOMPARE(ReadFile(name), QByteArray("%PDF-1.4 new"));
        // The listing shows the name as the file system stored it. Characters lost in a conversion
        // to a narrower code page would show here, even if opening the file by the same conversion
        // succeeded.
        QCOMPARE(names, QStringList{QString::fromUtf8(target)});
    }
#endif

    void openLocalFile_data() {
        // An empty reason means that the file must open and read; otherwise the column has the
        // text shown to the user.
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
#ifndef Q_OS_WIN
        // Links, FIFOs, devices and permissions of POSIX; Windows lists and
        // opens none of them as a question file.
        QTest::newRow("link loop") << "y.txt"
                                   << "リンク先のファイルがありません";
        // A link whose target is missing gets its own reason, different from a name that does not
        // exist at all.
        QTest::newRow("dangling link") << "z.txt"
                                       << "リンク先のファイルがありません";
        QTest::newRow("link to a file") << "l.txt"
                                        << "";
        QTest::newRow("link to a folder") << "d.txt"
                                          << "フォルダーなので読み込めません";
        // A FIFO opens at once without blocking and is refused by what the
        // opened descriptor says, so one swapped in after the listing cannot
        // hang the load in open().
        QTest::newRow("fifo") << "f.txt"
                              << "普通のファイルではないので読み込めません";
        QTest::newRow("link to a device") << "n.txt"
                                          << "普通のファイルではないので読み込めません";
        QTest::newRow("unreadable") << "locked.txt"
                                    << "読み取りの権限がありません";
#else
        QTest::newRow("backslash path") << "sub\\q.txt"
                                        << "ファイル名が正しくありません";
        // On Windows this means q.txt in the current folder of drive C. It has no slash, so a
        // check for slashes alone would let it through.
        QTest::newRow("drive") << "C:q.txt"
                               << "ファイル名が正しくありません";
        QTest::newRow("beyond Shift-JIS") << "한국어 😀 ß.txt"
                                          << "";
#endif
    }
    void openLocalFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
#ifndef Q_OS_WIN
        // Permission bits do not stop root, so the locked file would open and the row would fail
        // without a fault in the program.
        if (name == QStringLiteral("locked.txt") && ::geteuid() == 0)
            QSKIP("root reads every file");
#endif
        const CurrentFolder folder;
        QVERIFY(folder.entered);

        // All files are made for every row, so a row differs from the others just by the name that
        // it opens.
        for (const char* file :
             {"q.txt", "a b c.txt", "漢字 ドリル.txt", "-n.txt", "locked.txt", "한국어 😀 ß.txt"}) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("3+4\r\n7\r\n");
        }
        QVERIFY(QDir().mkdir("x.txt"));
        QVERIFY(QDir().mkdir("sub"));
        // The file in the subfolder really exists. The row with a path is thus refused for the
        // form of the name and not because nothing is found.
        QVERIFY(QFile::copy("q.txt", "sub/q.txt"));
#ifndef Q_OS_WIN
        // A link that points to itself; following it never reaches a file.
        QVERIFY(QFile::link("y.txt", "y.txt"));
        QVERIFY(QFile::link("nowhere.txt", "z.txt"));
        QVERIFY(QFile::link("q.txt", "l.txt"));
        QVERIFY(QFile::link("sub", "d.txt"));
        QVERIFY(QFile::link("/dev/null", "n.txt"));
        QCOMPARE(::mkfifo("f.txt", 0600), 0);
        QVERIFY(QFile::setPermissions("locked.txt", QFileDevice::Permissions()));
        // Declared after the folder and so run before its destructor, also when a check returns
        // early. The locked file has its permissions back when the temporary folder is removed.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions("locked.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
#endif

        const OpenedFile opened = OpenLocalFile(QDir::currentPath(), name);
        QCOMPARE(OpenProblemText(opened.problem), reason);
        // Device and reason exclude each other: exactly one of them must be there in every row.
        QCOMPARE(opened.device == nullptr, !reason.isEmpty());
        if (!opened.device)
            return;
        const QuestionFileText read = ReadQuestionFile(*opened.device, kMaxLines);
        // The content is read through the returned device, so a file reached by a link must give
        // the lines of its target.
        QCOMPARE(read.lines, QStringList({"3+4", "7"}));
    }

#ifdef Q_OS_WIN
    // On Windows names are UTF-16: a current folder named with characters
    // that Shift-JIS lacks is listed, shown and opened as any other.
    void currentFolderNamedBeyondShiftJis() {
        const CurrentFolder folder;
        QVERIFY(folder.entered);
        const QString name = QStringLiteral("한국어 😀 ドリル");
        QVERIFY(QDir().mkdir(name));
        QVERIFY(QDir::setCurrent(name));
        QFile out("q.txt");
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("t\r\ns\r\n3+4\r\n7\r\n");
        out.close();

        QuestionFolder current{QString()};
        QCOMPARE(current.list(), QStringList{"q.txt"});
        QVERIFY2(current.path().endsWith(name), qPrintable(current.path()));
        const OpenedFile opened = current.open("q.txt");
        QVERIFY2(opened.device, qPrintable(OpenProblemText(opened.problem)));
        QCOMPARE(ReadQuestionFileForLoad(*opened.device).lines.size(), 4);
        // Going out and in again puts the folder's name into the path itself, whereas the steps
        // before reached the file as one of the current folder.
        QVERIFY(OpenFilePath("../" + name.toUtf8() + "/q.txt").device);
        QCOMPARE(OpenFilePath("../" + name.toUtf8()).problem, OpenProblem::Folder);
        QCOMPARE(OpenFilePath("../" + name.toUtf8() + "/none.txt").problem, OpenProblem::NotFound);
        QVERIFY(QDir::setCurrent(".."));
    }
#else
    // The program starts in the current folder, which may be named in
    // Shift-JIS: it is listed and opened as ".", and shown decoded.
    void currentFolderNamedInShiftJis() {
        const CurrentFolder folder;
        QVERIFY(folder.entered);
        const QByteArray name = "\x8E\x5A\x90\x94\x83\x68\x83\x8A\x83\x8B"; // 算数ドリル
        // Made and entered with system calls that take the raw bytes; Qt would encode a QString in
        // its own way and make a differently named folder.
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        QCOMPARE(::chdir(name.constData()), 0);
        QFile out("q.txt");
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("t\r\ns\r\n3+4\r\n7\r\n");
        out.close();

        QuestionFolder current{QString()};
        QCOMPARE(current.list(), QStringList{"q.txt"});
        // canonicalPath is needed on the expected side, because the temporary folder may itself be
        // reached through a link, while the folder shown has its links resolved.
        QCOMPARE(current.path(), QDir(folder.dir.path()).canonicalPath() + "/算数ドリル");
        const OpenedFile opened = current.open("q.txt");
        QVERIFY2(opened.device, qPrintable(OpenProblemText(opened.problem)));
        QCOMPARE(ReadQuestionFileForLoad(*opened.device).lines.size(), 4);
        QVERIFY(OpenFilePath("../" + name + "/q.txt").device);
        // QTemporaryDir removes by names that a Shift-JIS name does not fit.
        QCOMPARE(::unlink("q.txt"), 0);
        // The name is relative to the parent folder, so the process steps back there before
        // removing it by its bytes.
        QCOMPARE(::chdir(".."), 0);
        QCOMPARE(::rmdir(name.constData()), 0);
    }

    // The device reads without blocking, is not inherited by a program that
    // the process might start, and closes its descriptor when destroyed.
    void openedDescriptor() {
        const CurrentFolder folder;
        QVERIFY(folder.entered);
        QFile out("q.txt");
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("t\r\ns\r\n3+4\r\n7\r\n");
        out.close();

        OpenedFile opened = OpenLocalFile(QDir::currentPath(), "q.txt");
        // Taken out of the result so that the test owns the device and can destroy it at a chosen
        // moment.
        std::unique_ptr<QIODevice> device = std::move(opened.device);
        QVERIFY2(device, qPrintable(OpenProblemText(opened.problem)));
        // The descriptor's number is available from QFile but not from QIODevice, so the test
        // relies on the device being a QFile.
        auto* file = qobject_cast<QFile*>(device.get());
        QVERIFY(file);
        const int fd = file->handle();
        QVERIFY(::fcntl(fd, F_GETFL) & O_NONBLOCK);
        QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        QCOMPARE(ReadQuestionFileForLoad(*device).lines.size(), 4);
        device.reset();
        // A closed descriptor makes fcntl return -1 with EBADF. Nothing may be opened between the
        // reset and this check, as the system could give the same number to a new file.
        QCOMPARE(::fcntl(fd, F_GETFD), -1);
        QCOMPARE(errno, EBADF);
    }

    // A file that the kernel makes up as it is read, as long as the address
    // space: a link named like a question file is refused through the opened
    // descriptor, and the read itself stops at the bound.
    void procFileStopsAtTheBound() {
        const CurrentFolder folder;
        QVERIFY(folder.entered);
        QVERIFY(QFile::link("/proc/self/pagemap", "p.txt"));
        const OpenedFile opened = OpenLocalFile(QDir::currentPath(), "p.txt");
        QVERIFY(!opened.device);
        QCOMPARE(opened.problem, OpenProblem::NotRegularFile);
        // Opened directly, because OpenLocalFile has just refused the file and the byte bound of
        // the read is to be tested without that protection.
        const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QFile pagemap;
        // AutoCloseHandle passes the descriptor to the QFile, which closes it at the end of the
        // test. Without the flag it would stay open.
        QVERIFY(pagemap.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const QuestionFileText read = ReadQuestionFile(pagemap, kMaxLines);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.end, ReadEnd::ByteBound);
    }

#endif

    // A file of 201 lines followed by a hole past the bound, sparse so that
    // it costs no disk space: the lines load, with a note that the rest of
    // the file was not read.
    void sparseFileBeyondTheBound() {
        const CurrentFolder folder;
        QVERIFY(folder.entered);
        {
            // The block closes the file before it is opened again for reading, so all that was
            // written is there.
            QFile out("big.txt");
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(numberedLines(201).join("\r\n").toLatin1() + "\r\n");
            // Growing the file leaves a gap that reads as NUL bytes. It reaches 4,096 bytes past
            // the bound, so the read must stop before the end of the file.
            QVERIFY(out.resize(kMaxReadBytes + 4096));
        }
        const OpenedFile opened = OpenLocalFile(QDir::currentPath(), "big.txt");
        QVERIFY2(opened.device, qPrintable(OpenProblemText(opened.problem)));
        const QuestionFileText read = ReadQuestionFileForLoad(*opened.device);
        QCOMPARE(read.problem, LoadProblem::None);
        QCOMPARE(read.lines.size(), 201);
        QCOMPARE(read.end, ReadEnd::ByteBound);
        // The hole counts as one line here, although NULs that run to the end of a file count as a
        // blank end in readInPieces. As the file goes on past the bound, something may still
        // follow them.
        QCOMPARE(read.linesNotRead, qint64(1));
        QCOMPARE(NoteTexts(read),
                 QStringList{"201行目までを読み込みました。残りの 1 行以上は読み込んでいません。"});
    }

    void samples_data() {
        QTest::addColumn<QString>("path");
        // KARINAM_SOURCE_DIR is a string literal supplied by the build, joined to the folder name
        // at compile time; the samples are found wherever the tests are run.
        const QDir folder(QStringLiteral(KARINAM_SOURCE_DIR "/samples"));
        const QStringList names = folder.entryList({"*.txt"}, QDir::Files, QDir::Name);
        // Guards against a moved or emptied folder, which would leave the test without rows and so
        // without anything checked.
        QVERIFY(names.size() >= 7);
        for (const QString& name : names)
            QTest::newRow(name.toUtf8()) << folder.filePath(name);
    }
    void samples() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QuestionFileText read = ReadQuestionFile(file, kMaxLines);
        QCOMPARE(read.problem, LoadProblem::None);
        // Title, subtitle and 10 to 20 pairs; nothing that failed to decode.
        const qsizetype count = read.lines.size();
        // Two lines plus two for each pair: 10 pairs make 22 lines and 20 make 42. An odd count
        // would mean a question without its answer.
        QVERIFY2(count % 2 == 0 && count >= 22 && count <= 42, qPrintable(QString::number(count)));
        QVERIFY(!read.lines[0].isEmpty());
        QuestionBank bank;
        bank.store(read.lines);
        // The lines are collected back through the bank's own accessors, so a line that the bank
        // misplaced or dropped would not pass unseen as text.
        QList<Line> lines{bank.title(), bank.subtitle()};
        for (int pair = 1; pair <= bank.pairCount(); ++pair)
            lines << bank.question(pair) << bank.answer(pair);
        for (const Line& line : lines) {
            QVERIFY2(!line.text.contains(QChar::ReplacementCharacter), qPrintable(line.text));
            QString why;
            // Fractions are drawn in expression lines, so the bracket rules are checked for those
            // alone; in other lines brackets are plain text.
            if (line.lineClass == LineClass::Expression)
                QVERIFY2(fractionsWellFormed(line.text, why), qPrintable(why));
        }
        // A Shift-JIS sample reads as the codec decodes it whole; the UTF-8
        // one is recognised as UTF-8.
        file.seek(0);
        const QByteArray bytes = file.readAll();
        // The name of the sample decides how the expected text is decoded, which keeps this check
        // independent of the encoding detection that it tests.
        QString whole = path.contains(QStringLiteral("utf8"))
                            ? QString(QStringDecoder(QStringDecoder::Utf8).decode(bytes))
                            : FromShiftJis(bytes);
        // Splitting after a final CR LF would add an empty last element, while the reader does not
        // count a line there.
        if (whole.endsWith(QStringLiteral("\r\n")))
            whole.chop(2);
        // Splits at CR LF only, so the samples have to use that line end throughout; a lone LF
        // would leave two lines joined on this side.
        QCOMPARE(read.lines, whole.split(QStringLiteral("\r\n")));
    }
};

// Runs without a screen, as nothing here needs a window. The class with Q_OBJECT stands in a
// source file and not in a header, so the code generated by moc has to be included below it.
QTEST_GUILESS_MAIN(TestBank)
#include "tst_bank.moc"
