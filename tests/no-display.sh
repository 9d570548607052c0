#!/usr/bin/env bash
# Starts the program without a display, once with DISPLAY unset and once with
# a DISPLAY that names a display where no server runs, and checks that each
# time it ends with status 1 after saying so in one Japanese and one English
# line on stderr, instead of Qt's abort (status 134) in English only. Then
# with a platform plugin that does not exist (QT_QPA_PLATFORM=bogus), with
# and without a display named: Qt's lines, then the two that name the
# plugin, not the display.
#
# Usage: no-display.sh PROGRAM
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PROGRAM" >&2; exit 2; }
program="$(realpath "$1")"
[ -x "$program" ] || { echo "$0: $1 is not an executable" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/karinam-no-display.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

# The first display number from 99 on with neither a socket nor a lock file
# of a running X server.
free_display() {
    local n
    for n in $(seq 99 199); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo ":$n"
            return
        fi
    done
    echo "no free display number between 99 and 199" >&2
    exit 1
}

# check NAME [--plugin PLUGIN] ENV-ARGUMENTS...: runs the program in an empty
# folder with the environment stripped of every display and of Qt's platform
# choice, plus the given settings. With --plugin the message must name that
# plugin instead of the display.
check() {
    local name="$1"
    shift
    local plugin=""
    [ "${1:-}" = "--plugin" ] && { plugin="$2"; shift 2; }
    local err="$work/$name.err" status=0
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
        -u XDG_SESSION_TYPE "$@" timeout 30 "$program" >"$work/$name.out" 2>"$err") ||
        status=$?
    local problem=""
    if [ "$status" -ne 1 ]; then
        problem="status $status, not 1"
    elif [ -z "$plugin" ] && [ "$(wc -l <"$err")" -ne 2 ]; then
        problem="$(wc -l <"$err") lines on stderr, not 2"
    elif [ -z "$plugin" ] && ! sed -n 1p "$err" | grep -q '画面（ディスプレイ）'; then
        problem="the first line is not the Japanese one"
    elif [ -z "$plugin" ] &&
        ! sed -n 2p "$err" | LC_ALL=C grep -qE '^[[:print:]]*display[[:print:]]*$'; then
        problem="the second line is not the English one"
    elif [ -n "$plugin" ] && ! tail -n 2 "$err" | head -n 1 | grep -q "プラグイン（\"$plugin\"）"; then
        problem="the Japanese line does not name the plugin"
    elif [ -n "$plugin" ] && ! tail -n 1 "$err" | grep -q "platform plugin \"$plugin\" could not"; then
        problem="the English line does not name the plugin"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL ($name): $problem; stderr was:" >&2
        cat "$err" >&2
        failures=$((failures + 1))
    else
        echo "ok ($name)"
    fi
}

check "DISPLAY unset"
display="$(free_display)"
check "DISPLAY=$display with no server" DISPLAY="$display"
check "no such platform plugin" --plugin bogus QT_QPA_PLATFORM=bogus
check "no such platform plugin, a display named" --plugin bogus QT_QPA_PLATFORM=bogus \
    DISPLAY="$display"
[ "$failures" -eq 0 ]
