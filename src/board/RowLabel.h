#pragma once

#include "layout/RowSet.h"
#include "paint/RowPainter.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

#include <optional>

/// A row of the board: a label whose text is the row's caption (outside
/// tools read the rows by it), drawn by the row painter (RowPainter.h) on
/// the grid of the width rule, a character (a cluster) a cell, and a
/// character that the row face draws without ink ("²") in a substitute face. A row that fits its
/// text takes the size of its caption on that grid; a fixed row wraps on the grid and cuts off what
/// does not fit. The caption is set with setCaption, which keeps the size
/// right; the label does no layout of its own and chooses no font or ink.
///
/// The row keeps its rendering: an image, at the device's pixel ratio, of
/// the part of the row that has ink, drawn once for its caption, font, ink,
/// size and place, so that a repaint that changes none of them is a copy of
/// pixels at every size, also of brush glyphs too large for Qt's glyph
/// cache. A main row is opaque: its rendering holds its background, and it
/// fills the rest of its box. A new caption repaints only the pieces that
/// differ, where they were and where they are. prepare() renders a caption
/// ahead, into a second slot, for the setCaption that shows it; one
/// rendered for another font, ink, size or place than the row then has is
/// dropped, never shown.
///
/// The rendering is of the part of the row that its parent shows: the main
/// row of a long expression is cut off at the board's edge and has no pixels
/// beyond it. So a row keeps at most the board's width of pixels by its
/// height, the eight rows of the window's board at 3840 x 2160 no more than
/// 18 MB, and a card as large as the board alone's at 3840 x 2160 no more
/// than the board's 33 MB; and a caption is prepared only while all rows
/// together keep less than kAheadBudget, so the next question never makes
/// it more.
///
/// A row may show readings of furigana over its caption (RowSet::ruby), in
/// its face at half its size: the label then grows upwards by the room of
/// one line of readings above the row's own box (setRowGeometry), so that
/// its geometry is the row's whole extent, and its caption is drawn where
/// it was. A lower row, close under the row above it, takes the room inside
/// its place instead (setRoomInside): it grows downwards, its caption moved
/// down, and its readings stand where its caption was, clear of the row
/// above. A row without readings has no such room and draws as before.
class RowLabel : public QLabel {
    Q_OBJECT
public:
    RowLabel(bool fitsText, QWidget* parent);
    ~RowLabel() override;

    /// The bytes up to which all rows together keep prepared renderings:
    /// a caption that would take them past it is not prepared, and its
    /// setCaption renders it.
    /// Room for a card that fills the board alone at 3840 x 2160 shown and
    /// the next prepared.
    static constexpr qsizetype kAheadBudget = qsizetype(80) * 1024 * 1024;

    /// Sets the caption and, for a row that fits its text, its size; with
    /// `readings` over it, in `readingInk` (the row's ink when invalid).
    void setCaption(const QString& caption, const QList<RowSet::Ruby>& readings = {},
                    const QColor& readingInk = QColor());
    /// Renders `caption` ahead for the row's present font and scale, in
    /// `ink` (the row's present ink when invalid), without showing it: a
    /// setCaption with the same caption, once the row has that ink, then
    /// shows it by a copy of pixels; so does a change to that ink of a row
    /// that shows `caption` already. Nothing when that would take the
    /// renderings of all rows past kAheadBudget.
    /// The same for a caption with `readings` in `readingInk`.
    void prepare(const QString& caption, const QColor& ink = QColor(),
                 const QList<RowSet::Ruby>& readings = {}, const QColor& readingInk = QColor());

    /// Where a row is to stand and in which font: its own box in its parent
    /// (setRowGeometry; for a row that fits its text, its top left), and for
    /// an upper row and an exponent row the distance down to the main row's
    /// box below it (setRootRow, setBaseRow).
    struct Place {
        QFont font;
        QRect geometry;
        std::optional<qreal> rootRowBelow;
        std::optional<qreal> baseRowBelow;
        /// Whether the row is then to fit its text (setFitsText); none for
        /// as it is.
        std::optional<bool> fitsText;
        bool operator==(const Place&) const = default;
    };
    /// The same as prepare, for the row once it has been given the font and
    /// the box of `place`: a board that moves or scales its rows from one
    /// card to the next renders the next ahead where it will stand.
    void prepare(const QString& caption, const QColor& ink, const QList<RowSet::Ruby>& readings,
                 const QColor& readingInk, const Place& place);

