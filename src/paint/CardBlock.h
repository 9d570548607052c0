#pragma once

#include "layout/RowSet.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <functional>
#include <optional>

enum class Role;

/// Where a card goes on a screen that shows nothing but the board: the
/// question's rows, with the answer's rows under them, as one block scaled
/// to the largest size that fits the board with a margin and centred in it,
/// under a small band for the header. A row set keeps the design's
/// arrangement of its four rows (fractions, exponents and roots stay in
/// line, since the block is scaled as a whole); the question and the
/// answer are each centred across the block, the answer an eighth of a
/// line under the question. A long text line, of the question or of the
/// answer, wraps into a paragraph (ScreenRows, ScreenAnswer) rather than
/// shrinking the block as one long row.
///
/// The size of a file: one factor for all its cards, the largest at which
/// three quarters of them fit; a card that does not fit at it takes the
/// largest factor at which it fits. So the size stays from card to card,
/// and a long line shrinks only its own card.
///
/// Plain arithmetic on the design's places and the width rule of the rows
/// (RowSet.h), in pixels of the design's board: no widget, no font. The
/// window's own board and full screen draw the design as it is (Scale.h).

/// The rows of a row set as they stand on the design's board, in pixels of
/// the board: from the first character that is not blank to the last, of
/// every row that has one, each line of a row one em high (64 px, the
/// exponent row's 32 px), a row with readings of furigana half an em more
/// above. Empty for rows that are all blank. `roles` are kQuestionRows or
/// kAnswerRows (Design.h).
/// `upperWrap`, when not 0, is the width in quarters at which the upper row
/// wraps instead of its design's (ScreenRows).
QRectF RowSetExtent(const RowSet& rows, const std::array<Role, 4>& roles, int upperWrap = 0);

/// A question's rows for a board that shows only the card, and the width
/// in quarters at which its upper row wraps; 0 for the design's.
struct ScreenRowSet {
    RowSet rows;
    int upperWrap = 0;
    bool operator==(const ScreenRowSet&) const = default;
};

/// The question rows `rows` for such a board. A text line that the layout
/// wrapped once, its lower row longer than its upper (LayoutTextLine), is
/// wrapped on by the same rules (TextLineWrap) into lines of at most as many
/// characters as its upper row, each after the first opening with a
/// half-width blank as the lower row does: all of them in the upper row,
/// one under another, each filled out with half-width blanks to the widest,
/// at whose width the row then wraps; the lower row empty. So a long line
/// reads as a paragraph rather than shrinking to one long row. Any other
/// rows, and lines with readings, stay as they are.
ScreenRowSet ScreenRows(const RowSet& rows);

/// The rows of a question or an answer as the design's board shows them
/// (the window's board, its full screen, a printed or previewed card):
/// `rows` as they are where every row ends inside the board, so that a
/// line that fits draws as it always has. A set that would run past the
/// board's right edge is wrapped by ScreenRows' rule into a paragraph in
/// its upper row, at `upperWrap` quarters; where that paragraph must shrink
/// for its height, into longer lines by the same rules, as long as lets it
/// stand largest. A set that no wrapping mends
/// (an expression, a line with readings or split by an ideographic space)
/// keeps its rows. Such a set is then scaled as one by `factor` (at most 1)
/// about `anchor`, the top left of its extent, which stays where it was, to
/// fit the board's width and its own band of it: a question above the
/// answer's rows, an answer within the design's answer rows. So no row is cut, and a
/// fraction's columns stay in line.
struct DesignRowSet {
    RowSet rows;
    int upperWrap = 0;
    qreal factor = 1;
    QPointF anchor;
    /// Whether the set stands as the design has it.
    bool asDesigned() const { return upperWrap == 0 && factor == 1; }
    /// `point` of the design's board where the set puts it.
    QPointF map(QPointF point) const { return anchor + (point - anchor) * factor; }
    bool operator==(const DesignRowSet&) const = default;
};

/// How large a paragraph stands: the factor at which it stands, and
/// whether the room's width binds it rather than its height.
struct ParagraphFit {
    qreal factor = 0;
    bool widthBound = false;
};

/// The paragraph of `rows` that stands largest as `measure` has it:
/// ScreenRows' where that stands at `enough` or more, or is bound by the
/// width; else, where it shrinks for its height, the line wrapped anew by
/// the same rules into longer lines, as long as lets it stand largest (the
/// fewest characters a line at which the width binds, found by halves).
/// Rows that no wrapping mends are ScreenRows' (as they are).
ScreenRowSet LargestParagraph(const RowSet& rows,
                              const std::function<ParagraphFit(const ScreenRowSet&)>& measure,
                              qreal enough);

