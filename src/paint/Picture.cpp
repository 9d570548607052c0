#include "paint/Picture.h"

#include "bank/QuestionBank.h"
#include "paint/Fonts.h"
#include "platform/LocalFile.h"
#include "text/PictureLine.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#if KARINAM_SVG
#include <QSvgRenderer>
#endif

#include <algorithm>
#include <cmath>

namespace {

#if KARINAM_SVG
constexpr bool kReadsSvg = true;
#else
constexpr bool kReadsSvg = false;
#endif

// The format that the content of a file of the ending of `name` must have,
// as QImageReader names it; "svg" for an SVG.
QByteArray formatOfEnding(const QString& name) {
    const QString ending = name.section(u'.', -1).toLower();
    if (ending == u"jpg" || ending == u"jpeg")
        return "jpeg";
    return ending.toLatin1();
}

// The raster format that `bytes` begin with, by their signature; empty for
// none. Told here rather than by the image plugins, so that a file of a
// kind whose plugin is missing is not taken for a file of no kind.
QByteArray formatOfContent(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    return {};
}

// Whether `bytes` look like the text of an SVG: an "<svg" element near the
// start, after an XML declaration, comments or a doctype.
bool looksLikeSvg(const QByteArray& bytes) {
    return bytes.left(4096).contains("<svg");
}

PictureRead refused(const QString& name, PictureProblem problem) {
    auto picture = std::make_shared<PictureImage>();
    picture->name = name;
    return {std::move(picture), problem};
}

} // namespace

bool PictureKindRead(const QByteArray& format) {
    if (format == "svg")
        return kReadsSvg;
    return QImageReader::supportedImageFormats().contains(format);
}

QSize DecodeBound(QSize natural, int pictures) {
    if (natural.isEmpty())
        return natural;
    // The largest slot at the largest board: a picture never needs more.
    const QSizeF slot = PictureSlot(false).size() * kLargestBoardScale;
    QSizeF fit = QSizeF(natural).scaled(slot, Qt::KeepAspectRatio);
    if (fit.width() > natural.width())
        fit = natural;
    const qreal pixels = fit.width() * fit.height();
    const qreal share = qreal(kPictureBudgetPixels) / std::max(1, pictures);
    if (pixels > share)
        fit *= std::sqrt(share / pixels);
    return QSize(std::max(1, int(fit.width())), std::max(1, int(fit.height())));
}

PictureRead ReadPicture(const QString& folder, const QString& name, int pictures,
                        qint64 mostBytes) {
    mostBytes = std::min(mostBytes, kMaxPictureBytes);
    if (!StaysInFolder(name))
        return refused(name, PictureProblem::LeavesFolder);
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QFileInfo entry(QDir(folder).filePath(name));
    if (base.isEmpty() || (!entry.exists() && !entry.isSymLink()))
        return refused(name, PictureProblem::Missing);
    // Through its links, the file must lie under the folder: a link to
    // /etc/passwd or into another pupil's folder is refused.
    const QString target = entry.canonicalFilePath();
    if (target.isEmpty())
        return refused(name, PictureProblem::Missing);
    if (!target.startsWith(base + u'/'))
        return refused(name, PictureProblem::LeavesFolder);
    // Opened as a question file is, without blocking and looked at through
    // the descriptor: a FIFO put in the picture's place between the look
    // above and the open cannot hold the worker up.
    const OpenedFile file = OpenFilePath(NativePath(target));
    switch (file.problem) {
    case OpenProblem::None:
        break;
    case OpenProblem::NotFound:
    case OpenProblem::DanglingLink:
        return refused(name, PictureProblem::Missing);
    default:
        return refused(name, PictureProblem::Unreadable);
    }
    if (file.device->size() > mostBytes)
        return refused(name, PictureProblem::TooLarge);
    QByteArray bytes = file.device->read(mostBytes + 1);
    if (bytes.size() > mostBytes)
        return refused(name, PictureProblem::TooLarge);
    if (bytes.size() < file.device->size())
        return refused(name, PictureProblem::Unreadable);

    const QByteArray format = formatOfEnding(name);
    if (format == "svg") {
        if (!looksLikeSvg(bytes))
            return refused(name, PictureProblem::WrongType);
#if !KARINAM_SVG
        return refused(name, PictureProblem::KindNotInBuild);
#else
        const QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return refused(name, PictureProblem::DoesNotDecode);
        auto picture = std::make_shared<PictureImage>();
        picture->name = name;
        picture->natural = renderer.defaultSize();
        if (picture->natural.isEmpty())
            picture->natural = renderer.viewBoxF().size().toSize();
        if (picture->natural.isEmpty())
            return refused(name, PictureProblem::DoesNotDecode);
        const qint64 read = bytes.size();
        picture->svg = std::move(bytes);
        return {std::move(picture), std::nullopt, read};
#endif
    }
    if (formatOfContent(bytes) != format)
        return refused(name, PictureProblem::WrongType);
    if (!PictureKindRead(format))
        return refused(name, PictureProblem::KindNotInBuild);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The header's size first: a 60000 x 60000 picture is refused before
    // any of its pixels is decoded.
    const QSize natural = reader.size();
    if (natural.isEmpty())
        return refused(name, PictureProblem::DoesNotDecode);
    if (qint64(natural.width()) * natural.height() > kMaxPicturePixels)
        return refused(name, PictureProblem::TooLarge);
    const QSize scaled = DecodeBound(natural, pictures);
    if (scaled.width() < natural.width())
        reader.setScaledSize(scaled);
    QImage pixels = reader.read();
    if (pixels.isNull())
        return refused(name, PictureProblem::DoesNotDecode);
    auto picture = std::make_shared<PictureImage>();
    picture->name = name;
    picture->natural = natural;
    // The format the painters draw fastest, converted here rather than at a
    // deadline.
    picture->pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return {std::move(picture), std::nullopt, bytes.size()};
}

