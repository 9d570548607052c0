#!/usr/bin/env bash
# Uses the Windows program of the zip's folder under wine as a teacher
# would: checks every sample, prints cards and a sheet to PDF (read back by
# poppler), gives it bad input, and starts it in a folder of samples,
# loads a file and runs a drill on the Xvfb display of DISPLAY, with a
# screenshot. Run by scripts/windows.sh, which sets up wine and the display:
#   try-program.sh ZIP_FOLDER SAMPLES_FOLDER OUTPUT_FOLDER
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 ZIP_FOLDER SAMPLES_FOLDER OUTPUT_FOLDER" >&2; exit 2; }
stage="$(realpath "$1")" samples="$(realpath "$2")" out="$(realpath -m "$3")"
program="$stage/karinam.exe"
rm -rf "$out" && mkdir -p "$out"
failures=0
ok() { echo "   ok: $*"; }
bad() {
    echo "   FAIL: $*" >&2
    failures=$((failures + 1))
}
# Runs the program under wine with only the zip's own DLLs: the WINEPATH of
# the tests would hide one missing from the zip.
run() { WINEPATH= timeout 120 wine "$program" "$@"; }
# What wine and its debugger say of a crash; the status of a program that
# crashed under wine's debugger may still be 0.
crash='Unhandled exception|wine: Unhandled'
crashed() { grep -a -q -E "$crash" "$@"; }
# expect STATUS WHAT ARGUMENTS…: the program ends with STATUS, and without a
# crash.
expect() {
    local want="$1" what="$2" status=0
    shift 2
    run "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
    if crashed "$out/stderr"; then
        bad "$what: the program crashed"
        grep -a -E -A 25 "$crash" "$out/stderr" | head -n 40 >&2
    elif [ "$status" -eq "$want" ]; then
        ok "$what (exit $status)"
    else
        bad "$what: exit $status, not $want"
        cat "$out/stdout" "$out/stderr" >&2
    fi
}

echo "== The zip's karinam.exe under wine"
# Wine's debugger writes the backtrace of a crash into the program's error
# output, rather than show it in a dialog that nobody reads.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
    bad "could not turn wine's crash dialog off"
# As at a teacher's first start: no settings kept from an earlier run.
local_appdata="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"
settings="$(winepath -u "$local_appdata\\karinam" 2>/dev/null)"
[ -n "$settings" ] || bad "wine does not tell where the settings are kept"
rm -rf "$settings"
# The faces it registers from its folder, each with its licence.
for face in KleeOne-Regular.ttf BIZUDGothic-Regular.ttf ipag.ttf; do
    [ -f "$stage/fonts/$face" ] && ok "fonts\\$face" || bad "no fonts\\$face in the zip"
done
for licence in fonts-klee fonts-morisawa-bizud-gothic fonts-ipafont-gothic fonts-kouzan-mouhitsu; do
    [ -s "$stage/licenses/$licence.txt" ] || bad "no licenses\\$licence.txt in the zip"
