#include "window/RowLabel.h"

#include "layout/RowSet.h"
#include "text/TextHelpers.h"
#include "window/Fonts.h"

#include <QEvent>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <optional>

namespace {

// Where a font's bar glyph puts its ink when it is drawn centred in a cell
// one em wide, as paintEvent draws every character. The ends are given from
// the cell's edges, since a run of bars spans several cells: `left` is the
// ink's left end from the cell's left edge, `right` its right end from the
// cell's right edge (positive where the ink reaches into the next cell).
// `top` and `thickness` describe a straight stroke of the same ink: the
// glyph's area spread evenly over its length, centred on the glyph's centre
// of ink. For the slanted brush stroke of the row face at 48 pt that is a
// stroke about 3 px thick, where the glyph's bounding box is 5 px high.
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

// Lays the bar out exactly as QPainter::drawText does for one cell and
// measures the outline of the glyph that draws it, whichever font that is
// (the row face, or a fallback when the face lacks the bar). No stroke when
// the glyph does not look like a bar: no ink, ink narrower than half the
// cell, or thicker than a quarter of it (a missing-glyph box, say); the row
// then draws the glyphs as they are.
std::optional<BarStroke> measureBar(const QFont& font, QPaintDevice* device, qreal cell) {
    QTextLayout layout(QString(kBar), font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return std::nullopt;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
        return std::nullopt;
    const QGlyphRun& run = runs[0];
    QPainterPath outline = run.rawFont().pathForGlyph(run.glyphIndexes()[0]);
    // drawText centres the line's advance in the cell and puts the line's
    // top at the cell's top; the glyph position is its baseline origin.
    outline.translate(run.positions()[0] + QPointF((cell - line.naturalTextWidth()) / 2, 0));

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

// The bar stroke of the row's font, measured on the first call for each font
// and resolution. Rows share fonts, so a handful of entries serve the whole
// window; a font scaled to another size is a new entry.
std::optional<BarStroke> barStroke(const QFont& font, QPaintDevice* device, qreal cell) {
    static QHash<QString, std::optional<BarStroke>> cache;
    const QString key = font.key() + QLatin1Char('@') + QString::number(device->logicalDpiY()) +
                        QLatin1Char('/') + QString::number(cell);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const std::optional<BarStroke> stroke = measureBar(font, device, cell);
    cache.insert(key, stroke);
    return stroke;
}

} // namespace

RowLabel::RowLabel(bool fitsText, QWidget* parent) : QLabel(parent), fitsText(fitsText) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void RowLabel::setCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
    fit();
    update();
}

qreal RowLabel::cellWidth() const {
    // The em of a font given in points, unrounded. At the scale 1.3 the
    // main rows' em is 83.2 px and the exponent row's 41.6 px; rounded to
    // 83 and 42, two exponent cells would be a pixel wider than one main
    // cell, and the exponents would drift off their digits along the row.
    const QFont& face = font();
    if (face.pixelSize() > 0)
        return face.pixelSize();
    return face.pointSizeF() * logicalDpiY() / 72.0;
}

qreal RowLabel::cellX(int index) const {
    const QString caption = text();
    int quarters = 0;
    for (const QStringView cluster : Clusters(caption)) {
        if (cluster.end() - caption.data() > index)
            break;
        quarters += ClusterQuarters(cluster);
    }
    return quarters * cellWidth() / 4.0;
}

QSize RowLabel::sizeHint() const {
    const qreal width = Quarters(text(), false) * cellWidth() / 4.0;
    return QSize(qCeil(width), fontMetrics().height());
}

void RowLabel::fit() {
    if (fitsText)
        resize(sizeHint());
}

void RowLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void RowLabel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(rect(), palette().color(backgroundRole()));
    const QColor ink = palette().color(foregroundRole());
    painter.setPen(ink);
    painter.setFont(font());

    const QString caption = text();
    const qreal full = cellWidth();
    const qreal lineHeight = fontMetrics().height();
    const std::optional<BarStroke> bar =
        caption.contains(kBar) ? barStroke(font(), this, full) : std::nullopt;
    qreal x = 0;
    qreal y = 0;
    // The cells of the run of bars in progress on the current line, from
    // runStart to x; no run while runStart is negative.
    qreal runStart = -1;
    const auto endRun = [&] {
        if (runStart < 0)
            return;
        const qreal left = runStart + bar->left;
        const QRectF stroke(left, y + bar->top, x + bar->right - left, bar->thickness);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(stroke, ink);
        painter.restore();
        runStart = -1;
    };
    for (const QStringView cluster : Clusters(caption)) {
        const qreal cell = ClusterQuarters(cluster) * full / 4;
        // A fixed row continues on its next line; a row that fits its text
        // is as wide as its caption and never wraps.
        if (!fitsText && x > 0 && x + cell > width() + 0.5) {
            endRun();
            x = 0;
            y += lineHeight;
            if (y >= height())
                return;
        }
        if (bar && cluster == QStringView(&kBar, 1)) {
            if (runStart < 0)
                runStart = x;
            x += cell;
            continue;
        }
        endRun();
        drawCharacter(painter, QRectF(x, y, cell, lineHeight), cluster);
        x += cell;
    }
    endRun();
}

void RowLabel::drawCharacter(QPainter& painter, const QRectF& cell, QStringView cluster) const {
    const QString glyph = cluster.toString();
    const QFont face = RowFaceFor(font(), cluster);
    if (face == font()) {
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, glyph);
        return;
    }
    // A character that the row face draws without ink comes from another
    // face, centred in its cell on the row face's baseline.
    const QFontMetricsF metrics(face, this);
    const QPointF origin(cell.x() + (cell.width() - metrics.horizontalAdvance(glyph)) / 2,
                         cell.y() + QFontMetricsF(font(), this).ascent());
    painter.setFont(face);
    painter.drawText(origin, glyph);
    painter.setFont(font());
}
