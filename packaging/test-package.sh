#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a
# temporary folder, checks its files and its Depends field, and starts the
# unpacked program on the offscreen platform in a folder holding one question
# file: the test passes once the window has been painted and the program is
# still running two seconds later. Everything happens in a fresh temporary
# folder, so the build folder and an installed copy are never touched.
#
# Usage: test-package.sh CPACK BUILD_DIR PACKAGE_NAME VERSION
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 CPACK BUILD_DIR PACKAGE_NAME VERSION" >&2; exit 2; }
cpack="$1" build="$2" name="$3" version="$4"

work="$(mktemp -d "${TMPDIR:-/tmp}/karinam-package.XXXXXX")"
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# cpack installs the build folder's install rules into its own staging folder
# under -B, then writes the package there.
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
deb="$work/out/${name}_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    ls -l "$work/out" >&2
    fail "no package named $(basename "$deb")"
fi
echo "built $(basename "$deb")"

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/karinam"
for file in usr/bin/karinam usr/share/applications/karinam.desktop \
    usr/share/icons/hicolor/scalable/apps/karinam.svg; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ -x "$program" ] || fail "/usr/bin/karinam is not executable"
# A run path left pointing into the build folder would let the test pass on
# libraries that an installed copy does not have.
if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "the installed program still has the build folder in its run path"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/karinam.desktop" ||
        fail "the menu entry does not validate"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
depends="$(field Depends)"
echo "Depends: $depends"
# One package name a line, without the version relations: "libqt6widgets6
# (>= 6.1.2), libc6 (>= 2.34)" gives libqt6widgets6 and libc6.
names="$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')"
# A build with -DKARINAM_CANBERRA=OFF beeps with Qt's beep and links no
# libcanberra, so its package must not depend on it.
canberra=libcanberra0
if grep -qxE 'KARINAM_CANBERRA:BOOL=(OFF|FALSE|NO|0)' "$build/CMakeCache.txt"; then
    canberra=""
    ! grep -qxF libcanberra0 <<<"$names" || fail "Depends names libcanberra0 in a build without it"
fi
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-kouzan-mouhitsu \
    fonts-ipafont-gothic fonts-ipafont-mincho $canberra sound-theme-freedesktop; do
    grep -qxF "$needed" <<<"$names" || fail "Depends does not name $needed"
done

# The program lists the *.txt files of its current folder at start-up, so it
# starts in a folder holding one question file.
drills="$work/drills"
mkdir "$drills"
printf 'Package test\r\nAddition\r\n1+1\r\n2\r\n' >"$drills/sample.txt"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
log="$work/run.log"
# Qt's widget painting log names the top-level window as it flushes the
# window's first frame to the (offscreen) screen: "Flushing QRegion(0,0
# 1008x700) of MainWindow(0x..., name="Form1")". That line means the window was created, laid
# out, shown and painted.
(cd "$drills" && exec env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.widgets.painting=true' \
    XDG_RUNTIME_DIR="$runtime" "$program" >"$log" 2>&1) &
pid=$!
painted=""
for _ in $(seq 150); do
    if grep -q 'Flushing QRegion(.*) of MainWindow(.*name="Form1")' "$log"; then
        painted=yes
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$painted" ]; then
    tail -n 40 "$log" >&2
    fail "the unpacked program never painted its window"
fi
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=""
    tail -n 40 "$log" >&2
    fail "the unpacked program ended on its own (status $status) after showing its window"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "the unpacked program showed its window and kept running"
