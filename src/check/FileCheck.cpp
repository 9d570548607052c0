/*
 * Sorts the lines of a loaded file into notices, each a kind with the numbers of its lines.
 * FindFileNotices goes through the lines once: a blank one is judged by the spans that
 * ShiftedSpans found beforehand, another is classified, laid out by the parity of its number and
 * put through tests independent of each other, so one line can stand under several kinds. What the
 * load itself found (control characters, cut lines, picture problems) is taken over, not worked
 * out again. The lists stay apart by kind until the end, when the empty ones are dropped and the
 * rest ordered. No state outlives a call.
 */
#include "check/FileCheck.h"

#include "bank/QuestionBank.h"
#include "layout/Layout.h"
#include "layout/Ruby.h"
#include "text/PictureLine.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Sizes an array indexed by kind, so LongLine must stay the last enumerator: a kind placed after
// it would index past the end.
constexpr int kKinds = int(LineNotice::LongLine) + 1;

bool isBlankLine(const QString& text) {
    return Trim(text).isEmpty();
}

bool isDigit(QStringView cluster) {
    // A digit followed by a combining mark is a longer cluster and does not count.
    if (cluster.size() != 1)
        return false;
    const QChar c = cluster[0];
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether a run of ASCII letters reads as an English word with an "r" in
// it, as WritesUnmarkedWord says.
bool isWordWithRoot(QStringView run) {
    // The "r" must be lowercase, while the vowel may be of either case: "Art" is a word here,
    // "ART" and "rxy" are not.
    if (run.size() < 3 || !run.contains(u'r'))
        return false;
    for (const QChar c : run) {
        if (QStringView(u"aeiouAEIOU").contains(c))
            return true;
    }
    return false;
}

std::optional<LineNotice> rubyNotice(RubyError error) {
    switch (error) {
    case RubyError::None:
        break;
    case RubyError::Unclosed:
        return LineNotice::RubyUnclosed;
    case RubyError::EmptyReading:
        return LineNotice::RubyEmptyReading;
    case RubyError::NoBase:
        return LineNotice::RubyNoBase;
    case RubyError::LongReading:
        return LineNotice::RubyLongReading;
    case RubyError::InMarkup:
        return LineNotice::RubyInMarkup;
    }
    return std::nullopt;
}

bool drawsEverything(const RowSet& rows, const CanDraw& canDraw) {
    for (int r = 0; r < 4; ++r) {
        for (const QStringView cluster : Clusters(rows[r])) {
            // Stops at the first cluster that cannot be drawn, so a line is noted once however
            // many it holds.
            if (!IsBlankCluster(cluster) && !canDraw(cluster))
                return false;
        }
    }
    return true;
}

} // namespace

QList<FileNotice> FindFileNotices(const QuestionFileText& read, const BoardRoom& room,
                                  const CanDraw& canDraw) {
    // Filled in the order of the lines, so the first number in each list is its smallest, which
    // the sort below relies on.
    std::array<QList<int>, kKinds> lines;
    const auto note = [&](LineNotice kind, int line) { lines[std::size_t(kind)].append(line); };
    QList<int> shiftStarts;
    for (const ShiftedSpan& span : ShiftedSpans(read.lines))
        shiftStarts.append(span.blankLine);
    for (qsizetype i = 0; i < read.lines.size(); ++i) {
        const int number = int(i + 1);
        const QString& text = read.lines[i];
        if (isBlankLine(text)) {
            // An empty title or subtitle takes no question's slot and gets no notice.
            if (number >= 3) {
                note(shiftStarts.contains(number) ? LineNotice::ShiftedPairs
                                                  : LineNotice::EmptyLine,
                     number);
            }
            continue;
        }
        // Line 1, the title, and each question stand in the question rows;
        // line 2, the subtitle, and each answer in the answer rows.
        const Line line = Classify(text);
        const bool answer = number % 2 == 0;
        // As the board lays it out: the marks of furigana are not drawn.
        const RowSet rows = answer ? LayoutRubyAnswer(line) : LayoutRubyQuestion(line);
        if (RowsCut(rows, answer ? room.answer : room.question))
            note(LineNotice::CutOff, number);
        if (!drawsEverything(rows, canDraw))
            note(LineNotice::MissingGlyph, number);
        const MarkupSlips slips = FindMarkupSlips(line);
        if (slips.fullWidth)
            note(LineNotice::FullWidthMarkup, number);
        if (slips.unclosedBracket)
            note(LineNotice::UnclosedBracket, number);
        if (WritesMixedNumber(line))
            note(LineNotice::MixedNumber, number);
        if (WritesUnmarkedWord(line))
            note(LineNotice::UnmarkedWord, number);
        if (const auto ruby = rubyNotice(ParseRuby(line).error))
            note(*ruby, number);
        if (line.lineClass == LineClass::Picture) {
            // The dereference relies on ParsePictureLine giving a result for every line that
            // Classify calls a picture.
            const auto problem = read.pictureProblems.constFind(ParsePictureLine(line.text)->name);
            if (problem != read.pictureProblems.cend())
                note(PictureNotice(*problem), number);
        }
    }
    // Assigned whole, as the pass notes nothing under these two kinds. Both lists must already be
    // ascending for the sort.
    lines[std::size_t(LineNotice::ControlCharacters)] = read.controlLines;
    lines[std::size_t(LineNotice::LongLine)] = read.cutLines;

    QList<FileNotice> notices;
    // Goes through the kinds in enum order, which the stable sort keeps among notices with the
    // same first line: CutOff on 3 and 7 stays ahead of MissingGlyph on 3. An empty list must not
    // get through, as the sort calls first() on each.
    for (int kind = 0; kind < kKinds; ++kind) {
        if (!lines[std::size_t(kind)].isEmpty())
            notices.append({LineNotice(kind), lines[std::size_t(kind)]});
    }
    // In the order of the lines, as the teacher reads the file.
    std::stable_sort(notices.begin(), notices.end(), [](const FileNotice& a, const FileNotice& b) {
        return a.lines.first() < b.lines.first();
    });
    return notices;
}

