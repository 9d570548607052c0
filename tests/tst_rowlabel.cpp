// How a row draws its caption: runs of bar characters "―" as one straight
// stroke at the place of the font's own bar glyph, everything else as glyphs,
// at the window's size and at twice that size.

#include "window/RowLabel.h"

#include "window/Fonts.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

const QString kBar = QStringLiteral("\u2015");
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
    painter.drawText(QRectF(em / 2.0, 0, em, height), Qt::AlignHCenter | Qt::AlignTop, kBar);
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
        QTest::newRow("fraction bar, 64 px") << kBar.repeated(3) << 64 << 0 << 3;
        QTest::newRow("fraction bar, twice the size") << kBar.repeated(3) << 128 << 0 << 3;
        QTest::newRow("root bar after blanks, 64 px") << W + W + kBar.repeated(5) << 64 << 2 << 5;
        QTest::newRow("root bar after blanks, twice the size")
            << W + W + kBar.repeated(5) << 128 << 2 << 5;
        QTest::newRow("half size") << kBar.repeated(4) << 32 << 0 << 4;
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
        const QString caption =
            QStringLiteral("１") + kBar + kBar + W + kBar + kBar + QStringLiteral("２");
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
        const auto row = makeRow(kBar.repeated(5), em, false);
        const int lineHeight = row->fontMetrics().height();
        row->resize(3 * em, 2 * lineHeight);
        const QImage image = render(*row);
        verifyStroke(image, row->font(), 0, 0, 3);
        verifyStroke(image, row->font(), lineHeight, 0, 2);
        for (int x = 2 * em + em / 8; x < 3 * em; ++x)
            QVERIFY2(!columnHasInk(image, x, lineHeight, image.height() - 1),
                     "the second line's stroke runs past its last bar");
    }
};

QTEST_MAIN(TestRowLabel)
#include "tst_rowlabel.moc"
