#include "layout/Layout.h"

#include <QTest>

namespace {

const QString W = QStringLiteral("\u3000"); // one full-width blank

RowSet rows(const QString& main, const QString& upper, const QString& lower,
            const QString& exponent) {
    RowSet set;
    set[RowSet::Main] = main;
    set[RowSet::Upper] = upper;
    set[RowSet::Lower] = lower;
    set[RowSet::Exponent] = exponent;
    return set;
}

QString repeat(const QString& text, int times) {
    return text.repeated(times);
}

// "あいう…" cut to n characters, so that lengths are easy to read in a table.
QString kana(int n) {
    const QString alphabet = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの"
                                            "はひふへほまみむめもやゆよらりるれろわをん");
    QString text;
    for (int i = 0; i < n; ++i)
        text.append(alphabet[i % alphabet.size()]);
    return text;
}

} // namespace

Q_DECLARE_METATYPE(RowSet)

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void textLineInQuestionRows_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<RowSet>("expected");

        QTest::newRow("wide, 14 characters: main row")
            << kana(14) << 1 << rows(kana(14), "", "", "");
        QTest::newRow("wide, 15 characters: wraps after 14")
            << kana(15) << 1 << rows("", kana(14), " " + kana(15).mid(14), "");
        QTest::newRow("wide, 40 characters: 14 above, 26 below")
            << kana(40) << 1 << rows("", kana(14), " " + kana(40).mid(14), "");
        QTest::newRow("marked, 29 characters: main row")
            << repeat("a", 29) << 2 << rows(repeat("a", 29), "", "", "");
        QTest::newRow("marked, 30 characters: wraps after 29")
            << repeat("a", 30) << 2 << rows("", repeat("a", 29), " a", "");
        QTest::newRow("split at the ideographic space")
            << "あいう" + W + "えおか" << 1 << rows("", "あいう", W + "えおか", "");
        QTest::newRow("split of a long line ignores the limit")
            << kana(30) + W + kana(19) << 1 << rows("", kana(30), W + kana(19), "");
        QTest::newRow("split at the first of two spaces")
            << "あ" + W + "い" + W + "う" << 1 << rows("", "あ", W + "い" + W + "う", "");
        QTest::newRow("half-width blanks trimmed before measuring")
            << "  " + repeat("a", 29) + " " << 2 << rows(repeat("a", 29), "", "", "");
        QTest::newRow("leading ideographic space trimmed too")
            << W + "かんじ" << 1 << rows("かんじ", "", "", "");
        QTest::newRow("empty line") << "" << 1 << rows("", "", "", "");

        // Characters are counted as clusters: a surrogate pair, a kana with
        // a combining sound mark, an emoji sequence counts one, and the wrap
        // never parts a character from its marks.
        const QString yoshi = QStringLiteral("𠮷");
        const QString smile = QStringLiteral("\U0001F600");
        const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");
        const QString ga = QStringLiteral("か\u3099");
        QTest::newRow("pair at the wrap counts one")
            << kana(13) + yoshi + kana(3) << 1 << rows("", kana(13) + yoshi, " " + kana(3), "");
        QTest::newRow("thirteen characters and an emoji stay in the main row")
            << kana(13) + smile << 1 << rows(kana(13) + smile, "", "", "");
        QTest::newRow("pair before the wrap")
            << kana(12) + yoshi + kana(2) << 1
            << rows("", kana(12) + yoshi + kana(1), " " + kana(2).mid(1), "");
        QTest::newRow("pair right after the wrap")
            << kana(14) + yoshi << 1 << rows("", kana(14), " " + yoshi, "");
        QTest::newRow("twelve characters and a pair stay in the main row")
            << kana(12) + yoshi << 1 << rows(kana(12) + yoshi, "", "", "");
        QTest::newRow("eight kana with combining marks stay in the main row")
            << ga.repeated(8) << 1 << rows(ga.repeated(8), "", "", "");
        QTest::newRow("kana with combining marks wrap after 14")
            << ga.repeated(15) << 1 << rows("", ga.repeated(14), " " + ga, "");
        QTest::newRow("emoji with skin tone at the wrap stays whole")
            << kana(13) + thumb + thumb << 1 << rows("", kana(13) + thumb, " " + thumb, "");
        QTest::newRow("marked, pair at the wrap counts one")
            << repeat("a", 28) + smile + "b" << 2 << rows("", repeat("a", 28) + smile, " b", "");
        QTest::newRow("marked, accents count nothing")
            << repeat("e\u0301", 29) << 2 << rows(repeat("e\u0301", 29), "", "", "");
    }
    void textLineInQuestionRows() {
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        QFETCH(RowSet, expected);

        QCOMPARE(LayoutQuestion(Line{line, LineClass(lineClass)}), expected);
    }

    void textLineInAnswerRowsBehindTheBlankColumn_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<RowSet>("expected");
        QTest::newRow("short line") << "こたえ" << rows("こたえ", W, W, W + W);
        QTest::newRow("split line") << "よみ" + W + "かた" << rows(W, "よみ", W + "かた", W + W);
        QTest::newRow("wrapped line")
            << kana(16) << rows(W, kana(14), " " + kana(16).mid(14), W + W);
    }
    void textLineInAnswerRowsBehindTheBlankColumn() {
        QFETCH(QString, line);
        QFETCH(RowSet, expected);

        QCOMPARE(LayoutAnswer(Line{line, LineClass::WideText}), expected);
    }

    void blankAnswer() { QCOMPARE(BlankAnswer(), rows(W, W, W, W + W)); }

    void widthRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exponentRow");
        QTest::addColumn<int>("quarters");
        QTest::newRow("full-width") << "あ√―÷×" << false << 20;
        QTest::newRow("half-width") << "a (.ｶ" << false << 10;
        QTest::newRow("exponent row halves") << W + W + "２" << true << 6;
        QTest::newRow("exponent blanks") << "  " << true << 2;
        QTest::newRow("combining marks add nothing") << "か\u3099e\u0301" << false << 6;
        QTest::newRow("surrogate pair is one full-width cell") << "𠮷" << false << 4;
        QTest::newRow("emoji sequences are one cell each")
            << "\U0001F44D\U0001F3FD\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469" << false << 12;
        QTest::newRow("half-width sound mark is a cell of its own") << "ｶﾞ" << false << 4;
        QTest::newRow("superscript two is full-width") << "\u00B2" << false << 4;
    }
    void widthRule() {
        QFETCH(QString, text);
        QFETCH(bool, exponentRow);
        QFETCH(int, quarters);
        QCOMPARE(Quarters(text, exponentRow), quarters);
    }
};

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
