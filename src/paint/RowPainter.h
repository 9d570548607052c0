#pragma once

#include "layout/RowSet.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPaintDevice;
class QPainter;

/// The drawing of rows on the grid of the width rule, on any painter: the
/// rows of the board, a card preview, a printed page. Every full-width
/// character is centred in a cell one em wide (64 px at 48 pt), every
/// half-width character in a cell half as wide, so the columns of the four
/// rows of a set stay in line whatever face draws them, even one that is not
/// monospaced or that draws "√" or "×" narrow. Vertically a character stands
/// where a top-aligned label would put it.
///
/// Each run of bar characters "―" (U+2015, the fraction bar and a root's
/// bar) on one line of a row is drawn as one straight stroke instead of a
/// chain of glyphs, so that a bar does not fall apart into dashes at a large
/// size. The stroke has the place and the thickness of the font's own bar
/// glyph, measured once per font, and runs from the left end of the first
/// glyph's ink to the right end of the last one's. In an upper row the bars
/// are a root's: there the stroke's top is the top of the "√" in the main row
/// below, so that the sign and its bar join without a step at every size.
///
/// Everything is drawn as glyphs and filled shapes in the painter's
/// coordinates, so a painter with a scaling transform, a printer or a PDF
/// gets them crisp at its own resolution. Nothing here lays a line out into
/// rows (the layout does), chooses fonts or colours (the caller does) or
/// keeps a rendering (RowLabel does).

/// How one row is drawn.
struct RowStyle {
    QFont font;
    QColor ink;
    /// One full-width cell: the em of the font, which need not be a whole
    /// number of pixels at a scaled size.
    qreal cellWidth = 0;
    /// The height of one line of the row.
    qreal lineHeight = 0;
    /// The row's box, from its top left. A row that wraps continues on its
    /// next line where a cell would pass the box's right edge and draws no
    /// line that begins below its bottom; a row that does not wrap is one
    /// line, as long as its caption.
    QSizeF box;
    bool wraps = false;
    /// For an upper row, how far below its top the top of the main row lies
    /// whose "√" its bars continue; none for every other row, whose bars lie
    /// where the font's bar glyph lies.
    std::optional<qreal> rootRowBelow;
    /// For an exponent row, how far below its top the top of the main row
    /// lies whose bases it raises; none for every other row. Its letters and
    /// digits are drawn larger than its font (kExponentGrowth), their
    /// baseline kExponentRise of the base's em above the base's, and
    /// at the left of their cells, close to the base before them.
    std::optional<qreal> exponentBaseBelow;
    /// Whether a number's digits sit together, the signs of a sum come from
    /// the number face and an exponent stands large by its base (see
    /// RowPieces); off, every character keeps its cell as the design draws
    /// it, and the exponent its font.
    bool numbersTogether = true;

    bool operator==(const RowStyle&) const = default;
};

/// One thing that a row draws: a character's glyphs centred in its cell, or
/// a run of bars as one stroke.
struct RowPiece {
    /// The character drawn (two code units for a surrogate pair); empty for
    /// a stroke.
    QString text;
    /// The character's cell, or the stroke itself.
    QRectF rect;
    /// Where the piece puts ink, antialiased edges included: the glyphs'
    /// bounds or the stroke's pixels. Nothing is drawn outside it, so whoever
    /// keeps a rendering of a row knows what a change of a piece touches.
    QRectF ink;
    /// Whether `ink` may cut the glyph: a glyph wider than its cell is cut
    /// off at the cell, and the ink of a glyph that is not measured (a mark,
    /// a fallback face) is only known to lie within an em of it. Only then
    /// is the glyph drawn clipped: a clip costs a PDF its whole clip path
    /// again at every change of the painter's state.
    bool cut = false;
    /// The face the glyph is drawn in, on the row face's baseline, where it
    /// is not the row's own choice for the character: the digits of a
    /// number and the signs of a sum in the number face (NumberFamily),
    /// a run of kanji in the one fallback face that has all of them.
    std::optional<QFont> face;

    bool operator==(const RowPiece&) const = default;
};

