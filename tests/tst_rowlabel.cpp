// How a row draws its caption: runs of bar characters "―" as one straight
// stroke at the place of the font's own bar glyph, a root's bar joined to its
// "√", everything else as glyphs, at the window's size and scaled; and how
// it keeps its rendering: drawn once for its caption, font, ink and size,
// shown by a copy of pixels, ahead of time when prepared, repainted only
// where a new caption differs, and never larger than what the board shows.

#include "board/RowLabel.h"
#include "paint/RowPainter.h"
#include "support/PaintRecorder.h"
#include "support/WindowDriver.h"

#include "paint/Fonts.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

const QString kBarText = QStringLiteral("\u2015");
const QString W = QStringLiteral("\u3000"); // one full-width blank
const QColor kBlue(0, 0, 255);

QFont rowFont(int pixels) {
    RegisterFontSubstitutes();
    QFont font(kRowFace);
    font.setPixelSize(pixels);
    return font;
}

std::unique_ptr<RowLabel> makeRow(const QString& caption, int pixels, bool fitsText = true) {
    auto row = std::make_unique<RowLabel>(fitsText, nullptr);
    row->setFont(rowFont(pixels));
    QPalette palette = row->palette();
    palette.setColor(row->foregroundRole(), kBlue);
    row->setPalette(palette);
    row->setCaption(caption);
    return row;
}

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Without the window background, so that ink is what differs from white.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isInk(QRgb pixel) {
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 255 - 160;
}

bool columnHasInk(const QImage& image, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        if (isInk(image.pixel(x, y)))
            return true;
    }
    return false;
}

bool hasInk(const QImage& image) {
    for (int x = 0; x < image.width(); ++x) {
        if (columnHasInk(image, x, 0, image.height() - 1))
            return true;
    }
    return false;
}

