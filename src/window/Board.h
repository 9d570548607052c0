#pragma once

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
class Board : public QWidget {
    Q_OBJECT
public:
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
    /// Draws one line of text with its top left at (x, y) pixels of the
    /// design, in `pointSize` points at the design's size.
    void drawLine(int pointSize, int x, int y, const QString& text);
    /// Draws every line at `scale` times its size and place from now on.
    void setScale(qreal scale);
    /// The lines drawn since the last clear, in order.
    const QVector<Line>& lines() const { return drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<Line> drawn;
    qreal scale = 1;
};
