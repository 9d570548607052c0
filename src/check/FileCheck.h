#pragma once

#include "bank/QuestionFile.h"
#include "layout/LineCheck.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>

/// The lines of a loaded file that the board would show otherwise than
/// their writer meant, or that the load mended: what the notice after a load
/// and the check of a file tell the teacher, line by line. Lays every line
/// out as a run would (odd lines as questions, even ones as answers) and
/// knows the board only as the room of its rows and a test of which
/// characters its faces can draw, both given by the window. Says nothing in
/// words.

/// What is to be said about a line. Notices come in the order of their
/// lines; of two on one line, the one that changes more of what the board
/// shows comes first, in this order.
enum class LineNotice {
    /// A blank line among the questions (line 3 on) with questions after
    /// it: it takes its slot, so every question and answer after it stands
    /// one line off, a question shown as an answer (see ShiftedSpans).
    ShiftedPairs,
    /// A blank line among the questions that shifts nothing: one of an
    /// empty pair, the one that ends a shift, or a last answer left empty.
    EmptyLine,
    /// A row of the line runs past the board's right edge, or a text line
    /// past its two rows.
    CutOff,
    /// A character that no face of the rows can draw.
    MissingGlyph,
    /// Full-width ［ ］ ／ ＾ ｒ written as the markup's [ ] / ^ r.
    FullWidthMarkup,
    /// A "[" of an expression line without its "]".
    UnclosedBracket,
    /// A mixed number written with "と" or a blank ("2と1/3", "2 1/3") in an
    /// expression line: outside brackets "/" shows as "÷" (see
    /// WritesMixedNumber).
    MixedNumber,
    /// An English word in an expression line, whose lowercase "r" shows as a
    /// root sign ("orange", see WritesUnmarkedWord).
    UnmarkedWord,
    /// Furigana whose "《" has no "》" (see RubyError::Unclosed). A line
    /// with a fault of its furigana shows as it is written, marks and all.
    RubyUnclosed,
    /// Furigana with an empty reading "《》".
    RubyEmptyReading,
    /// A "《" with no base before it.
    RubyNoBase,
    /// A reading longer than kLongestReading characters.
    RubyLongReading,
    /// Furigana inside a fraction, or on a root's or a power's argument.
    RubyInMarkup,
    /// A picture line whose file is not in the folder (PictureProblem::Missing),
    PictureMissing,
    /// ... whose file cannot be read,
    PictureUnreadable,
    /// ... whose name leaves the folder ("..", a path from the root, a link
    /// pointing outside),
    PictureLeavesFolder,
    /// ... whose picture is too large (more than 50 million pixels),
    PictureTooLarge,
    /// ... whose file is not a picture of its name's kind,
    PictureWrongType,
    /// ... whose picture does not decode,
    PictureDoesNotDecode,
    /// ... and whose kind of picture this build cannot read (.svg or .webp
    /// without their Qt parts). Each shows a plain frame with the name.
    PictureKindNotInBuild,
    /// Control characters that the load left out.
    ControlCharacters,
    /// A line that the load kept to its first 4,096 characters.
    LongLine,
};

/// One kind of notice and the lines it applies to, in the file's numbering
/// (the title is line 1), ascending.
struct FileNotice {
    LineNotice kind;
    QList<int> lines;
    bool operator==(const FileNotice&) const = default;
};

/// The notice of a picture that the load refused for `problem`.
LineNotice PictureNotice(PictureProblem problem);

/// The picture lines of `lines` (a file's lines, the title being line 1)
/// that stand in a question's or an answer's slot (line 3 on): what the
/// check counts as the file's pictures.
int PictureLineCount(const QStringList& lines);

/// The room of the board's rows: those of a question and those of an answer.
struct BoardRoom {
    RowRoom question;
    RowRoom answer;
};

/// Whether the rows can draw a character (a cluster, see Clusters).
using CanDraw = std::function<bool(QStringView cluster)>;

/// The notices of the lines of `read`, a successful load's read, one for
/// each kind that applies, in the order of their first lines, and of
/// LineNotice on one line. Blanks are not given to `canDraw`.
QList<FileNotice> FindFileNotices(const QuestionFileText& read, const BoardRoom& room,
                                  const CanDraw& canDraw);

/// The lines that stand one line off because of a blank line before them:
/// from the line after `blankLine` to `lastLine`, the line before the next
/// blank line (which puts them back in place) or the last line.
struct ShiftedSpan {
    int blankLine = 0;
    int lastLine = 0;
    bool operator==(const ShiftedSpan&) const = default;
};

/// The spans of `lines`, a file's lines (the title is line 1), in order.
/// Every blank line among the questions moves what follows it by one line,
/// so the lines after an odd number of them are off: the first blank line
/// opens a span and the next one ends it. A span without any line that is
/// not blank (an empty pair, a last answer left empty) is none.
QList<ShiftedSpan> ShiftedSpans(const QStringList& lines);

/// The question whose pair holds `blankLine`: the first one that a shift
/// from there shows otherwise than meant (line 5 is question 2's).
constexpr int FirstShiftedQuestion(int blankLine) {
    return (blankLine - 1) / 2;
}

/// Whether an expression line writes a mixed number as a teacher writes it
/// by hand: a whole number, "と" or a blank, and a numerator "/" denominator
/// outside any brackets, in digits of either width ("2と1/3+1と1/3",
/// "2 1/3"). The markup shows "2と1÷3"; "2[1/3]" is its mixed number. A
/// division alone ("6/2", "1/3") is meant as one.
bool WritesMixedNumber(const Line& line);

/// Whether an expression line holds an English word, whose lowercase "r"
/// becomes a root sign ("orange" shows as "o√ange"): a run of three or more
/// ASCII letters holding a lowercase "r" and a vowel (a, e, i, o, u).
/// The markup's own roots do not look so: "r2", "3r12", "xr2", "2πr",
/// "r(x+1)" hold no such run, nor do products of variables as "rxy" or
/// "xyz". A marked line ("&orange") is no expression line.
bool WritesUnmarkedWord(const Line& line);
