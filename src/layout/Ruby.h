#pragma once

#include "text/Line.h"

#include <QList>
#include <QString>
#include <QStringView>

/// Furigana as a question file writes it, after the Aozora Bunko's marks:
/// "｜図書館《としょかん》" gives the base "図書館" the reading "としょかん"
/// (the half-width "|" counts as "｜"), and "海《うみ》の水" without "｜"
/// gives it to the run of kanji just before "《" (with "々", "〆" and "ヶ":
/// "人々《ひとびと》"). Pure functions of a line; they lay nothing out into
/// rows, draw nothing and say nothing in words.

/// The longest reading, in characters (clusters, see Clusters).
inline constexpr qsizetype kLongestReading = 20;

/// What keeps the marks of a line from being read as furigana.
enum class RubyError : qint8 {
    None,
    /// A "《" without its "》" (or with another "《" before it).
    Unclosed,
    /// "《》" with nothing between.
    EmptyReading,
    /// A "《" with no base before it: "｜《よみ》", "《よみ》" at the start of
    /// the line or after kana ("の《よみ》").
    NoBase,
    /// A reading of more than kLongestReading characters.
    LongReading,
    /// In an expression line, a reading inside a fraction "[…/…]", or on a
    /// root's or a power's argument ("r", "^" right before its base), where
    /// the markup's rows leave no room above.
    InMarkup,
};

/// One reading over a base of the plain text.
struct RubyAnnotation {
    /// The base, in code units of RubyText::plain.
    qsizetype baseStart = 0;
    qsizetype baseLength = 0;
    QString reading;
    bool operator==(const RubyAnnotation&) const = default;
};

/// A line's text with its marks of furigana taken out, and the readings.
struct RubyText {
    /// The text without "｜《…》" marks. A "｜" that no reading follows and
    /// a "》" that closes none stay in it as text.
    QString plain;
    /// In the order of their bases, which never overlap.
    QList<RubyAnnotation> annotations;
    /// The first fault of the line. A line with one keeps its text as it
    /// is, marks and all, and has no annotations: nothing is lost.
    RubyError error = RubyError::None;
    bool operator==(const RubyText&) const = default;
};

/// Whether `text` holds a "《", without which no line has furigana: a file
/// without one reads and lays out exactly as before furigana.
bool HoldsRubyMarks(QStringView text);

/// Whether `c` may stand in a base without "｜": a kanji (the Han script,
/// in or out of the Basic Multilingual Plane) or "々", "〆", "ヶ".
bool IsRubyBaseChar(char32_t c);

/// The furigana of `line`: its text read as the marks above say, the
/// expression markup of an expression line taken into account.
RubyText ParseRuby(const Line& line);
