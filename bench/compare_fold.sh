#!/usr/bin/env bash
# Times `quillmark-cli book --width 110 --lines 8` against GNU `fold -s -w 30` on the same text, in
# alternating runs, and prints the median wall-time ratio (ours / fold). Also checks that time per
# megabyte stays flat from 100 KB to 10 MB and reports peak memory against the input size.
# Usage: bench/compare_fold.sh [path/to/quillmark-cli] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# time_ns COMMAND...: wall time of one run in nanoseconds, output discarded.
time_ns() { local t0; t0=$(now); "$@" > /dev/null; echo $(( $(now) - t0 )); }

ratio_on() { # FILE LABEL [extra cli options]
    local file=$1 label=$2; shift 2
    local ours=() theirs=()
    for ((i = 0; i < runs; i++)); do
        ours+=("$(time_ns "$cli" book --width 110 --lines 8 "$@" "$file")")
        theirs+=("$(time_ns fold -s -w 30 "$file")")
    done
    local a b
    a=$(printf '%s\n' "${ours[@]}" | median)
    b=$(printf '%s\n' "${theirs[@]}" | median)
    awk -v a="$a" -v b="$b" -v l="$label" 'BEGIN { printf "%-28s quillmark %7.1f ms   fold %7.1f ms   ratio %.2f\n", l, a / 1e6, b / 1e6, a / b }'
}

"$here/make_text.sh" "$work/cp1250.txt" $((10 * 1024 * 1024))
"$here/make_text.sh" "$work/utf8.txt" $((10 * 1024 * 1024)) utf-8
echo "Median of $runs alternating runs (goal: ratio <= 1.0 for Windows-1250, <= 1.5 for UTF-8)"
ratio_on "$work/cp1250.txt" "10 MB Windows-1250"
ratio_on "$work/utf8.txt" "10 MB UTF-8"

echo "Time per MB (goal: within 20 % from 100 KB to 10 MB)"
for size in 102400 1048576 10485760; do
    "$here/make_text.sh" "$work/s.txt" "$size"
    samples=()
    reps=$(( 10485760 / size )); ((reps > 20)) && reps=20
    for ((i = 0; i < runs; i++)); do
        t0=$(now)
        for ((k = 0; k < reps; k++)); do "$cli" book --width 110 --lines 8 "$work/s.txt" > /dev/null; done
        samples+=("$(( ($(now) - t0) / reps ))")
    done
    m=$(printf '%s\n' "${samples[@]}" | median)
    awk -v m="$m" -v s="$size" 'BEGIN { printf "  %8d bytes   %7.2f ms   %6.2f ms/MB\n", s, m / 1e6, m / 1e6 / (s / 1048576) }'
done

if [ -x /usr/bin/time ]; then
    peak=$(/usr/bin/time -f %M "$cli" book --width 110 --lines 8 "$work/cp1250.txt" 2>&1 > /dev/null | tail -1)
    awk -v p="$peak" 'BEGIN { printf "Peak memory on 10 MB: %.1f MB (%.1f x the input; goal < 10 x)\n", p / 1024, p / 10240 }'
fi
