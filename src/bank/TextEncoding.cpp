#include "bank/TextEncoding.h"

#include <QHash>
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

// Whether the 32 bytes at `p` are all ASCII: a file is mostly ASCII, and up
// to 64 MiB of it are looked at.
bool asciiBlock(const uchar* p) {
    std::array<quint64, 4> words{};
    std::memcpy(words.data(), p, sizeof words);
    return ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0;
}

// The UTF-8 test over `n` bytes at `p`: adds the bytes of well-formed
// multi-byte sequences to `good` and the bytes of ill-formed parts to
// `bad`. Unless `last`, a sequence that runs past the end is left for the
// next bytes, and the number of bytes taken is returned.
qsizetype scanUtf8(const uchar* p, qsizetype n, bool last, qint64& goodBytes, qint64& badBytes) {
    // Counted in locals: the bytes could alias the counters otherwise.
    qint64 good = 0;
    qint64 bad = 0;
    const auto done = [&](qsizetype taken) {
        goodBytes += good;
        badBytes += bad;
        return taken;
    };
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            // Runs of ASCII are skipped many bytes at a time; Japanese text
            // does not try.
            if (i + 32 <= n && asciiBlock(p + i))
                i += 32;
            else if (i + 8 <= n && asciiWord(p + i))
                i += 8;
            else
                ++i;
            continue;
        }
        // Kana, kanji and full-width forms are three bytes with a lead of
        // E1 to EC, EE or EF, whose second byte has no further limit: the
        // common case, taken without the general step.
        // A run of them is taken in a loop of its own, each character by
        // one test of its three bytes.
        if (b >= 0xE1 && b != 0xED && b <= 0xEF) {
            const qsizetype from = i;
            while (i + 4 <= n) {
                quint32 word = 0;
                std::memcpy(&word, p + i, sizeof word);
                word = qFromLittleEndian(word);
                const quint32 lead = word & 0xFF;
                if ((word & 0x00C0C0F0u) != 0x008080E0u || lead == 0xE0 || lead == 0xED)
                    break;
                i += 3;
            }
            if (i == from && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80)
                i += 3;
            if (i != from) {
                good += i - from;
                continue;
            }
        }
        char32_t codePoint = 0;
        const int step = utf8Step(p, n, i, codePoint);
        // A part cut by the end of these bytes may go on in the next ones.
        if (!last && step < 0 && i - step >= n)
            return done(i);
        if (step > 1)
            good += step;
        else if (step < 0)
            bad -= step;
        i += step > 0 ? step : -step;
    }
    return done(i);
}

bool utf8Verdict(qint64 good, qint64 bad) {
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

} // namespace

// UTF-16 without a mark: NUL bytes mostly at one parity (the high bytes of
// ASCII characters) and no CR or LF byte at that parity, where in UTF-16 it
// would make a character of U+0A00 to U+0AFF or U+0D00 to U+0DFF. In text of
// one byte per character a CR LF pair always puts one of its bytes at each
// parity, so a file with CR LF line ends is never taken for UTF-16, and the
// count stops at the first such pair.
void EncodingDetector::countUtf16(QByteArrayView bytes) {
    // In pieces of 4 KiB, so that a count ruled out stops soon.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        if (lineEnds[0] > 0 && lineEnds[1] > 0)
            return;
        countUtf16Piece(bytes.sliced(at, std::min(kPiece, bytes.size() - at)));
        offset += std::min(kPiece, bytes.size() - at);
    }
}

void EncodingDetector::countUtf16Piece(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    const auto one = [&](qsizetype i) {
        const std::size_t parity = std::size_t((offset + i) & 1);
        zeros[parity] += p[i] == 0;
        lineEnds[parity] += p[i] == '\r' || p[i] == '\n';
    };
    qsizetype i = 0;
    if (offset % 2 != 0 && n > 0)
        one(i++);
    // Eight bytes at a time from an even offset, since a sparse file of
    // 64 MiB of NUL bytes comes through here. Byte k of the word is bits 8k
    // to 8k + 7.
    constexpr quint64 kEven = 0x0080008000800080ull;
    constexpr quint64 kOdd = kEven << 8;
    for (; i + 8 <= n; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, p + i, sizeof word);
        word = qFromLittleEndian(word);
        if (word == 0) {
            zeros[0] += 4;
            zeros[1] += 4;
            continue;
        }
        const quint64 zero = zeroBytes(word);
        const quint64 end =
            zeroBytes(word ^ 0x0D0D0D0D0D0D0D0Dull) | zeroBytes(word ^ 0x0A0A0A0A0A0A0A0Aull);
        zeros[0] += flaggedBytes(zero & kEven);
        zeros[1] += flaggedBytes(zero & kOdd);
        lineEnds[0] += flaggedBytes(end & kEven);
        lineEnds[1] += flaggedBytes(end & kOdd);
    }
    for (; i < n; ++i)
        one(i);
    nul = nul || zeros[0] + zeros[1] > 0;
}

