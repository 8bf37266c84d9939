# SPDX-License-Identifier: GPL-3.0-or-later
# Shared steps of the end-to-end scripts: a private X server, screenshots,
# and waiting for windows. Source it; it sets DISPLAY and cleans up on exit.
set -euo pipefail
: "${OC_BIN:?}" "${OC_TESTS:?}"
E2E_WORK=$(mktemp -d)
export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data" XDG_CACHE_HOME="$E2E_WORK/cache" XDG_STATE_HOME="$E2E_WORK/state" XDG_RUNTIME_DIR="$E2E_WORK/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
E2E_PIDS=()

e2e_cleanup() {
    local p
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null || true
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# Starts Xvfb on a free display of its own and waits until it takes
# clients. The number is drawn at random from a range far above the usual
# ones and tried afresh when taken: an X server whose lock file lies in
# another /tmp (another container on the machine) still holds the display's
# abstract socket, which clients try first, so the first number free here
# (what -displayfd picks) may reach someone else's server. Arguments go to
# Xvfb.
e2e_start_x() {
    local n i
    for n in $(shuf -i 1000-29999 -n 20); do
        [ -e "/tmp/.X$n-lock" ] && continue
        : >"$E2E_WORK/display"
        Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" \
            3>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
        E2E_XVFB=$!
        for i in $(seq 1 100); do
            if [ -s "$E2E_WORK/display" ]; then
                export DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
                # A client that reaches another server by the same number
                # (see above) is refused: then the next number.
                e2e_until 5 xdpyinfo >/dev/null 2>&1 && return 0
                echo "e2e: display $DISPLAY does not answer; another number" >&2
                break
            fi
            kill -0 "$E2E_XVFB" 2>/dev/null || break
            sleep 0.1
        done
        kill "$E2E_XVFB" 2>/dev/null || true
        wait "$E2E_XVFB" 2>/dev/null || true
    done
    echo "e2e: no display could be started" >&2
    cat "$E2E_WORK/xvfb.log" >&2
    return 1
}

# e2e_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; its status is the last run's.
e2e_until() {
    local secs=$1 i
    shift
    for i in $(seq 1 $((secs * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# e2e_shot_until SECONDS FILE COMMAND...: screenshots into FILE until COMMAND,
# run after each shot, succeeds; its status is the last run's.
e2e_shot_until() {
    local secs=$1 file=$2
    shift 2
    e2e_until "$secs" e2e_shot_then "$file" "$@"
}
e2e_shot_then() {
    local file=$1
    shift
    e2e_shot "$file" && "$@"
}

# e2e_wait_window NAME [SECONDS]: waits for a visible window whose title matches NAME; prints its id.
e2e_wait_window() {
    local name=$1 secs=${2:-20} i id
    for i in $(seq 1 $((secs * 5))); do
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.2
    done
    echo "e2e: window '$name' did not appear" >&2
    return 1
}

# e2e_wait_gone NAME [SECONDS]
e2e_wait_gone() {
    local name=$1 secs=${2:-10} i
    for i in $(seq 1 $((secs * 5))); do
        xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    return 1
}

# e2e_shot FILE: a screenshot of the whole screen.
e2e_shot() { import -window root "$1"; }

# e2e_probe ARGS...: imageprobe on a screenshot.
e2e_probe() { "$OC_TESTS/imageprobe" "$@"; }

# e2e_window_geometry ID: prints "X Y W H" of a window.
e2e_window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# e2e_program_folder DIR: a copy of Ocellan's program folder (the program,
# its help page, its default picture and its own image readers), so the
# program starts in a folder the test fills.
e2e_program_folder() {
    mkdir -p "$1"
    cp -r "$OC_BIN/Ocellan" "$OC_BIN/Help.htm" "$OC_BIN/images" "$OC_BIN/imageformats" "$1/"
}

# e2e_start_ocellan DIR [ARGS...]: starts DIR/Ocellan from the work folder
# (with ARGS on its command line) and waits for its main window; sets
# OCELLAN_PID and OCELLAN_WINDOW.
e2e_start_ocellan() {
    cd "$E2E_WORK"
    "$1/Ocellan" "${@:2}" >"$E2E_WORK/ocellan.log" 2>&1 &
    OCELLAN_PID=$!
    E2E_PIDS+=("$OCELLAN_PID")
    OCELLAN_WINDOW=$(e2e_wait_window "Tavrolin Ocellan") || e2e_fail "Ocellan's main window did not appear"
    # Keys sent before the window has the focus go nowhere.
    e2e_until 10 e2e_has_focus "$OCELLAN_WINDOW" || true
    sleep 1
}

# e2e_has_focus ID: whether the window has the keyboard focus.
e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# e2e_watched PID FOLDER: whether program PID watches FOLDER for changes, as
# its folder and file lists do with the folder they show: the system lists
# each watch with the folder's inode and its file system's device number.
e2e_watched() {
    local ino major minor
    read -r ino major minor < <(stat -c '%i %Hd %Ld' "$2") || return 1
    grep -qs "inotify wd:[0-9a-f]* ino:$(printf '%x' "$ino") sdev:$(printf '%x' $(((major << 20) | minor))) " \
        /proc/"$1"/fdinfo/*
}

# e2e_start_picturade: starts Picturade from the build with the settings the
# script wrote; sets PICTURADE_PID.
e2e_start_picturade() {
    "$OC_BIN/Picturade" >"$E2E_WORK/picturade.log" 2>&1 &
    PICTURADE_PID=$!
    E2E_PIDS+=("$PICTURADE_PID")
}

# e2e_strip_x FILE: the screen column where the strip's thumbnails start in
# a screenshot of Ocellan maximised: the strip is the last 149 pixels of the
# screen, its thumbnails 70 wide from its 4th pixel.
e2e_strip_x() {
    local sw sh
    read -r sw sh < <(e2e_probe "$1" size)
    echo $((sw - 149 + 3))
}

# e2e_first_red_row FILE SX: the first screen line, within the top 200, on
# which the strip's first thumbnail (a red picture) shows; -1 when none does.
# The other rows follow it every 65 pixels.
e2e_first_red_row() {
    local y n
    for y in $(seq 0 2 200); do
        n=$(e2e_probe "$1" count "$2" "$y" 70 1 255 0 0 40)
        if [ "$n" -ge 60 ]; then echo "$y"; return 0; fi
    done
    echo -1
}

# e2e_exit_on_ctrl_e PID: Ctrl+E (Exit) must end the program with status 0.
e2e_exit_on_ctrl_e() {
    local pid=$1 i rc=0
    xdotool key ctrl+e
    for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && e2e_fail "Ctrl+E did not end the program"
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || e2e_fail "exit status $rc"
}

# e2e_expect_launcher_class WINDOW ID: the window's class (WM_CLASS) is the
# StartupWMClass of the launcher data/ID.desktop, by which a desktop ties the
# running window to its launcher.
e2e_expect_launcher_class() {
    local launcher want got
    launcher="$(dirname "$OC_E2E_LIB")/../../data/$2.desktop"
    want=$(sed -n 's/^StartupWMClass=//p' "$launcher")
    [ -n "$want" ] || e2e_fail "$2.desktop names no StartupWMClass"
    got=$(xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    [ "$got" = "$want" ] || e2e_fail "the window's class is '$got', $2.desktop says '$want'"
}

# e2e_fail MESSAGE: keeps the screenshots for a look, then fails the test.
e2e_fail() {
    echo "e2e FAILED: $*" >&2
    local keep="$OC_TESTS/e2e-failed/$(basename "$0" .sh)"
    mkdir -p "$keep" && cp "$E2E_WORK"/*.png "$E2E_WORK"/*.log "$keep/" 2>/dev/null || true
    echo "e2e: screenshots kept in $keep" >&2
    tail -n 20 "$E2E_WORK"/*.log >&2 2>/dev/null || true
    exit 1
}
