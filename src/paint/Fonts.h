#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

/// The three faces the window asks for by name, and the free faces that draw
/// them on a system that lacks them.

/// The brush face of the rows.
inline const QString kRowFace = QStringLiteral("HG行書体");
/// The face of the buttons, boxes, labels and the header.
inline const QString kGothicFace = QStringLiteral("ＭＳ Ｐゴシック");
/// The face of the welcome banners.
inline const QString kMinchoFace = QStringLiteral("ＭＳ Ｐ明朝");

/// Registers, once, the substitutes for the three faces: a free brush face
/// in the gyousho style for the rows, IPA P Gothic and IPA P Mincho for the
/// others, each chain ending in a Japanese face that is always installed.
void RegisterFontSubstitutes();

/// The face in which a row of `rowFont` draws `cluster` (one character, see
/// Clusters): `rowFont` itself where the glyph that it gives the character
/// has ink, else the first of its substitutes that has such a glyph, at the
/// size of `rowFont`. The brush face maps some characters to glyphs without
/// ink ("²", "é", "ⅰ"), which would vanish from the board; they come from IPA
/// P Mincho instead, as the other faces of the window fall back for
/// characters they lack. `rowFont` again when no face has a glyph with ink.
/// Needs a QGuiApplication.
QFont RowFaceFor(const QFont& rowFont, QStringView cluster);

/// Whether the rows draw `cluster` with ink, in the row face or in one of
/// its substitutes: false for a character that no installed face has. A
/// blank or an invisible character needs no ink. Needs a QGuiApplication.
bool RowFacesDraw(QStringView cluster);
