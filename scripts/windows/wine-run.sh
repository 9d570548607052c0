#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine, as CMake's emulator
# for the tests: `wine-run.sh program.exe arguments…`. The Qt and mingw DLLs
# are found through WINEPATH, which scripts/windows.sh sets with WINEPREFIX
# and DISPLAY (a private Xvfb) before it runs ctest.
set -euo pipefail
: "${WINEPREFIX:?run through scripts/windows.sh, which sets up wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
