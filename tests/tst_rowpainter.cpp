// A whole card drawn by the row painter from the row sets the window shows:
// at the design's size it is the board, pixel for pixel; scaled, its glyphs
// and bars are drawn at the painter's resolution, not enlarged pixels; and
// it is centred in a target of another shape.

#include "layout/Layout.h"
#include "paint/Design.h"
#include "paint/RowPainter.h"
#include "support/WindowDriver.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QColor kBoardYellow(255, 255, 128);
const QColor kMarker(255, 0, 255);

bool isInk(QRgb pixel) {
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 255 - 160;
}

QImage card(QSize size, const RowSet& question, const RowSet& answer, const QColor& paper,
            const QColor& under = Qt::white) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    QPainter painter(&image);
    PaintCard(painter, QRectF(QPointF(), QSizeF(size)), question, answer,
              CardStyle{Qt::black, Qt::black, paper});
    return image;
}

} // namespace

class TestRowPainter : public QObject, WindowDriver {
    Q_OBJECT

    RowSet question;
    RowSet answer;

private slots:
    void initTestCase() {
        // A fraction, a root and a power in the title, which a load lays out
        // into the question rows, and the subtitle into the answer rows.
        openWindow([](FakePlatform& platform) {
            platform.files[QStringLiteral("card.txt")] = "[1/2]+r3\r\nx^2-1\r\n1\r\n1\r\n";
        });
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        load(QStringLiteral("card.txt"));
        question = window->questionRowSet();
        answer = window->answerRowSet();
        QCOMPARE(question[RowSet::Main], QStringLiteral("―＋√３"));
    }
    void cleanupTestCase() { closeWindow(); }

    void cardAtTheDesignsSizeIsTheBoard() {
        auto* board = control<Board>(Role::Board);
        QCoreApplication::processEvents();
        const QImage shown =
            board->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(card(board->size(), question, answer, kBoardYellow), shown);
    }

    // At four times the design's size, as on a page at 300 dpi, the
    // fraction bar's edges go from the paper to full ink within a pixel or
    // two, as a stroke drawn at that size does; four times enlarged pixels
    // would take four.
    void scaledCardIsDrawnAtItsSize() {
        const QImage large = card(CardSize().toSize() * 4, question, answer, kBoardYellow);
        // The middle of the bar's cell in the main row.
        const int x = 4 * (20 + 32);
        int first = -1;
        int last = -1;
        for (int y = 4 * 116; y < 4 * 208; ++y) {
            if (isInk(large.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                if (!isInk(large.pixel(x, y + 1)))
                    break;
            }
        }
        QVERIFY2(first >= 0, "no fraction bar");
        int partial = 0;
        for (int y = first - 4; y <= last + 4; ++y) {
            const QRgb pixel = large.pixel(x, y);
            partial += pixel != kBoardYellow.rgb() && pixel != qRgb(0, 0, 0);
        }
        QVERIFY2(partial <= 4, qPrintable(QStringLiteral("%1 pixels of the bar's edges are "
                                                         "neither paper nor ink")
                                              .arg(partial)));
    }

    // In a target of another shape the card takes the full height, centred,
    // and draws nothing beside it; without paper, what lies under it shows
    // between its glyphs.
    void cardIsCentredInItsTarget_data() {
        QTest::addColumn<QColor>("paper");
        QTest::newRow("on the board's colour") << kBoardYellow;
        QTest::newRow("without paper") << QColor();
    }
    void cardIsCentredInItsTarget() {
        QFETCH(QColor, paper);
        const QSize size(2000, 505);
        const QImage wide = card(size, question, answer, paper, kMarker);
        const int left = (2000 - 977) / 2;
        int inkInside = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool inside = x > left && x < left + 977;
                const QColor pixel = wide.pixelColor(x, y);
                if (!inside && x != left && x != left + 977)
                    QCOMPARE(pixel, kMarker);
                inkInside += inside && isInk(pixel.rgb());
            }
        }
        QVERIFY(inkInside > 0);
        QCOMPARE(wide.pixelColor(left + 2, 2), paper.isValid() ? paper : kMarker);
    }

    // A reading stands above its base, centred over it, and adds ink only
    // there: the base and the rest of the row draw as without it.
    void readingIsDrawnAboveItsBase_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a base with its bar") << QStringLiteral("｜図書館《としょかん》へ");
        QTest::newRow("a run of kanji") << QStringLiteral("あの海《うみ》");
    }
    void readingIsDrawnAboveItsBase() {
        QFETCH(QString, text);
        const RowSet withRuby = LayoutRubyQuestion(Line{text, LineClass::WideText});
        const QList<RowSet::Ruby>& ruby = withRuby.ruby[RowSet::Main];
        QCOMPARE(ruby.size(), 1);
        RowSet without = withRuby;
        without.ruby = {};
        const QSize size = CardSize().toSize();
        const QImage plain = card(size, without, RowSet{}, kBoardYellow);
        const QImage marked = card(size, withRuby, RowSet{}, kBoardYellow);
        const QRect mainRow = DesignOf(Role::QuestionMain).place;
        const qreal cell = 64;
        const QString& caption = withRuby[RowSet::Main];
        const qreal baseLeft =
            mainRow.left() + Quarters(caption.left(ruby[0].start), false) * cell / 4;
        const qreal baseRight =
            baseLeft + Quarters(caption.mid(ruby[0].start, ruby[0].length), false) * cell / 4;
        QRect added;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (plain.pixel(x, y) != marked.pixel(x, y))
                    added |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(!added.isEmpty(), "no reading drawn");
        // Above the main row, not over the header of the board.
        QVERIFY2(added.bottom() < mainRow.top() + 4, qPrintable(QString::number(added.bottom())));
        QVERIFY2(added.top() > DesignOf(Role::Board).place.top() + 24,
                 qPrintable(QString::number(added.top())));
        // Centred over the base, within a few pixels, and no wider than it
        // where the layout widened it.
        QVERIFY2(qAbs(added.center().x() - (baseLeft + baseRight) / 2) < 6,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(added.center().x())
                                .arg((baseLeft + baseRight) / 2)));
        QVERIFY(added.left() >= baseLeft - 4);
        QVERIFY(added.right() <= baseRight + 4);
    }

    // A line without marks lays out and draws as it did before furigana.
    void lineWithoutMarksDrawsAsBefore_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        QTest::newRow("wide text")
            << QStringLiteral("としょかんへ行く") << int(LineClass::WideText);
        QTest::newRow("expression") << QStringLiteral("[1/2]+r3") << int(LineClass::Expression);
        QTest::newRow("a bar without a reading")
            << QStringLiteral("｜図書館") << int(LineClass::WideText);
    }
    void lineWithoutMarksDrawsAsBefore() {
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        const Line line{text, LineClass(lineClass)};
        QCOMPARE(LayoutRubyQuestion(line), LayoutQuestion(line));
        QCOMPARE(LayoutRubyAnswer(line), LayoutAnswer(line));
        const QSize size = CardSize().toSize();
        QCOMPARE(card(size, LayoutRubyQuestion(line), LayoutRubyAnswer(line), kBoardYellow),
                 card(size, LayoutQuestion(line), LayoutAnswer(line), kBoardYellow));
    }
};

QTEST_MAIN(TestRowPainter)
#include "tst_rowpainter.moc"
