#!/usr/bin/env bash
# Builds カリナム and opens its window in the folder of the bundled samples.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
cd "$here"
cmake --preset default >/dev/null
cmake --build --preset default --target karinam
cd "$here/samples"
exec "$here/build/src/app/karinam"
