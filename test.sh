#!/usr/bin/env bash
# Builds カリナム warning-free and runs the whole test suite headless in three
# configurations (CMakePresets.json): the default build; the same with
# AddressSanitizer and UndefinedBehaviorSanitizer; and the portable build,
# without timerfd and libcanberra, whose paths other systems take. Then it
# runs clang-tidy over src/ (.clang-tidy), and last it builds the fuzz
# targets with clang and runs each for 20 seconds after reproducing its kept
# inputs. Exits non-zero on any warning, failure, sanitizer finding, fuzz
# crash or clang-tidy finding. KARINAM_JOBS sets the parallel jobs (default:
# all cores). Last comes the Windows leg, scripts/windows.sh: the program
# cross-built for Windows, its tests under wine, the zip and the installer
# (docs/windows.md, "The Windows leg of CI").
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
cd "$here"
jobs="${KARINAM_JOBS:-$(nproc)}"
export KARINAM_JOBS="$jobs"

for preset in default asan portable; do
    echo "== Build and test: $preset"
    cmake --preset "$preset" -DKARINAM_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== clang-tidy over src/"
run-clang-tidy -p build -quiet -j "$jobs" "^$here/src/" >build/clang-tidy.log 2>&1 || {
    grep -E 'warning:|error:' build/clang-tidy.log | sort -u
    echo "clang-tidy found the above (whole output in build/clang-tidy.log)"
    exit 1
}

echo "== Fuzz targets: kept inputs, then 20 seconds each"
for target in question_file layout number; do
    "$here/scripts/fuzz.sh" "$target" 20
done

echo "== Windows: cross-build, tests under wine, zip and installer"
"$here/scripts/windows.sh"
