#include "paint/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

namespace {

// Whether `font` draws `text` with ink: every glyph that its layout takes,
// in whichever face Qt falls back to, exists (glyph 0 is the box of a
// missing one), and one of them at least has an outline.
bool inks(const QFont& font, QStringView text) {
    QTextLayout layout(text.toString(), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool ink = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
            ink = ink || !raw.pathForGlyph(glyph).isEmpty();
        }
    }
    return ink;
}

// Characters that are drawn without ink: blanks, and format characters such
// as the zero-width joiner.
bool needsNoInk(QStringView cluster) {
    for (const QChar c : cluster) {
        const QChar::Category category = c.category();
        if (!c.isSpace() && category != QChar::Other_Format && category != QChar::Other_Control)
            return false;
    }
    return true;
}

// Whether the face that `font` itself resolves to has a glyph with ink for
// `cluster`, asked of its character map and its outlines directly: the
// common case of a character that the row face has, answered without laying
// the text out. A cluster of one character that the face maps is laid out
// in that face, so the answer is the layout's; false says only that the
// layout must be asked. The face is opened once per family.
bool ownFaceInks(const QFont& font, QStringView cluster) {
    const char32_t code =
        cluster.size() == 1 ? cluster[0].unicode()
        : cluster.size() == 2 && cluster[0].isHighSurrogate() && cluster[1].isLowSurrogate()
            ? QChar::surrogateToUcs4(cluster[0], cluster[1])
            : 0;
    if (code == 0 || QChar::isMark(code))
        return false;
    static QHash<QString, QRawFont> faces;
    auto face = faces.constFind(font.family());
    if (face == faces.constEnd())
        face = faces.insert(font.family(), QRawFont::fromFont(font));
    if (!face->isValid() || !face->supportsCharacter(code))
        return false;
    const QList<quint32> glyphs = face->glyphIndexesForString(cluster.toString());
    return glyphs.size() == 1 && glyphs[0] != 0 && !face->pathForGlyph(glyphs[0]).isEmpty();
}

// Whether a family is installed, asked of the font database once: each ask
// goes through fontconfig's substitutions, and every character that the
// row face lacks asks of each substitute.
bool installed(const QString& family) {
    static QHash<QString, bool> families;
    auto found = families.constFind(family);
    if (found == families.constEnd())
        found = families.insert(family, QFontDatabase::hasFamily(family));
    return *found;
}

// Which face draws a cluster in a row of one family, and whether it draws
// it with ink.
struct RowChoice {
    int substitute = -1; // the index of the substitute; -1 for the row face
    bool inked = false;
};

RowChoice rowChoice(const QFont& rowFont, QStringView cluster) {
    // Which face draws a character depends on the family, not on the size:
    // the answer is kept per family and character.
    static QHash<QString, RowChoice> chosen;
    const QString key = rowFont.family() + QLatin1Char('\n') + cluster.toString();
    if (const auto found = chosen.constFind(key); found != chosen.constEnd())
        return *found;
    RowChoice choice;
    if (needsNoInk(cluster) || ownFaceInks(rowFont, cluster) || inks(rowFont, cluster)) {
        choice.inked = true;
    } else {
        const QStringList substitutes = QFont::substitutes(rowFont.family());
        for (int k = 0; k < substitutes.size(); ++k) {
            QFont face(rowFont);
            face.setFamilies({substitutes[k]});
            if (installed(substitutes[k]) && (ownFaceInks(face, cluster) || inks(face, cluster))) {
                choice = {k, true};
                break;
            }
        }
    }
    return *chosen.insert(key, choice);
}

} // namespace

void RegisterFontSubstitutes() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const QStringList gothic = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                QStringLiteral("Takao PGothic")};
    const QStringList mincho = {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                QStringLiteral("Noto Serif CJK JP"),
                                QStringLiteral("Takao PMincho")};
    QFont::insertSubstitutions(kRowFace, QStringList{QStringLiteral("KouzanBrushFontGyousyo"),
                                                     QStringLiteral("KouzanBrushFont")} +
                                             mincho + gothic);
    QFont::insertSubstitutions(kGothicFace, gothic + mincho);
    QFont::insertSubstitutions(kMinchoFace, mincho + gothic);
}

QFont RowFaceFor(const QFont& rowFont, QStringView cluster) {
    // Every character of a row asks at each of its renderings; most are the
    // row face's own, and only those that are not read the substitutes.
    const RowChoice choice = rowChoice(rowFont, cluster);
    if (choice.substitute < 0)
        return rowFont;
    QFont face(rowFont);
    face.setFamilies({QFont::substitutes(rowFont.family())[choice.substitute]});
    return face;
}

bool RowFacesDraw(QStringView cluster) {
    RegisterFontSubstitutes();
    // The face that draws the cluster was chosen for having ink for it, or
    // is the row face, which has ink for it or is the last resort.
    return rowChoice(QFont(kRowFace), cluster).inked;
}
