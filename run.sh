#!/usr/bin/env bash
# Builds カリナム and opens its window in the folder of the bundled samples.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target karinam
cd "$here/samples"
exec "$here/build/src/app/karinam"
