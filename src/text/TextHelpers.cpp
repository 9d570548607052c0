#include "text/TextHelpers.h"

#include <QTextBoundaryFinder>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Full-width forms of the half-width katakana U+FF61 to U+FF9F, in order.
// The sound marks map to the spacing marks U+309B and U+309C, which is what
// a mark becomes when no katakana before it takes it.
constexpr std::array<char16_t, 63> kKatakana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

constexpr char16_t kVoicedMark = 0xFF9E;     // ﾞ
constexpr char16_t kSemiVoicedMark = 0xFF9F; // ﾟ

QChar wideChar(QChar c) {
    const char16_t u = c.unicode();
    if (u == 0x20)
        return QChar(0x3000);
    if (u >= 0x21 && u <= 0x7E)
        return QChar(char16_t(u + 0xFEE0));
    if (u >= 0xFF61 && u <= 0xFF9F)
        return QChar(kKatakana[u - 0xFF61]);
    return c;
}

// The full-width katakana that a half-width one and a following sound mark
// make together, or 0 when the mark does not go with it. In the full-width
// block the voiced form follows its plain form and the semi-voiced form
// follows that: カ, ガ; ハ, バ, パ. ｳﾞ is ヴ; ﾜﾞ and ｦﾞ, which have no
// character in Shift-JIS, stay two, as the platform's width conversion
// leaves them.
char16_t composed(char16_t kana, char16_t mark) {
    const bool kaToTo = kana >= 0xFF76 && kana <= 0xFF84; // ｶ to ﾄ
    const bool haToHo = kana >= 0xFF8A && kana <= 0xFF8E; // ﾊ to ﾎ
    if (mark == kVoicedMark && kana == 0xFF73)            // ｳ
        return 0x30F4;
    if (mark == kVoicedMark && (kaToTo || haToHo))
        return char16_t(kKatakana[kana - 0xFF61] + 1);
    if (mark == kSemiVoicedMark && haToHo)
        return char16_t(kKatakana[kana - 0xFF61] + 2);
    return 0;
}

bool isBlank(QChar c) {
    return c == u' ' || c == QChar(0x3000);
}

bool isHalfWidthSoundMark(QChar c) {
    return c == QChar(kVoicedMark) || c == QChar(kSemiVoicedMark);
}

// The CJK compatibility ideographs, which NFC replaces by their unified
// forms: U+F900 to U+FAFF and, beyond the basic plane, U+2F800 to U+2FA1F.
bool isCompatibilityIdeograph(char32_t c) {
    return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

} // namespace

qsizetype AppendWideChar(QString& out, QStringView text, qsizetype i) {
    Q_ASSERT_X(i >= 0 && i < text.size(), "AppendWideChar", "no character at the index");
    const QChar c = text[i];
    if (i + 1 < text.size()) {
        const QChar next = text[i + 1];
        if (c.isHighSurrogate() && next.isLowSurrogate()) {
            out.append(c);
            out.append(next);
            return 2;
        }
        if (const char16_t both = composed(c.unicode(), next.unicode())) {
            out.append(QChar(both));
            return 2;
        }
    }
    out.append(wideChar(c));
    return 1;
}

QString WideForm(QStringView text) {
    QString wide;
    wide.reserve(text.size());
    for (qsizetype i = 0; i < text.size();)
        i += AppendWideChar(wide, text, i);
    return wide;
}

bool IsHalfWidth(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
}

bool IsBlankCluster(QStringView cluster) {
    return cluster.size() == 1 && isBlank(cluster.front());
}

QList<QStringView> Clusters(QStringView text) {
    QList<QStringView> clusters;
    if (text.isEmpty())
        return clusters;
    clusters.reserve(text.size());
    // A combining mark belongs to the character before it also where the
    // boundary finder parts them: after a control character, and after a
    // U+FFFD at the start of a text ("\uFFFD\u0DDC" is two clusters there and
    // one after any other character). Nor does it part a surrogate pair,
    // which it does for a character that its tables do not know after
    // U+FFFD (U+2EDE0 in "\uFFFD\uFFFD\U0002EDE0"). The half-width sound
    // marks are no combining marks (they are letters).
    const auto add = [&](qsizetype start, qsizetype end) {
        const char32_t first = text[start].isHighSurrogate() && end - start > 1
                                   ? QChar::surrogateToUcs4(text[start], text[start + 1])
                                   : text[start].unicode();
        const bool pair =
            start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate();
        if (!clusters.isEmpty() && (QChar::isMark(first) || pair)) {
            const QStringView before = clusters.takeLast();
            clusters.append(QStringView(before.data(), text.data() + end));
            return;
        }
        clusters.append(text.sliced(start, end - start));
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        // Split off each half-width sound mark that the cluster holds.
        for (qsizetype i = start + 1; i < end; ++i) {
            if (isHalfWidthSoundMark(text[i])) {
                add(start, i);
                start = i;
            }
        }
        add(start, end);
        start = end;
    }
    return clusters;
}

QString ComposedText(QStringView text) {
    // A compatibility ideograph is a starter that composes with nothing
    // around it, so NFC of the whole text is NFC of the pieces between them
    // with each of them replaced: the pieces are normalised, the ideographs
    // kept.
    QString composed;
    composed.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype length = pair ? 2 : 1;
        if (isCompatibilityIdeograph(c)) {
            composed +=
                text.sliced(start, i - start).toString().normalized(QString::NormalizationForm_C);
            composed += text.sliced(i, length);
            start = i + length;
        }
        i += length;
    }
    composed += text.sliced(start).toString().normalized(QString::NormalizationForm_C);
    return composed;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString NumberText(qint64 value) {
    // The minus sign is the number's own: QString::number gives it.
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString Trim(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

double NumberEntry(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string digits;
    bool seenPoint = false;
    bool seenDigit = false;
    bool nonZeroWhole = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits.push_back(char(c.unicode()));
            seenDigit = true;
            if (!seenPoint && c != u'0')
                nonZeroWhole = true;
            continue;
        }
        if (c == u'.' && !seenPoint) {
            digits.push_back('.');
            seenPoint = true;
            continue;
        }
        break;
    }
    if (!seenDigit)
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = nonZeroWhole ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::optional<double> TypedNumber(QStringView text) {
    QString folded = Trim(text);
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(char16_t(u - 0xFF10 + u'0'));
        else if (u == 0xFF0E)
            c = u'.';
        else if (u == 0xFF0D || u == 0x2212)
            c = u'-';
        else if (u == 0xFF0B)
            c = u'+';
    }
    qsizetype i = 0;
    if (i < folded.size() && (folded[i] == u'+' || folded[i] == u'-'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < folded.size(); ++i) {
        const QChar c = folded[i];
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    return NumberEntry(folded);
}

qint32 DurationMs(double speed) {
    const double ms = std::nearbyint(speed * 4000.0);
    if (std::isnan(ms))
        return 0;
    if (ms >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (ms <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(ms);
}
