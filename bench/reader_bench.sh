#!/usr/bin/env bash
# The server reader's costs through the command line:
#   list time    files of 5,000 / 20,000 / 100,000 small books (a header and two pages each); a file
#                over the server's 5,000,000 bytes is refused at once, which the line says; then 100,000
#                shorter books in a file the server loads
#   peak memory  list, check, extract and preview (maximum resident set size, /usr/bin/time -v) on
#                files of many shapes, each asking for one book: 1,000 lone far pages, a large plain
#                book, a book of empty lines, many tiny page sections, many tiny books, tiny unknown
#                sections with the book at the end, the wanted one of many small books at the start
#                and at the end, lines of the longest length the server reads, CR-only line ends
#                (one line to the server), a name the file lacks, tiny books of long names, a thousand
#                books each defined again and again (hidden copies), and one header repeated; given in KB
#                above the program's own size (measured on an empty file) and as a multiple of the file's
#                size
#   check output 10 MB of "[notreal" lines: bytes that `check` prints
#   refusal     `book` of a text with a "[" paragraph every 20 (make_text.sh notes), which it refuses
#                for the lines the server would misread, against `book --fix` of the same text: CPU
#                seconds (user + system) and peak memory (maximum resident set size above the
#                program's own), medians of the runs, the memory also over the text's size; at 3 MB
#                (--fix writes the book) and at 10 MB (its script passes the server's 5,000,000 bytes,
#                so --fix too is refused, after one pass)
# Usage: bench/reader_bench.sh [CLI] [RUNS] [MB of the large files; 4 keeps them under the server's limit]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${2:-5}
mb=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }

# ---- list time -----------------------------------------------------------------------------------
# time_list FILE WHAT: the median time of `list` on FILE over the runs
time_list() {
    local times=() status=0 start
    for _ in $(seq 1 "$runs"); do
        start=$(date +%s%N)
        "$cli" list "$1" >/dev/null 2>&1 || status=$?
        times+=($(( ($(date +%s%N) - start) / 1000000 )))
    done
    echo "list $2 ($(stat -c %s "$1") bytes): median $(printf '%s\n' "${times[@]}" | median) ms" \
         "of $runs runs (${times[*]} ms), exit $status"
}
for books in 5000 20000 100000; do
    file="$work/books_$books.scp"
    awk -v n="$books" 'BEGIN { for (i = 0; i < n; i++)
        printf "[BOOK kniha_%d]\r\nTITLE=\"Kniha %d\"\r\nAUTHOR=Autor\r\n\r\n[BOOK kniha_%d 1]\r\nradek\r\n\r\n[BOOK kniha_%d 2]\r\ndalsi\r\n\r\n", i, i, i, i
        print "[eof]\r" }' >"$file"
    time_list "$file" "$books books"
done

# 100,000 books within the server's 5,000,000 bytes, which `list` reads
file="$work/books_small.scp"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "[BOOK k%d]\nTITLE=t\n[BOOK k%d 1]\nx\n", i, i; print "[eof]" }' >"$file"
time_list "$file" "100000 short books"

# ---- peak memory ---------------------------------------------------------------------------------
peak() { # KB of the maximum resident set of a command, whatever its exit status
    { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; } | awk '/Maximum resident set size/ { print $6 }'
}
bytes=$((mb * 1000000))
: >"$work/empty.scp"
awk 'BEGIN { for (i = 0; i < 1000; i++) printf "[BOOK b%d 100000]\n", i }' >"$work/far_pages.scp"
"$here/make_text.sh" "$work/prose.txt" "$bytes"
"$cli" book --input-encoding windows-1250 --script b999 --new "$work/plain_book.scp" "$work/prose.txt"
awk -v n="$bytes" 'BEGIN { printf "[BOOK b999 1]\r\n"; for (i = 0; i < n / 2 - 8; i++) printf "\r\n" }' \
    >"$work/empty_lines.scp"
awk -v n="$((bytes / 16))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK b999 %d]\n", 1 + i % 99999 }' \
    >"$work/tiny_pages.scp"
awk -v n="$((bytes / 12))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK b%d]\n", i }' >"$work/tiny_books.scp"
awk -v n="$((bytes / 4))" 'BEGIN { for (i = 0; i < n; i++) printf "[a]\n"; printf "[BOOK b999 1]\nx\n" }' \
    >"$work/tiny_sections.scp"
awk -v n="$((bytes / 60))" 'BEGIN { for (i = 0; i < n; i++)
    printf "[BOOK k%d]\r\nTITLE=t\r\n\r\n[BOOK k%d 1]\r\nradek\r\n\r\n", i, i }' >"$work/small_books.scp"
