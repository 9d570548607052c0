#pragma once

#include "bank/QuestionFile.h"
#include "layout/RowSet.h"
#include "text/Line.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

/// The pictures of picture lines: reading them next to the question file,
/// where they go on a board or a card, and drawing them on any painter.
/// Nothing here keeps a rendering (the board's PictureRow does) or knows a
/// widget.

/// A picture as the load decoded it: a raster picture's pixels, decoded to
/// at most what the largest board needs, or an SVG's text, drawn as vectors
/// at any size; neither for a picture the load refused, which draws as a
/// plain frame with its name.
struct PictureImage {
    QString name;
    QImage pixels;
    QByteArray svg;
    /// The picture's own size in pixels (an SVG's default size).
    QSize natural;
    bool refused() const { return pixels.isNull() && svg.isEmpty(); }
};

/// The largest factor at which a board is drawn: a board filling a
/// 3840 x 2160 screen is 3.93 times the design's.
inline constexpr qreal kLargestBoardScale = 4;

/// The pixels that the pictures of one file may take together, decoded: a
/// file of 199 pictures decodes each smaller rather than take gigabytes.
inline constexpr qint64 kPictureBudgetPixels = qint64(128) * 1024 * 1024;

/// The size of a picture's caption, in the design's points: the exponent
/// row's, half the rows'.
inline constexpr qreal kPictureCaptionPoints = 24;

/// Raster pictures are drawn at most this many device pixels to one of
/// their own: past that they turn soft. An SVG is drawn at any size.
inline constexpr qreal kMostUpscale = 2;

/// What reading one picture gave: the picture (a refused one without
/// pixels) and, for a refused one, why.
struct PictureRead {
    std::shared_ptr<const PictureImage> picture;
    std::optional<PictureProblem> problem;
    /// The bytes of the file that were read, for a picture taken.
    qint64 bytes = 0;
};

/// The most bytes that the picture files of one question file may take
/// together; a picture past them is refused as too large.
inline constexpr qint64 kMaxPictureBytesInAll = qint64(256) * 1024 * 1024;

/// Reads the picture `name` (as a picture line writes it) under the folder
/// `folder`, one of `pictures` of a file, decoding a raster picture to at
/// most DecodeBound (by QImageReader's scaled size, never up), reading no
/// more than `mostBytes` of it (and never more than kMaxPictureBytes).
/// Refuses a name that leaves the folder, by its text or through a link; a
/// file that is missing, not a regular file or unreadable; a file larger
/// than kMaxPictureBytes or whose header promises more than
/// kMaxPicturePixels pixels, before any pixel is decoded; a file whose
/// content is not a picture of its name's ending (a JPEG named .png, a text
/// file); a picture of a kind this build cannot read (PictureKindRead);
/// and a picture that does not decode. Blocking: for a worker.
PictureRead ReadPicture(const QString& folder, const QString& name, int pictures = 1,
                        qint64 mostBytes = kMaxPictureBytes);

/// Whether this build reads pictures of `format` as QImageReader names it
/// ("png", "jpeg", "gif", "bmp", "webp"; "svg" for an SVG): a raster kind
/// by Qt's image plugins, an SVG by the Qt SVG module. Windows builds of Qt
/// without those parts read no SVG and no WebP.
bool PictureKindRead(const QByteArray& format);

/// The size to which a picture of `natural` pixels is decoded when `pictures`
/// pictures of a file are decoded: the largest that a board at
/// kLargestBoardScale needs for it, less while they would take more than
/// kPictureBudgetPixels together.
QSize DecodeBound(QSize natural, int pictures);

/// Reads the picture of every picture line of `read` under `folder`, each
/// name once, into `read.pictures`, and why each refused one was refused
/// into `read.pictureProblems`. Blocking: for the load's worker.
void ReadPictures(QuestionFileText& read, const QString& folder);

/// The slot of a picture on the board and on a card, in the design's
/// pixels: the question's over the rows' area above the answer rows, the
/// answer's below it.
QRectF PictureSlot(bool answer);

/// Where a picture of `natural` pixels goes in `slot`, in a painter's
/// coordinates whose one unit is `devicePixels` device pixels: as large as
/// fits, proportions kept, centred, a raster picture (`vector` false) no
/// larger than kMostUpscale device pixels to one of its own. `slot` leaves
/// room for a caption under it when `captionHeight` is given.
QRectF PictureRect(QSizeF natural, bool vector, const QRectF& slot, qreal devicePixels,
                   qreal captionHeight = 0);

/// The height of a caption's line under a picture, in the design's pixels.
qreal PictureCaptionHeight();

/// The part of its slot (PictureSlot(answer)) that the picture of `rows`
/// and its caption take, in the design's pixels, the picture as large as
/// fits: what a printed card or a worksheet scales into its place. Empty
/// for rows without a picture.
QRectF PictureExtent(const RowSet& rows, bool answer);

/// Draws the picture of `rows` (RowSet::picture) in `slot` of the painter's
/// coordinates, with its caption under it in `ink` and the row face at
/// `captionPoints` of the painter's units; a picture refused or not read as
/// a plain frame with its name. Nothing for rows without a picture. On a
/// device of more than 300 dpi (a printer, a PDF) a raster picture is
/// limited and embedded as at 300 dpi, an SVG drawn as vectors.
void PaintPicture(QPainter& painter, const RowSet& rows, const QRectF& slot, const QColor& ink,
                  qreal captionPoints);
