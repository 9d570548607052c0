#include "paint/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <qpa/qplatformfontdatabase.h>

#include <algorithm>
#include <limits>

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
    // The free brush face draws つ and っ as a flat stroke, which reads as a
    // dash (「が一こう」); its upright sister face draws them curved.
    if (rowFont.family() == kRowFace && (cluster == u"つ" || cluster == u"っ")) {
        // Qt keeps the substitutes' names in lower case.
        const QStringList substitutes = QFont::substitutes(kRowFace);
        for (int k = 0; k < substitutes.size(); ++k) {
            if (substitutes[k].compare(u"KouzanBrushFont", Qt::CaseInsensitive) == 0 &&
                installed(substitutes[k]))
                return *chosen.insert(key, {k, true});
        }
    }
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

namespace {

const QString kTextbookFamily = QStringLiteral("Klee One");
const QString kUdGothicFamily = QStringLiteral("BIZ UDGothic");
// The plain gothic from which the brush face draws its numbers and signs.
const QString kPlainGothic = QStringLiteral("IPAPGothic");

BoardFace currentFace = BoardFace::Brush;

} // namespace

QString BoardFaceFamily(BoardFace face) {
    switch (face) {
    case BoardFace::Textbook:
        return kTextbookFamily;
    case BoardFace::Gothic:
        return kUdGothicFamily;
    case BoardFace::Brush:
        break;
    }
    return kRowFace;
}

QString BoardFaceKey(BoardFace face) {
    switch (face) {
    case BoardFace::Textbook:
        return QStringLiteral("textbook");
    case BoardFace::Gothic:
        return QStringLiteral("gothic");
    case BoardFace::Brush:
        break;
    }
    return QStringLiteral("brush");
}

std::optional<BoardFace> BoardFaceOfKey(QStringView key) {
    for (const BoardFace face : kBoardFaces) {
        if (key == BoardFaceKey(face))
            return face;
    }
    return std::nullopt;
}

bool BoardFaceInstalled(BoardFace face) {
    // The brush face of the design is never installed by its own name;
    // its free stand-in is what the board draws with.
    return installed(face == BoardFace::Brush ? QStringLiteral("KouzanBrushFontGyousyo")
                                              : BoardFaceFamily(face));
}

void SetBoardFace(BoardFace face) {
    currentFace = face;
}

BoardFace CurrentBoardFace() {
    return currentFace;
}

QString RowFamily() {
    return BoardFaceFamily(currentFace);
}

QString NumberFamily(const QString& rowFamily) {
    return rowFamily == kRowFace ? kPlainGothic : rowFamily;
}

