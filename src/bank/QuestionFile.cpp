#include "bank/QuestionFile.h"

#include "bank/QuestionBank.h"
#include "text/TextHelpers.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// How a read splits bytes into lines: on the bytes CR and LF, which in
// Shift-JIS and UTF-8 never occur inside a character, or on the code units
// CR and LF of UTF-16 in one byte order.
enum class Split { Bytes, Utf16Le, Utf16Be };

// The bytes of one line that the read keeps: enough to decode its first
// kMaxLineLength characters in any of the encodings (at most three bytes
// make one code unit) and to see that more follow. The rest of a longer
// line is only looked through for its end.
constexpr qsizetype kKeptLineBytes = 3 * qsizetype(kMaxLineLength) + 8;

// Bytes after the part of the read that is split, kept so that a line end
// or a character cut by a read is seen whole: a CR LF pair of UTF-16 takes
// four bytes from its first.
constexpr qsizetype kLookahead = 8;

struct KeptLine {
    QByteArray bytes; // at most kKeptLineBytes of them
    bool ended = false;
};

// Whether a byte is a blank of a line beyond the wanted ones: an ASCII
// blank or control character.
bool blankUnit(uint u) {
    return u <= 0x20 || u == 0x7F;
}

// The high bit of every byte of `word` that is 0, and no other bit.
quint64 zeroBytes(quint64 word) {
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

quint64 wordAt(const char* p) {
    quint64 word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether any of the eight bytes at `p` is not a blank.
bool nonBlankWord(const char* p) {
    const quint64 word = wordAt(p);
    constexpr quint64 kHigh = 0x8080808080808080ull;
    if ((word & kHigh) != 0)
        return true;
    // With every byte below 0x80, b + 0x5F sets the high bit exactly when b
    // is 0x21 or more, and carries into no other byte.
    const quint64 above = (word + 0x5F5F5F5F5F5F5F5Full) & kHigh;
    return (above & ~zeroBytes(word ^ 0x7F7F7F7F7F7F7F7Full)) != 0;
}

// The position of the last of the `n` bytes at `p` that is not a blank, or
// -1. Eight bytes at a time from the end, since a hole of NUL bytes in a
// sparse file is all blanks.
qsizetype lastNonBlank(const char* p, qsizetype n) {
    qsizetype i = n;
    while (i >= 8 && !nonBlankWord(p + i - 8))
        i -= 8;
    for (; i > 0; --i) {
        if (!blankUnit(uchar(p[i - 1])))
            return i - 1;
    }
    return -1;
}

// The line ends that begin in [0, n): each LF, and each CR that no LF
// follows. `p[n]` is the byte after them, or there is none when `atEnd`.
qint64 countLineEnds(const char* p, qsizetype n, bool atEnd) {
    qint64 count = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time, the flags of line ends added up bytewise for
    // up to 255 blocks before they are summed.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (i + 17 <= n) {
        __m128i sums = _mm_setzero_si128();
        for (int block = 0; block < 255 && i + 17 <= n; ++block, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i ends =
                _mm_or_si128(_mm_cmpeq_epi8(here, lf),
                             _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)));
            sums = _mm_sub_epi8(sums, ends);
        }
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_srli_si128(total, 8));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\n') {
            ++count;
        } else if (p[i] == '\r') {
            const bool pair = (i + 1 < n || !atEnd) && p[i + 1] == '\n';
            count += pair ? 0 : 1;
        }
    }
    return count;
}

// The position of the first CR or LF byte in [from, to), or `to`.
qsizetype findLineEndByte(const char* p, qsizetype from, qsizetype to) {
    if (from >= to)
        return to;
    const void* lf = std::memchr(p + from, '\n', size_t(to - from));
    const qsizetype lfAt = lf ? static_cast<const char*>(lf) - p : to;
    const void* cr = std::memchr(p + from, '\r', size_t(lfAt - from));
    return cr ? static_cast<const char*>(cr) - p : lfAt;
}

// Splits the bytes of a file into lines as they are read, in one way of
// splitting: keeps the first `maxLines` lines (their first kKeptLineBytes
// bytes each), and of the lines after them counts how many there are and
// how many of those at the end are blank. The bytes come through a window
// that moves on through the file; positions are offsets in the window.
class LineCollector {
public:
    LineCollector(Split split, qint64 start, int maxLines)
        : split(split), pos(start), lineStart(start), maxLines(maxLines) {}

