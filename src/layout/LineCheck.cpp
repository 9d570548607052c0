#include "layout/LineCheck.h"

#include "text/TextHelpers.h"

namespace {

bool isOneOf(QStringView cluster, QChar half, QChar wide) {
    return cluster.size() == 1 && (cluster[0] == half || cluster[0] == wide);
}

bool isDigit(QStringView cluster) {
    if (cluster.size() != 1)
        return false;
    const QChar c = cluster[0];
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

bool isLetterOrDigit(QStringView cluster) {
    if (isDigit(cluster))
        return true;
    if (cluster.size() != 1)
        return false;
    const QChar c = cluster[0];
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'ａ' && c <= u'ｚ') ||
           (c >= u'Ａ' && c <= u'Ｚ');
}

// Whether the line writes markup in full-width characters: a fraction whose
// "[", "/" or "]" is full-width, a full-width "^" before a letter or digit,
// a full-width "r" before a digit. The brackets are matched as a reader
// matches them, the last "[" before a "/" with the first "]" after it, in
// one pass.
bool writesFullWidthMarkup(const QList<QStringView>& clusters) {
    qsizetype open = -1;
    qsizetype slash = -1;
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        const QStringView c = clusters[i];
        const QStringView next = i + 1 < clusters.size() ? clusters[i + 1] : QStringView();
        if (c == u"＾" && isLetterOrDigit(next))
            return true;
        if (c == u"ｒ" && isDigit(next))
            return true;
        if (slash < 0) {
            // Before a "/" the last "[" counts, and a "]" closes brackets
            // that hold no fraction ("［１］").
            if (isOneOf(c, u'[', u'［'))
                open = i;
            else if (isOneOf(c, u']', u'］'))
                open = -1;
            else if (open >= 0 && isOneOf(c, u'/', u'／'))
                slash = i;
        } else if (isOneOf(c, u']', u'］')) {
            if (clusters[open] != u"[" || clusters[slash] != u"/" || c != u"]")
                return true;
            open = -1;
            slash = -1;
        }
    }
    return false;
}

// Whether the markup's scan reaches a "[" that opens no fraction with no
// "]" after it or after its "/". The searches only move forward, as the
// markup's own do, so a line of ten thousand "[" costs one pass.
bool leavesBracketOpen(const QList<QStringView>& clusters) {
    const qsizetype count = clusters.size();
    qsizetype nextSlash = -1;
    qsizetype nextClose = -1;
    qsizetype closeAfterSlash = -1;
    const auto nextFrom = [&](qsizetype& cursor, QStringView c, qsizetype from) {
        if (cursor >= from)
            return cursor;
        cursor = from;
        while (cursor < count && clusters[cursor] != c)
            ++cursor;
        return cursor;
    };
    for (qsizetype i = 0; i < count; ++i) {
        if (clusters[i] != u"[")
            continue;
        const qsizetype slash = nextFrom(nextSlash, u"/", i);
        const qsizetype close = nextFrom(nextClose, u"]", i);
        if (slash < count && close < count && close > slash) {
            i = close;
            continue;
        }
        if (close >= count)
            return true;
        if (slash < count && nextFrom(closeAfterSlash, u"]", slash) >= count)
            return true;
    }
    return false;
}

} // namespace

bool RowsCut(const RowSet& rows, const RowRoom& room) {
    for (int r = 0; r < 4; ++r) {
        if (Quarters(rows[r], r == RowSet::Exponent) > room[std::size_t(r)])
            return true;
    }
    return false;
}

MarkupSlips FindMarkupSlips(const Line& line) {
    MarkupSlips slips;
    if (line.lineClass == LineClass::MarkedText)
        return slips;
    const QList<QStringView> clusters = Clusters(line.text);
    slips.fullWidth = writesFullWidthMarkup(clusters);
    slips.unclosedBracket = line.lineClass == LineClass::Expression && leavesBracketOpen(clusters);
    return slips;
}
