#include "layout/ExpressionLayout.h"
#include "layout/Layout.h"
#include "layout/RowSet.h"
#include "support/Fractions.h"
#include "text/TextHelpers.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

// Expected rows are spelled with these so that blanks can be counted:
// W(n) is n ideographic spaces (U+3000, full-width blanks), H(n) n half-width
// blanks (U+0020) and Bar(n) n bars "―" (U+2015). Everything else is typed
// as the rows show it: "１", "ｘ", "＋" (U+FF0B), "－" (U+FF0D), "×" (U+00D7),
// "÷" (U+00F7), "√" (U+221A), "［" (U+FF3B).
QString W(int n = 1) {
    return QString(n, QChar(0x3000));
}
QString H(int n = 1) {
    return QString(n, QChar(u' '));
}
QString Bar(int n = 1) {
    return QString(n, QChar(0x2015));
}

int quarters(const RowSet& rows, int r) {
    return Quarters(rows[r], r == RowSet::Exponent);
}

// What the answer rows hold before LayoutAnswer: one full-width column of
// blanks in every row.
RowSet answerBlanking() {
    RowSet blanking;
    for (int r = 0; r < 4; ++r)
        blanking[r] = W();
    blanking[RowSet::Exponent] = W(2);
    return blanking;
}

RowSet joined(const RowSet& first, const RowSet& second) {
    RowSet both = first;
    for (int r = 0; r < 4; ++r)
        both[r] += second[r];
    return both;
}

// Adds up in `upperShort` and `lowerShort` the half-width blanks by which
// the shorter part of each fraction of a line ends short of its bar, and
// counts the fractions.
struct FractionCensus {
    int upperShort = 0;
    int lowerShort = 0;
    int fractions = 0;
};

FractionCensus censusOf(const QString& line) {
    FractionCensus census;
    for (const FractionSpan& fraction : ScanFractions(line).fractions) {
        const int shortfall = int(fraction.imbalance());
        const int missing = 2 * shortfall - std::min(shortfall, 6) - std::min(shortfall, 3);
        (fraction.numerator() < fraction.denominator() ? census.upperShort : census.lowerShort) +=
            missing;
        ++census.fractions;
    }
    return census;
}

// One row of the layout table: a line and the four rows it lays out.
void addRow(const char* name, const QString& line, const QString& main, const QString& upper,
            const QString& lower, const QString& exponent) {
    QTest::newRow(name) << line << main << upper << lower << exponent;
}

// A line of `length` pieces picked from `alphabet`; a piece is one code
// unit, or a surrogate pair that stands whole in the alphabet.
QString randomLine(std::mt19937& random, QStringView alphabet, int length) {
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    QString line;
    for (int k = 0; k < length; ++k) {
        qsizetype at = pick(random);
        if (alphabet[at].isLowSurrogate())
            --at;
        line += alphabet.sliced(at, alphabet[at].isHighSurrogate() ? 2 : 1);
    }
    return line;
}

} // namespace

class TestExpression : public QObject {
    Q_OBJECT
private slots:
    void layout_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("exponent");

        // The special characters, one by one.
        addRow("caret appends nothing", "^", "", "", "", "");
        addRow("fraction", "[1/2]", Bar(), "１", "２", W(2));
        addRow("root sign", "r", "√", W(), W(), W(2));
        addRow("slash is division", "6/3", "６÷３", W(3), W(3), W(6));
        addRow("close bracket appends nothing", "1]2", "１２", W(2), W(2), W(4));
        addRow("plus", "1+2", "１＋２", W(3), W(3), W(6));
        addRow("minus", "5-4", "５－４", W(3), W(3), W(6));
        addRow("times", "2*3", "２×３", W(3), W(3), W(6));
        addRow("brackets and point stay half-width", "(1.5)", "(１.５)",
               H() + W() + H() + W() + H(), H() + W() + H() + W() + H(),
               H(2) + W(2) + H(2) + W(2) + H(2));