done
cp "$samples"/*.txt "$out/"
mkdir -p "$out/folder.txt"
for sample in "$samples"/*.txt; do
    expect 0 "--check $(basename "$sample")" --check "$sample"
done
# A name with characters that Shift-JIS lacks (Korean, an emoji, a ß).
odd="$out/한국어-😀-ß.txt"
cp "$samples/かけ算九九.txt" "$odd"
expect 0 "--check of a name that Shift-JIS cannot write" --check "$odd"
grep -q "한국어-😀-ß" "$out/stdout" || bad "the odd name is not in the output: $(cat "$out/stdout")"
# The last question without its answer line: a notice, exit status 1.
mkdir -p "$out/notices"
printf '題\r\n副題\r\n1+1\r\n2\r\n2+2\r\n' >"$out/notices/notice.txt"
expect 1 "--check of a file with a notice" --check "$out/notices/notice.txt"
expect 2 "--check of a file that is not there" --check "$out/ない.txt"
grep -q "ない.txt" "$out/stderr" "$out/stdout" || bad "no word of the missing file"
expect 2 "--check of a folder" --check "$out/folder.txt"
expect 2 "a folder that is not there" "$out/ないフォルダー"
grep -q "ないフォルダー" "$out/stderr" || bad "no word of the missing folder: $(cat "$out/stderr")"

for layout in cards sheet; do
    pdf="$out/$layout-😀.pdf"
    expect 0 "--pdf $layout" --pdf "$layout" "$odd" "$pdf"
    if pages="$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')" && [ "${pages:-0}" -gt 0 ]; then
        ok "poppler reads the $layout PDF ($pages pages)"
        pdftoppm -png -r 50 -f 1 -l 1 "$pdf" "$out/$layout"
    else
        bad "poppler cannot read the $layout PDF"
    fi
done
# The science sample's cards hold its ten pictures, one image each, in the
# sample's own folder, as a teacher prints them.
expect 0 "--pdf cards of 理科の器具.txt" --pdf cards "$samples/理科の器具.txt" "$out/理科.pdf"
images="$(pdfimages -list "$out/理科.pdf" 2>/dev/null | awk 'NR > 2 && $3 == "image"' | wc -l)"
if [ "$images" -eq "$(find "$samples" -maxdepth 1 -name '*.png' | wc -l)" ]; then
    ok "the cards of 理科の器具.txt hold its $images pictures"
    pdftoppm -png -r 50 -f 1 -l 1 "$out/理科.pdf" "$out/理科"
else
    bad "the cards of 理科の器具.txt hold $images images, not its pictures"
fi
expect 2 "--pdf of a file that is not there" --pdf cards "$out/ない.txt" "$out/x.pdf"
[ ! -e "$out/x.pdf" ] || bad "a PDF was written for a missing file"

# The window: started in a folder of samples, a file loaded and a drill run.
log="$out/window.log"
(cd "$out" && WINEPATH= exec timeout 120 wine "$program" "$out") >"$log" 2>&1 &
app=$!
window=""
for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --name 'カリナム' 2>/dev/null | head -n 1)" || true
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    bad "no window within 60 s"
else
    ok "the window shows"
    sleep 2
    xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" || true
    sleep 0.5
    import -window root "$out/started.png"
    # The first file of the list (at its place in the window's design),
    # loaded by a double click, then the drill with F5. Wine takes the
    # pointer and keys of the X server, not events sent to a window.
    xdotool mousemove --window "$window" 690 598 click --repeat 2 --delay 80 1
    sleep 2
    import -window root "$out/loaded.png"
    xdotool key F5
    sleep 4
    import -window root "$out/drill.png"
    xdotool key Escape
    sleep 1
    # A program that crashed may still show a changed screen: wine's crash
    # dialog over the window.
    if xdotool search --onlyvisible --name 'Program Error' >/dev/null 2>&1; then
        bad "the program crashed (wine's crash dialog shows; see drill.png)"
    elif crashed "$log"; then
        bad "the program crashed during the drill:"
        grep -a -E -A 25 "$crash" "$log" | head -n 40 >&2
    elif ! kill -0 "$app" 2>/dev/null; then
        bad "the program ended during the drill (log: $log)"
    else
        ok "the program is still running after the drill, with no crash"
    fi
fi
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
if [ -n "$window" ]; then
    # The drill draws its first question where the loaded board had none.
    changed="$(compare -metric AE "$out/loaded.png" "$out/drill.png" null: 2>&1 || true)"
    if [ "${changed%% *}" -gt 1000 ] 2>/dev/null; then
        ok "the drill runs (its screenshot differs from the loaded board by $changed pixels)"
    else
        bad "the drill's screenshot is the loaded board's ($changed pixels differ)"
    fi
fi
echo "   screenshots: $out/started.png loaded.png drill.png"

# Started as Explorer starts it, without arguments: the drills folder in
# Documents is made, with the samples, and the window lists it.
profile="$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')"
drills="$(winepath -u "$profile\\Documents\\カリナム" 2>/dev/null)"
[ -n "$drills" ] || bad "wine does not tell where Documents is"
rm -rf "$drills"
(cd "$out" && WINEPATH= exec timeout 120 wine "$program") >"$out/drills.log" 2>&1 &
app=$!
for _ in $(seq 600); do
    [ "$(find "$drills" -maxdepth 1 -name '*.txt' 2>/dev/null | wc -l)" -eq \
        "$(find "$samples" -maxdepth 1 -name '*.txt' | wc -l)" ] && break
    sleep 0.1
done
if cmp -s "$drills/かけ算九九.txt" "$samples/かけ算九九.txt"; then
    ok "the first start made Documents\\カリナム with the samples"
else
    bad "no Documents\\カリナム with the samples after the first start"
fi
# The pictures of the science sample with it, so that it shows there too.
for picture in "$samples"/*.png; do
    cmp -s "$drills/$(basename "$picture")" "$picture" ||
        bad "the first start did not copy the picture $(basename "$picture")"
done
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
! crashed "$out/drills.log" || bad "the program crashed at its first start (log: $out/drills.log)"
rm -rf "$drills"
[ "$failures" -eq 0 ] || { echo "try-program.sh: $failures failed" >&2; exit 1; }
