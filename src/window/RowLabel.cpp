#include "window/RowLabel.h"

#include "layout/RowSet.h"
#include "text/TextHelpers.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>

namespace {

// A surrogate pair is one character on the screen but two code units in the
// caption; the width rule counts code units, so the pair takes two cells.
bool startsPair(const QString& text, int i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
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
    return QFontInfo(font()).pixelSize();
}

qreal RowLabel::cellX(int index) const {
    const QString caption = text();
    const int end = qBound(0, index, int(caption.size()));
    return Quarters(QStringView(caption).left(end), false) * cellWidth() / 4.0;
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
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());

    const QString caption = text();
    const qreal full = cellWidth();
    const qreal lineHeight = fontMetrics().height();
    qreal x = 0;
    qreal y = 0;
    for (int i = 0; i < caption.size(); ++i) {
        const bool pair = startsPair(caption, i);
        const qreal cell = pair ? 2 * full : (IsHalfWidth(caption[i]) ? full / 2 : full);
        // A fixed row continues on its next line; a row that fits its text
        // is as wide as its caption and never wraps.
        if (!fitsText && x > 0 && x + cell > width() + 0.5) {
            x = 0;
            y += lineHeight;
            if (y >= height())
                return;
        }
        const QString glyph = pair ? caption.mid(i, 2) : QString(caption[i]);
        painter.drawText(QRectF(x, y, cell, lineHeight), Qt::AlignHCenter | Qt::AlignTop, glyph);
        x += cell;
        if (pair)
            ++i;
    }
}
