#!/usr/bin/env bash
# Runs karinam --check as a teacher would over ssh, with no display and no
# platform chosen: on the bundled samples it must end with status 0 and say
# nothing on stderr, on a file with a notice with status 1, and on a file
# that is not there with status 2.
#
# Usage: check-without-display.sh PROGRAM SAMPLES-FOLDER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM SAMPLES-FOLDER" >&2; exit 2; }
program="$(realpath "$1")"
samples="$(realpath "$2")"

work="$(mktemp -d "${TMPDIR:-/tmp}/karinam-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS LINES ARGUMENTS...: runs the check in `work` without a
# display and compares its status and the number of lines on stdout.
expect() {
    local name="$1" want="$2" lines="$3" status=0
    shift 3
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
        -u XDG_SESSION_TYPE timeout 60 "$program" --check "$@" >"$work/out" 2>"$work/err") ||
        status=$?
    local problem=""
    if [ "$status" -ne "$want" ]; then
        problem="status $status, not $want"
    elif [ -s "$work/err" ]; then
        problem="something on stderr"
    elif [ "$(wc -l <"$work/out")" -ne "$lines" ]; then
        problem="$(wc -l <"$work/out") lines on stdout, not $lines"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL ($name): $problem; stdout and stderr were:" >&2
        cat "$work/out" "$work/err" >&2
        failures=$((failures + 1))
    else
        echo "ok ($name)"
    fi
}

count=$(find "$samples" -maxdepth 1 -name '*.txt' | wc -l)
expect "the samples" 0 $((2 * count)) "$samples"/*.txt
printf 'title\r\nsubtitle\r\n123+456+789+1011\r\n2379\r\n' >"$work/long.txt"
expect "a line past the board" 1 4 long.txt
expect "a file that is not there" 2 2 missing.txt
[ "$failures" -eq 0 ]
