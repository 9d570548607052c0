#include "layout/Ruby.h"

#include "text/TextHelpers.h"

namespace {

constexpr QChar kOpen = u'《';
constexpr QChar kClose = u'》';

bool isBar(QChar c) {
    return c == u'｜' || c == u'|';
}

// The code point that ends just before `end` in `text`, and where it begins.
char32_t codePointBefore(const QString& text, qsizetype end, qsizetype& begin) {
    begin = end - 1;
    const QChar low = text[begin];
    if (low.isLowSurrogate() && begin > 0 && text[begin - 1].isHighSurrogate()) {
        --begin;
        return QChar::surrogateToUcs4(text[begin], low);
    }
    return low.unicode();
}

// The places of an expression line where a reading would be inside markup:
// between a "[" that opens a fraction (a "/" and after it a "]" follow) and
// the "]" that closes it, as the expression layout reads a fraction.
QList<bool> insideFractions(QStringView text) {
    QList<bool> inside(text.size(), false);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            ++i;
            continue;
        }
        const qsizetype slash = text.indexOf(u'/', i + 1);
        const qsizetype close = slash < 0 ? -1 : text.indexOf(u']', slash + 1);
        if (close < 0)
            break;
        for (qsizetype k = i; k <= close; ++k)
            inside[k] = true;
        i = close + 1;
    }
    return inside;
}

RubyText failed(const Line& line, RubyError error) {
    return {line.text, {}, error};
}

} // namespace

bool HoldsRubyMarks(QStringView text) {
    return text.contains(kOpen);
}

bool IsRubyBaseChar(char32_t c) {
    return c == U'々' || c == U'〆' || c == U'ヶ' || QChar::script(c) == QChar::Script_Han;
}

RubyText ParseRuby(const Line& line) {
    const QString& text = line.text;
    if (!HoldsRubyMarks(text))
        return {text, {}, RubyError::None};
    const bool expression = line.lineClass == LineClass::Expression;
    const QList<bool> inFraction = expression ? insideFractions(text) : QList<bool>();

    RubyText result;
    result.plain.reserve(text.size());
    // The "｜" waiting for its reading, as an index into the plain text,
    // and where in the line it stood; -1 for none.
    qsizetype bar = -1;
    qsizetype barInLine = -1;
    // Where the plain text after the last base begins: a run of kanji
    // never reaches back into the base before it.
    qsizetype free = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isBar(c)) {
            // An earlier "｜" that no reading followed stays as text.
            bar = result.plain.size();
            barInLine = i;
            result.plain.append(c);
            ++i;
            continue;
        }
        if (c != kOpen) {
            result.plain.append(c);
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(kClose, i + 1);
        const qsizetype reopen = text.indexOf(kOpen, i + 1);
        if (close < 0 || (reopen >= 0 && reopen < close))
            return failed(line, RubyError::Unclosed);
        const QString reading = text.mid(i + 1, close - i - 1);
        if (Trim(reading).isEmpty())
            return failed(line, RubyError::EmptyReading);
        if (Clusters(reading).size() > kLongestReading)
            return failed(line, RubyError::LongReading);
        qsizetype baseStart = result.plain.size();
        qsizetype baseInLine = i;
        if (bar >= 0) {
            result.plain.remove(bar, 1);
            baseStart = bar;
            baseInLine = barInLine + 1;
            bar = -1;
        } else {
            while (baseStart > free) {
                qsizetype begin = 0;
                if (!IsRubyBaseChar(codePointBefore(result.plain, baseStart, begin)))
                    break;
                baseInLine -= baseStart - begin;
                baseStart = begin;
            }
        }
        const qsizetype baseLength = result.plain.size() - baseStart;
        if (baseLength == 0)
            return failed(line, RubyError::NoBase);
        if (expression) {
            const QChar before = baseInLine > 0 ? text[baseInLine - 1] : QChar();
            const qsizetype barBefore = baseInLine - 2;
            const QChar beforeBar = barBefore >= 0 && isBar(before) ? text[barBefore] : QChar();
            const auto raises = [](QChar m) { return m == u'r' || m == u'^'; };
            if (inFraction[i] || raises(before) || raises(beforeBar))
                return failed(line, RubyError::InMarkup);
        }
        result.annotations.append({baseStart, baseLength, reading});
        free = result.plain.size();
        i = close + 1;
    }
    return result;
}
