#include "bank/QuestionFile.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Bytes kept of one line before it is decoded. Every decoded character takes
// at most three bytes here (a Shift-JIS pair gives one, a UTF-8 sequence of
// three bytes one, of four bytes two, a bad byte one U+FFFD), so this always
// holds the line's first 4,096 characters, and a character cut at this limit
// lies beyond them.
constexpr qsizetype kMaxLineBytes = 4 * kMaxLineLength;

enum class Encoding { ShiftJis, Utf8, Utf16Le, Utf16Be };

QString readError() {
    return QStringLiteral("ファイルを読み取れません");
}

bool isShiftJisSingle(uchar b) {
    return b <= 0x7F || (b >= 0xA1 && b <= 0xDF);
}
bool isShiftJisLead(uchar b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isShiftJisTrail(uchar b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Whether `bytes` are well-formed Shift-JIS by the byte ranges of the Windows
// code page. With `more`, further bytes follow, so a lead byte at the very
// end may still get its trail byte.
bool isValidShiftJis(QByteArrayView bytes, bool more) {
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar b = uchar(bytes[i]);
        if (isShiftJisSingle(b))
            continue;
        if (!isShiftJisLead(b))
            return false;
        if (i + 1 == n)
            return more;
        if (!isShiftJisTrail(uchar(bytes[i + 1])))
            return false;
        ++i;
    }
    return true;
}

// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF). With `more`, a sequence cut at the very end counts
// as well-formed, since its rest follows.
bool isValidUtf8(QByteArrayView bytes, bool more) {
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            length = 3;
        else if (b >= 0xF0 && b <= 0xF4)
            length = 4;
        else
            return false;
        for (int k = 1; k < length; ++k) {
            if (i + k == n)
                return more;
            const uchar c = uchar(bytes[i + k]);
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
                return false;
        }
        i += length;
    }
    return true;
}

// Decides the encoding on the first bytes of the file and gives the length of
// its byte-order mark. A file of ASCII only is valid either way and is read
// as Shift-JIS, which decodes it the same.
Encoding detectEncoding(QByteArrayView prefix, bool more, qsizetype& markLength) {
    markLength = 0;
    if (prefix.startsWith("\xEF\xBB\xBF")) {
        markLength = 3;
        return Encoding::Utf8;
    }
    if (prefix.startsWith("\xFF\xFE")) {
        markLength = 2;
        return Encoding::Utf16Le;
    }
    if (prefix.startsWith("\xFE\xFF")) {
        markLength = 2;
        return Encoding::Utf16Be;
    }
    if (!isValidShiftJis(prefix, more) && isValidUtf8(prefix, more))
        return Encoding::Utf8;
    return Encoding::ShiftJis;
}

// Decodes one line of Shift-JIS. The byte structure is checked here rather
// than left to the codec, which turns a bad byte into U+001A and silently
// drops a lead byte at the end of its input: every byte that is not part of a
// well-formed character becomes one U+FFFD, and the byte after a lead byte
// with a bad trail byte is decoded on its own ("\x82A" gives U+FFFD and "A").
// Well-formed pairs without a mapping become U+FFFD in the codec.
QString decodeShiftJis(QByteArrayView bytes, QStringDecoder& decoder) {
    QString text;
    const qsizetype n = bytes.size();
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < n) {
        const uchar b = uchar(bytes[i]);
        if (isShiftJisSingle(b)) {
            ++i;
            continue;
        }
        if (isShiftJisLead(b) && i + 1 < n && isShiftJisTrail(uchar(bytes[i + 1]))) {
            i += 2;
            continue;
        }
        if (i > runStart)
            text += decoder(bytes.sliced(runStart, i - runStart));
        text += QChar(QChar::ReplacementCharacter);
        ++i;
        runStart = i;
    }
    if (n > runStart)
        text += decoder(bytes.sliced(runStart, n - runStart));
    return text;
}

qsizetype findByte(const char* data, qsizetype from, qsizetype size, char byte) {
    const void* hit = std::memchr(data + from, byte, size_t(size - from));
    return hit ? static_cast<const char*>(hit) - data : size;
}

// Splits the bytes of a file, handed in chunk by chunk, into lines and
// decodes each. The split is made on the bytes: in Shift-JIS and UTF-8 the
// bytes CR and LF never occur inside a character, so a character cut by a
// chunk boundary is simply joined again in the line's bytes. UTF-16 is
// converted to UTF-8 before it gets here.
class LineSplitter {
public:
    LineSplitter(Encoding encoding, int maxLines, QStringList& lines)
        : lines(lines), maxLines(maxLines), shiftJis(encoding == Encoding::ShiftJis),
          shiftJisDecoder("Shift_JIS", QStringDecoder::Flag::Stateless),
          utf8Decoder(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom) {
        Q_ASSERT_X(shiftJisDecoder.isValid(), "LineSplitter", "Qt has no Shift_JIS codec");
    }

