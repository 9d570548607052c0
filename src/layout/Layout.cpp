#include "layout/Layout.h"

#include "layout/ExpressionLayout.h"
#include "text/TextHelpers.h"

namespace {

const QString kWideBlank = QStringLiteral("\u3000");

void layoutInto(RowSet& rows, const Line& line) {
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
bool mayWrapAt(const QList<QStringView>& clusters, qsizetype at) {
    qsizetype before = at - 1;
    while (before >= 0 && isBlank(clusters[before]))
        --before;
    qsizetype after = at;
    while (after < clusters.size() && isBlank(clusters[after]))
        ++after;
    if (before < 0 || after >= clusters.size())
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

qsizetype TextLineWrap(const QList<QStringView>& clusters, qsizetype limit) {
    const qsizetype count = clusters.size();
    const qsizetype wrap = limit - 1;
    if (wrap < 1 || wrap >= count)
        return count;
    if (mayWrapAt(clusters, wrap))
        return wrap;
    // A character that may not begin a row goes back onto the upper row,
    // which then holds as many characters as the limit: the rows hold one
    // more than a line that the limit keeps in the main row ("、" at 15).
    if (!isBlank(clusters[wrap]) && !MayBeginRow(clusters[wrap]) &&
        (wrap + 1 == count || mayWrapAt(clusters, wrap + 1)))
        return wrap + 1;
    // Else the wrap moves back, carrying the characters after it forward
    // (an opening bracket, the start of a word).
    for (qsizetype at = wrap - 1; at > 0; --at) {
        if (mayWrapAt(clusters, at))
            return at;
    }
    // A first word longer than the limit ends the upper row; a line that is
    // one word stands in it whole.
    for (qsizetype at = wrap + 1; at < count; ++at) {
        if (mayWrapAt(clusters, at))
            return at;
    }
    return count;
}

void LayoutTextLine(RowSet& rows, const Line& line) {
    const QString text = Trim(line.text);
    const qsizetype limit = WrapLimit(line.lineClass);
    Q_ASSERT_X(limit > 0, "LayoutTextLine", "an expression line has no wrap limit");
    const qsizetype split = text.indexOf(kWideBlank);
    if (split >= 0) {
        rows[RowSet::Upper] = text.left(split);
        rows[RowSet::Lower] = text.mid(split);
        return;
    }
    const QList<QStringView> clusters = Clusters(text);
    if (clusters.size() < limit) {
        rows[RowSet::Main] = text;
        return;
    }
    // A line that reaches the limit wraps, after limit - 1 characters where
    // the rules allow it, and the lower row opens with a half-width blank.
    // Blanks at the wrap are dropped: a word's blank does not indent the row.
    const qsizetype at = TextLineWrap(clusters, limit);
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
}
