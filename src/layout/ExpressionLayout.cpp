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

// The same blanks and bars for an ordinary character of one and of two
// columns (a surrogate pair), indexed by its number of columns less one.
constexpr std::array<QStringView, 2> kWideColumns = {kWideColumn, u"\u3000\u3000"};
constexpr std::array<QStringView, 2> kWideExponentColumns = {kWideExponentColumn,
                                                             u"\u3000\u3000\u3000\u3000"};
constexpr std::array<QStringView, 2> kHalfColumns = {kHalfColumn, u"  "};
constexpr std::array<QStringView, 2> kBarColumns = {kBarColumn, u"\u2015\u2015"};

// The blanks that pad the shorter part of a fraction: at most six before it
// and at most three after it. A part short of the bar by more than three
// columns therefore ends short of the bar (one half-width blank for "[1/23456]").
constexpr qsizetype kMaxPadBefore = 6;
constexpr qsizetype kMaxPadAfter = 3;

// One scan over one line. Everything here lives for one call only: both
// modes start off for every line. Indices are 0-based positions in the line.
class ExpressionScan {
public:
    ExpressionScan(RowSet& rows, QStringView text) : rows(rows), text(text) {}

    void run() {
        // Every code unit of the line appends at most one unit to rows 0 to 2
        // and two to the exponent row: a fraction's upper and lower rows get
        // at most its width plus three blanks, which its "[", "/" and "]"
        // cover.
        for (int r = RowSet::Main; r < RowSet::Exponent; ++r)
            rows[r].reserve(rows[r].size() + text.size());
        rows[RowSet::Exponent].reserve(rows[RowSet::Exponent].size() + 2 * text.size());

        for (qsizetype i = 0; i < text.size(); ++i) {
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

    // Lays out the special character at `i`, if it is one, and says whether
    // it was. The cases stand in the order in which the characters are
    // tested; the comparison is exact, so "R" and "＋" are ordinary. A "["
    // that opens no fraction counts as ordinary too.
    bool layoutSpecial(qsizetype& i) {
        switch (text[i].unicode()) {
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
            append(text.sliced(i, 1), kHalfColumn, kHalfColumn, kHalfExponentColumn);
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
    // The character is what AppendWideChar takes as one: a half-width
    // katakana with its sound mark is one full-width character ("ｶﾞ" gives
    // "ガ", one column), and a surrogate pair stays whole in one row, two
    // columns wide as the width rule counts it; `i` moves on to its last
    // code unit.
    void layoutOrdinary(qsizetype& i) {
        wideChar.resize(0);
        i += AppendWideChar(wideChar, text, i) - 1;
        const std::size_t columns = std::size_t(wideChar.size() - 1);
        Q_ASSERT_X(columns < 2, "layoutOrdinary", "a character of more than two columns");
        if (superscript) {
            const QStringView blanks = kHalfColumns[columns];
            append(blanks, blanks, blanks, wideChar);
            if (!digitFollows(i))
                superscript = false;
            return;
        }
        const QStringView blanks = kWideColumns[columns];
        const QStringView exponentBlanks = kWideExponentColumns[columns];
        if (root) {
            append(wideChar, kBarColumns[columns], blanks, exponentBlanks);
            if (!digitFollows(i))
                root = false;
            return;
        }
        append(wideChar, blanks, blanks, exponentBlanks);
    }

    // Whether the character after `i` is an ASCII digit; past the end of the
    // line there is none. A full-width digit is no digit here: "x^2２" raises
    // the "2" and lays the "２" out plain.
    bool digitFollows(qsizetype i) const {
        const qsizetype next = i + 1;
        return next < text.size() && text[next] >= u'0' && text[next] <= u'9';
    }

    // The fraction that the "[" at `open` begins, if that "[" is followed by
    // a "/" and after that a "]": numerator over bar over denominator, taken
    // whole, so `i` moves on to the "]". The parts are plain text, widened:
    // "[1*2/3]" shows "１＊２" over "３". They are measured widened, so
    // "[ｶﾞｯｺｳ/ｶﾞ]" has a bar of four columns over "ガ". Lays out nothing and
    // says false for any other "[" ("[1", "[1/2", "[1]/2").
    bool layoutFraction(qsizetype& i) {
        const qsizetype open = i;
        const qsizetype slash = nextFrom(nextSlash, u'/', open);
        const qsizetype close = nextFrom(nextClose, u']', open);
        if (slash >= text.size() || close >= text.size() || close < slash)
            return false;

        const qsizetype numeratorLength = slash - open - 1;
        const qsizetype denominatorLength = close - slash - 1;
        Q_ASSERT_X(numeratorLength >= 0 && denominatorLength >= 0, "layoutFraction",
                   "a fraction part of negative length");
        const QString numerator = WideForm(text.sliced(open + 1, numeratorLength));
        const QString denominator = WideForm(text.sliced(slash + 1, denominatorLength));
        const qsizetype width = std::max(numerator.size(), denominator.size());

        QString& main = rows[RowSet::Main];
        main.resize(main.size() + width, kBar);
        QString& exponent = rows[RowSet::Exponent];
        exponent.resize(exponent.size() + 2 * width, kWideBlank);
        appendPart(rows[RowSet::Upper], numerator, width);
        appendPart(rows[RowSet::Lower], denominator, width);

        i = close;
        return true;
    }

    // Appends a fraction part under or over a bar of `width` columns. The
    // longer part fills the bar; the shorter one, `shortfall` columns
    // narrower, gets that many half-width blanks on each side, up to six
    // before and three after: "[1/234]" centres "··１··" over "２３４", while
    // "[1/23456]" gives "····１···", one half-width blank short of the bar.
    static void appendPart(QString& row, QStringView part, qsizetype width) {
        const qsizetype shortfall = width - part.size();
        Q_ASSERT_X(shortfall >= 0, "appendPart", "a fraction part wider than its bar");
        row.resize(row.size() + std::min(shortfall, kMaxPadBefore), kHalfBlank);
        row.append(part);
        row.resize(row.size() + std::min(shortfall, kMaxPadAfter), kHalfBlank);
    }

    // The index of the first `c` at or after `from`, or the length of the
    // line when there is none. `cursor` keeps the last answer and only moves
    // forward, so every character is looked at once over the whole line: a
    // line of ten thousand "[" without a "/" costs one search, not ten
    // thousand. The answer for an earlier `from` still holds for a later one
    // as long as it does not lie before it.
    qsizetype nextFrom(qsizetype& cursor, QChar c, qsizetype from) const {
        if (cursor >= from)
            return cursor;
        cursor = from;
        while (cursor < text.size() && text[cursor] != c)
            ++cursor;
        return cursor;
    }

    RowSet& rows;
    const QStringView text;
    // The wide form of the ordinary character being laid out, kept so that
    // its buffer serves every character of the line.
    QString wideChar;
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