/// The answer rows `answer` for a board that shows only the card, under
/// `question` (ScreenRows) in a block in `room` at `fileFactor` (0 for its
/// own largest, PlaceBlock): a long text line wraps into a paragraph as the
/// question does, in lines as long as lets the block stand largest
/// (LargestParagraph), so that the block shrinks only where even that
/// paragraph does not fit. Any other rows stay as they are.
ScreenRowSet ScreenAnswer(const ScreenRowSet& question, const RowSet& answer, QSizeF room,
                          qreal fileFactor);

/// The least factor of a set on the design's board: a set that needs less
/// (a line of hundreds of columns) is cut at the edge at that size.
inline constexpr qreal kLeastDesignFactor = 1.0 / 16;

/// `rows`, the question's rows or else the answer's, fitted to the design's
/// board as DesignRowSet says.
DesignRowSet DesignRows(const RowSet& rows, bool answer);

/// The extent (RowSetExtent) of `set` on the design's board.
QRectF DesignExtent(const DesignRowSet& set, bool answer);

/// The extents of a card's question and answer (RowSetExtent); the
/// answer's empty for a card shown without its answer.
struct CardExtent {
    QRectF question;
    QRectF answer;
    bool operator==(const CardExtent&) const = default;
};

/// The extent of `question`, its upper row wrapping at `upperWrap`
/// quarters when not 0, and of `answer` when there is one, its upper row
/// wrapping at `answerWrap`.
CardExtent CardExtentOf(const RowSet& question, const std::optional<RowSet>& answer,
                        int upperWrap = 0, int answerWrap = 0);

/// The gap between the question and the answer in a block, in pixels of
/// the design: an eighth of a line, which with the room that the glyphs
/// leave in their cells parts the two clearly.
inline constexpr qreal kBlockGap = 8;

/// The size of the block of `card` in pixels of the design: as wide as the
/// wider of its question and answer, as high as both with the gap.
QSizeF BlockSize(const CardExtent& card);

/// The parts of a board that shows nothing but a card.
struct ScreenBoard {
    /// The factor of the header's lines and the paused sign: the design's
    /// board at half its size across the board's width, its band 8 % of
    /// the board's height.
    qreal headerScale = 1;
    /// How much further across the header's lines stand than at
    /// headerScale, so that 全 n 問 stands at the board's right as in the
    /// design.
    qreal headerAcross = 1;
    /// Where the block may go: the board less a margin of 4 % of its
    /// smaller side at the sides, and below the header's band, as much
    /// above as below so that the block is centred on the board.
    QRectF room;
};

/// The parts of a board `board` pixels large.
ScreenBoard ScreenBoardOf(QSizeF board);

/// The largest factor at which `block` fits `room`; 0 for an empty block.
qreal FitFactor(QSizeF block, QSizeF room);

/// The factor of a file whose cards' blocks are `blocks`, in `room`: the
/// largest at which three quarters of them fit (the one of the card at the
/// first quarter when sorted by their own factors); 0 for no cards.
qreal FileFactor(const QList<QSizeF>& blocks, QSizeF room);

/// The place of a card on the board: its factor and, for each row set, the
/// offset in pixels of the board that is added to the design's place of a
/// row scaled by the factor.
struct BlockPlace {
    qreal factor = 0;
    QPoint question;
    QPoint answer;
    bool operator==(const BlockPlace&) const = default;
};

/// The place of `card` in `room`: at `fileFactor`, or smaller where it
/// does not fit at that (at its own largest factor where `fileFactor` is
/// 0), centred in `room`. The offsets are whole pixels, so that the rows of
/// a set lie where the design's places scaled by the factor put them
/// (ScaledRect), in line. An empty card has the factor 0.
BlockPlace PlaceBlock(const CardExtent& card, const QRectF& room, qreal fileFactor);

/// The blocks of a file's cards, each in its two ways: its question alone,
/// and its question with its answer.
struct FileBlocks {
    QList<QSizeF> questions;
    QList<QSizeF> cards;
    /// The cards whose answer wraps into a paragraph, whose block with it
    /// depends on the board's room (ScreenAnswer): their place in `cards`
    /// and their rows.
    struct LongAnswer {
        qsizetype card = 0;
        ScreenRowSet question;
        RowSet answer;
    };
    QList<LongAnswer> longAnswers;
};

class QuestionBank;

/// The blocks of every pair of `bank`, laid out as a run lays them out, a
/// long question or answer as a paragraph in the layout's lines
/// (ScreenRows); the board's room, in which an answer's lines may be
/// longer, is not known here (CardBlocksIn).
FileBlocks MeasureFile(const QuestionBank& bank);

/// The blocks of the cards of `blocks` with their answers in `room`: a
/// card whose answer wraps with the answer's lines as long as lets it
/// stand largest there (ScreenAnswer), as the board shows it.
QList<QSizeF> CardBlocksIn(const FileBlocks& blocks, QSizeF room);