    // Splits the bytes from where the last call stopped to `limit`, of the
    // `end` bytes of the window at `p`. Bytes up to `end` may be looked at to
    // finish a line end or a character; with `last`, `end` is the end of the
    // file and `limit` is `end`.
    void scan(const char* p, qint64 limit, qint64 end, bool last) {
        while (pos < limit) {
            if (lines.size() < maxLines)
                keepLine(p, limit, end, last);
            else if (split == Split::Bytes)
                countBytes(p, limit, end, last);
            else
                countUnits(p, limit, end);
        }
    }

    // The window moved on by `bytes`: its first byte is that many bytes on.
    void moveOn(qint64 bytes) {
        pos -= bytes;
        lineStart -= bytes;
    }

    // The bytes of the file ended at `size` bytes into the window.
    void finish(qint64 size) {
        if (lines.size() < maxLines) {
            if (size > lineStart)
                lines.append({current, false});
            return;
        }
        const bool open = utf16() ? size > lineStart : extrasBegun && !lastByteEndsLine;
        extraLines = extraEnds + (open ? 1 : 0);
        if (!anyNonBlank)
            blankAtEnd = extraLines;
        else if (endsSinceNonBlank == 0)
            blankAtEnd = 0;
        else
            blankAtEnd = endsSinceNonBlank - 1 + (open ? 1 : 0);
    }

    QList<KeptLine> lines;
    std::optional<LineEnd> firstEnd; // how the first kept line ended
    qint64 extraLines = 0; // lines after the kept ones
    qint64 blankAtEnd = 0; // the blank ones among them at the end

private:
    bool utf16() const { return split != Split::Bytes; }

    char16_t unitAt(const char* p, qint64 i) const {
        const auto first = uchar(p[i]);
        const auto second = uchar(p[i + 1]);
        return split == Split::Utf16Le ? char16_t(first | (second << 8))
                                       : char16_t((first << 8) | second);
    }

    void append(const char* p, qint64 to) {
        const qint64 room = kKeptLineBytes - current.size();
        if (room > 0)
            current.append(p + pos, qsizetype(std::min(room, to - pos)));
    }

    // The next line begins at `after`.
    void endLine(qint64 after) {
        pos = after;
        lineStart = after;
    }

    // Finds the end of the line being kept, looking at line ends that begin
    // before `limit`.
    void keepLine(const char* p, qint64 limit, qint64 end, bool last) {
        qint64 at = -1;
        qint64 after = 0;
        if (!utf16()) {
            at = findLineEndByte(p, pos, limit);
            if (at < limit) {
                after = at + 1;
                if (p[at] == '\r' && after < end && p[after] == '\n')
                    ++after;
            } else {
                at = -1;
            }
        } else {
            // A unit CR or LF has that byte first in little-endian, second
            // in big-endian, and a NUL byte beside it.
            const qint64 low = split == Split::Utf16Le ? 0 : 1;
            const qint64 to = std::min(limit + low, end);
            qint64 from = pos + low;
            while (from < to) {
                const qint64 hit = findLineEndByte(p, from, to);
                if (hit >= to)
                    break;
                const qint64 unit = hit - low;
                if ((unit - pos) % 2 == 0 && unit + 1 < end && p[unit + 1 - low] == 0) {
                    at = unit;
                    after = unit + 2;
                    if (unitAt(p, unit) == u'\r' && after + 1 < end && unitAt(p, after) == u'\n')
                        after += 2;
                    break;
                }
                from = hit + 1;
            }
        }
        if (at < 0) {
            // No line end before the limit: the line goes on, at a unit
            // boundary in UTF-16.
            qint64 to = limit;
            if (utf16() && (to - pos) % 2 != 0)
                to = last ? end : to + 1;
            append(p, to);
            pos = to;
            return;
        }
        if (!firstEnd) {
            const bool cr = utf16() ? unitAt(p, at) == u'\r' : p[at] == '\r';
            const bool pair = after - at == (utf16() ? 4 : 2);
            firstEnd = pair ? LineEnd::CrLf : cr ? LineEnd::Cr : LineEnd::Lf;
        }
        append(p, at);
        lines.append({std::exchange(current, QByteArray()), true});
        endLine(after);
    }

