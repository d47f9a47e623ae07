#!/usr/bin/env bash
# Writes SIZE bytes of Czech-like text of one shape to FILE, Windows-1250 (default) or UTF-8, with
# CR LF line breaks. Shapes:
#   prose      paragraphs of 200-800 characters (the default)
#   short      lines of 10-60 characters, a blank line every 2-6 lines (a list, a poem, a glossary)
#   oneline    one paragraph without any line break
#   longwords  prose with words of 50-300 letters mixed in
#   dense      words thick with diacritics, tabs between many of them
#   notes      prose with a "[" paragraph every 20 (a line the server would misread every few hundred
#              lines of the wrapped book: the text --fix is for)
# Usage: bench/make_text.sh FILE SIZE [windows-1250|utf-8] [SHAPE]
set -eu  # no pipefail: head ends the generator early on purpose
file=$1 size=$2 encoding=${3:-windows-1250} shape=${4:-prose}
case $shape in prose | short | oneline | longwords | dense | notes) ;; *) echo "unknown shape $shape" >&2; exit 2 ;; esac
words=(kniha svitek pergamen hrad král rytíř příběh čarodějnice žena muž se na pod ve když ale byl byla
       bylo Ďábel úsvit řeka údolí šíp meč štít koruna zlato síň věž brána hvozd)
dense=(ěščřžýáíé ůúďťňó řčšž příšerně žluťoučký kůň úpěl ďábelské ódy Šťávičňák čeřící Řešíčková ňuňůňá)
# The generator counts UTF-8 bytes; Windows-1250 takes fewer, so it writes twice as many.
awk -v size=$((2 * size)) -v seed=7 -v shape="$shape" -v list="${words[*]}" -v dlist="${dense[*]}" '
function word() { return w[1 + int(rand() * n)] }
function long(   len, s, k) {
    len = 50 + int(rand() * 251); s = ""
    for (k = 0; k < len; k++) s = s letter[1 + int(rand() * nl)]
    return s
}
function paragraph(lo, hi,   target, line, x) {
    target = lo + int(rand() * (hi - lo + 1)); line = word()
    while (length(line) < target) {
        if (shape == "longwords" && rand() < 0.07) x = long(); else if (shape == "dense") x = d[1 + int(rand() * nd)]; else x = word()
        line = line ((shape == "dense" && rand() < 0.3) ? "\t" : " ") x
    }
    return line "."
}
BEGIN {
    n = split(list, w, " "); nd = split(dlist, d, " "); srand(seed); total = 0
    nl = split("a b c d e f g h i j k l m n o p r s t u v z á é í ó ú ů ý č ď ě ň ř š ť ž", letter, " ")
    printf "" > "/dev/stdout"
    if (shape == "oneline") {
        while (total < size) { line = paragraph(2000, 4000) " "; printf "%s", line; total += length(line) }
        exit
    }
    group = 0
    while (total < size) {
        if (shape == "short") {
            line = paragraph(10, 60)
            if (++group >= 2 + int(rand() * 5)) { line = line "\r\n"; group = 0 }
        } else {
            line = paragraph(200, 800)
            if (shape == "notes" && ++group % 20 == 0) line = "[poznámka " group "] " line
        }
        printf "%s\r\n", line; total += length(line) + 2
    }
}' | iconv -f utf-8 -t "$encoding" | head -c "$size" | { iconv -c -f "$encoding" -t "$encoding" 2>/dev/null || true; } > "$file"
