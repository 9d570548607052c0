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
