#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ocellan starts maximised with its default picture, shows a clicked picture,
# and ends on Ctrl+E with exit status 0.
source "$OC_E2E_LIB"
e2e_start_x

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
# A magenta picture beside the program: the only name in its file list.
convert -size 200x150 xc:'#ff00ff' "BMP3:$prog/magenta.bmp"

e2e_start_ocellan "$prog"
pid=$OCELLAN_PID
win=$OCELLAN_WINDOW
e2e_expect_launcher_class "$win" org.ocellan.Ocellan
read -r wx wy ww wh < <(e2e_window_geometry "$win")
[ "$ww" -ge 1270 ] && [ "$wh" -ge 1000 ] || e2e_fail "main window not maximised: ${ww}x${wh}"

e2e_shot "$E2E_WORK/start.png"
# The frame (x 160..641) shows the default picture stretched: its bench is
# brown across the bottom, its wall blue above.
read -r r g b < <(e2e_probe "$E2E_WORK/start.png" mean 200 500 300 30)
[ "$r" -gt "$b" ] && [ "$r" -gt 60 ] && [ "$r" -lt 130 ] || e2e_fail "no bench at the frame's bottom: $r $g $b"
read -r r g b < <(e2e_probe "$E2E_WORK/start.png" mean 180 60 100 40)
[ "$b" -gt "$r" ] || e2e_fail "no wall at the frame's top: $r $g $b"

# Click the one name in the file list.
xdotool mousemove 40 254 click 1
# Shown at its own size, centred in the frame (centre about x 400, y 300).
shown() {
    n=$(e2e_probe "$E2E_WORK/clicked.png" count 330 250 140 100 255 0 255 40)
    [ "$n" -gt 12000 ]
}
e2e_shot_until 10 "$E2E_WORK/clicked.png" shown ||
    e2e_fail "the clicked picture does not show in the frame ($n magenta pixels)"
n=$(e2e_probe "$E2E_WORK/clicked.png" count 170 40 100 60 255 0 255 40)
[ "$n" -eq 0 ] || e2e_fail "the picture is not at its own size ($n magenta pixels near the frame's corner)"

e2e_exit_on_ctrl_e "$pid"
echo "ocellan_startup: ok"
