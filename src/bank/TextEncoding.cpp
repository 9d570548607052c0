#include "bank/TextEncoding.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isShiftJisSingle(uchar b) {
    return b <= 0x7F || (b >= 0xA1 && b <= 0xDF);
}
bool isShiftJisLead(uchar b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isShiftJisTrail(uchar b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

#include "bank/ShiftJisTable.inc"

// One step of UTF-8 at `i`: the length of the well-formed sequence there
// (1 for ASCII) with its code point, or, where there is none, the length of
// the maximal ill-formed part as a negative number: a lead byte followed by
// as many bytes as could still continue it, or one stray byte. So
// "\xE3\x81" followed by "a" is one ill-formed part of two bytes, and "a"
// begins the next step.
int utf8Step(const uchar* p, qsizetype n, qsizetype i, char32_t& codePoint) {
    const uchar b = p[i];
    if (b < 0x80) {
        codePoint = b;
        return 1;
    }
    int length = 0;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        length = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        length = 4;
    else
        return -1;
    char32_t value = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (i + k >= n)
            return -k;
        const uchar c = p[i + k];
        uchar low = 0x80;
        uchar high = 0xBF;
        if (k == 1) {
            if (b == 0xE0)
                low = 0xA0; // overlong
            else if (b == 0xED)
                high = 0x9F; // surrogates
            else if (b == 0xF0)
                low = 0x90; // overlong
            else if (b == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        }
        if (c < low || c > high)
            return -k;
        value = (value << 6) | (c & 0x3F);
    }
    codePoint = value;
    return length;
}

// Whether the eight bytes at `p` are all ASCII.
bool asciiWord(const uchar* p) {
    quint64 word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

// Whether the bytes are UTF-8: well-formed sequences with at most one bad
// byte per eight bytes of multi-byte sequences, or ASCII alone. ASCII runs
// are skipped eight bytes at a time, since a file is mostly ASCII and the
// whole of up to 64 MiB is looked at.
bool looksUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qint64 good = 0;
    qint64 bad = 0;
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n && asciiWord(p + i)) {
            i += 8;
            continue;
        }
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Kana, kanji and full-width forms are three bytes with a lead of
        // E1 to EC, EE or EF, whose second byte has no further limit: the
        // common case, taken without the general step.
        if (b >= 0xE1 && b != 0xED && b <= 0xEF && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 &&
            (p[i + 2] & 0xC0) == 0x80) {
            good += 3;
            i += 3;
            continue;
        }
        char32_t codePoint = 0;
        const int step = utf8Step(p, n, i, codePoint);
        if (step > 1)
            good += step;
        else if (step < 0)
            bad -= step;
        i += step > 0 ? step : -step;
    }
    return bad == 0 || (good > 0 && bad * 8 <= good);
}

// The high bit of every byte of `word` that is 0, and no other bit. No
// carry crosses from one byte to the next: (b & 0x7F) + 0x7F is at most
// 0xFE.
quint64 zeroBytes(quint64 word) {
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The number of bytes of `flags` whose high bit is set, when no other bit
// is: the bits moved to the bottom of their bytes and the bytes added up in
// the top one by a multiplication, which needs no population-count
// instruction.
int flaggedBytes(quint64 flags) {
    return int(((flags >> 7) * 0x0101010101010101ull) >> 56);
}

// UTF-16 without a mark: NUL bytes mostly at one parity (the high bytes of
// ASCII characters) and no CR or LF byte at that parity, where in UTF-16 it
// would make a character of U+0A00 to U+0AFF or U+0D00 to U+0DFF. In text of
// one byte per character a CR LF pair always puts one of its bytes at each
// parity, so a file with CR LF line ends is never taken for UTF-16.
std::optional<TextEncoding> looksUtf16(QByteArrayView bytes) {
    if (!bytes.contains('\0'))
        return std::nullopt;
    std::array<qint64, 2> zeros{};
    std::array<qint64, 2> lineEnds{};
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    // Eight bytes at a time, since a sparse file of 64 MiB of NUL bytes
    // comes through here. Byte k of the word is bits 8k to 8k + 7.
    constexpr quint64 kEven = 0x0080008000800080ull;
    constexpr quint64 kOdd = kEven << 8;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, p + i, sizeof word);
        word = qFromLittleEndian(word);
        const quint64 nul = zeroBytes(word);
        const quint64 end =
            zeroBytes(word ^ 0x0D0D0D0D0D0D0D0Dull) | zeroBytes(word ^ 0x0A0A0A0A0A0A0A0Aull);
        zeros[0] += flaggedBytes(nul & kEven);
        zeros[1] += flaggedBytes(nul & kOdd);
        lineEnds[0] += flaggedBytes(end & kEven);
        lineEnds[1] += flaggedBytes(end & kOdd);
    }
    for (; i < n; ++i) {
        zeros[std::size_t(i & 1)] += p[i] == 0;
        lineEnds[std::size_t(i & 1)] += p[i] == '\r' || p[i] == '\n';
    }
    // Little-endian puts the high byte second, at the odd offsets.
    if (zeros[1] > zeros[0] && lineEnds[1] == 0)
        return TextEncoding::Utf16Le;
    if (zeros[0] > zeros[1] && lineEnds[0] == 0)
        return TextEncoding::Utf16Be;
    return std::nullopt;
}

} // namespace