/// How much larger than its row's font an exponent's letters and digits
/// are drawn: the exponent row's 24 pt become 30 pt, 62.5 % of the 48 pt of
/// its base, in the exponent's own cells of half a base cell.
inline constexpr qreal kExponentGrowth = 1.25;
/// The most digits that are drawn together as one number.
inline constexpr qsizetype kNumberDigits = 12;
/// How far an exponent's baseline stands above its base's, in the base's
/// em: the exponent's foot at about the middle of a digit of the base.
inline constexpr qreal kExponentRise = 0.4;
/// How far an exponent is drawn into the cell before it, in its own em,
/// which closes the room of the base's side bearing.
inline constexpr qreal kExponentTuck = 0.4;

/// The pieces of `caption` drawn in `style`: the cells of its characters, a
/// run of bars on one line merged into its stroke, blanks left out. Metrics
/// are those of `device`, on which the row is to be drawn.
///
/// A number's digits sit together: a run of up to kNumberDigits digits
/// (with a decimal point between them) on one line is drawn at the digits'
/// own advance, as one group in the middle of the cells the run takes (a
/// root's argument at the start of them, by its sign), so "１２" reads
/// as twelve and the columns before and after the run stay where the cells
/// put them (a fraction's bar still spans its numbers). A longer run is no
/// number a class reads, and keeps a digit a cell. Digits and the signs × ÷ ＋ －
/// ＝ come from the number face of the row's face. Where the row face lacks
/// a kanji, the whole run of kanji around it comes from the first fallback
/// face that has every one of them, so no word mixes two faces.
QList<RowPiece> RowPieces(const QString& caption, const RowStyle& style, QPaintDevice* device);

/// How the readings of furigana over a row in `row` are drawn: in its
/// face and ink at half its size, on one line that never wraps.
RowStyle ReadingStyle(const RowStyle& row, QPaintDevice* device);

/// The pieces of the readings `ruby` over `caption` drawn in `row`, in
/// ReadingStyle: each reading centred over the cells of its base, on the
/// base's line, the bottom of its own line at the top of the base's. So
/// they stand above the row's box, in the half line that a row of readings
/// needs, and a row without readings draws exactly as before. A reading
/// whose base starts past the end of the caption, or on a line that the
/// row does not draw, is left out.
QList<RowPiece> ReadingPieces(const QString& caption, const QList<RowSet::Ruby>& ruby,
                              const RowStyle& row, QPaintDevice* device);

/// The union of the ink of `pieces`.
QRectF InkRect(const QList<RowPiece>& pieces);

/// Draws `pieces` with the painter's origin at the row's top left.
void PaintRowPieces(QPainter& painter, const QList<RowPiece>& pieces, const RowStyle& style);
/// Draws `caption`: its pieces for the painter's device.
void PaintRow(QPainter& painter, const QString& caption, const RowStyle& style);

/// An image of `pixels` at the pixel ratio `ratio` whose fonts are resolved
/// as on `device`: a font given in points is as large in the rendering as on
/// the screen, whatever resolution Qt gives images. For renderings kept to
/// be copied to `device`.
QImage ImageLike(const QPaintDevice& device, QSize pixels, QImage::Format format, qreal ratio);

/// The colours of a card: the ink of the question rows and of the answer
/// rows, and the paper behind them, which also fills the main rows' boxes as
/// on the board; no paper for a card drawn over what lies under it.
struct CardStyle {
    QColor questionInk = Qt::black;
    QColor answerInk = Qt::black;
    QColor paper;
    /// RowStyle::numbersTogether for every row of the card.
    bool numbersTogether = true;
};

/// The size of a card at the design's size: the board's.
QSizeF CardSize();

/// Draws a question's rows and an answer's rows as the board places them,
/// each row's readings of furigana (RowSet::ruby) over it,
/// the card scaled to the largest size that fits `target` and centred in
/// it. The rows are clipped to the card as the board clips them, and to
/// `within` (in the painter's coordinates) when that is given; a clip is
/// only set where the ink would cross it.
void PaintCard(QPainter& painter, const QRectF& target, const RowSet& question,
               const RowSet& answer, const CardStyle& style, const QRectF& within = {});
