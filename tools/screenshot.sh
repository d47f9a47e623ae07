#!/usr/bin/env bash
# Starts the window under Xvfb as a new user would see it, in Czech and in English, and saves:
#   FOLDER/first-start.png, FOLDER/first-start-en.png    the very first window: the "can't find the
#                                                        settings" box
#   FOLDER/window.png, FOLDER/window-start-en.png        the window once the box is closed (the
#                                                        settings panel open)
#
#   tools/screenshot.sh [FOLDER] [PROGRAM]   (defaults: docs/pictures, ./build/src/app/quillmark)
#
# The window runs with LANG=cs_CZ.UTF-8, then en_US.UTF-8, each time with a temporary home for its
# records and settings, so yours are never touched, and in an empty temporary start folder.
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

# Runs on the virtual screen.
cat >"$scratch/shoot.sh" <<'SHOT'
set -eu
. "$TOOLS/screen.sh"
start_window "$2" "$1/first-start.png"
shoot_window "$main" "$1/window.png"
SHOT

. tools/screen.sh
on_screen cs_CZ.UTF-8 1024x700x24 "$scratch/shoot.sh" "$out" "$program"
window_said
# The second run starts afresh: no records, no remembered language.
rm -rf "$scratch/home" "$scratch/start" "$scratch/window.log"
mkdir -p "$scratch/home" "$scratch/start" "$scratch/en"
on_screen en_US.UTF-8 1024x700x24 "$scratch/shoot.sh" "$scratch/en" "$program"
window_said
mv "$scratch/en/first-start.png" "$out/first-start-en.png"
mv "$scratch/en/window.png" "$out/window-start-en.png"
ls -1 "$out/first-start.png" "$out/window.png" "$out/first-start-en.png" "$out/window-start-en.png"
