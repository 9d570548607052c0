#include "layout/Layout.h"

#include "layout/ExpressionLayout.h"
#include "layout/Ruby.h"
#include "text/PictureLine.h"
#include "text/TextHelpers.h"

#include <algorithm>

namespace {

const QString kWideBlank = QStringLiteral("\u3000");

void layoutInto(RowSet& rows, const Line& line) {
    // A picture takes the place of its rows, which hold nothing (not even
    // an answer's blank column), so that no row covers any of it.
    if (line.lineClass == LineClass::Picture) {
        rows = RowSet{};
        rows.picture = ParsePictureLine(line.text);
        rows.image = line.picture;
        return;
    }
    if (line.lineClass == LineClass::Expression) {
        LayoutExpression(rows, line.text);
        return;
    }
    LayoutTextLine(rows, line);
}

} // namespace

RowSet LayoutQuestion(const Line& line) {
    RowSet rows;
    layoutInto(rows, line);
    return rows;
}

RowSet BlankAnswer() {
    RowSet rows;
    for (int i = 0; i < 4; ++i)
        rows[i] = kWideBlank;
    // The exponent row is half-size, so one full column there takes two blanks.
    rows[RowSet::Exponent] += kWideBlank;
    return rows;
}

RowSet LayoutAnswer(const Line& line) {
    RowSet rows = BlankAnswer();
    layoutInto(rows, line);
    return rows;
}

namespace {

// The first character of a cluster: what the wrap rules look at, so that a
// small kana with a combining mark is still a small kana.
char16_t firstOf(QStringView cluster) {
    return cluster.isEmpty() ? u'\0' : cluster[0].unicode();
}

// Characters that a word of a Latin script is made of: ASCII letters,
// digits and signs (so "don't", "3.14", "(cat)" and "apple," stay whole),
// their full-width forms but for the signs (a number "１２３" stays whole,
// as JIS X 4051 keeps a number together) and the Latin, Greek and Cyrillic
// letters ("café").
bool isWordPart(QStringView cluster) {
    const char16_t c = firstOf(cluster);
    if (c > u' ' && c < 0x7F)
        return true;
    if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
        (c >= 0xFF41 && c <= 0xFF5A))
        return true;
    const QChar ch(c);
    if (!ch.isLetterOrNumber())
        return false;
    const QChar::Script script = ch.script();
    return script == QChar::Script_Latin || script == QChar::Script_Greek ||
           script == QChar::Script_Cyrillic;
}

bool isBlank(QStringView cluster) {
    return IsBlankCluster(cluster);
}

// Whether the lower row may begin at cluster `at` of `clusters`, blanks
// round the place dropped: there must be ink on both sides, and the last
// character before and the first after must allow it.
bool mayWrapAt(const QList<QStringView>& clusters, qsizetype at, const QList<qsizetype>& joined) {
    qsizetype before = at - 1;
    while (before >= 0 && isBlank(clusters[before]))
        --before;
    qsizetype after = at;
    while (after < clusters.size() && isBlank(clusters[after]))
        ++after;
    if (before < 0 || after >= clusters.size())
        return false;
    if (std::binary_search(joined.begin(), joined.end(), after))
        return false;
    // Between words a blank is the place to wrap; without one, the two
    // characters decide.
    if (before == at - 1 && after == at && !MayBreakBetween(clusters[before], clusters[after]))
        return false;
    return MayEndRow(clusters[before]) && MayBeginRow(clusters[after]);
}

} // namespace

bool MayBeginRow(QStringView cluster) {
    static const QString kNoStart = QStringLiteral(
        // Closing brackets and quotes.
        "）］｝」』〕〉》】〙〗〟’”｠»)]}｣"
        // Commas, stops, middle dots, question and exclamation marks.
        "、。，．・：；？！‼⁇⁈⁉,.:;?!､｡･"
        // The long vowel, hyphens and the wave dash, iteration marks and the
        // sound marks that stand alone.
        "ー‐゠–〜～ヽヾゝゞ々〻〃゛゜ｰﾞﾟ"
        // Small kana.
        "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｬｭｮ"
        "ｯ");
    return !kNoStart.contains(QChar(firstOf(cluster)));
}

bool MayEndRow(QStringView cluster) {
    static const QString kNoEnd = QStringLiteral("（［｛「『〔〈《【〘〖〝‘“｟«([{｢");
    return !kNoEnd.contains(QChar(firstOf(cluster)));
}

bool MayBreakBetween(QStringView before, QStringView after) {
    if (isWordPart(before) && isWordPart(after))
        return false;
    // Leaders and dashes of two characters stay together ("……", "――").
    static const QString kDoubled = QStringLiteral("…‥―—");
    return !(before == after && kDoubled.contains(QChar(firstOf(before))));
}

