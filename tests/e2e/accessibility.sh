#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds, over AT-SPI with the accessibility bridge on:
# every control of every window of both programs named (by the label beside
# it, or by its purpose), help's page view by the page's title, folder names
# without the tree's blanks, the frame describing its picture, and the
# strip's rows as items named by caption, size and date, whose press shows
# the row's picture as a click does, and the filled strip announced once.
# Runs on a session bus of its own, where the accessibility bus starts.
# The accessibility bus keeps its socket in the runtime folder, or without
# one in the user's cache folder, where runs side by side would share it and
# one run's end would take it from another: each run gets a folder of its own.
if [ -z "${OC_E2E_SESSION:-}" ]; then
    runtime=$(mktemp -d)
    status=0
    XDG_RUNTIME_DIR=$runtime OC_E2E_SESSION=1 dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi
source "$OC_E2E_LIB"
command -v /usr/bin/python3 >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    e2e_fail "python3-pyatspi is not installed"
e2e_start_x
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# Ends a program and waits until its windows are gone.
stop() {
    kill "$1"
    wait "$1" 2>/dev/null || true
}
walk() { /usr/bin/python3 "$(dirname "$OC_E2E_LIB")/atspi_walk.py" "$@"; }

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
for i in 1 2 3 4; do convert -size 120x90 "xc:#$((i * 2))0$((i * 2))0a0" "$prog/p0$i.jpg"; done

# The main window, the strip, help and About beside it.
e2e_start_ocellan "$prog"
main=$OCELLAN_WINDOW
walk check Ocellan "Tavrolin Ocellan" "combo box=Drives" "list=Folders" "list=Files" \
    "list=Thumbnails" "list item=p01.jpg" "list item=images" ||
    e2e_fail "the main window"
walk dump Ocellan "Tavrolin Ocellan" >"$E2E_WORK/main.txt"
grep -q '"Picture" (Lab.jpg)' "$E2E_WORK/main.txt" ||
    e2e_fail "the frame does not describe its default picture"
# A screen reader hears the filled strip once, not row by row.
walk heard Ocellan Thumbnails 8 >"$E2E_WORK/heard.txt" &
listener=$!
e2e_until 10 grep -q listening "$E2E_WORK/heard.txt" || e2e_fail "no listener"
sleep 1
xdotool windowfocus --sync "$main"
xdotool key alt+l
walk strip Ocellan 4 || e2e_fail "the strip's rows"
wait "$listener" || e2e_fail "the listener failed"
[ "$(tail -n 1 "$E2E_WORK/heard.txt")" = 1 ] ||
    e2e_fail "the strip announced itself $(tail -n 1 "$E2E_WORK/heard.txt") times, not once"
xdotool windowfocus --sync "$main"
xdotool key ctrl+h
e2e_wait_window "^Ocellan Help$" >/dev/null || e2e_fail "no help window"
walk check Ocellan "Ocellan Help" "label=Ocellan Help" || e2e_fail "the help window"
xdotool windowfocus --sync "$main"
xdotool key alt+h
sleep 0.3
xdotool key a
e2e_wait_window "^About Ocellan$" >/dev/null || e2e_fail "no About box"
walk check Ocellan "About Ocellan" "push button=OK" || e2e_fail "the About box"
echo "--- the main window, as a screen reader reads it"
walk dump Ocellan "Tavrolin Ocellan" | grep -v 'menu item\|popup menu'
stop "$OCELLAN_PID"

# Tessarel, in a program of its own.
e2e_start_ocellan "$prog"
xdotool windowfocus --sync "$OCELLAN_WINDOW"
xdotool key ctrl+o
e2e_wait_window "^Tessarel$" >/dev/null || e2e_fail "no Tessarel"
walk check Ocellan "Tessarel" "text=Change File name" "text=Begin counter" \
    "scroll bar=Increase counter by" "text=Pattern" "list=Preview" "combo box=Drives" \
    "list=Folders" "list=Files" "check box=Adapt counter after renaming" ||
    e2e_fail "Tessarel"
echo "--- Tessarel"
walk dump Ocellan "Tessarel" | grep -v 'menu item\|popup menu'
stop "$OCELLAN_PID"

# The media window.
e2e_start_ocellan "$prog"
xdotool windowfocus --sync "$OCELLAN_WINDOW"
xdotool key alt+m
e2e_wait_window "^Media Player$" >/dev/null || e2e_fail "no media window"
walk check Ocellan "Media Player" "push button=Play" "push button=Stop" "slider=Position" \
    "combo box=Drives" "list=Folders" "list=Files" || e2e_fail "the media window"
stop "$OCELLAN_PID"

# Picturade's editor, then its show.
mkdir -p "$XDG_CONFIG_HOME/Picturade"
cat >"$XDG_CONFIG_HOME/Picturade/Picturade.ini" <<INI
[pictures]
HowMany=2
1=$prog/p01.jpg
2=$prog/p02.jpg

[settings]
delay=5
autostart=0
showfile=1
INI
e2e_start_picturade
e2e_wait_window "^Picturade $" >/dev/null || e2e_fail "no Picturade editor"
walk check Picturade "Picturade " "text=Seconds to show" "list=Playlist" "combo box=Drives" \
    "list=Folders" "list=Files" "push button=Add All" || e2e_fail "Picturade's editor"
echo "--- Picturade's editor"
walk dump Picturade "Picturade " | grep -v 'menu item\|popup menu'
stop "$PICTURADE_PID"
sed -i 's/^autostart=0/autostart=1/' "$XDG_CONFIG_HOME/Picturade/Picturade.ini"
e2e_start_picturade
e2e_wait_window "^Form2$" 15 >/dev/null || e2e_fail "the show did not open at start"
walk check Picturade "Form2" || e2e_fail "the show"
stop "$PICTURADE_PID"
echo "accessibility: ok"
