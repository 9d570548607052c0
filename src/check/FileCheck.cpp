/*
 * Sorts the line numbers of a loaded file into one list per kind of notice. A single pass lays out
 * each line that is not blank and tests its rows and markup; the load's own two lists are then put
 * in, and the lists that hold something become the notices.
 */
#include "check/FileCheck.h"

#include "bank/QuestionBank.h"
#include "layout/Layout.h"
#include "text/TextHelpers.h"

#include <array>

namespace {

// Counts the kinds from the last one, 6 + 1 = 7. A kind added after LongLine would index past the
// array.
constexpr int kKinds = int(LineNotice::LongLine) + 1;

// Stops at the first cluster that cannot be drawn, so a line is noted once however many it has.
bool drawsEverything(const RowSet& rows, const CanDraw& canDraw) {
    for (int r = 0; r < 4; ++r) {
        for (const QStringView cluster : Clusters(rows[r])) {
            if (!IsBlankCluster(cluster) && !canDraw(cluster))
                return false;
        }
    }
    return true;
}

} // namespace

QList<FileNotice> FindFileNotices(const QuestionFileText& read, const BoardRoom& room,
                                  const CanDraw& canDraw) {
    std::array<QList<int>, kKinds> lines;
    const auto note = [&](LineNotice kind, int line) { lines[std::size_t(kind)].append(line); };
    for (qsizetype i = 0; i < read.lines.size(); ++i) {
        const int number = int(i + 1);
        const QString& text = read.lines[i];
        if (Trim(text).isEmpty()) {
            // A blank title or subtitle moves no pair, so it goes unnoted.
            if (number >= 3)
                note(LineNotice::EmptyLine, number);
            continue;
        }
        // Line 1, the title, and each question stand in the question rows;
        // line 2, the subtitle, and each answer in the answer rows.
        const Line line = Classify(text);
        const bool answer = number % 2 == 0;
        const RowSet rows = answer ? LayoutAnswer(line) : LayoutQuestion(line);
        if (RowsCut(rows, answer ? room.answer : room.question))
            note(LineNotice::CutOff, number);
        if (!drawsEverything(rows, canDraw))
            note(LineNotice::MissingGlyph, number);
        const MarkupSlips slips = FindMarkupSlips(line);
        if (slips.fullWidth)
            note(LineNotice::FullWidthMarkup, number);
        if (slips.unclosedBracket)
            note(LineNotice::UnclosedBracket, number);
    }
    // Assigned, not appended: the loop above must note neither of these kinds.
    lines[std::size_t(LineNotice::ControlCharacters)] = read.controlLines;
    lines[std::size_t(LineNotice::LongLine)] = read.cutLines;

    QList<FileNotice> notices;
    for (int kind = 0; kind < kKinds; ++kind) {
        if (!lines[std::size_t(kind)].isEmpty())
            notices.append({LineNotice(kind), lines[std::size_t(kind)]});
    }
    return notices;
}
