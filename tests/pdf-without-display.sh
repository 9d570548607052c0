#!/usr/bin/env bash
# Runs karinam --pdf as a teacher would over ssh, with no display, no
# platform chosen and no printer: every bundled sample makes both layouts
# with status 0, nothing on stderr and a PDF that poppler reads; a file that
# is not there ends with status 2, two lines on stderr and no PDF. Names are
# taken by their exact bytes: Shift-JIS names and bytes that are no encoding
# at all are written as given, and no name leads the PDF over the question
# file. A PDF that cannot be written whole is no success, and no run writes
# settings into the configuration folder.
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
        -u XDG_SESSION_TYPE XDG_CONFIG_HOME="$work/config" timeout 60 "$program" --pdf "$layout" "$file" out.pdf \
        >"$work/stdout" 2>"$work/stderr") || status=$?
    local problem=""
    if [ "$status" -ne "$want" ]; then
        problem="status $status, not $want"
    elif [ -e "$work/config" ]; then
        problem="settings written"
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

# Each case below runs in a subshell, where "fail" ends it: set -e does not
# hold in the condition of an "if".
fail() {
    echo "$*" >&2
    exit 1
}

# pdf STATUS LAYOUT FILE OUT: runs the PDF in the current folder without a
# display, its stderr in work/stderr, and fails unless the status is STATUS,
# with nothing on stderr after a success and two lines after a failure.
pdf() {
    local want="$1" status=0
    shift
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE \
        timeout 60 "$program" --pdf "$@" >/dev/null 2>"$work/stderr" || status=$?
    [ "$status" -eq "$want" ] || fail "status $status, not $want: $(cat "$work/stderr")"
    if [ "$want" -ne 0 ]; then
        [ "$(wc -l <"$work/stderr")" -eq 2 ] || fail "not 2 lines on stderr"
    else
        [ ! -s "$work/stderr" ] || fail "something on stderr: $(cat "$work/stderr")"
    fi
}

# case_ NAME COMMANDS...: one case of the names below, in a fresh folder
# work/names holding the question file q.txt.
case_() {
    local name="$1"
    shift
    rm -rf "$work/names" && mkdir "$work/names"
    printf '題\r\n副\r\n3+4\r\n7\r\n5+6\r\n11\r\n' >"$work/names/q.txt"
    if (cd "$work/names" && "$@") 2>"$work/problem"; then
        echo "ok ($name)"
    else
        echo "FAIL ($name): $(cat "$work/problem")" >&2
        failures=$((failures + 1))
    fi
}

# The files of the current folder, hidden ones too, one a line as bytes.
files() { find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort; }
same_files() {
    [ "$(files)" = "$(printf '%s\n' "$@" | LC_ALL=C sort)" ] || fail "files: $(files | od -c)"
}
is_pdf() { pdfinfo "$1" >/dev/null 2>&1 || fail "no PDF at $(printf %q "$1")"; }

replacement="$(printf 'q\xef\xbf\xbd.pdf')" # q�.pdf, what q\xff.pdf decodes to
question_sjis="$(printf '\x96\xe2\x91\xe8.pdf')" # 問題.pdf in Shift-JIS
answer_sjis="$(printf '\x93\x9a\x82\xa6.pdf')"   # 答え.pdf in Shift-JIS
folder_sjis="$(printf '\x96\xe2\x91\xe8')"       # 問題

# A question file named q\xEF\xBF\xBD.pdf stays whole when the PDF is
# q\xFF.pdf, a name that a decoder turns into the question file's.
undecoded() {
    mv q.txt "$replacement"
    cp "$replacement" kept
    pdf 0 cards "$replacement" "$(printf 'q\xff.pdf')"
    cmp "$replacement" kept || fail "the question file changed"
    is_pdf "$(printf 'q\xff.pdf')"
    same_files kept "$replacement" "$(printf 'q\xff.pdf')"
}
case_ "a name that does not decode" undecoded

# Two Shift-JIS names are two files, each at its bytes.
two_sjis() {
    pdf 0 cards q.txt "$question_sjis"
    pdf 0 sheet q.txt "$answer_sjis"
    is_pdf "$question_sjis"
    is_pdf "$answer_sjis"
    same_files q.txt "$question_sjis" "$answer_sjis"
    ! cmp -s "$question_sjis" "$answer_sjis" || fail "the sheet written over the cards"
}
case_ "two Shift-JIS names" two_sjis

# An output inside a folder named in Shift-JIS.
in_sjis_folder() {
    mkdir "$folder_sjis"
    pdf 0 cards q.txt "$folder_sjis/$answer_sjis"
    is_pdf "$folder_sjis/$answer_sjis"
    [ "$(ls -A "$folder_sjis")" = "$answer_sjis" ] || fail "in the folder: $(ls -Ab "$folder_sjis")"
}
case_ "an output in a Shift-JIS folder" in_sjis_folder

# The question file under another name: a hard link, a symbolic link, a
# path through "./". Refused, the question file as it was, nothing new.
same_file() {
    local input=q.txt out=link.pdf
    case "$1" in
    hard) ln q.txt link.pdf ;;
    symbolic) ln -s q.txt link.pdf ;;
    dot) mv q.txt q.pdf && input=q.pdf out=./q.pdf ;;
    esac
    cp "$input" kept
    pdf 2 cards "$input" "$out"
    grep -q 'the question file' "$work/stderr" || fail "not told: $(cat "$work/stderr")"
    cmp "$input" kept || fail "the question file changed"
    [ "$1" = dot ] || same_files q.txt kept link.pdf
}
case_ "the question file by a hard link" same_file hard
case_ "the question file by a symbolic link" same_file symbolic
case_ "the question file through ./" same_file dot

# A PDF that the disk will not take whole (here a limit of 1 KiB a file) is
# status 2 and leaves nothing behind; a PDF that was there stays as it was.
too_large() {
    printf 'old' >out.pdf
    ulimit -f 1
    trap '' XFSZ
    pdf 2 cards q.txt out.pdf
    [ "$(cat out.pdf)" = old ] || fail "out.pdf changed"
    same_files out.pdf q.txt
}
case_ "a PDF larger than the disk takes" too_large

# An output that is a folder.
a_folder() {
    mkdir out.pdf
    pdf 2 cards q.txt out.pdf
    [ -z "$(ls -A out.pdf)" ] || fail "written into the folder"
}
case_ "an output that is a folder" a_folder

for sample in "$samples"/*.txt; do
    run 0 cards "$sample"
    run 0 sheet "$sample"
done
run 2 cards missing.txt
[ "$failures" -eq 0 ]
