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

void RowLabel::setCaption(const QString& caption, const QList<RowSet::Ruby>& readings,
                          const QColor& readingInk) {
    if (caption == text() && readings == shownReadings &&
        (readings.isEmpty() || readingInk == shownReadingInk))
        return;
    // What the row shows now, unless its text was set past setCaption; a
    // rendering for another look is repainted whole (repaintChanges).
    const bool onScreen = shown.caption == text() && shown.readings == shownReadings;
    shownReadings = readings;
    shownReadingInk = readingInk;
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
    const Key key = keyFor(caption, readings, QColor(), readingInk);
    if (holds(ahead, caption, readings) && ahead.key == key) {
        shown = std::move(ahead);
        ahead = Rendering();
    } else {
        shown = layOut(caption, readings, key);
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

void RowLabel::prepare(const QString& caption, const QColor& ink,
                       const QList<RowSet::Ruby>& readings, const QColor& readingInk) {
    prepareFor(caption, readings, keyFor(caption, readings, ink, readingInk));
}

void RowLabel::prepare(const QString& caption, const QColor& ink,
                       const QList<RowSet::Ruby>& readings, const QColor& readingInk,
                       const Place& place) {
    prepareFor(caption, readings, keyFor(caption, readings, ink, readingInk, &place));
}

void RowLabel::prepareFor(const QString& caption, const QList<RowSet::Ruby>& readings,
                          const Key& key) {
    if ((holds(shown, caption, readings) && caption == text() && shown.key == key) ||
        (holds(ahead, caption, readings) && ahead.key == key))
        return;
    Rendering next = layOut(caption, readings, key);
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

void RowLabel::setBaseRow(QWidget* mainRow) {
    if (baseRow)
        baseRow->removeEventFilter(this);
    baseRow = mainRow;
    if (baseRow)
        baseRow->installEventFilter(this);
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
    return keyFor(text(), shownReadings, QColor(), shownReadingInk).style;
}

void RowLabel::setRowGeometry(const QRect& row) {
    rowBox = row;
    rowPlaced = true;
    fit();
}

void RowLabel::setFitsText(bool fits) {
    if (fits == fitsText)
        return;
    fitsText = fits;
    fit();
    update();
}

void RowLabel::setRoomInside(bool inside) {
    roomInside = inside;
    fit();
}

QRect RowLabel::rowPlace() const {
    if (rowPlaced)
        return rowBox;
    // A row placed by setGeometry alone: its box is where it stands, less
    // the room of its readings.
    const QRect place = geometry();
    return roomInside ? place.adjusted(0, 0, 0, -room) : place.adjusted(0, room, 0, 0);
}

int RowLabel::roomFor(const QList<RowSet::Ruby>& readings, const QFont* face) const {
    if (readings.isEmpty())
        return 0;
    RowStyle row;
    row.font = face ? *face : font();
    row.cellWidth = cellWidthOf(row.font, logicalDpiY());
    return qCeil(ReadingStyle(row, const_cast<RowLabel*>(this)).lineHeight);
}

bool RowLabel::holds(const Rendering& rendering, const QString& caption,
                     const QList<RowSet::Ruby>& readings) {
    return rendering.caption == caption && rendering.readings == readings;
}

qsizetype RowLabel::cacheBytes() const {
    return shown.pixels.sizeInBytes() + ahead.pixels.sizeInBytes();
}

QSize RowLabel::captionSize(const QString& caption) const {
    const qreal width = Quarters(caption, false) * cellWidth() / 4.0;
    return QSize(qCeil(width), fontMetrics().height());
}

QSize RowLabel::sizeFor(const QString& caption) const {
    return fitsText ? captionSize(caption) : rowPlace().size();
}

QSize RowLabel::sizeHint() const {
    return captionSize(text()) + QSize(0, room);
}

bool RowLabel::sameLook(const Key& a, const Key& b) const {
    // All but the box of a row that fits its text, which is its caption's.
    return a.style.font == b.style.font && a.style.ink == b.style.ink &&
           a.style.cellWidth == b.style.cellWidth && a.style.lineHeight == b.style.lineHeight &&
           a.style.rootRowBelow == b.style.rootRowBelow &&
           a.style.exponentBaseBelow == b.style.exponentBaseBelow && a.room == b.room &&
           a.readingInk == b.readingInk && a.style.wraps == b.style.wraps &&
           (!a.style.wraps || a.style.box == b.style.box) && a.ratio == b.ratio && a.back == b.back;
}

void RowLabel::fit() {
    const QRect row = rowPlace();
    room = roomFor(shownReadings);
    const QSize box = fitsText ? captionSize(text()) : row.size();
    // The room of the readings above the row's box: the row's own glyphs
    // stay where they were.
    const int top = roomInside ? row.top() : row.top() - room;
    const QRect place(row.left(), top, box.width(), box.height() + room);
    if (place != geometry())
        setGeometry(place);
}

RowLabel::Key RowLabel::keyFor(const QString& caption, const QList<RowSet::Ruby>& readings,
                               const QColor& ink, const QColor& readingInk,
                               const Place* place) const {
    Key key;
    RowStyle& style = key.style;
    style.font = place ? place->font : font();
    style.ink = ink.isValid() ? ink : palette().color(foregroundRole());
    if (place) {
        const QFontMetrics metrics(place->font, const_cast<RowLabel*>(this));
        style.cellWidth = cellWidthOf(place->font, logicalDpiY());
        style.lineHeight = metrics.height();
        key.room = roomFor(readings, &place->font);
    } else {
        style.cellWidth = cellWidth();
        style.lineHeight = fontMetrics().height();
        // The room of the readings shown is known since the last fit; a
        // paint measures no font for it.
        key.room = readings == shownReadings ? room : roomFor(readings);
    }
    const bool fits = place && place->fitsText ? *place->fitsText : fitsText;
    const QSize size = !place ? sizeFor(caption)
                       : fits ? QSize(qCeil(Quarters(caption, false) * style.cellWidth / 4.0),
                                      int(style.lineHeight))
                              : place->geometry.size();
    style.box = size;
    style.wraps = !fits;
    if (!readings.isEmpty())
        key.readingInk = readingInk.isValid() ? readingInk : style.ink;
    if (place && baseRow) {
        style.exponentBaseBelow = place->baseRowBelow;
    } else if (baseRow) {
        // From the top of one row's box to the other's, rooms left out.
        const auto* baseLabel = qobject_cast<const RowLabel*>(baseRow.data());
        const QPoint here = mapToGlobal(QPoint(0, room));
        const QPoint there = baseRow->mapToGlobal(QPoint(0, baseLabel ? baseLabel->room : 0));
        style.exponentBaseBelow = there.y() - here.y();
    }
    if (place && rootRow) {
        style.rootRowBelow = place->rootRowBelow;
    } else if (rootRow) {
        // From the top of one row's box to the other's, rooms left out.
        const auto* rootLabel = qobject_cast<const RowLabel*>(rootRow.data());
        const QPoint here = mapToGlobal(QPoint(0, room));
        const QPoint there = rootRow->mapToGlobal(QPoint(0, rootLabel ? rootLabel->room : 0));
        style.rootRowBelow = there.y() - here.y();
    }
    // Only what the parent shows of the row is drawn: a long expression's
    // main row runs past the board's edge. The label stands where the room
    // of these readings puts it.
    const QRect row = place ? place->geometry : rowPlace();
    key.visible = QRect(QPoint(), size + QSize(0, key.room));
    if (const QWidget* parent = parentWidget())
        key.visible &= QRect(-QPoint(row.left(), roomInside ? row.top() : row.top() - key.room),
                             parent->size());
    key.ratio = devicePixelRatioF();
    if (autoFillBackground())
        key.back = palette().color(backgroundRole());
    return key;
}

RowLabel::Rendering RowLabel::layOut(const QString& caption, const QList<RowSet::Ruby>& readings,
                                     const Key& key) const {
    Rendering rendering;
    rendering.caption = caption;
    rendering.readings = readings;
    rendering.key = key;
    auto* device = const_cast<RowLabel*>(this);
    rendering.pieces = RowPieces(caption, rendering.key.style, device);
    if (!readings.isEmpty())
        rendering.readingPieces = ReadingPieces(caption, readings, rendering.key.style, device);
    // The row's box lies below the room of its readings.
    if (key.room > 0) {
        for (QList<RowPiece>* list : {&rendering.pieces, &rendering.readingPieces}) {
            for (RowPiece& piece : *list) {
                piece.rect.translate(0, key.room);
                piece.ink.translate(0, key.room);
            }
        }
    }
    rendering.extent =
        (InkRect(rendering.pieces) | InkRect(rendering.readingPieces)).toAlignedRect() &
        rendering.key.visible;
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
    const auto inside = [&extent](const QList<RowPiece>& pieces) {
        QList<RowPiece> within;
        for (const RowPiece& piece : pieces) {
            if (piece.ink.intersects(extent))
                within.append(piece);
        }
        return within;
    };
    QPainter painter(&rendering.pixels);
    painter.translate(-extent.topLeft());
    // The pieces lie below the room, the box of the style does not: a row
    // that wraps is cut off by the pieces' own lines, not by the box.
    PaintRowPieces(painter, inside(rendering.pieces), key.style);
    if (!rendering.readingPieces.isEmpty()) {
        RowStyle reading = ReadingStyle(key.style, this);
        reading.ink = key.readingInk;
        PaintRowPieces(painter, inside(rendering.readingPieces), reading);
    }
}

void RowLabel::repaintChanges(const Rendering& before, const Rendering& after) {
    // In the same look only the pieces that differ need repainting. A row
    // that grows has its new part painted by Qt (its contents are static).
    if (!sameLook(before.key, after.key)) {
        update();
        return;
    }
    update((changedInk(before.pieces, after.pieces) |
            changedInk(before.readingPieces, after.readingPieces)) &
           rect());
}

bool RowLabel::event(QEvent* event) {
    // A main row fills its whole box with its background: Qt need not paint
    // the board under it first.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent, autoFillBackground());
    return QLabel::event(event);
}

void RowLabel::paintEvent(QPaintEvent* event) {
    const Key key = keyFor(text(), shownReadings, QColor(), shownReadingInk);
    if (!holds(shown, text(), shownReadings) || shown.key != key) {
        // The same answer turned from the teacher's grey to the class's
        // blue, say, prepared in blue.
        if (holds(ahead, text(), shownReadings) && ahead.key == key) {
            shown = std::move(ahead);
            ahead = Rendering();
        } else {
            shown = layOut(text(), shownReadings, key);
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
    // The bars follow the main row's "√", the exponents their bases: drawn
    // anew where it moves.
    if ((watched == rootRow || watched == baseRow) && event->type() == QEvent::Move)
        update();
    return QLabel::eventFilter(watched, event);
}
