#!/usr/bin/env bash
# Starts the window under Xvfb in each language and at each screen scale, opens every panel in turn
# and saves a picture of each:
#   FOLDER/LANG-SCALE-PANEL.png   LANG cs or en; SCALE 100, 150 or 200; PANEL menu, book (with the
#                                 longest hint), script, save, newfile (its name box), duplicate (the
#                                 question when the file holds the book), properties, scroll, about,
#                                 library (a folder typed into its field)
#
#   tools/screenshot_languages.sh [FOLDER] [PROGRAM] [SCALES]
#   (defaults: build/screenshots, ./build/src/app/quillmark, "1 1.5 2")
#
# The language comes from LANG, as a user's does; the scale from QT_SCALE_FACTOR. Like
# tools/screenshot.sh: a temporary home and start folder for each run, so yours stay as they are.
# Needs xvfb, xauth, xdotool and scrot (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
program=$(realpath "${2:-build/src/app/quillmark}")
scales=${3:-1 1.5 2}
[ -x "$program" ] || { echo "screenshot_languages.sh: no program at $program" >&2; exit 1; }
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs on the virtual screen. Positions are the window's own (800x600), scaled to the screen's.
cat >"$scratch/shoot.sh" <<'SHOT'
set -eu
out=$1 program=$2 name=$3 scale=$4
. "$TOOLS/screen.sh"
shoot() { # PANEL
    scrot --overwrite --silent -a "$X,$Y,$WIDTH,$HEIGHT" "$out/$name-$1.png"
}
at() { # X Y: the pointer to that point of the window
    xdotool mousemove "$(awk -v o="$X" -v v="$1" -v s="$scale" 'BEGIN { printf "%d", o + v * s }')" \
        "$(awk -v o="$Y" -v v="$2" -v s="$scale" 'BEGIN { printf "%d", o + v * s }')"
}
click() { # X Y
    at "$1" "$2"
    xdotool click 1
    sleep 0.5
}
box() { # TITLE: the id of the box of that title, once it shows
    xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
start_window "$program"
click 716 348 # "Zpět" of the settings: the main menu
at 744 28     # over the book creator's button: its picture and hint
sleep 0.5
shoot menu
click 744 28  # the book creator
click 40 100  # its text
xdotool type --delay 5 "Byl jednou jeden kun, ktery nemel rad vlky."
click 716 52  # confirm the settings
click 716 84  # save them
click 716 116 # format: the script page
at 60 580
shoot script
click 424 408 # the advanced settings
click 484 500 # the custom properties
shoot properties
click 732 556 # close them
click 88 46   # the text page
at 564 90     # over the script name: the longest hint
sleep 0.5
shoot book
click 715 316 # "save to": the save panel
shoot save
click 588 84  # "create new file": its name box
query=$(box '^(Jmeno noveho souboru|Name of the new file)$')
sleep 0.5
shoot newfile
xdotool windowfocus --sync "$query" type --delay 5 "knihy"
xdotool key Return
sleep 0.5
click 340 128 # the new file in the list
click 588 116 # "save to file": the book is in it already
question=$(box '^Quillmark$')
sleep 0.5
shoot duplicate
xdotool windowfocus --sync "$question" key Escape
sleep 0.5
click 588 148 # back
click 716 348 # back to the menu
click 744 60  # the scroll creator
shoot scroll
click 736 204 # back
click 743 180 # the about box
at 410 488    # over the language choice: its hint
sleep 0.5
shoot about
click 256 496 # back
click 744 144 # the library page
click 300 48  # its folder field: "." is the folder the window started in
xdotool key ctrl+a type --delay 5 "."
xdotool key Return
sleep 1
shoot library
SHOT

. tools/screen.sh
for lang in cs_CZ.UTF-8 en_US.UTF-8; do
    for scale in $scales; do
        name=${lang%%_*}-$(awk -v s="$scale" 'BEGIN { printf "%d", s * 100 }')
        rm -rf "$scratch/home" "$scratch/start"
        mkdir -p "$scratch/home" "$scratch/start"
        QT_SCALE_FACTOR="$scale" on_screen "$lang" 1700x1300x24 "$scratch/shoot.sh" "$out" "$program" "$name" "$scale"
        echo "$out/$name-*.png"
    done
done
window_said
