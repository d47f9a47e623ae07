#!/bin/sh
# Draws the window's pictures and the save chime from scratch.
#
# Needs ImageMagick 6 (`convert`), `sox` and the DejaVu fonts:
#   apt-get install -y --no-install-recommends imagemagick sox fonts-dejavu-core
# The generated files are committed, so building the program never runs this.
# Every random texture uses a fixed seed, so a re-run gives the same pictures.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
img="$here/images"
snd="$here/sounds"
mkdir -p "$img" "$snd"

for tool in convert sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "make_assets.sh: '$tool' is missing" >&2; exit 1; }
done

fonts=/usr/share/fonts/truetype/dejavu
serif_b="$fonts/DejaVuSerif-Bold.ttf"
serif_i="$fonts/DejaVuSerif-Italic.ttf"
serif_cb="$fonts/DejaVuSerifCondensed-Bold.ttf"
for f in "$serif_b" "$serif_i" "$serif_cb"; do
    [ -f "$f" ] || { echo "make_assets.sh: font $f is missing" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Keep the output byte-stable: no time stamps, no comments.
png_opts="-strip -define png:exclude-chunks=date,time"
jpg_opts="-type TrueColor -strip -sampling-factor 4:2:0 -quality 85 -interlace none"

ink='#3a2410'

# ---------------------------------------------------------------- helpers

# shadow IN OUT: adds a soft drop shadow under a transparent picture.
shadow() {
    convert "$1" \( +clone -background black -shadow 65x5+6+6 \) +swap \
        -background none -layers merge +repage "$2"
}

# spine OUT W H DARK LIGHT: the spine of a book lying flat, rounded like leather
# over a board, with two gilt bands near each end.
spine() {
    out=$1 w=$2 h=$3 dark=$4 light=$5
    half=$((h / 2))
    convert -size "${w}x${half}" gradient:"$dark"-"$light" \
        \( -size "${w}x$((h - half))" gradient:"$light"-"$dark" \) -append \
        \( -size "${w}x${h}" -seed "$w" plasma:grey50-grey50 -colorspace gray -blur 0x0.6 \) \
        -compose overlay -composite \
        -fill none -stroke '#d8b45a' -strokewidth 2 \
        -draw "line 14,2 14,$((h - 3))" -draw "line 20,2 20,$((h - 3))" \
        -draw "line $((w - 15)),2 $((w - 15)),$((h - 3))" -draw "line $((w - 21)),2 $((w - 21)),$((h - 3))" \
        -stroke none -fill '#d8b45a' -draw "rectangle $((w / 2 - 22)),$((half - 4)) $((w / 2 + 22)),$((half + 3))" \
        \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) 7,7" \) \
        -alpha off -compose copy-opacity -composite "$out"
}

# upright OUT W H DARK LIGHT: a book standing up, seen from its spine.
upright() {
    out=$1 w=$2 h=$3 dark=$4 light=$5
    half=$((w / 2))
    convert \( -size "${h}x${half}" gradient:"$dark"-"$light" \) \
        \( -size "${h}x$((w - half))" gradient:"$light"-"$dark" \) -append -rotate 90 \
        \( -size "${w}x${h}" -seed "$h" plasma:grey50-grey50 -colorspace gray -blur 0x0.6 \) \
        -compose overlay -composite \
        -fill none -stroke '#d8b45a' -strokewidth 2 \
        -draw "line 2,14 $((w - 3)),14" -draw "line 2,20 $((w - 3)),20" \
        -draw "line 2,$((h - 15)) $((w - 3)),$((h - 15))" -draw "line 2,$((h - 21)) $((w - 3)),$((h - 21))" \
        -stroke none -fill '#d8b45a' -draw "rectangle $((half - 6)),$((h / 3)) $((half + 5)),$((h / 3 + 26))" \
        \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) 6,6" \) \
        -alpha off -compose copy-opacity -composite "$out"
}

