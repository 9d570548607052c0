#include "bank/QuestionFile.h"

#include "bank/QuestionBank.h"
#include "text/TextHelpers.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

struct RawBytes {
    QByteArray bytes;
    ReadEnd end = ReadEnd::WholeFile;
};

// Reads the device to its end or to `maxBytes`, whichever comes first. At
// the bound one more byte is asked for, to tell a file of exactly the bound
// from a longer one.
RawBytes readBounded(QIODevice& device, qsizetype chunkSize, qint64 maxBytes) {
    RawBytes raw;
    // A file that knows its size gets its buffer at once; /proc files and
    // pipes say 0 and grow it as they are read.
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left > 0)
            raw.bytes.reserve(qsizetype(std::min(left, maxBytes)));
    }
    while (raw.bytes.size() < maxBytes) {
        const qsizetype old = raw.bytes.size();
        const qsizetype want = qsizetype(std::min<qint64>(chunkSize, maxBytes - old));
        raw.bytes.resize(old + want);
        const qint64 got = device.read(raw.bytes.data() + old, want);
        raw.bytes.resize(old + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0) {
            raw.end = ReadEnd::ReadError;
            return raw;
        }
        if (got == 0)
            return raw;
    }
    char extra = 0;
    const qint64 got = device.read(&extra, 1);
    raw.end = got > 0 ? ReadEnd::ByteBound : got < 0 ? ReadEnd::ReadError : ReadEnd::WholeFile;
    return raw;
}

qsizetype findByte(const char* data, qsizetype from, qsizetype size, char byte) {
    const void* hit = std::memchr(data + from, byte, size_t(size - from));
    return hit ? static_cast<const char*>(hit) - data : size;
}

// Walks the lines of bytes in memory, giving the bytes of each line without
// its line end. In Shift-JIS and UTF-8 the bytes CR and LF never occur inside
// a character, so the split is made on the bytes; in UTF-16 it is made on
// code units, and a last odd byte belongs to the last line.
class LineWalker {
public:
    LineWalker(QByteArrayView bytes, qsizetype start, TextEncoding encoding)
        : data(bytes.data()), size(bytes.size()), pos(start),
          utf16(encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be),
          little(encoding == TextEncoding::Utf16Le) {}

    // The next line, and whether a line end closed it; false when the bytes
    // are used up.
    bool next(QByteArrayView& line, bool& ended) {
        if (pos >= size)
            return false;
        const qsizetype begin = pos;
        qsizetype end = 0;
        qsizetype after = 0;
        if (utf16)
            findUnitEnd(end, after);
        else
            findByteEnd(end, after);
        line = QByteArrayView(data + begin, end - begin);
        ended = end < size;
        pos = after;
        return true;
    }

private:
    // The next CR and LF are searched for separately and each search is kept
    // until it is passed, so the bytes are scanned about twice, also for
    // millions of short lines.
    void findByteEnd(qsizetype& end, qsizetype& after) {
        if (nextCr < pos)
            nextCr = findByte(data, pos, size, '\r');
        if (nextLf < pos)
            nextLf = findByte(data, pos, size, '\n');
        end = std::min(nextCr, nextLf);
        after = end + 1;
        if (end < size && data[end] == '\r' && after < size && data[after] == '\n')
            ++after;
    }

    char16_t unitAt(qsizetype i) const {
        const auto low = uchar(data[little ? i : i + 1]);
        const auto high = uchar(data[little ? i + 1 : i]);
        return char16_t(low | (high << 8));
    }

    void findUnitEnd(qsizetype& end, qsizetype& after) {
        qsizetype i = pos;
        while (i + 1 < size && unitAt(i) != u'\r' && unitAt(i) != u'\n')
            i += 2;
        if (i + 1 >= size) {
            end = size;
            after = size;
            return;
        }
        end = i;
        after = i + 2;
        if (unitAt(i) == u'\r' && after + 1 < size && unitAt(after) == u'\n')
            after += 2;
    }

    const char* data;
    qsizetype size;
    qsizetype pos;
    const bool utf16;
    const bool little;
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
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

// Whether a line beyond the wanted ones is blank, judged by its bytes (its
// code units in UTF-16): nothing but ASCII blanks and control characters.
bool blankBytes(QByteArrayView line, TextEncoding encoding) {
    const auto blank = [](uint u) { return u <= 0x20 || u == 0x7F; };
    if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
        const bool little = encoding == TextEncoding::Utf16Le;
        for (qsizetype i = 0; i + 1 < line.size(); i += 2) {
            const uint low = uchar(line[little ? i : i + 1]);
            const uint high = uchar(line[little ? i + 1 : i]);
            if (!blank(low | (high << 8)))
                return false;
        }
        return line.size() % 2 == 0;
    }
    return std::all_of(line.begin(), line.end(), [&](char b) { return blank(uchar(b)); });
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
    const RawBytes raw =
        readBounded(device, std::max<qsizetype>(chunkSize, 1), std::max<qint64>(maxBytes, 0));
    const EncodingChoice choice = DetectEncoding(raw.bytes);
    result.encoding = choice.encoding;
    result.byteOrderMark = choice.markLength > 0;
    result.end = raw.end;

    TextDecoder decoder(choice.encoding);
    LineWalker walker(raw.bytes, choice.markLength, choice.encoding);
    QByteArrayView line;
    bool ended = false;
    bool lastKeptEnded = false;
    while (walker.next(line, ended)) {
        if (result.lines.size() == maxLines) {
            // Blank lines count as not read only once a line follows them.
            ++result.blankLinesAtEnd;
            if (!blankBytes(line, choice.encoding)) {
                result.linesNotRead += result.blankLinesAtEnd;
                result.blankLinesAtEnd = 0;
            }
            continue;
        }
        DecodedText decoded = decoder.decode(line, kMaxLineLength);
        result.lines.append(std::move(decoded.text));
        const int number = int(result.lines.size());
        if (decoded.badBytes > 0)
            result.undecodedLines.append(number);
        if (decoded.cut)
            result.cutLines.append(number);
        result.undecodedBytes += decoded.badBytes;
        lastKeptEnded = ended;
    }
    // Where the read stopped early, what follows may not be blank.
    if (raw.end != ReadEnd::WholeFile) {
        result.linesNotRead += result.blankLinesAtEnd;
        result.blankLinesAtEnd = 0;
    }
    // A failing read is harmless only once every wanted line has been read
    // to its line end; a line cut by the failure may lack its end.
    if (raw.end == ReadEnd::ReadError && !(result.lines.size() == maxLines && lastKeptEnded))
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