    void countBytes(const char* p, qint64 limit, qint64 end, bool last) {
        const char* from = p + pos;
        const auto n = qsizetype(limit - pos);
        const bool atEnd = last && limit == end;
        const qsizetype found = lastNonBlank(from, n);
        if (found < 0) {
            const qint64 ends = countLineEnds(from, n, atEnd);
            extraEnds += ends;
            endsSinceNonBlank += ends;
        } else {
            anyNonBlank = true;
            extraEnds += countLineEnds(from, found, false);
            const qint64 ends = countLineEnds(from + found, n - found, atEnd);
            extraEnds += ends;
            endsSinceNonBlank = ends;
        }
        lastByteEndsLine = from[n - 1] == '\n' || from[n - 1] == '\r';
        extrasBegun = true;
        pos = limit;
    }

    void countUnits(const char* p, qint64 limit, qint64 end) {
        while (pos < limit) {
            // Eight NUL bytes are four NUL units: blanks, and no line end.
            if (pos + 8 <= end && wordAt(p + pos) == 0) {
                pos += 8;
                continue;
            }
            if (pos + 1 >= end) {
                // A last odd byte belongs to the last line, which is then
                // no blank line.
                anyNonBlank = true;
                endsSinceNonBlank = 0;
                pos = end;
                return;
            }
            const char16_t unit = unitAt(p, pos);
            if (unit == u'\r' || unit == u'\n') {
                qint64 after = pos + 2;
                if (unit == u'\r' && after + 1 < end && unitAt(p, after) == u'\n')
                    after += 2;
                ++extraEnds;
                ++endsSinceNonBlank;
                endLine(after);
                continue;
            }
            if (!blankUnit(unit)) {
                anyNonBlank = true;
                endsSinceNonBlank = 0;
            }
            pos += 2;
        }
    }

    const Split split;
    qint64 pos;       // the next byte to split
    qint64 lineStart; // where the line that `pos` is in began
    const int maxLines;
    QByteArray current; // the kept bytes of the line being read
    qint64 extraEnds = 0;
    qint64 endsSinceNonBlank = 0;
    bool anyNonBlank = false;
    bool extrasBegun = false;      // of the split on bytes: whether any byte was counted,
    bool lastByteEndsLine = false; // and whether the last of them ends a line
};

// Characters that text does not hold but binary files do: C0 controls other
// than tab, vertical tab, form feed, the end-of-file mark 0x1A that old
// editors wrote and escape; DEL; C1 controls; and U+FFFD, which the decoder
// puts for bytes it could not decode.
bool isJunk(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u != u'\t' && u != 0x0B && u != 0x0C && u != 0x1A && u != 0x1B;
    return u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0xFFFD;
}

// Whether the lines of a successful read are not text.
bool notText(const QuestionFileText& read) {
    qsizetype characters = 0;
    qsizetype junk = 0;
    for (const QString& line : read.lines) {
        if (line.contains(QChar(0)))
            return true;
        characters += line.size();
        junk += std::count_if(line.cbegin(), line.cend(), isJunk);
    }
    // Random bytes decode to about one such character in four. A stray bad
    // byte or two in a short file is damaged text, not a binary file.
    return junk > 2 && junk * 8 > characters;
}

// Why the mended lines of a read are no question file, or None.
LoadProblem tooFewLines(const QuestionFileText& read) {
    if (read.linesNotRead > 0)
        return LoadProblem::None;
    if (read.lines.isEmpty())
        return LoadProblem::Blank;
    if (read.lines.size() == 1)
        return LoadProblem::TitleOnly;
    if (read.lines.size() == 2)
        return LoadProblem::TitleAndSubtitleOnly;
    return LoadProblem::None;
}

// The line without its control characters, and whether any of them was one
// that is noted: all but the end-of-file mark.
bool leaveOutControls(QString& line) {
    bool noted = false;
    const auto removed = std::remove_if(line.begin(), line.end(), [&](QChar c) {
        if (!IsControl(c.unicode()))
            return false;
        noted = noted || c != QChar(0x1A);
        return true;
    });
    line.truncate(removed - line.begin());
    return noted;
}

