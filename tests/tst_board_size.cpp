// The card on a board that shows nothing but the card: the block's size and
// place as values (paint/CardBlock.h), a card rendered ahead where it will
// stand, and the board alone full screen on a projector beside a laptop,
// driven with real keys on Qt's offscreen platform: one kanji, a sum, a
// fraction, an English sentence and a long line, large and centred under
// the header, and one size for the cards of a file. Run also with
// QT_SCALE_FACTOR=1.25 (CTest's tst_board_size_scaled). With
// KARINAM_BOARD_PICTURES set to a folder it saves there what the board alone
// shows, to be looked at.

#include "bank/QuestionBank.h"
#include "board/BoardView.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "layout/Layout.h"
#include "paint/CardBlock.h"
#include "paint/Design.h"
#include "paint/Fonts.h"
#include "support/Paragraphs.h"
#include "support/Screens.h"
#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(CardExtent)
Q_DECLARE_METATYPE(RowSet)

namespace {

const QColor kBoardYellow(255, 255, 128);

RowSet rowSet(const QString& main, const QString& upper = {}, const QString& lower = {},
              const QString& exponent = {}) {
    RowSet rows;
    rows[RowSet::Main] = main;
    rows[RowSet::Upper] = upper;
    rows[RowSet::Lower] = lower;
    rows[RowSet::Exponent] = exponent;
    return rows;
}

// The files the views load: one kanji a card, sums, and cards of all kinds
// with a long line among them.
const QStringList kKanji{QStringLiteral("海"),   QStringLiteral("うみ"), QStringLiteral("山"),
                         QStringLiteral("やま"), QStringLiteral("川"),   QStringLiteral("かわ"),
                         QStringLiteral("空"),   QStringLiteral("そら")};
const QStringList kSums{QStringLiteral("12+8"), QStringLiteral("20"),    QStringLiteral("3+4"),
                        QStringLiteral("7"),    QStringLiteral("15+25"), QStringLiteral("40"),
                        QStringLiteral("6+7"),  QStringLiteral("13")};
const QStringList kCards{
    QStringLiteral("海"),
    QStringLiteral("うみ"),
    QStringLiteral("12+8"),
    QStringLiteral("20"),
    QStringLiteral("[1/2]+[1/3]"),
    QStringLiteral("[5/6]"),
    QStringLiteral("&I like apples."),
    QStringLiteral("りんごがすきです"),
    QStringLiteral("山"),
    QStringLiteral("やま"),
    QStringLiteral("川"),
    QStringLiteral("かわ"),
    QStringLiteral("空"),
    QStringLiteral("そら"),
    QStringLiteral("むかしむかし、あるところにおじいさんとおばあさんがすんでいました。まいにちおじ"
                   "いさんはやまへしばかりに、おばあさんはかわへせんたくにいきました。"),
    QStringLiteral("ももたろう"),
};

// The box of the ink on `image` below its top `band`: every pixel that is
// not the board's yellow.
QRect inkBelow(const QImage& image, int band) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = band; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == kBoardYellow.rgb())
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The cells of the characters that the rows of `view` show: the boxes of
// its rows that have ink, in the view's pixels.
QRect cellsOf(const BoardView& view) {
    QRect cells;
    const QWidget* area = view.boardArea();
    for (const RowLabel* row : area->findChildren<RowLabel*>()) {
        QString ink = row->text();
        ink.remove(QChar(0x3000)).remove(QChar(' '));
        if (row->isVisibleTo(area) && !ink.isEmpty())
            cells |= QRect(row->mapTo(&view, QPoint()), row->size());
    }
    return cells;
}

// A question or an answer line as the bank keeps it.
Line lineOf(const QString& text) {
    QuestionBank bank;
    bank.store({QStringLiteral("t"), QStringLiteral("s"), text, QStringLiteral("x")});
    return bank.question(1);
}

// A sentence whose commas and stops fall where no line may begin, and a
// long English answer.
const QString kSentence = QStringLiteral(
    "むかしむかし、あるところに、おじいさんとおばあさんがすんでいました。おじいさんはやまへしば"
    "かりに、おばあさんはかわへせんたくにいきました。");
const QString kEnglish = QStringLiteral(
    "&Once upon a time there lived an old man and an old woman who were kind to everyone");

QString text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QJsonObject projectorBeside(QSize projector) {
    QJsonArray screens;
    screens.append(QJsonObject{{"name", "1 projector"},
                               {"x", 0},
                               {"y", 0},
                               {"width", projector.width()},
                               {"height", projector.height()},
                               {"logicalDpi", 96},
                               {"logicalBaseDpi", 96},
                               {"dpr", 1}});
    screens.append(QJsonObject{{"name", "2 laptop"},
                               {"x", projector.width()},
                               {"y", 0},
                               {"width", 1366},
                               {"height", 768},
                               {"logicalDpi", 120},
                               {"logicalBaseDpi", 96},
                               {"dpr", 1}});
    return QJsonObject{{"screens", screens}};
}

} // namespace

