/*
 * Checks how reading marks in a line of text are parsed, laid out over rows and shown or hidden.
 * The tables feed lines with 《》 and ｜ marks to the parser, which gives the plain text and the
 * place of each reading, and then to the ruby layouts, whose rows are held against hand-written
 * rows or against the plain layouts of the same line. Plain text and row positions are both
 * counted in UTF-16 units, the first in the line without its marks, the second in the finished
 * row. The slots share no state, so they may run in any order.
 */
#include "layout/Layout.h"
#include "layout/Ruby.h"

#include <QTest>

// Both types are columns of the data tables, and Qt Test stores such values by their meta-type.
// The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(RubyText)
Q_DECLARE_METATYPE(RowSet)

namespace {

using Annotations = QList<RubyAnnotation>;

// The result expected of a good line: its text with the used marks taken out, and bases that are
// counted in that text.
RubyText read(const QString& plain, const Annotations& annotations) {
    return {plain, annotations, RubyError::None};
}

// The result expected of a faulty line: the text as written, marks included, and no readings at
// all, not even those that stand before the fault.
RubyText fault(const QString& text, RubyError error) {
    return {text, {}, error};
}

using Ruby = RowSet::Ruby;

// The rows of a text line: the main row, or the upper and lower rows.
RowSet textRows(const QString& main, const QList<Ruby>& mainRuby) {
    // Rows not set here stay as a new RowSet has them. The layout tests compare all four rows, so
    // text that strays into another row fails too.
    RowSet rows;
    rows[RowSet::Main] = main;
    rows.ruby[RowSet::Main] = mainRuby;
    return rows;
}

RowSet twoRows(const QString& upper, const QList<Ruby>& upperRuby, const QString& lower,
               const QList<Ruby>& lowerRuby) {
    RowSet rows;
    rows[RowSet::Upper] = upper;
    rows[RowSet::Lower] = lower;
    rows.ruby[RowSet::Upper] = upperRuby;
    rows.ruby[RowSet::Lower] = lowerRuby;
    return rows;
}

} // namespace

class TestRuby : public QObject {
    Q_OBJECT
private slots:
    // In each row an annotation reads as start, length and reading. The line class travels as an
    // int and is cast back in parse().
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<RubyText>("expected");
        const int expression = int(LineClass::Expression);
        const int wide = int(LineClass::WideText);
        const int marked = int(LineClass::MarkedText);

