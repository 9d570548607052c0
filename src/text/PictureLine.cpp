#include "text/PictureLine.h"

#include <QStringList>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\u3000' || c == u'\t';
}

} // namespace

bool HasPictureEnding(QStringView name) {
    for (const char16_t* ending : kPictureEndings) {
        const QStringView end(ending);
        if (name.size() > end.size() && name.endsWith(end, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<PictureLine> ParsePictureLine(QStringView line) {
    if (line.isEmpty() || (line[0] != u'@' && line[0] != u'＠'))
        return std::nullopt;
    const QStringView rest = line.mid(1);
    if (rest.isEmpty() || isBlank(rest[0]))
        return std::nullopt;
    // The name may hold blanks ("my map.png"): it ends at the first blank
    // that follows a picture ending, or at the line's end.
    for (qsizetype at = 0; at <= rest.size(); ++at) {
        if (at < rest.size() && !isBlank(rest[at]))
            continue;
        const QStringView name = rest.first(at);
        if (!HasPictureEnding(name))
            continue;
        QString caption = rest.mid(at).toString();
        // Blanks of either width at both ends are no part of the caption.
        while (!caption.isEmpty() && isBlank(caption.front()))
            caption.remove(0, 1);
        while (!caption.isEmpty() && isBlank(caption.back()))
            caption.chop(1);
        QString written = name.toString();
        written.replace(u'\\', u'/');
        return PictureLine{written, caption};
    }
    return std::nullopt;
}

bool StaysInFolder(QStringView name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    // A drive ("C:x.png", "C:/x.png"): no name of the folder has a colon
    // after its first letter on Windows.
    if (name.size() >= 2 && name[1] == u':')
        return false;
    QString parts = name.toString();
    parts.replace(u'\\', u'/');
    for (const QString& part : parts.split(u'/')) {
        if (part == QStringLiteral(".."))
            return false;
    }
    return true;
}