        // Ordinary characters in each mode.
        addRow("plain letter", "a", "ａ", W(), W(), W(2));
        addRow("blank is ordinary", "1 2", "１" + W() + "２", W(3), W(3), W(6));
        addRow("half-width katakana", "ｶ", "カ", W(), W(), W(2));
        addRow("katakana with its mark is one column", "ﾊﾟﾝ", "パン", W(2), W(2), W(4));
        addRow("mark that combines with nothing", "ｱﾞ", "ア゛", W(2), W(2), W(4));
        addRow("katakana with its mark raised whole", "x^ｶﾞ2", "ｘ" + H(2), W() + H(2), W() + H(2),
               W(2) + "ガ２");
        addRow("katakana with its mark under a root", "rｶﾞ", "√ガ", W() + Bar(), W(2), W(4));
        // A character is a cluster, one column however many code units it
        // takes: a surrogate pair, an accented letter, an emoji sequence.
        addRow("surrogate pair is one column", "𠮷", "𠮷", W(), W(), W(2));
        addRow("surrogate pair raised whole", "x^𠮷+1", "ｘ" + H() + "＋１", W() + H() + W(2),
               W() + H() + W(2), W(2) + "𠮷" + W(4));
        addRow("surrogate pair under a root", "r𠮷2", "√𠮷２", W() + Bar(2), W(3), W(6));
        addRow("raised digit after a pair", "^𠮷2a", H(2) + "ａ", H(2) + W(), H(2) + W(),
               "𠮷２" + W(2));
        addRow("accented letter is one column", "e\u0301+1", "ｅ\u0301＋１", W(3), W(3), W(6));
        addRow("combining sound mark stays with its kana", "か\u3099=1", "か\u3099＝１", W(3), W(3),
               W(6));
        addRow("emoji with skin tone is one column", "1+\U0001F44D\U0001F3FD",
               "１＋\U0001F44D\U0001F3FD", W(3), W(3), W(6));
        addRow("flag and joined emoji are one column each",
               "\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469",
               "\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469", W(2), W(2), W(4));
        addRow("accented letter raised whole", "x^e\u03012", "ｘ" + H(2), W() + H(2), W() + H(2),
               W(2) + "ｅ\u0301２");
        // A special character that carries a mark is ordinary, and so is a
        // digit with a mark for the digit test.
        addRow("plus with a mark is ordinary", "^2+\u0301", H() + "＋\u0301", H() + W(), H() + W(),
               "２" + W(2));
        addRow("digit with a mark ends the raised run", "x^23\u0301", "ｘ" + H() + "３\u0301",
               W() + H() + W(), W() + H() + W(), W(2) + "２" + W(2));
        addRow("empty line", "", "", "", "", "");
        addRow("exponent", "x^2", "ｘ" + H(), W() + H(), W() + H(), W(2) + "２");
        addRow("root", "r2", "√２", W() + Bar(), W(2), W(4));

