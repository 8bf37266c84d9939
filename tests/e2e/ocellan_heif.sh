#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A phone's HEIC and AVIF photos in a copied program folder: "Ocellan
# photo.heic" shows it in the frame, LoadThumbs (Alt+L) gives both a row in
# the strip, and a click on the AVIF's row shows it.
source "$OC_E2E_LIB"
e2e_start_x

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
convert -size 200x150 'xc:#ff0000' -depth 8 "$prog/a.heic"
convert -size 200x150 'xc:#0000ff' -depth 8 "$prog/b.avif"

e2e_start_ocellan "$prog" "$prog/a.heic"
pid=$OCELLAN_PID
e2e_shot "$E2E_WORK/heic.png"
# At its own size, centred in the frame (centre about x 400, y 300).
n=$(e2e_probe "$E2E_WORK/heic.png" count 330 250 140 100 255 0 0 40)
[ "$n" -gt 12000 ] || e2e_fail "the HEIC photo does not show in the frame ($n red pixels)"
! grep -q "^ocellan:" "$E2E_WORK/ocellan.log" || e2e_fail "stderr complains: $(cat "$E2E_WORK/ocellan.log")"

sx=$(e2e_strip_x "$E2E_WORK/heic.png")
xdotool key alt+l
# Row 1 (a.heic) red, row 2 (b.avif) blue, each row 65 pixels high.
rows() {
    top=$(e2e_first_red_row "$E2E_WORK/strip.png" "$sx")
    [ "$top" -ge 0 ] || return 1
    n=$(e2e_probe "$E2E_WORK/strip.png" count "$sx" $((top + 65 + 4)) 70 50 0 0 255 40)
    [ "$n" -ge 3000 ]
}
e2e_shot_until 20 "$E2E_WORK/strip.png" rows ||
    e2e_fail "the strip does not show the HEIC and AVIF thumbnails (top $top, $n blue pixels)"

xdotool mousemove $((sx + 20)) $((top + 65 + 30)) click 1
blue() {
    n=$(e2e_probe "$E2E_WORK/avif.png" count 330 250 140 100 0 0 255 40)
    [ "$n" -gt 12000 ]
}
e2e_shot_until 10 "$E2E_WORK/avif.png" blue || e2e_fail "the AVIF photo does not show ($n blue pixels)"

e2e_exit_on_ctrl_e "$pid"
echo "ocellan_heif: ok"