void EncodingDetector::checkUtf8(QByteArrayView bytes) {
    if (utf8Settled)
        return;
    if (most >= 0) {
        // What the bytes still to come could change at most: once they
        // cannot turn the verdict, the test ends.
        const qint64 rest = std::max<qint64>(most - offset, 0) + bytes.size() + carryLength;
        if ((bad > 0 && bad * 8 > good + rest) || (good > 0 && (bad + rest) * 8 <= good)) {
            utf8Settled = true;
            settledUtf8 = utf8Verdict(good, bad);
            return;
        }
    }
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype from = 0;
    if (carryLength > 0) {
        // The cut sequence with the first bytes that follow it, at most
        // three, which complete any sequence that the carry begins.
        std::array<uchar, 8> joined{};
        std::memcpy(joined.data(), carry.data(), std::size_t(carryLength));
        const qsizetype borrowed = std::min<qsizetype>(n, 3);
        std::memcpy(joined.data() + carryLength, p, std::size_t(borrowed));
        const qsizetype length = carryLength + borrowed;
        qsizetype i = 0;
        while (i < carryLength) {
            char32_t codePoint = 0;
            const int step = utf8Step(joined.data(), length, i, codePoint);
            if (step < 0 && i - step >= length) {
                // Still cut: these bytes were too few to finish it.
                carryLength = length - i;
                std::memmove(carry.data(), joined.data() + i, std::size_t(carryLength));
                return;
            }
            if (step > 1)
                good += step;
            else if (step < 0)
                bad -= step;
            i += step > 0 ? step : -step;
        }
        from = i - carryLength;
        carryLength = 0;
    }
    const qsizetype taken = scanUtf8(p + from, n - from, false, good, bad);
    carryLength = n - from - taken;
    std::memcpy(carry.data(), p + from + taken, std::size_t(carryLength));
}

void EncodingDetector::feed(QByteArrayView bytes) {
    if (decided() || bytes.isEmpty())
        return;
    // The mark is told by the first two or three bytes, which may come in
    // more than one piece.
    for (qsizetype i = 0; headLength < qsizetype(head.size()) && i < bytes.size(); ++i)
        head[std::size_t(headLength++)] = bytes[i];
    const QByteArrayView start(head.data(), headLength);
    if (start.startsWith("\xEF\xBB\xBF")) {
        markLength = 3;
        marked = TextEncoding::Utf8;
    } else if (start.startsWith("\xFF\xFE")) {
        markLength = 2;
        marked = TextEncoding::Utf16Le;
    } else if (start.startsWith("\xFE\xFF")) {
        markLength = 2;
        marked = TextEncoding::Utf16Be;
    }
    if (decided())
        return;
    const qint64 next = offset + bytes.size();
    countUtf16(bytes);
    offset = next;
    checkUtf8(bytes);
}

bool EncodingDetector::mayBeUtf16(TextEncoding order) const {
    if (decided())
        return false;
    if (order == TextEncoding::Utf16Le)
        return lineEnds[1] == 0;
    if (order == TextEncoding::Utf16Be)
        return lineEnds[0] == 0;
    return false;
}

EncodingChoice EncodingDetector::choice() const {
    if (decided())
        return {marked, markLength};
    // Little-endian puts the high byte second, at the odd offsets.
    if (nul && zeros[1] > zeros[0] && lineEnds[1] == 0)
        return {TextEncoding::Utf16Le, 0};
    if (nul && zeros[0] > zeros[1] && lineEnds[0] == 0)
        return {TextEncoding::Utf16Be, 0};
    if (utf8Settled)
        return {settledUtf8 ? TextEncoding::Utf8 : TextEncoding::ShiftJis, 0};
    qint64 allGood = good;
    qint64 allBad = bad;
    scanUtf8(carry.data(), carryLength, true, allGood, allBad);
    return {utf8Verdict(allGood, allBad) ? TextEncoding::Utf8 : TextEncoding::ShiftJis, 0};
}

EncodingChoice DetectEncoding(QByteArrayView bytes) {
    EncodingDetector detector;
    detector.feed(bytes);
    return detector.choice();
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

namespace {

// The Shift-JIS code of each character that has one, the decoding table
// taken backwards: a single byte before a pair, and of two pairs the first.
const QHash<char16_t, quint16>& shiftJisCodes() {
    static const QHash<char16_t, quint16> codes = [] {
        QHash<char16_t, quint16> made;
        for (int b = 0; b < 0x80; ++b)
            made.insert(char16_t(b), quint16(b));
        for (int b = 0xA1; b <= 0xDF; ++b)
            made.insert(kShiftJisSingles[b], quint16(b));
        for (int row = 0; row < 60; ++row) {
            const int lead = row < 31 ? 0x81 + row : 0xE0 + row - 31;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t unit = kShiftJisPairs[row][trail - 0x40];
                if (trail != 0x7F && unit != 0xFFFD && !made.contains(unit))
                    made.insert(unit, quint16((lead << 8) | trail));
            }
        }
        return made;
    }();
    return codes;
}

} // namespace

QByteArray EncodeText(const QString& text, TextEncoding encoding, bool byteOrderMark) {
    QByteArray bytes;
    switch (encoding) {
    case TextEncoding::ShiftJis: {
        const QHash<char16_t, quint16>& codes = shiftJisCodes();
        bytes.reserve(text.size() * 2);
        for (const QChar c : text) {
            const auto found = codes.constFind(c.unicode());
            if (found == codes.constEnd())
                bytes.append('?');
            else if (*found > 0xFF)
                bytes.append(char(*found >> 8)).append(char(*found & 0xFF));
            else
                bytes.append(char(*found));
        }
        return bytes;
    }
    case TextEncoding::Utf8:
        return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const bool little = encoding == TextEncoding::Utf16Le;
        bytes.reserve((text.size() + 1) * 2);
        const auto put = [&](char16_t unit) {
            const char low = char(unit & 0xFF);
            const char high = char(unit >> 8);
            bytes.append(little ? low : high).append(little ? high : low);
        };
        if (byteOrderMark)
            put(0xFEFF);
        for (const QChar c : text)
            put(c.unicode());
        return bytes;
    }
    }
    return bytes;
}
