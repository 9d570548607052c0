#include "window/Fonts.h"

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
    // Which face draws a character depends on the family, not on the size:
    // the answer is kept per family and character, as the index of the
    // substitute (-1 for the row's own face).
    static QHash<QString, int> chosen;
    const QString key = rowFont.family() + QLatin1Char('\n') + cluster.toString();
    auto found = chosen.constFind(key);
    if (found == chosen.constEnd()) {
        const QStringList substitutes = QFont::substitutes(rowFont.family());
        int choice = -1;
        if (!needsNoInk(cluster) && !inks(rowFont, cluster)) {
            for (int k = 0; k < substitutes.size(); ++k) {
                QFont face(rowFont);
                face.setFamilies({substitutes[k]});
                if (QFontDatabase::hasFamily(substitutes[k]) && inks(face, cluster)) {
                    choice = k;
                    break;
                }
            }
        }
        found = chosen.insert(key, choice);
    }
    // Every character of a row asks at each of its renderings; most are the
    // row face's own, and only those that are not read the substitutes.
    if (*found < 0)
        return rowFont;
    QFont face(rowFont);
    face.setFamilies({QFont::substitutes(rowFont.family())[*found]});
    return face;
}

bool RowFacesDraw(QStringView cluster) {
    static QHash<QString, bool> drawn;
    const QString key = cluster.toString();
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    RegisterFontSubstitutes();
    const QFont rowFont(kRowFace);
    const bool ink = needsNoInk(cluster) || inks(RowFaceFor(rowFont, cluster), cluster);
    drawn.insert(key, ink);
    return ink;
}
