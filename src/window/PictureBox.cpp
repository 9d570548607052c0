/*
 * Keeps a list of text lines, each with its own size and position, and repaints them from that
 * list; changing the list only schedules a repaint.
 */
#include "window/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::clear() {
    drawn.clear();
    update();
}

void PictureBox::drawLine(int pointSize, int x, int y, const QString& text) {
    drawn.append({pointSize, x, y, text});
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const Line& line : drawn) {
        QFont face = font();
        face.setPointSize(line.pointSize);
        painter.setFont(face);
        // drawText places text by its baseline, so adding the ascent makes y the top of the line.
        painter.drawText(QPointF(line.x, line.y + QFontMetricsF(face).ascent()), line.text);
    }
}
