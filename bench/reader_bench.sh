#!/usr/bin/env bash
# The server reader's costs through the command line:
#   list time    files of 5,000 / 20,000 / 100,000 small books (a header and two pages each)
#   peak memory  list, extract and preview (maximum resident set size, /usr/bin/time -v) on files of
#                several shapes: 1,000 lone far pages ("[BOOK bN 100000]"), a large plain book, a
#                book of empty lines, many tiny sections; the program's own size is measured on an
#                empty file and given apart
#   check output 10 MB of "[notreal" lines: bytes that `check` prints
# Usage: bench/reader_bench.sh [CLI] [RUNS] [MB of the large files]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${2:-5}
mb=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }

# ---- list time -----------------------------------------------------------------------------------
for books in 5000 20000 100000; do
    file="$work/books_$books.scp"
    awk -v n="$books" 'BEGIN { for (i = 0; i < n; i++)
        printf "[BOOK kniha_%d]\r\nTITLE=\"Kniha %d\"\r\nAUTHOR=Autor\r\n\r\n[BOOK kniha_%d 1]\r\nradek\r\n\r\n[BOOK kniha_%d 2]\r\ndalsi\r\n\r\n", i, i, i, i
        print "[eof]\r" }' >"$file"
    times=()
    for _ in $(seq 1 "$runs"); do
        start=$(date +%s%N)
        "$cli" list "$file" >/dev/null
        times+=($(( ($(date +%s%N) - start) / 1000000 )))
    done
    echo "list $books books ($(stat -c %s "$file") bytes): median $(printf '%s\n' "${times[@]}" | median) ms" \
         "of $runs runs (${times[*]} ms)"
done

# ---- peak memory ---------------------------------------------------------------------------------
peak() { # KB of the maximum resident set of a command, whatever its exit status
    { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; } | awk '/Maximum resident set size/ { print $6 }'
}
bytes=$((mb * 1000000))
: >"$work/empty.scp"
awk 'BEGIN { for (i = 0; i < 1000; i++) printf "[BOOK b%d 100000]\n", i }' >"$work/far_pages.scp"
"$here/make_text.sh" "$work/prose.txt" "$bytes"
"$cli" book --input-encoding windows-1250 --script b999 --new "$work/plain_book.scp" "$work/prose.txt"
awk -v n="$bytes" 'BEGIN { printf "[BOOK b999 1]\r\n"; for (i = 0; i < n / 2; i++) printf "\r\n" }' \
    >"$work/empty_lines.scp"
awk -v n="$((bytes / 14))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK b999 %d]\n", 1 + i % 99999 }' \
    >"$work/tiny_pages.scp"
awk -v n="$((bytes / 12))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK b%d]\n", i }' >"$work/tiny_books.scp"
base=$(peak "$cli" list "$work/empty.scp")
echo "peak memory, KB above the program's own $base KB (list of an empty file); file size in KB:"
for shape in far_pages plain_book empty_lines tiny_pages tiny_books; do
    file="$work/$shape.scp"
    size=$(( $(stat -c %s "$file") / 1000 ))
    list=$(( $(peak "$cli" list "$file") - base ))
    extract=$(( $(peak "$cli" extract "$file" b999) - base ))
    preview=$(( $(peak "$cli" preview "$file" b999 --page 1) - base ))
    echo "  $shape: file $size, list $list, extract $extract, preview $preview"
done

# ---- check output --------------------------------------------------------------------------------
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "[notreal\n" }' >"$work/notreal.scp"
status=0
"$cli" check "$work/notreal.scp" >"$work/findings.txt" || status=$?
printed=$(stat -c %s "$work/findings.txt")
echo "check of $(stat -c %s "$work/notreal.scp") bytes of \"[notreal\" lines: $printed bytes printed, exit $status"
