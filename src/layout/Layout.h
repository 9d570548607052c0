#pragma once

#include "layout/RowSet.h"
#include "text/Line.h"

#include <QList>
#include <QStringView>

#include <optional>

/// The rows of a question and of an answer: one line laid into a row set,
/// by the expression markup or the text-line layout as the line's class
/// says; a picture line gives rows without text and its picture (see
/// RowSet::picture). Pure functions of the line; they know nothing of labels, fonts,
/// colours or visibility.

/// The number of characters from which a text line wraps: a wide line of 15
/// characters wraps after 14, a marked line of 30 (its characters mostly
/// half-width) after 29. An expression line never wraps, and has none (0).
constexpr qsizetype WrapLimit(LineClass lineClass) {
    switch (lineClass) {
    case LineClass::WideText:
        return 15;
    case LineClass::MarkedText:
        return 30;
    case LineClass::Expression:
    case LineClass::Picture:
        break;
    }
    return 0;
}

/// The question rows of `line`.
RowSet LayoutQuestion(const Line& line);

/// The answer rows while no answer is laid out: each row one full-width
/// column of blanks, which every answer begins with.
RowSet BlankAnswer();

/// The answer rows of `line`: the line laid out behind the blank column of
/// BlankAnswer, so that the answer rows begin one column further right than
/// the question rows.
RowSet LayoutAnswer(const Line& line);

/// The rows of `line` with its furigana (see ParseRuby): the marks taken
/// out of the rows' text and each reading in RowSet::ruby over its base. A
/// reading wider than its base at half the row's size widens the base's
/// space by half-width blanks on both sides (in all four rows of an
/// expression line, so that its columns stay in line), rather than reaching
/// over the neighbours. A text line never wraps inside a base. A line
/// without furigana, or with a fault in it, gives LayoutQuestion's rows.
RowSet LayoutRubyQuestion(const Line& line);
/// The same for an answer, behind the blank column as LayoutAnswer.
RowSet LayoutRubyAnswer(const Line& line);

/// How the class sees furigana: its readings always, the question's only
/// once the answer shows (a kanji-reading drill), or never.
enum class RubyShown : qint8 { Always, WithAnswer, Never };

/// The name of `shown` on the command line and in the settings file:
/// "always", "answer", "never".
QString RubyShownName(RubyShown shown);
/// The setting of `name`, one of those; none for any other text.
std::optional<RubyShown> RubyShownNamed(QStringView name);

/// `line` with its marks of furigana taken out, the bases kept as text
/// ("｜図書館《としょかん》" gives "図書館"); a line without furigana, or with
/// a fault in it, as it is.
Line WithoutRuby(const Line& line);

/// The rows of a question under `shown`: LayoutRubyQuestion's, or under
/// Never the rows of the line without its readings, as though it had none.
/// Whether a question's readings show before its answer is the board's
/// business; these rows hold them.
RowSet LayoutShownQuestion(const Line& line, RubyShown shown);
/// The same for an answer.
RowSet LayoutShownAnswer(const Line& line, RubyShown shown);

/// The quarters (see Quarters) that a reading takes at half a row's size.
int ReadingQuarters(QStringView reading);

/// The wrap rules of a text line, on characters (clusters, see Clusters),
/// after JIS X 4051's basic rules and English's. A row may not begin with a
/// closing bracket or quote, a comma or stop, a middle dot, "？" or "！", the
/// long vowel "ー", a hyphen or "〜", an iteration mark ("々", "ゝ") or a
/// small kana ("っ", "ャ"), in either width.
bool MayBeginRow(QStringView cluster);
/// A row may not end with an opening bracket or quote ("「", "（", "(").
bool MayEndRow(QStringView cluster);
/// Whether a row may end between two characters that stand side by side,
/// as far as the two go together: not inside a word of a Latin script (its
/// letters, digits and ASCII signs, "don't", "3.14"), nor inside a number of
/// full-width digits, nor between the two halves of "……" or "――". Between
/// two kanji or kana, and where a blank parts two words, it may.
bool MayBreakBetween(QStringView before, QStringView after);

/// Where a text line of `clusters` (trimmed, without an ideographic space,
/// at least `limit` of them) wraps: the index of the character that opens
/// the lower row, blanks before it dropped from the rows. After limit - 1
/// characters where the rules allow it (the layout's column limits, as
/// before the rules); else a character that may not begin a row goes back
/// onto the upper row ("、" as the 15th of a wide line); else the wrap moves
/// back to the last place that allows it, carrying an opening bracket or the
/// start of a word forward; else, for a first word longer than the limit,
/// forward to the first. A line with no such place at all (one long word)
/// gives clusters.size(): it stands whole in the upper row.
/// `joined` lists, ascending, the characters before which a row may not
/// begin although the rules allow it: those inside a base of furigana.
qsizetype TextLineWrap(const QList<QStringView>& clusters, qsizetype limit,
                       const QList<qsizetype>& joined = {});

/// The text-line layout for wide and marked text lines, into `rows`: trims
/// the text, then either splits it at its first ideographic space into the
/// upper and lower rows, or puts a short line into the main row, or wraps a
/// long one where TextLineWrap says (after WrapLimit - 1 characters where
/// the wrap rules allow it: a wide line of 15 characters wraps after 14),
/// the lower row opening with a half-width blank. Characters are counted as
/// clusters (see Clusters), so the wrap never parts a character from its
/// marks, and "𠮷" or an emoji counts one. Rows it does not write keep what
/// they hold; the exponent row is never written.
void LayoutTextLine(RowSet& rows, const Line& line);
