#pragma once

#include "bank/QuestionBank.h"
#include "layout/Layout.h"
#include "layout/RowSet.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <array>

class QPagedPaintDevice;
class QPainter;

/// The printed pages of a question file, in two layouts, painted on any paged
/// device: a PDF (QPdfWriter), a printer or the print preview (QPrinter).
/// Every question and answer is drawn by the row painter from the row sets
/// that the board shows (LayoutRubyQuestion, LayoutRubyAnswer, the readings of
/// furigana over their bases at half the size), in the board's face
/// with the same fractions, powers and roots, a number's digits together
/// and the signs of a sum in the number face as on the board (RowPieces),
/// as glyphs and strokes at the
/// device's own resolution: a page at 300 dpi is as crisp as at 1200.
///
/// Needs a QGuiApplication (for the fonts) and no widgets. Does not choose
/// the file, open the device or show a dialog; the geometry is that of the
/// device's paper, whatever its size, and is laid out for A4 portrait.

/// The two layouts.
enum class PrintKind {
    /// 問題カード: 8 cards a page (2 × 4) with cut lines, the questions on
    /// the front pages and each answer on the back of its own question, for
    /// printing on both sides flipped on the long edge.
    Cards,
    /// プリント: a worksheet with the title, the subtitle and a header of
    /// 名前, 日付 and 点数, 20 numbered questions a page in two columns (or
    /// 10 or 30, see SheetOptions), then answer pages (解答) with the same
    /// numbers in the same places. A question's characters are 14 points
    /// high and never below 12; a long text line wraps by the layout's wrap
    /// rules (TextLineWrap) over up to three lines beside its answer box, and
    /// a question that needs more, or an answer box too wide beside it, puts
    /// the box below: that cell grows and the page holds fewer. The box is
    /// sized to the answer, 8 mm a character within limits.
    Sheet,
};

/// Which pages of a worksheet to make.
enum class SheetPages {
    Both,      ///< the questions, then their answers
    Questions, ///< the questions only, to hand out
    Answers,   ///< the answers only, to mark with
};

/// The choices of a worksheet; of cards, only ふりがな.
struct SheetOptions {
    SheetPages pages = SheetPages::Both;
    /// The questions of a page: 10, 20 or 30, half in each column. A page
    /// holds fewer where a long question or answer makes its cell higher.
    int perPage = 20;
    /// ふりがな, for cards too: under WithAnswer the front of a card and the
    /// page of questions show no readings, the back and the page of answers
    /// do; under Never none shows.
    RubyShown ruby = RubyShown::Always;
    bool operator==(const SheetOptions&) const = default;
};

/// The numbers of questions a worksheet page may be asked to hold.
inline constexpr std::array<int, 3> kSheetPerPageChoices{10, 20, 30};

/// Sets `device` to A4 portrait with its whole paper to paint on (no
/// margins of its own: the layouts keep theirs, equal left and right, so
/// that a back page lies exactly behind its front).
void SetPrintPage(QPagedPaintDevice& device);

/// How many pages `bank` takes in `kind`: two for every 8 cards (a front and
/// its back); for a worksheet, its pages of questions and of answers as
/// `options` asks (20 questions a page, fewer where a cell grows). None for
/// a bank without a complete pair.
int PrintPageCount(const QuestionBank& bank, PrintKind kind, const SheetOptions& options = {});

/// Paints every page of `bank` in `kind` with `painter`, which is active on
/// `device`; pages after the first are begun with device.newPage(). Page
/// geometry comes from the device's paper (SetPrintPage), its units from the
/// device's resolution.
void PaintPages(QPainter& painter, QPagedPaintDevice& device, const QuestionBank& bank,
                PrintKind kind, const SheetOptions& options = {});

/// Where a question of a worksheet stands, in millimetres of A4: `pair` (from
/// 1), its cell, and its answer box on the page of questions.
struct SheetPlace {
    int pair = 0;
    QRectF cell;
    QRectF box;
};

/// The places of the questions of each page of questions of the worksheet of
/// `bank` at `perPage` questions a page; each page of answers has the
/// answers of its page of questions in the same cells.
QList<QList<SheetPlace>> SheetPlaces(const QuestionBank& bank, int perPage);

/// The place of card `index` (0 to 7, row by row) of a page of cards, in
/// millimetres of a paper of `paper` millimetres; on a back page the card of
/// (row r, column c) of the front lies at (r, 1 − c).
QRectF CardCell(const QSizeF& paper, int index, bool back);

/// Draws the rows of `rows`, the question rows of the board when `question`,
/// else its answer rows, cut to the part of the board that they fill (the
/// band of the four rows, from the first column that is not blank to the
/// end of the last) and scaled to fit `target`, at most `maxScale` target
/// units to a pixel of the design; aligned in `target` as `alignment` says
/// and clipped to it. Draws nothing for rows that are all blank.
void PaintRowsInto(QPainter& painter, const QRectF& target, const RowSet& rows, bool question,
                   qreal maxScale, Qt::Alignment alignment);

/// Draws `rows` (question rows of the board) from the part `source` of the
/// board, in pixels of the design, at `scale` target units to a pixel, with
/// the top left of `source` at the top left of `target`, clipped to it.
void PaintRowsAt(QPainter& painter, const QRectF& target, const QRectF& source, const RowSet& rows,
                 qreal scale);
