#include "app/Terminal.h"

#include "app/Startup.h"
#include "platform/Console.h"
#include "platform/LocalFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Whether the terminal would act on `c` rather than show it: the C0 and C1
// controls and DEL, the line and paragraph separators, and the marks that
// change the direction of the text after them.
bool actsOnTerminal(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString escaped(char32_t c) {
    switch (c) {
    case u'\a':
        return QStringLiteral("\\a");
    case u'\b':
        return QStringLiteral("\\b");
    case u'\t':
        return QStringLiteral("\\t");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\v':
        return QStringLiteral("\\v");
    case u'\f':
        return QStringLiteral("\\f");
    case u'\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString TerminalName(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        if (c == u'\\')
            shown += QStringLiteral("\\\\");
        else if (actsOnTerminal(c))
            shown += escaped(c);
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

QString TerminalName(const QByteArray& bytes) {
    return TerminalName(ShownPath(bytes));
}

bool PrintToStandardOutput(const QString& text) {
#ifdef Q_OS_WIN
    // A console of Windows takes the text itself, whatever its code page.
    PrintText(stdout, text);
    return true;
#endif
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0)
        return true;
    const int error = errno != 0 ? errno : EIO;
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    std::fputs(TwoLanguages(QStringLiteral("標準出力に書き込めません（%1）。").arg(reason),
                            QStringLiteral("cannot write to the standard output (%1).").arg(reason))
                   .toUtf8()
                   .constData(),
               stderr);
    std::fflush(stderr);
    return false;
}