    // Takes the next bytes of the file; true once `maxLines` lines are read.
    bool feed(QByteArrayView chunk) {
        const char* data = chunk.data();
        const qsizetype size = chunk.size();
        qsizetype pos = 0;
        // A CR at the end of the previous chunk and an LF at the start of
        // this one are one line end.
        if (afterCr && size > 0) {
            afterCr = false;
            if (data[0] == '\n')
                pos = 1;
        }
        // The next CR and LF are searched for separately and each search is
        // kept until it is passed, so a chunk is scanned about twice.
        qsizetype nextCr = -1;
        qsizetype nextLf = -1;
        while (pos < size) {
            if (nextCr < pos)
                nextCr = findByte(data, pos, size, '\r');
            if (nextLf < pos)
                nextLf = findByte(data, pos, size, '\n');
            const qsizetype end = std::min(nextCr, nextLf);
            take(chunk.sliced(pos, end - pos));
            if (end == size)
                return false;
            if (endLine())
                return true;
            pos = end + 1;
            if (data[end] == '\r') {
                if (pos == size)
                    afterCr = true;
                else if (data[pos] == '\n')
                    ++pos;
            }
        }
        return false;
    }

    // Ends the file: a last line without a line end is kept.
    void finish() {
        if (lineOpen)
            endLine();
    }

private:
    void take(QByteArrayView bytes) {
        if (bytes.isEmpty())
            return;
        lineOpen = true;
        const qsizetype room = kMaxLineBytes - pending.size();
        if (room > 0)
            pending.append(bytes.first(std::min(room, bytes.size())));
    }

    bool endLine() {
        QString text = shiftJis ? decodeShiftJis(pending, shiftJisDecoder) : utf8Decoder(pending);
        if (text.size() > kMaxLineLength) {
            text.truncate(kMaxLineLength);
            if (text.back().isHighSurrogate())
                text.chop(1);
        }
        lines.append(text);
        pending.resize(0);
        lineOpen = false;
        return lines.size() >= maxLines;
    }

    QStringList& lines;
    const int maxLines;
    const bool shiftJis;
    QStringDecoder shiftJisDecoder;
    QStringDecoder utf8Decoder;
    QByteArray pending;    // the kept bytes of the current line
    bool lineOpen = false; // bytes came after the last line end
    bool afterCr = false;  // the previous chunk ended with a CR
};

// Turns UTF-16 handed in piece by piece into UTF-8 for the line splitter.
// The decoder keeps a byte cut by a piece's end, but gives out the first half
// of a surrogate pair at once, so that half is held back here until its
// second half comes.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(Encoding encoding)
        : decoder(encoding == Encoding::Utf16Le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                  QStringDecoder::Flag::ConvertInitialBom) {}

    QByteArray convert(QByteArrayView piece) {
        oddByte ^= piece.size() % 2 == 1;
        QString text = heldBack + QString(decoder(piece));
        heldBack.clear();
        if (!text.isEmpty() && text.back().isHighSurrogate()) {
            heldBack = text.back();
            text.chop(1);
        }
        return text.toUtf8();
    }

    // What is left at the end of the file: half a pair and a last odd byte
    // are each a bad character.
    QByteArray finish() const {
        const QByteArray replacement = "\xEF\xBF\xBD";
        return (heldBack.isEmpty() ? QByteArray() : replacement) +
               (oddByte ? replacement : QByteArray());
    }

private:
    QStringDecoder decoder;
    QString heldBack;
    bool oddByte = false;
};

// Reads up to `capacity` bytes into `buffer`: with `fill` as many as the file
// has, else what one read of the device gives, so that reading stops soon
// after the last line wanted. Gives the number read (0 at the end of the
// file), or nothing on a read error.
std::optional<qsizetype> readChunk(QIODevice& device, QByteArray& buffer, qsizetype capacity,
                                   bool fill) {
    buffer.resize(capacity);
    qsizetype size = 0;
    while (size < capacity && (fill || size == 0)) {
        const qint64 got = device.read(buffer.data() + size, capacity - size);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        size += qsizetype(got);
    }
    buffer.resize(size);
    return size;
}

} // namespace

QuestionFileText ReadQuestionFile(QIODevice& device, int maxLines, qsizetype chunkSize) {
    QuestionFileText result;
    if (maxLines <= 0)
        return result;
    chunkSize = std::max<qsizetype>(chunkSize, 1);
    const auto failed = [] { return QuestionFileText{{}, readError()}; };

    QByteArray chunk;
    const std::optional<qsizetype> first = readChunk(device, chunk, kReadChunkSize, true);
    if (!first)
        return failed();
    const bool more = *first == kReadChunkSize && !device.atEnd();
    qsizetype markLength = 0;
    const Encoding encoding = detectEncoding(chunk, more, markLength);

    std::optional<Utf16ToUtf8> utf16;
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be)
        utf16.emplace(encoding);
    LineSplitter splitter(utf16 ? Encoding::Utf8 : encoding, maxLines, result.lines);

    qsizetype offset = markLength;
    while (!chunk.isEmpty()) {
        for (; offset < chunk.size(); offset += chunkSize) {
            const QByteArrayView piece =
                QByteArrayView(chunk).sliced(offset, std::min(chunkSize, chunk.size() - offset));
            const QByteArray converted = utf16 ? utf16->convert(piece) : QByteArray();
            if (splitter.feed(utf16 ? QByteArrayView(converted) : piece))
                return result;
        }
        if (!readChunk(device, chunk, chunkSize, false))
            return failed();
        offset = 0;
    }
    if (utf16 && splitter.feed(utf16->finish()))
        return result;
    splitter.finish();
    return result;
}
