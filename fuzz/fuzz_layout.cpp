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
// the text-line layout keeps every character of the trimmed line and wraps
// after its limit counted in clusters, never inside one (a letter and its
// marks, an emoji sequence), and that an answer comes out as the same pieces
// behind the answer rows' blanking. The checks of a line (the rows the board
// cuts, the slips of the markup) run on it too. Furigana: the reading of
// the marks keeps the line whole when it finds a fault and leaves no mark of
// a reading in the text when it finds none, and the rows with readings put
// every reading over a base inside its row.

#include "FuzzCheck.h"

#include "bank/QuestionBank.h"
#include "layout/ExpressionLayout.h"
#include "layout/Layout.h"
#include "layout/LineCheck.h"
#include "layout/RowSet.h"
#include "layout/Ruby.h"
#include "support/Fractions.h"
#include "text/TextHelpers.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace {

// Whether `c` is a character that Unicode joins to a neighbour it meets in
// a row where markup between them shows nothing: a flag's letter (a
// regional indicator, U+1F1E6 to U+1F1FF, whose high surrogate is U+D83C),
// the zero-width joiner, a Hangul jamo.
bool joinsWhereItMeets(QChar c, QChar next) {
    const char16_t u = c.unicode();
    const bool regionalIndicator =
        u == 0xD83C && next.unicode() >= 0xDDE6 && next.unicode() <= 0xDDFF;
    return regionalIndicator || u == 0x200D || (u >= 0x1100 && u <= 0x11FF) ||
           (u >= 0xA960 && u <= 0xA97F) || (u >= 0xD7B0 && u <= 0xD7FF);
}

// Whether the column rule covers `line`: no control character, nor one that
// joins what it meets, and every fraction that the scan takes well formed
// with parts that differ by at most 3 characters.
bool columnRuleApplies(QStringView line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        if (joinsWhereItMeets(c, i + 1 < line.size() ? line[i + 1] : QChar()))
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
    const QList<QStringView> clusters = Clusters(curText);
    if (clusters.size() < limit) {
        FUZZ_CHECK(mon[RowSet::Main] == curText && upper.isEmpty() && lower.isEmpty(),
                   "a short text line stands in the main row");
        return;
    }
    // The wrap comes at a cluster's boundary, the blanks there dropped: the
    // upper row opens the line and the lower row, behind its blank, ends it.
    FUZZ_CHECK(mon[RowSet::Main].isEmpty() && lower.startsWith(u' '),
               "a long text line wraps into the upper and lower rows");
    const QString rest = lower.mid(1);
    FUZZ_CHECK(curText.startsWith(upper) && curText.endsWith(rest) &&
                   upper.size() + rest.size() <= curText.size() &&
                   curText.mid(upper.size(), curText.size() - upper.size() - rest.size())
                       .trimmed()
                       .isEmpty(),
               "a long text line wraps whole, but for the blanks at the wrap");
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, curText);
    boundaries.setPosition(upper.size());
    FUZZ_CHECK(upper.size() == curText.size() || boundaries.isAtBoundary() ||
                   curText[upper.size()] == QChar(0xFF9E) || curText[upper.size()] == QChar(0xFF9F),
               "a wrap never cuts a cluster, but before a half-width sound mark");
    if (!rest.isEmpty()) {
        // Where the line goes on below, it wraps where the rules allow it.
        const QList<QStringView> above = Clusters(upper);
        const QList<QStringView> below = Clusters(rest);
        FUZZ_CHECK(!above.isEmpty() && MayEndRow(above.last()) && MayBeginRow(below.first()) &&
                       (upper.size() + rest.size() < curText.size() ||
                        MayBreakBetween(above.last(), below.first())),
                   "a wrap keeps the wrap rules");
        FUZZ_CHECK(above.size() <= limit || TextLineWrap(clusters, limit) > limit - 1,
                   "the upper row holds at most the limit's characters but for a long word");
    }
    FUZZ_CHECK(!hasHalfPair(upper) && !hasHalfPair(lower), "a wrap never cuts a surrogate pair");
}

void checkRuby(const Line& line) {
    const RubyText parsed = ParseRuby(line);
    if (parsed.error != RubyError::None || !HoldsRubyMarks(line.text)) {
        FUZZ_CHECK(parsed.plain == line.text && parsed.annotations.isEmpty(),
                   "a line without furigana, or with a fault in it, keeps its text");
    }
    qsizetype end = 0;
    for (const RubyAnnotation& annotation : parsed.annotations) {
        FUZZ_CHECK(annotation.baseStart >= end && annotation.baseLength > 0 &&
                       annotation.baseStart + annotation.baseLength <= parsed.plain.size(),
                   "the bases lie in the plain text in order, none empty");
        FUZZ_CHECK(!annotation.reading.isEmpty() && !annotation.reading.contains(u'《') &&
                       !annotation.reading.contains(u'》'),
                   "a reading holds no mark");
        end = annotation.baseStart + annotation.baseLength;
    }
    FUZZ_CHECK(parsed.error != RubyError::None || parsed.annotations.isEmpty() ||
                   parsed.plain.size() < line.text.size(),
               "the marks of a reading leave the text");
    for (const RowSet& rows : {LayoutRubyQuestion(line), LayoutRubyAnswer(line)}) {
        for (int r = 0; r < 4; ++r) {
            qsizetype after = 0;
            for (const RowSet::Ruby& ruby : rows.ruby[std::size_t(r)]) {
                FUZZ_CHECK(ruby.start >= after && ruby.length > 0 &&
                               ruby.start + ruby.length <= rows[r].size(),
                           "a reading stands over a base inside its row, in order");
                after = ruby.start + ruby.length;
            }
        }
    }
    if (parsed.annotations.isEmpty())
        FUZZ_CHECK(LayoutRubyQuestion(line) == LayoutQuestion(line),
                   "a line without readings lays out as before furigana");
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

    // The checks of a line take any line. A row is cut exactly when it is
    // wider than its room.
    const RowRoom room{59, 60, 60, 60};
    const bool cut = RowsCut(pieces, room);
    bool wider = false;
    for (int r = 0; r < 4; ++r)
        wider = wider || Quarters(pieces[r], r == RowSet::Exponent) > room[std::size_t(r)];
    FUZZ_CHECK(cut == wider, "a line is cut exactly where a row is wider than its room");
    for (const LineClass lineClass :
         {LineClass::Expression, LineClass::WideText, LineClass::MarkedText}) {
        const MarkupSlips slips = FindMarkupSlips(Line{line, lineClass});
        FUZZ_CHECK(lineClass == LineClass::Expression || !slips.unclosedBracket,
                   "only an expression line leaves a bracket open");
        FUZZ_CHECK(lineClass != LineClass::MarkedText || !slips.fullWidth,
                   "a marked line writes no markup");
    }
    for (const LineClass lineClass :
         {LineClass::Expression, LineClass::WideText, LineClass::MarkedText})
        checkRuby(Line{line, lineClass});
    // And as the bank would class the line read from a file.
    const Line stored = Classify(line);
    if (stored.lineClass != LineClass::Expression)
        checkTextLine(stored.text, stored.lineClass);
    return 0;
}