    /// Places the row's own box, without the room of its readings: the
    /// design's place at the window's scale (for a row that fits its text,
    /// its top left). The label lies over it and, with readings, the room
    /// above it.
    void setRowGeometry(const QRect& row);
    /// Makes the row one that fits its text, on one line, or one that
    /// wraps in its box: a board drawn as the design gives a paragraph to a
    /// row that the design sizes to its text.
    void setFitsText(bool fits);
    bool fitsItsText() const { return fitsText; }
    /// Whether the room of the readings lies inside the row's place, its
    /// caption moved down by it, rather than above it.
    void setRoomInside(bool inside);
    /// The readings shown over the caption.
    const QList<RowSet::Ruby>& readings() const { return shownReadings; }
    /// The height of the room above the row's box that its readings take
    /// now: none without readings.
    int readingRoom() const { return room; }

    /// Makes the row's bars those of roots whose "√" stands in `mainRow`, a
    /// sibling below it: they are drawn at the height of the √'s top, where
    /// they join it. For the upper row of each row set.
    void setRootRow(QWidget* mainRow);
    /// Makes the row the exponent row of the bases in `mainRow`, a sibling
    /// below it (RowStyle::exponentBaseBelow). For the exponent row of each
    /// row set.
    void setBaseRow(QWidget* mainRow);

    /// The width of one full-width cell in pixels: the em of the row's font,
    /// which need not be a whole number of pixels at a scaled size.
    qreal cellWidth() const;
    /// The x position, in pixels from the row's left edge, at which the cell
    /// of character `index` of the caption begins.
    qreal cellX(int index) const;

    /// How the row draws its present caption at its present size.
    RowStyle rowStyle() const;

    /// How many times the row has rendered a caption, shown or prepared:
    /// for tests and benchmarks, which see by it that a repaint copied.
    int renderCount() const { return renders; }
    /// The bytes that the row's renderings take now.
    qsizetype cacheBytes() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// What a rendering was made for, besides its caption: when any of it
    /// changes, the rendering is made anew.
    struct Key {
        RowStyle style;
        /// The room above the row's box, and the readings' ink.
        int room = 0;
        QColor readingInk;
        QRect visible;
        qreal ratio = 1;
        QColor back;
        bool operator==(const Key&) const = default;
    };
    /// A caption's pieces and, once drawn, its pixels over `extent`.
    struct Rendering {
        QString caption;
        QList<RowSet::Ruby> readings;
        Key key;
        /// The caption's pieces and the readings', in the label's
        /// coordinates.
        QList<RowPiece> pieces;
        QList<RowPiece> readingPieces;
        QRect extent;
        QImage pixels;
        bool drawn = false;
    };

    bool fitsText;
    QPointer<QWidget> rootRow;
    QList<RowSet::Ruby> shownReadings;
    QColor shownReadingInk;
    /// The row's own box in the parent, once placed; the room above it.
    QRect rowBox;
    bool rowPlaced = false;
    bool roomInside = false;
    int room = 0;
    QPointer<QWidget> baseRow;
    Rendering shown;
    Rendering ahead;
    int renders = 0;

    static qreal cellWidthOf(const QFont& face, int dpi);
    void prepareFor(const QString& caption, const QList<RowSet::Ruby>& readings, const Key& key);
    void fit();
    QSize captionSize(const QString& caption) const;
    /// The row's box with `caption`: its caption's size, or its own when
    /// fixed; without the room of readings.
    QSize sizeFor(const QString& caption) const;
    /// The row's own box in the parent.
    QRect rowPlace() const;
    /// The room that `readings` take above the row, in `face` (the row's
    /// own font when none).
    int roomFor(const QList<RowSet::Ruby>& readings, const QFont* face = nullptr) const;
    /// Whether `rendering` is of `caption` with `readings`.
    static bool holds(const Rendering& rendering, const QString& caption,
                      const QList<RowSet::Ruby>& readings);
    /// Whether renderings for `a` and `b` look alike but for their captions.
    bool sameLook(const Key& a, const Key& b) const;
    Key keyFor(const QString& caption, const QList<RowSet::Ruby>& readings,
               const QColor& ink = QColor(), const QColor& readingInk = QColor(),
               const Place* place = nullptr) const;
    Rendering layOut(const QString& caption, const QList<RowSet::Ruby>& readings,
                     const Key& key) const;
    void draw(Rendering& rendering);
    void repaintChanges(const Rendering& before, const Rendering& after);
};
