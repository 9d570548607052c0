#include "board/Board.h"

#include "paint/RowPainter.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

Board::Board(QWidget* parent) : QWidget(parent) {}

void Board::clear() {
    setLines({});
}

void Board::setLines(const QVector<Line>& lines) {
    // Only where lines go or come: the rows below the header, and a line
    // drawn again as it was, are not touched.
    for (const Line& line : std::as_const(drawn)) {
        if (!lines.contains(line))
            update(placeOf(line));
    }
    for (const Line& line : lines) {
        if (!drawn.contains(line))
            update(placeOf(line));
    }
    drawn = lines;
}

void Board::setScale(qreal newScale, qreal newAcross) {
    if (newScale == scale && newAcross == across)
        return;
    scale = newScale;
    across = newAcross;
    update();
}

void Board::prepare(const QVector<Line>& lines) {
    QVector<Rendering> next;
    for (const Line& line : lines) {
        if (!drawn.contains(line))
            next.append(takeOrRender(line));
    }
    ahead = std::move(next);
}

qsizetype Board::cacheBytes() const {
    qsizetype bytes = 0;
    for (const QVector<Rendering>* list : {&renderings, &ahead}) {
        for (const Rendering& rendering : *list)
            bytes += rendering.pixels.sizeInBytes();
    }
    return bytes;
}

bool Board::fits(const Rendering& rendering, const Line& line) const {
    return rendering.line == line && rendering.scale == scale && rendering.across == across &&
           rendering.pixels.devicePixelRatio() == devicePixelRatioF();
}

Board::Rendering Board::takeOrRender(const Line& line) {
    for (QVector<Rendering>* list : {&renderings, &ahead}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (fits(*it, line)) {
                Rendering found = std::move(*it);
                list->erase(it);
                return found;
            }
        }
    }
    return render(line);
}

QRect Board::placeOf(const Line& line) const {
    // A line rendered already knows its place: measuring it anew takes a
    // font's metrics at the line's size, a tenth of a millisecond for the
    // header at a deadline.
    for (const QVector<Rendering>* list : {&renderings, &ahead}) {
        for (const Rendering& rendering : *list) {
            if (fits(rendering, line))
                return rendering.place;
        }
    }
    return lineRect(line);
}

QFont Board::lineFont(const Line& line) const {
    QFont face = font();
    face.setPointSizeF(line.pointSize * scale);
    return face;
}

QPointF Board::lineOrigin(const Line& line) const {
    // A line too long for its place (the total of a run of 99999 questions
    // at x 800) moves left to end inside the board, rather than lose its
    // last character at the edge.
    const QFontMetricsF metrics(lineFont(line), this);
    const qreal x = line.x * scale * across;
    const qreal over = x + metrics.boundingRect(line.text).right() - (width() - kEdge * scale);
    return {over > 0 ? std::max<qreal>(0, x - over) : x, line.y * scale};
}

QRect Board::lineRect(const Line& line) const {
    // Where the line puts ink: its glyphs' bounds, which cover every pixel
    // they draw, and a pixel around them for the antialiasing.
    const QFontMetricsF metrics(lineFont(line), this);
    const QPointF origin = lineOrigin(line);
    const QRectF glyphs =
        metrics.boundingRect(line.text).translated(origin + QPointF(0, metrics.ascent()));
    return glyphs.adjusted(-1, -1, 1, 1).toAlignedRect() & rect();
}

Board::Rendering Board::render(const Line& line) const {
    Rendering rendering{line, scale, across, lineRect(line), QImage()};
    if (rendering.place.isEmpty())
        return rendering;
    const qreal ratio = devicePixelRatioF();
    // Transparent: the lines may overlap, as their glyphs then do.
    QImage& pixels = rendering.pixels;
    pixels = ImageLike(*this, rendering.place.size() * ratio, QImage::Format_ARGB32_Premultiplied,
                       ratio);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.translate(-rendering.place.topLeft());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFont face = lineFont(line);
    painter.setFont(face);
    painter.drawText(lineOrigin(line) + QPointF(0, QFontMetricsF(face).ascent()), line.text);
    return rendering;
}

void Board::paintEvent(QPaintEvent* event) {
    // Each line keeps its rendering while it is drawn again at the same
    // place and scale: "全 10 問" at every question of a run.
    QVector<Rendering> kept;
    for (const Line& line : std::as_const(drawn))
        kept.append(takeOrRender(line));
    renderings = std::move(kept);
    QPainter painter(this);
    for (const Rendering& rendering : std::as_const(renderings)) {
        if (!rendering.pixels.isNull() && event->region().intersects(rendering.place))
            painter.drawImage(rendering.place.topLeft(), rendering.pixels);
    }
}

void Board::changeEvent(QEvent* event) {
    // Another font or other colours: every line is drawn anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        renderings.clear();
        ahead.clear();
    }
    QWidget::changeEvent(event);
}
