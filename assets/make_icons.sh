#!/bin/sh
# Draws the program's icon, a book with a quill across it: the window's 32x32 picture in 16 colours
# (images/icon.png) and the desktop icons at the usual sizes (icons/hicolor/NxN/apps/quillmark.png).
#
# Needs ImageMagick 6 (`convert`) and `bc`. make_assets.sh runs it; the generated files are
# committed, so building or installing the program never runs this.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
command -v convert >/dev/null 2>&1 || { echo "make_icons.sh: 'convert' is missing" >&2; exit 1; }

gold='#d8b45a'
paper='#f2e6c4'
edge='#b8a47c'
png_opts="-strip -define png:exclude-chunks=date,time"

# icon SIZE OUTPUT-OPTIONS...: the drawing, made on a 32-unit grid, scaled to SIZE pixels.
icon() {
    size=$1
    shift
    scale=$(echo "scale=4; $size / 32" | bc)
    convert -size "${size}x$size" xc:none -affine "$scale,0,0,$scale,0,0" \
        -fill "$edge" -draw "rectangle 8,5 28,29" -fill "$paper" -draw "rectangle 8,4 27,28" \
        -fill '#8c1c18' -stroke '#4a0a08' -draw "roundrectangle 4,3 24,29 2,2" \
        -fill '#5e0e0c' -stroke none -draw "rectangle 4,4 7,28" \
        -fill none -stroke "$gold" -draw "rectangle 10,7 21,25" \
        -fill '#f3eee2' -stroke '#8d8474' -draw "path 'M 12,26 C 16,16 22,8 30,2 C 28,10 22,18 14,25 Z'" \
        -stroke '#3a2a1a' -draw "line 30,2 9,30" "$@"
}

mkdir -p "$here/images"
# shellcheck disable=SC2086 # png_opts holds several options
icon 32 -colors 16 $png_opts "png8:$here/images/icon.png"

# The small sizes are drawn at 64 and shrunk: smoother than drawing a stroke a pixel wide.
for size in 16 24 32 48 64 128 256; do
    dir="$here/icons/hicolor/${size}x$size/apps"
    mkdir -p "$dir"
    if [ "$size" -lt 64 ]; then
        # shellcheck disable=SC2086
        icon 64 -resize "${size}x$size" $png_opts "png32:$dir/quillmark.png"
    else
        # shellcheck disable=SC2086
        icon "$size" $png_opts "png32:$dir/quillmark.png"
    fi
done
