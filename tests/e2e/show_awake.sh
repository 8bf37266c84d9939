#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The X server's own screen saver, set to come after 2 idle seconds, stays
# away while a picture show runs, pauses included, and comes again once the
# show has ended: Picturade's show with no session bus, Ocellan's
# folder picture show on a session bus that offers no screen saver service.
source "$OC_E2E_LIB"
# The saver's settings go when the server resets, which it does whenever its
# last client leaves.
e2e_start_x -noreset
# No session bus: an address where none listens (unset, the bus library
# would start one of its own for the display).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus"
saver() { "$OC_TESTS/saverstate" | cut -d' ' -f1; }
# expect_saver STATE WHY: after twice the saver's time without input.
expect_saver() {
    sleep 4.5
    local now
    now=$(saver)
    case "$1" in
    on) [ "$now" = on ] || e2e_fail "$2: the screen saver is $now" ;;
    away) [ "$now" != on ] || e2e_fail "$2: the screen saver came" ;;
    esac
}
xset s 2 || e2e_fail "xset s 2"
xset s blank
# The check itself: an idle screen blanks here.
expect_saver on "before any show"

pics="$E2E_WORK/pics"
mkdir -p "$pics" "$XDG_CONFIG_HOME/Picturade"
convert -size 300x200 xc:red "$pics/one.bmp"
convert -size 200x300 xc:lime "$pics/two.bmp"
cat >"$XDG_CONFIG_HOME/Picturade/Picturade.ini" <<INI
[pictures]
HowMany=2
1=$pics/one.bmp
2=$pics/two.bmp

[settings]
delay=1
autostart=1
showfile=1
INI

# A show starts from what the user just did: the saver is away then.
xdotool mousemove 5 5
e2e_start_picturade
show=$(e2e_wait_window '^Form2$' 15) || e2e_fail "the show did not open at start"
expect_saver away "during Picturade's show"
xdotool mousemove --window "$show" 20 300 click 3
expect_saver away "during Picturade's show, paused"
xdotool mousemove --window "$show" 20 300 click 3
expect_saver away "during Picturade's show, resumed"
xdotool key --window "$show" x
e2e_wait_gone '^Form2$' || e2e_fail "a key did not end the show"
e2e_wait_window '^Picturade $' >/dev/null || e2e_fail "the editor did not come back"
expect_saver on "after Picturade's show"
kill "$PICTURADE_PID"
wait "$PICTURADE_PID" 2>/dev/null || true
[ "$(saver)" = on ] || e2e_fail "the saver went with Picturade"

# Ocellan's show: a tick every 4 s, so two pictures and the last one's turn
# take 12 s from the start.
dbus-daemon --config-file="$OC_BUS_CONFIG" --nofork --print-address=3 3>"$E2E_WORK/bus" &
E2E_PIDS+=("$!")
e2e_until 5 test -s "$E2E_WORK/bus" || e2e_fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_WORK/bus")
export DBUS_SESSION_BUS_ADDRESS
program="$E2E_WORK/program"
e2e_program_folder "$program"
xdotool mousemove 5 5
e2e_start_ocellan "$program" "$pics"
xdotool key --window "$OCELLAN_WINDOW" ctrl+z
expect_saver away "during Ocellan's show"
expect_saver away "during Ocellan's show, its last picture"
sleep 4
expect_saver on "after Ocellan's show"
e2e_exit_on_ctrl_e "$OCELLAN_PID"
echo "e2e: show_awake passed"
