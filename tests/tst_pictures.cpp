// Picture lines: the rule that makes a line one, the load of its picture
// next to the question file with every refusal and the memory of a picture
// that promises too much, pictures scaled into boards of three shapes, the
// draw-ahead that leaves nothing to scale at a deadline, the load on its
// worker, the check's report and the printed pages (read with poppler).

#include "app/Check.h"
#include "app/Pdf.h"
#include "bank/QuestionBank.h"
#include "board/BoardView.h"
#include "board/Frames.h"
#include "board/Lesson.h"
#include "board/PictureRow.h"
#include "check/FileCheck.h"
#include "files/QuestionFiles.h"
#include "layout/Layout.h"
#include "messages/Messages.h"
#include "paint/Picture.h"
#include "platform/FakePlatform.h"
#include "platform/LocalFile.h"
#include "support/Files.h"
#include "support/WindowDriver.h"
#include "text/PictureLine.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(PictureProblem)

namespace {

// The CRC of a PNG chunk (ISO 3309), for pictures made byte by byte.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A grey PNG of `width` x `height` whose pixels are all 0, each row
// compressed: a 7100 x 7100 one takes 50 KB on the disk and would take 200
// MB decoded. With `rows` false, its data is a token: only its header is
// whole (a 60000 x 60000 one could not be compressed in a test's time).
QByteArray greyPng(quint32 width, quint32 height, bool rows = true) {
    QByteArray header = bigEndian(width) + bigEndian(height);
    header += QByteArray("\x08\x00\x00\x00\x00", 5); // 8 bits of grey
    QByteArray data;
    if (rows) {
        const QByteArray raw(qsizetype(width + 1) * height, '\0');
        data = qCompress(raw, 9).mid(4); // the zlib stream without Qt's length
    } else {
        data = qCompress(QByteArray(64, '\0')).mid(4);
    }
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
           chunk("IEND", {});
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

const char* const kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" "
                         "viewBox=\"0 0 40 20\"><rect width=\"40\" height=\"20\" "
                         "fill=\"#ff0000\"/></svg>\n";

// The high-water mark of the process's memory, in KiB.
long peakKiB() {
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// The bounds of the pixels of `image` that are near `colour`.
QRect inkOf(const QImage& image, QColor colour) {
    QRect found;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 24 &&
                std::abs(c.green() - colour.green()) < 24 &&
                std::abs(c.blue() - colour.blue()) < 24)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

RowSet pictureRows(const QString& name, const std::shared_ptr<const PictureImage>& image,
                   const QString& caption = {}) {
    RowSet rows;
    rows.picture = PictureLine{name, caption};
    rows.image = image;
    return rows;
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

    QTemporaryDir root;

    // A folder of its own under the temporary folder, for one test.
    QString folder(const QString& name) {
        QString path = root.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(root.isValid()); }

    // Which lines are picture lines, and what they name.
    void pictureLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("a PNG") << "@顕微鏡.png" << true << "顕微鏡.png"
                               << "";
        QTest::newRow("full-width at sign") << "＠けんびきょう.png" << true << "けんびきょう.png"
                                            << "";
        QTest::newRow("every ending, any case") << "@A.JPEG" << true << "A.JPEG"
                                                << "";
        QTest::newRow("jpg") << "@a.jpg" << true << "a.jpg"
                             << "";
        QTest::newRow("gif") << "@a.gif" << true << "a.gif"
                             << "";
        QTest::newRow("bmp") << "@a.bmp" << true << "a.bmp"
                             << "";
        QTest::newRow("webp") << "@a.webp" << true << "a.webp"
                              << "";
        QTest::newRow("svg") << "@a.Svg" << true << "a.Svg"
                             << "";
        QTest::newRow("a caption after a blank") << "@温度計.png 何度？" << true << "温度計.png"
                                                 << "何度？";
        QTest::newRow("a caption after an ideographic space")
            << "@温度計.png\u3000何度？　" << true << "温度計.png"
            << "何度？";
        QTest::newRow("a name with a blank in it") << "@my map.png 地図" << true << "my map.png"
                                                   << "地図";
        QTest::newRow("a subfolder, backslash as slash")
            << "@理科\\器具.png" << true << "理科/器具.png"
            << "";
        QTest::newRow("a traversal is a picture line, refused by the load")
            << "@../x.png" << true << "../x.png"
            << "";
        QTest::newRow("another ending") << "@notes.txt" << false << ""
                                        << "";
        QTest::newRow("an ending alone") << "@.png" << false << ""
                                         << "";
        QTest::newRow("a blank after the sign") << "@ a.png" << false << ""
                                                << "";
        QTest::newRow("the sign alone") << "@" << false << ""
                                        << "";
        QTest::newRow("a mail address") << "@home" << false << ""
                                        << "";
        QTest::newRow("not at the start") << " @a.png" << false << ""
                                          << "";
        QTest::newRow("a full-width ending") << "@a．ｐｎｇ" << false << ""
                                             << "";
        QTest::newRow("the ending inside a word") << "@a.pngx" << false << ""
                                                  << "";
        QTest::newRow("an expression") << "3@4" << false << ""
                                       << "";
    }
    void pictureLine() {
        QFETCH(QString, line);
        QFETCH(bool, picture);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const std::optional<PictureLine> parsed = ParsePictureLine(line);
        QCOMPARE(parsed.has_value(), picture);
        if (picture) {
            QCOMPARE(parsed->name, name);
            QCOMPARE(parsed->caption, caption);
        }
        // The bank's class follows the rule, and any other line beginning
        // with "@" keeps the class it always had.
        const Line classified = Classify(line);
        QCOMPARE(classified.lineClass == LineClass::Picture, picture);
        if (!picture && line.startsWith(u'@') && line != u"@ a.png")
            QCOMPARE(classified.lineClass, LineClass::Expression);
    }

    void staysInFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stays");
        QTest::newRow("a name") << "a.png" << true;
        QTest::newRow("a subfolder") << "理科/a.png" << true;
        QTest::newRow("a dot folder") << "./a.png" << true;
        QTest::newRow("up") << "../a.png" << false;
        QTest::newRow("up inside") << "x/../../a.png" << false;
        QTest::newRow("up by backslash") << "x\\..\\..\\a.png" << false;
        QTest::newRow("from the root") << "/etc/a.png" << false;
        QTest::newRow("a share") << "\\\\server\\a.png" << false;
        QTest::newRow("a drive") << "C:a.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void staysInFolder() {
        QFETCH(QString, name);
        QFETCH(bool, stays);
        QCOMPARE(StaysInFolder(name), stays);
    }

    // A picture line's rows hold no text and carry the picture; the other
    // lines lay out as they did.
    void layout() {
        QuestionBank bank;
        auto picture = std::make_shared<PictureImage>();
        picture->name = QStringLiteral("a.png");
        bank.store({QStringLiteral("題"), QStringLiteral("副"), QStringLiteral("@a.png 説明"),
                    QStringLiteral("@b.svg"), QStringLiteral("@3"), QStringLiteral("3")},
                   {{QStringLiteral("a.png"), picture}});
        const RowSet question = LayoutQuestion(bank.question(1));
        QCOMPARE(question.picture, (PictureLine{QStringLiteral("a.png"), QStringLiteral("説明")}));
        QCOMPARE(question.image, std::shared_ptr<const PictureImage>(picture));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(question[i], QString());
        const RowSet answer = LayoutRubyAnswer(bank.answer(1));
        QCOMPARE(answer.picture->name, QStringLiteral("b.svg"));
        QVERIFY(!answer.image); // no picture on the shelf: a frame
        QCOMPARE(LayoutQuestion(bank.question(2)), LayoutQuestion(Line{QStringLiteral("@3")}));
        QVERIFY(!LayoutQuestion(bank.question(2)).picture);
    }

    // Every refusal, one file a row, and the pictures that are taken.
    void readPicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::function<void(const QString&)>>("make");
        QTest::addColumn<std::optional<PictureProblem>>("problem");
        using Make = std::function<void(const QString&)>;
        const auto file = [](const QString& name, const QByteArray& bytes) -> Make {
            return [=](const QString& at) { QVERIFY(WriteFile(QDir(at).filePath(name), bytes)); };
        };
        const QByteArray png = encoded(filled({40, 30}, Qt::red), "png");
        const QByteArray jpeg = encoded(filled({40, 30}, Qt::red), "jpeg");
        const std::optional<PictureProblem> taken;
        QTest::newRow("a PNG") << "a.png" << file("a.png", png) << taken;
        QTest::newRow("a JPEG") << "a.jpg" << file("a.jpg", jpeg) << taken;
        QTest::newRow("a BMP") << "a.bmp" << file("a.bmp", encoded(filled({4, 3}, Qt::red), "bmp"))
                               << taken;
        QTest::newRow("an SVG") << "a.svg" << file("a.svg", kSvg) << taken;
        QTest::newRow("a WebP") << "a.webp"
                                << file("a.webp", encoded(filled({40, 30}, Qt::red), "webp"))
                                << taken;
        // The smallest GIF: one pixel.
        QTest::newRow("a GIF") << "a.gif"
                               << file("a.gif", QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                                                           "\xff\x00\x00\x00\x00\x00,\x00\x00"
                                                           "\x00\x00\x01\x00\x01\x00\x00\x02"
                                                           "\x02\x44\x01\x00;",
                                                           35))
                               << taken;
        QTest::newRow("in a subfolder") << "sub/a.png" << Make([png](const QString& at) {
            QDir(at).mkdir(QStringLiteral("sub"));
            QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("sub/a.png")), png));
        }) << taken;