qsizetype TextLineWrap(const QList<QStringView>& clusters, qsizetype limit,
                       const QList<qsizetype>& joined) {
    const qsizetype count = clusters.size();
    const qsizetype wrap = limit - 1;
    if (wrap < 1 || wrap >= count)
        return count;
    if (mayWrapAt(clusters, wrap, joined))
        return wrap;
    // A character that may not begin a row goes back onto the upper row,
    // which then holds as many characters as the limit: the rows hold one
    // more than a line that the limit keeps in the main row ("、" at 15).
    if (!isBlank(clusters[wrap]) && !MayBeginRow(clusters[wrap]) &&
        (wrap + 1 == count || mayWrapAt(clusters, wrap + 1, joined)))
        return wrap + 1;
    // Else the wrap moves back, carrying the characters after it forward
    // (an opening bracket, the start of a word).
    for (qsizetype at = wrap - 1; at > 0; --at) {
        if (mayWrapAt(clusters, at, joined))
            return at;
    }
    // A first word longer than the limit ends the upper row; a line that is
    // one word stands in it whole.
    for (qsizetype at = wrap + 1; at < count; ++at) {
        if (mayWrapAt(clusters, at, joined))
            return at;
    }
    return count;
}

namespace {

// A part of a trimmed text line that a row holds: the code units `begin` to
// `end` of the text, after `shift` code units of the row's own (the blank
// that opens a wrapped lower row).
struct TextPart {
    int row = RowSet::Main;
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype shift = 0;
};

// The text-line layout of the trimmed `text`, as LayoutTextLine says, a row
// never beginning before a cluster of `joined`; gives the parts it wrote.
QList<TextPart> layoutText(RowSet& rows, const QString& text, LineClass lineClass,
                           const QList<qsizetype>& joined) {
    const qsizetype limit = WrapLimit(lineClass);
    Q_ASSERT_X(limit > 0, "LayoutTextLine", "an expression line has no wrap limit");
    const qsizetype split = text.indexOf(kWideBlank);
    if (split >= 0) {
        rows[RowSet::Upper] = text.left(split);
        rows[RowSet::Lower] = text.mid(split);
        return {{RowSet::Upper, 0, split, 0}, {RowSet::Lower, split, text.size(), 0}};
    }
    const QList<QStringView> clusters = Clusters(text);
    if (clusters.size() < limit) {
        rows[RowSet::Main] = text;
        return {{RowSet::Main, 0, text.size(), 0}};
    }
    // A line that reaches the limit wraps, after limit - 1 characters where
    // the rules allow it, and the lower row opens with a half-width blank.
    // Blanks at the wrap are dropped: a word's blank does not indent the row.
    const qsizetype at = TextLineWrap(clusters, limit, joined);
    qsizetype upperEnd = at;
    while (upperEnd > 0 && isBlank(clusters[upperEnd - 1]))
        --upperEnd;
    qsizetype lowerBegin = at;
    while (lowerBegin < clusters.size() && isBlank(clusters[lowerBegin]))
        ++lowerBegin;
    const auto offset = [&](qsizetype cluster) {
        return cluster < clusters.size() ? clusters[cluster].data() - text.data() : text.size();
    };
    rows[RowSet::Upper] = text.left(offset(upperEnd));
    rows[RowSet::Lower] = QStringLiteral(" ") + text.mid(offset(lowerBegin));
    return {{RowSet::Upper, 0, offset(upperEnd), 0},
            {RowSet::Lower, offset(lowerBegin), text.size(), 1}};
}

// The half-width blanks on each side of a base of `baseQuarters` that make
// room for `reading` at half size: the reading's excess halved, in blanks
// of 2 quarters, rounded up.
qsizetype sidePadding(QStringView reading, int baseQuarters) {
    const int excess = ReadingQuarters(reading) - baseQuarters;
    return excess > 0 ? (excess + 3) / 4 : 0;
}

// Widens each base of row `r` for its reading, by blanks in that row only.
void padTextRow(RowSet& rows, int r) {
    qsizetype added = 0;
    for (RowSet::Ruby& ruby : rows.ruby[std::size_t(r)]) {
        ruby.start += added;
        const qsizetype pad = sidePadding(
            ruby.reading, Quarters(QStringView(rows[r]).mid(ruby.start, ruby.length), false));
        if (pad == 0)
            continue;
        const QString blanks(pad, u' ');
        rows[r].insert(ruby.start + ruby.length, blanks);
        rows[r].insert(ruby.start, blanks);
        ruby.start += pad;
        added += 2 * pad;
    }
}

void layoutRubyText(RowSet& rows, const RubyText& parsed, LineClass lineClass) {
    // The trimmed text and the bases in it; a base of blanks alone
    // ("｜　《よみ》") trims away with its reading.
    qsizetype lead = 0;
    while (lead < parsed.plain.size() &&
           (parsed.plain[lead] == u' ' || parsed.plain[lead] == kWideBlank[0]))
        ++lead;
    const QString text = Trim(parsed.plain);
    const QList<QStringView> clusters = Clusters(text);
    QList<qsizetype> joined;
    QList<RubyAnnotation> bases;
    for (const RubyAnnotation& annotation : parsed.annotations) {
        const qsizetype begin = std::max<qsizetype>(annotation.baseStart - lead, 0);
        const qsizetype end =
            std::min(annotation.baseStart + annotation.baseLength - lead, text.size());
        if (end <= begin)
            continue;
        bases.append({begin, end - begin, annotation.reading});
        for (qsizetype c = 0; c < clusters.size(); ++c) {
            const qsizetype at = clusters[c].data() - text.data();
            if (at > begin && at < end)
                joined.append(c);
        }
    }
    const QList<TextPart> parts = layoutText(rows, text, lineClass, joined);
    for (const RubyAnnotation& base : bases) {
        for (const TextPart& part : parts) {
            if (base.baseStart < part.begin || base.baseStart >= part.end)
                continue;
            // A base that a blank of the split parts ("｜上　下《よみ》")
            // keeps to the row of its start.
            const qsizetype end = std::min(base.baseStart + base.baseLength, part.end);
            rows.ruby[std::size_t(part.row)].append(
                {base.baseStart - part.begin + part.shift, end - base.baseStart, base.reading});
            break;
        }
    }
    for (int r = 0; r < 4; ++r)
        padTextRow(rows, r);
}

// Lays the expression line out a piece at a time, so that each base's
// columns are known: the markup never spans a base (a reading inside it is
// a fault), and before a base no mode is on that the base would continue.
void layoutRubyExpression(RowSet& rows, const RubyText& parsed) {
    qsizetype done = 0;
    const auto padAll = [&](qsizetype pad) {
        for (qsizetype k = 0; k < pad; ++k) {
            rows[RowSet::Main] += u' ';
            rows[RowSet::Upper] += u' ';
            rows[RowSet::Lower] += u' ';
            rows[RowSet::Exponent] += QStringLiteral("  ");
        }
    };
    for (const RubyAnnotation& annotation : parsed.annotations) {
        LayoutExpression(rows, QStringView(parsed.plain).mid(done, annotation.baseStart - done));
        const QStringView base =
            QStringView(parsed.plain).mid(annotation.baseStart, annotation.baseLength);
        const qsizetype pad =
            sidePadding(annotation.reading, Quarters(ExpressionPieces(base)[RowSet::Main], false));
        padAll(pad);
        const qsizetype start = rows[RowSet::Main].size();
        LayoutExpression(rows, base);
        rows.ruby[RowSet::Main].append(
            {start, rows[RowSet::Main].size() - start, annotation.reading});
        padAll(pad);
        done = annotation.baseStart + annotation.baseLength;
    }
    LayoutExpression(rows, QStringView(parsed.plain).mid(done));
}

void layoutRubyInto(RowSet& rows, const Line& line) {
    if (line.lineClass == LineClass::Picture) {
        layoutInto(rows, line);
        return;
    }
    const RubyText parsed = ParseRuby(line);
    if (parsed.error != RubyError::None || parsed.annotations.isEmpty()) {
        layoutInto(rows, line);
        return;
    }
    if (line.lineClass == LineClass::Expression)
        layoutRubyExpression(rows, parsed);
    else
        layoutRubyText(rows, parsed, line.lineClass);
}

} // namespace

