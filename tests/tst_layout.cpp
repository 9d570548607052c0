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

        // A surrogate pair counts two code units, as the width rule counts
        // it; one that the wrap would cut goes whole to the lower row.
        const QString yoshi = QStringLiteral("𠮷");
        const QString smile = QStringLiteral("\U0001F600");
        QTest::newRow("pair at the wrap goes below")
            << kana(13) + yoshi + kana(3) << 1 << rows("", kana(13), " " + yoshi + kana(3), "");
        QTest::newRow("emoji at the wrap goes below")
            << kana(13) + smile << 1 << rows("", kana(13), " " + smile, "");
        QTest::newRow("pair before the wrap stays above")
            << kana(12) + yoshi + kana(2) << 1 << rows("", kana(12) + yoshi, " " + kana(2), "");
        QTest::newRow("pair right after the wrap")
            << kana(14) + yoshi << 1 << rows("", kana(14), " " + yoshi, "");
        QTest::newRow("twelve characters and a pair stay in the main row")
            << kana(12) + yoshi << 1 << rows(kana(12) + yoshi, "", "", "");
        QTest::newRow("marked, pair at the wrap goes below")
            << repeat("a", 28) + smile + "b" << 2
            << rows("", repeat("a", 28), " " + smile + "b", "");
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