# parchment OUT W H SEED: a sheet of aged parchment with darker, uneven edges.
parchment() {
    out=$1 w=$2 h=$3 seed=$4
    convert -size "${w}x${h}" -seed "$seed" plasma:grey50-grey50 -colorspace gray -blur 0x1.5 \
        -auto-level -colorspace sRGB +level-colors '#cfa96c','#f3e4bc' \
        -background '#8c6530' -vignette 0x10+0+0 \
        \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) 5,5" \) \
        -alpha off -compose copy-opacity -composite "$out"
}

# text_block OUT W H SIZE TEXT: wrapped handwriting-like text on a clear ground.
text_block() {
    convert -size "$2x$3" -background none -fill "$ink" -font "$serif_i" -pointsize "$4" \
        caption:"$5" "$1"
}

# ---------------------------------------------------------------- background (Image9)

# A desk in lamplight: light at the top (the title is drawn there in black),
# dark wood at the bottom (the yellow hint lines sit there).
convert -size 800x600 gradient:'#d9bd8e'-'#2e1b0c' \
    \( -size 800x600 -seed 3 plasma:grey50-grey50 -colorspace gray -blur 0x2 -level 25%,75% \) \
    -compose soft-light -composite \
    \( -size 1000x600 -seed 4 xc:grey50 +noise Gaussian -colorspace gray -motion-blur 0x40+0 \
       -gravity center -crop 800x600+0+0 +repage -gravity northwest -level 35%,65% \) -compose soft-light -composite \
    \( -size 1100x900 radial-gradient:white-'#505050' -gravity center -crop 800x600+0+0 +repage \) \
    -compose multiply -composite \
    "$tmp/desk.png"

# A stack of books lying flat, with three standing on it.
spine "$tmp/s1.png" 250 38 '#3e0e0c' '#8c2a22'
spine "$tmp/s2.png" 226 32 '#10301c' '#2f6e44'
spine "$tmp/s3.png" 262 42 '#2a1a0c' '#7a5230'
spine "$tmp/s4.png" 206 30 '#141c3c' '#3a4c8c'
upright "$tmp/u1.png" 34 150 '#3e0e0c' '#9a3a22'
upright "$tmp/u2.png" 28 132 '#2a1a0c' '#86602c'
upright "$tmp/u3.png" 38 160 '#10301c' '#367a50'
convert -size 300x330 xc:none \
    "$tmp/u1.png" -geometry +46+18 -composite \
    "$tmp/u2.png" -geometry +82+36 -composite \
    "$tmp/u3.png" -geometry +112+8 -composite \
    "$tmp/s4.png" -geometry +40+168 -composite \
    "$tmp/s2.png" -geometry +26+198 -composite \
    "$tmp/s1.png" -geometry +14+230 -composite \
    "$tmp/s3.png" -geometry +4+268 -composite \
    "$tmp/stack.png"
shadow "$tmp/stack.png" "$tmp/stack_s.png"

# A written sheet of parchment.
parchment "$tmp/sheet.png" 300 230 21
text_block "$tmp/sheet_text.png" 250 180 11 \
"Léta Páně, kdy stín padl na severní hvozdy, sešli se písaři v horní síni a psali do noci. Každé slovo vážili jako zlato, každou řádku kladli pečlivě vedle druhé, aby nic z vyprávění nepropadlo zapomnění."
convert "$tmp/sheet.png" "$tmp/sheet_text.png" -geometry +26+22 -compose multiply -composite \
    -background none -rotate -5 "$tmp/sheet_r.png"
shadow "$tmp/sheet_r.png" "$tmp/sheet_s.png"

# A goose quill: a curved vane around a thin shaft.
convert -size 240x240 xc:none \
    -fill '#f3eee2' -stroke '#8d8474' -strokewidth 1 \
    -draw "path 'M 40,200 C 60,140 110,70 200,20 C 190,70 150,140 70,190 Z'" \
    -fill '#e2dccd' -stroke none \
    -draw "path 'M 40,200 C 70,150 120,90 200,20 C 150,90 100,150 52,196 Z'" \
    -stroke '#b4ab98' -strokewidth 1 \
    -draw "line 80,150 132,122" -draw "line 96,128 150,98" -draw "line 114,104 168,70" \
    -draw "line 70,160 92,170" -draw "line 92,132 118,146" -draw "line 118,100 142,112" \
    -stroke '#5c4a32' -strokewidth 2 -fill none \
    -draw "path 'M 200,20 C 150,80 90,150 22,226'" \
    "$tmp/quill.png"
