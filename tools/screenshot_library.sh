#!/usr/bin/env bash
# Starts the window under Xvfb on a small generated shard and saves two pictures:
#   FOLDER/menu.png      the main menu with its "Knihovna" button
#   FOLDER/library.png   the "Knihovna" page: a hidden copy (red), a file the server never loads (grey)
#
#   tools/screenshot_library.sh [FOLDER] [PROGRAM]   (defaults: docs/pictures, ./build/src/app/quillmark)
#
# Like tools/screenshot.sh: in Czech, with a temporary home and start folder, so your records and
# settings stay as they are. Needs xvfb, xauth, xdotool and scrot (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/pictures}")
program=$(realpath "${2:-build/src/app/quillmark}")
[ -x "$program" ] || { echo "screenshot_library.sh: no program at $program" >&2; exit 1; }
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/.config/Quillmark" "$scratch/start" "$scratch/shard/scripts/books" "$scratch/shard/old"

# A shard: the tables list the books' folder; old/ is listed by nobody. Texts in Windows-1250.
shard=$scratch/shard
printf '[SPHERE]\r\nServName=Ukazka\r\n' >"$shard/sphere.ini"
printf '[RESOURCES]\r\nscripts/books/\r\n[EOF]\r\n' >"$shard/spheretables.scp"
book() { # NAME TITLE AUTHOR LINE...
    local name=$1 title=$2 author=$3 page=0
    shift 3
    printf '[BOOK %s]\r\nTITLE=%b\r\nAUTHOR=%b\r\nPAGES=%d\r\n\r\n' "$name" "$title" "$author" "$#"
    for line in "$@"; do
        page=$((page + 1))
        printf '[BOOK %s %d]\r\n%b\r\n\r\n' "$name" "$page" "$line"
    done
}
{
    book Kniha_001 'K\371\362 a vlk' 'Jan z Lesa' 'Byl jednou jeden k\371\362,' 'kter\375 nem\354l r\341d vlky.'
    book Kniha_002 'Kr\341lovsk\341 kronika' 'Kronik\341\370' 'Za kr\341le Ottona' 'stav\354li hrad.' 'A pak?'
    book Kniha_003 'Bylinn\355k' 'Mn\355\232ka Ane\232ka' 'He\370m\341nek na \232t\354st\355.'
    printf '[SCROLL SCROLL_0001]\r\nVyhl\341\232ka: hled\341 se drak.\r\n\r\n'
} >"$shard/scripts/books/a_knihy.scp"
{
    book Kniha_001 'K\371\362 a vlk (oprava)' 'Jan z Lesa' 'Oprava, kterou server nikdy neuk\341\276e.'
    # Ten lines on one page: the client keeps fewer, which the server check reports.
    book Kniha_004 'Pov\354sti' 'Nezn\341m\375' "$(printf '\\370\\341dek %s\\r\\n' $(seq 1 10))"
    book Kniha_005 'B\341sn\354' 'Poeta' 'Ve\350er se sn\341\232\355' 'nad mo\370em.'
} >"$shard/scripts/books/b_dalsi.scp"
book Kniha_009 'Zapomenut\341 kniha' 'Star\375 p\355sa\370' 'Le\276\355 ve slo\276ce, kterou nikdo nena\350te.' \
    >"$shard/old/stare.scp"
printf '[General]\nlibraryFolder=%s\n' "$shard" >"$scratch/home/.config/Quillmark/Quillmark.conf"

cat >"$scratch/shoot.sh" <<'SHOT'
set -eu
out=$1
. "$TOOLS/screen.sh"
# The first start asks about the settings record; once answered, the settings panel covers the menu.
start_window "$2"
xdotool mousemove $((X + 716)) $((Y + 348)) click 1 # "Zpět" of the settings: the main menu
sleep 0.5
xdotool mousemove $((X + 744)) $((Y + 152)) # over "Knihovna": its hint lines show
sleep 1
shoot_window "$main" "$out/menu.png"
xdotool click 1 # the page opens and reads the remembered folder
sleep 2
xdotool mousemove $((X + 200)) $((Y + 112)) # over the table's first row: its hint
sleep 1
shoot_window "$main" "$out/library.png"
SHOT

. tools/screen.sh
on_screen cs_CZ.UTF-8 1024x700x24 "$scratch/shoot.sh" "$out" "$program"
window_said
ls -1 "$out/menu.png" "$out/library.png"
