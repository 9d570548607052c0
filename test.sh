#!/usr/bin/env bash
# Builds カリナム and runs the whole test suite headless, then builds it again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite
# once more, and last builds the fuzz targets with clang and runs each for
# 20 seconds after reproducing its kept inputs; exits non-zero on any
# failure, sanitizer finding or fuzz crash.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "== Build and test"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$here/build-asan" -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" -LE package

echo "== Fuzz targets: kept inputs, then 20 seconds each"
for target in question_file layout number; do
    "$here/scripts/fuzz.sh" "$target" 20
done
