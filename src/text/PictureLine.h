#pragma once

#include <QString>
#include <QStringView>

#include <optional>

/// A picture line of a question file: "@" or "＠" followed by the name of a
/// picture file (a path under the question file's folder, "顕微鏡.png" or
/// "理科/顕微鏡.png"), and after the name and a blank the caption drawn
/// under the picture. Only the line's text is looked at here: whether the
/// file is there, and what it holds, the load finds out.
struct PictureLine {
    /// The file's name as written, with "\" read as "/".
    QString name;
    /// The text after the name, trimmed; empty for none.
    QString caption;
    bool operator==(const PictureLine&) const = default;
};

/// The endings of the names that make a line a picture line, in any case.
inline constexpr const char16_t* kPictureEndings[] = {u".png", u".jpg",  u".jpeg", u".gif",
                                                      u".bmp", u".webp", u".svg"};

/// Whether `name` ends in one of kPictureEndings, in any case, with a
/// character before the ending.
bool HasPictureEnding(QStringView name);

/// The picture that `line` (as the bank stores it: blanks at its end left
/// off) names, or none for every other line. A picture line begins with "@"
/// or "＠" and then, without a blank, the name: the text up to the first
/// blank (half-width or ideographic) before which it ends in a picture
/// ending, or up to the line's end, so "@my map.png 地図" names "my map.png"
/// with the caption "地図". A line whose "@" is followed by anything else
/// ("@3", "@ home.png", "@地図") is no picture line and stays text.
std::optional<PictureLine> ParsePictureLine(QStringView line);

/// Whether `name` is a name in the question file's folder or a folder under
/// it as far as its text goes: not empty, no absolute path ("/x.png",
/// "C:x.png", "//server/x.png") and no part "..". Links that
/// point outside the folder are for the load to find.
bool StaysInFolder(QStringView name);
