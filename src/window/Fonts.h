#pragma once

#include <QString>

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
