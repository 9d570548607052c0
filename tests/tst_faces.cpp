// The faces of the board (書体): which face draws which run of a row, the
// digits of a number together, the signs from the number face, the size and
// place of an exponent and the join of a root with its bar, as values of
// the row painter; the setting through the boxes of the window and of the
// teacher's view, kept to the next start; and --pdf --face read back with
// pdffonts and pdftotext.

#include "app/Pdf.h"
#include "app/Startup.h"
#include "bank/QuestionBank.h"
#include "board/BoardView.h"
#include "board/RowLabel.h"
#include "classroom/BoardWindow.h"
#include "classroom/TeacherView.h"
#include "layout/Layout.h"
#include "paint/Fonts.h"
#include "paint/RowPainter.h"
#include "platform/LocalFile.h"
#include "support/WindowDriver.h"
#include "window/FaceBox.h"
#include "window/KeptSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(BoardFace)

namespace {

const QByteArray kSums = "たし算\r\n1けた\r\n12+8\r\n20\r\n山﨑先生の努力\r\nやまざき\r\n";

// An image of 96 dpi that the rows are measured on, as the board's are.
QImage& device() {
    static QImage image(8, 8, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    return image;
}

// A row of `face` at `points` as the window draws it at the factor 1.
RowStyle rowOf(BoardFace face, qreal points) {
    RowStyle style;
    style.font = QFont(BoardFaceFamily(face));
    style.font.setPointSizeF(points);
    style.font = QFont(style.font, &device());
    style.ink = Qt::black;
    style.cellWidth = points * 96 / 72;
    style.lineHeight = QFontMetricsF(style.font, &device()).height();
    style.box = QSizeF(2000, style.lineHeight);
    return style;
}

// The family that really draws a piece, as the font file names it.
QString drawnFamily(const RowPiece& piece, const QFont& rowFont) {
    const QFont face = piece.face ? *piece.face : RowFaceFor(rowFont, piece.text);
    return QRawFont::fromFont(face).familyName();
}

// The pieces of the characters of `caption`, in order, strokes left out.
QList<RowPiece> glyphs(const QString& caption, const RowStyle& style) {
    QList<RowPiece> found;
    for (const RowPiece& piece : RowPieces(caption, style, &device())) {
        if (!piece.text.isEmpty())
            found.append(piece);
    }
    return found;
}

QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestFaces : public QObject, public WindowDriver {
    Q_OBJECT

    QTemporaryDir config;

    // The settings file in the test's own folder: XDG_CONFIG_HOME names it
    // on Linux, but Windows takes its configuration folder from the system,
    // where the file of an earlier run would be read.
    QString keptFile() const { return config.filePath(QStringLiteral("karinam/karinam.ini")); }

private slots:
    void initTestCase() {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        RegisterFontSubstitutes();
    }
    void cleanup() {
        closeWindow();
        SetBoardFace(BoardFace::Brush);
    }

    // One face per word: each run of kanji is drawn by one face, the row
    // face's where it has them all, else the one substitute that has them.
    void oneFacePerRunOfKanji_data() {
        QTest::addColumn<BoardFace>("face");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("runs"); // the length of each run of kanji
        QTest::newRow("brush, a name") << BoardFace::Brush << "山﨑先生" << QList<int>{4};
        QTest::newRow("brush, a word") << BoardFace::Brush << "努力" << QList<int>{2};
        QTest::newRow("brush, two words")
            << BoardFace::Brush << "山﨑先生の努力" << QList<int>{4, 1, 2};
        QTest::newRow("textbook") << BoardFace::Textbook << "山﨑先生の努力" << QList<int>{4, 1, 2};
        QTest::newRow("gothic") << BoardFace::Gothic << "山﨑先生の努力" << QList<int>{4, 1, 2};
    }
    void oneFacePerRunOfKanji() {
        QFETCH(BoardFace, face);
        QFETCH(QString, line);
        QFETCH(QList<int>, runs);
        const RowStyle style = rowOf(face, 48);
        const QList<RowPiece> pieces = glyphs(line, style);
        QCOMPARE(pieces.size(), line.size());
        qsizetype at = 0;
        for (const int run : runs) {
            const QString family = drawnFamily(pieces[at], style.font);
            for (qsizetype k = at; k < at + run; ++k) {
                QVERIFY2(drawnFamily(pieces[k], style.font) == family,
                         qPrintable(QStringLiteral("%1 in %2, %3 in %4")
                                        .arg(pieces[at].text, family, pieces[k].text,
                                             drawnFamily(pieces[k], style.font))));
            }
            at += run;
        }
    }

    // The free brush face draws 力 in the heavy strokes of another style
    // than 努 beside it: the word is drawn whole in a brush face of one
    // weight.
    void brushFaceDrawsAWordInOneWeight() {
        const RowStyle style = rowOf(BoardFace::Brush, 48);
        const QString own = QRawFont::fromFont(style.font).familyName();
        const QList<RowPiece> pieces = glyphs(QStringLiteral("努力"), style);
        QCOMPARE(drawnFamily(pieces[0], style.font), drawnFamily(pieces[1], style.font));
        QVERIFY(drawnFamily(pieces[0], style.font) != own);
        // Alone, each is the row face's own.
        QCOMPARE(drawnFamily(glyphs(QStringLiteral("努"), style)[0], style.font), own);
        // A word of one weight stays in the row face.
        for (const RowPiece& piece : glyphs(QStringLiteral("先生"), style))
            QCOMPARE(drawnFamily(piece, style.font), own);
    }

    // っ and つ in the brush face come from its upright sister face, where
    // they are curved, not a flat stroke that reads as a dash.
    void tsuIsNoDash() {
        const RowStyle style = rowOf(BoardFace::Brush, 48);
        for (const QString& tsu : QStringList{"っ", "つ"}) {
            const QList<RowPiece> pieces = glyphs(QStringLiteral("が") + tsu, style);
            QCOMPARE(drawnFamily(pieces[1], style.font).toLower(),
                     QStringLiteral("kouzanbrushfont"));
        }
    }

    // The brush face lacks 﨑: without the rule it alone would come from
    // another face than the kanji beside it. The whole name is drawn in the
    // face that 﨑 comes from, the first substitute that has it.
    void brushFaceLacksWhatTheRuleMends() {
        const RowStyle style = rowOf(BoardFace::Brush, 48);
        const QString own = QRawFont::fromFont(style.font).familyName();
        const QFont lacked = RowFaceFor(style.font, u"﨑");
        if (lacked == style.font)
            QSKIP("the installed brush face has every kanji of the test");
        const QString standIn = QRawFont::fromFont(lacked).familyName();
        QVERIFY(standIn != own);
        const QList<RowPiece> pieces = glyphs(QStringLiteral("山﨑先生"), style);
        for (const RowPiece& piece : pieces)
            QCOMPARE(drawnFamily(piece, style.font), standIn);
        // 山 alone is the brush face's.
        QCOMPARE(drawnFamily(glyphs(QStringLiteral("山"), style)[0], style.font), own);
    }

    // Digits together: the digits of "１２" are drawn next to each other at
    // their own advance, in the middle of the two cells the number takes;
    // the "＋" and the "８" keep their cells. After a √ the number starts
    // where a digit of its own would stand; off, a digit a cell.
    void digitsSitTogether_data() {
        QTest::addColumn<BoardFace>("face");
        QTest::newRow("brush") << BoardFace::Brush;
        QTest::newRow("textbook") << BoardFace::Textbook;
        QTest::newRow("gothic") << BoardFace::Gothic;
    }
    void digitsSitTogether() {
        QFETCH(BoardFace, face);
        RowStyle style = rowOf(face, 48);
        const qreal cell = style.cellWidth;
        const QList<RowPiece> pieces = glyphs(QStringLiteral("１２＋８"), style);
        QCOMPARE(pieces.size(), 4);
        const RowPiece& one = pieces[0];
        const RowPiece& two = pieces[1];
        QCOMPARE(one.text, QStringLiteral("1"));
        QCOMPARE(two.text, QStringLiteral("2"));
        QCOMPARE(two.rect.left(), one.rect.right());
        QVERIFY2(one.rect.width() < 0.7 * cell, qPrintable(QString::number(one.rect.width())));
        QVERIFY(one.rect.left() >= 0 && two.rect.right() <= 2 * cell);
        QVERIFY(qAbs((one.rect.left() + two.rect.right()) / 2 - cell) < 0.01);
        // The sign and the 8 in their own cells, centred.
        QVERIFY(qAbs(pieces[2].rect.center().x() - 2.5 * cell) < 0.5);
        QVERIFY(qAbs(pieces[3].rect.center().x() - 3.5 * cell) < 0.5);

        const QList<RowPiece> rooted = glyphs(QStringLiteral("√１２"), style);
        QCOMPARE(rooted[1].rect.center().x(), 1.5 * cell);

        style.numbersTogether = false;
        const QList<RowPiece> apart = glyphs(QStringLiteral("１２"), style);
        QCOMPARE(apart[0].text, QStringLiteral("１"));
        QCOMPARE(apart[1].rect.left(), cell);
    }

    // A run of digits longer than a number keeps a digit a cell.
    void longRunsOfDigitsKeepTheirCells() {
        const RowStyle style = rowOf(BoardFace::Brush, 48);
        const QList<RowPiece> pieces =
            glyphs(QStringLiteral("１").repeated(kNumberDigits + 1), style);
        QCOMPARE(pieces.last().rect.left(), kNumberDigits * style.cellWidth);
        QCOMPARE(pieces.last().text, QStringLiteral("１"));
    }

    // The signs of a sum come from a plain face in the brush face, where
    // × reads as X; the other faces draw their own.
    void signsFromTheNumberFace_data() {
        QTest::addColumn<BoardFace>("face");
        QTest::addColumn<QString>("family"); // of the number face
        QTest::newRow("brush") << BoardFace::Brush << "IPAPGothic";
        QTest::newRow("textbook") << BoardFace::Textbook << "Klee One";
        QTest::newRow("gothic") << BoardFace::Gothic << "BIZ UDGothic";
    }
    void signsFromTheNumberFace() {
        QFETCH(BoardFace, face);
        QFETCH(QString, family);
        const RowStyle style = rowOf(face, 48);
        for (const QString& sign : QStringList{"×", "÷", "＋", "－", "＝"}) {
            const QList<RowPiece> pieces = glyphs(sign, style);
            QCOMPARE(pieces.size(), 1);
            QCOMPARE(drawnFamily(pieces[0], style.font), family);
        }
        QCOMPARE(drawnFamily(glyphs(QStringLiteral("９"), style)[0], style.font), family);
    }

    // The exponent of "2^2": its digit at least 60 % of the height of the
    // base's, its foot above the base's and its left close to the base's
    // right, within a seventh of the base's em; inside its row's box.
    void exponentLargeAndClose_data() { digitsSitTogether_data(); }
    void exponentLargeAndClose() {
        QFETCH(BoardFace, face);
        const RowSet rows = LayoutQuestion(Classify(QStringLiteral("2^2")));
        const RowStyle main = rowOf(face, 48);
        RowStyle exponent = rowOf(face, 24);
        exponent.box = QSizeF(961, 41);
        // As the design places the rows: the main row 8 px below.
        exponent.exponentBaseBelow = 8;
        const QList<RowPiece> base = glyphs(rows[RowSet::Main], main);
        const QList<RowPiece> raised = glyphs(rows[RowSet::Exponent], exponent);
        QCOMPARE(base.size(), 1);
        QCOMPARE(raised.size(), 1);
        // The ink less its margin of 2 px, the exponent's moved onto the
        // main row's coordinates.
        const QRectF baseInk = base[0].ink.adjusted(2, 2, -2, -2);
        const QRectF raisedInk = raised[0].ink.adjusted(2, 2, -2, -2).translated(0, -8);
        // Each ink is known to the pixel, whose rows the rasteriser's
        // hinting rounds: the textbook face's 2 is 46 px tall on Linux, 47
        // under Windows' font engine, its exponent 28 on both. The exponent
        // at half the base's size, 23 of 46, fails even so.
        QVERIFY2(
            raisedInk.height() + 1 >= 0.6 * (baseInk.height() - 1),
            qPrintable(QStringLiteral("%1 of %2").arg(raisedInk.height()).arg(baseInk.height())));
        QVERIFY(raisedInk.bottom() < baseInk.bottom());
        QVERIFY(raisedInk.top() < baseInk.top());
        const qreal gap = raisedInk.left() - baseInk.right();
        QVERIFY2(gap < 0.15 * main.cellWidth, qPrintable(QString::number(gap)));
        QVERIFY2(gap > -0.05 * main.cellWidth, qPrintable(QString::number(gap)));
        const QRectF inBox = raised[0].ink.adjusted(2, 2, -2, -2);
        QVERIFY2(inBox.top() >= 0 && inBox.bottom() <= 41,
                 qPrintable(QStringLiteral("%1 to %2").arg(inBox.top()).arg(inBox.bottom())));
    }

    // The √ and its bar: the bar's top at the sign's top, begun inside the
    // end of the sign, at every scale and in every face.
    void rootJoinsItsBar_data() {
        QTest::addColumn<BoardFace>("face");
        QTest::addColumn<qreal>("scale");
        for (const BoardFace face : kBoardFaces) {
            for (const qreal scale : {1.0, 1.965, 3.086, 4.0})
                QTest::addRow("%s at %g", qPrintable(BoardFaceKey(face)), scale) << face << scale;
        }
    }
    void rootJoinsItsBar() {
        QFETCH(BoardFace, face);
        QFETCH(qreal, scale);
        const RowSet rows = LayoutQuestion(Classify(QStringLiteral("r12")));
        const RowStyle main = rowOf(face, 48 * scale);
        RowStyle upper = main;
        const qreal below = 28 * scale;
        upper.rootRowBelow = below;
        const QList<RowPiece> sign = glyphs(rows[RowSet::Main], main);
        QCOMPARE(sign[0].text, QStringLiteral("√"));
        const QRectF signInk = sign[0].ink.adjusted(2, 2, -2, -2);
        QRectF stroke;
        for (const RowPiece& piece : RowPieces(rows[RowSet::Upper], upper, &device())) {
            if (piece.text.isEmpty())
                stroke = piece.rect;
        }
        QVERIFY(!stroke.isEmpty());
        const QRectF bar = stroke.translated(0, -below);
        // The sign's ink is known to 2 px where its cell cuts it.
        const qreal slack = sign[0].cut ? 3 : 1;
        QVERIFY2(bar.top() <= signInk.top() + 1 && bar.top() >= signInk.top() - slack,
                 qPrintable(QStringLiteral("the sign's top at %1, the bar's at %2")
                                .arg(signInk.top())
                                .arg(bar.top())));
        QVERIFY2(bar.left() <= signInk.right(),
                 qPrintable(QStringLiteral("the sign ends at %1, the bar begins at %2")
                                .arg(signInk.right())
                                .arg(bar.left())));
        QVERIFY(bar.height() >= 1 && bar.height() < 0.1 * main.cellWidth);
    }

    // The setting through the window's box, with real keys: the window's
    // rows, the teacher's view and its box take the face, and the next
    // start has it back from the settings file.
    void faceChosenInTheWindowIsEverywhereAndKept() {
        openWindow([this](FakePlatform& platform) {
            platform.keepSettingsIn(keptFile());
            platform.files = {{QStringLiteral("sums.txt"), kSums}};
        });
        auto* box = window->findChild<QComboBox*>(QStringLiteral("FaceBox"));
        QVERIFY(box);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(control<RowLabel>(Role::QuestionMain)->font().family(), kRowFace);
        window->toggleTeacherView();
        TeacherView* teacher = window->teacherView();
        QVERIFY(teacher);
        auto* twin = teacher->findChild<QComboBox*>(QStringLiteral("Teacher.FaceBox"));
        QVERIFY(twin);

        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(twin->currentIndex(), 2);
        QCOMPARE(CurrentBoardFace(), BoardFace::Gothic);
        QCOMPARE(control<RowLabel>(Role::QuestionMain)->font().family(),
                 QStringLiteral("BIZ UDGothic"));
        for (const char* name : {"Teacher.Board", "Teacher.Next"}) {
            auto* view = teacher->findChild<BoardView*>(QString::fromLatin1(name));
            QVERIFY(view);
            auto* row = view->findChild<RowLabel*>(DesignOf(Role::QuestionMain).objectName);
            QVERIFY(row);
            QCOMPARE(row->font().family(), QStringLiteral("BIZ UDGothic"));
        }

        // Chosen in the teacher's view, the window's box follows.
        twin->setFocus();
        QTest::keyClick(twin, Qt::Key_Up);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(control<RowLabel>(Role::AnswerExponent)->font().family(),
                 QStringLiteral("Klee One"));
        closeWindow();
        QCOMPARE(ReadKeptValues(keptFile()).face, std::optional(BoardFace::Textbook));

        SetBoardFace(BoardFace::Brush);
        openWindow([this](FakePlatform& platform) {
            platform.keepSettingsIn(keptFile());
            platform.files = {{QStringLiteral("sums.txt"), kSums}};
        });
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("FaceBox"))->currentIndex(), 1);
        QCOMPARE(control<RowLabel>(Role::QuestionMain)->font().family(),
                 QStringLiteral("Klee One"));
    }