namespace {

// The faces named so, with the substitute each names.
QHash<QString, QString>& namedFaces() {
    static QHash<QString, QString> named;
    return named;
}

// Names each face of the design that is not installed as its first
// substitute that is, once there is a font database to ask.
void nameMissingFaces() {
    static bool named = false;
    if (named || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    named = true;
    // Named so, Qt's matching finds the substitute at once. Otherwise every
    // font of such a face, for each script, first asks fontconfig for the
    // fallbacks of a family that is not there (a sort of every installed
    // font), then tries the substitutes, which give the same face with the
    // same fallbacks. A face installed by the design's name, in any
    // language, keeps it.
    const QStringList families = QFontDatabase::families();
    for (const QString& face : {kRowFace, kGothicFace, kMinchoFace}) {
        if (QFontDatabase::hasFamily(face))
            continue;
        for (const QString& substitute : QFont::substitutes(face)) {
            if (families.contains(substitute, Qt::CaseInsensitive)) {
                QPlatformFontDatabase::registerAliasToFontFamily(substitute, face);
                namedFaces().insert(face, substitute);
                break;
            }
        }
    }
}

} // namespace

void RegisterFontSubstitutes() {
    static bool registered = false;
    if (registered) {
        nameMissingFaces();
        return;
    }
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
    // A face that is not installed is drawn by the nearest of its kind: the
    // pen strokes of the textbook face by a mincho, the gothic by a gothic.
    QFont::insertSubstitutions(kTextbookFamily, mincho + gothic);
    QFont::insertSubstitutions(kUdGothicFamily, QStringList{QStringLiteral("IPAGothic"),
                                                            QStringLiteral("IPAPGothic"),
                                                            QStringLiteral("Noto Sans CJK JP")} +
                                                    mincho);
    QFont::insertSubstitutions(kMinchoFace, mincho + gothic);
    nameMissingFaces();
}

QHash<QString, QString> MissingFacesNamed() {
    return namedFaces();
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

bool IsKanji(QStringView cluster) {
    if (cluster.isEmpty())
        return false;
    const char32_t code = cluster.size() >= 2 && cluster[0].isHighSurrogate()
                              ? QChar::surrogateToUcs4(cluster[0], cluster[1])
                              : cluster[0].unicode();
    return QChar::script(code) == QChar::Script_Han || code == U'\u3005' || code == U'\u3006';
}

namespace {

// How thick the strokes are with which `face` draws `cluster`, in pixels
// of an em of 128 px: twice the glyph's inked pixels over its edge pixels
// (a stroke of width w and length l inks w l pixels and has 2 l of edge),
// which the number of strokes does not change. Kept per family and
// character.
qreal strokeWidth(const QFont& face, QStringView cluster) {
    static QHash<QString, qreal> widths;
    const QString key = face.family() + QLatin1Char('\n') + cluster.toString();
    if (const auto found = widths.constFind(key); found != widths.constEnd())
        return *found;
    constexpr int kSide = 128;
    QImage image(kSide, kSide, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QFont font(face);
        font.setPixelSize(kSide * 3 / 4);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, cluster.toString());
    }
    const auto inked = [&image](int x, int y) {
        return x >= 0 && y >= 0 && x < kSide && y < kSide && image.constScanLine(y)[x] < 128;
    };
    qint64 ink = 0;
    qint64 edge = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (!inked(x, y))
                continue;
            ++ink;
            if (!inked(x - 1, y) || !inked(x + 1, y) || !inked(x, y - 1) || !inked(x, y + 1))
                ++edge;
        }
    }
    return *widths.insert(key, edge > 0 ? 2.0 * qreal(ink) / qreal(edge) : 0);
}

// Whether the kanji of `clusters` from `start` to `end` are of one weight in
// `face`: the thickest strokes no more than kWeightSpread times the thinnest.
// The free brush face has kanji of its own drawn in the heavy strokes of
// another style (力 beside 努), which mix weights inside a word as a
// fallback would.
constexpr qreal kWeightSpread = 1.75;
bool oneWeight(const QFont& face, const QList<QStringView>& clusters, qsizetype start,
               qsizetype end) {
    qreal lightest = std::numeric_limits<qreal>::max();
    qreal darkest = 0;
    for (qsizetype k = start; k < end; ++k) {
        const qreal width = strokeWidth(face, clusters[k]);
        lightest = std::min(lightest, width);
        darkest = std::max(darkest, width);
    }
    return darkest <= kWeightSpread * lightest;
}

} // namespace

QList<QFont> RowFacesFor(const QFont& rowFont, const QList<QStringView>& clusters) {
    QList<QFont> faces;
    faces.reserve(clusters.size());
    for (const QStringView cluster : clusters)
        faces.append(RowFaceFor(rowFont, cluster));
    for (qsizetype start = 0; start < clusters.size();) {
        if (!IsKanji(clusters[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool lacking = false;
        while (end < clusters.size() && IsKanji(clusters[end])) {
            lacking = lacking || faces[end] != rowFont;
            ++end;
        }
        // A run that the row face draws in two weights is mended as one that
        // it lacks a kanji of.
        lacking = lacking || (end - start > 1 && !oneWeight(rowFont, clusters, start, end));
        if (lacking) {
            const QStringList substitutes = QFont::substitutes(rowFont.family());
            for (const QString& substitute : substitutes) {
                QFont face(rowFont);
                face.setFamilies({substitute});
                if (!installed(substitute))
                    continue;
                bool all = true;
                for (qsizetype k = start; k < end && all; ++k)
                    all = ownFaceInks(face, clusters[k]) || inks(face, clusters[k]);
                if (all && (end - start == 1 || oneWeight(face, clusters, start, end))) {
                    for (qsizetype k = start; k < end; ++k)
                        faces[k] = face;
                    break;
                }
            }
        }
        start = end;
    }
    return faces;
}
