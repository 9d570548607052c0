#!/usr/bin/env bash
# Checks that translations/karinam_en.ts is up to date with the source: run
# over a copy, lupdate (with -no-obsolete, as docs/development.md says to
# run it) changes nothing, and no entry is left unfinished, vanished or
# obsolete. A word added to the source without its English fails here.
#
# Usage: translations-current.sh LUPDATE SOURCE_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 LUPDATE SOURCE_DIR" >&2; exit 2; }
lupdate="$1"
source_dir="$(realpath "$2")"
ts="$source_dir/translations/karinam_en.ts"

work="$(mktemp -d "${TMPDIR:-/tmp}/karinam-ts.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/karinam_en.ts"
"$lupdate" -silent -source-language ja -target-language en -no-obsolete -locations none \
    "$source_dir/src" -ts "$work/karinam_en.ts"

status=0
if ! diff -u "$ts" "$work/karinam_en.ts"; then
    echo "lupdate changes $ts: run it as docs/development.md says and translate the new words" >&2
    status=1
fi
if grep -n -E 'type="(unfinished|vanished|obsolete)"' "$work/karinam_en.ts"; then
    echo "$ts has entries without their English, or left from words no longer there" >&2
    status=1
fi
exit $status