LineNotice PictureNotice(PictureProblem problem) {
    switch (problem) {
    case PictureProblem::Missing:
        return LineNotice::PictureMissing;
    case PictureProblem::Unreadable:
        return LineNotice::PictureUnreadable;
    case PictureProblem::LeavesFolder:
        return LineNotice::PictureLeavesFolder;
    case PictureProblem::TooLarge:
        return LineNotice::PictureTooLarge;
    case PictureProblem::WrongType:
        return LineNotice::PictureWrongType;
    case PictureProblem::KindNotInBuild:
        return LineNotice::PictureKindNotInBuild;
    case PictureProblem::DoesNotDecode:
        // Leaves the switch for the return below it, which also gives any value without a case a
        // result.
        break;
    }
    return LineNotice::PictureDoesNotDecode;
}

int PictureLineCount(const QStringList& lines) {
    int count = 0;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (Classify(lines[i]).lineClass == LineClass::Picture)
            ++count;
    }
    return count;
}

QList<ShiftedSpan> ShiftedSpans(const QStringList& lines) {
    QList<ShiftedSpan> spans;
    // The blank line that opened the current span, or 0 for none, which no line number here can
    // be.
    int open = 0;
    bool inked = false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const int number = int(i + 1);
        if (!isBlankLine(lines[i])) {
            inked = true;
            continue;
        }
        if (open == 0) {
            open = number;
        } else {
            if (inked)
                spans.append({open, number - 1});
            open = 0;
        }
        inked = false;
    }
    // No blank line closed the span, so it runs to the end of the file; a blank last line that
    // opens one has nothing after it and adds none.
    if (open != 0 && inked)
        spans.append({open, int(lines.size())});
    return spans;
}

bool WritesMixedNumber(const Line& line) {
    if (line.lineClass != LineClass::Expression)
        return false;
    const QList<QStringView> clusters = Clusters(line.text);
    const qsizetype count = clusters.size();
    int depth = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView c = clusters[i];
        if (c == u"[") {
            ++depth;
        } else if (c == u"]") {
            // Held at 0, so that a stray "]" does not hide a later "/" from the test for being
            // outside brackets.
            depth = std::max(0, depth - 1);
        } else if (c == u"/" && depth == 0) {
            // Digits after the "/", and before it digits, the joiner and
            // digits again.
            if (i + 1 >= count || !isDigit(clusters[i + 1]))
                continue;
            // Walks back over the numerator to the cluster before it. In "2と1/3" the "/" is at 3
            // and j stops at 1, the "と", with the digit "2" at 0. In "6/2" j runs to -1, and a
            // joiner at 0 would have no whole number before it: both fail j < 1.
            qsizetype j = i - 1;
            while (j >= 0 && isDigit(clusters[j]))
                --j;
            if (j == i - 1 || j < 1)
                continue;
            if (clusters[j] != u"と" && clusters[j] != u" " && clusters[j] != u"\u3000")
                continue;
            if (isDigit(clusters[j - 1]))
                return true;
        }
    }
    return false;
}

bool WritesUnmarkedWord(const Line& line) {
    if (line.lineClass != LineClass::Expression)
        return false;
    const QString& text = line.text;
    qsizetype start = 0;
    while (start < text.size()) {
        if (!isAsciiLetter(text[start])) {
            ++start;
            continue;
        }
        // Takes the whole run of letters before judging it: "xr+are" gives "xr", too short, then
        // "are", which counts.
        qsizetype end = start;
        while (end < text.size() && isAsciiLetter(text[end]))
            ++end;
        if (isWordWithRoot(QStringView(text).mid(start, end - start)))
            return true;
        start = end;
    }
    return false;
}
