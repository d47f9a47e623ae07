#!/usr/bin/env bash
# Two writers add to the same script file at the same time, ROUNDS times: every addition must be in
# the file exactly once afterwards, and every run must succeed.
# Usage: bench/concurrent_adds.sh CLI [ROUNDS=100] [START_KB=200]
set -euo pipefail
cli=$(realpath "${1:?usage: $0 path/to/quillmark-cli [rounds] [start-kb]}")
rounds=${2:-100}
start_kb=${3:-200}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/knihy.scp"

# A file of about START_KB kilobytes to start from, ending as a new script file does.
{
    line='Radek starsi knihy, ktery jen zabira misto v souboru.'
    for ((i = 0; i < start_kb * 1024 / (${#line} + 2); i++)); do printf '%s\r\n' "$line"; done
    printf '\r\n\r\n[eof]\r\n'
} >"$file"

failed=0
started=$(date +%s.%N)
for ((r = 1; r <= rounds; r++)); do
    printf 'Prvni pisar, kolo %d.' "$r" | "$cli" scroll --number "A$r" --add-to "$file" 2>>"$work/errors" &
    a=$!
    printf 'Druhy pisar, kolo %d.' "$r" | "$cli" scroll --number "B$r" --add-to "$file" 2>>"$work/errors" &
    b=$!
    wait "$a" || failed=$((failed + 1))
    wait "$b" || failed=$((failed + 1))
done
elapsed=$(echo "$(date +%s.%N) - $started" | bc)

lost=0
twice=0
for ((r = 1; r <= rounds; r++)); do
    for who in A B; do
        n=$(grep -c -F "[SCROLL SCROLL_$who$r]" "$file" || true)
        ((n == 0)) && lost=$((lost + 1))
        ((n > 1)) && twice=$((twice + 1))
    done
done
leftovers=$(find "$work" -mindepth 1 -not -name knihy.scp -not -name errors | wc -l)

printf 'rounds %d, start %d KB, end %d KB, %.1f s\n' "$rounds" "$start_kb" "$(($(stat -c %s "$file") / 1024))" "$elapsed"
printf 'additions %d: lost %d, more than once %d, failed runs %d, files left beside %d\n' \
    "$((2 * rounds))" "$lost" "$twice" "$failed" "$leftovers"
[ -s "$work/errors" ] && sed 's/^/  /' "$work/errors" | sort | uniq -c | head
((lost == 0 && twice == 0 && failed == 0 && leftovers == 0))
