#!/usr/bin/env bash
# Installs the NSIS installer silently under wine (/S), for the user, as a
# teacher without administrator rights would, checks what it installed
# (the program, which then runs, the Start menu entry, the uninstaller's
# entry), and uninstalls it silently again, leaving nothing behind.
# Run by scripts/windows.sh, which sets up wine:  try-installer.sh SETUP.exe
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SETUP.exe" >&2; exit 2; }
setup="$1"
fail() {
    echo "   FAIL: $*" >&2
    exit 1
}
echo "== The installer under wine"
local_appdata="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"
programs="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"
folder="$(winepath -u "$local_appdata\\Programs\\カリナム" 2>/dev/null)"
menu="$(winepath -u "$programs\\カリナム.lnk" 2>/dev/null)"
[ -n "$folder" ] && [ -n "$menu" ] || fail "wine does not tell where the user's folders are"
# The installer's /S returns once the files are there; the uninstaller
# copies itself away and returns at once, so its end is waited for below.
timeout 120 wine "$setup" /S || fail "the silent install failed"
[ -f "$folder/karinam.exe" ] || fail "no $folder/karinam.exe after the install"
[ -f "$menu" ] || fail "no Start menu entry $menu"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\karinam' >/dev/null 2>&1 ||
    fail "no entry among the installed programs"
echo "   ok: installed in $folder, with the Start menu entry and the uninstaller"
status=0
WINEPATH= timeout 120 wine "$folder/karinam.exe" --check "$folder/samples/かけ算九九.txt" \
    >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed karinam.exe --check ended with $status"
echo "   ok: the installed program checks a sample"
timeout 120 wine "$folder/uninstall.exe" /S || fail "the silent uninstall failed"
for _ in $(seq 300); do
    [ -e "$folder" ] || [ -e "$menu" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "the uninstall left $folder: $(ls -A "$folder" | head -n 5)"
[ ! -e "$menu" ] || fail "the uninstall left the Start menu entry"
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\karinam' >/dev/null 2>&1 ||
    fail "the uninstall left the entry among the installed programs"
echo "   ok: uninstalled, nothing left behind"
