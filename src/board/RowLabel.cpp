#include "board/RowLabel.h"

#include "layout/RowSet.h"
#include "text/TextHelpers.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <utility>

namespace {

// Where `before` and `after` differ, in whole pixels: the ink of every
// piece that is not drawn alike at its place in both. The pieces of a row
// lie in caption order, so one that is drawn alike keeps its index (a
// piece moved by a wider character before it differs there, and is
// repainted, as it must be).
QRegion changedInk(const QList<RowPiece>& before, const QList<RowPiece>& after) {
    QRegion region;
    const qsizetype both = qMin(before.size(), after.size());
    for (qsizetype i = 0; i < both; ++i) {
        if (before[i] == after[i])
            continue;
        region += before[i].ink.toAlignedRect();
        region += after[i].ink.toAlignedRect();
    }
    for (qsizetype i = both; i < before.size(); ++i)
        region += before[i].ink.toAlignedRect();
    for (qsizetype i = both; i < after.size(); ++i)
        region += after[i].ink.toAlignedRect();
    return region;
}

// Every row, for the budget of prepared renderings. Rows live on the GUI
// thread.
QList<const RowLabel*>& allRows() {
    static QList<const RowLabel*> rows;
    return rows;
}

} // namespace

RowLabel::RowLabel(bool fitsText, QWidget* parent) : QLabel(parent), fitsText(fitsText) {
    allRows().append(this);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The drawing is anchored at the top left: a row that grows needs only
    // its new part drawn, and the row itself repaints what its caption
    // changes.
    setAttribute(Qt::WA_StaticContents);
}

RowLabel::~RowLabel() {
    allRows().removeOne(this);
}

void RowLabel::setCaption(const QString& caption) {
    if (caption == text())
        return;
    // What the row shows now, unless its text was set past setCaption; a
    // rendering for another look is repainted whole (repaintChanges).
    const bool onScreen = shown.caption == text();
    Rendering before = std::move(shown);
    {
        // QLabel repaints the whole label at every setText; held back here,
        // since the row repaints the cells that change itself. At 3840 x
        // 2160 a whole upper row is 2966 x 275 pixels, the board and the
        // other rows under it included, where a question's bar is a few
        // hundred pixels long.
        const bool held = testAttribute(Qt::WA_UpdatesDisabled);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        setText(caption);
        setAttribute(Qt::WA_UpdatesDisabled, held);
    }
    fit();
    const Key key = keyFor(caption);
    if (ahead.caption == caption && ahead.key == key) {
        shown = std::move(ahead);
        ahead = Rendering();
    } else {
        shown = layOut(caption, key);
        // A caption prepared for another look will never be shown.
        if (!sameLook(ahead.key, key))
            ahead = Rendering();
    }
    if (!onScreen) {
        update();
        return;
    }
    repaintChanges(before, shown);
}

void RowLabel::prepare(const QString& caption, const QColor& ink) {
    prepareFor(caption, keyFor(caption, ink));
}

void RowLabel::prepare(const QString& caption, const QColor& ink, const Place& place) {
    prepareFor(caption, keyFor(caption, ink, &place));
}

void RowLabel::prepareFor(const QString& caption, const Key& key) {
    if ((caption == text() && shown.key == key) || (ahead.caption == caption && ahead.key == key))
        return;
    Rendering next = layOut(caption, key);
    qsizetype kept = -ahead.pixels.sizeInBytes();
    for (const RowLabel* row : allRows())
        kept += row->cacheBytes();
    const QSize pixels = next.extent.size() * key.ratio;
    if (kept + 4 * qsizetype(pixels.width()) * pixels.height() > kAheadBudget) {
        ahead = Rendering();
        return;
    }
    ahead = std::move(next);
    draw(ahead);
}

void RowLabel::setRootRow(QWidget* mainRow) {
    if (rootRow)
        rootRow->removeEventFilter(this);
    rootRow = mainRow;
    if (rootRow)
        rootRow->installEventFilter(this);
    update();
}

qreal RowLabel::cellWidthOf(const QFont& face, int dpi) {
    // The em of a font given in points, unrounded. At the scale 1.3 the
    // main rows' em is 83.2 px and the exponent row's 41.6 px; rounded to
    // 83 and 42, two exponent cells would be a pixel wider than one main
    // cell, and the exponents would drift off their digits along the row.
    if (face.pixelSize() > 0)
        return face.pixelSize();
    return face.pointSizeF() * dpi / 72.0;
}