        // How the modes begin and end.
        addRow("raised digits end before plus", "x^12+1", "ｘ" + H(2) + "＋１", W() + H(2) + W(2),
               W() + H(2) + W(2), W(2) + "１２" + W(4));
        addRow("raised letter and its digit", "^a2b", H(2) + "ｂ", H(2) + W(), H(2) + W(),
               "ａ２" + W(2));
        addRow("raised single letter", "^ab", H() + "ｂ", H() + W(), H() + W(), "ａ" + W(2));
        addRow("slash ends superscript", "^/2", "÷２", W(2), W(2), W(4));
        addRow("plus ends superscript", "^+2", "＋２", W(2), W(2), W(4));
        addRow("minus ends superscript", "^-2", "－２", W(2), W(2), W(4));
        addRow("times ends superscript", "^*2", "×２", W(2), W(2), W(4));
        addRow("open bracket keeps superscript", "x^(2)", "ｘ(" + H() + ")", W() + H(3), W() + H(3),
               W(2) + H(2) + "２" + H(2));
        addRow("close bracket keeps superscript", "^)2", ")" + H(), H(2), H(2), H(2) + "２");
        addRow("point keeps superscript", "^.2", "." + H(), H(2), H(2), H(2) + "２");
        addRow("close square bracket keeps superscript", "^]2", H(), H(), H(), "２");
        addRow("fraction keeps superscript", "^[1/2]3", Bar() + H(), "１" + H(), "２" + H(),
               W(2) + "３");
        addRow("root sign keeps superscript, root outlasts it", "^r2xy", "√" + H() + "ｘｙ",
               W() + H() + Bar() + W(), W() + H() + W(2), W(2) + "２" + W(4));
        addRow("both modes, root first", "r^2x", "√" + H() + "ｘ", W() + H() + Bar(),
               W() + H() + W(), W(2) + "２" + W(2));
        addRow("root over digit run", "r12", "√１２", W() + Bar(2), W(3), W(6));
        addRow("root ends before letter", "r2a", "√２ａ", W() + Bar() + W(), W(3), W(6));
        addRow("root over letter and its digit", "ra2b", "√ａ２ｂ", W() + Bar(2) + W(), W(4), W(8));
        addRow("root ends at next operator", "r2+3", "√２＋３", W() + Bar() + W(2), W(4), W(8));
        addRow("operator keeps root", "r+2", "√＋２", W(2) + Bar(), W(3), W(6));
        addRow("brackets keep root", "r(2)", "√(２)", W() + H() + Bar() + H(),
               W() + H() + W() + H(), W(2) + H(2) + W(2) + H(2));
        addRow("fraction keeps root", "r[1/2]3", "√" + Bar() + "３", W() + "１" + Bar(),
               W() + "２" + W(), W(6));
        addRow("root sign inside a word", "ar2", "ａ√２", W(2) + Bar(), W(3), W(6));
        addRow("uppercase R is ordinary", "R2", "Ｒ２", W(2), W(2), W(4));
        addRow("wide plus is ordinary", "1＋2", "１＋２", W(3), W(3), W(6));
        addRow("wide plus under root", "r＋2", "√＋２", W() + Bar(2), W(3), W(6));
        addRow("wide plus raised", "^＋2", H(2), H(2), H(2), "＋２");

        // The digit test knows the ASCII digits only.
        addRow("wide digit is no digit", "^2３", H() + "３", H() + W(), H() + W(), "２" + W(2));

        // Fractions: bar widths, centring and the shortfall of a short part.
        addRow("equal parts", "[12/34]", Bar(2), "１２", "３４", W(4));
        addRow("numerator one shorter", "[1/23]", Bar(2), H() + "１" + H(), "２３", W(4));
        addRow("numerator two shorter", "[1/234]", Bar(3), H(2) + "１" + H(2), "２３４", W(6));
        addRow("denominator three shorter", "[1234/5]", Bar(4), "１２３４", H(3) + "５" + H(3),
               W(8));
        addRow("four shorter ends one blank short", "[1/23456]+1", Bar(5) + "＋１",
               H(4) + "１" + H(3) + W(2), "２３４５６" + W(2), W(14));
        addRow("five shorter ends two blanks short", "[1/234567]", Bar(6), H(5) + "１" + H(3),
               "２３４５６７", W(12));
        addRow("seven shorter ends five blanks short", "[12345678/9]", Bar(8), "１２３４５６７８",
               H(6) + "９" + H(3), W(16));
        addRow("empty parts", "[/]", "", "", "", "");
        addRow("empty parts then digit", "[/]1", "１", W(), W(), W(2));
        addRow("empty numerator", "[/12]", Bar(2), H(4), "１２", W(4));
        addRow("empty denominator", "[12/]", Bar(2), "１２", H(4), W(4));
        addRow("empty numerator under four columns", "[/1234]", Bar(4), H(7), "１２３４", W(8));
        addRow("fractions joined by slash", "[1/2]/[3/4]", Bar() + "÷" + Bar(), "１" + W() + "３",
               "２" + W() + "４", W(6));
        addRow("slash before any fraction", "1/[2/3]", "１÷" + Bar(), W(2) + "２", W(2) + "３",
               W(6));
        addRow("operators inside are widened", "[1+2/3*4]", Bar(3), "１＋２", "３＊４", W(6));
        addRow("second slash belongs to denominator", "[1-2/3/4]", Bar(3), "１－２", "３／４",
               W(6));
        addRow("markup inside is plain text", "[(a)/r^2]", Bar(3), "（ａ）", "ｒ＾２", W(6));
        addRow("open bracket inside numerator", "[[1/2]", Bar(2), "［１", H() + "２" + H(), W(4));
        addRow("fraction ends at its first close bracket", "[[1/2]/3]", Bar(2) + "÷３",
               "［１" + W(2), H() + "２" + H() + W(2), W(8));
        addRow("parts measured widened", "[ｶﾞｯｺｳ/ｶﾞ]", Bar(4), "ガッコウ", H(3) + "ガ" + H(3),
               W(8));
        addRow("katakana parts of one column", "[ﾊﾟ/ｶ]", Bar(), "パ", "カ", W(2));
        addRow("surrogate pair in a part", "[𠮷/1]", Bar(), "𠮷", "１", W(2));
        addRow("accented letters in a part", "[e\u0301e\u0301/1]", Bar(2), "ｅ\u0301ｅ\u0301",
               H() + "１" + H(), W(4));