#ifndef Q_OS_WIN
        // QFile::link makes a shortcut (.lnk) on Windows, not a link.
        QTest::newRow("a link inside the folder") << "link.png" << Make([png](const QString& at) {
            QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("real.png")), png));
            QVERIFY(QFile::link(QDir(at).filePath(QStringLiteral("real.png")),
                                QDir(at).filePath(QStringLiteral("link.png"))));
        }) << taken;
#endif

        QTest::newRow("missing") << "gone.png" << Make([](const QString&) {})
                                 << std::optional(PictureProblem::Missing);
#ifndef Q_OS_WIN
        QTest::newRow("a link to nothing") << "dangling.png" << Make([](const QString& at) {
            QVERIFY(QFile::link(QDir(at).filePath(QStringLiteral("nothing.png")),
                                QDir(at).filePath(QStringLiteral("dangling.png"))));
        }) << std::optional(PictureProblem::Missing);
#endif
        QTest::newRow("unreadable: a folder") << "folder.png" << Make([](const QString& at) {
            QDir(at).mkdir(QStringLiteral("folder.png"));
        }) << std::optional(PictureProblem::Unreadable);
#ifndef Q_OS_WIN
        // Windows has no FIFOs among its files.
        QTest::newRow("unreadable: a FIFO, which no read may wait on")
            << "fifo.png" << Make([](const QString& at) {
                   QCOMPARE(
                       ::mkfifo(QFile::encodeName(QDir(at).filePath("fifo.png")).constData(), 0600),
                       0);
               })
            << std::optional(PictureProblem::Unreadable);
