/*
 * Turns the process environment into one of two window languages, then keeps matching translators
 * installed for as long as an object lives. The choice is pure string work on locale names and
 * needs no application. The installing half acts on the running application, so one must exist by
 * then.
 */
#include "app/Language.h"

#include "messages/Catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// The language of a locale or a LANGUAGE entry: "en_US.UTF-8", "ja", "C".
enum class Named { English, Japanese, Other };

// Cuts at the first underscore, dot or at sign, so "en_GB.UTF-8" and "en@euro" both give "en". The
// comparison is exact and case-sensitive: "english" is Other.
Named languageOf(const QString& name) {
    const QString language = name.section(QLatin1Char('_'), 0, 0)
                                 .section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('@'), 0, 0);
    if (language == QLatin1String("en"))
        return Named::English;
    if (language == QLatin1String("ja"))
        return Named::Japanese;
    return Named::Other;
}

} // namespace

WindowLanguage WindowLanguageOf(const QProcessEnvironment& environment) {
    QString messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = environment.value(QLatin1String(name));
        // An empty variable counts as unset, so LC_ALL="" lets LANG decide.
        if (!messages.isEmpty())
            break;
    }
    if (messages.isEmpty() || messages == QLatin1String("C") ||
        messages == QLatin1String("POSIX") || messages.startsWith(QLatin1String("C.")))
        return WindowLanguage::Japanese;
    const QStringList wanted =
        environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Other languages are passed over: "fr:en:ja" gives English, even under a Japanese locale.
    for (const QString& entry : wanted) {
        switch (languageOf(entry)) {
        case Named::English:
            return WindowLanguage::English;
        case Named::Japanese:
            return WindowLanguage::Japanese;
        case Named::Other:
            break;
        }
    }
    return languageOf(messages) == Named::English ? WindowLanguage::English
                                                  : WindowLanguage::Japanese;
}

InstalledLanguage::InstalledLanguage(WindowLanguage language) {
    const bool english = language == WindowLanguage::English;
    // If the catalogue fails to load, the window keeps its Japanese source text.
    if (english && programWords.load(EnglishCataloguePath()))
        QCoreApplication::installTranslator(&programWords);
    const QLocale locale(english ? QLocale::English : QLocale::Japanese);
    if (qtWords.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtWords);
}
