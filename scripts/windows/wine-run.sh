#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine, as CMake's emulator
# for the tests: `wine-run.sh program.exe arguments…`. The Qt and mingw DLLs
# are found through WINEPATH, which scripts/windows.sh sets with WINEPREFIX
# and DISPLAY (a private Xvfb) before it runs ctest.
#
# A QtTest program without a console of Windows writes its report to the
# debugger, not to its standard output: it is asked for a report file too,
# which is printed here, so that ctest shows what failed.
set -euo pipefail
: "${WINEPREFIX:?run through scripts/windows.sh, which sets up wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine keeps the host's QT_* variables from its programs, so that a Linux
# desktop's Qt settings do not reach them, and passes WINEQT_* as QT_*
# instead: without this the tests' QT_QPA_PLATFORM (offscreen and its
# screens) and QT_QPA_FONTDIR never arrive, and they run on the Windows
# platform with no fonts of their own.
while IFS='=' read -r name _; do
    case "$name" in
    QT_*) export "WINE$name=${!name}" ;;
    esac
done < <(env)
program="$1"
case "$(basename "$program")" in
tst_*.exe)
    report="$(mktemp "${TMPDIR:-/tmp}/karinam-test.XXXXXX")"
    status=0
    wine "$@" -o "$report,txt" || status=$?
    grep -a -v '^PASS   :' "$report" || true
    rm -f "$report"
    exit "$status"
    ;;
esac
exec wine "$@"
