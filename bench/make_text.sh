#!/usr/bin/env bash
# Writes SIZE bytes of Czech-like prose to FILE: Windows-1250 (default) or UTF-8, CR LF paragraphs.
# Usage: bench/make_text.sh FILE SIZE [windows-1250|utf-8]
set -eu  # no pipefail: head ends the generator early on purpose
file=$1 size=$2 encoding=${3:-windows-1250}
words=(kniha svitek pergamen hrad král rytíř příběh čarodějnice žena muž se na pod ve když ale byl byla
       bylo Ďábel úsvit řeka údolí šíp meč štít koruna zlato síň věž brána hvozd)
awk -v size="$size" -v seed=7 -v list="${words[*]}" 'BEGIN {
    n = split(list, w, " "); srand(seed); total = 0
    while (total < size) {
        len = 20 + int(rand() * 100); line = ""
        for (i = 0; i < len; i++) line = line (i ? " " : "") w[1 + int(rand() * n)]
        line = line ".\r"; print line; total += length(line) + 1
    }
}' | iconv -f utf-8 -t "$encoding" | head -c "$size" | { iconv -c -f "$encoding" -t "$encoding" 2>/dev/null || true; } > "$file"
