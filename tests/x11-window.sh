#!/usr/bin/env bash
# The window on a real X server, Xvfb at 1920 x 1080: once under openbox and
# once with no window manager at all, where nobody acts on the window's
# request and the window takes the screen's place itself. In each, F11 fills
# the screen, F11 again brings the window back to its place and size, and
# Esc outside a drill leaves full screen too; Shift+F11 fills the screen with
# the board alone, its own window, and Shift+F11 again brings the window
# back. Then, during a drill, another client destroys the window: the program
# ends, as by its close box. Last, an X server of two screens (:N.0 a laptop,
# :N.1 a projector), where each screen is a desktop of its own: Shift+F11
# puts the board alone on the projector and the teacher's view on the
# laptop, 画面を入れかえる swaps them, and Shift+F11 gives the window back
# where it was.
#
# Usage: x11-window.sh PROGRAM SAMPLES_FOLDER. Skipped (status 77) where
# Xvfb, openbox, xdotool or xwininfo is missing.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM SAMPLES_FOLDER" >&2; exit 2; }
program="$(realpath "$1")"
samples="$(realpath "$2")"
for tool in Xvfb openbox xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/karinam-x11.XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Settings of its own for each run, so that no run starts from what the last
# one kept (the last file, the screen the board alone went to).
export XDG_CONFIG_HOME="$work/config"
failures=0

# Whether the listening socket of X display number $1 in the abstract
# namespace belongs to process $2. That namespace is shared by every
# container and user of the machine's network, while the lock files in /tmp
# that Xvfb chooses its number by are not: a client would reach another
# session's server of the same number.
owns_display() {
    local inode
    inode="$(awk -v name="@/tmp/.X11-unix/X$1" '$NF == name {print $7}' /proc/net/unix)"
    [ -n "$inode" ] && [ "$(wc -w <<<"$inode")" -eq 1 ] &&
        find "/proc/$2/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q .
}

# start_x [SCREEN-0 [SCREEN-1]]: starts Xvfb with a screen of SCREEN-0
# (1920x1080 unless given) and SCREEN-1 if given, on a display number that
# no other server on the machine holds, and sets `display` to it. Not in a
# command substitution: its subshell would keep the server's pid from
# cleanup, and the server would outlive the test.
start_x() {
    local number ready server
    for _ in $(seq 20); do
        number=$((100 + RANDOM % 900))
        [ -e "/tmp/.X$number-lock" ] && continue
        grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix && continue
        exec {fd}<> <(:)
        Xvfb ":$number" -displayfd "$fd" -screen 0 "${1:-1920x1080}x24" \
            ${2:+-screen 1 "$2x24"} -nolisten tcp >"$work/xvfb.log" 2>&1 &
        server=$!
        pids+=($server)
        ready=""
        read -r -t 10 ready <&"$fd" || true
        if [ "$ready" = "$number" ] && owns_display "$number" "$server"; then
            display=":$number"
            return
        fi
        # Another server took the number meanwhile.
        kill "$server" 2>/dev/null || true
    done
    echo "FAIL: no X display number free"
    exit 1
}

