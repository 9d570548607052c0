#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/// The text helpers that the bank, the layout, the drill and the window
/// share. Pure functions on texts and numbers; no state, no widgets.

/// The text with every half-width character replaced by its full-width form:
/// "!" to "~" by U+FF01 to U+FF5E, the ASCII blank by U+3000 and half-width
/// katakana by full-width katakana. A half-width katakana and the voiced or
/// semi-voiced sound mark after it that it takes become one character, as
/// the platform's width conversion makes them ("ｶﾞｯｺｳ" gives "ガッコウ",
/// "ﾊﾟﾝ" "パン", "ｳﾞ" "ヴ"), so the wide form may be shorter than the text; a
/// mark that no katakana takes becomes the spacing mark (U+309B, U+309C). A
/// text holds no half-width character exactly when it equals its WideForm.
QString WideForm(QStringView text);

/// Appends to `out` the full-width form of the character of `text` that
/// begins at index `i`, and gives the number of code units of `text` that it
/// takes: 2 for a surrogate pair (appended as it is) and for a half-width
/// katakana with the sound mark that it takes, 1 otherwise. WideForm is these
/// characters one after another.
qsizetype AppendWideChar(QString& out, QStringView text, qsizetype i);

/// True for the characters that count half a full-width column: ASCII and
/// half-width katakana.
bool IsHalfWidth(QChar c);

/// The characters of `text` as a reader sees them: its grapheme clusters, so
/// that a letter with its accents, a kana with a combining sound mark, an
/// emoji with its skin tone or joined to others, and a flag are one each.
/// A half-width sound mark (U+FF9E, U+FF9F) stands on its own, although
/// Unicode joins it to the character before: every Japanese font gives it a
/// half-width cell of its own, so "ｶﾞ" is two. A combining mark always goes
/// with the character before it. The views point into `text` and together
/// cover it, in order.
QList<QStringView> Clusters(QStringView text);

/// Whether the cluster `cluster` is a blank, half-width or full-width: a
/// cell that holds no ink.
bool IsBlankCluster(QStringView cluster);

/// The text in Unicode's composed form (NFC), so that a kana followed by a
/// combining sound mark, as files made on a Mac hold it ("か" U+3099), is
/// the one character "が". The CJK compatibility ideographs are kept as they
/// are, though NFC would replace them: they are the variants that Shift-JIS
/// files of Windows hold for names ("塚" U+FA10, "神" U+FA19), and a teacher
/// who chose one means it.
QString ComposedText(QStringView text);

/// Whether `c` is a control character (U+0000 to U+001F, U+007F to U+009F),
/// which no font draws.
bool IsControl(char32_t c);

/// A number as a run shows it: a blank before a number that is not negative
/// (a minus sign for a negative one), then its decimal digits without
/// grouping, so 7 gives " 7".
QString NumberText(qint64 value);

/// The text without half-width blanks (U+0020) and ideographic spaces
/// (U+3000) at its start and end, so a line indented with a full-width blank
/// lays out as the same line without it.
QString Trim(QStringView text);

/// The decimal number with which a box's text begins: leading blanks are
/// skipped, then an optional sign, digits and at most one decimal point.
/// "1e9" reads as 1, "abc" and "" as 0; a digit string too long for a double
/// reads as infinity. Never reads past the text.
double NumberEntry(QStringView text);

/// The number that a box holds, when all it holds is one: blanks (half- or
/// full-width) around it, an optional sign, digits and at most one decimal
/// point, in half-width or in the full-width forms an input method types
/// ("１０", "０．５", "－１"). Anything else, "abc", "1e9", "5問" or nothing
/// at all, is no number.
std::optional<double> TypedNumber(QStringView text);

/// A speed read from the speed box as the milliseconds of one wait: speed
/// times 4000, rounded to the nearest whole number with halves to even
/// (0.015625 gives 62, 0.046875 gives 188), limited to the range of a signed
/// 32-bit integer.
qint32 DurationMs(double speed);
