/*
 * Pins down how one line of text is laid out in four rows, main, upper, lower and exponent, and
 * how wide those rows come out. The tables build their expected rows with small helpers; the tests
 * pass a Line to LayoutQuestion or LayoutAnswer and compare the RowSet that comes back. The test
 * of cut lines hands such a set on to RowsCut with the room of each row, counted in the quarter
 * cells that Quarters measures. Tables hold the line's class as a number that is cast to
 * LineClass: by the rows' names, 0 is an expression, 1 wide text and 2 a marked line. The tests
 * share no changing state and can run in any order.
 */
#include "layout/Layout.h"
#include "layout/LineCheck.h"

#include <QTest>

namespace {

// Written as an escape because the character cannot be told from other blanks in the source. Being
// a QString, it also makes W + \"text\" a string concatenation.
const QString W = QStringLiteral("\u3000"); // one full-width blank

// The arguments go main, upper, lower, exponent in all the tables; each is stored under its named
// index, so the helper does not depend on how the rows are numbered.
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
    // 46 plain kana, none of them a small kana or a mark that may not begin a row, so a text from
    // kana() wraps by its length alone. Each is one UTF-16 unit, so mid(14) drops exactly 14
    // characters.
    const QString alphabet = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの"
                                            "はひふへほまみむめもやゆよらりるれろわをん");
    QString text;
    // After the 46th character the alphabet starts again with あ.
    for (int i = 0; i < n; ++i)
        text.append(alphabet[i % alphabet.size()]);
    return text;
}

} // namespace

