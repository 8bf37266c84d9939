#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A folder of today's photos: PNG, JPEG, WebP and TIFF files beside a JPEG
# taken with the camera turned (EXIF orientation 6). Ocellan's strip lists
# each with its thumbnail and shows the turned one upright, in the strip and
# in the frame; Picturade shows it upright in its show, and a photo larger
# than the screen whole, reduced to fit, on black.
source "$OC_E2E_LIB"
e2e_start_x
make="$OC_TESTS/photomaker"

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
# name        colour   r   g   b
plain=(
  "p1.png     ff0000 255   0   0"
  "p2.jpeg    00c000   0 192   0"
  "p3.webp    0000ff   0   0 255"
  "p4.tif     ffff00 255 255   0"
  "p5.TIFF    ff00ff 255   0 255"
)
for s in "${plain[@]}"; do
  read -r name colour r g b <<<"$s"
  "$make" "$prog/$name" plain 400 300 "$colour" || e2e_fail "could not write $name"
done
# Upright 400 x 240: red, green over blue, yellow; stored 240 x 400.
"$make" "$prog/p6-turned.jpg" turned 400 240 6 || e2e_fail "could not write the turned photo"

# count FILE X Y W H R G B: pixels near the colour in the rectangle.
count() { e2e_probe "$1" count "$2" "$3" "$4" "$5" "$6" "$7" "$8" 60; }
# quarters FILE X Y W H: fails unless the rectangle shows red, green / blue,
# yellow in its quarters, each over most of its quarter.
quarters() {
  local f=$1 x=$2 y=$3 w=$4 h=$5 what=$6
  local hw=$((w / 2)) hh=$((h / 2)) need=$((w * h / 4 * 3 / 5)) n
  n=$(count "$f" "$x" "$y" "$hw" "$hh" 255 0 0); [ "$n" -ge "$need" ] || e2e_fail "$what: no red top left ($n of $need)"
  n=$(count "$f" $((x + hw)) "$y" "$hw" "$hh" 0 255 0); [ "$n" -ge "$need" ] || e2e_fail "$what: no green top right ($n of $need)"
  n=$(count "$f" "$x" $((y + hh)) "$hw" "$hh" 0 0 255); [ "$n" -ge "$need" ] || e2e_fail "$what: no blue bottom left ($n of $need)"
  n=$(count "$f" $((x + hw)) $((y + hh)) "$hw" "$hh" 255 255 0); [ "$n" -ge "$need" ] || e2e_fail "$what: no yellow bottom right ($n of $need)"
}

e2e_start_ocellan "$prog"
pid=$OCELLAN_PID
xdotool key alt+l
sleep 2
e2e_shot "$E2E_WORK/strip.png"
sx=$(e2e_strip_x "$E2E_WORK/strip.png")
top=$(e2e_first_red_row "$E2E_WORK/strip.png" "$sx")
[ "$top" -ge 0 ] || e2e_fail "no red thumbnail for the PNG in the strip"
i=0
for s in "${plain[@]}"; do
  read -r name colour r g b <<<"$s"
  n=$(count "$E2E_WORK/strip.png" "$sx" $((top + i * 65 + 4)) 70 50 "$r" "$g" "$b")
  [ "$n" -ge 3000 ] || e2e_fail "row $((i + 1)) ($name) does not show #$colour ($n pixels)"
  i=$((i + 1))
done
# Row 6, the turned photo, stretched over its 70 x 60 thumbnail.
quarters "$E2E_WORK/strip.png" $((sx + 2)) $((top + 5 * 65 + 2)) 66 56 "the turned photo's thumbnail"

# Clicked, it shows upright in the frame (x 160..641), zoomed wide.
xdotool mousemove $((sx + 100)) $((top + 5 * 65 + 30)) click 1
sleep 1
e2e_shot "$E2E_WORK/frame.png"
quarters "$E2E_WORK/frame.png" 220 200 360 200 "the turned photo in the frame"
e2e_exit_on_ctrl_e "$pid"

# Picturade: the turned photo, then one larger than the screen.
"$make" "$E2E_WORK/large.png" quarters 2560 1536 || e2e_fail "could not write the large photo"
mkdir -p "$XDG_CONFIG_HOME/Picturade"
cat >"$XDG_CONFIG_HOME/Picturade/Picturade.ini" <<INI
[pictures]
HowMany=2
1=$prog/p6-turned.jpg
2=$E2E_WORK/large.png

[settings]
delay=2
autostart=1
showfile=0
INI
e2e_start_picturade
ppid=$PICTURADE_PID
e2e_wait_window '^Form2$' 15 >/dev/null || e2e_fail "the show did not open at start"
# Centred at its own size: 400 x 240 in the middle of 1280 x 1024.
seen_turned=0 seen_large=0
for i in $(seq 1 40); do
  e2e_shot "$E2E_WORK/show.png"
  if [ "$(count "$E2E_WORK/show.png" 440 392 200 120 255 0 0)" -ge 20000 ] &&
     [ "$(count "$E2E_WORK/show.png" 0 0 1280 380 0 0 0)" -ge 450000 ]; then
    cp "$E2E_WORK/show.png" "$E2E_WORK/show-turned.png"; seen_turned=1
  fi
  if [ "$(count "$E2E_WORK/show.png" 0 128 640 384 255 0 0)" -ge 200000 ]; then
    cp "$E2E_WORK/show.png" "$E2E_WORK/show-large.png"; seen_large=1
  fi
  [ "$seen_turned$seen_large" = 11 ] && break
  sleep 0.3
done
[ "$seen_turned" = 1 ] || e2e_fail "the show never showed the turned photo at its place"
[ "$seen_large" = 1 ] || e2e_fail "the show never showed the large photo fitted"
quarters "$E2E_WORK/show-turned.png" 440 392 400 240 "the turned photo in the show"
# 2560 x 1536 fitted into 1280 x 1024 is 1280 x 768, from line 128: black above and below.
quarters "$E2E_WORK/show-large.png" 0 128 1280 768 "the large photo in the show"
n=$(count "$E2E_WORK/show-large.png" 0 0 1280 120 0 0 0)
[ "$n" -ge 150000 ] || e2e_fail "no black above the fitted photo ($n)"
n=$(count "$E2E_WORK/show-large.png" 0 904 1280 120 0 0 0)
[ "$n" -ge 150000 ] || e2e_fail "no black below the fitted photo ($n)"
xdotool key q
e2e_wait_window '^Picturade $' 10 >/dev/null || e2e_fail "the editor did not come back"
kill "$ppid" 2>/dev/null || true
echo "photos: ok"
