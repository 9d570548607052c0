#pragma once

#include "paint/BoardFace.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/// The three faces the window asks for by name, and the free faces that draw
/// them on a system that lacks them.

/// The brush face of the rows.
inline const QString kRowFace = QStringLiteral("HG行書体");
/// The face of the buttons, boxes, labels and the header.
inline const QString kGothicFace = QStringLiteral("ＭＳ Ｐゴシック");
/// The face of the welcome banners.
inline const QString kMinchoFace = QStringLiteral("ＭＳ Ｐ明朝");

/// The family asked for: kRowFace, "Klee One" or "BIZ UDGothic".
QString BoardFaceFamily(BoardFace face);
/// The name of `face` on the command line and in the settings file:
/// "brush", "textbook", "gothic"; and the face of such a name, if any.
QString BoardFaceKey(BoardFace face);
std::optional<BoardFace> BoardFaceOfKey(QStringView key);
/// Whether the face itself is installed, not a substitute (for the brush
/// face, the free brush face that stands for it). Needs a QGuiApplication.
bool BoardFaceInstalled(BoardFace face);

/// The face the rows are drawn in, for the whole program: every board, the
/// card preview and print read it when they make a row's font. Set by the
/// window from its settings and by --pdf from its option; the brush face
/// until then.
void SetBoardFace(BoardFace face);
BoardFace CurrentBoardFace();
/// The family of the current face.
QString RowFamily();

/// The face from which a row of `rowFamily` draws the digits of numbers and the signs
/// × ÷ + − =: the face itself where they read well in it, else a plain face
/// beside it (in the brush face a 9 reads as q and × as X).
QString NumberFamily(const QString& rowFamily);

/// Registers, once, the substitutes for the three faces: a free brush face
/// in the gyousho style for the rows, IPA P Gothic and IPA P Mincho for the
/// others, each chain ending in a Japanese face that is always installed.
/// A face that is not installed becomes another name of its first installed
/// substitute, which draws it as the chain would, without asking the system
/// for the fallbacks of a face it does not have. Needs a QGuiApplication.
void RegisterFontSubstitutes();
/// The faces that RegisterFontSubstitutes named as a substitute, each with
/// the substitute it names; empty before.
QHash<QString, QString> MissingFacesNamed();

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

/// Whether `cluster` is a kanji: a character of the Han script, 々 and 〆
/// included.
bool IsKanji(QStringView cluster);

/// The faces in which a row of `rowFont` draws `clusters`, one for each:
/// RowFaceFor each character, but a run of kanji of which the row face
/// lacks one is drawn whole in the first substitute that has every kanji of
/// it (山﨑 in one face, not 山 in the brush face and 﨑 in a mincho). Where
/// no substitute has them all, each kanji keeps its own. Needs a
/// QGuiApplication.
QList<QFont> RowFacesFor(const QFont& rowFont, const QList<QStringView>& clusters);