qreal RowLabel::cellWidth() const {
    return cellWidthOf(font(), logicalDpiY());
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

RowStyle RowLabel::rowStyle() const {
    return keyFor(text()).style;
}

qsizetype RowLabel::cacheBytes() const {
    return shown.pixels.sizeInBytes() + ahead.pixels.sizeInBytes();
}

QSize RowLabel::captionSize(const QString& caption) const {
    const qreal width = Quarters(caption, false) * cellWidth() / 4.0;
    return QSize(qCeil(width), fontMetrics().height());
}

QSize RowLabel::sizeFor(const QString& caption) const {
    return fitsText ? captionSize(caption) : size();
}

QSize RowLabel::sizeHint() const {
    return captionSize(text());
}

bool RowLabel::sameLook(const Key& a, const Key& b) const {
    // All but the box of a row that fits its text, which is its caption's.
    return a.style.font == b.style.font && a.style.ink == b.style.ink &&
           a.style.cellWidth == b.style.cellWidth && a.style.lineHeight == b.style.lineHeight &&
           a.style.rootRowBelow == b.style.rootRowBelow &&
           (fitsText || a.style.box == b.style.box) && a.ratio == b.ratio && a.back == b.back;
}

void RowLabel::fit() {
    if (fitsText)
        resize(sizeHint());
}

RowLabel::Key RowLabel::keyFor(const QString& caption, const QColor& ink,
                               const Place* place) const {
    Key key;
    RowStyle& style = key.style;
    style.font = place ? place->font : font();
    style.ink = ink.isValid() ? ink : palette().color(foregroundRole());
    if (place) {
        const QFontMetrics metrics(place->font, const_cast<RowLabel*>(this));
        style.cellWidth = cellWidthOf(place->font, logicalDpiY());
        style.lineHeight = metrics.height();
    } else {
        style.cellWidth = cellWidth();
        style.lineHeight = fontMetrics().height();
    }
    const QSize size = !place     ? sizeFor(caption)
                       : fitsText ? QSize(qCeil(Quarters(caption, false) * style.cellWidth / 4.0),
                                          int(style.lineHeight))
                                  : place->geometry.size();
    style.box = size;
    style.wraps = !fitsText;
    if (place && rootRow) {
        style.rootRowBelow = place->rootRowBelow;
    } else if (rootRow) {
        const QPoint here = mapToGlobal(QPoint());
        const QPoint there = rootRow->mapToGlobal(QPoint());
        style.rootRowBelow = there.y() - here.y();
    }
    // Only what the parent shows of the row is drawn: a long expression's
    // main row runs past the board's edge.
    key.visible = QRect(QPoint(), size);
    if (const QWidget* parent = parentWidget())
        key.visible &= QRect(-(place ? place->geometry.topLeft() : pos()), parent->size());
    key.ratio = devicePixelRatioF();
    if (autoFillBackground())
        key.back = palette().color(backgroundRole());
    return key;
}

RowLabel::Rendering RowLabel::layOut(const QString& caption, const Key& key) const {
    Rendering rendering;
    rendering.caption = caption;
    rendering.key = key;
    rendering.pieces = RowPieces(caption, rendering.key.style, const_cast<RowLabel*>(this));
    rendering.extent = InkRect(rendering.pieces).toAlignedRect() & rendering.key.visible;
    return rendering;
}

void RowLabel::draw(Rendering& rendering) {
    ++renders;
    rendering.drawn = true;
    rendering.pixels = QImage();
    const QRect& extent = rendering.extent;
    if (extent.isEmpty())
        return;
    const Key& key = rendering.key;
    const QSize pixels(qCeil(extent.width() * key.ratio), qCeil(extent.height() * key.ratio));
    // An opaque row is rendered with its background, so that it is shown
    // by a plain copy; a transparent one keeps its transparency.
    const bool opaque = key.back.isValid();
    rendering.pixels =
        ImageLike(*this, pixels,
                  opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied, key.ratio);
    rendering.pixels.fill(opaque ? key.back : QColor(Qt::transparent));
    // Only the pieces inside the extent: a row of a thousand characters
    // shows the board's width of them.
    QList<RowPiece> inside;
    for (const RowPiece& piece : rendering.pieces) {
        if (piece.ink.intersects(extent))
            inside.append(piece);
    }
    QPainter painter(&rendering.pixels);
    painter.translate(-extent.topLeft());
    PaintRowPieces(painter, inside, key.style);
}

void RowLabel::repaintChanges(const Rendering& before, const Rendering& after) {
    // In the same look only the pieces that differ need repainting. A row
    // that grows has its new part painted by Qt (its contents are static).
    if (!sameLook(before.key, after.key)) {
        update();
        return;
    }
    update(changedInk(before.pieces, after.pieces) & rect());
}

bool RowLabel::event(QEvent* event) {
    // A main row fills its whole box with its background: Qt need not paint
    // the board under it first.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent, autoFillBackground());
    return QLabel::event(event);
}

void RowLabel::paintEvent(QPaintEvent* event) {
    const Key key = keyFor(text());
    if (shown.caption != text() || shown.key != key) {
        // The same answer turned from the teacher's grey to the class's
        // blue, say, prepared in blue.
        if (ahead.caption == text() && ahead.key == key) {
            shown = std::move(ahead);
            ahead = Rendering();
        } else {
            shown = layOut(text(), key);
        }
    }
    if (!shown.drawn)
        draw(shown);
    // Rectangle by rectangle of what is to be painted: through a clip of
    // several rectangles Qt blends span by span, and hands more than 96
    // spans to its thread pool, which costs more than the copy.
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        if (shown.key.back.isValid()) {
            for (const QRect& around : QRegion(part) - shown.extent)
                painter.fillRect(around, shown.key.back);
        }
        if (!shown.pixels.isNull() && part.intersects(shown.extent))
            painter.drawImage(shown.extent.topLeft(), shown.pixels);
    }
}

void RowLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

bool RowLabel::eventFilter(QObject* watched, QEvent* event) {
    // The bars follow the main row's "√": drawn anew where it moves.
    if (watched == rootRow && event->type() == QEvent::Move)
        update();
    return QLabel::eventFilter(watched, event);
}
