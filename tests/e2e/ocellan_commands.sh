# SPDX-License-Identifier: GPL-3.0-or-later
# Ocellan's Delete and folder picture show, as a user drives them: in a
# program folder with three pictures, the third is selected and deleted with
# Ctrl+D and OK (it lies in the trash afterwards); then Ctrl+Z shows the two
# that are left, the first about 4 s and the second about 8 s later.
source "$OC_E2E_LIB"

# solid_bmp FILE W H R G B: an uncompressed 24-bit BMP of one colour (W a multiple of 4).
solid_bmp() {
    local file=$1 w=$2 h=$3 r=$4 g=$5 b=$6 row="" i
    le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
    local pixels=$((w * h * 3))
    {
        printf 'BM'; printf '%b' "$(le32 $((54 + pixels)))" '\x00\x00\x00\x00' "$(le32 54)"
        printf '%b' "$(le32 40)" "$(le32 "$w")" "$(le32 "$h")" '\x01\x00\x18\x00' "$(le32 0)" \
            "$(le32 "$pixels")" "$(le32 2835)" "$(le32 2835)" "$(le32 0)" "$(le32 0)"
        for ((i = 0; i < w; i++)); do row+=$(printf '\\x%02x\\x%02x\\x%02x' "$b" "$g" "$r"); done
        for ((i = 0; i < h; i++)); do printf '%b' "$row"; done
    } >"$file"
}

# frame_colour SHOT: the mean colour in the middle of the picture frame.
frame_colour() { e2e_probe "$1" mean 380 270 40 40; }
# is_colour "R G B" R G B: within 40 of each channel.
is_colour() {
    local got=($1)
    (( ${got[0]} - $2 < 40 && $2 - ${got[0]} < 40 && ${got[1]} - $3 < 40 && $3 - ${got[1]} < 40 &&
       ${got[2]} - $4 < 40 && $4 - ${got[2]} < 40 ))
}

# wait_colour SHOT R G B SECONDS: screenshots until the frame shows the colour.
wait_colour() {
    local i
    for ((i = 0; i < $5 * 5; i++)); do
        e2e_shot "$1"
        is_colour "$(frame_colour "$1")" "$2" "$3" "$4" && return 0
        sleep 0.2
    done
    return 1
}

# at MS: sleeps until MS milliseconds after $start_ms.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
at() {
    local wait=$(($1 - ($(now_ms) - start_ms)))
    if ((wait > 0)); then sleep "$(printf '%d.%03d' $((wait / 1000)) $((wait % 1000)))"; fi
}

e2e_start_x
# The trash goes to $XDG_DATA_HOME/Trash only for files on the home volume:
# a home of the test's own keeps everything inside the test's folder.
export HOME="$E2E_WORK/home"
APP="$E2E_WORK/app"
mkdir -p "$HOME" "$APP"
e2e_program_folder "$APP"
solid_bmp "$APP/a.bmp" 200 150 255 0 0
solid_bmp "$APP/b.bmp" 200 150 0 0 255
solid_bmp "$APP/c.bmp" 200 150 0 255 0

(cd "$APP" && exec ./Ocellan) &
E2E_PIDS+=($!)
main=$(e2e_wait_window "Tavrolin Ocellan")
sleep 0.5

# The first name in the file list, then the last one: c.bmp shows.
xdotool mousemove 60 250 click 1
sleep 0.3
xdotool key End
wait_colour "$E2E_WORK/selected.png" 0 255 0 5 || e2e_fail "c.bmp not shown: $(frame_colour "$E2E_WORK/selected.png")"

xdotool key ctrl+d
box=$(e2e_wait_window "^Ocellan$" 10) || e2e_fail "no confirmation box"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
e2e_wait_gone "^Ocellan$" 10 || e2e_fail "the confirmation box stayed"
[ ! -e "$APP/c.bmp" ] || e2e_fail "c.bmp is still in the folder"
[ -f "$XDG_DATA_HOME/Trash/files/c.bmp" ] || e2e_fail "c.bmp is not in the trash"
grep -qx "Path=$APP/c.bmp" "$XDG_DATA_HOME/Trash/info/c.bmp.trashinfo" ||
    e2e_fail "the trash does not record where c.bmp came from"

# The show: nothing at once (the deleted file's picture stays), then a.bmp, then b.bmp.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key ctrl+z
start_ms=$(now_ms)
at 2000
e2e_shot "$E2E_WORK/show-2s.png"
at 4500
e2e_shot "$E2E_WORK/show-4s.png"
at 8500
e2e_shot "$E2E_WORK/show-8s.png"
is_colour "$(frame_colour "$E2E_WORK/show-2s.png")" 0 255 0 || e2e_fail "at 2 s: $(frame_colour "$E2E_WORK/show-2s.png")"
is_colour "$(frame_colour "$E2E_WORK/show-4s.png")" 255 0 0 || e2e_fail "at 4.5 s: $(frame_colour "$E2E_WORK/show-4s.png")"
is_colour "$(frame_colour "$E2E_WORK/show-8s.png")" 0 0 255 || e2e_fail "at 8.5 s: $(frame_colour "$E2E_WORK/show-8s.png")"
echo "e2e ocellan_commands: passed"
