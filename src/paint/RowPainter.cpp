#include "paint/RowPainter.h"

#include "layout/RowSet.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "paint/Picture.h"
#include "text/TextHelpers.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr QChar kRoot = u'\u221A';

// Steps through `caption` cell by cell, as the width rule lays it out: a
// character (a cluster, see Clusters: a letter with its marks, "𠮷", an
// emoji sequence) takes a cell one em wide, a half-width one half a cell.
// A row that wraps goes on at the start
// of its next line where a cell would pass the right edge of its box, and
// stops at the first line that begins below the box. `visit` gets each
// character, its cell and the line's index; the pieces, the bars' strokes
// and every measurement of a row rest on this one loop.
void forEachCell(const QString& caption, const RowStyle& style,
                 const std::function<void(QStringView, const QRectF&, int)>& visit) {
    const qreal full = style.cellWidth;
    qreal x = 0;
    int line = 0;
    for (const QStringView character : Clusters(caption)) {
        const qreal cell = ClusterQuarters(character) * full / 4;
        if (style.wraps && x > 0 && x + cell > style.box.width() + 0.5) {
            x = 0;
            ++line;
            if (line * style.lineHeight >= style.box.height())
                return;
        }
        visit(character, QRectF(x, line * style.lineHeight, cell, style.lineHeight), line);
        x += cell;
    }
}

// The outline of `character` drawn as QPainter::drawText draws it centred
// in a cell one em wide at the top of a line: the glyph that draws it,
// whichever font that is (the row face, or a fallback when the face lacks
// it), in the cell's coordinates. Empty when the character is not drawn by
// a single glyph.
QPainterPath cellOutline(QChar character, const QFont& font, QPaintDevice* device, qreal cell) {
    QTextLayout layout(QString(character), font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
        return {};
    const QGlyphRun& run = runs[0];
    QPainterPath outline = run.rawFont().pathForGlyph(run.glyphIndexes()[0]);
    // drawText centres the line's advance in the cell and puts the line's
    // top at the cell's top; the glyph position is its baseline origin.
    outline.translate(run.positions()[0] + QPointF((cell - line.naturalTextWidth()) / 2, 0));
    return outline;
}

// Where a font's bar glyph puts its ink when it is drawn centred in a cell.
// The ends are given from the cell's edges, since a run of bars spans
// several cells: `left` is the ink's left end from the cell's left edge,
// `right` its right end from the cell's right edge (positive where the ink
// reaches into the next cell). `top` and `thickness` describe a straight
// stroke of the same ink: the glyph's area spread evenly over its length,
// centred on the glyph's centre of ink. For the slanted brush stroke of the
// row face at 48 pt that is a stroke about 3 px thick, where the glyph's
// bounding box is 5 px high.
struct BarStroke {
    qreal left = 0;
    qreal right = 0;
    qreal top = 0;
    qreal thickness = 0;
};

// Signed area and first moment in y of a closed polygon (shoelace formula).
// Holes run the other way round and subtract themselves.
void addPolygon(const QPolygonF& polygon, qreal& area, qreal& momentY) {
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        const qreal cross = a.x() * b.y() - b.x() * a.y();
        area += cross / 2;
        momentY += (a.y() + b.y()) * cross / 6;
    }
}

// No stroke when the glyph does not look like a bar: no ink, ink narrower
// than half the cell, or thicker than a quarter of it (a missing-glyph box,
// say); the row then draws the glyphs as they are.
std::optional<BarStroke> measureBar(const QFont& font, QPaintDevice* device, qreal cell) {
    const QPainterPath outline = cellOutline(kBar, font, device, cell);
    qreal area = 0;
    qreal momentY = 0;
    for (const QPolygonF& polygon : outline.toSubpathPolygons())
        addPolygon(polygon, area, momentY);
    const QRectF ink = outline.boundingRect();
    if (area == 0 || ink.width() < cell / 2)
        return std::nullopt;
    const qreal thickness = qAbs(area) / ink.width();
    if (thickness > cell / 4)
        return std::nullopt;
    const qreal centreY = momentY / area;
    return BarStroke{ink.left(), ink.right() - cell, centreY - thickness / 2, thickness};
}

// The top of the ink of the "√" from the top of its line: the top of the
// sign's last stroke, which its bar continues. In the row face the sign's
// top lies 2 px (at 64 px) below the top of the stroke made from the font's
// own bar glyph, 28 px above in the upper row: a step that the
// antialiasing hides at the window's size and that grows with the design,
// to 6 px at the 3.086 of a 3840 x 2160 screen. Placed by the sign, the bar
// has none at any size.
std::optional<qreal> measureRootTop(const QFont& font, QPaintDevice* device, qreal cell) {
    const QPainterPath outline = cellOutline(kRoot, font, device, cell);
    if (outline.isEmpty())
        return std::nullopt;
    return outline.boundingRect().top();
}

