#include "window/Fonts.h"

#include <QFont>
#include <QStringList>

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