shadow "$tmp/quill.png" "$tmp/quill_s.png"

# An inkwell.
convert -size 90x90 xc:none \
    -fill '#0e0b12' -draw "ellipse 45,62 34,18 0,360" \
    -fill '#1d1922' -draw "rectangle 11,36 79,62" \
    -fill '#2a2530' -draw "ellipse 45,36 34,12 0,360" \
    -fill '#050408' -draw "ellipse 45,34 16,6 0,360" \
    -fill '#6a6470' -draw "ellipse 24,46 4,9 0,360" \
    "$tmp/inkwell.png"
shadow "$tmp/inkwell.png" "$tmp/inkwell_s.png"

convert "$tmp/desk.png" \
    "$tmp/stack_s.png" -geometry +22+172 -composite \
    "$tmp/sheet_s.png" -geometry +330+190 -composite \
    "$tmp/inkwell_s.png" -geometry +590+380 -composite \
    "$tmp/quill_s.png" -geometry +500+190 -composite \
    "$tmp/background.png"
convert "$tmp/background.png" $jpg_opts "$img/background.jpg"

# ---------------------------------------------------------------- book hover picture (Image10)

# page OUT W H SEED GUTTER: one page of an open book, shaded toward the gutter
# (GUTTER is "east" for a left page, "west" for a right one).
page() {
    out=$1 w=$2 h=$3 seed=$4 gutter=$5
    if [ "$gutter" = east ]; then shade="gradient:white-'#9a8260'"; else shade="gradient:'#9a8260'-white"; fi
    eval convert -size "${w}x${h}" -seed "$seed" plasma:grey50-grey50 -colorspace gray -blur 0x1.5 \
        -auto-level -colorspace sRGB +level-colors "'#e3cb98','#f7ecd0'" \
        \\\( -size "${h}x${w}" "$shade" -rotate -90 -level 0%,100% \\\) \
        -compose multiply -composite "$out"
    if [ "$gutter" = east ]; then
        convert "$out" \( -size "${h}x$((w / 4))" gradient:white-'#d8cbb4' -rotate -90 \) \
            -gravity east -compose multiply -composite "$out"
    fi
}

page "$tmp/pl.png" 200 262 31 east
page "$tmp/pr.png" 200 262 32 west
text_block "$tmp/tl.png" 160 210 10 \
"Kapitola první

Na kraji lesa stála stará věž a v ní žil písař Orvin. Každého rána rozepsal novou stránku a večer ji přečetl nahlas, aby slova nezůstala jen na papíře."
text_block "$tmp/tr.png" 160 210 10 \
"Jednoho dne přinesl posel zprávu z hor: knihovna v údolí shořela a s ní i kroniky. Orvin vzal brk, inkoust a čistý svazek a vydal se na cestu, aby vše sepsal znovu."
convert "$tmp/pl.png" "$tmp/tl.png" -geometry +22+26 -compose multiply -composite "$tmp/pl.png"
convert "$tmp/pr.png" "$tmp/tr.png" -geometry +20+26 -compose multiply -composite "$tmp/pr.png"
convert -size 440x292 xc:none \
    -fill '#3c1810' -draw "roundrectangle 0,0 439,291 10,10" \
    -fill '#5a2416' -draw "roundrectangle 4,4 435,287 8,8" \
    -fill '#d9c8a0' -draw "rectangle 14,14 425,281" \
    -fill '#c4af84' -draw "line 14,277 425,277" -draw "line 14,273 425,273" \
    "$tmp/pl.png" -geometry +18+10 -composite \
    "$tmp/pr.png" -geometry +222+10 -composite \
    -fill '#6a5030' -draw "rectangle 218,10 221,272" \
    -fill '#8c1c1c' -draw "polygon 224,10 232,10 232,300 228,293 224,300" \
    "$tmp/openbook.png"
shadow "$tmp/openbook.png" "$tmp/openbook_s.png"
convert "$tmp/background.png" "$tmp/openbook_s.png" -geometry +200+140 -composite \
    $jpg_opts "$img/background_book.jpg"