void ReadPictures(QuestionFileText& read, const QString& folder) {
    QStringList names;
    QSet<QString> seen;
    for (const QString& text : std::as_const(read.lines)) {
        const Line line = Classify(text);
        if (line.lineClass != LineClass::Picture)
            continue;
        const QString name = ParsePictureLine(line.text)->name;
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    // The bytes of all the files together are bounded too: 199 files of
    // 64 MiB would keep the load at work for minutes.
    qint64 bytesLeft = kMaxPictureBytesInAll;
    for (const QString& name : std::as_const(names)) {
        const PictureRead one = ReadPicture(folder, name, int(names.size()), bytesLeft);
        bytesLeft -= one.bytes;
        read.pictures.insert(name, one.picture);
        if (one.problem)
            read.pictureProblems.insert(name, *one.problem);
    }
}

QRectF PictureSlot(bool answer) {
    // Under the header band (which ends at 100 px) down to the answer rows
    // (from 316 px), and from there to the board's foot (505 px), inside
    // the rows' margins.
    return answer ? QRectF(20, 316, 937, 184) : QRectF(20, 104, 937, 206);
}

QRectF PictureRect(QSizeF natural, bool vector, const QRectF& slot, qreal devicePixels,
                   qreal captionHeight) {
    const QRectF room(slot.topLeft(), QSizeF(slot.width(), slot.height() - captionHeight));
    if (natural.isEmpty() || room.isEmpty())
        return {};
    QSizeF size = natural.scaled(room.size(), Qt::KeepAspectRatio);
    if (!vector && devicePixels > 0) {
        const QSizeF sharpest = natural * kMostUpscale / devicePixels;
        if (size.width() > sharpest.width())
            size = sharpest;
    }
    return QRectF(room.center() - QPointF(size.width(), size.height()) / 2, size);
}

qreal PictureCaptionHeight() {
    return kPictureCaptionPoints * 96 / 72 * 1.4;
}

namespace {

// The frame of a refused picture in `slot`: the slot's height, four thirds
// of it wide.
QRectF frameIn(const QRectF& slot, qreal captionHeight) {
    const qreal height = slot.height() - captionHeight;
    const QSizeF frame(std::min(slot.width(), height * 4 / 3), height);
    return QRectF(QPointF(slot.center().x() - frame.width() / 2, slot.top()), frame);
}

} // namespace

QRectF PictureExtent(const RowSet& rows, bool answer) {
    if (!rows.picture)
        return {};
    const QRectF slot = PictureSlot(answer);
    const qreal captionHeight = rows.picture->caption.isEmpty() ? 0 : PictureCaptionHeight();
    const PictureImage* image = rows.image.get();
    QRectF place = image && !image->refused()
                       ? PictureRect(image->natural, true, slot, 0, captionHeight)
                       : frameIn(slot, captionHeight);
    if (captionHeight > 0) {
        // The caption's line, as wide as the slot allows it to be read.
        place.setBottom(slot.bottom());
        const qreal half = std::max(place.width(), slot.width() / 2) / 2;
        place.setLeft(std::max(slot.left(), slot.center().x() - half));
        place.setRight(std::min(slot.right(), slot.center().x() + half));
    }
    return place;
}

void PaintPicture(QPainter& painter, const RowSet& rows, const QRectF& slot, const QColor& ink,
                  qreal captionPoints) {
    if (!rows.picture)
        return;
    RegisterFontSubstitutes();
    QFont face(kRowFace);
    face.setPixelSize(std::max(1, qRound(captionPoints * 96 / 72)));
    const QString& caption = rows.picture->caption;
    const qreal captionHeight =
        caption.isEmpty() ? 0 : PictureCaptionHeight() * captionPoints / kPictureCaptionPoints;
    const QTransform toDevice = painter.deviceTransform();
    qreal devicePixels = std::sqrt(std::abs(toDevice.determinant()));
    // On paper a picture's pixel is judged at 300 dpi, not at the PDF's own
    // resolution, and embedded at no more than that.
    constexpr qreal kPrintDpi = 300;
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    const qreal printFactor = dpi > kPrintDpi ? kPrintDpi / dpi : 1;
    devicePixels *= printFactor;
    const PictureImage* image = rows.image.get();

    painter.save();
    if (image && !image->refused()) {
        const bool vector = !image->svg.isEmpty();
        const QRectF place = PictureRect(image->natural, vector, slot, devicePixels, captionHeight);
        if (vector) {
#if KARINAM_SVG
            QSvgRenderer renderer(image->svg);
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&painter, place);
#endif
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize printed = (place.size() * devicePixels).toSize();
            if (printFactor < 1 && printed.width() < image->pixels.width() && !printed.isEmpty())
                painter.drawImage(place, image->pixels.scaled(printed, Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation));
            else
                painter.drawImage(place, image->pixels);
        }
    } else {
        // A plain frame with the picture's name: the teacher sees which
        // picture is missing.
        const QRectF box = frameIn(slot, captionHeight);
        QPen pen(QColor(0x80, 0x80, 0x80));
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(1, 1, -1, -1));
        QFont small = face;
        small.setPixelSize(std::max(1, qRound(face.pixelSize() * 0.6)));
        painter.setFont(small);
        painter.drawText(box.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWrapAnywhere,
                         rows.picture->name);
    }
    if (!caption.isEmpty()) {
        painter.setPen(ink);
        painter.setFont(face);
        const QRectF line(slot.left(), slot.bottom() - captionHeight, slot.width(), captionHeight);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
    painter.restore();
}
