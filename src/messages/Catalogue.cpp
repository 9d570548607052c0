#include "messages/Catalogue.h"

#include <QTranslator>

QString EnglishCataloguePath() {
    return QStringLiteral(":/translations/karinam_en.qm");
}

QString EnglishText(const char* context, const char* source, const char* disambiguation, int n) {
    // Loaded once, on the first sentence asked for, and read only after.
    static QTranslator catalogue;
    static const bool loaded = catalogue.load(EnglishCataloguePath());
    QString text = loaded ? catalogue.translate(context, source, disambiguation, n) : QString();
    if (text.isEmpty())
        text = QString::fromUtf8(source);
    // QCoreApplication::translate puts in the number; QTranslator does not.
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}