# ---------------------------------------------------------------- scroll hover picture (Image11)

parchment "$tmp/scroll_sheet.png" 250 330 41
text_block "$tmp/scroll_text.png" 206 280 11 \
"Vyhláška

Rada města oznamuje všem poutníkům, že brány budou od soumraku zavřeny. Kdo přinese zprávu o ztracené karavaně, obdrží odměnu dvaceti zlatých.

Dáno na hradě,
v měsíci sklizně."
convert "$tmp/scroll_sheet.png" "$tmp/scroll_text.png" -geometry +22+24 -compose multiply -composite \
    "$tmp/scroll_sheet.png"
# A wooden roller with round knobs at both ends.
convert -size 22x270 gradient:'#3a220e'-'#b07a40' \( -size 22x270 gradient:'#b07a40'-'#3a220e' \) +append \
    -rotate 90 -resize 270x24! "$tmp/rod.png"
convert -size 300x36 xc:none \
    -fill '#2a1808' -draw "ellipse 14,18 12,16 0,360" -draw "ellipse 285,18 12,16 0,360" \
    -fill '#8a5a28' -draw "ellipse 12,15 8,10 0,360" -draw "ellipse 283,15 8,10 0,360" \
    "$tmp/rod.png" -geometry +15+6 -composite \
    "$tmp/roller.png"
convert -size 300x390 xc:none \
    "$tmp/scroll_sheet.png" -geometry +25+28 -composite \
    "$tmp/roller.png" -geometry +0+8 -composite \
    "$tmp/roller.png" -geometry +0+346 -composite \
    -background none -rotate 3 "$tmp/scroll.png"
shadow "$tmp/scroll.png" "$tmp/scroll_s.png"
convert "$tmp/background.png" "$tmp/scroll_s.png" -geometry +250+95 -composite \
    $jpg_opts "$img/background_scroll.jpg"

# ---------------------------------------------------------------- promotional picture (Image12)

# ridge SEED BASE AMP COLOUR: a filled mountain ridge across the 800 px width,
# its outline a sum of sines so it is the same on every run.
ridge() {
    awk -v s="$1" -v base="$2" -v amp="$3" 'BEGIN {
        printf "polygon 0,600";
        for (x = 0; x <= 800; x += 8) {
            y = base - amp * (0.55 * sin(x / 97 + s) + 0.3 * sin(x / 41 + 2 * s) + 0.15 * sin(x / 17 + 3 * s));
            printf " %d,%d", x, y;
        }
        printf " 800,600";
    }'
}

# Dusk over hills, a keep on the middle hill, the moon and the stars.
convert -size 800x420 gradient:'#101a3c'-'#c8744a' \
    \( -size 800x180 gradient:'#c8744a'-'#4a2a30' \) -append \
    \( -size 800x600 -seed 51 xc:black +noise Random -channel R -separate +channel -threshold 99.8% \
       \( -size 800x600 gradient:white-black -level 0%,160% \) -compose multiply -composite \) \
    -compose screen -composite \
    -fill '#f6eccc' -draw "circle 610,120 610,148" \
    -fill '#2c2446' -draw "$(ridge 1.0 330 60)" \
    -fill '#1e1a30' -draw "$(ridge 2.3 400 50)" \
    "$tmp/sky.png"
# The keep: a hall, two towers with pointed roofs and battlements.
convert -size 260x220 xc:none -fill '#0e0c16' \
    -draw "rectangle 60,90 200,220" \
    -draw "rectangle 20,50 80,220" -draw "rectangle 180,40 240,220" \
    -draw "polygon 14,52 50,0 86,52" -draw "polygon 174,42 210,-8 246,42" \
    -draw "rectangle 60,78 72,90" -draw "rectangle 84,78 96,90" -draw "rectangle 108,78 120,90" \
    -draw "rectangle 132,78 144,90" -draw "rectangle 156,78 168,90" -draw "rectangle 188,78 200,90" \
    -fill '#f0b850' -draw "rectangle 44,100 52,114" -draw "rectangle 204,92 212,106" \
    -draw "rectangle 110,130 118,146" -draw "rectangle 142,130 150,146" \
    -fill '#0e0c16' -draw "roundrectangle 116,176 144,220 12,12" \
    "$tmp/keep.png"