        QTest::newRow("no marks") << "図書館　としょかん" << wide << read("図書館　としょかん", {});
        QTest::newRow("a bar without a reading stays") << "a|b" << expression << read("a|b", {});
        QTest::newRow("a close without an open stays") << "うみ》" << wide << read("うみ》", {});
        QTest::newRow("a bar and its base")
            << "｜図書館《としょかん》" << wide << read("図書館", {{0, 3, "としょかん"}});
        QTest::newRow("a half-width bar")
            << "|図書館《としょかん》へ" << expression << read("図書館へ", {{0, 3, "としょかん"}});
        // The bar lets a base begin with kana, where the search for a run of kanji would find only
        // 茶. The bar itself is gone from the plain text, so お is at 2 and the base is two long.
        QTest::newRow("a bar over kana and kanji")
            << "あの｜お茶《おちゃ》" << wide << read("あのお茶", {{2, 2, "おちゃ"}});
        // Without the bar the run would be all of 日本語; with it the base is the one character at 2.
        QTest::newRow("a bar cuts a run of kanji")
            << "日本｜語《ご》" << wide << read("日本語", {{2, 1, "ご"}});
        // Only the bar nearest to the reading is used up. The earlier one stays as text and is
        // counted: ｜ is 0, あ is 1 and 海 is 2.
        QTest::newRow("an earlier bar without a reading stays")
            << "｜あ｜海《うみ》" << wide << read("｜あ海", {{2, 1, "うみ"}});
        QTest::newRow("a run of kanji")
            << "海《うみ》の水" << wide << read("海の水", {{0, 1, "うみ"}});
        // With no bar, the base is the kanji directly before 《, going back as far as い. This
        // leaves 海原, at 2 and two long.
        QTest::newRow("the run stops at kana")
            << "青い海原《うなばら》" << wide << read("青い海原", {{2, 2, "うなばら"}});
        QTest::newRow("an iteration mark in the run")
            << "人々《ひとびと》" << wide << read("人々", {{0, 2, "ひとびと"}});
        // The second base is counted without the first reading and its marks: 〆, 切 and と take 0 to
        // 2, so 三ヶ月 starts at 3.
        QTest::newRow("shime and ke in the run")
            << "〆切《しめきり》と三ヶ月《さんかげつ》" << wide
            << read("〆切と三ヶ月", {{0, 2, "しめきり"}, {3, 3, "さんかげつ"}});
        // 𠮷 is a surrogate pair in a QString, so two characters make a base three units long. A
        // search that tests single units would lose it.
        QTest::newRow("a kanji beyond the basic plane")
            << "𠮷野《よしの》" << wide << read("𠮷野", {{0, 3, "よしの"}});
        // The second run stops at the reading before it: 京 alone is its base, though 東京 stands
        // unbroken in the plain text.
        QTest::newRow("two readings side by side")
            << "東《ひがし》京《きょう》" << wide
            << read("東京", {{0, 1, "ひがし"}, {1, 1, "きょう"}});
        QTest::newRow("a reading at the line's end")
            << "みずうみは湖《みずうみ》" << wide << read("みずうみは湖", {{5, 1, "みずうみ"}});
        QTest::newRow("a reading at the line's start")
            << "｜雨《あめ》がふる" << wide << read("雨がふる", {{0, 1, "あめ"}});
        QTest::newRow("a marked line")
            << "apple　林檎《りんご》" << marked << read("apple　林檎", {{6, 2, "りんご"}});
        QTest::newRow("an expression outside the markup")
            << "円《えん》の面積=r^2×3.14" << expression
            << read("円の面積=r^2×3.14", {{0, 1, "えん"}});
        // Twenty characters are the longest reading accepted; the row with twenty-one below gives
        // LongReading.
        QTest::newRow("a reading of twenty") << "字《" + QString(20, u'あ') + "》" << wide
                                             << read("字", {{0, 1, QString(20, u'あ')}});

