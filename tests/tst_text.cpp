/*
 * Table-driven checks of the text helpers: widening half-width characters, cutting text into the
 * characters a reader counts, composing marks, writing and reading numbers, trimming blanks, and
 * turning a speed into milliseconds. Most tests come as a pair, where a slot ending in _data fills
 * a table and the slot of the same name runs once for each row, fetching its cells by column name.
 * Two tests have no table: one compares WideForm with IsHalfWidth on random strings, the other
 * feeds NumberEntry digit strings too long to write out. The tests share no state, so they can run
 * in any order or alone.
 */
#include "text/TextHelpers.h"

#include <QTest>

#include <algorithm>
#include <optional>

#include <cmath>
#include <limits>
#include <random>

// Qt Test finds the tests through the meta-object, so a test must be a private slot, and a table
// belongs to its test by name, not by position. The names and types given to addColumn must match
// those in QFETCH exactly, or the test fails when it runs.
class TestText : public QObject {
    Q_OBJECT
private slots:
    void wideForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wide");
        QTest::newRow("digits and plus") << "1+2"
                                         << "１＋２";
        // The blank needs a rule of its own. The other ASCII characters move up by 0xFEE0, "!"
        // from U+0021 to U+FF01 and "~" from U+007E to U+FF5E, but U+0020 has to become U+3000,
        // not U+FF00.
        QTest::newRow("blank") << "a b"
                               << "ａ\u3000ｂ";
        QTest::newRow("ends of ascii") << "!~"
                                       << "！～";
        QTest::newRow("half-width katakana") << "ｶﾀｶﾅﾞ"
                                             << "カタカナ゛";
        // A katakana and the sound mark that it takes become one character.
        QTest::newRow("voiced marks composed") << "ｶﾞｯｺｳ"
                                               << "ガッコウ";
        QTest::newRow("semi-voiced mark composed") << "ﾊﾟﾝ"
                                                   << "パン";
        QTest::newRow("vu") << "ｳﾞｧｲｵﾘﾝ"
                            << "ヴァイオリン";
        // The first and last katakana of the rows that take a mark: ka to to and ha to ho for the
        // voiced one, ha to ho for the semi-voiced one. A range that is one short at either end
        // fails here.
        QTest::newRow("ends of the voiced rows") << "ｶﾞﾄﾞﾊﾞﾎﾞﾊﾟﾎﾟ"
                                                 << "ガドバボパポ";
        // Marks that the katakana before them does not take stay marks.
        QTest::newRow("semi-voiced mark on ka") << "ｶﾟ"
                                                << "カ゜";
        QTest::newRow("voiced mark on a") << "ｱﾞ"
                                          << "ア゛";
        // Unicode does have a single character for wa with a voiced mark, U+30F7, but WideForm
        // leaves the pair apart. Composing by Unicode's own tables would therefore break this row.
        QTest::newRow("voiced mark on wa") << "ﾜﾞ"
                                           << "ワ゛";
        QTest::newRow("mark alone") << "ﾞ"
                                    << "゛";
        // A katakana takes one mark at most: the first goes into the composed character, the
        // second is widened by itself.
        QTest::newRow("second mark") << "ｶﾞﾞ"
                                     << "ガ゛";
        // Composition looks for a half-width katakana before the mark. A full-width one is passed
        // through as it is, so the mark after it becomes a separate sound mark.
        QTest::newRow("half-width mark after a full-width katakana") << "カﾞ"
                                                                     << "カ゛";
        QTest::newRow("mark after a blank") << "ｶ ﾞ"
                                            << "カ\u3000゛";
        // The kanji lies beyond the basic plane and takes two UTF-16 units. Both must pass through
        // untouched while the letter after them is widened.
        QTest::newRow("surrogate pair unchanged") << "𠮷a"
                                                  << "𠮷ａ";
        QTest::newRow("already wide") << "かな漢字　１"
                                      << "かな漢字　１";
        QTest::newRow("empty") << ""
                               << "";
    }
    void wideForm() {
        QFETCH(QString, text);
        QFETCH(QString, wide);
        QCOMPARE(WideForm(text), wide);
    }

    // The class test of the bank rests on this: a text equals its wide form
    // exactly when it holds no half-width character, also now that a
    // katakana and its mark become one character.
    void equalsWideFormExactlyWithoutHalfWidth() {
        // Each of these characters is a single UTF-16 unit, which lets the loop pick one by index.
        // A character beyond the basic plane would be picked in halves. The plain space counts as
        // half-width, since WideForm changes it.
        const QString alphabet = QStringLiteral("aZ1 +ｶﾊｳｱﾜﾞﾟカガあ漢　１＋\u309B");
        // The fixed seed gives the same strings on every run with the same standard library, so a
        // failure can be repeated.
        std::mt19937 random(11);
        std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
        // Length 0 is included on purpose: an empty text has no half-width character and equals
        // its wide form, so the rule holds there too.
        std::uniform_int_distribution<int> length(0, 6);
        for (int n = 0; n < 20000; ++n) {
            QString text;
            for (int k = length(random); k > 0; --k)
                text += alphabet[pick(random)];
            const bool halfWidth = std::any_of(text.cbegin(), text.cend(), IsHalfWidth);
            // Both directions are checked at once. "ｶﾞ" has half-width characters and becomes "ガ",
            // so both sides are false; "カ" has none and stays, so both are true. The failing text
            // is printed, as no row name would show it.
            QVERIFY2((WideForm(text) == text) == !halfWidth, qPrintable(text));
        }
    }

    // The characters as a reader counts them; each row gives the clusters
    // joined by "|".
    void clusters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clusters");
        QTest::newRow("kana and kanji") << "かな漢字"
                                        << "か|な|漢|字";
        QTest::newRow("combining sound mark") << "か\u3099き"
                                              << "か\u3099|き";
        QTest::newRow("accent") << "e\u0301a"
                                << "e\u0301|a";
        QTest::newRow("surrogate pair") << "𠮷a"
                                        << "𠮷|a";
        QTest::newRow("skin tone") << "\U0001F44D\U0001F3FD!"
                                   << "\U0001F44D\U0001F3FD|!";
        // Regional indicators pair up from the left: the first two make one flag and the third is
        // left as a cluster of its own.
        QTest::newRow("flag") << "\U0001F1EF\U0001F1F5\U0001F1EF"
                              << "\U0001F1EF\U0001F1F5|\U0001F1EF";
        // Three emoji held together by two zero-width joiners, eight UTF-16 units in all, count as
        // one character.
        QTest::newRow("joined emoji") << "\U0001F468\u200D\U0001F469\u200D\U0001F467x"
                                      << "\U0001F468\u200D\U0001F469\u200D\U0001F467|x";
        // Unicode joins these to the katakana; fonts give them a cell.
        QTest::newRow("half-width sound marks stand alone") << "ｶﾞﾊﾟaﾞ"
                                                            << "ｶ|ﾞ|ﾊ|ﾟ|a|ﾞ";
        QTest::newRow("two marks") << "ｶﾞﾞ"
                                   << "ｶ|ﾞ|ﾞ";
        // Where the boundary finder parts a mark from the character before
        // it, the mark goes with it all the same.
        QTest::newRow("a mark after a control character") << "\t\u0301a"
                                                          << "\t\u0301|a";
        QTest::newRow("a spacing mark after U+FFFD at the start") << "\uFFFD\u0DDCa"
                                                                  << "\uFFFD\u0DDC|a";
        QTest::newRow("a mark at the start") << "\u0301a"
                                             << "\u0301|a";
        QTest::newRow("a character the tables do not know") << "\U0002EDE0a"
                                                            << "\U0002EDE0|a";
        // U+0BB7 is a letter, not a mark, so it must not be drawn to the U+FFFD before it, and the
        // unknown character keeps its two UTF-16 units together.
        QTest::newRow("a character the tables do not know after U+FFFD")
            << "\uFFFD\uFFFD\U0002EDE0\uFFFD\u0BB7\uFFFD"
            << "\uFFFD|\uFFFD|\U0002EDE0|\uFFFD|\u0BB7|\uFFFD";
        QTest::newRow("empty") << ""
                               << "";
    }
    // A blank is one space or ideographic space and nothing else: a space
    // with a combining mark on it draws the mark, and counts as ink.
    void blankClusters_data() {
        QTest::addColumn<QString>("cluster");
        QTest::addColumn<bool>("blank");
        QTest::newRow("space") << " " << true;
        QTest::newRow("ideographic space") << "\u3000" << true;
        QTest::newRow("space with an accent") << " \u0301" << false;
        QTest::newRow("ideographic space with a sound mark") << "\u3000\u3099" << false;
        // The question is asked of one cluster, so a run of blanks is not blank: callers have to
        // split the text first.
        QTest::newRow("two spaces") << "  " << false;
        QTest::newRow("a letter") << "a" << false;
        QTest::newRow("a tab") << "\t" << false;
    }
    void blankClusters() {
        QFETCH(QString, cluster);
        QFETCH(bool, blank);
        QCOMPARE(IsBlankCluster(cluster), blank);
        // As the clusters of a row come.
        const QList<QStringView> clusters = Clusters(cluster);
        // The same answer is expected when the cluster arrives as a view from Clusters. The two
        // spaces split into two clusters, neither of which is the text of the row, so they are
        // left out here.
        if (clusters.size() == 1)
            QCOMPARE(IsBlankCluster(clusters.front()), blank);
    }
    void clusters() {
        QFETCH(QString, text);
        QFETCH(QString, clusters);
        QStringList parts;
        for (const QStringView cluster : Clusters(text))
            parts << cluster.toString();
        // The bar marks where the cuts fall, so no text in the table may contain one itself.
        QCOMPARE(parts.join(u'|'), clusters);
        // Joined without a separator the clusters must give back the text, which shows that
        // nothing is lost, doubled or reordered.
        QCOMPARE(parts.join(QString()), text);
    }

    void composedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("composed");
        QTest::newRow("kana from a Mac") << "か\u3099き\u3099ょう"
                                         << "がぎょう";
        QTest::newRow("semi-voiced") << "ハ\u309Aン"
                                     << "パン";
        QTest::newRow("accent") << "cafe\u0301"
                                << "café";
        QTest::newRow("already composed") << "がっこう"
                                          << "がっこう";
        // A mark that no character takes stays as it is.
        QTest::newRow("mark without a precomposed form") << "あ\u3099"
                                                         << "あ\u3099";
        QTest::newRow("half-width katakana kept") << "ｶﾞ"
                                                  << "ｶﾞ";
        // Standard normalization to composed form (NFC) would replace these ideographs with their
        // unified counterparts. ComposedText has to keep them and still compose the kana that
        // follows, so normalizing the whole string at once does not pass.
        QTest::newRow("compatibility ideographs kept") << "\uFA10\uFA19\uF929か\u3099"
                                                       << "\uFA10\uFA19\uF929が";
        QTest::newRow("compatibility ideograph beyond the basic plane") << "\U0002F800e\u0301"
                                                                        << "\U0002F800é";
        QTest::newRow("empty") << ""
                               << "";
    }
    void composedText() {
        QFETCH(QString, text);
        QFETCH(QString, composed);
        QCOMPARE(ComposedText(text), composed);
        // Composing a second time must change nothing.
        QCOMPARE(ComposedText(composed), composed);
    }

    void numberText_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // A number that is not negative gets a blank where the minus sign would stand. The cast to
        // qint64 is needed because a plain int would not match the type of the column.
        QTest::newRow("zero") << qint64(0) << " 0";
        QTest::newRow("whole") << qint64(7) << " 7";
        QTest::newRow("negative") << qint64(-1) << "-1";
        QTest::newRow("large whole") << qint64(1000000000) << " 1000000000";
        // This is 2^53 + 1, which a double would round to 9007199254740992, so the digits must
        // come from the integer itself.
        QTest::newRow("beyond a double's digits")
            << qint64(9007199254740993) << " 9007199254740993";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << " 9223372036854775807";
        // The smallest value has no positive counterpart in 64 bits, so writing a minus and then
        // the negated value would overflow.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }
    void numberText() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
    }

    void trim_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("half-width blanks") << "  ab  "
                                           << "ab";
        QTest::newRow("ideographic spaces") << "\u3000ab\u3000"
                                            << "ab";
        QTest::newRow("inner blanks kept") << " a b\u3000c "
                                           << "a b\u3000c";
        QTest::newRow("only blanks") << " \u3000 "
                                     << "";
        // QString::trimmed() would drop the tab; Trim removes only the two kinds of space.
        QTest::newRow("tab is no blank") << "\tab"
                                         << "\tab";
    }
    void trim() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(Trim(text), trimmed);
    }

    void numberEntry_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "10" << 10.0;
        QTest::newRow("leading blank") << " 1" << 1.0;
        QTest::newRow("decimal") << "0.2" << 0.2;
        QTest::newRow("fraction count") << "7.5" << 7.5;
        QTest::newRow("no leading digit") << ".5" << 0.5;
        QTest::newRow("sign") << "-5" << -5.0;
        QTest::newRow("plus sign") << "+3" << 3.0;
        // NumberEntry reads as far as the text is a plain decimal and drops the rest, so "1e9"
        // stops at the "e" and gives 1. When nothing can be read the result is 0, which a caller
        // cannot tell from a typed "0".
        QTest::newRow("exponent not read") << "1e9" << 1.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("trailing text") << "25問" << 25.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("all") << "すべて" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("full-width digits") << "１０" << 0.0;
        QTest::newRow("tiny") << "0.0000001" << 0.0000001;
        QTest::newRow("ten digits") << "9999999999999" << 9999999999999.0;
    }
    void numberEntry() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a small relative difference, which suits 0.2 and 0.0000001, but
        // an expected 0 is met only by an exact 0.
        QCOMPARE(NumberEntry(text), value);
    }

    void numberEntryHugeDigitStrings() {
        // About 1e400, beyond the largest double of about 1.8e308, so the result is infinite
        // instead of an error or 0.
        QVERIFY(std::isinf(NumberEntry(QString(400, u'9'))));
        QVERIFY(NumberEntry(QString(400, u'9')) > 0);
        QVERIFY(std::isinf(NumberEntry(QStringLiteral("-") + QString(400, u'9'))));
        // The value is 1e-401, below the smallest double above zero, and falls to exactly 0.
        QCOMPARE(NumberEntry(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0.0);
    }

    // What a box holds when all it holds is one number.
    void typedNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        // A typed empty optional, since std::nullopt has a type of its own that would not match
        // the column.
        const std::optional<double> none;
        QTest::newRow("whole") << "10" << std::optional<double>(10.0);
        QTest::newRow("decimal") << "0.5" << std::optional<double>(0.5);
        QTest::newRow("blanks of both widths") << "\u3000 1.5 " << std::optional<double>(1.5);
        QTest::newRow("full-width digits") << "１０" << std::optional<double>(10.0);
        QTest::newRow("full-width point") << "０．５" << std::optional<double>(0.5);
        QTest::newRow("full-width minus") << "－１" << std::optional<double>(-1.0);
        // The escape takes exactly four hex digits, so this is the minus sign U+2212 followed by
        // the digit 2.
        QTest::newRow("minus sign") << "\u22122" << std::optional<double>(-2.0);
        QTest::newRow("full-width plus") << "＋３" << std::optional<double>(3.0);
        QTest::newRow("point first") << ".5" << std::optional<double>(0.5);
        QTest::newRow("point last") << "5." << std::optional<double>(5.0);
        // Unlike NumberEntry, TypedNumber refuses a text with anything left over: "1e9" gives no
        // value here but 1 there. It also takes full-width digits, which NumberEntry reads as 0.
        QTest::newRow("exponent") << "1e9" << none;
        QTest::newRow("second point") << "1.2.3" << none;
        QTest::newRow("trailing word") << "25問" << none;
        QTest::newRow("word") << "abc" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks only") << " \u3000" << none;
        QTest::newRow("sign alone") << "-" << none;
        QTest::newRow("point alone") << "." << none;
        QTest::newRow("blank inside") << "1 0" << none;
        QTest::newRow("all") << "すべて" << none;
    }
    void typedNumber() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(TypedNumber(text), value);
    }

    void durationMs_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("ms");
        QTest::newRow("0.2") << 0.2 << 800;
        QTest::newRow("0.5") << 0.5 << 2000;
        QTest::newRow("1") << 1.0 << 4000;
        QTest::newRow("1.5") << 1.5 << 6000;
        QTest::newRow("5") << 5.0 << 20000;
        // One unit of speed is 4000 ms. 0.015625 gives exactly 62.5 and 0.046875 exactly 187.5,
        // and both go to the even neighbour, 62 and 188. Rounding halves away from zero would give
        // 63 in the first row.
        QTest::newRow("half to even, down") << 0.015625 << 62;
        QTest::newRow("half to even, up") << 0.046875 << 188;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("negative") << -1.0 << -4000;
        // 1e9 would be 4e12 ms, more than 32 bits hold, so the result stops at the limit. The
        // limit has to be applied before the conversion to int, which is undefined for a double
        // out of range.
        QTest::newRow("too large") << 1e9 << std::numeric_limits<qint32>::max();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                                  << std::numeric_limits<qint32>::max();
        QTest::newRow("too small") << -1e9 << std::numeric_limits<qint32>::min();
    }
    void durationMs() {
        QFETCH(double, speed);
        QFETCH(int, ms);
        QCOMPARE(DurationMs(speed), ms);
    }
};

// No application object is created, so a test that needs one, for instance for an event loop,
// calls for another main macro. The moc file is included below because a Q_OBJECT class is defined
// in this source file.
QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
