// Fuzz target: the bytes of a question file, read as the load command reads
// them (through a device, at most 201 lines), then stored and classified
// into the bank.
//
// Checks what the rest of the program relies on: no more than 201 lines,
// none longer than 4,096 characters, classes 0 to 2 that agree with the
// text stored, both copies alike, and nothing written beyond lineCount. The
// file is read a second time in small chunks, which must give the same lines:
// a line end or a character cut by a chunk boundary changes nothing.

#include "FuzzCheck.h"

#include "bank/QuestionBank.h"
#include "bank/QuestionFile.h"
#include "text/TextHelpers.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>

namespace {

QuestionFileText readFile(const std::uint8_t* data, std::size_t size, qsizetype chunkSize) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly), "the buffer opens");
    return ReadQuestionFile(device, kMaxLines, chunkSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QuestionFileText read = readFile(data, size, kReadChunkSize);
    const QuestionFileText chunked = readFile(data, size, qsizetype(1 + size % 61));
    FUZZ_CHECK(chunked.lines == read.lines && chunked.error == read.error,
               "small chunks read the same lines");
    if (!read.error.isEmpty())
        return 0;
    FUZZ_CHECK(read.lines.size() <= kMaxLines, "at most 201 lines are read");
    for (const QString& line : read.lines)
        FUZZ_CHECK(line.size() <= kMaxLineLength, "a line keeps at most 4,096 characters");

    // A bank that an earlier load filled: slots beyond the new lineCount must
    // keep what they held.
    QuestionBank bank;
    const QString earlier = QStringLiteral("earlier");
    bank.lineText.fill(earlier);
    bank.mixText.fill(earlier);
    bank.Store(read.lines);

    FUZZ_CHECK(bank.lineCount == std::min<qsizetype>(read.lines.size(), kMaxLines),
               "lineCount is the number of lines read");
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto s = std::size_t(slot);
        if (slot >= bank.lineCount) {
            FUZZ_CHECK(bank.lineText[s] == earlier && bank.mixText[s] == earlier,
                       "a load writes no slot from lineCount on");
            continue;
        }
        const QString& line = read.lines[slot];
        const QString& text = bank.lineText[s];
        const LineClass lineClass = bank.lineClass[s];
        FUZZ_CHECK(text == bank.mixText[s] && lineClass == bank.mixClass[s],
                   "both copies hold the same line after a load");
        switch (lineClass) {
        case LineClass::WideText:
            FUZZ_CHECK(text == line && text == WideForm(text),
                       "a wide text line is stored whole and holds no half-width character");
            break;
        case LineClass::MarkedText:
            FUZZ_CHECK(line.startsWith(u'&') && text == line.mid(1),
                       "a marked line is stored without its leading &");
            break;
        case LineClass::Expression:
            FUZZ_CHECK(text == line && text != WideForm(text) && !line.startsWith(u'&'),
                       "an expression line is stored whole and holds a half-width character");
        }
    }
    return 0;
}