#endif
        QTest::newRow("traversal") << "../outside.png" << Make([png](const QString& at) {
            QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("../outside.png")), png));
        }) << std::optional(PictureProblem::LeavesFolder);
        QTest::newRow("absolute") << root.filePath(QStringLiteral("abs.png"))
                                  << Make([this, png](const QString&) {
                                         QVERIFY(WriteFile(root.filePath(QStringLiteral("abs.png")),
                                                           png));
                                     })
                                  << std::optional(PictureProblem::LeavesFolder);
#ifndef Q_OS_WIN
        QTest::newRow("symlink out") << "out.png" << Make([this, png](const QString& at) {
            QVERIFY(WriteFile(root.filePath(QStringLiteral("secret.png")), png));
            QVERIFY(QFile::link(root.filePath(QStringLiteral("secret.png")),
                                QDir(at).filePath(QStringLiteral("out.png"))));
        }) << std::optional(PictureProblem::LeavesFolder);
        QTest::newRow("symlink to a neighbour with the folder's name as prefix")
            << "near.png" << Make([png](const QString& at) {
                   QVERIFY(WriteFile(at + QStringLiteral("-other.png"), png));
                   QVERIFY(QFile::link(at + QStringLiteral("-other.png"),
                                       QDir(at).filePath(QStringLiteral("near.png"))));
               })
            << std::optional(PictureProblem::LeavesFolder);
