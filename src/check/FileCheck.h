#pragma once

#include "bank/QuestionFile.h"
#include "layout/LineCheck.h"

#include <QList>
#include <QStringView>

#include <functional>

/// The lines of a loaded file that the board would show otherwise than
/// their writer meant, or that the load mended: what the notice after a load
/// and the check of a file tell the teacher, line by line. Lays every line
/// out as a run would (odd lines as questions, even ones as answers) and
/// knows the board only as the room of its rows and a test of which
/// characters its faces can draw, both given by the window. Says nothing in
/// words.

/// What is to be said about a line. The order is that of the notices: what
/// changes most of what the board shows comes first.
enum class LineNotice {
    /// A blank line among the questions (line 3 on): it takes its slot, so
    /// the questions and answers after it may have traded places.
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

/// The room of the board's rows: those of a question and those of an answer.
struct BoardRoom {
    RowRoom question;
    RowRoom answer;
};

/// Whether the rows can draw a character (a cluster, see Clusters).
using CanDraw = std::function<bool(QStringView cluster)>;

/// The notices of the lines of `read`, a successful load's read, one for
/// each kind that applies, in the order of LineNotice. Blanks are not given
/// to `canDraw`.
QList<FileNotice> FindFileNotices(const QuestionFileText& read, const BoardRoom& room,
                                  const CanDraw& canDraw);
