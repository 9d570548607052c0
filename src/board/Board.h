#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

/// The display area: a light-yellow box on which the rows and banners lie and
/// into which a run draws its header as lines of text. It keeps the lines it
/// was given, so that the header comes back when the window is uncovered;
/// clearing forgets them. It knows nothing of what the lines say.
///
/// Lines are given in the design's points and pixels and drawn at the
/// board's scale, so the header grows with the rest of the design in full
/// screen and keeps its place in the band above the rows.
///
/// The board keeps the rendering of each line (an image at the device's
/// pixel ratio of where its glyphs are), so that a repaint is a copy of
/// pixels also where the header's glyphs are too large for Qt's glyph
/// cache; a change of the lines repaints only where a line goes or comes,
/// in the header's band, and none of the rows.
class Board : public QWidget {
    Q_OBJECT
public:
    /// One line of text with its top left at (x, y) pixels of the design, in
    /// `pointSize` points at the design's size.
    struct Line {
        int pointSize = 0;
        int x = 0;
        int y = 0;
        QString text;
        bool operator==(const Line&) const = default;
    };

    explicit Board(QWidget* parent);

    /// Forgets every line drawn so far.
    void clear();
    /// Replaces the lines drawn since the last clear by `lines`, repainting
    /// only the lines that change: "全 10 問" stays as it is at every
    /// question of a run.
    void setLines(const QVector<Line>& lines);
    /// Draws every line at `scale` times its size and place from now on,
    /// its place across `across` times further still: a board wider than
    /// the design's proportions keeps the total at its right.
    void setScale(qreal scale, qreal across = 1);
    /// The lines drawn since the last clear, in order.
    const QVector<Line>& lines() const { return drawn; }

    /// Renders lines ahead at the present scale, without drawing them: a
    /// setLines with them then shows them by a copy of pixels. Only the
    /// lines of the last call are kept ahead.
    void prepare(const QVector<Line>& lines);

    /// The bytes that the renderings of the lines take.
    qsizetype cacheBytes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// A line as last drawn: its pixels over `place`, for `line` at `scale`.
    struct Rendering {
        Line line;
        qreal scale = 0;
        qreal across = 1;
        QRect place;
        QImage pixels;
    };

    QVector<Line> drawn;
    qreal scale = 1;
    qreal across = 1;
    QVector<Rendering> renderings;
    QVector<Rendering> ahead;

    QFont lineFont(const Line& line) const;
    /// The least room, in pixels of the design, that a line leaves between
    /// its ink and the board's right edge when it is moved left to fit.
    static constexpr qreal kEdge = 8;
    /// Where `line` is drawn: its place, or left of it as far as it must
    /// go to end inside the board.
    QPointF lineOrigin(const Line& line) const;
    QRect lineRect(const Line& line) const;
    /// The place of `line`, from its rendering when it has one.
    QRect placeOf(const Line& line) const;
    /// Whether `rendering` is of `line` at the present scale and ratio.
    bool fits(const Rendering& rendering, const Line& line) const;
    Rendering render(const Line& line) const;
    /// The rendering of `line` at the present scale, drawn or ahead, taken
    /// out of its list, or else a new one.
    Rendering takeOrRender(const Line& line);
};
