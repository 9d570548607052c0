#include "platform/Console.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_WIN

namespace {

// The console of the program that started this one, for a program of the
// window subsystem, which Windows starts without standard handles.
HANDLE parentConsole() {
    static const HANDLE console = [] {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

} // namespace

void PrintText(std::FILE* stream, const QString& text) {
    if (text.isEmpty())
        return;
    std::fflush(stream);
    HANDLE handle = ::GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        handle = parentConsole();
    if (handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    DWORD mode = 0;
    // A console takes UTF-16 whatever its code page, and shows every
    // character that its font has.
    if (::GetConsoleMode(handle, &mode)) {
        ::WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    // A file or a pipe gets the bytes of Linux: UTF-8 and bare line feeds,
    // past the C library's conversion of text streams.
    const QByteArray bytes = text.toUtf8();
    ::WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}

#else

void PrintText(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

#endif
