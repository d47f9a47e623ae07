#!/usr/bin/env bash
# Times `quillmark-cli book --width 110 --lines 8` against GNU `fold -s -w 30` on the same 10 MB text,
# in alternating runs, on five shapes of text (see make_text.sh), Windows-1250 and UTF-8: one row
# per shape and encoding with the median wall times, their ratio (ours / fold) and our peak memory
# against the input; then the same with --fix, on those texts (which need no fix) and on the "notes"
# shape, whose "[" lines it gives their safe form; then the worst ratio of each encoding, plain and
# with --fix; and on UTF-8, the book for today's server (--target sphere-x, which keeps the text in
# UTF-8 and wraps it in today's client's font at its default, widest safe width). Then time per megabyte from 100 KB to 10 MB on
# every shape (bench/cli_bench).
# Usage: bench/compare_fold.sh [path/to/quillmark-cli] [runs] [shapes...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${2:-9}
shift $(($# > 2 ? 2 : $#))
shapes=("$@")
((${#shapes[@]})) || shapes=(prose short oneline longwords dense notes)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run_ns COMMAND...: "wall cpu" of one run in nanoseconds, output discarded. CPU time (perf's task
# clock) tells more on a busy machine, where the wall time is mostly waiting for a core.
run_ns() {
    if command -v perf > /dev/null; then
        perf stat -e task-clock "$@" 2>&1 > /dev/null | awk '
            /task-clock/ { cpu = $1 } /seconds time elapsed/ { wall = $1 }
            END { gsub(",", "", cpu); printf "%d %d\n", wall * 1e9, cpu * 1e6 }'
    else
        local t0; t0=$(now); "$@" > /dev/null; echo "$(( $(now) - t0 )) 0"
    fi
}

declare -A worst worstShape
echo "Median of $runs alternating runs on 10 MB, wall and CPU time (goal: ratio <= 1.0 for Windows-1250,"
echo "<= 1.5 for UTF-8 and with --fix; peak memory <= 2 x the input). The second ratio, on CPU time, is"
echo "the median of the ratios of each pair of runs; the worst ratio is taken on it."
printf '%-10s %-12s %-8s %10s %10s %6s %10s %10s %6s %10s\n' shape encoding mode "ours wall" "fold wall" ratio \
    "ours CPU" "fold CPU" ratio "peak/input"
# row SHAPE ENCODING FILE [OPTION...]: one row of the table; the options (--fix, or --target sphere-x)
# name its mode.
row() {
    local shape=$1 encoding=$2 file=$3 fix=("${@:4}")
    local mode=${fix[*]:-book} ours=() theirs=() a b ac bc peak size ratio width=(--width 110)
    mode=${mode#--target }
    # Today's client measures in its own font: that target's width is its default.
    [ "$mode" = sphere-x ] && width=()
    for ((i = 0; i < runs; i++)); do
        ours+=("$(run_ns "$cli" book "${width[@]}" --lines 8 --input-encoding "$encoding" "${fix[@]}" "$file")")
        theirs+=("$(run_ns fold -s -w 30 "$file")")
    done
    a=$(printf '%s\n' "${ours[@]}" | cut -d' ' -f1 | median)
    b=$(printf '%s\n' "${theirs[@]}" | cut -d' ' -f1 | median)
    ac=$(printf '%s\n' "${ours[@]}" | cut -d' ' -f2 | median)
    bc=$(printf '%s\n' "${theirs[@]}" | cut -d' ' -f2 | median)
    peak=$(/usr/bin/time -f %M "$cli" book "${width[@]}" --lines 8 --input-encoding "$encoding" "${fix[@]}" "$file" \
        2>&1 > /dev/null | tail -1)
    size=$(stat -c %s "$file")
    # The ratio is the median of each run's ratio to the fold run beside it: the machine's pace
    # drifts by a third within minutes, and a pair shares it.
    ratio=$(for ((i = 0; i < runs; i++)); do
        read -r ow oc <<< "${ours[i]}"
        read -r fw fc <<< "${theirs[i]}"
        awk -v ow="$ow" -v oc="$oc" -v fw="$fw" -v fc="$fc" 'BEGIN { print (fc > 0) ? oc / fc : ow / fw }'
    done | median | awk '{ printf "%.2f", $1 }')
    awk -v a="$a" -v b="$b" -v ac="$ac" -v bc="$bc" -v r="$ratio" -v p="$peak" -v s="$size" -v l="$shape" \
        -v e="$encoding" -v m="$mode" 'BEGIN { printf "%-10s %-12s %-8s %7.1f ms %7.1f ms %6.2f %7.1f ms %7.1f ms %6s %8.2f x\n",
            l, e, m, a / 1e6, b / 1e6, a / b, ac / 1e6, bc / 1e6, r, p * 1024 / s }'
    local key="$encoding $mode"
    if awk -v r="$ratio" -v w="${worst[$key]:-0}" 'BEGIN { exit !(r > w) }'; then
        worst[$key]=$ratio
        worstShape[$key]=$shape
    fi
}
for shape in "${shapes[@]}"; do
    for encoding in windows-1250 utf-8; do
        file=$work/$shape.$encoding.txt
        "$here/make_text.sh" "$file" $((10 * 1024 * 1024)) "$encoding" "$shape"
        # The notes' "[" lines make a script the server would misread: only --fix writes it.
        [ "$shape" = notes ] || row "$shape" "$encoding" "$file"
        row "$shape" "$encoding" "$file" --fix
        if [ "$encoding" = utf-8 ] && [ "$shape" != notes ]; then
            row "$shape" "$encoding" "$file" --target sphere-x
        fi
        rm -f "$file"
    done
done
for key in "windows-1250 book" "utf-8 book" "windows-1250 --fix" "utf-8 --fix" "utf-8 sphere-x"; do
    if [ -n "${worst[$key]:-}" ]; then
        echo "Worst ratio $key: ${worst[$key]} (${worstShape[$key]})"
    fi
done

# Time per megabyte from 100 KB to 10 MB. Timed as whole processes it drowns in the start's jitter
# (a few milliseconds either way on a shared machine, as much as 100 KB takes); bench/cli_bench runs
# the same command in-process, the sizes taking turns.
bench=$(dirname "$cli")/../../bench/cli_bench
if [ -x "$bench" ]; then
    "$bench" "$runs"
else
    echo "Time per MB: build bench/cli_bench (cmake --build build --target cli_bench) to measure it."
fi