void LayoutTextLine(RowSet& rows, const Line& line) {
    layoutText(rows, Trim(line.text), line.lineClass, {});
}

int ReadingQuarters(QStringView reading) {
    return (Quarters(reading, false) + 1) / 2;
}

RowSet LayoutRubyQuestion(const Line& line) {
    RowSet rows;
    layoutRubyInto(rows, line);
    return rows;
}

RowSet LayoutRubyAnswer(const Line& line) {
    RowSet rows = BlankAnswer();
    layoutRubyInto(rows, line);
    return rows;
}

Line WithoutRuby(const Line& line) {
    const RubyText parsed = ParseRuby(line);
    if (parsed.error != RubyError::None || parsed.annotations.isEmpty())
        return line;
    Line plain = line;
    plain.text = parsed.plain;
    return plain;
}

RowSet LayoutShownQuestion(const Line& line, RubyShown shown) {
    return shown == RubyShown::Never ? LayoutQuestion(WithoutRuby(line)) : LayoutRubyQuestion(line);
}

RowSet LayoutShownAnswer(const Line& line, RubyShown shown) {
    return shown == RubyShown::Never ? LayoutAnswer(WithoutRuby(line)) : LayoutRubyAnswer(line);
}

QString RubyShownName(RubyShown shown) {
    switch (shown) {
    case RubyShown::WithAnswer:
        return QStringLiteral("answer");
    case RubyShown::Never:
        return QStringLiteral("never");
    case RubyShown::Always:
        break;
    }
    return QStringLiteral("always");
}

std::optional<RubyShown> RubyShownNamed(QStringView name) {
    for (const RubyShown shown : {RubyShown::Always, RubyShown::WithAnswer, RubyShown::Never}) {
        if (name == RubyShownName(shown))
            return shown;
    }
    return std::nullopt;
}
