/*
 * Checks how one line of text is laid out over the four rows of a question or an answer, and the
 * checks built on that layout: whether a row overruns its room, whether markup was written so that
 * it goes unnoticed, and how wide a text is. The tests are table-driven: a _data method fills the
 * columns, and the test of the same name runs once per row and fetches them by name, so column
 * names and types must agree between the two. Layout results are compared as whole row sets, so a
 * row that should stay empty is checked as well. The cut test feeds the layout's result into the
 * width check, so a change to either can make it fail.
 */
#include "layout/Layout.h"
#include "layout/LineCheck.h"

#include <QTest>

namespace {

const QString W = QStringLiteral("\u3000"); // one full-width blank

// Arguments come in the order main, upper, lower, exponent; each is stored under its own index, so
// the tables do not depend on how RowSet orders its rows.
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
    // Each of the 46 kana is a single UTF-16 unit, so kana(15).mid(14) is exactly the fifteenth
    // character. Beyond 46 the sequence starts again from あ.
    const QString alphabet = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの"
                                            "はひふへほまみむめもやゆよらりるれろわをん");
    QString text;
    for (int i = 0; i < n; ++i)
        text.append(alphabet[i % alphabet.size()]);
    return text;
}

} // namespace

// Lets a RowSet travel through a QVariant, as addColumn and QFETCH require. It has to stand
// outside any namespace, after the type is complete.
Q_DECLARE_METATYPE(RowSet)

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    // lineClass is the number that the test casts to LineClass. The rows with 1 wrap after 14
    // characters, those with 2 after 29.
    void textLineInQuestionRows_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<RowSet>("expected");

        QTest::newRow("wide, 14 characters: main row")
            << kana(14) << 1 << rows(kana(14), "", "", "");
        QTest::newRow("wide, 15 characters: wraps after 14")
            << kana(15) << 1 << rows("", kana(14), " " + kana(15).mid(14), "");
        // The wrap happens once: the lower row takes all 26 remaining characters behind one
        // half-width blank, however long it gets.
        QTest::newRow("wide, 40 characters: 14 above, 26 below")
            << kana(40) << 1 << rows("", kana(14), " " + kana(40).mid(14), "");
        QTest::newRow("marked, 29 characters: main row")
            << repeat("a", 29) << 2 << rows(repeat("a", 29), "", "", "");
        QTest::newRow("marked, 30 characters: wraps after 29")
            << repeat("a", 30) << 2 << rows("", repeat("a", 29), " a", "");
        // At a split the ideographic space itself moves to the head of the lower row, where a wrap
        // puts a half-width blank instead.
        QTest::newRow("split at the ideographic space")
            << "あいう" + W + "えおか" << 1 << rows("", "あいう", W + "えおか", "");
        // The split wins over the wrap: the upper row keeps all 30 characters, although a line
        // without the space would be parted after 14.
        QTest::newRow("split of a long line ignores the limit")
            << kana(30) + W + kana(19) << 1 << rows("", kana(30), W + kana(19), "");
        QTest::newRow("split at the first of two spaces")
            << "あ" + W + "い" + W + "う" << 1 << rows("", "あ", W + "い" + W + "う", "");
        // Untrimmed, the line has 2 + 29 + 1 = 32 characters and would wrap; trimmed, its 29 just
        // fit the main row.
        QTest::newRow("half-width blanks trimmed before measuring")
            << "  " + repeat("a", 29) + " " << 2 << rows(repeat("a", 29), "", "", "");
        // The trim has to come before the search for a split, or this leading space would part the
        // line into an empty upper row and a lower one.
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
        // The upper row holds 14 characters but 15 UTF-16 units, as the pair takes two. A cut by
        // units would fall inside the pair.
        QTest::newRow("pair at the wrap counts one")
            << kana(13) + yoshi + kana(3) << 1 << rows("", kana(13) + yoshi, " " + kana(3), "");
        QTest::newRow("thirteen characters and an emoji stay in the main row")
            << kana(13) + smile << 1 << rows(kana(13) + smile, "", "", "");
        // Fifteen characters in all: 12 kana, the pair and the first kana of the tail make 14, so
        // only the tail's second kana goes below.
        QTest::newRow("pair before the wrap")
            << kana(12) + yoshi + kana(2) << 1
            << rows("", kana(12) + yoshi + kana(1), " " + kana(2).mid(1), "");
        QTest::newRow("pair right after the wrap")
            << kana(14) + yoshi << 1 << rows("", kana(14), " " + yoshi, "");
        QTest::newRow("twelve characters and a pair stay in the main row")
            << kana(12) + yoshi << 1 << rows(kana(12) + yoshi, "", "", "");
        // Eight characters in 16 UTF-16 units: a count by units would exceed 14 and wrap the line.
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

    // Rows without text hold one full-width blank, and the exponent row holds two, since its cells
    // are half as wide: 2 x 2 quarters match the 4 of one blank in the main row.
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

    // Which lines the board cuts, in the room of the window's rows: 59
    // quarters for the main rows (at x = 20 on a board 977 px wide, 16 px a
    // quarter), 60 for the others, 59 for the answer's exponent row.
    void rowsCut_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<bool>("cutAsQuestion");
        QTest::addColumn<bool>("cutAsAnswer");
        // A full-width character takes 4 quarters, so 14 of them take 56 of the main row's 59.
        QTest::newRow("fourteen full-width characters") << kana(14) << 1 << false << false;
        // The lower row just fits: its leading half-width blank takes 2 quarters and 14 characters
        // 56, together 58 of 60. One more character, as in the next case, makes 62.
        QTest::newRow("a wide line of 28 characters, wrapped") << kana(28) << 1 << false << false;
        QTest::newRow("a wide line of 29 characters: its lower row is cut")
            << kana(29) << 1 << true << true;
        // Fourteen full-width cells take 56 quarters and fit the question's 59; the blank column
        // in front of an answer adds 4, and 60 no longer fit.
        QTest::newRow("an expression of 14 characters, cut as an answer")
            << "123+456+789+10" << 0 << false << true;
        QTest::newRow("an expression of 15 characters") << "123+456+789+101" << 0 << true << true;
        QTest::newRow("an expression of 16 characters") << "123+456+789+1011" << 0 << true << true;
        QTest::newRow("half-width brackets and points take half")
            << "(1.5+2.5)*(0.5)" << 0 << false << false;
        QTest::newRow("a fraction counts its bar")
            << "[123456789/1234567890]+12345" << 0 << true << true;
        QTest::newRow("a marked line of 29 letters") << repeat("a", 29) << 2 << false << false;
        // The wrap comes after the 29 letters a. Below it, the added blank and the 30 letters b
        // alone take 62 quarters, more than the 60 there are.
        QTest::newRow("a marked line whose lower row runs past the board")
            << repeat("a", 29) + " " + repeat("b", 30) << 2 << true << true;
        // The wrap counts characters, not width: the upper row gets 16 full-width and 13
        // half-width ones, 64 + 26 = 90 quarters.
        QTest::newRow("a marked line with full-width characters above")
            << repeat("あ", 16) + repeat("a", 14) << 2 << true << true;
        // The space kept at the head of the lower row counts too: 4 + 15 x 4 = 64 quarters.
        QTest::newRow("a split line whose second part is long")
            << "あ" + W + kana(15) << 1 << true << true;
    }
    void rowsCut() {
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        QFETCH(bool, cutAsQuestion);
        QFETCH(bool, cutAsAnswer);
        // From x = 20, 59 quarters of 16 px end at 964 on the 977 px board; a sixtieth would end
        // at 980, past its edge.
        const RowRoom question{59, 60, 60, 60};
        const RowRoom answer{59, 60, 60, 59};
        const Line current{line, LineClass(lineClass)};
        QCOMPARE(RowsCut(LayoutQuestion(current), question), cutAsQuestion);
        QCOMPARE(RowsCut(LayoutAnswer(current), answer), cutAsAnswer);
    }

    // Markup written so that the layout does not take it for markup.
    void markupSlips_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<bool>("fullWidth");
        QTest::addColumn<bool>("unclosedBracket");
        QTest::newRow("full-width fractions") << "［１／２］＋［１／３］" << 1 << true << false;
        QTest::newRow("half-width fractions") << "[1/2]+[1/3]" << 0 << false << false;
        QTest::newRow("a full-width slash in a fraction") << "[1／2]" << 0 << true << false;
        QTest::newRow("full-width brackets round a slash") << "［1/2］" << 0 << true << false;
        QTest::newRow("full-width brackets as brackets") << "［１］＋［２］" << 1 << false << false;
        // The full-width pair closes before any slash, so the slash of the later half-width
        // fraction must not be counted as belonging to it.
        QTest::newRow("brackets as brackets before a fraction")
            << "［１］と[1/2]" << 0 << false << false;
        QTest::newRow("a full-width slash alone") << "１／２" << 1 << false << false;
        QTest::newRow("a full-width caret before a digit") << "ｘ＾２＋１" << 1 << true << false;
        QTest::newRow("a full-width caret in an expression") << "x＾2" << 0 << true << false;
        QTest::newRow("a full-width caret before a letter") << "ｘ＾ｎ" << 1 << true << false;
        // A full-width caret counts as a slip only with something to raise after it; here one is
        // followed by a low line and the other ends the text.
        QTest::newRow("a face of carets") << "＾＿＾" << 1 << false << false;
        QTest::newRow("a full-width r before a digit") << "ｒ２×ｒ３" << 1 << true << false;
        QTest::newRow("a full-width r as the letter") << "2πｒ" << 0 << false << false;
        QTest::newRow("a full-width r squared") << "πｒ^2" << 0 << false << false;
        // Both slips occur in this text, yet neither is reported, because a line of this class is
        // shown as it is written.
        QTest::newRow("a marked line shows no markup")
            << "［１／２］ and [1" << 2 << false << false;
        QTest::newRow("an open bracket without its close") << "[1/2" << 0 << false << true;
        // A bracket that closes before the slash is reported like one that never closes, while
        // "[12]" below, with no slash at all, is not.
        QTest::newRow("a close before the slash") << "[1]/2" << 0 << false << true;
        QTest::newRow("a lone open bracket") << "x[" << 0 << false << true;
        QTest::newRow("brackets closed without a slash") << "[12]" << 0 << false << false;
        QTest::newRow("an open bracket in a numerator") << "[[1/2]" << 0 << false << false;
        QTest::newRow("a fraction, then an open bracket") << "[1/2]+[3" << 0 << false << true;
        // An input of extreme length: the search has to finish and still report the bracket, so
        // its cost and stack depth per open bracket matter.
        QTest::newRow("ten thousand open brackets") << QString(10000, u'[') << 0 << false << true;
    }
    void markupSlips() {
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        QFETCH(bool, fullWidth);
        QFETCH(bool, unclosedBracket);
        const MarkupSlips slips = FindMarkupSlips(Line{line, LineClass(lineClass)});
        QCOMPARE(slips.fullWidth, fullWidth);
        QCOMPARE(slips.unclosedBracket, unclosedBracket);
    }

    // Widths are in quarters of a full-width cell: 4 for a full-width character, 2 for a
    // half-width one, and half of that in the exponent row.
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
        // Three clusters of 4 quarters each: a thumb with its skin tone, a flag made of two
        // regional indicators, and two people joined by a zero-width joiner.
        QTest::newRow("emoji sequences are one cell each")
            << "\U0001F44D\U0001F3FD\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469" << false << 12;
        // Unlike the combining mark U+3099 above, the half-width sound mark takes its own 2
        // quarters beside the 2 of its kana.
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

// Runs the tests without creating an application object, so nothing tested here may depend on one,
// as fonts, widgets or an event loop would.
QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