// The first and last row with ink of the bar glyph drawn as the row drew
// every character before it drew strokes: centred in a cell one em wide.
std::pair<int, int> glyphInkRows(const QFont& font) {
    const int em = QFontInfo(font).pixelSize();
    const int height = QFontMetrics(font).height();
    QImage image(2 * em, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QRectF(em / 2.0, 0, em, height), Qt::AlignHCenter | Qt::AlignTop, kBarText);
    painter.end();
    int first = -1;
    int last = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The rows of `image` that have ink in every column from x0 to x1 and lie
// between top and bottom.
QList<int> unbrokenRows(const QImage& image, int x0, int x1, int top, int bottom) {
    QList<int> rows;
    for (int y = qMax(0, top); y <= qMin(bottom, image.height() - 1); ++y) {
        bool unbroken = true;
        for (int x = x0; x <= x1 && unbroken; ++x)
            unbroken = isInk(image.pixel(x, y));
        if (unbroken)
            rows.append(y);
    }
    return rows;
}

// Checks that the run of bars in cells [first, first + count) of the line
// starting at y = lineTop is one straight stroke: rows of unbroken ink from
// near the first cell's left edge to near the last cell's right edge, the
// same rows of ink in every column, all within the rows where the glyph
// itself had ink.
void verifyStroke(const QImage& image, const QFont& font, int lineTop, int first, int count) {
    const int em = QFontInfo(font).pixelSize();
    // The glyph's ink begins and ends within a sixteenth of an em of its
    // cell's edges in the faces the row uses.
    const int margin = em / 16 + 1;
    const int x0 = first * em + margin;
    const int x1 = (first + count) * em - 1 - margin;
    const auto [glyphTop, glyphBottom] = glyphInkRows(font);
    QVERIFY2(glyphTop >= 0, "the font draws no bar");
    const int top = lineTop + glyphTop;
    const int bottom = lineTop + glyphBottom;

    const QList<int> rows = unbrokenRows(image, x0, x1, top - em / 4, bottom + em / 4);
    QVERIFY2(!rows.isEmpty(), "no unbroken line of ink across the run");
    QVERIFY2(
        rows.first() >= top && rows.last() <= bottom,
        qPrintable(QStringLiteral("the stroke's rows %1 to %2 lie outside the glyph's %3 to %4")
                       .arg(rows.first())
                       .arg(rows.last())
                       .arg(top)
                       .arg(bottom)));
    for (int x = x0; x <= x1; ++x) {
        for (int y = qMax(0, top - em / 4); y <= qMin(bottom + em / 4, image.height() - 1); ++y) {
            if (isInk(image.pixel(x, y)) != rows.contains(y))
                QFAIL(qPrintable(
                    QStringLiteral("column %1 is not straight at row %2").arg(x).arg(y)));
        }
    }
    // A thin stroke covers no row wholly, so its darkest pixel is a mix of
    // the row's blue with the white behind it.
    const QRgb middle = image.pixel((x0 + x1) / 2, rows[rows.size() / 2]);
    QVERIFY2(qBlue(middle) > 240 && qBlue(middle) - qRed(middle) > 64 &&
                 qRed(middle) == qGreen(middle),
             "the stroke is not in the row's colour");
}

// The pixels of cell `cell` of a line, inset from its sides so that a
// neighbour's ink that reaches over the edge does not count.
QImage cellImage(const QImage& image, int em, int cell) {
    const int inset = em / 8;
    return image.copy(cell * em + inset, 0, em - 2 * inset, image.height());
}

const QColor kBoardYellow(255, 255, 128);

// A row as the stage makes it: the row face at `points` (48 pt or the
// exponent row's 24 pt, times the design's scale), blue, opaque in the
// board's colour like a main row or transparent like the others.
std::unique_ptr<RowLabel> scaledRow(const QString& caption, qreal points, bool fitsText,
                                    bool opaque, QWidget* parent = nullptr) {
    RegisterFontSubstitutes();
    auto row = std::make_unique<RowLabel>(fitsText, parent);
    QFont font(kRowFace);
    font.setPointSizeF(points);
    row->setFont(font);
    QPalette palette = row->palette();
    palette.setColor(row->foregroundRole(), kBlue);
    if (opaque) {
        palette.setColor(row->backgroundRole(), kBoardYellow);
        row->setAutoFillBackground(true);
    }
    row->setPalette(palette);
    row->setCaption(caption);
    return row;
}

// The row drawn straight onto white by the row painter, with no rendering
// kept: what its kept rendering must show.
QImage uncached(const RowLabel& row) {
    QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (row.autoFillBackground())
        painter.fillRect(image.rect(), row.palette().color(row.backgroundRole()));
    PaintRow(painter, row.text(), row.rowStyle());
    return image;
}

// Whether `kept` is `drawn` but for pixels of the first or last column
// where a bar's stroke runs past the row's edge, by one level at most. Qt
// cuts an antialiased rectangle that runs past the image's edge at the
// edge in floating point, with an error that depends on where the image
// starts: the column at the cut may come out a level short in one image and
// not in the other. Anywhere else the two are the same to the bit.
bool sameButAtACutStroke(const QImage& kept, const QImage& drawn, RowLabel& row) {
    if (kept.size() != drawn.size() || kept.format() != drawn.format())
        return false;
    const QList<RowPiece> pieces = RowPieces(row.text(), row.rowStyle(), &row);
    const auto cutThere = [&](int x, int y) {
        for (const RowPiece& piece : pieces) {
            const bool cut = (x == 0 && piece.rect.left() < 0) ||
                             (x == kept.width() - 1 && piece.rect.right() > kept.width());
            if (piece.text.isEmpty() && cut && piece.ink.top() <= y && y < piece.ink.bottom())
                return true;
        }
        return false;
    };
    const auto near = [](int a, int b) { return qAbs(a - b) <= 1; };
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x) {
            const QRgb a = kept.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            if (a == b)
                continue;
            if (!cutThere(x, y) || !near(qRed(a), qRed(b)) || !near(qGreen(a), qGreen(b)) ||
                !near(qBlue(a), qBlue(b)) || qAlpha(a) != qAlpha(b))
                return false;
        }
    }
    return true;
}

// The top of the ink in columns x0 to x1 of `image` between rows top and
// bottom; -1 where there is none.
int inkTop(const QImage& image, int x0, int x1, int top, int bottom) {
    for (int y = qMax(0, top); y <= qMin(bottom, image.height() - 1); ++y) {
        for (int x = qMax(0, x0); x <= qMin(x1, image.width() - 1); ++x) {
            if (isInk(image.pixel(x, y)))
                return y;
        }
    }
    return -1;
}

} // namespace

