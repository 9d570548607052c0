// The printed layouts as PDF files, read back with poppler's tools as a
// printer would take them: the text of each page in its order
// (pdftotext -layout), the pixels of the pages (pdftoppm), and what the file
// holds (pdfimages, pdffonts). Written by karinam --pdf's own function, with
// its answers to files and outputs that cannot be used.

#include "app/Offscreen.h"
#include "app/Pdf.h"
#include "bank/QuestionBank.h"
#include "layout/Layout.h"
#include "paint/Fonts.h"
#include "paint/RowPainter.h"
#include "platform/LocalFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

Q_DECLARE_METATYPE(PrintKind)
Q_DECLARE_METATYPE(RubyShown)

namespace {

constexpr int kDpi = 100;

// A question file of `pairs` questions "k+k" with the answers 2k, each one
// row of the board without blanks, so that each is one word of pdftotext.
QByteArray sumsFile(int pairs) {
    QByteArray bytes = "たし算\r\n１年生\r\n";
    for (int k = 1; k <= pairs; ++k)
        bytes += QByteArray::number(k) + "+" + QByteArray::number(k) + "\r\n" +
                 QByteArray::number(2 * k) + "\r\n";
    return bytes;
}

// What the board shows of "k+k" and of 2k: their full-width forms. Its
// digits are drawn together in the number face and read back narrow, so a
// text read from a page is compared in its compatibility form (plain).
QString wide(const QString& text) {
    QString out;
    for (const QChar c : text)
        out += c == u'+' ? QChar(u'＋') : QChar(c.unicode() - u'0' + u'０');
    return out;
}
QString question(int k) {
    return wide(QStringLiteral("%1+%1").arg(k));
}
QString answer(int k) {
    return wide(QString::number(2 * k));
}

// A text as a reader finds it, whether a page draws its digits and signs
// narrow or full-width: "１２＋１２" and "12＋12" are both "12+12".
QString plain(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC);
}