# The geometry of window $2 on display $1: "X Y WIDTH HEIGHT".
geometry() {
    DISPLAY="$1" xdotool getwindowgeometry --shell "$2" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# expect DISPLAY WINDOW WHAT EXPECTED: waits for the geometry, up to 10 s on
# a busy machine.
expect() {
    local got=""
    for _ in $(seq 100); do
        got="$(geometry "$1" "$2")"
        [ "$got" = "$4" ] && { echo "ok: $3 ($got)"; return; }
        sleep 0.1
    done
    echo "FAIL: $3: $got, not $4"
    failures=$((failures + 1))
}

# Whether window $2 on display $1 is mapped.
mapped() {
    DISPLAY="$1" xwininfo -id "$2" 2>/dev/null | grep -q "IsViewable"
}

# Whether window $2 on display $1 is unmapped within 10 s: the window is
# hidden after the board alone has shown, and the window manager takes its
# time to unmap it on a loaded machine.
goes_unmapped() {
    for _ in $(seq 100); do
        mapped "$1" "$2" || return 0
        sleep 0.1
    done
    return 1
}

# Clicks 画面を入れかえる in the teacher's view $2 on display $1: at the right
# of the view's top row, before 終了, from the view's place on its screen.
click_swap() {
    local info x y w
    info="$(DISPLAY="$1" xwininfo -id "$2")"
    x="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
    y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
    w="$(sed -n 's/.*Width: *//p' <<<"$info")"
    DISPLAY="$1" xdotool mousemove --screen "$3" $((x + w - 141)) $((y + 24)) click 1
}

# Whether window $2 on display $1 is on screen $3.
on_screen() {
    [ -n "$2" ] &&
        [ "$(DISPLAY="$1" xdotool getwindowgeometry "$2" |
            sed -n 's/.*(screen: \([0-9]*\)).*/\1/p')" = "$3" ]
}

# find_shown DISPLAY NAME: sets `found` to the shown window whose name holds
# NAME, waiting up to 30 s for it (a starved window manager maps it late).
find_shown() {
    found=""
    for _ in $(seq 300); do
        found="$(DISPLAY="$1" xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1)" ||
            true
        [ -n "$found" ] && return
        sleep 0.1
    done
}

# check WHAT COMMAND...: counts a failure when the command does not succeed
# within 10 s.
check() {
    local what="$1"
    shift
    for _ in $(seq 100); do
        "$@" && { echo "ok: $what"; return; }
        sleep 0.1
    done
    echo "FAIL: $what"
    failures=$((failures + 1))
}

# Waits up to 10 s for a window manager on display $1 to have started.
wait_for_window_manager() {
    for _ in $(seq 100); do
        DISPLAY="$1" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
            return
        sleep 0.1
    done
}

# Waits up to 10 s for the window manager on display $1 to have framed
# window $2.
wait_for_frame() {
    for _ in $(seq 100); do
        DISPLAY="$1" xprop -id "$2" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && return
        sleep 0.1
    done
}

# settled DISPLAY WINDOW: sets `normal` to the window's geometry once it
# has held for half a second (the program fits the window to its screen at
# its first activation), waiting up to 10 s.
settled() {
    local last="" same=0
    normal=""
    for _ in $(seq 100); do
        normal="$(geometry "$1" "$2")"
        if [ "$normal" = "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 5 ] && return
        else
            same=0
            last="$normal"
        fi
        sleep 0.1
    done
}

# launch NAME WITH-WINDOW-MANAGER [SCREEN-0 [SCREEN-1]]: an X server, openbox
# if asked for, and the program on its first screen in the samples folder;
# sets the caller's `display`, `app`, `window` (activated) and `normal`, its
# geometry. Fails when no window comes.
launch() {
    start_x "${3:-}" "${4:-}"
    if [ "$2" = yes ]; then
        DISPLAY="$display" openbox >"$work/openbox-$1.log" 2>&1 &
        pids+=($!)
        wait_for_window_manager "$display"
    fi
    (cd "$samples" && DISPLAY="$display.0" exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
        timeout 120 "$program" >"$work/$1.log" 2>&1) &
    app=$!
    pids+=($app)
    find_shown "$display" 'カリナム'
    window="$found"
    [ -n "$window" ] || { echo "FAIL: $1: no window"; failures=$((failures + 1)); return 1; }
    [ "$2" = yes ] && wait_for_frame "$display" "$window"
    DISPLAY="$display" xdotool windowactivate --sync "$window" 2>/dev/null ||
        DISPLAY="$display" xdotool windowfocus --sync "$window"
    settled "$display" "$window"
}

# session NAME WITH-WINDOW-MANAGER
session() {
    local display window normal app board found
    launch "$1" "$2" || return
    DISPLAY="$display" xdotool key F11
    expect "$display" "$window" "$1: F11 fills the screen" "0 0 1920 1080"
    DISPLAY="$display" xdotool key F11
    expect "$display" "$window" "$1: F11 again gives the window back" "$normal"
    DISPLAY="$display" xdotool key F11
    expect "$display" "$window" "$1: F11 once more" "0 0 1920 1080"
    DISPLAY="$display" xdotool key Escape
    expect "$display" "$window" "$1: Esc outside a drill" "$normal"

    DISPLAY="$display" xdotool key shift+F11
    find_shown "$display" 'クラスの画面'
    board="$found"
    if [ -z "$board" ]; then
        echo "FAIL: $1: Shift+F11 shows no board alone"
        failures=$((failures + 1))
    else
        expect "$display" "$board" "$1: Shift+F11 fills the screen with the board alone" \
            "0 0 1920 1080"
        if ! goes_unmapped "$display" "$window"; then
            echo "FAIL: $1: the window stays while the board alone shows"
            failures=$((failures + 1))
        fi
        DISPLAY="$display" xdotool key shift+F11
        expect "$display" "$window" "$1: Shift+F11 again gives the window back" "$normal"
    fi

    # A drill, and the window destroyed under it.
    DISPLAY="$display" xdotool key Tab Tab Tab Tab Down Return
    sleep 0.5
    DISPLAY="$display" xdotool key F5
    sleep 0.5
    DISPLAY="$display" xdotool windowclose "$window"
    local ended=no
    for _ in $(seq 100); do
        if ! kill -0 "$app" 2>/dev/null; then
            ended=yes
            break
        fi
        sleep 0.1
    done
    if [ "$ended" = yes ]; then
        echo "ok: $1: the window destroyed from outside ends the program"
    else
        echo "FAIL: $1: the program runs on without its window"
        failures=$((failures + 1))
        DISPLAY="$display" xdotool key ctrl+q 2>/dev/null || true
    fi
}

two_screens() {
    local display window normal app board teacher found
    launch "two screens" yes 1366x768 1920x1080 || return
    DISPLAY="$display" xdotool key shift+F11
    find_shown "$display" 'クラスの画面'
    board="$found"
    find_shown "$display" '先生の画面'
    teacher="$found"
    if [ -z "$board" ] || [ -z "$teacher" ]; then
        echo "FAIL: two screens: Shift+F11 shows no board alone or no teacher's view"
        failures=$((failures + 1))
        return
    fi
    expect "$display" "$board" "two screens: the board alone fills the projector" "0 0 1920 1080"
    check "two screens: the board alone on the projector" on_screen "$display" "$board" 1
    check "two screens: the teacher's view on the laptop" on_screen "$display" "$teacher" 0

    click_swap "$display" "$teacher" 0
    sleep 1
    find_shown "$display" 'クラスの画面'
    expect "$display" "$found" "two screens: swapped, the board alone fills the laptop" \
        "0 0 1366 768"
    find_shown "$display" '先生の画面'
    check "two screens: swapped, the teacher's view shows on the projector" \
        on_screen "$display" "$found" 1
    click_swap "$display" "$found" 1
    sleep 1
    find_shown "$display" '先生の画面'
    check "two screens: swapped back, the teacher's view on the laptop" \
        on_screen "$display" "$found" 0

    DISPLAY="$display" xdotool key shift+F11
    expect "$display" "$window" "two screens: Shift+F11 again gives the window back" "$normal"
    DISPLAY="$display" xdotool key ctrl+q
}

session openbox yes
session "no window manager" no
two_screens
[ "$failures" -eq 0 ]