class TestBoardSize : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;
    QJsonObject screensBefore;

    BoardWindow* boardWindow() const { return window->boardAloneWindow(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTRY_VERIFY(QApplication::activeWindow());
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    // The window on the laptop; Shift+F11 puts the board alone on the
    // projector, and the teacher's view where the window was.
    void openOnTheLaptop(QSize projector, const QString& file) {
        SetOffscreenConfiguration(projectorBeside(projector));
        QCoreApplication::processEvents();
        screen = ScreenNamed("2 laptop");
        openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        load(file);
        press(Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(boardWindow() && boardWindow()->isVisible());
        QCOMPARE(boardWindow()->screen(), ScreenNamed("1 projector"));
        QTRY_VERIFY(window->teacherView() && window->teacherView()->isVisible());
        window->teacherView()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->teacherView()));
    }
    QImage boardImage() const {
        QCoreApplication::processEvents();
        return boardWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
        const auto write = [this](const QString& name, const QStringList& lines) {
            QString file = QStringLiteral("カード\r\nいろいろ\r\n");
            for (const QString& line : lines)
                file += line + QStringLiteral("\r\n");
            return WriteFile(path(name), file.toUtf8());
        };
        QVERIFY(write("kanji.txt", kKanji));
        QVERIFY(write("sums.txt", kSums));
        QVERIFY(write("cards.txt", kCards));
        screensBefore = OffscreenConfiguration();
    }
    void cleanup() {
        closeWindow();
        screen = nullptr;
        SetOffscreenConfiguration(screensBefore);
        QCoreApplication::processEvents();
    }

    // The rows' extent on the design's board: from the first character
    // with ink to the last, a line an em high, readings half an em above.
    void extentOfRows_data() {
        QTest::addColumn<RowSet>("rows");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QRectF>("extent");
        QTest::newRow("one kanji") << rowSet("海") << false << QRectF(20, 144, 64, 64);
        QTest::newRow("an answer behind its blank column")
            << rowSet("\u3000うみ") << true << QRectF(84, 344, 128, 64);
        QTest::newRow("half-width") << rowSet("12+8") << false << QRectF(20, 144, 128, 64);
        QTest::newRow("a fraction") << rowSet("―", "１", "２") << false << QRectF(15, 116, 69, 126);
        QTest::newRow("an exponent, half a cell wide")
            << rowSet("ｘ", {}, {}, "  ２") << false << QRectF(20, 136, 64, 72);
        QTest::newRow("a reading above") << [] {
            RowSet rows = rowSet("海");
            rows.ruby[RowSet::Main] = {{0, 1, QStringLiteral("うみ")}};
            return rows;
        }() << false << QRectF(20, 112, 64, 96);
        QTest::newRow("a fixed row wraps where its box ends")
            << rowSet({}, QString(16, QChar(0x6D77))) << false << QRectF(15, 116, 960, 128);
        QTest::newRow("blanks alone") << rowSet("\u3000 ", "\u3000") << false << QRectF();
    }
    void extentOfRows() {
        QFETCH(RowSet, rows);
        QFETCH(bool, answer);
        QFETCH(QRectF, extent);
        QCOMPARE(RowSetExtent(rows, answer ? kAnswerRows : kQuestionRows), extent);
    }

    // The header's band and the room for the block on boards of some sizes.
    void roomOfTheBoard_data() {
        QTest::addColumn<QSize>("board");
        QTest::addColumn<QRectF>("room");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QRectF(43.2, 86.4, 1833.6, 907.2);
        QTest::newRow("1366 x 768") << QSize(1366, 768) << QRectF(30.72, 61.44, 1304.56, 645.12);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160) << QRectF(86.4, 172.8, 3667.2, 1814.4);
        QTest::newRow("4 : 3") << QSize(1024, 768)
                               << QRectF(30.72, 110 * 1024 / 977.0 / 2, 962.56,
                                         768 - 2 * 110 * 1024 / 977.0 / 2);
    }
    void roomOfTheBoard() {
        QFETCH(QSize, board);
        QFETCH(QRectF, room);
        const ScreenBoard screen = ScreenBoardOf(QSizeF(board));
        const QRectF actual = screen.room;
        QVERIFY2(std::abs(actual.left() - room.left()) < 0.01 &&
                     std::abs(actual.top() - room.top()) < 0.01 &&
                     std::abs(actual.width() - room.width()) < 0.01 &&
                     std::abs(actual.height() - room.height()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(actual.left())
                                .arg(actual.top())
                                .arg(actual.width())
                                .arg(actual.height())));
        // The header's band ends where the room begins; the total stands at
        // the design's share of the board's width.
        QVERIFY(screen.headerScale * 110 <= room.top() + 0.01);
        QVERIFY(std::abs(800 * screen.headerScale * screen.headerAcross -
                         800.0 / 977 * board.width()) < 0.5);
    }

    // A card's block: its factor and the offsets of its question's and its
    // answer's rows, centred in the room of a 1920 x 1080 or 1366 x 768 board.
    void placeOfBlock_data() {
        QTest::addColumn<RowSet>("question");
        QTest::addColumn<std::optional<RowSet>>("answer");
        QTest::addColumn<QSize>("board");
        QTest::addColumn<qreal>("fileFactor");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QPoint>("questionAt");
        QTest::addColumn<QPoint>("answerAt");
        const std::optional<RowSet> none;
        const QSize hd(1920, 1080);
        QTest::newRow("one kanji, its height filling the room")
            << rowSet("海") << none << hd << 0.0 << 14.175 << QPoint(223, -1955) << QPoint();
        QTest::newRow("one kanji over its reading")
            << rowSet("海") << std::optional(rowSet("\u3000うみ")) << hd << 0.0 << 907.2 / 136
            << QPoint(613, -874) << QPoint(-27, -1728);
        QTest::newRow("one kanji at 1366 x 768") << rowSet("海") << none << QSize(1366, 768) << 0.0
                                                 << 10.08 << QPoint(159, -1390) << QPoint();
        QTest::newRow("a fraction")
            << rowSet("―", "１", "２") << none << hd << 0.0 << 7.2 << QPoint(604, -749) << QPoint();
        QTest::newRow("with room for a reading") <<
            [] {
                RowSet rows = rowSet("海");
                rows.ruby[RowSet::Main] = {{0, 1, QStringLiteral("うみ")}};
                return rows;
            }() << none << hd << 0.0 << 9.45 << QPoint(469, -972)
                                                 << QPoint();
        QTest::newRow("at the file's smaller factor")
            << rowSet("海") << none << hd << 5.0 << 5.0 << QPoint(700, -340) << QPoint();
        QTest::newRow("smaller than the file's where it does not fit")
            << rowSet("海") << std::optional(rowSet("\u3000うみ")) << hd << 10.0 << 907.2 / 136
            << QPoint(613, -874) << QPoint(-27, -1728);
        QTest::newRow("a line across the whole room")
            << rowSet(QString(20, QChar(0x6D77))) << none << hd << 0.0 << 1833.6 / 1280
            << QPoint(15, qRound(540 - 32 * 1833.6 / 1280 - 144 * 1833.6 / 1280)) << QPoint();
        QTest::newRow("nothing to show")
            << rowSet("\u3000") << none << hd << 0.0 << 0.0 << QPoint() << QPoint();
    }
    void placeOfBlock() {
        QFETCH(RowSet, question);
        QFETCH(std::optional<RowSet>, answer);
        QFETCH(QSize, board);
        QFETCH(qreal, fileFactor);
        QFETCH(qreal, factor);
        QFETCH(QPoint, questionAt);
        QFETCH(QPoint, answerAt);
        const BlockPlace place = PlaceBlock(CardExtentOf(question, answer),
                                            ScreenBoardOf(QSizeF(board)).room, fileFactor);
        QVERIFY2(std::abs(place.factor - factor) < 1e-9, qPrintable(QString::number(place.factor)));
        QCOMPARE(place.question, questionAt);
        QCOMPARE(place.answer, answerAt);
    }

    // A long answer on a board that shows only the card wraps into a
    // paragraph by the wrap rules, as a question does, every character
    // kept, in lines as long as lets the block stand largest, and at least
    // as large as it stood on one long line; an answer that fits, an
    // expression and a line with readings keep their rows.
    void answerWrapsOnTheScreen_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QSize>("board");
        QTest::addColumn<qreal>("fileFactor");
        QTest::addColumn<bool>("wraps");
        const QSize hd(1920, 1080);
        QTest::newRow("a kanji") << "海"
                                 << "うみ" << hd << 0.0 << false;
        QTest::newRow("a sentence under a kanji") << "海" << kSentence << hd << 0.0 << true;
        QTest::newRow("a sentence under a sentence") << kSentence << kSentence << hd << 0.0 << true;
        QTest::newRow("an English line") << "海" << kEnglish << hd << 0.0 << true;
        QTest::newRow("a sentence at 1366 x 768")
            << "海" << kSentence << QSize(1366, 768) << 0.0 << true;
        QTest::newRow("a sentence at 4 : 3")
            << "海" << kSentence << QSize(1024, 768) << 0.0 << true;
        QTest::newRow("a sentence at a small file factor")
            << "海" << kSentence << hd << 0.5 << true;
        QTest::newRow("a line of 4,096 characters")
            << "海" << QString(4096, QChar(0x3042)) << hd << 0.0 << true;
        QTest::newRow("a long sum") << "海"
                                    << "r12345+678901234+5678901234" << hd << 0.0 << false;
        QTest::newRow("a long line with readings")
            << "海"
            << "昔《むかし》むかし、あるところにおじいさんとおばあさんがすんでいました。" << hd
            << 0.0 << false;
    }
    void answerWrapsOnTheScreen() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QSize, board);
        QFETCH(qreal, fileFactor);
        QFETCH(bool, wraps);
        const ScreenRowSet asked = ScreenRows(LayoutQuestion(lineOf(question)));
        const RowSet laidOut = LayoutRubyAnswer(lineOf(answer));
        const QSizeF room = ScreenBoardOf(QSizeF(board)).room.size();
        const ScreenRowSet shown = ScreenAnswer(asked, laidOut, room, fileFactor);
        QCOMPARE(inkOf(shown.rows), inkOf(laidOut));
        if (!wraps) {
            QCOMPARE(shown.rows, laidOut);
            QCOMPARE(shown.upperWrap, 0);
            return;
        }
        QVERIFY(shown.upperWrap > 0);
        QVERIFY(shown.rows[RowSet::Lower].isEmpty());
        const QStringList lines = paragraphLines(shown.rows[RowSet::Upper], shown.upperWrap);
        QVERIFY2(lines.size() > 1, qPrintable(lines.join(u'|')));
        const QString noStart =
            QStringLiteral("、。，．」』）］｝ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョ");
        const QString noEnd = QStringLiteral("「『（［｛");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(i == 0 || !noStart.contains(lines[i].front()), qPrintable(lines.join(u'|')));
            QVERIFY2(i + 1 == lines.size() || !noEnd.contains(lines[i].back()),
                     qPrintable(lines.join(u'|')));
        }
        // English wraps between words: every word of the line is whole in
        // one of the lines.
        if (answer.startsWith(u'&')) {
            const QStringList words = answer.mid(1).split(u' ');
            QStringList wrapped;
            for (const QString& part : lines)
                wrapped << part.split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(wrapped, words);
        }
        // Larger than on one long line, and than in the layout's short
        // lines where those make the block too high.
        const auto fit = [&](const RowSet& rows, int wrap) {
            const qreal own =
                FitFactor(BlockSize(CardExtentOf(asked.rows, rows, asked.upperWrap, wrap)), room);
            return fileFactor > 0 ? std::min(own, fileFactor) : own;
        };
        const qreal factor = fit(shown.rows, shown.upperWrap);
        // (At the file's factor, which both reach, alike.)
        const qreal oneLine = fit(laidOut, 0);
        QVERIFY2(fileFactor > 0 ? factor >= oneLine : factor > oneLine,
                 qPrintable(QStringLiteral("%1 against %2").arg(factor).arg(oneLine)));
        const ScreenRowSet layoutLines = ScreenRows(laidOut);
        QVERIFY2(factor >= fit(layoutLines.rows, layoutLines.upperWrap) - 1e-12,
                 qPrintable(QString::number(factor)));
    }

    // The board alone full screen on a projector with a long answer: the
    // answer wraps into a paragraph of several lines, every character of it
    // shown, no ink past the board's margin or in the header's band, and
    // its rows rendered ahead where they stand, so that its deadline
    // renders none anew (a run of one card, after whose answer nothing
    // more is rendered ahead).
    void longAnswerStandsWhole_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<QSize>("projector");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
            const QString at = QStringLiteral(", %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("a sentence under a kanji" + at)) << size << "海" << kSentence;
            QTest::newRow(qPrintable("an English line under a sentence" + at))
                << size << kSentence << kEnglish;
        }
        QTest::newRow("a line of 4,096 characters, 1920x1080")
            << QSize(1920, 1080) << "海" << QString(4096, QChar(0x3042));
    }
    void longAnswerStandsWhole() {
        QFETCH(QSize, projector);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QVERIFY(WriteFile(path(QStringLiteral("long-answer.txt")),
                          (QStringLiteral("ながい答え\r\nはみださない\r\n") + question +
                           QStringLiteral("\r\n") + answer + QStringLiteral("\r\n"))
                              .toUtf8()));
        openOnTheLaptop(projector, QStringLiteral("long-answer.txt"));
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0"));
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        press(Qt::Key_F5);
        const BoardView& view = boardWindow()->boardView();
        std::array<const RowLabel*, 4> rows{};
        for (std::size_t i = 0; i < 4; ++i) {
            rows[i] = view.boardArea()->findChild<RowLabel*>(DesignOf(kAnswerRows[i]).objectName);
            QVERIFY(rows[i]);
        }
        const auto counts = [&rows] {
            QList<int> all;
            for (const RowLabel* row : rows)
                all << row->renderCount();
            return all;
        };
        const QImage asked = boardImage();
        const QList<int> before = counts();
        press(Qt::Key_PageDown); // the answer
        QTRY_VERIFY(rows[RowSet::Upper]->isVisible());
        const QImage image = boardImage();
        QCOMPARE(counts(), before);
        if (qEnvironmentVariableIsSet("KARINAM_BOARD_PICTURES"))
            image.save(QStringLiteral("%1/long-answer-%2-%3x%4.png")
                           .arg(qEnvironmentVariable("KARINAM_BOARD_PICTURES"),
                                QString::fromLatin1(QTest::currentDataTag()).left(12))
                           .arg(projector.width())
                           .arg(projector.height()));
        RowSet shown;
        for (std::size_t i = 0; i < 4; ++i)
            shown[int(i)] = rows[i]->text();
        QCOMPARE(inkOf(shown), inkOf(LayoutAnswer(lineOf(answer))));
        // A paragraph: the upper row holds the whole line, on several
        // lines of its box.
        const RowLabel& upper = *rows[RowSet::Upper];
        QVERIFY(Trim(shown[RowSet::Lower]).isEmpty());
        QVERIFY2(upper.height() >= 2 * upper.fontMetrics().height(),
                 qPrintable(text(upper.geometry())));
        for (const RowLabel* row : rows) {
            if (!row->isVisible() || Trim(row->text()).isEmpty())
                continue;
            const QRect box(row->mapTo(&view, QPoint()), row->size());
            QVERIFY2(view.rect().contains(box), qPrintable(row->objectName() + ' ' + text(box)));
        }
        const QSize size = image.size();
        const int band = qCeil(size.height() * 0.08);
        const QRect ink = inkBelow(image, band);
        const int margin = qFloor(std::min(size.width(), size.height()) * 0.03);
        const QRect inside = QRect(QPoint(), size).adjusted(margin, margin, -margin, -margin);
        QVERIFY2(!ink.isEmpty() && ink.top() > band && inside.contains(ink), qPrintable(text(ink)));
        // The question stays where it stood, its block wrapped as the
        // answer comes.
        const QRect questionInk = inkBelow(asked, band);
        QVERIFY2(image.copy(questionInk) == asked.copy(questionInk), qPrintable(text(questionInk)));
        // No smaller than the file's size, which a block of the answer in
        // its layout's lines has: the paragraph stands at least as large.
        QVERIFY2(view.scale() >= view.fileFactors().first - 1e-9,
                 qPrintable(QString::number(view.scale())));
    }

    // The file's factor: the largest at which three quarters of its cards
    // fit, the rest taking their own.
    void factorOfFile_data() {
        QTest::addColumn<QList<qreal>>("fits");
        QTest::addColumn<qreal>("factor");
        QTest::newRow("none") << QList<qreal>{} << 0.0;
        QTest::newRow("one card") << QList<qreal>{3} << 3.0;
        QTest::newRow("four cards: three fit") << QList<qreal>{4, 1, 3, 2} << 2.0;
        QTest::newRow("five cards: four fit") << QList<qreal>{5, 4, 3, 2, 1} << 2.0;
        QTest::newRow("eight cards: six fit") << QList<qreal>{8, 8, 8, 8, 8, 8, 1, 2} << 8.0;
        QTest::newRow("all alike") << QList<qreal>{6, 6, 6} << 6.0;
    }
    void factorOfFile() {
        QFETCH(QList<qreal>, fits);
        QFETCH(qreal, factor);
        // Square blocks in a square room of 120: a block of 120 / f fits
        // at f.
        QList<QSizeF> blocks;
        for (const qreal fit : fits)
            blocks.append(QSizeF(120 / fit, 120 / fit));
        QVERIFY(std::abs(FileFactor(blocks, QSizeF(120, 120)) - factor) < 1e-9);
    }

    // A card that stands elsewhere or at another size than the one before
    // it is rendered ahead where it will stand: showing it renders nothing.
    void cardElsewhereIsRenderedAhead_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("next");
        QTest::newRow("moved: a sum after a kanji") << "海"
                                                    << "12+8";
        QTest::newRow("smaller: a long line after a kanji") << "海" << kCards[14];
        QTest::newRow("larger: a kanji after a long line") << kCards[14] << "海";
    }
    void cardElsewhereIsRenderedAhead() {
        QFETCH(QString, before);
        QFETCH(QString, next);
        // A board alone on a screen of 3840 x 2160 pixels.
        BoardView view(1, nullptr, BoardView::Fit::Screen);
        view.resize((QSizeF(3840, 2160) / view.devicePixelRatioF()).toSize());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto lineOf = [](const QString& text) {
            QuestionBank bank;
            bank.store({QStringLiteral("t"), QStringLiteral("s"), text, QStringLiteral("x")});
            return bank.question(1);
        };
        BoardPicture picture;
        picture.bannersShown = false;
        picture.questionShown = true;
        picture.answerShown = false;
        picture.question = LayoutQuestion(lineOf(before));
        picture.header = HeaderLines(1, 2);
        view.showPicture(picture);
        view.grab();
        const BlockPlace first = view.placeShown();

        BoardAhead ahead;
        ahead.header = HeaderLines(2, 2);
        ahead.question = LayoutQuestion(lineOf(next));
        ahead.answer = BlankAnswer();
        ahead.answerOfNext = true;
        view.prepare(ahead);
        const QList<RowLabel*> rows = view.findChildren<RowLabel*>();
        QList<int> counts;
        for (const RowLabel* row : rows)
            counts << row->renderCount();

        picture.question = *ahead.question;
        picture.answer = BlankAnswer();
        picture.header = *ahead.header;
        view.showPicture(picture);
        view.grab();
        QVERIFY(view.placeShown() != first);
        QList<int> after;
        for (const RowLabel* row : rows)
            after << row->renderCount();
        QCOMPARE(after, counts);
    }

    // A card whose answer wraps is rendered ahead where it will stand: its
    // question at the place that makes room for the wrapped answer, then
    // its answer under it, wrapped; neither renders a row anew when shown.
    void
    wrappedAnswerIsRenderedAhead_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("a sentence under a kanji after a kanji") << "海"
                                                                << "山" << kSentence;
        QTest::newRow("an English line under a sentence after a kanji")
            << "海" << kSentence << kEnglish;
        QTest::newRow("a kanji after a sentence") << kSentence << "山"
                                                  << "やま";
    }
    void wrappedAnswerIsRenderedAhead() {
        QFETCH(QString, before);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        BoardView view(1, nullptr, BoardView::Fit::Screen);
        view.resize((QSizeF(1920, 1080) / view.devicePixelRatioF()).toSize());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QuestionBank bank;
        bank.store({QStringLiteral("t"), QStringLiteral("s"), before, QStringLiteral("x"), question,
                    answer});
        BoardPicture picture;
        picture.bannersShown = false;
        picture.questionShown = true;
        picture.question = LayoutQuestion(bank.question(1));
        picture.answerRoom = LayoutAnswer(bank.answer(1));
        picture.answer = BlankAnswer();
        picture.header = HeaderLines(1, 2);
        picture.fileBlocks = std::make_shared<const FileBlocks>(MeasureFile(bank));
        view.showPicture(picture);
        view.grab();
        const QList<RowLabel*> rows = view.findChildren<RowLabel*>();
        const auto counts = [&rows] {
            QList<int> all;
            for (const RowLabel* row : rows)
                all << row->renderCount();
            return all;
        };

        // The next question, with the room of its answer.
        BoardAhead ahead;
        ahead.header = HeaderLines(2, 2);
        ahead.question = LayoutQuestion(bank.question(2));
        ahead.answerRoom = LayoutAnswer(bank.answer(2));
        ahead.answer = BlankAnswer();
        ahead.answerOfNext = true;
        view.prepare(ahead);
        const QList<int> prepared = counts();
        picture.question = *ahead.question;
        picture.answerRoom = ahead.answerRoom;
        picture.header = *ahead.header;
        view.showPicture(picture);
        view.grab();
        QCOMPARE(counts(), prepared);
        const BlockPlace asked = view.placeShown();

        // Its answer.
        BoardAhead answerAhead;
        answerAhead.answer = *ahead.answerRoom;
        answerAhead.answerInk = kAnswerBlue;
        view.prepare(answerAhead);
        const QList<int> answerPrepared = counts();
        picture.answer = *answerAhead.answer;
        picture.answerShown = true;
        picture.answerInk = kAnswerBlue;
        view.showPicture(picture);
        view.grab();
        QCOMPARE(counts(), answerPrepared);
        QCOMPARE(view.placeShown(), asked);
    }

    // In every face a card stands whole and centred in the board's room:
    // a face whose glyphs stand lower in their rows than the brush face's
    // (the textbook face's) has the room of its glyphs below the block, so
    // a fraction's denominator is not cut at the board's foot.
    void cardWholeInEveryFace_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QSize>("size");
        for (const BoardFace face : kBoardFaces) {
            const QByteArray key = BoardFaceKey(face).toUtf8();
            for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
                QTest::addRow("%s, a fraction, %dx%d", key.constData(), size.width(), size.height())
                    << int(face) << QStringLiteral("[1/2]+[1/3]") << size;
                QTest::addRow("%s, a kanji, %dx%d", key.constData(), size.width(), size.height())
                    << int(face) << QStringLiteral("海") << size;
            }
        }
    }
    void cardWholeInEveryFace() {
        QFETCH(int, face);
        QFETCH(QString, line);
        QFETCH(QSize, size);
        SetBoardFace(BoardFace(face));
        BoardView view(1, nullptr, BoardView::Fit::Screen);
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QuestionBank bank;
        bank.store({QStringLiteral("t"), QStringLiteral("s"), line, QStringLiteral("x")});
        BoardPicture picture;
        picture.bannersShown = false;
        picture.questionShown = true;
        picture.question = LayoutQuestion(bank.question(1));
        picture.header = HeaderLines(1, 1);
        picture.fileBlocks = std::make_shared<const FileBlocks>(MeasureFile(bank));
        view.showPicture(picture);
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        SetBoardFace(BoardFace::Brush);
        const int band = qCeil(image.height() * 0.08);
        const QRect ink = inkBelow(image, band);
        const QString where = text(ink);
        const int margin = qFloor(std::min(image.width(), image.height()) * 0.03);
        const QRect inside =
            QRect(QPoint(), image.size()).adjusted(margin, margin, -margin, -margin);
        QVERIFY2(!ink.isEmpty() && inside.contains(ink), qPrintable(where));
        QVERIFY2(std::abs(ink.center().y() - image.height() / 2.0) < image.height() * 0.06,
                 qPrintable(where));
    }

    // A card with a picture, in the question or the answer, stands at the
    // height where the design's board as wide as the board alone puts it, as
    // the picture's slot does, its text centred across; the next card
    // without one is placed for the screen again.
    void cardWithAPictureStandsAsDesigned_data() {
        QTest::addColumn<bool>("inAnswer");
        QTest::newRow("the question's picture") << false;
        QTest::newRow("the answer's picture") << true;
    }
    void cardWithAPictureStandsAsDesigned() {
        QFETCH(bool, inAnswer);
        BoardView view(1, nullptr, BoardView::Fit::Screen);
        view.resize(1920, 1080);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        BoardPicture picture;
        picture.bannersShown = false;
        picture.questionShown = true;
        picture.answerShown = true;
        picture.question = rowSet(QStringLiteral("何度？"));
        picture.answer = rowSet(QStringLiteral("\u3000２５度"));
        // A picture line's rows hold no text.
        RowSet& withPicture = inAnswer ? picture.answer : picture.question;
        withPicture = RowSet();
        withPicture.picture = PictureLine{QStringLiteral("温度計.png"), QString()};
        view.showPicture(picture);
        // Its text half is centred across the board, at the design's height.
        const qreal factor = 1920 / 977.0;
        const CardExtent card = CardExtentOf(picture.question, picture.answer);
        const QRectF text = inAnswer ? card.question : card.answer;
        const QPoint across(qRound((1920 - text.width() * factor) / 2 - text.left() * factor), 0);
        QCOMPARE(view.placeShown(),
                 (BlockPlace{factor, inAnswer ? across : QPoint(), inAnswer ? QPoint() : across}));
        picture.question = rowSet(QStringLiteral("何度？"));
        picture.answer = rowSet(QStringLiteral("\u3000２５度"));

        picture.question.picture.reset();
        picture.answer.picture.reset();
        view.showPicture(picture);
        const BlockPlace place = view.placeShown();
        QCOMPARE(place, PlaceBlock(CardExtentOf(picture.question, picture.answer),
                                   ScreenBoardOf(QSizeF(1920, 1080)).room, 0));
        QVERIFY(place.factor > 1920 / 977.0);
    }

    // On the board alone, each card as large as it fits and centred, its
    // ink under the header's band and clear of the board's edges, in file
    // order at speed 0 (PageDown to go on); a question stays where it is
    // when its answer comes. 「海」 at least 30 % of the screen's height and
    // 「１２＋８」 35 % of its width; one size for the cards of a file, but
    // for a long line, which shrinks its own card; おわり at the end.
    void cardsAreLargeAndCentred_data() {
        QTest::addColumn<QSize>("projector");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("answers");
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(3840, 2160)}) {
            for (const QString file : {"kanji.txt", "sums.txt", "cards.txt"}) {
                for (const bool answers : {false, true}) {
                    const QString name = QStringLiteral("%1x%2, %3, answers %4")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(file)
                                             .arg(answers ? "on" : "off");
                    QTest::newRow(qPrintable(name)) << size << file << answers;
                }
            }
        }
    }
    void cardsAreLargeAndCentred() {
        QFETCH(QSize, projector);
        QFETCH(QString, file);
        QFETCH(bool, answers);
        openOnTheLaptop(projector, file);
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0"));
        control<QCheckBox>(Role::AnswersCheck)->setChecked(answers);
        press(Qt::Key_F5);

        const BoardView& view = boardWindow()->boardView();
        const int cards = file == "cards.txt" ? int(kCards.size()) / 2 : 4;
        qreal firstSize = 0;
        int smaller = 0;
        for (int card = 0; card < cards; ++card) {
            const QImage image = boardImage();
            if (qEnvironmentVariableIsSet("KARINAM_BOARD_PICTURES"))
                image.save(QStringLiteral("%1/%2-%3x%4-%5-%6.png")
                               .arg(qEnvironmentVariable("KARINAM_BOARD_PICTURES"), file)
                               .arg(projector.width())
                               .arg(projector.height())
                               .arg(answers ? "answers" : "questions")
                               .arg(card + 1));
            const QSize size = image.size();
            const int band = qCeil(size.height() * 0.08);
            const QRect ink = inkBelow(image, band);
            const QString where = QStringLiteral("card %1: %2 on %3x%4")
                                      .arg(card + 1)
                                      .arg(text(ink))
                                      .arg(size.width())
                                      .arg(size.height());
            // Under the band, clear of the edges, centred across; from top
            // to bottom centred with the answer's room.
            const int margin = qFloor(std::min(size.width(), size.height()) * 0.03);
            const QRect inside = QRect(QPoint(), size).adjusted(margin, margin, -margin, -margin);
            QVERIFY2(!ink.isEmpty() && ink.top() > band && inside.contains(ink), qPrintable(where));
            // Centred by the cells of its characters, in whose middle each
            // glyph stands however its ink leans.
            QVERIFY2(std::abs(ink.center().x() - size.width() / 2.0) < size.width() * 0.04,
                     qPrintable(where));
            const QRect cells = cellsOf(view);
            QVERIFY2(std::abs(cells.center().x() - view.width() / 2.0) < view.width() * 0.01,
                     qPrintable(where + QStringLiteral(", cells %1").arg(text(cells))));
            if (!answers) {
                QVERIFY2(std::abs(ink.center().y() - size.height() / 2.0) < size.height() * 0.05,
                         qPrintable(where));
            }
            // The header stays in its band.
            QVERIFY2(!inkBelow(image.copy(0, 0, size.width(), band), 0).isEmpty(),
                     qPrintable(where));
            if (card == 0 && file == "kanji.txt")
                QVERIFY2(ink.height() >= size.height() * 0.30, qPrintable(where));
            if (card == 0 && file == "sums.txt")
                QVERIFY2(ink.width() >= size.width() * 0.35, qPrintable(where));
            // One size for the file: a card stands at the file's size or,
            // where it does not fit there, smaller; three quarters of them
            // at the file's size. The one-kanji cards keep one size, and the
            // long line shrinks its own card.
            const qreal fileSize = answers ? view.fileFactors().first : view.fileFactors().second;
            QVERIFY2(view.scale() <= fileSize + 1e-9, qPrintable(where));
            if (std::abs(view.scale() - fileSize) > 1e-9)
                ++smaller;
            if (card == 0)
                firstSize = view.scale();
            else if (file == "kanji.txt" || (file == "cards.txt" && card >= 4 && card <= 6))
                QVERIFY2(std::abs(view.scale() - firstSize) < 1e-9, qPrintable(where));
            if (file == "cards.txt" && card == 7)
                QVERIFY2(view.scale() < firstSize, qPrintable(where));
            if (answers) {
                press(Qt::Key_PageDown); // its answer
                const QImage withAnswer = boardImage();
                if (qEnvironmentVariableIsSet("KARINAM_BOARD_PICTURES"))
                    withAnswer.save(QStringLiteral("%1/%2-%3x%4-answer-%5.png")
                                        .arg(qEnvironmentVariable("KARINAM_BOARD_PICTURES"), file)
                                        .arg(projector.width())
                                        .arg(projector.height())
                                        .arg(card + 1));
                const QRect both = inkBelow(withAnswer, band);
                const QString also = where + QStringLiteral(", with its answer %1").arg(text(both));
                QVERIFY2(inside.contains(both) && both.top() > band, qPrintable(also));
                // As the question's: a number's digits sit together in
                // the middle of their cells, so a card's ink need not be
                // as even as its cells (「12＋8」's ink leans right).
                QVERIFY2(std::abs(both.center().x() - size.width() / 2.0) < size.width() * 0.04,
                         qPrintable(also));
                QVERIFY2(std::abs(both.center().y() - size.height() / 2.0) < size.height() * 0.06,
                         qPrintable(also));
                // The question stays where it was when its answer comes.
                QVERIFY2(withAnswer.copy(ink) == image.copy(ink), qPrintable(also));
            }
            press(Qt::Key_PageDown);
        }
        QVERIFY2(smaller <= cards / 4, qPrintable(QString::number(smaller)));
        // The end: おわり, centred.
        QTRY_VERIFY(boardWindow()->findChild<QWidget*>("EndSign")->isVisible());
        const QImage end = boardImage();
        if (qEnvironmentVariableIsSet("KARINAM_BOARD_PICTURES"))
            end.save(QStringLiteral("%1/%2-%3x%4-end.png")
                         .arg(qEnvironmentVariable("KARINAM_BOARD_PICTURES"), file)
                         .arg(projector.width())
                         .arg(projector.height()));
        const QRect ink = inkBelow(end, 0);
        QVERIFY2(!ink.isEmpty() &&
                     std::abs(ink.center().x() - end.width() / 2.0) < end.width() * 0.02 &&
                     std::abs(ink.center().y() - end.height() / 2.0) < end.height() * 0.05 &&
                     ink.height() > end.height() * 0.2,
                 qPrintable(text(ink)));
    }
};

int main(int argc, char* argv[]) {
    // A projector and a laptop, whatever platform the test was started with.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + KARINAM_SUPPORT_DIR "/projector-and-laptop.json");
    QApplication app(argc, argv);
    TestBoardSize test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_board_size.moc"