    // The keys of a presenter's remote stay commands in the face box: they
    // never change the face.
    void remoteKeysInTheFaceBox() {
        openWindow([](FakePlatform& platform) {
            platform.files = {{QStringLiteral("sums.txt"), kSums}};
        });
        auto* box = window->findChild<QComboBox*>(QStringLiteral("FaceBox"));
        QVERIFY(box);
        box->setFocus();
        for (const Qt::Key key :
             {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_B, Qt::Key_Period, Qt::Key_F5, Qt::Key_M})
            QTest::keyClick(box, key);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(CurrentBoardFace(), BoardFace::Brush);
    }

    // A settings file with a face of no name keeps the brush face.
    void unknownFaceInTheSettingsFile() {
        const QString path = QDir(config.path()).filePath(QStringLiteral("odd.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[board]\nface=comic\n");
        file.close();
        QCOMPARE(ReadKeptValues(path).face, std::nullopt);
    }

    // Every face can be chosen, with a name that says so where a face is
    // drawn by a substitute; every family has substitutes.
    void everyFaceHasItsName() {
        for (const BoardFace face : kBoardFaces) {
            QVERIFY(!FaceItemText(face).isEmpty());
            QVERIFY(!QFont::substitutes(BoardFaceFamily(face)).isEmpty());
            QCOMPARE(BoardFaceOfKey(BoardFaceKey(face)), std::optional(face));
        }
        QCOMPARE(BoardFaceOfKey(u"comic"), std::nullopt);
    }

    // A face of the design that is not installed is drawn by its first
    // installed substitute and that face's fallbacks, as the chain of its
    // substitutes draws it: the same pixels for characters of that face, of
    // a fallback (① ☃) and of none.
    void missingFaceDrawnAsItsSubstitutes_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("bold");
        QTest::newRow("gothic") << kGothicFace << false;
        QTest::newRow("gothic, bold") << kGothicFace << true;
        QTest::newRow("mincho") << kMinchoFace << false;
        QTest::newRow("brush") << kRowFace << false;
    }
    void missingFaceDrawnAsItsSubstitutes() {
        QFETCH(QString, face);
        QFETCH(bool, bold);
        const QStringList families = QFontDatabase::families();
        QString first;
        for (const QString& substitute : QFont::substitutes(face)) {
            if (families.contains(substitute, Qt::CaseInsensitive)) {
                first = substitute;
                break;
            }
        }
        if (!MissingFacesNamed().contains(face))
            QSKIP("the face is installed by its own name, or none of its substitutes is");
        QCOMPARE(MissingFacesNamed().value(face), first);
        QFont named(face);
        named.setPointSize(20);
        named.setBold(bold);
        QFont chain(named);
        chain.setFamilies(QFont::substitutes(face));
        // Qt keeps the substitutes' names in lower case.
        QCOMPARE(QFontInfo(named).family().toLower(), first.toLower());
        QCOMPARE(QFontInfo(chain).family().toLower(), first.toLower());
        QCOMPARE(QFontInfo(named).bold(), bold);
        const auto drawn = [](const QFont& font) {
            QImage image(640, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter,
                             QStringLiteral("カリナム 問題数 Speed 12+8 ① ☃ \U0010FFFD"));
            return image;
        };
        const QImage image = drawn(named);
        QCOMPARE(image, drawn(chain));
        QVERIFY(image != drawn(QFont(QStringLiteral("DejaVu Sans"), 20)));
        QCOMPARE(QFont(face).family(), face);
    }