class TestRowLabel : public QObject {
    Q_OBJECT
private slots:
    void barRunIsOneStroke_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // 64 px is the main rows' 48 pt at 96 dpi, 32 px the exponent row's.
        QTest::newRow("fraction bar, 64 px") << kBarText.repeated(3) << 64 << 0 << 3;
        QTest::newRow("fraction bar, twice the size") << kBarText.repeated(3) << 128 << 0 << 3;
        QTest::newRow("root bar after blanks, 64 px")
            << W + W + kBarText.repeated(5) << 64 << 2 << 5;
        QTest::newRow("root bar after blanks, twice the size")
            << W + W + kBarText.repeated(5) << 128 << 2 << 5;
        QTest::newRow("half size") << kBarText.repeated(4) << 32 << 0 << 4;
    }
    void barRunIsOneStroke() {
        QFETCH(QString, caption);
        QFETCH(int, pixels);
        QFETCH(int, first);
        QFETCH(int, count);
        const auto row = makeRow(caption, pixels);
        const QImage image = render(*row);
        QCOMPARE(row->text(), caption);
        verifyStroke(image, row->font(), 0, first, count);
    }

    // Characters other than the bar are still the font's glyphs, in their
    // cells; a blank between two runs keeps them two strokes.
    void otherCharactersStayGlyphs_data() {
        QTest::addColumn<int>("pixels");
        QTest::newRow("64 px") << 64;
        QTest::newRow("twice the size") << 128;
    }
    void otherCharactersStayGlyphs() {
        QFETCH(int, pixels);
        const QString caption = QStringLiteral("１") + kBarText + kBarText + W + kBarText +
                                kBarText + QStringLiteral("２");
        const auto row = makeRow(caption, pixels);
        const QImage image = render(*row);
        QCOMPARE(row->text(), caption);

        const QImage one = render(*makeRow(QStringLiteral("１"), pixels));
        const QImage two = render(*makeRow(W.repeated(6) + QStringLiteral("２"), pixels));
        QVERIFY2(hasInk(cellImage(one, pixels, 0)), "the font draws no glyph for １");
        QCOMPARE(cellImage(image, pixels, 0), cellImage(one, pixels, 0));
        QCOMPARE(cellImage(image, pixels, 6), cellImage(two, pixels, 6));

        verifyStroke(image, row->font(), 0, 1, 2);
        verifyStroke(image, row->font(), 0, 4, 2);
        const int inset = pixels / 8;
        for (int x = 3 * pixels + inset; x < 4 * pixels - inset; ++x)
            QVERIFY2(!columnHasInk(image, x, 0, image.height() - 1),
                     "the two runs are joined across the blank");
    }

    // A character is one cell, whatever it takes in code units: what follows
    // it stands where it stands after a one-cell blank.
    void characterIsOneCell_data() {
        QTest::addColumn<QString>("character");
        QTest::newRow("kana with a combining sound mark") << QStringLiteral("か\u3099");
        QTest::newRow("letter with an accent") << QStringLiteral("ｅ\u0301");
        QTest::newRow("character beyond the basic plane") << QStringLiteral("\U0001F600");
        QTest::newRow("emoji with a skin tone") << QStringLiteral("\U0001F44D\U0001F3FD");
        QTest::newRow("flag") << QStringLiteral("\U0001F1EF\U0001F1F5");
    }
    void characterIsOneCell() {
        QFETCH(QString, character);
        const int em = 64;
        const auto row = makeRow(character + QStringLiteral("あ"), em);
        QCOMPARE(row->width(), 2 * em);
        const QImage image = render(*row);
        const QImage after = render(*makeRow(W + QStringLiteral("あ"), em));
        QCOMPARE(cellImage(image, em, 1), cellImage(after, em, 1));
        // Where no installed face has the character (a flag, often), the
        // notice of the load says so; the cell is kept all the same.
        if (RowFacesDraw(character))
            QVERIFY2(hasInk(cellImage(image, em, 0)), "a character that a face has drew no ink");
    }

    // The brush face maps "²" and "é" to glyphs without ink: they come from
    // a substitute face, in their own cell, within the row's line.
    void charactersWithoutInkComeFromAnotherFace_data() {
        QTest::addColumn<QString>("character");
        QTest::newRow("superscript two") << QStringLiteral("\u00B2");
        QTest::newRow("accented letter") << QStringLiteral("\u00E9");
        QTest::newRow("small roman numeral") << QStringLiteral("\u2170");
    }
    void charactersWithoutInkComeFromAnotherFace() {
        QFETCH(QString, character);
        const int em = 64;
        const auto row = makeRow(QStringLiteral("ｘ") + character + QStringLiteral("＋"), em);
        const QImage image = render(*row);
        const QImage cell = cellImage(image, em, 1);
        QVERIFY2(hasInk(cell), "the character vanished");
        QCOMPARE(cellImage(image, em, 2),
                 cellImage(render(*makeRow(W + W + QStringLiteral("＋"), em)), em, 2));
        QVERIFY(RowFacesDraw(character));
    }

    // A fixed row that wraps a run of bars ends its stroke at the line's
    // end and starts a new one on the next line.
    void wrappedRunIsTwoStrokes() {
        const int em = 64;
        const auto row = makeRow(kBarText.repeated(5), em, false);
        const int lineHeight = row->fontMetrics().height();
        row->resize(3 * em, 2 * lineHeight);
        const QImage image = render(*row);
        verifyStroke(image, row->font(), 0, 0, 3);
        verifyStroke(image, row->font(), lineHeight, 0, 2);
        for (int x = 2 * em + em / 8; x < 3 * em; ++x)
            QVERIFY2(!columnHasInk(image, x, lineHeight, image.height() - 1),
                     "the second line's stroke runs past its last bar");
    }

    // A row keeps its rendering: drawn once, shown by a copy of pixels, and
    // what it shows is exactly what the row painter draws, for main rows
    // (opaque) and the others (transparent), at the window's size, just past
    // it (where the brush glyphs outgrow Qt's glyph cache) and full screen on
    // a 1920 x 1080 and a 3840 x 2160 screen.
    void keptRenderingIsTheDrawing_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("opaque");
        const struct {
            const char* name;
            QString caption;
            qreal points;
            bool opaque;
        } rows[] = {
            {"expression", QStringLiteral("１２＋３４×５"), 48, true},
            {"fraction bars", kBarText.repeated(2) + QStringLiteral("＋") + kBarText, 48, true},
            {"root bars", W + kBarText.repeated(2) + W + kBarText, 48, false},
            {"text", QStringLiteral("漢字　かんじ"), 48, false},
            {"half-width", QStringLiteral("(１.５)"), 48, true},
            {"exponent row", W.repeated(3) + QStringLiteral("２"), 24, false},
            {"surrogate pair", QStringLiteral("𠮷野家"), 48, false},
        };
        for (const qreal scale : {1.0, 1.01, 1.543, 3.086}) {
            for (const auto& row : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1, scale %2").arg(row.name).arg(scale)))
                    << row.caption << row.points * scale << row.opaque;
        }
    }
    void keptRenderingIsTheDrawing() {
        QFETCH(QString, caption);
        QFETCH(qreal, points);
        QFETCH(bool, opaque);
        const auto row = scaledRow(caption, points, true, opaque);
        const QImage first = render(*row);
        const QImage again = render(*row);
        QVERIFY(hasInk(first));
        QVERIFY(sameButAtACutStroke(first, uncached(*row), *row));
        QCOMPARE(again, first);
        QCOMPARE(row->renderCount(), 1);
    }

    // Whatever changes the look of a row draws it anew, and what it then
    // shows is the new look; nothing else does.
    void drawnAnewOnlyForANewLook_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("renders");
        QTest::newRow("repainted unchanged") << "none" << 0;
        QTest::newRow("the same caption again") << "same caption" << 0;
        QTest::newRow("a new caption") << "caption" << 1;
        QTest::newRow("a larger font") << "font" << 1;
        QTest::newRow("another ink") << "ink" << 1;
        QTest::newRow("a wrapping row made wider") << "size" << 1;
    }
    void drawnAnewOnlyForANewLook() {
        QFETCH(QString, change);
        QFETCH(int, renders);
        // A fixed row three cells wide, whose caption wraps after three.
        const QString caption = QStringLiteral("１２３４５");
        const auto row = scaledRow(caption, 48 * 1.543, false, false);
        row->resize(qCeil(3 * row->cellWidth()), 2 * row->fontMetrics().height());
        const QImage before = render(*row);
        const int rendered = row->renderCount();

        if (change == "same caption") {
            row->setCaption(caption);
        } else if (change == "caption") {
            row->setCaption(QStringLiteral("６７８"));
        } else if (change == "font") {
            QFont font = row->font();
            font.setPointSizeF(48 * 2);
            row->setFont(font);
        } else if (change == "ink") {
            QPalette palette = row->palette();
            palette.setColor(row->foregroundRole(), Qt::black);
            row->setPalette(palette);
        } else if (change == "size") {
            row->resize(qCeil(5 * row->cellWidth()), row->height());
        }
        const QImage after = render(*row);
        QCOMPARE(row->renderCount() - rendered, renders);
        QCOMPARE(after, uncached(*row));
        if (renders == 0)
            QCOMPARE(after, before);
        else
            QVERIFY(after != before);
    }

    // A caption prepared ahead is rendered at once and shown by the
    // setCaption that asks for it, without being drawn again, also in the
    // ink the row takes first (an answer turning blue); one prepared for a
    // font or an ink the row does not have then is never shown.
    void preparedCaptionIsShownByACopy_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("copied");
        QTest::newRow("same font and ink") << "none" << true;
        QTest::newRow("font changed after preparing") << "font" << false;
        QTest::newRow("prepared in the ink the row then takes") << "ink" << true;
        QTest::newRow("prepared in an ink the row never takes") << "other ink" << false;
        QTest::newRow("the caption shown, prepared in the ink it then takes")
            << "ink, same caption" << true;
    }
    void preparedCaptionIsShownByACopy() {
        QFETCH(QString, change);
        QFETCH(bool, copied);
        const QString first = QStringLiteral("１＋２");
        const auto row = scaledRow(first, 48 * 3.086, true, true);
        const QImage shown = render(*row);
        const QString next =
            change == "ink, same caption"
                ? first
                : QStringLiteral("[") + kBarText.repeated(2) + QStringLiteral("√３");
        const QColor grey(140, 140, 140);
        QColor inkAhead; // the row's own
        if (change == "ink" || change == "ink, same caption")
            inkAhead = grey;
        else if (change == "other ink")
            inkAhead = Qt::red;
        row->prepare(next, inkAhead);
        QCOMPARE(row->renderCount(), 2);
        QCOMPARE(row->text(), first);
        QCOMPARE(render(*row), shown);
        QCOMPARE(row->renderCount(), 2);
        if (change == "font") {
            QFont font = row->font();
            font.setPointSizeF(48);
            row->setFont(font);
        } else if (change != "none") {
            QPalette palette = row->palette();
            palette.setColor(row->foregroundRole(), grey);
            row->setPalette(palette);
        }
        row->setCaption(next);
        const QImage image = render(*row);
        QCOMPARE(row->renderCount(), copied ? 2 : 3);
        QCOMPARE(image, uncached(*row));
        QVERIFY(image != shown);
    }

    // A new caption repaints only the cells that differ, on the row and on
    // the board under it, not the whole row: at 3840 x 2160 an upper row is
    // 2966 x 275 pixels.
    void newCaptionRepaintsOnlyWhatDiffers_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("fitsText");
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<int>("firstChanged");
        QTest::addColumn<int>("lastChanged");
        QTest::newRow("main row, one digit")
            << QStringLiteral("１＋２") << QStringLiteral("１＋３") << true << true << 2 << 2;
        QTest::newRow("main row grows")
            << QStringLiteral("１＋２") << QStringLiteral("１＋２＋３") << true << true << 3 << 4;
        QTest::newRow("upper row, a bar longer")
            << W + kBarText << W + kBarText.repeated(2) << false << false << 1 << 2;
        QTest::newRow("upper row, a numerator")
            << W + QStringLiteral("１") << W + QStringLiteral("７") << false << false << 1 << 1;
    }
    void newCaptionRepaintsOnlyWhatDiffers() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, fitsText);
        QFETCH(bool, opaque);
        QFETCH(int, firstChanged);
        QFETCH(int, lastChanged);
        QWidget board;
        board.resize(977, 505);
        QPalette palette = board.palette();
        palette.setColor(QPalette::Window, kBoardYellow);
        board.setPalette(palette);
        board.setAutoFillBackground(true);
        const auto row = scaledRow(before, 48, fitsText, opaque, &board);
        row->setGeometry(20, 144, fitsText ? row->width() : 961, fitsText ? row->height() : 89);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        PaintRecorder onRow(row.get());
        PaintRecorder onBoard(&board);

        row->setCaption(after);
        QTRY_VERIFY(!onRow.painted.isEmpty());
        const qreal em = row->cellWidth();
        // The changed cells, and the pixels that a bar's ink and its
        // antialiasing reach into the next cell.
        const QRect cells(qFloor(firstChanged * em) - 2, -2,
                          qCeil((lastChanged + 1 - firstChanged) * em) + 4, row->height() + 4);
        const QRect rowPainted = onRow.painted.boundingRect();
        QVERIFY2((onRow.painted - cells).isEmpty(),
                 qPrintable(QStringLiteral("the row painted %1,%2 %3x%4 of %5x%6")
                                .arg(rowPainted.x())
                                .arg(rowPainted.y())
                                .arg(rowPainted.width())
                                .arg(rowPainted.height())
                                .arg(row->width())
                                .arg(row->height())));
        const QRect boardPainted = onBoard.painted.boundingRect();
        QVERIFY2((onBoard.painted - cells.translated(row->pos())).isEmpty(),
                 qPrintable(QStringLiteral("the board painted %1,%2 %3x%4")
                                .arg(boardPainted.x())
                                .arg(boardPainted.y())
                                .arg(boardPainted.width())
                                .arg(boardPainted.height())));
        QCOMPARE(row->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), [&] {
            QImage image = uncached(*row);
            if (!opaque) {
                // On the board's colour rather than white.
                QImage onYellow(image.size(), image.format());
                onYellow.fill(kBoardYellow);
                QPainter painter(&onYellow);
                PaintRow(painter, row->text(), row->rowStyle());
                return onYellow;
            }
            return image;
        }());
    }

    // The rendering of a row is of what the board shows of it: a main row
    // of two thousand characters at 3840 x 2160 keeps the board's width of
    // pixels, not 400 000 of them, and draws what is shown.
    void renderingIsOfWhatTheBoardShows() {
        const qreal scale = 3.086;
        QWidget board;
        board.resize(qRound(977 * scale), qRound(505 * scale));
        const QString caption = QStringLiteral("１").repeated(2000);
        const auto row = scaledRow(caption, 48 * scale, true, true, &board);
        row->move(qRound(20 * scale), qRound(144 * scale));
        QCOMPARE(row->width(), qCeil(2000 * row->cellWidth()));
        QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        board.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const qsizetype shownPixels = qsizetype(board.width() - row->x()) * row->height();
        QVERIFY2(row->cacheBytes() <= 4 * shownPixels,
                 qPrintable(QString::number(row->cacheBytes())));
        QVERIFY(hasInk(
            image.copy(board.width() - row->height(), row->y(), row->height(), row->height())));
        row->prepare(caption + QStringLiteral("２"));
        QVERIFY(row->cacheBytes() <= 2 * 4 * shownPixels);
    }

    // Captions are prepared only while the renderings of all rows stay
    // within the budget: at 3840 x 2160 a main row as wide as the board is
    // 2.4 MB, and a run of long expressions prepared ahead in every row
    // would keep twice the rows; here rows enough to keep more than half
    // the budget.
    void preparedRenderingsStayWithinTheBudget() {
        const qreal scale = 3.086;
        const QString wide = QStringLiteral("１").repeated(20);
        // What one such row keeps, to keep three quarters of the budget.
        qsizetype rowBytes = 0;
        {
            QWidget probe;
            probe.resize(qRound(977 * scale), qRound(64 * scale));
            const auto row = scaledRow(wide, 48 * scale, true, true, &probe);
            QImage image(probe.size(), QImage::Format_ARGB32_Premultiplied);
            probe.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            rowBytes = row->cacheBytes();
        }
        QVERIFY(rowBytes > 0);
        const int count = int(RowLabel::kAheadBudget * 3 / 4 / rowBytes);
        QWidget board;
        board.resize(qRound(977 * scale), qRound(64 * scale) * count);
        std::vector<std::unique_ptr<RowLabel>> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(scaledRow(wide, 48 * scale, true, true, &board));
            rows.back()->move(0, qRound(64 * scale) * i);
        }
        const auto kept = [&] {
            qsizetype bytes = 0;
            for (const auto& row : rows)
                bytes += row->cacheBytes();
            return bytes;
        };
        QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
        board.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const qsizetype shown = kept();
        QVERIFY(shown > RowLabel::kAheadBudget / 2);

        const QString next = QStringLiteral("２").repeated(20);
        int prepared = 0;
        for (const auto& row : rows) {
            const int before = row->renderCount();
            row->prepare(next);
            prepared += row->renderCount() - before;
            QVERIFY2(kept() <= RowLabel::kAheadBudget, qPrintable(QString::number(kept())));
        }
        QVERIFY(prepared > 0 && prepared < int(rows.size()));
        // A caption not prepared is rendered when it is shown: what the
        // board shows of it, to the board's edge.
        const QRect onBoard(0, 0, board.width(), rows[0]->height());
        for (const auto& row : rows) {
            row->setCaption(next);
            QCOMPARE(render(*row).copy(onBoard), uncached(*row).copy(onBoard));
        }
    }

    // The bar over a root's argument, in the upper row, meets the top of the
    // "√" in the main row below, in the window as laid out at each scale:
    // the tops of the two within a pixel, and ink all the way from the
    // sign's top to the bar.
    void rootAndItsBarJoin_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("the window's size") << 1.0;
        QTest::newRow("1.01") << 1.01;
        QTest::newRow("1.37") << 1.37;
        QTest::newRow("1920 x 1080 full screen") << 1080 / 700.0;
        QTest::newRow("2") << 2.0;
        QTest::newRow("3840 x 2160 full screen") << 2160 / 700.0;
    }
    void rootAndItsBarJoin() {
        QFETCH(qreal, scale);
        WindowDriver driver;
        driver.openWindow([](FakePlatform& platform) {
            platform.files[QStringLiteral("root.txt")] = "r12*r3\r\n\r\n1\r\n1\r\n";
        });
        driver.load(QStringLiteral("root.txt"));
        driver.window->resize(qRound(1008 * scale), qRound(700 * scale));
        QCoreApplication::processEvents();
        QVERIFY(std::abs(driver.window->designScale() - scale) < 0.002);
        const auto* main = driver.control<RowLabel>(Role::QuestionMain);
        const auto* upper = driver.control<RowLabel>(Role::QuestionUpper);
        QCOMPARE(main->text(), QStringLiteral("√１２×√３"));
        QCOMPARE(upper->text(), W + kBarText.repeated(2) + W + W + kBarText);
        const QImage board = driver.control<Board>(Role::Board)->grab().toImage();

        // Both roots: the sign in cells 0 and 4 of the main row, its bar from
        // cells 1 and 5 of the upper row.
        for (const int sign : {0, 4}) {
            const int barStart = upper->x() + qFloor(upper->cellX(sign + 1));
            const int barMiddle =
                upper->x() + qRound(upper->cellX(sign + 1) + upper->cellWidth() / 2);
            const int top = upper->y();
            const int bottom = main->y() + main->height() - 1;
            const int rootTop =
                inkTop(board, main->x() + qRound(main->cellX(sign)), barStart - 1, top, bottom);
            const int barTop = inkTop(board, barMiddle, barMiddle, top, bottom);
            QVERIFY2(rootTop >= 0 && barTop >= 0, "no root or no bar drawn");
            QVERIFY2(std::abs(rootTop - barTop) <= 1,
                     qPrintable(QStringLiteral("the sign's top at %1, the bar's at %2")
                                    .arg(rootTop)
                                    .arg(barTop)));
            // From the column of the sign's top to the bar, every column has
            // ink at that height: no step and no gap between them.
            int rootTopX = -1;
            for (int x = main->x() + qRound(main->cellX(sign)); x < barStart && rootTopX < 0; ++x) {
                if (inkTop(board, x, x, top, bottom) == rootTop)
                    rootTopX = x;
            }
            const int band = qMax(2, qRound(2 * scale));
            for (int x = rootTopX; x <= barMiddle; ++x)
                QVERIFY2(
                    inkTop(board, x, x, qMin(rootTop, barTop) - 1, qMax(rootTop, barTop) + band) >=
                        0,
                    qPrintable(QStringLiteral("no ink at the join's height in column %1").arg(x)));
        }
    }
};

QTEST_MAIN(TestRowLabel)
#include "tst_rowlabel.moc"