// One character laid out as QPainter::drawText lays it out on one line:
// the line's natural size, and the bounds of its glyph for a line whose top
// left is at (0, 0), which cover every pixel it draws. `simple` is false
// for a character that is not one glyph of the row's own face written left
// to right (one that a fallback face draws, a combining mark on its own, a
// letter of a right-to-left script): drawText places those in their cell
// by rules of its own, a fallback glyph centred by another width.
struct GlyphBox {
    QSizeF size;
    QRectF bounds;
    bool simple = false;
};

// What is measured once of a font at a resolution: its bar and its root for
// each cell width, and the characters drawn so far. Rows share fonts, so a
// handful of entries serve the whole window; a font scaled to another size
// is a new entry.
struct FontFacts {
    struct Measures {
        std::optional<BarStroke> bar;
        std::optional<qreal> rootTop;
    };
    QHash<qreal, Measures> measures;
    QHash<QString, GlyphBox> glyphs;
};

struct FactsKey {
    QFont font;
    int dpi = 0;
    bool operator==(const FactsKey&) const = default;
};
size_t qHash(const FactsKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.dpi);
}

// The facts of `font` on `device`, kept for the window's thread, on which
// every row is drawn.
FontFacts& facts(const QFont& font, QPaintDevice* device) {
    // A window resized by hand passes through many sizes: the facts of
    // those it left are dropped, with the glyphs that hold their fonts.
    constexpr qsizetype kFonts = 16;
    static QHash<FactsKey, FontFacts> cache;
    const FactsKey key{font, device ? device->logicalDpiY() : 0};
    if (!cache.contains(key) && cache.size() >= kFonts)
        cache.clear();
    return cache[key];
}

const FontFacts::Measures& measuresOf(FontFacts& facts, const QFont& font, QPaintDevice* device,
                                      qreal cell) {
    auto found = facts.measures.find(cell);
    if (found == facts.measures.end())
        found = facts.measures.insert(
            cell, {measureBar(font, device, cell), measureRootTop(font, device, cell)});
    return *found;
}

const GlyphBox& glyphBox(FontFacts& facts, QStringView character, const QFont& font,
                         QPaintDevice* device) {
    const QString key = character.toString();
    auto found = facts.glyphs.find(key);
    if (found != facts.glyphs.end())
        return *found;
    const char32_t code = character.size() >= 2 && character[0].isHighSurrogate()
                              ? QChar::surrogateToUcs4(character[0], character[1])
                              : character[0].unicode();
    GlyphBox box;
    QTextLayout layout(character.toString(), font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const QChar::Direction direction = QChar::direction(code);
    box.simple = line.isValid() && runs.size() == 1 && runs[0].glyphIndexes().size() == 1 &&
                 runs[0].rawFont().familyName() == QRawFont::fromFont(font).familyName() &&
                 !QChar::isMark(code) && direction != QChar::DirR && direction != QChar::DirAL &&
                 RowFaceFor(font, character) == font;
    if (line.isValid()) {
        box.size = QSizeF(line.naturalTextWidth(), line.height());
        // The glyph's own bounds: a run's bounding rectangle is the line's.
        if (box.simple)
            box.bounds = runs[0]
                             .rawFont()
                             .boundingRect(runs[0].glyphIndexes()[0])
                             .translated(runs[0].positions()[0]);
    }
    return *facts.glyphs.insert(key, box);
}

// The piece of a character: where the glyphs of `box` put ink when drawText
// centres their line in `cell`, as the row draws every character: their
// bounds, and two pixels
// around them for the antialiasing and for drawText's own rounding of the
// place (0.8 px for a glyph as wide as the box-drawing "┏"). At 3840 x 2160
// a digit's ink is a quarter of its cell. A character whose line does not
// fit its cell (a half-width cell of a glyph one em wide) is cut off at the
// cell, as drawText cuts off a text that does not fit its rectangle.
RowPiece glyphPiece(const QString& text, const GlyphBox& box, const QRectF& cell) {
    const QPointF origin(cell.left() + (cell.width() - box.size.width()) / 2, cell.top());
    // Any other character is given its cell and an em around it.
    const qreal em = cell.height();
    RowPiece piece{text, cell,
                   box.simple ? box.bounds.translated(origin).adjusted(-2, -2, 2, 2)
                              : cell.adjusted(-em, -em, em, em),
                   !box.simple};
    // Only where the glyphs' ink itself crosses the cell is the cut made:
    // a digit of a fraction's half-width cell has a line wider than its
    // cell but ink well inside it.
    if (!cell.contains(QRectF(origin, box.size)) && !cell.contains(piece.ink)) {
        piece.ink &= cell;
        piece.cut = true;
    }
    return piece;
}

// Draws the glyphs of one character centred in its cell, kept to the
// piece's ink. A character that the row face draws without ink ("²" in the
// brush face) comes from the substitute face that has it, on the row
// face's baseline.
void drawGlyph(QPainter& painter, const RowPiece& piece) {
    if (piece.cut) {
        painter.save();
        painter.setClipRect(piece.ink, Qt::IntersectClip);
    }
    const QFont rowFont = painter.font();
    const QFont face = RowFaceFor(rowFont, piece.text);
    if (face == rowFont) {
        // Cut by the piece's own clip where it must be, not by drawText's
        // at the cell, which would cost a PDF its clip path twice a glyph.
        painter.drawText(piece.rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                         piece.text);
    } else {
        const QFontMetricsF metrics(face, painter.device());
        const QPointF origin(piece.rect.x() +
                                 (piece.rect.width() - metrics.horizontalAdvance(piece.text)) / 2,
                             piece.rect.y() + QFontMetricsF(rowFont, painter.device()).ascent());
        painter.setFont(face);
        painter.drawText(origin, piece.text);
        painter.setFont(rowFont);
    }
    if (piece.cut)
        painter.restore();
}

} // namespace

