#!/usr/bin/env bash
# The library on a generated shard of 1,000 files / 100 MB / 20,000 books (library_bench make):
#   the command line  `quillmark-cli library DIR`, one warm-up and RUNS timed runs: the median, and its
#                     peak memory (maximum resident set size, /usr/bin/time -v) against the bytes
#   the model         library_bench index (median of RUNS warm runs, peak memory) and search (per query)
# Usage: bench/library_bench.sh [BUILD] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
cli=$build/src/cli/quillmark-cli
bench=$build/bench/library_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" make "$work"
bytes=$(du -sb "$work/large" | cut -f1)
"$cli" library "$work/large" >/dev/null || true
times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$cli" library "$work/large" >/dev/null || true
    times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
peak=$( { /usr/bin/time -v "$cli" library "$work/large" >/dev/null; } 2>&1 | awk '/Maximum resident/ { print $6 }')
echo "cli library: $bytes bytes, median $median ms of $runs warm runs (${times[*]}); peak $((peak / 1024)) MB" \
     "($(awk -v p="$peak" -v b="$bytes" 'BEGIN { printf "%.2f", p * 1024 / b }') x the bytes)"
"$bench" index "$work/large" "$runs"
"$bench" search "$work/large"
"$bench" index "$work/stock" "$runs"