last_small=k$(( bytes / 60 - 1 ))
awk -v n="$((bytes / 4095))" 'BEGIN { line = sprintf("%4094s", ""); gsub(/ /, "x", line)
    for (i = 0; i < n; i++) { if (i % 8 == 0) printf "[BOOK b999 %d]\r\n", 1 + i / 8; printf "%s\r\n", line } }' \
    >"$work/long_lines.scp"
awk -v n="$((bytes / 6))" 'BEGIN { printf "[BOOK b999 1]\r"; for (i = 0; i < n; i++) printf "radek\r" }' \
    >"$work/cr_only.scp"
awk -v n="$((bytes / 80))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK kniha_s_velmi_dlouhym_jmenem_ktere_se_nevejde_nikam_%d]\n", i }' \
    >"$work/long_names.scp"
awk -v n="$((bytes / 32))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK k%d]\nTITLE=t\n[BOOK k%d 1]\nx\n", i % 1000, i % 1000 }' \
    >"$work/hidden_copies.scp"
awk -v n="$((bytes / 9))" 'BEGIN { for (i = 0; i < n; i++) printf "[BOOK a]\n" }' >"$work/one_header_again.scp"
base=$(peak "$cli" list "$work/empty.scp")
echo "peak memory, KB above the program's own $base KB (list of an empty file), and that over the file's size:"
ratio() { awk -v kb="$1" -v size="$2" 'BEGIN { printf "%d (%.2fx)", kb, size ? kb / size : 0 }'; }
for case in far_pages:b999 plain_book:b999 empty_lines:b999 tiny_pages:b999 tiny_books:b999 \
            tiny_sections:b999 small_books:k0 "small_books:$last_small" long_lines:b999 cr_only:b999 \
            tiny_books:absent long_names:b999 hidden_copies:k999 one_header_again:a; do
    shape=${case%%:*} name=${case#*:}
    file="$work/$shape.scp"
    size=$(( $(stat -c %s "$file") / 1000 ))
    list=$(( $(peak "$cli" list "$file") - base ))
    check=$(( $(peak "$cli" check "$file") - base ))
    extract=$(( $(peak "$cli" extract "$file" "$name") - base ))
    preview=$(( $(peak "$cli" preview "$file" "$name" --page 1) - base ))
    whole=$(( $(peak "$cli" preview "$file" "$name") - base ))
    echo "  $shape $name: file $size, list $(ratio $list $size), check $(ratio $check $size)," \
         "extract $(ratio $extract $size), preview --page 1 $(ratio $preview $size), preview $(ratio $whole $size)"
done

# ---- check output --------------------------------------------------------------------------------
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "[notreal\n" }' >"$work/notreal.scp"
status=0
"$cli" check "$work/notreal.scp" >"$work/findings.txt" || status=$?
printed=$(stat -c %s "$work/findings.txt")
echo "check of $(stat -c %s "$work/notreal.scp") bytes of \"[notreal\" lines: $printed bytes printed, exit $status"

# ---- refusal -------------------------------------------------------------------------------------
cost() { # median CPU seconds and median peak KB above the program's own of a command, over the runs
    local cpus=() peaks=() line
    for _ in $(seq 1 "$runs"); do
        line=$({ /usr/bin/time -f '%U %S %M' "$@" 2>&1 >/dev/null || true; } | tail -n 1)
        cpus+=("$(awk '{ printf "%.3f", $1 + $2 }' <<<"$line")")
        peaks+=($(( $(awk '{ print $3 }' <<<"$line") - base )))
    done
    echo "$(printf '%s\n' "${cpus[@]}" | median) $(printf '%s\n' "${peaks[@]}" | median)"
}
for size in 3000000 10000000; do
    "$here/make_text.sh" "$work/notes.txt" "$size" windows-1250 notes
    read -r refuse_cpu refuse_kb < <(cost "$cli" book --input-encoding windows-1250 "$work/notes.txt")
    read -r fix_cpu fix_kb < <(cost "$cli" book --input-encoding windows-1250 --fix "$work/notes.txt")
    kb=$((size / 1000))
    awk -v mb="$((size / 1000000))" -v rc="$refuse_cpu" -v rk="$refuse_kb" -v fc="$fix_cpu" -v fk="$fix_kb" -v kb="$kb" \
        'BEGIN { printf "refusal of %d MB of notes: %.2f s, peak %d KB (%.2fx the text); --fix %.2f s, peak %d KB " \
                        "(%.2fx); refusal over --fix: CPU %.2fx, memory %.2fx\n",
                        mb, rc, rk, rk / kb, fc, fk, fk / kb, fc ? rc / fc : 0, fk ? rk / fk : 0 }'
done
