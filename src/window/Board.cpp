/*
 * Keeps the header as a list of lines and repaints the whole list after a change, multiplying
 * every stored place and size by the scale only while painting.
 */
#include "window/Board.h"

#include <QPainter>

Board::Board(QWidget* parent) : QWidget(parent) {}

void Board::clear() {
    drawn.clear();
    update();
}

void Board::drawLine(int pointSize, int x, int y, const QString& text) {
    drawn.append({pointSize, x, y, text});
    update();
}

void Board::setScale(qreal newScale) {
    if (newScale == scale)
        return;
    scale = newScale;
    update();
}

void Board::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const Line& line : drawn) {
        QFont face = font();
        face.setPointSizeF(line.pointSize * scale);
        painter.setFont(face);
        // drawText takes the baseline, so the ascent of the scaled font turns the stored top into
        // it.
        painter.drawText(QPointF(line.x * scale, line.y * scale + QFontMetricsF(face).ascent()),
                         line.text);
    }
}
