#!/usr/bin/env bash
# Two writers add the same new book to one script file at the same time, ROUNDS times on a fresh
# file each: exactly one may succeed (the other is refused for the duplicate, status 2), and the
# file must hold the book once.
# Usage: bench/duplicate_race.sh CLI [ROUNDS=60]
set -euo pipefail
cli=$(realpath "${1:?usage: $0 path/to/quillmark-cli [rounds]}")
rounds=${2:-60}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/knihy.scp"
printf 'Jedna kniha, kterou chteji pridat oba pisari najednou.' >"$work/text.txt"

both=0
twice=0
for ((r = 1; r <= rounds; r++)); do
    printf '[BOOK stara]\r\nPAGES=1\r\n\r\n[BOOK stara 1]\r\nradek\r\n\r\n[eof]\r\n' >"$file"
    "$cli" book --script spolecna --add-to "$file" "$work/text.txt" 2>/dev/null &
    a=$!
    "$cli" book --script spolecna --add-to "$file" "$work/text.txt" 2>/dev/null &
    b=$!
    sa=0 sb=0
    wait "$a" || sa=$?
    wait "$b" || sb=$?
    ((sa == 0 && sb == 0)) && both=$((both + 1))
    (($(grep -c -F '[BOOK spolecna]' "$file" || true) > 1)) && twice=$((twice + 1))
done
printf 'rounds %d: both adds succeeded %d, book in the file twice %d\n' "$rounds" "$both" "$twice"
((both == 0 && twice == 0))
