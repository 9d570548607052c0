#include "layout/ExpressionLayout.h"

#include "text/TextHelpers.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>

namespace {

constexpr QChar kHalfBlank = u' ';
constexpr QChar kWideBlank = u'\u3000';

// One full-width column of blanks: one ideographic space in rows 0 to 2, two
// of them at half size in the exponent row. One half-width column: one
// half-width blank, and two at half size in the exponent row.
constexpr QStringView kWideColumn = u"\u3000";
constexpr QStringView kWideExponentColumn = u"\u3000\u3000";
constexpr QStringView kHalfColumn = u" ";
constexpr QStringView kHalfExponentColumn = u"  ";
constexpr QStringView kBarColumn = u"\u2015";

// The blanks that pad the shorter part of a fraction: at most six before it
// and at most three after it. A part short of the bar by more than three
// columns therefore ends short of the bar (one half-width blank for "[1/23456]").
constexpr qsizetype kMaxPadBefore = 6;
constexpr qsizetype kMaxPadAfter = 3;

// One scan over one line, a character (a cluster, see Clusters) at a time,
// so that a letter and its accents or an emoji sequence is laid out whole in
// one column. Everything here lives for one call only: both modes start off
// for every line. Indices are 0-based positions in `clusters`.
class ExpressionScan {
public:
    ExpressionScan(RowSet& rows, QStringView text)
        : rows(rows), text(text), clusters(Clusters(text)) {}

    void run() {
        // Every code unit of the line appends at most one unit to rows 0 to 2
        // and two to the exponent row: a fraction's upper and lower rows get
        // at most its width plus three blanks, which its "[", "/" and "]"
        // cover.
        for (int r = RowSet::Main; r < RowSet::Exponent; ++r)
            rows[r].reserve(rows[r].size() + text.size());
        rows[RowSet::Exponent].reserve(rows[RowSet::Exponent].size() + 2 * text.size());

        for (qsizetype i = 0; i < clusters.size(); ++i) {
            if (!layoutSpecial(i))
                layoutOrdinary(i);
        }
    }

private:
    void append(QStringView main, QStringView upper, QStringView lower, QStringView exponent) {
        rows[RowSet::Main].append(main);
        rows[RowSet::Upper].append(upper);
        rows[RowSet::Lower].append(lower);
        rows[RowSet::Exponent].append(exponent);
    }

    // Whether character `i` is exactly `c`: a "+" that carries a combining
    // mark is an ordinary character, laid out with its mark.
    bool is(qsizetype i, QChar c) const {
        return i < clusters.size() && clusters[i].size() == 1 && clusters[i][0] == c;
    }

    // Lays out the special character at `i`, if it is one, and says whether
    // it was. The cases stand in the order in which the characters are
    // tested; the comparison is exact, so "R" and "＋" are ordinary. A "["
    // that opens no fraction counts as ordinary too.
    bool layoutSpecial(qsizetype& i) {
        if (clusters[i].size() != 1)
            return false;
        switch (clusters[i][0].unicode()) {
        case u'^':
            superscript = true;
            return true;
        case u'[':
            return layoutFraction(i);
        case u'r':
            root = true;
            append(u"\u221A", kWideColumn, kWideColumn, kWideExponentColumn);
            return true;
        case u'/':
            superscript = false;
            append(u"\u00F7", kWideColumn, kWideColumn, kWideExponentColumn);
            return true;
        case u']':
            return true;
        case u'+':
            superscript = false;
            append(u"\uFF0B", kWideColumn, kWideColumn, kWideExponentColumn);
            return true;
        case u'-':
            superscript = false;
            append(u"\uFF0D", kWideColumn, kWideColumn, kWideExponentColumn);
            return true;
        case u'*':
            superscript = false;
            append(u"\u00D7", kWideColumn, kWideColumn, kWideExponentColumn);
            return true;
        case u'(':
        case u')':
        case u'.':
            // Half-width in the main row, and so one half-width column.
            append(clusters[i], kHalfColumn, kHalfColumn, kHalfExponentColumn);
            return true;
        default:
            return false;
        }
    }

    // An ordinary character: raised while superscript mode is on (also when
    // root mode is on too), else under a bar while root mode is on, else
    // plain. A mode ends after the first raised or barred character that no
    // ASCII digit follows, so "x^12+1" raises "12" and "r2a" bars only "2".
    //
    // The character is widened as a whole, and a half-width katakana takes
    // the sound mark after it that it composes with ("ｶﾞ" gives "ガ");
    // `i` moves on to the last character it took. What the widening gives
    // is one column for each of its characters, so "ｱﾞ" gives "ア゛", two.
    void layoutOrdinary(qsizetype& i) {
        wide.resize(0);
        const QStringView cluster = clusters[i];
        // A half-width sound mark is a character of its own (see Clusters),
        // which AppendWideChar joins to the katakana before it that takes it.
        if (cluster.size() == 1 && i + 1 < clusters.size() && clusters[i + 1].size() == 1 &&
            AppendWideChar(wide, between(i, i + 2), 0) == 2) {
            ++i;
        } else {
            wide.resize(0);
            for (qsizetype k = 0; k < cluster.size();)
                k += AppendWideChar(wide, cluster, k);
        }
        // One code unit, or one surrogate pair, is one character, which
        // spares the common case the search for clusters.
        const bool single = wide.size() == 1 || (wide.size() == 2 && wide[0].isHighSurrogate());
        const QList<QStringView> parts = single ? QList<QStringView>() : Clusters(wide);
        if (superscript) {
            for (qsizetype k = single ? 1 : parts.size(); k > 0; --k)
                append(kHalfColumn, kHalfColumn, kHalfColumn, {});
            rows[RowSet::Exponent].append(wide);
            if (!digitFollows(i))
                superscript = false;
            return;
        }
        rows[RowSet::Main].append(wide);
        if (single)
            appendColumnUnder(wide);
        for (const QStringView part : parts)
            appendColumnUnder(part);
        if (root && !digitFollows(i))
            root = false;
    }