        // A "[" without a "/" and after it a "]" is an ordinary character.
        addRow("lone open bracket", "[", "［", W(), W(), W(2));
        addRow("open bracket without slash", "[1", "［１", W(2), W(2), W(4));
        addRow("open bracket without close", "[1/2", "［１÷２", W(4), W(4), W(8));
        addRow("close before slash", "[1]/2", "［１÷２", W(4), W(4), W(8));
        addRow("close before slash, another close after", "[1]2/3]", "［１２÷３", W(5), W(5),
               W(10));
        addRow("run of open brackets", "[[[", "［［［", W(3), W(3), W(6));
        addRow("stray bracket then fraction", "[1][2/3]", "［１" + Bar(), W(2) + "２", W(2) + "３",
               W(6));
        addRow("stray bracket raised, digit follows", "^[2", H(2), H(2), H(2), "［２");
        addRow("stray bracket raised, letter follows", "^[a", H() + "ａ", H() + W(), H() + W(),
               "［" + W(2));
        addRow("stray bracket under root", "r[2", "√［２", W() + Bar(2), W(3), W(6));
    }
    void layout() {
        QFETCH(QString, line);
        QFETCH(QString, main);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, exponent);
        const RowSet rows = ExpressionPieces(line);
        QCOMPARE(rows[RowSet::Main], main);
        QCOMPARE(rows[RowSet::Upper], upper);
        QCOMPARE(rows[RowSet::Lower], lower);
        QCOMPARE(rows[RowSet::Exponent], exponent);
    }

    // An expression answer is the same as the question, one full-width
    // column to the right, behind the blanking that LayoutQuestion left.
    void answerRows_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("mixed markup") << "x^2+[1/23]-r12";
        QTest::newRow("short part") << "[1/23456]";
        QTest::newRow("stray bracket") << "^[2";
        QTest::newRow("empty line") << "";
    }
    void answerRows() {
        QFETCH(QString, line);
        const Line current{line, LineClass::Expression};
        const RowSet mon = LayoutQuestion(current);
        const RowSet question = ExpressionPieces(line);
        QCOMPARE(mon, question);
        const RowSet kota = LayoutAnswer(current);
        QCOMPARE(kota, joined(answerBlanking(), question));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(quarters(kota, r) - quarters(mon, r), 4);
    }

    // Nothing carries over from one line to the next: modes start off and a
    // fraction never spans two lines.
    void modesStartOffEveryLine_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondMain");
        QTest::newRow("superscript") << "x^"
                                     << "2"
                                     << "２";
        QTest::newRow("root") << "r"
                              << "2"
                              << "２";
        QTest::newRow("both") << "r^"
                              << "23"
                              << "２３";
        QTest::newRow("fraction split over two lines") << "[1/"
                                                       << "2]"
                                                       << "２";
    }
    void modesStartOffEveryLine() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, secondMain);
        const RowSet plain = ExpressionPieces(second);
        QCOMPARE(plain[RowSet::Main], secondMain);
        QCOMPARE(plain[RowSet::Upper], W(secondMain.size()));
        RowSet rows;
        LayoutExpression(rows, first);
        LayoutExpression(rows, second);
        QCOMPARE(rows, joined(ExpressionPieces(first), plain));

        QCOMPARE(LayoutAnswer(Line{second, LineClass::Expression}),
                 joined(answerBlanking(), plain));
    }

    // The column rule: over generated lines of markup, every step appends
    // the same width to all four rows except the shorter part of a fraction
    // whose widened parts differ by more than 3 characters, which falls short
    // of its bar by a known number of half-width blanks. So when every
    // fraction's parts differ by at most 3, all four rows end equally wide. A
    // malformed "[" is an ordinary character and keeps the columns; the
    // alphabet holds katakana with sound marks, a surrogate pair, combining
    // marks and a skin tone that join the character before them, but no
    // control character, whose wide form is itself and half-width.
    void columnsStayInLine() {
        const QString alphabet =
            QStringLiteral("^[[[r//]]]+-*().^r0123456789xyR ＋あｶﾊﾞﾞﾟ１𠮷\u0301\u3099\U0001F3FD");
        std::mt19937 random(20240501);
        std::uniform_int_distribution<int> length(0, 40);
        int alignedWithFractions = 0;
        int shortLines = 0;
        for (int n = 0; n < 30000; ++n) {
            const QString line = randomLine(random, alphabet, length(random));
            const RowSet rows = ExpressionPieces(line);
            const FractionCensus census = censusOf(line);
            const int width = quarters(rows, RowSet::Main);
            QCOMPARE(quarters(rows, RowSet::Exponent), width);
            QCOMPARE(quarters(rows, RowSet::Upper), width - 2 * census.upperShort);
            QCOMPARE(quarters(rows, RowSet::Lower), width - 2 * census.lowerShort);
            if (census.upperShort + census.lowerShort > 0) {
                ++shortLines;
                continue;
            }
            for (int r = 0; r < 4; ++r)
                QCOMPARE(quarters(rows, r), width);
            if (census.fractions > 0)
                ++alignedWithFractions;
        }
        // The generator must reach both kinds of line for the rule to say much.
        QVERIFY2(alignedWithFractions > 1000, "too few aligned lines with fractions");
        QVERIFY2(shortLines > 100, "too few lines with a short fraction part");
    }

    // Garbage of any length and content lays out without failure, and no
    // row grows by more than the line allows: one unit per character in rows
    // 0 to 2 and two in the exponent row.
    void garbageNeverFails() {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> unit(0, 0xFFFF);
        std::uniform_int_distribution<int> markup(0, 11);
        const QString special = QStringLiteral("^[r/]+-*().9");
        QList<QString> lines;
        for (int length = 0; length < 300; ++length) {
            for (int k = 0; k < 10; ++k) {
                QString line;
                for (int c = 0; c < length; ++c)
                    line += k % 2 ? QChar(char16_t(unit(random))) : special[markup(random)];
                lines << line;
            }
        }
        lines << QString(10000, u'[') << QString(10000, u'/') << QString(10000, u']')
              << QStringLiteral("[/").repeated(5000) << QStringLiteral("[]").repeated(5000)
              << QStringLiteral("[").repeated(5000) + u'/' << QStringLiteral("^r").repeated(5000)
              << QStringLiteral("r") + QString(10000, u'1')
              << QStringLiteral("[") + QString(10000, u'1') + QStringLiteral("/]");

        for (const QString& line : std::as_const(lines)) {
            const RowSet rows = ExpressionPieces(line);
            for (int r = 0; r < 3; ++r)
                QVERIFY(rows[r].size() <= line.size());
            QVERIFY(rows[RowSet::Exponent].size() <= 2 * line.size());

            const Line current{line, LineClass::Expression};
            QCOMPARE(LayoutAnswer(current), joined(answerBlanking(), LayoutQuestion(current)));
        }
        QCOMPARE(ExpressionPieces(QString(10000, u'['))[RowSet::Main], QString(10000, u'［'));
    }
};

QTEST_APPLESS_MAIN(TestExpression)
#include "tst_expression.moc"