QList<RowPiece> RowPieces(const QString& caption, const RowStyle& style, QPaintDevice* device) {
    QList<RowPiece> pieces;
    FontFacts& fontFacts = facts(style.font, device);
    const FontFacts::Measures measures =
        caption.contains(kBar) ? measuresOf(fontFacts, style.font, device, style.cellWidth)
                               : FontFacts::Measures{};
    const std::optional<BarStroke>& bar = measures.bar;
    qreal strokeTop = bar ? bar->top : 0;
    if (bar && style.rootRowBelow && measures.rootTop)
        strokeTop = *style.rootRowBelow + *measures.rootTop;

    // The cells of the run of bars in progress, on line `runLine`.
    QRectF run;
    int runLine = -1;
    const auto endRun = [&] {
        if (runLine < 0)
            return;
        const qreal left = run.left() + bar->left;
        const QRectF stroke(left, run.top() + strokeTop, run.right() + bar->right - left,
                            bar->thickness);
        // Its edges are antialiased into the pixels around it.
        pieces.append({QString(), stroke, stroke.adjusted(-1, -1, 1, 1)});
        runLine = -1;
    };
    forEachCell(caption, style, [&](QStringView character, const QRectF& cell, int line) {
        if (line != runLine)
            endRun();
        if (bar && character == QStringView(&kBar, 1)) {
            run = runLine < 0 ? cell : run.united(cell);
            runLine = line;
            return;
        }
        endRun();
        if (!IsBlankCluster(character))
            pieces.append(glyphPiece(character.toString(),
                                     glyphBox(fontFacts, character, style.font, device), cell));
    });
    endRun();
    return pieces;
}

RowStyle ReadingStyle(const RowStyle& row, QPaintDevice* device) {
    RowStyle style;
    style.font = row.font;
    if (row.font.pixelSize() > 0)
        style.font.setPixelSize(qMax(1, row.font.pixelSize() / 2));
    else
        style.font.setPointSizeF(row.font.pointSizeF() / 2);
    style.ink = row.ink;
    style.cellWidth = row.cellWidth / 2;
    style.lineHeight =
        device ? QFontMetricsF(style.font, device).height() : QFontMetricsF(style.font).height();
    style.box = QSizeF(std::numeric_limits<qreal>::max(), style.lineHeight);
    return style;
}

