#!/usr/bin/env bash
# Makes the screenshots in docs/ again from the bundled samples.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cd "$here"
cmake --preset default >/dev/null
cmake --build --preset default --target karinam_screenshots
"$here/build/tools/karinam_screenshots" "$here/samples" "$here/docs"
"$here/build/tools/karinam_screenshots" --classroom "$here/samples" "$here/docs"
"$here/build/tools/karinam_screenshots" --pictures "$here/samples" "$here/docs"
# A card of each kind in each face (書体), as the preview draws them.
"$here/build/tools/karinam_screenshots" --faces "$here/docs/faces"
# The board alone in each face at 1920 x 1080 and 1366 x 768: every one is
# made to be looked at, a few are kept for the manual.
boards="$(mktemp -d)"
"$here/build/tools/karinam_screenshots" --boards "$boards" >/dev/null
for name in brush-1920x1080-kanji textbook-1920x1080-fraction gothic-1366x768-english \
    textbook-1366x768-end; do
    mkdir -p "$here/docs/boards"
    cp "$boards/board-$name.png" "$here/docs/boards/"
    echo "$here/docs/boards/board-$name.png"
done
rm -rf "$boards"

# A page of each printed layout of a sample: the cards' front and back, the
# worksheet and its answers.
cmake --build --preset default --target karinam
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/build/src/app/karinam" --pdf cards "$here/samples/分数の計算.txt" "$work/cards.pdf"
"$here/build/src/app/karinam" --pdf sheet "$here/samples/分数の計算.txt" "$work/sheet.pdf"
page() { # PDF PAGE NAME
    pdftoppm -png -r 60 -f "$2" -l "$2" -singlefile "$work/$1" "$here/docs/$3"
    echo "$here/docs/$3.png"
}
page cards.pdf 1 print-cards
page cards.pdf 2 print-cards-back
page sheet.pdf 1 print-sheet
page sheet.pdf 2 print-answers