// Leaves the blank lines at the end of `read.lines` off, but for one that is
// the answer of the last question.
void dropBlankLinesAtEnd(QuestionFileText& read) {
    qsizetype kept = read.lines.size();
    while (kept > 0 && Trim(read.lines[kept - 1]).isEmpty())
        --kept;
    // Line `kept` is the last that is not blank; from line 3 on, an odd line
    // is a question.
    if (kept >= 3 && kept % 2 == 1 && kept < read.lines.size())
        ++kept;
    read.blankLinesAtEnd += read.lines.size() - kept;
    read.lines.resize(kept);
    for (QList<int>* numbers : {&read.undecodedLines, &read.cutLines, &read.controlLines})
        numbers->removeIf([&](int line) { return line > kept; });
}

QuestionFileText refused(LoadProblem problem) {
    QuestionFileText refusal;
    refusal.problem = problem;
    return refusal;
}

} // namespace

QuestionFileText ReadQuestionFile(QIODevice& device, int maxLines, qsizetype chunkSize,
                                  qint64 maxBytes) {
    QuestionFileText result;
    if (maxLines <= 0)
        return result;
    chunkSize = std::max<qsizetype>(chunkSize, 1);
    maxBytes = std::max<qint64>(maxBytes, 0);

    // The file goes through a window of one read and the few bytes before
    // it that are not split yet; nothing else of it is kept but the bytes of
    // the lines wanted. Until the encoding is known the lines are split in
    // each way that it may still need: on bytes, and on UTF-16 units in an
    // order that the bytes have not ruled out.
    EncodingDetector detector;
    detector.setMostBytes(maxBytes);
    std::optional<LineCollector> bytes;
    std::optional<LineCollector> little;
    std::optional<LineCollector> big;
    const auto collectors = [&] { return std::array{&bytes, &little, &big}; };
    QByteArray window(kLookahead + chunkSize, Qt::Uninitialized);
    qint64 held = 0;  // bytes in the window
    qint64 total = 0; // bytes read
    bool started = false;
    bool last = false;
    while (!last) {
        const qint64 want = std::min<qint64>(chunkSize, maxBytes - total);
        if (want == 0) {
            // At the bound one more byte is asked for, to tell a file of
            // exactly the bound from a longer one.
            char extra = 0;
            const qint64 got = device.read(&extra, 1);
            result.end = got > 0   ? ReadEnd::ByteBound
                         : got < 0 ? ReadEnd::ReadError
                                   : ReadEnd::WholeFile;
            last = true;
        } else {
            const qint64 got = device.read(window.data() + held, want);
            if (got < 0)
                result.end = ReadEnd::ReadError;
            last = got <= 0;
            if (got > 0) {
                detector.feed(QByteArrayView(window.constData() + held, qsizetype(got)));
                held += got;
                total += got;
            }
        }
        const qint64 limit = last ? held : held - kLookahead;
        if (limit <= 0 && !last)
            continue;
        if (!started) {
            // The first bytes tell whether a byte-order mark decides.
            started = true;
            const EncodingChoice mark = detector.choice();
            if (!detector.decided()) {
                bytes.emplace(Split::Bytes, 0, maxLines);
                little.emplace(Split::Utf16Le, 0, maxLines);
                big.emplace(Split::Utf16Be, 0, maxLines);
            } else if (mark.encoding == TextEncoding::Utf16Le) {
                little.emplace(Split::Utf16Le, mark.markLength, maxLines);
            } else if (mark.encoding == TextEncoding::Utf16Be) {
                big.emplace(Split::Utf16Be, mark.markLength, maxLines);
            } else {
                bytes.emplace(Split::Bytes, mark.markLength, maxLines);
            }
        }
        if (!detector.decided()) {
            if (!detector.mayBeUtf16(TextEncoding::Utf16Le))
                little.reset();
            if (!detector.mayBeUtf16(TextEncoding::Utf16Be))
                big.reset();
        }
        for (std::optional<LineCollector>* collector : collectors()) {
            if (*collector)
                (*collector)->scan(window.constData(), limit, held, last);
        }
        if (!last) {
            // The bytes after the limit stay for the next round.
            std::memmove(window.data(), window.constData() + limit, size_t(held - limit));
            held -= limit;
            for (std::optional<LineCollector>* collector : collectors()) {
                if (*collector)
                    (*collector)->moveOn(limit);
            }
        }
    }

    const EncodingChoice choice = detector.choice();
    result.encoding = choice.encoding;
    result.byteOrderMark = choice.markLength > 0;
    std::optional<LineCollector>& chosen = choice.encoding == TextEncoding::Utf16Le   ? little
                                           : choice.encoding == TextEncoding::Utf16Be ? big
                                                                                      : bytes;
    if (!chosen) // nothing was read
        return result;
    chosen->finish(held);
    result.lineEnd = chosen->firstEnd.value_or(LineEnd::CrLf);

    TextDecoder decoder(choice.encoding);
    for (const KeptLine& line : chosen->lines) {
        DecodedText decoded = decoder.decode(line.bytes, kMaxLineLength);
        result.lines.append(std::move(decoded.text));
        const int number = int(result.lines.size());
        if (decoded.badBytes > 0)
            result.undecodedLines.append(number);
        if (decoded.cut)
            result.cutLines.append(number);
        result.undecodedBytes += decoded.badBytes;
    }
    const bool lastKeptEnded = !chosen->lines.isEmpty() && chosen->lines.constLast().ended;
    result.linesNotRead = chosen->extraLines - chosen->blankAtEnd;
    result.blankLinesAtEnd = chosen->blankAtEnd;
    // Where the read stopped early, what follows may not be blank.
    if (result.end != ReadEnd::WholeFile) {
        result.linesNotRead += result.blankLinesAtEnd;
        result.blankLinesAtEnd = 0;
    }
    // A failing read is harmless only once every wanted line has been read
    // to its line end; a line cut by the failure may lack its end.
    if (result.end == ReadEnd::ReadError && !(result.lines.size() == maxLines && lastKeptEnded))
        return refused(LoadProblem::Unreadable);
    return result;
}

