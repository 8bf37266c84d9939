#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager, Ocellan's main window starts maximised; when the
# user leaves that state it takes its own size (a client of 11,880 x 8,310
# twips below its menu bar), centred on the screen with its title bar on it,
# so that it can be dragged.
source "$OC_E2E_LIB"
command -v openbox >/dev/null && command -v wmctrl >/dev/null ||
    e2e_fail "openbox and wmctrl are needed (scripts/setup.sh installs them)"
e2e_start_x
openbox >"$E2E_WORK/openbox.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || e2e_fail "the window manager did not start"

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
e2e_start_ocellan "$prog"
win=$OCELLAN_WINDOW

# client_geometry: "X Y W H" of the window's client (menu bar included), on the screen.
client_geometry() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# frame_extents: "LEFT RIGHT TOP BOTTOM" of the window manager's frame.
frame_extents() { xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

for i in $(seq 1 50); do
    read -r x y w h < <(client_geometry)
    xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_HORZ && [ "$w" -eq 1280 ] && break
    sleep 0.1
done
xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || e2e_fail "not maximised at the start"
e2e_shot "$E2E_WORK/maximised.png"
[ "$w" -eq 1280 ] || e2e_fail "maximised width $w"

wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
want_w=$((11880 / 15)) want_h=$((8310 / 15))
for i in $(seq 1 50); do
    read -r x y w h < <(client_geometry)
    [ "$w" -eq "$want_w" ] && break
    sleep 0.1
done
sleep 0.3
read -r x y w h < <(client_geometry)
read -r fl fr ft fb < <(frame_extents)
e2e_shot "$E2E_WORK/normal.png"
xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED && e2e_fail "still maximised"
menu=$((h - want_h))
[ "$w" -eq "$want_w" ] && [ "$menu" -gt 10 ] && [ "$menu" -lt 60 ] ||
    e2e_fail "normal client ${w}x${h}, wanted ${want_w} x (${want_h} + a menu bar)"
# The frame's centre is the screen's (1280 x 1024), give or take the frame's
# own uneven edges.
cx=$(((x - fl) + (fl + w + fr) / 2)) cy=$(((y - ft) + (ft + h + fb) / 2))
[ $((cx - 640)) -le 3 ] && [ $((640 - cx)) -le 3 ] && [ $((cy - 512)) -le 3 ] && [ $((512 - cy)) -le 3 ] ||
    e2e_fail "frame centred at $cx,$cy, not on the screen's centre"
[ $((y - ft)) -ge 0 ] || e2e_fail "the title bar is above the screen's edge"
echo "e2e ocellan_normal_state: passed"
