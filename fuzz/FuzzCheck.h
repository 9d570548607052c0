#pragma once

// What the fuzz targets share: a check that stops the run with a message, so
// that libFuzzer keeps the input that broke an invariant as a crash, and the
// text of an input. Used by the fuzz targets only, never by the program.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

/// Stops the fuzzer with `what` when `condition` does not hold; libFuzzer
/// then writes the input to a crash file.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (%s, %s:%d)\n", what, #condition, __FILE__, \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

/// The input as a text: its bytes read as UTF-8, ill-formed sequences as
/// U+FFFD, as a line from a UTF-8 file reaches the program.
inline QString FuzzText(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