// The same without blanks: where a number's digits stand together in the
// middle of their cells, pdftotext reads the room beside them as a blank
// ("10 ＋ 10").
QString joined(const QString& text) {
    return plain(text).remove(QRegularExpression(QStringLiteral("\\s")));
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

int pageCount(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(tool("pdfinfo", {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The text of page `page` (from 1), or of the part `crop` of it in pixels at
// kDpi, as pdftotext -layout lays it out.
QString pageText(const QString& pdf, int page, const QRect& crop = {}) {
    QStringList arguments{"-layout", "-f", QString::number(page), "-l", QString::number(page)};
    if (crop.isValid()) {
        arguments << "-r" << QString::number(kDpi) << "-x" << QString::number(crop.x()) << "-y"
                  << QString::number(crop.y()) << "-W" << QString::number(crop.width()) << "-H"
                  << QString::number(crop.height());
    }
    return tool("pdftotext", arguments << pdf << "-");
}

QImage renderPage(const QString& pdf, int page, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    tool("pdftoppm", {"-png", "-r", QString::number(kDpi), "-f", QString::number(page), "-l",
                      QString::number(page), "-singlefile", pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool isInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

// The runs of columns (or rows) of `image` that are lines across most of
// it: the cut lines of a page of cards. Each run is [first, last].
QList<QPair<int, int>> lines(const QImage& image, bool vertical) {
    const int length = vertical ? image.height() : image.width();
    const int across = vertical ? image.width() : image.height();
    QList<QPair<int, int>> runs;
    for (int i = 0; i < across; ++i) {
        int marked = 0;
        for (int j = 0; j < length; ++j) {
            const QRgb pixel = vertical ? image.pixel(i, j) : image.pixel(j, i);
            marked += qGray(pixel) < 240;
        }
        if (marked < length * 6 / 10)
            continue;
        if (!runs.isEmpty() && runs.last().second == i - 1)
            runs.last().second = i;
        else
            runs.append({i, i});
    }
    return runs;
}

// The inside of each cell between the cut lines, row by row.
QList<QRect> cellsBetween(const QList<QPair<int, int>>& columns,
                          const QList<QPair<int, int>>& rows) {
    QList<QRect> cells;
    for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
        for (qsizetype c = 0; c + 1 < columns.size(); ++c) {
            cells << QRect(QPoint(columns[c].second + 1, rows[r].second + 1),
                           QPoint(columns[c + 1].first - 1, rows[r + 1].first - 1));
        }
    }
    return cells;
}

QString shown(const QRect& rect) {
    return QStringLiteral("(%1, %2) to (%3, %4)")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.right())
        .arg(rect.bottom());
}

QRect mirrored(const QRect& cell, int width) {
    return QRect(width - 1 - cell.right(), cell.top(), cell.width(), cell.height());
}

// The box of the ink of `image` inside `area`.
QRect inkBox(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Ink of `image` that lies in none of `cells`: on or across a cut line, or
// outside the cards.
int inkOutside(const QImage& image, const QList<QRect>& cells) {
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isInk(image.pixel(x, y)))
                continue;
            outside += std::none_of(cells.begin(), cells.end(),
                                    [&](const QRect& cell) { return cell.contains(x, y); });
        }
    }
    return outside;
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

// The words of the rows of a page of cards: all but the cards' numbers,
// printed at 7 points, in the order pdftotext reads them.
QList<Word> rowWords(const QList<Word>& words, bool numbers = false) {
    QList<Word> rows;
    for (const Word& word : words) {
        if ((word.box.height() > 10) != numbers)
            rows << word;
    }
    return rows;
}

// The words whose middle lies in `cell`, line by line from the top, joined.
QString textIn(const QList<Word>& words, const QRectF& cell) {
    QList<Word> inside;
    for (const Word& word : words) {
        if (cell.contains(word.box.center()))
            inside << word;
    }
    std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) {
        // One line where the boxes overlap most of their height.
        if (std::abs(a.box.center().y() - b.box.center().y()) > 4)
            return a.box.center().y() < b.box.center().y();
        return a.box.left() < b.box.left();
    });
    QString text;
    for (const Word& word : inside)
        text += word.text;
    return text;
}

// What the worksheet shows of a text line: its characters without blanks
// and without the "&" that marks it.
QString shownText(QString line) {
    if (line.startsWith(u'&'))
        line.remove(0, 1);
    line.remove(QChar(u' '));
    line.remove(QChar(0x3000));
    return line;
}

// A teacher's worksheet: long questions in kana and kanji, an English
// sentence, a split line and a long answer, then sums to fill pages.
QList<QPair<QString, QString>> teachersPairs() {
    QList<QPair<QString, QString>> pairs{
        {"先生の名前をひらがなで書きましょう。", "やまさきせんせい"},
        {"つぎの文を読んで、正しいものに○をつけましょう（ひとつだけ）。", "イ"},
        {"&The quick brown fox jumps over the lazy dog", "&dog"},
        {"漢字　かんじ", "&kanji"},
        {"むかしむかし、あるところに、おじいさんとおばあさんがすんでいました。おじいさんは山へし"
         "ばかりに、おばあさんは川へせんたくに行きました。",
         "ももたろう"},
        {"「ありがとう」を英語で書きましょう。", "&thank you"},
    };
    for (int k = 1; k <= 34; ++k)
        pairs.append({QString::number(k) + "+" + QString::number(k), QString::number(2 * k)});
    return pairs;
}

QByteArray fileOf(const QList<QPair<QString, QString>>& pairs) {
    QByteArray bytes = "先生のプリント\r\n３年生\r\n";
    for (const auto& [question, answer] : pairs)
        bytes += question.toUtf8() + "\r\n" + answer.toUtf8() + "\r\n";
    return bytes;
}

// What a page shows of a line: a sum in full-width characters, text
// without its blanks.
QString shownLine(const QString& line) {
    if (!line.isEmpty() && line.front().isDigit())
        return wide(line);
    return shownText(line);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

    // Writes `bytes` as a question file and its PDF in `kind`; the PDF's path.
    QString pdfOf(const QByteArray& bytes, PrintKind kind, const QString& name) {
        const QString file = path(name + QStringLiteral(".txt"));
        const QString pdf = path(name + QStringLiteral(".pdf"));
        if (!WriteFile(file, bytes))
            return {};
        const PdfResult result = WriteQuestionPdf(kind, NativePath(file), NativePath(pdf));
        if (result.exitStatus != 0) {
            qWarning() << result.errors;
            return {};
        }
        return pdf;
    }

private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }

    // The front pages show the questions in order, two cards a line; the
    // back pages their answers with each line's two cards swapped, so that
    // flipped on the long edge each answer backs its question. The card
    // numbers go the same way.
    void cardsInOrderAndMirroredOnTheBack() {
        const QString pdf = pdfOf(sumsFile(12), PrintKind::Cards, QStringLiteral("cards"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pageCount(pdf), 4);
        const QList<QList<int>> pages = {
            {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 6, 5, 8, 7}, {9, 10, 11, 12}, {10, 9, 12, 11}};
        for (int page = 1; page <= 4; ++page) {
            const bool back = page % 2 == 0;
            const QList<Word> words = pageWords(pdf, page);
            QStringList expected;
            QStringList read;
            QStringList numbers;
            QStringList readNumbers;
            // The cards as they are read, row by row from the left: where
            // the front's cards lie, on a back page too.
            for (qsizetype i = 0; i < pages[page - 1].size(); ++i) {
                const int k = pages[page - 1][i];
                const QRectF cell = points(CardCell(QSizeF(210, 297), int(i), false));
                expected << joined(back ? answer(k) : question(k));
                read << joined(textIn(rowWords(words), cell));
                numbers << QString::number(k);
                readNumbers << textIn(rowWords(words, true), cell);
            }
            QCOMPARE(read, expected);
            QCOMPARE(readNumbers, numbers);
        }
    }

    // Furigana print as on the board: the reading over its base, which is in
    // the page's text without the marks that wrote it.
    void cardsPrintTheReadingsWithoutTheMarks() {
        const QByteArray bytes = "漢字の読み\r\n３年\r\n｜図書館《としょかん》\r\n図書館\r\n"
                                 "海《うみ》\r\n海\r\n";
        const QString pdf = pdfOf(bytes, PrintKind::Cards, QStringLiteral("ruby"));
        QVERIFY(!pdf.isEmpty());
        const QString front = pageText(pdf, 1);
        QVERIFY2(front.contains(QStringLiteral("としょかん")), qPrintable(front));
        QVERIFY2(front.contains(QStringLiteral("図書館")), qPrintable(front));
        QVERIFY2(front.contains(QStringLiteral("うみ")), qPrintable(front));
        for (const QString& mark :
             {QStringLiteral("｜"), QStringLiteral("《"), QStringLiteral("》")})
            QVERIFY2(!front.contains(mark), qPrintable(front));
    }

    // --ruby: the readings on both sides of a card and on both pages of a
    // worksheet (always), on the back and the page of answers only (answer),
    // or nowhere (never); the bases always, the marks never. A reading over
    // the wrap of a long text line stays with its base on a worksheet.
    void rubyChoicesOnCardsAndSheets_data() {
        QTest::addColumn<PrintKind>("kind");
        QTest::addColumn<RubyShown>("ruby");
        QTest::addColumn<bool>("questionReadings");
        QTest::addColumn<bool>("answerReadings");
        QTest::newRow("cards, always") << PrintKind::Cards << RubyShown::Always << true << true;
        QTest::newRow("cards, answer")
            << PrintKind::Cards << RubyShown::WithAnswer << false << true;
        QTest::newRow("cards, never") << PrintKind::Cards << RubyShown::Never << false << false;
        QTest::newRow("sheet, always") << PrintKind::Sheet << RubyShown::Always << true << true;
        QTest::newRow("sheet, answer")
            << PrintKind::Sheet << RubyShown::WithAnswer << false << true;
        QTest::newRow("sheet, never") << PrintKind::Sheet << RubyShown::Never << false << false;
    }
    void rubyChoicesOnCardsAndSheets() {
        QFETCH(PrintKind, kind);
        QFETCH(RubyShown, ruby);
        QFETCH(bool, questionReadings);
        QFETCH(bool, answerReadings);
        const QByteArray bytes =
            "漢字の読み\r\n３年\r\n｜図書館《としょかん》\r\n海《うみ》\r\n"
            "昨日《きのう》は雨《あめ》だったので図書館《としょかん》で本《ほん》"
            "を読《よ》みました\r\n時計《とけい》\r\n";
        const QString file = path(QStringLiteral("choices.txt"));
        const QString pdf = path(QStringLiteral("choices.pdf"));
        QVERIFY(WriteFile(file, bytes));
        SheetOptions options;
        options.ruby = ruby;
        const PdfResult result = WriteQuestionPdf(kind, NativePath(file), NativePath(pdf), options);
        QCOMPARE(result.exitStatus, 0);
        QCOMPARE(pageCount(pdf), 2);
        const QString questions = pageText(pdf, 1);
        const QString answers = pageText(pdf, 2);
        for (const QString& base : {QStringLiteral("図書館"), QStringLiteral("雨だった")})
            QVERIFY2(questions.contains(base), qPrintable(questions));
        QVERIFY2(answers.contains(QStringLiteral("海")), qPrintable(answers));
        QVERIFY2(answers.contains(QStringLiteral("時計")), qPrintable(answers));
        for (const QString& reading : {QStringLiteral("としょかん"), QStringLiteral("きのう")})
            QCOMPARE(questions.contains(reading), questionReadings);
        QCOMPARE(answers.contains(QStringLiteral("うみ")), answerReadings);
        QCOMPARE(answers.contains(QStringLiteral("とけい")), answerReadings);
        for (const QString& mark :
             {QStringLiteral("｜"), QStringLiteral("《"), QStringLiteral("》")}) {
            QVERIFY2(!questions.contains(mark), qPrintable(questions));
            QVERIFY2(!answers.contains(mark), qPrintable(answers));
        }
    }

    // A worksheet's text line with readings, split at its ideographic space
    // and wrapped: each reading stands over its base, just above it, and a
    // base split from its part keeps its reading on the part of its start.
    void sheetKeepsReadingsOverTheirBases() {
        const QByteArray bytes = "漢字\r\n３年\r\n海《うみ》の水　山《やま》の木\r\nこたえ\r\n"
                                 "｜上　下《よみ》です\r\nこたえ\r\n";
        const QString pdf = pdfOf(bytes, PrintKind::Sheet, QStringLiteral("split"));
        QVERIFY(!pdf.isEmpty());
        const QList<Word> words = pageWords(pdf, 1);
        const auto find = [&words](const QString& text) {
            for (const Word& word : words) {
                if (word.text == text)
                    return word.box;
            }
            return QRectF();
        };
        const std::pair<const char*, const char*> pairs[] = {
            {"うみ", "海の水"}, {"やま", "山の木"}, {"よみ", "上"}};
        for (const auto& [reading, base] : pairs) {
            const QRectF over = find(QString::fromUtf8(reading));
            const QRectF under = find(QString::fromUtf8(base));
            QVERIFY2(over.isValid() && under.isValid(), reading);
            // Over the first character of its base, and just above it.
            QVERIFY2(over.center().x() >= under.left() - 1 &&
                         over.center().x() <= under.left() + under.height() + 1,
                     reading);
            QVERIFY2(over.bottom() <= under.top() + 1 &&
                         over.bottom() >= under.top() - under.height(),
                     reading);
        }
        for (const Word& word : words) {
            for (const QChar mark : {u'｜', u'《', u'》'})
                QVERIFY2(!word.text.contains(mark), qPrintable(word.text));
        }
    }

    // A full page of cards, fractions and roots among them: the ink of each
    // card lies inside its cell between the cut lines, none on a cut line,
    // and on the back each answer inside the mirror image of its question's
    // cell. With every answer the same as its question, each answer's ink
    // stands in its cell exactly where its question's stands in its own: it
    // backs the question when the sheet is flipped on its long edge.
    void cardsInkStaysInsideCellsFrontAndBack_data() {
        QTest::addColumn<bool>("answersAsQuestions");
        QTest::newRow("answers of their own") << false;
        QTest::newRow("each answer its question") << true;
    }
    void cardsInkStaysInsideCellsFrontAndBack() {
        QFETCH(bool, answersAsQuestions);
        const QList<QByteArray> questions = {"[1/2]+[1/3]",  "r12*r3",      "x^2+2x+1",
                                             "漢字　かんじ", "123+456+789", "[12/345]-[1/6]",
                                             "(1.5+2.5)*3",  "7*8"};
        const QList<QByteArray> answers = {"[5/6]", "6", "(x+1)^2", "&apple",
                                           "1368",  "1", "12",      "56"};
        QByteArray file = "分数\r\n約分\r\n";
        for (qsizetype k = 0; k < questions.size(); ++k)
            file += questions[k] + "\r\n" + (answersAsQuestions ? questions : answers)[k] + "\r\n";
        const QString pdf =
            pdfOf(file, PrintKind::Cards, QStringLiteral("ink%1").arg(int(answersAsQuestions)));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pageCount(pdf), 2);
        const QImage front = renderPage(pdf, 1, folder.path());
        const QImage back = renderPage(pdf, 2, folder.path());
        QVERIFY(!front.isNull() && !back.isNull());
        QCOMPARE(back.size(), front.size());

        const auto columns = lines(front, true);
        const auto rows = lines(front, false);
        QCOMPARE(columns.size(), 3);
        QCOMPARE(rows.size(), 5);
        const QList<QRect> cells = cellsBetween(columns, rows);
        QCOMPARE(cells.size(), 8);
        // The grid stands in the middle of the page: its mirror is itself.
        QVERIFY(qAbs(columns.first().first - (front.width() - 1 - columns.last().second)) <= 1);
        QList<QRect> backCells;
        for (const QRect& cell : cells)
            backCells << mirrored(cell, front.width());
        QCOMPARE(inkOutside(front, cells), 0);
        QCOMPARE(inkOutside(back, backCells), 0);

        for (qsizetype k = 0; k < cells.size(); ++k) {
            // Below the card's number, in its corner: the rows.
            const auto rowsOf = [](const QRect& cell) {
                return cell.adjusted(0, cell.height() / 8, 0, 0);
            };
            const QRect question = inkBox(front, rowsOf(cells[k]));
            const QRect answer = inkBox(back, rowsOf(backCells[k]));
            QVERIFY2(question.isValid() && answer.isValid(), qPrintable(QString::number(k)));
            if (!answersAsQuestions)
                continue;
            // Within 2 pixels: the upper answer row begins one pixel of the
            // design further right than the upper question row.
            const QRect behind = answer.translated(cells[k].topLeft() - backCells[k].topLeft());
            QVERIFY2(qAbs(behind.left() - question.left()) <= 2 &&
                         qAbs(behind.right() - question.right()) <= 2 &&
                         qAbs(behind.top() - question.top()) <= 1 &&
                         qAbs(behind.bottom() - question.bottom()) <= 1,
                     qPrintable(QStringLiteral("card %1: the answer at %2, its question at %3")
                                    .arg(k + 1)
                                    .arg(shown(behind), shown(question))));
        }
        if (answersAsQuestions)
            return;
        // Which answer: those without a fraction read as one word.
        const auto rowsIn = [&](int page, const QRect& cell) {
            constexpr qreal kPointsPerPixel = 72.0 / kDpi;
            const QRectF at(QPointF(cell.topLeft()) * kPointsPerPixel,
                            QSizeF(cell.size()) * kPointsPerPixel);
            return plain(textIn(rowWords(pageWords(pdf, page)), at));
        };
        QCOMPARE(rowsIn(2, backCells[7]), QStringLiteral("56"));
        QCOMPARE(rowsIn(2, backCells[4]), QStringLiteral("1368"));
        QCOMPARE(rowsIn(1, cells[7]), QStringLiteral("7×8"));
    }

    // Nothing printed is cut, in any face: the rows drawn into a part of a
    // page as a card or a worksheet draws them (PaintRowsInto, here into a
    // wide part, so that the rows' height fills it) keep the whole ink of
    // the card that the preview draws whole (PaintCard), as tall for their
    // width. A face whose glyphs stand lower than the brush face's, the
    // textbook face's, lost the foot of its characters and of a fraction's
    // denominator.
    void rowsPrintedWholeInEveryFace_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineClass");
        for (const BoardFace face : kBoardFaces) {
            const QByteArray key = BoardFaceKey(face).toUtf8();
            QTest::addRow("%s, a fraction", key.constData())
                << int(face) << QStringLiteral("[1/2]+[1/3]") << int(LineClass::Expression);
            QTest::addRow("%s, a root", key.constData())
                << int(face) << QStringLiteral("r12*r3") << int(LineClass::Expression);
            QTest::addRow("%s, kanji", key.constData())
                << int(face) << QStringLiteral("山﨑先生") << int(LineClass::WideText);
            QTest::addRow("%s, English", key.constData())
                << int(face) << QStringLiteral("Strawberry jam, please.")
                << int(LineClass::MarkedText);
        }
    }
    void rowsPrintedWholeInEveryFace() {
        QFETCH(int, face);
        QFETCH(QString, line);
        QFETCH(int, lineClass);
        const BoardFace before = CurrentBoardFace();
        SetBoardFace(BoardFace(face));
        const RowSet rows = LayoutRubyQuestion(Line(line, LineClass(lineClass)));
        // The ink's box in an image, as a fraction of its width high.
        const auto shape = [](const QImage& image) {
            QRect box;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 160)
                        box |= QRect(x, y, 1, 1);
                }
            }
            return box;
        };
        QImage card(1954, 1010, QImage::Format_RGB32);
        card.fill(Qt::white);
        {
            QPainter painter(&card);
            PaintCard(painter, QRectF(QPointF(), card.size()), rows, RowSet{}, CardStyle{});
        }
        QImage part(1800, 100, QImage::Format_RGB32);
        part.fill(Qt::white);
        {
            QPainter painter(&part);
            PaintRowsInto(painter, QRectF(QPointF(), part.size()), rows, true, 100,
                          Qt::AlignCenter);
        }
        SetBoardFace(before);
        const QRect whole = shape(card);
        const QRect printed = shape(part);
        QVERIFY(!whole.isEmpty() && !printed.isEmpty());
        const qreal wholeShape = qreal(whole.height()) / whole.width();
        const qreal printedShape = qreal(printed.height()) / printed.width();
        QVERIFY2(std::abs(printedShape - wholeShape) < 0.04 * wholeShape,
                 qPrintable(QStringLiteral("%1 high for 1 wide, printed %2")
                                .arg(wholeShape)
                                .arg(printedShape)));
    }

    // The worksheet: the title, the subtitle and the header, then the
    // questions with their numbers, 20 a page, down the left column and
    // then the right; after them as many pages of answers (解答) with the
    // same numbers.
    void sheetNumbersQuestionsAndAnswers() {
        const QString pdf = pdfOf(sumsFile(25), PrintKind::Sheet, QStringLiteral("sheet"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pageCount(pdf), 4);
        for (int page = 1; page <= 4; ++page) {
            const bool answers = page > 2;
            const QString text = plain(pageText(pdf, page));
            QVERIFY(text.contains(QStringLiteral("たし算")));
            QVERIFY(joined(text).contains(QStringLiteral("1年生")));
            for (const char* word : {"名前", "日付", "点数"})
                QCOMPARE(text.contains(QString::fromUtf8(word)), !answers);
            QCOMPARE(text.contains(QStringLiteral("解答")), answers);

            // Each number followed by its question (or answer), in the
            // order of the lines: 1 and 11 on the first line.
            const int first = (page - 1) % 2 * 20 + 1;
            const int last = std::min(first + 19, 25);
            QList<int> expected;
            for (int row = 0; row < 10; ++row) {
                for (const int k : {first + row, first + 10 + row}) {
                    if (k <= last)
                        expected << k;
                }
            }
            QList<int> found;
            // An item's words stand a blank apart; the columns further.
            const QRegularExpression item(QStringLiteral("(\\d+)\\.\\s+(\\S+(?: \\S+)*)"));
            for (auto match = item.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch one = match.next();
                const int k = one.captured(1).toInt();
                found << k;
                QCOMPARE(joined(one.captured(2)), joined(answers ? answer(k) : question(k)));
            }
            QCOMPARE(found, expected);
        }
    }

    // On the worksheet each question and each answer starts at the left of
    // its place, after its number, however short it is: "1+1" and "10+10"
    // start at the same x, and the answers "2" and "20" too.
    void sheetItemsStartAtTheLeft() {
        const QString pdf = pdfOf(sumsFile(10), PrintKind::Sheet, QStringLiteral("left"));
        QVERIFY(!pdf.isEmpty());
        const auto pixels = [](qreal mm) { return qRound(mm * kDpi / 25.4); };
        // Of A4, in millimetres: the rows of item k of the left column
        // begin 26 mm from the page's left (15 of margin, 11 of number),
        // and each item takes 22.5 mm of the height from 60 mm down.
        const qreal rowsLeft = 26;
        const auto itemRows = [&](int k, qreal width) {
            const qreal top = 60 + (k - 1) * 22.5 + 22.5 / 2 - 15.0 / 2;
            return QRect(QPoint(pixels(rowsLeft - 1), pixels(top)),
                         QPoint(pixels(rowsLeft + width), pixels(top + 15)));
        };
        for (const int page : {1, 2}) {
            const bool answers = page == 2;
            const QImage image = renderPage(pdf, page, folder.path());
            QVERIFY(!image.isNull());
            const qreal width = answers ? 50 + 2 + 25 : 50;
            const QRect one = inkBox(image, itemRows(1, width));
            const QRect ten = inkBox(image, itemRows(10, width));
            QVERIFY(!one.isEmpty() && !ten.isEmpty());
            QVERIFY2(one.width() < ten.width(), qPrintable(shown(one) + " " + shown(ten)));
            // The rows' own margin before their first character, 4 mm.
            QVERIFY2(one.left() >= pixels(rowsLeft) && one.left() <= pixels(rowsLeft + 6),
                     qPrintable(shown(one)));
            // Their first cells start at the same x. A number's digits are
            // drawn together in the middle of its cells, so the ink of "1"
            // begins where a narrow digit in a cell begins and that of "10"
            // a quarter of a cell later at most; a place that centred its
            // items would move "1+1" two cells' width to the right.
            const int quarterCell = qCeil(pixels(14 * 25.4 / 72) / 4.0);
            QVERIFY2(ten.left() >= one.left() - 1 && ten.left() <= one.left() + quarterCell + 1,
                     qPrintable(shown(one) + " " + shown(ten)));
        }
    }

    // A worksheet a child can use, read as poppler reads it, at each number
    // of questions a page: every question and answer whole in its cell,
    // after its number; no text below 12 points; no text under an answer
    // box; every pair once, in order.
    void sheetForAChild_data() {
        QTest::addColumn<int>("perPage");
        QTest::newRow("10 a page") << 10;
        QTest::newRow("20 a page") << 20;
        QTest::newRow("30 a page") << 30;
    }
    void sheetForAChild() {
        QFETCH(int, perPage);
        const QList<QPair<QString, QString>> pairs = teachersPairs();
        const QString file = path(QStringLiteral("child%1.txt").arg(perPage));
        const QString pdf = path(QStringLiteral("child%1.pdf").arg(perPage));
        QVERIFY(WriteFile(file, fileOf(pairs)));
        const PdfResult result =
            WriteQuestionPdf(PrintKind::Sheet, QFile::encodeName(file), QFile::encodeName(pdf),
                             {SheetPages::Both, perPage});
        QCOMPARE(result.exitStatus, 0);
        QuestionBank bank;
        bank.store(ReadQuestionFileAt(QFile::encodeName(file)).read.lines);
        const QList<QList<SheetPlace>> places = SheetPlaces(bank, perPage);
        const int pages = int(places.size());
        QCOMPARE(pageCount(pdf), 2 * pages);

        QList<int> seen;
        for (int page = 0; page < pages; ++page) {
            // No page holds more than asked; one of sums alone holds as
            // many as asked.
            QVERIFY(places[page].size() <= perPage);
            for (const bool answers : {false, true}) {
                const QList<Word> words = pageWords(pdf, page + 1 + (answers ? pages : 0));
                QVERIFY(!words.isEmpty());
                for (const Word& word : words) {
                    QVERIFY2(
                        word.box.height() >= 12 - 0.01,
                        qPrintable(
                            QStringLiteral("%1 at %2 pt").arg(word.text).arg(word.box.height())));
                    if (answers)
                        continue;
                    for (const SheetPlace& place : places[page]) {
                        QVERIFY2(!word.box.intersects(points(place.box)),
                                 qPrintable(QStringLiteral("%1 under the box of %2")
                                                .arg(word.text)
                                                .arg(place.pair)));
                    }
                }
                for (const SheetPlace& place : places[page]) {
                    const auto& [question, answer] = pairs[place.pair - 1];
                    const QString expected = QStringLiteral("%1.").arg(place.pair) +
                                             shownLine(answers ? answer : question);
                    QCOMPARE(plain(textIn(words, points(place.cell))), plain(expected));
                    // Whole: no word of the item reaches out of its cell.
                    for (const Word& word : words) {
                        if (points(place.cell).contains(word.box.center()))
                            QVERIFY2(points(place.cell)
                                         .adjusted(-0.5, -0.5, 0.5, 0.5)
                                         .contains(word.box),
                                     qPrintable(word.text));
                    }
                    if (!answers)
                        seen << place.pair;
                }
            }
        }
        QList<int> all;
        for (int k = 1; k <= pairs.size(); ++k)
            all << k;
        QCOMPARE(seen, all);
        // The last page, of sums only, holds as many as asked unless the
        // pairs run out; the first, with the long questions, fewer.
        if (perPage == 10) {
            QVERIFY(places.first().size() < perPage);
            QCOMPARE(places[1].size(), qsizetype(perPage));
        }
    }

    // Which pages of the worksheet, as the command line and the print
    // preview choose them.
    void sheetPages_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QList<bool>>("answerPages");
        QTest::newRow("both") << int(SheetPages::Both) << 20
                              << QList<bool>{false, false, true, true};
        QTest::newRow("questions only")
            << int(SheetPages::Questions) << 20 << QList<bool>{false, false};
        QTest::newRow("answers only") << int(SheetPages::Answers) << 20 << QList<bool>{true, true};
        QTest::newRow("answers only, 30 a page")
            << int(SheetPages::Answers) << 30 << QList<bool>{true};
        QTest::newRow("questions only, 10 a page")
            << int(SheetPages::Questions) << 10 << QList<bool>{false, false, false};
    }
    void sheetPages() {
        QFETCH(int, pages);
        QFETCH(int, perPage);
        QFETCH(QList<bool>, answerPages);
        const QString file = path(QStringLiteral("pages.txt"));
        const QString pdf = path(QStringLiteral("pages%1-%2.pdf").arg(pages).arg(perPage));
        QVERIFY(WriteFile(file, sumsFile(25)));
        const SheetOptions options{SheetPages(pages), perPage};
        QCOMPARE(WriteQuestionPdf(PrintKind::Sheet, QFile::encodeName(file), QFile::encodeName(pdf),
                                  options)
                     .exitStatus,
                 0);
        QCOMPARE(pageCount(pdf), answerPages.size());
        int first = 1;
        for (qsizetype page = 0; page < answerPages.size(); ++page) {
            const QString text = plain(pageText(pdf, int(page) + 1));
            QCOMPARE(text.contains(QStringLiteral("解答")), answerPages[page]);
            QCOMPARE(text.contains(QStringLiteral("名前")), !answerPages[page]);
            // Each page begins with the next of its kind: 1, 21 at 20 a page.
            if (page > 0 && answerPages[page] != answerPages[page - 1])
                first = 1;
            const QRegularExpressionMatch number =
                QRegularExpression(QStringLiteral("(\\d+)\\.\\s")).match(text);
            QVERIFY(number.hasMatch());
            QCOMPARE(number.captured(1).toInt(), first);
            QCOMPARE(
                joined(text).contains(QStringLiteral("%1.").arg(first) +
                                      joined(answerPages[page] ? answer(first) : question(first))),
                true);
            first += perPage;
        }
    }

    // Nothing on a page is a picture: the rows are glyphs and strokes, crisp
    // at any resolution, and every face is embedded with its characters'
    // Unicode, so that the text can be found and copied.
    void pagesAreGlyphsAndStrokesNotPictures_data() {
        QTest::addColumn<PrintKind>("kind");
        QTest::newRow("cards") << PrintKind::Cards;
        QTest::newRow("sheet") << PrintKind::Sheet;
    }
    void pagesAreGlyphsAndStrokesNotPictures() {
        QFETCH(PrintKind, kind);
        const QString pdf = pdfOf("題\r\n副\r\n[1/2]+r3\r\nx^2\r\n²é𠮷\r\n漢字\r\n", kind,
                                  QStringLiteral("vectors%1").arg(int(kind)));
        QVERIFY(!pdf.isEmpty());
        const QStringList images =
            tool("pdfimages", {"-list", pdf}).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2); // the two lines of the table's head
        const QStringList fonts = tool("pdffonts", {pdf}).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(fonts.size() > 2);
        QVERIFY2(fonts.filter(QStringLiteral("Kouzan")).size() == 1, qPrintable(fonts.join(u'\n')));
        for (const QString& font : fonts.mid(2)) {
            // emb sub uni: yes no yes
            QVERIFY2(font.contains(QRegularExpression(QStringLiteral("yes\\s+\\S+\\s+yes"))),
                     qPrintable(font));
        }
    }

    // A PDF of cards states each clip only where a glyph's ink crosses it,
    // and no graphics state for rows that are empty: 99 cards of sums,
    // fractions and roots take well under 100 KB (they took 216 KB when
    // every glyph and every row set a clip of its own).
    void cardsStayCompact() {
        QByteArray file = "いろいろ\r\n５年\r\n";
        for (int k = 1; k <= 99; ++k) {
            file += k % 3 == 0 ? "[1/" + QByteArray::number(k) + "]+[1/3]\r\n[4/9]\r\n"
                    : k % 3 == 1
                        ? "r" + QByteArray::number(k * k) + "\r\n" + QByteArray::number(k) + "\r\n"
                        : QByteArray::number(k) + "+" + QByteArray::number(k) + "\r\n" +
                              QByteArray::number(2 * k) + "\r\n";
        }
        const QString pdf = pdfOf(file, PrintKind::Cards, QStringLiteral("compact"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pageCount(pdf), 26);
        QVERIFY2(QFileInfo(pdf).size() < 100 * 1024,
                 qPrintable(QString::number(QFileInfo(pdf).size())));
    }

    // What cannot be made into a PDF ends with status 2 and says why in
    // both languages, and leaves the output as it was: absent, or the file
    // that was there before.
    void refusesWhatCannotBePrinted_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<QString>("english");
        QTest::newRow("no file") << QByteArray() << "out.pdf"
                                 << "ファイルが見つかりません"
                                 << "not there";
        QTest::newRow("an empty file") << QByteArray("") << "out.pdf"
                                       << "何も書かれていません"
                                       << "nothing is written";
        QTest::newRow("a title and a subtitle only") << QByteArray("題\r\n副\r\n") << "out.pdf"
                                                     << "題名と副題の行だけ"
                                                     << "no question";
        QTest::newRow("a question without its answer")
            << QByteArray("題\r\n副\r\n3+4\r\n") << "out.pdf"
            << "答えの行のある問題がありません"
            << "no question with an answer line";
        QTest::newRow("a picture renamed")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "out.pdf"
            << "テキストファイルではありません"
            << "no text file";
        QTest::newRow("an output that is no PDF")
            << QByteArray("題\r\n副\r\n3+4\r\n7\r\n") << "other.txt"
            << "「.pdf」で終わる"
            << "\".pdf\"";
        QTest::newRow("an output in a folder that is not there")
            << QByteArray("題\r\n副\r\n3+4\r\n7\r\n") << "no-folder/out.pdf"
            << "書き込めません"
            << "cannot write";
        QTest::newRow("the question file itself")
            << QByteArray("題\r\n副\r\n3+4\r\n7\r\n") << "q.pdf"
            << "問題ファイル「"
            << "the question file";
    }
    void refusesWhatCannotBePrinted() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, output);
        QFETCH(QString, japanese);
        QFETCH(QString, english);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        // The question file is q.pdf for the row that would write over it.
        const bool itself = output == QStringLiteral("q.pdf");
        const QString file = here.filePath(itself ? "q.pdf" : "q.txt");
        QStringList files;
        if (!bytes.isNull()) {
            QVERIFY(WriteFile(file, bytes));
            files << QFileInfo(file).fileName();
        }
        const QString out = here.filePath(output);
        const QByteArray before = "what was there";
        const bool outputThere = !itself && QFileInfo(out).dir().exists();
        if (outputThere) {
            QVERIFY(WriteFile(out, before));
            files << output;
        }
        const PdfResult result =
            WriteQuestionPdf(PrintKind::Cards, NativePath(file), NativePath(out));
        QCOMPARE(result.exitStatus, 2);
        QVERIFY2(result.errors.contains(japanese), qPrintable(result.errors));
        QVERIFY2(result.errors.contains(english), qPrintable(result.errors));
        QCOMPARE(result.errors.count(QStringLiteral("karinam: ")), 2);
        if (itself)
            QCOMPARE(ReadFile(out), bytes);
        if (outputThere)
            QCOMPARE(ReadFile(out), before);
        // No half-written file beside them either.
        files.sort();
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    }

    // A PDF that was there is replaced whole.
    void writesOverAnEarlierPdf() {
        const QString out = path(QStringLiteral("again.pdf"));
        QVERIFY(WriteFile(out, "old"));
        const QString file = path(QStringLiteral("again.txt"));
        QVERIFY(WriteFile(file, sumsFile(3)));
        const PdfResult result =
            WriteQuestionPdf(PrintKind::Sheet, NativePath(file), NativePath(out));
        QCOMPARE(result.exitStatus, 0);
        QVERIFY(result.errors.isEmpty());
        QVERIFY(ReadFile(out).startsWith("%PDF"));
        QCOMPARE(pageCount(out), 2);
    }

    // A file with slips is printed all the same, with status 0, and what
    // the check says of its lines goes to the error output, in the order of
    // the lines and in both languages.
    void saysTheNoticesOfAFileItPrints() {
        const QString out = path(QStringLiteral("slips.pdf"));
        const QString file = path(QStringLiteral("slips.txt"));
        QVERIFY(WriteFile(file, QStringLiteral("算数\r\n副\r\n2と1/3\r\n7/3\r\n\r\norange\r\n"
                                               "オレンジ\r\n")
                                    .toUtf8()));
        const PdfResult result =
            WriteQuestionPdf(PrintKind::Cards, QFile::encodeName(file), QFile::encodeName(out));
        QCOMPARE(result.exitStatus, 0);
        QVERIFY(ReadFile(out).startsWith("%PDF"));
        const QStringList lines = result.errors.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 8);
        const QList<int> order{3, 3, 5, 5, 6, 6, 7, 7};
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].contains(QStringLiteral("slips.txt:%1: ").arg(order[i])),
                     qPrintable(lines[i]));
        }
        QVERIFY(lines[0].contains(QStringLiteral("帯分数")));
        QVERIFY(lines[1].contains(QStringLiteral("mixed number")));
        QVERIFY(lines[2].contains(QStringLiteral("第2問から後")));
        QVERIFY(lines[4].contains(QStringLiteral("英語の単語")));
        QVERIFY(lines[6].contains(QStringLiteral("最後の問題（第3問）")));
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
