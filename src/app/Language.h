#pragma once

#include <QProcessEnvironment>
#include <QTranslator>

/// The language of the window, chosen once at the program's start from the
/// desktop's: English where the desktop speaks English, Japanese (the
/// language of the source) everywhere else. Does not translate anything
/// itself and leaves the terminal's messages, which say everything in both
/// languages, alone.

enum class WindowLanguage { Japanese, English };

/// The language that the environment asks for, in the order of GNU gettext:
/// the locale of messages is LC_ALL, else LC_MESSAGES, else LANG; where it
/// is unset, C or POSIX the window speaks Japanese and LANGUAGE is not read,
/// as gettext does not. Otherwise the first entry of the list in LANGUAGE
/// that names English ("en", "en_GB") or Japanese ("ja") chooses, and
/// without one the locale of messages: English for "en…", else Japanese.
WindowLanguage WindowLanguageOf(const QProcessEnvironment& environment);

/// The translators of `language` installed in the application while this
/// lives: the program's English catalogue from its resources, and Qt's own
/// words (the print dialog's, the preview's) in the same language where
/// Debian has them. For Japanese only Qt's own words are needed.
class InstalledLanguage {
public:
    explicit InstalledLanguage(WindowLanguage language);
    InstalledLanguage(const InstalledLanguage&) = delete;
    InstalledLanguage& operator=(const InstalledLanguage&) = delete;
    ~InstalledLanguage() = default;

private:
    QTranslator programWords;
    QTranslator qtWords;
};