QuestionFileText ReadQuestionFileForLoad(QIODevice& device) {
    QuestionFileText read = ReadQuestionFile(device, kMaxLines);
    if (read.problem != LoadProblem::None)
        return read;
    if (notText(read))
        return refused(LoadProblem::NotText);
    for (qsizetype i = 0; i < read.lines.size(); ++i) {
        QString& line = read.lines[i];
        if (leaveOutControls(line))
            read.controlLines.append(int(i + 1));
        line = ComposedText(line);
    }
    if (read.linesNotRead == 0)
        dropBlankLinesAtEnd(read);
    const LoadProblem problem = tooFewLines(read);
    return problem == LoadProblem::None ? read : refused(problem);
}

bool LastQuestionWithoutAnswer(const QuestionFileText& read) {
    const qsizetype count = read.lines.size();
    return read.problem == LoadProblem::None && count >= 3 && count % 2 == 1 &&
           read.linesNotRead == 0 && read.end == ReadEnd::WholeFile;
}

QList<LoadNote> LoadNotes(const QuestionFileText& read) {
    QList<LoadNote> notes;
    if (read.problem != LoadProblem::None)
        return notes;
    const qint64 linesRead = read.lines.size();
    if (read.linesNotRead > 0) {
        // Where the read stopped early the count is only what it saw.
        notes.append(
            {LoadNote::LinesNotRead, read.linesNotRead, linesRead, read.end != ReadEnd::WholeFile});
    } else if (read.end == ReadEnd::ByteBound) {
        notes.append({LoadNote::BeyondByteBound, kMaxReadBytes / (qint64(1024) * 1024), linesRead});
    } else if (read.end == ReadEnd::ReadError) {
        notes.append({LoadNote::ReadStopped, 0, linesRead});
    }
    if (LastQuestionWithoutAnswer(read))
        notes.append({LoadNote::UnpairedLastQuestion, (linesRead - 1) / 2, linesRead});
    if (read.undecodedBytes > 0)
        notes.append({LoadNote::UndecodedBytes, read.undecodedBytes, linesRead});
    return notes;
}

int LoadNoteLine(const LoadNote& note) {
    switch (note.kind) {
    case LoadNote::LinesNotRead:
    case LoadNote::ReadStopped:
        return int(note.linesRead + 1);
    case LoadNote::UnpairedLastQuestion:
        return int(note.linesRead);
    case LoadNote::BeyondByteBound:
    case LoadNote::UndecodedBytes:
        break;
    }
    return 0;
}