    // --face on the command line: each face by its name, a wrong name and
    // --face without --pdf refused.
    void faceOnTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<BoardFace>("face");
        const QStringList pdf = {"karinam", "--pdf", "cards", "a.txt", "a.pdf"};
        QTest::newRow("none") << pdf << int(StartRequest::Pdf) << BoardFace::Brush;
        QTest::newRow("brush") << (pdf + QStringList{"--face", "brush"}) << int(StartRequest::Pdf)
                               << BoardFace::Brush;
        QTest::newRow("textbook") << (pdf + QStringList{"--face=textbook"})
                                  << int(StartRequest::Pdf) << BoardFace::Textbook;
        QTest::newRow("gothic") << (QStringList{"karinam", "--face", "gothic"} + pdf.mid(1))
                                << int(StartRequest::Pdf) << BoardFace::Gothic;
        QTest::newRow("wrong name") << (pdf + QStringList{"--face", "comic"})
                                    << int(StartRequest::Wrong) << BoardFace::Brush;
        QTest::newRow("no value") << (pdf + QStringList{"--face"}) << int(StartRequest::Wrong)
                                  << BoardFace::Brush;
        QTest::newRow("without --pdf") << QStringList{"karinam", "--face", "gothic"}
                                       << int(StartRequest::Wrong) << BoardFace::Brush;
    }
    void faceOnTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(BoardFace, face);
        const StartRequest request = ReadArguments(arguments.mid(1));
        QCOMPARE(int(request.kind), kind);
        if (request.kind == StartRequest::Pdf)
            QCOMPARE(request.pdf.face, face);
        else
            QVERIFY(request.message.contains(QStringLiteral("--face")));
    }

    // --pdf --face: the PDF's rows are in the face asked for (pdffonts) and
    // read as the file's lines (pdftotext).
    void pdfInEachFace_data() {
        QTest::addColumn<BoardFace>("face");
        QTest::addColumn<QString>("font"); // as pdffonts names it
        QTest::newRow("brush") << BoardFace::Brush << "Kouzan";
        QTest::newRow("textbook") << BoardFace::Textbook << "KleeOne";
        QTest::newRow("gothic") << BoardFace::Gothic << "BIZUDGothic";
    }
    void pdfInEachFace() {
        QFETCH(BoardFace, face);
        QFETCH(QString, font);
#ifdef Q_OS_WIN
        QSKIP("reads the PDF with poppler-utils, which a Windows program under wine cannot "
              "start (as tst_print, label poppler): the tries under wine read the Windows "
              "program's PDFs with them");
#endif
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString source = folder.filePath(QStringLiteral("sums.txt"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kSums);
        file.close();
        const QString pdf = folder.filePath(QStringLiteral("cards.pdf"));
        const PdfResult result = WriteQuestionPdf(PrintKind::Cards, NativePath(source),
                                                  NativePath(pdf), SheetOptions{}, face);
        QCOMPARE(result.exitStatus, 0);
        const QString fonts = tool(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.contains(font), qPrintable(fonts));
        // Nor any of the other faces.
        for (const QString& other : QStringList{"Kouzan", "KleeOne", "BIZUDGothic"}) {
            if (other != font)
                QVERIFY2(!fonts.contains(other), qPrintable(fonts));
        }
        const QString text = tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // A run in another face is a word of its own to pdftotext; and the
        // textbook face draws 山 and the radical ⼭ by one glyph, which the
        // PDF's text names by the radical.
        const QString words = QString(text)
                                  .remove(QRegularExpression(QStringLiteral("\\s")))
                                  .normalized(QString::NormalizationForm_KC);
        for (const QString& line : {QStringLiteral("１２＋８"), QStringLiteral("山﨑先生の努力")})
            QVERIFY2(words.contains(line.normalized(QString::NormalizationForm_KC)),
                     qPrintable(text));
    }
};

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
