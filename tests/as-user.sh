#!/usr/bin/env bash
# Runs a test program as an unprivileged user, so that the tests of files
# without read permission, which root reads anyway, are checked also where
# the suite runs as root (a CI machine). Run by someone else, it runs the
# program as it is. The program must pass and must not skip what it was asked
# to run.
#
# Usage: as-user.sh PROGRAM [TEST FUNCTIONS...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [TEST FUNCTIONS...]" >&2; exit 2; }
program="$1"
shift
work="$(mktemp -d /tmp/karinam-as-user.XXXXXX)"
trap 'rm -rf "$work"' EXIT
runner=()
if [ "$(id -u)" -eq 0 ]; then
    # nobody, with no groups. The build folder may lie where nobody cannot
    # go (a clone in a folder of mode 700), so a copy of the program runs;
    # the temporary folders of the tests are made in /tmp, which everyone may
    # write to.
    chmod 755 "$work"
    cp "$program" "$work/"
    program="$work/$(basename "$program")"
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
log="$work/log"
status=0
env HOME=/tmp TMPDIR=/tmp XDG_RUNTIME_DIR= QT_QPA_PLATFORM=offscreen \
    "${runner[@]}" "$program" "$@" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^SKIP' "$log"; then
    echo "as-user.sh: a test was skipped as the unprivileged user" >&2
    exit 1
fi