    // The blanks of rows 1 to 3 under the widened character `part` of the
    // main row, with the root's bar in the upper row while root mode is on.
    void appendColumnUnder(QStringView part) {
        const bool half = ClusterQuarters(part) == 2;
        const QStringView blank = half ? kHalfColumn : kWideColumn;
        const QStringView bar = root ? (half ? kHalfColumn : kBarColumn) : blank;
        append({}, bar, blank, half ? kHalfExponentColumn : kWideExponentColumn);
    }

    // Whether the character after `i` is an ASCII digit; past the end of the
    // line there is none. A full-width digit is no digit here: "x^2２" raises
    // the "2" and lays the "２" out plain.
    bool digitFollows(qsizetype i) const {
        const qsizetype next = i + 1;
        if (next >= clusters.size() || clusters[next].size() != 1)
            return false;
        const QChar c = clusters[next][0];
        return c >= u'0' && c <= u'9';
    }

    // The fraction that the "[" at `open` begins, if that "[" is followed by
    // a "/" and after that a "]": numerator over bar over denominator, taken
    // whole, so `i` moves on to the "]". The parts are plain text, widened:
    // "[1*2/3]" shows "１＊２" over "３". They are measured widened, in
    // characters, so "[ｶﾞｯｺｳ/ｶﾞ]" has a bar of four columns over "ガ". Lays
    // out nothing and says false for any other "[" ("[1", "[1/2", "[1]/2").
    bool layoutFraction(qsizetype& i) {
        const qsizetype open = i;
        const qsizetype slash = nextFrom(nextSlash, u'/', open);
        const qsizetype close = nextFrom(nextClose, u']', open);
        if (slash >= clusters.size() || close >= clusters.size() || close < slash)
            return false;

        const QString numerator = WideForm(between(open + 1, slash));
        const QString denominator = WideForm(between(slash + 1, close));
        const qsizetype numeratorWidth = Clusters(numerator).size();
        const qsizetype denominatorWidth = Clusters(denominator).size();
        const qsizetype width = std::max(numeratorWidth, denominatorWidth);

        QString& main = rows[RowSet::Main];
        main.resize(main.size() + width, kBar);
        QString& exponent = rows[RowSet::Exponent];
        exponent.resize(exponent.size() + 2 * width, kWideBlank);
        appendPart(rows[RowSet::Upper], numerator, width - numeratorWidth);
        appendPart(rows[RowSet::Lower], denominator, width - denominatorWidth);

        i = close;
        return true;
    }

    // The text of characters `first` up to, not including, `last`.
    QStringView between(qsizetype first, qsizetype last) const {
        const auto offset = [this](qsizetype k) {
            return k < clusters.size() ? clusters[k].data() - text.data() : text.size();
        };
        return text.sliced(offset(first), offset(last) - offset(first));
    }

    // Appends a fraction part under or over its bar. The longer part fills
    // the bar; the shorter one, `shortfall` columns narrower, gets that many
    // half-width blanks on each side, up to six before and three after:
    // "[1/234]" centres "··１··" over "２３４", while "[1/23456]" gives
    // "····１···", one half-width blank short of the bar.
    static void appendPart(QString& row, QStringView part, qsizetype shortfall) {
        Q_ASSERT_X(shortfall >= 0, "appendPart", "a fraction part wider than its bar");
        row.resize(row.size() + std::min(shortfall, kMaxPadBefore), kHalfBlank);
        row.append(part);
        row.resize(row.size() + std::min(shortfall, kMaxPadAfter), kHalfBlank);
    }

    // The index of the first character `c` at or after `from`, or the number
    // of characters when there is none. `cursor` keeps the last answer and
    // only moves forward, so every character is looked at once over the whole
    // line: a line of ten thousand "[" without a "/" costs one search, not ten
    // thousand. The answer for an earlier `from` still holds for a later one
    // as long as it does not lie before it.
    qsizetype nextFrom(qsizetype& cursor, QChar c, qsizetype from) const {
        if (cursor >= from)
            return cursor;
        cursor = from;
        while (cursor < clusters.size() && !is(cursor, c))
            ++cursor;
        return cursor;
    }

    RowSet& rows;
    const QStringView text;
    const QList<QStringView> clusters;
    // The wide form of the ordinary character being laid out, kept so that
    // its buffer serves every character of the line.
    QString wide;
    bool superscript = false;
    bool root = false;
    qsizetype nextSlash = -1;
    qsizetype nextClose = -1;
};

} // namespace

void LayoutExpression(RowSet& rows, QStringView text) {
    ExpressionScan scan(rows, text);
    scan.run();
}
