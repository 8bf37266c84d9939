#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From Ocellan, Ctrl+O opens the renamer "Tessarel". The user types their way
# through its folder list to a folder of photos, selects all, types a name,
# looks at the preview and renames with OK on the confirmation: the files
# carry their new names on disk, each with its own content.
# The way to the photos is typed through /tmp, and a typed search that starts
# afresh halfway (a slow machine) ends in another folder, whose files would
# then be renamed: the run gets a /tmp of its own, holding nothing but its
# own folders, in a mount namespace of its own.
if [ -z "${OC_E2E_OWN_TMP:-}" ]; then
    exec env OC_E2E_OWN_TMP=1 bash "$(dirname "$0")/../system/in_mount_namespace.sh" \
        bash -c 'mount -t tmpfs own-tmp /tmp && exec bash "$0" "$@"' "$0" "$@"
fi
source "$OC_E2E_LIB"
e2e_start_x

prog="$E2E_WORK/prog"
e2e_program_folder "$prog"
photos="$E2E_WORK/photos"
mkdir -p "$photos"
for n in beach dog tree; do echo "picture of $n" >"$photos/$n.jpg"; done

e2e_start_ocellan "$prog"
pid=$OCELLAN_PID
main=$OCELLAN_WINDOW
xdotool key ctrl+o
win=$(e2e_wait_window "Tessarel")
e2e_wait_gone "Tavrolin Ocellan" || e2e_fail "the main window stays shown behind the renamer"
# The renamer's lists stand on "/" once it is ready for the user.
e2e_until 20 e2e_watched "$pid" / || e2e_fail "the renamer's lists do not show /"

# Positions inside the window: the layout in twips (15 to a pixel) below the
# menu bar, whose height is what the window has beyond its 5,580-twip client.
read -r wx wy ww wh < <(e2e_window_geometry "$win")
menu=$((wh - 5580 / 15))
[ "$menu" -gt 10 ] && [ "$menu" -lt 60 ] || e2e_fail "unexpected window size ${ww}x${wh}"
at() { echo $((wx + $1 / 15)) $((wy + menu + $2 / 15)); }
click() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.3; }

# Dir1 starts on "/": click its first row, then type each folder's name and
# Enter. The letters of a name find it only while each comes within the
# list's type-ahead interval of the one before; on a busy machine one can come
# late, start a search of its own and open some other folder. Then Home and
# Enter take the list back to "/" for another go. Nothing is selected or
# renamed until the lists show the photos.
click 5100 560
IFS=/ read -ra parts <<<"${photos#/}"
back_on_root() { e2e_watched "$pid" / && ! e2e_watched "$pid" "$photos"; }
arrived=0
for attempt in 1 2 3 4 5; do
    for p in "${parts[@]}"; do
        xdotool type --delay 20 "$p"
        xdotool key Return
    done
    if e2e_until 20 e2e_watched "$pid" "$photos"; then
        arrived=1
        break
    fi
    echo "renamer_rename: typing the path, try $attempt, opened another folder" >&2
    xdotool key Home Return
    e2e_until 20 back_on_root || e2e_fail "Home and Enter do not take the folder list to /"
done
[ "$arrived" = 1 ] || e2e_fail "typing the path never opened $photos"

click 3495 3682             # Command1, "Select all"
xdotool type --delay 20 "Trip"   # Text2 has the focus again
click 1102 2340             # Command3, "Preview"
# List1 (120,2640 2055x2595 twips) shows three dark lines of text on its light ground.
read -r lx ly < <(at 120 2640)
for i in $(seq 1 50); do
    e2e_shot "$E2E_WORK/preview.png"
    dark=$(e2e_probe "$E2E_WORK/preview.png" count "$lx" "$ly" 137 60 0 0 0 110)
    [ "$dark" -gt 40 ] && break
    sleep 0.2
done
[ "$dark" -gt 40 ] || e2e_fail "the preview lists nothing ($dark dark pixels)"
ls "$photos" | tr '\n' ' ' | grep -qx "beach.jpg dog.jpg tree.jpg " || e2e_fail "the preview changed files: $(ls "$photos")"

click 3585 4987             # Command4, "Tessarel !"
box=$(e2e_wait_window "File-Renamer") || e2e_fail "no confirmation"
e2e_shot "$E2E_WORK/confirm.png"
xdotool key Return          # OK is the default button
e2e_wait_gone "File-Renamer" || e2e_fail "the confirmation stays"
want="Trip001.jpg=picture of beach;Trip002.jpg=picture of dog;Trip003.jpg=picture of tree;"
for i in $(seq 1 50); do
    got=$(cd "$photos" && for f in *; do printf '%s=%s;' "$f" "$(cat "$f")"; done)
    [ "$got" = "$want" ] && break
    sleep 0.2
done
e2e_shot "$E2E_WORK/renamed.png"
[ "$got" = "$want" ] || e2e_fail "files after the rename: $got"
kill -0 "$pid" 2>/dev/null || e2e_fail "the program ended"
echo "renamer_rename: ok"
