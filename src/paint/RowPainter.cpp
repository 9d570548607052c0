#include "paint/RowPainter.h"

#include "paint/CardBlock.h"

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

// Where the "√" ends at the top right, which its bar continues: the top of
// its ink and that top lowered by the thickness of its last stroke just
// inside the right end of its ink, from the top of its line, and that end
// from the right edge of its cell.
// In the row face the sign's top lies 2 px (at 64 px) below the top of the
// stroke made from the font's own bar glyph, 28 px above in the upper row:
// a step that the antialiasing hides at the window's size and that grows
// with the design, to 6 px at the 3.086 of a 3840 x 2160 screen; and the
// last stroke of a gothic's sign is thicker than its bar. Placed, made as
// thick as that stroke and begun inside it, the bar has no step at any size.
struct RootEnd {
    qreal top = 0;
    qreal bottom = 0;
    qreal right = 0;
};

std::optional<RootEnd> measureRootEnd(const QFont& font, QPaintDevice* device, qreal cell) {
    const QPainterPath outline = cellOutline(kRoot, font, device, cell);
    if (outline.isEmpty())
        return std::nullopt;
    const QRectF ink = outline.boundingRect();
    // A slice a fiftieth of the cell wide, as far in from the end: the end
    // itself may be rounded or pointed.
    const qreal slice = cell / 50;
    QPainterPath cut;
    cut.addRect(QRectF(ink.right() - 2 * slice, ink.top(), slice, ink.height() / 2));
    const QRectF end = outline.intersected(cut).boundingRect();
    if (end.isEmpty())
        return RootEnd{ink.top(), ink.top(), ink.right() - cell};
    // The bar's top is the sign's top, which a brush's rising last stroke
    // reaches just before its end; its thickness is the end's.
    return RootEnd{ink.top(), ink.top() + end.height(), ink.right() - cell};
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
        std::optional<RootEnd> rootEnd;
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
    // Each size has its row face, its number face and the faces of its
    // exponents and of the runs of kanji that the row face lacks.
    constexpr qsizetype kFonts = 32;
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
            cell, {measureBar(font, device, cell), measureRootEnd(font, device, cell)});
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
    RowPiece piece{text,
                   cell,
                   box.simple ? box.bounds.translated(origin).adjusted(-2, -2, 2, 2)
                              : cell.adjusted(-em, -em, em, em),
                   !box.simple,
                   {}};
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
    const QFont face = piece.face ? *piece.face : RowFaceFor(rowFont, piece.text);
    if (piece.face) {
        painter.setFont(face);
        painter.drawText(
            QPointF(piece.rect.x(),
                    piece.rect.y() + QFontMetricsF(rowFont, painter.device()).ascent()),
            piece.text);
        painter.setFont(rowFont);
    } else if (face == rowFont) {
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

namespace {

// One character of a row in its cell, as forEachCell visits it.
struct Cell {
    QStringView character;
    QRectF rect;
    int line = 0;
};

// The digit of a cluster as the number face draws it: "７" and "7" give
// "7", a decimal point "．" or "." gives "."; none for any other.
std::optional<QChar> digitOf(QStringView cluster, bool point) {
    if (cluster.size() != 1)
        return std::nullopt;
    const char16_t c = cluster[0].unicode();
    if (c >= u'0' && c <= u'9')
        return QChar(c);
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return QChar(char16_t(c - 0xFF10 + u'0'));
    if (point && (c == u'.' || c == u'\uFF0E'))
        return QChar(u'.');
    return std::nullopt;
}

// The letter or digit of an exponent as it is drawn, in its narrow form:
// "ｎ" gives "n".
std::optional<QChar> exponentCharOf(QStringView cluster) {
    if (cluster.size() != 1)
        return std::nullopt;
    const char16_t c = cluster[0].unicode();
    const char16_t narrow = c >= u'\uFF01' && c <= u'\uFF5E' ? char16_t(c - 0xFEE0) : c;
    if ((narrow >= u'0' && narrow <= u'9') || (narrow >= u'a' && narrow <= u'z') ||
        (narrow >= u'A' && narrow <= u'Z'))
        return QChar(narrow);
    return std::nullopt;
}

// The signs of a sum, which the number face draws.
bool isSign(QStringView cluster) {
    static const QString signs = QStringLiteral("\u00D7\u00F7\uFF0B\uFF0D\uFF1D+=\u2212");
    return cluster.size() == 1 && signs.contains(cluster[0]);
}

// The font of `family` at the size of `font` times `growth`.
QFont faceOf(const QFont& font, const QString& family, qreal growth) {
    QFont face(font);
    face.setFamilies({family});
    if (growth != 1) {
        if (font.pixelSize() > 0)
            face.setPixelSize(qMax(1, qRound(font.pixelSize() * growth)));
        else
            face.setPointSizeF(font.pointSizeF() * growth);
    }
    return face;
}

} // namespace

QList<RowPiece> RowPieces(const QString& caption, const RowStyle& style, QPaintDevice* device) {
    QList<RowPiece> pieces;
    // The facts of each font are asked for where they are used: asking for
    // another font's may move or drop those of this one.
    const FontFacts::Measures measures =
        caption.contains(kBar)
            ? measuresOf(facts(style.font, device), style.font, device, style.cellWidth)
            : FontFacts::Measures{};
    const std::optional<BarStroke>& bar = measures.bar;
    qreal strokeTop = bar ? bar->top : 0;
    qreal thickness = bar ? bar->thickness : 0;
    qreal strokeLeft = bar ? bar->left : 0;
    if (bar && style.rootRowBelow && measures.rootEnd) {
        // A root's bar: from inside the end of its sign, as thick as that
        // end, though within half and twice the font's bar.
        const RootEnd& end = *measures.rootEnd;
        strokeTop = *style.rootRowBelow + end.top;
        thickness = std::clamp(end.bottom - end.top, bar->thickness / 2, 2 * bar->thickness);
        strokeLeft = std::min(bar->left, end.right - thickness);
    }

    std::vector<Cell> cells;
    forEachCell(caption, style, [&](QStringView character, const QRectF& cell, int line) {
        cells.push_back({character, cell, line});
    });
    // The faces of the row's characters, a run of kanji in one face.
    QList<QStringView> clusters;
    clusters.reserve(qsizetype(cells.size()));
    for (const Cell& cell : cells)
        clusters.append(cell.character);
    const QList<QFont> faces = RowFacesFor(style.font, clusters);

    const QString numberFamily = NumberFamily(style.font.family());
    const bool exponent = style.numbersTogether && style.exponentBaseBelow.has_value();
    const qreal growth = exponent ? kExponentGrowth : 1;
    const QFont numberFont = faceOf(style.font, numberFamily, growth);
    const QFont letterFont = faceOf(style.font, style.font.family(), growth);
    const qreal rowAscent = QFontMetricsF(style.font, device).ascent();
    // Where the glyphs of a number stand: on the row's baseline, or for an
    // exponent above its base's.
    qreal baseline = rowAscent;
    if (exponent) {
        const qreal baseEm = 2 * style.cellWidth;
        const qreal baseAscent =
            QFontMetricsF(faceOf(style.font, style.font.family(), 2), device).ascent();
        baseline = *style.exponentBaseBelow + baseAscent - kExponentRise * baseEm;
        // Inside the row's box, which clips it: the foot above its bottom,
        // the top of a digit below its top.
        const qreal digitTop = QFontMetricsF(numberFont, device).capHeight();
        const qreal lowest = style.box.height() - 0.1 * style.cellWidth;
        baseline = std::clamp(baseline, std::min(digitTop + 1, lowest), lowest);
    }

    // A piece of `text` drawn in `face` at `x`, its baseline `lineBaseline`
    // below the top of `cell`. The piece's rectangle is the glyph's advance
    // by the line's height, placed so that the row face's baseline in it is
    // the glyph's.
    const auto facedPiece = [&](const QString& text, const QFont& face, qreal x, const QRectF& cell,
                                qreal lineBaseline) {
        const GlyphBox box = glyphBox(facts(face, device), text, face, device);
        const qreal drop = lineBaseline - QFontMetricsF(face, device).ascent();
        RowPiece piece;
        piece.text = text;
        piece.rect =
            QRectF(x, cell.top() + lineBaseline - rowAscent, box.size.width(), cell.height());
        piece.ink = box.simple ? box.bounds.translated(x, cell.top() + drop).adjusted(-2, -2, 2, 2)
                               : piece.rect.adjusted(-cell.height(), -cell.height(), cell.height(),
                                                     cell.height());
        piece.face = face;
        return piece;
    };

    // The cells of the run of bars in progress, on line `runLine`.
    QRectF run;
    int runLine = -1;
    const auto endRun = [&] {
        if (runLine < 0)
            return;
        const qreal left = run.left() + strokeLeft;
        const QRectF stroke(left, run.top() + strokeTop, run.right() + bar->right - left,
                            thickness);
        // Its edges are antialiased into the pixels around it.
        pieces.append({QString(), stroke, stroke.adjusted(-1, -1, 1, 1), false, {}});
        runLine = -1;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (cell.line != runLine)
            endRun();
        if (bar && cell.character == QStringView(&kBar, 1)) {
            run = runLine < 0 ? cell.rect : run.united(cell.rect);
            runLine = cell.line;
            continue;
        }
        endRun();
        if (IsBlankCluster(cell.character))
            continue;
        // A number, or an exponent's letters and digits: one group at
        // their own advance, in the cells the run takes.
        const auto charOf = [&](std::size_t k) {
            return exponent
                       ? exponentCharOf(cells[k].character)
                       : digitOf(cells[k].character, k > i && k + 1 < cells.size() &&
                                                         digitOf(cells[k + 1].character, false));
        };
        std::size_t end = i;
        if (style.numbersTogether) {
            while (end < cells.size() && cells[end].line == cell.line && charOf(end))
                ++end;
        }
        if (end > i && (exponent || end - i <= std::size_t(kNumberDigits))) {
            QList<RowPiece> group;
            qreal width = 0;
            for (std::size_t k = i; k < end; ++k) {
                const QString text(*charOf(k));
                const bool digit = text[0].isDigit() || text[0] == u'.';
                group.append(
                    facedPiece(text, digit ? numberFont : letterFont, width, cell.rect, baseline));
                width += group.last().rect.width();
            }
            const QRectF span = cell.rect.united(cells[end - 1].rect);
            // An exponent stands close to its base, a root's argument close
            // to its sign; any other number in the middle of its cells.
            const bool underRoot = i > 0 && cells[i - 1].character == QStringView(&kRoot, 1);
            const qreal x = exponent    ? span.left() - kExponentTuck * style.cellWidth
                            : underRoot ? cell.rect.center().x() - group.first().rect.width() / 2
                                        : span.center().x() - width / 2;
            for (RowPiece& piece : group) {
                piece.rect.translate(x, 0);
                piece.ink.translate(x, 0);
                pieces.append(piece);
            }
            i = end - 1;
            continue;
        }
        if (end > i) {
            // A run of digits too long for a number: a digit a cell.
            for (std::size_t k = i; k < end; ++k)
                pieces.append(glyphPiece(
                    cells[k].character.toString(),
                    glyphBox(facts(style.font, device), cells[k].character, style.font, device),
                    cells[k].rect));
            i = end - 1;
            continue;
        }
        const QString text = cell.character.toString();
        if (style.numbersTogether && isSign(cell.character) &&
            numberFamily != style.font.family()) {
            const GlyphBox box = glyphBox(facts(numberFont, device), text, numberFont, device);
            pieces.append(facedPiece(text, numberFont,
                                     cell.rect.center().x() - box.size.width() / 2, cell.rect,
                                     rowAscent));
            continue;
        }
        const QFont& face = faces[qsizetype(i)];
        if (face != style.font && IsKanji(cell.character) &&
            face != RowFaceFor(style.font, cell.character)) {
            // A kanji drawn in its run's face, which is not its own choice.
            const GlyphBox box = glyphBox(facts(face, device), text, face, device);
            pieces.append(facedPiece(text, face, cell.rect.center().x() - box.size.width() / 2,
                                     cell.rect, rowAscent));
            continue;
        }
        pieces.append(glyphPiece(
            text, glyphBox(facts(style.font, device), cell.character, style.font, device),
            cell.rect));
    }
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
    static QHash<QPair<QPair<qreal, int>, QString>, RowFace> faces;
    const int dpi = device->logicalDpiY();
    const QPair<QPair<qreal, int>, QString> key{{points, dpi}, RowFamily()};
    auto found = faces.find(key);
    if (found != faces.end())
        return *found;
    if (faces.size() >= kFaces)
        faces.clear();
    RowFace face{QFont(RowFamily()), 0};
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
        // The set's fit to the board, none for a set as designed.
        const DesignRowSet* fit = nullptr;
        // The row's readings, over its box and never clipped to it.
        RowStyle readingStyle;
        QList<RowPiece> readings;
    };
    std::vector<Row> rows;
    QRectF ink;
    // Each set fitted to the board as the board fits it, so that no row
    // runs past the card's edge.
    const std::array<DesignRowSet, 2> fits{DesignRows(question, false), DesignRows(answer, true)};
    // From the back to the front, as the design lists them.
    for (const ControlDesign& design : WindowDesign()) {
        const int questionIndex = indexIn(kQuestionRows, design.role);
        const int answerIndex = indexIn(kAnswerRows, design.role);
        if (questionIndex < 0 && answerIndex < 0)
            continue;
        const bool ofQuestion = questionIndex >= 0;
        const int index = ofQuestion ? questionIndex : answerIndex;
        const DesignRowSet& fit = fits[ofQuestion ? 0 : 1];
        const RowSet& set = fit.rows;
        Row row;
        if (!fit.asDesigned())
            row.fit = &fit;
        // A place of the set's own on the card.
        const auto onCard = [&fit](const QRectF& rect) {
            return QRectF(fit.map(rect.topLeft()), rect.size() * fit.factor);
        };
        RowStyle& rowStyle = row.style;
        const RowFace& face = rowFace(design.points, painter.device());
        rowStyle.font = face.font;
        rowStyle.ink = ofQuestion ? style.questionInk : style.answerInk;
        rowStyle.cellWidth = design.points * 96 / 72;
        rowStyle.lineHeight = face.lineHeight;
        rowStyle.wraps = design.sizing != Sizing::FitsText;
        rowStyle.numbersTogether = style.numbersTogether;
        const QString& caption = set[index];
        rowStyle.box = rowStyle.wraps
                           ? QSizeF(design.place.size())
                           : QSizeF(std::ceil(Quarters(caption, false) * rowStyle.cellWidth / 4),
                                    rowStyle.lineHeight);
        if (index == RowSet::Upper && fit.upperWrap > 0) {
            // A paragraph, or a row on one line, as wide as the fit says.
            const int lines = (Quarters(caption, false) + fit.upperWrap - 1) / fit.upperWrap;
            rowStyle.wraps = true;
            rowStyle.box = QSizeF(fit.upperWrap * rowStyle.cellWidth / 4,
                                  std::max(1, lines) * rowStyle.lineHeight);
        }
        if (index == RowSet::Upper) {
            const Role main = (ofQuestion ? kQuestionRows : kAnswerRows)[RowSet::Main];
            rowStyle.rootRowBelow = DesignOf(main).place.top() - design.place.top();
        }
        if (index == RowSet::Exponent) {
            const Role main = (ofQuestion ? kQuestionRows : kAnswerRows)[RowSet::Main];
            rowStyle.exponentBaseBelow = DesignOf(main).place.top() - design.place.top();
        }
        row.filled = design.back.isValid() && style.paper.isValid();
        row.pieces = RowPieces(caption, rowStyle, painter.device());
        // A row with nothing to draw is left out whole.
        if (row.pieces.isEmpty() && !row.filled)
            continue;
        const QList<RowSet::Ruby>& ruby = set.ruby[std::size_t(index)];
        // A lower row with readings moves down by their line, as on the
        // board, clear of the upper row just above it.
        QPointF place = design.place.topLeft();
        if (index == RowSet::Lower && !ruby.isEmpty())
            place.ry() += std::ceil(ReadingStyle(rowStyle, painter.device()).lineHeight);
        row.box = QRectF(place, rowStyle.box);
        QRectF rowInk;
        for (RowPiece& piece : row.pieces) {
            piece.rect.translate(place);
            piece.ink.translate(place);
            rowInk |= piece.ink;
        }
        row.clipped = !rowInk.isEmpty() && !row.box.contains(rowInk);
        ink |= onCard(row.clipped ? (rowInk & row.box) : rowInk);
        if (!ruby.isEmpty()) {
            row.readingStyle = ReadingStyle(rowStyle, painter.device());
            row.readings = ReadingPieces(caption, ruby, rowStyle, painter.device());
            for (RowPiece& piece : row.readings) {
                piece.rect.translate(place);
                piece.ink.translate(place);
                ink |= onCard(piece.ink);
            }
        }
        if (row.filled)
            ink |= onCard(row.box);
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
        // A set that is shrunk is drawn in its own scale, about its anchor.
        if (row.fit) {
            painter.save();
            painter.translate(row.fit->anchor);
            painter.scale(row.fit->factor, row.fit->factor);
            painter.translate(-row.fit->anchor);
        }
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
        if (row.fit)
            painter.restore();
    }
    // A picture line's picture in its rows' place, as on the board.
    PaintPicture(painter, question, PictureSlot(false), style.questionInk, kPictureCaptionPoints);
    PaintPicture(painter, answer, PictureSlot(true), style.answerInk, kPictureCaptionPoints);
    painter.restore();
}
