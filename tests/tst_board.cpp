// The board's header: drawn from the renderings the board keeps of its
// lines, exactly as the lines drawn straight onto the board, at the window's
// size and scaled; and a new header repaints only where a line changes, not
// the rows below it.

#include "board/Board.h"
#include "board/RowLabel.h"
#include "board/TimeBar.h"
#include "paint/Fonts.h"
#include "platform/FakePlatform.h"
#include "support/PaintRecorder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

const QColor kBoardYellow(255, 255, 128);

// The header of question `number` of ten, as the window draws it.
QVector<Board::Line> header(int number) {
    return {{55, 50, 5, QStringLiteral("No. %1 ").arg(number)}, {25, 800, 35, "全 10 問"}};
}

// A board of the design's size at `scale`, yellow, in the gothic face.
void setUp(Board& board, qreal scale) {
    RegisterFontSubstitutes();
    board.resize(qRound(977 * scale), qRound(505 * scale));
    QPalette palette = board.palette();
    palette.setColor(QPalette::Window, kBoardYellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    board.setPalette(palette);
    board.setAutoFillBackground(true);
    board.setFont(QFont(kGothicFace));
    board.setScale(scale);
}

// What the screen shows of `widget`, as its window last handed it over.
QImage onScreen(QWidget& widget) {
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The lines drawn straight onto the board's colour, as the board drew them
// before it kept their renderings.
QImage drawnStraight(const Board& board, qreal scale) {
    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(kBoardYellow);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const Board::Line& line : board.lines()) {
        QFont face = board.font();
        face.setPointSizeF(line.pointSize * scale);
        painter.setFont(face);
        painter.drawText(QPointF(line.x * scale, line.y * scale + QFontMetricsF(face).ascent()),
                         line.text);
    }
    return image;
}

QImage grabbed(Board& board) {
    return board.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void keptHeaderIsTheHeaderDrawn_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("prepared");
        for (const qreal scale : {1.0, 1.543, 3.086}) {
            QTest::newRow(qPrintable(QStringLiteral("scale %1").arg(scale))) << scale << false;
            QTest::newRow(qPrintable(QStringLiteral("scale %1, prepared").arg(scale)))
                << scale << true;
        }
    }
    void keptHeaderIsTheHeaderDrawn() {
        QFETCH(qreal, scale);
        QFETCH(bool, prepared);
        Board board(nullptr);
        setUp(board, scale);
        board.setLines(header(1));
        // Qt draws a size of a face a shade differently the first time (the
        // antialiasing of a few hundred pixels of "No. 1"): once drawn, the
        // same every time.
        drawnStraight(board, scale);
        QCOMPARE(grabbed(board), drawnStraight(board, scale));
        if (prepared)
            board.prepare(header(2));
        board.setLines(header(2));
        QCOMPARE(grabbed(board), drawnStraight(board, scale));
        QCOMPARE(grabbed(board), drawnStraight(board, scale));
        board.clear();
        QCOMPARE(grabbed(board), drawnStraight(board, scale));
    }

    // From one question to the next only the number's line is repainted,
    // in the band above the rows; the total and the rows are not.
    void newHeaderRepaintsOnlyTheNumber() {
        QWidget window;
        Board board(&window);
        setUp(board, 1);
        window.resize(board.size());
        RowLabel row(true, &board);
        QFont face(kRowFace);
        face.setPointSizeF(48);
        row.setFont(face);
        row.setCaption("１２＋３４");
        row.move(20, 144);
        board.setLines(header(1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintRecorder onBoard(&board);
        PaintRecorder onRow(&row);

        board.setLines(header(2));
        QTRY_VERIFY(!onBoard.painted.isEmpty());
        const QRect painted = onBoard.painted.boundingRect();
        QVERIFY2(painted.bottom() < 116 && painted.right() < 800,
                 qPrintable(QStringLiteral("the board painted %1,%2 %3x%4")
                                .arg(painted.x())
                                .arg(painted.y())
                                .arg(painted.width())
                                .arg(painted.height())));
        QVERIFY(onRow.painted.isEmpty());
        QCOMPARE(board.lines(), header(2));
    }

    // The teacher's time bar paints only what a step changed: what the
    // screen shows after each step, the words and the end of the bar moving,
    // paused and resumed, is the bar painted whole, and its neighbours are
    // not painted.
    void steppedBarIsTheBarPaintedWhole() {
        FakePlatform platform;
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("問題 3 / 20"), &window);
        layout->addWidget(label);
        auto* bar = new TimeBar(platform, &window);
        bar->setMinimumHeight(28);
        layout->addWidget(bar, 1);
        window.resize(700, 48);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintRecorder onLabel(label);
        PaintRecorder onWindow(&window);
        bar->showWait(DrillWait{DrillWait::Of::Question, 0, 3'000'000'000, false});
        for (qint64 ms = 0; ms <= 3100; ms += 50) {
            if (ms == 1230)
                bar->showPaused(4);
            if (ms == 1730)
                bar->showPaused(std::nullopt);
            platform.runUntil(ms);
            QCoreApplication::processEvents();
            const QImage shown = onScreen(*bar);
            const QImage whole = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown == whole,
                     qPrintable(QStringLiteral("at %1 ms: %2").arg(ms).arg(bar->text())));
        }
        QCOMPARE(bar->shownValue(), 0);
        QVERIFY(onLabel.painted.isEmpty());
        QVERIFY(onWindow.painted.isEmpty());
    }

    // The bar's words say the time left in tenths rounded up at every
    // moment of a wait, whatever its length: a step comes as the time left
    // crosses each whole tenth, "0.1" stays to the end and "0.0" never shows.
    void barTellsTheTimeLeft_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<bool>("held");
        QTest::newRow("a second") << qint64(1000) << false;
        QTest::newRow("1.23 seconds") << qint64(1230) << false;
        QTest::newRow("held, 2.05 seconds") << qint64(2050) << true;
    }
    void barTellsTheTimeLeft() {
        QFETCH(qint64, lengthMs);
        QFETCH(bool, held);
        FakePlatform platform;
        platform.setNowMs(500);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* bar = new TimeBar(platform, &window);
        layout->addWidget(bar);
        window.resize(600, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qint64 startNs = 500'000'000;
        bar->showWait(
            DrillWait{DrillWait::Of::Question, startNs, startNs + lengthMs * 1'000'000, held});
        for (qint64 ms = 0; ms < lengthMs; ms += 5) {
            platform.runUntil(500 + ms);
            const qint64 tenths = (lengthMs - ms + 99) / 100;
            const QString seconds = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
            const QString expected =
                held ? "停止中　あと " + seconds + " 秒" : "あと " + seconds + " 秒";
            QVERIFY2(bar->text() == expected,
                     qPrintable(QStringLiteral("at %1 ms: %2").arg(ms).arg(bar->text())));
        }
        // Past the deadline, just after the drill's own call there.
        platform.runUntil(500 + lengthMs + 1);
        QCOMPARE(bar->text(), held ? QString("停止中：再開すると次へ進みます") : QString());
        QCOMPARE(bar->shownValue(), 0);
        QCOMPARE(platform.pending(), 0);
    }
};

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
