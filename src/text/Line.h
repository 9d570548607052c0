#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>

/// What a line of a question file is for the layout, decided once when the
/// file is loaded.
enum class LineClass : qint8 {
    /// Holds a half-width character and does not begin with "&": laid out
    /// by the expression markup ("3+4", "[1/2]", "x^2").
    Expression,
    /// Holds no half-width character: shown as text ("漢字　かんじ").
    WideText,
    /// Began with a half-width "&", which is not kept: shown as text,
    /// although it holds half-width characters ("&apple").
    MarkedText,
    /// "@" or "＠" and the name of a picture file (see ParsePictureLine):
    /// shown as the picture, the text being the line as written.
    Picture,
};

/// A picture as the load decoded it, or the frame of one it refused. Its
/// pixels are QtGui's (paint/Picture.h); the layers below carry it by
/// pointer without looking into it.
struct PictureImage;

/// The pictures of a loaded file, by the names that its picture lines
/// write: each decoded once, however many lines show it.
using PictureShelf = QHash<QString, std::shared_ptr<const PictureImage>>;

/// One line as the bank stores it and the layout takes it: its text and its
/// class.
struct Line {
    Line() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a line is written {text, class}.
    Line(QString text, LineClass lineClass = LineClass::Expression,
         std::shared_ptr<const PictureImage> picture = {})
        : text(std::move(text)), lineClass(lineClass), picture(std::move(picture)) {}
    QString text;
    LineClass lineClass = LineClass::Expression;
    /// For a picture line, its picture once the load has it; none for every
    /// other line and for a bank stored without pictures.
    std::shared_ptr<const PictureImage> picture;
    bool operator==(const Line&) const = default;
};