#endif
        QTest::newRow("bomb: 60000 x 60000")
            << "bomb.png" << file("bomb.png", greyPng(60000, 60000, false))
            << std::optional(PictureProblem::TooLarge);
        QTest::newRow("wrong type: a JPEG named .png")
            << "photo.png" << file("photo.png", jpeg) << std::optional(PictureProblem::WrongType);
        QTest::newRow("wrong type: text named .png") << "text.png" << file("text.png", "hello\n")
                                                     << std::optional(PictureProblem::WrongType);
        QTest::newRow("wrong type: text named .svg") << "text.svg" << file("text.svg", "hello\n")
                                                     << std::optional(PictureProblem::WrongType);
        QTest::newRow("wrong type: empty")
            << "empty.gif" << file("empty.gif", {}) << std::optional(PictureProblem::WrongType);
        QTest::newRow("truncated PNG") << "cut.png" << file("cut.png", png.left(png.size() / 2))
                                       << std::optional(PictureProblem::DoesNotDecode);
        QTest::newRow("a PNG of its header alone") << "head.png" << file("head.png", png.left(8))
                                                   << std::optional(PictureProblem::DoesNotDecode);
        QTest::newRow("broken SVG")
            << "broken.svg"
            << file("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\""
                                  " width=\"10\"><rect")
            << std::optional(PictureProblem::DoesNotDecode);
    }
    void readPicture() {
        QFETCH(QString, name);
        QFETCH(std::function<void(const QString&)>, make);
        QFETCH(std::optional<PictureProblem>, problem);
        const QByteArray kind = name.section(u'.', -1).toLatin1();
        if (problem != PictureProblem::WrongType && (kind == "svg" || kind == "webp") &&
            !PictureKindRead(kind))
            QSKIP(qPrintable(QStringLiteral("this build of Qt reads no .%1 pictures (no Qt SVG "
                                            "module, no WebP plugin): kindNotInBuild tries it")
                                 .arg(QString::fromLatin1(kind))));
        const QString at = folder(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        make(at);
        const PictureRead read = ReadPicture(at, name);
        QCOMPARE(read.problem, problem);
        QVERIFY(read.picture);
        QCOMPARE(read.picture->refused(), problem.has_value());
        if (!problem)
            QVERIFY(!read.picture->natural.isEmpty());
    }

    // A picture of a kind that this build of Qt cannot read is refused as
    // such, not as damaged, and --check says so; rows only where a kind is
    // missing (Windows' Qt of qtbase alone, without SVG and WebP).
    void kindNotInBuild_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Sound files of each kind: an SVG, and a WebP of one pixel
        // (lossless), written out since no WebP writer is there to make it.
        const QList<std::pair<QString, QByteArray>> kinds = {
            {QStringLiteral("a.svg"), kSvg},
            {QStringLiteral("a.webp"), QByteArray("RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00"
                                                  "\x2f\x00\x00\x00\x10\x07\x10\x11\x11\x88"
                                                  "\x88\xfe\x07\x00",
                                                  34)}};
        for (const auto& [name, bytes] : kinds) {
            if (!PictureKindRead(name.section(u'.', -1).toLatin1()))
                QTest::newRow(qPrintable(name)) << name << bytes;
        }
        if (PictureKindRead("svg") && PictureKindRead("webp"))
            QSKIP("this build reads SVG and WebP pictures");
    }
    void kindNotInBuild() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // Told by Qt's own list for a raster kind, not by the program alone.
        QCOMPARE(PictureKindRead("webp"), QImageReader::supportedImageFormats().contains("webp"));
        const QString at = folder(QStringLiteral("kind-") + name);
        QVERIFY(WriteFile(QDir(at).filePath(name), bytes));
        const PictureRead read = ReadPicture(at, name);
        QCOMPARE(read.problem, std::optional(PictureProblem::KindNotInBuild));
        QVERIFY(read.picture && read.picture->refused());
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("q.txt")),
                          "t\r\ns\r\n@" + name.toLatin1() + "\r\n1\r\n"));
        const CheckResult result =
            CheckQuestionFiles({NativePath(QDir(at).filePath(QStringLiteral("q.txt")))});
        QCOMPARE(result.exitStatus, 1);
        QVERIFY2(result.output.contains(
                     QStringLiteral("q.txt:3: このカリナムは、この拡張子の形式の絵を出せません")),
                 qPrintable(result.output));
        QVERIFY2(!result.output.contains(QStringLiteral("こわれていて")),
                 qPrintable(result.output));
    }

    // On every build: the refusal of a kind not in the build has its own
    // notice, which says that the file is not damaged.
    void kindNotInBuildHasItsNotice() {
        QCOMPARE(PictureNotice(PictureProblem::KindNotInBuild), LineNotice::PictureKindNotInBuild);
        const QString notice = LineNoticeText(LineNotice::PictureKindNotInBuild);
        QVERIFY2(notice.contains(QStringLiteral("この拡張子の形式の絵を出せません")),
                 qPrintable(notice));
        QVERIFY(notice != LineNoticeText(LineNotice::PictureDoesNotDecode));
        QVERIFY2(!notice.contains(QStringLiteral("こわれていて")), qPrintable(notice));
    }

    // A file that promises 50.4 million pixels, all of them there to decode
    // (200 MB), is refused by its header: reading it costs the process no
    // more memory than a small picture does.
    void bombCostsNoMemory() {
        const QString at = folder(QStringLiteral("bomb"));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("bomb.png")), greyPng(7100, 7100)));
        // The same kind of file within the limit decodes: the refusal is the
        // header's, not the decoder's.
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("fine.png")), greyPng(700, 700)));
        QCOMPARE(ReadPicture(at, QStringLiteral("fine.png")).problem, std::nullopt);
        const long before = peakKiB();
        const PictureRead read = ReadPicture(at, QStringLiteral("bomb.png"));
        const long grown = peakKiB() - before;
        QCOMPARE(read.problem, std::optional(PictureProblem::TooLarge));
        QVERIFY2(grown < 32L * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
    }

    // Pixels are decoded to what the largest board needs, no more, and the
    // budget of a file of many pictures makes each smaller.
    void decodesToTheLargestBoard() {
        const QString at = folder(QStringLiteral("large"));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("wide.jpg")),
                          encoded(filled({6000, 1500}, Qt::blue), "jpeg")));
        const PictureRead read = ReadPicture(at, QStringLiteral("wide.jpg"));
        QCOMPARE(read.problem, std::nullopt);
        QCOMPARE(read.picture->natural, QSize(6000, 1500));
        const QSizeF largest = PictureSlot(false).size() * kLargestBoardScale;
        QVERIFY(read.picture->pixels.width() <= qCeil(largest.width()));
        QVERIFY(read.picture->pixels.height() <= qCeil(largest.height()));
        QVERIFY(read.picture->pixels.width() >= qFloor(largest.width()) - 1 ||
                read.picture->pixels.height() >= qFloor(largest.height()) - 1);
        // A file past what the pictures of a file may read together.
        QCOMPARE(ReadPicture(at, QStringLiteral("wide.jpg"), 1, read.bytes - 1).problem,
                 std::optional(PictureProblem::TooLarge));
        QCOMPARE(ReadPicture(at, QStringLiteral("wide.jpg"), 1, read.bytes).problem, std::nullopt);
        // Never up.
        QCOMPARE(DecodeBound(QSize(40, 30), 1), QSize(40, 30));
        // 199 pictures share the budget.
        const QSize each = DecodeBound(QSize(6000, 1500), 199);
        QVERIFY(qint64(each.width()) * each.height() * 199 <= kPictureBudgetPixels);
    }

    // Where a picture goes in its slot, as values: proportions kept,
    // centred, a raster picture no more than twice its size in device
    // pixels, an SVG as large as fits.
    void pictureRect_data() {
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<QRectF>("slot");
        QTest::addColumn<qreal>("devicePixels");
        QTest::addColumn<QRectF>("place");
        QTest::newRow("wide slot, tall picture")
            << QSizeF(300, 600) << false << QRectF(0, 0, 900, 200) << 1.0
            << QRectF(400, 0, 100, 200);
        QTest::newRow("tall slot, wide picture")
            << QSizeF(800, 400) << false << QRectF(0, 0, 200, 600) << 1.0
            << QRectF(0, 250, 200, 100);
        QTest::newRow("square slot, small raster not upscaled past twice")
            << QSizeF(40, 30) << false << QRectF(0, 0, 400, 400) << 1.0 << QRectF(160, 170, 80, 60);
        QTest::newRow("the same at a board twice as large")
            << QSizeF(40, 30) << false << QRectF(0, 0, 400, 400) << 2.0 << QRectF(180, 185, 40, 30);
        QTest::newRow("a small SVG fills the slot")
            << QSizeF(40, 30) << true << QRectF(0, 0, 400, 400) << 1.0 << QRectF(0, 50, 400, 300);
    }
    void pictureRect() {
        QFETCH(QSizeF, natural);
        QFETCH(bool, vector);
        QFETCH(QRectF, slot);
        QFETCH(qreal, devicePixels);
        QFETCH(QRectF, place);
        QCOMPARE(PictureRect(natural, vector, slot, devicePixels), place);
    }

    // The board draws the picture where PictureRect puts it, at the board's
    // scale, in boards of three shapes: the design's, a wide one (a
    // projector of 21:9) and a tall one (a portrait screen).
    void scaledIntoBoards_data() {
        QTest::addColumn<QSize>("viewSize");
        QTest::newRow("the design's") << QSize(977, 505);
        QTest::newRow("wide") << QSize(2100, 600);
        QTest::newRow("tall") << QSize(600, 1000);
    }
    void scaledIntoBoards() {
        QFETCH(QSize, viewSize);
        if (!PictureKindRead("svg"))
            QSKIP("draws an SVG answer: this build of Qt has no SVG module");
        auto picture = std::make_shared<PictureImage>();
        picture->name = QStringLiteral("red.png");
        picture->natural = QSize(400, 300);
        picture->pixels = filled(picture->natural, QColor(220, 0, 0))
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        auto svg = std::make_shared<PictureImage>();
        svg->name = QStringLiteral("red.svg");
        svg->natural = QSize(40, 20);
        svg->svg = kSvg;
        BoardView view;
        view.resize(viewSize);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        BoardPicture shown;
        shown.bannersShown = false;
        shown.questionShown = true;
        shown.question = pictureRows(picture->name, picture);
        shown.answerShown = true;
        shown.answer = pictureRows(svg->name, svg);
        shown.answerInk = Qt::blue;
        view.showPicture(shown);
        QWidget* board = view.boardArea();
        const QImage pixels = board->grab().toImage();
        const qreal s = board->width() / 977.0;
        for (const bool answer : {false, true}) {
            const QRectF slot = PictureSlot(answer);
            const QRectF expected = PictureRect(answer ? QSizeF(40, 20) : QSizeF(400, 300), answer,
                                                QRectF(slot.topLeft() * s, slot.size() * s), 1);
            const QRect drawn =
                inkOf(pixels.copy(QRectF(slot.topLeft() * s, slot.size() * s).toAlignedRect()),
                      answer ? QColor(255, 0, 0) : QColor(220, 0, 0))
                    .translated(
                        QRectF(slot.topLeft() * s, slot.size() * s).toAlignedRect().topLeft());
            QVERIFY2(std::abs(drawn.left() - expected.left()) <= 2 &&
                         std::abs(drawn.right() + 1 - expected.right()) <= 2 &&
                         std::abs(drawn.top() - expected.top()) <= 2 &&
                         std::abs(drawn.bottom() + 1 - expected.bottom()) <= 2,
                     qPrintable(QStringLiteral("%1: drawn %2,%3 %4x%5, expected %6,%7 %8x%9")
                                    .arg(answer ? "answer" : "question")
                                    .arg(drawn.x())
                                    .arg(drawn.y())
                                    .arg(drawn.width())
                                    .arg(drawn.height())
                                    .arg(expected.x())
                                    .arg(expected.y())
                                    .arg(expected.width())
                                    .arg(expected.height())));
            // Proportions kept.
            const qreal ratio = answer ? 2.0 : 4.0 / 3.0;
            QVERIFY(std::abs(drawn.width() / qreal(drawn.height()) - ratio) < 0.05);
        }
    }

    // A refused picture shows a plain frame with its name, not nothing.
    void refusedShowsAFrame() {
        BoardView view;
        view.resize(977, 505);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        BoardPicture empty;
        empty.bannersShown = false;
        view.showPicture(empty);
        const QImage before = view.boardArea()->grab().toImage();
        BoardPicture shown = empty;
        shown.questionShown = true;
        auto refused = std::make_shared<PictureImage>();
        refused->name = QStringLiteral("gone.png");
        shown.question = pictureRows(refused->name, refused);
        view.showPicture(shown);
        const QImage after = view.boardArea()->grab().toImage();
        const QRect slot = PictureSlot(false).toAlignedRect();
        QVERIFY(before.copy(slot) != after.copy(slot));
        QVERIFY(!inkOf(after.copy(slot), QColor(0x80, 0x80, 0x80)).isEmpty());
    }

    // What is rendered ahead during the wait is shown at the deadline by a
    // copy: nothing is scaled then.
    void drawnAheadShowsByACopy() {
        auto picture = std::make_shared<PictureImage>();
        picture->name = QStringLiteral("red.png");
        picture->natural = QSize(400, 300);
        picture->pixels =
            filled(picture->natural, Qt::red).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        BoardView view;
        view.resize(1600, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        BoardAhead ahead;
        ahead.question = pictureRows(picture->name, picture, QStringLiteral("赤"));
        view.prepare(ahead);
        PictureRow* row = PictureRow::on(*view.boardArea(), false);
        QVERIFY(row);
        const int rendered = row->renderCount();
        QCOMPARE(rendered, 1);
        BoardPicture shown;
        shown.bannersShown = false;
        shown.questionShown = true;
        shown.question = *ahead.question;
        view.showPicture(shown);
        (void)view.boardArea()->grab();
        QCOMPARE(row->renderCount(), rendered);
        // A board of a file without pictures gets no layer at all.
        BoardView plain;
        plain.showPicture(BoardPicture{});
        QVERIFY(!PictureRow::on(*plain.boardArea(), false));
    }

    // The load reads the pictures on its worker, from the folder, each name
    // once, and says what it refused.
    void loadReadsPicturesOnTheWorker() {
        const QString at = folder(QStringLiteral("load"));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("a.png")),
                          encoded(filled({40, 30}, Qt::red), "png")));
        FakePlatform platform;
        platform.folder = at;
        platform.files[QStringLiteral("q.txt")] =
            "t\r\ns\r\n@a.png\r\n1\r\n@gone.png\r\n@a.png\r\n";
        QuestionFiles files(platform);
        QSignalSpy finished(&files, &QuestionFiles::loadFinished);
        QVERIFY(files.load(QStringLiteral("q.txt")));
        QCOMPARE(finished.size(), 0); // nothing read on the window's thread
        platform.runDue();
        QTRY_COMPARE(finished.size(), 1);
        const auto read = finished.first().at(2).value<QuestionFileText>();
        QCOMPARE(read.pictures.size(), 2);
        QVERIFY(!read.pictures.value(QStringLiteral("a.png"))->refused());
        QVERIFY(read.pictures.value(QStringLiteral("gone.png"))->refused());
        QCOMPARE(read.pictureProblems, (QHash<QString, PictureProblem>{
                                           {QStringLiteral("gone.png"), PictureProblem::Missing}}));
        QuestionBank bank;
        bank.store(read.lines, read.pictures);
        QCOMPARE(bank.question(1).picture, bank.answer(2).picture); // kept once
    }

    // The window loads the pictures with the file, says by line which it
    // refused, and its board shows the question's picture in a run.
    void windowShowsAndNotices() {
        WindowDriver driver;
        driver.folder = folder(QStringLiteral("window"));
        QVERIFY(WriteFile(driver.path(QStringLiteral("a.png")),
                          encoded(filled({40, 30}, Qt::red), "png")));
        QVERIFY(WriteFile(driver.path(QStringLiteral("q.txt")),
                          "t\r\ns\r\n@a.png\r\n1\r\n@b.png\r\n2\r\n"));
        driver.openWindow();
        driver.load(QStringLiteral("q.txt"));
        QTRY_VERIFY(driver.caption(Role::Notice).contains(QStringLiteral("5行目：")));
        QVERIFY2(
            driver.caption(Role::Notice)
                .contains(QStringLiteral("絵のファイルが、問題ファイルのフォルダーにありません")),
            qPrintable(driver.caption(Role::Notice)));
        auto* board = driver.control<QWidget>(Role::Board);
        driver.button(Role::StartButton)->click();
        QCoreApplication::processEvents();
        PictureRow* pictures = PictureRow::on(*board, false);
        QVERIFY(pictures);
        const QImage shown = board->grab().toImage();
        QVERIFY(!inkOf(shown, Qt::red).isEmpty());
        QCOMPARE(driver.questionRow(RowSet::Main), QString());
        driver.closeWindow();
    }

    // In a run, the answer's picture is scaled during the question's wait:
    // the deadline that shows it copies pixels, and renders nothing.
    void deadlineRendersNothing() {
        WindowDriver driver;
        driver.folder = folder(QStringLiteral("deadline"));
        QVERIFY(WriteFile(driver.path(QStringLiteral("q.png")),
                          encoded(filled({40, 30}, Qt::red), "png")));
        QVERIFY(WriteFile(driver.path(QStringLiteral("a.png")),
                          encoded(filled({60, 30}, Qt::green), "png")));
        QVERIFY(WriteFile(driver.path(QStringLiteral("q.txt")), "t\r\ns\r\n@q.png\r\n@a.png\r\n"));
        driver.openWindow();
        driver.load(QStringLiteral("q.txt"));
        driver.control<QComboBox>(Role::SpeedBox)->setEditText(QStringLiteral("1"));
        driver.control<QCheckBox>(Role::AnswersCheck)->setChecked(true);
        auto* board = driver.control<QWidget>(Role::Board);
        int renders = -1;
        bool answerDrawn = false;
        // Half way through the question's wait, and just after its end.
        driver.platform->after(2000, [&] {
            QCoreApplication::processEvents();
            renders = PictureRow::on(*board, false)->renderCount();
        });
        driver.platform->after(4100, [&] {
            QCoreApplication::processEvents();
            answerDrawn = !inkOf(board->grab().toImage(), Qt::green).isEmpty();
            QCOMPARE(PictureRow::on(*board, false)->renderCount(), renders);
        });
        driver.button(Role::StartButton)->click();
        driver.platform->runUntil(driver.platform->nowMs() + 4200);
        QVERIFY(renders >= 2); // the question's, and the answer's ahead
        QVERIFY(answerDrawn);
        driver.closeWindow();
    }

    // --check names each refusal by its line and counts the pictures.
    void checkReport() {
        const QString at = folder(QStringLiteral("check"));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("a.png")),
                          encoded(filled({40, 30}, Qt::red), "png")));
        QVERIFY(
            WriteFile(QDir(at).filePath(QStringLiteral("bomb.png")), greyPng(60000, 60000, false)));
        QVERIFY(
            WriteFile(QDir(at).filePath(QStringLiteral("q.txt")),
                      "t\r\ns\r\n@a.png\r\n1\r\n@../x.png\r\n2\r\n@bomb.png\r\n@nothing.png\r\n"));
        const CheckResult result =
            CheckQuestionFiles({NativePath(QDir(at).filePath(QStringLiteral("q.txt")))});
        QCOMPARE(result.exitStatus, 1);
        const QString& out = result.output;
        QVERIFY2(out.contains(QStringLiteral("絵は 4 枚です（3 枚は出せません）。")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("q.txt:5: 絵は、問題ファイルのフォルダー")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("q.txt:7: 絵が大きすぎます")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("q.txt:8: 絵のファイルが、問題ファイルのフォルダーに"
                                             "ありません")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("4 pictures, 3 refused")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("q.txt:3:")), qPrintable(out));
    }

    // Printed cards and worksheets hold the pictures as images of the page,
    // the worksheet's answer page too; an SVG is drawn as vectors.
    void pdfHoldsThePictures_data() {
        QTest::addColumn<PrintKind>("kind");
        QTest::newRow("cards") << PrintKind::Cards;
        QTest::newRow("sheet") << PrintKind::Sheet;
    }
    void pdfHoldsThePictures() {
        QFETCH(PrintKind, kind);
#ifdef Q_OS_WIN
        QSKIP("reads the PDF with poppler-utils, which a Windows program under wine cannot "
              "start (as tst_print, label poppler): the tries under wine read the Windows "
              "program's PDFs with them");
#endif
        if (!PictureKindRead("svg"))
            QSKIP("prints an SVG: this build of Qt has no SVG module");
        const QString at = folder(QStringLiteral("pdf%1").arg(int(kind)));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("q.png")),
                          encoded(filled({300, 200}, Qt::red), "png")));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("a.png")),
                          encoded(filled({200, 200}, Qt::green), "png")));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("v.svg")), kSvg));
        QVERIFY(WriteFile(QDir(at).filePath(QStringLiteral("q.txt")),
                          ShiftJis(QStringLiteral("題\r\n副\r\n@q.png 説明\r\nこたえ\r\n"
                                                  "@v.svg\r\n@a.png\r\n"))));
        const QString pdf = QDir(at).filePath(QStringLiteral("out.pdf"));
        const PdfResult result =
            WriteQuestionPdf(kind, NativePath(QDir(at).filePath("q.txt")), NativePath(pdf));
        QCOMPARE(result.exitStatus, 0);
        const QStringList images =
            runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                .split(u'\n', Qt::SkipEmptyParts)
                .mid(2);
        // The two rasters, one on the front or question page, one on the
        // back or answer page; the SVG is no image.
        QCOMPARE(images.size(), 2);
        QVERIFY2(images[0].trimmed().startsWith(u'1'), qPrintable(images.join(u'\n')));
        QVERIFY2(images[1].trimmed().startsWith(u'2'), qPrintable(images.join(u'\n')));
        // At print resolution: no more than 300 dpi wherever it stands on
        // the page, and the caption is text.
        for (const QString& image : images) {
            const QStringList fields = image.simplified().split(u' ');
            QVERIFY2(fields.size() > 12 && fields[12].toInt() <= 301, qPrintable(image));
        }
        QVERIFY(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("説明")));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
