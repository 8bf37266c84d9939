#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs on a Wayland desktop: a headless compositor with its shell and
# no X server anywhere. Ocellan opens maximised with its menus, a click on a
# file name shows the picture, Alt+L fills the strip; F1 (Cut) puts the
# picture on the clipboard and a second Ocellan pastes it with F2 (Paste),
# across the compositor; Picturade's show covers the whole output with its
# picture centred. Input goes through the compositor's own seat (a module of
# ours, fed through a FIFO), screenshots through its screenshooter.
source "$OC_E2E_LIB"
unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_LOGGING_RULES="qt.qpa.*=false"
W=1280 H=1024

mkfifo "$E2E_WORK/input"
OC_WESTON_INPUT="$E2E_WORK/input" weston --backend=headless-backend.so --use-pixman --debug \
    --no-config --socket=wayland-e2e --width=$W --height=$H --idle-time=0 \
    --modules="$OC_TESTS/westoninput.so" >"$E2E_WORK/weston.log" 2>&1 &
E2E_PIDS+=($!)
e2e_until 20 test -S "$XDG_RUNTIME_DIR/wayland-e2e" || e2e_fail "the compositor did not start"
export WAYLAND_DISPLAY=wayland-e2e

# send COMMAND: one input command (see westoninput.c).
send() { echo "$*" >"$E2E_WORK/input"; }
# Evdev key codes.
KEY_F1=59 KEY_F2=60 KEY_LEFTALT=56 KEY_L=38
# shot FILE: the compositor's screenshot.
mkdir -p "$E2E_WORK/shots"
shot() {
    rm -f "$E2E_WORK"/shots/*.png
    (cd "$E2E_WORK/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$E2E_WORK"/shots/*.png "$1"
}
shot_until() {
    local secs=$1 file=$2
    shift 2
    e2e_until "$secs" shot_then "$file" "$@"
}
shot_then() { shot "$1" && "${@:2}"; }
count() { e2e_probe "$1" count "${@:2}"; }

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
convert -size 400x300 xc:blue "BMP3:$prog/blue.bmp"
convert -size 400x300 xc:red "BMP3:$prog/red.bmp"

# The frame: x 160..640 below the menu; the strip: the last 149 pixels.
frame="160 90 480 500"
strip="$((W - 149)) 0 149 $H"
start_ocellan() {
    (cd "$prog" && exec ./Ocellan) >>"$E2E_WORK/ocellan.log" 2>&1 &
    E2E_PIDS+=($!)
    last_pid=$!
}
# A fresh main window: the laboratory picture stretched over the frame (its
# brown table below), an empty strip, the window's grey down to the bottom.
fresh() {
    local f=$E2E_WORK/fresh.png
    [ "$(count "$f" $frame 92 64 43 30)" -ge 20000 ] &&
        [ "$(count "$f" $strip 255 0 0 40)" -eq 0 ] &&
        [ "$(count "$f" 0 $((H - 40)) $W 40 239 239 239 2)" -ge $((W * 40 - 400)) ]
}

start_ocellan
first=$last_pid
shot_until 20 "$E2E_WORK/fresh.png" fresh || e2e_fail "Ocellan's window did not open maximised"
# The menu bar: dark letters of its entries in a row across the top.
menu=$(count "$E2E_WORK/fresh.png" 0 55 600 25 0 0 0 60)
[ "$menu" -ge 200 ] || e2e_fail "no menu bar ($menu dark pixels)"
send click 20 69
opened() { [ "$(count "$E2E_WORK/menu.png" 0 80 200 300 0 0 0 60)" -ge 300 ]; }
shot_until 10 "$E2E_WORK/menu.png" opened || e2e_fail "the File menu did not open"
send key 1 # Escape closes it again

# File1's second name, red.bmp: a click shows the picture in the frame.
send click 36 324
red() { [ "$(count "$E2E_WORK/red.png" $frame 255 0 0 20)" -ge 100000 ]; }
shot_until 10 "$E2E_WORK/red.png" red || e2e_fail "a click on red.bmp did not show it"

send key $KEY_LEFTALT $KEY_L
thumbs() {
    [ "$(count "$E2E_WORK/thumbs.png" $strip 255 0 0 20)" -ge 3000 ] &&
        [ "$(count "$E2E_WORK/thumbs.png" $strip 0 0 255 20)" -ge 3000 ]
}
shot_until 20 "$E2E_WORK/thumbs.png" thumbs || e2e_fail "LoadThumbs did not fill the strip"

# Cut: the frame empties, the picture is on the clipboard.
send key $KEY_F1
cut() { [ "$(count "$E2E_WORK/cut.png" $frame 255 0 0 20)" -eq 0 ]; }
shot_until 10 "$E2E_WORK/cut.png" cut || e2e_fail "Cut left the picture in the frame"
# A second Ocellan, opened over the first, pastes what the first one cut:
# the picture crosses the compositor's clipboard.
start_ocellan
shot_until 20 "$E2E_WORK/fresh.png" fresh || e2e_fail "the second Ocellan did not open"
send key $KEY_F2
pasted() { [ "$(count "$E2E_WORK/pasted.png" $frame 255 0 0 20)" -ge 100000 ]; }
shot_until 10 "$E2E_WORK/pasted.png" pasted || e2e_fail "Paste in the second Ocellan showed no picture"
kill "$last_pid" "$first"

# Picturade's show: full screen over the shell's panel, the picture centred.
mkdir -p "$XDG_CONFIG_HOME/Picturade"
cat >"$XDG_CONFIG_HOME/Picturade/Picturade.ini" <<INI
[pictures]
HowMany=1
1=$prog/red.bmp

[settings]
delay=30
autostart=1
showfile=0
INI
"$OC_BIN/Picturade" >"$E2E_WORK/picturade.log" 2>&1 &
E2E_PIDS+=($!)
px=$(((W - 400) / 2)) py=$(((H - 300) / 2))
shown() {
    [ "$(count "$E2E_WORK/show.png" $px $py 400 300 255 0 0 20)" -eq 120000 ] &&
        [ "$(count "$E2E_WORK/show.png" 0 0 $W $H 0 0 0 8)" -eq $((W * H - 120000)) ]
}
shot_until 20 "$E2E_WORK/show.png" shown ||
    e2e_fail "the show is not full screen with its picture centred on black"
# The screenshots stay for a look: what a user saw on this desktop.
mkdir -p "$OC_TESTS/e2e-wayland" && cp "$E2E_WORK"/*.png "$OC_TESTS/e2e-wayland/"
echo "e2e: Wayland run passed"
