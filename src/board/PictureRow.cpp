/*
 * Draws the question's and the answer's pictures from cached images, slot 0 for the question and
 * slot 1 for the answer. showPictures() only records what a slot holds and asks for a repaint;
 * paintEvent() then takes a rendering that fits, if need be the one from prepare(), or renders on
 * the spot. Since a fit includes board size and pixel ratio, a resize makes old renderings
 * unusable without any clearing.
 */
#include "board/PictureRow.h"

#include "paint/Design.h"
#include "paint/Picture.h"
#include "paint/RowPainter.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace {

const char* const kObjectName = "Pictures";

// The board's factor: its width over the design's.
qreal boardScale(const QWidget& board) {
    // Width alone sets the factor: a board 1500 wide over a design of 1000 gives 1.5.
    return board.width() / qreal(DesignOf(Role::Board).place.width());
}

} // namespace

PictureRow* PictureRow::on(QWidget& board, bool make) {
    auto* found =
        board.findChild<PictureRow*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    if (found || !make)
        return found;
    // The board, as parent, owns the layer and deletes it.
    return new PictureRow(board);
}

PictureRow::PictureRow(QWidget& board) : QWidget(&board) {
    setObjectName(QLatin1String(kObjectName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(board.rect());
    // Under the rows and banners: they draw over a picture as they would
    // over the board, and a picture line's own rows are empty.
    lower();
    board.installEventFilter(this);
    // A child made after its parent is on screen stays hidden until shown. The class's own show()
    // hides the inherited one, hence the qualified call.
    QWidget::show();
}

bool PictureRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Rounds outward to whole pixels, so that no edge is cut off: edges at 10.4 and 20.2 become 10 and
// 21.
QRect PictureRow::slotRect(bool answer) const {
    const QRectF slot = PictureSlot(answer);
    const qreal s = boardScale(*parentWidget());
    return QRectF(slot.topLeft() * s, slot.size() * s).toAlignedRect();
}

bool PictureRow::fits(const Rendering& rendering, const RowSet& rows, const QColor& ink) const {
    return rendering.rows == rows && rendering.ink == ink &&
           rendering.boardSize == parentWidget()->size() && rendering.ratio == devicePixelRatioF();
}

PictureRow::Rendering PictureRow::render(const RowSet& rows, bool answer, const QColor& ink) {
    Rendering rendering{rows, ink, parentWidget()->size(), devicePixelRatioF(), QImage()};
    const QRect place = slotRect(answer);
    // The result still carries its rows, ink, size and ratio, so it fits later and is not tried
    // again at each paint.
    if (!rows.picture || place.isEmpty())
        return rendering;
    ++renders;
    const qreal ratio = rendering.ratio;
    rendering.pixels =
        ImageLike(*this, place.size() * ratio, QImage::Format_ARGB32_Premultiplied, ratio);
    rendering.pixels.fill(Qt::transparent);
    QPainter painter(&rendering.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = boardScale(*parentWidget());
    const QRectF slot = PictureSlot(answer);
    // The slot at the board's scale, its top left at the image's.
    painter.translate(-QPointF(place.topLeft()));
    // Scaled after the shift, which is in board pixels, while the slot is in design units: at
    // factor 1.5 a slot at 100 lands on 150, less the place's 150, so at 0.
    painter.scale(s, s);
    PaintPicture(painter, rows, slot, ink, kPictureCaptionPoints);
    return rendering;
}

void PictureRow::prepare(const RowSet& rows, bool answer, const QColor& ink) {
    Slot& slot = shownSlots[answer ? 1 : 0];
    // The question's ink is the design's whatever is passed, the same that showPictures() uses;
    // another would make the prepared image miss at the paint.
    const QColor drawn = !answer         ? DesignOf(kQuestionRows[RowSet::Main]).text
                         : ink.isValid() ? ink
                                         : slot.ink;
    if (!rows.picture || fits(slot.shown, rows, drawn) || fits(slot.ahead, rows, drawn))
        return;
    slot.ahead = render(rows, answer, drawn);
}

void PictureRow::show(Slot& slot, bool answer, const RowSet& rows, const QColor& ink) {
    // Compared before the new values are stored; an unchanged slot asks for no repaint.
    const bool same = slot.rows == rows && slot.ink == ink;
    slot.rows = rows;
    slot.ink = ink;
    if (!same)
        update(slotRect(answer));
}

void PictureRow::showPictures(const RowSet& question, const RowSet& answer,
                              const QColor& answerInk) {
    show(shownSlots[0], false, question, DesignOf(kQuestionRows[RowSet::Main]).text);
    show(shownSlots[1], true, answer, answerInk);
}

void PictureRow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (int i = 0; i < 2; ++i) {
        Slot& slot = shownSlots[i];
        // A slot without a picture keeps its last rendering, which serves again if the same
        // picture returns.
        if (!slot.rows.picture)
            continue;
        // What was rendered ahead is taken; else the slot renders now, as
        // a row does whose caption was not prepared.
        if (!fits(slot.shown, slot.rows, slot.ink)) {
            // Moving the prepared image out empties ahead, so the pixels are not held twice.
            slot.shown = fits(slot.ahead, slot.rows, slot.ink)
                             ? std::exchange(slot.ahead, Rendering{})
                             : render(slot.rows, i == 1, slot.ink);
        }
        const QRect place = slotRect(i == 1);
        if (!slot.shown.pixels.isNull() && event->region().intersects(place))
            painter.drawImage(place.topLeft(), slot.shown.pixels);
    }
}
