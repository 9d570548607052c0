#!/usr/bin/env bash
# Builds カリナム warning-free and runs the whole test suite headless in three
# configurations (CMakePresets.json): the default build; the same with
# AddressSanitizer and UndefinedBehaviorSanitizer; and the portable build,
# without timerfd and libcanberra, whose paths other systems take. Last it
# builds the fuzz targets with clang and runs each for 20 seconds after
# reproducing its kept inputs. Exits non-zero on any warning, failure,
# sanitizer finding or fuzz crash.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
cd "$here"
jobs="$(nproc)"

for preset in default asan portable; do
    echo "== Build and test: $preset"
    cmake --preset "$preset" -DKARINAM_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== Fuzz targets: kept inputs, then 20 seconds each"
for target in question_file layout number; do
    "$here/scripts/fuzz.sh" "$target" 20
done
