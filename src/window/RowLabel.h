#pragma once

#include <QLabel>
#include <QStringView>

class QPainter;

/// A label that draws its caption on the grid of the width rule: every
/// full-width character centred in a cell one em wide (64 px at 48 pt), every
/// half-width character in a cell half as wide. So the columns of the four
/// rows of a set stay in line whatever face draws them, even one that is not
/// monospaced or that draws "√" or "×" narrow. A character is a cluster (see
/// Clusters): a letter with its marks, "𠮷" and an emoji sequence each take
/// one cell. A character for which the row face has no glyph with ink comes
/// from a substitute face (see RowFaceFor), so that "²" does not vanish.
///
/// A row that fits its text takes the size of its caption on that grid; a
/// fixed row wraps on the grid and cuts off what does not fit. Vertically the
/// caption stands where a top-aligned label would put it. The caption is set
/// with setCaption, which keeps the size right; the label does no layout of
/// its own.
///
/// Each run of bar characters "―" (U+2015, the fraction bar and a root's
/// bar) on one line of the row is drawn as one straight stroke instead of a
/// chain of glyphs, so that a bar does not fall apart into dashes at a large
/// size. The stroke has the place and the thickness of the font's own bar
/// glyph, measured once per font, and runs from the left end of the first
/// glyph's ink to the right end of the last one's. The caption keeps its bar
/// characters: only the drawing changes.
class RowLabel : public QLabel {
    Q_OBJECT
public:
    RowLabel(bool fitsText, QWidget* parent);

    /// Sets the caption and, for a row that fits its text, its size.
    void setCaption(const QString& caption);

    /// The width of one full-width cell in pixels: the em of the row's font,
    /// which need not be a whole number of pixels at a scaled size.
    qreal cellWidth() const;
    /// The x position, in pixels from the row's left edge, at which the cell
    /// of character `index` of the caption begins.
    qreal cellX(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool fitsText;
    void fit();
    void drawCharacter(QPainter& painter, const QRectF& cell, QStringView cluster) const;
};
