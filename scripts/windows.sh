#!/usr/bin/env bash
# Builds カリナム for 64-bit Windows on Debian 12 and tests it under wine:
#   1. installs the Debian packages it needs (mingw-w64, wine, nsis, Xvfb, …);
#   2. builds Qt for Windows from Debian's own Qt source, once: the result is
#      kept under ${XDG_CACHE_HOME:-~/.cache}/karinam/ in a folder named by a
#      hash of its recipe, so it is built again only when the recipe changes;
#   3. cross-builds カリナム in build-windows/ and runs its test suite under
#      wine on a private Xvfb display;
#   4. runs the program under wine as a teacher would (checks, prints, a drill);
#   5. makes build-windows/karinam-<version>-windows-x64.zip and the NSIS
#      installer build-windows/karinam-<version>-setup.exe, and installs and
#      uninstalls that silently under wine.
# It never skips a step: whatever is missing it makes, or it stops with a
# message saying what failed and where the whole log is. KARINAM_JOBS sets
# the parallel jobs (default: all cores).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tools="$here/scripts/windows"
jobs="${KARINAM_JOBS:-$(nproc)}"
build="$here/build-windows"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/karinam"
started=$SECONDS

say() { printf '== %s (%ds)\n' "$*" $((SECONDS - started)); }
fail() {
    printf 'windows.sh: %s\n' "$*" >&2
    exit 1
}
# Runs a command with its output in a log; on failure shows the log's first
# errors rather than all of it.
logged() {
    local log="$1"
    shift
    if ! "$@" >"$log" 2>&1; then
        grep -E -m 15 'error:|Error [0-9]|CMake Error|^E: |No such file' "$log" >&2 ||
            tail -n 15 "$log" >&2
        fail "failed: $* (whole log: $log)"
    fi
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# --- 1. Debian packages -------------------------------------------------
packages=(
    cmake ninja-build dpkg-dev perl qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-l10n-tools
    g++-mingw-w64-x86-64-posix wine64 wine nsis xvfb x11-utils xdotool zip unzip
    poppler-utils imagemagick
    fonts-kouzan-mouhitsu fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
    fonts-klee fonts-morisawa-bizud-gothic
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    logged /tmp/karinam-windows-apt.log "${sudo[@]}" apt-get update -q
    logged /tmp/karinam-windows-apt.log "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- 2. Qt for Windows ----------------------------------------------------
# The recipe: everything that decides what the built Qt is. Its hash names
# the folder, so a change of any line builds a new Qt beside the old one.
host_qt="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
mingw="$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF
    # Debian's source lacks the wintab header that tablet events need.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_openssl=OFF
    # Qt's own copies, so that the DLLs need nothing but the mingw runtime.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
)
recipe="qt6-base source $host_qt; mingw $mingw; $(cat "$tools/mingw.cmake"); ${qt_options[*]}"
qt_hash="$(printf '%s' "$recipe" | sha256sum | cut -c1-12)"
qt_version="${host_qt%%[-+]*}"
qt="$cache/qt-$qt_version-mingw-$qt_hash"

build_qt() {
    local work="$cache/work-$qt_hash"
    rm -rf "$work" "$qt" && mkdir -p "$work"
    # The source comes through apt's source lists; Debian 12 has none by default.
    if ! apt-get source --print-uris qt6-base >/dev/null 2>&1 ||
        [ -z "$(apt-get source --print-uris qt6-base 2>/dev/null | grep -F .dsc)" ]; then
        say "Adding Debian's source list (deb-src bookworm main)"
        "${sudo[@]}" tee /etc/apt/sources.list.d/karinam-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        logged "$work/apt.log" "${sudo[@]}" apt-get update -q
    fi
    say "Fetching Debian's Qt source (qt6-base $host_qt)"
    (cd "$work" && logged "$work/source.log" apt-get source -q "qt6-base=$host_qt")
    local source
    source="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
    [ -n "$source" ] || fail "apt-get source gave no qt6-base folder (log: $work/source.log)"

    # The toolchain file is kept beside the Qt that names it, not in this
    # checkout, which may be gone when another checkout uses the cache.
    cp "$tools/mingw.cmake" "$cache/mingw-$qt_hash.cmake"
    say "Configuring Qt $qt_version for Windows (log: $work/configure.log)"
    logged "$work/configure.log" cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-$qt_hash.cmake" -DCMAKE_INSTALL_PREFIX="$qt" \
        "${qt_options[@]}"

    say "Building Qt with $jobs jobs: a few minutes on many cores, longer on few (log: $work/build.log)"
    cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 &
    local builder=$! last=""
    while kill -0 "$builder" 2>/dev/null; do
        sleep 20
        local step
        step="$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n 1 || true)"
        if [ -n "$step" ] && [ "$step" != "$last" ]; then
            local done_=${step#[} total
            total=${done_#*/} total=${total%]} done_=${done_%/*}
            printf '   Qt: %s of %s steps (%d%%, %ds)\n' "$done_" "$total" \
                $((100 * done_ / total)) $((SECONDS - started))
            last="$step"
        fi
    done
    if ! wait "$builder"; then
        grep -E -m 15 'error:|FAILED' "$work/build.log" >&2 || tail -n 15 "$work/build.log" >&2
        fail "the Qt build failed (whole log: $work/build.log)"
    fi
    rm -rf "$qt"
    logged "$work/install.log" cmake --install "$work/build"
    # Written last: only a whole build and install counts as the cache.
    printf '%s\n' "$recipe" >"$qt/karinam-recipe.txt"
    rm -rf "$work"
}

if [ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] && [ -f "$qt/karinam-recipe.txt" ]; then
    say "Qt for Windows: $qt (kept from an earlier run)"
else
    build_qt
    say "Qt for Windows built: $qt"
fi
[ "${1:-}" = "--qt-only" ] && exit 0

# --- wine on a private Xvfb display ---------------------------------------
# Without a display every start of a Qt program under wine waits about a
# minute; with one it takes a few seconds. The prefix is kept in the cache,
# made anew when it is missing.
export WINEPREFIX="$cache/wine"
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
display=""
for number in $(seq 90 130); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        xdpyinfo -display ":$number" >/dev/null 2>&1 && break
        sleep 0.1
    done
    if xdpyinfo -display ":$number" >/dev/null 2>&1; then
        display=":$number"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$display" ] || fail "could not start Xvfb on any display from :90 to :130"
export DISPLAY="$display"
winpath() { printf 'Z:%s' "${1//\//\\}"; }
mingw_runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
export WINEPATH="$(winpath "$qt/bin");$(winpath "$mingw_runtime");$(winpath /usr/x86_64-w64-mingw32/lib)"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "Making the wine prefix $WINEPREFIX"
    logged /tmp/karinam-wineboot.log wineboot --init
fi

# --- 3. カリナム for Windows, and its tests under wine ---------------------
export KARINAM_QT_WINDOWS="$qt"
say "Configuring カリナム for Windows in build-windows/"
mkdir -p "$build"
logged "$build/configure.log" cmake --preset windows --fresh -DKARINAM_WERROR=ON
say "Building カリナム for Windows (log: $build/build.log)"
logged "$build/build.log" cmake --build --preset windows -j "$jobs"
# Qt's offscreen platform on Windows has no fonts of the system: it reads
# the folder QT_QPA_FONTDIR names. The tests get the faces that the Linux
# tests have from fontconfig, in one flat folder.
mkdir -p "$build/test-fonts"
for package in fonts-kouzan-mouhitsu fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core \
    fonts-klee fonts-morisawa-bizud-gothic; do
    dpkg -L "$package" | grep -E '\.(ttf|otf)$' | while read -r face; do
        cp "$(readlink -f "$face")" "$build/test-fonts/"
    done
done
export QT_QPA_FONTDIR="Z:$build/test-fonts"
say "Running the test suite under wine (log: $build/test.log)"
# A failure here fails the script at its end: the steps after it still
# run, so that one run tells all that is wrong.
tests_failed=""
# --no-tests=error: a suite that found no tests has not passed.
if ! ctest --preset windows -j "$jobs" --no-tests=error >"$build/test.log" 2>&1; then
    grep -a -E '\*\*\*Failed|\*\*\*Exception|Timeout' "$build/test.log" | head -n 30 >&2 || true
    tests_failed="tests failed under wine (whole log: $build/test.log)"
    echo "   $tests_failed" >&2
else
    grep -a -E 'tests passed' "$build/test.log" | sed 's/^/   /'
fi

# --- 4. the zip's folder --------------------------------------------------
version="$(sed -n 's/^project(karinam VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
name="karinam-$version-windows-x64"
stage="$build/$name"
say "Putting together $name/"
rm -rf "$stage" && mkdir -p "$stage"
cp "$build/src/app/karinam.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/karinam.exe"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    cp "$qt/bin/$dll.dll" "$stage/"
done
cp "$mingw_runtime/libgcc_s_seh-1.dll" "$mingw_runtime/libstdc++-6.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
for plugins in platforms styles imageformats printsupport; do
    [ -d "$qt/plugins/$plugins" ] || continue
    mkdir -p "$stage/$plugins"
    cp "$qt/plugins/$plugins"/*.dll "$stage/$plugins/"
done
# The window's plugin, and the offscreen one of --check and --pdf.
find "$stage/platforms" -name '*.dll' ! -name qwindows.dll ! -name qoffscreen.dll -delete
mkdir -p "$stage/fonts" "$stage/licenses"
# The brush face, the IPA faces, and the faces that a teacher may choose
# for the board: Klee One and BIZ UDGothic.
for package in fonts-kouzan-mouhitsu fonts-ipafont-gothic fonts-ipafont-mincho fonts-klee \
    fonts-morisawa-bizud-gothic; do
    # BIZ UDGothic without its proportional sister BIZ UDPGothic, which
    # nothing draws with.
    dpkg -L "$package" | grep -E '\.(ttf|otf)$' | grep -v BIZUDPGothic | while read -r face; do
        cp "$(readlink -f "$face")" "$stage/fonts/"
    done
    cp "/usr/share/doc/$package/copyright" "$stage/licenses/$package.txt"
done
cp "$qt/LICENSES/LGPL-3.0-only.txt" "$stage/licenses/Qt-LGPL-3.0.txt" 2>/dev/null ||
    cp /usr/share/common-licenses/LGPL-3 "$stage/licenses/Qt-LGPL-3.0.txt"
cp "$tools/../../packaging/windows/beep.wav" "$stage/"
# The question files and their pictures: the first start copies them all.
mkdir -p "$stage/samples"
cp "$here/samples/"* "$stage/samples/"
# Notepad of every Windows shows UTF-8 with its byte order mark and CR LF.
printf '\xef\xbb\xbf' >"$stage/はじめにお読みください.txt"
sed "s/@VERSION@/$version/; s/\$/\r/" "$here/packaging/windows/readme.txt" >>"$stage/はじめにお読みください.txt"

# --- 5. the program as a teacher uses it, under wine ---------------------
# The zip's own samples, pictures and all: what a teacher gets.
"$tools/try-program.sh" "$stage" "$stage/samples" "$build/try"

# --- 6. the zip and the installer ----------------------------------------
say "Making $name.zip"
rm -f "$build/$name.zip"
(cd "$build" && logged "$build/zip.log" zip -r -q "$name.zip" "$name")
say "Making karinam-$version-setup.exe with NSIS"
logged "$build/nsis.log" makensis -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
    -DOUTFILE="$build/karinam-$version-setup.exe" "$here/packaging/windows/karinam.nsi"
"$tools/try-installer.sh" "$build/karinam-$version-setup.exe"

[ -z "$tests_failed" ] || fail "$tests_failed"
say "Done: $build/$name.zip and $build/karinam-$version-setup.exe"
