#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a
# temporary folder, checks its files (the bundled samples among them) and its
# Depends field, and starts the unpacked program on the offscreen platform as
# the menu entry starts it, with a fresh temporary home folder: the test
# passes once the window has been painted, the program is still running two
# seconds later, and it has made the drills folder ~/カリナム with the samples
# of the package. Everything happens in a fresh temporary folder, so the
# build folder, an installed copy and the real home folder are never touched.
#
# Usage: test-package.sh CPACK BUILD_DIR PACKAGE_NAME VERSION SAMPLES_DIR
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 CPACK BUILD_DIR PACKAGE_NAME VERSION SAMPLES_DIR" >&2; exit 2; }
cpack="$1" build="$2" name="$3" version="$4" sources="$5"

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
# Every bundled sample, byte for byte, where the program looks for it.
samples="$root/usr/share/karinam/samples"
count=0
for sample in "$sources"/*.txt; do
    cmp -s "$sample" "$samples/$(basename "$sample")" ||
        fail "the package lacks the sample /usr/share/karinam/samples/$(basename "$sample")"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no samples in $sources"
echo "the package holds the $count samples"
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
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 qt6-image-formats-plugins \
    fonts-kouzan-mouhitsu fonts-klee fonts-morisawa-bizud-gothic fonts-ipafont-gothic \
    fonts-ipafont-mincho $canberra \
    sound-theme-freedesktop; do
    grep -qxF "$needed" <<<"$names" || fail "Depends does not name $needed"
done

# Start the program as the menu entry does, with the arguments of its Exec
# line, in an empty home folder. It must find the samples beside itself (at
# ../share/karinam/samples), so the unpacked copy gets one more sample that
# only it has: the drills folder must hold that one too.
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/karinam.desktop")"
read -r -a exec_words <<<"$exec_line"
[ "${exec_words[0]}" = karinam ] || fail "the menu entry runs '${exec_words[0]}', not karinam"
[ "${exec_words[1]:-}" = --drills ] || fail "the menu entry does not start in the drills folder"
printf 'Package test\r\nAddition\r\n1+1\r\n2\r\n' >"$samples/package-test.txt"
home="$work/home"
mkdir "$home"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
log="$work/run.log"
# Qt's widget painting log names the top-level window as it flushes the
# window's first frame to the (offscreen) screen: "Flushing QRegion(0,0
# 1008x700) of MainWindow(0x..., name="Form1")". That line means the window was created, laid
# out, shown and painted.
(cd "$work" && exec env HOME="$home" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES='qt.widgets.painting=true' XDG_RUNTIME_DIR="$runtime" \
    "$program" "${exec_words[@]:1}" >"$log" 2>&1) &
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
# The window lists the folder that was current when it was made.
drills="$home/カリナム"
[ "$(readlink "/proc/$pid/cwd")" = "$drills" ] ||
    fail "the program runs in $(readlink "/proc/$pid/cwd"), not in ~/カリナム"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "the unpacked program showed its window and kept running, in ~/カリナム"

[ -d "$drills" ] || fail "the program made no drills folder ~/カリナム"
for sample in "$samples"/*.txt; do
    cmp -s "$sample" "$drills/$(basename "$sample")" ||
        fail "the drills folder lacks the sample $(basename "$sample")"
done
extra="$(comm -13 <(ls "$samples") <(ls "$drills"))"
[ -z "$extra" ] || fail "the drills folder holds files that are no samples: $extra"
echo "the program made ~/カリナム with the $((count + 1)) samples of the package"