convert "$tmp/sky.png" "$tmp/keep.png" -geometry +360+252 -composite \
    -fill '#0c0a12' -draw "$(ridge 4.1 470 30)" -draw "ellipse 490,490 190,28 0,360" \
    "$tmp/scene.png"
# Title and a line of invitation, kept left of the main menu.
convert "$tmp/scene.png" \
    -font "$serif_b" -pointsize 72 -fill '#00000090' -annotate +64+146 'VALDREN' \
    -fill '#e8c060' -stroke '#6a4a14' -strokewidth 2 -annotate +60+140 'VALDREN' \
    -stroke none -font "$serif_i" -pointsize 22 -fill '#f4e4c0' \
    -annotate +66+180 'Ultima Online · role-play shard' \
    -font "$serif_b" -pointsize 24 -fill '#f4e4c0' -annotate +60+560 'Přidej se k nám a napiš vlastní příběh!' \
    $jpg_opts "$img/promo.jpg"

# ---------------------------------------------------------------- logo (Image1, Image2)

# 80x146: a gilt shield with a quill on red leather, the name beneath it.
convert -size 80x146 -seed 61 plasma:grey50-grey50 -colorspace gray -blur 0x1 -auto-level \
    -colorspace sRGB +level-colors '#3a0a08','#7a1c14' \
    -fill none -stroke '#d8b45a' -strokewidth 2 -draw "rectangle 3,3 76,142" \
    -strokewidth 1 -draw "rectangle 7,7 72,138" \
    -stroke '#d8b45a' -strokewidth 2 -fill '#1c2a5a' \
    -draw "path 'M 18,18 L 62,18 L 62,52 C 62,70 50,80 40,86 C 30,80 18,70 18,52 Z'" \
    -stroke '#f3eee2' -strokewidth 3 -draw "line 30,74 52,28" \
    -stroke '#f3eee2' -strokewidth 1 -fill '#f3eee2' \
    -draw "path 'M 52,28 C 56,38 50,50 40,60 C 42,48 46,38 52,28 Z'" \
    -stroke none -fill '#e8c060' -font "$serif_cb" -pointsize 12 \
    -gravity north -annotate +0+98 'VALDREN' \
    -fill '#d8b45a' -draw "line 16,119 64,119" \
    -font "$serif_i" -pointsize 9 -annotate +0+122 'shard' \
    $jpg_opts "$img/logo.jpg"

# ---------------------------------------------------------------- book looks (Image3 to Image8)

# 64x64 with a transparent ground, one per look of the appearance chooser.
look() {
    out=$1; shift
    convert -size 64x64 xc:none "$@" $png_opts "png32:$img/$out"
}
gold='#d8b45a'
paper='#f2e6c4'
edge='#b8a47c'

# A large closed book: cover, page edges on the right, gilt frame and corners.
look look_lg.png \
    -fill "$edge" -draw "rectangle 16,9 53,58" -fill "$paper" -draw "rectangle 16,8 51,56" \
    -fill '#5a2c14' -stroke '#2e1408' -draw "roundrectangle 10,6 49,58 3,3" \
    -fill '#3e1c0c' -stroke none -draw "rectangle 10,7 15,57" \
    -fill none -stroke "$gold" -draw "rectangle 19,12 44,52" -draw "rectangle 23,24 40,36" \
    -fill "$gold" -stroke none -draw "polygon 44,7 48,7 48,11" -draw "polygon 44,57 48,57 48,53"

# A large open book lying on a reading stand.
look look_lg_pud.png \
    -fill '#6a4420' -stroke '#2e1c0c' -draw "polygon 28,36 36,36 38,58 26,58" \
    -draw "roundrectangle 16,56 48,62 2,2" \
    -fill '#7c5228' -draw "polygon 4,30 60,30 56,40 8,40" \
    -fill '#4a1c10' -stroke '#2a0e06' -draw "polygon 6,16 32,20 58,16 58,32 32,35 6,32" \
    -fill "$paper" -stroke "$edge" -draw "polygon 8,13 31,17 31,32 8,29" -draw "polygon 33,17 56,13 56,29 33,32" \
    -stroke '#8a7a60' -draw "line 12,19 27,21" -draw "line 12,23 27,25" -draw "line 37,21 52,19" -draw "line 37,25 52,23"

