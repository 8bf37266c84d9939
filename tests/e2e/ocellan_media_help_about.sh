#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From Ocellan's main window: "&Media Player" swaps to the media window, whose
# player plays a clicked sound and whose "&Ocellan" swaps back; Ctrl+H shows
# the help page beside the main window; "&About" shows the About box and Esc
# closes it.
source "$OC_E2E_LIB"
e2e_start_x

prog="$E2E_WORK/prog"
mkdir -p "$prog"
cp -r "$OC_BIN/Ocellan" "$OC_BIN/images" "$prog/"
# A help page of the test's own, green all over, so the screenshot can tell it.
cat >"$prog/Help.htm" <<'HTML'
<html><body bgcolor="#20c020"><h1>Test help page</h1><p>Shown by the help window.</p></body></html>
HTML
# Half a second of silence as a WAV file: the one name in the media file list.
wav_silence() {
    local bytes=$1 out=$2
    le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
    { printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '; le32 16
      printf '\x01\x00\x01\x00'; le32 8000; le32 16000; printf '\x02\x00\x10\x00'
      printf 'data'; le32 "$bytes"; head -c "$bytes" /dev/zero; } >"$out"
}
wav_silence 8000 "$prog/tone.wav"

e2e_start_ocellan "$prog"
pid=$OCELLAN_PID
main=$OCELLAN_WINDOW

# "&Media Player": the main window hides, the media window shows.
xdotool windowfocus --sync "$main"
xdotool key alt+m
media=$(e2e_wait_window "^Media Player$")
e2e_wait_gone "Tavrolin Ocellan" || e2e_fail "the main window stayed on screen beside the media window"
read -r mx my mw mh < <(e2e_window_geometry "$media")
# The player's screen fills the right part of the window, black until a video plays.
player_screen() {
    n=$(e2e_probe "$E2E_WORK/media.png" count $((mx + 220)) $((my + 60)) 100 100 0 0 0 10)
    [ "$n" -gt 9000 ]
}
e2e_shot_until 10 "$E2E_WORK/media.png" player_screen ||
    e2e_fail "no player screen in the media window ($n black pixels)"

# The file list starts at 3,370 twips (225 px) below the menu bar; its first row is the sound.
bar=$((mh - 411))
xdotool mousemove $((mx + 40)) $((my + bar + 225 + 8)) click 1
e2e_wait_window "Za Durarer Edezuz   Now Playing tone.wav" 10 >/dev/null ||
    e2e_fail "a click on the sound did not play it"
sleep 1
kill -0 "$pid" 2>/dev/null || e2e_fail "the program ended while playing a sound"
# The player's black screen stays below the menu bar, which shows whole.
e2e_shot "$E2E_WORK/playing.png"
n=$(e2e_probe "$E2E_WORK/playing.png" count $((mx + 60)) $((my + 2)) $((mw - 62)) $((bar - 4)) 0 0 0 10)
[ "$n" -eq 0 ] || e2e_fail "the player covers the menu bar ($n black pixels in it)"

# Its "&Ocellan" entry, in the "File" menu (a title with no access key): back to the main window.
xdotool mousemove $((mx + 15)) $((my + bar / 2)) click 1
sleep 0.5
e2e_shot "$E2E_WORK/media-menu.png"
xdotool key o
main=$(e2e_wait_window "Tavrolin Ocellan")
e2e_wait_gone "Now Playing" || e2e_fail "the media window stayed on screen"

# Ctrl+H: the help page beside the main window.
xdotool windowfocus --sync "$main"
xdotool key ctrl+h
help=$(e2e_wait_window "^Ocellan Help$")
read -r hx hy hw hh < <(e2e_window_geometry "$help")
help_page() {
    n=$(e2e_probe "$E2E_WORK/help.png" count $((hx + 40)) $((hy + 120)) 300 200 32 192 32 40)
    [ "$n" -gt 50000 ]
}
e2e_shot_until 10 "$E2E_WORK/help.png" help_page ||
    e2e_fail "the help window does not show the help page ($n green pixels)"
xdotool search --onlyvisible --name "Tavrolin Ocellan" >/dev/null || e2e_fail "the main window went away"

# "&About": the About box; Esc closes it.
xdotool windowfocus --sync "$main"
xdotool key alt+h
sleep 0.3
xdotool key a
about=$(e2e_wait_window "^About Ocellan$")
read -r ax ay aw ah < <(e2e_window_geometry "$about")
# The title "Ocellan" in 18 pt bold: dark strokes at its place.
about_title() {
    n=$(e2e_probe "$E2E_WORK/about.png" count $((ax + 70)) $((ay + 16)) 150 32 0 0 0 90)
    [ "$n" -gt 80 ]
}
e2e_shot_until 10 "$E2E_WORK/about.png" about_title ||
    e2e_fail "the About box shows no title ($n dark pixels)"
xdotool windowfocus --sync "$about"
xdotool key Escape
e2e_wait_gone "^About Ocellan$" || e2e_fail "Esc did not close the About box"
kill -0 "$pid" 2>/dev/null || e2e_fail "the program ended"

xdotool windowfocus --sync "$main"
e2e_exit_on_ctrl_e "$pid"
echo "ocellan_media_help_about: ok"
