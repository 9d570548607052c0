// Fuzz target: the bytes of a question file, read as the load command reads
// them (through a device, at most 201 lines, refused when no question file),
// then stored and classified into the bank.
//
// Checks what the rest of the program relies on: no more than 201 lines,
// none longer than 4,096 characters, the lines read and those counted as not
// read adding up to the lines of the file as a plain splitter counts them,
// a refusal that keeps nothing and an accepted file that holds a question
// line, notes exactly when something was left out, and a class for each
// line that agrees with its text. The lines of an accepted file are mended: no control character
// survives, each is in its composed form, and no blank line ends the file but
// the answer of its last question; the notices of its lines name lines it
// has, once each. The file is read a second time in small chunks, which must
// give the same result, and a third time under a byte bound inside it, which
// must stop there.

#include "FuzzCheck.h"

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "check/FileCheck.h"
#include "layout/Layout.h"
#include "text/PictureLine.h"
#include "text/TextHelpers.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>

namespace {

QuestionFileText readFile(const QByteArray& bytes, qsizetype chunkSize,
                          qint64 maxBytes = kMaxReadBytes) {
    QBuffer device;
    device.setData(bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly), "the buffer opens");
    return ReadQuestionFile(device, kMaxLines, chunkSize, maxBytes);
}

// Whether `numbers` are line numbers of `read`, ascending, each once.
bool linesOf(const QList<int>& numbers, const QuestionFileText& read) {
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (numbers[i] < 1 || numbers[i] > read.lines.size() ||
            (i > 0 && numbers[i - 1] >= numbers[i]))
            return false;
    }
    return true;
}

