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