EncodingChoice DetectEncoding(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16Le, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16Be, 2};
    if (const std::optional<TextEncoding> utf16 = looksUtf16(bytes))
        return {*utf16, 0};
    if (looksUtf8(bytes))
        return {TextEncoding::Utf8, 0};
    return {TextEncoding::ShiftJis, 0};
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::ShiftJis:
        return "Shift-JIS";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return "?";
}

TextDecoder::TextDecoder(TextEncoding encoding)
    : encoding(encoding),
      shiftJis(encoding == TextEncoding::ShiftJis
                   ? QStringDecoder("Shift_JIS", QStringDecoder::Flag::Stateless)
                   : QStringDecoder()) {}

DecodedText TextDecoder::decode(QByteArrayView bytes, qsizetype maxUnits) {
    if (encoding == TextEncoding::ShiftJis)
        return decodeShiftJis(bytes, maxUnits);
    DecodedText out;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    out.text.reserve(std::min(n, maxUnits));

    if (encoding == TextEncoding::Utf8) {
        qsizetype i = 0;
        while (i < n && out.text.size() < maxUnits) {
            char32_t codePoint = 0;
            const int step = utf8Step(p, n, i, codePoint);
            if (step < 0) {
                out.text.append(QChar(kReplacement));
                out.badBytes += -step;
                i += -step;
                continue;
            }
            if (QChar::requiresSurrogates(codePoint)) {
                if (out.text.size() + 2 > maxUnits) {
                    out.cut = true;
                    return out;
                }
                out.text.append(QChar(QChar::highSurrogate(codePoint)));
                out.text.append(QChar(QChar::lowSurrogate(codePoint)));
            } else {
                out.text.append(QChar(char16_t(codePoint)));
            }
            i += step;
        }
        out.cut = i < n;
        return out;
    }

    // UTF-16: the byte order decides which byte of a unit is the high one.
    const bool little = encoding == TextEncoding::Utf16Le;
    const auto unitAt = [&](qsizetype i) {
        return little ? char16_t(p[i] | (p[i + 1] << 8)) : char16_t((p[i] << 8) | p[i + 1]);
    };
    qsizetype i = 0;
    while (i + 1 < n && out.text.size() < maxUnits) {
        const char16_t unit = unitAt(i);
        if (QChar::isHighSurrogate(unit) && i + 3 < n && QChar::isLowSurrogate(unitAt(i + 2))) {
            if (out.text.size() + 2 > maxUnits) {
                out.cut = true;
                return out;
            }
            out.text.append(QChar(unit));
            out.text.append(QChar(unitAt(i + 2)));
            i += 4;
            continue;
        }
        if (QChar::isSurrogate(unit)) {
            out.text.append(QChar(kReplacement));
            out.badBytes += 2;
        } else {
            out.text.append(QChar(unit));
        }
        i += 2;
    }
    if (i < n && out.text.size() < maxUnits) {
        out.text.append(QChar(kReplacement));
        out.badBytes += n - i;
        i = n;
    }
    out.cut = i < n;
    return out;
}

// The byte structure is checked here rather than left to the codec, which
// turns a bad byte into U+001A and silently drops a lead byte at the end of
// its input: every byte that is not part of a well-formed character becomes
// one U+FFFD, and the byte after a lead byte with a bad trail byte is decoded
// on its own ("\x82A" gives U+FFFD and "A"). Well-formed pairs without a
// mapping become U+FFFD in the codec. Every character, good or bad, is one
// code unit, so the scan stops after `maxUnits` characters.
DecodedText TextDecoder::decodeShiftJis(QByteArrayView bytes, qsizetype maxUnits) {
    DecodedText out;
    const qsizetype n = bytes.size();
    qsizetype runStart = 0;
    qsizetype units = 0;
    qsizetype i = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end <= runStart)
            return;
        const QByteArrayView bytesOfRun = bytes.sliced(runStart, end - runStart);
        const QString run =
            shiftJis.isValid() ? shiftJis(bytesOfRun) : DecodeShiftJisByTable(bytesOfRun);
        out.badBytes += 2 * run.count(QChar(kReplacement));
        out.text += run;
    };
    while (i < n && units < maxUnits) {
        const uchar b = uchar(bytes[i]);
        ++units;
        if (isShiftJisSingle(b)) {
            ++i;
            continue;
        }
        if (isShiftJisLead(b) && i + 1 < n && isShiftJisTrail(uchar(bytes[i + 1]))) {
            i += 2;
            continue;
        }
        flushRun(i);
        out.text += QChar(kReplacement);
        ++out.badBytes;
        ++i;
        runStart = i;
    }
    flushRun(i);
    out.cut = i < n;
    return out;
}

QString DecodeShiftJisByTable(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar b = uchar(bytes[i]);
        if (isShiftJisLead(b) && i + 1 < bytes.size() && isShiftJisTrail(uchar(bytes[i + 1]))) {
            const int row = b <= 0x9F ? b - 0x81 : b - 0xE0 + 31;
            text += QChar(kShiftJisPairs[row][uchar(bytes[i + 1]) - 0x40]);
            i += 2;
        } else {
            text += QChar(kShiftJisSingles[b]);
            ++i;
        }
    }
    return text;
}