# A small closed book in red.
look look_sm.png \
    -fill "$edge" -draw "rectangle 24,20 44,51" -fill "$paper" -draw "rectangle 24,19 43,49" \
    -fill '#8c1c18' -stroke '#4a0a08' -draw "roundrectangle 19,17 41,51 2,2" \
    -fill '#5e0e0c' -stroke none -draw "rectangle 19,18 22,50" \
    -fill none -stroke "$gold" -draw "rectangle 26,22 37,46"

# A small open book.
look look_sm_open.png \
    -fill '#7a1c14' -stroke '#3a0a08' -draw "polygon 12,24 32,27 52,24 52,45 32,48 12,45" \
    -fill "$paper" -stroke "$edge" -draw "polygon 14,22 31,25 31,45 14,42" -draw "polygon 33,25 50,22 50,42 33,45" \
    -stroke '#8a7a60' -draw "line 17,28 28,30" -draw "line 17,32 28,34" -draw "line 17,36 28,38" \
    -draw "line 36,30 47,28" -draw "line 36,34 47,32" -draw "line 36,38 47,36"

# A large open book.
look look_lg_open.png \
    -fill '#5a2c14' -stroke '#2e1408' -draw "polygon 2,16 32,21 62,16 62,52 32,57 2,52" \
    -fill "$edge" -stroke none -draw "polygon 4,15 31,19 31,54 4,50" -draw "polygon 33,19 60,15 60,50 33,54" \
    -fill "$paper" -stroke "$edge" -draw "polygon 4,12 31,17 31,52 4,48" -draw "polygon 33,17 60,12 60,48 33,52" \
    -stroke '#8a7a60' -draw "line 8,20 27,23" -draw "line 8,25 27,28" -draw "line 8,30 27,33" -draw "line 8,35 27,38" \
    -draw "line 37,23 56,20" -draw "line 37,28 56,25" -draw "line 37,33 56,30" -draw "line 37,38 56,35" \
    -stroke '#8c1c18' -strokewidth 2 -draw "line 32,52 34,60"

# The book of truth: deep blue with a shining gilt ankh.
look look_of_truth.png \
    -fill "$edge" -draw "rectangle 16,9 53,58" -fill "$paper" -draw "rectangle 16,8 51,56" \
    -fill '#1c1c5a' -stroke '#0a0a2a' -draw "roundrectangle 10,6 49,58 3,3" \
    -fill '#10103c' -stroke none -draw "rectangle 10,7 15,57" \
    -fill '#f6e08a40' -draw "circle 31,30 31,46" \
    -fill none -stroke "$gold" -strokewidth 3 -draw "ellipse 31,21 5,7 0,360" \
    -draw "line 31,28 31,50" -draw "line 22,32 40,32" \
    -strokewidth 1 -draw "rectangle 13,9 47,55"

# ---------------------------------------------------------------- window and desktop icons

"$here/make_icons.sh"

# ---------------------------------------------------------------- save chime (ulozeno.wav)

# Two bell-like notes, E6 then B6, each a sine with a soft octave and a quick
# decay; 0.6 s, 16-bit PCM mono at 22050 Hz. -R and -D keep sox repeatable.
sox -R -n -r 22050 -c 1 -b 16 "$tmp/n1.wav" synth 0.6 sine 1318.5 sine 2637 remix 1v0.8,2v0.2 \
    fade p 0.004 0.6 0.55 vol 0.5
sox -R -n -r 22050 -c 1 -b 16 "$tmp/n2.wav" synth 0.42 sine 1975.5 sine 3951 remix 1v0.8,2v0.2 \
    fade p 0.004 0.42 0.38 vol 0.45 pad 0.18
sox -R -D -m "$tmp/n1.wav" "$tmp/n2.wav" -r 22050 -c 1 -b 16 -e signed-integer "$snd/ulozeno.wav" \
    trim 0 0.6 gain -n -3