QList<RowPiece> ReadingPieces(const QString& caption, const QList<RowSet::Ruby>& ruby,
                              const RowStyle& row, QPaintDevice* device) {
    QList<RowPiece> pieces;
    if (ruby.isEmpty())
        return pieces;
    // Where each base lies: from the left of its first cell to the right of
    // its last, on the line of its first.
    struct Span {
        qreal left = std::numeric_limits<qreal>::max();
        qreal right = std::numeric_limits<qreal>::lowest();
        qreal top = 0;
        int line = -1;
    };
    QList<Span> spans(ruby.size());
    forEachCell(caption, row, [&](QStringView character, const QRectF& cell, int line) {
        const qsizetype at = character.data() - caption.data();
        for (qsizetype i = 0; i < ruby.size(); ++i) {
            const RowSet::Ruby& one = ruby[i];
            if (at < one.start || at >= one.start + one.length)
                continue;
            Span& span = spans[i];
            if (span.line < 0) {
                span.line = line;
                span.top = cell.top();
            }
            if (line != span.line)
                continue;
            span.left = std::min(span.left, cell.left());
            span.right = std::max(span.right, cell.right());
        }
    });
    const RowStyle style = ReadingStyle(row, device);
    for (qsizetype i = 0; i < ruby.size(); ++i) {
        const Span& span = spans[i];
        if (span.line < 0)
            continue;
        const qreal width = Quarters(ruby[i].reading, false) * style.cellWidth / 4;
        const QPointF at((span.left + span.right - width) / 2, span.top - style.lineHeight);
        for (RowPiece piece : RowPieces(ruby[i].reading, style, device)) {
            piece.rect.translate(at);
            piece.ink.translate(at);
            pieces.append(piece);
        }
    }
    return pieces;
}

QRectF InkRect(const QList<RowPiece>& pieces) {
    QRectF ink;
    for (const RowPiece& piece : pieces)
        ink |= piece.ink;
    return ink;
}

