#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Ocellan PICTURE" opens with the picture's folder listed and the picture
# shown at its own size; "Ocellan MISSING" says why on stderr and opens on
# the default picture. Both end on Ctrl+E with exit status 0.
source "$OC_E2E_LIB"
e2e_start_x

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
pics="$E2E_WORK/pics"
mkdir -p "$pics"
convert -size 200x150 xc:'#ff00ff' "BMP3:$pics/magenta.bmp"

e2e_start_ocellan "$prog" "$pics/magenta.bmp"
e2e_shot "$E2E_WORK/picture.png"
# Shown at its own size, centred in the frame (centre about x 400, y 300).
n=$(e2e_probe "$E2E_WORK/picture.png" count 330 250 140 100 255 0 255 40)
[ "$n" -gt 12000 ] || e2e_fail "the named picture does not show in the frame ($n magenta pixels)"
n=$(e2e_probe "$E2E_WORK/picture.png" count 170 40 100 60 255 0 255 40)
[ "$n" -eq 0 ] || e2e_fail "the picture is not at its own size ($n magenta pixels near the frame's corner)"
! grep -q "^ocellan:" "$E2E_WORK/ocellan.log" || e2e_fail "stderr complains: $(cat "$E2E_WORK/ocellan.log")"
e2e_exit_on_ctrl_e "$OCELLAN_PID"

e2e_start_ocellan "$prog" "$pics/none.jpg"
grep -q "^ocellan: $pics/none.jpg: No such file or directory$" "$E2E_WORK/ocellan.log" ||
    e2e_fail "stderr does not say why: $(cat "$E2E_WORK/ocellan.log")"
e2e_shot "$E2E_WORK/missing.png"
# The default picture, stretched: its brown bench across the frame's bottom.
read -r r g b < <(e2e_probe "$E2E_WORK/missing.png" mean 200 500 300 30)
[ "$r" -gt "$b" ] && [ "$r" -gt 60 ] && [ "$r" -lt 130 ] || e2e_fail "no default picture: $r $g $b"
e2e_exit_on_ctrl_e "$OCELLAN_PID"
echo "ocellan_commandline: ok"