        QTest::newRow("an open without its close")
            << "海《うみの水" << wide << fault("海《うみの水", RubyError::Unclosed);
        // A second 《 before any 》 makes the first one unclosed, even though a 》 follows later in
        // the line.
        QTest::newRow("an open inside the reading")
            << "海《う《み》" << wide << fault("海《う《み》", RubyError::Unclosed);
        QTest::newRow("an open at the line's end")
            << "海《" << wide << fault("海《", RubyError::Unclosed);
        QTest::newRow("an empty reading")
            << "海《》" << wide << fault("海《》", RubyError::EmptyReading);
        // A full-width blank does not count as a reading, so this gives the same fault as 《》.
        QTest::newRow("a reading of blanks")
            << "海《　》" << wide << fault("海《　》", RubyError::EmptyReading);
        QTest::newRow("no base at the line's start")
            << "《うみ》" << wide << fault("《うみ》", RubyError::NoBase);
        QTest::newRow("no base after kana")
            << "うみ《うみ》" << wide << fault("うみ《うみ》", RubyError::NoBase);
        // A bar with nothing after it means an empty base. The parser does not fall back to the 海
        // before the bar.
        QTest::newRow("a bar right before the reading")
            << "海｜《うみ》" << wide << fault("海｜《うみ》", RubyError::NoBase);
        // The first reading has used up 海, so the second finds no base, and the fault also drops
        // the good first reading.
        QTest::newRow("no base right after a reading")
            << "海《うみ》《うみ》" << wide << fault("海《うみ》《うみ》", RubyError::NoBase);
        QTest::newRow("a reading of twenty-one")
            << "字《" + QString(21, u'あ') + "》" << wide
            << fault("字《" + QString(21, u'あ') + "》", RubyError::LongReading);
        QTest::newRow("a reading in a numerator")
            << "[円《えん》/2]" << expression << fault("[円《えん》/2]", RubyError::InMarkup);
        QTest::newRow("a reading in a denominator")
            << "[1/円《えん》]" << expression << fault("[1/円《えん》]", RubyError::InMarkup);
        // A root's argument has no brackets to mark it, yet it counts as markup just as the parts
        // of a fraction do.
        QTest::newRow("a reading on a root's argument")
            << "r円《えん》" << expression << fault("r円《えん》", RubyError::InMarkup);
        QTest::newRow("a reading on a power")
            << "x^|円《えん》" << expression << fault("x^|円《えん》", RubyError::InMarkup);
        // Only a slash makes the brackets a fraction. Here they are plain text and are counted,
        // which puts 円 at 1.
        QTest::newRow("brackets without a slash are no fraction")
            << "[円《えん》]" << expression << read("[円]", {{1, 1, "えん"}});
        QTest::newRow("wide text has no markup")
            << "［円《えん》／２］" << wide << read("［円／２］", {{1, 1, "えん"}});
        // The line has two faults, an empty reading and then a reading without a base; the
        // leftmost is the one reported.
        QTest::newRow("the first fault counts")
            << "海《》《うみ》" << wide << fault("海《》《うみ》", RubyError::EmptyReading);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        QFETCH(RubyText, expected);
        const RubyText parsed = ParseRuby(Line{text, LineClass(lineClass)});
        QCOMPARE(parsed.error, expected.error);
        QCOMPARE(parsed.plain, expected.plain);
        // A failed QCOMPARE leaves the slot, so comparing the sizes first keeps the loop from
        // reading past the end of the expected list.
        QCOMPARE(parsed.annotations.size(), expected.annotations.size());
        for (qsizetype i = 0; i < parsed.annotations.size(); ++i) {
            const RubyAnnotation& got = parsed.annotations[i];
            const RubyAnnotation& want = expected.annotations[i];
            QCOMPARE(got.baseStart, want.baseStart);
            QCOMPARE(got.baseLength, want.baseLength);
            QCOMPARE(got.reading, want.reading);
        }
    }

    // A line without furigana, or with a fault in it, lays out as it did
    // before furigana, marks and all.
    void layoutWithoutFurigana_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        const int expression = int(LineClass::Expression);
        const int wide = int(LineClass::WideText);
        const int marked = int(LineClass::MarkedText);
        QTest::newRow("a short text line") << "図書館" << wide;
        QTest::newRow("a split text line") << "漢字　かんじ" << wide;
        // Seventeen characters, more than the fourteen that fit in the upper row.
        QTest::newRow("a wrapped text line") << "あいうえおかきくけこさしすせそたち" << wide;
        QTest::newRow("a marked line") << "apple pie" << marked;
        QTest::newRow("an expression") << "[1/2]+x^2-r3" << expression;
        QTest::newRow("a bar without a reading") << "|x|+1" << expression;
        QTest::newRow("an empty reading") << "海《》" << wide;
        QTest::newRow("a reading in a fraction") << "[1/円《えん》]" << expression;
    }
    void layoutWithoutFurigana() {
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        const Line line{text, LineClass(lineClass)};
        QCOMPARE(LayoutRubyQuestion(line), LayoutQuestion(line));
        QCOMPARE(LayoutRubyAnswer(line), LayoutAnswer(line));
    }

    // The readings of the question rows, each over its base in its row.
    void layoutQuestion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<RowSet>("expected");
        const int wide = int(LineClass::WideText);
        const int marked = int(LineClass::MarkedText);
        // A full-width character is 4 quarters wide and a kana of a reading 2. Five kana take 10
        // quarters over the 12 of the base, so no blanks are added.
        QTest::newRow("a reading as wide as its base")
            << "｜図書館《としょかん》" << wide << textRows("図書館", {{0, 3, "としょかん"}});
        QTest::newRow("a reading over kana after it")
            << "海《うみ》の水" << wide << textRows("海の水", {{0, 1, "うみ"}});
        // "としょかん" at half size takes 10 quarters over the 4 of "図":
        // two half-width blanks on each side give the 6 more.
        QTest::newRow("a reading wider than its base widens its space")
            << "本の図《としょかん》だ" << wide << textRows("本の  図  だ", {{4, 1, "としょかん"}});
        // ひがしがわ takes 10 quarters over 4, which needs two half-width blanks on each side; きょうと
        // takes 8 and needs one. Between the bases 2 + 1 blanks add up, so 京 starts at 2 + 1 + 3 =
        // 6.
        QTest::newRow("two wide readings")
            << "東《ひがしがわ》京《きょうと》" << wide
            << textRows("  東   京 ", {{2, 1, "ひがしがわ"}, {6, 1, "きょうと"}});
        QTest::newRow("a marked line")
            << "tea　茶《ちゃ》" << marked << twoRows("tea", {}, "　茶", {{1, 1, "ちゃ"}});
        // The start is counted in the row, not in the line: once the leading blank is trimmed, 海
        // moves from 1 to 0.
        QTest::newRow("trimmed blanks before the base")
            << "　海《うみ》" << wide << textRows("海", {{0, 1, "うみ"}});
        // Fourteen characters would end the upper row inside "図書館": the
        // whole base goes down.
        QTest::newRow("the wrap never parts a base")
            << "あいうえおかきくけこさしす図書館《としょかん》だ" << wide
            << twoRows("あいうえおかきくけこさしす", {}, " 図書館だ", {{1, 3, "としょかん"}});
        // The upper row takes fourteen characters. The lower one opens with a half-width blank,
        // then そ at 1, so the base is at 2.
        QTest::newRow("a reading after the wrap")
            << "あいうえおかきくけこさしすせそ海《うみ》" << wide
            << twoRows("あいうえおかきくけこさしすせ", {}, " そ海", {{2, 1, "うみ"}});
    }
    void layoutQuestion() {
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        QFETCH(RowSet, expected);
        const RowSet rows = LayoutRubyQuestion(Line{text, LineClass(lineClass)});
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(rows[r], expected[r]);
            QCOMPARE(rows.ruby[std::size_t(r)], expected.ruby[std::size_t(r)]);
        }
    }

    // An expression line keeps its columns: a reading as wide as its base
    // leaves the rows as the line without marks lays them out, and a wide
    // one widens all four rows alike.
    void layoutExpression() {
        const Line plain{QStringLiteral("[1/2]+円"), LineClass::Expression};
        const Line marked{QStringLiteral("[1/2]+円《えん》"), LineClass::Expression};
        RowSet rows = LayoutRubyAnswer(marked);
        const RowSet expected = LayoutAnswer(plain);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(rows[r], expected[r]);
        // The fraction takes up other columns in the main row than in the source text, so the base
        // is looked up in the plain layout. えん takes 4 quarters, just the width of 円, and may not
        // move it.
        const qsizetype base = expected[RowSet::Main].indexOf(u'円');
        QCOMPARE(rows.ruby[RowSet::Main], QList<Ruby>({{base, 1, "えん"}}));

        rows = LayoutRubyQuestion(
            Line{QStringLiteral("[1/2]+円《えんしゅうりつ》+1"), LineClass::Expression});
        // All rows must end up as wide as the main row, or numerators and exponents would no
        // longer stand over their columns. The exponent row is measured with its own flag.
        const int width = Quarters(rows[RowSet::Main], false);
        for (int r = 1; r < 4; ++r)
            QCOMPARE(Quarters(rows[r], r == RowSet::Exponent), width);
        // On an empty list value(0) gives a default entry, where an index would read out of range.
        const RowSet::Ruby ruby = rows.ruby[RowSet::Main].value(0);
        QCOMPARE(QStringView(rows[RowSet::Main]).mid(ruby.start, ruby.length), u"円");
        QVERIFY(rows[RowSet::Main].contains(QStringLiteral("   円   ")));
        // Seven kana take 14 quarters. 円 with three half-width blanks on each side offers 4 + 12 =
        // 16, while two on each side would give only 12.
        QVERIFY(ReadingQuarters(ruby.reading) <= 4 + 4 * 3);
    }

    // ふりがな's rows: なし lays the line out as though it had no marks, the
    // bases kept as text and nothing widened; いつも and 答えで keep the
    // readings, so that a reading that comes with the answer moves nothing.
    void layoutShown_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<QString>("plain");
        const int wide = int(LineClass::WideText);
        QTest::newRow("base with its bar") << "｜図書館《としょかん》" << wide << "図書館";
        QTest::newRow("wide reading") << "力《ちから》を合わせる" << wide << "力を合わせる";
        QTest::newRow("kanji run with 々") << "人々《ひとびと》の声" << wide << "人々の声";
        // The base is characters 13 to 15 of the plain line, across the end of a row of fourteen.
        // With the readings off, the line has to wrap just as the bare text does.
        QTest::newRow("over the wrap") << "あいうえおかきくけこさし｜図書館《としょかん》です"
                                       << wide << "あいうえおかきくけこさし図書館です";
        QTest::newRow("expression")
            << "[1/2]+円《えん》" << int(LineClass::Expression) << "[1/2]+円";
        QTest::newRow("fault kept as written") << "海《うみ" << wide << "海《うみ";
        QTest::newRow("no marks") << "図書館" << wide << "図書館";
    }
    void layoutShown() {
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        QFETCH(QString, plain);
        const Line line{text, LineClass(lineClass)};
        // Taking the marks out keeps the line class, which the layout needs to choose its rows.
        QCOMPARE(WithoutRuby(line), (Line{plain, LineClass(lineClass)}));
        const Line bare{plain, LineClass(lineClass)};
        QCOMPARE(LayoutShownQuestion(line, RubyShown::Never), LayoutQuestion(bare));
        QCOMPARE(LayoutShownAnswer(line, RubyShown::Never), LayoutAnswer(bare));
        // Both settings must give the same rows, or the text would shift when the answer brings
        // the readings in.
        for (const RubyShown shown : {RubyShown::Always, RubyShown::WithAnswer}) {
            QCOMPARE(LayoutShownQuestion(line, shown), LayoutRubyQuestion(line));
            QCOMPARE(LayoutShownAnswer(line, shown), LayoutRubyAnswer(line));
        }
    }

    // The words of --ruby and of the settings file, and nothing else.
    void rubyShownNames() {
        for (const RubyShown shown : {RubyShown::Always, RubyShown::WithAnswer, RubyShown::Never})
            QCOMPARE(RubyShownNamed(RubyShownName(shown)), std::optional(shown));
        // The round trip above would still pass if a word were changed on both sides, so one word
        // is pinned here.
        QCOMPARE(RubyShownName(RubyShown::WithAnswer), QStringLiteral("answer"));
        // Names match exactly: another case, an added letter or a leading blank gives no value
        // instead of a near match.
        for (const char* other : {"", "Always", "answers", " never", "いつも", "1"})
            QCOMPARE(RubyShownNamed(QString::fromUtf8(other)), std::nullopt);
    }
};

// This main creates no application object, which is enough for parsing and layout. A slot that
// opens a window or paints text would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestRuby)
#include "tst_ruby.moc"
