/*
 * Turns a design size and a screen area into a scale factor, then turns design rectangles, sizes,
 * fonts and button borders into their values at that factor. A second group of functions works on
 * screen areas in whole pixels: it checks them, picks one and places a window frame on it. Nothing
 * is stored between calls, so a caller must pass the same factor to each scaling function to keep
 * the parts aligned.
 */
#include "board/Scale.h"

#include "paint/Fonts.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

qreal FillScale(QSize area) {
    return FillScale(area, kWindowSize);
}

qreal FillScale(QSize area, QSize design) {
    return std::min(qreal(area.width()) / design.width(), qreal(area.height()) / design.height());
}

qreal FitScale(QSize available, const QMargins& frame) {
    const QSize inside = available.shrunkBy(frame);
    // A frame that uses up the whole area would give a factor of zero or less, so the frame is
    // then left out of the reckoning.
    if (inside.isEmpty())
        return FillScale(available);
    return std::min(qreal(1), FillScale(inside));
}

bool IsSensibleArea(const QRect& area) {
    // QRect's own width() overflows for such an area, so its edges are
    // measured here in 64 bits.
    constexpr qint64 kLargestSide = 32768;
    const qint64 width = qint64(area.right()) - area.left() + 1;
    const qint64 height = qint64(area.bottom()) - area.top() + 1;
    // An empty or inverted rectangle gives a side of 0 or less and is refused. The bound on left
    // and top, 131,072, keeps later int sums of position and size far from overflow.
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
           std::abs(qint64(area.left())) <= 4 * kLargestSide &&
           std::abs(qint64(area.top())) <= 4 * kLargestSide;
}

QPoint PlacedInside(const QRect& frame, const QRect& area) {
    // The maximum is taken last, so the left edge wins when the frame is too wide. On an area of x
    // 0 to 1919, a frame 400 wide at 1700 moves to 1520.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

int AreaHoldingMost(const QRect& frame, const QList<QRect>& areas, bool* wholly) {
    int most = -1;
    qint64 mostShared = 0;
    for (int i = 0; i < areas.size(); ++i) {
        const QRect shared = areas[i].intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        // Strictly greater: a tie keeps the earlier area, and an area sharing nothing is never
        // chosen.
        if (area > mostShared) {
            mostShared = area;
            most = i;
        }
    }
    if (wholly)
        *wholly = most >= 0 && areas[most].contains(frame);
    return most;
}

QRect PlacedBeside(const QRect& frame, QSize size, const QRect& area) {
    // Both edges are inclusive, so their difference is exactly the number of free pixels.
    const int roomRight = area.right() - frame.right();
    const int roomLeft = frame.left() - area.left();
    int x = 0;
    if (roomRight >= size.width())
        x = frame.right() + 1;
    else if (roomLeft >= size.width())
        x = frame.left() - size.width();
    else
        x = roomRight >= roomLeft ? area.right() + 1 - size.width() : area.left();
    const QRect beside(QPoint(x, frame.top()), size);
    return QRect(PlacedInside(beside, area), size);
}

QSize ScaledSize(QSize design, qreal s) {
    return QSize(qRound(design.width() * s), qRound(design.height() * s));
}

QRect ScaledRect(const QRect& design, qreal s) {
    const QPoint topLeft(qRound(design.x() * s), qRound(design.y() * s));
    const QPoint end(qRound((design.x() + design.width()) * s),
                     qRound((design.y() + design.height()) * s));
    // At 1.5, x 1 and width 1 give edges 2 and 3, so a width of 1, where rounding the width itself
    // would give 2 and overlap a neighbour starting at 3.
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QFont DesignFont(const ControlDesign& design, const QFont& windowFont) {
    if (design.face == Face::Default)
        return windowFont;
    const QString family = design.face == Face::Gothic   ? kGothicFace
                           : design.face == Face::Mincho ? kMinchoFace
                                                         : RowFamily();
    QFont font(family);
    // The size is still unscaled here; ScaledFont applies the factor.
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}

QFont ScaledFont(QFont font, qreal points, qreal s) {
    font.setPointSizeF(points * s);
    return font;
}

QString ButtonStyleSheet(const QColor& back, qreal s) {
    // Whole pixels: a border of 1.5 px would be drawn blurred.
    const auto px = [s](int design) { return std::max(1, qRound(design * s)); };
    // The two colours fill %1 and %2 in one call; each later arg fills the lowest number left, so
    // their order must follow the numbering.
    return QStringLiteral("QPushButton { background-color: %1; color: black;"
                          " border: %3px solid #404040; border-radius: %4px; }"
                          "QPushButton:pressed { background-color: %2; }"
                          "QPushButton:disabled { color: #8a8a8a; }"
                          "QPushButton:focus { border: %5px solid #202020; }")
        .arg(back.name(), back.darker(125).name())
        .arg(px(1))
        .arg(px(3))
        .arg(px(2));
}
