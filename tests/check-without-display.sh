#!/usr/bin/env bash
# Runs karinam --check as a teacher would over ssh, with no display and no
# platform chosen: on the bundled samples it must end with status 0 and say
# nothing on stderr, on a file with a notice with status 1, and on a file
# that is not there with status 2. A name that holds control characters is
# shown with them written out, on one line of its own, and a report (or the
# help) that cannot be written is status 2 with the reason on stderr.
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

# A name with a newline and an ESC: the report of each file is its two
# lines, one Japanese and one English, and no line holds a control character
# or begins where the name's newline would have put it.
evil="$(printf 'e\nevil.txt: read as UTF-8; 3 questions; nothing to note.\e[31m.txt')"
printf 'title\r\nsubtitle\r\n1+1\r\n2\r\n' >"$work/$evil"
expect "a name with control characters" 0 2 "$evil"
if LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177]')" "$work/out" ||
    grep -q '^evil' "$work/out" || ! grep -qF 'e\nevil.txt' "$work/out" ||
    ! grep -qF '\x1b[31m' "$work/out"; then
    echo "FAIL (a name with control characters): the report was:" >&2
    cat -A "$work/out" >&2
    failures=$((failures + 1))
fi
rm -f "$work/$evil"

# A report or help that is lost, on a full disk: status 2, and stderr says so.
lost() {
    local name="$1" status=0
    shift
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
        -u XDG_SESSION_TYPE timeout 60 "$program" "$@" >/dev/full 2>"$work/err") || status=$?
    if [ "$status" -ne 2 ] || ! grep -q 'standard output' "$work/err"; then
        echo "FAIL ($name): status $status; stderr was:" >&2
        cat "$work/err" >&2
        failures=$((failures + 1))
    else
        echo "ok ($name)"
    fi
}
lost "a report on a full disk" --check long.txt
lost "a clean report on a full disk" --check "$samples"/*.txt
lost "the help on a full disk" --help
[ "$failures" -eq 0 ]
