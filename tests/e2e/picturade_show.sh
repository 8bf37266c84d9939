#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Picturade with a stored playlist of three pictures, a delay of 1 s and
# auto-start on: the show opens at once, full screen; each picture in turn
# stands centred on black with its path in yellow at the top left; a key
# brings the editor back, and Quit ends the program.
source "$OC_E2E_LIB"
e2e_start_x

pics="$E2E_WORK/pics"
mkdir -p "$pics" "$XDG_CONFIG_HOME/Picturade"
# name  colour      r   g   b    width height
pictures=(
  "one.jpg   red    255 0   0    300 200"
  "two.gif   lime   0   255 0    160 240"
  "three.bmp blue   0   0   255  400 100"
)
for s in "${pictures[@]}"; do
  read -r name colour r g b w h <<<"$s"
  convert -size "${w}x${h}" "xc:$colour" "$pics/$name"
done
cat >"$XDG_CONFIG_HOME/Picturade/Picturade.ini" <<INI
[pictures]
HowMany=3
1=$pics/one.jpg
2=$pics/two.gif
3=$pics/three.bmp

[settings]
delay=1
autostart=1
showfile=1
INI

e2e_start_picturade
pid=$PICTURADE_PID

show=$(e2e_wait_window '^Form2$' 15) || e2e_fail "the show did not open at start"
e2e_expect_launcher_class "$show" org.ocellan.Picturade
read -r x y w h <<<"$(e2e_window_geometry "$show")"
[ "$x $y $w $h" = "0 0 1280 1024" ] || e2e_fail "the show does not cover the screen: $x $y $w $h"
xdotool search --onlyvisible --name '^Picturade $' >/dev/null 2>&1 && e2e_fail "the editor is shown during the show"

# Screenshots until each picture has been seen, in the playlist's order.
seen=()
shot="$E2E_WORK/shot.png"
for i in $(seq 1 60); do
  e2e_shot "$shot"
  next=${#seen[@]}
  [ "$next" -ge 3 ] && break
  read -r name colour r g b pw ph <<<"${pictures[$next]}"
  px=$(( (1280 - pw) / 2 )); py=$(( (1024 - ph) / 2 ))
  inside=$(e2e_probe "$shot" count "$px" "$py" "$pw" "$ph" "$r" "$g" "$b" 40)
  if [ "$inside" -eq $((pw * ph)) ]; then
    # Centred exactly: no pixel of it anywhere else, and black all round.
    all=$(e2e_probe "$shot" count 0 0 1280 1024 "$r" "$g" "$b" 40)
    [ "$all" -eq "$inside" ] || e2e_fail "$name is not where a centred picture stands ($all pixels, $inside centred)"
    black=$(e2e_probe "$shot" count 0 100 1280 200 0 0 0 8)
    [ "$black" -eq $((1280 * 200)) ] || e2e_fail "the background is not black around $name"
    yellow=$(e2e_probe "$shot" count 0 0 600 20 255 255 0 80)
    [ "$yellow" -gt 40 ] || e2e_fail "no yellow path at the top left with $name"
    cp "$shot" "$E2E_WORK/shot-$name.png"
    seen+=("$name")
  fi
  sleep 0.25
done
[ "${#seen[@]}" -eq 3 ] || e2e_fail "saw only ${seen[*]:-nothing} of the three pictures, in order"

# An arrow key types nothing: the show goes on. A letter ends it.
xdotool key Left
sleep 0.3
xdotool search --onlyvisible --name '^Form2$' >/dev/null 2>&1 || e2e_fail "an arrow key ended the show"
xdotool key q
e2e_wait_gone '^Form2$' 10 || e2e_fail "a key did not end the show"
editor=$(e2e_wait_window '^Picturade $' 10) || e2e_fail "the editor did not come back"
e2e_expect_launcher_class "$editor" org.ocellan.Picturade
e2e_shot "$E2E_WORK/editor.png"
read -r ex ey ew eh <<<"$(e2e_window_geometry "$editor")"
# The playlist shows: dark text on the list's light ground, where the show was black.
read -r lr lg lb <<<"$(e2e_probe "$E2E_WORK/editor.png" mean $((ex + 350)) $((ey + 2)) 230 40)"
[ "$lr" -gt 150 ] && [ "$lr" -lt 250 ] || e2e_fail "the editor's playlist does not show (mean $lr $lg $lb)"

# The editor's Quit ends the program.
xdotool mousemove $((ex + 248)) $((ey + 396)) click 1
for i in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && e2e_fail "Quit did not end the program"
echo "e2e: Picturade show passed"
