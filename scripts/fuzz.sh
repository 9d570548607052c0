#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/), reproduces every kept input of
# fuzz/regressions/TARGET, then fuzzes TARGET for SECONDS seconds, or until
# stopped with Ctrl-C when SECONDS is 0 or left out.
#
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#   scripts/fuzz.sh layout 3600            # an hour
#   scripts/fuzz.sh question_file 0 -fork=4   # four processes, until Ctrl-C
#
# TARGET is question_file, layout or number. New inputs that widen coverage
# go to build-fuzz/corpus/TARGET; a crash is written to
# build-fuzz/artifacts/TARGET/ and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: $0 question_file|layout|number [SECONDS] [libFuzzer options...]"
target="${1:?$usage}"
seconds="${2:-0}"
shift $(($# < 2 ? $# : 2))
case "$target" in
question_file) max_len=20000 ;; # room for lines past the 4,096-character limit
layout) max_len=8192 ;;
number) max_len=256 ;;
*) echo "$usage" >&2; exit 2 ;;
esac

build="$here/build-fuzz"
cd "$here"
if [ ! -f "$build/build.ninja" ]; then
    cmake --preset fuzz -DKARINAM_WERROR=ON >/dev/null
fi
cmake --build --preset fuzz --target "fuzz_$target"
binary="$build/fuzz/fuzz_$target"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

regressions="$here/fuzz/regressions/$target"
kept=()
if [ -d "$regressions" ]; then
    mapfile -t kept < <(find "$regressions" -type f ! -name '*.md' | sort)
fi
if [ ${#kept[@]} -gt 0 ]; then
    echo "== fuzz_$target: reproducing ${#kept[@]} kept inputs"
    "$binary" -runs=1 "${kept[@]}" 2>"$build/regressions-$target.log" ||
        { cat "$build/regressions-$target.log" >&2; exit 1; }
fi

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
seeds=("$here/fuzz/corpus/$target")
[ -d "$regressions" ] && seeds+=("$regressions")
echo "== fuzz_$target: fuzzing for ${seconds}s (0: until stopped)"
log="$build/fuzz-$target.log"
fuzz() {
    "$binary" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus" "${seeds[@]}"
}
# At a terminal the progress shows as it comes; otherwise only at the end.
if [ -t 2 ]; then
    set +e
    fuzz "$@" 2>&1 | tee "$log" >&2
    status=${PIPESTATUS[0]}
    set -e
else
    status=0
    fuzz "$@" 2>"$log" || status=$?
fi
if [ "$status" -ne 0 ]; then
    [ -t 2 ] || tail -n 60 "$log" >&2
    echo "fuzz_$target found a crash; its input is in $artifacts/." >&2
    echo "Fix it, then keep the input in fuzz/regressions/$target/." >&2
    exit 1
fi
[ -t 2 ] || grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' "$log" || true
