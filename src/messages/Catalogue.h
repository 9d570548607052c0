#pragma once

#include <QString>

/// The English words of the program: the catalogue that lrelease builds
/// from translations/karinam_en.ts and that the build puts in the program's
/// resources. Japanese is the language of the source, so it needs no
/// catalogue. This does not choose the language of the window (the program
/// does at its start, from the desktop's) and installs no translator; the
/// check of question files reads it to print each sentence in English after
/// the Japanese, whatever the desktop's language.

/// The catalogue's path in the resources, for a QTranslator to load.
QString EnglishCataloguePath();
/// The English of `source` (UTF-8, as tr() takes it) in `context`, with %n
/// put in for `n`; the source itself where the catalogue has no entry.
QString EnglishText(const char* context, const char* source, const char* disambiguation = nullptr,
                    int n = -1);
