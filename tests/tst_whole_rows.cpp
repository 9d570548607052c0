// No row is cut at the edge of the design's board: the fit of a set of rows
// to it as values (paint/CardBlock.h), the window's board at its own size
// and in full screen driven with real keys on Qt's offscreen platform, and
// the printed cards and worksheet read back with pdftotext -bbox. With
// KARINAM_WHOLE_ROWS_PICTURES set to a folder it saves there what the
// window's board shows, to be looked at.

#include "app/Offscreen.h"
#include "app/Pdf.h"
#include "bank/QuestionBank.h"
#include "layout/Layout.h"
#include "paint/CardBlock.h"
#include "paint/Design.h"
#include "paint/RowPainter.h"
#include "print/PrintLayout.h"
#include "support/Files.h"
#include "support/Paragraphs.h"
#include "support/WindowDriver.h"
#include "text/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <algorithm>

namespace {

// A long sentence with commas and stops where the rules forbid a row to
// begin, a long English line and a long sum after a root.
const QString kSentence = QStringLiteral(
    "むかしむかし、あるところに、おじいさんとおばあさんがすんでいました。おじいさんはやまへしば"
    "かりに、おばあさんはかわへせんたくにいきました。");
const QString kEnglish = QStringLiteral(
    "&Once upon a time there lived an old man and an old woman who were kind to everyone");
const QString kSum = QStringLiteral("r12345+678901234+5678901234");
const QString kFraction =
    QStringLiteral("[1/2]+[1/3]+[1/4]+[1/5]+[1/6]+[1/7]+[1/8]+[1/9]+[1/10]+[1/11]+[1/12]");

Line line(const QString& text) {
    return Classify(text);
}

// The board's width and the foot of each set's band, in pixels of the
// design: a question's 8 px above the answer's rows at 316, an answer's at
// the foot of its rows.
constexpr qreal kBoardWidth = 977;
qreal footOf(bool answer) {
    return answer ? 442 : 308;
}

// Runs one of poppler's tools and gives its standard output.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of pdftotext -bbox: its text and its box, in points.
struct Word {
    QString text;
    QRectF box;
};

QList<Word> pageWords(const QString& pdf, int page) {
    const QString html = tool(
        "pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch one = match.next();
        words << Word{one.captured(5),
                      QRectF(QPointF(one.captured(1).toDouble(), one.captured(2).toDouble()),
                             QPointF(one.captured(3).toDouble(), one.captured(4).toDouble()))};
    }
    return words;
}

QRectF points(const QRectF& mm) {
    constexpr qreal kPerMm = 72 / 25.4;
    return QRectF(mm.topLeft() * kPerMm, mm.size() * kPerMm);
}

// Text without blanks, in its compatibility form: pdftotext gives the
// narrow digits of the number face and reads room between glyphs as blanks.
QString joined(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC)
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class TestWholeRows : public QObject, WindowDriver {
    Q_OBJECT

    QTemporaryDir files;

    void press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key);
        QCoreApplication::processEvents();
    }

    // The question file of the three long lines, each the question and the
    // answer of its pair.
    QString writeLongLines() {
        QString path = QDir(files.path()).filePath(QStringLiteral("long.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        const QString text = QStringLiteral("ながい行\r\nはみださない\r\n") + kSentence +
                             QStringLiteral("\r\n") + kEnglish + QStringLiteral("\r\n") + kSum +
                             QStringLiteral("\r\n") + kSentence + QStringLiteral("\r\n") +
                             kEnglish + QStringLiteral("\r\n") + kSum + QStringLiteral("\r\n");
        file.write(text.toUtf8());
        return path;
    }

    // Checks that each row of the question's or the answer's rows with ink
    // lies on the board, each set in its own band, and saves the board.
    void checkBoard(const QString& name) {
        const QWidget* board = control<QWidget>(Role::Board);
        const qreal s = window->designScale();
        for (const bool answer : {false, true}) {
            const std::array<Role, 4>& roles = answer ? kAnswerRows : kQuestionRows;
            for (const Role role : roles) {
                const auto* row = control<RowLabel>(role);
                if (!row->isVisible() || Trim(row->text()).isEmpty())
                    continue;
                const QRect geometry = row->geometry();
                QVERIFY2(geometry.right() < board->width(),
                         qPrintable(QStringLiteral("%1 %2 ends at %3 of %4")
                                        .arg(name, row->objectName())
                                        .arg(geometry.right())
                                        .arg(board->width())));
                QVERIFY2(geometry.left() >= 0, qPrintable(row->objectName()));
                QVERIFY2(geometry.bottom() < qCeil(footOf(answer) * s) + 2,
                         qPrintable(QStringLiteral("%1 %2 ends at %3")
                                        .arg(name, row->objectName())
                                        .arg(geometry.bottom())));
            }
        }
        const QString folder = qEnvironmentVariable("KARINAM_WHOLE_ROWS_PICTURES");
        if (!folder.isEmpty())
            control<QWidget>(Role::Board)->grab().save(QDir(folder).filePath(name + ".png"));
    }

    // The characters that the window's question rows (or answer rows) show,
    // in the rows' order.
    QString shownInk(bool answer) const {
        RowSet rows;
        for (int i = 0; i < 4; ++i)
            rows[i] = answer ? answerRow(i) : questionRow(i);
        return inkOf(rows);
    }

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        folder = files.path();
    }

    void cleanup() { closeWindow(); }

    // The fit of a set of rows to the design's board: lines that fit stand
    // as designed; a long text line wraps into a paragraph by the wrap rules
    // and shrinks only where the paragraph is higher than its band; an
    // expression keeps its rows, so its columns stay in line, and shrinks.
    void fitToTheBoard_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("upperWrap");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("one kanji") << QStringLiteral("海") << false << 0 << 1.0 << QStringList();
        QTest::newRow("a line in two rows that fit")
            << QStringLiteral("むかしむかし、あるところに、おじいさんが") << false << 0 << 1.0
            << QStringList();
        QTest::newRow("a sum that fits")
            << QStringLiteral("12+8=20") << false << 0 << 1.0 << QStringList();
        // A paragraph that shrinks for its height is wrapped wider, into
        // fewer and longer lines, up to where its width binds.
        QTest::newRow("a long sentence")
            << kSentence << false << 74 << 0.75
            << QStringList{
                   QStringLiteral("むかしむかし、あるところに、おじい"),
                   QStringLiteral("さんとおばあさんがすんでいました。"),
                   QStringLiteral("おじいさんはやまへしばかりに、おば"),
                   QStringLiteral("あさんはかわへせんたくにいきました。"),
               };
        QTest::newRow("a long sentence as an answer")
            << kSentence << true << 94 << (977.0 - 4 - 16) / (94 * 16)
            << QStringList{
                   QStringLiteral("むかしむかし、あるところに、おじいさんとおばあ"),
                   QStringLiteral("さんがすんでいました。おじいさんはやまへしばか"),
                   QStringLiteral("りに、おばあさんはかわへせんたくにいきました。"),
               };
        // A paragraph that fits keeps the design's wrap.
        QTest::newRow("an English line") << kEnglish << false << 56 << 1.0
                                         << QStringList{
                                                QStringLiteral("Once upon a time there lived"),
                                                QStringLiteral("an old man and an old woman"),
                                                QStringLiteral("who were kind to everyone"),
                                            };
        // The blank that the layout dropped at its wrap comes back between
        // "lived" and "an".
        QTest::newRow("an English answer")
            << kEnglish << true << 86 << (977.0 - 4 - 16) / (86 * 16)
            << QStringList{
                   QStringLiteral("Once upon a time there lived an old man and"),
                   QStringLiteral("an old woman who were kind to everyone"),
               };
        QTest::newRow("a long sum after a root") << kSum << false << -1 << -1.0 << QStringList();
        QTest::newRow("a row of fractions") << kFraction << false << -1 << -1.0 << QStringList();
        QTest::newRow("a long sum as an answer") << kSum << true << -1 << -1.0 << QStringList();
        // Readings keep their rows, which shrink; so does a line split at
        // an ideographic space.
        QTest::newRow("a long line with readings")
            << (QStringLiteral("｜昔《むかし》") + kSentence.mid(2)) << false << -1 << -1.0
            << QStringList();
        QTest::newRow("a long line split at its space")
            << (QStringLiteral("問題　") + kSentence) << false << -1 << -1.0 << QStringList();
        // Thousands of characters shrink no further than the least factor,
        // and run on past the edge.
        QTest::newRow("a line of 4,096 characters")
            << QString(4096, u'x') << false << -2 << kLeastDesignFactor << QStringList();
    }
    void fitToTheBoard() {
        QFETCH(QString, text);
        QFETCH(bool, answer);
        QFETCH(int, upperWrap);
        QFETCH(qreal, factor);
        QFETCH(QStringList, lines);
        const RowSet rows = answer ? LayoutShownAnswer(line(text), RubyShown::Always)
                                   : LayoutShownQuestion(line(text), RubyShown::Always);
        const DesignRowSet fit = DesignRows(rows, answer);
        const QRectF extent = DesignExtent(fit, answer);
        if (upperWrap == -2) {
            QCOMPARE(fit.rows, rows);
            QCOMPARE(fit.factor, factor);
            return;
        }
        // Nothing past the board's edge, nor below the set's band.
        QVERIFY2(extent.right() <= kBoardWidth - (fit.asDesigned() ? 0 : 4) + 1e-9,
                 qPrintable(QString::number(extent.right())));
        if (!fit.asDesigned())
            QVERIFY2(extent.bottom() <= footOf(answer) + 1e-9,
                     qPrintable(QString::number(extent.bottom())));
        if (upperWrap < 0) {
            // An expression: its rows as they are, one line each, shrunk.
            QCOMPARE(fit.rows, rows);
            QCOMPARE(fit.upperWrap, Quarters(rows[RowSet::Upper], false));
            QVERIFY(fit.factor < 1);
            QCOMPARE(
                fit.anchor,
                RowSetExtent(rows, answer ? kAnswerRows : kQuestionRows, fit.upperWrap).topLeft());
            return;
        }
        QCOMPARE(fit.upperWrap, upperWrap);
        QVERIFY2(qAbs(fit.factor - factor) < 1e-9, qPrintable(QString::number(fit.factor)));
        if (lines.isEmpty()) {
            QCOMPARE(fit.rows, rows);
            return;
        }
        QVERIFY(fit.rows[RowSet::Lower].isEmpty());
        QCOMPARE(paragraphLines(fit.rows[RowSet::Upper], upperWrap), lines);
        QCOMPARE(inkOf(fit.rows), inkOf(rows));
    }

    // The window's board, at the design's size, larger and in full screen:
    // each long question and answer stands whole on the board, a set above
    // the next, and short ones stand where the design puts them.
    void windowBoardCutsNothing_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("the design's size") << 1.0 << false;
        QTest::newRow("1.37") << 1.37 << false;
        QTest::newRow("full screen") << 0.0 << true;
    }
    void windowBoardCutsNothing() {
        QFETCH(qreal, scale);
        QFETCH(bool, fullScreen);
        QVERIFY(!writeLongLines().isEmpty());
        openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        load(QStringLiteral("long.txt"));
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        if (fullScreen) {
            press(Qt::Key_F11);
            QTRY_VERIFY(window->isFullScreen());
        } else {
            window->resize(qRound(1008 * scale), qRound(700 * scale));
        }
        QCoreApplication::processEvents();
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0"));
        QTest::keyClick(window.get(), Qt::Key_F5);
        QCoreApplication::processEvents();
        // The questions in turn; their answers are the next line of the
        // file.
        const QStringList texts{kSentence, kSum, kEnglish};
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        for (int k = 0; k < 3; ++k) {
            QTRY_VERIFY(window->runState().isRunning());
            checkBoard(QStringLiteral("%1-q%2").arg(tag).arg(k + 1));
            QCOMPARE(shownInk(false), inkOf(LayoutQuestion(line(texts[k]))));
            press(Qt::Key_PageDown);
            QTRY_VERIFY(shown(kAnswerRows[RowSet::Main]) || shown(kAnswerRows[RowSet::Upper]));
            checkBoard(QStringLiteral("%1-a%2").arg(tag).arg(k + 1));
            QCOMPARE(shownInk(true), inkOf(LayoutAnswer(line(texts[(k + 2) % 3]))));
            press(Qt::Key_PageDown);
        }
    }

    // What comes next is rendered ahead where its set will stand, wrapped,
    // shrunk or back where the design puts it: at the deadline of the last
    // question and of the last answer of a run of two, after which nothing
    // more is rendered ahead, no row renders anew; in the window at two
    // sizes and in full screen (scale 0).
    void fittedRowsShowByACopy_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QStringList>("pairs");
        const QStringList toLong{QStringLiteral("海"), QStringLiteral("うみ"), kSentence, kEnglish};
        const QStringList toShort{kSum, kSentence, QStringLiteral("海"), QStringLiteral("うみ")};
        const QStringList longToLong{kSentence, kEnglish, kSum, kSentence};
        for (const qreal scale : {1.0, 1.37, 0.0}) {
            const QString at = scale > 0 ? QStringLiteral(", ") + QString::number(scale)
                                         : QStringLiteral(", full screen");
            QTest::newRow(qPrintable("short to long" + at)) << scale << toLong;
            QTest::newRow(qPrintable("long to short" + at)) << scale << toShort;
            QTest::newRow(qPrintable("long to long" + at)) << scale << longToLong;
        }
    }
    void fittedRowsShowByACopy() {
        QFETCH(qreal, scale);
        QFETCH(QStringList, pairs);
        QVERIFY(WriteFile(path(QStringLiteral("ahead.txt")),
                          (QStringLiteral("ながい行\r\nはみださない\r\n") +
                           pairs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
                              .toUtf8()));
        openWindow();
        load(QStringLiteral("ahead.txt"));
        if (scale > 0) {
            window->resize(qRound(1008 * scale), qRound(700 * scale));
        } else {
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            press(Qt::Key_F11);
            QTRY_VERIFY(window->isFullScreen());
        }
        QCoreApplication::processEvents();
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
        const qint64 start = platform->nowMs();
        button(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
        const auto counts = [this](const std::array<Role, 4>& roles) {
            QList<int> all;
            for (const Role role : roles)
                all << control<RowLabel>(role)->renderCount();
            return all;
        };
        // Each wait takes a second: question 2 at 2000 ms, its answer at
        // 3000 ms.
        platform->runUntil(start + 1500);
        const QList<int> questionsBefore = counts(kQuestionRows);
        platform->runUntil(start + 2500);
        QCOMPARE(shownInk(false), inkOf(LayoutQuestion(line(pairs[2]))));
        QCOMPARE(counts(kQuestionRows), questionsBefore);
        checkBoard(QStringLiteral("ahead-q"));
        const QList<int> answersBefore = counts(kAnswerRows);
        platform->runUntil(start + 3500);
        QCOMPARE(shownInk(true), inkOf(LayoutAnswer(line(pairs[3]))));
        QCOMPARE(counts(kAnswerRows), answersBefore);
        checkBoard(QStringLiteral("ahead-a"));
    }

    // A run's first answer is rendered ahead as the others are: in a run
    // of one, after whose answer nothing more is rendered ahead, no answer
    // row renders anew at its deadline, whether it stands as designed,
    // wrapped or shrunk, after a question that does or does not; in a first
    // run and in one after a run that ended on the same card.
    void firstAnswerShowsByACopy_data() { // NOLINT(readability-identifier-naming): QtTest's name
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("runs");
        for (const qreal scale : {1.0, 1.37, 0.0}) {
            for (const int runs : {1, 2}) {
                const QString at = (scale > 0 ? QStringLiteral(", ") + QString::number(scale)
                                              : QStringLiteral(", full screen")) +
                                   (runs > 1 ? QStringLiteral(", a second run") : QString());
                QTest::newRow(qPrintable("a kanji" + at))
                    << scale << QStringLiteral("海") << QStringLiteral("うみ") << runs;
                QTest::newRow(qPrintable("a sentence" + at))
                    << scale << QStringLiteral("海") << kSentence << runs;
                QTest::newRow(qPrintable("an English line" + at))
                    << scale << kSentence << kEnglish << runs;
                QTest::newRow(qPrintable("a long sum" + at)) << scale << kEnglish << kSum << runs;
                QTest::newRow(qPrintable("a kanji after a long line" + at))
                    << scale << kSentence << QStringLiteral("うみ") << runs;
            }
        }
    }
    void firstAnswerShowsByACopy() {
        QFETCH(qreal, scale);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(int, runs);
        QVERIFY(WriteFile(path(QStringLiteral("first.txt")),
                          (QStringLiteral("ひとつ\r\nはじめの答え\r\n") + question +
                           QStringLiteral("\r\n") + answer + QStringLiteral("\r\n"))
                              .toUtf8()));
        openWindow();
        load(QStringLiteral("first.txt"));
        if (scale > 0) {
            window->resize(qRound(1008 * scale), qRound(700 * scale));
        } else {
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            press(Qt::Key_F11);
            QTRY_VERIFY(window->isFullScreen());
        }
        QCoreApplication::processEvents();
        control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("0.25"));
        for (int run = 1; run < runs; ++run) {
            button(Role::StartButton)->click();
            QVERIFY(window->runState().isRunning());
            platform->runUntil(platform->nowMs() + 2500);
            QVERIFY(!window->runState().isRunning());
        }
        const qint64 start = platform->nowMs();
        button(Role::StartButton)->click();
        QVERIFY(window->runState().isRunning());
        const auto counts = [this] {
            QList<int> all;
            for (const Role role : kAnswerRows)
                all << control<RowLabel>(role)->renderCount();
            return all;
        };
        // The answer at 1000 ms; what the board shows painted, so that a
        // row whose rendering is not the one prepared draws it.
        platform->runUntil(start + 500);
        QCOMPARE(shownInk(false), inkOf(LayoutQuestion(line(question))));
        control<QWidget>(Role::Board)->grab();
        const QList<int> before = counts();
        platform->runUntil(start + 1500);
        QCOMPARE(shownInk(true), inkOf(LayoutAnswer(line(answer))));
        control<QWidget>(Role::Board)->grab();
        QCOMPARE(counts(), before);
        checkBoard(QStringLiteral("first-answer"));
    }

    // A card as the preview draws it (PaintCard) at the design's size: no
    // ink in the last pixels before its right edge, where a cut row would
    // end, and every character of the question and answer drawn.
    void previewCutsNothing_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("a sentence and an English line") << kSentence << kEnglish;
        QTest::newRow("a sum and a sentence") << kSum << kSentence;
        QTest::newRow("an English line and fractions") << kEnglish << kFraction;
    }
    void previewCutsNothing() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        const QSize card = CardSize().toSize();
        QImage image(card, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintCard(painter, QRectF(QPointF(), CardSize()), LayoutQuestion(line(question)),
                      LayoutAnswer(line(answer)),
                      CardStyle{Qt::black, QColor(0, 0, 255), Qt::white, true});
        }
        int inked = 0;
        for (int y = 0; y < card.height(); ++y) {
            for (int x = 0; x < card.width(); ++x) {
                if (qGray(image.pixel(x, y)) >= 200)
                    continue;
                ++inked;
                QVERIFY2(x < card.width() - 3,
                         qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
            }
        }
        QVERIFY(inked > 0);
        const QString folder = qEnvironmentVariable("KARINAM_WHOLE_ROWS_PICTURES");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(
                QStringLiteral("card-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // The printed cards: every word of each long line lies inside its card,
    // none reaching past the card's edge, and reads whole.
    void cardsCutNothing() {
        const QString source = writeLongLines();
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("cards.pdf"));
        const PdfResult result =
            WriteQuestionPdf(PrintKind::Cards, QFile::encodeName(source), QFile::encodeName(pdf));
        QCOMPARE(result.exitStatus, 0);
        for (const int page : {1, 2}) {
            const QList<Word> words = pageWords(pdf, page);
            QVERIFY(!words.isEmpty());
            QString text;
            for (const Word& word : words) {
                text += word.text;
                // The card's number is small, in its corner.
                if (word.box.height() < 10)
                    continue;
                const bool inCard =
                    std::any_of(std::begin(kCardIndices), std::end(kCardIndices), [&](int k) {
                        return points(CardCell(QSizeF(210, 297), k, page == 2))
                            .adjusted(-0.5, -0.5, 0.5, 0.5)
                            .contains(word.box);
                    });
                QVERIFY2(inCard, qPrintable(word.text));
            }
            text = joined(text);
            QVERIFY2(text.contains(joined(kSentence)), qPrintable(text));
            QVERIFY2(text.contains(joined(kEnglish.mid(1))), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("12345")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("678901234+5678901234")), qPrintable(text));
        }
        const QString layoutText = tool("pdftotext", {"-layout", pdf, "-"});
        for (const QString& word : kEnglish.mid(1).split(u' '))
            QVERIFY2(layoutText.contains(word), qPrintable(word));
    }

    // The worksheet: the long lines wrap or shrink inside their cells.
    void worksheetCutsNothing() {
        const QString source = writeLongLines();
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("sheet.pdf"));
        const PdfResult result =
            WriteQuestionPdf(PrintKind::Sheet, QFile::encodeName(source), QFile::encodeName(pdf));
        QCOMPARE(result.exitStatus, 0);
        QuestionBank bank;
        bank.store(ReadQuestionFileAt(QFile::encodeName(source)).read.lines);
        const QList<QList<SheetPlace>> places = SheetPlaces(bank, 20);
        QCOMPARE(places.size(), 1);
        for (const int page : {1, 2}) {
            QString text;
            for (const Word& word : pageWords(pdf, page)) {
                text += word.text;
                // The words of the items, below the sheet's head.
                if (word.box.top() < points(places[0].first().cell).top())
                    continue;
                const bool inCell =
                    std::any_of(places[0].begin(), places[0].end(), [&](const SheetPlace& place) {
                        return points(place.cell).adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box);
                    });
                QVERIFY2(inCell, qPrintable(word.text));
            }
            text = joined(text);
            QVERIFY2(text.contains(joined(kSentence)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("678901234+5678901234")), qPrintable(text));
        }
    }

private:
    static constexpr int kCardIndices[] = {0, 1, 2, 3, 4, 5, 6, 7};
};

QTEST_MAIN(TestWholeRows)
#include "tst_whole_rows.moc"
