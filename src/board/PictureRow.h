#pragma once

#include "layout/RowSet.h"

#include <QColor>
#include <QImage>
#include <QWidget>

/// The pictures of picture lines on a board: a layer under the board's rows
/// and banners, as large as the board, that draws the question's picture in
/// its slot over the answer rows and the answer's below (PictureSlot), at
/// the board's scale, with their captions. A board gets one with its first
/// picture (PictureRow::on), so a board of a file without pictures has none
/// and draws as it always did.
///
/// It keeps the rendering of each slot for its picture, ink, scale and
/// pixel ratio, so that a repaint is a copy of pixels; prepare() renders a
/// picture ahead, during the wait before it, so that nothing is decoded or
/// scaled at the deadline that shows it. It decides nothing of what is
/// shown: the board's drawing tells it.
class PictureRow : public QWidget {
    Q_OBJECT
public:
    /// The layer of `board`, made when `make` and it has none yet; else
    /// none.
    static PictureRow* on(QWidget& board, bool make);

    /// Shows `question` and `answer` (rows without a picture show none),
    /// the answer's caption in `answerInk`.
    void showPictures(const RowSet& question, const RowSet& answer, const QColor& answerInk);
    /// Renders the picture of `rows` ahead for the answer's slot or the
    /// question's, at the board's present scale.
    void prepare(const RowSet& rows, bool answer, const QColor& ink);

    /// How many times a slot has been rendered: for tests, which see by it
    /// that a deadline copied.
    int renderCount() const { return renders; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PictureRow(QWidget& board);

    struct Rendering {
        RowSet rows;
        QColor ink;
        QSize boardSize;
        qreal ratio = 0;
        QImage pixels;
    };
    struct Slot {
        RowSet rows;
        QColor ink;
        Rendering shown;
        Rendering ahead;
    };
    Slot shownSlots[2];
    int renders = 0;

    QRect slotRect(bool answer) const;
    bool fits(const Rendering& rendering, const RowSet& rows, const QColor& ink) const;
    Rendering render(const RowSet& rows, bool answer, const QColor& ink);
    void show(Slot& slot, bool answer, const RowSet& rows, const QColor& ink);
};
