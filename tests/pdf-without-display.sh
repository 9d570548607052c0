#!/usr/bin/env bash
# Runs karinam --pdf as a teacher would over ssh, with no display, no
# platform chosen and no printer: every bundled sample makes both layouts
# with status 0, nothing on stderr and a PDF that poppler reads; a file that
# is not there ends with status 2, two lines on stderr and no PDF.
#
# Usage: pdf-without-display.sh PROGRAM SAMPLES-FOLDER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM SAMPLES-FOLDER" >&2; exit 2; }
program="$(realpath "$1")"
samples="$(realpath "$2")"

work="$(mktemp -d "${TMPDIR:-/tmp}/karinam-pdf.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

# run STATUS LAYOUT FILE: makes work/out.pdf of FILE without a display and
# tells whether its status and stderr are as they should be.
run() {
    local want="$1" layout="$2" file="$3" status=0
    rm -f "$work/out.pdf"
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
        -u XDG_SESSION_TYPE timeout 60 "$program" --pdf "$layout" "$file" out.pdf \
        >"$work/stdout" 2>"$work/stderr") || status=$?
    local problem=""
    if [ "$status" -ne "$want" ]; then
        problem="status $status, not $want"
    elif [ "$want" -eq 0 ] && [ -s "$work/stderr" ]; then
        problem="something on stderr"
    elif [ "$want" -eq 0 ] && ! pdfinfo "$work/out.pdf" >/dev/null 2>&1; then
        problem="no PDF that pdfinfo reads"
    elif [ "$want" -ne 0 ] && [ "$(wc -l <"$work/stderr")" -ne 2 ]; then
        problem="$(wc -l <"$work/stderr") lines on stderr, not 2"
    elif [ "$want" -ne 0 ] && [ -e "$work/out.pdf" ]; then
        problem="a PDF although it failed"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL ($layout $(basename "$file")): $problem; stdout and stderr were:" >&2
        cat "$work/stdout" "$work/stderr" >&2
        failures=$((failures + 1))
    else
        echo "ok ($layout $(basename "$file"))"
    fi
}

for sample in "$samples"/*.txt; do
    run 0 cards "$sample"
    run 0 sheet "$sample"
done
run 2 cards missing.txt
[ "$failures" -eq 0 ]
