// Fuzz target: one line laid out as the window lays it out, by the
// expression markup and by the text-line layout, into the question rows and
// the answer rows.
//
// Checks the column rule of the expression markup: the four rows end at the
// same width in quarters for every line whose fractions' widened parts
// differ in length by at most 3, that holds no "[" opening a malformed
// fraction, and no control character (which has no full-width form and so
// stays half-width where a full column is due). Checks that no row holds
// half of a surrogate pair (the input, decoded from UTF-8, holds none), that
// the text-line layout keeps every character of the trimmed line and never
// cuts a pair at its wrap, and that an answer comes out as the same pieces
// behind the answer rows' blanking.

#include "FuzzCheck.h"

#include "bank/QuestionBank.h"
#include "layout/ExpressionLayout.h"
#include "layout/Layout.h"
#include "layout/RowSet.h"
#include "support/Fractions.h"
#include "text/TextHelpers.h"

#include <QString>

namespace {

// Whether the column rule covers `line`: no control character, and every
// fraction that the scan takes well formed with parts that differ by at most
// 3 characters.
bool columnRuleApplies(QStringView line) {
    for (const QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    const FractionScan scan = ScanFractions(line);
    if (scan.malformed)
        return false;
    for (const FractionSpan& fraction : scan.fractions) {
        if (fraction.imbalance() > 3)
            return false;
    }
    return true;
}

bool hasHalfPair(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (text[i].isSurrogate())
            return true;
    }
    return false;
}

void checkColumns(const RowSet& rows, const char* what) {
    // Counted at full size for all four rows and then the exponent row
    // halved by hand, so that an odd count in it is not rounded away.
    const int main = Quarters(rows[RowSet::Main], false);
    FUZZ_CHECK(Quarters(rows[RowSet::Upper], false) == main, what);
    FUZZ_CHECK(Quarters(rows[RowSet::Lower], false) == main, what);
    FUZZ_CHECK(Quarters(rows[RowSet::Exponent], false) == 2 * main, what);
}

// The text-line layout of `line` as class `lineClass` into the question rows.
void checkTextLine(const QString& line, LineClass lineClass) {
    const RowSet mon = LayoutQuestion(Line{line, lineClass});
    const QString curText = Trim(line);
    const qsizetype limit = WrapLimit(lineClass);
    FUZZ_CHECK(mon[RowSet::Exponent].isEmpty(), "the text-line layout never writes row 3");
    const QString& upper = mon[RowSet::Upper];
    const QString& lower = mon[RowSet::Lower];
    if (curText.contains(u'\u3000')) {
        FUZZ_CHECK(mon[RowSet::Main].isEmpty() && upper + lower == curText,
                   "a line with an ideographic space is split there, whole");
        return;
    }
    if (curText.size() < limit) {
        FUZZ_CHECK(mon[RowSet::Main] == curText && upper.isEmpty() && lower.isEmpty(),
                   "a short text line stands in the main row");
        return;
    }
    // The wrap comes after WrapLimit - 1 code units, or one sooner where a
    // surrogate pair would be cut there.
    const qsizetype wrap = limit - 1;
    const bool pairAtWrap = curText[wrap - 1].isHighSurrogate() && curText[wrap].isLowSurrogate();
    FUZZ_CHECK(mon[RowSet::Main].isEmpty() && upper.size() == (pairAtWrap ? wrap - 1 : wrap) &&
                   lower.startsWith(u' ') && upper + lower.mid(1) == curText,
               "a long text line wraps after its limit - 1 characters, whole");
    FUZZ_CHECK(!hasHalfPair(upper) && !hasHalfPair(lower), "a wrap never cuts a surrogate pair");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString line = FuzzText(data, size);

    const RowSet pieces = ExpressionPieces(line);
    if (columnRuleApplies(line))
        checkColumns(pieces, "the four rows of an expression end at the same width");
    for (int r = 0; r < 4; ++r)
        FUZZ_CHECK(!hasHalfPair(pieces[r]), "no row of an expression holds half a surrogate pair");

    // The expression as the question and then as the answer: the answer
    // rows get the same pieces behind their one column of blanks.
    const Line current{line, LineClass::Expression};
    FUZZ_CHECK(LayoutQuestion(current) == pieces,
               "LayoutQuestion lays an expression out as ExpressionPieces");
    const RowSet kota = LayoutAnswer(current);
    const QString blank = QStringLiteral("\u3000");
    FUZZ_CHECK(kota[RowSet::Main] == blank + pieces[RowSet::Main] &&
                   kota[RowSet::Upper] == blank + pieces[RowSet::Upper] &&
                   kota[RowSet::Lower] == blank + pieces[RowSet::Lower] &&
                   kota[RowSet::Exponent] == blank + blank + pieces[RowSet::Exponent],
               "an answer is the same pieces behind the answer rows' blanking");

    checkTextLine(line, LineClass::WideText);
    checkTextLine(line, LineClass::MarkedText);
    // And as the bank would class the line read from a file.
    const Line stored = Classify(line);
    if (stored.lineClass != LineClass::Expression)
        checkTextLine(stored.text, stored.lineClass);
    return 0;
}