void PaintRowPieces(QPainter& painter, const QList<RowPiece>& pieces, const RowStyle& style) {
    // The pen, the font and the hint put back by hand: a save and restore
    // would make a PDF state its clip path and pen again.
    const QPen pen = painter.pen();
    const QFont font = painter.font();
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setPen(style.ink);
    painter.setFont(style.font);
    for (const RowPiece& piece : pieces) {
        if (!piece.text.isEmpty()) {
            drawGlyph(painter, piece);
            continue;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(piece.rect, style.ink);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setFont(font);
    painter.setPen(pen);
}

void PaintRow(QPainter& painter, const QString& caption, const RowStyle& style) {
    PaintRowPieces(painter, RowPieces(caption, style, painter.device()), style);
}

namespace {

// The place of `role` among the rows of `rows`, or -1.
int indexIn(const std::array<Role, 4>& rows, Role role) {
    const auto found = std::find(rows.begin(), rows.end(), role);
    return found == rows.end() ? -1 : int(found - rows.begin());
}

} // namespace

QImage ImageLike(const QPaintDevice& device, QSize pixels, QImage::Format format, qreal ratio) {
    QImage image(pixels, format);
    image.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
    image.setDevicePixelRatio(ratio);
    return image;
}

namespace {

// The row face at the design's `points` on `device`, and its line height,
// made once: a new QFont asks the font database for its face again, a
// fontconfig match each time, a fifth of the time of a PDF of cards.
struct RowFace {
    QFont font;
    int lineHeight = 0;
};
const RowFace& rowFace(qreal points, QPaintDevice* device) {
    constexpr qsizetype kFaces = 16;
    static QHash<QPair<qreal, int>, RowFace> faces;
    const int dpi = device->logicalDpiY();
    const QPair<qreal, int> key{points, dpi};
    auto found = faces.find(key);
    if (found != faces.end())
        return *found;
    if (faces.size() >= kFaces)
        faces.clear();
    RowFace face{QFont(kRowFace), 0};
    // The design's points at 96 dpi, whatever the device's resolution: the
    // row face as the board has it at the factor 1, enlarged by the
    // painter's scale alone.
    face.font.setPointSizeF(points * 96 / dpi);
    // Made for the device, so that the painter takes it as it is instead of
    // making another for the device's resolution at every row.
    face.font = QFont(face.font, device);
    face.lineHeight = QFontMetrics(face.font, device).height();
    return *faces.insert(key, face);
}

} // namespace

QSizeF CardSize() {
    return DesignOf(Role::Board).place.size();
}

void PaintCard(QPainter& painter, const QRectF& target, const RowSet& question,
               const RowSet& answer, const CardStyle& style, const QRectF& within) {
    RegisterFontSubstitutes();
    const QSizeF card = CardSize();
    const qreal scale = std::min(target.width() / card.width(), target.height() / card.height());
    if (!(scale > 0))
        return;
    const QPointF origin = target.center() - QPointF(card.width(), card.height()) * scale / 2;
    const QRectF cardRect(QPointF(), card);

    // The rows first, each row's pieces placed on the card, so that the
    // painter's state changes only where it must: a PDF states its whole
    // clip path again at each change of the clip, and its pen at each
    // change of the transform. A clip that cuts nothing is left out.
    struct Row {
        RowStyle style;
        QList<RowPiece> pieces;
        QRectF box;
        bool filled = false;
        bool clipped = false;
        // The row's readings, over its box and never clipped to it.
        RowStyle readingStyle;
        QList<RowPiece> readings;
    };
    std::vector<Row> rows;
    QRectF ink;
    // From the back to the front, as the design lists them.
    for (const ControlDesign& design : WindowDesign()) {
        const int questionIndex = indexIn(kQuestionRows, design.role);
        const int answerIndex = indexIn(kAnswerRows, design.role);
        if (questionIndex < 0 && answerIndex < 0)
            continue;
        const bool ofQuestion = questionIndex >= 0;
        const int index = ofQuestion ? questionIndex : answerIndex;
        const RowSet& set = ofQuestion ? question : answer;
        Row row;
        RowStyle& rowStyle = row.style;
        const RowFace& face = rowFace(design.points, painter.device());
        rowStyle.font = face.font;
        rowStyle.ink = ofQuestion ? style.questionInk : style.answerInk;
        rowStyle.cellWidth = design.points * 96 / 72;
        rowStyle.lineHeight = face.lineHeight;
        rowStyle.wraps = design.sizing != Sizing::FitsText;
        const QString& caption = set[index];
        rowStyle.box = rowStyle.wraps
                           ? QSizeF(design.place.size())
                           : QSizeF(std::ceil(Quarters(caption, false) * rowStyle.cellWidth / 4),
                                    rowStyle.lineHeight);
        if (index == RowSet::Upper) {
            const Role main = (ofQuestion ? kQuestionRows : kAnswerRows)[RowSet::Main];
            rowStyle.rootRowBelow = DesignOf(main).place.top() - design.place.top();
        }
        row.filled = design.back.isValid() && style.paper.isValid();
        row.pieces = RowPieces(caption, rowStyle, painter.device());
        // A row with nothing to draw is left out whole.
        if (row.pieces.isEmpty() && !row.filled)
            continue;
        const QPointF place = design.place.topLeft();
        row.box = QRectF(place, rowStyle.box);
        QRectF rowInk;
        for (RowPiece& piece : row.pieces) {
            piece.rect.translate(place);
            piece.ink.translate(place);
            rowInk |= piece.ink;
        }
        row.clipped = !rowInk.isEmpty() && !row.box.contains(rowInk);
        ink |= row.clipped ? (rowInk & row.box) : rowInk;
        const QList<RowSet::Ruby>& ruby = set.ruby[std::size_t(index)];
        if (!ruby.isEmpty()) {
            row.readingStyle = ReadingStyle(rowStyle, painter.device());
            row.readings = ReadingPieces(caption, ruby, rowStyle, painter.device());
            for (RowPiece& piece : row.readings) {
                piece.rect.translate(place);
                piece.ink.translate(place);
                ink |= piece.ink;
            }
        }
        if (row.filled)
            ink |= row.box;
        rows.push_back(std::move(row));
    }
    if (rows.empty() && !style.paper.isValid() && !question.picture && !answer.picture)
        return;

    painter.save();
    // The card is drawn at the design's size in a scaled coordinate system:
    // glyphs and strokes are drawn at the painter's own resolution.
    painter.translate(origin);
    painter.scale(scale, scale);
    QRectF keep = cardRect;
    if (within.isValid())
        keep &= QRectF((within.topLeft() - origin) / scale, within.size() / scale);
    if (style.paper.isValid())
        ink |= cardRect;
    if (!ink.isEmpty() && !keep.contains(ink))
        painter.setClipRect(keep, Qt::IntersectClip);
    if (style.paper.isValid())
        painter.fillRect(cardRect, style.paper);
    for (const Row& row : rows) {
        if (row.clipped) {
            painter.save();
            painter.setClipRect(row.box, Qt::IntersectClip);
        }
        if (row.filled)
            painter.fillRect(row.box, style.paper);
        PaintRowPieces(painter, row.pieces, row.style);
        if (row.clipped)
            painter.restore();
        if (!row.readings.isEmpty())
            PaintRowPieces(painter, row.readings, row.readingStyle);
    }
    // A picture line's picture in its rows' place, as on the board.
    PaintPicture(painter, question, PictureSlot(false), style.questionInk, kPictureCaptionPoints);
    PaintPicture(painter, answer, PictureSlot(true), style.answerInk, kPictureCaptionPoints);
    painter.restore();
}