// The lines of `bytes` after `start` as a plain splitter counts them: a line
// ends at CR LF, CR or LF, counted in bytes or, for UTF-16, in code units,
// and a line end at the very end opens no further line.
qint64 countLines(const QByteArray& bytes, qsizetype start, TextEncoding encoding) {
    const bool utf16 = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
    const qsizetype step = utf16 ? 2 : 1;
    const auto unit = [&](qsizetype i) -> int {
        if (!utf16)
            return uchar(bytes[i]);
        if (i + 1 >= bytes.size())
            return -1; // a last odd byte is part of the last line
        const int low = uchar(bytes[encoding == TextEncoding::Utf16Le ? i : i + 1]);
        const int high = uchar(bytes[encoding == TextEncoding::Utf16Le ? i + 1 : i]);
        return low | (high << 8);
    };
    qint64 lines = 0;
    bool open = false;
    for (qsizetype i = start; i < bytes.size(); i += step) {
        const int u = unit(i);
        if (u == '\r' || u == '\n') {
            ++lines;
            open = false;
            if (u == '\r' && i + step < bytes.size() && unit(i + step) == '\n')
                i += step;
            continue;
        }
        open = true;
    }
    return lines + (open ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QuestionFileText read = readFile(bytes, kReadChunkSize);
    FUZZ_CHECK(readFile(bytes, qsizetype(1 + size % 61)) == read,
               "small chunks read the same file");
    FUZZ_CHECK(read.problem == LoadProblem::None && read.end == ReadEnd::WholeFile,
               "a buffer below the bound reads whole");
    FUZZ_CHECK(read.lines.size() <= kMaxLines, "at most 201 lines are read");
    for (const QString& line : read.lines)
        FUZZ_CHECK(line.size() <= kMaxLineLength, "a line keeps at most 4,096 characters");
    FUZZ_CHECK(read.linesNotRead == 0 || read.lines.size() == kMaxLines,
               "lines go uncounted only after the 201st");
    const EncodingChoice choice = DetectEncoding(bytes);
    FUZZ_CHECK(read.encoding == choice.encoding, "the read decodes as DetectEncoding says");
    const qint64 fileLines = countLines(bytes, choice.markLength, choice.encoding);
    FUZZ_CHECK(read.lines.size() + read.linesNotRead + read.blankLinesAtEnd == fileLines,
               "the lines read, not read and blank at the end are the lines of the file");
    FUZZ_CHECK(linesOf(read.undecodedLines, read) && linesOf(read.cutLines, read),
               "the lines noted are lines read");
    FUZZ_CHECK(read.undecodedBytes >= 0 && read.undecodedBytes <= qint64(size),
               "no more bytes fail to decode than the file has");

    // A bound inside the file stops the read there.
    if (size > 1) {
        const qint64 bound = qint64(size / 2);
        const QuestionFileText cut = readFile(bytes, 7, bound);
        FUZZ_CHECK(cut.problem == LoadProblem::None && cut.end == ReadEnd::ByteBound,
                   "a bound inside the file stops the read");
        FUZZ_CHECK(!LoadNotes(cut).isEmpty(), "a read stopped by the bound has a note");
    }

    // The load's own read: a refusal keeps nothing; a file it takes is a
    // question file.
    QBuffer device;
    device.setData(bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly), "the buffer opens");
    const QuestionFileText load = ReadQuestionFileForLoad(device);
    const QList<LoadNote> notes = LoadNotes(load);
    if (load.problem != LoadProblem::None) {
        FUZZ_CHECK(load.lines.isEmpty() && notes.isEmpty(), "a refused file keeps nothing");
        return 0;
    }
    FUZZ_CHECK(load.lines.size() <= read.lines.size() &&
                   load.lines.size() + load.linesNotRead + load.blankLinesAtEnd == fileLines,
               "the load's read keeps the lines of the file, but for blank ones at its end");
    FUZZ_CHECK(load.lines.size() >= 3, "a file that loads has a question line");
    for (const QString& line : load.lines) {
        for (const QChar c : line)
            FUZZ_CHECK(!IsControl(c.unicode()), "no control character survives the load's read");
        FUZZ_CHECK(ComposedText(line) == line, "every line that loads is in its composed form");
    }
    if (load.linesNotRead == 0) {
        qsizetype blankAtEnd = 0;
        while (blankAtEnd < load.lines.size() &&
               Trim(load.lines[load.lines.size() - 1 - blankAtEnd]).isEmpty())
            ++blankAtEnd;
        FUZZ_CHECK(blankAtEnd == 0 || (blankAtEnd == 1 && load.lines.size() % 2 == 0),
                   "no blank line ends a file but the answer of its last question");
    }
    FUZZ_CHECK(linesOf(load.controlLines, load) && linesOf(load.cutLines, load) &&
                   linesOf(load.undecodedLines, load),
               "the lines noted are lines loaded");
    const BoardRoom room{{59, 60, 60, 60}, {59, 60, 60, 59}};
    const auto everything = [](QStringView) { return true; };
    for (const FileNotice& notice : FindFileNotices(load, room, everything))
        FUZZ_CHECK(!notice.lines.isEmpty() && linesOf(notice.lines, load),
                   "a notice names lines that the file has, once each");
    // Every picture that a picture line names refused for one reason or
    // another: each such line gets its notice.
    QuestionFileText refused = load;
    const int pictureLines = PictureLineCount(load.lines);
    for (const QString& text : std::as_const(load.lines)) {
        if (const std::optional<PictureLine> picture = ParsePictureLine(Classify(text).text))
            refused.pictureProblems.insert(picture->name, PictureProblem(qHash(picture->name) % 6));
    }
    int pictureNotices = 0;
    for (const FileNotice& notice : FindFileNotices(refused, room, everything)) {
        FUZZ_CHECK(!notice.lines.isEmpty() && linesOf(notice.lines, refused),
                   "a notice names lines that the file has, once each");
        if (notice.kind >= LineNotice::PictureMissing &&
            notice.kind <= LineNotice::PictureDoesNotDecode) {
            for (const int number : notice.lines) {
                FUZZ_CHECK(Classify(load.lines[number - 1]).lineClass == LineClass::Picture,
                           "a picture's notice is on a picture line");
                if (number >= 3)
                    ++pictureNotices;
            }
        }
    }
    FUZZ_CHECK(pictureNotices == pictureLines, "each refused picture line has its notice");
    const bool leftOut = load.linesNotRead > 0 || load.end != ReadEnd::WholeFile ||
                         load.undecodedBytes > 0 || LastQuestionWithoutAnswer(load);
    FUZZ_CHECK(notes.isEmpty() == !leftOut, "a note exactly when something was left out");

    // The bank: every line stored, classified, and the random order that of
    // the file.
    QuestionBank bank;
    bank.store(load.lines);

    FUZZ_CHECK(bank.lineCount() == std::min<qsizetype>(load.lines.size(), kMaxLines),
               "the bank holds the lines read");
    FUZZ_CHECK(bank.pairCount() == bank.lineCount() / 2 - 1, "every pair with its answer counts");
    for (int pair = 1; pair <= bank.pairCount(); ++pair)
        FUZZ_CHECK(bank.randomOrder()[std::size_t(pair - 1)] == pair,
                   "the random order starts as the file's");
    for (int index = 0; index < bank.lineCount(); ++index) {
        // Half-width blanks at the end of a line are no part of it.
        QString line = load.lines[index];
        while (line.endsWith(u' '))
            line.chop(1);
        const Line stored = index == 0       ? bank.title()
                            : index == 1     ? bank.subtitle()
                            : index % 2 == 0 ? bank.question(index / 2)
                                             : bank.answer(index / 2);
        const QString& text = stored.text;
        const LineClass lineClass = stored.lineClass;
        switch (lineClass) {
        case LineClass::WideText:
            FUZZ_CHECK(text == line && text == WideForm(text),
                       "a wide text line is stored whole but for its trailing blanks and holds no "
                       "half-width character");
            break;
        case LineClass::MarkedText:
            FUZZ_CHECK(line.startsWith(u'&') && text == line.mid(1),
                       "a marked line is stored without its leading &");
            break;
        case LineClass::Expression:
            FUZZ_CHECK(text == line && text != WideForm(text) && !line.startsWith(u'&'),
                       "an expression line is stored whole but for its trailing blanks and holds a "
                       "half-width character");
            FUZZ_CHECK(!ParsePictureLine(text), "a line that names a picture is a picture line");
            break;
        case LineClass::Picture: {
            const std::optional<PictureLine> picture = ParsePictureLine(text);
            FUZZ_CHECK(text == line && picture && HasPictureEnding(picture->name) &&
                           (text.startsWith(u'@') || text.startsWith(u'＠')),
                       "a picture line is stored whole and names a picture after its @");
            FUZZ_CHECK(text.contains(picture->caption) && !picture->name.contains(u'\\'),
                       "a caption is the line's, a name's separators are slashes");
            // A name that stays in the folder by its text has no part "..".
            FUZZ_CHECK(!StaysInFolder(picture->name) ||
                           !picture->name.split(u'/').contains(QStringLiteral("..")),
                       "no name that climbs out of the folder stays in it");
            FUZZ_CHECK(!stored.picture, "a bank stored without pictures holds none");
            const RowSet rows = LayoutQuestion(stored);
            FUZZ_CHECK(rows.picture == picture && rows[0].isEmpty() && rows[1].isEmpty(),
                       "a picture line's rows are its picture's");
            break;
        }
        }
    }
    return 0;
}