// Lets a table column store a RowSet in a QVariant. The macro has to stand outside any namespace,
// and before the first use of the type in a column.
Q_DECLARE_METATYPE(RowSet)

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    // A wide line of up to 14 characters, or a marked one of up to 29, stays in the main row. A
    // longer one leaves the main row empty and is shared between upper and lower, the lower part
    // behind one half-width blank. An ideographic space inside the line splits it at any length
    // and stays as the first character of the lower row.
    void textLineInQuestionRows_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<RowSet>("expected");

        QTest::newRow("wide, 14 characters: main row")
            << kana(14) << 1 << rows(kana(14), "", "", "");
        QTest::newRow("wide, 15 characters: wraps after 14")
            << kana(15) << 1 << rows("", kana(14), " " + kana(15).mid(14), "");
        // The line wraps once only: all 26 remaining characters go to the lower row, however long
        // it gets.
        QTest::newRow("wide, 40 characters: 14 above, 26 below")
            << kana(40) << 1 << rows("", kana(14), " " + kana(40).mid(14), "");
        QTest::newRow("marked, 29 characters: main row")
            << repeat("a", 29) << 2 << rows(repeat("a", 29), "", "", "");
        // Seven times \"abc \" is 28 characters and the d makes 29. The blank that follows is
        // dropped, and the one before efg is the lower row's own.
        QTest::newRow("marked, 30 characters: wraps after 29")
            << repeat("abc ", 7) + "d efg" << 2 << rows("", repeat("abc ", 7) + "d", " efg", "");
        // With no place to break, the word overruns the limit in the upper row. The lower row
        // keeps its blank, and the main row is empty although nothing was wrapped.
        QTest::newRow("marked, one word of 30 letters stands whole above")
            << repeat("a", 30) << 2 << rows("", repeat("a", 30), " ", "");
        // Seven characters would fit the main row; the space alone causes the split.
        QTest::newRow("split at the ideographic space")
            << "あいう" + W + "えおか" << 1 << rows("", "あいう", W + "えおか", "");
        QTest::newRow("split of a long line ignores the limit")
            << kana(30) + W + kana(19) << 1 << rows("", kana(30), W + kana(19), "");
        // The second space is ordinary text of the lower row.
        QTest::newRow("split at the first of two spaces")
            << "あ" + W + "い" + W + "う" << 1 << rows("", "あ", W + "い" + W + "う", "");
        // Untrimmed, the line would be 2 + 29 + 1 = 32 characters and would wrap.
        QTest::newRow("half-width blanks trimmed before measuring")
            << "  " + repeat("a", 29) + " " << 2 << rows(repeat("a", 29), "", "", "");
        // Left in place, the leading space would count as a split with nothing above it.
        QTest::newRow("leading ideographic space trimmed too")
            << W + "かんじ" << 1 << rows("かんじ", "", "", "");
        QTest::newRow("empty line") << "" << 1 << rows("", "", "", "");

        // Characters are counted as clusters: a surrogate pair, a kana with
        // a combining sound mark, an emoji sequence counts one, and the wrap
        // never parts a character from its marks.
        const QString yoshi = QStringLiteral("𠮷");
        // The samples take more UTF-16 units than characters: the smile has 2, the thumb with its
        // skin tone 4. Counting by QString::size() would therefore wrap too early.
        const QString smile = QStringLiteral("\U0001F600");
        const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");
        const QString ga = QStringLiteral("か\u3099");
        // 13 + 1 = 14 characters but 15 units; a cut after 14 units would tear the pair apart.
        QTest::newRow("pair at the wrap counts one")
            << kana(13) + yoshi + kana(3) << 1 << rows("", kana(13) + yoshi, " " + kana(3), "");
        QTest::newRow("thirteen characters and an emoji stay in the main row")
            << kana(13) + smile << 1 << rows(kana(13) + smile, "", "", "");
        // 12 kana, the pair and one more kana make the 14 of the upper row, which leaves the
        // second character of kana(2) for the lower one.
        QTest::newRow("pair before the wrap")
            << kana(12) + yoshi + kana(2) << 1
            << rows("", kana(12) + yoshi + kana(1), " " + kana(2).mid(1), "");
        QTest::newRow("pair right after the wrap")
            << kana(14) + yoshi << 1 << rows("", kana(14), " " + yoshi, "");
        QTest::newRow("twelve characters and a pair stay in the main row")
            << kana(12) + yoshi << 1 << rows(kana(12) + yoshi, "", "", "");
        // Eight characters in 16 units: more units than the limit of 14, yet no wrap.
        QTest::newRow("eight kana with combining marks stay in the main row")
            << ga.repeated(8) << 1 << rows(ga.repeated(8), "", "", "");
        QTest::newRow("kana with combining marks wrap after 14")
            << ga.repeated(15) << 1 << rows("", ga.repeated(14), " " + ga, "");
        QTest::newRow("emoji with skin tone at the wrap stays whole")
            << kana(13) + thumb + thumb << 1 << rows("", kana(13) + thumb, " " + thumb, "");
        QTest::newRow("marked, pair at the wrap counts one")
            << repeat("a", 28) + smile + "b" << 2 << rows("", repeat("a", 28) + smile, " b", "");
        // 29 characters in 58 units, exactly at the limit of a marked line.
        QTest::newRow("marked, accents count nothing")
            << repeat("e\u0301", 29) << 2 << rows(repeat("e\u0301", 29), "", "", "");
    }
    void textLineInQuestionRows() {
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        QFETCH(RowSet, expected);

        QCOMPARE(LayoutQuestion(Line{line, LineClass(lineClass)}), expected);
    }

    // The wrap rules: a long text line wraps after the limit's characters
    // where Japanese or English allows it, else the wrap moves.
    void wrapRules_data() {
        // Only the upper and lower rows have columns, because each of these lines wraps and
        // wrapRules() expects the other two to be empty.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");

        // The comma is the 15th character and may not begin a row, so the upper row takes one
        // character more than its limit.
        QTest::newRow("a comma after 14 characters goes back onto the upper row")
            << kana(14) + "、" + kana(3) << 1 << kana(14) + "、"
            << " " + kana(3);
        // After the stop nothing is left for the lower row but its blank. The line still counts as
        // wrapped, since 15 characters are over the limit.
        QTest::newRow("a stop that ends the line stays with it")
            << kana(14) + "。" << 1 << kana(14) + "。"
            << " ";
        QTest::newRow("a comma before the wrap needs no rule")
            << kana(13) + "、" + kana(2) << 1 << kana(13) + "、"
            << " " + kana(2);
        // The bracket would be the 14th character and end the upper row, so the break moves in
        // front of it and leaves 13 above.
        QTest::newRow("an opening bracket is carried forward")
            << kana(13) + "「私」です" << 1 << kana(13) << " 「私」です";
        QTest::newRow("a full-width parenthesis is carried forward")
            << kana(13) + "（あ）" << 1 << kana(13) << " （あ）";
        // が is the 14th character and the small っ after it may not begin a row, so the upper row
        // ends with 15.
        QTest::newRow("a small kana goes back onto the upper row")
            << kana(13) + "がっこう" << 1 << kana(13) + "がっ"
            << " こう";
        QTest::newRow("a small katakana goes back onto the upper row")
            << kana(14) + "ャク" << 1 << kana(14) + "ャ"
            << " ク";
        QTest::newRow("the long vowel goes back onto the upper row")
            << kana(13) + "ボール" << 1 << kana(13) + "ボー"
            << " ル";
        QTest::newRow("an iteration mark goes back onto the upper row")
            << kana(13) + "人々が" << 1 << kana(13) + "人々"
            << " が";
        // 」 is the 14th character and fits, so only the stop is beyond the limit.
        QTest::newRow("a closing bracket goes back with its stop")
            << kana(13) + "」。と" << 1 << kana(13) + "」。"
            << " と";
        // Here both marks lie beyond the limit. Taking them back would make 16 characters, 64
        // quarters, more than the 60 the upper row has in rowsCut(), so the 14th character goes
        // down with them instead.
        QTest::newRow("a stop and a bracket move down with the character before")
            << kana(14) + "。」と" << 1 << kana(13) << " " + kana(14).mid(13) + "。」と";
        // The limit falls between ２ and ３, where no break is allowed, so the whole number moves
        // down.
        QTest::newRow("a number of full-width digits stays whole")
            << kana(12) + "１２３４" << 1 << kana(12) << " １２３４";
        QTest::newRow("a small kana after a kana with a combining mark")
            << kana(13) + "か\u3099っこ" << 1 << kana(13) + "か\u3099っ"
            << " こ";
        QTest::newRow("a surrogate pair before a carried bracket")
            << kana(12) + "𠮷「あ」" << 1 << kana(12) + "𠮷"
            << " 「あ」";
        // No character of this line may begin a row, so the break finds no place either way and
        // all 16 stay above.
        QTest::newRow("a line of long vowels has nowhere to wrap")
            << QString(16, u'ー') << 1 << QString(16, u'ー') << " ";

        // The 29th character falls inside \"over\", so the break goes back to the blank before it,
        // after 25 characters.
        QTest::newRow("English wraps at the blank before a word")
            << "The quick brown fox jumps over the lazy dog." << 2 << "The quick brown fox jumps"
            << " over the lazy dog.";
        QTest::newRow("English wraps at a blank after 29 characters, dropping it")
            << "The quick brown fox ran home. Then it slept." << 2
            << "The quick brown fox ran home."
            << " Then it slept.";
        // \"Yes, the quick brown fox runs\" is 29 characters; the comma is the 30th and overruns
        // the limit by one, as in Japanese.
        QTest::newRow("a comma goes back onto the upper row with its word")
            << "Yes, the quick brown fox runs, and the dog sleeps." << 2
            << "Yes, the quick brown fox runs,"
            << " and the dog sleeps.";
        // The limit falls after the n of \"doesn't\"; the apostrophe offers no break, so the word
        // moves down as a whole.
        QTest::newRow("a word with an apostrophe stays whole")
            << "The quick brown fox, it doesn't sleep." << 2 << "The quick brown fox, it"
            << " doesn't sleep.";
        // The opening parenthesis is the 29th character and may not end the row.
        QTest::newRow("a parenthesis stays with its word")
            << "A quick brown fox and a dog (lazy)." << 2 << "A quick brown fox and a dog"
            << " (lazy).";
        // There is no break before the limit, so the search goes forward to the end of the word.
        QTest::newRow("a first word longer than the limit ends the upper row")
            << "Pneumonoultramicroscopicsilicovolcanoconiosis is long" << 2
            << "Pneumonoultramicroscopicsilicovolcanoconiosis"
            << " is long";
        QTest::newRow("accented letters are a word's")
            << "Je suis allé au café du coin, très bien." << 2 << "Je suis allé au café du coin,"
            << " très bien.";
        // The English part with its blank takes 20 characters, so nine kana fill the 29. The limit
        // counts characters, not their width.
        QTest::newRow("Japanese in an English line wraps between its kana")
            << "Say it in Japanese: ありがとうございます" << 2
            << "Say it in Japanese: ありがとうございま"
            << " す";
    }
    void wrapRules() {
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        QFETCH(QString, upper);
        QFETCH(QString, lower);

        const RowSet laid = LayoutQuestion(Line{line, LineClass(lineClass)});
        // QString() is null, but a null string compares equal to an empty one, so either passes.
        QCOMPARE(laid[RowSet::Main], QString());
        QCOMPARE(laid[RowSet::Upper], upper);
        QCOMPARE(laid[RowSet::Lower], lower);
        QCOMPARE(laid[RowSet::Exponent], QString());
        // The answer rows wrap in the same place, behind their blank column.
        const RowSet answer = LayoutAnswer(Line{line, LineClass(lineClass)});
        QCOMPARE(answer[RowSet::Upper], upper);
        QCOMPARE(answer[RowSet::Lower], lower);
    }

    // Each rule on its own, as values.
    void wrapRuleCharacters() {
        // Splitting at an empty separator gives the single characters, plus an empty string at
        // each end, which the loops skip. The split goes by UTF-16 unit, so a character outside
        // the basic plane cannot be added to these lists.
        for (const QString& c :
             QStringLiteral("、。，．」』）］｝ー々ぁっゃァッャゎヵ,.)!?").split(QString())) {
            if (!c.isEmpty())
                QVERIFY2(!MayBeginRow(c), qPrintable(c));
        }
        for (const QString& c : QStringLiteral("「『（［｛([").split(QString())) {
            if (!c.isEmpty())
                QVERIFY2(!MayEndRow(c), qPrintable(c));
        }
        // The opening bracket is among these: it is barred from the end of a row, not from its
        // beginning.
        for (const QString& c : QStringLiteral("あ漢「ア1a").split(QString())) {
            if (!c.isEmpty())
                QVERIFY2(MayBeginRow(c), qPrintable(c));
        }
        // Pairs that stay together: letters of a word, a digit and its point, full-width digits,
        // and a doubled ellipsis. Kana and kanji part freely, also from a Latin letter.
        QVERIFY(!MayBreakBetween(u"a", u"b"));
        QVERIFY(!MayBreakBetween(u"1", u"."));
        QVERIFY(!MayBreakBetween(u"１", u"２"));
        QVERIFY(!MayBreakBetween(u"…", u"…"));
        QVERIFY(MayBreakBetween(u"あ", u"い"));
        QVERIFY(MayBreakBetween(u"a", u"あ"));
        QVERIFY(MayBreakBetween(u"漢", u"字"));
    }

    // A row that the answer's text does not use holds a full-width blank, while a row in use
    // begins with the text itself. The exponent row takes two blanks because its characters are
    // half as wide: 2 + 2 quarters match the 4 of a single blank elsewhere.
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

    // With no text at all, each of the four rows keeps its blank column; an empty question line
    // gives four empty rows instead.
    void blankAnswer() { QCOMPARE(BlankAnswer(), rows(W, W, W, W + W)); }

    // Which lines the board cuts, in the room of the window's rows: 59
    // quarters for the main rows (at x = 20 on a board 977 px wide, 16 px a
    // quarter), 60 for the others, 59 for the answer's exponent row.
    void rowsCut_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<bool>("cutAsQuestion");
        QTest::addColumn<bool>("cutAsAnswer");
        // 14 characters of 4 quarters are 56, within the 59 of the main row.
        QTest::newRow("fourteen full-width characters") << kana(14) << 1 << false << false;
        QTest::newRow("a wide line of 28 characters, wrapped") << kana(28) << 1 << false << false;
        // The lower row has its half-width blank and 15 characters: 2 + 60 = 62 quarters against
        // 60. With 28 characters it was 2 + 56 = 58 and fitted.
        QTest::newRow("a wide line of 29 characters: its lower row is cut")
            << kana(29) << 1 << true << true;
        // The same line can fit as a question and be cut as an answer, so a caller has to ask
        // about the layout it is going to show.
        QTest::newRow("an expression of 14 characters, cut as an answer")
            << "123+456+789+10" << 0 << false << true;
        // At a full cell for each character, 15 take 60 quarters, one more than the main row has.
        QTest::newRow("an expression of 15 characters") << "123+456+789+101" << 0 << true << true;
        QTest::newRow("an expression of 16 characters") << "123+456+789+1011" << 0 << true << true;
        // Also 15 characters, but the four brackets and three points take 2 quarters each: 7 × 2 +
        // 8 × 4 = 46.
        QTest::newRow("half-width brackets and points take half")
            << "(1.5+2.5)*(0.5)" << 0 << false << false;
        QTest::newRow("a fraction counts its bar")
            << "[123456789/1234567890]+12345" << 0 << true << true;
        QTest::newRow("a marked line of 29 letters") << repeat("a", 29) << 2 << false << false;
        // The lower row is a blank and 30 letters, 31 × 2 = 62 quarters.
        QTest::newRow("a marked line whose lower row runs past the board")
            << repeat("a", 29) + " " + repeat("b", 30) << 2 << true << true;
        // 30 characters are over the limit of 29, and the letters stay together, so the break
        // falls after the kana: 16 × 4 = 64 quarters above, too wide although well under 29
        // characters.
        QTest::newRow("a marked line with full-width characters above")
            << repeat("あ", 16) + repeat("a", 14) << 2 << true << true;
        // The space that splits the line counts in the lower row: 16 × 4 = 64 quarters.
        QTest::newRow("a split line whose second part is long")
            << "あ" + W + kana(15) << 1 << true << true;
    }
    void rowsCut() {
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        QFETCH(bool, cutAsQuestion);
        QFETCH(bool, cutAsAnswer);
        // The first number is the room of the main row and the last that of the exponent row, the
        // only one in which the two differ.
        const RowRoom question{59, 60, 60, 60};
        const RowRoom answer{59, 60, 60, 59};
        const Line current{line, LineClass(lineClass)};
        QCOMPARE(RowsCut(LayoutQuestion(current), question), cutAsQuestion);
        QCOMPARE(RowsCut(LayoutAnswer(current), answer), cutAsAnswer);
    }

    // Markup written so that the layout does not take it for markup.
    void markupSlips_data() {
        // The two flags are independent. fullWidth reports a fraction, caret or r typed in
        // full-width forms where markup seems meant; unclosedBracket reports a half-width [ that
        // does not become a fraction for want of its close.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<bool>("fullWidth");
        QTest::addColumn<bool>("unclosedBracket");
        QTest::newRow("full-width fractions") << "［１／２］＋［１／３］" << 1 << true << false;
        QTest::newRow("half-width fractions") << "[1/2]+[1/3]" << 0 << false << false;
        QTest::newRow("a full-width slash in a fraction") << "[1／2]" << 0 << true << false;
        QTest::newRow("full-width brackets round a slash") << "［1/2］" << 0 << true << false;
        // Full-width brackets are reported only with a slash between them; without one they are
        // ordinary brackets.
        QTest::newRow("full-width brackets as brackets") << "［１］＋［２］" << 1 << false << false;
        QTest::newRow("brackets as brackets before a fraction")
            << "［１］と[1/2]" << 0 << false << false;
        QTest::newRow("a full-width slash alone") << "１／２" << 1 << false << false;
        // A full-width caret counts as a slip before a digit or a letter, so the face two rows on
        // is left alone.
        QTest::newRow("a full-width caret before a digit") << "ｘ＾２＋１" << 1 << true << false;
        QTest::newRow("a full-width caret in an expression") << "x＾2" << 0 << true << false;
        QTest::newRow("a full-width caret before a letter") << "ｘ＾ｎ" << 1 << true << false;
        QTest::newRow("a face of carets") << "＾＿＾" << 1 << false << false;
        // A full-width r is a slip only when a digit follows; otherwise it is the letter, as in
        // the next two rows.
        QTest::newRow("a full-width r before a digit") << "ｒ２×ｒ３" << 1 << true << false;
        QTest::newRow("a full-width r as the letter") << "2πｒ" << 0 << false << false;
        QTest::newRow("a full-width r squared") << "πｒ^2" << 0 << false << false;
        // Both slips are in this line, but neither is reported for a marked line.
        QTest::newRow("a marked line shows no markup")
            << "［１／２］ and [1" << 2 << false << false;
        QTest::newRow("an open bracket without its close") << "[1/2" << 0 << false << true;
        // The brackets balance, yet the flag is set: the close has to come after the slash.
        QTest::newRow("a close before the slash") << "[1]/2" << 0 << false << true;
        QTest::newRow("a lone open bracket") << "x[" << 0 << false << true;
        QTest::newRow("brackets closed without a slash") << "[12]" << 0 << false << false;
        // One [ more than ], and still no slip, so the flag is not a mere count of brackets.
        QTest::newRow("an open bracket in a numerator") << "[[1/2]" << 0 << false << false;
        // The search goes on behind a complete fraction and finds the second bracket.
        QTest::newRow("a fraction, then an open bracket") << "[1/2]+[3" << 0 << false << true;
        // The same answer as for one open bracket. The length makes a search that recurses or
        // starts over at each bracket show itself.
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

    // A full-width character is 4 quarters and a half-width one 2; in the exponent row both are
    // halved, to 2 and 1.
    void widthRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exponentRow");
        QTest::addColumn<int>("quarters");
        QTest::newRow("full-width") << "あ√―÷×" << false << 20;
        // Five half-width characters, the blank and the half-width katakana included: 5 × 2 = 10.
        QTest::newRow("half-width") << "a (.ｶ" << false << 10;
        QTest::newRow("exponent row halves") << W + W + "２" << true << 6;
        QTest::newRow("exponent blanks") << "  " << true << 2;
        // 4 for か and 2 for e; the marks belong to the characters before them.
        QTest::newRow("combining marks add nothing") << "か\u3099e\u0301" << false << 6;
        QTest::newRow("surrogate pair is one full-width cell") << "𠮷" << false << 4;
        // Three sequences, a thumb with a skin tone, a flag and a joined pair of people, at 4
        // quarters each.
        QTest::newRow("emoji sequences are one cell each")
            << "\U0001F44D\U0001F3FD\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469" << false << 12;
        // Unicode's cluster rules attach this mark to the kana before it, but here it has its own
        // cell: 2 + 2 = 4. Measuring clusters alone would lose it.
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

// No application object is created, so the layout code under test has to work without one.
QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
