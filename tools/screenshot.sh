#!/usr/bin/env bash
# Starts the window under Xvfb as a new user would see it and saves two pictures:
#   FOLDER/first-start.png  the very first window: the "can't find the settings" box
#   FOLDER/window.png       the window once the box is closed (the settings panel open)
#
#   tools/screenshot.sh [FOLDER] [PROGRAM]   (defaults: docs/pictures, ./build/src/app/quillmark)
#
# The window runs in Czech (LANG=cs_CZ.UTF-8, as the README describes it), with a temporary home for
# its records and settings, so yours are never touched, and in an empty temporary start folder.
# Needs xvfb, xauth, xdotool and scrot (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/pictures}")
program=$(realpath "${2:-build/src/app/quillmark}")
[ -x "$program" ] || { echo "screenshot.sh: no program at $program (tools/build.sh quillmark makes it)" >&2; exit 1; }
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/start"

# Runs on the virtual screen: waits for each window by its title, then photographs its area.
cat >"$scratch/shoot.sh" <<'EOF'
set -eu
out=$1 program=$2
cd "$SCRATCH/start"
"$program" 2>"$SCRATCH/window.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
shoot() { # WINDOW-ID FILE: the window's area of the screen, frame included when there is one
    eval "$(xdotool getwindowgeometry --shell "$1")"
    scrot --overwrite --silent -a "$X,$Y,$WIDTH,$HEIGHT" "$2"
}
# The box comes first, alone: the main window shows once it is answered.
box=$(xdotool search --sync --onlyvisible --name '.' | head -n 1)
sleep 1 # let it finish painting
shoot "$box" "$out/first-start.png"
xdotool windowfocus --sync "$box" key --clearmodifiers Return
main=$(xdotool search --sync --onlyvisible --name '^Quillmark  ver' | head -n 1)
sleep 1
shoot "$main" "$out/window.png"
EOF

env -u XDG_RUNTIME_DIR -u LC_ALL -u LC_MESSAGES LANG=cs_CZ.UTF-8 HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" SCRATCH="$scratch" \
    xvfb-run -a -s "-screen 0 1024x700x24" sh "$scratch/shoot.sh" "$out" "$program"
if [ -s "$scratch/window.log" ]; then
    echo "the window said:" >&2
    cat "$scratch/window.log" >&2
fi
ls -1 "$out/first-start.png" "$out/window.png"
