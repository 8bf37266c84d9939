#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# LoadThumbs (Alt+L) fills the strip at the right edge with a row for each of
# a dozen pictures beside the program, and a click on a row shows its picture
# in the frame.
source "$OC_E2E_LIB"
e2e_start_x

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
# Twelve pictures, one plain colour each, as JPEG, BMP and GIF in turn.
colours=(ff0000 00c000 0000ff ffff00 ff00ff 00ffff ff8000 8000ff 000000 ffffff 808080 008080)
exts=(jpg bmp gif)
for i in $(seq 0 11); do
    ext=${exts[$((i % 3))]}
    name=$(printf 'p%02d.%s' $((i + 1)) "$ext")
    [ "$ext" = bmp ] && out="BMP3:$prog/$name" || out="$prog/$name"
    convert -size 800x600 "xc:#${colours[$i]}" "$out"
done

e2e_start_ocellan "$prog"
pid=$OCELLAN_PID
win=$OCELLAN_WINDOW
e2e_shot "$E2E_WORK/before.png"
read -r sw sh < <(e2e_probe "$E2E_WORK/before.png" size)
sx=$(e2e_strip_x "$E2E_WORK/before.png")
n=$(e2e_probe "$E2E_WORK/before.png" count "$sx" 0 70 "$sh" 255 0 0 40)
[ "$n" -eq 0 ] || e2e_fail "the strip shows red before LoadThumbs ($n pixels)"

xdotool key alt+l
# Row 1's thumbnail is red: find its first line to place the other rows; the
# last row's colour (teal) tells that the strip has all twelve.
filled() {
    top=$(e2e_first_red_row "$E2E_WORK/filled.png" "$sx")
    [ "$top" -ge 0 ] || return 1
    n=$(e2e_probe "$E2E_WORK/filled.png" count "$sx" $((top + 11 * 65 + 4)) 70 50 0 128 128 40)
    [ "$n" -ge 3000 ]
}
e2e_shot_until 20 "$E2E_WORK/filled.png" filled
[ "$top" -ge 0 ] || e2e_fail "no red thumbnail in the strip after Alt+L"
# Each row is 65 pixels high; its 70 x 60 thumbnail shows that file's colour.
for i in $(seq 0 11); do
    c=${colours[$i]}
    r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
    y=$((top + i * 65 + 4))
    n=$(e2e_probe "$E2E_WORK/filled.png" count "$sx" "$y" 70 50 "$r" "$g" "$b" 40)
    [ "$n" -ge 3000 ] || e2e_fail "row $((i + 1)) does not show #$c ($n pixels)"
done

# A click on the fourth row's caption shows its yellow picture zoomed in the
# frame (x 160..641); one on the second row's thumbnail, the green one.
xdotool mousemove $((sx + 100)) $((top + 3 * 65 + 30)) click 1
yellow() {
    read -r r g b < <(e2e_probe "$E2E_WORK/clicked.png" mean 300 250 200 100)
    [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -lt 60 ]
}
e2e_shot_until 10 "$E2E_WORK/clicked.png" yellow ||
    e2e_fail "the frame does not show the yellow picture: $r $g $b"
xdotool mousemove $((sx + 20)) $((top + 1 * 65 + 30)) click 1
green() {
    read -r r g b < <(e2e_probe "$E2E_WORK/clicked2.png" mean 300 250 200 100)
    [ "$g" -gt 150 ] && [ "$r" -lt 60 ] && [ "$b" -lt 60 ]
}
e2e_shot_until 10 "$E2E_WORK/clicked2.png" green ||
    e2e_fail "the frame does not show the green picture: $r $g $b"

e2e_exit_on_ctrl_e "$pid"
echo "ocellan_thumbs: ok"
